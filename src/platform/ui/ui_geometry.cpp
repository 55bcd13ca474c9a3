// Window rectangles, show states, coordinates and screen facts.
#include <algorithm>

#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_window.h"

namespace {

// Left and top edges count as inside, right and bottom as outside, so windows side by side never
// both claim a point: with left 0 and right 10, x 9 is in and x 10 is not.
bool contains(const UiRect& rect, UiPoint point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// A top-level rectangle is already in screen coordinates; a child's is relative to its parent's
// client area. With the parent's client origin at (100, 50), a child at {10, 20, 60, 40} lies at
// {110, 70, 160, 90}.
UiRect screenRect(const UiWindow* window)
{
    if (!window->parent)
        return window->rect;
    UiPoint origin = ui_core::clientOrigin(window->parent);
    return UiRect {origin.x + window->rect.left, origin.y + window->rect.top, origin.x + window->rect.right,
                   origin.y + window->rect.bottom};
}

UiWindow* deepestAt(UiWindow* window, UiPoint screen)
{
    // Later children lie on top, the order Ui_BringToTop keeps, so the search runs backwards and
    // settles on the first visible hit without trying the siblings beneath.
    for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
        UiWindow* child = *it;
        if (child->visible && contains(screenRect(child), screen))
            return deepestAt(child, screen);
    }
    return window;
}

void maximize(UiWindow* window)
{
    // A window that was maximized and then minimized still carries the maximized rectangle. Saving
    // only from the restored state keeps that from replacing the place restore returns to.
    if (window->showState == kSizeRestored)
        window->normal = window->rect;
    window->showState = kSizeMaximized;
    UiScreen screen {};
    ui_core::backend().GetScreen(&screen);
    UiRect target = window->parent ? UiRect {0, 0, ui_core::clientWidth(window->parent),
                                             ui_core::clientHeight(window->parent)}
                                   : screen.work;
    ui_core::applyRect(window, target, kSizeMaximized, true);
}

void minimize(UiWindow* window)
{
    if (window->showState == kSizeRestored)
        window->normal = window->rect;
    // The rectangle stays as it was; minimizing shows only in showState and in the reported size
    // of 0.
    window->showState = kSizeMinimized;
    Ui_SendMessage(window, kWmSize, kSizeMinimized, 0);
}

void restore(UiWindow* window)
{
    if (window->showState == kSizeRestored)
        return;
    window->showState = kSizeRestored;
    ui_core::applyRect(window, window->normal, kSizeRestored, true);
}

// Applies a show command to the show state; answers whether the window ends up shown.
bool applyShowCommand(UiWindow* window, int command)
{
    switch (command) {
    case kSwHide:
        return false;
    case kSwShowMaximized:
        maximize(window);
        return true;
    case kSwShowMinimized:
    case kSwMinimize:
        minimize(window);
        return true;
    case kSwShowNormal:
    case kSwRestore:
        restore(window);
        return true;
    default:
        return true;
    }
}

} // namespace

