// Polygon lists, group trees and composite layers of the fabrication analysis.
#include "geodra/sgu/sgu_polylist.h"

#include <unordered_set>
#include <vector>

#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

// Coordinates beyond the range are put this far inside it, so that offsets of the box stay in it.
constexpr int32_t kBoxInside = kSysNoCoord - 4;

DBD_GeomHdr* headerOfNode(DbAddr node)
{
    auto* n = Db_To<SYS_GeomNode>(node);
    // Item nodes hold the address of the node inside a geometry header, 8 bytes past its start, so
    // stepping back 8 recovers the header. A null address or an owner node gives null.
    return n && n->kind != SGN_OWNER ? Db_To<DBD_GeomHdr>(node - 8) : nullptr;
}

bool isGroup(const DBD_GeomHdr* g) { return g && g->node.kind == SGN_GROUP; }

// Appends every geometry of the group tree to the list's tail, detaching it from its item.
void collect(DB_GeomGroup* group, DBD_GeomHdr*& head, DBD_GeomHdr*& tail)
{
    if (!group || !group->data) return;
    for (int32_t i = 0; i < group->GetItmCount(); ++i) {
        DBD_GGroupData& item = group->Item(i);
        if (DBD_GeomHdr* g = headerOfNode(item.node)) {
            // The item gives up its geometry here, so the group no longer refers to it when
            // flattened() deletes the group afterwards.
            item.node = 0;
            g->next = 0;
            if (tail) tail->next = Db_ToAddr(g);
            else head = g;
            tail = g;
        }
        // Descending right after the item's own geometry puts an outline directly before its
        // holes, the order in which ListToGroup reads them back.
        collect(Db_To<DB_GeomGroup>(group->Item(i).group), head, tail);
    }
}

// A group flattened into its list, the emptied group headers deleted.
DBD_GeomHdr* flattened(DBD_GeomHdr* list)
{
    if (!isGroup(list)) return list;
    DBD_GeomHdr* out = CreateGeomList(DB_GeomGroup::Of(list));
    DB_GeomGroup::Of(list)->Delete();
    return out;
}

} // namespace

DBD_GeomHdr* SGU_ListNext(const DBD_GeomHdr* g) { return g ? Db_To<DBD_GeomHdr>(g->next) : nullptr; }

DBD_GeomHdr* SGU_ListLast(DBD_GeomHdr* list)
{
    if (!list) return nullptr;
    while (DBD_GeomHdr* next = SGU_ListNext(list)) list = next;
    return list;
}

DBD_GeomHdr* SGU_ListAppend(DBD_GeomHdr* a, DBD_GeomHdr* b)
{
    // The lists must not share elements: appending a list to itself would link its tail to its
    // head, and every later walk would loop.
    if (!a) return b;
    if (b) SGU_ListLast(a)->next = Db_ToAddr(b);
    return a;
}

// Returns null in every case so that callers can clear their pointer in the same statement. For a
// group only the group is deleted; its own next link is not followed.
DBD_GeomHdr* SGU_ListDelete(DBD_GeomHdr* list)
{
    if (isGroup(list)) {
        DB_GeomGroup::Of(list)->Delete();
        return nullptr;
    }
    while (list) {
        // The link has to be read before Delete, after which the element can no longer be used.
        DBD_GeomHdr* next = SGU_ListNext(list);
        list->next = 0;
        list->Delete();
        list = next;
    }
    return nullptr;
}

// Empties the group's items but leaves the group headers to the caller. A second call on the same
// group finds nothing and returns null.
DBD_GeomHdr* CreateGeomList(DB_GeomGroup* group)
{
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    collect(group, head, tail);
    return head;
}

// Wraps a counter-clockwise outline and the clockwise run behind it into a group of one item,
// whose sub-group holds the voids; PolyListIter::findVoidGroup accepts just this one-item form.
// Other input comes back unchanged.
DBD_GeomHdr* GroupVoids(DBD_GeomHdr* poly)
{
    DBD_GeomHdr* first = SGU_ListNext(poly);
    if (!poly || !first || isGroup(poly) || poly->IsClockwise() || !first->IsClockwise()) return poly;
    std::vector<DBD_GeomHdr*> voids;
    for (DBD_GeomHdr* v = first; v && v->IsClockwise(); v = SGU_ListNext(v)) voids.push_back(v);
    DB_GeomGroup* sub = DB_GeomGroup::CreateTemp(0, int32_t(voids.size()) + 1);
    DB_GeomGroup* top = DB_GeomGroup::CreateTemp(0, 2);
    // Nothing has been attached yet, so when either group cannot be created the other is deleted
    // and the list is returned as it was.
    if (!sub || !top) {
        if (sub) sub->Delete();
        if (top) top->Delete();
        return poly;
    }
    for (DBD_GeomHdr* v : voids) sub->AddItm({Db_ToAddr(&v->node), 0, 0});
    top->AddItm({Db_ToAddr(&poly->node), Db_ToAddr(sub), 0});
    return top;
}

