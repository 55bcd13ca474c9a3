// Reads: member and vertex walks, segment scans, the kind-specific getters, extents and direction.
#include <algorithm>
#include <cmath>
#include <new>

#include "platform/kyvexpe/internal/kyvexpe_geo.h"
#include "platform/kyvexpe/internal/kyvexpe_rec.h"

struct PEListScanRec {
    std::vector<PEGeomRec*> members;
    size_t next = 0;
};

struct PESegScanRec {
    std::vector<kpe::Seg> segs;
    size_t next = 0;
};

namespace {

using kpe::Seg;

void flatten(PEGeomRec* g, std::vector<PEGeomRec*>& out)
{
    if (PEListRec* list = kpe::asList(g)) {
        for (PEGeomRec* m = list->first; m; m = m->next)
            flatten(m, out);
    } else {
        out.push_back(g);
    }
}

// The centre line of a stroked arc, in its own direction.
Seg arcCentreLine(const PEArcRec& a)
{
    Seg s{a.s, a.e, {a.cx, a.cy}, a.r, true, false};
    if (a.reversed) {
        s.s = a.e;
        s.e = a.s;
        s.cw = true;
    }
    return s;
}

void outlineSegs(const PEGeomRec* g, std::vector<Seg>& out)
{
    switch (g->type) {
    case kPELine:
    case kPEPolygon: kpe::pathSegs(*kpe::asPath(g), out); break;
    case kPECircle: kpe::circleSegs(*static_cast<const PECircleRec*>(g), out); break;
    case kPERect: kpe::rectSegs(*static_cast<const PERectRec*>(g), out); break;
    case kPEArc: out.push_back(arcCentreLine(*static_cast<const PEArcRec*>(g))); break;
    case kPESegment: {
        auto* s = static_cast<const PESegRec*>(g);
        out.push_back(Seg{s->s, s->e, {0, 0}, 0, false, false});
        break;
    }
    default: break;
    }
}

struct Extents {
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    void add(int64_t x, int64_t y, int64_t grow = 0)
    {
        x0 = std::min(x0, x - grow);
        y0 = std::min(y0, y - grow);
        x1 = std::max(x1, x + grow);
        y1 = std::max(y1, y + grow);
    }
};

void addSegExtents(const Seg& s, Extents& box, int64_t grow)
{
    box.add(s.s.x, s.s.y, grow);
    box.add(s.e.x, s.e.y, grow);
    if (!s.arc)
        return;
    static const int dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& d : dirs)
        if (kpe::dirInArc(s, int64_t(d[0]), int64_t(d[1])))
            box.add(int64_t(s.c.x) + int64_t(d[0]) * s.r, int64_t(s.c.y) + int64_t(d[1]) * s.r, grow);
}

void geomExtents(const PEGeomRec* g, Extents& box)
{
    if (const PEListRec* list = kpe::asList(g)) {
        for (const PEGeomRec* m = list->first; m; m = m->next)
            geomExtents(m, box);
        return;
    }
    if (g->type == kPECircle) {
        auto* c = static_cast<const PECircleRec*>(g);
        box.add(c->cx, c->cy, c->r);
        return;
    }
    const PEPathRec* p = kpe::asPath(g);
    if (p && std::none_of(p->v.begin(), p->v.end(), [](const PEVertexRec& v) { return v.arc; })) {
        for (const PEVertexRec& v : p->v)
            box.add(v.x, v.y);
        return;
    }
    std::vector<Seg> segs;
    outlineSegs(g, segs);
    int64_t grow = g->type == kPEArc ? static_cast<const PEArcRec*>(g)->width / 2 : 0;
    for (const Seg& s : segs)
        addSegExtents(s, box, grow);
    if (p && p->v.size() == 1)
        box.add(p->v[0].x, p->v[0].y);
}

// Farthest point of a segment from (x, y), kept when farther than best.
void farthestOnSeg(const Seg& s, double x, double y, double grow, double& best, double& bx, double& by)
{
    auto consider = [&](double px, double py) {
        double dx = px - x, dy = py - y;
        double d = std::hypot(dx, dy);
        double ux = d > 0 ? dx / d : 1.0, uy = d > 0 ? dy / d : 0.0;
        if (d + grow > best) {
            best = d + grow;
            bx = px + ux * grow;
            by = py + uy * grow;
        }
    };
    consider(s.s.x, s.s.y);
    consider(s.e.x, s.e.y);
    if (!s.arc)
        return;
    double dx = s.c.x - x, dy = s.c.y - y;
    double d = std::hypot(dx, dy);
    if (d == 0) {
        dx = 1;
        d = 1;
        dy = 0;
    }
    double ux = dx / d, uy = dy / d;
    if (kpe::dirInArc(s, ux, uy))
        consider(s.c.x + ux * s.r, s.c.y + uy * s.r);
}

