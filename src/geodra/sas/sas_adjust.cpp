// Arc repair: each arc's centre is recomputed from its two ends and the height the old centre had
// (or an end's height when the centre lies within 3 units of it), so that the ends lie on the
// circle again.
#include "geodra/sas/sas_adjust.h"

#include <cmath>
#include <cstdlib>

#include "geodra/sas/sas_geomlist.h"
#include "geodra/sdb/sdb_arcmath.h"
#include "geodra/sdb/sdb_iter.h"

namespace {

constexpr double kLimit = 1'066'800'000.0;

int64_t roundAway(double v) { return int64_t(v >= 0 ? v + 0.5 : v - 0.5); }

// The repaired arc from s to e (old centre c, signed radius rho): 0 unchanged, 1 new centre and
// radius in *c and *rho, -1 straight.
int repairArc(const SYS_Point& s, const SYS_Point& e, SYS_Point* c, int32_t* rho)
{
    int64_t o = int64_t(c->y) - s.y, u = int64_t(c->y) - e.y, v = c->y;
    bool keepO = true, keepU = true;
    if (std::llabs(o) > 3 && std::llabs(u) <= 3) {
        v = e.y, u = 0, keepU = false;
    } else if (std::llabs(o) <= 3) {
        const bool atStart = std::llabs(u) > 3 || (*rho < 1 ? s.y < e.y : e.y < s.y);
        if (atStart)
            v = s.y, o = 0, keepO = false;
        else
            v = e.y, u = 0, keepU = false;
    }
    const int64_t dx = int64_t(e.x) - s.x, dy = int64_t(e.y) - s.y;
    if (std::llabs(dx) < 4 && (std::llabs(dy) < 4 || std::llabs(u) < 4 || std::llabs(o) < 4))
        return -1;
    int64_t C;
    if (dx == 0) {
        C = c->x;
        v = (int64_t(s.y) + e.y) / 2;
    } else if (dy == 0) {
        C = (int64_t(s.x) + e.x) / 2;
    } else {
        const double x = (double(s.x) + e.x - double(o + u) * double(dy) / double(dx)) / 2;
        if (std::fabs(x) > kLimit)
            return -1;
        C = roundAway(x);
    }
    const int64_t mx = std::llabs(C - c->x), my = std::llabs(v - c->y);
    if (mx > 40'000 || my > 40'000)
        return -1;
    if (mx <= 2 && my <= 2)
        return 0;
    int64_t R;
    if (!keepO)
        R = std::llabs(C - s.x);
    else if (!keepU)
        R = std::llabs(C - e.x);
    else if (C == s.x)
        R = std::llabs(o);
    else if (C == e.x)
        R = std::llabs(u);
    else
        R = roundAway(l_sqrt(double(o) * double(o) + double(s.x - C) * double(s.x - C)));
    *c = SYS_Point(int32_t(C), int32_t(v));
    *rho = int32_t(*rho > 0 ? R : -R);
    return 1;
}

} // namespace

int AdjustArcs(DBD_GeomHdr* poly, const char* context)
{
    (void)context;
    if (!poly || poly->node.kind != SGN_POLY || !poly->data || CountGeomDefects(SasGeomOf(poly)) == 0)
        return 0;
    ODB_PolyGeomIter it;
    it.SetParent(poly);
    int changes = 0;
    for (int32_t i = 0; i + 1 < poly->GetPointCount();) {
        const DBD_GeomPoint* s = poly->GetPoint(i);
        const DBD_GeomPoint* e = poly->GetPoint(i + 1);
        it.GetFirst();
        it.GoTo(i);
        if (s->x == e->x && s->y == e->y) {
            it.DelCrn();
            ++changes;
            continue;
        }
        if (const DBD_GeomArc* arc = poly->GetArc(i)) {
            SYS_Point c(arc->x, arc->y);
            int32_t rho = arc->radius;
            const int res = repairArc(SYS_Point(s->x, s->y), SYS_Point(e->x, e->y), &c, &rho);
            if (res < 0)
                it.DelArc();
            else if (res > 0)
                it.SetArc(c, rho);
            changes += res != 0 ? 1 : 0;
        }
        ++i;
    }
    return changes;
}
