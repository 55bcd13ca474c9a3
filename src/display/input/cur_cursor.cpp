// The cursor state, the hide/show protocol and the exclusive-or image of glyph and rubber band.
#include "display/input/cur_cursor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "app/core/app_workspace.h"
#include "app/core/mem_alloc.h"
#include "app/dispatch/cmd_hooks.h"
#include "display/input/meas_cmd.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// A workspace that finds the table full gets a null state, and the setters, Cur_Hide and Cur_Show
// then do nothing for it.
constexpr int kMaxWorkspaces = 8; // the program has one workspace; tests make a few
constexpr GdiColor kGrey = Gdi_Rgb(192, 192, 192);
constexpr GdiColor kHighlight = Gdi_Rgb(255, 255, 255);
const char kEmptyLabel[] = "";

struct Entry {
    Workspace* w;
    CursorState* state;
};
// An entry with a null w is free. The table owns each state block from its allocation in Cur_State
// until Cur_Release, after which pointers to it are dead.
Entry gStates[kMaxWorkspaces] = {};

// The device context the image is drawn into, and how to give it back.
struct Canvas {
    GdiDC* dc = nullptr;
    UiWindow* window = nullptr;
    GdiPen* pen = nullptr;
    GdiPen* oldPen = nullptr;
    GdiBrush* oldBrush = nullptr;
    int oldRop = 0;
};

// Nothing is drawn without a layer on the current attribute or with that layer hidden.
bool attributeDrawable(Workspace* w)
{
    return w->drawAttr && w->drawAttr->layer && w->drawAttr->layer->state != kLayerHidden;
}

bool open(Workspace* w, CursorState* s, GdiColor colour, Canvas* c)
{
    if (!attributeDrawable(w))
        return false;
    // A target context set by the caller wins over the window. c->window stays null in that case,
    // which tells close() that the context is not its own to release.
    if (s->target) {
        c->dc = s->target;
    } else if (w->window && w->window->mainWindow) {
        c->window = w->window->mainWindow;
        c->dc = Gdi_GetDC(c->window);
    }
    if (!c->dc)
        return false;
    c->pen = Gdi_CreatePen(kGdiPsSolid, 1, colour);
    c->oldPen = Gdi_SelectPen(c->dc, c->pen);
    // The null brush keeps ellipses to their outline; a filled one would invert its whole inside.
    c->oldBrush = Gdi_SelectBrush(c->dc, Gdi_GetStockBrush(kGdiNullBrush));
    c->oldRop = Gdi_SetRop2(c->dc, kGdiR2XorPen);
    return true;
}

void close(Canvas* c)
{
    Gdi_SetRop2(c->dc, c->oldRop);
    Gdi_SelectBrush(c->dc, c->oldBrush);
    // The pen must leave the context before it is deleted, and both must happen before the context
    // is released.
    Gdi_SelectPen(c->dc, c->oldPen);
    Gdi_DeletePen(c->pen);
    if (c->window)
        Gdi_ReleaseDC(c->window, c->dc);
}

void line(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    Gdi_MoveTo(dc, x0, y0, nullptr);
    Gdi_LineTo(dc, x1, y1);
}

void xMark(GdiDC* dc, int32_t x, int32_t y, int32_t arm)
{
    // The end point of a GDI line is not drawn, so the far ends get one pixel more: arm 6 covers
    // -6 to +6, 13 pixels.
    line(dc, x - arm, y - arm, x + arm + 1, y + arm + 1);
    line(dc, x - arm, y + arm, x + arm + 1, y - arm - 1);
}

void box(GdiDC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Each side leaves out its end point and the next side starts there, so the four corners are
    // drawn once each. Drawn twice, a corner would cancel out under exclusive-or.
    line(dc, x0, y0, x1, y0);
    line(dc, x1, y0, x1, y1);
    line(dc, x1, y1, x0, y1);
    line(dc, x0, y1, x0, y0);
}

