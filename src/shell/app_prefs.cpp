// The Preferences set-up: loading and saving the general preferences, the operations that change
// them and the dialog "PREF_DLG" ("Setup Preferences").
#include "shell/app_prefs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/app_services.h"
#include "shell/app_toolbar.h"
#include "core/app_workspace.h"
#include "core/bak_backup.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_setup_command.h"
#include "shell/internal/app_shell_state.h"
#include "display/disp_palette.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgPreferences = 513;
constexpr int kMsgEditorProgram = 514;

// The settings file section shared by this file's reads and writes, so a key saved by
// AppPref_SaveGeneral is found again by AppPref_LoadGeneral.
constexpr char kSection[] = "Preferences";
constexpr char kDefaultEditor[] = ""; // the environment's or the desktop's (Cmd_TextEditor)

// AppPref_Register binds 10178, 10179 and 10401 to handlers in this file; 10175, 10176 and 10376
// are only run from here, through applySwitch.
constexpr int32_t kOpSetUndo = 10175;
constexpr int32_t kOpSetIpcCr = 10176;
constexpr int32_t kOpAutoSave = 10178;
constexpr int32_t kOpAutoSaveMinutes = 10179;
constexpr int32_t kOpRefreshFonts = 10376;
constexpr int32_t kOpSetEditor = 10401;
constexpr int32_t kCmdPreferences = 161;

constexpr int kInterval = 1000;
constexpr int kAutoSave = 1001;
constexpr int kUndo = 1002;
constexpr int kIpcCr = 1003;
constexpr int kRefreshFonts = 1013;
constexpr int kEditor = 1014;
constexpr int kBrowseEditor = 1020;
// These two ids mark the ends of the range that initDialog hands to Ui_CheckRadioButton, so no
// other control may take a number between them.
constexpr int kExplodePolygons = 1026;
constexpr int kExplodeIntrinsics = 1027;
constexpr int kBackup = 1900;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;

