// The Find commands (one interactive handler for every find kind), the Find Parts chooser and the
// registration of the find operations.
#include <cstring>
#include <initializer_list>

#include "apertures/dcode_number.h"
#include "shell/app_coord_entry.h"
#include "shell/app_find.h"
#include "shell/app_snap_select.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"
#include "picking/sel_current.h"
#include "model/comp.h"
#include "model/pstk_edit.h"
#include "designdlg/design_dialogs.h"
#include "reports/fpin_select.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// One interactive handler, findCommand, serves every kind of find, told apart by the route's first
// argument. The start event searches at once, fills the tool bar with the step-image list or opens
// a modeless chooser; the resume event reacts to a changed D-code or step image; the end and back
// events undo it all. The Find Parts chooser does not search by itself but runs the numbered
// operation, which calls Find_Parts. The chooser window, the last good entry and the last D-code
// and step image seen are shared through the workspace's shell record.
enum FindKind : int32_t {
    kFindDcode = 1,
    kFindPin = 2,
    kFindPadstack = 3,
    kFindPart = 4,
    kFindNet = 5,
    kFindSymbol = 50,
    kFindStepImage = 58,
};

constexpr int kMsgFind = 392;
constexpr int kTbStepImageLabel = 1226;
constexpr int kTbStepImageList = 1227;
constexpr int kMsgFindParts = 399;

// The two radio button ids must stay next to each other, as Ui_CheckRadioButton takes them as the
// ends of a range.
constexpr int kByRefdes = 1993;
constexpr int kByDevice = 1994;
// Find_EntryText and Find_EntryNamed read this id in whatever dialog they are given, so a chooser
// that uses them needs its name list under the same number.
constexpr int kNames = 1995;
constexpr int kOk = 1998;
constexpr int kClose = 1999;
constexpr int kNameLimit = 31; // the longest name operation 10106 takes

const UiDlgItem kPartItems[] = {
    {kByRefdes, UiCtlKind::Radio, "by Ref. Designator", 8, 8, 150, 20, kUiDlgGroup | kUiDlgTabStop},
    {kByDevice, UiCtlKind::Radio, "by Device Name", 8, 30, 150, 20},
    {kNames, UiCtlKind::ComboSimple, "", 8, 56, 180, 140, kUiDlgGroup | kUiDlgTabStop, kNameLimit},
    {kOk, UiCtlKind::Button, "OK", 200, 56, 72, 24, kUiDlgTabStop},
    {kClose, UiCtlKind::Button, "Close", 200, 86, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kPartTemplate{"FINDPART_DLG", "Find Parts", 280, 204, kOk, kPartItems,
                                  static_cast<int>(sizeof kPartItems / sizeof kPartItems[0])};

// What the Find command keeps across its events, in the workspace's shell record.
app_shell::FindCommand& findOf(Workspace* w) { return app_shell::Of(w).find; }

bool macroPlays(const Workspace* w) { return !w->interactive; }

// ---- Find Parts chooser ----

int comboCount(UiWindow* d) { return static_cast<int>(Ui_SendDlgItem(d, kNames, kCbGetCount, 0, 0)); }

void addEntry(UiWindow* d, const char* text)
{
    Ui_SendDlgItem(d, kNames, kCbAddString, 0, reinterpret_cast<UiLParam>(text));
}

// The row parameter is a reference to an array of exactly this size, so a buffer of another size
// does not compile.
constexpr int kRowSize = kFindRowSize;

bool entryText(UiWindow* d, int i, char (&row)[kRowSize]) { return Find_EntryText(d, i, row); }
int entryIndex(UiWindow* d, const char* text) { return Find_EntryNamed(d, text); }

// Reference designators in design order (the first blank one as one entry), or the device names
// without duplicates.
void fillNames(Workspace* w, UiWindow* d, bool byRefdes)
{
    // The list is rebuilt from nothing each time a radio button is pressed, since it holds either
    // designators or device names, never both.
    Ui_SendDlgItem(d, kNames, kCbResetContent, 0, 0);
    bool blankAdded = false;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        if (byRefdes) {
            const char* r = Comp_GetRefdes(w, c);
            // Parts R1, blank, blank, C2 give three entries: R1, the catalogue text for a blank
            // designator, and C2.
            if (r && !Str_IsBlank(r))
                addEntry(d, r);
            else if (!blankAdded)
                addEntry(d, Msg_GetText(kMsgFindParts, 3)), blankAdded = true;
            continue;
        }
        const char* n = Comp_GetDevname(w, c);
        const char* shown = n && *n ? n : Msg_GetText(kMsgFindParts, 4);
        // The lookup ignores case, so device names that differ only in case share one entry. It
        // reads the list again for each part, so the time grows with parts times entries.
        if (entryIndex(d, shown) < 0)
            addEntry(d, shown);
    }
    Ui_SendDlgItem(d, kNames, kCbSetCurSel, 0, 0);
    // Kept in step with the selection just set, so that a refused name falls back to an entry of
    // the new list and not to an index of the old one.
    findOf(w).lastEntry = 0;
}

void runFindPart(Workspace* w, UiWindow* d, const char* text)
{
    char name[kNameLimit + 1];
    Str_CopyN(name, text, sizeof name);
    // Run as an operation and not as a direct call, so that a macro can record it. The flag is
    // read from the radio button now, and it matches the list because pressing either button
    // refills it.
    Cmd_RunOp(w, kOpFindPart, Ui_IsDlgButtonChecked(d, kByRefdes) ? 1 : 0, 0, 0, 0, 0, name);
    App_FocusMain(w);
}

void runEntry(Workspace* w, UiWindow* d, int index)
{
    char row[kRowSize] = "";
    // An index of -1, which the list gives when nothing is selected, fails here, so no search runs
    // and the last entry stays.
    if (!entryText(d, index, row))
        return;
    findOf(w).lastEntry = index;
    runFindPart(w, d, row);
}

// OK: the typed text must name an entry; an unknown one is refused with a box and the previous
// entry comes back.
void acceptTyped(Workspace* w, UiWindow* d)
{
    char typed[256] = "";
    Ui_GetDlgItemText(d, kNames, typed, sizeof typed);
    // The whole text must match here, ignoring case; a mere beginning of a name is not accepted,
    // unlike in followTyped.
    int index = entryIndex(d, typed);
    if (index >= 0) {
        runEntry(w, d, index);
        return;
    }
    // An empty field that matches no entry is passed over without a message.
    if (!*typed)
        return;
    char text[512];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgFindParts, 5), typed);
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgFindParts, 6), kMbOk | kMbIconExclamation | kMbTaskModal);
    // The last entry may come from typing as well as from a search. With C1, R1 and R12 in the
    // list, typing R1 remembers index 1; going on to R1X matches nothing and leaves it, so after
    // the refusal R1 is selected again.
    Ui_SendDlgItem(d, kNames, kCbSetCurSel, static_cast<UiWParam>(findOf(w).lastEntry), 0);
    Ui_SetFocus(Ui_GetDlgItem(d, kNames));
}

