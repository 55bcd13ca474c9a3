// Queries on true geometry: point in area, distances with nearest points, where boundaries meet,
// and the relation of two areas.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"
#include "platform/kyvexpe/internal/kyvexpe_geo.h"

namespace {

using kpe::DPt;
using kpe::Seg;

// One member of a fold as the queries see it.
struct QMember {
    const PEGeomRec* g = nullptr;
    bool solid = true;
    bool area = false;
    std::vector<Seg> outline;
    std::vector<std::vector<Seg>> voids;
};

enum PointState { kOut = 0, kOn = 1, kIn = 2 };

void closedVoidSegs(const PEGeomRec* v, std::vector<Seg>& out)
{
    const PEPathRec* vp = kpe::asPath(v);
    if (!vp)
        return;
    PEPathRec closedVoid(kPELine);
    closedVoid.v = vp->v;
    closedVoid.closed = true;
    kpe::pathSegs(closedVoid, out);
}

QMember makeMember(const PEGeomRec* g, bool solid)
{
    QMember m;
    m.g = g;
    m.solid = solid;
    if (g->type == kPEArc && static_cast<const PEArcRec*>(g)->width > 0) {
        kpe::strokedArcBoundary(*static_cast<const PEArcRec*>(g), m.outline);
        m.area = true;
        return m;
    }
    kpe::outline(g, m.outline);
    m.area = g->type == kPEPolygon || g->type == kPECircle || g->type == kPERect;
    if (const PEPathRec* p = kpe::asPath(g); p && p->voids && m.area)
        for (const PEGeomRec* v = p->voids->first; v; v = v->next) {
            m.voids.emplace_back();
            closedVoidSegs(v, m.voids.back());
        }
    return m;
}

void collect(const PEGeomRec* g, bool top, std::vector<QMember>& out)
{
    if (const PEListRec* list = kpe::asList(g)) {
        for (const PEGeomRec* m = list->first; m; m = m->next)
            collect(m, false, out);
        return;
    }
    bool solid = top || KyvexPE_PolyDirection(const_cast<PEGeomRec*>(g)) >= 0;
    out.push_back(makeMember(g, solid));
}

bool onAny(const std::vector<Seg>& segs, cs_POINTREC p)
{
    for (const Seg& s : segs)
        if (kpe::onSeg(s, p))
            return true;
    return false;
}

PointState stateOf(const QMember& m, cs_POINTREC p)
{
    if (!m.area)
        return onAny(m.outline, p) ? kOn : kOut;
    if (m.g->type == kPEArc && static_cast<const PEArcRec*>(m.g)->roundEnds) {
        auto* a = static_cast<const PEArcRec*>(m.g);
        Seg centre{a->s, a->e, {a->cx, a->cy}, a->r, true, false};
        double d = kpe::distToSeg(centre, {double(p.x), double(p.y)}, nullptr);
        double half = a->width / 2.0;
        return std::fabs(d - half) <= 0.5 ? kOn : (d < half ? kIn : kOut);
    }
    if (onAny(m.outline, p))
        return kOn;
    for (const std::vector<Seg>& v : m.voids)
        if (onAny(v, p))
            return kOn;
    if (kpe::winding(m.outline, p) == 0)
        return kOut;
    for (const std::vector<Seg>& v : m.voids)
        if (kpe::winding(v, p) != 0)
            return kOut;
    return kIn;
}

// -1 inside the fold, 0 on its boundary, 1 outside. The fold is evaluated twice: with closed
// solid members (and open reversed ones) and with open solid members; inside the second is
// inside, inside only the first is on the boundary.
int classify(const std::vector<QMember>& members, cs_POINTREC p)
{
    bool closedIn = false, openIn = false, onLine = false;
    for (const QMember& m : members) {
        PointState st = stateOf(m, p);
        if (!m.area) {
            onLine = onLine || st == kOn;
            continue;
        }
        if (m.solid) {
            closedIn = closedIn || st != kOut;
            openIn = openIn || st == kIn;
        } else {
            closedIn = closedIn && st != kIn;
            openIn = openIn && st == kOut;
        }
    }
    if (openIn)
        return -1;
    return closedIn || onLine ? 0 : 1;
}

void allSegs(const std::vector<QMember>& members, std::vector<Seg>& out)
{
    for (const QMember& m : members) {
        out.insert(out.end(), m.outline.begin(), m.outline.end());
        for (const std::vector<Seg>& v : m.voids)
            out.insert(out.end(), v.begin(), v.end());
    }
}

double boxGap(const kpe::Box64& a, const kpe::Box64& b)
{
    double dx = double(std::max<int64_t>({0, b.x0 - a.x1, a.x0 - b.x1}));
    double dy = double(std::max<int64_t>({0, b.y0 - a.y1, a.y0 - b.y1}));
    return std::hypot(dx, dy);
}

// Least distance between two sets of segments; boxes sorted by x prune the pairs.
double leastDistance(const std::vector<Seg>& a, const std::vector<Seg>& b, DPt& pa, DPt& pb)
{
    std::vector<std::pair<kpe::Box64, size_t>> sorted;
    int64_t widest = 0;
    for (size_t j = 0; j < b.size(); ++j) {
        kpe::Box64 box = kpe::segBox(b[j]);
        widest = std::max(widest, box.x1 - box.x0);
        sorted.emplace_back(box, j);
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& l, const auto& r) { return l.first.x0 < r.first.x0; });
    double best = INFINITY;
    for (const Seg& sa : a) {
        kpe::Box64 boxA = kpe::segBox(sa);
        double reach = std::isinf(best) ? 4e18 : best;
        auto from = std::lower_bound(sorted.begin(), sorted.end(), double(boxA.x0) - reach - double(widest),
                                     [](const auto& e, double v) { return double(e.first.x0) < v; });
        for (auto it = from; it != sorted.end() && double(it->first.x0) <= double(boxA.x1) + best; ++it) {
            if (boxGap(boxA, it->first) >= best)
                continue;
            DPt qa, qb;
            double d = kpe::segSegDistance(sa, b[it->second], qa, qb);
            if (d < best) {
                best = d;
                pa = qa;
                pb = qb;
            }
        }
    }
    return best;
}

