#pragma once
// The main window's scroll bars over the view. The range is the design's extents joined with the
// shown part of the world, the page is the shown part, so the thumb says where the view lies on
// the design; moving a bar pans the view (Pan, as the panner does) by as much as the thumb moved.
#include <cstdint>

#include "platform/ui/ui_window.h"

struct Workspace;

// Sets both bars from the view as it is now (after each paint of the view).
void App_UpdateViewScroll(Workspace* w);
// kWmHScroll (kSbHorz) or kWmVScroll (kSbVert): a scroll code and the thumb's position.
void App_OnViewScroll(Workspace* w, int bar, int code, int32_t position);

