// Moving a vertex of a mill path (its neighbouring segments' TABs re-placed) or an end of a slot.
#include <cmath>
#include <vector>

#include "core/ws_settings.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_points.h"
#include "nctools/internal/nc_vertex_geom.h"
#include "nctools/nc_vertex_edit.h"

using namespace ncvtx;

namespace {

// A TAB whose definition is not in the list counts as size 0 and so needs no room of its own.
int32_t tabSize(Workspace* w, const NcPoint* tab)
{
    const MillTab* def = MillTab_Find(MillTab_List(w), tab->tab);
    return def ? def->tabSize : 0;
}

bool isSlot(const NcElement* e) { return e->type == kNcMillSlot || e->type == kNcDrillSlot; }

// A slot made anew with the held end at the position, in the old one's place among its tool's.
bool moveSlotEnd(Workspace* w, NcVertexHold* h, GeomPoint at)
{
    NcElement* old = h->element;
    // Decided while the old slot still exists, because h->point belongs to it. Body values 0 and 1
    // hold the start, 2 and 3 the end.
    const bool start = h->point == firstOf(old->points);
    NcElement* e = Nc_CopyElement(w, old, NcCopyTransform{});
    // The copy is made before anything is deleted, so a failure leaves the slot as it was.
    if (!e)
        return false;
    e->values.body[start ? 0 : 2] = at.x;
    e->values.body[start ? 1 : 3] = at.y;
    Nc_DeleteElement(w, h->layer, h->layer->ncElements, &old);
    Nc_InsertElementSorted(w, h->layer->ncElements, e);
    NcEd_RegenerateElement(w, h->layer, e);
    // The hold still points into the deleted slot until these two assignments move it to the new
    // one.
    h->element = e;
    h->point = start ? firstOf(e->points) : lastOf(e->points);
    App_SetModified(w);
    return true;
}

} // namespace

// Lifts the TABs out of the segment starting at `a` and puts them back in proportion to its new
// length, returning how many found no room. The vertices must already be at their new positions.
// Example: with B moved from (100,0) to (200,0) and A fixed at (0,0), a TAB at (30,0) lies 70 from
// the old end, gets v = 70 / 100 * 200 = 140 and lands at (60,0).
int NcTools_ReplaceSegmentTabs(Workspace* w, Layer* layer, NcElement* e, NcPoint* a, GeomPoint oldA, GeomPoint oldB,
                            GeomPoint newA, GeomPoint newB)
{
    NcPoint* end = a ? Nc_GetNextNonTabPoint(a) : nullptr;
    if (!end)
        return 0;
    SList* list = e->points;
    const double l2 = dist(newA, newB), l1 = dist(oldA, oldB);
    // A TAB lying right on the end vertex belongs to the next segment but reaches half its size
    // into this one, so that half is reserved.
    const double d = end->next && end->next->kind == kNcTab && same(pos(end->next), oldB) ? tabSize(w, end->next) / 2.0 : 0;
    std::vector<NcPoint> tabs;
    // Kept as copies, since the originals are removed before the new ones are placed.
    for (NcPoint* p = a->next; p && p != end; p = p->next)
        if (p->kind == kNcTab)
            tabs.push_back(*p);
    if (tabs.empty())
        return 0;
    for (NcPoint* p = a->next; p && p != end;) {
        NcPoint* next = p->next;
        if (p->kind == kNcTab)
            removePoint(w, layer, list, p);
        p = next;
    }
    int removed = 0;
    NcPoint* after = a;
    double prevSize = -1;
    GeomPoint prevAt{};
    for (const NcPoint& t : tabs) {
        const double s = tabSize(w, &t);
        GeomPoint to{};
        if (l2 < s / 2) {
            ++removed;
            continue;
        }
        // A TAB on the old start vertex stays on the vertex instead of being scaled.
        if (same(pos(&t), oldA)) {
            to = newA;
        } else if (l2 - d < s) {
            ++removed;
            continue;
        } else {
            double v = l1 > 0 ? std::trunc(dist(pos(&t), oldB) / l1 * l2) : 0;
            // The two limits keep half a TAB free at each end. They cannot conflict, because l2 is
            // at least s here: with s 10 and l2 12, v stays between 5 and 7.
            if (v < s / 2)
                v = s / 2;
            if (l2 - v < s / 2)
                v = l2 - s / 2;
            const double ux = l2 > 0 ? (double(newB.x) - newA.x) / l2 : 0, uy = l2 > 0 ? (double(newB.y) - newA.y) / l2 : 0;
            to = GeomPoint{narrow(newB.x - ux * v), narrow(newB.y - uy * v)};
        }
        // Centres must be at least half of both sizes apart, 15 for sizes 10 and 20. A prevSize of
        // -1 means none is placed yet.
        if (prevSize >= 0 && dist(to, prevAt) < s / 2 + prevSize / 2) {
            ++removed;
            continue;
        }
        if (NcPoint* n = insertPoint(w, list, after, kNcTab, to, &t)) {
            after = n;
            prevSize = s;
            prevAt = to;
        }
    }
    return removed;
}

// Moves by deleting the point and inserting a new one, so h->point changes and older pointers to
// the vertex are invalid afterwards.
bool NcTools_MoveVertexTo(Workspace* w, NcVertexHold* h, GeomPoint at)
{
    if (!h || !h->held || !h->element || !h->point || !h->layer)
        return false;
    if (isSlot(h->element))
        return moveSlotEnd(w, h, at);
    NcElement* e = h->element;
    SList* list = e->points;
    NcPoint* held = h->point;
    const NcPoint like = *held;
    const GeomPoint old = pos(held);
    NcPoint* before = Nc_GetPrevPoint(list, held);
    // Neighbours are looked up while the vertex is still in the list. For a held TAB they stay
    // null, so no segment's TABs are re-placed.
    NcPoint* prevV = like.kind == kNcTab ? nullptr : Nc_GetPrevNonTabPoint(list, held);
    NcPoint* nextV = like.kind == kNcTab ? nullptr : Nc_GetNextNonTabPoint(held);
    removePoint(w, h->layer, list, held);
    // Arc points keep their centre and direction and TABs their definition; other kinds take the
    // new position as centre.
    const bool keepsData = Nc_IsArcPoint(&like) || like.kind == kNcTab;
    NcPoint* n = insertPoint(w, list, before, like.kind, at, keepsData ? &like : nullptr);
    h->point = n;
    h->tabsRemoved = 0;
    if (!n) {
        // Out of memory: the vertex is lost, the path is still regenerated.
        h->held = 0;
        markChanged(w, e);
        return true;
    }
    if (like.kind == kNcPoint || like.kind == kNcHit || like.kind == kNcExtract)
        fixArcBefore(w, list, n);
    // The incoming segment changes at its end, the outgoing one at its start, hence the swapped
    // order of `old` and `at` in the two calls.
    if (prevV)
        h->tabsRemoved += NcTools_ReplaceSegmentTabs(w, h->layer, e, prevV, pos(prevV), old, pos(prevV), at);
    if (nextV)
        h->tabsRemoved += NcTools_ReplaceSegmentTabs(w, h->layer, e, n, old, pos(nextV), at, pos(nextV));
    markChanged(w, e);
    return true;
}
