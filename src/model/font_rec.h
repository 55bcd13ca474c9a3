#pragma once
// Fonts as the design keeps them: the design's font list (the registry), each font with its
// glyphs, each glyph with its strokes. Loading fonts from their files, the default font and text
// layout belong to the library module above (library/font_load.h, library/text_layout.h); this is
// the record they fill and the design file reads and writes. Memory comes from the counted
// allocator with trying allocations (a font too large for the memory left is refused, never the
// end of the program); a font owns its glyph pages, its glyphs' strokes and their vertex lists.
//
// Names are looked up with their case first and without regard to case only when no font has the
// name as given, so that legacy upper-case names still resolve.
//
// Glyphs: a font's code range may span 65,536 codes while a file carries a handful of glyphs, so
// the glyphs live in pages of kFontPageSize codes made when a glyph of the page is first set up.
// A code whose page was never made has no glyph.
#include <cstdint>

#include "model/list.h"

struct Workspace;

constexpr uint8_t kFontLoaded = 0x01;
constexpr uint8_t kFontInUse = 0x02; // marks the fonts a save writes
constexpr uint8_t kFontSymbol = 0x08;
constexpr uint8_t kFontUsual = 0x04; // the flag a font read from a design file carries
// Why the last load failed; a later load tries again.
constexpr uint8_t kFontKindUnsupported = 0x10;
constexpr uint8_t kFontNotFound = 0x20; // in none of the font folders
constexpr uint8_t kFontSystemFailed = 0x40; // the installed TrueType face could not be had
constexpr uint8_t kFontFileFound = 0x80; // found, but its reading stopped before the glyphs were made

constexpr uint8_t kStrokeLine = 0x01;
constexpr uint8_t kStrokePolygon = 0x02;
constexpr uint8_t kStrokeVoid = 0x04;
constexpr uint8_t kStrokeArc = 0x08;

constexpr int kFontFileNameSize = 261;
constexpr int kFontNameSize = 64;
constexpr int32_t kFontMaxCodes = 65536;
constexpr int32_t kFontPageSize = 256;

// Font kinds by the file name's extension.
constexpr int kFontKindNone = 0;
constexpr int kFontKindEfn = 1; // stroke font
constexpr int kFontKindTrueType = 2;
constexpr int kFontKindShp = 4;
constexpr int kFontKindShx = 8;

// The cell height (ascent + descent) a TrueType font read from a design file is scaled up to.
constexpr int32_t kFontNormalHeight = 10000;

struct FontStroke {
    SList* vertices; // vertices with their flag bytes; owned
    FontStroke* next;
    uint8_t flags;   // kStrokeLine, kStrokePolygon, kStrokeVoid or kStrokeArc
};

// Vertex flag of an off-curve control point in an outline (TrueType); 0 is a point on it.
constexpr uint8_t kFontVtxControl = 0x03;

struct Glyph {
    FontStroke* strokes; // in drawing order
    int32_t code;
    int32_t advance;     // 0: the font has no glyph for the code
    // The strokes with their curves flattened into points, made when a glyph with control points
    // is first drawn and kept until the glyph is set up again.
    FontStroke* fitted;
};

struct FontRec {
    FontRec* next;
    Glyph** pages; // (lastChar - firstChar) / kFontPageSize + 1 page pointers; null pages unused
    char fileName[kFontFileNameSize];
    char name[kFontNameSize];
    int32_t firstChar;
    int32_t lastChar;
    // The three metric words in record order: the default code, the ascent and the descent (font
    // units; ascent + descent is the cell height).
    int32_t metrics[3];
    int32_t capGap;     // ascent minus the height of the capitals
    int32_t maxAdvance; // the widest glyph advance
    uint8_t flags;
};

// A new font appended to the design's list, without glyphs; null for a reversed range or one of
// more than 65,536 codes, no design, or memory short.
FontRec* Font_Add(Workspace* w, const char* fileName, const char* name, int32_t firstChar, int32_t lastChar);
// Drops the font's glyphs and gives it the range; 0 (the font left without glyphs) for a range
// Font_Add refuses or memory short.
int Font_SetRange(FontRec* font, int32_t firstChar, int32_t lastChar);
FontRec* Font_FindByFile(Workspace* w, const char* fileName); // with case, then without; null when none
FontRec* Font_FindByName(Workspace* w, const char* name);     // with case, then without; null when none
// The glyph of a code that has been set up; null outside the range or when it never was.
Glyph* Font_GlyphOf(FontRec* font, int32_t code);
// The glyph of the code reset to no strokes and the advance; null outside the range, for no font
// or memory short.
Glyph* Font_InitGlyph(FontRec* font, int32_t code, int32_t advance);
// Appends a stroke with its vertex list taken over; null (the list freed) for no glyph or memory
// short.
FontStroke* Font_GlyphAddStroke(Glyph* glyph, SList* vertices, uint8_t flags);
// Appends a stroke to the glyph's flattened strokes, as Font_GlyphAddStroke.
FontStroke* Font_GlyphAddFitted(Glyph* glyph, SList* vertices, uint8_t flags);
// 1 when a vertex of the glyph's strokes is a control point (kFontVtxControl).
int Font_GlyphHasCurves(const Glyph* glyph);
// Frees a stroke that is in no glyph's list, with its vertex list. Nothing for null.
void Font_FreeStroke(FontStroke* stroke);
void Font_FreeAll(Workspace* w);
// Takes the font out of the design's list: the font, or null when it was not in it.
FontRec* Font_Unregister(Workspace* w, FontRec* font);
// Frees a font that is in no list, with its glyphs. Nothing for null.
void Font_Free(FontRec* font);
// Frees the glyphs and clears the range, the metrics and the loaded flag; names, other flags and
// the font's place in the list stay, so that it can be loaded again. Nothing for null.
void Font_Unload(FontRec* font);
// Takes the glyphs, range and metrics of `from` (a record that is in no list) into `font`, whose
// own glyphs are freed first; `from` is left without glyphs.
void Font_TakeGlyphs(FontRec* font, FontRec* from);

// The kind of a font file by the text after its last '.', ignoring case: EFN, TTF, SHP, SHX; 0
// for anything else.
int Font_TypeFromExtension(const char* fileName);
// The first file name "_SYS%04d" with the kind's extension that no font of the design has,
// counting from the number of its fonts plus 1; `out` holds `size` bytes.
void Font_NewSystemFileName(Workspace* w, int kind, char* out, int size);
// The widest advance of the glyphs (0 without glyphs) becomes the font's maxAdvance.
void Font_ComputeMaxAdvance(FontRec* font);
// The cap gap from the height of the letter "H": ascent minus the vertical extent of its stroke
// vertices, 0 when that is negative or the font has no "H" with strokes.
void Font_MeasureCapHeight(FontRec* font);
// A TrueType font whose cell height is positive and below kFontNormalHeight has its ascent,
// descent, cap gap, widest advance, glyph advances and vertices scaled up to that height
// (nearest integer, halves away from zero; results held within 32 bits).
void Font_NormalizeTrueType(FontRec* font);