cs_POINTREC rounded(DPt p)
{
    return {int32_t(std::llround(p.x)), int32_t(std::llround(p.y))};
}

// True when an area member of one fold lies inside the other fold (boundaries known apart).
bool holdsMemberOf(const std::vector<QMember>& outer, const std::vector<QMember>& inner)
{
    for (const QMember& m : inner)
        if (m.area && m.solid && !m.outline.empty() && classify(outer, m.outline[0].s) <= 0)
            return true;
    return false;
}

} // namespace

int32_t KyvexPE_PtInPolys(PEGeom g, int32_t x, int32_t y)
{
    if (!g)
        return 0;
    std::vector<QMember> members;
    collect(g, true, members);
    return classify(members, {x, y}) <= 0 ? 1 : 0;
}

int32_t KyvexPE_DistToPoint(PEGeom g, int32_t x, int32_t y, cs_POINTREC* nearest, double* d)
{
    if (nearest)
        *nearest = {x, y};
    if (d)
        *d = 0;
    if (!g)
        return 1;
    std::vector<QMember> members;
    collect(g, true, members);
    std::vector<Seg> segs;
    allSegs(members, segs);
    if (segs.empty())
        return 1;
    double best = INFINITY;
    DPt bestPt{double(x), double(y)};
    for (const Seg& s : segs) {
        DPt near;
        double dist = kpe::distToSeg(s, {double(x), double(y)}, &near);
        if (dist < best) {
            best = dist;
            bestPt = near;
        }
    }
    int side = classify(members, {x, y});
    if (nearest)
        *nearest = rounded(bestPt);
    if (d)
        *d = side == 0 ? 0.0 : (side < 0 ? -best : best);
    return side;
}

int32_t KyvexPE_Distance(PEGeom a, PEGeom b, cs_POINTREC* pa, cs_POINTREC* pb)
{
    if (pa)
        *pa = {0, 0};
    if (pb)
        *pb = {0, 0};
    if (!a || !b)
        return INT32_MAX;
    std::vector<QMember> ma, mb;
    collect(a, true, ma);
    collect(b, true, mb);
    std::vector<Seg> sa, sb;
    allSegs(ma, sa);
    allSegs(mb, sb);
    if (sa.empty() || sb.empty())
        return INT32_MAX;
    DPt qa{0, 0}, qb{0, 0};
    double best = leastDistance(sa, sb, qa, qb);
    if (pa)
        *pa = rounded(qa);
    if (pb)
        *pb = rounded(qb);
    if (best <= 0.5) {
        kpe::OverlapStats stats;
        return kpe::overlapStats(a, b, stats) && stats.ab > stats.tol ? -1 : 0;
    }
    if (holdsMemberOf(ma, mb) || holdsMemberOf(mb, ma))
        return -1;
    return int32_t(std::min<double>(INT32_MAX, std::max(1.0, std::round(best))));
}

int32_t KyvexPE_Relation(PEGeom a, PEGeom b)
{
    kpe::OverlapStats s;
    if (!a || !b || !kpe::overlapStats(a, b, s) || s.ab <= s.tol)
        return kPERelApart;
    if (s.b - s.ab <= s.tol)
        return kPERelBInsideA;
    if (s.a - s.ab <= s.tol)
        return kPERelAInsideB;
    return kPERelOverlap;
}

PEGeom KyvexPE_GetIntersectPt(PEGeom a, PEGeom b)
{
    if (!a || !b)
        return nullptr;
    std::vector<QMember> ma, mb;
    collect(a, true, ma);
    collect(b, true, mb);
    std::vector<Seg> sa, sb;
    allSegs(ma, sa);
    allSegs(mb, sb);
    std::vector<kpe::Box64> boxes;
    for (const Seg& s : sb)
        boxes.push_back(kpe::segBox(s));
    kpe::BoxGrid grid;
    grid.build(boxes);
    std::vector<int> hits;
    std::set<std::pair<int32_t, int32_t>> seen;
    PEPathRec* line = nullptr;
    for (const Seg& s : sa) {
        kpe::Box64 box = kpe::segBox(s);
        grid.query({box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1}, hits);
        std::vector<std::pair<double, cs_POINTREC>> found;
        for (int j : hits) {
            DPt met[4];
            int n = kpe::meetSegs(s, sb[size_t(j)], met);
            for (int k = 0; k < n; ++k)
                found.emplace_back(kpe::paramOnSeg(s, met[k]), rounded(met[k]));
        }
        std::sort(found.begin(), found.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        for (const auto& [t, p] : found) {
            if (!seen.insert({p.x, p.y}).second)
                continue;
            if (!line)
                line = static_cast<PEPathRec*>(KyvexPE_NewPELine());
            if (line)
                KyvexPE_AddVtx(line, p.x, p.y);
        }
    }
    return line;
}
