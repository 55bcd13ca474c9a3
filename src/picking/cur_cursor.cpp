// The cursor state, the hide/show protocol and the exclusive-or image of glyph and rubber band.
#include "picking/cur_cursor.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "dispatch/cmd_services.h"
#include "picking/inp_services.h"
#include "picking/internal/cur_draw.h"
#include "picking/internal/inp_state.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr GdiColor kGrey = Gdi_Rgb(192, 192, 192);
constexpr GdiColor kHighlight = Gdi_Rgb(255, 255, 255);
const char kEmptyLabel[] = "";

// Nothing is drawn without a layer on the current attribute or with that layer hidden.
bool attributeDrawable(Workspace* w)
{
    return w->drawAttr && w->drawAttr->layer && w->drawAttr->layer->state != kLayerHidden;
}

// The colour and raster operation of a drawing mode: 2 and 8 draw by exclusive-or, grey and in
// the highlight colour; 6 in the clear-object colour; 10 grey; 12 green; the others copy in the
// highlight colour.
GdiColor modeColour(Workspace* w, int mode)
{
    switch (mode) {
    case 2:
    case 10:
        return kGrey;
    case 6:
        return w->window ? GdiColor(w->window->background) : Gdi_Rgb(0, 0, 0);
    case 12:
        return Gdi_Rgb(0, 255, 0);
    default:
        return w->window && w->window->foreground ? GdiColor(w->window->foreground) : kHighlight;
    }
}

// A world length in pixels at the current editor's scale.
int32_t pixelsOf(Workspace* w, int32_t length)
{
    int32_t x0, y0, x1, y1;
    if (!Cur_WorldToScreen(w, GeomPoint{0, 0}, &x0, &y0) || !Cur_WorldToScreen(w, GeomPoint{length, 0}, &x1, &y1))
        return 0;
    return std::abs(x1 - x0);
}

bool rectangular(const Aperture* ap) { return ap && (ap->GetType() == 2 || ap->GetType() == 3); }

// The pen width of the current attribute in a mode: one pixel (0) for hairlines; an aperture's X
// size in the drawing modes 0, 4 and 6 when 3 pixels or more and not a square or rectangle, one
// pixel in mode 17; an own width unless the attribute is filled.
int32_t penWidth(Workspace* w, int mode)
{
    const DrawAttr* a = w->drawAttr;
    if (!w->settings || w->settings->fillMode == 0)
        return 0;
    if (a->width < 0) {
        if (mode == 17)
            return 1;
        if (mode != 0 && mode != 4 && mode != 6)
            return 0;
        const Aperture* ap = Model_Services().getAperture(w, a->aperture);
        int32_t px = ap ? pixelsOf(w, ap->GetSizeX()) : 0;
        return px >= 3 && !rectangular(ap) ? px : 0;
    }
    return (a->fill & kFillFilled) ? 0 : pixelsOf(w, a->width);
}

// A solid brush only when widths are shown and, in the drawing modes 0, 4 and 6, the attribute is
// filled or takes a square or rectangular aperture.
bool solidBrush(Workspace* w, int mode)
{
    if (!w->settings || w->settings->fillMode == 0 || (mode != 0 && mode != 4 && mode != 6))
        return false;
    const DrawAttr* a = w->drawAttr;
    return (a->fill & kFillFilled) || (a->width < 0 && rectangular(Model_Services().getAperture(w, a->aperture)));
}

} // namespace

bool Cur_OpenCanvas(Workspace* w, CursorState* s, int mode, CurCanvas* c)
{
    // Modes 14 and 15 draw on hidden layers too, and then as mode 0; a clear object draws in 0 as 6.
    bool anyLayer = mode == 14 || mode == 15;
    if (anyLayer)
        mode = 0;
    if (!w->drawAttr || !w->drawAttr->layer || (!anyLayer && !attributeDrawable(w)))
        return false;
    if (mode == 0 && (w->drawAttr->fill & kFillClear))
        mode = 6;
    if (s->target) {
        c->dc = s->target;
    } else if (w->window && w->window->mainWindow) {
        c->window = w->window->mainWindow;
        c->dc = Gdi_GetDC(c->window);
    }
    if (!c->dc)
        return false;
    GdiColor colour = modeColour(w, mode);
    c->pen = Gdi_CreatePen(kGdiPsSolid, penWidth(w, mode), colour);
    c->oldPen = Gdi_SelectPen(c->dc, c->pen);
    c->brush = solidBrush(w, mode) ? Gdi_CreateSolidBrush(colour) : nullptr;
    c->oldBrush = Gdi_SelectBrush(c->dc, c->brush ? c->brush : Gdi_GetStockBrush(kGdiNullBrush));
    c->oldRop = Gdi_SetRop2(c->dc, (mode == 2 || mode == 8) ? kGdiR2XorPen : kGdiR2CopyPen);
    return true;
}

