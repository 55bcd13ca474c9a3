#pragma once
// The panner ("Panoramic", View menu command 407): a small modeless tool window that shows the
// whole design of the current editor with the part the main view shows outlined; a click in it
// pans the main view so that the clicked point becomes its centre (through the Pan command, so
// the pan is journaled and recorded like any other).
//
// Panner mapping: the world box that holds both the design's extents and the main view's box,
// fitted into the drawing area (the frame control shrunk by 2 pixels a side). Each paint
// recomputes it and the next click uses it; it is installed into the current editor's view only
// for the length of one paint or one click.
#include <cstdint>

#include "model/geom_types.h"
#include "platform/gdi/gdi_types.h"

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

constexpr int32_t kCmdViewPanoramic = 407;
constexpr int kPanFrameControl = 1000;

struct PanMapping {
    int32_t worldCx;
    int32_t worldCy;
    int32_t worldWidth;
    int32_t worldHeight;
    int32_t screenCx;
    int32_t screenCy;
    int32_t screenWidth;
    int32_t screenHeight;
};

// Command 407 (interactive: hides and shows the cursor and marks the command done; otherwise, as
// the design reader and the reset of the workspace call it, neither).
void Pan_Toggle(Workspace* w, int asCommand);
void Pan_Close(Workspace* w);
void Pan_SyncMenu(Workspace* w);
void Pan_Hide(Workspace* w);
void Pan_Show(Workspace* w);
UiWindow* Pan_Window(Workspace* w);
// Paints the open panner (after the main view's paint and its own).
void Pan_Paint(UiWindow* panner);
// The panner's drawing onto a DC whose frame control fills `area`: the background, the design's
// extents, the view's box and, in the CAM and NC editors, the layers of type 6.
void Pan_PaintOn(Workspace* w, GdiDC* dc, const GdiRect& area);
// The displayed layers' extents, with the film box when it is shown; 0 without extents.
int Pan_DesignExtents(Workspace* w, Box* out);
void Pan_DrawFrame(GdiDC* dc, GdiColor colour, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The mapping of the last paint (zeros before the first), and the world point of a click at
// client pixel (x, y) through it.
const PanMapping& Pan_LastMapping(Workspace* w);
void Pan_ClickToWorld(Workspace* w, int32_t x, int32_t y, int32_t* wx, int32_t* wy);
// Pans the main view to the world point: command 403 with a point and an end event.
void Pan_PanTo(Workspace* w, int32_t wx, int32_t wy);
const UiDlgTemplate* Pan_Template();
// Registers command 407 and repaints the panner after every paint of the main view.
void Pan_RegisterWindow();
