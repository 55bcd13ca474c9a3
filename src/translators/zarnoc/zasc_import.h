#pragma once
// The Zarnoc ASCII import: one import's context with its translation tables, and the readers of
// the library, the netlist, the board and the layer contents that fill the design from it. The
// file is read twice: the first pass makes the layers of the board's layer definitions, the
// second reads everything else, library first.
//
// A reader answers 0, or the code that ends the import (after reporting why); the design the
// import replaced is then put back as it was.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/text_style_rec.h"
#include "translators/cadcore/cadx_custom.h"
#include "translators/cadcore/cadx_lists.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/zarnoc/zasc_reader.h"

struct FontRec;
struct Layer;
struct Net;
struct Padstack;
struct PartDef;
struct PartLib;
struct PlacedComp;
struct SList;
struct Workspace;

constexpr int kZascModule = 222;
constexpr int32_t kZascTenMil = 127000;
constexpr int kZascNameSize = kZascTokenSize;

struct ZascLayerEntry {
    int32_t number; // the file's layer number
    int typeWord;   // kZvSignal, kZvPlane or kZvNonsignal (any other word)
    Layer* layer;
    Net* planeNet;
};

struct ZascStyle {
    std::string name;
    Padstack* padstack = nullptr; // null for a single pad
    int32_t aperture = -1;        // the single pad's D-code
    Layer* layer = nullptr;       // the single pad's layer
    int32_t swell = -1;           // the local plane swell; -1 none
};

struct ZascPattern {
    std::string name;
    std::string original; // ORIGINALNAME, "" when not given
    PartDef* part = nullptr;
    std::string pattern;  // component definitions: the name of the attached pattern
    std::vector<std::string> padNumbers; // component definitions: each pin's pad number, in order
};

struct ZascTextStyle {
    std::string name;
    int32_t aperture = -1;
    int32_t height = 0;
    FontRec* font = nullptr;
};

struct ZascField {
    std::string name;
    std::string value;
};

struct ZascVariant {
    PartDef* part;
    PartDef* pattern;
    PartDef* variant;
};

struct ZascImport {
    Workspace* w = nullptr;
    ZascReader* r = nullptr;
    const char* path = "";
    std::vector<ZascLayerEntry> layers;
    std::vector<ZascStyle> padStyles;
    std::vector<ZascStyle> viaStyles;
    std::vector<ZascPattern> patterns;
    std::vector<ZascPattern> compDefs;
    std::vector<ZascTextStyle> textStyles; // newest last
    std::vector<ZascField> fields;
    std::vector<ZascVariant> variants;
    std::unordered_map<std::string, Net*> nets;          // by legal name in capitals
    std::unordered_map<std::string, PlacedComp*> comps; // by reference designator in capitals
    std::unordered_map<const PlacedComp*, const ZascPattern*> compDefOf; // the definition each was made from
    PartLib* patternParts = nullptr; // the patterns' definitions, deleted when the import ends
    CadxCustomCache custom;
    CadxNameMaps names;
    TextStyle textStyle {}; // the default text style
    int32_t planeSwell = kZascTenMil;
    int patternCounter = 0;
    int compCounter = 0;
    bool unpoured = false;
};

// Reads the open file into the workspace's design (cleared by the caller); 0 or the failing code.
int Zasc_ReadDesign(Workspace* w, FILE* file, const char* path);

// The text in capitals: the key of the import's name indexes.
std::string Zasc_Capitals(std::string text);

// The line the reader stands on.
inline int Zasc_Line(const ZascImport* z) { return static_cast<int>(z->r->line); }
// Reports message n of the module (ERROR) with the file and line, then any further texts; 1.
int Zasc_Fail(ZascImport* z, int number);
int Zasc_FailNamed(ZascImport* z, int number, const char* name);
int Zasc_Warn(ZascImport* z, int number, const char* name);

const ZascLayerEntry* Zasc_MappedLayer(const ZascImport* z, int32_t number);
// The net of a file name (cut to the legal length), found or made; null when it cannot be made
// (reported).
Net* Zasc_NetOf(ZascImport* z, const char* name);
// The text style of a name; null when there is none.
const ZascTextStyle* Zasc_FindTextStyle(const ZascImport* z, const char* name);
// A pattern or component definition by its name or, second, its original name, ignoring case.
const ZascPattern* Zasc_FindPattern(const std::vector<ZascPattern>& list, const char* name);

// A placed component switched to the pattern a placement names when that is not the one its
// definition attaches: its pins take the pattern's pads and places, its graphics the pattern's,
// and its part becomes the variant of the pair (made once). 0, or 1 when no part can be made.
int Zasc_SwitchPattern(ZascImport* z, PlacedComp* c, const ZascPattern* pattern);

// The second pass's objects.
int Zasc_ReadLibrary(ZascImport* z);
int Zasc_ReadNetlist(ZascImport* z);
int Zasc_ReadPcbDesign(ZascImport* z);

// A LAYERCONTENTS after its keyword into the list (the design's items, or a part's graphics with
// its two text lists); a REFPOINT sets *refX, *refY and *hasRef.
struct ZascContentsTarget {
    SList* items = nullptr;
    SList* refdesTexts = nullptr; // null outside part definitions
    SList* devnameTexts = nullptr;
    bool design = false;          // items naming a net go to that net
    bool hasRef = false;
    int32_t refX = 0;
    int32_t refY = 0;
};
int Zasc_ReadLayerContents(ZascImport* z, ZascContentsTarget* target);
// An ATTR after its keyword; RefDes and Type attributes become texts of the two lists, showing
// the value or, for an empty one, the given texts. For placed components rotation and mirror are
// the component's; layer is where the texts lie.
struct ZascAttrTarget {
    const char* refdes;
    const char* devname;
    SList* refdesTexts;
    SList* devnameTexts;
    double rotation;
    int32_t mirror;
    bool placed;
    Layer* layer;
};
int Zasc_ReadAttr(ZascImport* z, const ZascAttrTarget& target);
