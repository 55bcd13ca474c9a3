// Changes in place (move, rotate, reverse) and the copies that drop curves or voids.
#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"
#include "platform/kyvexpe/internal/kyvexpe_geo.h"

namespace {

using kpe::Seg;

using PointFn = std::function<void(int32_t&, int32_t&)>;

// Applies fn to every point of g: vertices, arc and circle centres, corners, ends.
void eachPoint(PEGeomRec* g, const PointFn& fn)
{
    switch (g->type) {
    case kPEList:
        for (PEGeomRec* m = kpe::asList(g)->first; m; m = m->next)
            eachPoint(m, fn);
        break;
    case kPELine:
    case kPEPolygon: {
        auto* p = kpe::asPath(g);
        for (PEVertexRec& v : p->v) {
            fn(v.x, v.y);
            // Only an arc vertex uses its centre, so a straight vertex keeps cx and cy untouched.
            // Radii are not passed to fn, so fn has to keep distances, as a move or a turn does.
            if (v.arc)
                fn(v.cx, v.cy);
        }
        if (p->voids)
            eachPoint(p->voids, fn);
        break;
    }
    case kPECircle: {
        auto* c = static_cast<PECircleRec*>(g);
        fn(c->cx, c->cy);
        break;
    }
    case kPERect:
        for (cs_POINTREC& q : static_cast<PERectRec*>(g)->p)
            fn(q.x, q.y);
        break;
    case kPEArc: {
        auto* a = static_cast<PEArcRec*>(g);
        fn(a->cx, a->cy);
        fn(a->s.x, a->s.y);
        fn(a->e.x, a->e.y);
        break;
    }
    case kPESegment: {
        auto* s = static_cast<PESegRec*>(g);
        fn(s->s.x, s->s.y);
        fn(s->e.x, s->e.y);
        break;
    }
    default: break;
    }
}

int32_t saturate(double v)
{
    // The clamp comes before the cast because converting a double outside the int32 range is
    // undefined. The cast drops the fraction, so callers that need rounding do it first.
    return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// Chord points of a chain (each segment's start, then its inner chord points).
void chordPoints(const std::vector<Seg>& segs, int32_t dev, std::vector<cs_POINTREC>& out)
{
    kpe::BoolCtx ctx(dev);
    ctx.record = false;
    kpe::CPath path;
    kpe::chordChain(ctx, segs, path);
    for (const kpe::CPt& p : path)
        out.push_back({int32_t(p.X), int32_t(p.Y)});
}

PEPathRec* chordedPath(int32_t type, const std::vector<Seg>& segs, bool closed, int32_t dev)
{
    auto* p = new (std::nothrow) PEPathRec(type);
    if (!p)
        return nullptr;
    std::vector<cs_POINTREC> pts;
    chordPoints(segs, dev, pts);
    // The chord points stop before the last segment's end. In a closed chain that end is the first
    // point again, but an open chain would lose it.
    if (!closed && !segs.empty())
        pts.push_back(segs.back().e);
    // KyvexPE_AddVtx skips a point equal to the last one, so chord points that round to the same
    // place leave one vertex.
    for (const cs_POINTREC& q : pts)
        KyvexPE_AddVtx(p, q.x, q.y);
    p->closed = closed && type == kPELine;
    // Runs after closed is set, since it leaves open chains alone.
    kpe::normaliseClosed(*p);
    return p;
}

PEGeomRec* sectorized(const PEGeomRec* g, int32_t dev)
{
    std::vector<Seg> segs;
    switch (g->type) {
    case kPEList: {
        auto* list = new (std::nothrow) PEListRec();
        for (const PEGeomRec* m = kpe::asList(g)->first; list && m; m = m->next)
            if (PEGeomRec* piece = sectorized(m, dev))
                kpe::appendMember(list, piece);
        return list;
    }
    case kPELine:
    case kPEPolygon: {
        auto* src = kpe::asPath(g);
        kpe::pathSegs(*src, segs);
        if (segs.empty())
            return kpe::copyGeom(g);
        PEPathRec* p = chordedPath(g->type, segs, kpe::isClosed(*src), dev);
        // Each void is chorded on its own and handed to the new polygon. When KyvexPE_AddVoidLine
        // refuses it, the hole still belongs to this loop and is deleted here.
        if (p && src->voids)
            for (const PEGeomRec* v = src->voids->first; v; v = v->next)
                if (PEGeomRec* hole = sectorized(v, dev); hole && !KyvexPE_AddVoidLine(p, hole))
                    delete hole;
        return p;
    }
    case kPECircle:
        kpe::circleSegs(*static_cast<const PECircleRec*>(g), segs);
        return chordedPath(kPEPolygon, segs, true, dev);
    case kPEArc: {
        auto* a = static_cast<const PEArcRec*>(g);
        // Without width the arc encloses no area and becomes an open line; with width, the edge of
        // its stroke becomes a polygon.
        if (a->width <= 0) {
            kpe::outline(g, segs);
            return chordedPath(kPELine, segs, false, dev);
        }
        kpe::strokedArcBoundary(*a, segs);
        return chordedPath(kPEPolygon, segs, true, dev);
    }
    default: return kpe::copyGeom(g);
    }
}

void dropVoids(PEGeomRec* g)
{
    if (PEListRec* list = kpe::asList(g)) {
        for (PEGeomRec* m = list->first; m; m = m->next)
            dropVoids(m);
    } else if (PEPathRec* p = kpe::asPath(g)) {
        // Deleting the list frees its members too. The pointer is cleared so the path's destructor
        // does not free them a second time.
        delete p->voids;
        p->voids = nullptr;
    }
}

} // namespace

int32_t KyvexPE_Move(PEGeom g, int32_t dx, int32_t dy)
{
    if (!g)
        return 0;
    // A coordinate pushed past the int32 range stops at the limit: 2147483000 moved by 1000
    // becomes 2147483647. The sum is exact, as a double holds it without rounding.
    eachPoint(g, [dx, dy](int32_t& x, int32_t& y) {
        x = saturate(double(x) + dx);
        y = saturate(double(y) + dy);
    });
    return 1;
}

namespace {

// One turn as every point of a geometry takes it: whole turns first (an angle far outside a
// circle, read from a damaged file, keeps its quarter turns exact and never overflows the turn
// count), quarter turns without trigonometry or rounding, any other angle rounded.
struct Turn {
    int quarters = -1; // 0 to 3 for a quarter turn, else -1
    double c = 1.0;
    double s = 0.0;

