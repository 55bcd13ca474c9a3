// The macro file chooser, the comment box, the menu-macro list, the menu macros' items of the
// Macro menus, the macro origin pick and Setup Printer; the registration of every macro dialog.
#include "shell/app_macro_dialogs.h"

#include <string>

#include "script/script_services.h"
#include "shell/app_menus.h"
#include "shell/app_names.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_tokens.h"
#include "shell/internal/app_macro_dlg.h"
#include "shell/app_services.h"
#include "shell/internal/app_view_state.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_menu.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/mac_assign.h"
#include "script/mac_play.h"

namespace {

constexpr int kMsgMacroOrigin = 459;
constexpr int kMsgMacroComment = 698;

using mac_dlg::kCancel;
using mac_dlg::kOk;

constexpr int kCommentEdit = 503;
constexpr int kMacroList = 1997;
constexpr int kFileTypeScriptName = 8; // file type 1008 in the file-type name table
constexpr int kOriginShape = 33;
constexpr int32_t kCmdMenuItems = 803;
constexpr int32_t kCmdFunctionKeys = 804;
constexpr int32_t kCmdMacroOrigin = 820;
constexpr int32_t kCmdSetupPrinter = 822;
constexpr int kPrinterMessages = 722;

const UiDlgItem kCommentItems[] = {
    {0, UiCtlKind::Text, "Enter comment:", 8, 8, 300, 16},
    {kCommentEdit, UiCtlKind::Edit, "", 8, 28, 420, 120, kUiDlgTabStop | kUiDlgBorder},
    {kOk, UiCtlKind::Button, "OK", 276, 158, 72, 24, kUiDlgTabStop | kUiDlgGroup},
    {kCancel, UiCtlKind::Button, "Cancel", 356, 158, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kCommentTemplate {"MacroCommentDlg", "Macro Comment...", 436, 190, kOk, kCommentItems,
                                      static_cast<int>(sizeof kCommentItems / sizeof kCommentItems[0])};

const UiDlgItem kListItems[] = {
    {kMacroList, UiCtlKind::List, "", 8, 8, 260, 180, kUiDlgTabStop | kUiDlgBorder},
    {kOk, UiCtlKind::Button, "OK", 276, 8, 72, 24, kUiDlgTabStop | kUiDlgGroup},
    {kCancel, UiCtlKind::Button, "Cancel", 276, 38, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kListTemplate {"macrolist_dlg", "Macros", 356, 196, kOk, kListItems,
                                   static_cast<int>(sizeof kListItems / sizeof kListItems[0])};

// The typed comment with its lines separated by line feeds (CR LF and a lone CR are one break),
// as an edit control holds them: no break after the last line.
std::string commentLines(const std::string& typed)
{
    std::string lines;
    for (size_t i = 0; i < typed.size(); ++i) {
        char c = typed[i];
        if (c == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n')
            continue;
        lines += c == '\r' ? '\n' : c;
    }
    return lines;
}

struct CommentArgs {
    char* out;
    int size;
};

UiResult commentProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        Ui_SetFocus(Ui_GetDlgItem(dialog, kCommentEdit));
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    auto* args = reinterpret_cast<CommentArgs*>(Ui_GetUserData(dialog));
    if (id == kOk && args) {
        UiWindow* edit = Ui_GetDlgItem(dialog, kCommentEdit);
        std::string typed(static_cast<size_t>(args->size), '\0');
        Ui_GetWindowText(edit, typed.data(), args->size);
        Str_CopyN(args->out, commentLines(typed.c_str()).c_str(), args->size);
        Ui_EndDialog(dialog, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

struct ListArgs {
    int listId;
    const char* const* items;
    int count;
    int selected;
};

UiResult listProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        const auto* args = reinterpret_cast<const ListArgs*>(lParam);
        Ui_SetUserData(dialog, args->listId);
        Ui_CenterWindow(dialog);
        for (int i = 0; i < args->count; ++i)
            Ui_SendDlgItem(dialog, args->listId, kLbAddString, 0, reinterpret_cast<UiLParam>(args->items[i]));
        if (args->selected >= 0 && args->selected < args->count)
            Ui_SendDlgItem(dialog, args->listId, kLbSetCurSel, static_cast<UiWParam>(args->selected), 0);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    auto listId = static_cast<int>(Ui_GetUserData(dialog));
    if (id == kOk || (id == listId && Ui_ParamHigh(wParam) == kLbnDblClk))
        Ui_EndDialog(dialog, Ui_SendDlgItem(dialog, listId, kLbGetCurSel, 0, 0));
    else if (id == kCancel || id == kIdCancel)
        Ui_EndDialog(dialog, -1);
    return 1;
}

void originRubberBand(Workspace* w, int arm, int32_t x, int32_t y)
{
    App_ShellServices().setRubberBand(w, arm ? kOriginShape : 0, x, y);
}

void setDone(Workspace* w)
{
    if (w && w->command)
        w->command->done = 1;
}

// Command 820: the origin of a relative function-key macro is picked, then the key's macro runs.
void originEvent(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command)
        return;
    app_view::HideCursor(w);
    if (event == 0 || event == 6) {
        w->command->done = 0;
        App_ShowStatusText(w, Msg_GetText(kMsgMacroOrigin, 1));
        originRubberBand(w, 1, x, y);
    } else if (event == 1) {
        originRubberBand(w, 0, x, y);
        w->command->point1 = WsXY {x, y};
        setDone(w);
        Mac_RunFunctionKey(w);
    } else if (event == 3 || event == 4) {
        originRubberBand(w, 0, x, y);
        setDone(w);
    }
    app_view::ShowCursor(w);
}

// Setup Printer: the script printer prints to a PDF file; the user chooses which, and the choice
// is kept in the printer settings file "lprint.dm" for LPRINT to use.
int32_t setupPrinterCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    std::string current = Bas_PrinterOutput();
    char folder[kPathMax] = "";
    Path_GetDirectory(current.c_str(), folder, sizeof folder);
    UiFileRequest request;
    request.caption = Msg_GetText(kPrinterMessages, 2);
    request.folder = folder;
    request.description = Msg_GetText(kPrinterMessages, 3);
    request.extensions = "pdf";
    request.mode = kUiFileSaveNoAsk;
    char chosen[kPathMax] = "";
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    if (Ui_ChooseFile(owner, request, chosen, sizeof chosen) && !Bas_SetPrinterOutput(chosen))
        Msg_ReportMessage(kSevWarning, kPrinterMessages, 4, Bas_PrinterSettingsPath().c_str());
    setDone(w);
    return 1;
}

int32_t functionKeysCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    MacDlg_FunctionKeys(w);
    setDone(w);
    return 1;
}

int32_t menuItemsCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    MacDlg_MenuItems(w);
    setDone(w);
    return 1;
}

// The old macro items of a Macro menu: the separator before item 811, then 811 to 817.
void removeMenuMacros(UiMenu* menu)
{
    int count = Ui_GetMenuItemCount(menu);
    for (int position = 1; position < count; ++position) {
        if (Ui_GetMenuItemId(menu, position) != kMacCmdMenuMacro1)
            continue;
        if (Ui_GetMenuState(menu, static_cast<uint32_t>(position - 1), kMfByPosition) & kMfSeparator)
            Ui_DeleteMenu(menu, static_cast<uint32_t>(position - 1), kMfByPosition);
        break;
    }
    for (int32_t id = kMacCmdMenuMacro1; id <= kMacCmdMenuMacroMore; ++id)
        Ui_DeleteMenu(menu, static_cast<uint32_t>(id), kMfByCommand);
}

// A separator, "&1: text" to "&6: text" (811 to 816) and, for more macros, "More..." (817).
void addMenuMacros(UiMenu* menu)
{
    int count = Mac_MenuMacroCount();
    if (count > 0)
        Ui_AppendMenu(menu, kMfSeparator, 0, nullptr);
    for (int i = 0; i < count && i < kMacMenuMacroItems; ++i) {
        std::string text = "&" + std::to_string(i + 1) + ": " + Mac_MenuMacroText(i);
        Ui_AppendMenu(menu, 0, static_cast<uintptr_t>(kMacCmdMenuMacro1 + i), text.c_str());
    }
    if (count > kMacMenuMacroItems)
        Ui_AppendMenu(menu, 0, static_cast<uintptr_t>(kMacCmdMenuMacroMore), Msg_GetText(kMsgMacroRecording, 6));
}

void showMenuMacros(Workspace* w)
{
    if (!w || !w->window)
        return;
    App_LoadAllEditorMenus(w);
    for (int mode = 0; mode < kEditorCount; ++mode) {
        if (UiMenu* macro = App_MacroMenuOfEditor(w, mode)) {
            removeMenuMacros(macro);
            addMenuMacros(macro);
        }
    }
}

} // namespace

namespace mac_dlg {

UiWindow* Owner(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

void FileNameOf(const char* path, char* out, int size)
{
    char name[kPathMax] = "";
    Path_GetFileName(path ? path : "", name);
    Str_CopyN(out, name, size);
}

int ChooseRow(const UiDlgTemplate* t, int listId, UiWindow* owner, const char* const* items, int count, int selected)
{
    if (!items || count <= 0)
        return -1;
    ListArgs args {listId, items, count, selected};
    UiResult chosen = Ui_DialogBoxParam(t, owner, listProc, reinterpret_cast<UiLParam>(&args));
    return chosen >= 0 && chosen < count ? static_cast<int>(chosen) : -1;
}

} // namespace mac_dlg

int MacDlg_ChooseMacroFile(Workspace* w, int save, char* out, int size)
{
    char folder[kPathMax] = "";
    Pref_ReadString("Preferences", "Script_Path", "", folder, sizeof folder);
    const AppNameTables* names = App_NameTables();
    const char* typeName = names ? names->fileTypes[kFileTypeScriptName] : nullptr;
    std::string description = std::string(typeName ? typeName : "Script") + " (*.scr)";
    UiFileRequest request;
    request.folder = folder;
    request.description = description.c_str();
    request.extensions = "scr";
    request.mode = save ? kUiFileSave : kUiFileOpen;
    return Ui_ChooseFile(mac_dlg::Owner(w), request, out, size);
}

int MacDlg_CommentBox(Workspace* w, char* out, int size)
{
    if (!out || size <= 0)
        return 0;
    out[0] = '\0';
    App_ShowStatusText(w, Msg_GetText(kMsgMacroComment, 1));
    CommentArgs args {out, size};
    return Ui_DialogBoxParam(&kCommentTemplate, mac_dlg::Owner(w), commentProc, reinterpret_cast<UiLParam>(&args)) == 1;
}

int MacDlg_ChooseFromList(Workspace* w, const char* const* items, int count, int selected)
{
    return mac_dlg::ChooseRow(&kListTemplate, kMacroList, mac_dlg::Owner(w), items, count, selected);
}

void App_RegisterMacroDialogs()
{
    ScriptServices& script = Script_Services();
    script.chooseMacroFile = MacDlg_ChooseMacroFile;
    script.originRubberBand = originRubberBand;
    script.commentBox = MacDlg_CommentBox;
    script.chooseFromList = MacDlg_ChooseFromList;
    script.showMenuMacros = showMenuMacros;
    Cmd_RegisterImmediate(kCmdMenuItems, menuItemsCommand);
    Cmd_RegisterImmediate(kCmdFunctionKeys, functionKeysCommand);
    Cmd_RegisterInteractive(kCmdMacroOrigin, originEvent);
    Cmd_RegisterImmediate(kCmdSetupPrinter, setupPrinterCommand);
}

const UiDlgTemplate* MacDlg_Template(int index)
{
    const UiDlgTemplate* own[] = {Ui_FileChooserTemplate(), &kCommentTemplate, &kListTemplate};
    constexpr int kOwn = static_cast<int>(sizeof own / sizeof own[0]);
    if (index < 0)
        return nullptr;
    if (index < kOwn)
        return own[index];
    index -= kOwn;
    for (int i = 0; const UiDlgTemplate* t = mac_dlg::FKeyTemplate(i); ++i, --index) {
        if (index == 0)
            return t;
    }
    return mac_dlg::MenuTemplate(index);
}
