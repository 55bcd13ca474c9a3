// The small dialogs of the registry: the input box, the macro-suspended dialog and the
// graphics-off indicator.
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_services.h"
#include "dialogs/dlg_support.h"
#include "dialogs/internal/dlg_templates.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs three small dialogs from static templates. The input box is modal: its state lives on the
// caller's stack, reaches the procedure through the init parameter and user data, and brings the
// typed text back. The suspend dialog is modeless, yet its caller waits in a private message loop
// until the procedure sets a flag in the shared state. The graphics-off indicator outlives the
// call that shows it, so the workspace holds its window and loses the pointer when it closes. Both
// dialogs with a caller's text fit themselves to it before they are centred.
constexpr int kInputSize = 512;

constexpr UiDlgItem kInputItems[] = {
    {kInputIcon, UiCtlKind::Picture, "", 12, 12, 32, 32, kUiDlgHidden, 0},
    {kInputPrompt, UiCtlKind::Text, "text", 56, 12, 264, 16, 0, 0},
    {kInputEdit, UiCtlKind::Edit, "", 56, 40, 264, 22, kUiDlgTabStop | kUiDlgBorder, kInputSize},
    {kIdOk, UiCtlKind::Button, "OK", 140, 72, 60, 23, kUiDlgTabStop, 0},
};
// The last value is the number of rows in kInputItems. The build loop goes by it, so a row added
// above needs it raised as well.
const UiDlgTemplate kInputTemplate {"INPUT_DLG", "INPUT", 330, 104, kIdOk, kInputItems, 4};

constexpr UiDlgItem kSuspendItems[] = {
    {kSuspendText, UiCtlKind::Text, "", 10, 10, 190, 16, 0, 0},
    {kSuspendResume, UiCtlKind::Button, "Resume", 20, 36, 75, 23, kUiDlgTabStop, 0},
    {kSuspendEnd, UiCtlKind::Button, "End Macro", 115, 36, 75, 23, kUiDlgTabStop, 0},
};
const UiDlgTemplate kSuspendTemplate {"SuspendDlg", "Macro suspended...", 210, 64, kSuspendResume, kSuspendItems, 3};

constexpr UiDlgItem kGroffItems[] = {
    {3000, UiCtlKind::Text, "G key toggles", 4, 2, 88, 16, 0, 0},
};
const UiDlgTemplate kGroffTemplate {"GroffDlgBox", "Graphics Off", 96, 22, 0, kGroffItems, 1};

// Lives on the stack of Ui_InputBox while the modal loop runs. The result starts empty and is
// filled on OK, so a cancelled box yields an empty text.
struct InputState {
    Workspace* w;
    const char* prompt;
    char result[kInputSize];
};

// The answer is 1 to resume and 0 to end the macro. It starts at 0, which is also what the caller
// gets when the dialog cannot be created.
struct SuspendState {
    const char* message = "";
    bool done = false;
    int answer = 0;
};

// A non-null result also proves that w and w->window are set; the indicator functions below rely
// on that before they use w->window.
UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

UiRect ctlRect(UiWindow* dialog, int id)
{
    UiRect r {};
    Ui_GetCtlRect(dialog, id, &r);
    return r;
}

void moveBy(UiWindow* dialog, int id, int32_t dx, int32_t dy)
{
    UiRect r = ctlRect(dialog, id);
    Ui_MoveWindow(Ui_GetDlgItem(dialog, id), r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, false);
}

// The top left corner stays where it is, so a grown dialog is off centre until Ui_CenterWindow
// runs.
void growDialog(UiWindow* dialog, int32_t dx, int32_t dy)
{
    UiRect outer {};
    Ui_GetWindowRect(dialog, &outer);
    Ui_MoveWindow(dialog, outer.left, outer.top, outer.right - outer.left + dx, outer.bottom - outer.top + dy, false);
}

