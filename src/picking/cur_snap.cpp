// Cursor position: constraints, grid snapping, view conversions, tracking the mouse, the
// coordinate read-out and the command road's cursor hooks.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "dispatch/cmd_services.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/inp_services.h"
#include "picking/pick.h"
#include "model/units.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kUnitMm = 1;
constexpr int kUnitInch = 2;

int editorOf(const Workspace* w) { return w->editorMode & 7; }

int64_t absolute(int64_t v) { return v < 0 ? -v : v; }

// The current editor's grid step for the display unit and the editor's preset.
bool gridStep(Workspace* w, int32_t* sx, int32_t* sy)
{
    if (!w->settings)
        return false;
    int m = editorOf(w);
    int preset = w->settings->gridPreset[m];
    if (preset < 0 || preset >= kWsGridPresetCount)
        return false;
    const WsGridPreset& g = w->settings->gridPresets[m][preset];
    bool metric = Units_CurrentUnit(w) == kUnitMm;
    *sx = metric ? g.xMetric : g.xEnglish;
    *sy = metric ? g.yMetric : g.yEnglish;
    return true;
}

void resolutionRound(Workspace* w, GeomPoint* p)
{
    int unit = Units_CurrentUnit(w), precision = Units_CurrentPrecision(w);
    p->x = Units_FromScaled(Units_ToScaled(p->x, unit, precision), unit, precision);
    p->y = Units_FromScaled(Units_ToScaled(p->y, unit, precision), unit, precision);
}

void gridRound(Workspace* w, GeomPoint* p)
{
    int32_t sx = 0, sy = 0;
    if (!gridStep(w, &sx, &sy))
        return;
    GeomPoint origin{0, 0};
    if (CursorState* s = Cur_State(w))
        origin = s->gridOrigin[editorOf(w)];
    p->x = Snap_GridCoordinate(p->x, sx, origin.x);
    p->y = Snap_GridCoordinate(p->y, sy, origin.y);
}

// A value in the read-out's form: fixed decimals with trailing zeros (and a bare point) trimmed.
void trimmed(char* out, int size, double value, int decimals)
{
    std::snprintf(out, size_t(size), "%.*f", decimals, value);
    if (!std::strchr(out, '.'))
        return;
    size_t n = std::strlen(out);
    while (n > 0 && out[n - 1] == '0')
        out[--n] = '\0';
    if (n > 0 && out[n - 1] == '.')
        out[--n] = '\0';
    if (std::strcmp(out, "-0") == 0)
        std::strcpy(out, "0");
}

} // namespace

GeomPoint Cur_ConstrainOrtho(GeomPoint cursor, GeomPoint anchor)
{
    int64_t dx = int64_t(cursor.x) - anchor.x, dy = int64_t(cursor.y) - anchor.y;
    return absolute(dx) >= absolute(dy) ? GeomPoint{cursor.x, anchor.y} : GeomPoint{anchor.x, cursor.y};
}

GeomPoint Cur_Constrain45(GeomPoint cursor, GeomPoint anchor)
{
    int64_t dx = int64_t(cursor.x) - anchor.x, dy = int64_t(cursor.y) - anchor.y;
    bool sameSigns = (dx > 0 && dy > 0) || (dx < 0 && dy < 0);
    if (absolute(dx) >= absolute(dy)) {
        int64_t cx = sameSigns ? anchor.x + dy : anchor.x - dy;
        if (absolute(cursor.x - cx) > absolute(cx - anchor.x))
            return GeomPoint{cursor.x, anchor.y};
        return GeomPoint{Geom_Narrow(cx), cursor.y};
    }
    int64_t cy = sameSigns ? anchor.y + dx : anchor.y - dx;
    if (absolute(cursor.y - cy) > absolute(cy - anchor.y))
        return GeomPoint{anchor.x, cursor.y};
    return GeomPoint{cursor.x, Geom_Narrow(cy)};
}

GeomPoint Cur_ConstrainedPoint(Workspace* w, GeomPoint anchor, GeomPoint cursor)
{
    CursorState* s = Cur_State(w);
    int32_t mode = s ? s->constraintMode : kCurFree;
    GeomPoint r = mode == kCurOrtho ? Cur_ConstrainOrtho(cursor, anchor)
                  : mode == kCurFree ? cursor
                                     : Cur_Constrain45(cursor, anchor);
    if (s)
        s->constrained = r;
    return r;
}

