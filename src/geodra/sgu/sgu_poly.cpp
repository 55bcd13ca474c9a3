// Orientation, area, point location and corner-run editing of database polygons.
//
// Point location casts a ray from the point toward -y and counts the elements it crosses; each
// element is taken with its left end first, so a corner straight below the point counts by the
// half-open rule [left, right) and is never counted twice. A point within the tolerance of an
// element (box tests, not true distance) is on the boundary. All differences and products are
// taken in 64 bits (coordinates lie within +-1,066,800,000).
#include <algorithm>
#include <cstdlib>

#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

// Process-wide: the library's point-location tolerance; the area engine's maps set it and read it
// back between calls on the one thread the library runs on.
int32_t g_eps = 0;

struct P64 {
    int64_t x, y;
};

int64_t sq(int64_t v) { return v * v; }

bool nearBox(const SYS_Point& t, const SYS_Point& a, int64_t e)
{
    return std::llabs(int64_t(t.x) - a.x) < e && std::llabs(int64_t(t.y) - a.y) < e;
}

// Exact side of t against the line a -> b: > 0 left.
__int128 side(const SYS_Point& a, const SYS_Point& b, const SYS_Point& t)
{
    return __int128(int64_t(b.x) - a.x) * (int64_t(t.y) - a.y) - __int128(int64_t(b.y) - a.y) * (int64_t(t.x) - a.x);
}

int straightElement(const SYS_Point& t, const SYS_Point& a, const SYS_Point& b, int64_t e)
{
    const int64_t tx = t.x, ty = t.y;
    if (tx < a.x - e || tx > b.x + e || (ty < a.y - e && ty < b.y - e))
        return 0;
    if (std::llabs(a.y - ty) < e && std::llabs(b.y - ty) < e)
        return 2;
    if (std::llabs(a.x - tx) < e && std::llabs(b.x - tx) < e) {
        if (a.y > ty || b.y > ty)
            return 2;
        if (a.x == b.x)
            return 0;
    }
    if (!(a.x <= tx && tx < b.x))
        return 0;
    if (ty <= a.y && ty <= b.y)
        return 0;
    if ((ty > a.y && ty >= b.y) || (ty == a.y && ty > b.y))
        return 1;
    // Strictly between the end heights: halve the segment in integers until the point is near the
    // middle (on the element) or clearly on one side of a half.
    P64 lo{a.x, a.y}, hi{b.x, b.y};
    const bool rising = a.y < b.y;
    for (int guard = 0; guard < 80; ++guard) {
        P64 m{(lo.x + hi.x) >> 1, (lo.y + hi.y) >> 1};
        if (std::llabs(tx - m.x) <= e && std::llabs(ty - m.y) <= e)
            return 2;
        if (rising) {
            if (tx > m.x) {
                if (ty < m.y)
                    return 0;
                lo = m;
            } else {
                if (ty > m.y)
                    return 1;
                hi = m;
            }
        } else {
            if (tx > m.x) {
                if (ty > m.y)
                    return 1;
                lo = m;
            } else {
                if (ty < m.y)
                    return 0;
                hi = m;
            }
        }
    }
    // The halves no longer shrink: the exact side decides (a left of b, so left of a -> b is above).
    return side(a, b, t) < 0 ? 1 : 0;
}

__int128 cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return __int128(ax) * by - __int128(ay) * bx; }

// The point's direction from o lies within the counter-clockwise arc s -> e.
bool inSpan(const SYS_Point& t, const SYS_Point& s, const SYS_Point& e, const SYS_Point& o)
{
    const int64_t sx = int64_t(s.x) - o.x, sy = int64_t(s.y) - o.y, ex = int64_t(e.x) - o.x, ey = int64_t(e.y) - o.y;
    const int64_t px = int64_t(t.x) - o.x, py = int64_t(t.y) - o.y;
    if (sx == ex && sy == ey)
        return true;
    const __int128 se = cross(sx, sy, ex, ey);
    const bool fromS = cross(sx, sy, px, py) >= 0, toE = cross(px, py, ex, ey) >= 0;
    // Up to a half turn both must hold; beyond it either will do.
    return se > 0 ? fromS && toE : fromS || toE;
}

