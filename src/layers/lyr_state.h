#pragma once
// The layer commands' record of a workspace: what their operations keep between calls.
#include "core/ws_records.h"
#include "layers/lyr_order.h"

struct Workspace;

struct LyrWsState {
    LayerOrderList kept; // the order list of the reorder operations, from init to apply
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotLayerCommands{"layer commands"};

// Made on first use through its service slot; null without a workspace.
LyrWsState* LyrCmd_State(Workspace* w);
void LyrCmd_RegisterState();
