// Raster Poly To Vector Poly: the conversion of one object, the operations and the pick command.
// Pick steps: 0 single pick, 1 (unused here, kept as the other pick commands number them), 2 the
// window's first corner awaited, 3 its second corner.
#include "optimize/raster_vector.h"

#include <memory>

#include "apertures/ap_fab.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_toolbar.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/poly_params.h"
#include "model/workspace.h"
#include "optimize/conv_pick.h"
#include "optimize/d2f.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/ui/ui_msgbox.h"
#include "polygons/poly_fill.h"

namespace {

constexpr int32_t kCmdRasterToVector = 664;
// Carries the chosen D-code number, not the table index, as its first argument; convertOp hands it
// on to R2V_ConvertSelection.
constexpr int32_t kOpConvert = 10611;
constexpr int32_t kOpCancel = 10612;
constexpr int kMsg = 701;
// The flash that finds a selected object to drop in multiple mode: round, 10 units across.
constexpr int32_t kDropFlashRadius = 5;

// Kept in the workspace's draws-to-flash state, so the pick state and the D-code last from one
// command event to the next.
struct R2vRun {
    ConvPick pick;
    int32_t dcode = 0; // the chosen D-code number
    // Tells a cancel from a failure: R2V_ConvertItem hands back no polygons in both cases, and
    // convertSelected warns only when this is 0.
    int cancelled = 0; // the last meter report was a cancel
};

R2vRun& runOf(Workspace* w) { return D2f_Record<R2vRun>(D2f_State(w)->rasterToVector); }

const char* text(int number) { return Msg_GetText(kMsg, number); }
void warn(Workspace* w, int number)
{
    Ui_MessageBoxFlags(w, text(number), text(2), kMbOk | kMbIconExclamation | kMbTaskModal);
}

// The defined test comes first, so the type is read only for an index that is in use.
bool isRound(const DcodeTable* t, int32_t index)
{
    return Dcode_IsDefined(t, index) && Dcode_GetType(t, index) == kApTypeRound;
}

// Null when the item has no reference entry or the entry has no owner; the polygons then go to the
// editor's item list instead of a net's.
Net* ownerOf(const Item* item)
{
    const ItemRef* e = Item_GetRefEntry(item);
    return e ? e->owner : nullptr;
}

// One selected object: converted, or left as it is with the reason told (a cancel tells nothing).
bool convertSelected(Workspace* w, R2vRun& r, SList* list, Item* item, int32_t aperture)
{
    Edit_Services().showPrompt(w, text(10));
    DrawAttr attr{};
    r.cancelled = 0;
    SList* result = R2V_ConvertItem(w, item, aperture, &attr, 1);
    if (!result || result->count == 0) {
        Item_FreeList(result);
        if (!r.cancelled)
            warn(w, 7);
        return false;
    }
    // Owner and target list are looked up while the item still exists, since it is deleted a few
    // lines below.
    Net* net = ownerOf(item);
    int isDesign = 0;
    SList* target = net ? net->objects : Item_EditorItemList(w, &isDesign);
    // The step is closed only once there is a result, so a failed or cancelled object leaves the
    // undo steps alone, and each converted object gets a step of its own.
    Undo_EndStep(w);
    Disp_DrawObject(w, item, 6);
    Item_Delete(w, list, item, 1);
    // Taken after the deletion, so it cannot be the deleted item, and before the polygons are
    // added. What follows it afterwards is new and gets drawn; if the target was empty, drawing
    // starts at its first item. This relies on the splice adding at the end.
    Item* first = Item_Last(target);
    R2V_MakePolygons(w, &attr, result, target, net);
    for (Item* it = first ? first->next : Item_First(target); it; it = it->next)
        Disp_DrawObject(w, it, 0);
    Item_FreeList(result);
    App_SetModified(w);
    return true;
}

} // namespace

