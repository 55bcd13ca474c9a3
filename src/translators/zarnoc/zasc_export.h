#pragma once
// The Zarnoc ASCII export: one export's state and the writers of its sections. The design is
// written in two flavours (0 WendrelPRO, 1 Zarnoc EDA), told apart by the file's first word and by
// whether plane polygons are written. Sections that name styles are written to scratch files
// first and copied after the style definitions they need.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "translators/cadcore/cadx_export_model.h"

struct Item;
struct Layer;
struct Net;
struct SList;
struct Workspace;

struct ZascOutLayer {
    std::string name;
    int32_t number;
    const Layer* layer; // null for an entry without a design layer
    int typeWord;       // kZvSignal, kZvPlane or kZvNonsignal
};

struct ZascOut {
    Workspace* w = nullptr;
    int flavour = 1;
    FILE* f = nullptr; // the stream written now
    bool failed = false;
    bool leftOut = false; // copper pours without fill lines were not written
    int unit = 0;         // 0 mil, 1 millimetre
    int precision = 10000;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    CadxExportModel model;
    std::vector<ZascOutLayer> layers;
    std::deque<CadxTextStyleName> textStyles;
    int viaCounter = 0;
    // Pad definitions that write the same style share the first one's name; variants of a part
    // that write the same pattern share the first one's.
    std::unordered_map<const CadxPadDef*, std::string> styleNames;
    std::unordered_map<const CadxVariant*, const CadxVariant*> sameAs;
};

// What the writer writes, captured as text (the failed flag set when it cannot be).
std::string ZascOut_Capture(ZascOut* e, const std::function<void()>& writer);

// Writes the text; the first failure reports 615/1 and sets the failed flag.
void ZascOut_Put(ZascOut* e, const std::string& text);
// " <length>" in the export's unit, and " \"<text>\"" with quotes and backslashes escaped.
std::string ZascOut_Len(const ZascOut* e, int32_t v);
std::string ZascOut_Str(const char* text);
std::string ZascOut_Point(const ZascOut* e, int32_t x, int32_t y);
std::string ZascOut_Indent(int n);
const ZascOutLayer* ZascOut_LayerOf(const ZascOut* e, const Layer* layer);

// The items of the list on the layer (net items with their net) at the indentation, moved by
// (dx, dy); in a pattern polygons with voids stay polygons. Every item that was written answers
// true in *wrote.
void ZascOut_WriteItems(ZascOut* e, const SList* items, const Layer* layer, const Net* net, int indent, int32_t dx,
                        int32_t dy, bool pattern, bool* wrote);
// The LAYERCONTENTS of every layer of the design.
void ZascOut_WriteLayerContents(ZascOut* e);
// The justification word of a text style's code; LOWERLEFT for a code no word names.
const char* ZascOut_JustifyWord(uint16_t code);
// The name of a text item's style entry; "" when it has none.
std::string ZascOut_TextStyleOf(ZascOut* e, const Item* item);
// The text style definitions of the entries made so far.
void ZascOut_WriteTextStyles(ZascOut* e);

// The library: style names ("P:Pad_<n>" by the definition's number; definitions that write the
// same style share the first one's), the variant whose pattern a variant writes, the component
// definitions' names, and the writers of the styles and of the patterns and definitions.
std::string ZascOut_SerialName(const CadxPadDef* def);
std::string ZascOut_PadStyleName(const ZascOut* e, const CadxPadDef* def);
const CadxVariant* ZascOut_PatternOf(const ZascOut* e, const CadxVariant* v);
// True when every pad of the definition is round, rectangular, thermal or oblong.
bool ZascOut_WrittenAsVia(const ZascOut* e, const CadxPadDef* def);
void ZascOut_NameStyles(ZascOut* e);
void ZascOut_WriteStyles(ZascOut* e);
// The device names of the components that place the variant's pattern, in component order, and
// the name of the definition of one of them.
std::vector<std::string> ZascOut_DevicesOf(const ZascOut* e, const CadxPartGroup& g, const CadxVariant& v);
std::string ZascOut_CompDefName(const CadxVariant& v, const std::vector<std::string>& devices,
                                const std::string& device);
void ZascOut_MatchVariants(ZascOut* e);
void ZascOut_WriteLibraryParts(ZascOut* e);

int ZascOut_WriteFile(Workspace* w, FILE* file, int flavour);