int32_t Snap_GridCoordinate(int32_t a, int32_t step, int32_t origin)
{
    if (step == 0)
        return a;
    int64_t s = step < 0 ? -int64_t(step) : step;
    if (int64_t(a) - origin < 0)
        s = -s;
    return Geom_Narrow(origin + s * ((int64_t(a) + s / 2 - origin) / s));
}

void Snap_Point(Workspace* w, GeomPoint* p)
{
    if (!w || !p)
        return;
    resolutionRound(w, p);
    if (w->settings && w->settings->gridSnap[editorOf(w)])
        gridRound(w, p);
}

void Snap_GridPoint(Workspace* w, GeomPoint* p)
{
    if (!w || !p)
        return;
    resolutionRound(w, p);
    gridRound(w, p);
}

namespace {

// The current editor's view geometry; false while the view has no size.
struct ViewGeometry {
    WsXY world, screen, centre, screenCentre;
};

bool viewGeometry(const Workspace* w, ViewGeometry* g)
{
    if (!w || !w->view)
        return false;
    int m = editorOf(w);
    *g = ViewGeometry{w->view->worldSize[m], w->view->screenSize[m], w->view->centre[m], w->view->screenCentre[m]};
    return g->world.x > 0 && g->world.y > 0 && g->screen.x > 0 && g->screen.y > 0;
}

} // namespace

bool Cur_WorldToScreen(Workspace* w, GeomPoint p, int32_t* sx, int32_t* sy)
{
    ViewGeometry g;
    if (!viewGeometry(w, &g))
        return false;
    *sx = Geom_Narrow(g.screenCentre.x + (int64_t(p.x) - g.centre.x) * g.screen.x / g.world.x);
    *sy = Geom_Narrow(g.screenCentre.y - (int64_t(p.y) - g.centre.y) * g.screen.y / g.world.y);
    return true;
}

bool Cur_ScreenToWorld(Workspace* w, int32_t sx, int32_t sy, GeomPoint* p)
{
    ViewGeometry g;
    if (!p || !viewGeometry(w, &g))
        return false;
    p->x = Geom_Narrow(g.centre.x + (int64_t(sx) - g.screenCentre.x) * g.world.x / g.screen.x);
    p->y = Geom_Narrow(g.centre.y - (int64_t(sy) - g.screenCentre.y) * g.world.y / g.screen.y);
    return true;
}

void Cur_MoveTo(Workspace* w, GeomPoint p)
{
    CursorState* s = Cur_State(w);
    if (!s || !w->view)
        return;
    w->view->cursorX = p.x;
    w->view->cursorY = p.y;
    int32_t x, y;
    if (!Cur_WorldToScreen(w, p, &x, &y))
        return;
    s->screenX = x;
    s->screenY = y;
    if (w->window && w->window->mainWindow) {
        UiPoint at{x, y};
        Ui_ClientToScreen(w->window->mainWindow, &at);
        Ui_SetCursorPos(at.x, at.y);
    }
}