DBD_GeomHdr* ListToGroup(DBD_GeomHdr* list)
{
    if (!list || !SGU_ListNext(list) || isGroup(list)) return list;
    // The head's orientation defines what an outline is, so lists with clockwise outlines work
    // too. With flags 0 1 1 0 there are two outlines: the first item gets a sub-group of two
    // holes, the second gets none.
    const int outlineFlag = list->IsClockwise();
    std::vector<DBD_GeomHdr*> all;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) all.push_back(g);
    int32_t outlines = 0;
    for (DBD_GeomHdr* g : all) outlines += g->IsClockwise() == outlineFlag ? 1 : 0;
    DB_GeomGroup* top = DB_GeomGroup::CreateTemp(0, outlines + 1);
    if (!top) return list;
    for (size_t i = 0; i < all.size();) {
        DBD_GeomHdr* outline = all[i++];
        size_t run = i;
        while (run < all.size() && all[run]->IsClockwise() != outlineFlag) ++run;
        DB_GeomGroup* sub = run > i ? DB_GeomGroup::CreateTemp(0, int32_t(run - i) + 1) : nullptr;
        if (sub)
            for (size_t k = i; k < run; ++k) sub->AddItm({Db_ToAddr(&all[k]->node), 0, 0});
        top->AddItm({Db_ToAddr(&outline->node), Db_ToAddr(sub), 0});
        i = run;
    }
    return top;
}

// Changes the caller's box: a coordinate of exactly kSysNoCoord stays, one unit more becomes
// kSysNoCoord - 4. The emptiness test comes after this, so a box wholly beyond one limit collapses
// to zero width or height and yields null.
DB_Poly* BoxToPoly(SYS_Box& box)
{
    for (int32_t* c : {&box.x0, &box.y0, &box.x1, &box.y1}) {
        if (*c < -kSysNoCoord) *c = -kBoxInside;
        if (*c > kSysNoCoord) *c = kBoxInside;
    }
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return nullptr;
    DB_Poly* p = DB_Poly::CreateTemp(0, 5);
    if (!p) return nullptr;
    // Counter-clockwise from the lower left corner, the fifth point closing the chain; the cleared
    // clockwise flag below must agree with this order.
    for (const SYS_Point& c : {SYS_Point(box.x0, box.y0), SYS_Point(box.x1, box.y0), SYS_Point(box.x1, box.y1),
                               SYS_Point(box.x0, box.y1), SYS_Point(box.x0, box.y0)})
        p->AddCorner(c);
    p->flags = (p->flags & ~DBD_GeomHdr::kClockwise) | DBD_GeomHdr::kFilled;
    p->prev = p->next = 0;
    return p;
}

// For a polygon the lowest of its leftmost corners: (2,5), (0,7), (0,3) give (0,3). Only corners
// are compared, arcs take no part. Without usable geometry the result is (0,0), which a caller
// cannot tell from a real corner there.
SYS_Point GetLeftPnt(DBD_GeomHdr* g)
{
    if (!g || !g->data) return SYS_Point(0, 0);
    if (g->node.kind == SGN_CIRCLE && g->GetPointCount() > 0) {
        const DB_Circle* c = DB_Circle::Of(g);
        const int32_t r = c->GetRadius();
        return SYS_Point(c->GetCenter().x - (r < 0 ? -r : r), c->GetCenter().y);
    }
    if (g->node.kind != SGN_POLY || g->GetPointCount() == 0) return SYS_Point(0, 0);
    SYS_Point best(g->GetPoint(0)->x, g->GetPoint(0)->y);
    for (int32_t i = 1; i < g->GetPointCount(); ++i) {
        const DBD_GeomPoint* p = g->GetPoint(i);
        if (p->x < best.x || (p->x == best.x && p->y < best.y)) best = SYS_Point(p->x, p->y);
    }
    return best;
}

