#pragma once
// Fonts and text: outline fonts found through fontconfig and drawn with FreeType.
//
// Font       a face at a size. The face is the installed font that fontconfig finds for the
//            requested name, weight and slant; when none can be opened,
//            /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf stands in (a font that cannot be
//            had at all gives null).
// height     like the system's logical fonts: a negative height is the character (em) height
//            in pixels, a positive one the cell height (ascent + descent); 0 takes 13 pixels.
// cell       ascent above the baseline plus descent below it: the box TextOut paints.
// text       bytes; valid UTF-8 sequences are decoded, every other byte is taken as a Latin-1
//            character. A character the face lacks is drawn as the face's missing glyph.
// alignment  where (x, y) of TextOut lies on the text: kGdiTaLeft/Center/Right across, and
//            kGdiTaTop/Baseline/Bottom of the cell down.
// Glyphs are drawn without smoothing (whole pixels in the text colour), the raster mode does not
// apply; in opaque background mode the cell behind the text is first filled with the background
// colour. Advances are whole pixels and there is no kerning, so extents add up.
// Outlines (Gdi_GetGlyphOutline) are the face's own contours in font units, exact.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi_types.h"

constexpr int32_t kGdiFontDefaultHeight = 13;
constexpr int kGdiWeightNormal = 400;
constexpr int kGdiWeightBold = 700;

struct GdiLogFont {
    int32_t height;     // see the glossary
    int weight;         // 100..900; 0 = normal
    bool italic;
    char faceName[64];  // a family name such as "DejaVu Sans"; empty: the default sans face
};

// Text alignment (Gdi_SetTextAlign): one of left, center, right with one of top, baseline, bottom.
constexpr int kGdiTaLeft = 0;
constexpr int kGdiTaRight = 2;
constexpr int kGdiTaCenter = 6;
constexpr int kGdiTaTop = 0;
constexpr int kGdiTaBottom = 8;
constexpr int kGdiTaBaseline = 24;

struct GdiTextMetrics {
    int32_t height;          // ascent + descent
    int32_t ascent;
    int32_t descent;
    int32_t internalLeading; // height - em height
    int32_t externalLeading; // the face's line gap beyond the cell
    int32_t aveCharWidth;    // the advance of 'x'
    int32_t maxCharWidth;
};

// Design metrics of a face in font units (y grows upwards, the baseline at 0).
struct GdiFontDesign {
    int32_t unitsPerEm;
    int32_t ascender;  // above the baseline, positive
    int32_t descender; // below the baseline, negative
    int32_t lineGap;
    uint32_t firstChar; // the smallest and largest character code the face maps
    uint32_t lastChar;
};

// One point of a glyph outline, in font units.
constexpr int kGdiOnCurve = 1;   // on the outline
constexpr int kGdiQuadratic = 0; // control point of a quadratic (TrueType) curve part
constexpr int kGdiCubic = 2;     // control point of a cubic curve part (PostScript outlines)
struct GdiOutlinePoint {
    int32_t x;
    int32_t y;
    int kind;
};

struct GdiGlyphInfo {
    int32_t advance;      // font units
    int32_t pointCount;
    int32_t contourCount;
};

GdiFont* Gdi_CreateFont(const GdiLogFont* logFont);
// A batch run whose text nobody looks at: a font without a face name is made from the fallback
// face at once, without starting fontconfig (most of such a run's start-up). Named faces, whose
// outlines can become design data, are still looked up.
void Gdi_SetUnseen(bool unseen);
// A face read from a font file (index: the face within a collection); null when it cannot be.
GdiFont* Gdi_CreateFontFromFile(const char* path, int faceIndex, int32_t height);
int Gdi_DeleteFont(GdiFont* font);
GdiFont* Gdi_GetStockFont();
// The face and size the dialog templates are laid out for: 8 points at 96 pixels an inch in a face
// with Arial's widths (fontconfig finds one by that name: Liberation Sans, Nimbus Sans). The wider
// default sans face cuts the templates' labels short.
constexpr int32_t kGdiDialogFontEm = 11;
constexpr const char* kGdiDialogFontFace = "Arial";
GdiFont* Gdi_GetStockDialogFont();
// The path of the file the font was made from ("" for a bad handle).
const char* Gdi_GetFontFile(GdiFont* font);

int Gdi_SetTextAlign(GdiDC* dc, int align); // the previous alignment; -1 for a bad DC
int Gdi_GetTextAlign(GdiDC* dc);
int Gdi_GetTextMetrics(GdiDC* dc, GdiTextMetrics* metrics);
// Width of `length` bytes of text in the DC's font, and the cell height.
int Gdi_GetTextExtent(GdiDC* dc, const char* text, size_t length, GdiSize* size);
int Gdi_TextOut(GdiDC* dc, int32_t x, int32_t y, const char* text, size_t length);
// The same with tabs: a tab moves to the next multiple of 8 average character widths from x.
int Gdi_GetTabbedTextExtent(GdiDC* dc, const char* text, size_t length, GdiSize* size);
int Gdi_TabbedTextOut(GdiDC* dc, int32_t x, int32_t y, const char* text, size_t length);

// Outlines. Gdi_GetGlyphOutline fills `info` and, when the arrays are given, the points of every
// contour one after another and the index of the last point of each contour. With both arrays
// null it only fills `info` (how large they must be) and answers 1; otherwise it answers 1, or 0
// when the font is bad, an array is missing or too small (pointCapacity, contourCapacity), or the
// face has no outline for the character. A character the face lacks gives its missing glyph; a
// blank one (space) has no points.
int Gdi_GetFontDesign(GdiFont* font, GdiFontDesign* design);
int Gdi_GetGlyphOutline(GdiFont* font, uint32_t character, GdiGlyphInfo* info, GdiOutlinePoint* points,
                        int32_t pointCapacity, int32_t* contourEnds, int32_t contourCapacity);

// The installed TrueType faces, one call each, until the callback answers 0. Strings live for
// the call only.
struct GdiFaceInfo {
    const char* family;
    const char* style;
    const char* fullName;
    const char* file;
    int index;
};
int Gdi_EnumTrueTypeFaces(int (*callback)(const GdiFaceInfo* face, void* data), void* data);

// A string of the naming table of a font file (the face at index 0), found by platform,
// language and name id and read through FreeType's bounded accessors: its 16-bit characters
// (big-endian in the file) into `out`, at most `capacity` of them. The number of characters, or
// -1 when the file cannot be read as a font or holds no such string.
int Gdi_ReadFontNameString(const char* path, int platform, int language, int nameId, uint16_t* out, int capacity);