void geomFarthest(const PEGeomRec* g, double x, double y, double& best, double& bx, double& by)
{
    if (const PEListRec* list = kpe::asList(g)) {
        for (const PEGeomRec* m = list->first; m; m = m->next)
            geomFarthest(m, x, y, best, bx, by);
        return;
    }
    std::vector<Seg> segs;
    outlineSegs(g, segs);
    double grow = g->type == kPEArc ? static_cast<const PEArcRec*>(g)->width / 2.0 : 0.0;
    for (const Seg& s : segs)
        farthestOnSeg(s, x, y, grow, best, bx, by);
}

} // namespace

namespace kpe {

void pathSegs(const PEPathRec& p, std::vector<Seg>& out, bool closeAnyway)
{
    size_t n = p.v.size();
    // Room for all at once (callers append outline after outline: the room still grows by
    // doubling), not a reallocation every few segments.
    if (out.capacity() - out.size() < n)
        out.reserve(std::max(out.size() + n, 2 * out.capacity()));
    auto add = [&](const PEVertexRec& a, const PEVertexRec& b) {
        Seg s{{a.x, a.y}, {b.x, b.y}, {b.cx, b.cy}, b.r, b.arc != 0, b.cw != 0};
        if (!s.arc) {
            s.c = {0, 0};
            s.r = 0;
            if (samePt(s.s, s.e))
                return;
        }
        out.push_back(s);
    };
    for (size_t i = 1; i < n; ++i)
        add(p.v[i - 1], p.v[i]);
    if ((closeAnyway || isClosed(p)) && n >= 1 && (n >= 2 || p.v[0].arc))
        add(p.v[n - 1], p.v[0]);
}

void circleSegs(const PECircleRec& c, std::vector<Seg>& out)
{
    cs_POINTREC left{c.cx - c.r, c.cy}, right{c.cx + c.r, c.cy}, centre{c.cx, c.cy};
    out.push_back(Seg{left, right, centre, c.r, true, c.cw});
    out.push_back(Seg{right, left, centre, c.r, true, c.cw});
}

void rectSegs(const PERectRec& r, std::vector<Seg>& out)
{
    for (int i = 0; i < 4; ++i) {
        Seg s{r.p[i], r.p[(i + 1) % 4], {0, 0}, 0, false, false};
        if (!samePt(s.s, s.e))
            out.push_back(s);
    }
}

double arcSweep(const Seg& s)
{
    constexpr double kTwoPi = 6.283185307179586;
    if (samePt(s.s, s.e))
        return kTwoPi;
    double a0 = std::atan2(double(s.s.y) - s.c.y, double(s.s.x) - s.c.x);
    double a1 = std::atan2(double(s.e.y) - s.c.y, double(s.e.x) - s.c.x);
    double d = s.cw ? a0 - a1 : a1 - a0;
    while (d <= 0)
        d += kTwoPi;
    while (d > kTwoPi)
        d -= kTwoPi;
    return d;
}

double chainArea2(const std::vector<Seg>& segs)
{
    double sum = 0;
    for (const Seg& s : segs) {
        sum += double(int64_t(s.s.x) * s.e.y - int64_t(s.e.x) * s.s.y);
        if (s.arc) {
            double t = arcSweep(s);
            double bulge = double(s.r) * s.r * (t - std::sin(t));
            sum += s.cw ? -bulge : bulge;
        }
    }
    return sum;
}

void reversePath(PEPathRec& p)
{
    normaliseClosed(p);
    size_t n = p.v.size();
    if (n == 0)
        return;
    std::vector<PEVertexRec> w(n);
    bool closed = isClosed(p);
    for (size_t j = 0; j < n; ++j) {
        size_t pos = closed ? (n - j) % n : n - 1 - j;
        size_t arrive = closed ? (n - j + 1) % n : n - j;
        w[j] = p.v[pos];
        w[j].arc = 0;
        if (closed || j > 0) {
            const PEVertexRec& from = p.v[arrive];
            w[j].arc = from.arc;
            w[j].cx = from.cx;
            w[j].cy = from.cy;
            w[j].r = from.r;
            w[j].cw = from.arc ? !from.cw : 0;
        }
    }
    p.v.swap(w);
    p.markEnd();
    if (p.voids)
        for (PEGeomRec* m = p.voids->first; m; m = m->next)
            if (PEPathRec* vp = asPath(m))
                reversePath(*vp);
}

void outline(const PEGeomRec* g, std::vector<Seg>& out)
{
    outlineSegs(g, out);
}

Box64 extents(const PEGeomRec* g)
{
    Extents box;
    geomExtents(g, box);
    return {box.x0, box.y0, box.x1, box.y1};
}

} // namespace kpe

