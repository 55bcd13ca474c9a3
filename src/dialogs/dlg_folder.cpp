// The folder chooser and the compacted path of the status line.
#include "dialogs/dlg_folder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/internal/dlg_templates.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_window.h"

namespace {

// Counts the ending zero, so a folder of up to 260 characters fits. runFolder writes back at most
// this many bytes, so the caller's buffer must be at least as large.
constexpr int kFolderSize = 261;

constexpr UiDlgItem kFolderItems[] = {
    {1090, UiCtlKind::Text, "File &Name:", 8, 8, 150, 16, kUiDlgHidden, 0},
    {1152, UiCtlKind::Edit, "", 8, 26, 150, 22, kUiDlgHidden, 0},
    {1120, UiCtlKind::List, "", 8, 52, 150, 110, kUiDlgHidden, 0},
    {1089, UiCtlKind::Text, "List Files of &Type:", 8, 168, 150, 16, kUiDlgHidden, 0},
    {1136, UiCtlKind::ComboList, "", 8, 186, 150, 22, kUiDlgHidden, 0},
    {1091, UiCtlKind::Text, "&Directories:", 8, 8, 200, 16, 0, 0},
    {kFolderCurrent, UiCtlKind::Text, "", 8, 26, 300, 16, 0, 0},
    {kFolderList, UiCtlKind::List, "", 8, 46, 300, 110, kUiDlgTabStop, 0},
    {1092, UiCtlKind::Text, "Dri&ves:", 8, 162, 150, 16, 0, 0},
    {kFolderDrives, UiCtlKind::ComboList, "", 8, 180, 300, 22, kUiDlgTabStop, 0},
    {kIdOk, UiCtlKind::Button, "OK", 318, 26, 70, 23, kUiDlgTabStop | kUiDlgGroup, 0},
    {kIdCancel, UiCtlKind::Button, "Cancel", 318, 54, 70, 23, kUiDlgTabStop, 0},
    {kFolderHelp, UiCtlKind::Button, "&Help", 318, 82, 70, 23, kUiDlgTabStop, 0},
};
// The row count is computed from the array, so a row added to or removed from kFolderItems needs
// no second change here.
const UiDlgTemplate kFolderTemplate {"WGetDirDlg", "Browse", 393, 211, kIdOk, kFolderItems,
                                     static_cast<int>(sizeof kFolderItems / sizeof kFolderItems[0])};

// One request's state. It lives on the stack of runFolder, and the dialog keeps just its address
// as user data, which holds because runFolder waits in Ui_DialogBoxParam until the dialog has
// ended. The title may be null; the folder is what OK answers.
struct FolderState {
    const char* title;
    char folder[kFolderSize];
};

// Rebuilds the list from scratch: "..", then the sub-folders in the order the directory iterator
// gives them, which is unspecified. A folder that cannot be read raises no exception; the list
// then holds just "..".
void fillFolders(UiWindow* dialog, const char* folder)
{
    Ui_SetDlgItemText(dialog, kFolderCurrent, folder);
    Ui_SendDlgItem(dialog, kFolderList, kLbResetContent, 0, 0);
    Ui_SendDlgItem(dialog, kFolderList, kLbAddString, 0, reinterpret_cast<UiLParam>(".."));
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // An entry whose type cannot be read is left out without ending the listing, because a
    // successful increment clears the error before the loop tests it. A failing increment does end
    // it.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->is_directory(error))
            Ui_SendDlgItem(dialog, kFolderList, kLbAddString, 0,
                           reinterpret_cast<UiLParam>(it->path().filename().string().c_str()));
    }
}

void enterFolder(UiWindow* dialog, FolderState* s)
{
    int row = static_cast<int>(Ui_SendDlgItem(dialog, kFolderList, kLbGetCurSel, 0, 0));
    int length = static_cast<int>(Ui_SendDlgItem(dialog, kFolderList, kLbGetTextLen, static_cast<UiWParam>(row), 0));
    // A negative row means that nothing is selected. Refusing lengths from 261 up leaves room in
    // name for the text and its ending zero.
    if (row < 0 || length < 0 || length >= kFolderSize)
        return;
    char name[kFolderSize] = {};
    Ui_SendDlgItem(dialog, kFolderList, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(name));
    std::filesystem::path next = std::filesystem::path(s->folder) / name;
    std::error_code error;
    // Resolves ".." and links, so the stored folder does not grow with each step: "/a/b" with ".."
    // becomes "/a", and at "/" it stays "/". A result of 261 characters or more is refused and the
    // dialog stays where it was, so the copy below cannot cut a path short.
    std::string normal = std::filesystem::weakly_canonical(next, error).string();
    if (error || normal.size() >= kFolderSize)
        return;
    std::snprintf(s->folder, sizeof s->folder, "%s", normal.c_str());
    fillFolders(dialog, s->folder);
}