// Measures in the control's own DC. Without a DC the size stays zero, and the callers then find
// nothing to grow.
UiRect measureIn(UiWindow* dialog, int id, const char* text)
{
    UiRect size {};
    UiWindow* control = Ui_GetDlgItem(dialog, id);
    if (GdiDC* dc = Gdi_GetDC(control)) {
        Ui_MeasureText(dc, text, &size);
        Gdi_ReleaseDC(control, dc);
    }
    return size;
}

// The prompt control takes the measured size; what it grows below or beyond the edit field
// moves the field and OK down and widens the box.
void fitInput(UiWindow* dialog, const char* prompt)
{
    UiRect p = ctlRect(dialog, kInputPrompt);
    UiRect size = measureIn(dialog, kInputPrompt, prompt);
    // For a prompt control 16 high and a text measuring 48, taller is 32: the icon drops 16 to
    // stay level with the middle of the text, the field and OK drop 32, and the box gains 32.
    int32_t taller = size.bottom - (p.bottom - p.top);
    Ui_MoveWindow(Ui_GetDlgItem(dialog, kInputPrompt), p.left, p.top, size.right, size.bottom, false);
    if (taller > 0) {
        moveBy(dialog, kInputIcon, 0, taller / 2);
        moveBy(dialog, kInputEdit, 0, taller);
        moveBy(dialog, kIdOk, 0, taller);
        growDialog(dialog, 0, taller);
    }
    // Read after the vertical move, because the widening below places the field again with this
    // top.
    UiRect edit = ctlRect(dialog, kInputEdit);
    // For a prompt starting at 56 and a text 300 wide, the text ends at 356; with the field ending
    // at 320, both the box and the field gain 36.
    int32_t wider = p.left + size.right - edit.right;
    if (wider > 0) {
        growDialog(dialog, wider, 0);
        Ui_MoveWindow(Ui_GetDlgItem(dialog, kInputEdit), edit.left, edit.top, edit.right - edit.left + wider,
                      edit.bottom - edit.top, false);
        UiRect ok = ctlRect(dialog, kIdOk);
        UiRect client {};
        // The client area is read after the box has grown, so OK is centred in the new width. A
        // box that was not widened leaves OK at its template x.
        Ui_GetClientRect(dialog, &client);
        Ui_MoveWindow(Ui_GetDlgItem(dialog, kIdOk), (client.right - (ok.right - ok.left)) / 2, ok.top,
                      ok.right - ok.left, ok.bottom - ok.top, false);
    }
}

// At kWmInitDialog the state is in lParam, since user data is only stored by that same message;
// later messages fetch it from there.
UiResult inputProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* s = reinterpret_cast<InputState*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Ui_ShowDlgItem(dialog, kInputIcon, false);
        // Fitting comes before centring, because centring works from the final size.
        fitInput(dialog, s->prompt);
        Ui_CenterWindow(dialog);
        Ui_SetDlgItemText(dialog, kInputEdit, "");
        Ui_SetDlgItemText(dialog, kInputPrompt, s->prompt);
        Ui_SetFocus(Ui_GetDlgItem(dialog, kInputEdit));
        Ui_SendDlgItem(dialog, kInputEdit, kEmLimitText, kInputSize, 0);
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kIdOk) {
        // The field must be read before the dialog ends, while its control still exists.
        Ui_GetDlgItemText(dialog, kInputEdit, s->result, kInputSize);
        Ui_EndDialog(dialog, 1);
        return 1;
    }
    // Cancel also asks the shell to interrupt the macro. The field is not read, so the result
    // stays empty.
    if (id == kIdCancel) {
        Ui_DialogShell().requestMacroInterrupt(s->w);
        Ui_EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}