void Cur_CloseCanvas(CurCanvas* c)
{
    Gdi_SetRop2(c->dc, c->oldRop);
    Gdi_SelectBrush(c->dc, c->oldBrush);
    Gdi_SelectPen(c->dc, c->oldPen);
    Gdi_DeletePen(c->pen);
    if (c->brush)
        Gdi_DeleteBrush(c->brush);
    if (c->window)
        Gdi_ReleaseDC(c->window, c->dc);
}

namespace {

void line(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) { Cur_PixLine(dc, x0, y0, x1, y1); }
void xMark(GdiDC* dc, int32_t x, int32_t y, int32_t arm) { Cur_PixXMark(dc, x, y, arm); }
void box(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) { Cur_PixBox(dc, x0, y0, x1, y1); }

} // namespace

// Full-view lines of styles 1 and 2 reach across the client area.
void Cur_PixCrosshair(GdiDC* dc, Workspace* w, int style, int32_t x, int32_t y, int32_t smallArm, bool small)
{
    int32_t reach = 2;
    if (w->view) {
        const WsXY& size = w->view->screenSize[w->editorMode & 7];
        reach = (size.x > size.y ? size.x : size.y) + 1;
    }
    if (style == 1) {
        line(dc, x - reach, y, x + reach, y);
        line(dc, x, y - reach, x, y + reach);
    } else if (style == 2) {
        line(dc, x - reach, y - reach, x + reach, y + reach);
        line(dc, x - reach, y + reach, x + reach, y - reach);
    } else if (small) {
        xMark(dc, x, y, smallArm);
    } else {
        line(dc, x - 16, y, x + 17, y);
        line(dc, x, y - 16, x, y + 17);
    }
}

namespace {

void snapSquare(GdiDC* dc, Workspace* w, int32_t x, int32_t y)
{
    int32_t h = w->settings ? w->settings->snapDistance[w->editorMode & 7] : 4;
    box(dc, x - h, y - h, x + h, y + h);
}

void cornerMarks(GdiDC* dc, int32_t x, int32_t y, int32_t half, int32_t arm, bool outward)
{
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            int32_t cx = x + sx * half, cy = y + sy * half;
            int32_t d = outward ? arm : -arm;
            line(dc, cx, cy, cx + sx * d, cy);
            line(dc, cx, cy, cx, cy + sy * d);
        }
    }
}

void chevrons(GdiDC* dc, int32_t x, int32_t y)
{
    line(dc, x - 8, y - 16, x, y - 24);
    line(dc, x, y - 24, x + 8, y - 16);
    line(dc, x - 8, y + 16, x, y + 24);
    line(dc, x, y + 24, x + 8, y + 16);
    line(dc, x - 16, y - 8, x - 24, y);
    line(dc, x - 24, y, x - 16, y + 8);
    line(dc, x + 16, y - 8, x + 24, y);
    line(dc, x + 24, y, x + 16, y + 8);
}