// Gives a new list that the caller frees, and fills attr with the item's attributes changed to the
// chosen aperture, ready for R2V_MakePolygons. The item itself is only read. The outline is drawn
// with the aperture to close the raster, then shrunk by half the aperture's size to take back the
// growth.
SList* R2V_ConvertItem(Workspace* w, const Item* item, int32_t aperture, DrawAttr* attr, int meter)
{
    if (!w || !item || !attr)
        return nullptr;
    Item_GetDrawAttr(item, attr);
    attr->aperture = aperture;
    // A negative index means no aperture: the width is then 0 instead of -1, and half below stays
    // 0, so the shape is not shrunk.
    attr->width = aperture >= 0 ? -1 : 0;
    // The shape of a scratch copy drawn with the chosen aperture; no undo records.
    SList scratch{};
    // Tag 0 covers just the making of the scratch copy and must be popped straight after, or later
    // changes would go without undo records too.
    Undo_PushTag(w, 0);
    Item* copy = Item_CopyOffset(w, item, &scratch, attr, 0, 0, 0);
    Undo_PopTag(w);
    // The polygon engine reports its progress to the open meter under the step's text; a Cancel
    // there (whether or not the engine asked in time) leaves the object as it is, without a message.
    if (meter)
        Meter_Update(text(12), 0);
    PEGeom shape = copy ? ApFab_ItemShape(w, copy) : nullptr;
    // The shape has been taken from the copy by now. The list header is on the stack, so only its
    // items are freed.
    Item_FreeAll(&scratch);
    bool cancelled = meter && !Meter_Poll();
    // Half the X size, rounded down: a size of 10 or 11 gives 5, and the shape is shrunk by 5 on
    // every side. The X size alone is enough because the chooser accepts only round apertures.
    const int32_t half = aperture >= 0 ? Dcode_GetSizeX(Dcode_TableOf(w), aperture) / 2 : 0;
    if (shape && half > 0 && !cancelled) {
        if (meter)
            Meter_SetTitle(text(11));
        if (meter && Meter_IsOpen())
            Meter_Update(nullptr, 0);
        PEGeom shrunk = ApFab_ExpandGeom(shape, -half);
        ApFab_DeleteGeom(shape);
        shape = shrunk;
        // The engine's own cancel flag counts even without a meter; the meter is polled as well,
        // for a Cancel pressed too late for the engine to notice.
        cancelled = KyvexPE_WasCancelled() != 0 || (meter && !Meter_Poll());
    }
    // A shape that was finished before the cancel was noticed is thrown away too, so a cancel
    // never gives a partly treated result.
    if (cancelled) {
        runOf(w).cancelled = 1;
        ApFab_DeleteGeom(shape);
        shape = nullptr;
    }
    // Closes the meter on success, failure and cancel alike; there must be no early return between
    // its opening and here.
    if (meter)
        Meter_Update(nullptr, -1);
    SList* result = ApFab_GeomToItems(shape, 0);
    ApFab_DeleteGeom(shape);
    return result;
}

SList* R2V_ConvertItemNoMeter(Workspace* w, const Item* item, int32_t aperture, DrawAttr* attr)
{
    return R2V_ConvertItem(w, item, aperture, attr, 0);
}

// Turns the converted items into solid vector-filled polygons and moves them into the net, or into
// target when net is null. Returns how many polygons were made; items of other kinds are freed.
int R2V_MakePolygons(Workspace* w, const DrawAttr* attr, SList* result, SList* target, Net* net)
{
    if (!w || !attr || !result || !target)
        return 0;
    PolyFillParams block{};
    block.word[kPwPattern] = kPolyPatternSolid;
    // Fallbacks when an attribute is missing: layer -1 without a layer, border D-code 0 without an
    // aperture. The block wants the D-code number, while attr holds the index.
    block.word[kPwLayer] = attr->layer ? attr->layer->number : -1;
    block.word[kPwBorderDcode] = attr->aperture >= 0 ? ApBase_DcodeIndexToNumber(attr->aperture) : 0;
    block.word[kPwMethod] = kPolyMethodVector;
    int made = 0;
    for (Item* it = Item_First(result); it;) {
        // Read before the item may be freed, as the loop goes on from it.
        Item* next = it->next;
        if (Item_GetKind(it) != kItemPolygon) {
            Item_RemoveNoUndo(result, it);
            Item_Free(it);
        } else {
            Item_SetDrawAttr(attr, it);
            // Voids are items of their own, so they need the layer set separately from their
            // polygon.
            for (Item* v = Item_First(it->poly.voids); v; v = v->next)
                Item_SetLayer(v, attr->layer);
            ++made;
        }
        it = next;
    }
    // Whatever the fill reports, the polygons stay.
    Undo_PushTag(w, 0);
    PolyFill_ApplyToList(w, result, block);
    Undo_PopTag(w);
    // The splice comes after the fill, which works on the whole result list; once spliced, the
    // polygons can no longer be reached through that list.
    if (net)
        Item_SpliceListWithRefsTo(w, result, net);
    else
        Item_SpliceListWithRefs(w, result, target);
    return made;
}

