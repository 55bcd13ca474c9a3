#pragma once
// The main window's scroll bars over the view. The range is the design's extents joined with the
// shown part of the world, the page is the shown part, so the thumb says where the view lies on
// the design; moving a bar pans the view (Pan, as the panner does) by as much as the thumb moved.
// The middle button dragged across the view pans it too, the design following the mouse; a middle
// click that moves less than the drag distance stays a click (it repeats the last command).
#include <cstdint>

#include "platform/ui/ui_window.h"

struct Workspace;

// Sets both bars from the view as it is now (after each paint of the view).
void App_UpdateViewScroll(Workspace* w);
// kWmHScroll (kSbHorz) or kWmVScroll (kSbVert): a scroll code and the thumb's position.
void App_OnViewScroll(Workspace* w, int bar, int code, int32_t position);


// The middle button pressed, moved with the buttons `keys` held (kMk* flags), released, at a client
// point. Move answers true while the press pans the view; release answers true when the press
// panned (its release is then no click).
void App_ViewMiddlePress(Workspace* w, int32_t x, int32_t y);
bool App_ViewMiddleMove(Workspace* w, int32_t x, int32_t y, uint32_t keys);
bool App_ViewMiddleRelease(Workspace* w);
