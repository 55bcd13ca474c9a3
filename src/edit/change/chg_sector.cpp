// Sectorize and Break at Vertex: the operations and their interactive commands.
#include "edit/change/chg_sector.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "edit/command/edit_cmd.h"
#include "edit/change/chg_chords.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/vertex.h"
#include "platform/ui/ui_queue.h"

namespace {

// Replaces arcs and circles with chord lines and splits lines at a vertex, each through an
// operation that changes the model and an interactive command that picks for it. Both commands
// share the ChgSectorRun of the edit selection state, which holds their pick filter and the snap
// setting to put back. Sectorize gathers picks in the current selection, asks the angle through
// the Arc/Circle Style dialog, and the dialog runs Chg_SectorizeOp over that selection. Break at
// Vertex hands each picked vertex straight to Chg_BreakLineAtVertex. Both operations close the
// open undo step before their first change.
constexpr int kMsgSector = 341;
constexpr int kMsgBreak = 690;
constexpr int32_t kSelLayerObject = 1;
constexpr int32_t kSelLayerObjectAlt = 12;
constexpr int32_t kSelVertexAlt = 30;
constexpr int kPickLineVertex = 15;
constexpr int32_t kHighlightMs = 500;

ChgSectorRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? &s->sector : nullptr;
}

// A halt of half a second that keeps handling the program's messages: a timer wakes the wait.
// A quit met on the way is posted again for the main loop; headless, a wait with nothing that can
// arrive ends at once.
void pause(int32_t ms)
{
    const uintptr_t id = Ui_SetTimer(nullptr, 0, ms, nullptr);
    // Without a timer nothing would be sure to wake the wait below, so the halt is skipped.
    if (!id)
        return;
    for (bool due = false; !due;) {
        UiMsg msg{};
        // The test of due comes first, so messages behind the awaited one stay queued for the main
        // loop.
        while (!due && Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            if (msg.message == kWmQuit) {
                Ui_PostQuitMessage(static_cast<int>(msg.wParam));
                // The timer belongs to no window, so its message has a null window and is told
                // from other timers by its id.
                due = true;
            } else if (msg.message == kWmTimer && !msg.window && msg.wParam == id) {
                due = true;
            } else {
                Ui_TranslateMessage(&msg);
                Ui_DispatchMessage(&msg);
            }
        }
        if (!due && !Ui_WaitMessage())
            due = true;
    }
    // A timer goes on firing until it is killed.
    Ui_KillTimer(nullptr, id);
}

void warnBreak(Workspace* w, int number)
{
    if (w->interactive)
        Ui_WarningBox(w, Msg_GetText(kMsgBreak, number), Msg_GetText(kMsgBreak, 1));
}

// The count is reduced to 0 or 1 because the answer is one byte: 256 replaced objects would
// otherwise read as 0.
uint8_t sectorizeOp(Workspace* w, const CmdOpCall&) { return Chg_SectorizeOp(w) > 0 ? 1 : 0; }

// The sector angle asked for the current selection; a dialog that stored no new angle leaves the
// selection unhighlighted and empty.
void askAngle(Workspace* w)
{
    // The dialog answers 0 for Cancel, but also for OK with an unchanged angle. In that second
    // case it has already run the sectorize operation, which emptied the selection, so the
    // clearing matters for Cancel.
    if (w->interactive && !SelList_IsEmpty(Sel_CurrentList(w)) && !Chg_ArcStyleDialog(w))
        EditSel_ClearCurrent(w, 1);
}

// The command's phases (its command block's step; the first window corner is its point1): single
// or multiple picks, then the two corners of a window pick. The start phase is the window's first
// corner with group selection on.
constexpr int kSectorPick = 1;
constexpr int kSectorWindow1 = 2;
constexpr int kSectorWindow2 = 3;