namespace ui_core {

int32_t width(const UiRect& rect) { return rect.right - rect.left; }
int32_t height(const UiRect& rect) { return rect.bottom - rect.top; }

int32_t clientWidth(const UiWindow* window)
{
    // Insets wider than the window give 0 and not a negative size: a width of 10 with 8 taken on
    // each side is clamped from -6 to 0.
    return std::max(0, width(window->rect) - window->insets.left - window->insets.right);
}

int32_t clientHeight(const UiWindow* window)
{
    return std::max(0, height(window->rect) - window->insets.top - window->insets.bottom);
}

UiPoint clientOrigin(const UiWindow* window)
{
    UiPoint origin {window->rect.left + window->insets.left, window->rect.top + window->insets.top};
    if (window->parent) {
        UiPoint base = clientOrigin(window->parent);
        origin.x += base.x;
        origin.y += base.y;
    }
    return origin;
}

UiRect insetsFor(const UiWindow* window)
{
    UiRect insets {0, 0, 0, 0};
    bool topLevel = !(window->style & kWsChild);
    UiScreen screen {};
    if (topLevel)
        backend().GetScreen(&screen);
    // With frames drawn outside the rectangle, only the menu bar takes room inside it.
    if (topLevel && screen.framesOutside) {
        insets.top = window->menuBar;
        return insets;
    }
    if (topLevel && (window->style & kWsThickFrame)) {
        insets = UiRect {screen.frameWidth, screen.frameHeight, screen.frameWidth, screen.frameHeight};
    } else if (window->style & kWsBorder) {
        insets = UiRect {1, 1, 1, 1};
    }
    // Every bit of kWsCaption must be set; a style with only some of them gets no caption room.
    // With a frame height of 4, a caption of 20 and a menu bar of 18, the top inset ends up as 42.
    if (topLevel && (window->style & kWsCaption) == kWsCaption)
        insets.top += screen.captionHeight;
    insets.top += window->menuBar;
    return insets;
}

// Stores the rectangle and passes on its effects: pixels refitted, exposed area invalidated, then
// kWmSize. The message goes last because its handler may destroy the window, so a caller that goes
// on using the window must look it up again. The insets must be up to date before the call, as
// both the old and the new client size are computed from them.
void applyRect(UiWindow* window, const UiRect& rect, uint32_t sizeKind, bool forceSize)
{
    int32_t oldWidth = clientWidth(window);
    int32_t oldHeight = clientHeight(window);
    window->rect = rect;
    int32_t newWidth = clientWidth(window);
    int32_t newHeight = clientHeight(window);
    bool changed = newWidth != oldWidth || newHeight != oldHeight;
    if (changed) {
        if (!window->pixels.empty())
            fitPixels(window);
        uint32_t classStyle = window->windowClass->style;
        if (((classStyle & kCsHRedraw) && newWidth != oldWidth) || ((classStyle & kCsVRedraw) && newHeight != oldHeight)) {
            Ui_InvalidateRect(window, nullptr, true);
        } else {
            // Growing exposes only the strips beyond the old size. From 100 by 80 to 120 by 90
            // they are {100, 0, 120, 90} and {0, 80, 120, 90}; shrinking invalidates nothing.
            UiRect right {oldWidth, 0, newWidth, newHeight};
            UiRect below {0, oldHeight, newWidth, newHeight};
            if (newWidth > oldWidth)
                Ui_InvalidateRect(window, &right, true);
            if (newHeight > oldHeight)
                Ui_InvalidateRect(window, &below, true);
        }
    }
    // forceSize reports a new show state, or a client change the caller has already made, even
    // when the two sizes compared here are equal.
    if (changed || forceSize)
        Ui_SendMessage(window, kWmSize, sizeKind, Ui_MakeParam(newWidth, newHeight));
}

UiWindow* windowAt(UiPoint screen)
{
    auto& tops = state().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        UiWindow* top = *it;
        // A minimized window keeps its old rectangle, so it is skipped by state; otherwise it
        // would catch points at its former place.
        if (top->visible && top->showState != kSizeMinimized && contains(top->rect, screen))
            return deepestAt(top, screen);
    }
    return nullptr;
}

} // namespace ui_core

int Ui_GetWindowRect(UiWindow* window, UiRect* rect)
{
    window = ui_core::live(window);
    if (!window || !rect)
        return 0;
    *rect = screenRect(window);
    return 1;
}

int Ui_GetClientRect(UiWindow* window, UiRect* rect)
{
    window = ui_core::live(window);
    if (!window || !rect)
        return 0;
    *rect = UiRect {0, 0, ui_core::clientWidth(window), ui_core::clientHeight(window)};
    return 1;
}

int Ui_ClientToScreen(UiWindow* window, UiPoint* point)
{
    window = ui_core::live(window);
    if (!window || !point)
        return 0;
    UiPoint origin = ui_core::clientOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return 1;
}

int Ui_ScreenToClient(UiWindow* window, UiPoint* point)
{
    window = ui_core::live(window);
    if (!window || !point)
        return 0;
    UiPoint origin = ui_core::clientOrigin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return 1;
}

int Ui_MoveWindow(UiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    // Negative sizes count as 0, which keeps the right and bottom edges from falling before the
    // left and top ones.
    UiRect rect {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // While the window is maximized or minimized the saved rectangle is left alone, so a later
    // restore returns to the earlier place.
    if (window->showState == kSizeRestored)
        window->normal = rect;
    ui_core::applyRect(window, rect, window->showState, false);
    // The kWmSize handler may have destroyed the window. The move itself was done, so the result
    // is still 1.
    if (!ui_core::live(window))
        return 1;
    ui_core::backend().PlaceNative(window);
    if (repaint)
        Ui_InvalidateRect(window, nullptr, true);
    return 1;
}

int Ui_SetMenuBarHeight(UiWindow* window, int32_t height)
{
    window = ui_core::live(window);
    if (!window || height < 0)
        return 0;
    int32_t oldWidth = ui_core::clientWidth(window);
    int32_t oldHeight = ui_core::clientHeight(window);
    // Only the menu bar's share of the top inset is exchanged: a top of 42 that includes a bar of
    // 18 becomes 48 for a new height of 24. The outer rectangle stays, so the client area gives up
    // the difference.
    window->insets.top += height - window->menuBar;
    window->menuBar = height;
    bool changed = ui_core::clientWidth(window) != oldWidth || ui_core::clientHeight(window) != oldHeight;
    if (changed) {
        if (!window->pixels.empty())
            ui_core::fitPixels(window);
        Ui_InvalidateRect(window, nullptr, true);
        Ui_SendMessage(window, kWmSize, window->showState,
                       Ui_MakeParam(ui_core::clientWidth(window), ui_core::clientHeight(window)));
    }
    if (ui_core::live(window))
        ui_core::backend().PlaceNative(window);
    return 1;
}

int Ui_ShowWindow(UiWindow* window, int command)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    // The result is whether the window was visible before, not success, so showing a hidden window
    // returns 0.
    bool wasVisible = window->visible;
    uint32_t oldState = window->showState;
    bool visible = applyShowCommand(window, command);
    if (!ui_core::live(window))
        return wasVisible;
    window->visible = visible;
    // ShowNative is handed just the window, so visible and showState have to be set before it is
    // called.
    if (visible != wasVisible || window->showState != oldState)
        ui_core::backend().ShowNative(window);
    if (visible != wasVisible) {
        // Focus and capture held by the window or its descendants are let go first, so the
        // kWmShowWindow handler finds them already cleared.
        if (!visible)
            ui_core::dropFocusAndCapture(window);
        Ui_SendMessage(window, kWmShowWindow, visible ? 1 : 0, 0);
        if (visible)
            Ui_InvalidateRect(window, nullptr, true);
    }
    if (ui_core::live(window) && visible && !window->parent && command != kSwShowNoActivate)
        ui_core::state().active = window;
    return wasVisible;
}

