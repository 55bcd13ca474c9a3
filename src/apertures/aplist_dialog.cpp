// The aperture file dialog "APFILE_DLG" and the import and export commands of aperture tables.
#include "apertures/aplist_dialog.h"

#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "apertures/ap_iter.h"
#include "apertures/ap_services.h"
#include "apertures/aplist_catalogue.h"
#include "apertures/dcode_table.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgGerberExport = 386;

constexpr int kGap = 2698, kOthers = 2699, kTemplates = 2627, kBrowse = 2625, kFileField = 2626;
constexpr int kOk = 1998, kCancel = 1999;
constexpr int kTableModule = 321;
constexpr int kFileTextSize = 261;
constexpr int32_t kCmdImportTable = 126, kCmdExportTable = 144;
constexpr int32_t kOpSaveGap = 10054, kOpMergeList = 10192, kOpSetTemplate = 10360, kOpLoadTemplateList = 10361;

const UiDlgItem kItems[] = {
    {0, UiCtlKind::Group, "Formats", 8, 6, 264, 76},
    {kGap, UiCtlKind::Radio, "GAP (Ostrel)", 18, 24, 120, 20, kUiDlgGroup | kUiDlgTabStop},
    {kOthers, UiCtlKind::Radio, "Others", 18, 50, 70, 20},
    {kTemplates, UiCtlKind::ComboList, "", 92, 50, 170, 120, kUiDlgTabStop},
    {kBrowse, UiCtlKind::Button, "Aperture File...", 8, 92, 120, 24, kUiDlgTabStop},
    {kFileField, UiCtlKind::Edit, "", 8, 122, 264, 22, kUiDlgTabStop | kUiDlgBorder, kFileTextSize - 1},
    {kOk, UiCtlKind::Button, "OK", 280, 10, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 280, 40, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"APFILE_DLG", "Aperture", 360, 152, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// One run of the dialog: made by ApFile_Dialog, handed to the procedure with kWmInitDialog and
// kept in the dialog's user data.
struct DialogState {
    Workspace* w = nullptr;
    int importFlag = 0;
    ArlEntry* catalogue = nullptr;
    char file[kFileTextSize] = "";
    bool fileDialogOpen = false; // the buttons wait while the file chooser runs
};
DialogState& stateOf(UiWindow* d) { return *reinterpret_cast<DialogState*>(Ui_GetUserData(d)); }

constexpr int kFileTypeApertureList = 1013;
constexpr int kFileTypeTemplate = 1033;
constexpr int32_t kCmdEditTemplate = 127;

// The path chosen in the dialog of the file type with the extension in effect; "" when cancelled.
std::string chooseFileOfType(Workspace* w, UiWindow* owner, int fileType, const char* extension, int mode)
{
    // The shell's file types know the folders and extensions of each type; without them (the
    // module's own tools) the plain chooser offers the one extension asked for.
    if (Ap_Services().fileDialog.provided()) {
        Ap_Services().setExtensionInEffect(fileType, extension);
        return Ap_Services().fileDialog(w, fileType, mode);
    }
    UiFileRequest request;
    request.description = Msg_GetText(kTableModule, 4);
    request.extensions = extension;
    request.mode = mode == 0 ? kUiFileOpen : kUiFileSave;
    char chosen[kFileTextSize] = "";
    return Ui_ChooseFile(owner, request, chosen, sizeof chosen) ? chosen : "";
}

std::string chooseFile(Workspace* w, UiWindow* owner, const char* extension, int mode)
{
    return chooseFileOfType(w, owner, kFileTypeApertureList, extension, mode);
}

char* templateName(Workspace* w) { return w->view->text; }

ArlEntry* selectedEntry(UiWindow* d)
{
    const auto position = static_cast<int>(Ui_SendDlgItem(d, kTemplates, kCbGetCurSel, 0, 0));
    for (ArlEntry* e = stateOf(d).catalogue; e && position >= 0; e = e->next)
        if (e->listPosition == position)
            return e;
    return nullptr;
}

void showTemplates(UiWindow* d, bool gap)
{
    Ui_CheckRadioButton(d, kGap, kOthers, gap ? kGap : kOthers);
    Ui_ShowDlgItem(d, kTemplates, !gap);
}

void fillTemplates(UiWindow* d)
{
    Workspace* w = stateOf(d).w;
    int position = 0, selected = 0;
    for (ArlEntry* e = stateOf(d).catalogue; e; e = e->next, ++position) {
        e->listPosition = static_cast<int>(Ui_SendDlgItem(d, kTemplates, kCbAddString, 0, reinterpret_cast<UiLParam>(e->name)));
        if (std::strcmp(e->name, templateName(w)) == 0)
            selected = e->listPosition;
    }
    if (position > 0)
        Ui_SendDlgItem(d, kTemplates, kCbSetCurSel, static_cast<UiWParam>(selected), 0);
}

void openDialog(UiWindow* d)
{
    DialogState& run = stateOf(d);
    Workspace* w = run.w;
    Ui_CenterWindow(d);
    WsRememberedSelection& file = w->remembered[0];
    if (run.importFlag) {
        templateName(w)[0] = '\0';
        run.file[0] = '\0';
        file.name[0] = '\0';
        file.kind = 0;
    } else {
        Str_CopyN(run.file, file.name, sizeof run.file);
    }
    run.catalogue = Ap_FindListFiles(run.w, nullptr);
    fillTemplates(d);
    Ui_SetDlgItemText(d, kFileField, file.name);
    showTemplates(d, run.importFlag || file.kind == 0);
}

// "Aperture File...": the file chooser with the chosen format's extension.
void browse(UiWindow* d)
{
    const bool gap = Ui_IsDlgButtonChecked(d, kGap) != 0;
    const ArlEntry* entry = gap ? nullptr : selectedEntry(d);
    if (!gap && !entry)
        return;
    DialogState& run = stateOf(d);
    run.fileDialogOpen = true;
    const std::string chosen = chooseFile(run.w, d, gap ? "gap" : entry->extension, 0);
    run.fileDialogOpen = false;
    if (!chosen.empty()) {
        Str_CopyN(run.file, chosen.c_str(), sizeof run.file);
        Ui_SetDlgItemText(d, kFileField, run.file);
        Ui_SendDlgItem(d, kFileField, kEmSetSel, 0, static_cast<UiLParam>(-1));
    }
    Ui_SetFocus(d);
}

void pressOk(UiWindow* d)
{
    DialogState& run = stateOf(d);
    Workspace* w = run.w;
    WsRememberedSelection& file = w->remembered[0];
    // The field has lost the focus to the button by now: what it shows is the file.
    Ui_GetDlgItemText(d, kFileField, run.file, sizeof run.file);
    if (Ui_IsDlgButtonChecked(d, kGap)) {
        Str_CopyN(file.name, run.file, sizeof file.name);
        Str_CopyN(templateName(w), "GAP", sizeof w->view->text);
        file.kind = 0;
        if (run.file[0] && run.importFlag) {
            Cmd_RunOp(w, kOpMergeList, 0, 0, 0, 0, 0, run.file);
            App_Redraw(w);
        }
    } else if (const ArlEntry* entry = selectedEntry(d)) {
        Str_CopyN(file.name, run.file, sizeof file.name);
        file.kind = -1;
        Str_CopyN(templateName(w), entry->name, sizeof w->view->text);
        if (run.file[0]) {
            Cmd_RunOp(w, kOpSetTemplate, 0, 0, 0, 0, 0, entry->path);
            if (run.importFlag) {
                Cmd_RunOp(w, kOpLoadTemplateList, 0, 0, 0, 0, 0, run.file);
                App_Redraw(w);
            }
        }
    }
    Ui_EndDialog(d, 1);
}

int onCommand(UiWindow* d, int id, uint32_t code)
{
    DialogState& run = stateOf(d);
    const bool waiting = run.fileDialogOpen;
    if (id == kGap || id == kOthers) {
        showTemplates(d, id == kGap);
    } else if (id == kFileField && code == kEnKillFocus && !waiting) {
        Ui_GetDlgItemText(d, kFileField, run.file, sizeof run.file);
    } else if (id == kBrowse && !waiting) {
        browse(d);
    } else if ((id == kOk || id == kIdOk) && !waiting) {
        pressOk(d);
    } else if ((id == kCancel || id == kIdCancel) && !waiting) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        openDialog(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    return onCommand(d, static_cast<int>(Ui_ParamLow(wParam)), Ui_HiWord(wParam));
}

UiWindow* mainWindowOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

int32_t importCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    ApFile_ImportTableCmd(w, mainWindowOf(w));
    return 1;
}

int32_t exportCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    ApFile_ExportTableCmd(w);
    return 1;
}

} // namespace

