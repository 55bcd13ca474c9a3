#pragma once
// The path editing commands' record in the workspace's records, and what their files share.
#include <cstdint>
#include <vector>

#include "core/ws_records.h"
#include "nctools/nc_path_edit.h"

struct Layer;
struct NcElement;
struct PickFilter;
struct Workspace;

struct NcPathEditRecord {
    int32_t targetLayer = -1; // Path Properties' target: the layer's number and the element
    NcElement* target = nullptr;
    bool stepOpen = false; // the target's changes since its pick share one undo step
    // The running command's pick filter and selection state (one command runs at a time).
    PickFilter* filter = nullptr;
    NcSelectState select{};
    int32_t savedSnap = 0;
    int32_t suspendedLayer = -1;
    int emptyCount = 0;
    // What the Compensation, Pilot Holes and Tool dialogs offer next.
    int32_t compSide = 0, compIndex = 0, pilotTool = 0, tool = 0;
};
// Its slot in the workspace's records (kept over a reset of the NC state, freed with the
// workspace).
inline constexpr WsSlot kWsSlotNcPathEdit{"NC path editing"};

// The record, made on first use; null without an NC state.
NcPathEditRecord* NcTools_PathEditRecord(Workspace* w);

// The start of a picking command: a new pick filter in the record (the old one freed); false,
// with the command finished, when none could be had.
bool NcTools_BeginFilteredCommand(Workspace* w, NcPathEditRecord* r);
// The filter picks mill paths (pick kind 46; not slots or circles) of that layer only, from the
// start of its iteration.
void NcTools_FilterMillPaths(Workspace* w, PickFilter* f, Layer* layer);
// Whether the element is still in the layer's list.
bool NcTools_ElementInLayer(const Layer* layer, const NcElement* element);
// The view's NC selection switches to their defaults (drill and mill on, every NC kind on, the
// range texts empty).
void NcTools_ResetNcSelectionSwitches(Workspace* w);
// The layer's tool size of the tool, 0 when missing.
int32_t NcTools_ToolSizeOf(const Layer* layer, int32_t tool);

void NcTools_RegisterPathPropertyOps();
void NcTools_RegisterPathPropertyCommand();
void NcTools_RegisterPathDirection();
void NcTools_RegisterSelectionChanges();
void NcTools_RegisterSelectionChangeOps();
void NcTools_PathPropertyTemplates(std::vector<const struct UiDlgTemplate*>& out);
void NcTools_SelectionChangeTemplates(std::vector<const struct UiDlgTemplate*>& out);