// Full-view lines of styles 1 and 2 reach across the client area.
void crosshair(GdiDC* dc, Workspace* w, int style, int32_t x, int32_t y, int32_t smallArm, bool small)
{
    int32_t reach = 2;
    if (w->view) {
        const WsXY& size = w->view->screenSize[w->editorMode & 7];
        // The longer side plus one reaches past both edges from any cursor position inside the
        // client area.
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
            // The sign of d turns the arms. For half 16, arm 8 and inward, the left corner at x -
            // 16 runs to x - 8; for half 8 and outward, the corner at x - 8 runs to x - 16.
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
    // The glyph is placed by screenX and screenY, while the rubber band uses the view's world
    // cursor. The two must be kept in step by whoever moves the cursor.
    int32_t x = s->screenX, y = s->screenY, style = s->crosshairStyle;
    switch (s->glyph) {
    case 2:
        snapSquare(dc, w, x, y);
        [[fallthrough]];
    case 1:
        crosshair(dc, w, style, x, y, 6, false);
        break;
    case 3:
    case 5:
        cornerMarks(dc, x, y, 16, 8, false);
        crosshair(dc, w, style, x, y, 6, true);
        if (s->glyph == 5)
            chevrons(dc, x, y);
        break;
    case 4:
    case 6:
        cornerMarks(dc, x, y, 8, 8, true);
        crosshair(dc, w, style, x, y, 6, true);
        if (s->glyph == 6)
            chevrons(dc, x, y);
        break;
    case 8:
        snapSquare(dc, w, x, y);
        [[fallthrough]];
    case 7:
        crosshair(dc, w, style, x, y, 8, true);
        break;
    case 9:
        snapSquare(dc, w, x, y);
        break;
    default:
        break;
    }
}

GeomPoint cursorOf(Workspace* w) { return GeomPoint{w->view->cursorX, w->view->cursorY}; }

void screenLine(Workspace* w, GdiDC* dc, GeomPoint a, GeomPoint b)
{
    int32_t x0, y0, x1, y1;
    if (Cur_WorldToScreen(w, a, &x0, &y0) && Cur_WorldToScreen(w, b, &x1, &y1))
        line(dc, x0, y0, x1, y1);
}

void screenBox(Workspace* w, GdiDC* dc, GeomPoint a, GeomPoint b)
{
    int32_t x0, y0, x1, y1;
    if (Cur_WorldToScreen(w, a, &x0, &y0) && Cur_WorldToScreen(w, b, &x1, &y1))
        box(dc, x0, y0, x1, y1);
}

void screenCircle(Workspace* w, GdiDC* dc, GeomPoint centre, double radius)
{
    int32_t x, y, r;
    int32_t rx;
    if (!Cur_WorldToScreen(w, centre, &x, &y) ||
        !Cur_WorldToScreen(w, GeomPoint{Geom_Narrow(int64_t(centre.x) + int64_t(radius)), centre.y}, &rx, &r))
        return;
    // The radius in pixels is found by transforming a point one radius to the right of the centre;
    // r only receives that point's unused y. The extra pixel below makes up for the right and
    // bottom edges an ellipse leaves out.
    int32_t d = std::abs(rx - x);
    Gdi_Ellipse(dc, x - d, y - d, x + d + 1, y + d + 1);
}

void anchorMark(Workspace* w, GdiDC* dc, GeomPoint p)
{
    int32_t x, y;
    if (Cur_WorldToScreen(w, p, &x, &y))
        xMark(dc, x, y, 8);
}

// Shapes whose drawing needs the display engine's arcs, padstacks, texts or selections.
bool drawnByEngine(int32_t shape)
{
    switch (shape) {
    case 5: case 6: case 7: case 8: case 9: case 10: case 14: case 17: case 19: case 20: case 32: case 34:
    case 36: case 38: case 39: case 40: case 44:
        return true;
    default:
        return false;
    }
}

CurSelectionDrawFn g_selectionDrawer = nullptr;

// Shape 10: the selection moved by cursor minus anchor (the cursor constrained first for the move,
// copy and vertex commands), or only its box while the drag-box mode is on. The offset becomes the
// edit transform's translation, through which the engine draws the selection.
void dragSelection(Workspace* w, CursorState* s, GdiDC* dc, GeomPoint a, GeomPoint c)
{
    int32_t id = w->command ? w->command->commandId : 0;
    if (id == 302 || id == 303 || id == 220 || id == 221)
        c = Cur_ConstrainedPoint(w, a, c);
    int32_t dx = Geom_Narrow(int64_t(c.x) - a.x), dy = Geom_Narrow(int64_t(c.y) - a.y);
    // The offset is stored in the view even when only the box is drawn, so drawing changes the
    // edit state. With anchor (100, 100) and cursor (130, 90) it is (30, -10).
    w->view->editState.offsetX = dx;
    w->view->editState.offsetY = dy;
    if (s->dragBoxMode) {
        const Box& b = s->dragBox;
        screenBox(w, dc, GeomPoint{Geom_Narrow(int64_t(b.xmin) + dx), Geom_Narrow(int64_t(b.ymin) + dy)},
                  GeomPoint{Geom_Narrow(int64_t(b.xmax) + dx), Geom_Narrow(int64_t(b.ymax) + dy)});
    } else if (g_selectionDrawer) {
        g_selectionDrawer(w, 2);
    } else {
        Cmd_StandIn("the dragged selection (drawn through the display engine)");
    }
}

// The rubber band shapes drawn in mode 2. Shapes without an entry draw only the glyph.
void drawRubberBand(Workspace* w, CursorState* s, GdiDC* dc, int32_t shape)
{
    GeomPoint c = cursorOf(w), a = s->anchor;
    switch (shape) {
    case 1: {
        GeomPoint k = Cur_ConstrainedPoint(w, a, c);
        screenLine(w, dc, a, k);
        // Under a constraint a second leg joins the constrained point to the real cursor.
        if (s->constraintMode != kCurFree)
            screenLine(w, dc, k, c);
        break;
    }
    case 2:
    case 12:
    case 21:
        screenBox(w, dc, a, c);
        break;
    case 3:
        screenCircle(w, dc, a, std::hypot(double(c.x) - a.x, double(c.y) - a.y));
        anchorMark(w, dc, a);
        break;
    case 4: {
        // Anchor and cursor are the two ends of a diameter here, while shape 3 takes the anchor as
        // the centre. Anchor (0, 0) and cursor (30, 40) give centre (15, 20) and radius 25 here,
        // but radius 50 there.
        GeomPoint mid{Geom_Narrow((int64_t(a.x) + c.x) / 2), Geom_Narrow((int64_t(a.y) + c.y) / 2)};
        screenCircle(w, dc, mid, std::hypot(double(c.x) - a.x, double(c.y) - a.y) / 2);
        anchorMark(w, dc, a);
        break;
    }
    case 11: {
        GeomPoint k = Cur_ConstrainedPoint(w, s->second, c);
        screenLine(w, dc, s->second, k);
        screenLine(w, dc, k, c);
        screenLine(w, dc, a, c);
        break;
    }
    case 15:
    case 16: {
        int32_t x, y;
        if (Cur_WorldToScreen(w, c, &x, &y)) {
            int32_t reach = w->view->screenSize[w->editorMode & 7].x + w->view->screenSize[w->editorMode & 7].y;
            if (shape == 15)
                line(dc, x - reach, y, x + reach, y);
            else
                line(dc, x, y - reach, x, y + reach);
        }
        break;
    }
    case 33:
        anchorMark(w, dc, c);
        break;
    case 35: {
        // The measure line: anchor to the constrained cursor, and the read-out follows it.
        GeomPoint k = Cur_ConstrainedPoint(w, a, c);
        screenLine(w, dc, a, k);
        anchorMark(w, dc, a);
        // This runs on every pass through the drawing, so the read-out is updated on the erasing
        // pass as well as on the drawing one.
        Meas_FollowCursor(w, a, k);
        break;
    }
    case 10:
        dragSelection(w, s, dc, a, c);
        break;
    case 37:
        screenLine(w, dc, a, s->second);
        break;
    case 41:
        // For this shape anchor and second are not positions but offsets from the cursor, so the
        // box travels with it at a fixed size.
        screenBox(w, dc, GeomPoint{a.x + c.x, a.y + c.y}, GeomPoint{s->second.x + c.x, s->second.y + c.y});
        break;
    case 43:
        // The callback is run once to draw and once to erase, so for the same cursor position it
        // has to produce the same exclusive-or picture both times.
        if (s->callback)
            s->callback(w, s->callbackData, c.x, c.y);
        break;
    default:
        if (drawnByEngine(shape))
            Cmd_StandIn("rubber-band shapes drawn through the display engine (arcs, padstacks, texts, selections)");
        break;
    }
}

} // namespace

