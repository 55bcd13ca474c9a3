// The File menu's design commands, their operations, the unsaved-changes question and autosave.
#include "shell/app_file_menu.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/app_filetypes.h"
#include "shell/app_menus.h"
#include "shell/app_library.h"
#include "shell/app_mru.h"
#include "shell/app_services.h"
#include "shell/app_symbol_library.h"
#include "shell/app_ui_tools.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/bak_backup.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "gerber/gbr_format_dialog.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "shell/internal/app_view_state.h"
#include "designfile/dsn_defaults.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_probe.h"
#include "model/design_data.h"
#include "model/workspace.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsg = 389;
constexpr int kOwnMsg = 995;
constexpr int kNameSize = 16; // a merged part's name: 15 characters
constexpr char kAutoSaveName[] = "savetrazel.cam";
constexpr int kAutoSaveCaption = 7; // the autosave's notice and the caption of its failure

AppShellServices& services() { return App_ShellServices(); }

void prompt(Workspace* w, int module, int number) { App_ShowStatusText(w, Msg_GetText(module, number)); }

void notice(Workspace* w, int number, const char* path)
{
    char text[kPathMax + 256];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsg, number), path);
    Ui_WaitCursor();
    Meter_ShowNotice(w, "%s", text);
}

void endNotice(Workspace* w)
{
    Meter_HideNotice(w);
    Ui_ArrowCursor();
}

void refillLists(Workspace* w)
{
    services().refillToolBarLists(w);
}

bool anyModified(const Workspace* w, int except)
{
    for (int editor = 0; editor < kEditorCount; ++editor)
        if (editor != except && App_IsModified(w, editor))
            return true;
    return false;
}

int askDesign(Workspace* w, const char* caption, int kind, int asked);

int askText(int kind)
{
    switch (kind) {
    case kFileAskNew:
        return 63;
    case kFileAskExit:
        return 64;
    case kFileAskOpen:
        return 65;
    default:
        return 13;
    }
}

bool isLibraryEditor(int mode) { return mode == kEditorPart || mode == kEditorCustomAperture || mode == kEditorSymbol; }

// The file type the open and save dialogs offer in the current editor.
int designType(const Workspace* w)
{
    switch (w->editorMode) {
    case kEditorPart:
        return kFileTypePartLibrary;
    case kEditorCustomAperture:
        return kFileTypeCapLibrary;
    case kEditorSymbol:
        return kFileTypeSymbolLibrary;
    default:
        return kFileTypeDesign; // also the editors whose menus offer no Open
    }
}

void storeFileName(Workspace* w, const char* path)
{
    int mode = w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : kEditorCam;
    Str_CopyN(w->fileNames[mode], path, kWsPathSize);
    if (mode == kEditorNc || mode == kEditorPanel)
        Str_CopyN(w->fileNames[kEditorCam], path, kWsPathSize);
}

// Save As reports under 389/9; the autosave under its own caption 389/7, the system error when
// there is one and otherwise the sentence naming the file, so that a failure is never silent.
void reportWriteFailure(Workspace* w, const char* path, int error, int autosave)
{
    char folder[kPathMax];
    if (error == ENOTDIR && Bak_BlockedFolder(path, folder, sizeof folder)) {
        Msg_ReportMessage(kSevError, kOwnMsg, 5, folder, path);
        return;
    }
    const char* reason = error ? std::strerror(error) : Msg_GetText(kOwnMsg, 3);
    if (!autosave) {
        Msg_ReportMessage(kSevError, kMsg, 9, path, reason);
        return;
    }
    const char* caption = Msg_GetText(kMsg, kAutoSaveCaption);
    if (error) {
        errno = error; // the report reads it
        App_ReportErrno(w, caption);
        return;
    }
    char text[kPathMax + 256];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsg, 9), path, reason);
    Ui_Warn(w, text, caption);
}

// Writes the whole design to the path through the backup. 1 written; 0 refused or failed, reported.
int writeDesign(Workspace* w, const char* path, const char* dbName, int autosave)
{
    char unsaved[256];
    if (Dsn_UnsavableContents(w, unsaved, sizeof unsaved)) {
        Msg_ReportMessage(kSevError, kOwnMsg, 1, unsaved, path);
        return 0;
    }
    // The text goes into the file as it is written; a failure of the design's own writing
    // leaves errno 0, so only the file's own write has a system error to report.
    DsnSaveJob job {w, dbName};
    int ok = Bak_WriteFileFrom(path, Dsn_ProduceFile, &job);
    if (!ok)
        reportWriteFailure(w, path, errno, autosave);
    return ok;
}

