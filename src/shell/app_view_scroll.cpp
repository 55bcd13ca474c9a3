/*
 * Keeps the main window's two scroll bars in step with the view, and turns bar movements and
 * middle-button drags into pans. setBar measures the design and the view in screen pixels, scales
 * them to fit the bars, and leaves the scale in the shell state; App_OnViewScroll uses that scale
 * to turn thumb steps back into pixels, so a bar must have been set before it is scrolled. Bars
 * and drags both end in Pan_PanTo with a new world centre. The drag flags in the same state hold
 * off updates of a bar whose thumb is being held.
 */
#include "shell/app_view_scroll.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "display/disp_view.h"
#include "model/geom_types.h"
#include "platform/ui/ui_messages.h"
#include "shell/app_panner.h"
#include "shell/internal/app_shell_state.h"
#include "walk/ext_design.h"

namespace {

constexpr int64_t kMostUnits = 30000; // a bar's position travels in 16 bits

// lo is at most 0 and hi at least the view's size, because spanOf starts from the view itself and
// only widens from there.
struct Span {
    int64_t lo, hi; // screen pixels, from the view's left or top edge
    int32_t page;
};

bool usable(const Workspace* w) { return w && w->window && w->window->mainWindow && w->view && w->settings; }

// Where the design and the shown part lie along one screen axis.
Span spanOf(Workspace* w, int bar)
{
    const int editor = w->editorMode & 7;
    const WsXY size = w->view->screenSize[editor];
    Span s {0, bar == kSbHorz ? size.x : size.y, static_cast<int32_t>(bar == kSbHorz ? size.x : size.y)};
    Box box {};
    if (Ext_OfDesign(w, &box) && box.xmin <= box.xmax && box.ymin <= box.ymax) {
        // The converted corners can come out in either order on the screen, so each axis is sorted
        // with min and max before it widens the span.
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        View_WorldRectToScreen(w, box.xmin, box.ymin, box.xmax, box.ymax, &x1, &y1, &x2, &y2);
        const int64_t a = bar == kSbHorz ? x1 : y1, b = bar == kSbHorz ? x2 : y2;
        s.lo = std::min<int64_t>(s.lo, std::min(a, b));
        s.hi = std::max<int64_t>(s.hi, std::max(a, b));
    }
    return s;
}

void setBar(Workspace* w, int bar)
{
    app_shell::ViewScroll& state = app_shell::Of(w).viewScroll;
    const Span s = spanOf(w, bar);
    if (s.page <= 0)
        return;
    const int64_t length = s.hi - s.lo;
    // Pixels per bar unit, rounded up so the range stays within kMostUnits: a length of 30000
    // gives 1, 30001 gives 2, and 75000 gives 3 with 25000 units.
    const int32_t pixels = static_cast<int32_t>(std::max<int64_t>(1, (length + kMostUnits - 1) / kMostUnits));
    state.pixels[bar] = pixels;
    UiScrollInfo info;
    info.min = 0;
    info.page = std::max(1, s.page / pixels);
    // max is inclusive. With the design from -500 to 1500 and a view of 1000 pixels, the length is
    // 2000, page 1000, max 1999 and pos 500.
    info.max = std::max<int32_t>(info.page - 1, static_cast<int32_t>(length / pixels) - 1);
    info.pos = static_cast<int32_t>(-s.lo / pixels);
    Ui_SetScrollInfo(w->window->mainWindow, bar, info);
}

// The view's centre moved along the bar's axis by `pixels` screen pixels.
void panBy(Workspace* w, int bar, int64_t pixels)
{
    if (pixels == 0)
        return;
    const int editor = w->editorMode & 7;
    const WsXY centre = w->view->screenCentre[editor];
    const int64_t sx = centre.x + (bar == kSbHorz ? pixels : 0), sy = centre.y + (bar == kSbVert ? pixels : 0);
    int32_t x = 0, y = 0;
    View_ScreenToWorld(w, static_cast<int32_t>(std::clamp<int64_t>(sx, INT32_MIN, INT32_MAX)),
                       static_cast<int32_t>(std::clamp<int64_t>(sy, INT32_MIN, INT32_MAX)), &x, &y);
    Pan_PanTo(w, x, y);
}

} // namespace

