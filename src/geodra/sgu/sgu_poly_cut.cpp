// Point location in areas with holes, where a vertical line meets a chain, and the trimming of an
// x-monotonic chain to a band of x.
#include <algorithm>

#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

constexpr uint32_t kOutside = 1, kOnOutline = 2, kInside = 4, kOnHole = 8, kInHole = 16;

uint32_t inGroup(const SYS_Point* point, DB_GeomGroup* group, int32_t tolerance);

uint32_t inOutline(const SYS_Point* point, DBD_GeomHdr* geom, int32_t tolerance)
{
    switch (SGU::PtInPoly(point, geom, tolerance)) {
    case 2:
        return kOnOutline;
    case 1:
        return kInside;
    default:
        return kOutside;
    }
}

// The first item whose outline the point is not outside of decides; inside it, its holes (the
// item's sub-group) are asked the same question.
uint32_t inGroup(const SYS_Point* point, DB_GeomGroup* group, int32_t tolerance)
{
    ODB_GeomGroupIter it;
    if (!it.SetGroup(group, 0) || group->GetItmCount() == 0)
        return kOutside;
    do {
        DBD_GeomHdr* g = it.GetPolyIter().GetParent();
        if (!g)
            continue;
        const uint32_t at = inOutline(point, g, tolerance);
        if (at == kOutside)
            continue;
        if (at == kOnOutline)
            return kOnOutline;
        DB_GeomGroup* holes = it.GetCurentChild();
        const uint32_t inHoles = holes ? inGroup(point, holes, tolerance) : kOutside;
        return inHoles == kInside ? kInHole : inHoles == kOnOutline ? kOnHole : kInside;
    } while (it.GetNextGroup());
    return kOutside;
}

// Where the segment from corner i meets the vertical line x: 0 misses, 1 one point, 2 on it.
int meetAt(const DB_Poly& poly, int32_t i, int32_t x, int32_t* ymin, int32_t* ymax)
{
    return Sdb_YMinMaxForX(poly.GetCorner(i), poly.GetCorner(i + 1), poly.GetArc(i), x, ymin, ymax);
}

// Entry side: the chain starts on the entry line at the first piece that meets it.
void cutEntry(DB_Poly* poly, int32_t x)
{
    const int32_t n = poly->GetPointCount();
    for (int32_t i = 0; i + 1 < n; ++i) {
        int32_t lo = 0, hi = 0;
        const int m = meetAt(*poly, i, x, &lo, &hi);
        if (m == 0)
            continue;
        int32_t drop = i;
        if (m == 1) {
            const SYS_Point p(x, lo);
            if (poly->GetCorner(i + 1) == p)
                drop = i + 1;
            else
                poly->SetCorner(i, p);
        }
        poly->DBD_GeomHdr::Delete(0, drop);
        return;
    }
}

// Exit side: the chain ends on the exit line at the last piece that meets it.
void cutExit(DB_Poly* poly, int32_t x)
{
    for (int32_t i = poly->GetPointCount() - 2; i >= 0; --i) {
        int32_t lo = 0, hi = 0;
        const int m = meetAt(*poly, i, x, &lo, &hi);
        if (m == 0)
            continue;
        int32_t last = i;
        const SYS_Point p = m == 1 ? SYS_Point(x, lo) : poly->GetCorner(i);
        if (poly->GetCorner(i) != p) {
            poly->InsertCorner(i + 1, p);
            last = i + 1;
        }
        if (last + 1 < poly->GetPointCount())
            poly->DBD_GeomHdr::Delete(last + 1, poly->GetPointCount() - last - 1);
        if (poly->GetArc(last))
            poly->DeleteArc(last);
        return;
    }
}

} // namespace

uint32_t SGU::PtInArea(const SYS_Point* point, DBD_GeomHdr* geom, int32_t tolerance)
{
    if (!geom || !point)
        return kOutside;
    if (geom->node.kind == SGN_GROUP)
        return inGroup(point, DB_GeomGroup::Of(geom), tolerance);
    return inOutline(point, geom, tolerance);
}

void SGU::PolyXMinMax(DB_Poly& poly, int32_t x, int32_t* ymin, int32_t* ymax)
{
    int32_t lo = kSysNoCoord, hi = -kSysNoCoord;
    const int32_t n = poly.GetPointCount();
    if (n == 1 && poly.GetCorner(0).x == x)
        lo = hi = poly.GetCorner(0).y;
    bool hit = false;
    for (int32_t i = 0; i + 1 < n; ++i) {
        int32_t a = 0, b = 0;
        if (!meetAt(poly, i, x, &a, &b)) {
            if (hit)
                break;
            continue;
        }
        hit = true;
        lo = std::min(lo, a), hi = std::max(hi, b);
    }
    *ymin = lo, *ymax = hi;
}

void SGU::PolyCut(int32_t x1, int32_t x2, DB_Poly* poly)
{
    if (!poly || poly->node.kind != SGN_POLY || poly->GetPointCount() == 0)
        return;
    const bool back = poly->IsClockwise() != 0;
    const int32_t entry = back ? x2 : x1, exit = back ? x1 : x2;
    if (poly->GetPointCount() == 1) {
        const int32_t x = poly->GetCorner(0).x;
        if (x < x1 || x > x2)
            poly->DeleteAllData();
        return;
    }
    const int32_t first = poly->GetCorner(0).x;
    if (back ? first > entry : first < entry)
        cutEntry(poly, entry);
    const int32_t n = poly->GetPointCount();
    const int32_t last = n > 0 ? poly->GetCorner(n - 1).x : exit;
    if (n > 1 && (back ? last < exit : last > exit))
        cutExit(poly, exit);
}

void SGU::PolyAnimate(DB_Poly& poly)
{
    if (poly.GetPointCount() == 0)
        return;
    ODB_PolyGeomIter it;
    it.SetParent(&poly);
    it.DrawObject();
}
