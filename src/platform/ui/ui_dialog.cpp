/*
 * Makes dialog windows from templates and runs them, modal or modeless. Creation attaches a
 * UiDialogState to an ordinary window, has the services table build the controls, then sends
 * kWmInitDialog. Messages reach the dialog's procedure through dialogWindowProc, and what it
 * leaves goes to Ui_DefDialogProc. Ending a dialog only records the result and hides the window;
 * the modal loop notices the flag and runModal destroys the window. Callbacks can destroy windows
 * at nearly any step, so liveness is checked again after them.
 */
#include "platform/ui/ui_dialog.h"

#include <new>

#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_services.h"

namespace {

// Names that start with '#' belong to the window system.
constexpr const char* kDialogClass = "#dialog";

// Null for a window that is gone, for one that is no dialog, and for a dialog whose state
// makeDialogWindow has not attached yet.
UiDialogState* dialogOf(UiWindow* window)
{
    window = ui_core::live(window);
    return window ? window->dialog.get() : nullptr;
}

UiResult dialogWindowProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    UiDialogState* dialog = window->dialog.get();
    // Messages that arrive while Ui_CreateWindow is still running find no state and get the
    // default handling.
    if (!dialog || !dialog->proc)
        return Ui_DefDialogProc(window, message, wParam, lParam);
    UiResult handled = dialog->proc(window, message, wParam, lParam);
    // A 0 for kWmInitDialog is an answer (the procedure set the focus), so it must not fall
    // through to the default. The procedure may also have destroyed the window, which then must
    // not be used again.
    if (handled || message == kWmInitDialog || !ui_core::live(window))
        return handled;
    return Ui_DefDialogProc(window, message, wParam, lParam);
}

bool ensureDialogClass()
{
    for (const auto& entry : ui_core::state().classes) {
        if (entry->name == kDialogClass)
            return true;
    }
    UiClass dialogClass {kDialogClass, dialogWindowProc, 0, 0, 0xF0F0F0};
    return Ui_RegisterClass(&dialogClass) != 0;
}

bool tabStop(UiWindow* window)
{
    return (window->style & kWsTabStop) && window->visible && window->enabled && !window->dying;
}

// Moves the focus to the next (or previous) tab-stop control of the dialog, wrapping round.
void moveFocus(UiWindow* dialog, bool backwards)
{
    const auto& controls = dialog->children;
    int count = static_cast<int>(controls.size());
    if (count == 0)
        return;
    int at = -1;
    UiWindow* focus = Ui_GetFocus();
    for (int i = 0; i < count; ++i) {
        if (controls[static_cast<size_t>(i)] == focus)
            at = i;
    }
    // Stepping back adds count - 1, which equals -1 modulo count and keeps the index from going
    // negative. With 4 controls and the focus at 1, the first candidate is (1 + 3) % 4 = 0.
    int step = backwards ? count - 1 : 1;
    // Without a focused control the start is chosen so that the first candidate is control 0 going
    // forwards and the last control going backwards.
    int start = at < 0 ? (backwards ? 0 : count - 1) : at;
    // n runs up to count, so the starting control is tried last and keeps the focus when it is the
    // only tab stop.
    for (int n = 1; n <= count; ++n) {
        UiWindow* candidate = controls[static_cast<size_t>((start + step * n) % count)];
        if (tabStop(candidate)) {
            Ui_SetFocus(candidate);
            return;
        }
    }
}

// The command is sent even when no control has the id (lParam is then null), so Escape and closing
// work in a dialog without a Cancel button.
void pressButton(UiWindow* dialog, int id)
{
    UiWindow* control = Ui_GetDlgItem(dialog, id);
    Ui_SendMessage(dialog, kWmCommand, static_cast<UiWParam>(Ui_MakeParam(static_cast<uint32_t>(id), kBnClicked)),
                   reinterpret_cast<UiLParam>(control));
}