// An arrow key moves the pointer, and with it the cursor, by a grid step (by 2 pixels when grid
// snap is off or the step is shorter on the screen), `repeat` steps at a time, staying inside the
// main window's client area.
void Cur_StepByArrowKey(Workspace* w, uint32_t key, int repeat)
{
    ViewGeometry g;
    CursorState* state = Cur_State(w);
    if (!state || !w->settings || !viewGeometry(w, &g) || !w->window || !w->window->mainWindow)
        return;
    const int64_t times = repeat > 0 ? repeat : 1;
    const int dx = key == kVkLeft ? -1 : key == kVkRight ? 1 : 0;
    const int dy = key == kVkDown ? -1 : key == kVkUp ? 1 : 0;
    if (dx == 0 && dy == 0)
        return;
    // Without grid snap the step is 2 pixels; counted on the screen, so that no rounding between
    // world and pixels turns it into 1 or 3, or moves the pointer across as it moves up.
    int64_t sx = w->mouse ? w->mouse->x : state->screenX;
    int64_t sy = w->mouse ? w->mouse->y : state->screenY;
    int64_t pixelsX = 2, pixelsY = 2;
    int32_t gridX = 0, gridY = 0;
    if (w->settings->gridSnap[editorOf(w)] && gridStep(w, &gridX, &gridY)) {
        GeomPoint p{w->view->cursorX, w->view->cursorY};
        Snap_GridPoint(w, &p);
        const bool fineX = absolute(gridX) * g.screen.x < 2 * int64_t(g.world.x);
        const bool fineY = absolute(gridY) * g.screen.y < 2 * int64_t(g.world.y);
        if (!fineX || !fineY) {
            int32_t px = 0, py = 0, qx = 0, qy = 0;
            const GeomPoint q{Geom_Narrow(p.x + (fineX ? 0 : dx * times * absolute(gridX))),
                              Geom_Narrow(p.y + (fineY ? 0 : dy * times * absolute(gridY)))};
            if (!Cur_WorldToScreen(w, p, &px, &py) || !Cur_WorldToScreen(w, q, &qx, &qy))
                return;
            sx = fineX ? px : qx;
            sy = fineY ? py : qy;
        }
        if (!fineX)
            pixelsX = 0;
        if (!fineY)
            pixelsY = 0;
    }
    sx += dx * times * pixelsX;
    sy -= dy * times * pixelsY;
    UiRect client{};
    Ui_GetClientRect(w->window->mainWindow, &client);
    UiPoint at{Geom_Narrow(std::clamp<int64_t>(sx, client.left, client.right)),
               Geom_Narrow(std::clamp<int64_t>(sy, client.top, client.bottom))};
    Ui_ClientToScreen(w->window->mainWindow, &at);
    Ui_SetCursorPos(at.x, at.y);
}

void Cur_MoveToViewCentre(Workspace* w)
{
    if (w && w->view) {
        const WsXY& c = w->view->centre[editorOf(w)];
        Cur_MoveTo(w, GeomPoint{c.x, c.y});
    }
}

void Cur_SetPosition(Workspace* w, GeomPoint p)
{
    CursorState* s = Cur_State(w);
    if (!s || s->lockValue == 4)
        return;
    s->lastSet = p;
    Cur_Hide(w);
    s->previousReference = s->currentReference;
    s->currentReference = p;
    Cur_MoveTo(w, p);
}

// The glyph is drawn at the screen point by exclusive-or: that point changes only while the cursor
// is hidden, or the image taken off is drawn where the old one is not and the old one stays.
void Cur_Track(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s || !w->view)
        return;
    int32_t mouseX = w->mouse ? w->mouse->x : s->screenX;
    int32_t mouseY = w->mouse ? w->mouse->y : s->screenY;
    int32_t x, y;
    GeomPoint stored{w->view->cursorX, w->view->cursorY};
    bool reached = Cur_WorldToScreen(w, stored, &x, &y) && x == mouseX && y == mouseY;
    if (reached && mouseX == s->screenX && mouseY == s->screenY)
        return;
    GeomPoint p;
    bool known = Cur_ScreenToWorld(w, mouseX, mouseY, &p);
    Cur_Hide(w);
    s->screenX = mouseX;
    s->screenY = mouseY;
    if (!reached && known) {
        Snap_Point(w, &p);
        w->view->cursorX = p.x;
        w->view->cursorY = p.y;
        Cur_ShowPosition(w);
    }
    Cur_Show(w);
}

int Cur_ReadoutUnit(Workspace* w) { return Units_CurrentUnit(w) == kUnitMm ? kUnitMm : kUnitInch; }

void Cur_FormatLength(Workspace* w, int32_t value, char* out, int size)
{
    if (!out || size <= 0)
        return;
    int unit = Units_CurrentUnit(w), precision = Units_CurrentPrecision(w);
    int decimals = Units_Decimals(unit == kUnitMm ? precision : precision * 1000);
    trimmed(out, size, Units_ToUser(value, Cur_ReadoutUnit(w)), decimals);
}

