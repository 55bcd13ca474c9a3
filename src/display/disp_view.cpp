// The view window of each editor: centre with the pan limit, world size with the aspect rule,
// zoom history, the drawing-area layout and the resize rule, and the inverse transform.
#include <algorithm>
#include <cmath>

#include "core/app_workspace.h"
#include "display/disp_view.h"
#include "display/internal/disp_state.h"
#include "platform/ui/ui_window.h"

namespace {

// Keeps a world centre and world size per editor and relates them to the pixels of the drawing
// area that all editors share. A resize stores the client size, takes the bars off it and refits
// each editor's world size through View_SetWorldSize, which enforces the aspect and the limits.
// The conversions, centring and history act on the current editor. The pan limit is taken from the
// world size in force, so a new size has to be set before its centre. Setting a size or stepping
// back in the history also drops the flash bitmaps, which belong to one scale.
constexpr double kDefaultScreenWidth = 640.0;
constexpr double kDefaultScreenHeight = 480.0;
constexpr int32_t kMinWorldCustomAperture = 12700; // 1 mil
constexpr int32_t kMinWorld = 31750;               // 2.5 mil
constexpr int32_t kDefaultZoomCustomAperture = 508000;
constexpr int32_t kDefaultZoom = 1270000;
constexpr int32_t kMil = 12700;

// An editor mode outside the table falls back to slot 0, so the result is a valid index for the
// per-editor arrays.
int32_t current(const Workspace* w) { return (w->editorMode >= 0 && w->editorMode < kWsEditors) ? w->editorMode : 0; }

// Keeps the edges of the view inside the pan limit, not only its centre: c = 700,000,000 with half
// = 20,000,000 would reach 720,000,000, so the centre becomes 695,000,000. The sums are 64-bit
// because centre plus half can pass the int32 range.
int32_t panLimited(int32_t c, int32_t half)
{
    int64_t v = c;
    if (v + half >= kViewPanLimit)
        v = kViewPanLimit - half;
    if (v - half <= -kViewPanLimit)
        v = static_cast<int64_t>(half) - kViewPanLimit;
    return static_cast<int32_t>(v);
}

int32_t clientHeightOf(UiWindow* window)
{
    if (!window)
        return 0;
    UiRect r {};
    Ui_GetClientRect(window, &r);
    return r.bottom - r.top;
}

int32_t windowWidthOf(UiWindow* window)
{
    if (!window)
        return 0;
    UiRect r {};
    Ui_GetWindowRect(window, &r);
    return r.right - r.left;
}

void startSizeOf(int32_t editor, int32_t* side)
{
    if (editor == kEditorPart || editor == kEditorSymbol)
        *side = 600 * kMil;
    else if (editor == kEditorCustomAperture)
        *side = 200 * kMil;
    else
        *side = 1000 * kMil;
}

} // namespace

DispViewState* Disp_ViewState(Workspace* w)
{
    DispWsState* s = Disp_WsState(w);
    return s ? &s->view : nullptr;
}

void View_ScreenToWorld(Workspace* w, int32_t px, int32_t py, int32_t* x, int32_t* y)
{
    int32_t e = current(w);
    const WsView* v = w->view;
    // Works backwards from the screen: offset from the screen centre, mirror, undo the rotation,
    // then scale. The y difference is reversed because pixels count downwards. Unrotated and
    // unmirrored at 1,000 units per pixel, a pixel 100 right of and 50 above the centre lies
    // (100,000, 50,000) from the view centre.
    double dx = w->settings->backSideShown ? double(v->screenCentre[e].x) - px : double(px) - v->screenCentre[e].x;
    double dy = double(v->screenCentre[e].y) - py;
    double r = w->settings->viewRotation;
    if (r != 0.0) {
        double a = std::acos(-1.0) * r / 180.0;
        double rx = std::cos(a) * dx + std::sin(a) * dy;
        double ry = std::cos(a) * dy - std::sin(a) * dx;
        dx = rx;
        dy = ry;
    }
    double sx = v->screenSize[e].x ? double(v->worldSize[e].x) / v->screenSize[e].x * dx : 0.0;
    double sy = v->screenSize[e].y ? double(v->worldSize[e].y) / v->screenSize[e].y * dy : 0.0;
    *x = Geom_Trunc(sx + v->centre[e].x);
    *y = Geom_Trunc(sy + v->centre[e].y);
}