const UiDlgItem kItems[] = {
    {kBackup, UiCtlKind::Check, "Create backup file", 12, 10, 200, 20, kUiDlgTabStop},
    {kUndo, UiCtlKind::Check, "Undo enabled", 12, 34, 200, 20, kUiDlgTabStop},
    {kIpcCr, UiCtlKind::Check, "Use C/R on Export IPC ", 12, 58, 200, 20, kUiDlgTabStop},
    {kRefreshFonts, UiCtlKind::Check, "Refresh fonts on open", 12, 82, 200, 20, kUiDlgTabStop},
    {kAutoSave, UiCtlKind::Check, "Auto Backup", 12, 112, 110, 20, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Time Interval", 130, 114, 90, 18},
    {kInterval, UiCtlKind::Edit, "", 222, 112, 50, 20, kUiDlgTabStop, 5},
    {0, UiCtlKind::Text, "Min", 278, 114, 30, 18},
    {kExplodePolygons, UiCtlKind::Radio, "Explode Customs To Polygons", 12, 142, 260, 20, kUiDlgTabStop | kUiDlgGroup},
    {kExplodeIntrinsics, UiCtlKind::Radio, "Explode Customs To Intrinsics", 12, 164, 260, 20},
    {0, UiCtlKind::Text, "Editor:", 12, 196, 60, 18},
    {kEditor, UiCtlKind::Edit, "", 12, 216, 260, 20, kUiDlgTabStop, kPrefEditorSize},
    {kBrowseEditor, UiCtlKind::Button, "Editor...", 280, 214, 80, 24, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 100, 252, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 190, 252, 80, 26, kUiDlgTabStop},
};
// The item count comes from the array itself, so a row added to kItems needs no second change
// here.
const UiDlgTemplate kTemplate {"PREF_DLG", "Setup Preferences", 372, 290, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The backup settings are the backup module's (core/bak_backup.h); the editor is the
// workspace's (its shell record).
char* editorOf(Workspace* w) { return app_shell::Of(w).editor; }

// Lives on the stack of AppPref_Dialog while prefProc reaches it through a pointer in the dialog's
// user data, so it must outlast the dialog. explodeMode is the value at opening, against which OK
// looks for a change.
struct PrefArgs {
    Workspace* w;
    int32_t explodeMode;
};

// Clearing the counter makes a changed switch or interval count from now, not from time already
// run up under the old setting. Callers check the workspace and its settings first.
void restartAutoSave(Workspace* w)
{
    App_SetModified(w);
    w->settings->autosaveCounter = 0;
}

// "ExplodeCustomsMode": a non-empty value means 1 unless it begins with "0".
int32_t readExplodeMode()
{
    // Four bytes are enough because only the first character decides: "1" and "On" give 1, "0" and
    // "01" give 0, and a key that is not there gives the empty default and so 0.
    char text[4] = "";
    Pref_ReadString(kSection, "ExplodeCustomsMode", "", text, sizeof text);
    return text[0] && text[0] != '0' ? 1 : 0;
}

// Fills the controls from the values in force; only the explode mode comes from the settings file,
// by way of args. The interval can be edited only while Auto Backup is on, a state that prefProc
// keeps up to date afterwards.
void initDialog(UiWindow* dialog, const PrefArgs& args)
{
    const WsSettings* s = args.w->settings;
    Ui_CenterWindow(dialog);
    Ui_CheckDlgButton(dialog, kBackup, Bak_IsEnabled());
    Ui_CheckDlgButton(dialog, kUndo, s->undoRecording ? 1 : 0);
    Ui_CheckDlgButton(dialog, kIpcCr, s->ipcCr ? 1 : 0);
    Ui_CheckDlgButton(dialog, kRefreshFonts, s->refreshFonts ? 1 : 0);
    Ui_CheckDlgButton(dialog, kAutoSave, s->autosave ? 1 : 0);
    Ui_SetDlgItemText(dialog, kEditor, AppPref_Editor(args.w));
    char minutes[16];
    std::snprintf(minutes, sizeof minutes, "%d", s->autosaveMinutes);
    Ui_SetDlgItemText(dialog, kInterval, minutes);
    Ui_EnableDlgItem(dialog, kInterval, s->autosave != 0);
    Ui_CheckRadioButton(dialog, kExplodePolygons, kExplodeIntrinsics, args.explodeMode ? kExplodeIntrinsics : kExplodePolygons);
}

// Opens the chooser in the folder of the program now in the field. Only the field changes: the
// editor itself is not set until OK, and a cancelled choice leaves the text as it was.
void browseEditor(UiWindow* dialog)
{
    char current[kPrefEditorSize] = "";
    Ui_GetDlgItemText(dialog, kEditor, current, sizeof current);
    char folder[kPathMax] = "";
    Path_GetDirectory(current, folder, sizeof folder);
    UiFileRequest request;
    request.folder = folder;
    request.description = "Program (*)";
    request.extensions = "*"; // programs carry no extension here
    char chosen[kPathMax] = "";
    // With the dialog disabled its OK and Cancel cannot be pressed while the chooser is open. It
    // must be enabled again on both outcomes, or the dialog could no longer be used.
    Ui_SetWindowEnabled(dialog, false);
    if (Ui_ChooseFile(dialog, request, chosen, sizeof chosen))
        Ui_SetDlgItemText(dialog, kEditor, chosen);
    Ui_SetWindowEnabled(dialog, true);
}

// Auto Backup and its interval: an interval outside 1 to 1,439 minutes switches automatic saving off.
void applyAutoSave(UiWindow* dialog, Workspace* w)
{
    int on = Ui_IsDlgButtonChecked(dialog, kAutoSave) ? 1 : 0;
    // The operation runs only on a real change, since it marks the design modified and restarts
    // the count even when the value stays the same.
    if (on != (w->settings->autosave ? 1 : 0))
        Cmd_RunOp(w, kOpAutoSave, on, 0, 0, 0, 0, nullptr);
    // With the box off, whatever stands in the interval field is ignored and the stored minutes
    // are kept.
    if (!on)
        return;
    char text[16] = "";
    Ui_GetDlgItemText(dialog, kInterval, text, sizeof text);
    // Text that does not parse is treated as 0 and so takes the out-of-range path below.
    int32_t minutes = 0;
    if (Ui_ParseDlgInt(text, &minutes) != 0)
        minutes = 0;
    // For example 1439 is accepted, while 1440, 0 or "abc" clears both the switch and the minutes.
    // That also undoes the switching on that may have run a few lines above.
    if (minutes <= 0 || minutes > kPrefAutoSaveMinutesMax) {
        Cmd_RunOp(w, kOpAutoSave, 0, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, kOpAutoSaveMinutes, 0, 0, 0, 0, 0, nullptr);
    } else if (minutes != w->settings->autosaveMinutes) {
        Cmd_RunOp(w, kOpAutoSaveMinutes, minutes, 0, 0, 0, 0, nullptr);
    }
}

// Runs the operation for one check box only when its state differs from the current setting. Both
// sides are reduced to 0 or 1 first, so a stored 5 and a checked box count as equal and leave the
// design unmodified.
void applySwitch(UiWindow* dialog, Workspace* w, int id, int32_t current, int32_t op)
{
    int checked = Ui_IsDlgButtonChecked(dialog, id) ? 1 : 0;
    if (checked != (current ? 1 : 0))
        Cmd_RunOp(w, op, checked, 0, 0, 0, 0, nullptr);
}

// OK: an editor named but not found keeps the dialog open; otherwise every change is applied (an
// empty editor leaves the choice to the environment or the desktop).
void applyDialog(UiWindow* dialog, const PrefArgs& args)
{
    Workspace* w = args.w;
    char editor[kPrefEditorSize] = "";
    Ui_GetDlgItemText(dialog, kEditor, editor, sizeof editor);
    // This test comes before any change, so a refused OK leaves all settings as they were. An
    // empty field skips the test.
    if (editor[0] && !Path_FindProgram(editor)) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgEditorProgram, 1), Msg_GetText(kMsgEditorProgram, 2), kMbOk | kMbIconStop);
        return;
    }
    // Set before AppPref_SaveGeneral below, which writes the state that the backup module then
    // reports.
    Bak_SetEnabled(Ui_IsDlgButtonChecked(dialog, kBackup) ? 1 : 0);
    if (Str_CompareNoCase(editor, AppPref_Editor(w)) != 0)
        Cmd_RunOp(w, kOpSetEditor, 0, 0, 0, 0, 0, editor);
    // Must follow the editor operation: outside a macro AppPref_SetEditor changes only the shell
    // record, and it is this call that puts the new name in the settings file.
    AppPref_SaveGeneral(w);
    applyAutoSave(dialog, w);
    applySwitch(dialog, w, kUndo, w->settings->undoRecording, kOpSetUndo);
    applySwitch(dialog, w, kIpcCr, w->settings->ipcCr, kOpSetIpcCr);
    applySwitch(dialog, w, kRefreshFonts, w->settings->refreshFonts, kOpRefreshFonts);
    // The explode mode has no operation here, so the key and the live setting are written
    // directly, and both together so that they stay in step.
    int32_t explode = Ui_IsDlgButtonChecked(dialog, kExplodeIntrinsics) ? 1 : 0;
    if (explode != args.explodeMode) {
        Pref_WriteString(kSection, "ExplodeCustomsMode", explode ? "1" : "0");
        w->settings->explodeCustomsMode = explode;
    }
    Ui_EndDialog(dialog, 1);
}