// Tab, Enter and Escape of a dialog; true when the key was the dialog's.
bool dialogKey(UiWindow* dialog, const UiMsg* msg)
{
    uint32_t key = static_cast<uint32_t>(msg->wParam);
    if (key != kVkTab && key != kVkReturn && key != kVkEscape)
        return false;
    uint32_t wants = 0;
    // Only a control is asked which keys it wants; a key aimed at the dialog itself is always the
    // dialog's.
    if (msg->window != dialog)
        wants = static_cast<uint32_t>(
            Ui_SendMessage(msg->window, kWmGetDlgCode, msg->wParam, reinterpret_cast<UiLParam>(msg)));
    if (wants & kDlgcWantAllKeys)
        return false;
    if (key == kVkTab) {
        // This flag holds back Tab alone; a control keeps Enter and Escape only with
        // kDlgcWantAllKeys.
        if (wants & kDlgcWantTab)
            return false;
        moveFocus(dialog, Ui_IsKeyDown(kVkShift));
    } else {
        // An enterId of 0 means none was set: with enterId 1 and defaultId 5 Enter sends command
        // 1, with enterId 0 it sends 5.
        const int enter = dialog->dialog->enterId ? dialog->dialog->enterId : dialog->dialog->defaultId;
        pressButton(dialog, key == kVkReturn ? enter : kIdCancel);
    }
    return true;
}

UiWindow* firstTabStop(UiWindow* dialog)
{
    for (UiWindow* control : dialog->children) {
        if (tabStop(control))
            return control;
    }
    return nullptr;
}

// The outer size of a dialog window with a client area of the given size.
UiRect outerRect(int32_t clientWidth, int32_t clientHeight)
{
    UiScreen screen {};
    ui_core::backend().GetScreen(&screen);
    // When frames count as part of the rectangle, a one-pixel border on each side and the caption
    // are added. A 300 x 200 client area with a 20-pixel caption gives 302 x 222, placed at (361,
    // 273) in a 1024 x 768 work area that starts at (0, 0).
    int32_t width = screen.framesOutside ? clientWidth : clientWidth + 2;
    int32_t height = screen.framesOutside ? clientHeight : clientHeight + 2 + screen.captionHeight;
    int32_t left = screen.work.left + (ui_core::width(screen.work) - width) / 2;
    int32_t top = screen.work.top + (ui_core::height(screen.work) - height) / 2;
    return UiRect {left, top, left + width, top + height};
}

UiWindow* makeDialogWindow(const UiDialogTemplate* dialogTemplate, UiWindow* owner, UiDlgProc proc)
{
    const UiServices& services = Ui_Services();
    int32_t width = 0;
    int32_t height = 0;
    services.dialogSize(dialogTemplate, &width, &height);
    UiRect rect = outerRect(width, height);
    const char* caption = services.dialogCaption(dialogTemplate);
    UiWindow* window = Ui_CreateWindow(kDialogClass, caption, kWsPopup | kWsCaption | kWsSysMenu, rect.left, rect.top,
                                       ui_core::width(rect), ui_core::height(rect), owner, 0, nullptr);
    if (!window)
        return nullptr;
    try {
        auto state = std::make_unique<UiDialogState>();
        // Only the pointer is kept, so the template must outlive any use of it through the dialog.
        state->dialogTemplate = dialogTemplate;
        state->proc = proc;
        state->name = services.dialogName(dialogTemplate);
        state->defaultId = services.dialogDefaultId(dialogTemplate);
        window->dialog = std::move(state);
    } catch (const std::bad_alloc&) {
        // The window already exists here, so a failed allocation has to take it down again.
        Ui_DestroyWindow(window);
        return nullptr;
    }
    return window;
}

} // namespace

UiWindow* Ui_CreateDialogWindow(const UiDialogTemplate* dialogTemplate, UiWindow* owner, UiDlgProc proc,
                                UiLParam initParam)
{
    // A null owner is allowed, but one that is gone refuses the dialog.
    if (!proc || (owner && !ui_core::live(owner)) || !ensureDialogClass())
        return nullptr;
    UiWindow* window = makeDialogWindow(dialogTemplate, owner, proc);
    if (!window)
        return nullptr;
    if (!Ui_Services().dialogBuild(window, dialogTemplate)) {
        Ui_DestroyWindow(window);
        return nullptr;
    }
    // Found after the controls are built and before kWmInitDialog, because the procedure receives
    // it as wParam.
    UiWindow* first = firstTabStop(window);
    UiResult setFocus = Ui_SendMessage(window, kWmInitDialog, reinterpret_cast<UiWParam>(first), initParam);
    if (!ui_core::live(window))
        return nullptr;
    // A nonzero answer asks for the default focus; the procedure may have destroyed the control
    // meanwhile.
    if (setFocus && first && ui_core::live(first))
        Ui_SetFocus(first);
    return window;
}

