// Picking at a point and in a window over the pick table, the filter's acceptance callback, and
// the object snap of the cursor.
#include "core/app_workspace.h"
#include "picking/cur_cursor.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "model/geom_box.h"
#include "model/sel_item.h"
#include "picking/sel_list.h"

namespace {

int rowOf(int32_t kind)
{
    const PickKindEntry* t = Pick_Table();
    for (int i = 0; t[i].kind; ++i)
        if (t[i].kind == kind)
            return i;
    return -1;
}

// The row's find, its answer put to the callback; a rejected candidate is released.
SelItem* tryRow(Workspace* w, const PickKindEntry& row, Box box, PickFilter* f)
{
    if (!Filt_AcceptsKind(f, row.kind)) {
        if (f->iteration.kind == row.kind)
            Filt_ResetIterator(w, f);
        return nullptr;
    }
    SelItem* item = row.find(w, box, f);
    if (item && !Filt_RunCallback(w, f, item)) {
        SelList_ReleaseItem(item);
        return nullptr;
    }
    return item;
}

} // namespace

int Filt_RunCallback(Workspace*, const PickFilter* f, SelItem* item)
{
    if (!f || !f->callback || f->callbackEnabled != 1)
        return 1;
    return f->callback(item, f->userData) ? 1 : 0;
}

int Filt_ApplyCallback(Workspace* w, const PickFilter* f, int count, SelList* list)
{
    if (!f || !list || !f->callback || f->callbackEnabled != 1)
        return count;
    SelItem* i = list->first;
    while (i) {
        SelItem* next = i->next;
        if (!Filt_RunCallback(w, f, i)) {
            SelList_Unlink(list, i);
            SelList_ReleaseItem(i);
            if (count > 0)
                --count;
        }
        i = next;
    }
    return count;
}

namespace {

// Starts at the row of the kind in progress (the first row when none), goes round the table once
// when a kind was in progress, and ends after trying the start row again.
SelItem* findFrom(Workspace* w, int32_t x, int32_t y, int32_t range, PickFilter* f)
{
    const PickKindEntry* t = Pick_Table();
    int32_t startKind = f->iteration.kind;
    int start = startKind ? rowOf(startKind) : 0;
    if (start < 0) {
        Filt_ResetIterator(w, f);
        start = 0;
        startKind = 0;
    }
    Box box{};
    Geom_BoxAroundPoint(&box, x, y, range);
    int row = start;
    bool wrapped = false;
    for (;;) {
        if (SelItem* item = tryRow(w, t[row], box, f))
            return item;
        if (wrapped && row == start)
            return nullptr;
        ++row;
        if (!t[row].kind) {
            if (!startKind)
                return nullptr;
            row = 0;
            wrapped = true;
        }
        if (row == start && !wrapped)
            return nullptr;
    }
}

bool sameObject(const SelItem* a, const SelItem* b)
{
    return a->kind == b->kind && a->data[0] == b->data[0] && a->data[1] == b->data[1] && a->data[2] == b->data[2] &&
           a->data[3] == b->data[3];
}

// How far the candidate's own point (a pad's or pin's centre, a component's place, the nearest
// point of a line) lies from the pick; one without such a point ranks last, and so does a
// component when `componentsLast`.
double rankOf(Workspace* w, int32_t x, int32_t y, const SelItem* item, bool componentsLast)
{
    GeomPoint at{};
    if ((componentsLast && item->kind == kSelComponent) ||
        Sel_NearestPoint(w, x, y, kGeomFar, item, &at) == kSelNoSnap)
        return 1e300;
    const double dx = double(at.x) - x, dy = double(at.y) - y;
    return dx * dx + dy * dy;
}

// Of everything one round of finds at the point gives (at most kCandidates), the nearest; the
// find state and the hit are left at it, so that the next pick at the point goes on from there.
SelItem* nearestFrom(Workspace* w, int32_t x, int32_t y, int32_t range, PickFilter* f, bool componentsLast)
{
    constexpr int kCandidates = 32;
    SelItem* best = findFrom(w, x, y, range, f);
    if (!best)
        return nullptr;
    PickFindState bestState = f->iteration;
    PickHit bestHit = Pick_LastHit(w);
    double bestRank = rankOf(w, x, y, best, componentsLast);
    SelItem* first = SelList_CopyItem(best);
    for (int n = 1; n < kCandidates && first; ++n) {
        SelItem* next = findFrom(w, x, y, range, f);
        if (!next)
            break;
        if (sameObject(next, first)) {
            SelList_ReleaseItem(next);
            break;
        }
        const double rank = rankOf(w, x, y, next, componentsLast);
        if (rank < bestRank) {
            SelList_ReleaseItem(best);
            best = next;
            bestRank = rank;
            bestState = f->iteration;
            bestHit = Pick_LastHit(w);
        } else {
            SelList_ReleaseItem(next);
        }
    }
    SelList_ReleaseItem(first);
    f->iteration = bestState;
    if (PickHit* hit = Pick_HitOf(w))
        *hit = bestHit;
    return best;
}

} // namespace