int arcElement(const SYS_Point& t, SYS_Point* a, SYS_Point* b, const SYS_Point& o, int32_t r, int64_t e)
{
    const int64_t R = std::llabs(int64_t(r));
    const int64_t tx = t.x, ty = t.y;
    if (o.y - R - e >= ty || o.x - R - e >= tx || tx >= o.x + R + e)
        return 0;
    auto clampX = [&](SYS_Point* p) { p->x = int32_t(std::clamp<int64_t>(p->x, o.x - R, o.x + R)); };
    clampX(a);
    clampX(b);
    const SYS_Point s = r > 0 ? *a : *b, en = r > 0 ? *b : *a;
    const int64_t d2 = sq(tx - o.x) + sq(ty - o.y);
    int h;
    if (ty > o.y + R + e || d2 >= sq(R + e))
        h = -1;
    else if (d2 <= sq(std::max<int64_t>(R - e, 0)) && R > e)
        h = 1;
    else
        h = 0;
    if (h == 0) {
        // On the element when the point lies in the arc's angular span seen from the centre. (A
        // side test against the chord also passes points just beyond a shallow arc's ends, on the
        // circle's other part, and called them on the boundary.)
        if (inSpan(t, s, en, o))
            return 2;
        if (ty < o.y)
            return 0;
        // Near the circle above its centre but off the arc: the ray's upper meeting with the circle
        // lies outside the arc, so only the lower half counts, as for a point inside.
        h = 1;
    }
    if (h == -1 && ty <= o.y)
        return 0;
    // Walk the arc counter-clockwise from s in half-circle pieces.
    int value = 0;
    P64 cur{s.x, s.y};
    const P64 left{o.x - R, o.y}, right{o.x + R, o.y};
    for (int piece = 0; piece < 4; ++piece) {
        const bool upper = cur.y > o.y || (cur.y == o.y && cur.x > o.x);
        P64 end;
        bool last;
        if (upper) {
            last = en.y >= o.y && en.x <= cur.x;
            end = last ? P64{en.x, en.y} : left;
            if (h == -1 && tx > end.x && tx < cur.x)
                value ^= 1;
        } else {
            last = en.y <= o.y && en.x >= cur.x;
            end = last ? P64{en.x, en.y} : right;
            if (tx > cur.x && tx < end.x)
                value ^= 1;
        }
        if (last)
            break;
        cur = end;
    }
    // An end straight below the point counts when the arc leaves it toward larger x.
    if (a->x == tx && a->y < ty &&
        !((a->y < o.y && r <= 0) || (a->y > o.y && r >= 0) || (a->y == o.y && a->x >= o.x)))
        value ^= 1;
    if (b->x == tx && b->y < ty &&
        !((b->y < o.y && r >= 0) || (b->y > o.y && r <= 0) || (b->y == o.y && b->x >= o.x)))
        value ^= 1;
    return value;
}

} // namespace

double SGU::PolyArea(DBD_GeomHdr* geom)
{
    if (!geom)
        return 0.0;
    if (geom->node.kind == SGN_POLY)
        return DB_Poly::Of(geom)->PolyArea();
    if (geom->node.kind == SGN_CIRCLE)
        return DB_Circle::Of(geom)->CircleArea();
    return 0.0;
}

int SGU::VerticesOrder(DBD_GeomHdr* geom)
{
    if (!geom || geom->node.kind != SGN_POLY)
        return 2;
    return DB_Poly::Of(geom)->VerticesOrder();
}

void SGU::SetEps(int32_t eps) { g_eps = eps; }

int32_t SGU::GetEps() { return g_eps; }

int SGU::PntInElm(const SYS_Point* point, SYS_Point* a, SYS_Point* b, SYS_Point* centre, int32_t radius)
{
    const int64_t e = g_eps;
    if (nearBox(*point, *a, e) || nearBox(*point, *b, e))
        return 2;
    if (radius == 0 || !centre)
        return straightElement(*point, *a, *b, e);
    return arcElement(*point, a, b, *centre, radius, e);
}