const UiDlgTemplate* ApFile_DialogTemplate() { return &kTemplate; }

int ApFile_Dialog(Workspace* w, UiWindow* owner, int importFlag)
{
    if (!w || !w->view)
        return 0;
    DialogState run;
    run.w = w;
    run.importFlag = importFlag;
    const UiResult result = Ui_DialogBoxParam(&kTemplate, owner, dialogProc, reinterpret_cast<UiLParam>(&run));
    Ap_FreeListFileNames(run.catalogue);
    return result == 1 ? 1 : 0;
}

int ApFile_ImportTableCmd(Workspace* w, UiWindow* owner)
{
    if (Ui_AskOkCancel(w, Msg_GetText(kTableModule, 1), Msg_GetText(kTableModule, 2)) != 0)
        return 0;
    return ApFile_Dialog(w, owner, 1);
}

bool ApFile_ConfirmUndefinedDcodes(Workspace* w, const char* caption)
{
    ApIter it;
    ApIter_InitFiltered(&it, Dcode_TableOf(w), -1, 1);
    const bool undefinedUsed = ApIter_First(&it) >= 0;
    ApIter_Destroy(&it);
    return !undefinedUsed || Ap_Services().askYesNo(w, Msg_GetText(kMsgGerberExport, 13), caption) == 10;
}

int ApFile_ExportTableCmd(Workspace* w)
{
    if (!w || !ApFile_ConfirmUndefinedDcodes(w, Msg_GetText(kTableModule, 3)))
        return 0;
    WsRememberedSelection& file = w->remembered[0];
    file.kind = 0;
    const std::string chosen = chooseFile(w, mainWindowOf(w), "gap", 1);
    Str_CopyN(file.name, chosen.c_str(), sizeof file.name);
    if (chosen.empty())
        return 0;
    Cmd_RunOp(w, kOpSaveGap, 0, 0, 0, 0, 0, file.name);
    return 1;
}

int ApTmpl_EditTemplate(Workspace* w)
{
    if (!w)
        return 0;
    const std::string chosen = chooseFileOfType(w, mainWindowOf(w), kFileTypeTemplate, "arl", 0);
    // The editor gets a "." after a name without one, as the template chooser expects.
    return chosen.empty() ? 0 : App_EditTextFile(chosen.c_str());
}

void ApFile_RegisterCommands()
{
    Cmd_RegisterImmediate(kCmdEditTemplate, [](Workspace* w, int32_t, int32_t, const CmdRoute&) -> int32_t {
        ApTmpl_EditTemplate(w);
        return 1;
    });
    Cmd_RegisterImmediate(kCmdImportTable, importCommand);
    Cmd_RegisterImmediate(kCmdExportTable, exportCommand);
}
