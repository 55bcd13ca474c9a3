#pragma once
// The state of the running slot, drilled-text or mill tab mode, kept in the NC tools' mode slot
// of the workspace's records while the mode runs (and freed with the workspace when it goes first).
#include "core/ws_records.h"

struct Workspace;

using NcToolsModeFree = void (*)(void* state);

inline constexpr WsSlot kWsSlotNcMode{"NC editor mode"};

// The state the slot holds; null when none or without an NC state.
void* NcTools_ModeState(Workspace* w);
// Frees what the slot holds and makes `state` (with its release) the slot's; null empties it.
void NcTools_SetModeState(Workspace* w, void* state, NcToolsModeFree release);
