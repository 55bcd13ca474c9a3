// Draw To Raster Poly: the groups of touching draws, their conversion, the command and its
// operations. Pick steps: 0 single pick, 2 the window's first corner awaited, 3 its second.
#include "optimize/draw_raster.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "apertures/ap_fab.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "drc/drc_touch.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_toolbar.h"
#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "optimize/conv_pick.h"
#include "optimize/d2f.h"
#include "optimize/opt_services.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int32_t kCmdDrawToRaster = 663;
constexpr int32_t kOpOk = 10613;
constexpr int32_t kOpCancel = 10614;
constexpr int32_t kOpReject = 10633;
constexpr int kMsg = 694;
constexpr int kNcLayerType = 21;
constexpr int kD2rCancelReadEvery = 129; // touch tests between two looks at the status window's Cancel
constexpr int kD2rMeterDraws = 100;      // a pruning pass over more draws than this shows a meter

// The draws list belongs to the group and is freed only by dropGroup, not when the vector entry
// goes away. A null net means that the draws have no owner or have mixed owners, and convertGroup
// then puts the polygons on the editor's own item list.
struct Group {
    SelList* draws = nullptr;
    Net* net = nullptr;
};

// Lives as long as the command state, so the groups that the pick events collect are still there
// when a separate operation converts or drops them.
struct D2rRun {
    ConvPick pick;
    std::vector<Group> groups;
    int lastResult = -1;
};

D2rRun& runOf(Workspace* w) { return D2f_Record<D2rRun>(D2f_State(w)->drawToRaster); }

const char* text(int number) { return Msg_GetText(kMsg, number); }
void prompt(Workspace* w, const char* t) { Edit_Services().showPrompt(w, t); }
// The object pointer sits in data[1] only for kSelObject entries; other kinds give null, so
// callers can test one result for both a missing and an unsuitable entry.
Item* itemOf(const SelItem* s) { return s && s->kind == kSelObject ? static_cast<Item*>(s->data[1]) : nullptr; }
Net* ownerOf(const Item* item)
{
    const ItemRef* e = Item_GetRefEntry(item);
    return e ? e->owner : nullptr;
}

// Redraws and unhighlights while the entries still exist, and only then frees the list. The erase
// moves every later group down by one, so an index or a Group reference taken before the call no
// longer fits afterwards. An index past the end is ignored.
void dropGroup(Workspace* w, D2rRun& r, size_t index)
{
    if (index >= r.groups.size())
        return;
    SelList* draws = r.groups[index].draws;
    Disp_DrawSelList(w, draws, 0);
    Sel_UnhighlightAll(draws);
    SelList_FreeList(draws);
    r.groups.erase(r.groups.begin() + static_cast<std::ptrdiff_t>(index));
}

void dropAll(Workspace* w, D2rRun& r)
{
    while (!r.groups.empty())
        dropGroup(w, r, r.groups.size() - 1);
}

// Asked before an object starts a new group, so that picking a draw which is already pending does
// not begin a second group from it.
bool inAnyGroup(const D2rRun& r, const SelItem* s)
{
    for (const Group& g : r.groups)
        if (Sel_FindItem(g.draws, s))
            return true;
    return false;
}

// A draw with its drawn extents (the centre line's box grown by half its aperture's largest size).
struct Indexed {
    Item* item;
    SList* list;
    Box box;
};

Box drawnBox(Workspace* w, const Item* item)
{
    Box b{};
    Item_GetBox(&b, item);
    // Half the largest aperture size is added on each side: a line from (0,0) to (100,0) drawn
    // with size 10 gets the box -5 to 105 by -5 to 5. An item without an aperture uses its own
    // width instead. The box only preselects candidates; touch makes the exact test.
    const int32_t half = item->aperture >= 0 ? Dcode_GetMaxSize(Dcode_TableOf(w), item->aperture) / 2 : item->width / 2;
    return Box{b.xmin - half, b.ymax + half, b.xmax + half, b.ymin - half};
}

const Aperture* penOf(Workspace* w, const Item* item) { return Dcode_GetAperture(Dcode_TableOf(w), item->aperture); }

// A draw whose aperture is not in the table touches nothing here, so the walk of buildGroup never
// adds it.
bool touch(Workspace* w, Item* a, Item* b, const Box& boxB)
{
    const Aperture* pa = penOf(w, a);
    const Aperture* pb = penOf(w, b);
    return pa && pb && Drc_ItemsTouch(w, a, pa, b, pb, boxB, 0, 0);
}