CursorState* Cur_State(Workspace* w)
{
    if (!w)
        return nullptr;
    for (Entry& e : gStates)
        if (e.w == w)
            return e.state;
    for (Entry& e : gStates) {
        if (e.w)
            continue;
        e.state = static_cast<CursorState*>(Mem_TryAlloc(sizeof(CursorState)));
        if (!e.state)
            return nullptr;
        // The entry must carry w before Cur_Reset runs: Cur_Reset looks the state up in the table,
        // and the Cur_SelectGlyph it calls comes back into Cur_State, which would otherwise
        // allocate again.
        e.w = w;
        Cur_Reset(w);
        return e.state;
    }
    return nullptr;
}

void Cur_Reset(Workspace* w)
{
    CursorState* s = nullptr;
    // The table is searched directly because Cur_State would create a state for an unknown
    // workspace. A null w matches only free entries, whose state is null, and ends at the test
    // below.
    for (Entry& e : gStates)
        if (e.w == w)
            s = e.state;
    if (!s)
        return;
    // The target context outlives a reset; the memset would wipe it.
    GdiDC* target = s->target;
    std::memset(s, 0, sizeof *s);
    // The state starts as shown although nothing is drawn here, so Cur_Show has no effect until a
    // Cur_Hide has gone before.
    s->shown = 1;
    s->label = kEmptyLabel;
    s->constraintMode = kCurFree;
    s->enabled = 1;
    s->target = target;
    Cur_SelectGlyph(w);
}

