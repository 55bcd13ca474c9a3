// The pick-and-dialog Change commands and their dialogs CHGNAME_DLG and CHG_PARTPIN_DLG.
#include "edit/change/chg_pick.h"

#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "edit/add/add_tools.h"
#include "edit/change/chg_apply.h"
#include "edit/change/chg_part_pins.h"
#include "edit/change/chg_rename.h"
#include "edit/edit_services.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_drill_spec.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Six interactive commands share one handler and differ by an index from 0 to 5, which selects the
// pick filter, the prompt and the dialog. A point event picks one object, highlights it and opens
// the dialog. The name and part-pin dialogs don't edit the design themselves: OK runs an operation
// on the current selection, so the pick has to stay selected until then. The start event takes a
// filter and saves the snap state in the workspace's run record, and the end event gives both
// back.
constexpr int kMsgDialogs = 336;
constexpr int kMsgPrompts = 641;
constexpr int kNameSize = 31; // 30 characters and the terminator
enum : int { kCurrentLabel = 1001, kCurrent = 1002, kNewLabel = 1003, kNewName = 1004, kOk = 1998, kCancel = 1999,
             kPartText = 1055, kUseComponent = 1056, kUseFootprint = 1057 };

const UiDlgItem kNameItems[] = {
    {kCurrentLabel, UiCtlKind::Text, "", 8, 8, 200, 18},
    {kCurrent, UiCtlKind::Text, "", 8, 28, 240, 18},
    {kNewLabel, UiCtlKind::Text, "", 8, 54, 200, 18},
    {kNewName, UiCtlKind::Edit, "", 8, 74, 240, 22, kUiDlgTabStop, kNameSize - 1},
    {kOk, UiCtlKind::Button, "OK", 96, 106, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 176, 106, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kNameTemplate{"CHGNAME_DLG", "Change Name", 256, 138, kOk, kNameItems,
                                  static_cast<int>(sizeof kNameItems / sizeof kNameItems[0])};

const UiDlgItem kPartPinItems[] = {
    {kPartText, UiCtlKind::Text, "", 8, 8, 320, 18},
    {kUseComponent, UiCtlKind::Radio, "Update pins using selected part", 8, 32, 320, 20, kUiDlgGroup | kUiDlgTabStop},
    {kUseFootprint, UiCtlKind::Radio, "Update pins using footprint of selected part", 8, 56, 320, 20},
    {kOk, UiCtlKind::Button, "OK", 176, 86, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 256, 86, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kPartPinTemplate{"CHG_PARTPIN_DLG", "Update Pins of Parts", 336, 118, kOk, kPartPinItems,
                                     static_cast<int>(sizeof kPartPinItems / sizeof kPartPinItems[0])};

// Null when the workspace has no selection state. Chg_PickCommand tests for that once, before the
// steps that use the result directly.
ChgFrameRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? &s->change : nullptr;
}

bool macroPlays(const Workspace* w) { return w->interactive == 0; }
SelList* selection(Workspace* w) { return Sel_CurrentList(w); }
UiWindow* ownerOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

const SelItem* firstSelected(Workspace* w)
{
    const SelList* sel = selection(w);
    return sel ? sel->first : nullptr;
}

// The numbers are message numbers of the dialog texts, so the error that currentName returns can
// be passed here unchanged.
void reportError(int number)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDialogs, number));
    Msg_Report(text, 2, 0);
}

// CHGNAME_DLG.

struct NameState {
    Workspace* w;
    // 0 reference designator, 1 device name, 2 net name; it also offsets the message numbers and
    // indexes the rename operations.
    int index;
};

// The current name of the first selected item for the index; the error number when it has none.
int currentName(Workspace* w, int index, std::string* out)
{
    const SelItem* s = firstSelected(w);
    // The two component names need a placed component as the first item, otherwise the error is 3.
    if (index < 2) {
        auto* c = s && s->kind == kSelComponent ? static_cast<const PlacedComp*>(s->data[0]) : nullptr;
        if (!c)
            return 3;
        // A component without a name is no error: the dialog opens with an empty field, so that a
        // first name can be given.
        const char* name = index == 0 ? Comp_GetRefdes(w, c) : Comp_GetDevname(w, c);
        *out = name ? name : "";
        return 0;
    }
    const Net* net = nullptr;
    if (s && s->kind == kSelNet) {
        net = static_cast<const Net*>(s->data[0]);
    } else if (s && s->kind == kSelVia) {
        Net* viaNet = nullptr;
        // A via item keeps its via in the second data slot, and the net comes back through the
        // last argument.
        Pstk_GetVia(static_cast<const Via*>(s->data[1]), nullptr, nullptr, &viaNet);
        net = viaNet;
    } else {
        return 5;
    }
    // Unlike a component, a net without a name can't be renamed here and gives error 4.
    if (!net || !net->name[0])
        return 4;
    *out = net->name;
    return 0;
}