void Cur_FormatPosition(Workspace* w, GeomPoint p, char* out, int size)
{
    if (!out || size <= 0)
        return;
    char x[32], y[32];
    Cur_FormatLength(w, p.x, x, sizeof x);
    Cur_FormatLength(w, p.y, y, sizeof y);
    std::snprintf(out, size_t(size), "%s:%s", x, y);
}

// The read-out is kept in the cursor state and shown in the status bar's coordinate field.
void Cur_ShowPosition(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s || !w->view)
        return;
    GeomPoint p{w->view->cursorX, w->view->cursorY};
    if (s->relativeReadout == 1)
        p = GeomPoint{Geom_Narrow(int64_t(p.x) - s->currentReference.x), Geom_Narrow(int64_t(p.y) - s->currentReference.y)};
    Cur_FormatPosition(w, p, s->readout, int(sizeof s->readout));
    Inp_Services().showPosition(w, s->readout);
}

void Cur_HookHide(Workspace* w) { Cur_Hide(w); }
void Cur_HookShow(Workspace* w) { Cur_Show(w); }
void Cur_HookFollowMouse(Workspace* w) { Cur_Track(w); }

// Moves the cursor onto the snap point of the object under it (the view's filter, the current
// editor's snap range); the cursor stays where it is when nothing offers one. With grid snap on
// the search starts where the mouse points: the grid point may lie farther from the object the
// user points at than the snap range reaches.
void Cur_HookSnapToObject(Workspace* w)
{
    if (!w || !w->view)
        return;
    Cur_Hide(w);
    GeomPoint from{w->view->cursorX, w->view->cursorY}, p{}, pointed{};
    const CursorState* s = Cur_State(w);
    if (s && w->settings && w->settings->gridSnap[editorOf(w)] &&
        Cur_ScreenToWorld(w, s->screenX, s->screenY, &pointed)) {
        // Only where the cursor is the pointer's grid point: a cursor placed otherwise is kept.
        GeomPoint gridded = pointed;
        Snap_Point(w, &gridded);
        if (gridded.x == from.x && gridded.y == from.y)
            from = pointed;
    }
    if (Pick_SnapPointInView(w, from.x, from.y, &p))
        Cur_SetPosition(w, p);
    Cur_ShowPosition(w);
    Cur_Show(w);
}

// Shapes that constrain the cursor give the constrained point: against the last vertex for the
// polygon edge, against the anchor otherwise.
int Cur_HookRubberBandEndPoint(Workspace* w, int32_t* x, int32_t* y)
{
    CursorState* s = Cur_State(w);
    if (!s || !w->view || !x || !y)
        return 0;
    int32_t shape = w->view->rubberBand;
    if (shape != 1 && shape != 6 && shape != 11 && shape != 32 && shape != 35 && shape != 36)
        return 0;
    GeomPoint c{w->view->cursorX, w->view->cursorY};
    GeomPoint k = Cur_ConstrainedPoint(w, shape == 11 ? s->second : s->anchor, c);
    *x = k.x;
    *y = k.y;
    return 1;
}

void Cur_HookRubberBandOff(Workspace* w)
{
    if (w && w->view)
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
}

void Cur_HookToggleDragBox(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s)
        return;
    if (s->dragBoxMode)
        Cur_DragBoxOff(w);
    else
        Cur_DragBoxOn(w, s->dragBox);
}

void Cur_HookStepCrosshair(Workspace* w) { Cur_CycleCrosshair(w); }

void Cur_HookResetFindIteration(Workspace* w)
{
    if (w && w->view)
        Filt_ResetIterator(w, w->view->pickFilter);
}

void Cur_RegisterRoadServices()
{
    CmdServices& road = Cmd_Services();
    road.hideCursor = Cur_HookHide;
    road.showCursor = Cur_HookShow;
    road.cursorFollowMouse = Cur_HookFollowMouse;
    road.snapCursorToObject = Cur_HookSnapToObject;
    road.rubberBandEndPoint = Cur_HookRubberBandEndPoint;
    road.rubberBandOff = Cur_HookRubberBandOff;
    road.toggleDragBox = Cur_HookToggleDragBox;
    road.stepCrosshair = Cur_HookStepCrosshair;
    road.resetFindIteration = Cur_HookResetFindIteration;
}
