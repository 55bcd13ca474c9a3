#pragma once
// What the fabrication checks keep between their runs, in the workspace's record (made on first
// use, kept for the whole run; a new design sets the dialogs back to their first-use values):
// the run parameters that the set-parameters operations store and the runs read, each dialog's
// remembered values, and the state of the interactive command between its events.
#include <cstdint>

#include "core/ws_records.h"
#include "model/geom_types.h"

struct Workspace;

// The block shared by the acid-trap and the sliver runs.
struct DfmTrapParams {
    int32_t size = 0;       // internal units
    int32_t angle = 0;      // whole degrees (acid traps; the sliver operations store 0)
    int32_t layerClass = 0; // acid traps: electrical layers only; slivers: mask slivers
    int32_t removeOld = 0;
    int32_t fix = 0;
};

struct DfmPinHoleParams {
    int32_t size = 0;
    int32_t electrical = 0;
    int32_t removeOld = 0;
    int32_t fix = 0;
};

struct DfmBridgeParams {
    int32_t distance = 0;
    int32_t fix = 0;
    int32_t deleteExisting = 0;
    // The chosen pairs; -1 for a row that is off.
    int32_t topMask = -1, topCopper = -1, bottomMask = -1, bottomCopper = -1;
};

// The starved-thermal run values and the window of the window runs.
struct DfmStarvedParams {
    int32_t clearance = 0; // percent of the tie width
    int32_t deleteExisting = 0;
    int32_t minTies = 0;
    int32_t allPlanes = 0;
    int32_t fix = 0;
    Box window{-715000000, 715000000, 715000000, -715000000};
};

// The starved-thermal dialog's remembered values.
struct DfmStarvedMemory {
    bool used = false;
    int32_t clearance = 50;
    int32_t minTiesChoice = 0;
    int32_t fix = 1;
    int32_t deleteExisting = 1;
    int32_t allPlanes = 0;
    int32_t entireLayer = 1;
};

// A check dialog's remembered values (the fields a dialog has no use for stay unused).
struct DfmDialogMemory {
    bool used = false; // false: the first-use values are due
    int32_t size = 0;
    int32_t angle = 0;
    int32_t electrical = 0;
    int32_t removeOld = 0;
    int32_t fix = 0;
    int32_t entireLayer = 1; // the search area: 1 whole layer, 0 window
    int32_t layers[4] = {-1, -1, -1, -1}; // solder bridges: top mask, bottom mask, top and bottom copper
    bool rows[2] = {false, false};
};

// The window pick of an interactive check command.
struct DfmPick {
    int step = 1;
    GeomPoint first{0, 0};
    GeomPoint second{0, 0};
    int found = 0;               // a run of this command recorded errors
    uint8_t savedCursorMode = 0;
    int mask = 0;                // the sliver command: mask slivers
};

// The copper area dialog's memory and the last run.
struct DfmCopperMemory {
    int32_t resolution = -127; // -127 until the first use
    int32_t thickness = -127;
    int32_t choice = 0;
    int32_t drill = 0;
    int32_t scanBox = 0;
};

struct DfmState {
    DfmTrapParams trap;
    DfmPinHoleParams pinHole;
    DfmBridgeParams bridge;
    DfmDialogMemory trapDialog, sliverDialog, pinHoleDialog, bridgeDialog;
    DfmPick pick;
    DfmCopperMemory copper;
    DfmStarvedParams starved;
    DfmStarvedMemory starvedDialog;
    double lastCopperTotal = 0;
    int32_t lastCopperParams[4] = {0, 0, 0, 0};
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotDfm{"fabrication checks"};

// The workspace's record; null only for a null workspace.
DfmState* Dfm_State(Workspace* w);
// Sets the dialogs back to their first-use values (the new-design hook).
void Dfm_ResetDialogs(Workspace* w);