// Goes by table index, so the result is the first round entry and not necessarily the lowest
// number. 0 means there is none, and the command then ends at its start.
int32_t R2V_FirstRoundDcode(Workspace* w)
{
    const DcodeTable* t = w ? Dcode_TableOf(w) : nullptr;
    if (!t)
        return 0;
    const int32_t last = Dcode_HighestIndex(t);
    for (int32_t i = 0; i <= last; ++i)
        if (isRound(t, i))
            return ApBase_DcodeIndexToNumber(i);
    return 0;
}

// Empties the selection whatever happens: entries that are not layer objects are released
// unconverted, and an object that fails or is cancelled is also no longer selected. A cancel does
// not stop the loop. Returns the number converted.
int R2V_ConvertSelection(Workspace* w, int32_t dcodeNumber)
{
    SelList* selection = w ? Sel_CurrentList(w) : nullptr;
    if (!selection)
        return 0;
    R2vRun& r = runOf(w);
    const int32_t aperture = ApBase_DcodeNumberToIndex(dcodeNumber);
    int converted = 0;
    while (SelItem* s = selection->first) {
        // Unlinked before the conversion, which may delete the object the entry points to; taking
        // the first entry each time also keeps the loop free of stale next pointers.
        SelList_Unlink(selection, s);
        if (s->kind == kSelObject && s->data[1]) {
            Item* item = static_cast<Item*>(s->data[1]);
            Item_Unmark(item);
            converted += convertSelected(w, r, static_cast<SList*>(s->data[0]), item, aperture);
        }
        SelList_ReleaseItem(s);
    }
    return converted;
}

namespace {

void setUpPicking(Workspace* w, R2vRun& r)
{
    PickFilter* f = r.pick.filter;
    Filt_LayersFromView(w, f);
    // Clears the kinds before the wanted ones are switched on; in the other order the filter would
    // accept nothing.
    Filt_SetAllKinds(w, f, 0);
    for (int kind : {kPickObject, kPickNetObject, 7})
        Filt_SetKind(w, f, kind, 1);
    for (int kind : {1, 2, 3, 4, 5, 6, 9, 10, kPickRefdes, kPickDevname})
        Filt_SetKind(w, f, kind, 0);
    ConvPick_Resume(w, &r.pick, false);
    Disp_DrawSelList(w, Sel_CurrentList(w), 4);
}

// Multiple mode: the first selected layer object under the point leaves the selection.
void dropAt(Workspace* w, int32_t x, int32_t y)
{
    SelList* selection = Sel_CurrentList(w);
    // The second value is the upper edge and the fourth the lower: a point at 100, 200 gives 95,
    // 205, 105, 195.
    const Box box{x - kDropFlashRadius, y + kDropFlashRadius, x + kDropFlashRadius, y - kDropFlashRadius};
    for (SelItem* s = selection->first; s; s = s->next) {
        if (s->kind != kSelObject || !s->data[1])
            continue;
        if (Pick_ItemInWindow(w, static_cast<const Item*>(s->data[1]), box, 1)) {
            // Redrawn before the drop, while the entry still exists. The loop then returns, so one
            // point drops one object and the dropped entry is not used again.
            Disp_DrawSelItem(w, s, 0);
            EditSel_DropItem(selection, s);
            return;
        }
    }
}

void point(Workspace* w, R2vRun& r, int32_t x, int32_t y)
{
    const int32_t step = w->command->step;
    GeomPoint a{}, b{};
    if (step == 2 || step == 3) {
        // The corners hold a window only when this returns true; until then nothing is picked.
        if (ConvPick_WindowPoint(w, x, y, &a, &b)) {
            const uint8_t mode = w->view->cursorMode;
            Pick_AddInWindowEx(w, a.x, a.y, b.x, b.y, (mode & kEditModeCross) != 0, (mode & kEditModeOutside) != 0,
                               r.pick.filter, Sel_CurrentList(w));
            Disp_DrawSelList(w, Sel_CurrentList(w), 4);
        }
    } else if (ConvPick_MultipleMode(w)) {
        // A plain point only removes in multiple mode; objects are added there through the window
        // steps.
        dropAt(w, x, y);
    } else {
        Filt_ResetIterator(w, r.pick.filter);
        if (Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, r.pick.filter, Sel_CurrentList(w)))
            Disp_DrawSelList(w, Sel_CurrentList(w), 4);
    }
}