PEGeom KyvexPE_FirstGeom(PEGeom list)
{
    PEListRec* l = kpe::asList(list);
    return l ? l->first : nullptr;
}

PEGeom KyvexPE_NextGeom(PEGeom g)
{
    return g && g->parent ? g->next : nullptr;
}

PEGeom KyvexPE_LastGeom(PEGeom list)
{
    PEListRec* l = kpe::asList(list);
    return l ? l->last : nullptr;
}

int32_t KyvexPE_GetListSize(PEGeom list)
{
    PEListRec* l = kpe::asList(list);
    return l ? l->count : 0;
}

PEListScan KyvexPE_StartListScan(PEGeom g)
{
    if (!g)
        return nullptr;
    auto* scan = new (std::nothrow) PEListScanRec();
    if (scan)
        flatten(g, scan->members);
    return scan;
}

PEGeom KyvexPE_NextListMember(PEListScan scan)
{
    if (!scan || scan->next >= scan->members.size())
        return nullptr;
    return scan->members[scan->next++];
}

void KyvexPE_CloseListScan(PEListScan scan)
{
    delete scan;
}

PEVertex KyvexPE_FirstVtx(PEGeom g)
{
    PEPathRec* p = kpe::asPath(g);
    return p && !p->v.empty() ? &p->v.front() : nullptr;
}

PEVertex KyvexPE_NextVtx(PEVertex v)
{
    return v && !v->end ? v + 1 : nullptr;
}

PEVertex KyvexPE_LastVtx(PEGeom g)
{
    PEPathRec* p = kpe::asPath(g);
    return p && !p->v.empty() ? &p->v.back() : nullptr;
}

int32_t KyvexPE_GetVtxLoc(PEVertex v, cs_POINTREC* pt)
{
    if (!v || !pt)
        return 0;
    *pt = {v->x, v->y};
    return 1;
}

cs_POINTREC KyvexPE_PEVertex2Pt(PEVertex v)
{
    return v ? cs_POINTREC{v->x, v->y} : cs_POINTREC{0, 0};
}

PESegScan KyvexPE_StartSegScan(PEGeom g)
{
    if (!g)
        return nullptr;
    auto* scan = new (std::nothrow) PESegScanRec();
    if (!scan)
        return nullptr;
    std::vector<PEGeomRec*> members;
    flatten(g, members);
    for (const PEGeomRec* m : members)
        outlineSegs(m, scan->segs);
    return scan;
}

int32_t KyvexPE_NextSegment(PESegScan scan, cs_POINTREC* start, cs_POINTREC* end, cs_POINTREC* centre, int32_t* r,
                            int32_t* cw)
{
    if (!scan || scan->next >= scan->segs.size())
        return 0;
    const kpe::Seg& s = scan->segs[scan->next++];
    if (start)
        *start = s.s;
    if (end)
        *end = s.e;
    if (centre)
        *centre = s.arc ? s.c : cs_POINTREC{0, 0};
    if (r)
        *r = s.arc ? s.r : 0;
    if (cw)
        *cw = s.arc && s.cw ? 1 : 0;
    return s.arc ? 2 : 1;
}

void KyvexPE_CloseSegScan(PESegScan scan)
{
    delete scan;
}

int32_t KyvexPE_GetArc(PEGeom g, cs_POINTREC* centre, int32_t* r, cs_POINTREC* start, cs_POINTREC* end)
{
    if (!g || g->type != kPEArc)
        return 0;
    auto* a = static_cast<const PEArcRec*>(g);
    if (centre)
        *centre = {a->cx, a->cy};
    if (r)
        *r = a->r;
    if (start)
        *start = a->s;
    if (end)
        *end = a->e;
    return 1;
}

int32_t KyvexPE_GetCircle(PEGeom g, cs_POINTREC* centre, int32_t* r)
{
    if (!g || g->type != kPECircle)
        return 0;
    auto* c = static_cast<const PECircleRec*>(g);
    if (centre)
        *centre = {c->cx, c->cy};
    if (r)
        *r = c->r;
    return 1;
}

int32_t KyvexPE_GetRect(PEGeom g, cs_POINTREC corners[4])
{
    if (!g || g->type != kPERect || !corners)
        return 0;
    for (int i = 0; i < 4; ++i)
        corners[i] = static_cast<const PERectRec*>(g)->p[i];
    return 1;
}

