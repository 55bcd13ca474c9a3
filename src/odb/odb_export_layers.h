#pragma once
// The features of one exported layer: what lies on its design layers (or on the panel), and the
// drill and rout features of an NC layer.
#include <cstdint>
#include <set>
#include <string>

#include "odb/odb_eda_export.h"
#include "odb/odb_export.h"
#include "odb/odb_fexport.h"
#include "odb/odb_structured.h"
#include "odb/odb_tools.h"

struct Workspace;

// What a layer's export shares with the others: the design's apertures and the D-code indices
// the features used (the wheel and the symbols are made from them).
struct OdbLayerExportContext {
    Workspace* w = nullptr;
    OdbApertureSource* apertures = nullptr;
    bool panelStep = false;
    std::set<int32_t> usedApertures;
    int skippedTexts = 0;
    // The board step's features that belong to nets, vias and pins (null: not collected), and
    // the row being exported (its position in the EDA data's LYR line) and its feature id type.
    OdbEdaCollector* eda = nullptr;
    int32_t row = 0;
    OdbFidType fidType = OdbFidType::Layer;
};

// The features of a plain row into the file (its "$" table filled); the number made. On the board
// step the pads of the components' pins are features too.
int Odb_ExportPlainRow(OdbLayerExportContext& c, const OdbExportRow& row, OdbFeaturesFile& file);
// Drill hits as pads with the ".drill" attribute (0 plated, 1 otherwise); mill paths, slots and
// circles as lines and arcs with ".comp" and ".rout_chain". The tools are named by their sizes.
int Odb_ExportDrillRow(OdbLayerExportContext& c, const OdbExportRow& row, OdbFeaturesFile& file);
int Odb_ExportRoutRow(OdbLayerExportContext& c, const OdbExportRow& row, OdbFeaturesFile& file);
// The tools file of an NC layer: one TOOLS record per tool of its table (PLATED when a plated drill
// path with points uses it), sizes in thousandths of an inch.
void Odb_FillToolsFile(const Layer* layer, OdbToolsFile& tools);
// Internal units as thousandths of an inch, four decimals at most, trailing zeros dropped.
std::string Odb_FormatMils(int32_t units);
