// Commands 146 and 147 (File > Import > CAD Data, File > Export > CAD Data) and their "CAD Formats"
// dialog. The commands only gather the format, the power-layer flag and the path; the statements
// of cad_data.cpp do the work, so a macro replays exactly what the user chose.
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_folder.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "platform/ui/ui_window.h"
#include "translators/cadcore/cad_data.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/trx_services.h"

namespace {

// Runs the two CAD Data menu commands as a chain of user questions that ends in one recorded
// statement. A command hides the cursor, shows a modal format dialog, asks for a path and, on
// import, possibly for a flag, then hands the answers to Cmd_RunOp. Between these steps the choice
// travels as a dialog button id, and it becomes a format id only in that last call. Giving up at
// any question ends the chain before the statement is run, yet the command is still marked done
// and the cursor shown again.
constexpr int kMsgCadCommands = 332;

// The same numbers are registered with their handlers in cad_data.cpp; the two places must agree,
// or the statement finds no handler.
constexpr int32_t kOpImportCad = 10297;
constexpr int32_t kOpExportCad = 10315;

// Button ids are format ids moved by a fixed base, so subtracting kCadButtonBase from the chosen
// button gives the format back without a table.
constexpr int button(int format) { return kCadButtonBase + format; }

constexpr int kButtonMentor = button(kCadFormatMentor);
constexpr int kButtonCorrin = button(kCadFormatCorrin);
constexpr int kButtonWendrel = button(kCadFormatWendrel);
constexpr int kButtonGencad = button(kCadFormatGencad);

// Carried by the first radio button alone. The group runs until the OK button, which starts the
// next one.
constexpr uint32_t kFirstRadio = kUiDlgGroup | kUiDlgTabStop;
constexpr int kFolderSize = 261; // what the folder chooser fills

// One Voltrace entry is enough here, because the import sends all the Voltrace ids to the same
// reader.
constexpr UiDlgItem kImportItems[] = {
    {kButtonMentor, UiCtlKind::Radio, "Mentor", 16, 12, 150, 18, kFirstRadio, 0},
    {kButtonGencad, UiCtlKind::Radio, "GenCAD", 16, 34, 150, 18, 0, 0},
    {button(kCadFormatBrevik), UiCtlKind::Radio, "Brevik", 16, 56, 150, 18, 0, 0},
    {button(kCadFormatVoltrace20), UiCtlKind::Radio, "Voltrace", 16, 78, 150, 18, 0, 0},
    {kButtonCorrin, UiCtlKind::Radio, "Norrel-Corrin", 16, 100, 150, 18, 0, 0},
    {kButtonWendrel, UiCtlKind::Radio, "WendrelPRO", 16, 122, 150, 18, 0, 0},
    {button(kCadFormatZarnoc), UiCtlKind::Radio, "Zarnoc EDA", 16, 144, 150, 18, 0, 0},
    {kIdOk, UiCtlKind::Button, "OK", 16, 178, 70, 23, kUiDlgGroup | kUiDlgTabStop, 0},
    {kIdCancel, UiCtlKind::Button, "Cancel", 100, 178, 70, 23, kUiDlgTabStop, 0},
};
// The 9 is the number of items, seven radio buttons and two push buttons, and must follow any
// change to the array.
constexpr UiDlgTemplate kImportTemplate {"CAD_DLG_IN", "CAD Formats", 190, 212, kIdOk, kImportItems, 9};

// Voltrace is listed by version since the writer needs to know which to produce. Mentor is absent:
// it can only be imported.
constexpr UiDlgItem kExportItems[] = {
    {kButtonGencad, UiCtlKind::Radio, "GenCAD", 16, 12, 150, 18, kFirstRadio, 0},
    {button(kCadFormatBrevik), UiCtlKind::Radio, "Brevik", 16, 34, 150, 18, 0, 0},
    {button(kCadFormatVoltrace20), UiCtlKind::Radio, "Voltrace 2.0", 16, 56, 150, 18, 0, 0},
    {button(kCadFormatVoltrace21), UiCtlKind::Radio, "Voltrace 2.1", 16, 78, 150, 18, 0, 0},
    {button(kCadFormatVoltrace30), UiCtlKind::Radio, "Voltrace 3.0", 16, 100, 150, 18, 0, 0},
    {kButtonCorrin, UiCtlKind::Radio, "Norrel-Corrin", 16, 122, 150, 18, 0, 0},
    {kButtonWendrel, UiCtlKind::Radio, "WendrelPRO", 16, 144, 150, 18, 0, 0},
    {button(kCadFormatZarnoc), UiCtlKind::Radio, "Zarnoc EDA", 16, 166, 150, 18, 0, 0},
    {kIdOk, UiCtlKind::Button, "OK", 16, 200, 70, 23, kUiDlgGroup | kUiDlgTabStop, 0},
    {kIdCancel, UiCtlKind::Button, "Cancel", 100, 200, 70, 23, kUiDlgTabStop, 0},
};
constexpr UiDlgTemplate kExportTemplate {"CAD_DLG_OUT", "CAD Formats", 190, 234, kIdOk, kExportItems, 10};

// What the dialog is run for: 0 import, 1 export. Handed to the procedure at its start rather
// than kept process-wide, so two workspaces never see each other's mode.
struct FormatDlgState {
    int mode;
};

// kCadButtonFirst and kCadButtonLast bound the format buttons and are not formats themselves,
// hence the loop strictly between them. WendrelPRO is preselected in both dialogs.
void formatDlgInit(UiWindow* dialog, const FormatDlgState& state)
{
    Ui_CenterWindow(dialog);
    for (int id = kCadButtonFirst + 1; id < kCadButtonLast; ++id)
        Ui_EnableDlgItem(dialog, id, true);
    if (state.mode == 1)
        Ui_EnableDlgItem(dialog, kButtonMentor, false);
    Ui_CheckRadioButton(dialog, kCadButtonFirst, kCadButtonLast, kButtonWendrel);
    Ui_SetFocus(Ui_GetDlgItem(dialog, kIdOk));
}

// The highest selected button of the range, 0 for none.
int selectedFormatButton(UiWindow* dialog)
{
    for (int id = kCadButtonLast; id >= kCadButtonFirst; --id)
        if (Ui_IsDlgButtonChecked(dialog, id))
            return id;
    return 0;
}

// Returns 1 for a message it has dealt with and 0 for one left to the default handling.
UiResult formatDlgProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // The pointer leads to a local of runFormatDialog, which stays alive because that function
        // waits until the dialog has closed.
        formatDlgInit(dialog, *reinterpret_cast<const FormatDlgState*>(lParam));
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id > kCadButtonFirst && id < kCadButtonLast) {
        Ui_CheckRadioButton(dialog, kCadButtonFirst, kCadButtonLast, id);
        return 1;
    }
    if (id == kIdOk) {
        // With nothing selected, OK leaves the dialog open; 0 is reserved for Cancel.
        if (const int chosen = selectedFormatButton(dialog))
            Ui_EndDialog(dialog, chosen);
        return 1;
    }
    if (id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}

