// Centring and placement of dialogs and tool windows, and remembered dialog positions.
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_window.h"

namespace {

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

int32_t clientHeightOf(UiWindow* window)
{
    UiRect r {};
    return Ui_IsWindow(window) && Ui_GetClientRect(window, &r) ? r.bottom : 0;
}

int32_t clientWidthOf(UiWindow* window)
{
    UiRect r {};
    return Ui_IsWindow(window) && Ui_GetClientRect(window, &r) ? r.right : 0;
}

void sizeOf(UiWindow* window, int32_t* width, int32_t* height)
{
    UiRect r {};
    Ui_GetWindowRect(window, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

void moveKeepingSize(Workspace* w, UiWindow* window, int32_t x, int32_t y)
{
    int32_t width = 0;
    int32_t height = 0;
    sizeOf(window, &width, &height);
    Ui_ToScreenIfPopup(w, window, &x, &y);
    Ui_MoveWindow(window, x, y, width, height, false);
}

// Where the five placements put a window of the given size in the free area.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight, Centre };

void place(Workspace* w, UiWindow* window, Corner corner)
{
    if (!Ui_IsWindow(window))
        return;
    UiRect area {};
    Ui_GetFreeClientRect(w, &area);
    int32_t width = 0;
    int32_t height = 0;
    sizeOf(window, &width, &height);
    int32_t x = area.left;
    int32_t y = area.top;
    if (corner == Corner::TopRight || corner == Corner::BottomRight)
        x = area.right - width;
    if (corner == Corner::BottomLeft || corner == Corner::BottomRight)
        y = area.bottom - height;
    if (corner == Corner::Centre) {
        x = area.left + (area.right - area.left - width) / 2;
        y = area.top + (area.bottom - area.top - height) / 2;
    }
    x = x < area.left ? area.left : x;
    y = y < area.top ? area.top : y;
    moveKeepingSize(w, window, x, y);
}

} // namespace

void Ui_CenterWindow(UiWindow* window)
{
    if (!Ui_IsWindow(window))
        return;
    int32_t width = 0;
    int32_t height = 0;
    sizeOf(window, &width, &height);
    int32_t x = ((Ui_GetSystemMetrics(kSmCxScreen) - width) / 2 + 4) & ~7;
    int32_t y = (Ui_GetSystemMetrics(kSmCyScreen) - height) / 2;
    Ui_MoveWindow(window, x, y, width, height, false);
}

void Ui_GetFreeClientRect(Workspace* w, UiRect* rect)
{
    *rect = UiRect {0, 0, 0, 0};
    UiWindow* main = mainOf(w);
    if (!main)
        return;
    Ui_GetClientRect(main, rect);
    rect->top += clientHeightOf(w->window->toolBar);
    rect->left += clientWidthOf(w->window->layerBar);
    rect->bottom -= clientHeightOf(w->window->statusBar);
}

void Ui_ToScreenIfPopup(Workspace* w, UiWindow* window, int32_t* x, int32_t* y)
{
    UiWindow* main = mainOf(w);
    if (!main || (Ui_GetStyle(window) & kWsChild))
        return;
    UiPoint p {*x, *y};
    Ui_ClientToScreen(main, &p);
    *x = p.x;
    *y = p.y;
}

void Ui_PlaceTopLeft(Workspace* w, UiWindow* window) { place(w, window, Corner::TopLeft); }
void Ui_PlaceTopRight(Workspace* w, UiWindow* window) { place(w, window, Corner::TopRight); }
void Ui_PlaceBottomLeft(Workspace* w, UiWindow* window) { place(w, window, Corner::BottomLeft); }
void Ui_PlaceBottomRight(Workspace* w, UiWindow* window) { place(w, window, Corner::BottomRight); }
void Ui_PlaceCentred(Workspace* w, UiWindow* window) { place(w, window, Corner::Centre); }

void Ui_SavePosition(Workspace* w, UiWindow* dialog, UiSavedPos* pos)
{
    UiWindow* main = mainOf(w);
    UiRect d {};
    if (!main || !pos || !Ui_GetWindowRect(main, &pos->mainRect) || !Ui_GetWindowRect(dialog, &d))
        return;
    pos->dx = d.left - pos->mainRect.left;
    pos->dy = d.top - pos->mainRect.top;
    pos->valid = 1;
}

int Ui_CheckSavedPosition(Workspace* w, UiWindow* dialog, UiSavedPos* pos)
{
    UiWindow* main = mainOf(w);
    UiRect m {};
    UiRect d {};
    if (!pos || !main || !Ui_GetWindowRect(main, &m) || !Ui_GetWindowRect(dialog, &d)) {
        if (pos)
            pos->valid = 0;
        return 0;
    }
    int32_t left = m.left + pos->dx;
    int32_t top = m.top + pos->dy;
    bool onScreen = left >= 0 && top >= 0 && left + (d.right - d.left) <= Ui_GetSystemMetrics(kSmCxScreen) &&
                    top + (d.bottom - d.top) <= Ui_GetSystemMetrics(kSmCyScreen);
    bool sameSize = m.right - m.left == pos->mainRect.right - pos->mainRect.left &&
                    m.bottom - m.top == pos->mainRect.bottom - pos->mainRect.top;
    if (!onScreen || !sameSize)
        pos->valid = 0;
    return pos->valid;
}

void Ui_RestorePosition(Workspace* w, UiWindow* dialog, const UiSavedPos* pos)
{
    UiWindow* main = mainOf(w);
    UiRect m {};
    UiRect d {};
    if (!pos || !main || !Ui_GetWindowRect(main, &m) || !Ui_GetWindowRect(dialog, &d))
        return;
    Ui_MoveWindow(dialog, m.left + pos->dx, m.top + pos->dy, d.right - d.left, d.bottom - d.top, false);
}
