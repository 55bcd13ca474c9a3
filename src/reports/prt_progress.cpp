// The print job's progress box "PrintDlgBox" and the abort procedure: while pages are made the
// main window is disabled and only the box takes input; its Cancel drops the job.
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "reports/internal/prt_progress.h"
#include "reports/internal/prt_state.h"

namespace {

// Shows the progress of a print job and lets the user stop it. The job's state holds the abort
// flag and the progress text, and the window's printAbort holds the box. Cancel only raises the
// flag; the job learns of it when Prt_AbortProc returns 0, and that call also handles the waiting
// messages through which the click arrives.
constexpr int kCancelLine = 1000;
constexpr int kProgressLine = 1001;
constexpr int kCancelButton = 1999;

const UiDlgItem kItems[] = {
    {kProgressLine, UiCtlKind::Text, "", 10, 8, 310, 18},
    {kCancelLine, UiCtlKind::Text, "Cancel Printing", 10, 30, 310, 18},
    {kCancelButton, UiCtlKind::Button, "Cancel", 125, 52, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"PrintDlgBox", "", 330, 84, kCancelButton, kItems, int(sizeof kItems / sizeof kItems[0])};

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

UiResult progressProc(UiWindow* dlg, uint32_t message, UiWParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dlg, lParam);
        auto* w = reinterpret_cast<Workspace*>(lParam);
        Ui_CenterWindow(dlg);
        Ui_SetWindowText(dlg, Prt_State(w)->job.documentName.substr(0, 79).c_str());
        return 1;
    }
    // Any command from the box counts as Cancel, without a look at its id. Commands before the
    // workspace is stored are ignored.
    if (message != kWmCommand || !Ui_GetUserData(dlg))
        return 0;
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(dlg));
    Prt_State(w)->job.abort = 1;
    // The main window is enabled before the box goes, so that activation can return to it and not
    // to another program.
    Ui_SetWindowEnabled(mainOf(w), true);
    Ui_DestroyModeless(w, dlg);
    return 1;
}

} // namespace

void Prt_OpenProgress(Workspace* w)
{
    if (!w || !w->window || !mainOf(w))
        return;
    UiWindow* box = Ui_CreateModelessParam(&kTemplate, mainOf(w), progressProc, reinterpret_cast<UiLParam>(w));
    // Stored before the text is set, since Prt_SetProgressText writes to the stored box.
    w->window->printAbort = box;
    if (!box)
        return;
    Prt_SetProgressText(w, Prt_State(w)->job.progressText.c_str());
    // Disabled only once the box exists; otherwise the user would have no window that takes input.
    Ui_SetWindowEnabled(mainOf(w), false);
}

void Prt_SetProgressText(Workspace* w, const char* text)
{
    PrtState* s = Prt_State(w);
    if (!s)
        return;
    // Kept even without a box, so a box opened later starts with the current text.
    s->job.progressText = std::string(text ? text : "").substr(0, 179);
    if (w->window && w->window->printAbort)
        Ui_SetDlgItemText(w->window->printAbort, kProgressLine, s->job.progressText.c_str());
}

int Prt_AbortProc(Workspace* w)
{
    PrtState* s = Prt_State(w);
    if (!s)
        return 1;
    UiMsg m{};
    // Tested again after each message, because a dispatched click may have raised the flag and
    // destroyed the box.
    while (!s->job.abort && w->window && w->window->printAbort && Ui_PeekMessage(&m, nullptr, 0, 0, kPmRemove)) {
        // Messages the box takes as dialog input must not be dispatched a second time.
        if (!Ui_ModelessIsDialogMessage(&m)) {
            Ui_TranslateMessage(&m);
            Ui_DispatchMessage(&m);
        }
    }
    return s->job.abort ? 0 : 1;
}

// The normal end of a job: the abort flag is left alone.
void Prt_CloseProgress(Workspace* w)
{
    PrtState* s = Prt_State(w);
    if (!s || !w->window || !w->window->printAbort)
        return;
    Prt_SetProgressText(w, "");
    Ui_SetDlgItemText(w->window->printAbort, kCancelLine, Msg_GetText(kMsgPlot, 2));
    Ui_SetWindowEnabled(mainOf(w), true);
    Ui_DestroyModeless(w, w->window->printAbort);
}