// Only these two bits are compared on resume, so a change of another cursor mode bit does not
// restart the phase.
uint8_t modeBits(const Workspace* w) { return w->view->cursorMode & (kEditModeGroup | kEditModeMultiple); }
int startPhase(const Workspace* w) { return (w->view->cursorMode & kEditModeGroup) ? kSectorWindow1 : kSectorPick; }

void resetEditState(Workspace* w)
{
    const int32_t none[4] = {};
    Edit_SetEditState(w, 0.0, 0, 0, 0, none, 0, 0);
}

// Arcs and circles among the layer objects of the shown layers; lines, rectangles, stroke-font
// texts and polygons are never picked.
void setUpSectorFilter(Workspace* w, PickFilter* f)
{
    Filt_LayersFromView(w, f);
    Filt_SetKind(w, f, 11, 1);
    Filt_SetKind(w, f, 35, 1);
    for (int kind : {1, 2, 5, 7})
        Filt_SetKind(w, f, kind, 0);
}

// The selection mode's text and the phase's request.
std::string sectorPrompt(const Workspace* w)
{
    const uint8_t bits = modeBits(w);
    // Group selection wins when both bits are set, as it does in startPhase.
    std::string text = Msg_GetText(kMsgSector, (bits & kEditModeGroup) ? 1 : (bits & kEditModeMultiple) ? 2 : 3);
    const int step = w->command->step;
    text += Msg_GetText(kMsgSector, step == kSectorWindow1 ? 5 : step == kSectorWindow2 ? 6 : 4);
    return text;
}

// A single pick is sectorized at once; multiple picks wait for the back event, and picking a
// selected object again takes it out (unhighlighted). A window pick adds every arc and circle in
// it, inside or crossing by the selection mode. A playing macro replays the dialog's operations
// instead of opening it.
void sectorPoint(Workspace* w, ChgSectorRun* r, int32_t x, int32_t y)
{
    switch (w->command->step) {
    case kSectorWindow1: {
        // The second corner arrives with a later event, so the first waits in the command block.
        w->command->point1 = WsXY{x, y};
        const GeomPoint at{x, y};
        Cur_SetRubberBand(w, &at, nullptr, 2);
        w->command->step = kSectorWindow2;
        break;
    }
    case kSectorWindow2: {
        const WsXY c = w->command->point1;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        // The corners may be clicked in any order: (500, 200) then (100, 800) gives the window
        // 100, 200 to 500, 800.
        Edit_PickInWindow(w, std::min(c.x, x), std::min(c.y, y), std::max(c.x, x), std::max(c.y, y), r->filter, 1);
        // Back at the first corner, so further windows can add to the selection until Back asks
        // for the angle.
        w->command->step = kSectorWindow1;
        break;
    }
    default:
        if (!Edit_PickAtPoint(w, x, y, r->filter, 1))
            break;
        EditSel_DropMarkedCurrent(w);
        if (!(w->view->cursorMode & kEditModeMultiple))
            askAngle(w);
        break;
    }
}

} // namespace

int Chg_SectorizeOp(Workspace* w)
{
    SelList* sel = Sel_CurrentList(w);
    if (!w || SelList_IsEmpty(sel))
        return 0;
    // The selection is erased while its old shapes still exist; the delete below therefore draws
    // nothing.
    Xf_EditListQuiet(w, sel, Edit_CurrentTransform(w), kXfDrawErase, kXfNothing);
    Undo_EndStep(w);
    // Collects the originals so that they are deleted together after the loop, while the selection
    // being walked stays intact.
    SelList* replaced = SelList_NewList();
    int count = 0;
    for (SelItem* s = sel->first; s; s = s->next) {
        if (s->kind != kSelLayerObject && s->kind != kSelLayerObjectAlt)
            continue;
        auto* list = static_cast<SList*>(Sel_ItemList(s));
        auto* item = static_cast<Item*>(Sel_ItemObject(s));
        if (!list || !item)
            continue;
        SList* chords = Chg_ChordLineOf(w, item);
        // An object without a chord line is no arc or circle and is left in place.
        if (!chords)
            continue;
        DrawAttr attr;
        Item_GetDrawAttr(item, &attr);
        const int entered = item->refLink != nullptr;
        // The new line takes everything it needs from the original, which is why the original must
        // still exist here. If the line cannot be made, the original is not queued for deletion
        // and stays.
        if (Item* line = Item_CreateLine(w, list, chords, &attr, Item_GetOwner(item), entered)) {
            line->tag = item->tag;
            SelList_Append(replaced, SelList_NewItem(kSelLayerObject, list, item, nullptr, s->data[3]));
            ++count;
        }
    }
    Xf_EditListQuiet(w, replaced, Edit_CurrentTransform(w), kXfDrawNone, kXfDelete);
    SelList_FreeList(replaced);
    SelList_Clear(sel);
    if (count)
        App_SetModified(w);
    return count;
}

