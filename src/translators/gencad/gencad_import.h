#pragma once
// The GenCAD import: one import's context and the section readers that fill the design from it.
// The file is read twice; the first pass makes layers, layer sets, units, header attributes and
// track widths, the second everything else, and the queued planes are built last.
//
// Every table here belongs to one import (GencadImport) and goes with it. A reader answers 0, or
// an error that ends the import; the design the import replaced is then put back untouched.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/text_style_rec.h"
#include "model/draw_attr.h"
#include "translators/cadcore/cadx_custom.h"
#include "translators/cadcore/cadx_lists.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/gencad/gencad_reader.h"

struct Item;
struct Layer;
struct Net;
struct NcToolTable;
struct SList;
struct Workspace;

// A list of target layers; number -1 except for the layer sets (their number) and the TOP and
// BOTTOM via lists (above the highest set).
struct GencadLayerList {
    std::vector<Layer*> layers;
    int32_t number = -1;
};

struct GencadMappedLayer {
    int kind; // numbered-layer prefix index (0 INNER, 1 GROUND, 2 LAYER, 4 POWER), 5 a layer word
    int32_t number;
    Layer* layer;
};

struct GencadPlane {
    Net* net;
    Layer* layer;
    SList* outline; // owned until built
    int32_t width;
    bool done;
};

struct GencadImport {
    Workspace* w = nullptr;
    GencadReader* r = nullptr;
    const char* path = "";
    bool held = false; // the current line is not consumed yet

    CadxNameList pads;      // name -> D-code (value), drill (kind)
    CadxNameList padstacks; // name -> padstack (data), drill (value)
    CadxNameList tracks;    // name -> D-code (value), -1 for no width
    CadxGeomMap shapes;     // shape name -> part definition
    CadxNameMaps names;
    CadxCustomCache custom;

    std::vector<GencadMappedLayer> layerMap;
    GencadLayerList all;
    GencadLayerList inner;
    GencadLayerList top;    // empty unless INNER goes above 1
    GencadLayerList bottom;
    GencadLayerList one;    // reused for any single named layer
    std::vector<GencadLayerList> sets; // by set number (index)
    int32_t highestSet = 0;

    // The nets made from $SIGNALS by their legal name in capitals: a search of the net list for
    // every SIGNAL and ROUTE made big boards quadratic.
    std::unordered_map<std::string, Net*> netsByName;
    CadxRefdesIndex components; // for the $SIGNALS nodes, built once $COMPONENTS is read
    std::vector<GencadPlane> planes;
    Layer* outlineLayer = nullptr;
    DrawAttr textAttr {};
    TextStyle textStyle {};
    int warnedPins = 0;
    Layer* drillLayer = nullptr;
    NcToolTable* drillTable = nullptr;
    GencadImportLimits limits;
};

// The line the reader stands on, as the user counts lines.
int32_t Gencad_LineOf(const GencadImport* g);

// The next record of the section (the held line first); 1 with a record, 0 at the end of the
// file, -1 for a record error (reported by the parser).
int Gencad_NextRecord(GencadImport* g, int section, GencadRecord* rec);
// The current line is left for the next reader.
inline void Gencad_HoldLine(GencadImport* g) { g->held = true; }

// Calls `each` (int(const GencadRecord&)) with every record of the section up to its end or the
// next section keyword, which is left for the next reader: 0 then, 1 for a record error, else
// the first nonzero answer of `each`.
template <class F>
int Gencad_EachRecord(GencadImport* g, int section, F each)
{
    GencadRecord rec;
    int k;
    while ((k = Gencad_NextRecord(g, section, &rec)) > 0) {
        if (rec.kind != 3) {
            Gencad_HoldLine(g);
            return 0;
        }
        if (const int e = each(rec))
            return e;
    }
    return k < 0 ? 1 : 0;
}

// The layer list a GenCAD layer name stands for; null for none.
GencadLayerList* Gencad_LayerListOf(GencadImport* g, const char* name);
// The orientation of a mirror word and rotation: the angle in [0, 360), 1 when mirrored.
double Gencad_PadOrientation(const char* mirror, double rotation, int* mirrored);
// The mirror code that angle goes with when mirrored: x negated, as "MIRRORY" says.
constexpr int kGencadPadMirror = 2;

// What the first pass answers when it met a record the import refuses (reported): the import
// ends; its other faults end only that pass.
constexpr int kGencadRefused = 2;
// First pass, and the second-pass readers of the board, pads, padstacks and shapes.
int Gencad_CollectLayers(GencadImport* g);
int Gencad_ReadBoard(GencadImport* g);
int Gencad_ReadPads(GencadImport* g);
int Gencad_ReadPadstacks(GencadImport* g);
int Gencad_ReadShapes(GencadImport* g);
// The geometry records from the current line on into the item list, on the layers of `list`
// (the caller's: LAYER records change it, and the attribute's layer and aperture follow LAYER
// and TRACK records); the first other record is left for the caller.
int Gencad_ReadGeometry(GencadImport* g, int section, GencadLayerList* list, SList* items, DrawAttr* attr, Net* owner);
// A TEXT record on every layer of its layer's list; `enter` puts the texts in their layers'
// references (design and net items, not a component's).
void Gencad_AddText(GencadImport* g, const GencadRecord* rec, SList* items, const DrawAttr* attr, Net* owner,
                    int enter);
// An outline of LINE and ARC records, or one CIRCLE or RECTANGLE; null with *error 0 when the
// first record is none of them, *error 1 for a bad record (an elliptical arc, a record error).
SList* Gencad_ReadOutline(GencadImport* g, int section, int* error);
// An outline that stops short of its first point is closed on it, as an area's outline must be.
void Gencad_CloseOutline(SList* outline);
// A category, key or value as an attribute keeps it: a lone blank (a missing value) is empty.
const char* Gencad_AttrText(const char* text);
// The ATTRIBUTE record's category, key and value added to the list; null when it cannot be.
struct AttrEntry;
struct AttrList;
AttrEntry* Gencad_AddAttribute(AttrList* list, const GencadRecord& rec);

// The second-pass readers of components, devices, signals, routes and drilled holes, and the
// planes built after the second pass.
int Gencad_ReadComponents(GencadImport* g);
int Gencad_ReadDevices(GencadImport* g);
int Gencad_ReadSignals(GencadImport* g);
int Gencad_ReadRoutes(GencadImport* g);
int Gencad_ReadMech(GencadImport* g);
int Gencad_BuildPlanes(GencadImport* g);
// The fill lines a plane polygon (with its voids) drawn with a track of the width would take,
// about: a row per width of its height, and a row per width of each void's height and one more.
// Counting stops once past the budget; a plane estimated beyond it is not filled.
constexpr int64_t kGencadPlaneFillBudget = GencadImportLimits {}.planeFillLines;
int64_t Gencad_PlaneFillEstimate(const Item* polygon, int32_t width, int64_t budget = kGencadPlaneFillBudget);

// Reads the design into the workspace's (fresh) design: 0 done, otherwise the error.
int Gencad_ReadDesign(Workspace* w, FILE* file, const char* path, const GencadImportLimits& limits = {});
