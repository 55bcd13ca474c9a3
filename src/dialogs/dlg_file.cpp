// The open and save file chooser.
#include "dialogs/dlg_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_support.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFileMsgModule = 578;
constexpr int kFilterOwn = 0; // the caller's file type; row 1 lists every file

constexpr UiDlgItem kFileItems[] = {
    {1090, UiCtlKind::Text, "File &Name:", 8, 8, 180, 16, 0, 0},
    {kFileName, UiCtlKind::Edit, "", 8, 26, 180, 22, kUiDlgTabStop, kPathMax - 1},
    {kFileList, UiCtlKind::List, "", 8, 52, 180, 150, kUiDlgTabStop | kUiDlgBorder, 0},
    {1089, UiCtlKind::Text, "List Files of &Type:", 8, 208, 180, 16, 0, 0},
    {kFileFilter, UiCtlKind::ComboList, "", 8, 226, 180, 22, kUiDlgTabStop, 0},
    {1091, UiCtlKind::Text, "&Directories:", 200, 8, 200, 16, 0, 0},
    {kFileFolder, UiCtlKind::Text, "", 200, 26, 200, 16, 0, 0},
    {kFileFolders, UiCtlKind::List, "", 200, 52, 200, 150, kUiDlgTabStop | kUiDlgBorder, 0},
    {kIdOk, UiCtlKind::Button, "OK", 412, 26, 70, 23, kUiDlgTabStop | kUiDlgGroup, 0},
    {kIdCancel, UiCtlKind::Button, "Cancel", 412, 54, 70, 23, kUiDlgTabStop, 0},
};
const UiDlgTemplate kFileTemplate {"FILE_DLG", "Open", 490, 256, kIdOk, kFileItems,
                                   static_cast<int>(sizeof kFileItems / sizeof kFileItems[0])};

struct FileState {
    const UiFileRequest* request;
    std::string folder;
    std::string chosen;
};

std::string text(int number) { return Msg_GetText(kFileMsgModule, number); }

void refuse(UiWindow* dialog, const std::string& path, int number)
{
    std::string message = path + "\n" + text(number);
    Ui_SystemMessageBox(dialog, message.c_str(), text(8).c_str(), kMbOk | kMbIconExclamation);
}

std::string rowText(UiWindow* dialog, int list, int row)
{
    auto length = Ui_SendDlgItem(dialog, list, kLbGetTextLen, static_cast<UiWParam>(row), 0);
    if (row < 0 || length < 0 || length >= kPathMax)
        return "";
    char name[kPathMax] = {};
    Ui_SendDlgItem(dialog, list, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(name));
    return name;
}

std::string selectedRow(UiWindow* dialog, int list)
{
    return rowText(dialog, list, static_cast<int>(Ui_SendDlgItem(dialog, list, kLbGetCurSel, 0, 0)));
}

bool ownFilter(UiWindow* dialog)
{
    return Ui_SendDlgItem(dialog, kFileFilter, kCbGetCurSel, 0, 0) == kFilterOwn;
}

void addRow(UiWindow* dialog, int list, const std::string& name)
{
    Ui_SendDlgItem(dialog, list, kLbAddString, 0, reinterpret_cast<UiLParam>(name.c_str()));
}

