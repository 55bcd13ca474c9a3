#pragma once
// The state of the running slot, drilled-text or mill tab mode, kept in the NC state's mode slot
// while the mode runs (and freed with the workspace when it goes first).
struct Workspace;

using NcToolsModeFree = void (*)(void* state);

// The state the slot holds; null when none or without an NC state.
void* NcTools_ModeState(Workspace* w);
// Frees what the slot holds and makes `state` (with its release) the slot's; null empties it.
void NcTools_SetModeState(Workspace* w, void* state, NcToolsModeFree release);