// With the filter's shape switch on, a pick at a new point takes what the point lies on before
// what lies within the pick distance of it (a component's extents last), and of those the one
// whose own point lies nearest; it does not go on from an object found elsewhere: a neighbour
// within the distance, or the object picked before, is not taken for the one under the point.
// Picks at the same point cycle through everything within the distance. Without the switch the
// search goes on from the object found last, in table order.
SelItem* Pick_FindAtPoint(Workspace* w, int32_t x, int32_t y, int32_t range, PickFilter* f)
{
    if (!f)
        return nullptr;
    if (!f->byShape)
        return findFrom(w, x, y, range, f);
    const bool again = f->picked && f->iteration.kind != 0 && f->pickX == x && f->pickY == y && f->pickRange == range;
    f->pickX = x;
    f->pickY = y;
    f->pickRange = range;
    f->picked = 1;
    if (again)
        return findFrom(w, x, y, range, f);
    Filt_ResetIterator(w, f);
    SelItem* under = nearestFrom(w, x, y, 0, f, false);
    if (range <= 0 || (under && under->kind != kSelComponent))
        return under;
    // A component is under every point of its extents: an object within the pick distance goes
    // first.
    const PickFindState underState = f->iteration;
    const PickHit underHit = Pick_LastHit(w);
    Filt_ResetIterator(w, f);
    SelItem* near = nearestFrom(w, x, y, range, f, true);
    if (!under || (near && near->kind != kSelComponent)) {
        SelList_ReleaseItem(under);
        return near;
    }
    SelList_ReleaseItem(near);
    f->iteration = underState;
    if (PickHit* hit = Pick_HitOf(w))
        *hit = underHit;
    return under;
}

SelList* Pick_CollectInWindowEx(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int crossing,
                                int outside, PickFilter* f)
{
    if (!f)
        return nullptr;
    SelList* list = SelList_NewList();
    Box box = Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2});
    int count = 0;
    for (const PickKindEntry* row = Pick_Table(); row->kind; ++row)
        if (Filt_AcceptsKind(f, row->kind))
            count += row->collect(w, box, crossing, outside, f, list);
    count = Filt_ApplyCallback(w, f, count, list);
    if (count > 0 && !SelList_IsEmpty(list))
        return list;
    SelList_FreeList(list);
    return nullptr;
}

SelList* Pick_CollectInWindow(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int crossing,
                              PickFilter* f)
{
    return Pick_CollectInWindowEx(w, x1, y1, x2, y2, crossing, 0, f);
}

int Pick_ToggleAtPoint(Workspace* w, int32_t x, int32_t y, int32_t range, int snap, int highlight, PickFilter* f,
                       SelList* list)
{
    if (!list)
        return 0;
    SelItem* item = Pick_FindAtPoint(w, x, y, range, f);
    if (!item)
        return 0;
    if (snap)
        Sel_SnapCursorToItem(w, x, y, range, item);
    if (SelItem* held = Sel_FindItem(list, item)) {
        Sel_MarkItem(held);
        SelList_ReleaseItem(item);
        return 1;
    }
    SelList_Append(list, item);
    if (highlight)
        Sel_HighlightItem(item);
    return 1;
}

int Pick_AddAtPoint(Workspace* w, int32_t x, int32_t y, int32_t range, int snap, PickFilter* f, SelList* list)
{
    return Pick_ToggleAtPoint(w, x, y, range, snap, 1, f, list);
}

int Pick_AddInWindowEx(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int crossing, int outside,
                       PickFilter* f, SelList* list)
{
    if (!list)
        return 0;
    SelList* found = Pick_CollectInWindowEx(w, x1, y1, x2, y2, crossing, outside, f);
    if (!found)
        return 0;
    Sel_HighlightAll(found);
    Sel_MoveAll(found, list);
    SelList_FreeList(found);
    return 1;
}

int Pick_AddInWindow(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int crossing, PickFilter* f,
                     SelList* list)
{
    return Pick_AddInWindowEx(w, x1, y1, x2, y2, crossing, 0, f, list);
}

int Pick_SnapPointAt(Workspace* w, int32_t x, int32_t y, int32_t range, PickFilter* f, GeomPoint* out)
{
    SelItem* item = Pick_FindAtPoint(w, x, y, range, f);
    if (!item)
        return 0;
    GeomPoint p{};
    int r = Sel_NearestPoint(w, x, y, range, item, &p);
    SelList_ReleaseItem(item);
    if (r != kSelSnapped && r != kSelSnappedLit)
        return 0;
    if (out)
        *out = p;
    return 1;
}

int Pick_SnapPointInView(Workspace* w, int32_t x, int32_t y, GeomPoint* out)
{
    if (!w || !w->view || !w->view->pickFilter)
        return 0;
    PickFilter* f = w->view->pickFilter;
    if ((w->editorMode & 7) != kEditorCustomAperture)
        Filt_LayersFromView(w, f);
    Filt_ResetIterator(w, f);
    return Pick_SnapPointAt(w, x, y, Snap_IsObjectSnapOn(w) ? Snap_RangeWorld(w) : 0, f, out);
}