int initName(UiWindow* d, NameState* st)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    std::string name;
    // The dialog ends before it is filled, with the same 0 as Cancel, so the caller lets the pick
    // go in both cases.
    if (const int error = currentName(st->w, st->index, &name)) {
        reportError(error);
        Ui_EndDialog(d, 0);
        return 1;
    }
    Ui_CenterWindow(d);
    // The index picks one text from each group of ten: a net name, index 2, uses messages 42, 52
    // and 62.
    Ui_SetWindowText(d, Msg_GetText(kMsgDialogs, 40 + st->index));
    Ui_SetDlgItemText(d, kCurrentLabel, Msg_GetText(kMsgDialogs, 50 + st->index));
    Ui_SetDlgItemText(d, kNewLabel, Msg_GetText(kMsgDialogs, 60 + st->index));
    Ui_SetDlgItemText(d, kCurrent, name.c_str());
    Ui_SetDlgItemText(d, kNewName, name.c_str());
    // Selects the whole text, so that typing replaces the old name.
    Ui_SendDlgItem(d, kNewName, kEmSetSel, 0, static_cast<UiLParam>(-1));
    Ui_SetFocus(Ui_GetDlgItem(d, kNewName));
    // 0 tells the dialog manager that the focus has been set here; 1 would let it move the focus
    // to its default control.
    return 0;
}

// OK: a name with a blank, or an empty net name, is refused and the dialog stays.
void acceptName(UiWindow* d, NameState* st)
{
    char text[kNameSize] = {};
    Ui_GetDlgItemText(d, kNewName, text, sizeof text);
    // A blank anywhere gives 7 for all three names, so "R 1" is refused. Empty text gives 9 for a
    // net but passes for the two component names.
    const int refused = std::string(text).find(' ') != std::string::npos ? 7 : (st->index == 2 && !text[0]) ? 9 : 0;
    if (refused) {
        Ui_WarningBox(st->w, Msg_GetText(kMsgDialogs, refused), Msg_GetText(kMsgDialogs, 8));
        Ui_SetFocus(Ui_GetDlgItem(d, kNewName));
        return;
    }
    // The order must follow the index: 0, 1, 2.
    const int32_t ops[] = {kOpRenameRefdes, kOpRenameDevname, kOpRenameNet};
    Cmd_RunOp(st->w, ops[st->index], 0, 0, 0, 0, 0, text);
    // The operation's own result isn't looked at; 1 means that OK was accepted and the rename was
    // run.
    Ui_EndDialog(d, 1);
}

UiResult nameProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog)
        return initName(d, reinterpret_cast<NameState*>(lParam));
    // The dialog's state, kept in its user data from kWmInitDialog on.
    auto* st = reinterpret_cast<NameState*>(Ui_GetUserData(d));
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk)
        acceptName(d, st);
    else if (id == kCancel || id == kIdCancel)
        Ui_EndDialog(d, 0);
    return 1;
}

// CHG_PARTPIN_DLG.

