// The main window procedure: the reactions of the one main window to its messages.
#include "display/disp_pass.h"
#include "display/disp_view.h"
#include "shell/app_about.h"
#include "shell/app_main.h"
#include "shell/app_panner.h"
#include "shell/app_view_scroll.h"
#include "shell/app_services.h"
#include "shell/app_render_cmd.h"
#include "shell/app_layer_bar.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "shell/internal/app_close.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_state.h"
#include "platform/ui/ui_queue.h"

namespace {

// The text commands (Add Text, one-line text, Change Text) collect typed characters once their
// step counter has moved; the keys then belong to the text.
constexpr int kCmdAddText = 205;
constexpr int kCmdLineText = 228;
constexpr int kCmdChangeText = 330;

AppShellServices& services() { return App_ShellServices(); }

// A missing workspace or command block counts as no macro running, so callers need not test for
// null first.
bool macroRuns(const Workspace* w) { return w && w->command && w->command->busy; }

// Step 0 means the command has not yet begun to collect text, and its keys still take the normal
// road. With strokeOnly the one-line text command does not count. A true answer also guarantees
// that w and w->command exist.
bool collectingText(const Workspace* w, bool strokeOnly)
{
    if (!w || !w->command || w->command->step == 0)
        return false;
    int id = w->command->commandId;
    return id == kCmdAddText || id == kCmdChangeText || (!strokeOnly && id == kCmdLineText);
}

// Relies on the four arrow key codes being consecutive, from left to down.
bool isArrowKey(UiWParam key) { return key >= kVkLeft && key <= kVkDown; }

void routeInput(Workspace* w, uint32_t message, UiWParam wParam)
{
    services().routeInput(w, message, wParam);
}

UiResult onSize(UiWindow* window, UiWParam wParam, UiLParam lParam, Workspace* w)
{
    // A minimised window has no useful client size, so the view and the bars keep their last
    // layout. Otherwise the view takes the new size first, and then the tool bar, status bar and
    // layer bar are placed.
    if (wParam != kSizeMinimized && w) {
        w->window->sizeChanged = 1;
        w->settings->viewNeedsRepaint = 1;
        View_OnResize(w, static_cast<int32_t>(Ui_ParamLow(lParam)), static_cast<int32_t>(Ui_ParamHigh(lParam)));
        Tb_Place(w, Tb_Frame(w));
        Sb_Layout(w, Sb_Window(w));
        LyrBar_Place(w);
    }
    return Ui_DefWindowProc(window, kWmSize, wParam, lParam);
}

UiResult onPaint(UiWindow* window, Workspace* w)
{
    if (w) {
        View_Paint(w);
        // Follows the view's paint so that the bars show the view just drawn, including changes
        // made by zoom commands that know nothing of the bars.
        App_UpdateViewScroll(w);
        if (UiWindow* panner = Pan_Window(w))
            Pan_Paint(panner);
    }
    return Ui_DefWindowProc(window, kWmPaint, 0, 0);
}

// The first matching case takes the key: a running macro, then text entry, then the arrows, and
// last the command router. During a macro only Esc has an effect, and during text entry no key
// reaches the router, so typed letters cannot start commands.
UiResult onKeyDown(UiWindow* window, UiWParam key, UiLParam lParam, Workspace* w)
{
    if (macroRuns(w)) {
        if (key == kVkEscape)
            services().requestMacroInterrupt(w);
        return Ui_DefWindowProc(window, kWmKeyDown, key, lParam);
    }
    if (collectingText(w, false))
        return Ui_DefWindowProc(window, kWmKeyDown, key, lParam);
    ShellState* s = w ? &app_shell::Of(w) : nullptr;
    if (isArrowKey(key)) {
        App_MoveCursorByArrowKey(w, static_cast<uint32_t>(key));
        // Raised after the move, so the first arrow press after a key-up is handled with the count
        // at 1, the first repeat with 2, and so on.
        if (s)
            ++s->arrowRepeat;
        return Ui_DefWindowProc(window, kWmKeyDown, key, lParam);
    }
    if (s)
        s->arrowRepeat = 1;
    routeInput(w, kWmKeyDown, key);
    return 0;
}

UiResult onKeyUp(UiWindow* window, UiWParam key, UiLParam lParam, Workspace* w)
{
    // The repeat count is reset before the other tests, so a release during text entry or a macro
    // ends the run of arrow repeats too.
    if (ShellState* s = app_shell::Find(w))
        s->arrowRepeat = 1;
    if (collectingText(w, false))
        return Ui_DefWindowProc(window, kWmKeyUp, key, lParam);
    if (!macroRuns(w))
        routeInput(w, kWmKeyUp, key);
    return 0;
}

UiResult onChar(UiWindow* window, UiWParam character, UiLParam lParam, Workspace* w)
{
    // Uses the same test as onKeyDown, so a character is collected exactly when its key was
    // withheld from the router.
    if (collectingText(w, false))
        services().textEntryChar(w, w->command->commandId, static_cast<uint32_t>(character));
    return Ui_DefWindowProc(window, kWmChar, character, lParam);
}

void closeModeless(Workspace* w, UiLParam lParam)
{
    // The poster passes the dialog's window pointer as the message's lParam.
    auto* dialog = reinterpret_cast<UiWindow*>(lParam);
    services().destroyModeless(w, dialog);
}

// The private commands run even while a macro plays, and return without reaching the router. The
// banner command is the exception: it breaks out of the switch and is then routed like a menu
// command, provided no macro runs.
UiResult onCommand(UiWindow* window, UiWParam wParam, UiLParam lParam, Workspace* w)
{
    int id = static_cast<int>(Ui_ParamLow(wParam));
    switch (id) {
    case kAppCmdAutosave:
        App_AutosaveNow(w);
        // Cleared only after the save attempt has returned, so the autosave tick does not post a
        // second request while this one is being handled.
        if (ShellState* s = app_shell::Find(w))
            s->autosavePending = 0;
        return Ui_DefWindowProc(window, kWmCommand, wParam, lParam);
    case kAppCmdCloseModeless:
        closeModeless(w, lParam);
        return Ui_DefWindowProc(window, kWmCommand, wParam, lParam);
    case kAppCmdPlayMacro:
        services().runMacroRequest(w);
        return Ui_DefWindowProc(window, kWmCommand, wParam, lParam);
    case kAppCmdOpenFile:
        App_OpenCommandLineFile(window);
        return Ui_DefWindowProc(window, kWmCommand, wParam, lParam);
    case kAppCmdRender:
        // The render request lives in the run record of this window; without a record nothing is
        // rendered.
        if (AppRun* run = app_state::RunOf(window))
            App_RunRenderRequest(w, &run->commandLine.render);
        return Ui_DefWindowProc(window, kWmCommand, wParam, lParam);
    case kAppCmdBanner:
        Banner_Show(window, nullptr);
        break;
    default:
        break;
    }
    if (!macroRuns(w))
        routeInput(w, kWmCommand, wParam);
    return 0;
}

UiResult onSysCommand(UiWindow* window, UiWParam wParam, UiLParam lParam, Workspace* w)
{
    // Windows uses the low four bits of a system command itself, so they are masked off before the
    // comparison. When CloseRequest refuses, the message stops here and the default procedure
    // never gets to close the window.
    if ((wParam & 0xFFF0u) == kScClose && !app_close::CloseRequest(w))
        return 1;
    return Ui_DefWindowProc(window, kWmSysCommand, wParam, lParam);
}

// A button's point is where the pick happens: the cursor first follows it as a mouse move would,
// since the move to that point may reach the window only after the button.
UiResult onButton(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam, Workspace* w, bool down)
{
    if (macroRuns(w))
        return 0;
    // The low word of wParam holds the button and key flags, which is the form App_OnMouseMove
    // expects.
    App_OnMouseMove(window, Ui_ParamX(lParam), Ui_ParamY(lParam), static_cast<uint32_t>(wParam & 0xFFFFu));
    routeInput(w, message, wParam);
    return down ? Ui_DefWindowProc(window, message, wParam, lParam) : 0;
}

// The wheel's point is on the screen; the cursor first follows it as a mouse move would.
UiResult onWheel(UiWindow* window, UiWParam wParam, UiLParam lParam, Workspace* w)
{
    if (macroRuns(w))
        return 0;
    UiPoint at {Ui_ParamX(lParam), Ui_ParamY(lParam)};
    Ui_ScreenToClient(window, &at);
    // Only the low word carries key flags; the high word is the wheel's turn, which the router
    // gets with the whole wParam.
    App_OnMouseMove(window, at.x, at.y, static_cast<uint32_t>(wParam & 0xFFFFu));
    routeInput(w, kWmMouseWheel, wParam);
    return 0;
}

UiResult onCreate(UiWindow* window)
{
    // With no callback given, each tick arrives as kWmTimer and is handled through App_OnTimer.
    Ui_SetTimer(window, kAppAutosaveTimer, kAppAutosavePeriodMs, nullptr);
    // A new main window starts with F1 up, whatever a window before it last saw.
    app_state::MsgFilter() = AppMsgFilter {Ui_InstallMsgFilter(App_MsgFilterHook), 0};
    return 0;
}

} // namespace