// The message grows the dialog by what it needs beyond the text control (never shrinking); a
// message of more than one line gets one line more.
void fitSuspend(UiWindow* dialog, const char* message)
{
    if (!message || !*message)
        return;
    UiRect t = ctlRect(dialog, kSuspendText);
    UiRect size = measureIn(dialog, kSuspendText, message);
    // A sample line gives the height of one line in this control. If that is 16, a two-line
    // message of 32 becomes 48, and a 16-high text control grows by 32.
    UiRect one = measureIn(dialog, kSuspendText, "One Line");
    if (size.bottom > one.bottom)
        size.bottom += one.bottom;
    int32_t dx = size.right - (t.right - t.left);
    int32_t dy = size.bottom - (t.bottom - t.top);
    dx = dx > 0 ? dx : 0;
    dy = dy > 0 ? dy : 0;
    growDialog(dialog, dx, dy);
    Ui_MoveWindow(Ui_GetDlgItem(dialog, kSuspendText), t.left, t.top, t.right - t.left + dx, t.bottom - t.top + dy,
                  false);
    UiRect a = ctlRect(dialog, kSuspendResume);
    UiRect b = ctlRect(dialog, kSuspendEnd);
    UiRect client {};
    Ui_GetClientRect(dialog, &client);
    // The two buttons move as one group and keep their gap. Spanning 20 to 190 in a client area
    // 270 wide, they shift by (270 - 170) / 2 - 20 = 30.
    int32_t shift = (client.right - (b.right - a.left)) / 2 - a.left;
    moveBy(dialog, kSuspendResume, shift, dy);
    moveBy(dialog, kSuspendEnd, shift, dy);
}

// The dialog's wait comes with kWmInitDialog and stays in the dialog's user data.
UiResult suspendProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* s = reinterpret_cast<SuspendState*>(lParam);
        Ui_SetUserData(dialog, lParam);
        if (!s)
            return 1;
        fitSuspend(dialog, s->message);
        Ui_SetDlgItemText(dialog, kSuspendText, s->message);
        Ui_CenterWindow(dialog);
        return 1;
    }
    auto* s = reinterpret_cast<SuspendState*>(Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    // Cancel counts as handled but sets no answer, so the dialog stays open until one of the two
    // buttons is chosen.
    if (id != kSuspendResume && id != kSuspendEnd)
        return id == kIdCancel ? 1 : 0;
    // Only the shared state changes here. The loop sees done on its next pass, and Ui_SuspendMacro
    // then destroys the dialog.
    s->answer = id == kSuspendResume ? 1 : 0;
    s->done = true;
    return 1;
}

void dispatch(Workspace* w, UiMsg* msg)
{
    Ui_DialogShell().dispatchMessage(w, msg);
}

// The suspend dialog's own loop. A quit request ends the wait and goes back on the queue for
// the outer loop (the program is ending, so the macro ends too). Headless, when nothing can
// arrive any more and no answer was queued, the macro resumes.
void runSuspendLoop(Workspace* w, SuspendState* s)
{
    UiMsg msg {};
    while (!s->done) {
        if (Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            if (msg.message == kWmQuit) {
                // The exit code travels in wParam and is posted again unchanged.
                Ui_PostQuitMessage(static_cast<int>(msg.wParam));
                s->answer = 0;
                return;
            }
            dispatch(w, &msg);
        } else if (!Ui_WaitMessage() && !s->done) {
            std::fprintf(stderr, "[dialog SuspendDlg] not answered: resumed\n");
            s->answer = 1;
            return;
        }
    }
}

// The workspace is stored in user data only after creation has returned, so messages that arrive
// during creation cannot count on it.
UiResult groffProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam)
{
    Workspace* w = reinterpret_cast<Workspace*>(Ui_GetUserData(dialog));
    if (message == kWmInitDialog)
        return 1;
    if (message != kWmCommand)
        return 0;
    if (Ui_ParamLow(wParam) == static_cast<uint32_t>(kIdCancel) && w && w->window) {
        // Cleared before the window goes, so that Ui_ShowGraphicsOff can make a new indicator and
        // Ui_HideGraphicsOff does not touch a closing one.
        w->window->graphicsOffIndicator = nullptr;
        if (Ui_RegisterTemporary(dialog, groffProc))
            Ui_PostCloseModeless(w, dialog);
        else
            Ui_DestroyWindow(dialog);
    }
    return 1;
}

