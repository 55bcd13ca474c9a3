// Quick Part's Rename Pin Pattern dialog (the tool bar's Rename Pattern button): every part of the
// project library with a working new name; Enter in the name field renames the selected entry,
// OK renames each changed part through Quick Part's operations, so a macro replays it.
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "shell/app_part_build.h"
#include "shell/app_services.h"
#include "shell/internal/app_shell_state.h"

namespace {

// Copies the project library's part names into pairs of old and new name, lets the dialog edit the
// new ones, and on OK turns the pairs that differ into command operations.
// QPart_RenamePatternDialog keeps the RenameState on its stack and passes its address to the
// dialog; init stores it as the window's user data, where proc finds it for later messages. The
// library stays untouched until applyRenames runs, so Cancel has nothing to undo.
constexpr int32_t kOpUsePattern = 10443;    // "quickpart_SetPatternName@"
constexpr int32_t kOpRenamePattern = 10444; // "quickpart_ChangePatternName@"
constexpr int kList = 1997;
constexpr int kNewName = 2001;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
constexpr size_t kPatternChars = 15;

struct Entry {
    std::string old;
    // Equal to old until Enter changes it; applyRenames takes a difference between the two as the
    // mark of a rename.
    std::string now;
};

struct RenameState {
    Workspace* w;
    std::vector<Entry> entries;
    int current = -1; // the entry of the current pattern
};

const UiDlgItem kItems[] = {
    {kList, UiCtlKind::List, "", 8, 8, 160, 160, kUiDlgTabStop},
    {900, UiCtlKind::Text, "New Name (<ENTER> to Rename):", 176, 8, 200, 18},
    {kNewName, UiCtlKind::Edit, "", 176, 28, 160, 22, kUiDlgTabStop, int(kPatternChars)},
    {kOk, UiCtlKind::Button, "OK", 176, 144, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 256, 144, 72, 24, kUiDlgTabStop},
};
// The default id is kIdOk, which no item carries: Enter thus reaches proc as kIdOk and renames one
// entry, while the OK button sends its own 1998 and closes.
const UiDlgTemplate kTemplate{"QPART_RENAME_PATTERN_DLG", "Rename Pin Pattern", 344, 176, kIdOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

int selected(UiWindow* d) { return static_cast<int>(Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0)); }

void init(UiWindow* d, RenameState* st)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    Ui_CenterWindow(d);
    // Row numbers serve directly as indexes into entries, so the rows must keep the order of the
    // vector.
    for (const Entry& e : st->entries)
        Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(e.old.c_str()));
    if (st->current >= 0) {
        Ui_SendDlgItem(d, kList, kLbSetCurSel, static_cast<UiWParam>(st->current), 0);
        Ui_SetDlgItemText(d, kNewName, st->entries[size_t(st->current)].now.c_str());
    }
    Ui_SetFocus(Ui_GetDlgItem(d, kNewName));
}

void applyRenames(UiWindow* d, RenameState& st)
{
    Ui_EndDialog(d, kOk);
    for (const Entry& e : st.entries)
        if (e.now != e.old) {
            // The rename operation carries only the new name, so the old name must be made the
            // current pattern first.
            Cmd_RunOp(st.w, kOpUsePattern, 0, 0, 0, 0, 0, e.old.c_str());
            Cmd_RunOp(st.w, kOpRenamePattern, 0, 0, 0, 0, 0, e.now.c_str());
        }
    // The loop above moves the current pattern, so the one current at opening is chosen again, by
    // its new name because the old one may be gone.
    if (st.current >= 0)
        Cmd_RunOp(st.w, kOpUsePattern, 0, 0, 0, 0, 0, st.entries[size_t(st.current)].now.c_str());
}

UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        init(d, reinterpret_cast<RenameState*>(lParam));
        return 1;
    }
    auto* st = reinterpret_cast<RenameState*>(Ui_GetUserData(d));
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const int at = selected(d);
    const bool valid = at >= 0 && at < static_cast<int>(st->entries.size());
    if (id == kList && Ui_ParamHigh(wParam) == kLbnSelChange && valid) {
        // Shows the working name, so an entry renamed earlier comes back with its new name.
        Ui_SetDlgItemText(d, kNewName, st->entries[size_t(at)].now.c_str());
    } else if (id == kIdOk) {
        // Enter: the typed name becomes the selected entry's new name.
        char typed[64] = {};
        Ui_GetDlgItemText(d, kNewName, typed, sizeof typed);
        // An empty field or no selection changes nothing; a longer name keeps its first 15
        // characters.
        if (valid && typed[0])
            st->entries[size_t(at)].now = std::string(typed).substr(0, kPatternChars);
    } else if (id == kOk) {
        applyRenames(d, *st);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
    }
    return 1;
}

} // namespace

void QPart_RenamePatternDialog(Workspace* w)
{
    const DesignData* dd = w ? Dsn_Of(w) : nullptr;
    if (!dd || !app_shell::Of(w).quickPart.running || !app_shell::Of(w).quickPart.pattern[0])
        return;
    RenameState st{w, {}, -1};
    for (const PartDef* p = dd->partLibs[0]->first; p; p = p->next) {
        const std::string name = std::string(p->name).substr(0, kPatternChars);
        // The index is taken before push_back, so it is the one this entry is about to get. With
        // names equal after the cut to 15 characters, the first match stays current.
        if (st.current < 0 && name == app_shell::Of(w).quickPart.pattern)
            st.current = static_cast<int>(st.entries.size());
        st.entries.push_back({name, name});
    }
    Ui_DialogBoxParam(&kTemplate, w->window ? w->window->mainWindow : nullptr, proc, reinterpret_cast<UiLParam>(&st));
}

void QPart_RegisterRenameDialog() { App_ShellServices().renamePatternDialog = QPart_RenamePatternDialog; }