// Works on a copy of the vertices and touches the line only once the split has succeeded, so a
// refused vertex leaves both the model and the journal as they were.
int Chg_BreakLineAtVertex(Workspace* w, SelItem* picked)
{
    if (!w || !picked)
        return 1;
    const bool vertexKind = picked->kind == kSelVertex || picked->kind == kSelVertexAlt;
    auto* list = vertexKind ? static_cast<SList*>(picked->data[0]) : nullptr;
    auto* line = vertexKind ? static_cast<Item*>(picked->data[1]) : nullptr;
    auto* vertex = vertexKind ? static_cast<const Vertex*>(picked->data[2]) : nullptr;
    // The three pointers were read out above because the item may not be used after this; the
    // vertex is the line's own.
    SelList_ReleaseItem(picked);
    if (Item_GetKind(line) != kItemLine || !vertex)
        return 1;
    if (w->interactive)
        pause(kHighlightMs);
    SList* copy = Item_CopyVertices(line->line.vertices);
    Vertex* at = nullptr;
    // The copy's vertices have other addresses, so the vertex is found by position, and the first
    // match wins. In a closed line whose last vertex repeats the first, picking either one finds
    // the first.
    for (Vertex* v = Vtx_First(copy); v && !at; v = Vtx_Next(v))
        if (v->x == vertex->x && v->y == vertex->y)
            at = v;
    // The vertex ends one part and begins the other: A, B, C, D split at B leaves A, B in copy and
    // puts B, C, D in second.
    SList* second = at ? Vtx_SplitAfterCopy(copy, at) : nullptr;
    if (!second) {
        if (at)
            warnBreak(w, 2);
        Vtx_FreeList(copy, 1);
        return 1;
    }
    // Attribute, owner and layer reference are read before the line is deleted, and both new lines
    // receive them.
    DrawAttr attr;
    Item_GetDrawAttr(line, &attr);
    Net* owner = Item_GetOwner(line);
    const int entered = line->refLink != nullptr;
    Undo_EndStep(w);
    Item_Delete(w, list, line, 1);
    Item_CreateLine(w, list, second, &attr, owner, entered);
    Item_CreateLine(w, list, copy, &attr, owner, entered);
    App_SetModified(w);
    return 0;
}

