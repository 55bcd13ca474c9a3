#pragma once
// The record the view's input keeps for each workspace: the cursor, the running area selection,
// the measure commands' read-out and run state, and where the last window test touched. Made
// with the workspace (or on first use) and freed with it, so a fresh workspace starts clean.
#include <cstdint>

#include "core/ws_records.h"
#include "picking/cur_cursor.h"
#include "picking/meas_cmd.h"
#include "picking/pick.h"

struct PickFilter;
struct SelItem;
struct Workspace;

// The area-selection mode's filter (owned) and the object-snap switch it saved.
struct AreaSelState {
    PickFilter* filter;
    int32_t savedSnap;
    int32_t selectionMade;
};

// The measure commands: the object-information box as they left it, the last Object-Object
// outcome, and the state of the command run under way (set afresh when a command starts).
struct MeasState {
    MeasInfoBox box;
    MeasResult result;
    int32_t labelsOnly; // Point-Point shows the labels without values
    SelItem* first;     // Object-Object's picked items, the current selection's (not owned here)
    SelItem* second;
    int32_t savedSnap;
    PickFilter* filter; // owned while Object-Object runs
};

struct InpWsState {
    CursorState cursor;
    AreaSelState area;
    MeasState measure;
    PickHit pickHit;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotDisplayInput{"view input"};

// The workspace's record, made on first use; null without a workspace.
InpWsState* Inp_State(Workspace* w);
