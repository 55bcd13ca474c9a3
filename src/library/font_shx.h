#pragma once
// Shape fonts: the compiled form (".shx", shapes 1.0/1.1 and unifont files) and the text source
// form (".shp") read into the font records, the display names made from their descriptions, and
// the listing of the shape fonts of the font folders.
//
// Glossary
//   shape        one numbered definition of the file: a run of codes (vectors, displacements,
//                arcs, pen and scale changes, a position stack, subshapes). Shapes 32 to 129
//                become the glyphs of those codes (127 to 129: degree sign, plus-or-minus sign,
//                diameter symbol); shape 0 is the font description.
//   shape unit   one unit of a definition; 100 font units. Ascent = "above" x 100, descent =
//                "below" x 100.
//   subshape     code 7: another shape of the same file drawn at the current position with the
//                current pen, scale and stack.
//
// Subshapes nest at most kShxSubshapeDepth deep, and a shape already being drawn is not drawn
// again inside itself (such a file would otherwise recurse without end); the subshape is left out
// and the load notes it once. A font whose shapes together take more than kShxWorkLimit codes to
// draw (subshapes counted each time they are drawn) is refused. Bigfonts are not read. A position
// stack that overflows or runs empty is noted once a load (its first shape), not at every code.
#include <cstddef>
#include <cstdint>
#include <string>

struct FontRec;
struct Workspace;

constexpr int32_t kShxFirstCode = 32;
constexpr int32_t kShxLastCode = 129;
constexpr int kShxSubshapeDepth = 8;
constexpr int64_t kShxWorkLimit = 1000000;
// Files larger than this are no shape fonts (the large ones are some hundreds of kilobytes).
constexpr size_t kShxMaxFileSize = 16u << 20;

constexpr int kShxMsgModule = 397;
constexpr int kShxMsgStack = 1;        // shape number
constexpr int kShxMsgCaption = 2;
constexpr int kShxMsgBigfont = 20;     // file
constexpr int kShxMsgNoShapes = 21;    // file
constexpr int kShxMsgTruncated = 22;   // file, shape
constexpr int kShxMsgBadHeader = 23;   // file
constexpr int kShxMsgRecursion = 24;   // file, shape
constexpr int kShxMsgTooComplex = 25;  // file
constexpr int kShxMsgNoMemory = 26;    // file
constexpr int kShxMsgTooLarge = 27;    // file

// What a reading found besides the glyphs: why it stopped (message 0: success), the first shape
// whose position stack overflowed or ran empty and the first subshape refused (-1: none).
struct ShxResult {
    int message = 0;
    int32_t shape = 0;
    int32_t stackShape = -1;
    int32_t recursionShape = -1;
    std::string description; // the font description text
};

// Reads the bytes of a shape font of the kind (kFontKindShx or kFontKindShp) into `out`, a record
// in no list and without glyphs: on success it has the range 32 to 129, default code 32, ascent,
// descent, flags kFontUsual | kFontLoaded, the cap gap and widest advance measured. On failure
// `out` is left without glyphs. Names are not touched.
int Shx_Parse(const char* data, size_t size, int kind, FontRec* out, ShxResult* result);

// The display names of a description: compiled files end in " (SHX)", source files in " (SHP)";
// an SHX description that leaves nothing takes the file name.
std::string Shx_DisplayName(const char* description, const char* fileName);
std::string Shp_DisplayName(const char* description);

// The "AcadFontDir" folder of the settings with a '/' appended; 0 (empty) when it is not set.
int Shx_FontDir(char* out, size_t size);

// The path of a shape font: its base name (any folder part is dropped) in the working folder,
// the "AcadFontDir" folder, the program folder, the start folder and the base folder, each only
// when it differs from the folder before it; with its case first, then without. 0 when none.
int Shx_FindFile(const char* fileName, char* path, size_t size);

// Loads a registered shape font by its file name: on success its glyphs and metrics replace what
// it had (flag kFontLoaded); on failure nothing stays loaded and kFontNotFound or kFontFileFound
// says why, a damaged file reported with its catalogue message.
int Shx_Load(Workspace* w, FontRec* font);

// Names the font from the description of its compiled file in the folder; 0 when the file cannot
// be opened or is no shapes or unifont file.
int Shx_ReadName(Workspace* w, FontRec* font, const char* folder);

// Registers the compiled shape fonts ("*.shx") of the font folders; one whose name cannot be read
// is dropped again.
void Shx_ScanFolders(Workspace* w);
