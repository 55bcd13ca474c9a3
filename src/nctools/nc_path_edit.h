#pragma once
// Editing NC paths through a selection or a pick: the direction of mill paths, slots and circles,
// the properties of one picked element (Path Properties and its dialogs), and the changes of a
// selection (drill hits, compensation, pilot holes, tool).
//
// Every change is a numbered operation run through Cmd_RunOp, so that a recorded macro replays it
// without the dialogs; the commands only pick, select and ask. Each operation closes the undo step
// and journals what it changes, so Undo and Redo restore the design as it was.
//
// Property target  the layer and element Path Properties picked last; the path-property
//                  operations apply to it (a stale target, one no longer in its layer's list,
//                  changes nothing).
// Selection        the current SelList of the workspace: NC elements as items of kind 45 (layer,
//                  element), NC points of kind 46 (layer, element, point).
#include <cstdint>
#include <string>
#include <vector>

struct Layer;
struct NcElement;
struct NcToolTable;
struct PickFilter;
struct SList;
struct UiWindow;
struct Workspace;

// ---- Path direction ----
// Reverses a point list in place: walked from the last point to the first, an arc is rebuilt on
// the point that ends it with the opposite direction; EXTRACT and PLUNGE swap; a tab right after
// the path's plunge (within 1 mil) stays at the head; points of kinds 7 to 11 are dropped.
// Nothing is journaled; the old point records are freed.
void NcTools_ReversePointList(Workspace* w, SList* points);
// Operation 10766: every selected mill path reversed and cleaned for its compensation radius,
// every mill slot's ends swapped, every mill circle's direction flipped, each regenerated; the
// selection is emptied. 0 when the selection was empty.
int NcTools_ReverseSelectedPaths(Workspace* w);

// ---- NC selection sub-mode ----
// The state the selection sub-mode keeps for its command.
struct NcSelectState {
    int sub = 0; // 0 single picks, 1 multiple picks, 2 first window corner, 3 second corner
    int32_t cornerX = 0, cornerY = 0;
    int32_t savedSnap = 0;
    int group = 0, multiple = 0; // the view's switches seen last
    // A point toggles every pick in its box (half-size the snap range, at least 2 units) instead
    // of the first one found.
    bool everyInBox = false;
};
// One event of a selecting command: picks, windows, back and end as the selection rules say.
// 1 when the selection is complete (the caller then acts on it); *ended is set when the command
// must end (its handler then finishes it).
int NcTools_SelectElements(Workspace* w, NcSelectState* s, int32_t x, int32_t y, int32_t event, PickFilter* filter,
                        const char* prompt, bool* ended);
// The end of a selecting command: selection modes off, snap restored, selection emptied and the
// stale elements regenerated.
void NcTools_EndSelecting(Workspace* w, NcSelectState* s);
// NC elements and points keep their highlight in the record, other kinds in the object.
void NcTools_SetItemLit(struct SelItem* item, int on);
// The current selection drawn normally, unhighlighted and emptied.
void NcTools_DropSelection(Workspace* w);

// ---- Path properties ----
constexpr int32_t kOpSetPathTool = 10757;
constexpr int32_t kOpSetPathPilot = 10758;
constexpr int32_t kOpSetPathComp = 10759;
constexpr int32_t kOpSetPathFeed = 10760;
constexpr int32_t kOpSetPathType = 10761;
constexpr int32_t kOpSetPathRadius = 10762;
constexpr int32_t kOpSetPathSide = 10763;
constexpr int32_t kOpSetPathText = 10764;
constexpr int32_t kOpSetPathTextDir = 10765;
constexpr int32_t kOpSetPathMsgText = 10825;

// The target of the path-property operations; null (and *layer null) when there is none or the
// element left its layer's list.
NcElement* NcTools_PropertyTarget(Workspace* w, Layer** layer);
void NcTools_SetPropertyTarget(Workspace* w, Layer* layer, NcElement* element);
// The operations on the target; each answers 1 when it changed the element. A type change allows
// only 2 <-> 3, 5 <-> 6, 7 <-> 8, and 5 to 8 into a mill path (1), which replaces the element.
int NcTools_SetPathTool(Workspace* w, int32_t tool);
int NcTools_SetPathPilotTool(Workspace* w, int32_t tool);
int NcTools_SetPathCompensation(Workspace* w, int32_t side, int32_t index);
int NcTools_SetPathFeedRate(Workspace* w, int32_t rate);
int NcTools_SetPathType(Workspace* w, int32_t type);
int NcTools_SetPathCircleRadius(Workspace* w, int32_t radius);
int NcTools_SetPathCircleSide(Workspace* w, int32_t side);
int NcTools_SetPathText(Workspace* w, const char* text);
int NcTools_SetPathTextDirection(Workspace* w, int32_t orientation);
int NcTools_SetPathMessageText(Workspace* w, const char* text);
// The mill path a drill circle becomes: radius r + t/2 outside, r - t/2 inside (halves toward
// zero), a plunge at the circle's leftmost point, a counter-clockwise full arc and an extract.
NcElement* NcTools_DrillCircleToMillPath(Workspace* w, const NcElement* circle, int32_t toolSize);

// ---- Shared dialog routines ----
// "%d:T%d:%s" labels of the table's mill (types 2, 1) or drill (3, 1) tools, the given tool
// selected (else the first; the "none" entry, with `withNone`, when the tool is 0 or missing).
// 1 when any tool was listed.
int NcTools_FillMillToolCombo(UiWindow* dialog, int control, const Layer* layer, int32_t tool);
int NcTools_FillDrillToolCombo(UiWindow* dialog, int control, const Layer* layer, int32_t tool, int withNone);
// The tool of the selected label; 0 for one that does not parse (the "none" entry).
int32_t NcTools_ReadToolCombo(UiWindow* dialog, int control);
// The compensation index list (controls 1008, 1009, text 1010), the index selected.
void NcTools_FillCompIndexCombo(UiWindow* dialog, Workspace* w, const NcToolTable* table, int32_t index, int32_t side);
// A feed rate as the dialogs show it: "%1.3f" in the preferences' feed unit, the catalogue's
// "tool's own" text for 0. Reading: that text or "" is 0; -1 for a text that is no non-negative
// number; -2 for a rate of 2,147,483,647 units or more.
std::string NcTools_FeedRateText(Workspace* w, int32_t rate);
int64_t NcTools_ParseFeedRate(Workspace* w, const char* text);
// The feed unit's text: in/min, mm/s, or m/min for the mill formats 6 and 7.
std::string NcTools_FeedUnitText(Workspace* w);

// ---- Commands ----
// Command 1202 (Path Properties), 1203 (Path Direction), the selection changes 1204, 1205,
// 1260 to 1262 and their operations.
void NcTools_RegisterPathEditCommands();
void NcTools_PathEditTemplates(std::vector<const struct UiDlgTemplate*>& out);
