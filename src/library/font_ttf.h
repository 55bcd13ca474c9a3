#pragma once
// TrueType outline fonts: an installed face (found through fontconfig, read with FreeType) turned
// into a font of filled outlines, each glyph's contours sorted into polygons and their holes, the
// curve parts flattened on first use; the installed faces listed, and the full font name read out
// of a font file.
//
// Glossary
//   size       a face is read at a character (em) height of kTtfHeight font units, so a glyph's
//              coordinates and advance are those units; ascent and descent are the face's, at
//              that size, and the cap gap its internal leading (cell height minus em).
//   contour    one closed run of a glyph outline: a stroke of kind polygon or void whose last
//              vertex repeats its first; control points of curve parts carry kFontVtxControl.
//              Between two control points of a quadratic run the point on the curve that the
//              outline implies is written out, so that every curve part is one Bezier segment.
//   orientation  +1 for a contour that runs as the outer contours of a glyph do (clockwise with y
//              up), -1 for one that runs the other way, 0 for one whose area is at most 1.
//   tolerance  the chord deviation of flattening, (ascent + descent + cap gap) x the setting
//              "TTFontCurveFitTolerance" of [Preferences] (0.0001 to 0.1, 0.001 by default).
//
// Only codes 0 to 255 are read: text is bytes and a code is a character of that number.
#include <cstddef>
#include <cstdint>

struct FontRec;
struct Glyph;
struct Workspace;

constexpr int32_t kTtfHeight = 10000;
constexpr int kTtfNameLimit = 31; // a face name is cut to this many characters

constexpr int kTtfMsgModule = 398;
constexpr int kTtfMsgCaption = 1;
constexpr int kTtfMsgNotOpened = 2;  // file
constexpr int kTtfMsgNoName = 3;
constexpr int kTtfMsgShortened = 4;  // name, shortened name
constexpr int kTtfMsgNotInstalled = 5; // name

// Fills a registered TrueType font from the installed face of its font name (the full name, else
// the family name, with its case first, then without). On failure flag kFontSystemFailed is set
// and nothing stays loaded.
int Ttf_Load(Workspace* w, FontRec* font, int warn);

// Sorts the glyph's contours into polygons and the voids inside them: the contour with the
// smallest x becomes a polygon (turned to orientation +1) followed by every remaining contour of
// orientation -1 whose first point lies inside it and inside no void taken for it already
// (those turned to -1); until no contour is left.
void Ttf_ClassifyContours(Glyph* glyph);

// The glyph's flattened strokes (each stroke copied, every curve part replaced by points within
// the tolerance of it), made once; nothing when it has them or has no control points.
void Ttf_FitGlyph(Glyph* glyph, double tolerance);

// The tolerance factor in force, and its reading from the settings at start-up: a missing,
// unreadable or clamped value is written back ("%6.4f").
double Ttf_Tolerance();
double Ttf_ReadTolerance();

// Registers every installed TrueType face by its full name, with a system file name.
void Ttf_Enumerate(Workspace* w);

// The full font name stored in a font file (Windows platform, US English, name id 4), every
// character that is not a letter or digit turned into a space. 0 when the file cannot be read as a
// font (message 398/2) or holds no such name.
int Ttf_ReadFontName(const char* path, char* out, size_t size);