void App_UpdateViewScroll(Workspace* w)
{
    if (!usable(w))
        return;
    const app_shell::ViewScroll& state = app_shell::Of(w).viewScroll;
    // A bar whose thumb is held is left alone, since the paint after each pan would otherwise
    // change its range and position under the mouse.
    for (int bar : {kSbHorz, kSbVert})
        if (!state.dragging[bar])
            setBar(w, bar);
}

void App_OnViewScroll(Workspace* w, int bar, int code, int32_t position)
{
    if (!usable(w) || (bar != kSbHorz && bar != kSbVert))
        return;
    app_shell::ViewScroll& state = app_shell::Of(w).viewScroll;
    UiScrollInfo info;
    if (!Ui_GetScrollInfo(w->window->mainWindow, bar, &info))
        return;
    const int32_t line = std::max(1, info.page / 10);
    const int32_t last = std::max(info.min, info.max - info.page + 1);
    int32_t to = info.pos;
    switch (code) {
    case kSbLineUp: to = info.pos - line; break;
    case kSbLineDown: to = info.pos + line; break;
    case kSbPageUp: to = info.pos - info.page; break;
    case kSbPageDown: to = info.pos + info.page; break;
    case kSbThumbTrack:
    case kSbThumbPosition:
        // Either thumb code marks the bar as held until kSbEndScroll, which clears the mark and
        // measures the bar afresh.
        state.dragging[bar] = true;
        to = position;
        break;
    case kSbEndScroll:
        state.dragging[bar] = false;
        setBar(w, bar);
        return;
    default:
        return;
    }
    // The thumb's last position is one page short of the range: max 1999 with page 1000 ends at
    // 1000.
    to = std::clamp(to, info.min, last);
    if (to == info.pos)
        return;
    // Taken before info.pos is overwritten. With 3 pixels per unit, 10 units of thumb travel pan
    // the view by 30 pixels.
    const int64_t moved = static_cast<int64_t>(to - info.pos) * state.pixels[bar];
    info.pos = to;
    Ui_SetScrollInfo(w->window->mainWindow, bar, info);
    panBy(w, bar, moved);
    // Line and page steps measure the bar again at once, because the shown part has moved and may
    // have changed the joined range.
    if (!state.dragging[bar])
        setBar(w, bar);
}


void App_ViewMiddlePress(Workspace* w, int32_t x, int32_t y)
{
    if (!usable(w))
        return;
    app_shell::ViewScroll& state = app_shell::Of(w).viewScroll;
    state.middleHeld = true;
    state.middlePans = false;
    // Two points are kept: the press point for the drag distance, and the last handled point from
    // which the next pan is measured.
    state.middleX = state.pressX = x;
    state.middleY = state.pressY = y;
}

bool App_ViewMiddleMove(Workspace* w, int32_t x, int32_t y, uint32_t keys)
{
    if (!usable(w))
        return false;
    app_shell::ViewScroll& state = app_shell::Of(w).viewScroll;
    // A move without the middle button flag means the release went elsewhere, so the press is
    // dropped here.
    if (!state.middleHeld || !(keys & kMkMButton)) {
        state.middleHeld = state.middlePans = false;
        return false;
    }
    if (!state.middlePans) {
        if (std::abs(int64_t {x} - state.pressX) < Ui_GetSystemMetrics(kSmCxDrag) &&
            std::abs(int64_t {y} - state.pressY) < Ui_GetSystemMetrics(kSmCyDrag))
            return false;
        state.middlePans = true;
    }
    if (x == state.middleX && y == state.middleY)
        return true;
    // The world point under the mouse stays under it: the centre moves against the mouse.
    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    // Both points are converted with the view as it is before the pan. If the old point lies at
    // world x 1000 and the new one at 1200, the centre moves by -200.
    View_ScreenToWorld(w, state.middleX, state.middleY, &fromX, &fromY);
    View_ScreenToWorld(w, x, y, &toX, &toY);
    state.middleX = x;
    state.middleY = y;
    const WsXY centre = w->view->centre[w->editorMode & 7];
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    Pan_PanTo(w, clamp(int64_t {centre.x} + fromX - toX), clamp(int64_t {centre.y} + fromY - toY));
    return true;
}

bool App_ViewMiddleRelease(Workspace* w)
{
    if (!usable(w))
        return false;
    app_shell::ViewScroll& state = app_shell::Of(w).viewScroll;
    const bool panned = state.middleHeld && state.middlePans;
    state.middleHeld = state.middlePans = false;
    return panned;
}