// Reduces any result outside the format buttons, such as a cancel or a failure to open the dialog,
// to 0, so callers have one value to test.
int runFormatDialog(Workspace* w, const UiDlgTemplate* t, int mode)
{
    FormatDlgState state {mode};
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    const UiResult chosen = Ui_DialogBoxParam(t, owner, formatDlgProc, reinterpret_cast<UiLParam>(&state));
    return chosen > kCadButtonFirst && chosen < kCadButtonLast ? static_cast<int>(chosen) : 0;
}

std::string chooseFile(Workspace* w, int chosenButton, int mode)
{
    return Trx_Services().chooseFile(w, chosenButton - 4, mode);
}

// The import's file, or folder for Mentor; "" when the user gave none. A Corrin path with blanks is
// taken as it is: the converter is started with an argument vector, not through a shell.
std::string importPath(Workspace* w, int chosenButton)
{
    if (chosenButton == kButtonMentor) {
        char folder[kFolderSize] = "";
        UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
        return Ui_ChooseFolderSimple(owner, folder) ? folder : "";
    }
    return chooseFile(w, chosenButton, 0);
}

// The power-layer flag: asked for Brevik, Voltrace and Mentor; Corrin always 1; the others 0.
int powerLayerFlag(Workspace* w, int chosenButton)
{
    // Relies on Brevik and the three Voltrace versions having consecutive ids; a format numbered
    // in between would be asked this question too.
    if (chosenButton >= button(kCadFormatBrevik) && chosenButton <= button(kCadFormatVoltrace30))
        return Ui_AskYesNo(w, Msg_GetText(kMsgCadCommands, 16), Msg_GetText(kMsgCadCommands, 7)) == kUiYes ? 1 : 0;
    if (chosenButton == kButtonMentor)
        return Ui_AskYesNo(w, Msg_GetText(kMsgCadCommands, 17), Msg_GetText(kMsgCadCommands, 7)) == kUiYes ? 1 : 0;
    return chosenButton == kButtonCorrin ? 1 : 0;
}

