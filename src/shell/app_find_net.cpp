// The Find Net chooser "NETSELECT_DLG": a modeless list of the net names; choosing one (or typing
// its first letters and OK) runs "findnet@", which selects the net and moves the view to it.
#include <cstring>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "model/net.h"
#include "model/workspace.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "shell/app_find.h"
#include "shell/app_window.h"

namespace {

// Fills a combo box with the design's net names when the dialog starts, then handles its commands
// in netProc. A picked row goes straight to runEntry, while typed text first passes through
// acceptTyped, which turns it into a row index. Both paths therefore hand the full name stored in
// the list, not the typed text, to the find command. No state is kept here between messages: the
// workspace is looked up again from the window each time.
constexpr int kMsgFindNet = 477;
constexpr int kNames = 1995, kOk = 1998, kClose = 1999;
constexpr int kRowSize = kNetNameSize + 1;

const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Net Name:", 8, 8, 180, 18},
    {kNames, UiCtlKind::ComboSimple, "", 8, 28, 180, 160, kUiDlgTabStop, kNetNameSize - 1},
    {kOk, UiCtlKind::Button, "OK", 200, 28, 72, 24, kUiDlgTabStop},
    {kClose, UiCtlKind::Button, "Close", 200, 58, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"NETSELECT_DLG", "Find Net", 280, 196, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

void runFind(Workspace* w, const char* name)
{
    Cmd_RunOp(w, kOpFindNet, 0, 0, 0, 0, 0, name);
    App_FocusMain(w);
}

void runEntry(Workspace* w, UiWindow* d, int index)
{
    char row[kRowSize] = "";
    const UiResult length = Ui_SendDlgItem(d, kNames, kCbGetLbTextLen, static_cast<UiWParam>(index), 0);
    // The copy below takes no buffer size, so the length has to be checked first. It leaves out
    // the terminator, so kRowSize - 1 characters still fit. The negative index is tested here as
    // well, whatever the length query returned for it.
    if (index < 0 || length < 0 || length >= kRowSize) {
        Find_ClearSelection(w); // an empty choice
        return;
    }
    Ui_SendDlgItem(d, kNames, kCbGetLbText, static_cast<UiWParam>(index), reinterpret_cast<UiLParam>(row));
    runFind(w, row);
}

// OK: the first net, in list order, whose name begins with the typed text.
void acceptTyped(Workspace* w, UiWindow* d)
{
    char typed[kRowSize] = "";
    Ui_GetDlgItemText(d, kNames, typed, sizeof typed);
    // Start index -1 searches from the top of the list; empty text skips the search and counts as
    // not found. With rows "AGND" and "GND", typing "GN" gives index 1, and runEntry then searches
    // for "GND".
    const UiResult index = typed[0] ? Ui_SendDlgItem(d, kNames, kCbFindString, static_cast<UiWParam>(-1),
                                                     reinterpret_cast<UiLParam>(typed))
                                    : -1;
    if (index >= 0) {
        runEntry(w, d, static_cast<int>(index));
        return;
    }
    char text[256];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgFindNet, 3), typed);
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgFindNet, 2), kMbOk | kMbIconStop);
    Find_ClearSelection(w);
}

UiResult netProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam)
{
    Workspace* w = App_WorkspaceOfWindow(d);
    if (message == kWmInitDialog) {
        // Without a workspace the list stays empty, but the message still counts as handled.
        for (Net* n = w ? Net_DesignList(w)->head : nullptr; n; n = n->next)
            Ui_SendDlgItem(d, kNames, kCbAddString, 0, reinterpret_cast<UiLParam>(n->name));
        Ui_SendDlgItem(d, kNames, kCbSetCurSel, 0, 0);
        return 1;
    }
    if (message != kWmCommand || !w)
        return 0;
    // The notification code matters for the name list alone; the buttons go by id.
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kNames && code == kCbnSelChange)
        runEntry(w, d, static_cast<int>(Ui_SendDlgItem(d, kNames, kCbGetCurSel, 0, 0)));
    else if (id == kOk || id == kIdOk)
        acceptTyped(w, d);
    else if (id == kClose || id == kIdCancel)
        Find_EndCommand(w);
    else
        return 0;
    return 1;
}

} // namespace

UiWindow* Find_OpenNetChooser(Workspace* w)
{
    // With no nets there is nothing to choose, so a warning replaces the dialog and the caller
    // gets null.
    if (!w || !Net_DesignList(w)->head) {
        Ui_WarningBox(w, Msg_GetText(kMsgFindNet, 1), Msg_GetText(kMsgFindNet, 2));
        return nullptr;
    }
    return Ui_CreateModeless(&kTemplate, w->window ? w->window->mainWindow : nullptr, netProc);
}

const UiDlgTemplate* Find_NetTemplate() { return &kTemplate; }
