#pragma once
// The stroke-font text file (".efn"): its reader, its writer and where it is looked for.
//
// The file is read line by line, at most 79 characters at a time (a longer line reads as two or
// more lines). Line 1 is any text; line 2 a decimal number N, the ascent being N + 2. Then glyph
// blocks follow, each a code line (the character code as a leading decimal number), "F<x>" (the
// x of the glyph's origin in file coordinates), "W<advance>" and a body of lines classified by
// their first character: "E" ends the glyph, "L" starts a new stroke at the next point, "X<x>Y<y>"
// is a point; any other body line is ignored. A point is stored as (x - F, y - 55): the file's
// baseline lies at y = 55. Every stroke is an open polyline (kStrokeLine). The descent makes the
// cell height equal to the vertical extent of all points.
//
// What the reader refuses (the font is left as it was): no number on line 2, or one that gives no
// positive ascent; a code outside 32 to 126; a header line that does not match its form in the
// first glyph (later glyphs take the value of the glyph before); a point line that does not match
// "X<x>Y<y>" or whose coordinates leave 32 bits; a file that ends inside a glyph body after its
// first body line. A file that ends where a code line is expected, or just after a header line or
// at the first body line, is complete.
//
// The writer writes the form above with "F0", one "L" before every stroke and LF line ends; a
// file in that form reads and writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

struct FontRec;
struct Workspace;

constexpr int32_t kEfnBaseline = 55;
constexpr int kEfnLineLimit = 79; // characters one read takes at most
constexpr int32_t kEfnFirstCode = 32;
constexpr int32_t kEfnLastCode = 126;
// Files larger than this are no stroke fonts (a full font is some tens of kilobytes).
constexpr size_t kEfnMaxFileSize = 8u << 20;

// Why a reading or writing stopped: the catalogue message (module kEfnMsgModule) and the line it
// refers to; message 0 is success.
constexpr int kEfnMsgModule = 394;
constexpr int kEfnMsgNoHeight = 20;     // file, line
constexpr int kEfnMsgBadCode = 21;      // file, code, line
constexpr int kEfnMsgBadLine = 22;      // file, line
constexpr int kEfnMsgEndsInGlyph = 23;  // file, line
constexpr int kEfnMsgNoMemory = 25;     // file
constexpr int kEfnMsgNotWritable = 26;  // font name, code
constexpr int kEfnMsgTooLarge = 27;     // file

struct EfnError {
    int message = 0;
    int32_t line = 0;
    int32_t code = 0;
};

// Reads the bytes into `out`, a record in no list and without glyphs (zeroed): on success it has
// the range 32 to 126, default code 32, its ascent and descent, flags kFontUsual | kFontLoaded and
// its cap gap and widest advance measured. On failure `out` is left without glyphs and *error
// says why. Names are not touched.
int Efn_Parse(const char* data, size_t size, FontRec* out, EfnError* error);

// The file text of the font; 0 (out unchanged, *error set) when a glyph holds anything but open
// polylines, a code outside 32 to 126 has strokes, or a coordinate leaves 32 bits in the file.
int Efn_Write(const FontRec* font, std::string* out, EfnError* error);

// The path of the file: its base name (any folder part is dropped) in the program folder, the
// start folder and the base folder, in that order; with its case first, then without regard to
// case. 0 when none holds it.
int Efn_FindFile(const char* fileName, char* path, size_t size);

// Loads a stroke font registered under its file name: on success its glyphs and metrics replace
// what it had; on failure it keeps nothing loaded, flag kFontNotFound or kFontFileFound says why,
// and a damaged file is reported with its catalogue message (severity error).
int Efn_Load(Workspace* w, FontRec* font);

// Reports the error of a reading or writing with its catalogue text.
void Efn_ReportError(const EfnError& error, const char* fileName);