void Chg_SectorizeCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    ChgSectorRun* r = runOf(w);
    if (!r || !w->command || !w->settings || !w->view)
        return;
    switch (event) {
    case kCmdEventStart:
        // The dialog's operation writes to these settings, so an angle chosen here lasts until the
        // command ends and puts the saved pair back.
        r->savedSectorize = w->settings->sectorize;
        r->savedAngle = w->settings->sectorAngle;
        resetEditState(w);
        r->savedSnap = Snap_IsObjectSnapOn(w);
        Snap_Enable(w, 1);
        EditSel_ClearCurrent(w, 1);
        if (!r->filter)
            r->filter = Filt_New(w);
        setUpSectorFilter(w, r->filter);
        // Remembered so that a resume can tell whether the selection mode was switched meanwhile.
        r->modeBits = modeBits(w);
        w->command->step = startPhase(w);
        w->command->done = 0;
        break;
    case kCmdEventPoint:
        sectorPoint(w, r, x, y);
        break;
    case kCmdEventBack:
        // Back undoes one stage at a time: first an open window corner is dropped, then a waiting
        // selection is put to the angle dialog, and only with neither left does the command end.
        if (w->command->step == kSectorWindow2) {
            w->command->step = kSectorWindow1;
            Cur_SetRubberBand(w, nullptr, nullptr, 0);
            break;
        }
        if (!SelList_IsEmpty(Sel_CurrentList(w))) {
            askAngle(w);
            w->command->step = startPhase(w);
            Filt_ResetIterator(w, r->filter);
            break;
        }
        [[fallthrough]];
    case kCmdEventEnd:
        EditSel_ClearCurrent(w, 1);
        w->settings->sectorize = r->savedSectorize;
        w->settings->sectorAngle = r->savedAngle;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        resetEditState(w);
        EditSel_MultipleModeOff(w);
        EditSel_GroupModeOff(w);
        Snap_Enable(w, r->savedSnap);
        Filt_Free(w, r->filter);
        r->filter = nullptr;
        w->command->done = 1;
        break;
    case kCmdEventSuspend:
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        break;
    case kCmdEventResume:
        // A changed mode makes the old phase meaningless: a wait for the second corner turns into
        // single picking once group selection is off. With the same mode the phase goes on where
        // it was.
        if (modeBits(w) != r->modeBits) {
            r->modeBits = modeBits(w);
            w->command->step = startPhase(w);
        }
        if (r->filter)
            setUpSectorFilter(w, r->filter);
        break;
    default:
        break;
    }
    if (event != kCmdEventSuspend && !w->command->done)
        Edit_Services().showPrompt(w, sectorPrompt(w).c_str());
}

void Chg_BreakAtVertexCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    ChgSectorRun* r = runOf(w);
    if (!r || !w->command)
        return;
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        if (!r->filter)
            r->filter = Filt_New(w);
        r->savedSnap = Snap_IsObjectSnapOn(w);
        // Resume enters below this point, so it sets the filter up again but does not save the
        // snap setting; by then that would be the command's own "on" instead of the user's choice.
        [[fallthrough]];
    case kCmdEventResume:
        Filt_LayersFromView(w, r->filter);
        Filt_SetAllKinds(w, r->filter, 0);
        Filt_SetKind(w, r->filter, kPickLineVertex, 1);
        Snap_Enable(w, 1);
        break;
    case kCmdEventPoint:
        if (SelItem* found = Pick_FindAtPoint(w, x, y, Snap_RangeWorld(w), r->filter)) {
            // The found item passes to this call, which releases it on every path with a
            // workspace, so it is not released here. Success has deleted the picked line, so the
            // filter's iterator starts afresh.
            if (Chg_BreakLineAtVertex(w, found) == 0)
                Filt_ResetIterator(w, r->filter);
        } else {
            warnBreak(w, 3);
        }
        break;
    case kCmdEventEnd:
    case kCmdEventBack:
        w->command->done = 1;
        Filt_Free(w, r->filter);
        r->filter = nullptr;
        Snap_Enable(w, r->savedSnap);
        Edit_Services().restoreToolBar(w);
        break;
    default:
        break;
    }
    if (event != kCmdEventSuspend && !w->command->done)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgBreak, 5));
}

void Chg_RegisterSectorize()
{
    Cmd_RegisterInteractive(kCmdSectorize, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Chg_SectorizeCommand(w, x, y, event);
    });
    Cmd_RegisterInteractive(kCmdBreakAtVertex, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Chg_BreakAtVertexCommand(w, x, y, event);
    });
    Cmd_RegisterOp(kOpSectorize, sectorizeOp);
    // The dialog's operations and its Settings command are registered here too, so start-up needs
    // no separate call for them.
    Chg_RegisterArcStyle();
}
