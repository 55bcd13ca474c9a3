// The attribute commands of the board, the edited part definition, the panel, and picked
// components and nets.
#include "edit/change/chg_attributes.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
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
#include "edit/edit_services.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "model/attr.h"
#include "designdlg/design_dialogs.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/sel_item.h"

namespace {

// Opens the attribute dialog on a list reached in one of two ways. Table commands take the list
// from the design data or the panel service and finish within one call; pick commands run event by
// event and first select a component or net on the board. Both edit through editList, which lets
// the selection go after OK. Between events the pick commands keep their filter and the saved snap
// state in a ChgAttrRun record, filled at Start and given back by end. Registration also hands
// three of the helpers to the model services.
constexpr int32_t kCmdComponents = 380;
constexpr int32_t kCmdNets = 381;
constexpr int32_t kCmdPanel = 385;
constexpr int32_t kCmdBoard = 711;
constexpr int32_t kCmdFootprint = 712;
constexpr int kMsgPick = 776;
constexpr int kMsgTable = 343;

// A workspace without a command block counts as not playing.
bool macroPlays(const Workspace* w) { return w->command && w->command->busy; }

// The redraw comes first because it needs the items still in the list; after the clear there would
// be nothing left to redraw without the highlight.
void letGo(Workspace* w)
{
    Disp_DrawSelList(w, Sel_CurrentList(w), 0);
    EditSel_ClearCurrent(w, 1);
}

// The dialog; after OK the selection that named the list is let go.
int editList(Workspace* w, AttrList* list, const char* title)
{
    // On a zero result the selection stays as it was, and the caller decides what becomes of it;
    // pick lets it go itself.
    if (!DesignDlg_AttrEditWithOps(w, list, title))
        return 0;
    letGo(w);
    return 1;
}

// The record lives inside the workspace's selection state, so callers borrow it and must not free
// it.
ChgAttrRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? &s->attributes : nullptr;
}

// Runs on a new filter and again on the same one at Resume, so all kinds go off before the wanted
// ones go on. Nets accept four kinds because keepPick later turns a pad, via or pin into its net.
void setUpFilter(Workspace* w, PickFilter* f, int kind)
{
    Filt_LayersFromView(w, f);
    Filt_SetAllKinds(w, f, 0);
    if (kind == kChgAttrComponents) {
        Filt_SetKind(w, f, kPickComponent, 1);
    } else {
        for (int k : {kPickNet, kPickNetPad, kPickNetVia, kPickPin})
            Filt_SetKind(w, f, k, 1);
    }
}

// The first picked item as the command keeps it: a component or a net stays; a pin, net node or
// via gives way to its net (none: the pick fails).
bool keepPick(Workspace* w)
{
    SelList* sel = Sel_CurrentList(w);
    const SelItem* first = sel ? sel->first : nullptr;
    // A range test on the numeric order of the kinds: component and net must lie between pin and
    // via as well, or they would be refused before the next test sees them.
    if (!first || first->kind < kSelPin || first->kind > kSelVia)
        return false;
    if (first->kind == kSelComponent || first->kind == kSelNet)
        return true;
    // The net is read before the clear, because first points into the list being emptied.
    Net* net = Sel_ItemNet(first);
    EditSel_ClearCurrent(w, 1);
    if (!net)
        return false;
    // The same list is used again after the clear, so EditSel_ClearCurrent has to empty it in
    // place.
    SelList_Append(sel, SelList_NewItem(kSelNet, net, nullptr, nullptr, nullptr));
    return true;
}

// Relies on the checks in Chg_AttrPickCommand for the record, the command block and the list.
// Outside a macro the selection is empty again on return; while a macro plays it stays, because
// the replayed operations work on it.
void pick(Workspace* w, int32_t x, int32_t y, int kind)
{
    ChgAttrRun* r = runOf(w);
    w->command->point1 = WsXY{x, y};
    letGo(w);
    // Without a filter a click only drops the previous selection.
    if (!r->filter)
        return;
    Filt_ResetIterator(w, r->filter);
    // keepPick runs only after a hit. A hit it refuses may still be in the list, so both failures
    // clear it.
    if (!Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, r->filter, Sel_CurrentList(w)) || !keepPick(w)) {
        letGo(w);
        return;
    }
    Disp_DrawSelList(w, Sel_CurrentList(w), 4);
    if (macroPlays(w))
        return; // the recorded operations follow
    const int title = kind == kChgAttrComponents ? 1 : 2;
    AttrList* list = Model_Services().selectedAttributes(w);
    // editList has already let the selection go after OK; this covers an object without a list and
    // a dialog left without OK.
    if (!list || !editList(w, list, Msg_GetText(kMsgPick, title)))
        letGo(w);
}