// Unsaved changes are dealt with before anything else, and a refusal there ends the import before
// the dialog appears.
void runImport(Workspace* w)
{
    if (!Trx_Services().askSaveChanges(w, Msg_GetText(kMsgCadCommands, 5)))
        return;
    Trx_Services().showPrompt(w, Msg_GetText(kMsgCadCommands, 6));
    const int chosen = Cad_RunImportDialog(w);
    if (!chosen)
        return;
    const std::string path = importPath(w, chosen);
    if (path.empty())
        return;
    // Asked only once a path is known, so a cancelled file chooser is not followed by a pointless
    // question.
    const int flag = powerLayerFlag(w, chosen);
    // The handler reads the format from the first argument, the flag from the second and the path
    // from the text.
    Cmd_RunOp(w, kOpImportCad, chosen - kCadButtonBase, flag, 0, 0, 0, path.c_str());
}

// Does not offer to save changes first, as the import does.
void runExport(Workspace* w)
{
    Trx_Services().showPrompt(w, Msg_GetText(kMsgCadCommands, 8));
    const int chosen = Cad_RunExportDialog(w);
    if (!chosen)
        return;
    // The check on the nets comes before the file chooser, so the user is not asked for a name
    // when the export cannot go ahead.
    if (chosen == kButtonGencad && !Gencad_CheckNetsHavePins(w))
        return;
    const std::string path = chooseFile(w, chosen, 1);
    if (!path.empty())
        Cmd_RunOp(w, kOpExportCad, chosen - kCadButtonBase, 0, 0, 0, 0, path.c_str());
}

// Must run after cancelled commands too; otherwise the command would stay unfinished and the
// cursor hidden. That is why runImport and runExport return early to the caller rather than
// finishing the command themselves.
void endCommand(Workspace* w)
{
    if (w->command)
        w->command->done = 1;
    Cur_Show(w);
}

int32_t importCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return Cad_ImportCommand(w); }
int32_t exportCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return Cad_ExportCommand(w); }

} // namespace

int Cad_RunImportDialog(Workspace* w) { return runFormatDialog(w, &kImportTemplate, 0); }
int Cad_RunExportDialog(Workspace* w) { return runFormatDialog(w, &kExportTemplate, 1); }

// Returns 1 even if the user cancelled or the import failed; 0 means only that there was no
// workspace.
int32_t Cad_ImportCommand(Workspace* w)
{
    if (!w)
        return 0;
    Cur_Hide(w);
    runImport(w);
    endCommand(w);
    return 1;
}

int32_t Cad_ExportCommand(Workspace* w)
{
    if (!w)
        return 0;
    Cur_Hide(w);
    runExport(w);
    endCommand(w);
    return 1;
}

// The numbers are the menu command ids. The handlers ignore the two integers and the route they
// are given.
void Cad_RegisterCommands()
{
    Cmd_RegisterImmediate(146, importCommand);
    Cmd_RegisterImmediate(147, exportCommand);
}
