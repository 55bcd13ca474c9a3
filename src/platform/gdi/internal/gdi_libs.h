/*
 * Lists the functions used from three libraries and turns each list into a struct whose members
 * are called in place of the linked functions. A caller fetches a table through its accessor,
 * checks it for null and then makes its library calls through the table's members. The libraries'
 * own headers are still included, because types, constants and signatures come from them at
 * compile time; only the functions are found at run time. A call written without the table would
 * name the library's symbol directly and bring back the link dependency that the tables avoid.
 */
#pragma once
// FreeType, fontconfig and libpng, mapped when first needed. A batch run that draws no text and
// writes no PNG file never maps them: at every start they and what they pull in (zlib, brotli,
// expat) were seven libraries to map, relocate and bind. Each is looked for the way the dynamic
// linker looks for a library the program names (never in the working folder), resolved whole
// when it is mapped, and never unmapped.
//
// Each table holds the library's functions under their own names; a null table means the library
// cannot be had, which was said once on standard error, and the caller fails as it would without
// a face or a file.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include <fontconfig/fontconfig.h>
#include <png.h>

#include "platform/os/os_library.h"

// To use another FreeType function, add its name here; the struct below gains the member from the
// same list. Only real exported functions can be listed, since a macro or inline helper has no
// symbol to look up. FT_Load_Glyph takes a glyph index, so a character goes through
// FT_Get_Char_Index first. Faces belong to the library object made by FT_Init_FreeType and cannot
// be used after FT_Done_FreeType.
#define TRAZEL_FREETYPE_FUNCTIONS(X)                                                                                   \
    X(FT_Init_FreeType)                                                                                                \
    X(FT_Done_FreeType)                                                                                                \
    X(FT_New_Face)                                                                                                     \
    X(FT_Done_Face)                                                                                                    \
    X(FT_Set_Pixel_Sizes)                                                                                              \
    X(FT_Get_Char_Index)                                                                                               \
    X(FT_Load_Glyph)                                                                                                   \
    X(FT_Get_First_Char)                                                                                               \
    X(FT_Get_Next_Char)                                                                                                \
    X(FT_Get_Sfnt_Name_Count)                                                                                          \
    X(FT_Get_Sfnt_Name)

// FcPatternBuild and FcObjectSetBuild take variable arguments, so their lists need a closing null
// pointer that the compiler does not demand. FcConfigSubstitute and FcDefaultSubstitute prepare a
// pattern and belong before FcFontMatch. A string from FcPatternGetString stays the pattern's
// property: copy it before FcPatternDestroy, and do not free it. FcFontSetDestroy also destroys
// the patterns in the set, so strings taken from an FcFontList result end with it.
#define TRAZEL_FONTCONFIG_FUNCTIONS(X)                                                                                 \
    X(FcInit)                                                                                                          \
    X(FcFini)                                                                                                          \
    X(FcPatternCreate)                                                                                                 \
    X(FcPatternBuild)                                                                                                  \
    X(FcPatternDestroy)                                                                                                \
    X(FcPatternAddString)                                                                                              \
    X(FcPatternAddInteger)                                                                                             \
    X(FcPatternAddBool)                                                                                                \
    X(FcPatternGetString)                                                                                              \
    X(FcPatternGetInteger)                                                                                             \
    X(FcWeightFromOpenType)                                                                                            \
    X(FcConfigSubstitute)                                                                                              \
    X(FcDefaultSubstitute)                                                                                             \
    X(FcFontMatch)                                                                                                     \
    X(FcFontList)                                                                                                      \
    X(FcFontSetDestroy)                                                                                                \
    X(FcObjectSetBuild)                                                                                                \
    X(FcObjectSetDestroy)

// libpng reports a fatal error by jumping back to the caller's setjmp, so no C++ object with a
// destructor may be created between that point and the failing call. When reading, the png_set_
// conversions go after png_read_info and before png_read_update_info; png_get_rowbytes then gives
// the size of the converted row, and row buffers sized earlier could be too small. When writing,
// png_set_IHDR has to come before png_write_info, and the rows before png_write_end.
#define TRAZEL_PNG_FUNCTIONS(X)                                                                                        \
    X(png_create_write_struct)                                                                                         \
    X(png_create_read_struct)                                                                                          \
    X(png_create_info_struct)                                                                                          \
    X(png_destroy_write_struct)                                                                                        \
    X(png_destroy_read_struct)                                                                                         \
    X(png_set_longjmp_fn)                                                                                              \
    X(png_longjmp)                                                                                                     \
    X(png_init_io)                                                                                                     \
    X(png_sig_cmp)                                                                                                     \
    X(png_set_IHDR)                                                                                                    \
    X(png_set_filter)                                                                                                  \
    X(png_set_compression_level)                                                                                       \
    X(png_write_info)                                                                                                  \
    X(png_write_row)                                                                                                   \
    X(png_write_end)                                                                                                   \
    X(png_read_info)                                                                                                   \
    X(png_set_expand)                                                                                                  \
    X(png_set_strip_16)                                                                                                \
    X(png_set_strip_alpha)                                                                                             \
    X(png_set_gray_to_rgb)                                                                                             \
    X(png_set_interlace_handling)                                                                                      \
    X(png_read_update_info)                                                                                            \
    X(png_get_image_width)                                                                                             \
    X(png_get_image_height)                                                                                            \
    X(png_get_rowbytes)                                                                                                \
    X(png_read_image)                                                                                                  \
    X(png_read_end)

namespace gdi_libs {

// The members carry the library's function names, so a call reads as it would when linked, with
// the table in front: ft->FT_New_Face(...).
struct FreeType {
    // The list is expanded with the member macro for each name. Expanding the same list with
    // another macro visits the same functions in the same order, which keeps declaration and
    // lookup in step.
    TRAZEL_FREETYPE_FUNCTIONS(TRAZEL_OS_LIBRARY_MEMBER)
};

// Functions that are not in the list are not members, so using one through the table fails at
// compile time and not at run time.
struct Fontconfig {
    TRAZEL_FONTCONFIG_FUNCTIONS(TRAZEL_OS_LIBRARY_MEMBER)
};

// png_set_longjmp_fn is in the list because TRAZEL_PNG_JMPBUF at the end of the file calls it
// through this table; taking it out breaks each use of that macro.
struct Png {
    TRAZEL_PNG_FUNCTIONS(TRAZEL_OS_LIBRARY_MEMBER)
};

// The library's table, mapping it at the first call; null when it cannot be had.
const FreeType* freeType();
// Null here means that fonts cannot be searched for; it says nothing about freeType(), which has a
// table of its own.
const Fontconfig* fontconfig();
// Test the result before using TRAZEL_PNG_JMPBUF, which takes the table by reference and so needs
// *png(), not the pointer.
const Png* png();

} // namespace gdi_libs

// libpng's own jump buffer macro names the library function; this one goes through the table.
#define TRAZEL_PNG_JMPBUF(lib, png) (*(lib).png_set_longjmp_fn((png), longjmp, sizeof(jmp_buf)))
