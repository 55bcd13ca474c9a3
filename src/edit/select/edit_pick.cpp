// Picking for the edit commands: one object at a point with object snap, every object in a
// window, and the cursor snapped to the outline being drawn or to an unselected object.
#include <cmath>
#include <cstddef>
#include <functional>
#include <unordered_set>

#include "picking/cur_cursor.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "edit/select/edit_filters.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/vertex.h"

namespace {

// The standing filter, its layers from the view outside the custom-aperture editor.
PickFilter* filterOrStanding(Workspace* w, PickFilter* filter)
{
    // A filter handed in by the caller is used exactly as it is, so its layers are the caller's
    // business; only the standing filter is refreshed from the view. Null comes back without a
    // view, and both pick functions then answer 0.
    if (filter)
        return filter;
    PickFilter* f = w && w->view ? w->view->pickFilter : nullptr;
    if (f && w->editorMode != kEditorCustomAperture)
        Filt_LayersFromView(w, f);
    return f;
}

// The pick of the layer editors walks the layers as the view stacks them, so that of pads drawn
// over one another the one seen (the active layer's, else the one drawn on top) is taken, not the
// lowest-numbered layer's hidden under it.
SelItem* pickOnTop(Workspace* w, int32_t x, int32_t y, int32_t range, PickFilter* f)
{
    if (!Pick_IsLayerEditor(w))
        return Pick_FindAtPoint(w, x, y, range, f);
    // The filter may be the standing one, which outlives this pick, so the stacking order is put
    // back to number order before returning, whether or not something was found.
    Filt_OrderForPick(w, f);
    SelItem* found = Pick_FindAtPoint(w, x, y, range, f);
    Filt_OrderByNumber(f);
    return found;
}

int32_t commandOf(Workspace* w) { return w && w->command ? w->command->commandId : 0; }

// Copy is left out on purpose of the test: for these four commands a picked item brings the ends
// connected to it into the selection, or takes them out again when it is deselected.
bool followsEnds(int32_t command)
{
    return command == kEditCmdMove || command == kEditCmdRotate || command == kEditCmdMirrorX ||
           command == kEditCmdMirrorY;
}

// For a command not accepted here the outside bit of the cursor mode is ignored, and the window
// picks as if the bit were off.
bool honoursOutside(int32_t command)
{
    return command == kEditCmdMove || command == kEditCmdCopy || command == kEditCmdDelete || followsEnds(command);
}

void moveCursor(Workspace* w, GeomPoint p)
{
    Cur_SetPosition(w, p);
    Cur_ShowPosition(w);
}

// The point of segment a-b nearest to p, rounded to the grid of internal units.
GeomPoint nearestOnSegment(GeomPoint a, GeomPoint b, int32_t x, int32_t y)
{
    // The differences are taken in double because two int32_t coordinates far apart could overflow
    // an integer subtraction.
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment of zero length has no direction, and dividing by its squared length would give no
    // usable t.
    if (length2 == 0)
        return a;
    double t = ((double(x) - a.x) * dx + (double(y) - a.y) * dy) / length2;
    // Clamping keeps the result on the segment. For a = (0,0) and b = (10,0), the point (3,4)
    // gives t = 30/100 = 0.3 and the result (3,0), while (15,2) gives t = 1.5, cut to 1, and the
    // result is the end (10,0).
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return GeomPoint{static_cast<int32_t>(std::llround(a.x + t * dx)), static_cast<int32_t>(std::llround(a.y + t * dy))};
}

// A key only borrows its item, so the item must stay alive as long as the set holding the key.
struct ItemKey {
    const SelItem* item;
    bool operator==(const ItemKey& o) const { return SelList_ItemsEqual(item, o.item) != 0; }
};
struct ItemKeyHash {
    size_t operator()(const ItemKey& k) const
    {
        size_t h = std::hash<int32_t>()(k.item->kind);
        for (void* d : k.item->data)
            h = h * 1000003u ^ std::hash<void*>()(d);
        return h;
    }
};

// Drops from `found` the items equal to one of the current selection: a window over selected
// objects must not name them twice (an edit would move them twice).
void dropAlreadySelected(SelList* found, const SelList* current)
{
    if (SelList_IsEmpty(current))
        return;
    std::unordered_set<ItemKey, ItemKeyHash> held;
    for (const SelItem* i = current->first; i; i = i->next)
        held.insert(ItemKey{i});
    for (SelItem* i = found->first; i;) {
        // The successor is read first, because the item may be released before the loop steps on.
        // Only `found` shrinks here; the keys in `held` point into the current selection, which
        // stays untouched.
        SelItem* next = i->next;
        if (held.count(ItemKey{i})) {
            SelList_Unlink(found, i);
            SelList_ReleaseItem(i);
        }
        i = next;
    }
}

} // namespace

// The list is borrowed, not copied. Whoever builds the outline must set null before the list goes
// away, since snapping walks it at every pick.
void Edit_SetDrawnOutline(Workspace* w, const SList* vertices)
{
    if (EditSelWsState* s = Edit_SelState(w))
        s->drawnOutline = vertices;
}

const SList* Edit_DrawnOutline(Workspace* w)
{
    const EditSelWsState* s = Edit_SelState(w);
    return s ? s->drawnOutline : nullptr;
}