int32_t KyvexPE_GetSeg(PEGeom g, cs_POINTREC* start, cs_POINTREC* end)
{
    cs_POINTREC s, e;
    if (g && g->type == kPESegment) {
        s = static_cast<const PESegRec*>(g)->s;
        e = static_cast<const PESegRec*>(g)->e;
    } else if (const PEPathRec* p = kpe::asPath(g);
               p && p->type == kPELine && !p->closed && p->v.size() == 2 && !p->v[1].arc) {
        s = {p->v[0].x, p->v[0].y};
        e = {p->v[1].x, p->v[1].y};
    } else {
        return 0;
    }
    if (start)
        *start = s;
    if (end)
        *end = e;
    return 1;
}

int32_t KyvexPE_GetBounds(PEGeom g, cs_POINTREC* least, cs_POINTREC* greatest)
{
    if (!g)
        return 0;
    Extents box;
    geomExtents(g, box);
    if (box.x0 > box.x1)
        return 0;
    auto clamp = [](int64_t v) { return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v))); };
    if (least)
        *least = {clamp(box.x0), clamp(box.y0)};
    if (greatest)
        *greatest = {clamp(box.x1), clamp(box.y1)};
    return 1;
}

int32_t KyvexPE_RectIsAxisAligned(PEGeom g)
{
    if (!g || g->type != kPERect)
        return 0;
    const cs_POINTREC* p = static_cast<const PERectRec*>(g)->p;
    for (int i = 0; i < 4; ++i) {
        const cs_POINTREC& a = p[i];
        const cs_POINTREC& b = p[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y)
            return 0;
    }
    return 1;
}

int32_t KyvexPE_HasCurve(PEGeom g)
{
    if (!g)
        return 0;
    if (PEListRec* list = kpe::asList(g)) {
        for (PEGeomRec* m = list->first; m; m = m->next)
            if (KyvexPE_HasCurve(m))
                return 1;
        return 0;
    }
    if (g->type == kPECircle || g->type == kPEArc)
        return 1;
    PEPathRec* p = kpe::asPath(g);
    if (!p)
        return 0;
    for (const PEVertexRec& v : p->v)
        if (v.arc)
            return 1;
    return p->voids && KyvexPE_HasCurve(p->voids) ? 1 : 0;
}

int32_t KyvexPE_HasVoids(PEGeom g)
{
    if (PEListRec* list = kpe::asList(g)) {
        for (PEGeomRec* m = list->first; m; m = m->next)
            if (KyvexPE_HasVoids(m))
                return 1;
        return 0;
    }
    PEPathRec* p = kpe::asPath(g);
    return p && p->voids && p->voids->count > 0 ? 1 : 0;
}

PEGeom KyvexPE_VoidList(PEGeom p)
{
    PEPathRec* path = kpe::asPath(p);
    return path && path->voids && path->voids->count > 0 ? path->voids : nullptr;
}

PEGeom KyvexPE_FirstVoid(PEGeom p)
{
    PEPathRec* path = kpe::asPath(p);
    return path && path->voids ? path->voids->first : nullptr;
}

PEGeom KyvexPE_NextVoid(PEGeom v)
{
    return v && v->parent && static_cast<PEListRec*>(v->parent)->holder ? v->next : nullptr;
}

int32_t KyvexPE_PolyDirection(PEGeom g)
{
    if (!g || g->type == kPEList)
        return 0;
    if (g->type == kPECircle)
        return static_cast<const PECircleRec*>(g)->cw ? 1 : -1;
    if (g->type == kPEArc)
        return static_cast<const PEArcRec*>(g)->reversed ? -1 : 1;
    const PEPathRec* p = kpe::asPath(g);
    if (p && p->v.empty())
        return 0;
    double area2 = 0;
    if (p && std::none_of(p->v.begin(), p->v.end(), [](const PEVertexRec& v) { return v.arc; })) {
        // Straight chains (most of them): the shoelace sum over the vertices, closed.
        for (size_t i = 0, n = p->v.size(); i < n; ++i) {
            const PEVertexRec& a = p->v[i];
            const PEVertexRec& b = p->v[(i + 1) % n];
            area2 += double(int64_t(a.x) * b.y - int64_t(b.x) * a.y);
        }
    } else {
        std::vector<kpe::Seg> segs;
        outlineSegs(g, segs);
        if (p && !kpe::isClosed(*p) && !segs.empty())
            segs.push_back(kpe::Seg{segs.back().e, segs.front().s, {0, 0}, 0, false, false});
        area2 = kpe::chainArea2(segs);
    }
    return area2 > 0 ? -1 : 1;
}

cs_POINTREC KyvexPE_ExtremePt(PEGeom g, int32_t x, int32_t y)
{
    if (!g)
        return {0, 0};
    double best = -1, bx = 0, by = 0;
    geomFarthest(g, x, y, best, bx, by);
    if (best < 0)
        return {0, 0};
    return {int32_t(std::llround(bx)), int32_t(std::llround(by))};
}