namespace {

UiResult runModal(const UiDialogTemplate* dialogTemplate, UiWindow* owner, UiDlgProc proc, UiLParam initParam,
                  bool unattended)
{
    // An owner that is already gone becomes null, so the dialog is still made, without an owner.
    owner = ui_core::live(owner);
    UiWindow* dialog = Ui_CreateDialogWindow(dialogTemplate, owner, proc, initParam);
    if (!dialog)
        return -1;
    dialog->dialog->modal = true;
    bool ownerWasEnabled = owner && owner->enabled;
    if (owner)
        Ui_SetWindowEnabled(owner, false);
    UiResult result = -1;
    // Three ways to a result: the responder answers, the backend runs the dialog, or the procedure
    // already ended it during kWmInitDialog and it is never shown. A dialog that is gone leaves
    // -1.
    if (ui_core::live(dialog) && !dialog->dialog->ended && unattended) {
        result = UiResponder_RunDialog(dialog);
    } else if (ui_core::live(dialog) && !dialog->dialog->ended) {
        Ui_ShowWindow(dialog, kSwShow);
        result = ui_core::backend().RunModal(dialog);
    } else if (ui_core::live(dialog)) {
        result = dialog->dialog->result;
    }
    // Comes before the focus is handed back below, so an owner that was enabled can take input
    // again by then.
    if (ownerWasEnabled && ui_core::live(owner))
        Ui_SetWindowEnabled(owner, true);
    if (ui_core::live(dialog))
        Ui_DestroyWindow(dialog);
    if (ui_core::live(owner) && owner->visible)
        Ui_SetFocus(owner);
    return result;
}

} // namespace

UiResult Ui_RunModalDialog(const UiDialogTemplate* dialogTemplate, UiWindow* owner, UiDlgProc proc,
                           UiLParam initParam)
{
    return runModal(dialogTemplate, owner, proc, initParam, false);
}

UiResult Ui_RunModalQuestion(const UiDialogTemplate* dialogTemplate, UiWindow* owner, UiDlgProc proc,
                             UiLParam initParam)
{
    // Read once before the dialog is made, so a change during kWmInitDialog does not alter how
    // this dialog is answered.
    return runModal(dialogTemplate, owner, proc, initParam, Ui_IsUnattended() != 0);
}

UiResult Ui_RunModalLoop(UiWindow* dialog)
{
    UiMsg msg {};
    // Looked up again on each round, since the message just handled may have ended or destroyed
    // the dialog.
    while (dialogOf(dialog) && !dialog->dialog->ended) {
        if (!Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            if (!Ui_WaitMessage())
                return -1;
            continue;
        }
        if (msg.message == kWmQuit) {
            // Posted again so that the enclosing loop also sees the quit; this dialog is left
            // without being marked ended.
            Ui_PostQuitMessage(static_cast<int>(msg.wParam));
            return -1;
        }
        if (Ui_CallMsgFilter(&msg, kMsgfDialogBox))
            continue;
        // Messages for windows outside the dialog are still dispatched, so the rest of the program
        // keeps working while the loop runs.
        if (!Ui_IsDialogMessage(dialog, &msg)) {
            Ui_TranslateMessage(&msg);
            Ui_DispatchMessage(&msg);
        }
    }
    UiDialogState* state = dialogOf(dialog);
    return state ? state->result : -1;
}

int Ui_EndDialog(UiWindow* dialog, UiResult result)
{
    UiDialogState* state = dialogOf(dialog);
    if (!state)
        return 0;
    // Recorded before hiding, so code that runs because of the hiding already sees the dialog as
    // ended. The state stays readable until the window is destroyed, and a second call replaces
    // the result.
    state->ended = true;
    state->result = result;
    Ui_ShowWindow(dialog, kSwHide);
    return 1;
}