void Cur_Release(Workspace* w)
{
    for (Entry& e : gStates) {
        // Without the test of w, a null workspace would match the free entries.
        if (e.w != w || !w)
            continue;
        Mem_Free(e.state, sizeof(CursorState));
        e = Entry{};
    }
}

void Cur_SetTargetDC(Workspace* w, GdiDC* dc)
{
    if (CursorState* s = Cur_State(w))
        s->target = dc;
}

void Cur_SetEnabled(Workspace* w, int enabled)
{
    // The value is brought to 0 or 1 because Cur_Hide and Cur_Show compare with exactly 1. While
    // disabled, both leave the picture and the shown flag alone.
    if (CursorState* s = Cur_State(w))
        s->enabled = enabled ? 1 : 0;
}

void Cur_NoteRepaint(Workspace* w)
{
    if (CursorState* s = Cur_State(w))
        s->repainted = 1;
}

void Cur_Hide(Workspace* w)
{
    CursorState* s = Cur_State(w);
    // Calls are not counted: a second hide is ignored, and a single show after two hides brings
    // the cursor back.
    if (!s || s->shown != 1 || s->enabled != 1)
        return;
    s->shown = 0;
    // A repaint has already wiped the image, so drawing it now would put it on the screen instead
    // of removing it. The note is good for one hide only.
    if (s->repainted) {
        s->repainted = 0;
        return;
    }
    Cur_DrawXor(w);
}

void Cur_Show(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s || s->shown != 0 || s->enabled != 1)
        return;
    s->shown = 1;
    Cur_DrawXor(w);
}

// STAND-IN: the flash preview, the drag list of shape 17, padstacks, texts, the label and the
// arcs of shapes 5 to 9 and 32 need the display engine's drawing in a mode, which lies above this
// module and registers only the dragged selection (shape 10) with it so far; each missing drawing
// reports itself once, and the image holds the other shapes and the glyph.
void Cur_DrawXor(Workspace* w)
{
    // The same call draws and erases, since a second exclusive-or restores the pixels: grey 192
    // over 0 gives 192, and again gives 0. This holds only while cursor, anchor, shape, glyph and
    // crosshair style stay the same between the two, so change them while the cursor is hidden.
    CursorState* s = Cur_State(w);
    if (!s || !w->view)
        return;
    Canvas grey, bright;
    int32_t shape = w->view->rubberBand;
    if (shape != 0 && open(w, s, kGrey, &grey)) {
        drawRubberBand(w, s, grey.dc, shape);
        close(&grey);
    }
    if (s->flashPreview)
        Cmd_StandIn("flash preview at the cursor (drawn through the display engine)");
    if (s->glyph != 0 && open(w, s, kHighlight, &bright)) {
        drawGlyph(w, s, bright.dc);
        close(&bright);
    }
}

void Cur_SetRubberBand(Workspace* w, const GeomPoint* anchor, const GeomPoint* second, int32_t shape)
{
    CursorState* s = Cur_State(w);
    if (!s || !w->view)
        return;
    // The shape is stored before Cur_SelectGlyph, which reads it. Nothing is redrawn here, so call
    // this between Cur_Hide and Cur_Show. A null anchor or second keeps the earlier point.
    w->view->rubberBand = shape;
    Cur_SelectGlyph(w);
    if (anchor)
        s->anchor = *anchor;
    if (second)
        s->second = *second;
}

void Cur_SelectGlyph(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s)
        return;
    int32_t shape = w->view ? w->view->rubberBand : 0;
    uint8_t mode = w->view ? w->view->cursorMode : 0;
    bool snap = w->settings && w->settings->objectSnap[w->editorMode & 7];
    // Shapes 10 and 42 never get the group glyphs, even with bit 0x80 set; they fall through to
    // the 0x40 test and the snap choice.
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
    // The old style has to be erased before it changes. If the cursor was already hidden, the hide
    // does nothing and the show still makes it visible.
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
    // Only the pointer is kept, so the text must live until the label is replaced or cleared.
    if (CursorState* s = Cur_State(w))
        s->label = text ? text : kEmptyLabel;
}

void Cur_ClearLabel(Workspace* w) { Cur_SetLabel(w, nullptr); }

void Cur_SetSelectionDrawer(CurSelectionDrawFn draw) { g_selectionDrawer = draw; }

void Cur_SetCallback(Workspace* w, CurCallback callback, void* data)
{
    CursorState* s = Cur_State(w);
    if (!s)
        return;
    s->callback = callback;
    s->callbackData = data;
    // Shape 43 is set even for a null callback, and the rubber band then draws nothing. The data
    // pointer is handed back to the callback as it is and never freed here.
    if (w->view)
        w->view->rubberBand = 43;
}