// Typing remembers the first entry that begins with the text.
void followTyped(Workspace* w, UiWindow* d)
{
    char typed[256] = "";
    Ui_GetDlgItemText(d, kNames, typed, sizeof typed);
    // A start of -1 searches from the top of the list. The match is on the beginning of an entry,
    // and no match leaves the remembered index alone.
    auto index = Ui_SendDlgItem(d, kNames, kCbFindString, static_cast<UiWParam>(-1), reinterpret_cast<UiLParam>(typed));
    if (index >= 0)
        findOf(w).lastEntry = static_cast<int>(index);
}


// Answers 1 for a message it has handled and 0 for the rest. Commands are ignored while the window
// has no workspace.
UiResult partsProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam)
{
    Workspace* w = App_WorkspaceOfWindow(d);
    if (message == kWmInitDialog) {
        Ui_CheckRadioButton(d, kByRefdes, kByDevice, kByRefdes);
        if (w)
            fillNames(w, d, true);
        return 1;
    }
    if (message != kWmCommand || !w)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    uint32_t code = Ui_HiWord(wParam);
    if (id == kByRefdes || id == kByDevice) {
        fillNames(w, d, id == kByRefdes);
    } else if (id == kNames && code == kCbnSelChange) {
        // Picking an entry searches at once, without OK.
        runEntry(w, d, static_cast<int>(Ui_SendDlgItem(d, kNames, kCbGetCurSel, 0, 0)));
    } else if (id == kNames && code == kCbnEditChange) {
        followTyped(w, d);
    } else if (id == kOk || id == kIdOk) {
        acceptTyped(w, d);
    } else if (id == kClose || id == kIdCancel) {
        // The window is not closed here. The end event reaches endEvent, which clears the
        // selection and then posts the close.
        Find_EndCommand(w);
    } else {
        return 0;
    }
    return 1;
}