// Copies the path made absolute; a path that does not fit is refused and reported, never cut (a
// cut path names another file).
bool fullPath(const char* path, char* out, size_t size)
{
    if (!path || !*path)
        return false;
    char working[kPathMax] = "";
    if (path[0] != '/')
        Path_GetCurrentDir(working, sizeof working);
    if (std::strlen(working) + std::strlen(path) + 1 >= size) {
        Msg_ReportMessage(kSevError, kOwnMsg, 4, path);
        return false;
    }
    Str_CopyN(out, path, static_cast<int>(size));
    Path_MakeAbsolute(out, size);
    return true;
}

void setDone(Workspace* w)
{
    if (w && w->command)
        w->command->done = 1;
}

} // namespace

int File_CheckExists(Workspace* w, const char* path, const char* caption)
{
    if (!path || !Path_Exists(path)) {
        char text[kPathMax + 256];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsg, 50), path ? path : "");
        Ui_Warn(w, text, caption);
    }
    return 1;
}

int File_AskSave(Workspace* w, const char* caption, int kind)
{
    if (!w)
        return 0;
    // The library editors' own question about the edited item replaces the rest.
    if (isLibraryEditor(w->editorMode))
        return Lib_AskSaveEditorItem(w, caption, kind == kFileAskNew    ? kLibDiscardNew
                                                 : kind == kFileAskOpen ? kLibDiscardOpen
                                                                        : kLibDiscardLeave);
    if (w->editorMode == kEditorCam && Lib_AskSaveSymbolLibrary(w) == kLibAskCancelled)
        return 0;
    return askDesign(w, caption, kind, -1);
}

int File_AskSaveDesign(Workspace* w, const char* caption, int kind)
{
    if (!w)
        return 0;
    // The library editor's item and, in the Symbol editor, the symbol library were asked about.
    if (w->editorMode != kEditorSymbol && Lib_AskSaveSymbolLibrary(w) == kLibAskCancelled)
        return 0;
    return askDesign(w, caption, kind, isLibraryEditor(w->editorMode) ? w->editorMode : -1);
}

namespace {

// The question about the modified design; the flag of editor `asked` (-1 none) is left out.
int askDesign(Workspace* w, const char* caption, int kind, int asked)
{
    if (!anyModified(w, asked))
        return 1;
    // Cancel is the default: an unanswered question (a headless run) neither writes nor drops work.
    int answer = Ui_MessageBoxFlags(w, Msg_GetText(kMsg, askText(kind)), caption,
                                    kMbYesNoCancel | kMbIconQuestion | kMbDefButton3);
    if (answer == kIdYes)
        return File_SaveCommand(w) ? 1 : 0;
    return answer == kIdNo ? 1 : 0;
}

} // namespace

int File_New(Workspace* w)
{
    if (!w)
        return 0;
    if (w->editorMode == kEditorPanel)
        return File_NewPanel(w);
    if (!Ws_NewDesign(w))
        return 0;
    services().loadViewPreferences(w);
    // A new design starts from the defaults file when there is one; a refused file is reported
    // and changes nothing.
    Dsn_LoadDefaults(w, nullptr);
    Gbr_ApplyKeptDataFormat(w); // the data format chosen last outlives the design
    refillLists(w);
    App_UpdateTitle(w); // the new design has no file yet
    App_Redraw(w);
    return 1;
}

int File_NewPanel(Workspace* w)
{
    if (!w)
        return 0;
    Pnl_Clear(w);
    App_ClearModified(w, kEditorPanel);
    App_Redraw(w);
    return 1;
}

int File_Open(Workspace* w, const char* path)
{
    char full[kPathMax];
    if (!w || !fullPath(path, full, sizeof full))
        return 0;
    File_CheckExists(w, full, Msg_GetText(kMsg, 5));
    // A design is read into the CAM editor: opened from another editor (the Panel editor's
    // setopenfile@ failed without a word), the CAM editor is entered first.
    if (w->editorMode != kEditorCam && Path_Exists(full) && !Path_IsDirectory(full))
        Cmd_Start(w, 600);
    int read = 0;
    if (w->editorMode == kEditorCam && Path_Exists(full) && !Path_IsDirectory(full)) {
        services().loadViewPreferences(w);
        notice(w, 3, full);
        // The reader checks the whole file first: a file it refuses leaves the design untouched.
        read = Dsn_OpenFile(w, full);
        endNotice(w);
        refillLists(w);
    }
    if (read) {
        App_Redraw(w);
        Mru_AddDesign(w, full);
        storeFileName(w, full);
        App_UpdateTitle(w);
        App_ClearAllModified(w);
    }
    // A failed open keeps the modified flags: the design on screen is still the unsaved one.
    App_FocusMain(w);
    return read;
}