// False means the item has no two ends to test: another kind, or a line with fewer than two
// vertices. pruneOpenEnds leaves such items in the group.
bool endsOf(const Item* item, GeomPoint* first, GeomPoint* last)
{
    if (Item_GetKind(item) == kItemLine && Vtx_ListCount(item->line.vertices) >= 2) {
        *first = Vtx_GetPoint(Vtx_First(item->line.vertices));
        *last = Vtx_GetPoint(Vtx_Last(item->line.vertices));
        return true;
    }
    if (Item_GetKind(item) == kItemArc) {
        *first = GeomPoint{item->arc.sx, item->arc.sy};
        *last = GeomPoint{item->arc.ex, item->arc.ey};
        return true;
    }
    return false;
}

// A line of more than two vertices whose end touches another part of itself: the path without the
// end's own segment.
bool endTouchesItself(Workspace* w, const Item* item, bool lastEnd, GeomPoint at)
{
    // With two vertices, taking the end away leaves a single point and no path to test.
    if (Item_GetKind(item) != kItemLine || Vtx_ListCount(item->line.vertices) <= 2)
        return false;
    SList* rest = Node_NewList();
    // For a line A, B, C, D tested at D, the rest is A, B, C. Segment C-D has to go because it
    // always touches its own end and would make every end look connected.
    const Vertex* skip = lastEnd ? Vtx_Last(item->line.vertices) : Vtx_First(item->line.vertices);
    for (const Vertex* v = Vtx_First(item->line.vertices); v; v = Vtx_Next(v))
        if (v != skip)
            Vtx_Append(rest, v->x, v->y, 0);
    const Aperture* pen = penOf(w, item);
    const bool touches = pen && Drc_FlashTouchesPath(w, at.x, at.y, pen, rest, pen);
    Vtx_FreeList(rest, 1);
    return touches;
}

// One pass over the group in its order: a line or arc leaves when one of its ends touches no other
// draw of the group (draws that left earlier still count). A big group shows the pass on a meter;
// false when its Cancel was pressed.
bool pruneOpenEnds(Workspace* w, SelList* draws)
{
    // The index is a snapshot taken before anything leaves, which makes the result independent of
    // the list order. In an open chain A, B, C the draws A and C leave, while B stays because both
    // its ends still find a neighbour in the index.
    std::vector<Indexed> index;
    for (SelItem* s = draws->first; s; s = s->next)
        if (Item* item = itemOf(s))
            index.push_back({item, nullptr, drawnBox(w, item)});
    const int total = static_cast<int>(index.size());
    const bool meter = total > kD2rMeterDraws;
    if (meter)
        Meter_Update(text(6), 0);
    bool going = true;
    int done = 0;
    for (SelItem* s = draws->first; s && going;) {
        // The successor is read first, since the entry may be unlinked and released below.
        SelItem* next = s->next;
        Item* item = itemOf(s);
        GeomPoint ends[2]{};
        if (item && endsOf(item, &ends[0], &ends[1])) {
            bool open = false;
            for (int e = 0; e < 2 && !open; ++e) {
                // The aperture is placed as a flash on the end point; its extents sort out distant
                // draws cheaply before the exact touch test.
                const Box around = Drc_FlashExtents(w, ends[e].x, ends[e].y, item->aperture);
                bool connected = endTouchesItself(w, item, e == 1, ends[e]);
                for (const Indexed& other : index) {
                    if (connected)
                        break;
                    connected = other.item != item && Geom_BoxesOverlap(other.box, around) &&
                                Drc_FlashTouchesItem(w, ends[e].x, ends[e].y, item->aperture, other.item);
                }
                // One free end is enough for the draw to leave, so the loop does not look at the
                // second end once the first is open.
                open = !connected;
            }
            if (open) {
                Sel_UnhighlightItem(s);
                SelList_Unlink(draws, s);
                SelList_ReleaseItem(s);
            }
        }
        ++done;
        // The lower bound of 1 keeps a pass that has begun off the starting value: 1 of 400 draws
        // would truncate to 0 percent and is shown as 1. A zero return is the meter's Cancel and
        // ends the loop.
        if (meter)
            going = Meter_Update(nullptr, std::max(1, done * 100 / total)) != 0;
        s = next;
    }
    if (meter)
        Meter_Update(nullptr, -1);
    return going;
}