bool Ui_IsWindowVisible(UiWindow* window)
{
    window = ui_core::live(window);
    if (!window)
        return false;
    // A child's own flag stays set while an ancestor is hidden, so the whole chain has to be
    // asked.
    for (UiWindow* up = window; up; up = up->parent) {
        if (!up->visible)
            return false;
    }
    return true;
}

bool Ui_IsZoomed(UiWindow* window)
{
    window = ui_core::live(window);
    return window && window->showState == kSizeMaximized;
}

bool Ui_IsIconic(UiWindow* window)
{
    window = ui_core::live(window);
    return window && window->showState == kSizeMinimized;
}

int Ui_BringToTop(UiWindow* window)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    // The end of the list is the top, which is how windowAt and deepestAt read it. A window moves
    // only among its siblings.
    std::vector<UiWindow*>& list = window->parent ? window->parent->children : ui_core::state().topLevels;
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
    list.push_back(window);
    ui_core::backend().RaiseNative(window);
    return 1;
}

int Ui_GetSystemMetrics(int index)
{
    UiScreen screen {};
    ui_core::backend().GetScreen(&screen);
    switch (index) {
    case kSmCxScreen:
        return screen.width;
    case kSmCyScreen:
        return screen.height;
    case kSmCyCaption:
        return screen.captionHeight;
    case kSmCyMenu:
        return screen.menuHeight;
    case kSmCxFullScreen:
        return ui_core::width(screen.work);
    case kSmCyFullScreen:
        return ui_core::height(screen.work) - screen.captionHeight;
    case kSmCxFrame:
        return screen.frameWidth;
    case kSmCyFrame:
        return screen.frameHeight;
    case kSmCxDrag:
    case kSmCyDrag:
        return screen.dragDistance;
    default:
        return 0;
    }
}

void Ui_NativeGeometry(UiWindow* window, const UiRect& outer, const UiRect& client)
{
    window = ui_core::live(window);
    if (!window)
        return;
    // Each inset is the distance from an outer edge to the client edge. Outer {100, 100, 500, 400}
    // with client {108, 130, 492, 392} gives {8, 30, 8, 8}.
    const UiRect insets {std::max(0, client.left - outer.left), std::max(0, client.top - outer.top),
                         std::max(0, outer.right - client.right), std::max(0, outer.bottom - client.bottom)};
    // Room taken inside the rectangle (a menu bar, scroll bars shown) changes the client area
    // without the rectangle changing: the window hears of its new size all the same.
    const int32_t oldWidth = ui_core::clientWidth(window), oldHeight = ui_core::clientHeight(window);
    window->insets = insets;
    const bool resized = ui_core::clientWidth(window) != oldWidth || ui_core::clientHeight(window) != oldHeight;
    // applyRect measures its old size with the new insets and sees no change when the rectangle
    // stays, so pixels and repaint are handled here, and passing `resized` makes it send kWmSize.
    if (resized) {
        if (!window->pixels.empty())
            ui_core::fitPixels(window);
        Ui_InvalidateRect(window, nullptr, true);
    }
    if (window->showState == kSizeRestored)
        window->normal = outer;
    ui_core::applyRect(window, outer, window->showState, resized);
}

void Ui_NativeShowState(UiWindow* window, uint32_t sizeKind)
{
    window = ui_core::live(window);
    // A report of the state the window already has is ignored, so a backend that echoes
    // Ui_ShowWindow causes no second kWmSize.
    if (!window || sizeKind > kSizeMaximized || window->showState == sizeKind)
        return;
    if (window->showState == kSizeRestored)
        window->normal = window->rect;
    window->showState = sizeKind;
    int32_t width = sizeKind == kSizeMinimized ? 0 : ui_core::clientWidth(window);
    int32_t height = sizeKind == kSizeMinimized ? 0 : ui_core::clientHeight(window);
    Ui_SendMessage(window, kWmSize, sizeKind, Ui_MakeParam(width, height));
}
