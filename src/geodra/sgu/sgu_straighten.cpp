// Straightening a polygon within a tolerance.
#include "geodra/sgu/sgu_straighten.h"

#include <cmath>
#include <cstdint>

#include "geodra/sdb/sdb_poly.h"

namespace {

SYS_Point cornerOf(DBD_GeomHdr* g, int32_t i) { return SYS_Point(g->GetPoint(i)->x, g->GetPoint(i)->y); }

// B within the tolerance of the line through A and D (squared distance, in long double so that a
// corner exactly at the tolerance counts as on the line).
bool nearLine(const SYS_Point& a, const SYS_Point& b, const SYS_Point& d, double tolerance)
{
    const long double ux = (long double)d.x - a.x, uy = (long double)d.y - a.y;
    const long double vx = (long double)b.x - a.x, vy = (long double)b.y - a.y;
    const long double len2 = ux * ux + uy * uy;
    if (len2 == 0) return vx * vx + vy * vy <= (long double)tolerance * tolerance;
    const long double cross = ux * vy - uy * vx;
    return cross * cross <= (long double)tolerance * tolerance * len2;
}

// The turn A -> B -> D runs on (not back): (A - B) . (B - D) >= 0.
bool runsOn(const SYS_Point& a, const SYS_Point& b, const SYS_Point& d)
{
    return (int64_t(a.x) - b.x) * (int64_t(b.x) - d.x) + (int64_t(a.y) - b.y) * (int64_t(b.y) - d.y) >= 0;
}

// The arc B -> D is flatter than the tolerance: its chord's middle lies within it of the circle.
bool flatArc(const SYS_Point& b, const SYS_Point& d, const DBD_GeomArc& arc, double tolerance)
{
    const double mx = (double(b.x) + d.x) / 2 - arc.x, my = (double(b.y) + d.y) / 2 - arc.y;
    const double r = std::abs(double(arc.radius)) - tolerance;
    return r <= 0 || mx * mx + my * my >= r * r;
}

} // namespace

int StraightenPoly(DBD_GeomHdr* g, double tolerance)
{
    if (!g || !g->data || g->node.kind != SGN_POLY) return 0;
    int changes = 0, run = 0;
    int32_t a = -1; // the previous kept corner
    int32_t b = 0;
    while (b + 1 < g->GetPointCount()) {
        const int32_t d = b + 1;
        bool deleted = false;
        bool straight = true;
        if (const DBD_GeomArc* arc = g->GetArc(b)) {
            const DBD_GeomArc here = *arc;
            if (flatArc(cornerOf(g, b), cornerOf(g, d), here, tolerance)) {
                g->SetMiscArcData(b, 0);
                ++changes;
            } else {
                straight = false;
                run = 0;
                const DBD_GeomArc* before = a >= 0 ? g->GetArc(a) : nullptr;
                if (before && before->x == here.x && before->y == here.y && (before->radius > 0) == (here.radius > 0) &&
                    cornerOf(g, b).y != here.y) {
                    g->SetMiscArcData(b, 0);
                    g->Delete(b, 1);
                    ++changes;
                    deleted = true;
                }
            }
        }
        if (straight) {
            if (run != 0 && a >= 0 && runsOn(cornerOf(g, a), cornerOf(g, b), cornerOf(g, d)) &&
                nearLine(cornerOf(g, a), cornerOf(g, b), cornerOf(g, d), tolerance)) {
                g->Delete(b, 1);
                ++changes;
                deleted = true;
            }
            ++run;
        }
        if (!deleted) a = b++;
    }
    return changes;
}
