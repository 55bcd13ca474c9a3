#pragma once
// The record the display keeps for each workspace: the view state the view block has no room for,
// the palette with its stack of saved copies, and the flash cache's generation and render count
// (the cache lives on the design's apertures). Made with the workspace (or on first use) and freed
// with it, so a fresh workspace starts clean.
#include <cstdint>

#include "core/ws_records.h"
#include "display/disp_palette.h"
#include "display/disp_view.h"

struct SavedPalette;
struct Workspace;

struct DispWsState {
    DispViewState view;
    uint32_t palette[kPalColors];
    SavedPalette* paletteStack; // copies saved by Pal_PushPalette, newest first
    int64_t flashGeneration;    // flash bitmaps of an older generation are not used again
    int64_t flashesRendered;    // flash bitmaps rendered for the workspace's apertures
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotDisplay{"display"};

// The workspace's record, made on first use; null without a workspace.
DispWsState* Disp_WsState(Workspace* w);
// The palette of a new record (the built-in defaults) and the release of its saved copies.
void Pal_InitRecord(DispWsState* s);
void Pal_FreeRecord(DispWsState* s);