// Opens the chooser; null (after the warning) when the design has no placed part.
UiWindow* openPartsChooser(Workspace* w)
{
    if (!Comp_DesignList(w)->head) {
        Ui_WarningBox(w, Msg_GetText(kMsgFindParts, 1), Msg_GetText(kMsgFindParts, 2));
        return nullptr;
    }
    // The main window is the owner when there is one; the caller keeps the returned window in the
    // shell record.
    return Ui_CreateModeless(&kPartTemplate, w->window ? w->window->mainWindow : nullptr, partsProc);
}

// ---- the Find command ----

int promptOf(int32_t kind)
{
    // These are text numbers in the kMsgFind group; the step-image kind takes the default.
    switch (kind) {
    case kFindDcode: return 12;
    case kFindPin: return 11;
    case kFindPadstack: return 10;
    case kFindPart: return 8;
    case kFindNet: return 9;
    case kFindSymbol: return 14;
    default: return 13;
    }
}

// The chooser of the kind, modeless (none while a macro plays: its statements search themselves);
// the command ends at once when it cannot open.
void startChooser(Workspace* w, int32_t kind)
{
    // The command has already been marked as not done, so during a macro it stays running without
    // a window until its end event.
    if (macroPlays(w))
        return;
    // The last branch is the padstack list. The D-code and step-image kinds do not get this far,
    // as findCommand handles them itself.
    findOf(w).dialog = kind == kFindPart     ? openPartsChooser(w)
                       : kind == kFindNet    ? Find_OpenNetChooser(w)
                       : kind == kFindPin    ? FpinSel_Open(w)
                       : kind == kFindSymbol ? Find_OpenSymbolDialog(w)
                                             : DesignDlg_PstkListDialog(w, kOpFindPadstack);
    w->command->done = findOf(w).dialog ? 0 : 1;
}

// The tool bar holds the panel's step-image list alone (its label before it); nothing is
// remembered as shown yet.
void showStepImageList(Workspace* w)
{
    Tb_Clear(w);
    Tb_AddSpace(w, 10);
    Tb_AddControl(w, kTbStepImageLabel);
    Tb_AddSpace(w, 10);
    Tb_AddControl(w, kTbStepImageList);
    Tb_FillStepImages(w);
    Tb_Layout(w);
    // With -1 stored, the first resume that reports any other image id counts as a change and
    // highlights that image.
    findOf(w).stepImage = -1;
}

void endEvent(Workspace* w, int32_t kind)
{
    Find_ClearSelection(w);
    w->command->done = 1;
    // Posted, not closed directly, because the end event can be sent from within the chooser's own
    // procedure, which still has to return to a living window.
    if (!macroPlays(w) && findOf(w).dialog)
        Ui_PostCloseModeless(w, findOf(w).dialog);
    // Forgotten before the posted close is carried out, so Find_ChooserWindow answers null from
    // here on.
    findOf(w).dialog = nullptr;
    // Clearing the switch draws the chosen step image normally again.
    Find_HiliteDcodeOff(w);
    // showStepImageList emptied the tool bar, so the editor's usual one has to be built again.
    if (kind == kFindStepImage)
        Tb_BuildForEditor(w);
    findOf(w).stepImage = -1;
}

void findCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute& route)
{
    int32_t kind = route.arg1;
    // The cursor is hidden during all the drawing below and shown again at the end, so no branch
    // may return early.
    app_view::HideCursor(w);
    if (event == kCmdEventStart) {
        w->command->done = 0;
        if (kind == kFindDcode) {
            Find_Dcode(w);
            // Remembered so that a resume with the same D-code does not repeat the search. After a
            // change from 10 to 11, the resume stores 11 and searches once.
            findOf(w).dcode = Dcode_Current(w);
        } else if (kind == kFindStepImage) {
            showStepImageList(w);
        } else {
            startChooser(w, kind);
        }
    } else if (event == kCmdEventEnd || event == kCmdEventBack) {
        endEvent(w, kind);
    } else if (event == kCmdEventResume && kind == kFindDcode && Dcode_Current(w) != findOf(w).dcode) {
        findOf(w).dcode = Dcode_Current(w);
        Find_Dcode(w);
    } else if (event == kCmdEventResume && kind == kFindStepImage && Ws_StepImageId(w) != findOf(w).stepImage) {
        // The image chosen in the list: the repaint draws it highlighted while the switch is on.
        findOf(w).stepImage = Ws_StepImageId(w);
        Find_HiliteDcodeOn(w);
        // Needed as well as the switch: turning on a switch that is already on returns without
        // drawing, so going from one image to another would otherwise leave the old one
        // highlighted.
        App_Redraw(w);
    }
    app_view::ShowCursor(w);
    // A command that has ended, or whose chooser did not open, shows no prompt, and neither does
    // one that is being suspended.
    if (!w->command->done && event != kCmdEventSuspend)
        App_ShowStatusText(w, Msg_GetText(kMsgFind, promptOf(kind)));
}

