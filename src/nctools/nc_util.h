#pragma once
// The NC editor's utility commands: Add Drill Hit (1206), Find Tool (1225) and Find Tabs (1224),
// the mill annotation switch (1217), Add Optional Stop (1214) and Add Operator Message (1215),
// and the machine moves of the current tool (1256 mill, 1257 drill).
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

struct Layer;
struct NcElement;
struct Workspace;

// ---- Add Drill Hit ----
// One HIT at (x, y) in the active NC layer's plated (plated setting on) or unplated drill path of
// the tool and panel flag, found or made, as one undo step. Warns and adds nothing without a tool
// table (752/4) or without a tool (752/3). The drill path, null when nothing was added.
NcElement* NcTools_AddDrillHitAt(Workspace* w, int32_t x, int32_t y, int32_t tool, int panel);
// The radius of the rubber-band circle: half the current tool's size on the active layer, 25 mil
// when that is 0.
int32_t NcTools_DrillHitRadius(Workspace* w);

// ---- Find ----
// The current selection emptied, then every element of the tool on the shown layers sharing the
// active layer's table selected, with the pilot plunges and perforated tab copies of that tool;
// the view fitted and the selection lit, else the warning of the case. The number selected.
int NcTools_FindTool(Workspace* w, int32_t tool);
// The same for the TAB points of the tab number in the compensated lists of the shown layers'
// mill paths.
int NcTools_FindTabs(Workspace* w, int32_t tab);

// ---- Optional stops and operator messages ----
// A stop at (x, y) linked right after `picked` (its order key and the panel flag); a message
// with the NC state's text before `picked` (insert-before set) or right after it. Each is one
// undo step; null (and the layer unchanged) when nothing was made. A message without a text warns
// (775/9) unless a macro plays.
NcElement* NcTools_InsertOptionalStop(Workspace* w, Layer* layer, NcElement* picked, int32_t x, int32_t y);
NcElement* NcTools_InsertOperatorMessage(Workspace* w, Layer* layer, NcElement* picked, int32_t x, int32_t y);

// ---- Machine moves ----
// What the moves of a tool are drawn of: lines, arrow heads at `b` (coming from `a`), and the
// park markers at `a`.
struct NcMovePiece {
    enum Kind { Line, Arrow, StartMarker, EndMarker } kind;
    GeomPoint a;
    GeomPoint b;
};
constexpr int32_t kNcMoveArrowPixels = 12;
// The pieces for the layer's elements of the kind (2 mill: types 1, 5, 7; 3 drill: types 2, 3,
// 4, 6, 8) and the tool, from the start to the end park position of that machine; nothing
// without a tool.
std::vector<NcMovePiece> NcTools_MachineMoves(Workspace* w, const Layer* layer, int kind, int32_t tool);
// The pieces drawn in exclusive-or (drawing twice erases); how many moves (lines) were drawn.
int NcTools_DrawMachineMoves(Workspace* w, const Layer* layer, int kind, int32_t tool);