// The aperture: the D-code chooser until a round one is chosen or the chooser is cancelled.
void chooseAperture(Workspace* w, R2vRun& r)
{
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    for (;;) {
        const int32_t number = Dcode_ChooseDialogWith(w, owner, 0, ApBase_DcodeNumberToIndex(r.dcode));
        if (number <= 0) {
            Cmd_RunOp(w, kOpCancel, 0, 0, 0, 0, 0, nullptr);
            return;
        }
        if (isRound(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(number))) {
            // Remembered so that the chooser opens on this D-code the next time.
            r.dcode = number;
            Cmd_RunOp(w, kOpConvert, number, 0, 0, 0, 0, nullptr);
            return;
        }
        warn(w, 9);
    }
}

// Back undoes the nearest thing first: a window in progress, then, with nothing selected, the
// command itself. With a selection it asks and converts. Nothing here sets done after a
// conversion, so picking can go on and a Back with an empty selection ends the command.
void back(Workspace* w, R2vRun& r)
{
    if (ConvPick_WindowBack(w))
        return;
    if (SelList_IsEmpty(Sel_CurrentList(w))) {
        ConvPick_Finish(w, &r.pick);
        return;
    }
    // While a macro plays the recorded operation follows.
    if (!w->interactive)
        return;
    if (Ui_AskOkCancel(w, text(1), text(2)) != kUiOk) {
        Cmd_RunOp(w, kOpCancel, 0, 0, 0, 0, 0, nullptr);
        return;
    }
    chooseAperture(w, r);
}

void showPrompt(Workspace* w)
{
    const int32_t step = w->command->step;
    const int number = step == 2 ? 4 : step == 3 ? 5 : ConvPick_MultipleMode(w) ? 6 : 3;
    Edit_Services().showPrompt(w, text(number));
}

void command(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command || !w->view)
        return;
    R2vRun& r = runOf(w);
    WsCommandState& c = *w->command;
    switch (event) {
    case kCmdEventStart:
        c.done = 0;
        // The fall back to the first round D-code happens at each start, so a choice made in an
        // earlier run is not kept.
        r.dcode = R2V_FirstRoundDcode(w);
        if (r.dcode == 0) {
            warn(w, 8);
            c.done = 1;
            return;
        }
        Edit_SetDcodeText(w, "");
        if (!ConvPick_Begin(w, &r.pick)) {
            c.done = 1;
            return;
        }
        // A start needs the same filter and pick set-up as a resume.
        [[fallthrough]];
    case kCmdEventResume: setUpPicking(w, r); break;
    case kCmdEventPoint: point(w, r, x, y); break;
    case kCmdEventBack: back(w, r); break;
    case kCmdEventEnd: ConvPick_Finish(w, &r.pick); break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    default: break;
    }
    // No prompt once the command is done, nor on suspend, when another command may be using the
    // prompt line.
    if (!c.done && event != kCmdEventSuspend)
        showPrompt(w);
}

uint8_t convertOp(Workspace* w, const CmdOpCall& c)
{
    // The count is dropped: the operation reports 1 even when nothing was converted.
    R2V_ConvertSelection(w, c.a[0]);
    return 1;
}

} // namespace

void R2V_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdRasterToVector, command);
    Cmd_RegisterOp(kOpConvert, convertOp);
    Cmd_RegisterOp(kOpCancel, ConvPick_DropSelectionOp);
}
