#pragma once
// Conversions between photoplot data and NC data: the flashes of chosen D-codes of a layer become
// drill hits of an NC layer (Gerber to Drill, "nc_gerber_to_drill@"), and the elements of an NC
// layer become flashes, lines and arcs drawn with their tools' D-codes ("nc_ncdata_to_gerber@").
// Both are operations, recorded and replayed from macros; the Utilities menu's dialogs collect
// their arguments.
#include <cstdint>
#include <vector>

#include "model/err_store.h"
#include "nc/files/nc_to_gerber.h"

struct Layer;
struct NcElement;
struct NcPoint;
struct NcTool;
struct NcToolTable;
struct SList;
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

// Gerber to Mill: the lines, circles and arcs of the source layer whose D-code the text selects
// are copied onto the target layer (-1: a new NC layer above the highest), cleaned there
// (removeRedundant, convertArcs), and become milled circles and mill paths joined end to end, one
// tool per aperture size in a temporary mill table; outside a macro each is reviewed before it is
// kept. The table is the design's of that number, or the temporary one when there is none. The
// copied draws are removed again, and a new layer that kept nothing goes too. 0 without the
// source layer, else the result of closing the non-undoable bracket it works in.
int G2Nc_GerberToMill(Workspace* w, int32_t source, int32_t target, int32_t table, int removeRedundant, int convertArcs,
                      const char* dcodes);
// The optional clean-up of the copied draws: sectorized arcs become true arcs (tolerance 5 mil,
// or each draw's aperture / 40 with the use-data-tolerance switch) and redundant draws go. True
// when nothing was asked or the clean-up ran.
bool G2Nc_PrepareTargetData(Workspace* w, Layer* layer, int removeRedundant, int convertArcs);
// Joins the mill paths of an element list whose ends meet: first exactly, then within a quarter
// of the tool size (tool sizes from the layer's table). Nonzero when the user cancelled.
int G2Nc_JoinMillPaths(Workspace* w, Layer* layer, SList* list, int cancellable);
// The same with the tool sizes read from the given table.
int G2Nc_JoinMillPathsIn(Workspace* w, Layer* layer, const NcToolTable* sizes, SList* list, int cancellable);
// Brings the last point A of list T and the first point B of list S together: an arc ending at A
// and one starting at B are refitted through the midpoint, one arc draws the straight end onto
// its own, two straight ends meet at their midpoint.
void G2Nc_MeetJoinPoints(SList* t, NcPoint* a, SList* s, NcPoint* b);
// S appended to T: the ends brought together, T's last point dropped, S's points moved over.
void G2Nc_AppendPointList(SList* t, SList* s);

// The review of the mill conversion's elements (dialogs "Milled Circle Properties" and "Mill Path
// Properties"): settings remembered from one element to the next, reset at the start of each
// conversion that built elements. 1 keeps the element, 0 drops it.
// The review's remembered settings, kept in the workspace's NC tool run record.
struct G2NcReviewSettings {
    int32_t circleTool = 0; // 0: the element's own tool
    int32_t circlePilot = 0;
    int32_t circlePilotTool = 0;
    int32_t circleFeed = 0;
    int circleEdge = 1; // 1 Circle Edge, 0 Centerline
    int outside = 0;
    int clockwise = 0;
    int circleForAll = 0;
    int circleLast = 0;
    int32_t pathTool = 0;
    int32_t pathPilot = 0;
    int32_t pathPilotTool = 0;
    int32_t pathFeed = 0;
    int32_t side = 0;
    int32_t index = 0;
    int pathForAll = 0;
    int pathLast = 0;
    // The part of the path with the current error, drawn over the view while a path dialog is open.
    ErrBox errorBox {};
    int errorBoxShown = 0;
};
// The workspace's review settings.
G2NcReviewSettings& G2Nc_ReviewSettings(Workspace* w);
void G2Nc_ResetReviewSettings(Workspace* w);
int G2Nc_ReviewCircle(Workspace* w, Layer* source, Layer* target, NcElement* circle);
int G2Nc_ReviewMillPath(Workspace* w, Layer* source, Layer* target, NcElement* path);
// The circle's candidate radii (r, r + h, r - h with h half the tool size) and the one the mill
// edge gives: r on the centre line, else r + h cutting inside and r - h cutting outside.
int32_t G2Nc_CircleRadius(int32_t radius, int32_t toolSize, int circleEdge, int outside);

// The two switches of the mill conversion; each setter answers the value stored.
int G2Nc_SetFixErrors(Workspace* w, int value);
int G2Nc_GetFixErrors(const Workspace* w);
int G2Nc_SetUseDataTolerance(Workspace* w, int value);
int G2Nc_GetUseDataTolerance(const Workspace* w);

// The dialogs of Utilities > Gerber to Drill and NC Data to Gerber; 1 when the operation ran.
int G2Nc_DrillDialog(Workspace* w);
int G2Nc_MillDialog(Workspace* w);
int NcTools_NcDataToGerberDialog(Workspace* w);
