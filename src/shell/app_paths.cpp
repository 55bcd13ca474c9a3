// The folder keys and the Paths set-up dialog.
#include "shell/app_paths.h"

#include <array>
#include <string>

#include "shell/app_filetypes.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_folder.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_setup_command.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Keeps the default folders in step with the preference keys and lets the user edit them in a
// dialog built at compile time from a table of rows. Loading copies keys into the defaults, the
// dialog shows those defaults, and OK passes each field on as an operation, sets the type folder
// and then writes the keys back. A path kind doubles as the id of its edit field, so loops over
// kinds address the controls directly. The AutoCAD font folder has no kind and is read and written
// under its own key.
constexpr int kMsgPathsSetup = 495;
constexpr int kMsgPathsApplied = 496;

constexpr char kSection[] = "Preferences";
constexpr char kAcadKey[] = "AcadFontDir";
constexpr int kBrowseFirst = 2001;
constexpr int kBrowseAcad = 2011;
constexpr int kOpSetupPath = 10172;
// The order in which the keys are tried.
constexpr int kKeyOrder[] = {1001, 1006, 1007, 1008, 1005, 1003, 1004, 1002, 1009};

// Process-wide: the settings file is the process's, and the design file asks through a service
// without a workspace (the design file's prefsDefinePaths service); once a key was seen set it stays set.
bool g_anyKeySet = false;

struct Row {
    int kind;
    const char* button;
};
// Rows must stay in field order: pathItems places row i at field 1001 + i and does not read the
// kind stored in the row.
constexpr Row kRows[] = {
    {1001, "Aperture List..."}, {1002, "ARL Files..."},        {1003, "Import..."},
    {1004, "Export..."},        {1005, "Macro Library..."},    {1006, "Cap Library..."},
    {1007, "Footprint Library..."}, {1008, "Symbol Library..."}, {1009, "CAD Files..."},
    {1010, "AutoCAD Fonts..."},
};
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// Field 1003 gives button 2003, while the AutoCAD field gives 2011 instead of the 2010 the sum
// would yield. browseField is the inverse, so change the two together.
constexpr int browseId(int field) { return field == kPathFieldAcad ? kBrowseAcad : kBrowseFirst + field - kPathFieldFirst; }

// A browse button and a field per row, then the buttons.
constexpr int kItemCount = kRowCount * 2 + 3;
// Rows are 28 apart from 12 down; ten rows put the buttons at 12 + 280 + 8 = 300 and make the
// dialog 340 high.
constexpr int32_t kButtonsY = 12 + kRowCount * 28 + 8;

// Row i fills slots 2i and 2i + 1, so ten rows take 0 to 19 and the three buttons 20 to 22. A row
// added to kRows moves all of this along, but its field id must still fall in the range pathProc
// accepts.
constexpr std::array<UiDlgItem, kItemCount> pathItems()
{
    std::array<UiDlgItem, kItemCount> items {};
    for (int i = 0; i < kRowCount; ++i) {
        int field = kPathFieldFirst + i;
        int32_t y = 12 + i * 28;
        items[2 * i] = {browseId(field), UiCtlKind::Button, kRows[i].button, 12, y, 150, 24, kUiDlgTabStop};
        items[2 * i + 1] = {field, UiCtlKind::Edit, "", 170, y + 1, 300, 22, kUiDlgTabStop, kPathFolderSize};
    }
    items[kRowCount * 2] = {kPathOk, UiCtlKind::Button, "OK", 100, kButtonsY, 80, 26, kUiDlgTabStop | kUiDlgGroup};
    items[kRowCount * 2 + 1] = {kPathCancel, UiCtlKind::Button, "Cancel", 200, kButtonsY, 80, 26, kUiDlgTabStop};
    items[kRowCount * 2 + 2] = {kPathApply, UiCtlKind::Button, "Apply", 300, kButtonsY, 80, 26, kUiDlgTabStop};
    return items;
}

// The template stores a pointer to these items, so they need to live as long as it does; at
// namespace scope both last for the whole run.
constexpr std::array<UiDlgItem, kItemCount> kItems = pathItems();
constexpr UiDlgTemplate kTemplate {"PATH_DLG", "Setup Paths",
                                  484, kButtonsY + 40, kPathOk, kItems.data(), kItemCount};

std::string acadFolder()
{
    char text[kPathFolderSize] = "";
    Pref_ReadString(kSection, kAcadKey, "", text, sizeof text);
    return text;
}

// The folder a field falls back on: its kind's default, or the AutoCAD setting.
std::string fieldDefault(int field)
{
    return field == kPathFieldAcad ? acadFolder() : AppPath_DefaultDirectory(field);
}

void initDialog(UiWindow* dialog)
{
    Ui_CenterWindow(dialog);
    for (int kind = kPathKindFirst; kind <= kPathKindLast; ++kind) {
        std::string folder = AppPath_DefaultDirectory(kind);
        // A default folder spelled "PATH", in upper or lower case, is shown as "." instead.
        Ui_SetDlgItemText(dialog, kind, Str_CompareNoCase(folder.c_str(), "PATH") == 0 ? "." : folder.c_str());
    }
    Ui_SetDlgItemText(dialog, kPathFieldAcad, acadFolder().c_str());
}

// A field that loses the focus: a folder that does not exist gives way to the field's default;
// the text keeps no trailing slash.
void checkField(UiWindow* dialog, int field)
{
    char text[kPathFolderSize + 1] = "";
    Ui_GetDlgItemText(dialog, field, text, sizeof text);
    std::string folder = text;
    // Covers an emptied field too: it is refilled with the default and does not stay blank.
    if (folder.empty() || !Path_IsDirectory(folder.c_str()))
        folder = fieldDefault(field);
    // "/lib/" becomes "/lib", while a lone "/" is kept, since stripping it would leave an empty
    // path. The step comes after the fallback, so a default folder is trimmed as well.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    Ui_SetDlgItemText(dialog, field, folder.c_str());
}