bool Ui_DialogEnded(UiWindow* dialog)
{
    UiDialogState* state = dialogOf(dialog);
    return state && state->ended;
}

UiResult Ui_DialogResult(UiWindow* dialog)
{
    UiDialogState* state = dialogOf(dialog);
    // 0 is also a possible result; Ui_DialogEnded tells the two apart.
    return state ? state->result : 0;
}

bool Ui_IsDialogWindow(UiWindow* window) { return dialogOf(window) != nullptr; }

const char* Ui_DialogName(UiWindow* dialog)
{
    UiDialogState* state = dialogOf(dialog);
    // The text belongs to the dialog's state and is valid only as long as the dialog exists.
    return state ? state->name.c_str() : "";
}

const UiDialogTemplate* Ui_DialogTemplate(UiWindow* dialog)
{
    UiDialogState* state = dialogOf(dialog);
    return state ? state->dialogTemplate : nullptr;
}

int Ui_GetDialogDefaultId(UiWindow* dialog)
{
    UiDialogState* state = dialogOf(dialog);
    return state ? state->defaultId : 0;
}

int Ui_SetDialogDefaultId(UiWindow* dialog, int id)
{
    UiDialogState* state = dialogOf(dialog);
    if (!state)
        return 0;
    state->defaultId = id;
    return 1;
}

// Passing 0 gives Enter back to the default button.
int Ui_SetDialogEnterId(UiWindow* dialog, int id)
{
    UiDialogState* state = dialogOf(dialog);
    return state ? (state->enterId = id, 1) : 0;
}

int Ui_SetDialogDefaultExpected(UiWindow* dialog, bool expected)
{
    UiDialogState* state = dialogOf(dialog);
    return state ? (state->defaultExpected = expected, 1) : 0;
}

bool Ui_DialogDefaultExpected(UiWindow* dialog)
{
    const UiDialogState* state = dialogOf(dialog);
    return state && state->defaultExpected;
}

// Walks topLevels from its back, the topmost end. With dialogs A and B in the order A, B, null
// gives B, B gives A and A gives null. `after` is only compared, so one no longer in the list
// simply gives null.
UiWindow* Ui_NextDialogWindow(UiWindow* after)
{
    const auto& tops = ui_core::state().topLevels;
    bool passed = after == nullptr;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        if (passed && (*it)->dialog && !(*it)->dying)
            return *it;
        if (*it == after)
            passed = true;
    }
    return nullptr;
}

int Ui_IsDialogMessage(UiWindow* dialog, UiMsg* msg)
{
    dialog = ui_core::live(dialog);
    if (!dialog || !dialog->dialog || !msg || !ui_core::live(msg->window))
        return 0;
    if (msg->window != dialog && !Ui_IsChild(dialog, msg->window))
        return 0;
    // A key the focused control claimed falls through and is dispatched to it like any other
    // message.
    if (msg->message == kWmKeyDown && dialogKey(dialog, msg))
        return 1;
    Ui_TranslateMessage(msg);
    Ui_DispatchMessage(msg);
    return 1;
}

int Ui_NextDlgCtl(UiWindow* dialog)
{
    // Sent as a message rather than moving the focus directly, so the dialog's procedure can
    // handle it first.
    Ui_SendMessage(dialog, kWmNextDlgCtl, 0, 0);
    return 1;
}

UiResult Ui_DefDialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    dialog = ui_core::live(dialog);
    if (!dialog)
        return 0;
    switch (message) {
    case kWmClose:
        // Closing does not destroy the window; whoever handles the kIdCancel command decides
        // whether the dialog ends.
        pressButton(dialog, kIdCancel);
        return 0;
    case kWmNextDlgCtl:
        // lParam nonzero: wParam names the control to focus; else the next (previous for a
        // nonzero wParam) tab stop, as Tab and Shift+Tab move.
        if (lParam)
            Ui_SetFocus(reinterpret_cast<UiWindow*>(wParam));
        else
            moveFocus(dialog, wParam != 0);
        return 0;
    default:
        return Ui_DefWindowProc(dialog, message, wParam, lParam);
    }
}