UiResult folderProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The state comes with kWmInitDialog and is read back from the user data afterwards. A message
    // that arrives before it is stored finds null and is left unhandled.
    auto* s = reinterpret_cast<FolderState*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        if (s->title)
            Ui_SetWindowText(dialog, s->title);
        Ui_CenterWindow(dialog);
        fillFolders(dialog, s->folder);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    uint32_t code = Ui_ParamHigh(wParam);
    if (id == kFolderList && code == kLbnDblClk) {
        enterFolder(dialog, s);
    } else if (id == kFolderCurrent && code == kEnChange) {
        // The text is taken as it stands, without the normalising that enterFolder does, and OK
        // answers it in that form.
        Ui_GetDlgItemText(dialog, kFolderCurrent, s->folder, kFolderSize);
        fillFolders(dialog, s->folder);
    } else if (id == kIdOk || id == kIdCancel) {
        Ui_EndDialog(dialog, id == kIdOk ? 1 : 0);
    } else {
        return id == kFolderHelp ? 1 : 0;
    }
    return 1;
}

// Works on a copy of the caller's folder. A result other than 1, such as Cancel, returns 0 and
// leaves the caller's buffer as it was.
int runFolder(UiWindow* owner, const char* title, char* folder)
{
    if (!folder)
        return 0;
    FolderState s {title, {}};
    std::snprintf(s.folder, sizeof s.folder, "%s", folder);
    if (Ui_DialogBoxParam(&kFolderTemplate, owner, folderProc, reinterpret_cast<UiLParam>(&s)) != 1)
        return 0;
    std::snprintf(folder, kFolderSize, "%s", s.folder);
    return 1;
}

} // namespace

int Ui_ChooseFolder(UiWindow* owner, const char* title, const char*, char* folder)
{
    return runFolder(owner, title, folder);
}

// With a null title the dialog keeps the template's caption, "Browse".
int Ui_ChooseFolderSimple(UiWindow* owner, char* folder) { return runFolder(owner, nullptr, folder); }

int Ui_ChooseFolderOwn(UiWindow* owner, char* folder, const char*) { return runFolder(owner, nullptr, folder); }

void Ui_CompactPath(UiWindow* window, const char* path, char* result, int size)
{
    // The sample has the shape of drive, dots, an eight-letter folder and an 8.3 name. Just its
    // width counts; it is not shown.
    Ui_FitPathToSample(window, path, "W:\\...\\WWWWWWWW\\WWWWWWWW.WWW", result, size);
}

void Ui_FitPathToSample(UiWindow* window, const char* path, const char* sample, char* result, int size)
{
    // Past this check result always receives a zero-ended text, cut to size if need be; a null
    // path gives an empty one.
    if (!result || size <= 0)
        return;
    // Nobody sees the menus of a batch run: measuring the path would open a face (and map the
    // font libraries) only to shorten a text that is never shown.
    if (Ui_IsUnseen()) {
        std::snprintf(result, static_cast<size_t>(size), "%s", path ? path : "");
        return;
    }
    GdiSize pathSize {};
    GdiSize sampleSize {};
    GdiDC* dc = Gdi_GetDC(window);
    if (dc) {
        Gdi_GetTextExtent(dc, path ? path : "", std::strlen(path ? path : ""), &pathSize);
        Gdi_GetTextExtent(dc, sample, std::strlen(sample), &sampleSize);
        Gdi_ReleaseDC(window, dc);
    }
    // A path exactly as wide as the sample stays whole. Without a device context nothing was
    // measured, so the path is copied unshortened. A null path was measured as empty text and so
    // does not reach Path_Abbreviate.
    if (dc && pathSize.cx > sampleSize.cx) {
        char abbreviated[kPathMax] = {};
        Path_Abbreviate(path, abbreviated);
        std::snprintf(result, static_cast<size_t>(size), "%s", abbreviated);
        return;
    }
    std::snprintf(result, static_cast<size_t>(size), "%s", path ? path : "");
}

namespace dlg_tpl {

const UiDlgTemplate& folder() { return kFolderTemplate; }

} // namespace dlg_tpl
