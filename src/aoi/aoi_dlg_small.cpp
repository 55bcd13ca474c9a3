// "Board Setup", "Define Step&Repeat" and "Camtek Exit".
#include "aoi/aoi_dlg.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_pref.h"
#include "aoi/internal/aoi_dlg_proc.h"
#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Holds three small modal dialogs: board settings, the step and repeat method, and the exit
// question. Each has a template, a command table and an init function that sets its radio buttons
// before it is shown; run opens them with the workspace as parameter. The choices stay in the
// buttons until OK reads them. The visits in the flow's context carry values between calls: the
// board values found at opening, and whether the output completed.
constexpr int32_t kOpNoPatternAutomation = 10556;

// The group flag on Artwork and on Foil starts a new set of radio buttons each, so machine type
// and lay-up are chosen independently.
constexpr UiDlgItem kBoardItems[] = {
    {810, UiCtlKind::Group, "Board settings", 8, 8, 264, 120, 0, 0},
    {0, UiCtlKind::Text, "Machine Type:", 20, 32, 100, 18, 0, 0},
    {kAoiBoardArtwork, UiCtlKind::Radio, "Artwork", 130, 30, 64, 20, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiBoardPanel, UiCtlKind::Radio, "Panel", 200, 30, 64, 20, 0, 0},
    {0, UiCtlKind::Text, "Lay-Up:", 20, 70, 100, 18, 0, 0},
    {kAoiBoardFoil, UiCtlKind::Radio, "Foil", 130, 68, 64, 20, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiBoardCore, UiCtlKind::Radio, "Core", 200, 68, 64, 20, 0, 0},
    {kAoiBoardOk, UiCtlKind::Button, "OK", 8, 140, 60, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiBoardCancel, UiCtlKind::Button, "Cancel", 76, 140, 60, 26, kUiDlgTabStop, 0},
    {kAoiBoardReset, UiCtlKind::Button, "Reset", 144, 140, 60, 26, kUiDlgTabStop, 0},
    {kAoiBoardSave, UiCtlKind::Button, "Save default", 212, 140, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kBoardTemplate {"general_job_setup", "Board Setup ", 300, 176, kAoiBoardOk, kBoardItems,
                                    static_cast<int>(sizeof kBoardItems / sizeof kBoardItems[0])};

constexpr UiDlgItem kSrItems[] = {
    {0, UiCtlKind::Text, "Pick a method to define S&&R ", 10, 10, 260, 18, 0, 0},
    {kAoiSrNoPattern, UiCtlKind::Radio, "Don't use pattern automation", 20, 36, 240, 20, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiSrPattern, UiCtlKind::Radio, "Use pattern automation", 20, 60, 240, 20, 0, 0},
    {kAoiSrOk, UiCtlKind::Button, "OK", 50, 94, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiSrCancel, UiCtlKind::Button, "Cancel", 150, 94, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kSrTemplate {"define_SR", "Define Step&Repeat", 280, 130, kAoiSrOk, kSrItems,
                                 static_cast<int>(sizeof kSrItems / sizeof kSrItems[0])};

// There is no Cancel button: one of the three answers has to be given with OK.
constexpr UiDlgItem kExitItems[] = {
    {0, UiCtlKind::Text, "Job Status:", 10, 10, 90, 18, 0, 0},
    {kAoiExitStatus, UiCtlKind::Text, "", 100, 10, 160, 18, 0, 0},
    {kAoiExitSave, UiCtlKind::Radio, "Save current job.", 20, 38, 220, 20, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiExitNoSave, UiCtlKind::Radio, "Do not save current job.", 20, 62, 220, 20, 0, 0},
    {kAoiExitRestart, UiCtlKind::Radio, "Restart the job.", 20, 86, 220, 20, 0, 0},
    {kAoiExitOk, UiCtlKind::Button, "OK", 100, 118, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
};
const UiDlgTemplate kExitTemplate {"camtek_exit", "Camtek Exit", 280, 154, kAoiExitOk, kExitItems,
                                   static_cast<int>(sizeof kExitItems / sizeof kExitItems[0])};

Workspace* workspaceOf(UiWindow* d) { return reinterpret_cast<Workspace*>(Ui_GetUserData(d)); }
// The flow is not checked here; run has made sure that there is one before the dialog opens.
AoiCtx* ctxOf(UiWindow* d) { return &AoiFlow_Of(workspaceOf(d))->ctx; }

// Machine type and lay-up as the buttons say: Panel unless Artwork, Foil unless Core.
void boardChoice(UiWindow* d, int32_t* machine, int32_t* layup)
{
    *machine = Ui_IsDlgButtonChecked(d, kAoiBoardArtwork) ? 0 : 1;
    *layup = Ui_IsDlgButtonChecked(d, kAoiBoardCore) ? 1 : 0;
}

void initBoard(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    // The first layer stands for the whole board. Its values are remembered so that boardOk can
    // tell what the user changed; a job without layers starts as Foil and Artwork, both 0.
    const AoiLayerSetup* first = ctx->job && ctx->job->layers.head ? ctx->job->layers.head->data : nullptr;
    ctx->visits.boardLayup = first ? first->layup : 0;
    ctx->visits.boardMachine = first ? first->machine : 0;
    Ui_CenterWindow(d);
    Ui_CheckRadioButton(d, kAoiBoardFoil, kAoiBoardCore, ctx->visits.boardLayup ? kAoiBoardCore : kAoiBoardFoil);
    Ui_CheckRadioButton(d, kAoiBoardArtwork, kAoiBoardPanel, ctx->visits.boardMachine ? kAoiBoardPanel : kAoiBoardArtwork);
}

int boardOk(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    int32_t machine = 0, layup = 0;
    boardChoice(d, &machine, &layup);
    // Applied only where the choice differs from the value at opening, so OK without a change
    // leaves layers that differ from the first as they are. If the first layer has machine 0 and
    // lay-up 0 and the user picks Panel, 1 differs from 0 and the machine type is set; the lay-up
    // is not touched.
    if (ctx->job && machine != ctx->visits.boardMachine)
        AoiJob_SetMachineType(ctx->machine, ctx->job, machine);
    if (ctx->job && layup != ctx->visits.boardLayup)
        AoiJob_SetLayup(ctx->job, layup);
    Ui_EndDialog(d, 1);
    return 1;
}

// Moves only the buttons: the job keeps its values until OK. A stored default of 1 means Panel or
// Core, and any other value gives Artwork or Foil.
int boardReset(UiWindow* d)
{
    Ui_CheckRadioButton(d, kAoiBoardArtwork, kAoiBoardPanel, AoiPref_DefMachineType() == 1 ? kAoiBoardPanel : kAoiBoardArtwork);
    Ui_CheckRadioButton(d, kAoiBoardFoil, kAoiBoardCore, AoiPref_DefLayup() == 1 ? kAoiBoardCore : kAoiBoardFoil);
    return 1;
}

// Stores what the buttons show as the new defaults without touching the job, and leaves the dialog
// open.
int boardSaveDefault(UiWindow* d)
{
    int32_t machine = 0, layup = 0;
    boardChoice(d, &machine, &layup);
    AoiPref_SetDefMachineType(machine, 1);
    AoiPref_SetDefLayup(layup, 1);
    return 1;
}

int boardRadio(UiWindow* d, int id)
{
    // Finds the pair the button belongs to, so that the other pair keeps its choice. Core (804) is
    // no machine button, so the range is Foil to Core, 803 to 804. The ids of a pair must stay
    // next to each other for this.
    const bool machine = id == kAoiBoardArtwork || id == kAoiBoardPanel;
    Ui_CheckRadioButton(d, machine ? kAoiBoardArtwork : kAoiBoardFoil, machine ? kAoiBoardPanel : kAoiBoardCore, id);
    return 1;
}

const UiCmdRow kBoardCommands[] = {
    Ui_CmdRow(kAoiBoardArtwork, boardRadio), Ui_CmdRow(kAoiBoardPanel, boardRadio),
    Ui_CmdRow(kAoiBoardFoil, boardRadio),    Ui_CmdRow(kAoiBoardCore, boardRadio),
    Ui_CmdRow(kAoiBoardOk, boardOk),         Ui_CmdRow(kAoiBoardCancel, Ui_EndDialogOk),
    Ui_CmdRow(kIdCancel, Ui_EndDialogOk),    Ui_CmdRow(kAoiBoardReset, boardReset),
    Ui_CmdRow(kAoiBoardSave, boardSaveDefault), UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

int srOk(UiWindow* d)
{
    // The choice is passed on as an operation, 1 for no pattern automation and 0 for using it. It
    // runs before the dialog ends, while the button can still be read; Cancel runs nothing.
    Cmd_RunOp(workspaceOf(d), kOpNoPatternAutomation, Ui_IsDlgButtonChecked(d, kAoiSrNoPattern) ? 1 : 0, 0, 0, 0, 0, nullptr);
    Ui_EndDialog(d, 1);
    return 1;
}

int srRadio(UiWindow* d, int id)
{
    Ui_CheckRadioButton(d, kAoiSrNoPattern, kAoiSrPattern, id);
    return 1;
}

const UiCmdRow kSrCommands[] = {
    Ui_CmdRow(kAoiSrNoPattern, srRadio), Ui_CmdRow(kAoiSrPattern, srRadio), Ui_CmdRow(kAoiSrOk, srOk),
    Ui_CmdRow(kAoiSrCancel, Ui_EndDialogCancel), Ui_CmdRow(kIdCancel, Ui_EndDialogCancel),
    UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

int exitOk(UiWindow* d)
{
    // Takes the first button found checked, in the order save, discard, restart. With none checked
    // the choice is 0 and the dialog stays open, so a dialog ended here returns 1, 2 or 3.
    const int choice = Ui_IsDlgButtonChecked(d, kAoiExitSave)      ? kAoiExitSaveJob
                       : Ui_IsDlgButtonChecked(d, kAoiExitNoSave)  ? kAoiExitDiscard
                       : Ui_IsDlgButtonChecked(d, kAoiExitRestart) ? kAoiExitRestartJob
                                                                   : 0;
    if (choice)
        Ui_EndDialog(d, choice);
    return 1;
}

int exitRadio(UiWindow* d, int id)
{
    // The range runs over the ids 702 to 704; a further answer needs an id within it to be cleared
    // with the others.
    Ui_CheckRadioButton(d, kAoiExitSave, kAoiExitRestart, id);
    return 1;
}

// Has no row for kIdCancel, unlike the other two tables, so OK is the only command here that ends
// the dialog.
const UiCmdRow kExitCommands[] = {
    Ui_CmdRow(kAoiExitSave, exitRadio),    Ui_CmdRow(kAoiExitNoSave, exitRadio), Ui_CmdRow(kAoiExitRestart, exitRadio),
    Ui_CmdRow(kAoiExitOk, exitOk),         UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

void initSr(UiWindow* d)
{
    Ui_CenterWindow(d);
    // Pattern automation is chosen at first on every opening, whatever was picked the time before.
    Ui_CheckRadioButton(d, kAoiSrNoPattern, kAoiSrPattern, kAoiSrPattern);
}

void initExit(UiWindow* d)
{
    Ui_CenterWindow(d);
    // Reads the value AoiDlg_Exit stored just before the dialog was opened.
    Ui_SetDlgItemText(d, kAoiExitStatus, ctxOf(d)->visits.completed ? "Job completed." : "Error occured.");
    // Saving is the answer set at first, so pressing OK straight away does not lose the job.
    Ui_CheckRadioButton(d, kAoiExitSave, kAoiExitRestart, kAoiExitSave);
    Ui_SetFocus(Ui_GetDlgItem(d, kAoiExitOk));
}

// Without a flow nothing is opened, because the init functions and handlers would follow a null
// pointer. The 0 returned then equals none of the exit choices and no OK.
int run(const UiDlgTemplate* t, UiDlgProc p, Workspace* w, UiWindow* owner)
{
    if (!AoiFlow_Of(w))
        return 0;
    return static_cast<int>(Ui_DialogBoxParam(t, owner, p, reinterpret_cast<UiLParam>(w)));
}

} // namespace

const UiDlgTemplate* AoiDlg_BoardTemplate() { return &kBoardTemplate; }
const UiDlgTemplate* AoiDlg_SrTemplate() { return &kSrTemplate; }
const UiDlgTemplate* AoiDlg_ExitTemplate() { return &kExitTemplate; }

int AoiDlg_BoardSetup(Workspace* w, UiWindow* owner) { return run(&kBoardTemplate, AoiDlg_Proc<kBoardCommands, initBoard>, w, owner); }

int AoiDlg_DefineSr(Workspace* w, UiWindow* owner)
{
    // Narrows the result to OK or not, so that pressSr goes on to picking only after a real OK.
    return run(&kSrTemplate, AoiDlg_Proc<kSrCommands, initSr>, w, owner) == 1 ? 1 : 0;
}

int AoiDlg_Exit(Workspace* w, UiWindow* owner, int completed)
{
    // Must be stored before run, as initExit picks the status text from it.
    if (AoiFlow* f = AoiFlow_Of(w))
        f->ctx.visits.completed = completed;
    return run(&kExitTemplate, AoiDlg_Proc<kExitCommands, initExit>, w, owner);
}