void drawGlyph(Workspace* w, CursorState* s, GdiDC* dc)
{
    int32_t x = s->screenX, y = s->screenY, style = s->crosshairStyle;
    switch (s->glyph) {
    case 2:
        snapSquare(dc, w, x, y);
        [[fallthrough]];
    case 1:
        Cur_PixCrosshair(dc, w, style, x, y, 6, false);
        break;
    case 3:
    case 5:
        cornerMarks(dc, x, y, 16, 8, false);
        Cur_PixCrosshair(dc, w, style, x, y, 6, true);
        if (s->glyph == 5)
            chevrons(dc, x, y);
        break;
    case 4:
    case 6:
        cornerMarks(dc, x, y, 8, 8, true);
        Cur_PixCrosshair(dc, w, style, x, y, 6, true);
        if (s->glyph == 6)
            chevrons(dc, x, y);
        break;
    case 8:
        snapSquare(dc, w, x, y);
        [[fallthrough]];
    case 7:
        Cur_PixCrosshair(dc, w, style, x, y, 8, true);
        break;
    case 9:
        snapSquare(dc, w, x, y);
        break;
    default:
        break;
    }
}

// The current aperture of the editor flashed at the cursor on the current layer, in mode 8; not in
// the custom-aperture editor.
void drawFlashPreview(Workspace* w)
{
    if (w->editorMode == kEditorCustomAperture || !attributeDrawable(w))
        return;
    int32_t index = w->drawAttr->aperture;
    if (w->editorMode == kEditorSymbol && w->symbolDrawAttr)
        index = w->symbolDrawAttr->aperture;
    GeomPoint at{w->view->cursorX, w->view->cursorY};
    Cur_EngineUnmoved(w, [&] { Inp_Services().cursorFlash(w, index, w->drawAttr->layer, at, 8); });
}

} // namespace

CursorState* Cur_State(Workspace* w)
{
    InpWsState* s = Inp_State(w);
    return s ? &s->cursor : nullptr;
}

void Cur_Reset(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s)
        return;
    GdiDC* target = s->target;
    std::memset(s, 0, sizeof *s);
    s->shown = 1;
    s->label = kEmptyLabel;
    s->constraintMode = kCurFree;
    s->enabled = 1;
    s->target = target;
    Cur_SelectGlyph(w);
}

void Cur_SetTargetDC(Workspace* w, GdiDC* dc)
{
    if (CursorState* s = Cur_State(w))
        s->target = dc;
}

void Cur_SetEnabled(Workspace* w, int enabled)
{
    if (CursorState* s = Cur_State(w))
        s->enabled = enabled ? 1 : 0;
}

void Cur_NoteRepaint(Workspace* w)
{
    if (CursorState* s = Cur_State(w))
        s->repainted = 1;
}

namespace {

// A window that nothing was ever drawn in shows no cursor image: hiding and showing draw nothing
// there (a headless run would make the window's pixels only for the cursor), and a cursor shown
// so is, for the next hide, as if repainted away.
bool drawnIn(const Workspace* w, const CursorState* s)
{
    return s->target || !w->window || !w->window->mainWindow || Ui_HasPixels(w->window->mainWindow);
}

} // namespace

void Cur_Hide(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s || s->shown != 1 || s->enabled != 1)
        return;
    s->shown = 0;
    if (s->repainted || !drawnIn(w, s)) {
        s->repainted = 0;
        return;
    }
    Cur_DrawXor(w);
}

void Cur_XorFlashPreview(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s || !s->flashPreview || s->shown != 1 || s->enabled != 1 || s->repainted || !w->view || !drawnIn(w, s))
        return;
    drawFlashPreview(w);
}

void Cur_Show(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s || s->shown != 0 || s->enabled != 1)
        return;
    s->shown = 1;
    if (!drawnIn(w, s)) {
        s->repainted = 1;
        return;
    }
    Cur_DrawXor(w);
}

// The image in the order: rubber band (mode 2), flash preview (mode 8), glyph (mode 8).
void Cur_DrawXor(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s || !w->view)
        return;
    if (w->view->rubberBand != 0)
        Cur_DrawRubberBand(w, 2);
    if (s->flashPreview)
        drawFlashPreview(w);
    CurCanvas bright;
    if (s->glyph != 0 && Cur_OpenCanvas(w, s, 8, &bright)) {
        drawGlyph(w, s, bright.dc);
        Cur_CloseCanvas(&bright);
    }
}

void Cur_DrawRubberBand(Workspace* w, int mode)
{
    CursorState* s = Cur_State(w);
    CurCanvas c;
    if (!s || !w->view || w->view->rubberBand == 0 || !Cur_OpenCanvas(w, s, mode, &c))
        return;
    Cur_DrawShape(w, s, c.dc, w->view->rubberBand, mode);
    Cur_CloseCanvas(&c);
}

