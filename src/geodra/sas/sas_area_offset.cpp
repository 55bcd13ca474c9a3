// Adding database geometry to the area calculator with an offset: discs and rings from circles,
// offset outlines and bands from closed polygons, stroke outlines from open polylines.
#include <cstdlib>
#include <vector>

#include "geodra/sas/sas_area_lists.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_expand.h"

namespace {

constexpr int32_t kSmallestRadius = 4;
constexpr uint32_t kClosedOffsetMode = ExpandMode_MonoParts | ExpandMode_Closed | ExpandMode_MonoWalk;
constexpr uint32_t kStrokeMode = ExpandMode_MonoParts | ExpandMode_MonoWalk | ExpandMode_TwoSided;

// A disc of two half arcs from its leftmost point, counter-clockwise (or clockwise).
DB_Poly* disc(const SYS_Point& c, int32_t radius, bool clockwise)
{
    DB_PolyBuffer b(3, 2);
    const SYS_Point l(c.x - radius, c.y), r(c.x + radius, c.y);
    const int32_t signedRadius = clockwise ? -radius : radius;
    b.AddPoint(l);
    b.AddArc(r, c, signedRadius);
    b.AddArc(l, c, signedRadius);
    DB_Poly* poly = DB_Poly::CreateTemp(b);
    if (poly) poly->flags |= DBD_GeomHdr::kFilled | DBD_GeomHdr::kHasArcs | (clockwise ? DBD_GeomHdr::kClockwise : 0u);
    return poly;
}

// A circle, or a closed polygon of two arcs on one circle: its centre and signed radius.
bool asCircle(DBD_GeomHdr* g, SYS_Point& centre, int32_t& radius)
{
    if (g->node.kind == SGN_CIRCLE) {
        if (g->GetPointCount() < 1) return false;
        centre = DB_Circle::Of(g)->GetCenter();
        radius = DB_Circle::Of(g)->GetRadius();
        return true;
    }
    if (g->node.kind != SGN_POLY || g->GetPointCount() != 3) return false;
    const DBD_GeomPoint* p = g->GetPoint(0);
    const DBD_GeomPoint* q = g->GetPoint(2);
    const DBD_GeomArc* a = g->GetArc(0);
    const DBD_GeomArc* b = g->GetArc(1);
    if (p->x != q->x || p->y != q->y || !a || !b || a->x != b->x || a->y != b->y || a->radius != b->radius) return false;
    centre = SYS_Point(a->x, a->y);
    radius = a->radius;
    return true;
}

// The first corner again at the end when the last differs.
void close(DB_Poly* poly)
{
    const int32_t n = poly->GetPointCount();
    if (n > 1 && poly->GetCorner(0) != poly->GetCorner(n - 1)) poly->AddCorner(poly->GetCorner(0));
}

// One offset of a polygon (positive distance: to the left of travel) into a new temporary polygon.
DB_Poly* expanded(DBD_GeomHdr* g, int32_t distance, uint32_t modeBits)
{
    DB_Poly* out = DB_Poly::CreateTemp(0, 2 * g->GetPointCount());
    if (!out) return nullptr;
    ODB_PolyGeomIter in(g->node), to(out->node);
    SGU_Expand expander;
    expander.ExpandPolyGeom(&in, distance, SGU_ExpandMode(modeBits), &to, nullptr);
    out->flags |= DBD_GeomHdr::kFilled;
    close(out);
    return out;
}

} // namespace

// A disc of radius |r| + offset x side; an unfilled source with an offset adds the inner disc
// the other way round, so that the two make a ring.
void SasAreaLists::AddDisc(const SYS_Point& c, int32_t r, bool filled, int32_t offset, int side)
{
    if (side == 0) side = r < 0 ? -1 : 1;
    r = std::abs(r);
    const int32_t d = offset * side;
    const bool ring = !filled && d != 0;
    if (r + d >= kSmallestRadius)
        if (DB_Poly* outer = disc(c, r + d, false)) AddGeomInt(outer, int16_t(ring && side <= 0 ? -side : side));
    if (ring && r - d >= kSmallestRadius)
        if (DB_Poly* inner = disc(c, r - d, true)) AddGeomInt(inner, 1);
}

