#pragma once
// Pixel figures shared by the cursor's glyphs and its rubber band, and the rubber band's shapes.
#include <cstdint>

#include "core/app_workspace.h"
#include "picking/cur_cursor.h"

struct GdiBrush;
struct GdiDC;
struct GdiPen;
struct UiWindow;

// The device context a cursor drawing goes to (the target set for tests, else the main window's),
// with the pen and raster operation of a drawing mode selected, and what to put back.
struct CurCanvas {
    GdiDC* dc = nullptr;
    UiWindow* window = nullptr;
    GdiPen* pen = nullptr;
    GdiPen* oldPen = nullptr;
    GdiBrush* brush = nullptr; // made for the mode, or null for the hollow stock brush
    GdiBrush* oldBrush = nullptr;
    int oldRop = 0;
};
// False, with nothing selected, without a device context or a drawable current attribute.
bool Cur_OpenCanvas(Workspace* w, CursorState* s, int mode, CurCanvas* c);
void Cur_CloseCanvas(CurCanvas* c);
// The crosshair of a style at a pixel (the small mark of the style when `small`).
void Cur_PixCrosshair(GdiDC* dc, Workspace* w, int style, int32_t x, int32_t y, int32_t smallArm, bool small);

void Cur_PixLine(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// A diagonal cross with arms of `arm` pixels.
void Cur_PixXMark(GdiDC* dc, int32_t x, int32_t y, int32_t arm);
void Cur_PixBox(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The target mark: a circle of 10 pixels' radius and four arms of 21 pixels.
void Cur_PixTarget(GdiDC* dc, int32_t x, int32_t y);
// One rubber-band shape in a drawing mode on the canvas the caller opened (its pen selected).
void Cur_DrawShape(Workspace* w, CursorState* s, GdiDC* dc, int32_t shape, int mode);
// Runs an engine drawing with the edit transform cleared, so that only the drags the cursor sets
// up itself move what the engine draws; the transform is put back afterwards.
template <typename Draw>
void Cur_EngineUnmoved(Workspace* w, Draw draw)
{
    WsEditState saved = w->view->editState;
    WsEditState& e = w->view->editState;
    e.offsetX = e.offsetY = 0;
    e.angle = 0.0;
    e.mirror = 0;
    draw();
    w->view->editState = saved;
}
