#pragma once
// Text layout: a string and a text style turned into drawable items (LINE, POLYGON with voids and
// ARC items in internal units, made without undo records), and the widths and extents box the
// same arithmetic gives.
//
// Glossary
//   cell       the font's ascent + descent; a glyph is scaled by style height / cell.
//   pen        where the next glyph's origin goes; advanced by each glyph's advance (scaled,
//              plus the character spacing, times the x scale) along the rotated baseline.
//   line origin  the insertion point of the current line; a carriage return (code 13) moves it
//              down by height + line spacing and puts the pen there.
//   vertical   a run whose glyphs are turned a quarter turn clockwise (style flag kTextVertical).
//   fitted     justification bit kTextJustFit: the text is centred between its start and end
//              point and turned along them, losing character spacing and then height when it is
//              longer than the distance.
//
// Arithmetic: integer coordinates with double intermediates; every conversion of a double to a
// coordinate truncates toward zero (saturating at the int32 range). Rotation 0 and exactly 360
// degrees leave points unrotated; any other angle rotates them. Characters are looked up as
// unsigned codes: one the font has no glyph for draws nothing, advances nothing and adds no width
// or spacing (except in the vertical width of TextLayout_StringWidth). Every function returns at once,
// with 0, an empty list or a zero box, when the style's font is not loaded or its cell is not
// positive.
#include <cstdint>

#include "model/geom_types.h"

struct DrawAttr;
struct Item;
struct SList;
struct TextStyle;
struct Workspace;

// Advance modes of TextLayout_DrawGlyph.
constexpr int kTextAdvanceBack = 0; // move the pen back by the advance, then draw there
constexpr int kTextAdvance = 1;     // draw at the pen, then advance it
constexpr int kTextAdvanceNone = 2; // draw without moving the pen

// The items of the string laid out at (x1, y1) (and to (x2, y2) for fitted text), in a new counted
// list the caller frees with TextLayout_FreeStrokes; lines and arcs take the attribute, filled outlines
// the attribute without aperture or width. lineOrigin and pen (either may be null) come back as
// the start of the last line and the pen after the last glyph (meaningless for fitted text). Tabs
// stand for the style's tab width of spaces. Null only when no list can be made.
SList* TextLayout_ToStrokes(Workspace* w, const DrawAttr* attr, const char* string, const TextStyle* style, int32_t x1,
                      int32_t y1, int32_t x2, int32_t y2, GeomPoint* lineOrigin, GeomPoint* pen, int advanceMode);
// TextLayout_ToStrokes of a TEXT item: its shown string (a text variable's value for a reference), its
// style and points. Null for anything but a text item.
SList* TextLayout_ItemToStrokes(Workspace* w, const DrawAttr* attr, const Item* text, GeomPoint* lineOrigin, GeomPoint* pen,
                          int advanceMode);
void TextLayout_FreeStrokes(Workspace* w, SList* list);

// The items of one character at the pen, appended to the list; 1 when the font has its glyph.
int TextLayout_DrawGlyph(Workspace* w, unsigned char character, const DrawAttr* attr, const TextStyle* style, GeomPoint* pen,
                   int advanceMode, SList* list);
// Moves the pen back for the line's justification (the line runs to its carriage return or end).
void TextLayout_JustifyLine(const TextStyle* style, const char* line, GeomPoint* pen);
// The next line's origin; the pen goes there.
void TextLayout_NextLine(const TextStyle* style, GeomPoint* lineOrigin, GeomPoint* pen);
// The caret after a typed line break is taken back: the text ends in that carriage return; the
// line origin goes back one line and the pen to the end of that line.
void TextLayout_PrevLineEnd(const char* text, const TextStyle* style, GeomPoint* lineOrigin, GeomPoint* pen);
// The natural width (no spacing) used by fitting.
int32_t TextLayout_StringWidth(const char* text, const TextStyle* style);
// The widest line of a block, tabs counted as tab width spaces; *lines the number of lines
// (1 + carriage returns). lines may be null.
int32_t TextLayout_BlockWidth(const char* text, const TextStyle* style, int32_t* lines);
// The normalised box the text covers (all zero when the font is not loaded).
Box Library_TextLayoutExtents(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TextStyle* style, const char* text);
// Degrees in (-180, 180] of the vector from (x1, y1) to (x2, y2).
double TextLayout_AngleOfVector(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Turns the point by the angle (radians) about the origin; the results truncated.
void TextLayout_RotatePoint(double* x, double* y, double radians);