// The field's current text is handed to the chooser in the same buffer that receives the choice;
// when the chooser returns 0 the field stays as it was.
void browse(UiWindow* dialog, int field)
{
    char folder[kPathMax] = "";
    Ui_GetDlgItemText(dialog, field, folder, kPathFolderSize);
    if (Ui_ChooseFolderSimple(dialog, folder))
        Ui_SetDlgItemText(dialog, field, folder);
}

// Ends with result 1, the value PathDlg_Dialog reports as OK. The fields are read before
// Ui_EndDialog, while the controls still exist.
void apply(UiWindow* dialog, Workspace* w)
{
    if (w->command)
        w->command->done = 1;
    for (int kind = kPathKindFirst; kind <= kPathKindLast; ++kind) {
        char text[kPathFolderSize] = "";
        Ui_GetDlgItemText(dialog, kind, text, sizeof text);
        // Each kind is sent as an operation of its own, with the kind as first argument and the
        // folder as text.
        Cmd_RunOp(w, kOpSetupPath, kind, 0, 0, 0, 0, text);
        AppPath_SetTypeDirectory(w, kind, text);
    }
    AppPath_SaveFolderKeys();
    char acad[kPathFolderSize] = "";
    Ui_GetDlgItemText(dialog, kPathFieldAcad, acad, sizeof acad);
    // An empty field passes a null value, not an empty string.
    Pref_WriteString(kSection, kAcadKey, acad[0] ? acad : nullptr);
    Ui_EndDialog(dialog, 1);
}

// 2003 gives field 1003 and 2011 gives 1010. 0 means the id is no browse button, which pathProc
// uses as its test; 2010 falls outside the range and gives 0 as well.
int browseField(int id)
{
    if (id == kBrowseAcad)
        return kPathFieldAcad;
    return id >= kBrowseFirst && id < kBrowseFirst + 9 ? kPathFieldFirst + id - kBrowseFirst : 0;
}

// The dialog's workspace rides in its user data.
UiResult pathProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        initDialog(dialog);
        return 1;
    }
    // Null until the init message has stored the workspace, so earlier messages are left
    // unhandled.
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(dialog));
    if (message != kWmCommand || !w)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    uint32_t code = Ui_ParamHigh(wParam);
    if (id >= kPathFieldFirst && id <= kPathFieldAcad) {
        // Other notifications from a field, such as those sent while typing, do nothing, so a
        // half-typed folder is not replaced.
        if (code == kEnKillFocus)
            checkField(dialog, id);
    } else if (int field = browseField(id)) {
        browse(dialog, field);
    } else if (id == kPathOk) {
        apply(dialog, w);
    } else if (id == kPathCancel || id == kIdCancel) {
        if (w->command)
            w->command->done = 1;
        Ui_EndDialog(dialog, 0);
    } else if (id == kPathApply) {
        // Does not read the fields, and leaves the dialog open after the message.
        AppPath_ApplyDefaultDirectories(w);
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgPathsApplied, 1), Msg_GetText(kMsgPathsApplied, 2), kMbOk | kMbIconInformation);
    }
    return 1; // Enter (id 1) closes nothing
}

int32_t pathCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return AppPath_Command(w); }

} // namespace

// An empty key is skipped, so the default folder already in place for that kind survives.
void AppPath_LoadFolderKeys()
{
    for (int kind = kPathKindFirst; kind <= kPathKindLast; ++kind) {
        if (kind == kPathKindSymbols)
            continue; // read from its key at each use
        char folder[kPathFolderSize] = "";
        Pref_ReadString(kSection, PathDlg_FolderKey(kind), "", folder, sizeof folder);
        if (folder[0])
            AppPath_SetDefaultDirectory(kind, folder);
    }
}

// Stops at the first key with a value. A result of 0 is not remembered, so the keys are read again
// at the next call and a value stored meanwhile is noticed.
int AppPath_AnyFolderKeySet()
{
    if (g_anyKeySet)
        return 1;
    for (int kind : kKeyOrder) {
        char folder[kPathFolderSize] = "";
        Pref_ReadString(kSection, PathDlg_FolderKey(kind), "", folder, sizeof folder);
        if (folder[0]) {
            g_anyKeySet = true;
            return 1;
        }
    }
    return 0;
}

// Since an empty folder is written as ".", a key saved here counts as set for
// AppPath_AnyFolderKeySet.
void AppPath_SaveFolderKeys()
{
    for (int kind = kPathKindFirst; kind <= kPathKindLast; ++kind) {
        std::string folder = AppPath_DefaultDirectory(kind);
        Pref_WriteString(kSection, PathDlg_FolderKey(kind), folder.empty() ? "." : folder.c_str());
    }
}

int PathDlg_Dialog(Workspace* w, UiWindow* owner)
{
    if (!w)
        return 0;
    // Any result other than 1 counts as cancelled, including whatever the dialog call returns on
    // failure.
    return Ui_DialogBoxParam(&kTemplate, owner, pathProc, reinterpret_cast<UiLParam>(w)) == 1 ? 1 : 0;
}

int32_t AppPath_Command(Workspace* w) { return App_RunSetupDialog(w, Msg_GetText(kMsgPathsSetup, 1), PathDlg_Dialog); }

const UiDlgTemplate* PathDlg_Template() { return &kTemplate; }

void PathDlg_Register() { Cmd_RegisterImmediate(163, pathCommand); }

// Clears the remembered answer, which otherwise carries over from one test to the next in the same
// process.
void PathDlg_ResetForTests() { g_anyKeySet = false; }