// The dialog's run: its arguments in the dialog's user data.
UiResult prefProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        initDialog(dialog, *reinterpret_cast<PrefArgs*>(lParam));
        return 1;
    }
    // The pointer is null until the init message has stored it, so messages that arrive earlier
    // are answered with 0.
    auto* args = reinterpret_cast<PrefArgs*>(Ui_GetUserData(dialog));
    if (message != kWmCommand || !args)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kAutoSave) {
        // Only the field's enabled state follows the box at once; automatic saving itself changes
        // on OK.
        Ui_EnableDlgItem(dialog, kInterval, Ui_IsDlgButtonChecked(dialog, kAutoSave) != 0);
    } else if (id == kBrowseEditor) {
        browseEditor(dialog);
    } else if (id == kOk) {
        applyDialog(dialog, *args);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1; // Enter (id 1) closes nothing: the check boxes and radios keep their own state
}

// The handler for 10401, used by the dialog and by macros alike; an operation without text clears
// the editor.
uint8_t opSetEditor(Workspace* w, const CmdOpCall& call)
{
    AppPref_SetEditor(w, call.text ? call.text : "");
    return 1;
}

uint8_t opAutoSave(Workspace* w, const CmdOpCall& call)
{
    AppPref_SetAutoSave(w, call.a[0]);
    return 1;
}

uint8_t opAutoSaveMinutes(Workspace* w, const CmdOpCall& call)
{
    AppPref_SetAutoSaveMinutes(w, call.a[0]);
    return 1;
}

int32_t preferencesCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return AppPref_Command(w); }

} // namespace

// Without a workspace the backup settings are still loaded, as the backup module holds them, and
// the editor is skipped.
void AppPref_LoadGeneral(Workspace* w)
{
    char text[kPrefEditorSize] = "";
    // The default "On" means that a settings file without this key leaves backups enabled.
    Pref_ReadString(kSection, "BackupFiles", "On", text, sizeof text);
    Bak_SetEnabled(Str_CompareNoCase(text, "Off") == 0 ? 0 : 1);
    char folder[kPrefEditorSize] = "";
    Pref_ReadString(kSection, "BackupDirectory", "", folder, sizeof folder);
    Bak_SetDirectory(folder);
    if (w) {
        char* editor = editorOf(w);
        // Read straight into the shell record, because AppPref_SetEditor would also mark a running
        // command as done.
        Pref_ReadString(kSection, "Editor", "", editor, kPrefEditorSize);
        if (!editor[0])
            Str_CopyN(editor, kDefaultEditor, kPrefEditorSize);
    }
    // A value that is no number reads as 0, which like any value outside 1 to 49 keeps the width.
    Pref_ReadString(kSection, "Spaces_Per_Tab", "5", text, sizeof text);
    // strtol stops at the first character that is no digit, so "8 columns" reads as 8.
    Ws_SetSpacesPerTab(w, static_cast<int>(std::strtol(text, nullptr, 10)));
}

