#pragma once
// The section writers of the design file. Each answers 0 (written, or nothing to write) or 1 (a
// write failed) and stops at the first failure.
#include <string>
#include <unordered_map>
#include <vector>

#include "designfile/dsn_file.h"

struct Item;
struct SList;

// Graphic items. The remembered attributes (layer, width, aperture, fill, id, span) are reset by
// Dsn_ResetItemState (dsn_state) at the start of a save, before the design's item list and before
// each part's and symbol's graphic; the span alone at both ends of a symbol library. The reader
// resets its side at the same points (Dsn_ResetReadItemState).
int Dsn_WriteGraphic(Workspace* w, const SList* items, DsnOut* out);
// The graphic of a part definition in a library file: as Dsn_WriteGraphic without span and GR_ID
// lines, each layer named by its type ("FPLAYERTYPE") when a design has one layer of that type,
// else by its number ("FPLAYERID").
int Dsn_WritePartGraphic(Workspace* w, const SList* items, DsnOut* out);
int Dsn_WriteItem(Workspace* w, const Item* item, DsnOut* out);
int Dsn_WriteItemRecord(Workspace* w, const Item* item, DsnOut* out);
int Dsn_WritePolygon(Workspace* w, const Item* item, DsnOut* out);
// The vertex-list form: keyword, count, the vertices four to a line, the step number; nothing for
// fewer than two vertices.
int Dsn_WriteVertexRecord(const SList* vertices, int keyword, int step, DsnOut* out);
int Dsn_WriteVertices(const SList* vertices, int perLine, int withFlags, DsnOut* out);
// "*REFDES" or "*DEVNAME" with the list's texts (no step numbers) and "*END_TEXT"; nothing for an
// empty list.
int Dsn_WriteTextList(Workspace* w, int keyword, const SList* items, DsnOut* out);
// The number of a text item's style record (Dsn_TextStyleNumbers); 0 when it has none.
int Dsn_TextStyleIndex(Workspace* w, const Item* item, DsnOut* out);

int Dsn_WriteSettings(Workspace* w, DsnOut* out);
int Dsn_WriteDbSettings(Workspace* w, DsnOut* out);
int Dsn_WriteViewOptions(Workspace* w, DsnOut* out);

int Dsn_WriteNotes(Workspace* w, DsnOut* out);
int Dsn_WriteFonts(Workspace* w, DsnOut* out);
// The written styles of the design's list numbered from 1 in list order, a style whose record
// reads as an earlier one's (a style without a font and one of the stroke font it is saved as)
// taking that one's number; `firsts` gets the style of each number once.
std::unordered_map<const TextStyle*, int32_t> Dsn_TextStyleNumbers(Workspace* w, const DsnOut* out,
                                                                   std::vector<const TextStyle*>* firsts);
int Dsn_WriteTextStyles(Workspace* w, DsnOut* out);
// Before a design's save: the styles that only texts the save leaves out use — those of the
// loaded libraries beside the design's own and of the symbols the panel does not place. A reopen
// would drop them, and the next save would then differ.
void Dsn_NoteUnwrittenStyles(Workspace* w, DsnOut* out);
bool Dsn_StyleIsUnwritten(const DsnOut* out, const TextStyle* style);

int Dsn_WriteLayers(Workspace* w, DsnOut* out);
// The layer table alone: "*LAYERSWID4" with the layers' own names, "*LAYERSWID4" with their
// default names and an empty line after every fourth (the defaults file), or "*LAYERSWID3"
// without the NC kind (the version 6.0 export).
enum DsnLayerTableForm : int { kDsnLayersCurrent = 0, kDsnLayersDefaults = 1, kDsnLayersOld = 2 };
int Dsn_WriteLayerTable(Workspace* w, DsnOut* out, int form);
int Dsn_WriteLayerMaps(Workspace* w, DsnOut* out);
int Dsn_WriteLayerFiles(Workspace* w, DsnOut* out);
int Dsn_WriteComposites(Workspace* w, DsnOut* out);
int Dsn_WriteLayerSets(Workspace* w, DsnOut* out);

// A quoted field with a backslash before every backslash and double quote.
int Dsn_PutQuoted(DsnOut* out, const char* text);
// The same with line breaks written as blanks, for fields that must stay on their line.
int Dsn_PutQuotedOneLine(DsnOut* out, const char* text);
// The text with its line breaks turned into blanks: a quoted field or a bare name must stay on its
// line, or the file could not be read back.
std::string Dsn_OneLine(const char* text);
// The text as one bare token: every separator the reader knows (Dsn_IsTokenBlank) written as '_'.
std::string Dsn_OneToken(const char* text);

struct FontRec;
struct TextStyle;
// One TEXTSTYLE3 line with the style's number; a style without a font names the stroke font's file
// (the default stroke font's name without one), which its reopen gives it.
int Dsn_PutTextStyle(DsnOut* out, int keyword, int number, const TextStyle* style, const FontRec* strokeFont);