int SGU::PtInPoly(const SYS_Point* point, DBD_GeomHdr* geom, int32_t tolerance)
{
    g_eps = std::abs(tolerance) < 4 ? 4 : tolerance;
    const int64_t e = std::llabs(int64_t(g_eps));
    if (!geom || !point)
        return 0;
    if (geom->node.kind == SGN_CIRCLE) {
        const DB_Circle* c = DB_Circle::Of(geom);
        const SYS_Point o = c->GetCenter();
        const int64_t r = c->GetRadius();
        const int64_t dx = int64_t(point->x) - o.x, dy = int64_t(point->y) - o.y;
        if (r <= 0 || std::llabs(dx) > r || std::llabs(dy) > r)
            return 0;
        const int64_t d2 = dx * dx + dy * dy;
        if (d2 >= sq(r + e))
            return 0;
        return d2 >= sq(std::max<int64_t>(r - e, 0)) ? 2 : 1;
    }
    if (geom->node.kind != SGN_POLY || !geom->data)
        return 0;
    const int32_t n = geom->GetPointCount();
    int count = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const DBD_GeomPoint* p = geom->GetPoint(i);
        const DBD_GeomPoint* q = geom->GetPoint(i + 1);
        SYS_Point a(p->x, p->y), b(q->x, q->y);
        const DBD_GeomArc* arc = geom->GetArc(i);
        int32_t r = arc ? arc->radius : 0;
        SYS_Point o = arc ? SYS_Point(arc->x, arc->y) : SYS_Point();
        if (a.x > b.x) {
            std::swap(a, b);
            r = -r;
        }
        const int res = PntInElm(point, &a, &b, r ? &o : nullptr, r);
        if (res == 2)
            return 2;
        count ^= res;
    }
    return count & 1;
}

void SGU::PolyDel(DB_Poly* poly)
{
    if (poly)
        poly->Delete();
}

void SGU::PolyCopy(DB_Poly& source, DB_Poly* target)
{
    target->DeleteAllData();
    const int32_t n = source.GetPointCount();
    for (int32_t i = 0; i < n; ++i) {
        target->AddCorner(source.GetCorner(i));
        if (const DBD_GeomArc* arc = source.GetArc(i))
            target->InsertArc(i, SYS_Point(arc->x, arc->y), arc->radius);
    }
}

void SGU::PolyGetLeftRight(DB_Poly& poly, SYS_Point* first, SYS_Point* last)
{
    *first = poly.GetCorner(0);
    *last = poly.GetCorner(poly.GetPointCount() - 1);
}

void SGU::PolyGetMinMax(DB_Poly& poly, int32_t* ymin, int32_t* ymax)
{
    int64_t lo = kSysNoCoord, hi = -int64_t(kSysNoCoord);
    const int32_t n = poly.GetPointCount();
    for (int32_t i = 0; i < n; ++i) {
        const SYS_Point p = poly.GetCorner(i);
        lo = std::min<int64_t>(lo, p.y), hi = std::max<int64_t>(hi, p.y);
        const DBD_GeomArc* arc = i + 1 < n ? poly.GetArc(i) : nullptr;
        if (!arc)
            continue;
        const SYS_Point q = poly.GetCorner(i + 1);
        const int64_t R = std::llabs(int64_t(arc->radius));
        const bool rightward = p.x < arc->x && arc->x < q.x, leftward = p.x > arc->x && arc->x > q.x;
        if ((rightward && arc->radius < 0) || (leftward && arc->radius > 0))
            hi = std::max<int64_t>(hi, arc->y + R);
        if ((rightward && arc->radius > 0) || (leftward && arc->radius < 0))
            lo = std::min<int64_t>(lo, arc->y - R);
    }
    *ymin = int32_t(std::clamp<int64_t>(lo, INT32_MIN, INT32_MAX));
    *ymax = int32_t(std::clamp<int64_t>(hi, INT32_MIN, INT32_MAX));
}

void SGU::CopyPolyToPoly(int32_t from, int32_t to, int32_t at, DB_Poly& source, DB_Poly* target)
{
    if (to < 0)
        to = source.GetPointCount();
    to = std::min(to, source.GetPointCount());
    if (from < 0 || from >= to)
        return;
    int32_t pos = at < 0 ? target->GetPointCount() : std::min(at, target->GetPointCount());
    for (int32_t i = from; i < to; ++i, ++pos) {
        target->InsertCorner(pos, source.GetCorner(i));
        if (const DBD_GeomArc* arc = source.GetArc(i))
            target->InsertArc(pos, SYS_Point(arc->x, arc->y), arc->radius);
    }
}

