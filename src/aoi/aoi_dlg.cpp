// "Define job": the hub of the job set-up.
#include "aoi/aoi_dlg.h"

#include <cstdio>
#include <string>

#include "aoi/aoi_batch.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_copydlg.h"
#include "aoi/aoi_jobfile.h"
#include "aoi/aoi_layerdlg.h"
#include "aoi/aoi_outdlg.h"
#include "aoi/aoi_report.h"
#include "aoi/aoi_pref.h"
#include "aoi/internal/aoi_dlg_proc.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_zones.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "model/steprpt.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Shows the steps of preparing a job as buttons and runs the dialog behind the one pressed. What
// was visited is kept in the flow's visits, not in the window, so the boxes can be restored when
// the dialog is opened again. Steps that need picking in the design set the interactive state and
// end the dialog; a later AoiDlg_JobSetup with openLayerSetupFirst returns to the layer set-up.
// Output and Close both pass through the exit dialog, whose choice afterExit carries out.
constexpr int kOutputModule = 631;
// Counts the closing zero: the edit field takes 79 characters and the buffer in keepDescription
// holds 80.
constexpr int kDescriptionLimit = 80;

// The "visited" boxes are disabled, so the user cannot tick them; the handlers do. The doubled
// ampersand shows as a single one.
constexpr UiDlgItem kJobItems[] = {
    {0, UiCtlKind::Text, "Job name:", 10, 10, 70, 18, 0, 0},
    {kAoiJobName, UiCtlKind::Text, "", 80, 10, 150, 18, 0, 0},
    {kAoiJobGroup, UiCtlKind::Group, "", 8, 32, 226, 246, 0, 0},
    {kAoiJobBoard, UiCtlKind::Button, "Board setup", 20, 46, 120, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiJobBoardSeen, UiCtlKind::Check, "visited", 150, 50, 76, 20, kUiDlgDisabled, 0},
    {kAoiJobSr, UiCtlKind::Button, "S&&R setup", 20, 84, 120, 26, kUiDlgTabStop, 0},
    {kAoiJobSrSeen, UiCtlKind::Check, "visited", 150, 88, 76, 20, kUiDlgDisabled, 0},
    {kAoiJobLayers, UiCtlKind::Button, "Layer setup", 20, 122, 120, 26, kUiDlgTabStop, 0},
    {kAoiJobLayersSeen, UiCtlKind::Check, "visited", 150, 126, 76, 20, kUiDlgDisabled, 0},
    {kAoiJobCopy, UiCtlKind::Button, "Copy setup", 20, 160, 120, 26, kUiDlgTabStop, 0},
    {kAoiJobCopySeen, UiCtlKind::Check, "visited", 150, 164, 76, 20, kUiDlgDisabled, 0},
    {kAoiJobReport, UiCtlKind::Button, "Report", 20, 198, 120, 26, kUiDlgTabStop, 0},
    {kAoiJobReportSeen, UiCtlKind::Check, "visited", 150, 202, 76, 20, kUiDlgDisabled, 0},
    {kAoiJobOutput, UiCtlKind::Button, "Output", 20, 236, 120, 26, kUiDlgTabStop, 0},
    {kAoiJobOutputSeen, UiCtlKind::Check, "visited", 150, 240, 76, 20, kUiDlgDisabled, 0},
    {0, UiCtlKind::Text, "Job description:", 10, 288, 200, 18, 0, 0},
    {kAoiJobDescription, UiCtlKind::Edit, "", 10, 308, 224, 22, kUiDlgTabStop | kUiDlgBorder, kDescriptionLimit - 1},
    {kAoiJobClose, UiCtlKind::Button, "Close", 80, 342, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
};
const UiDlgTemplate kJobTemplate {"job_setup", "Define job", 242, 378, kAoiJobClose, kJobItems,
                                  static_cast<int>(sizeof kJobItems / sizeof kJobItems[0])};

Workspace* workspaceOf(UiWindow* d) { return reinterpret_cast<Workspace*>(Ui_GetUserData(d)); }
// Relies on AoiDlg_JobSetup having refused to open the dialog without a flow.
AoiCtx* ctxOf(UiWindow* d) { return &AoiFlow_Of(workspaceOf(d))->ctx; }

// Called when the field loses the focus and again by Output and Close, so that text still being
// typed is kept. If the field cannot be read the stored description stays.
void keepDescription(UiWindow* d)
{
    AoiJob* job = ctxOf(d)->job;
    char text[kDescriptionLimit] = {};
    if (job && Ui_GetDlgItemText(d, kAoiJobDescription, text, sizeof text) >= 0)
        AoiStr_Copy(job->description, text);
}

// The layer set-up; a picking mode chosen there ends this dialog too.
void openLayerSetup(UiWindow* d, int keepCurrent)
{
    Workspace* w = workspaceOf(d);
    AoiCtx* ctx = ctxOf(d);
    // selectedLayer is an index into the job's list, while the layer dialog is given the layer's
    // number; the index itself is passed only when no layer is found there.
    const AoiLayerSetup* layer = ctx->job ? AoiJob_LayerByIndex(ctx->job, ctx->visits.selectedLayer) : nullptr;
    AoiDlg_LayerSetup(w, d, layer ? layer->number : ctx->visits.selectedLayer, keepCurrent);
    if (AoiFlow_State(w) == kAoiStateInteractive)
        Ui_EndDialog(d, 1);
}

void initJob(UiWindow* d)
{
    Workspace* w = workspaceOf(d);
    AoiCtx* ctx = ctxOf(d);
    Ui_CenterWindow(d);
    char name[kAoiTextSize] = {};
    if (ctx->job)
        AoiJob_BaseName(ctx->job, name);
    Ui_SetDlgItemText(d, kAoiJobName, ctx->job ? ctx->job->name : "");
    Ui_SetDlgItemText(d, kAoiJobDescription, ctx->job ? ctx->job->description : "");
    // A design with step and repeat of its own decides: the job takes it over from there, and the
    // button is disabled so that it cannot be defined a second time by hand.
    if (StepRpt_CountUsed(w) && ctx->job && ctx->job->sr) {
        AoiSr_FromDesign(w, ctx->job->sr);
        Ui_EnableDlgItem(d, kAoiJobSr, false);
        Ui_EnableDlgItem(d, kAoiJobSrSeen, false);
    } else {
        Ui_CheckDlgButton(d, kAoiJobSrSeen, ctx->visits.sr);
    }
    Ui_CheckDlgButton(d, kAoiJobLayersSeen, ctx->visits.layers);
    Ui_CheckDlgButton(d, kAoiJobBoardSeen, ctx->visits.board);
    Ui_CheckDlgButton(d, kAoiJobOutputSeen, ctx->visits.output);
    Ui_CheckDlgButton(d, kAoiJobCopySeen, ctx->visits.copy);
    Ui_CheckDlgButton(d, kAoiJobReportSeen, ctx->visits.report);
    // Back from a picking mode: the layer set-up it came from, as it was left.
    if (ctx->visits.layerSetupFirst)
        openLayerSetup(d, 1);
}

int pressBoard(UiWindow* d)
{
    // Marked before the dialog opens, so the step counts as visited even when it is cancelled.
    ctxOf(d)->visits.board = 1;
    Ui_CheckDlgButton(d, kAoiJobBoardSeen, 1);
    AoiDlg_BoardSetup(workspaceOf(d), d);
    return 1;
}

int pressSr(UiWindow* d)
{
    Workspace* w = workspaceOf(d);
    if (!AoiDlg_DefineSr(w, d))
        return 1;
    // Unlike the other steps this one is marked only after OK. The box is not ticked here because
    // the dialog closes at once; initJob shows the mark when it opens again.
    ctxOf(d)->visits.sr = 1;
    AoiFlow_SetState(w, kAoiStateInteractive);
    // Read after the method dialog was answered: mode 5 without pattern automation, 4 with it.
    AoiFlow_SetMode(w, ctxOf(d)->visits.noPatternAutomation ? 5 : 4);
    Ui_EndDialog(d, 1);
    return 1;
}

int pressLayers(UiWindow* d)
{
    ctxOf(d)->visits.layers = 1;
    Ui_CheckDlgButton(d, kAoiJobLayersSeen, 1);
    // No layer chosen leaves the user in this dialog, with the step marked. The 0 tells a fresh
    // choice from the return after picking, where initJob passes 1.
    if (AoiDlg_ChooseLayer(workspaceOf(d), d))
        openLayerSetup(d, 0);
    return 1;
}

int pressStep(UiWindow* d, int id)
{
    AoiVisits& v = ctxOf(d)->visits;
    (id == kAoiJobCopy ? v.copy : v.report) = 1;
    // Copy and Report share this handler, so the id must select both the mark and the dialog to
    // run.
    Ui_CheckDlgButton(d, id == kAoiJobCopy ? kAoiJobCopySeen : kAoiJobReportSeen, 1);
    if (id == kAoiJobReport)
        AoiRpt_ShowDialog(workspaceOf(d), d);
    else
        AoiDlg_CopySetup(workspaceOf(d), d);
    return 1;
}

// The exit dialog's choice after the output (from) or Close.
void afterExit(UiWindow* d, int choice, bool fromOutput)
{
    Workspace* w = workspaceOf(d);
    if (choice == kAoiExitSaveJob)
        AoiDlg_SaveJob(w);
    // Saving and discarding both finish the flow and mark the running command, if there is one, as
    // done.
    if (choice == kAoiExitSaveJob || choice == kAoiExitDiscard) {
        AoiFlow_SetState(w, kAoiStateDone);
        if (w->command)
            w->command->done = 1;
    } else if (choice == kAoiExitRestartJob && fromOutput) {
        // Reached only after Output, when the old dialog has already been ended; the new one
        // therefore gets the flow's owner as its parent. For Close, pressClose handles the restart
        // by staying open.
        AoiDlg_JobSetup(w, AoiFlow_Of(w)->owner, 0);
    }
}

int pressOutput(UiWindow* d)
{
    Workspace* w = workspaceOf(d);
    AoiCtx* ctx = ctxOf(d);
    keepDescription(d);
    ctx->visits.output = 1;
    // Only a warning: it is shown once, at the first layer without a scan area, and the output
    // goes on.
    for (const AoiNode<AoiLayerSetup>* n = ctx->job ? ctx->job->layers.head : nullptr; n; n = n->next)
        if (!n->data->scanAreaDefined) {
            // The caption gets a string of its own, so it holds whatever the next Msg_GetText call
            // does.
            const std::string caption = Msg_GetText(kOutputModule, 22);
            Ui_SystemMessageBox(nullptr, Msg_GetText(kOutputModule, 21), caption.c_str(), kMbOk | kMbTaskModal);
            break;
        }
    Ui_CheckDlgButton(d, kAoiJobOutputSeen, 1);
    // When the inspection is not accepted the dialog stays open, and only the status text tells
    // that nothing was put out.
    if (!AoiDlg_InspectLayers(w, d)) {
        Aoi_Services().showStatus(w, Msg_GetText(kOutputModule, 1));
        return 1;
    }
    // Ended before the output starts, so the dialogs that follow hang on the flow's owner. From
    // here d serves only to find the workspace.
    Ui_EndDialog(d, 1);
    ctx->visits.completed = AoiDlg_OutputSelectedLayers(w);
    afterExit(d, AoiDlg_Exit(w, AoiFlow_Of(w)->owner, ctx->visits.completed), true);
    return 1;
}

int pressClose(UiWindow* d)
{
    keepDescription(d);
    // The 1 makes the exit dialog report a completed job, as no output has run here that could
    // have failed.
    const int choice = AoiDlg_Exit(workspaceOf(d), d, 1);
    if (choice == kAoiExitRestartJob)
        return 1;
    // Ends with 0, which tells the caller of AoiDlg_JobSetup that no step is taking over.
    Ui_EndDialog(d, 0);
    afterExit(d, choice, false);
    return 1;
}

int leaveDescription(UiWindow* d, int, UiWindow*, uint32_t code)
{
    if (code == kEnKillFocus)
        keepDescription(d);
    return 1;
}

// kIdCancel leads to pressClose as well, so leaving that way asks the same exit question.
const UiCmdRow kJobCommands[] = {
    Ui_CmdRow(kAoiJobBoard, pressBoard),     Ui_CmdRow(kAoiJobSr, pressSr),
    Ui_CmdRow(kAoiJobLayers, pressLayers),     Ui_CmdRow(kAoiJobCopy, pressStep),
    Ui_CmdRow(kAoiJobReport, pressStep),     Ui_CmdRow(kAoiJobOutput, pressOutput),
    Ui_CmdRow(kAoiJobClose, pressClose),     Ui_CmdRow(kIdCancel, pressClose),
    Ui_CmdRow(kAoiJobDescription, leaveDescription), UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

} // namespace

const UiDlgTemplate* AoiDlg_JobSetupTemplate() { return &kJobTemplate; }

int AoiDlg_JobSetup(Workspace* w, UiWindow* owner, int openLayerSetupFirst)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f)
        return 0;
    f->ctx.visits.layerSetupFirst = openLayerSetupFirst;
    // Any result other than 1, such as a dialog that could not be opened, counts as closed.
    return static_cast<int>(Ui_DialogBoxParam(&kJobTemplate, owner, AoiDlg_Proc<kJobCommands, initJob>, reinterpret_cast<UiLParam>(w))) == 1 ? 1 : 0;
}

bool AoiDlg_SaveJob(Workspace* w)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f || !f->ctx.job)
        return false;
    // The result is kept and tested last, so the job file is written even when the design could
    // not be saved. Testing design first would skip the write.
    const bool design = Aoi_Services().saveDesign(w, f->ctx.job->pcbPath) != 0;
    return AoiJobFile_Write(*f->ctx.job, f->jobDlg.path) && design;
}
