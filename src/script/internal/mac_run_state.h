#pragma once
#include "core/ws_records.h"
// What the macro commands keep between one event or query and the next, for the workspace's run:
// the macro a play command started with (until its point event), the query context the NC
// operations set, and the composite walk of "first_composite!" and its kin.
#include <cstdint>
#include <string>

struct Workspace;

struct MacRunState {
    std::string playPath;
    bool playArmed = false;
    int32_t queryTable = 0;
    int32_t queryTool = 0;
    int32_t queryHit = 0;
    int32_t composite = -1; // number of the current composite; -1 none
    int32_t entry = -1;     // index of the current entry; -1 none
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotMacroRun{"macro commands"};

// The record, made on first use and kept across designs; null without a workspace.
MacRunState* Mac_RunState(Workspace* w);