UiResult partPinProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* w = reinterpret_cast<Workspace*>(lParam);
        Ui_SetUserData(d, reinterpret_cast<intptr_t>(w));
        const SelItem* s = firstSelected(w);
        auto* c = s && s->kind == kSelComponent ? static_cast<const PlacedComp*>(s->data[0]) : nullptr;
        const PartDef* part = c ? Comp_GetPartDef(c) : nullptr;
        // Covers an empty selection, a first item of another kind and a component without a part
        // definition; all end the dialog with 0, like Cancel.
        if (!part) {
            reportError(3);
            Ui_EndDialog(d, 0);
            return 1;
        }
        Ui_CenterWindow(d);
        char text[256];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDialogs, 70), part->name);
        Ui_SetDlgItemText(d, kPartText, text);
        const int32_t remembered = runOf(w)->partPinChoice;
        // The choice is remembered as the id of the radio button, so 0 can mean that none was made
        // yet and falls back to the component.
        Ui_CheckRadioButton(d, kUseComponent, kUseFootprint, remembered ? remembered : kUseComponent);
        return 1;
    }
    // The workspace, kept in the dialog's user data from kWmInitDialog on.
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    if (!w || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        const bool footprint = Ui_IsDlgButtonChecked(d, kUseFootprint);
        runOf(w)->partPinChoice = footprint ? kUseFootprint : kUseComponent;
        // Source 1 copies the pins of the part definition, source 0 those of the selected
        // component.
        Cmd_RunOp(w, kOpChgPartPins, footprint ? 1 : 0, 0, 0, 0, 0, nullptr);
        Ui_EndDialog(d, kIdOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// The pick commands.

void setUpFilter(Workspace* w, int index)
{
    PickFilter* f = runOf(w)->filter;
    Filt_LayersFromView(w, f);
    // All kinds go off first, or those left on in the filter from before would stay pickable.
    Filt_SetAllKinds(w, f, 0);
    switch (index) {
    // A net name accepts several kinds of object, because pickCounts turns a picked pin, node or
    // via into its net.
    case 2:
        for (int k : {31, 32, 33, 23})
            Filt_SetKind(w, f, k, 1);
        break;
    case 4: Filt_SetKind(w, f, kPickDrill, 1); break;
    case 5: Filt_SetKind(w, f, kPickDrillSeq, 1); break;
    // Indexes 0, 1 and 3 work on a placed component.
    default: Filt_SetKind(w, f, kPickComponent, 1); break;
    }
}

void clearSelection(Workspace* w)
{
    // Redrawn while the list still holds its items; once it is cleared there would be nothing left
    // to draw normal.
    Disp_DrawSelList(w, selection(w), 0);
    EditSel_ClearCurrent(w, 1);
}

// A pin, flash or via picked for a net name stands for its net; true when the pick counts.
bool pickCounts(Workspace* w)
{
    const SelItem* s = firstSelected(w);
    if (!s)
        return false;
    switch (s->kind) {
    case kSelComponent:
    case kSelNet:
    case kSelDrillSeq:
    case kSelDrill: return true;
    case kSelPin:
    case kSelNode:
    case kSelVia: {
        // The net is fetched before the selection is cleared, since the item belongs to that
        // selection.
        Net* net = Sel_ItemNet(s);
        EditSel_ClearCurrent(w, 1);
        // The selection is already empty at this point, so a pick without a named net leaves
        // nothing selected.
        if (!net || !net->name[0])
            return false;
        EditSel_SelectItem(w, SelList_NewItem(kSelNet, net, nullptr, nullptr, nullptr));
        return true;
    }
    default: return false;
    }
}

// The drill hit (kind 52) or drill sequence (kind 51) picked first; null when the first pick is
// of another kind.
template <class T>
T* pickedMark(Workspace* w, int32_t kind)
{
    // The cast is unchecked beyond the kind, so T must fit it: NcSymbolDrill for kSelDrill,
    // NcDrillSequence for kSelDrillSeq. Both sit in the second data slot, while components and
    // nets use the first.
    const SelItem* s = firstSelected(w);
    return s && s->kind == kind ? static_cast<T*>(s->data[1]) : nullptr;
}

// The picked mark's rules become the symbol editor's current ones, which the drill symbol (index
// 4) or drill sequence (index 5) size dialog shows and sets; OK gives them to the mark, Cancel
// lets the pick go.
void drillStyleDialog(Workspace* w, int index)
{
    const bool sequence = index != 4;
    // The rules are taken from the mark before the dialog opens, because the dialog works on the
    // current ones and not on the mark.
    if (sequence)
        DrillSpec_TakeSequence(DrillSpec_Of(w), pickedMark<NcDrillSequence>(w, kSelDrillSeq));
    else
        DrillSpec_TakeDrill(DrillSpec_Of(w), pickedMark<NcSymbolDrill>(w, kSelDrill));
    const bool ok = AddTools_DrillSpecDialog(w, sequence ? 1 : 0) != 0;
    // Each of the four operations ends by clearing the selection, which is why point does no
    // clearing after this dialog.
    const int32_t op = sequence ? (ok ? kOpDrillSeqEdit : kOpDrillSeqCancel) : (ok ? kOpSymDrillEdit : kOpSymDrillCancel);
    Cmd_RunOp(w, op, 0, 0, 0, 0, 0, nullptr);
}

void point(Workspace* w, int32_t x, int32_t y, int index)
{
    w->command->point1 = WsXY{x, y};
    Filt_ResetIterator(w, runOf(w)->filter);
    // pickCounts may replace the picked item by its net, so it has to run after the pick and
    // before the highlight below; otherwise the pin or via would be drawn instead of the net.
    if (!Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, runOf(w)->filter, selection(w)) || !pickCounts(w))
        return;
    Disp_DrawSelList(w, selection(w), 4);
    // While a macro plays, the pick stays selected and highlighted and no dialog opens.
    if (macroPlays(w))
        return;
    if (index <= 2) {
        // 0 comes from Cancel or from a first item without a usable name; after OK the clearing
        // isn't done here.
        if (!Chg_NameDialog(w, index))
            clearSelection(w);
    } else if (index == 3) {
        // After OK, Chg_CopyPinPadsOp has already emptied the selection itself.
        if (Chg_PartPinDialog(w) != kIdOk)
            clearSelection(w);
    } else {
        drillStyleDialog(w, index);
    }
}

void end(Workspace* w, int index)
{
    ChgFrameRun* r = runOf(w);
    clearSelection(w);
    if (index <= 2)
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Snap_Enable(w, r->savedSnap);
    // The pointer is set to null along with the release, because the next start event passes it to
    // Edit_BeginPicking again.
    Filt_Free(w, r->filter);
    r->filter = nullptr;
    // Also keeps Chg_PickCommand from showing the prompt once more after the end event.
    w->command->done = 1;
}

uint8_t partPinsOp(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Chg_CopyPinPadsOp(w, call.a[0])); }