// Client rectangles start at 0, so right is the width. A window that does not exist counts as 0
// and takes no room in the placement.
int32_t clientWidth(UiWindow* window)
{
    UiRect r {};
    return Ui_IsWindow(window) && Ui_GetClientRect(window, &r) ? r.right : 0;
}

int32_t clientHeight(UiWindow* window)
{
    UiRect r {};
    return Ui_IsWindow(window) && Ui_GetClientRect(window, &r) ? r.bottom : 0;
}

} // namespace

// The result buffer must hold kInputSize characters. It is written on cancel too, then with an
// empty text; any answer other than 1 is reported as 0.
int Ui_InputBox(Workspace* w, const char* prompt, char* result)
{
    InputState s {w, prompt ? prompt : "", {}};
    UiResult answer = Ui_DialogBoxParam(&kInputTemplate, mainOf(w), inputProc, reinterpret_cast<UiLParam>(&s));
    if (result)
        std::snprintf(result, kInputSize, "%s", s.result);
    return answer == 1 ? 1 : 0;
}

// Returns only when the wait is over. The dialog holds a pointer to the local state, so it has to
// be destroyed before this function returns.
int Ui_SuspendMacro(Workspace* w, const char* message)
{
    SuspendState s;
    s.message = message ? message : "";
    UiWindow* dialog =
        Ui_CreateModelessParam(&kSuspendTemplate, mainOf(w), suspendProc, reinterpret_cast<UiLParam>(&s));
    if (dialog) {
        runSuspendLoop(w, &s);
        Ui_DestroyModeless(w, dialog);
    }
    return s.answer;
}

// The dialog is recognised by its procedure, so another modeless dialog using suspendProc would
// count as well.
int Ui_IsMacroSuspended() { return Ui_ModelessOpenWith(suspendProc) > 0 ? 1 : 0; }

void Ui_ShowGraphicsOff(Workspace* w)
{
    UiWindow* main = mainOf(w);
    if (!main || w->window->graphicsOffIndicator)
        return;
    UiWindow* dialog = Ui_CreateDialogFrom(&kGroffTemplate, main, groffProc, 0);
    if (dialog) {
        Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(w));
        // The indicator sits right of the layer bar and info box and below the tool bar: widths of
        // 60 and 40 give x = 100.
        int32_t x = clientWidth(w->window->layerBar) + clientWidth(w->window->infoBox);
        int32_t y = clientHeight(w->window->toolBar);
        UiRect outer {};
        Ui_GetWindowRect(dialog, &outer);
        Ui_ToScreenIfPopup(w, dialog, &x, &y);
        Ui_MoveWindow(dialog, x, y, outer.right - outer.left, outer.bottom - outer.top, false);
        Ui_ShowWindow(dialog, kSwShow);
        Ui_BringToTop(dialog);
        w->window->graphicsOffIndicator = dialog;
    }
    // The focus goes back to the main window even if the indicator could not be created.
    Ui_SetFocus(main);
}

void Ui_HideGraphicsOff(Workspace* w)
{
    if (!mainOf(w))
        return;
    if (UiWindow* dialog = w->window->graphicsOffIndicator) {
        // Taken off the modeless list while the window still exists, then destroyed, then
        // forgotten by the workspace.
        Ui_UnregisterModeless(dialog, nullptr);
        Ui_DestroyWindow(dialog);
        w->window->graphicsOffIndicator = nullptr;
    }
    Ui_SetFocus(mainOf(w));
}

namespace dlg_tpl {

const UiDlgTemplate& input() { return kInputTemplate; }
const UiDlgTemplate& suspend() { return kSuspendTemplate; }
const UiDlgTemplate& graphicsOff() { return kGroffTemplate; }

} // namespace dlg_tpl
