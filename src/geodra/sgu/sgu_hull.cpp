// The hull is found on points: every corner, and along every arc that bends the hull's way points
// no further than a tenth of a unit inside it. The hull of those points (monotone chain, exact in
// 64 bits) is then read back: a run of hull corners on one such arc becomes that arc again, from
// its first hull point to its last, and the straight pieces next to arcs move onto the exact
// common tangents, so the hull's arcs are the source's own and its pieces touch them.
#include "geodra/sgu/sgu_hull.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_chain.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSag = 0.1;

struct HullPoint {
    SYS_Point p;
    int32_t arc;      // the bending arc the point lies on (a corner: the one ending there), or -1
    int32_t next = -1; // a corner: the bending arc starting there, or -1
    bool on(int32_t a) const { return a >= 0 && (arc == a || next == a); }
};

struct BendingArc {
    SYS_Point c;
    int32_t r;
};

int64_t turn(const SYS_Point& o, const SYS_Point& a, const SYS_Point& b)
{
    return (int64_t(a.x) - o.x) * (int64_t(b.y) - o.y) - (int64_t(a.y) - o.y) * (int64_t(b.x) - o.x);
}

// Points along the arc from s to e (its ends left to the corners).
void sampleArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, int32_t r, int32_t index,
               std::vector<HullPoint>& out)
{
    const double R = std::fabs(double(r));
    const double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    double sweep = std::atan2(double(e.y) - c.y, double(e.x) - c.x) - a0;
    if (r > 0 && sweep <= 0)
        sweep += 2 * kPi;
    if (r < 0 && sweep >= 0)
        sweep -= 2 * kPi;
    const double step = R > kSag ? 2 * std::acos(1 - kSag / R) : kPi / 2;
    const int n = int(std::clamp(std::ceil(std::fabs(sweep) / step), 1.0, 20000.0));
    for (int k = 1; k < n; ++k)
        out.push_back({SYS_Point(int32_t(std::lround(c.x + R * std::cos(a0 + sweep * k / n))),
                                 int32_t(std::lround(c.y + R * std::sin(a0 + sweep * k / n)))),
                       index});
}

// The counter-clockwise hull of the points, without its closing repeat.
std::vector<HullPoint> monotoneChain(std::vector<HullPoint> pts)
{
    std::sort(pts.begin(), pts.end(), [](const HullPoint& a, const HullPoint& b) {
        return a.p.x != b.p.x ? a.p.x < b.p.x : a.p.y < b.p.y;
    });
    std::vector<HullPoint> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const size_t base = hull.size();
        for (const HullPoint& q : pts) {
            while (hull.size() >= base + 2 && turn(hull[hull.size() - 2].p, hull.back().p, q.p) <= 0)
                hull.pop_back();
            hull.push_back(q);
        }
        hull.pop_back();
        std::reverse(pts.begin(), pts.end());
    }
    return hull;
}

// Whether the hull corner lies on the bending arc (within a unit of its circle).
bool onArc(const SYS_Point& p, const BendingArc& a)
{
    return std::fabs(std::hypot(double(p.x) - a.c.x, double(p.y) - a.c.y) - std::fabs(double(a.r))) <= 1.0;
}

// The common tangent leaving circle a (a point for radius 0) and reaching circle b with both on
// the hull's inner side: its touching points. The outward normal n of the line satisfies
// n . (cb - ca) = ra - rb.
bool commonTangent(const SYS_Point& ca, double ra, const SYS_Point& cb, double rb, int orientation, SYS_Point* ta,
                   SYS_Point* tb)
{
    const double vx = double(cb.x) - ca.x, vy = double(cb.y) - ca.y, d = std::hypot(vx, vy);
    if (d == 0 || std::fabs(ra - rb) >= d)
        return false;
    const double alpha = std::acos((ra - rb) / d) * (orientation > 0 ? -1 : 1);
    const double ux = vx / d, uy = vy / d;
    const double nx = ux * std::cos(alpha) - uy * std::sin(alpha), ny = ux * std::sin(alpha) + uy * std::cos(alpha);
    *ta = SYS_Point(int32_t(std::lround(ca.x + ra * nx)), int32_t(std::lround(ca.y + ra * ny)));
    *tb = SYS_Point(int32_t(std::lround(cb.x + rb * nx)), int32_t(std::lround(cb.y + rb * ny)));
    return true;
}

