// The crossings of two geometry lists: every transversal crossing of a piece of one list with a
// piece of the other (touchings and tangencies do not count), with the position along each.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sas/sas_seg.h"
#include "geodra/sdb/sdb_records.h"
#include "geodra/sgu/sgu_polylist.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Loaded {
    DBD_GeomHdr* header;
    SasGeom geom;
};

std::vector<Loaded> load(DBD_GeomHdr* list)
{
    std::vector<Loaded> out;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
        if (g->data && (g->node.kind == SGN_POLY || g->node.kind == SGN_CIRCLE)) out.push_back({g, SasGeomOf(g)});
    return out;
}

// The angle of p about c, counter-clockwise from the direction of a, in [0, 2 pi).
double sweepTo(const SYS_Point& a, double px, double py, const SYS_Point& c)
{
    double t = std::atan2(py - c.y, px - c.x) - std::atan2(double(a.y) - c.y, double(a.x) - c.x);
    while (t < 0) t += kTwoPi;
    while (t >= kTwoPi) t -= kTwoPi;
    return t;
}

// Corner index of the piece's segment start plus the fraction along the segment; a circle's
// fraction of the turn from its leftmost point in its own sense.
double positionOf(const SasGeom& g, const GeomSeg& piece, double x, double y)
{
    if (g.kind == SasGeom::kCircle) {
        const int32_t r = std::abs(g.radius);
        const double t = sweepTo(SYS_Point(g.centre.x - r, g.centre.y), x, y, g.centre) / kTwoPi;
        return g.radius > 0 ? t : (t == 0 ? 0.0 : 1.0 - t);
    }
    const size_t i = size_t(piece.corner);
    const SasCorner& s = g.corners[i];
    const SYS_Point e = g.corners[i + 1].p;
    double t = 0;
    if (s.radius != 0) {
        const double total = s.radius > 0 ? sweepTo(s.p, e.x, e.y, s.centre) : sweepTo(e, s.p.x, s.p.y, s.centre);
        const double part = s.radius > 0 ? sweepTo(s.p, x, y, s.centre) : kTwoPi - sweepTo(s.p, x, y, s.centre);
        t = total > 0 ? part / total : 0;
    } else if (e.x != s.p.x) {
        t = (x - s.p.x) / (double(e.x) - s.p.x);
    } else if (e.y != s.p.y) {
        t = (y - s.p.y) / (double(e.y) - s.p.y);
    }
    return double(i) + std::clamp(t, 0.0, 1.0);
}

} // namespace

CrossRef* GetIntersections(DBD_GeomHdr* a, DBD_GeomHdr* b, int* count)
{
    if (count) *count = 0;
    const std::vector<Loaded> la = load(a), lb = load(b);
    std::vector<GeomSeg> pa, pb;
    for (size_t i = 0; i < la.size(); ++i) SasCutPieces(la[i].geom, int32_t(i), pa);
    for (size_t i = 0; i < lb.size(); ++i) SasCutPieces(lb[i].geom, int32_t(i), pb);
    std::vector<CrossRef> found;
    for (const GeomSeg& p : pa)
        for (const GeomSeg& q : pb) {
            // Boxes first: pieces are X-monotone, so their ends and Y range bound them.
            if (p.x2 < q.x1 || q.x2 < p.x1 || p.high + 8 < q.low || q.high + 8 < p.low) continue;
            double xs[2], ys[2];
            const int n = SasPieceCrossings(p, q, xs, ys);
            for (int k = 0; k < n; ++k) {
                const Loaded& ga = la[size_t(p.geom)];
                const Loaded& gb = lb[size_t(q.geom)];
                CrossRef r;
                r.x = xs[k], r.y = ys[k];
                const bool aFirst = ga.header < gb.header;
                r.geom[0] = aFirst ? ga.header : gb.header;
                r.geom[1] = aFirst ? gb.header : ga.header;
                const double posA = positionOf(ga.geom, p, xs[k], ys[k]), posB = positionOf(gb.geom, q, xs[k], ys[k]);
                r.position[0] = aFirst ? posA : posB;
                r.position[1] = aFirst ? posB : posA;
                found.push_back(r);
            }
        }
    if (found.empty()) return nullptr;
    CrossRef* out = new CrossRef[found.size()];
    std::copy(found.begin(), found.end(), out);
    if (count) *count = int(found.size());
    return out;
}

SYS_Point* GetIntersectPnt(DBD_GeomHdr* a, DBD_GeomHdr* b, int* count)
{
    int n = 0;
    CrossRef* r = GetIntersections(a, b, &n);
    if (count) *count = n;
    if (!r) return nullptr;
    SYS_Point* out = new SYS_Point[size_t(n)];
    for (int i = 0; i < n; ++i) out[i] = SYS_Point(int32_t(std::lround(r[i].x)), int32_t(std::lround(r[i].y)));
    delete[] r;
    return out;
}