uint8_t opFindPart(Workspace* w, const CmdOpCall& call)
{
    // A missing text becomes an empty name. The search then still clears the selection, whereas a
    // null name would make it return before that.
    return static_cast<uint8_t>(Find_Parts(w, call.a[0], call.text ? call.text : ""));
}
uint8_t opFindNet(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Find_Net(w, call.text ? call.text : "")); }
uint8_t opFindPartPin(Workspace* w, const CmdOpCall& call)
{
    return static_cast<uint8_t>(Find_PartPin(w, call.text ? call.text : ""));
}
// The call's arguments are not used: Find_Padstack takes the view's current padstack.
uint8_t opFindPadstack(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(Find_Padstack(w)); }
uint8_t opHilite(Workspace* w, const CmdOpCall& call)
{
    if (call.op == kOpHiliteDcodeOn)
        Find_HiliteDcodeOn(w);
    else if (call.op == kOpHiliteDcodeOff)
        Find_HiliteDcodeOff(w);
    else
        Find_HiliteDcodeToggle(w);
    // Reports success whatever the switch ends up as, even when it was already in the state asked
    // for.
    return 1;
}

} // namespace

bool Find_EntryText(UiWindow* d, int i, char (&row)[kFindRowSize])
{
    auto length = Ui_SendDlgItem(d, kNames, kCbGetLbTextLen, static_cast<UiWParam>(i), 0);
    // The row also needs room for the terminator, so 255 characters is the longest text that fits;
    // a longer one is refused, not cut.
    if (i < 0 || length < 0 || length >= kFindRowSize)
        return false;
    Ui_SendDlgItem(d, kNames, kCbGetLbText, static_cast<UiWParam>(i), reinterpret_cast<UiLParam>(row));
    return true;
}

int Find_EntryNamed(UiWindow* d, const char* text)
{
    char row[kFindRowSize];
    // Entries too long to read are skipped, and the first match wins.
    for (int i = 0, n = comboCount(d); i < n; ++i)
        if (Find_EntryText(d, i, row) && Str_CompareNoCase(row, text) == 0)
            return i;
    return -1;
}

const UiDlgTemplate* Find_PartsTemplate() { return &kPartTemplate; }

void Find_EndCommand(Workspace* w)
{
    // Only a running find command is sent the event, so a chooser that outlives its command cannot
    // end another one. Command 573 shares the handler but is not ended from here.
    if (w->command && ((w->command->commandId >= 510 && w->command->commandId <= 514) || w->command->commandId == 572))
        Cmd_SendEvent(w, w->view->cursorX, w->view->cursorY, kCmdEventEnd);
}
UiWindow* Find_ChooserWindow(Workspace* w)
{
    // Looks the record up and accepts that there may be none, in which case the answer is null.
    const ShellState* s = app_shell::Find(w);
    return s ? s->find.dialog : nullptr;
}

void Find_RegisterCommands()
{
    // All seven ids share one handler, and the route's argument selects the kind.
    for (int32_t id : {510, 511, 512, 513, 514, 572, 573})
        Cmd_RegisterInteractive(id, findCommand);
    Cmd_RegisterOp(kOpFindPart, opFindPart);
    Cmd_RegisterOp(kOpFindNet, opFindNet);
    Cmd_RegisterOp(kOpFindPadstack, opFindPadstack);
    Cmd_RegisterOp(kOpFindPartPin, opFindPartPin);
    Cmd_RegisterOp(kOpFindSymbol, [](Workspace* w, const CmdOpCall& call) -> uint8_t {
        return static_cast<uint8_t>(Find_Symbol(w, call.text ? call.text : ""));
    });
    for (int32_t op : {kOpHiliteDcode, kOpHiliteDcodeOn, kOpHiliteDcodeOff})
        Cmd_RegisterOp(op, opHilite);
    Sel_RegisterSelectionsService();
    // Lets other modules ask for the state of the switch through the service table, without
    // calling this one by name.
    Cmd_Services().dcodeHighlightOn = Find_HiliteDcodeIsOn;
}

void App_RegisterFindAndEntry()
{
    // None of these calls takes a workspace, so they can run before one is built.
    Find_RegisterCommands();
    Coord_Register();
    SnapSelect_Register();
}
