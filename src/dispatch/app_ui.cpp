// The main window's small services: the workspace of a window, repaint, focus, client size, the
// paint bracket, cursor shapes and the queue probes.
#include "dispatch/app_ui.h"

#include <chrono>
#include <thread>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "dispatch/cmd_services.h"
#include "platform/os/os_clock.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"

namespace {

// Owners never form a cycle; the bound only keeps a damaged tree from looping.
constexpr int kOwnerDepthLimit = 64;
// Slices of a delay on the real clock: short enough to end close to the asked time.
constexpr int kDelaySliceMs = 2;

struct MainPaint {
    UiWindow* window;
    UiPaint paint;
};

// Process-wide: the main window's one paint bracket; a second paint cannot open while one is open.
MainPaint g_mainPaint = {};

UiWindow* mainWindow(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// Serves both public size queries. A failed rectangle query also gives 0, so callers cannot tell
// it from an empty client area.
int32_t clientSize(Workspace* w, bool height)
{
    UiRect rect {};
    if (!Ui_GetClientRect(mainWindow(w), &rect))
        return 0;
    return height ? rect.bottom - rect.top : rect.right - rect.left;
}

// Both ends of the range count, so passing the same number twice asks for one kind of message. The
// peek leaves the message queued for the normal loop to handle.
int pendingIn(Workspace* w, uint32_t first, uint32_t last)
{
    UiWindow* main = mainWindow(w);
    if (!main)
        return 0;
    UiMsg msg {};
    return Ui_PeekMessage(&msg, main, first, last, kPmNoRemove) ? 1 : 0;
}

} // namespace

Workspace* App_WorkspaceOfWindow(UiWindow* window)
{
    UiWindow* top = Ui_GetTopLevel(window);
    // Each pass tests one top-level window, then moves to the top-level window of its owner. For a
    // dialog owned by a dialog of the main window, the third pass finds the match.
    for (int depth = 0; top && depth < kOwnerDepthLimit; ++depth) {
        // The class is checked before slot 0 is read, because only this class is known to keep a
        // workspace there.
        if (Str_Compare(Ui_GetClassName(top), kAppMainWindowClass) == 0)
            return reinterpret_cast<Workspace*>(Ui_GetWindowData(top, 0));
        top = Ui_GetTopLevel(Ui_GetParent(top));
    }
    return nullptr;
}

void App_Redraw(Workspace* w)
{
    UiWindow* main = mainWindow(w);
    // A main window is found only through a non-null workspace, so w can be dereferenced here.
    if (!main || !w->settings)
        return;
    // Both conditions must hold to skip the repaint; a workspace without a command block counts as
    // not busy.
    if (w->settings->suppressGraphics == 1 && w->command && w->command->busy)
        return;
    // The view size and the repaint flag are set before the update, so that the paint it triggers
    // already sees them.
    Cmd_Services().recomputeViewSize(w);
    w->settings->viewNeedsRepaint = 1;
    Ui_InvalidateRect(main, nullptr, true);
    Ui_UpdateWindow(main);
}

void App_FocusMain(Workspace* w)
{
    if (UiWindow* main = mainWindow(w))
        Ui_SetFocus(main);
}

int32_t App_ClientWidth(Workspace* w) { return clientSize(w, false); }

int32_t App_ClientHeight(Workspace* w) { return clientSize(w, true); }

int App_BeginMainPaint(Workspace* w, UiRect* rect)
{
    UiWindow* main = mainWindow(w);
    if (!main || g_mainPaint.window)
        return 0;
    UiPaint paint {};
    // A failed begin leaves the record empty, so a later call can try again.
    if (!Ui_BeginPaint(main, &paint))
        return 0;
    // The paint data is copied out of the local variable because App_EndMainPaint needs it after
    // this function returns.
    g_mainPaint = MainPaint {main, paint};
    if (rect)
        *rect = paint.rect;
    return 1;
}

void App_EndMainPaint(Workspace*)
{
    // The record, not the workspace argument, decides which window is closed; without an open
    // bracket the call does nothing.
    if (!g_mainPaint.window)
        return;
    Ui_EndPaint(g_mainPaint.window, &g_mainPaint.paint);
    g_mainPaint = MainPaint {};
}

void Ui_WaitCursor() { Ui_SetCursorShape(kUiCursorWait); }

void Ui_ArrowCursor() { Ui_SetCursorShape(kUiCursorArrow); }

int Ui_MessagePending(Workspace* w, uint32_t message) { return pendingIn(w, message, message); }

int Ui_KeyDownPending(Workspace* w)
{
    // Two separate probes are made, since one range from the first number to the second would also
    // match any message numbered between them.
    return pendingIn(w, kWmKeyDown, kWmKeyDown) || pendingIn(w, kWmSysKeyDown, kWmSysKeyDown);
}

int Ui_MouseDownPending(Workspace* w)
{
    return pendingIn(w, kWmLButtonDown, kWmLButtonDown) || pendingIn(w, kWmRButtonDown, kWmRButtonDown) ||
           pendingIn(w, kWmMButtonDown, kWmMButtonDown);
}

int Ui_InputPending(Workspace* w) { return Ui_MouseDownPending(w) || Ui_KeyDownPending(w); }

void App_SetHelpId(Workspace* w, int32_t id)
{
    // With 0 stored, Cmd_HelpOfContext opens the contents instead of a topic.
    if (w && w->window)
        w->window->helpContext = id < 0 ? 0 : id;
}

int32_t App_HelpId(Workspace* w) { return w && w->window ? w->window->helpContext : 0; }

void Ui_SetCursorClientPos(Workspace* w, int32_t x, int32_t y)
{
    // The point is converted in place; if that fails the pointer stays where it is.
    UiPoint point {x, y};
    if (Ui_ClientToScreen(mainWindow(w), &point))
        Ui_SetCursorPos(point.x, point.y);
}

void Ui_EnableWindow(UiWindow* window, int flag) { Ui_SetWindowEnabled(window, flag != 0); }

uint32_t Ui_HiWord(uintptr_t param) { return Ui_ParamHigh(param); }

int Ui_KeyDown(uint32_t key) { return Ui_InputKeyHeld(key) ? 1 : 0; }

int Ui_CtrlDown() { return Ui_KeyDown(kVkControl); }

int Ui_ShiftDown() { return Ui_KeyDown(kVkShift); }

void Ui_Delay(int32_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (Clock_IsTest()) {
        Clock_AdvanceMs(milliseconds);
        return;
    }
    // The deadline is tested only between slices, so a 5 ms delay takes about three sleeps and
    // ends slightly late, never early.
    int64_t end = Clock_TickMs() + milliseconds;
    while (Clock_TickMs() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(kDelaySliceMs));
}
