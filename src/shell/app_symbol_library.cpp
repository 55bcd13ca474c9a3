// The project symbol library's saved flag, its question and its file.
#include "shell/app_symbol_library.h"

#include <cstdio>
#include <string>

#include "shell/app_filetypes.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "shell/internal/app_shell_state.h"
#include "dialogs/dlg_folder.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "designfile/dsn_library.h"
#include "designfile/dsn_symbols.h"
#include "platform/os/os_path.h"

namespace {

// Keeps the project symbol list and its library file in step: it finds the file's path, reads the
// file, writes it and asks before unsaved symbols are lost. The question leads to the writer, the
// writer to the path, and the path to the folder setting, which may bring up a folder chooser.
// Loading goes round that chooser, so it stays silent. The saved and loaded flags live in the
// workspace's shell state.
constexpr int kMsgFileMenu = 389;

constexpr int kModule = 446;
constexpr int kFolderSize = 261;

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// Gives 1 only when the whole path fitted; a path cut by the buffer counts as none, so a shortened
// name is not opened or written.
int symbolFileIn(const char* folder, char* out, size_t size)
{
    const char* extension = Fext_DesignExtension(kFileTypeSymbolLibrary);
    int n = std::snprintf(out, size, "%s/Symbols.%s", folder, extension ? extension : "");
    return n > 0 && static_cast<size_t>(n) < size ? 1 : 0;
}

} // namespace

// A workspace that has no shell state yet counts as saved, so asking about it raises no question.
int Lib_SymbolsSaved(const Workspace* w)
{
    const ShellState* s = app_shell::Find(w);
    return s ? s->symbolsSaved : 1;
}

void Lib_MarkSymbolsChanged(Workspace* w)
{
    if (w)
        app_shell::Of(w).symbolsSaved = 0;
}

char* AppPath_PanelSettingsLibrary(UiWindow* window, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return nullptr;
    Str_CopyN(buffer, AppPath_DefaultDirectory(kPathKindSymbols).c_str(), static_cast<int>(size));
    if (buffer[0])
        return buffer;
    if (Ui_SystemMessageBox(window, Msg_GetText(kMsgFileMenu, 71), "", kMbOkCancel | kMbIconInformation) != kIdOk)
        return nullptr;
    char folder[kFolderSize] = "";
    Path_GetCurrentDir(folder, sizeof folder);
    if (!Ui_ChooseFolderSimple(window, folder) || !folder[0])
        return nullptr;
    // Stored before returning, so the next call finds the folder in the setting and does not ask
    // again.
    AppPath_SetDefaultDirectory(kPathKindSymbols, folder);
    Str_CopyN(buffer, folder, static_cast<int>(size));
    return buffer;
}

int Lib_SymbolFilePath(Workspace* w, char* out, size_t size)
{
    char folder[kFolderSize];
    if (!out || size == 0 || !AppPath_PanelSettingsLibrary(mainOf(w), folder, sizeof folder))
        return 0;
    return symbolFileIn(folder, out, size);
}

int Lib_ReadSymbolFile(Workspace* w, const char* path, int replace)
{
    std::string text;
    if (!w || !path || !Os_ReadFile(path, text))
        return 0;
    Meter_ShowNotice(w, Msg_GetText(kModule, 1), path);
    DsnReadResult r = Dsn_ReadLibraryBuffer(w, kDsnLibSymbols, 0, text.data(), text.size(), path,
                                            replace ? kDsnLibReplace : 0, 0);
    Meter_HideNotice(w);
    return r.result == 1 ? 1 : 0;
}

int Lib_LoadSymbolFileOnce(Workspace* w)
{
    if (!w || app_shell::Of(w).symbolsLoaded)
        return 0;
    // Set before the folder is looked up, so a missing folder or a refused file uses up the one
    // attempt too.
    app_shell::Of(w).symbolsLoaded = 1;
    // No question here: without a folder there is no file to read yet.
    const std::string folder = AppPath_DefaultDirectory(kPathKindSymbols);
    char path[kPathMax];
    if (folder.empty() || !symbolFileIn(folder.c_str(), path, sizeof path))
        return 0;
    return Lib_ReadSymbolFile(w, path, 0);
}

int Lib_WriteSymbolFile(Workspace* w)
{
    char path[kPathMax];
    if (!w || !Lib_SymbolFilePath(w, path, sizeof path))
        return kLibNoPath;
    char text[kPathMax + 256];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kModule, 3), path);
    Meter_ShowNotice(w, "%s", text);
    DsnOut out;
    // The order matters: the file is touched only after the whole library has been put into memory
    // without an error, so a failure while formatting leaves the old file in place.
    bool ok = Dsn_WriteSymbolLibrary(w, 0, 1, &out) == 0 && !out.failed &&
              Os_WriteFileAtomic(path, out.text.data(), out.text.size());
    Meter_HideNotice(w);
    // On failure the saved flag is left alone, so changed symbols still count as unsaved and the
    // question comes up again next time.
    if (!ok) {
        Str_FormatChecked(text, sizeof text, Msg_GetText(kModule, 4), path);
        Ui_MessageBoxFlags(w, text, Msg_GetText(kModule, 5), kMbOk | kMbIconExclamation);
        return kLibWriteFailed;
    }
    app_shell::Of(w).symbolsSaved = 1;
    return kLibWritten;
}

// No goes on with 0 and leaves the flag cleared, so a later call asks again.
int Lib_AskSaveSymbolLibrary(Workspace* w)
{
    if (Lib_SymbolsSaved(w))
        return 0;
    int answer = Ui_MessageBoxFlags(w, Msg_GetText(kModule, 38), Msg_GetText(kModule, 39),
                                    kMbYesNoCancel | kMbIconQuestion | kMbDefButton3);
    if (answer == kIdCancel)
        return kLibAskCancelled;
    // A library that could not be written stays guarded: the caller does not go on.
    if (answer == kIdYes && Lib_WriteSymbolFile(w) != kLibWritten)
        return kLibAskCancelled;
    return 0;
}
