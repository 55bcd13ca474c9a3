// Enabling, keyboard focus, the active window and the mouse capture.
#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_window.h"

namespace {

bool within(UiWindow* window, UiWindow* candidate)
{
    // A null candidate is never inside, so callers may pass an empty focus or capture straight in.
    return candidate && (candidate == window || Ui_IsChild(window, candidate));
}

// Moves the focus; `tellBackend` is false when the backend reported the change itself.
UiWindow* changeFocus(UiWindow* window, bool tellBackend)
{
    auto& core = ui_core::state();
    UiWindow* previous = ui_core::live(core.focus);
    if (previous == window)
        return previous;
    // The new focus is stored before the backend and the windows hear of it, so a report that
    // comes back through Ui_NativeFocus meanwhile finds nothing to change.
    core.focus = window;
    if (window && !window->parent)
        core.active = window;
    else if (window)
        core.active = Ui_GetTopLevel(window);
    if (tellBackend)
        ui_core::backend().FocusNative(window);
    if (previous)
        Ui_SendMessage(previous, kWmKillFocus, reinterpret_cast<UiWParam>(window), 0);
    // The kWmKillFocus handler may have destroyed the window, so it is looked up again before it
    // is told.
    if (window && ui_core::live(window))
        Ui_SendMessage(window, kWmSetFocus, reinterpret_cast<UiWParam>(previous), 0);
    return previous;
}

} // namespace

namespace ui_core {

bool inputBlocked(UiWindow* window)
{
    if (!live(window))
        return true;
    // One disabled or dying ancestor blocks the whole branch: an enabled button inside a disabled
    // dialog gets no input.
    for (UiWindow* up = window; up; up = up->parent) {
        if (!up->enabled || up->dying)
            return true;
    }
    return false;
}

// Clears the state without sending kWmKillFocus or kWmCaptureChanged. Focus and capture are
// dropped when a descendant holds them too; the active window changes only when it is this very
// one, and then passes to the owner if that is live.
void dropFocusAndCapture(UiWindow* window)
{
    auto& core = state();
    if (within(window, core.focus)) {
        core.focus = nullptr;
        backend().FocusNative(nullptr);
    }
    if (within(window, core.capture)) {
        core.capture = nullptr;
        backend().CaptureNative(nullptr);
    }
    if (core.active == window)
        core.active = live(window->owner);
}

} // namespace ui_core

int Ui_SetWindowEnabled(UiWindow* window, bool enable)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    // The result is the former state, not success: enabling a disabled window gives 1, disabling
    // an enabled one gives 0.
    bool wasDisabled = !window->enabled;
    if (window->enabled == enable)
        return wasDisabled;
    window->enabled = enable;
    if (!enable)
        ui_core::dropFocusAndCapture(window);
    ui_core::backend().EnableNative(window);
    Ui_SendMessage(window, kWmEnable, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool Ui_IsWindowEnabled(UiWindow* window)
{
    window = ui_core::live(window);
    return window && window->enabled;
}

UiWindow* Ui_SetFocus(UiWindow* window)
{
    // Null clears the focus and skips the blocked test. A null result has two meanings: the window
    // was refused, or nothing had the focus before.
    if (!window)
        return changeFocus(nullptr, true);
    if (ui_core::inputBlocked(window))
        return nullptr;
    return changeFocus(window, true);
}

UiWindow* Ui_GetFocus() { return ui_core::live(ui_core::state().focus); }

UiWindow* Ui_GetActiveWindow() { return ui_core::live(ui_core::state().active); }

void Ui_NativeFocus(UiWindow* window)
{
    if (ui_core::inputBlocked(window))
        return;
    changeFocus(window, false);
}

UiWindow* Ui_SetCapture(UiWindow* window)
{
    if (ui_core::inputBlocked(window))
        return nullptr;
    auto& core = ui_core::state();
    UiWindow* previous = ui_core::live(core.capture);
    if (previous == window)
        return previous;
    core.capture = window;
    ui_core::backend().CaptureNative(window);
    if (previous)
        Ui_SendMessage(previous, kWmCaptureChanged, 0, reinterpret_cast<UiLParam>(window));
    return previous;
}

int Ui_ReleaseCapture()
{
    auto& core = ui_core::state();
    UiWindow* previous = ui_core::live(core.capture);
    // Cleared before the message goes out, so a handler that releases the capture again finds none
    // and no second message follows.
    core.capture = nullptr;
    if (!previous)
        return 1;
    ui_core::backend().CaptureNative(nullptr);
    Ui_SendMessage(previous, kWmCaptureChanged, 0, 0);
    return 1;
}

UiWindow* Ui_GetCapture() { return ui_core::live(ui_core::state().capture); }