void View_ScreenRectToWorld(Workspace* w, int32_t px1, int32_t py1, int32_t px2, int32_t py2, int32_t* xmin,
                            int32_t* ymax, int32_t* xmax, int32_t* ymin)
{
    int32_t ax, ay, bx, by;
    // Mirroring or rotation can swap the corners, so the results are sorted. Mind the output
    // order: xmin, ymax, xmax, ymin.
    View_ScreenToWorld(w, px1, py1, &ax, &ay);
    View_ScreenToWorld(w, px2, py2, &bx, &by);
    *xmin = std::min(ax, bx);
    *xmax = std::max(ax, bx);
    *ymin = std::min(ay, by);
    *ymax = std::max(ay, by);
}

int32_t View_PixelsToWorld(Workspace* w, int32_t pixels)
{
    int32_t e = current(w);
    int32_t sh = w->view->screenSize[e].y;
    return sh ? Geom_Trunc(double(w->view->worldSize[e].y) * pixels / sh) : 0;
}

int32_t View_WorldToPixels(Workspace* w, int32_t length)
{
    int32_t e = current(w);
    int32_t wh = w->view->worldSize[e].y;
    return wh ? Geom_Trunc(double(w->view->screenSize[e].y) * length / wh) : 0;
}

void View_SetCentre(Workspace* w, int32_t x, int32_t y)
{
    int32_t e = current(w);
    w->view->centre[e].x = panLimited(x, w->view->worldSize[e].x / 2);
    w->view->centre[e].y = panLimited(y, w->view->worldSize[e].y / 2);
}

int View_SetWorldSize(Workspace* w, double width, double height, int editor)
{
    if (editor < 0 || editor >= kWsEditors)
        return 0;
    double wr = std::fabs(width), hr = std::fabs(height);
    double minimum = editor == kEditorCustomAperture ? kMinWorldCustomAperture : kMinWorld;
    wr = std::max(wr, minimum);
    hr = std::max(hr, minimum);
    double sw = w->view->screenSize[editor].x ? w->view->screenSize[editor].x : kDefaultScreenWidth;
    double sh = w->view->screenSize[editor].y ? w->view->screenSize[editor].y : kDefaultScreenHeight;
    double fw, fh;
    // Grows one side until the shape matches the screen and never cuts what was asked for. On 640
    // by 480, a request of 1,000,000 by 900,000 would get a height of only 750,000 from its width,
    // so it becomes 1,200,000 by 900,000.
    if (wr > hr) {
        double ht = wr * sh / sw;
        fw = ht < hr ? sw * hr / sh : wr;
        fh = ht < hr ? hr : ht;
    } else {
        double wt = sw * hr / sh;
        fw = wt < wr ? wr : wt;
        fh = wt < wr ? sh * wr / sw : hr;
    }
    // The negated less-than also refuses a NaN that has reached either side. A refusal leaves the
    // old size in place.
    if (!(fw < kViewMaxWorld) || !(fh < kViewMaxWorld))
        return 0;
    w->view->worldSize[editor].x = Geom_Trunc(fw);
    w->view->worldSize[editor].y = Geom_Trunc(fh);
    Disp_ReleaseFlashBitmaps(w);
    return 1;
}

int View_ZoomDefault(Workspace* w)
{
    double side = current(w) == kEditorCustomAperture ? kDefaultZoomCustomAperture : kDefaultZoom;
    return View_SetWorldSize(w, side, side, current(w));
}

void View_PushHistory(Workspace* w)
{
    int32_t e = current(w);
    DispViewState* v = Disp_ViewState(w);
    int32_t& pos = v->historyPos[e];
    int32_t& floor = v->historyFloor[e];
    // The position moves before the store, so the used slots are those after the floor up to the
    // position. When the ring is full the floor moves on and the oldest view is lost; 16 slots
    // therefore hold 15 views.
    pos = (pos + 1) % kWsZoomHistory;
    if (pos == floor)
        floor = (floor + 1) % kWsZoomHistory;
    w->view->zoomSizes[e][pos] = w->view->worldSize[e];
    w->view->zoomCentres[e][pos] = w->view->centre[e];
}

int View_ZoomBack(Workspace* w)
{
    int32_t e = current(w);
    DispViewState* v = Disp_ViewState(w);
    int32_t& pos = v->historyPos[e];
    // The floor slot itself is not restored: reaching it means the history is empty.
    if (pos == v->historyFloor[e])
        return 1;
    w->view->worldSize[e] = w->view->zoomSizes[e][pos];
    w->view->centre[e] = w->view->zoomCentres[e][pos];
    pos = pos == 0 ? kWsZoomHistory - 1 : pos - 1;
    Disp_ReleaseFlashBitmaps(w);
    return 0;
}