// Finds the workspace once and hands each message to its handler. The workspace is null when the
// window belongs to none, which is why handlers such as onSize and onPaint test it. Only the low
// 16 bits of the message select the case.
UiResult App_MainWndProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    Workspace* w = App_WorkspaceOfWindow(window);
    switch (message & 0xFFFFu) {
    case kWmCreate:
        return onCreate(window);
    case kWmDestroy:
        app_close::Destroy(window, w);
        return 0;
    case kWmSize:
        return onSize(window, wParam, lParam, w);
    case kWmPaint:
        return onPaint(window, w);
    case kWmKeyDown:
        return onKeyDown(window, wParam, lParam, w);
    case kWmKeyUp:
        return onKeyUp(window, wParam, lParam, w);
    case kWmChar:
        return onChar(window, wParam, lParam, w);
    case kWmCommand:
        return onCommand(window, wParam, lParam, w);
    case kWmSysCommand:
        return onSysCommand(window, wParam, lParam, w);
    case kWmTimer:
        // Timers other than the autosave timer go on to the default procedure.
        return App_OnTimer(window, wParam, w) ? 0 : Ui_DefWindowProc(window, message, wParam, lParam);
    case kWmInitMenuPopup:
        return App_OnInitMenuPopup(window, wParam, static_cast<int>(Ui_ParamLow(lParam)),
                                   static_cast<int>(Ui_ParamHigh(lParam)));
    case kWmMouseMove:
        // A middle drag pans first; the cursor then follows the mouse onto the same design point.
        if (!macroRuns(w))
            App_ViewMiddleMove(w, Ui_ParamX(lParam), Ui_ParamY(lParam), static_cast<uint32_t>(wParam));
        App_OnMouseMove(window, Ui_ParamX(lParam), Ui_ParamY(lParam), static_cast<uint32_t>(wParam));
        return 0;
    case kWmMouseWheel:
        return onWheel(window, wParam, lParam, w);
    case kWmHScroll:
    case kWmVScroll:
        // The low word is the scroll code and the high word the thumb position, read as a signed
        // 16-bit number. It tops out at 32767, so the bars' limit of 30000 units always fits.
        if (!macroRuns(w))
            App_OnViewScroll(w, (message & 0xFFFFu) == kWmHScroll ? kSbHorz : kSbVert,
                             static_cast<int>(Ui_ParamLow(wParam)), static_cast<int16_t>(Ui_ParamHigh(wParam)));
        return 0;
    case kWmMButtonDown:
        // Whether this press will become a pan or stay a click is not known yet, so it is noted
        // for panning and also routed as an ordinary button press.
        if (!macroRuns(w))
            App_ViewMiddlePress(w, Ui_ParamX(lParam), Ui_ParamY(lParam));
        return onButton(window, message, wParam, lParam, w, true);
    case kWmLButtonDown:
    case kWmRButtonDown:
        return onButton(window, message, wParam, lParam, w, true);
    case kWmMButtonUp:
        // A middle press that panned is no click: the router hears it was given up.
        if (!macroRuns(w) && App_ViewMiddleRelease(w)) {
            routeInput(w, kWmCaptureChanged, 0);
            return 0;
        }
        return onButton(window, message, wParam, lParam, w, false);
    case kWmLButtonUp:
    case kWmRButtonUp:
        return onButton(window, message, wParam, lParam, w, false);
    default:
        return Ui_DefWindowProc(window, message, wParam, lParam);
    }
}