// Undoes what Start set up. The filter pointer is nulled because the record outlives the command
// and the next Start passes it to Edit_BeginPicking again. Setting done also keeps
// Chg_AttrPickCommand from showing another prompt.
void end(Workspace* w, ChgAttrRun* r)
{
    letGo(w);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    w->command->done = 1;
    Snap_Enable(w, r->savedSnap);
    Filt_Free(w, r->filter);
    r->filter = nullptr;
}

// The first item of the current selection: a component's or a net's attribute list.
AttrList* selectedAttributes(Workspace* w)
{
    SelList* sel = Sel_CurrentList(w);
    const SelItem* first = sel ? sel->first : nullptr;
    if (!first)
        return nullptr;
    if (first->kind == kSelComponent)
        return Comp_GetAttributes(static_cast<const PlacedComp*>(first->data[0]));
    if (first->kind == kSelNet)
        return first->data[0] ? static_cast<Net*>(first->data[0])->attrs : nullptr;
    return nullptr;
}

// The panel is the default branch, so a further id registered with this handler would open the
// panel's list unless it gets a case of its own.
int32_t tableCommand(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    Attr_NoteTableCommand(w, route.id);
    DesignData* d = Dsn_Of(w);
    switch (route.id) {
    case kCmdBoard: Chg_AttrTableCommand(w, d ? d->boardAttrs : nullptr, Msg_GetText(kMsgTable, 1)); break;
    case kCmdFootprint:
        Chg_AttrTableCommand(w, d ? Part_Attributes(d->editPart) : nullptr, Msg_GetText(kMsgTable, 2));
        break;
    default: Chg_AttrTableCommand(w, Model_Services().panelAttributes(w), Msg_GetText(kMsgTable, 5)); break;
    }
    return 1;
}

// The model's pickNetAt service: the net of what lies at the point, left selected and highlighted.
Net* pickNetAt(Workspace* w, int32_t x, int32_t y)
{
    if (!w || !Sel_CurrentList(w))
        return nullptr;
    letGo(w);
    // A filter of its own leaves the one of a running pick command untouched. It is freed before
    // the result is tested, so both exits are covered.
    PickFilter* f = Filt_New(w);
    if (!f)
        return nullptr;
    setUpFilter(w, f, kChgAttrNets);
    const bool picked = Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, f, Sel_CurrentList(w)) && keepPick(w);
    Filt_Free(w, f);
    if (!picked) {
        letGo(w);
        return nullptr;
    }
    Disp_DrawSelList(w, Sel_CurrentList(w), 4);
    // keepPick has succeeded here, so the list has a first item, and the net filter lets that item
    // be only a net.
    return Sel_ItemNet(Sel_CurrentList(w)->first);
}

} // namespace

// With a null list the dialog is skipped, but the cursor is still centred and the command still
// finishes. While a macro plays, finishing is all that happens.
void Chg_AttrTableCommand(Workspace* w, AttrList* list, const char* title)
{
    if (!w || !w->command)
        return;
    if (!macroPlays(w)) {
        Cur_Hide(w);
        if (list)
            editList(w, list, title);
        Cur_MoveToViewCentre(w);
        Cur_Show(w);
    }
    w->command->done = 1;
}

void Chg_AttrPickCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int kind)
{
    ChgAttrRun* r = w ? runOf(w) : nullptr;
    if (!r || !w->command || !w->view || !Sel_CurrentList(w))
        return;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        // savedSnap is filled here and read back only in end.
        r->filter = Edit_BeginPicking(w, r->filter, &r->savedSnap);
        if (r->filter)
            setUpFilter(w, r->filter, kind);
        break;
    case kCmdEventPoint: pick(w, x, y, kind); break;
    case kCmdEventEnd:
    case kCmdEventBack: end(w, r); break;
    case kCmdEventResume:
        // The filter is set up afresh from the view as it is now, since the visible layers can
        // change while the command is suspended.
        if (r->filter)
            setUpFilter(w, r->filter, kind);
        break;
    default: break;
    }
    Cur_Show(w);
    // The prompt comes back after each event except Suspend, until end has set done.
    if (!w->command->done && event != kCmdEventSuspend)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgPick, kind == kChgAttrComponents ? 3 : 4));
}

void Chg_RegisterAttributeCommands()
{
    Cmd_RegisterInteractive(kCmdComponents, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Chg_AttrPickCommand(w, x, y, event, kChgAttrComponents);
    });
    Cmd_RegisterInteractive(kCmdNets, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Chg_AttrPickCommand(w, x, y, event, kChgAttrNets);
    });
    for (int32_t id : {kCmdBoard, kCmdFootprint, kCmdPanel})
        Cmd_RegisterImmediate(id, tableCommand);
    // pick fetches its list through this service entry and not by a direct call, so the pick
    // commands depend on this assignment.
    Model_Services().selectedAttributes = selectedAttributes;
    Model_Services().pickNetAt = pickNetAt;
    Model_Services().releasePick = letGo;
}