void Cur_SetRubberBand(Workspace* w, const GeomPoint* anchor, const GeomPoint* second, int32_t shape)
{
    CursorState* s = Cur_State(w);
    if (!s || !w->view)
        return;
    w->view->rubberBand = shape;
    Cur_SelectGlyph(w);
    if (anchor)
        s->anchor = *anchor;
    if (second)
        s->second = *second;
}

void Cur_ResetMode(Workspace* w) { Cur_SetRubberBand(w, nullptr, nullptr, 0); }

void Cur_SelectGlyph(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s)
        return;
    int32_t shape = w->view ? w->view->rubberBand : 0;
    uint8_t mode = w->view ? w->view->cursorMode : 0;
    bool snap = w->settings && w->settings->objectSnap[w->editorMode & 7];
    bool group = (mode & 0x80) && shape != 10 && shape != 42;
    bool crossing = mode & 0x20, outside = mode & 0x10;
    if (shape == 40)
        s->glyph = 9;
    else if (group)
        s->glyph = outside ? (crossing ? 6 : 5) : (crossing ? 4 : 3);
    else if (mode & 0x40)
        s->glyph = snap ? 8 : 7;
    else
        s->glyph = snap ? 2 : 1;
}

void Cur_CycleCrosshair(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s)
        return;
    Cur_Hide(w);
    s->crosshairStyle = (s->crosshairStyle + 1) % 3;
    Cur_Show(w);
}

void Cur_DragBoxOn(Workspace* w, Box selectionBox)
{
    if (CursorState* s = Cur_State(w)) {
        s->dragBoxMode = 1;
        s->dragBox = selectionBox;
    }
}

void Cur_DragBoxOff(Workspace* w)
{
    if (CursorState* s = Cur_State(w))
        s->dragBoxMode = 0;
}

int Cur_IsDragBox(Workspace* w)
{
    CursorState* s = Cur_State(w);
    return s ? s->dragBoxMode : 0;
}

void Cur_SetLabel(Workspace* w, const char* text)
{
    if (CursorState* s = Cur_State(w))
        s->label = text ? text : kEmptyLabel;
}

void Cur_ClearLabel(Workspace* w) { Cur_SetLabel(w, nullptr); }

void Cur_SetDragList(Workspace* w, const SelList* list)
{
    if (CursorState* s = Cur_State(w))
        s->dragList = list;
}

void Cur_SetPlacement(Workspace* w, const Padstack* padstack)
{
    if (CursorState* s = Cur_State(w))
        s->placement = padstack;
}

void Cur_SetTargetPoint(Workspace* w, int editor, GeomPoint p)
{
    CursorState* s = Cur_State(w);
    if (s && editor >= 0 && editor < 8)
        s->targetPoint[editor] = p;
}

void Cur_SetTextTwoPoint(Workspace* w, int on)
{
    if (CursorState* s = Cur_State(w))
        s->twoPointText = on ? 1 : 0;
}

void Cur_PixLine(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    Gdi_MoveTo(dc, x0, y0, nullptr);
    Gdi_LineTo(dc, x1, y1);
}

void Cur_PixXMark(GdiDC* dc, int32_t x, int32_t y, int32_t arm)
{
    Cur_PixLine(dc, x - arm, y - arm, x + arm + 1, y + arm + 1);
    Cur_PixLine(dc, x - arm, y + arm, x + arm + 1, y - arm - 1);
}

void Cur_PixBox(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    Cur_PixLine(dc, x0, y0, x1, y0);
    Cur_PixLine(dc, x1, y0, x1, y1);
    Cur_PixLine(dc, x1, y1, x0, y1);
    Cur_PixLine(dc, x0, y1, x0, y0);
}

void Cur_SetCallback(Workspace* w, CurCallback callback, void* data)
{
    CursorState* s = Cur_State(w);
    if (!s)
        return;
    s->callback = callback;
    s->callbackData = data;
    if (w->view)
        w->view->rubberBand = 43;
}