void SGU::JoinPoly(DB_Poly& source, int sameDirection, DB_Poly* target)
{
    const int32_t n = source.GetPointCount(), old = target->GetPointCount();
    if (sameDirection) {
        if (old == 0)
            CopyPolyToPoly(0, -1, -1, source, target);
        else if (n >= 2)
            CopyPolyToPoly(1, -1, -1, source, target);
        return;
    }
    CopyPolyToPoly(0, old == 0 ? n : n - 1, -1, source, target);
    if (target->GetPointCount() > old)
        target->Invert(old, target->GetPointCount() - 1);
}

void SGU::LinConvPoly(ODB_PolyGeomIter* iter, const SYS_Transform& transform)
{
    if (!iter || !iter->GetParent())
        return;
    iter->LinConvGeom(transform);
    iter->GetFirst();
}

void SGU::PolyReduceAligned(ODB_PolyGeomIter* iter)
{
    DBD_GeomHdr* g = iter ? iter->GetParent() : nullptr;
    if (!g || g->node.kind != SGN_POLY || !g->data)
        return;
    DB_Poly* poly = DB_Poly::Of(g);
    int32_t i = 1;
    while (i + 1 < poly->GetPointCount()) {
        const SYS_Point P = poly->GetCorner(i - 1), Q = poly->GetCorner(i), N = poly->GetCorner(i + 1);
        const DBD_GeomArc* pa = poly->GetArc(i - 1);
        const DBD_GeomArc* qa = poly->GetArc(i);
        bool drop;
        if (pa && qa)
            drop = pa->x == qa->x && pa->y == qa->y && pa->radius == qa->radius;
        else
            drop = Q == P || Q == N ||
                   (((P.x > Q.x) == (N.x < Q.x)) && ((P.y > Q.y) == (N.y < Q.y)) && VectorProduct(P, Q, N, Q) == 0.0);
        if (!drop) {
            ++i;
            continue;
        }
        // The segment after Q is absorbed into the one before it: Q's arc goes with Q.
        poly->DeleteCorner(i);
    }
    iter->SetParent(g);
    iter->GetFirst();
}

int SGU::IsMono(ODB_PolyGeomIter& iter)
{
    DBD_GeomHdr* g = iter.GetParent();
    if (!g || g->node.kind != SGN_POLY || !g->data)
        return 0;
    bool up = false, down = false;
    const int32_t n = g->GetPointCount();
    for (int32_t i = 1; i < n; ++i) {
        const int32_t a = g->GetPoint(i - 1)->x, b = g->GetPoint(i)->x;
        if (b > a) {
            if (down)
                return 0;
            up = true;
        } else if (b < a) {
            if (up)
                return 0;
            down = true;
        }
    }
    return up ? 1 : down ? -1 : 0;
}

int SGU::GetMonoPart(ODB_PolyGeomIter* iter, DB_Poly* target)
{
    DBD_GeomHdr* g = iter ? iter->GetParent() : nullptr;
    if (!g || g->node.kind != SGN_POLY || !g->data || g->GetPointCount() == 0)
        return 0;
    if (!iter->IsValid())
        iter->GetFirst();
    if (iter->IsLast())
        return 0;
    DB_Poly* source = DB_Poly::Of(g);
    const int32_t n = source->GetPointCount(), start = iter->GetCurentId();
    int dir = 0;
    int32_t end = start;
    while (end + 1 < n) {
        const int32_t a = source->GetCorner(end).x, b = source->GetCorner(end + 1).x;
        const int d = b > a ? 1 : b < a ? -1 : 0;
        if (d != 0 && dir != 0 && d != dir)
            break;
        if (d != 0)
            dir = d;
        ++end;
    }
    CopyPolyToPoly(start, end + 1, 0, *source, target);
    // The turning corner ends this part; its arc belongs to the next one.
    const int32_t last = end - start;
    if (target->GetArc(last))
        target->DeleteArc(last);
    if (dir < 0)
        target->Invert(0, last);
    iter->GoTo(end);
    return dir < 0 ? -1 : 1;
}