void App_LoadViewPreferences(Workspace* w)
{
    if (!w || !w->settings)
        return;
    Tb_LoadHelpSetting(w);
    AppPref_LoadGeneral(w);
    Pal_LoadSettings(w);
}

// Writes what is in force now, not what was last read, so changes must reach the backup module and
// the shell record before this call.
void AppPref_SaveGeneral(Workspace* w)
{
    Pref_WriteString(kSection, "BackupFiles", Bak_IsEnabled() ? "On" : "Off");
    Pref_WriteString(kSection, "BackupDirectory", Bak_GetDirectory());
    Pref_WriteString(kSection, "Editor", AppPref_Editor(w));
    char tab[16];
    std::snprintf(tab, sizeof tab, "%d", Ws_SpacesPerTab(w));
    Pref_WriteString(kSection, "Spaces_Per_Tab", tab);
}

const char* AppPref_Editor(const Workspace* w)
{
    // Uses Find, which can give null, where editorOf uses Of: a workspace without a shell record
    // gets the default editor instead.
    const ShellState* s = app_shell::Find(w);
    return s ? s->editor : kDefaultEditor;
}
int AppPref_BackupEnabled() { return Bak_IsEnabled(); }
const char* AppPref_BackupFolder() { return Bak_GetDirectory(); }
void AppPref_SetBackupEnabled(int enabled) { Bak_SetEnabled(enabled); }
void AppPref_SetBackupFolder(const char* folder) { Bak_SetDirectory(folder); }

void AppPref_SetEditor(Workspace* w, const char* program)
{
    if (!w)
        return;
    Str_CopyN(editorOf(w), program ? program : "", kPrefEditorSize);
    // In interactive use the key is left to AppPref_SaveGeneral, which the dialog calls after this
    // operation.
    if (!w->interactive)
        Pref_WriteString(kSection, "Editor", AppPref_Editor(w));
    if (w->command)
        w->command->done = 1;
}

// Leaves the stored minutes alone, so switching off and on again keeps the interval.
void AppPref_SetAutoSave(Workspace* w, int32_t on)
{
    if (!w || !w->settings)
        return;
    w->settings->autosave = on ? 1 : 0;
    restartAutoSave(w);
}

// Stores the minutes as given, including the 0 that applyAutoSave passes when it switches saving
// off. The range of 1 to 1,439 is tested there, not here.
void AppPref_SetAutoSaveMinutes(Workspace* w, int32_t minutes)
{
    if (!w || !w->settings)
        return;
    w->settings->autosaveMinutes = minutes;
    restartAutoSave(w);
}

int AppPref_Dialog(Workspace* w, UiWindow* owner)
{
    if (!w || !w->settings)
        return 0;
    // The mode is read from the settings file at each opening, not taken from the workspace's
    // settings.
    PrefArgs args {w, readExplodeMode()};
    // Only the 1 that applyDialog passes to Ui_EndDialog counts as applied; any other result
    // becomes 0.
    return Ui_DialogBoxParam(&kTemplate, owner, prefProc, reinterpret_cast<UiLParam>(&args)) == 1 ? 1 : 0;
}

// App_RunSetupDialog ignores the dialog's result and marks the command done either way, so OK and
// Cancel both return 1 here; 0 means that there was no workspace or command.
int32_t AppPref_Command(Workspace* w)
{
    return App_RunSetupDialog(w, Msg_GetText(kMsgPreferences, 1), AppPref_Dialog);
}

const UiDlgTemplate* AppPref_Template() { return &kTemplate; }

void AppPref_Register()
{
    Cmd_RegisterOp(kOpSetEditor, opSetEditor);
    Cmd_RegisterOp(kOpAutoSave, opAutoSave);
    Cmd_RegisterOp(kOpAutoSaveMinutes, opAutoSaveMinutes);
    Cmd_RegisterImmediate(kCmdPreferences, preferencesCommand);
    // Hands the loader to the shell through its service table, so callers there need not name this
    // file.
    App_ShellServices().loadViewPreferences = App_LoadViewPreferences;
}