// Unlike ClearComLayer, which keeps the scan object and merely empties it, this also frees the
// scan.
void ComLayer::DelAll()
{
    errorList = SGU_ListDelete(errorList);
    polyList = SGU_ListDelete(polyList);
    delete scan;
    scan = nullptr;
}

void ComLayer::ClearComLayer()
{
    polyList = SGU_ListDelete(polyList);
    errorList = SGU_ListDelete(errorList);
    ClearScan();
}

void ComLayer::ClearScan()
{
    if (scan) scan->Load(std::vector<SasGeom>());
}

// Takes over the list and puts it in front: adding C D to a layer holding A B gives C D A B. A
// group passed in is flattened and its headers deleted, so the caller's pointer to it is dead
// afterwards.
DBD_GeomHdr* ComLayer::AddList(DBD_GeomHdr* list)
{
    if (!list) return polyList;
    ClearScan();
    polyList = SGU_ListAppend(flattened(list), polyList);
    return polyList;
}

DBD_GeomHdr* ComLayer::AddList(ComLayer* other)
{
    if (!other || other == this) return polyList;
    DBD_GeomHdr* list = other->polyList;
    // The other layer lets go of its list before this one takes it, so the two never own the same
    // elements.
    other->polyList = nullptr;
    other->ClearScan();
    return AddList(list);
}

// A plain list stays intact and is only copied. A group is used up: it is flattened, its
// geometries copied and the originals then deleted.
DBD_GeomHdr* ComLayer::CopyList(DBD_GeomHdr* list)
{
    if (!list) return polyList;
    ClearScan();
    // Must be noted before flattened(), which deletes the group header.
    const bool group = isGroup(list);
    DBD_GeomHdr* source = flattened(list);
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    for (DBD_GeomHdr* g = source; g; g = SGU_ListNext(g)) {
        DBD_GeomHdr* copy = g->Copy(nullptr);
        if (!copy) continue;
        copy->next = 0;
        if (tail) tail->next = Db_ToAddr(copy);
        else head = copy;
        tail = copy;
    }
    if (group) SGU_ListDelete(source);
    polyList = SGU_ListAppend(head, polyList);
    return polyList;
}

DBD_GeomHdr* ComLayer::CopyList(ComLayer* other) { return other ? CopyList(other->polyList) : polyList; }

int PolyListIter::findVoidGroup(DBD_GeomHdr* outline)
{
    // Resetting first means that every early return leaves cursor_ and end_ equal, so GetNextPoly
    // hands out no voids left from the previous outline.
    cursor_ = end_ = 0;
    group_ = nullptr;
    if (!outline || outline->IsClockwise()) return 0;
    if (SYS_GeomNode* n = outline->node.GetNextRoot(SGN_GROUP)) group_ = DB_GeomGroup::OfNode(n);
    if (!group_ || group_->GetItmCount() != 1) return 0;
    auto* sub = Db_To<DB_GeomGroup>(group_->Item(0).group);
    if (!sub) return 0;
    end_ = sub->GetItmCount();
    return 1;
}

DBD_GeomHdr* PolyListIter::GetFirstPoly()
{
    current_ = head_;
    // Temporary geometry is walked in plain list order. Otherwise clockwise elements are skipped
    // here, since voids are reached through their outline's group.
    if (current_ && !current_->IsTemporary()) {
        while (current_ && current_->IsClockwise()) current_ = SGU_ListNext(current_);
        if (current_) findVoidGroup(current_);
    }
    return current_;
}

DBD_GeomHdr* PolyListIter::GetNextPoly()
{
    if (!current_) return nullptr;
    if (current_->IsTemporary()) return current_ = SGU_ListNext(current_);
    // current_ stays on the outline while its voids are handed out, so the walk gives outline, its
    // voids, next outline, and GetGeomExtents without a polygon still measures the outline.
    if (group_ && cursor_ < end_) {
        auto* sub = Db_To<DB_GeomGroup>(group_->Item(0).group);
        return headerOfNode(sub->Item(cursor_++).node);
    }
    current_ = SGU_ListNext(current_);
    while (current_ && current_->IsClockwise()) current_ = SGU_ListNext(current_);
    findVoidGroup(current_);
    return current_;
}

void PolyListIter::GetGeomExtents(SYS_Box& box, DBD_GeomHdr* poly) const
{
    DBD_GeomHdr* g = poly ? poly : current_;
    // With no polygon given and none current, the caller's box is left untouched.
    if (!g) return;
    ODB_GeomIter(g->node).GetExtents(&box, 1);
}