int File_SaveAs(Workspace* w, const char* path)
{
    char full[kPathMax];
    if (!w || !fullPath(path, full, sizeof full))
        return 0;
    char name[kPathMax];
    Path_GetFileName(full, name, sizeof name);
    notice(w, 8, full);
    int ok = writeDesign(w, full, name, 0);
    endNotice(w);
    if (!ok)
        return 0;
    App_ClearAllModified(w);
    Mru_AddDesign(w, full);
    storeFileName(w, full);
    App_UpdateTitle(w);
    return 1;
}

int File_AutoSave(Workspace* w)
{
    if (!w)
        return 0;
    const char* current = w->fileNames[w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : 0];
    char folder[kPathMax];
    Path_GetDirectory(current, folder, sizeof folder);
    char target[kPathMax];
    Path_Join(folder, kAutoSaveName, target, sizeof target);
    char name[kPathMax];
    Path_GetFileName(current, name, sizeof name);
    notice(w, kAutoSaveCaption, target);
    int ok = writeDesign(w, target, name, 1);
    endNotice(w);
    if (ok)
        App_UpdateTitle(w);
    return ok;
}

int32_t File_NewCommand(Workspace* w)
{
    if (!w || !w->command)
        return 0;
    if (w->editorMode == kEditorPanel)
        return Cmd_Start(w, 117);
    prompt(w, kMsg, 11);
    if (File_AskSave(w, Msg_GetText(kMsg, 12), kFileAskNew))
        Cmd_RunOp(w, 10018, 0, 0, 0, 0, 0, nullptr);
    setDone(w);
    return 1;
}

int32_t File_OpenCommand(Workspace* w)
{
    if (!w || !w->command)
        return 0;
    app_view::HideCursor(w);
    prompt(w, kMsg, 4);
    if (File_AskSave(w, Msg_GetText(kMsg, 5), kFileAskOpen)) {
        const std::string chosen = Ui_FileDialog(w, designType(w), kFileDlgOpen);
        if (!chosen.empty()) {
            char path[kPathMax];
            Str_CopyN(path, chosen.c_str(), sizeof path);
            Cmd_RunOp(w, 10019, 0, 0, 0, 0, 0, path);
        }
    }
    setDone(w);
    app_view::ShowCursor(w);
    return 1;
}

int32_t File_SaveAsCommand(Workspace* w)
{
    if (!w || !w->command)
        return 0;
    app_view::HideCursor(w);
    prompt(w, kMsg, 10);
    const std::string chosen = Ui_FileDialog(w, designType(w), kFileDlgSaveAsk);
    int32_t result = 0;
    if (!chosen.empty()) {
        char path[kPathMax];
        Str_CopyN(path, chosen.c_str(), sizeof path);
        // The operation's answer tells whether the file was written.
        result = Cmd_RunOp(w, 10021, 0, 0, 0, 0, 0, path) ? 1 : 0;
    }
    setDone(w);
    app_view::ShowCursor(w);
    return result;
}

int32_t File_SaveCommand(Workspace* w)
{
    if (!w || !w->command)
        return 0;
    app_view::HideCursor(w);
    prompt(w, kMsg, 6);
    int32_t result;
    if (!w->fileNames[kEditorCam][0]) {
        result = File_SaveAsCommand(w);
    } else {
        char path[kPathMax];
        Str_CopyN(path, w->fileNames[kEditorCam], sizeof path);
        result = Cmd_RunOp(w, 10021, 0, 0, 0, 0, 0, path) ? 1 : 0;
    }
    App_FocusMain(w);
    setDone(w);
    app_view::ShowCursor(w);
    return result;
}

int32_t File_ExitCommand(Workspace* w)
{
    if (!w || !w->command)
        return 0;
    const char* caption = Msg_GetText(kMsg, 14);
    int32_t target = 0;
    switch (w->editorMode) {
    case kEditorCam:
        if (File_AskSave(w, caption, kFileAskExit) && w->window && w->window->mainWindow)
            Ui_DestroyWindow(w->window->mainWindow);
        break;
    case kEditorPart:
    case kEditorCustomAperture:
        if (File_AskSave(w, caption, kFileAskExit))
            target = Ws_PrevEditor(w) == kEditorPanel ? 607 : 600;
        break;
    case kEditorNc:
        target = Ws_PrevEditor(w) == kEditorPanel ? 607 : 600;
        break;
    case kEditorSymbol:
        if (File_AskSave(w, caption, kFileAskExit))
            target = 607;
        break;
    default:
        target = 600;
        break;
    }
    setDone(w);
    if (target)
        Cmd_Start(w, target);
    return 1;
}

void File_MergePartName(const char* path, char* out, int size)
{
    if (!out || size <= 0)
        return;
    char name[kPathMax];
    Path_GetFileName(path ? path : "", name, sizeof name);
    Str_CopyN(out, name, size < kNameSize ? size : kNameSize);
}
