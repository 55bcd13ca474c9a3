// Analysis > DRC ("util_drc@", command 1020): the setup dialog, the window pick, the recorded run
// and the results bar.
#include <algorithm>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_bar.h"
#include "drc/drc_check.h"
#include "drc/drc_dlg.h"
#include "drc/drc_nav.h"
#include "edit/edit_services.h"
#include "edit/select/edit_select.h"
#include "model/drc_data.h"
#include "model/drc_pass.h"
#include "picking/cur_cursor.h"
#include "platform/os/os_path.h"

namespace {

constexpr int32_t kCmdDrc = 1020;
constexpr int kModule = 358;
constexpr uint8_t kWindowSelection = 128;
constexpr int32_t kBoxBand = 2;

void prompt(Workspace* w, int n) { Edit_Services().showPrompt(w, Msg_GetText(kModule, n)); }

void startWindowPick(Workspace* w)
{
    w->view->cursorMode = kWindowSelection;
    Cur_SelectGlyph(w);
}

// Leaves the command in one of two states: waiting for the first corner at step 0, or already done
// because the dialog returned something other than 1. A played macro skips the dialog and the
// cursor change and goes straight to waiting.
void start(Workspace* w, DrcBrowseState* b)
{
    Ui_CloseResultPanels(w);
    w->command->done = 0;
    if (DrcSettings* s = DrcData_Settings(w)) {
        s->cancelled = 0;
        s->asked = 0;
        // The dialog edits the default pass of a design without one; a played macro's rule
        // statements set the same pass, so it is made here in both modes.
        if (s->passes.empty())
            DrcData_CreateDefaultPass(w);
    }
    DrcNav_ClearCurrent(w);
    EditSel_ClearCurrent(w, 1);
    b->cursorChanged = false;
    if (w->interactive) {
        if (DrcDlg_Run(w) == 1) {
            // The saved mode is valid while cursorChanged is set. The tail of drcCommand puts it
            // back once done is set, whichever event finished the command.
            b->savedCursorMode = w->view->cursorMode;
            b->cursorChanged = true;
            startWindowPick(w);
        } else {
            w->command->done = 1;
        }
    }
    w->command->point1 = WsXY{0, 0};
    w->command->point2 = w->command->point1;
    w->command->step = 0;
}

// The first corner anchors the rubber band and moves to step 1; the second closes the window and
// begins the run.
void point(Workspace* w, int32_t x, int32_t y)
{
    WsCommandState* c = w->command;
    if (c->step == 0) {
        c->point1 = WsXY{x, y};
        const GeomPoint anchor{x, y};
        Cur_SetRubberBand(w, &anchor, nullptr, kBoxBand);
        c->step = 1;
        return;
    }
    // A window without width or height is refused: (100,50) and (100,900) share x. Interactively
    // the step stays 1 and the first corner is kept, so another second corner can be picked; a
    // macro ends the command instead of waiting on a message box.
    if (x == c->point1.x || y == c->point1.y) {
        if (!w->interactive)
            c->done = 1;
        else
            Ui_WarningBox(w, Msg_GetText(kModule, 21), Msg_GetText(kModule, 2));
        return;
    }
    c->point2 = WsXY{x, y};
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    prompt(w, 4);
    // The corners may come in either order: (500,100) then (200,400) gives xmin 200, ymax 400,
    // xmax 500, ymin 100.
    const Box window{.xmin = std::min(c->point1.x, x),
                     .ymax = std::max(c->point1.y, y),
                     .xmax = std::max(c->point1.x, x),
                     .ymin = std::min(c->point1.y, y)};
    char name[kPathMax] = "";
    Path_GetFileName(w->fileNames[w->editorMode < kEditorCount ? w->editorMode : 0], name);
    // The report opens in both modes: a played macro carries the run's operations itself, and its
    // end statement closes the report into the error file.
    DrcRun_Begin(w, window, name);
    if (w->interactive) {
        DrcRun_IssueOperations(w);
        Cmd_SendEvent(w, c->point1.x, c->point1.y, kCmdEventEnd);
    }
}

void drcCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    DrcBrowseState* b = DrcBar_State(w);
    if (!b || !w->command || !w->view)
        return;
    // Paired with Cur_Show at the end, so the cases must break rather than return. The early
    // return above comes before the hide.
    Cur_Hide(w);
    WsCommandState* c = w->command;
    switch (event) {
    case kCmdEventStart: start(w, b); break;
    case kCmdEventPoint: point(w, x, y); break;
    case kCmdEventEnd:
        DrcRun_End(w);
        c->done = 1;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        DrcBar_Show(w);
        break;
    case kCmdEventBack:
        // Before the first corner, back leaves the command; after it, back drops just that corner.
        if (c->step == 0) {
            c->done = 1;
        } else {
            c->step = 0;
            Cur_SetRubberBand(w, nullptr, nullptr, 0);
        }
        break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    // Suspend removed the band but kept step and point1, so the band can be drawn again from the
    // same corner.
    case kCmdEventResume:
        startWindowPick(w);
        if (c->step == 1) {
            const GeomPoint anchor{c->point1.x, c->point1.y};
            Cur_SetRubberBand(w, &anchor, nullptr, kBoxBand);
        }
        break;
    default: break;
    }
    if (!c->done && event != kCmdEventSuspend) {
        prompt(w, c->step == 0 ? 5 : 6);
    } else if (c->done && b->cursorChanged) {
        // Clearing the flag makes this restore happen once per changed cursor.
        w->view->cursorMode = b->savedCursorMode;
        b->cursorChanged = false;
        Cur_SelectGlyph(w);
    }
    Cur_Show(w);
}

} // namespace

void DrcCommand_Register() { Cmd_RegisterInteractive(kCmdDrc, drcCommand); }
