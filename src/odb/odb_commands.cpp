#include "odb/odb_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_services.h"
#include "odb/odb_files.h"
#include "odb/odb_ops.h"
#include "odb/odb_services.h"
#include "odb/odb_text.h"

namespace {

constexpr int kPathKindImport = 1003;
constexpr int kPathKindExport = 1004;
constexpr int kFileDlgOpen = 0;
constexpr int kFileDlgSaveAsk = 1;

bool isRealFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool anyEntry(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string withoutSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The folder holding the path, without its trailing slash; "" for a bare name.
std::string parentOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void prompt(Workspace* w, int module, int number)
{
    Odb_Services().showPrompt(w, Msg_GetText(module, number));
}

int32_t finish(Workspace* w, int32_t result)
{
    if (w->command)
        w->command->done = 1;
    Cmd_Services().showCursor(w);
    return result;
}

void rememberParent(Workspace* w, int kind, const std::string& path)
{
    std::string parent = parentOf(path);
    if (!parent.empty() && isRealFolder(parent))
        Odb_Services().rememberFolder(w, kind, parent);
}

// Imports the chosen job after the save-changes question.
void importChosen(Workspace* w, const std::string& path)
{
    prompt(w, kOdbMsgImport, 2);
    if (Odb_Services().askSaveChanges(w, Msg_GetText(kOdbMsgImport, 1)))
        Cmd_RunOp(w, kOpOdbImport, 1, 0, 0, 0, 0, path.c_str());
}

struct ExportRun {
    Workspace* w;
    const std::string* path;
};

bool runExport(void* context)
{
    auto* run = static_cast<ExportRun*>(context);
    return Cmd_RunOp(run->w, kOpOdbExportInitInfo, 1, 0, 0, 0, 0, run->path->c_str()) != 0;
}

} // namespace

int32_t OdbCmd_ImportArchive(Workspace* w)
{
    if (!w)
        return 0;
    Cmd_Services().hideCursor(w);
    prompt(w, kOdbMsgImport, 3);
    std::string path = Odb_Services().chooseFile(w, kFileTypeOdbArchive, kFileDlgOpen);
    // A cancelled choice keeps the folder remembered before.
    if (!path.empty()) {
        rememberParent(w, kPathKindImport, path);
        importChosen(w, path);
    }
    return finish(w, 1);
}

int32_t OdbCmd_ImportDirectory(Workspace* w)
{
    if (!w)
        return 0;
    Cmd_Services().hideCursor(w);
    prompt(w, kOdbMsgImport, 4);
    char start[1024] = "";
    Pref_ReadString("Preferences", "Import_Path", "", start, sizeof start);
    std::string folder = withoutSlash(
        Odb_Services().chooseFolder(w, Msg_GetText(kOdbMsgImport, 1), Msg_GetText(kOdbMsgImport, 7), start));
    if (!folder.empty()) {
        rememberParent(w, kPathKindImport, folder);
        importChosen(w, folder);
    }
    return finish(w, 1);
}

int32_t OdbCmd_ExportArchive(Workspace* w)
{
    if (!w)
        return 0;
    Cmd_Services().hideCursor(w);
    prompt(w, kOdbMsgExport, 3);
    std::string path = Odb_Services().chooseFile(w, kFileTypeOdbArchive, kFileDlgSaveAsk);
    if (!path.empty()) {
        rememberParent(w, kPathKindExport, path);
        prompt(w, kOdbMsgExport, 2);
        Cmd_RunOp(w, kOpOdbExportInitInfo, 1, 0, 0, 0, 0, path.c_str());
    }
    return finish(w, 1);
}

int32_t OdbCmd_ExportNewDir(Workspace* w)
{
    if (!w)
        return 0;
    Cmd_Services().hideCursor(w);
    prompt(w, kOdbMsgExport, 3);
    std::string path = Odb_Services().rememberedFolder(w, kPathKindExport);
    if (!Odb_AskNewExportFolder(w, &path) || withoutSlash(path).empty())
        return finish(w, 0);
    path = withoutSlash(path);
    rememberParent(w, kPathKindExport, path);
    prompt(w, kOdbMsgExport, 2);
    if (anyEntry(path)) {
        std::string text = Odb_Message(kOdbMsgExport, 5, path.c_str());
        Ui_WarningBox(w, text.c_str(), Msg_GetText(kOdbMsgExport, 1));
        return finish(w, 0);
    }
    Cmd_RunOp(w, kOpOdbExportInitInfo, 1, 0, 0, 0, 0, path.c_str());
    return finish(w, 1);
}

int32_t OdbCmd_ExportExistingDir(Workspace* w)
{
    if (!w)
        return 0;
    std::string start = Odb_Services().rememberedFolder(w, kPathKindExport);
    std::string folder = withoutSlash(
        Odb_Services().chooseFolder(w, Msg_GetText(kOdbMsgExport, 1), Msg_GetText(kOdbMsgExport, 3), start));
    if (folder.empty() || !isRealFolder(folder))
        return finish(w, 1);
    const char* caption = Msg_GetText(kOdbMsgExport, 1);
    if (folder[0] != '/' || Odb_IsProtectedFolder(folder)) {
        Ui_WarningBox(w, Odb_Message(kOdbMsgExport, 8, folder.c_str()).c_str(), caption);
        return finish(w, 1);
    }
    if (Ui_AskYesNo(w, Odb_Message(kOdbMsgExport, 6, folder.c_str()).c_str(), caption) != kUiYes)
        return finish(w, 1);
    rememberParent(w, kPathKindExport, folder);
    ExportRun run{w, &folder};
    if (!Odb_ReplaceFolder(folder, runExport, &run))
        Ui_WarningBox(w, Odb_Message(kOdbMsgExport, 7, folder.c_str()).c_str(), caption);
    return finish(w, 1);
}

bool Odb_ReplaceFolder(const std::string& folder, bool (*write)(void* context), void* context)
{
    if (folder.empty() || folder[0] != '/' || !isRealFolder(folder) || Odb_IsProtectedFolder(folder))
        return false;
    // Set aside beside it (same file system, so a rename), in a folder only this run made.
    std::string holder = parentOf(folder) + "/.trazel-replace-XXXXXX";
    if (!::mkdtemp(holder.data()))
        return false;
    std::string aside = holder + "/old";
    if (::rename(folder.c_str(), aside.c_str()) != 0) {
        ::rmdir(holder.c_str());
        return false;
    }
    bool written = write(context) && isRealFolder(folder);
    if (!written) {
        if (anyEntry(folder))
            Odb_RemoveTree(folder);
        bool back = ::rename(aside.c_str(), folder.c_str()) == 0;
        if (back)
            ::rmdir(holder.c_str());
        return false;
    }
    Odb_RemoveTree(holder);
    return true;
}

int Odb_RegisterCommands()
{
    return Cmd_RegisterImmediate(kCmdOdbImportArchive, [](Workspace* w, int32_t, int32_t, const CmdRoute&) {
               return OdbCmd_ImportArchive(w);
           }) +
           Cmd_RegisterImmediate(kCmdOdbImportFolder, [](Workspace* w, int32_t, int32_t, const CmdRoute&) {
               return OdbCmd_ImportDirectory(w);
           }) +
           Cmd_RegisterImmediate(kCmdOdbExportExistingDir, [](Workspace* w, int32_t, int32_t, const CmdRoute&) {
               return OdbCmd_ExportExistingDir(w);
           }) +
           Cmd_RegisterImmediate(kCmdOdbExportNewDir, [](Workspace* w, int32_t, int32_t, const CmdRoute&) {
               return OdbCmd_ExportNewDir(w);
           }) +
           Cmd_RegisterImmediate(kCmdOdbExportArchive, [](Workspace* w, int32_t, int32_t, const CmdRoute&) {
               return OdbCmd_ExportArchive(w);
           });
}