// "SymDrillEditDo@" and "DrillSeqEditDo@": the first selected drill hit or drill sequence takes the
// symbol editor's current rules in an undo step of its own; then the selection is let go.
uint8_t drillEditOp(Workspace* w, const CmdOpCall& c)
{
    // One function serves both operations; the op number decides the kind, and the pointer of the
    // other kind stays null.
    const bool sequence = c.op == kOpDrillSeqEdit;
    auto* mark = sequence ? nullptr : pickedMark<NcSymbolDrill>(w, kSelDrill);
    auto* run = sequence ? pickedMark<NcDrillSequence>(w, kSelDrillSeq) : nullptr;
    int changed = 0;
    // With nothing suitable selected, no undo step is closed and the design isn't marked modified,
    // yet the selection is still cleared below.
    if (mark || run) {
        Undo_EndStep(w);
        changed = sequence ? DrillSeq_ApplyRules(w, run) : DrillSym_ApplyRules(w, mark);
        App_SetModified(w);
    }
    Chg_ClearSelectionOp(w);
    return static_cast<uint8_t>(changed);
}

uint8_t clearOp(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(Chg_ClearSelectionOp(w)); }

// The result must agree with the switch in setUpFilter, the dialog choice in point and the order
// of the prompts. The drill sequence command has no case of its own and falls to 5.
int indexOf(int32_t id)
{
    switch (id) {
    case kChgCmdRefdes: return 0;
    case kChgCmdDevname: return 1;
    case kChgCmdNetname: return 2;
    case kChgCmdPartPins: return 3;
    case kChgCmdSymbolDrill: return 4;
    default: return 5;
    }
}

} // namespace

void Chg_PickCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int index)
{
    ChgFrameRun* r = w ? runOf(w) : nullptr;
    // Returns before the cursor is hidden, so that Cur_Hide and Cur_Show stay paired.
    if (!r || !w->command || !w->view || !selection(w) || index < 0 || index > 5)
        return;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        r->filter = Edit_BeginPicking(w, r->filter, &r->savedSnap);
        setUpFilter(w, index);
        break;
    case kCmdEventPoint: point(w, x, y, index); break;
    case kCmdEventEnd:
    // Going back ends the command just as the end event does, with filter and snap given back.
    case kCmdEventBack: end(w, index); break;
    // Sets the kinds and layers again on the filter that the start event took; the saved snap
    // state isn't touched.
    case kCmdEventResume: setUpFilter(w, index); break;
    default: break;
    }
    Cur_Show(w);
    // The prompt returns after each event until the command is done, except on suspend. Index 4
    // shows message 44.
    if (event != kCmdEventSuspend && !w->command->done)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgPrompts, 40 + index));
}

int Chg_NameDialog(Workspace* w, int index)
{
    if (!w || index < 0 || index > 2)
        return 0;
    // The state may live on this stack frame because the dialog is modal and closes before the
    // function returns.
    NameState st{w, index};
    return static_cast<int>(Ui_DialogBoxParam(&kNameTemplate, ownerOf(w), nameProc, reinterpret_cast<UiLParam>(&st)));
}

int Chg_PartPinDialog(Workspace* w)
{
    if (!w)
        return 0;
    return static_cast<int>(Ui_DialogBoxParam(&kPartPinTemplate, ownerOf(w), partPinProc, reinterpret_cast<UiLParam>(w)));
}

void Chg_RegisterPickCommands()
{
    // The handler is the same for all six ids and works out its index from the route's id at each
    // call, so a new id needs a case in indexOf too.
    for (int32_t id : {kChgCmdRefdes, kChgCmdDevname, kChgCmdNetname, kChgCmdPartPins, kChgCmdSymbolDrill,
                       kChgCmdDrillSeq})
        Cmd_RegisterInteractive(id, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route) {
            Chg_PickCommand(w, x, y, event, indexOf(route.id));
        });
    Cmd_RegisterOp(kOpChgPartPins, partPinsOp);
    Cmd_RegisterOp(kOpSymDrillEdit, drillEditOp);
    Cmd_RegisterOp(kOpDrillSeqEdit, drillEditOp);
    Cmd_RegisterOp(kOpSymDrillCancel, clearOp);
    Cmd_RegisterOp(kOpDrillSeqCancel, clearOp);
}