// A closed polygon: its filled copy, its offset outline, or (unfilled, with an offset) the band
// between its outward and inward offsets.
void SasAreaLists::AddOutline(DBD_GeomHdr* g, int32_t offset, int side, int orientation)
{
    if (orientation == 0) orientation = SGU::PolyArea(g) > 0 ? 1 : -1;
    side = side != 0 ? side * orientation : 1;
    if (offset == 0) {
        if (DB_Poly* copy = DB_Poly::CreateTemp(0, g->GetPointCount())) {
            SGU::PolyCopy(*DB_Poly::Of(g), copy);
            copy->flags |= DBD_GeomHdr::kFilled;
            AddGeomInt(copy, int16_t(side));
        }
        return;
    }
    const int32_t d = offset * side;
    // An offset that parts the outline (an inward one past a neck) gives several regions: the
    // offsetter links the ones after the first behind it, and every one of them is the area's.
    auto add = [&](int32_t distance, int sense) {
        DB_Poly* out = expanded(g, distance, kClosedOffsetMode);
        std::vector<DBD_GeomHdr*> regions;
        for (DBD_GeomHdr* r = out; r; r = Db_To<DBD_GeomHdr>(r->next)) regions.push_back(r);
        for (DBD_GeomHdr* r : regions) {
            r->next = r->prev = 0;
            if (r->GetPointCount() >= 2) AddGeomInt(r, int16_t(sense));
            else r->Delete();
        }
    };
    add(-d, side);
    if (!g->IsFilled()) add(d, -side);
}

// An open polyline: the two halves of its stroke's outline, which share their ends.
void SasAreaLists::AddStroke(DBD_GeomHdr* g, int32_t offset)
{
    int32_t half = offset != 0 ? offset : g->GetWidth() / 2;
    if (half < kSasThinnestStroke) half = kSasThinnestStroke;
    DB_Poly* first = DB_Poly::CreateTemp(0, 2 * g->GetPointCount());
    DB_Poly* second = DB_Poly::CreateTemp(0, 2 * g->GetPointCount());
    if (first && second) {
        ODB_PolyGeomIter in(g->node), to1(first->node), to2(second->node);
        SGU_Expand expander;
        expander.ExpandPolyGeom(&in, half, SGU_ExpandMode(kStrokeMode), &to1, &to2);
    }
    const int32_t n1 = first ? first->GetPointCount() : 0, n2 = second ? second->GetPointCount() : 0;
    if (n1 >= 2 && n2 >= 2 && first->GetCorner(0) == second->GetCorner(0) &&
        first->GetCorner(n1 - 1) == second->GetCorner(n2 - 1)) {
        first->flags |= DBD_GeomHdr::kFilled;
        second->flags |= DBD_GeomHdr::kFilled;
        AddGeomInt(second, 1);
        AddGeomInt(first, -1);
        return;
    }
    if (first) first->Delete();
    if (second) second->Delete();
}

int SasAreaLists::AddPolygon(DBD_GeomHdr* g, int32_t offset, int16_t sign, int16_t orientation)
{
    TouchDatabase();
    if (!g || !g->data) return 0;
    SYS_Point centre;
    int32_t radius = 0;
    if (asCircle(g, centre, radius)) {
        AddDisc(centre, radius, g->IsFilled() != 0, offset, sign);
        return 1;
    }
    if (g->node.kind != SGN_POLY || g->GetPointCount() < 2) return 0;
    if (g->IsTemporary()) {
        DropRunCorners(g);
        ODB_PolyGeomIter(g->node).MakeAllMonoArcs();
    }
    if (DB_Poly::Of(g)->IsClosed()) AddOutline(g, offset, sign, orientation);
    else AddStroke(g, offset);
    return 0;
}