int Edit_SnapToDrawnOutline(Workspace* w, int32_t x, int32_t y, int32_t range)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s || !s->drawnOutline)
        return 0;
    Box box{};
    Geom_BoxAroundPoint(&box, x, y, range);
    const Vertex* previous = nullptr;
    // The first hit in list order wins, not the nearest. Each vertex is tested before the segment
    // leading to it, so both ends of a segment take precedence over its middle. With vertices
    // (0,0) and (100,0) and a range of 5, the point (98,3) snaps to the vertex (100,0), while
    // (50,3) misses both vertices and lands on (50,0) of the segment.
    for (const Vertex* v = Vtx_First(s->drawnOutline); v; previous = v, v = Vtx_Next(v)) {
        if (Geom_PointInBox(v->x, v->y, box)) {
            moveCursor(w, GeomPoint{v->x, v->y});
            return 1;
        }
        if (previous && Geom_SegmentMeetsBox(previous->x, previous->y, v->x, v->y, box)) {
            moveCursor(w, nearestOnSegment(GeomPoint{previous->x, previous->y}, GeomPoint{v->x, v->y}, x, y));
            return 1;
        }
    }
    return 0;
}

int Edit_PickAtPoint(Workspace* w, int32_t x, int32_t y, PickFilter* filter, int add)
{
    PickFilter* f = filterOrStanding(w, filter);
    if (!f)
        return 0;
    const int snap = Snap_IsObjectSnapOn(w);
    const int32_t range = snap ? Snap_RangeWorld(w) : 0;
    // A hit on the outline being drawn ends the pick with 1 although no item is selected, so a
    // result of 1 does not prove that the selection changed.
    if (snap && Edit_SnapToDrawnOutline(w, x, y, range))
        return 1;
    SelItem* found = pickOnTop(w, x, y, range, f);
    if (!found)
        return 0;
    if (snap)
        Sel_SnapCursorToItem(w, x, y, range, found);
    // Without `add` the call is a test that may also move the cursor: the found item is released
    // and the selection stays as it was.
    if (!add) {
        SelList_ReleaseItem(found);
        return 1;
    }
    SelList* current = Sel_CurrentList(w);
    SelItem* item = Sel_FindItem(current, found);
    const int deselect = item ? 1 : 0;
    // Picking an item that is already selected deselects it. The fresh duplicate is released and
    // the item held by the list is marked instead of unlinked, because it is still needed below to
    // find its connected ends.
    if (item) {
        SelList_ReleaseItem(found);
        Sel_MarkItem(item);
    } else {
        Sel_HighlightItem(found);
        if (!(item = Sel_AppendOrRelease(current, found)))
            return 0;
    }
    if (followsEnds(commandOf(w)))
        EditSel_AddConnectedEnds(w, current, item, !deselect);
    return 1;
}

int Edit_SnapToOtherObject(Workspace* w, int32_t x, int32_t y) { return Edit_SnapToOtherObjectAt(w, x, y, nullptr); }

int Edit_SnapToOtherObjectAt(Workspace* w, int32_t x, int32_t y, GeomPoint* at)
{
    PickFilter* f = Filt_New(w);
    if (!f)
        return 0;
    Edit_SetupSnapFilter(w, f);
    if (w->editorMode != kEditorCustomAperture)
        Filt_LayersFromView(w, f);
    const int32_t range = Snap_RangeWorld(w);
    SelItem* first = Pick_FindAtPoint(w, x, y, range, f);
    int snapped = 0;
    for (SelItem* found = first; found && !snapped;) {
        GeomPoint p{};
        // Highlighted items are passed over, so that the objects being edited do not attract the
        // cursor to themselves.
        if (!Sel_IsItemHighlighted(found)) {
            int r = Sel_NearestPoint(w, x, y, range, found, &p);
            if (r == kSelSnapped || r == kSelSnappedLit) {
                moveCursor(w, p);
                snapped = 1;
                if (at)
                    *at = p;
            }
        }
        if (found != first)
            SelList_ReleaseItem(found);
        if (snapped)
            break;
        // Repeating the pick with the same filter yields the next candidate under the point.
        // Getting one equal to `first` means the candidates have come round, which is why `first`
        // is kept until the end while the others are released at once.
        found = Pick_FindAtPoint(w, x, y, range, f);
        if (found && SelList_ItemsEqual(found, first)) {
            SelList_ReleaseItem(found);
            break;
        }
    }
    SelList_ReleaseItem(first);
    Filt_Free(w, f);
    return snapped;
}

int Edit_PickInWindow(Workspace* w, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, PickFilter* filter,
                      int add)
{
    PickFilter* f = filterOrStanding(w, filter);
    if (!f)
        return 0;
    const uint8_t mode = w->view->cursorMode;
    const int32_t command = commandOf(w);
    const int crossing = (mode & kEditModeCross) ? 1 : 0;
    const int outside = (mode & kEditModeOutside) && honoursOutside(command) ? 1 : 0;
    SelList* found = Pick_CollectInWindowEx(w, xmin, ymin, xmax, ymax, crossing, outside, f);
    if (!found)
        return 0;
    SelList* current = Sel_CurrentList(w);
    if (add && !current) {
        SelList_FreeList(found);
        return 0;
    }
    if (add) {
        // Duplicates go before the highlight and the move, so that the items walked below are only
        // the newly picked ones.
        dropAlreadySelected(found, current);
        Sel_HighlightAll(found);
        // Both ends are noted before the move hands the items to the current selection. Connected
        // ends are appended behind `last`, so stopping there keeps the walk from following ends of
        // ends.
        SelItem* first = found->first;
        SelItem* last = found->last;
        Sel_MoveAll(found, current);
        // The ends go behind the picked items, checked against the whole selection.
        for (SelItem* i = first; i && followsEnds(command); i = i->next) {
            EditSel_AddConnectedEnds(w, current, i, 1);
            if (i == last)
                break;
        }
    }
    // After an add the items belong to the current selection and only the emptied list is freed;
    // without one the collected items go with it.
    SelList_FreeList(found);
    return 1;
}