// Every straight hull piece next to an arc moves onto the exact common tangent: its ends were
// hull points of the arcs' samples, up to one step away from where the tangent touches.
void refineTangents(DB_Poly* hull, int orientation)
{
    const int32_t n = hull->GetPointCount() - 1; // the last corner repeats the first
    if (n < 2)
        return;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = (i + 1) % n, before = (i + n - 1) % n;
        if (hull->GetArc(i))
            continue;
        const DBD_GeomArc* in = hull->GetArc(before);
        const DBD_GeomArc* out = hull->GetArc(j);
        if (!in && !out)
            continue;
        const SYS_Point ca = in ? SYS_Point(in->x, in->y) : hull->GetCorner(i);
        const SYS_Point cb = out ? SYS_Point(out->x, out->y) : hull->GetCorner(j);
        SYS_Point ta, tb;
        if (!commonTangent(ca, in ? std::fabs(double(in->radius)) : 0, cb, out ? std::fabs(double(out->radius)) : 0,
                           orientation, &ta, &tb))
            continue;
        for (const auto& [k, t] : {std::pair<int32_t, SYS_Point>{i, ta}, {j, tb}}) {
            hull->SetCorner(k, t);
            if (k == 0)
                hull->SetCorner(n, t);
        }
    }
}

// Every corner, and points along every arc that bends the hull's way (those arcs listed).
std::vector<HullPoint> hullInput(const DB_Poly& poly, int orientation, std::vector<BendingArc>& arcs)
{
    const int32_t n = poly.GetPointCount();
    std::vector<HullPoint> pts;
    int32_t ending = -1; // the bending arc that ends at the next corner
    for (int32_t i = 0; i < n; ++i) {
        pts.push_back({poly.GetCorner(i), ending});
        ending = -1;
        const DBD_GeomArc* arc = i + 1 < n ? poly.GetArc(i) : nullptr;
        // Only arcs turning the hull's way bulge out of their chords on its side.
        if (arc && (orientation > 0 ? arc->radius >= 1 : arc->radius < 1)) {
            arcs.push_back({SYS_Point(arc->x, arc->y), arc->radius});
            ending = int32_t(arcs.size() - 1);
            const size_t at = pts.size() - 1;
            sampleArc(poly.GetCorner(i), poly.GetCorner(i + 1), arcs.back().c, arc->radius, ending, pts);
            pts[at].next = ending;
        }
    }
    return pts;
}

// The hull's corners into the target, closed: inside a run of points of one arc only the run's
// first and last are kept, and the piece between them is that arc again.
void writeHull(const std::vector<HullPoint>& hull, const std::vector<BendingArc>& arcs, int orientation, DB_Poly* target)
{
    target->DeleteAllData();
    const size_t m = hull.size();
    for (size_t k = 0; k < m; ++k) {
        const HullPoint& h = hull[k];
        const HullPoint& prev = hull[(k + m - 1) % m];
        const HullPoint& next = hull[(k + 1) % m];
        const bool inside = m > 3 && ((h.on(h.arc) && prev.on(h.arc) && next.on(h.arc)) ||
                                      (h.on(h.next) && prev.on(h.next) && next.on(h.next)));
        if (!inside)
            target->AddCorner(h.p);
    }
    if (target->GetPointCount() > 0)
        target->AddCorner(target->GetCorner(0));
    const int sense = orientation > 0 ? 1 : -1;
    for (int32_t i = 0; i + 1 < target->GetPointCount(); ++i)
        for (size_t a = 0; a < arcs.size(); ++a) {
            const SYS_Point p = target->GetCorner(i), q = target->GetCorner(i + 1);
            const bool bulges = std::any_of(hull.begin(), hull.end(), [&](const HullPoint& h) {
                return h.on(int32_t(a)) && h.p != p && h.p != q && turn(p, q, h.p) * sense < 0;
            });
            if (onArc(p, arcs[a]) && onArc(q, arcs[a]) && std::hypot(double(q.x) - p.x, double(q.y) - p.y) > 4 && bulges) {
                target->InsertArc(i, arcs[a].c, sense * std::abs(arcs[a].r));
                break;
            }
        }
}

} // namespace

SGU_AreaConvex::SGU_AreaConvex(ODB_PolyGeomIter& source, int orientation, DB_Poly* target)
{
    DBD_GeomHdr* g = source.GetParent();
    if (!target || !g || g->node.kind != SGN_POLY || g->GetPointCount() == 0)
        return;
    std::vector<BendingArc> arcs;
    std::vector<HullPoint> hull = monotoneChain(hullInput(*DB_Poly::Of(g), orientation, arcs));
    if (orientation <= 0)
        std::reverse(hull.begin(), hull.end());
    writeHull(hull, arcs, orientation, target);
    refineTangents(target, orientation);
}

void SGU_AreaConvex::ConvexFile(const char* path, ODB_PolyGeomIter* hull)
{
    DBD_GeomHdr* list = SguReadDriverInput(path);
    if (!list)
        return;
    ODB_PolyGeomIter in;
    in.SetParent(list);
    DB_Poly* result = DB_Poly::CreateTemp(0, 10);
    if (result)
        SGU_AreaConvex(in, 1, result);
    if (hull && result)
        hull->SetParent(result);
    else if (result)
        result->Delete();
    SguDeleteList(list);
}

void SGU_AreaConvex::ConvexFile() { ConvexFile("c://cnvin.txt", nullptr); }