// The folder's sub-folders and the files that pass the filter, each in name order.
void fillLists(UiWindow* dialog, const FileState& s)
{
    Ui_SetDlgItemText(dialog, kFileFolder, s.folder.c_str());
    std::vector<std::string> folders;
    std::vector<std::string> files;
    const char* extensions = ownFilter(dialog) ? s.request->extensions : nullptr;
    std::error_code error;
    for (fs::directory_iterator it(s.folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code kindError;
        if (it->is_directory(kindError))
            folders.push_back(name);
        else if (Ui_FileMatchesExtensions(name.c_str(), extensions))
            files.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    Ui_SendDlgItem(dialog, kFileFolders, kLbResetContent, 0, 0);
    addRow(dialog, kFileFolders, "..");
    for (const std::string& name : folders)
        addRow(dialog, kFileFolders, name);
    Ui_SendDlgItem(dialog, kFileList, kLbResetContent, 0, 0);
    for (const std::string& name : files)
        addRow(dialog, kFileList, name);
}

void enterFolder(UiWindow* dialog, FileState* s, const std::string& path)
{
    // Lexically, so the folder keeps the names the user sees (no links resolved).
    std::string normal = fs::path(path).lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    if (normal.empty() || normal.size() >= static_cast<size_t>(kPathMax) || !Path_IsDirectory(normal.c_str())) {
        Ui_SetDlgItemText(dialog, kFileFolder, s->folder.c_str()); // the folder shown stays the real one
        return;
    }
    s->folder = normal;
    fillLists(dialog, *s);
}

// A name of the shown folder that equals `name` but for case; "" when none or several do.
std::string caseFallback(const std::string& folder, const std::string& name)
{
    std::string found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (Str_CompareNoCase(candidate.c_str(), name.c_str()) != 0)
            continue;
        if (!found.empty())
            return "";
        found = candidate;
    }
    return found;
}

std::string firstExtension(const char* extensions)
{
    std::string list = extensions ? extensions : "";
    std::string first = list.substr(0, list.find(';'));
    return first == "*" ? "" : first;
}

// The typed name as a full path: a name with a folder stands as typed, others go into the folder.
std::string fullPath(const FileState& s, const std::string& typed)
{
    if (typed.front() == '/')
        return typed;
    return (fs::path(s.folder) / typed).string();
}

bool acceptOpen(UiWindow* dialog, FileState* s, std::string path)
{
    if (!Path_Exists(path.c_str())) {
        fs::path p(path);
        std::string other = caseFallback(p.parent_path().string(), p.filename().string());
        if (other.empty()) {
            refuse(dialog, path, 1);
            return false;
        }
        path = (p.parent_path() / other).string();
    }
    s->chosen = path;
    return true;
}

bool acceptSave(UiWindow* dialog, FileState* s, std::string path, bool ownType)
{
    std::string extension = firstExtension(s->request->extensions);
    if (ownType && !extension.empty() && fs::path(path).extension().empty())
        path += "." + extension;
    if (!Path_IsDirectory(fs::path(path).parent_path().string().c_str())) {
        refuse(dialog, path, 3);
        return false;
    }
    if (s->request->mode == kUiFileSave && Path_Exists(path.c_str())) {
        std::string question = path + "\n" + text(2);
        if (Ui_SystemMessageBox(dialog, question.c_str(), text(8).c_str(), kMbYesNo | kMbIconQuestion) != kIdYes)
            return false;
    }
    s->chosen = path;
    return true;
}

// OK: true when the dialog may close with s->chosen.
bool accept(UiWindow* dialog, FileState* s)
{
    char typed[kPathMax] = {};
    Ui_GetDlgItemText(dialog, kFileName, typed, sizeof typed);
    Str_Trim(typed);
    if (!typed[0])
        return false;
    std::string path = fullPath(*s, typed);
    if (path.size() >= static_cast<size_t>(kPathMax) - 4) {
        refuse(dialog, path.substr(0, 60) + "...", 4);
        return false;
    }
    if (Path_IsDirectory(path.c_str())) {
        enterFolder(dialog, s, path);
        Ui_SetDlgItemText(dialog, kFileName, "");
        return false;
    }
    if (s->request->mode == kUiFileOpen)
        return acceptOpen(dialog, s, path);
    return acceptSave(dialog, s, path, ownFilter(dialog));
}

void initDialog(UiWindow* dialog, FileState* s)
{
    const UiFileRequest& r = *s->request;
    std::string caption = r.caption ? r.caption : text(r.mode == kUiFileOpen ? 6 : 7);
    Ui_SetWindowText(dialog, caption.c_str());
    Ui_CenterWindow(dialog);
    std::string own = r.description ? r.description : (r.extensions ? r.extensions : "*");
    Ui_SendDlgItem(dialog, kFileFilter, kCbAddString, 0, reinterpret_cast<UiLParam>(own.c_str()));
    Ui_SendDlgItem(dialog, kFileFilter, kCbAddString, 0, reinterpret_cast<UiLParam>(text(5).c_str()));
    Ui_SendDlgItem(dialog, kFileFilter, kCbSetCurSel, kFilterOwn, 0);
    fillLists(dialog, *s);
    Ui_SetFocus(Ui_GetDlgItem(dialog, kFileName));
}

UiResult onCommand(UiWindow* dialog, FileState* s, int id, uint32_t code)
{
    if (id == kFileFolders && code == kLbnDblClk) {
        enterFolder(dialog, s, (fs::path(s->folder) / selectedRow(dialog, kFileFolders)).string());
    } else if (id == kFileFolder && code == kEnChange) {
        char folder[kPathMax] = {};
        Ui_GetDlgItemText(dialog, kFileFolder, folder, sizeof folder);
        enterFolder(dialog, s, folder);
    } else if (id == kFileList && (code == kLbnSelChange || code == kLbnDblClk)) {
        Ui_SetDlgItemText(dialog, kFileName, selectedRow(dialog, kFileList).c_str());
        if (code == kLbnDblClk && accept(dialog, s))
            Ui_EndDialog(dialog, 1);
    } else if (id == kFileFilter && code == kCbnSelChange) {
        fillLists(dialog, *s);
    } else if (id == kIdOk && Ui_GetFocus() == Ui_GetDlgItem(dialog, kFileFilter)) {
        fillLists(dialog, *s); // Return in the filter applies it; the highlighted file is not chosen
    } else if (id == kIdOk) {
        if (accept(dialog, s))
            Ui_EndDialog(dialog, 1);
    } else if (id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    } else {
        return 0;
    }
    return 1;
}

UiResult fileProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* s = reinterpret_cast<FileState*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        initDialog(dialog, s);
        return 0; // the focus is set
    }
    if (message != kWmCommand)
        return 0;
    return onCommand(dialog, s, static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
}

} // namespace

int Ui_FileMatchesExtensions(const char* name, const char* extensions)
{
    std::string list = extensions ? extensions : "";
    if (list.empty() || list == "*")
        return 1;
    std::string extension = fs::path(name ? name : "").extension().string();
    if (extension.empty())
        return 0;
    extension.erase(0, 1);
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = std::min(list.find(';', start), list.size());
        std::string one = list.substr(start, end - start);
        if (one == "*" || Str_CompareNoCase(one.c_str(), extension.c_str()) == 0)
            return 1;
        start = end + 1;
    }
    return 0;
}

int Ui_ChooseFile(UiWindow* owner, const UiFileRequest& request, char* out, int size)
{
    if (!out || size <= 0)
        return 0;
    FileState s {&request, "", ""};
    char folder[kPathMax] = {};
    if (request.folder && request.folder[0] && Path_IsDirectory(request.folder))
        Str_CopyN(folder, request.folder, sizeof folder);
    else
        Path_GetCurrentDir(folder);
    s.folder = folder;
    if (Ui_DialogBoxParam(&kFileTemplate, owner, fileProc, reinterpret_cast<UiLParam>(&s)) != 1 || s.chosen.empty())
        return 0;
    Str_CopyN(out, s.chosen.c_str(), size);
    return 1;
}

const UiDlgTemplate* Ui_FileChooserTemplate() { return &kFileTemplate; }
