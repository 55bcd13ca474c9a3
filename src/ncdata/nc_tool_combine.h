#pragma once
// Combining two tools of a table: the NC elements of the removed tool go to the kept tool, its
// drill paths merge into the kept tool's first plated and first unplated path, and the removed tool
// leaves the table. The whole change is one undo step's entries:
//   elements   change entries (kind 45) for the tool, removal entries for merged-away paths;
//   hits       kind 14: the hits a later path gave to the first one (moved, never copied, so
//              pilot-hole and symbol-drill partners stay linked);
//   tools      kind 18: the kept tool's plating and the removed tool itself, found again by table
//              and tool number when replayed (a table deleted since makes the entry do nothing).
#include <cstdint>

struct SList;
struct Workspace;

constexpr int kUndoKindNcMovedHits = 14;
constexpr int kUndoKindNcTool = 18;

// Operation 11166 "nc_combine_tool@" (table number, kept tool, removed tool): on every layer of the
// current list whose table has the number and in the NC data of the shared part definitions
// (type 1) that placed components use. A kept tool whose plating is set and differs from the
// removed tool's becomes plated and unplated (0). 1 when the removed tool went (the design is
// then marked modified); 0, with nothing changed, for a missing table or tool or kept == removed.
int NcTool_CombineToolsOp(Workspace* w, int32_t table, int32_t kept, int32_t removed);
// In the element list, the hits of every later plated (unplated) drill path of the tool move to
// the first plated (unplated) one of the same board or panel kind, and the emptied path is deleted
// with undo. The number of paths deleted.
int Nc_MergeToolDrillPaths(Workspace* w, SList* elements, int32_t tool);
// Removes the tool from its table with undo (kind 18); 1 when it was there.
int NcTool_DeleteToolUndoable(Workspace* w, int32_t table, int32_t tool);
// Sets the tool's plating with undo (kind 18); 1 when it changed.
int NcTool_SetPlatingUndoable(Workspace* w, int32_t table, int32_t tool, int32_t plating);

void NcTool_RegisterCombineOp();   // operation 11166
void NcTool_RegisterCombineKinds(); // journal kinds 14 and 18