void View_SetVisibleBox(Workspace* w)
{
    int32_t e = current(w);
    const WsXY c = w->view->centre[e], s = w->view->worldSize[e];
    Disp_ViewState(w)->visible = Box {c.x - s.x / 2, c.y + s.y / 2, c.x + s.x / 2, c.y - s.y / 2};
}

void View_SetScreenCentres(Workspace* w, int32_t x, int32_t y)
{
    for (int e = 0; e < kWsEditors; ++e)
        w->view->screenCentre[e] = WsXY {x, y};
}

void View_LayoutScreen(Workspace* w, int32_t clientWidth, int32_t clientHeight)
{
    WsXY centre {clientWidth / 2, clientHeight / 2};
    WsXY size {clientWidth, clientHeight};
    const WsWindowBlock* wb = w->window;
    int32_t s = wb ? clientHeightOf(wb->statusBar) : 0;
    // Each bar shrinks the area by its full size and shifts the centre by half of it. A client of
    // 1000 by 800 with a status bar of 20, a tool bar of 30 and a layer bar of 99 + 1 leaves 900
    // by 750 centred at (550, 405).
    if (s > 0) {
        size.y -= s;
        centre.y -= s / 2;
    }
    int32_t t = wb ? clientHeightOf(wb->toolBar) : 0;
    if (t > 0) {
        size.y -= t;
        centre.y += t / 2;
    }
    int32_t l = (wb && wb->layerBar) ? windowWidthOf(wb->layerBar) + 1 : 0;
    if (l > 0) {
        size.x -= l;
        centre.x += l / 2;
    }
    int32_t e = current(w);
    bool changed = w->view->screenSize[e].x != size.x || w->view->screenSize[e].y != size.y;
    for (int k = 0; k < kWsEditors; ++k) {
        // A view area that changes shape (a window resized, a bar shown, hidden or widened) keeps
        // the scale: the world size follows the screen size, so that both axes keep one scale
        // and a saved view opens as it was.
        const WsXY old = w->view->screenSize[k];
        const double oldWidth = old.x > 0 ? old.x : kDefaultScreenWidth;
        const double oldHeight = old.y > 0 ? old.y : kDefaultScreenHeight;
        w->view->screenCentre[k] = centre;
        // Must be stored before View_SetWorldSize runs, which reads it for the aspect; the old
        // size was copied above for the scale.
        w->view->screenSize[k] = size;
        if ((old.x != size.x || old.y != size.y) && size.x > 0 && size.y > 0) {
            // World units per pixel, the smaller of the two axes: 1,200,000 by 900,000 at 640 by
            // 480 is 1,875, so a screen of 800 by 480 then shows 1,500,000 by 900,000.
            const double scale = std::min(w->view->worldSize[k].x / oldWidth, w->view->worldSize[k].y / oldHeight);
            View_SetWorldSize(w, scale * size.x, scale * size.y, k);
        }
    }
    // Covers an empty new area and a refused size, where no world size was set and so nothing was
    // released.
    if (changed)
        Disp_ReleaseFlashBitmaps(w);
}

void View_Relayout(Workspace* w)
{
    const DispViewState* v = Disp_ViewState(w);
    View_LayoutScreen(w, v->clientWidth, v->clientHeight);
}

void View_SetClientSize(Workspace* w, int32_t width, int32_t height)
{
    DispViewState* v = Disp_ViewState(w);
    if (!v)
        return;
    v->clientWidth = width;
    v->clientHeight = height;
}

void View_OnResize(Workspace* w, int32_t width, int32_t height)
{
    if (!w || !w->view)
        return;
    // Recorded so that View_Relayout can repeat the layout when only a bar changes.
    View_SetClientSize(w, width, height);
    View_LayoutScreen(w, width, height);
}

void View_ResetViews(Workspace* w)
{
    DispViewState* v = Disp_ViewState(w);
    for (int e = 0; e < kWsEditors; ++e) {
        int32_t side = 0;
        startSizeOf(e, &side);
        w->view->centre[e] = WsXY {0, 0};
        v->historyPos[e] = v->historyFloor[e] = 0;
        // The square is widened to the screen's shape here, so the history slot below takes the
        // resulting size, not the side.
        View_SetWorldSize(w, side, side, e);
        w->view->zoomSizes[e][0] = w->view->worldSize[e];
        w->view->zoomCentres[e][0] = WsXY {0, 0};
    }
    v->visible = Box {-1000 * kMil, 1000 * kMil, 1000 * kMil, -1000 * kMil};
}
