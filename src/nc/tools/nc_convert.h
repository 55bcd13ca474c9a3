#pragma once
// Conversions between photoplot data and NC data: the flashes of chosen D-codes of a layer become
// drill hits of an NC layer (Gerber to Drill, "nc_gerber_to_drill@"), and the elements of an NC
// layer become flashes, lines and arcs drawn with their tools' D-codes ("nc_ncdata_to_gerber@").
// Both are operations, recorded and replayed from macros; the Utilities menu's dialogs collect
// their arguments.
#include <cstdint>
#include <vector>

struct Layer;
struct NcElement;
struct NcTool;
struct Workspace;

// The D-code selection of a filter text (the range text of the selection filter, D-code
// numbers): one byte per D-code table index.
std::vector<uint8_t> G2Nc_ParseDcodes(const char* text);

// Gerber to Drill: the flashes of the source layer whose D-code the text selects become drill
// hits on the target layer (-1: a new NC layer above the highest) with tools sized by their
// apertures, in the layer's tool table or else the design's table of that number (0 or missing:
// a new drill table). Every flash the target layer held is removed. With removeRedundant,
// duplicate flashes (same D-code, within 1,270 units on both axes) count once. The result of
// closing the non-undoable bracket it works in.
int G2Nc_GerberToDrill(Workspace* w, int32_t source, int32_t target, int32_t table, int plated, int removeRedundant,
                       const char* dcodes);

// The two switches of the mill conversion; each setter answers the value stored.
int G2Nc_SetFixErrors(Workspace* w, int value);
int G2Nc_GetFixErrors(const Workspace* w);
int G2Nc_SetUseDataTolerance(Workspace* w, int value);
int G2Nc_GetUseDataTolerance(const Workspace* w);

// The D-code table index of a tool's look (round, or its custom aperture, at its display size),
// found or added; -1 without a tool or when none can be had.
int32_t NcEd_ToolDcode(Workspace* w, const NcTool* tool);
// One element of the source layer as photoplot data on the target layer: a flash per hit, lines
// and arcs along a mill path's cuts. 0 done (also when the element's tool is missing from the
// source layer's table and nothing was made), -1 when the tool has no D-code.
int NcEd_ElementToGerber(Workspace* w, Layer* source, const NcElement* element, Layer* target);
// "nc_ncdata_to_gerber@": every element of the source layer onto the target layer (-1: a new
// layer above the highest), which is shown. 0 in all cases.
int NcEd_NcDataToGerber(Workspace* w, int32_t source, int32_t target);

// The dialogs of Utilities > Gerber to Drill and NC Data to Gerber; 1 when the operation ran.
int G2Nc_DrillDialog(Workspace* w);
int NcEd_NcDataToGerberDialog(Workspace* w);
