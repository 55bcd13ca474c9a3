#pragma once
// Stroke fonts as the design keeps them: the design's font list, each font with its glyphs, each
// glyph with its strokes.
//
// STAND-IN: the font module (loading font files, TrueType outlines, the registered fonts) is not
// built yet; this is the record the design file reads and writes, with the least operations on
// it. Memory comes from the counted allocator; a font owns its glyph array, its glyphs' strokes
// and their vertex lists.
#include <cstdint>

#include "model/list.h"

struct Workspace;

constexpr uint8_t kFontLoaded = 0x01;
constexpr uint8_t kFontInUse = 0x02; // marks the fonts a save writes
constexpr uint8_t kFontSymbol = 0x08;

constexpr uint8_t kStrokeLine = 0x01;
constexpr uint8_t kStrokePolygon = 0x02;
constexpr uint8_t kStrokeVoid = 0x04;
constexpr uint8_t kStrokeArc = 0x08;

constexpr int kFontFileNameSize = 261;
constexpr int kFontNameSize = 64;

struct FontStroke {
    SList* vertices; // vertices with their flag bytes; owned
    FontStroke* next;
    uint8_t flags;   // kStrokeLine, kStrokePolygon, kStrokeVoid or kStrokeArc
};

struct Glyph {
    FontStroke* strokes; // in drawing order
    int32_t code;
    int32_t advance;     // 0: the font has no glyph for the code
};

struct FontRec {
    FontRec* next;
    Glyph* glyphs; // one per code from firstChar to lastChar
    char fileName[kFontFileNameSize];
    char name[kFontNameSize];
    int32_t firstChar;
    int32_t lastChar;
    int32_t metrics[3]; // first, second and third metric words in record order
    uint8_t flags;
};

// A new font appended to the design's list with an empty glyph for every code of the range;
// null for a range of more than 65,536 codes, a reversed range or no design.
FontRec* Font_Add(Workspace* w, const char* fileName, const char* name, int32_t firstChar, int32_t lastChar);
// Clears the font's glyphs and gives it the range; 0 for a range Font_Add refuses.
int Font_SetRange(FontRec* font, int32_t firstChar, int32_t lastChar);
FontRec* Font_FindByFile(Workspace* w, const char* fileName); // ignoring case; null when none
Glyph* Font_GlyphOf(FontRec* font, int32_t code);             // null outside the range
// Appends a stroke with its vertex list taken over; null for no glyph.
FontStroke* Font_GlyphAddStroke(Glyph* glyph, SList* vertices, uint8_t flags);
void Font_FreeAll(Workspace* w);
