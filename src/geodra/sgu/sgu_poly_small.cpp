// Runs of short pieces merged into one corner: where the piece coming into the run and the piece
// leaving it are straight (axis-parallel, 45 degrees or general), the run is replaced by the
// point where their lines meet in whole units, so the outline keeps its directions.
#include <cstdlib>

#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

// Direction classes of a piece: 1 arc, 2/3 horizontal, 4/5 vertical, 7/8 the diagonal of slope
// +1, 9 the one of slope -1, 10-13 any other (the diagonal toward +x, -y among them).
int classOf(const DB_Poly& poly, int32_t i)
{
    if (poly.GetArc(i))
        return 1;
    const SYS_Point a = poly.GetCorner(i), b = poly.GetCorner(i + 1);
    const int32_t dx = b.x - a.x, dy = b.y - a.y;
    const int32_t type = ODB_PolyGeomIter::GetSegType(dx, dy, std::abs(dx), std::abs(dy), 4);
    return type == 6 ? 10 : type;
}

bool isHorizontal(int t) { return t == 2 || t == 3; }
bool isVertical(int t) { return t == 4 || t == 5; }
bool isRising(int t) { return t == 7 || t == 8; } // slope +1
bool isDiagonal(int t) { return isRising(t) || t == 9; }
bool isGeneral(int t) { return t >= 10 && t <= 13; }

// The replacement after a 45-degree piece into S.
int afterDiagonal(int tin, int tout, const SYS_Point& sp, const SYS_Point& s, const SYS_Point& p, SYS_Point* v)
{
    const int64_t sx = s.x, sy = s.y, px = p.x, py = p.y;
    auto at = [&](int64_t x, int64_t y) {
        *v = SYS_Point(int32_t(x), int32_t(y));
        return 1;
    };
    const int64_t k = isRising(tin) ? 1 : -1; // the line through S: y - sy = k (x - sx)
    if (isHorizontal(tout))
        return at(sx + k * (py - sy), py);
    if (isVertical(tout))
        return at(px, sy + k * (px - sx));
    if (isGeneral(tout))
        return at(sx, sy);
    if (!isDiagonal(tout))
        return 0;
    if (isRising(tin) == isRising(tout)) {
        // On one diagonal: P must lie on the line through Sp and S (7 and 8 reverse: none).
        if (tin != tout)
            return 0;
        return (py - sy) == k * (px - sx) && (sy - sp.y) == k * (sx - sp.x) ? at(px, py) : 0;
    }
    if ((sx + sy + px + py) % 2 != 0)
        return 0;
    // The diagonal through S meets the other one through P.
    const int64_t x = k > 0 ? (px + py + sx - sy) / 2 : (sx + sy + px - py) / 2;
    return at(x, sy + k * (x - sx));
}

// The corner where the piece into S (class tin) and the piece out of P (class tout) meet; sp is
// the corner before S. 0 when no whole-unit corner serves.
int replacement(int tin, int tout, const SYS_Point& sp, const SYS_Point& s, const SYS_Point& p, SYS_Point* v)
{
    const int64_t sx = s.x, sy = s.y, px = p.x, py = p.y;
    auto at = [&](int64_t x, int64_t y) {
        *v = SYS_Point(int32_t(x), int32_t(y));
        return 1;
    };
    if (tin == 1)
        return isGeneral(tout) ? at(sx, sy) : 0;
    if (isHorizontal(tin)) {
        if (isHorizontal(tout))
            return py == sy ? at(px, py) : 0;
        if (isVertical(tout) || isGeneral(tout))
            return at(px, sy);
        if (isDiagonal(tout))
            return at(isRising(tout) ? px + sy - py : px - sy + py, sy);
        return 0;
    }
    if (isVertical(tin)) {
        if (isHorizontal(tout) || isGeneral(tout))
            return at(sx, py);
        if (isVertical(tout))
            return px == sx ? at(px, py) : 0;
        if (isDiagonal(tout))
            return at(sx, isRising(tout) ? py + sx - px : py - sx + px);
        return 0;
    }
    if (isDiagonal(tin))
        return afterDiagonal(tin, tout, sp, s, p, v);
    if (isGeneral(tin)) {
        if (tout >= 1 && tout <= 9)
            return at(px, py);
        if (isGeneral(tout))
            return at((sx + px) / 2, (sy + py) / 2);
    }
    return 0;
}

} // namespace

int SGU::GetReplacePoint(ODB_PolyGeomIter* iter, SYS_Point* v, int32_t d)
{
    DBD_GeomHdr* g = iter ? iter->GetParent() : nullptr;
    if (!g || g->node.kind != SGN_POLY || !iter->IsValid() || !v)
        return 0;
    const DB_Poly& poly = *DB_Poly::Of(g);
    const int32_t n = poly.GetPointCount(), cur = iter->GetCurentId();
    const int32_t s = cur > 0 ? cur - 1 : cur;
    int32_t p = cur;
    auto shortOut = [&](int32_t i) {
        const SYS_Point a = poly.GetCorner(i), b = poly.GetCorner(i + 1);
        return std::llabs(int64_t(b.x) - a.x) < d && std::llabs(int64_t(b.y) - a.y) < d;
    };
    while (p + 1 < n && shortOut(p))
        ++p;
    if (p + 1 >= n) {
        if (s == 0 || cur + 1 >= n)
            return 0;
        *v = poly.GetCorner(cur + 1);
        return 1;
    }
    if (s == 0) {
        *v = poly.GetCorner(0);
        return 1;
    }
    const int tin = poly.GetArc(s) ? 1 : classOf(poly, s - 1);
    const int tout = classOf(poly, p);
    return replacement(tin, tout, poly.GetCorner(s - 1), poly.GetCorner(s), poly.GetCorner(p), v);
}

void SGU::RemoveSmallPieces(ODB_PolyGeomIter* iter, int32_t d)
{
    DBD_GeomHdr* g = iter ? iter->GetParent() : nullptr;
    if (!g || g->node.kind != SGN_POLY || g->GetPointCount() < 3)
        return;
    DB_Poly* poly = DB_Poly::Of(g);
    SYS_Point ref = poly->GetCorner(0);
    for (int32_t i = 1; i + 1 < poly->GetPointCount();) {
        const SYS_Point nxt = poly->GetCorner(i);
        SYS_Point v;
        if (std::llabs(int64_t(nxt.x) - ref.x) < d && std::llabs(int64_t(nxt.y) - ref.y) < d) {
            iter->SetParent(g);
            iter->GetFirst();
            iter->GoTo(i);
            if (GetReplacePoint(iter, &v, d)) {
                poly->DeleteCorner(i);
                poly->SetCorner(i - 1, v);
                ref = v;
                continue;
            }
        }
        ref = nxt;
        ++i;
    }
    iter->SetParent(g);
    iter->GetFirst();
}