    explicit Turn(double degrees)
    {
        degrees = std::fmod(degrees, 360.0);
        double turns = degrees / 90.0;
        double whole = std::round(turns);
        // The remainder keeps its sign, so turns lies between -4 and 4 and a negative count is
        // shifted up. For -90 degrees whole is -1 and quarters becomes 3; 450 degrees is first cut
        // to 90 and gives 1.
        if (std::fabs(turns - whole) < 1e-12) {
            quarters = int((int64_t(whole) % 4 + 4) % 4);
            return;
        }
        double rad = degrees * 3.141592653589793 / 180.0;
        c = std::cos(rad);
        s = std::sin(rad);
    }

    void apply(int32_t& x, int32_t& y) const
    {
        if (quarters >= 0) {
            // Doubles, because negating INT32_MIN does not fit an int32; saturate then brings it
            // to INT32_MAX.
            double px = x, py = y;
            for (int i = 0; i < quarters; ++i) {
                // One quarter turn counter-clockwise about the origin: (10, 0) becomes (0, 10).
                double t = px;
                px = -py;
                py = t;
            }
            x = saturate(px);
            y = saturate(py);
            return;
        }
        double px = x * c - y * s, py = x * s + y * c;
        x = saturate(std::round(px));
        y = saturate(std::round(py));
    }
};

} // namespace

int32_t KyvexPE_Rotate(PEGeom g, double degrees)
{
    if (!g || !std::isfinite(degrees))
        return 0;
    // Built once, so the sine and cosine are not worked out again for each point.
    const Turn turn(degrees);
    eachPoint(g, [&turn](int32_t& x, int32_t& y) { turn.apply(x, y); });
    return 1;
}

int32_t KyvexPE_RotatePoint(double degrees, int32_t* x, int32_t* y)
{
    if (!x || !y || !std::isfinite(degrees))
        return 0;
    Turn(degrees).apply(*x, *y);
    return 1;
}

int32_t KyvexPE_Reverse(PEGeom g)
{
    if (!g)
        return 0;
    switch (g->type) {
    // Members keep their order in the list; each one is reversed by itself, and an unknown type
    // among them does not change the result.
    case kPEList:
        for (PEGeomRec* m = kpe::asList(g)->first; m; m = m->next)
            KyvexPE_Reverse(m);
        break;
    case kPELine:
    case kPEPolygon: kpe::reversePath(*kpe::asPath(g)); break;
    case kPECircle: static_cast<PECircleRec*>(g)->cw = !static_cast<PECircleRec*>(g)->cw; break;
    // Corners 0 and 2 stay, so the order 0, 1, 2, 3 becomes 0, 3, 2, 1 and still starts at the
    // same corner.
    case kPERect: std::swap(static_cast<PERectRec*>(g)->p[1], static_cast<PERectRec*>(g)->p[3]); break;
    // The arc keeps its ends s and e in place and records the change of direction in the flag.
    case kPEArc: static_cast<PEArcRec*>(g)->reversed = !static_cast<PEArcRec*>(g)->reversed; break;
    case kPESegment: std::swap(static_cast<PESegRec*>(g)->s, static_cast<PESegRec*>(g)->e); break;
    default: return 0;
    }
    return 1;
}

PEGeom KyvexPE_Sectorize(PEGeom g, int32_t deviation)
{
    if (!g)
        return nullptr;
    // A deviation below 1 means the engine's current setting. The result is a new geometry, and g
    // stays as it was.
    return sectorized(g, deviation >= 1 ? deviation : kpe::deviation());
}

int32_t KyvexPE_ArcChordCount(int32_t r, double sweep, int32_t deviation)
{
    return kpe::chordCount(r, sweep, deviation >= 1 ? deviation : kpe::deviation());
}

PEGeom KyvexPE_DeleteVoids(PEGeom g)
{
    if (!g)
        return nullptr;
    // The voids are dropped from a copy, so g keeps its own.
    PEGeomRec* copy = kpe::copyGeom(g);
    if (copy)
        dropVoids(copy);
    return copy;
}