// The group of the object: the draws of its layer that touch it, directly or through others.
int buildGroup(Workspace* w, D2rRun& r, SelItem* start, Group* group)
{
    Item* first = itemOf(start);
    if (!first)
        return kD2rEmpty;
    if (Item_GetKind(first) == kItemPolygon) {
        // The kind stays -1 unless the call sets it, so a polygon whose fill kind is not reported
        // is refused like one of a wrong fill.
        int32_t kind = -1;
        PolyParams_GetFillKind(first, &kind);
        if (kind != 1) {
            Ui_MessageBoxFlags(w, text(9), text(2), kMbOk | kMbIconExclamation | kMbTaskModal);
            return kD2rWrongFill;
        }
        // The group gets its own copy of the entry, because the callers release or free the picked
        // one themselves.
        SelList_Append(group->draws, SelList_CopyItem(start));
        Sel_HighlightItem(group->draws->last);
        return kD2rPolygon;
    }
    prompt(w, text(8));
    Layer* layer = Item_GetLayer(first);
    std::vector<Indexed> index;
    for (ItemRef* e = Item_FirstRef(layer ? layer->itemRefs : nullptr); e; e = e->next) {
        Item* item = e->item;
        // The start object is kept out of the index since it is put into the group directly;
        // indexed as well, it would be found touching itself and be added twice.
        if (!item || item == first || !Filt_AcceptsItem(r.pick.filter, item, 0) || !Pick_ObjectLayerDcodeOk(w, r.pick.filter, item))
            continue;
        if (Item_GetKind(item) == kItemPolygon)
            continue;
        // The list that holds the item is remembered with it: it becomes data[0] of the group's
        // entry, which convertGroup later needs to delete the draw.
        index.push_back({item, Pick_EntryList(w, e), drawnBox(w, item)});
    }
    SelList_Append(group->draws, SelList_CopyItem(start));
    Sel_HighlightItem(group->draws->last);
    // The walk may take long: a status window offers Cancel, read every so many tests.
    OptServices& services = Opt_Services();
    services.openStatusCancel(w, text(8));
    int tests = 0;
    bool cancelled = false;
    // The list grows while it is walked. New draws go to its end and are themselves tested against
    // what is left of the index, so the walk ends when no remaining candidate touches a member.
    // With A touching B and B touching C, starting at A adds B, and the turn of B adds C.
    for (SelItem* s = group->draws->first; s && !cancelled; s = s->next) {
        Item* item = itemOf(s);
        const Box box = drawnBox(w, item);
        for (size_t i = 0; i < index.size();) {
            // The counter runs across all draws of the group, so Cancel is read at tests 129, 258
            // and so on, however the tests are spread over the draws.
            if (++tests % kD2rCancelReadEvery == 0 && services.pollStatusCancel(w)) {
                cancelled = true;
                break;
            }
            if (Geom_BoxesOverlap(index[i].box, box) && touch(w, item, index[i].item, index[i].box)) {
                SelItem* added = SelList_NewItem(kSelObject, index[i].list, index[i].item, nullptr, nullptr);
                SelList_Append(group->draws, added);
                Sel_HighlightItem(added);
                // Erasing keeps a draw from joining twice. The index stays at i because the next
                // candidate has moved into that place.
                index.erase(index.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // The status window is closed on both ways out of the walk, before the pruning may open its
    // own meter.
    services.closeStatusCancel(w);
    if (cancelled || !pruneOpenEnds(w, group->draws))
        return kD2rCancelled;
    return SelList_IsEmpty(group->draws) ? kD2rEmpty : kD2rDraws;
}

// The owners: one net for all draws, or (asked unless a macro plays) none. False when the user
// refused a group of mixed nets.
bool compareOwners(Workspace* w, Group* group, bool window)
{
    // A draw without a net counts as an owner of its own: null beside a net is mixed, while all
    // null is not.
    bool first = true, mixed = false;
    Net* net = nullptr;
    for (const SelItem* s = group->draws->first; s; s = s->next) {
        Net* owner = ownerOf(itemOf(s));
        if (first)
            net = owner;
        else if (owner != net)
            mixed = true;
        first = false;
    }
    group->net = mixed ? nullptr : net;
    // While a macro plays, a mixed group is accepted without a question and its polygons get no
    // net.
    if (!mixed || !w->interactive)
        return true;
    if (Ui_AskOkCancel(w, text(4), text(5)) == kUiOk)
        return true;
    // A refusal in a window pick drops all pending groups, in a single pick only the newest. The
    // operation erases from the vector that holds this group, so the pointer must not be used
    // after it.
    Cmd_RunOp(w, window ? kOpCancel : kOpReject, 0, 0, 0, 0, 0, nullptr);
    return false;
}

// A new group from the object; false when the walk of a window is to stop.
bool newGroup(Workspace* w, D2rRun& r, SelItem* start, bool window)
{
    // The group is appended before it is built, so it is the last one while compareOwners may run
    // the reject operation, which drops the last group.
    r.groups.push_back(Group{SelList_NewList(), nullptr});
    const size_t index = r.groups.size() - 1;
    const int result = buildGroup(w, r, start, &r.groups[index]);
    r.lastResult = result;
    if (result == kD2rDraws || result == kD2rPolygon) {
        const size_t before = r.groups.size();
        if (!compareOwners(w, &r.groups[index], window))
            return false;
        if (r.groups.size() < before)
            return true; // already dropped by the reject
        Disp_DrawSelList(w, r.groups[index].draws, 4);
        return true;
    }
    // The empty group is kept only for a single pick; hasDraws and okOp allow for such groups.
    if (result == kD2rEmpty && !window)
        return true; // the empty group stays; the conversion skips it
    dropGroup(w, r, index);
    // In a window pick a wrong fill or an empty result drops just this group and the walk goes on
    // to the next object; only a Cancel stops it.
    return result != kD2rCancelled;
}

// The largest single ring counts, not the sum: an outline of 12000 vertices with a void of 9000
// gives 12000, which stays below the limit and raises no question.
int maxRingVertices(const SList* polygons)
{
    int most = 0;
    for (const Item* p = Item_First(polygons); p; p = p->next) {
        most = std::max(most, Vtx_ListCount(p->poly.outline));
        for (const Item* v = Item_First(p->poly.voids); v; v = v->next)
            most = std::max(most, Vtx_ListCount(v->poly.outline));
    }
    return most;
}

// The merged area of the group's draws becomes polygons in their place; false when it could not.
bool convertGroup(Workspace* w, Group& group)
{
    PEGeom all = KyvexPE_NewPEList();
    Layer* layer = nullptr;
    for (const SelItem* s = group.draws->first; s; s = s->next) {
        const Item* item = itemOf(s);
        // All draws of a group were taken from one layer, so the layer of the first one serves for
        // every polygon.
        if (!layer)
            layer = Item_GetLayer(item);
        if (PEGeom g = item ? ApFab_ItemShape(w, item) : nullptr)
            KyvexPE_AddGeom(all, g);
    }
    // An empty list is not merged at all. With no merged geometry, the collected list is deleted
    // here.
    PEGeom merged = KyvexPE_GetListSize(all) > 0 ? KyvexPE_Merge(all, 1) : nullptr;
    if (!merged)
        KyvexPE_DeleteGeom(all);
    SList* polygons = ApFab_GeomToItems(merged, 0);
    ApFab_DeleteGeom(merged);
    if (!polygons)
        return false;
    // Up to this point the design is untouched, so answering anything but yes only has to free the
    // new polygons.
    if (maxRingVertices(polygons) > kD2rVertexLimit && w->interactive &&
        Ui_MessageBoxFlags(w, text(15), text(2), kMbYesNo | kMbIconQuestion) != kIdYes) {
        Item_FreeList(polygons);
        return false;
    }
    // The step is closed after the last way to fail, just before the first change to the design.
    Undo_EndStep(w);
    for (SelItem* s = group.draws->first; s; s = s->next) {
        Item* item = itemOf(s);
        // The draw must be redrawn and unmarked before the deletion, while the item still exists.
        Disp_DrawObject(w, item, 6);
        Item_Unmark(item);
        Item_Delete(w, static_cast<SList*>(s->data[0]), item, 1);
    }
    // The entries now point at deleted items. Emptying the list lets dropGroup run on this group
    // afterwards without reaching them.
    SelList_Clear(group.draws);
    const DrawAttr attr{layer, -1, kFillFilled, 0};
    for (Item* p = Item_First(polygons); p; p = p->next) {
        Item_SetDrawAttr(&attr, p);
        // Voids are items of their own below the polygon, so the layer is set on them separately.
        for (Item* v = Item_First(p->poly.voids); v; v = v->next)
            Item_SetLayer(v, layer);
    }
    Item* lastBefore = nullptr;
    SList* target = nullptr;
    if (group.net) {
        target = group.net->objects;
        // The last item before the splice marks where the new polygons begin.
        lastBefore = Item_Last(target);
        Item_SpliceListWithRefsTo(w, polygons, group.net);
    } else {
        int isDesign = 0;
        target = Item_EditorItemList(w, &isDesign);
        lastBefore = Item_Last(target);
        Item_SpliceListAuto(w, polygons, target, isDesign ? target : nullptr);
    }
    // Only the newcomers are drawn: those after the remembered item, or the whole list when it was
    // empty before.
    for (Item* it = lastBefore ? lastBefore->next : Item_First(target); it; it = it->next)
        Disp_DrawObject(w, it, 0);
    Item_FreeList(polygons);
    App_SetModified(w);
    return true;
}

// Runs at the start and again on resume, so the filter follows the D-code text and the shown
// layers as they are at that moment.
void setUpPicking(Workspace* w, D2rRun& r)
{
    PickFilter* f = r.pick.filter;
    Filt_SetDcodesFromText(w, f, Edit_DcodeText(w));
    Filt_LayersFromView(w, f);
    // This has to follow the taking over of the view's layers, which would otherwise decide about
    // the NC layers again.
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (l->type == kNcLayerType)
            Filt_SetLayer(f, l, 0);
    // All kinds are cleared first, so that only those switched on below can be picked.
    Filt_SetAllKinds(w, f, 0);
    Filt_SetKind(w, f, kPickObject, 1);
    Filt_SetKind(w, f, kPickNetObject, 1);
    for (int kind : {kPickRefdes, kPickDevname, 2, 5, 6, 8, 10})
        Filt_SetKind(w, f, kind, 0);
    Filt_SetKind(w, f, 7, 1);
    ConvPick_Resume(w, &r.pick, true);
    // Pending groups survive a suspension and are drawn again here in the same mode that newGroup
    // uses.
    for (const Group& g : r.groups)
        Disp_DrawSelList(w, g.draws, 4);
}

// Groups still pending are dropped without being converted; only okOp changes the design.
void finish(Workspace* w, D2rRun& r)
{
    Edit_SetDcodeText(w, "");
    dropAll(w, r);
    ConvPick_Finish(w, &r.pick);
}

void windowPicked(Workspace* w, D2rRun& r, GeomPoint a, GeomPoint b)
{
    const uint8_t mode = w->view->cursorMode;
    SelList* found = Pick_CollectInWindowEx(w, a.x, a.y, b.x, b.y, (mode & kEditModeCross) != 0,
                                            (mode & kEditModeOutside) != 0, r.pick.filter);
    for (SelItem* s = found ? found->first : nullptr; s; s = s->next) {
        // Of three touching draws in the window, the first brings the other two into its group and
        // they are skipped here. A draw that the pruning removed is in no group and is tried again
        // as a start.
        if (!itemOf(s) || inAnyGroup(r, s))
            continue;
        if (!newGroup(w, r, s, true))
            break;
    }
    SelList_FreeList(found);
}

void dropGroupAt(Workspace* w, D2rRun& r, int32_t x, int32_t y)
{
    SelItem* found = Pick_FindAtPoint(w, x, y, Snap_RangeWorld(w), r.pick.filter);
    for (size_t i = 0; found && i < r.groups.size(); ++i) {
        if (Sel_FindItem(r.groups[i].draws, found)) {
            // The pick result belongs to this call and is released on both ways out, whether or
            // not a group holds it.
            SelList_ReleaseItem(found);
            dropGroup(w, r, i);
            return;
        }
    }
    SelList_ReleaseItem(found);
    Ui_MessageBoxFlags(w, text(13), text(2), kMbOk | kMbIconExclamation | kMbTaskModal);
}

// A point means one of three things: a window corner during steps 2 and 3, the removal of a
// pending group in multiple mode, or otherwise the start of a new group.
void point(Workspace* w, D2rRun& r, int32_t x, int32_t y)
{
    const int32_t step = w->command->step;
    GeomPoint a{}, b{};
    if (step == 2 || step == 3) {
        if (ConvPick_WindowPoint(w, x, y, &a, &b))
            windowPicked(w, r, a, b);
    } else if (ConvPick_MultipleMode(w)) {
        dropGroupAt(w, r, x, y);
    } else {
        prompt(w, text(10));
        Filt_ResetIterator(w, r.pick.filter);
        if (SelItem* found = Pick_FindAtPoint(w, x, y, Snap_RangeWorld(w), r.pick.filter)) {
            if (!inAnyGroup(r, found))
                newGroup(w, r, found, false);
            SelList_ReleaseItem(found);
        }
    }
}

// The number of groups does not answer this, since a single pick that ended empty leaves a group
// without draws.
bool hasDraws(const D2rRun& r)
{
    for (const Group& g : r.groups)
        if (!SelList_IsEmpty(g.draws))
            return true;
    return false;
}

void back(Workspace* w, D2rRun& r)
{
    // Back first undoes a window that is being drawn; only when there is none does it concern the
    // groups.
    if (ConvPick_WindowBack(w))
        return;
    // Empty groups count here, so the question below can appear even when there is nothing to
    // convert. After either answer the groups are gone and the next Back ends the command.
    if (r.groups.empty()) {
        finish(w, r);
        return;
    }
    // While a macro plays the recorded operation follows.
    if (!w->interactive)
        return;
    if (Ui_AskOkCancel(w, text(1), text(2)) == kUiOk)
        Cmd_RunOp(w, kOpOk, 0, 0, 0, 0, 0, nullptr);
    else
        Cmd_RunOp(w, kOpCancel, 0, 0, 0, 0, 0, nullptr);
}

void showPrompt(Workspace* w, const D2rRun& r)
{
    const int32_t step = w->command->step;
    if (step == 2)
        prompt(w, text(14));
    else if (step == 3)
        prompt(w, text(12));
    else
        prompt(w, text(hasDraws(r) ? 12 : 3));
}

void command(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command || !w->view)
        return;
    D2rRun& r = runOf(w);
    WsCommandState& c = *w->command;
    switch (event) {
    case kCmdEventStart:
        c.done = 0;
        Edit_SetDcodeText(w, "");
        // Groups left from an earlier run are dropped before the picking begins.
        dropAll(w, r);
        if (!ConvPick_Begin(w, &r.pick)) {
            c.done = 1;
            return;
        }
        // A start continues into the resume case, because both need the filter set up.
        r.lastResult = -1;
        [[fallthrough]];
    case kCmdEventResume: setUpPicking(w, r); break;
    case kCmdEventPoint: point(w, r, x, y); break;
    case kCmdEventBack: back(w, r); break;
    case kCmdEventEnd: finish(w, r); break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    default: break;
    }
    if (!c.done && event != kCmdEventSuspend)
        showPrompt(w, r);
}

uint8_t okOp(Workspace* w, const CmdOpCall&)
{
    D2rRun& r = runOf(w);
    const int count = static_cast<int>(r.groups.size());
    // The front group is taken each time because dropGroup moves the rest down. The count is fixed
    // beforehand, so three groups are announced as 1, 2 and 3 of 3; an empty group uses up its
    // number without a prompt.
    for (int ordinal = 1; !r.groups.empty(); ++ordinal) {
        Group& g = r.groups.front();
        if (!SelList_IsEmpty(g.draws)) {
            char t[200];
            if (Str_FormatChecked(t, sizeof t, text(11), ordinal, count) < 0)
                t[0] = '\0';
            prompt(w, t);
            if (!convertGroup(w, g)) {
                // One failure drops this and every remaining group, while those converted before
                // it stay converted. The operation returns 1 all the same.
                dropAll(w, r);
                break;
            }
        }
        dropGroup(w, r, 0);
    }
    return 1;
}

uint8_t cancelOp(Workspace* w, const CmdOpCall&)
{
    dropAll(w, runOf(w));
    return 1;
}

// The newest group is the one being built when compareOwners runs this operation, so the refusal
// hits exactly that group.
uint8_t rejectOp(Workspace* w, const CmdOpCall&)
{
    D2rRun& r = runOf(w);
    if (!r.groups.empty())
        dropGroup(w, r, r.groups.size() - 1);
    return 1;
}

} // namespace

int D2r_LastResult(Workspace* w) { return w ? runOf(w).lastResult : -1; }

int D2r_GroupCount(Workspace* w) { return w ? static_cast<int>(runOf(w).groups.size()) : 0; }

// An index out of range gives 0, the same as a pending group that ended empty.
int D2r_GroupSize(Workspace* w, int group)
{
    if (!w || group < 0 || group >= D2r_GroupCount(w))
        return 0;
    return SelList_Count(runOf(w).groups[static_cast<size_t>(group)].draws);
}

void D2r_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdDrawToRaster, command);
    Cmd_RegisterOp(kOpOk, okOp);
    Cmd_RegisterOp(kOpCancel, cancelOp);
    Cmd_RegisterOp(kOpReject, rejectOp);
}
