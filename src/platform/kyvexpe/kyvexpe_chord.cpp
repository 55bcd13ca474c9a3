// Areas into chord paths for Clipper: members and their senses, shapes, recipes of the chords.
#include <algorithm>
#include <cmath>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"

namespace kpe {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int32_t kMaxChords = 1 << 16;
constexpr int kMaxSimpleEdges = 64;

void pushPoint(CPath& path, CPt p)
{
    if (path.empty() || !(path.back() == p))
        path.push_back(p);
}

} // namespace

void orientPath(CPath& path, bool positive)
{
    if (path.size() >= 3 && ClipperLib::Orientation(path) != positive)
        ClipperLib::ReversePath(path);
}

Box64 pathBox(const CPath& path)
{
    Box64 b{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const CPt& p : path)
        b = {std::min<int64_t>(b.x0, p.X), std::min<int64_t>(b.y0, p.Y), std::max<int64_t>(b.x1, p.X),
             std::max<int64_t>(b.y1, p.Y)};
    return b;
}

namespace {

// Exact test that two straight segments share any point: the boxes first, which settle most pairs.
bool straightTouch(const Seg& a, const Seg& b)
{
    if (std::max(a.s.x, a.e.x) < std::min(b.s.x, b.e.x) || std::max(b.s.x, b.e.x) < std::min(a.s.x, a.e.x) ||
        std::max(a.s.y, a.e.y) < std::min(b.s.y, b.e.y) || std::max(b.s.y, b.e.y) < std::min(a.s.y, a.e.y))
        return false;
    int o1 = orient(a.s, a.e, b.s), o2 = orient(a.s, a.e, b.e);
    int o3 = orient(b.s, b.e, a.s), o4 = orient(b.s, b.e, a.e);
    if (o1 == 0 && o2 == 0) {
        bool xs = std::max(a.s.x, a.e.x) >= std::min(b.s.x, b.e.x) && std::max(b.s.x, b.e.x) >= std::min(a.s.x, a.e.x);
        bool ys = std::max(a.s.y, a.e.y) >= std::min(b.s.y, b.e.y) && std::max(b.s.y, b.e.y) >= std::min(a.s.y, a.e.y);
        return xs && ys;
    }
    return o1 * o2 <= 0 && o3 * o4 <= 0;
}

bool isTwoArcCircle(const std::vector<Seg>& segs)
{
    if (segs.size() != 2 || !segs[0].arc || !segs[1].arc)
        return false;
    const Seg& a = segs[0];
    const Seg& b = segs[1];
    return samePt(a.c, b.c) && a.r == b.r && a.cw == b.cw && samePt(a.e, b.s) && samePt(b.e, a.s) &&
           !samePt(a.s, a.e);
}

// One simple straight outline (no edge meets a non-neighbour, neighbours do not fold back).
bool isSimpleStraight(const std::vector<Seg>& segs)
{
    size_t n = segs.size();
    if (n < 3 || n > size_t(kMaxSimpleEdges) || chainArea2(segs) == 0)
        return false;
    for (const Seg& s : segs)
        if (s.arc)
            return false;
    for (size_t i = 0; i < n; ++i) {
        const Seg& a = segs[i];
        const Seg& next = segs[(i + 1) % n];
        double along = double(int64_t(a.e.x) - a.s.x) * double(int64_t(next.e.x) - next.s.x) +
                       double(int64_t(a.e.y) - a.s.y) * double(int64_t(next.e.y) - next.s.y);
        if (orient(a.s, a.e, next.e) == 0 && along < 0)
            return false; // the outline folds back onto itself
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (straightTouch(a, segs[j]))
                return false;
        }
    }
    return true;
}

// A rectangle or a polygon of four corners, without arcs or voids, whose sides stand upright in
// turn: its area is exactly its box.
bool fillsItsBox(const PEGeomRec* m)
{
    cs_POINTREC c[4];
    if (m->type == kPERect) {
        std::copy(std::begin(static_cast<const PERectRec*>(m)->p), std::end(static_cast<const PERectRec*>(m)->p), c);
    } else {
        const PEPathRec* p = asPath(m);
        if (!p || !isClosed(*p) || (p->voids && p->voids->count > 0))
            return false;
        const std::vector<PEVertexRec>& v = p->v;
        if (v.size() != 4 && !(v.size() == 5 && v[4].x == v[0].x && v[4].y == v[0].y && !v[4].arc))
            return false;
        for (int i = 0; i < 4; ++i) {
            if (v[size_t(i)].arc)
                return false;
            c[i] = {v[size_t(i)].x, v[size_t(i)].y};
        }
    }
    bool upright[4];
    for (int i = 0; i < 4; ++i) {
        cs_POINTREC a = c[i], b = c[(i + 1) % 4];
        if ((a.x == b.x) == (a.y == b.y))
            return false; // slanted, or no length
        upright[i] = a.x == b.x;
    }
    return upright[0] != upright[1] && upright[1] != upright[2] && upright[2] != upright[3];
}

bool isSimpleSource(std::vector<Seg>& segs, const PEGeomRec* m)
{
    if (m->type == kPECircle)
        return true;
    segs.clear();
    if (m->type == kPERect) {
        rectSegs(*static_cast<const PERectRec*>(m), segs);
        return segs.size() == 4 && isSimpleStraight(segs);
    }
    const PEPathRec* p = asPath(m);
    if (!p || (p->voids && p->voids->count > 0))
        return false;
    pathSegs(*p, segs);
    return isTwoArcCircle(segs) || isSimpleStraight(segs);
}

} // namespace

void closedSegsOf(const PEGeomRec* m, std::vector<Seg>& segs)
{
    if (m->type == kPECircle)
        circleSegs(*static_cast<const PECircleRec*>(m), segs);
    else if (m->type == kPERect)
        rectSegs(*static_cast<const PERectRec*>(m), segs);
    else if (const PEPathRec* p = asPath(m))
        pathSegs(*p, segs);
}

namespace {

void chordClosed(BoolCtx& ctx, const std::vector<Seg>& segs, bool positive, Shape& shape)
{
    CPaths& out = shape.paths;
    CPath path;
    chordChain(ctx, segs, path, &shape.arcs);
    if (path.size() >= 2 && path.front() == path.back())
        path.pop_back();
    if (path.size() < 3)
        return;
    orientPath(path, positive);
    out.push_back(std::move(path));
}

// The pieces whose union is a stroked arc's area: the band (or the sector down to the centre
// when the stroke is wider than the diameter) and, for round ends, a disc at each end.
void strokedArcPieces(BoolCtx& ctx, const PEArcRec& a, Shape& out)
{
    std::vector<Seg> boundary;
    strokedArcBoundary(a, boundary);
    std::vector<Seg> band;
    band.push_back(boundary[0]);
    band.push_back(Seg{boundary[0].e, boundary[2].s, {}, 0, false, false});
    if (a.r - a.width / 2.0 >= 1) {
        band.push_back(boundary[2]);
    } else {
        cs_POINTREC c{a.cx, a.cy};
        band.push_back(Seg{boundary[2].s, c, {}, 0, false, false});
        band.push_back(Seg{c, boundary[2].e, {}, 0, false, false});
    }
    band.push_back(Seg{boundary[2].e, boundary[0].s, {}, 0, false, false});
    std::vector<Seg> clean;
    for (const Seg& s : band)
        if (s.arc || !samePt(s.s, s.e))
            clean.push_back(s);
    chordClosed(ctx, clean, true, out);
    int32_t capR = int32_t(std::llround(a.width / 2.0));
    if (!a.roundEnds || capR < 1)
        return;
    for (cs_POINTREC end : {a.s, a.e}) {
        PECircleRec cap;
        cap.cx = end.x;
        cap.cy = end.y;
        cap.r = capR;
        std::vector<Seg> segs;
        circleSegs(cap, segs);
        chordClosed(ctx, segs, true, out);
    }
}

// An outline of two half arcs of one circle: its centre and radius.
bool asCircle(const std::vector<Seg>& segs, cs_POINTREC& c, int64_t& r)
{
    if (!isTwoArcCircle(segs))
        return false;
    c = segs[0].c;
    r = segs[0].r;
    return true;
}

bool circleApartFromOutline(cs_POINTREC c, int64_t r, const std::vector<Seg>& outline)
{
    if (winding(outline, c) != 0)
        return false;
    for (const Seg& s : outline)
        if (distToSeg(s, {double(c.x), double(c.y)}, nullptr) <= double(r) + 1.0)
            return false;
    return true;
}

Box64 segsBox(const std::vector<Seg>& segs)
{
    Box64 b{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const Seg& s : segs)
        b = {std::min<int64_t>({b.x0, s.s.x, s.e.x}), std::min<int64_t>({b.y0, s.s.y, s.e.y}),
             std::max<int64_t>({b.x1, s.s.x, s.e.x}), std::max<int64_t>({b.y1, s.s.y, s.e.y})};
    return b;
}

bool segMeetsBox(const Seg& s, const Box64& b)
{
    return std::max(s.s.x, s.e.x) >= b.x0 && std::min(s.s.x, s.e.x) <= b.x1 && std::max(s.s.y, s.e.y) >= b.y0 &&
           std::min(s.s.y, s.e.y) <= b.y1;
}

// A point two segments share lies in both outlines' boxes: only the segments that reach the
// boxes' overlap are paired.
// near: room for the segments of b that reach the overlap, kept by the caller (a union's
// clusters try thousands of pairs, and a list made for each cost an allocation each).
bool outlinesApart(const std::vector<Seg>& a, const std::vector<Seg>& b, std::vector<const Seg*>& near)
{
    const Box64 ba = segsBox(a), bb = segsBox(b);
    const Box64 both{std::max(ba.x0, bb.x0), std::max(ba.y0, bb.y0), std::min(ba.x1, bb.x1), std::min(ba.y1, bb.y1)};
    if (both.x0 <= both.x1 && both.y0 <= both.y1) {
        near.clear();
        for (const Seg& sb : b)
            if (segMeetsBox(sb, both))
                near.push_back(&sb);
        for (const Seg& sa : a)
            if (segMeetsBox(sa, both))
                for (const Seg* sb : near)
                    if (straightTouch(sa, *sb))
                        return false;
    }
    return winding(b, a[0].s) == 0 && winding(a, b[0].s) == 0;
}

} // namespace

int32_t chordCount(double r, double sweep, int32_t dev)
{
    double theta = kPi / 2;
    if (r > dev)
        theta = std::min(theta, 2 * std::acos((r - dev) / r));
    double n = std::ceil(std::fabs(sweep) / theta - 1e-9);
    return int32_t(std::clamp(n, 1.0, double(kMaxChords)));
}

namespace {

// The other half of the circle that half, just cut, belongs to: the same centre, radius and turn,
// the ends swapped.
bool otherHalf(const Seg& half, const Seg& s)
{
    return s.arc && half.arc && samePt(half.c, s.c) && half.r == s.r && half.cw == s.cw && samePt(half.s, s.e) &&
           samePt(half.e, s.s);
}

} // namespace

void chordChain(BoolCtx& ctx, const std::vector<Seg>& chain, CPath& out, std::vector<int32_t>* arcs)
{
    // The recipes first, so that the path takes its room once.
    std::vector<ArcRecipe>& recipes = ctx.recipes;
    recipes.clear();
    size_t points = out.size() + chain.size();
    for (const Seg& s : chain) {
        if (!s.arc)
            continue;
        double sweep = arcSweep(s);
        ArcRecipe a;
        a.cx = s.c.x;
        a.cy = s.c.y;
        a.r = s.r;
        a.n = chordCount(s.r, sweep, ctx.dev);
        a.a0 = std::atan2(double(s.s.y) - s.c.y, double(s.s.x) - s.c.x);
        a.step = (s.cw ? -sweep : sweep) / a.n;
        a.s = CPt(s.s.x, s.s.y);
        a.e = CPt(s.e.x, s.e.y);
        a.centre = s.c;
        a.radius = s.r;
        a.cw = s.cw;
        recipes.push_back(a);
        points += size_t(a.n - 1);
    }
    if (points > out.capacity())
        out.reserve(std::max(points, 2 * out.capacity()));
    std::vector<CPt>& inner = ctx.chordPoints;
    const Seg* lastArc = nullptr; // the arc whose inner points inner holds
    size_t next = 0;
    for (const Seg& s : chain) {
        pushPoint(out, CPt(s.s.x, s.s.y));
        if (!s.arc)
            continue;
        ArcRecipe& a = recipes[next++];
        if (lastArc && otherHalf(*lastArc, s) && int32_t(inner.size()) == a.n - 1) {
            // The second half of a circle is the first turned half round about the centre (its
            // points rounded about the centre, exactly so).
            for (CPt& p : inner)
                p = CPt(2 * int64_t(s.c.x) - p.X, 2 * int64_t(s.c.y) - p.Y);
        } else {
            a.innerPoints(inner);
        }
        lastArc = &s;
        for (const CPt& p : inner)
            pushPoint(out, p);
        if (!ctx.record || !arcs)
            continue;
        // Result vertices are chord points or lie on chords, so the chord points' box (with a
        // margin for the rounding of crossings) holds every vertex that can belong to the arc.
        int64_t x0 = std::min(a.s.X, a.e.X), y0 = std::min(a.s.Y, a.e.Y);
        int64_t x1 = std::max(a.s.X, a.e.X), y1 = std::max(a.s.Y, a.e.Y);
        for (const CPt& p : inner) {
            x0 = std::min<int64_t>(x0, p.X);
            y0 = std::min<int64_t>(y0, p.Y);
            x1 = std::max<int64_t>(x1, p.X);
            y1 = std::max<int64_t>(y1, p.Y);
        }
        a.box = {x0 - 2, y0 - 2, x1 + 2, y1 + 2};
        arcs->push_back(ctx.book.add(a, inner.data()));
    }
}

bool straightRingPoints(const PEPathRec& chain, CPath& out)
{
    const size_t n = chain.v.size();
    for (const PEVertexRec& v : chain.v)
        if (v.arc)
            return false;
    out.reserve(out.size() + n);
    // A segment of no length is no segment: its start is not a point of the ring.
    for (size_t k = 0; k < n; ++k) {
        const PEVertexRec& a = chain.v[k];
        const PEVertexRec& b = chain.v[k + 1 == n ? 0 : k + 1];
        if (n >= 2 && (a.x != b.x || a.y != b.y))
            pushPoint(out, CPt(a.x, a.y));
    }
    return true;
}

void areaMembers(const PEGeomRec* g, std::vector<AreaMember>& out)
{
    auto hasArea = [](const PEGeomRec* m) {
        return m->type == kPEPolygon || m->type == kPECircle || m->type == kPERect ||
               (m->type == kPEArc && static_cast<const PEArcRec*>(m)->width > 0);
    };
    std::vector<Seg> scratch;
    auto member = [&](const PEGeomRec* m, bool solid) {
        bool circle = m->type == kPECircle && static_cast<const PECircleRec*>(m)->cw;
        bool fillsBox = fillsItsBox(m);
        return AreaMember{m, solid, extents(m), fillsBox || isSimpleSource(scratch, m), circle, fillsBox};
    };
    if (const PEListRec* list = asList(g)) {
        for (const PEGeomRec* m = list->first; m; m = m->next) {
            if (m->type == kPEList)
                areaMembers(m, out);
            else if (hasArea(m))
                out.push_back(member(m, KyvexPE_PolyDirection(const_cast<PEGeomRec*>(m)) >= 0));
        }
    } else if (g && hasArea(g)) {
        out.push_back(member(g, true));
    }
}

void memberShape(BoolCtx& ctx, const AreaMember& member, std::vector<Shape>& out)
{
    const PEGeomRec* m = member.g;
    Shape shape;
    shape.box = member.box;
    if (shape.box.x0 > shape.box.x1)
        return;
    if (member.simple) {
        shape.src = m;
        shape.clean = true;
        shape.circle = member.circle;
        shape.fillsBox = member.fillsBox;
        out.push_back(std::move(shape));
        return;
    }
    if (m->type == kPEArc) {
        strokedArcPieces(ctx, *static_cast<const PEArcRec*>(m), shape);
    } else if (const PEPathRec* p = asPath(m)) {
        std::vector<Seg> segs;
        pathSegs(*p, segs);
        chordClosed(ctx, segs, true, shape);
        if (shape.paths.empty())
            return;
        for (const PEGeomRec* v = p->voids ? p->voids->first : nullptr; v; v = v->next) {
            std::vector<Seg> voidSegs;
            if (const PEPathRec* vp = asPath(v)) {
                PEPathRec closedVoid(kPELine);
                closedVoid.v = vp->v;
                closedVoid.closed = true;
                pathSegs(closedVoid, voidSegs);
            }
            chordClosed(ctx, voidSegs, false, shape);
        }
    }
    if (!shape.paths.empty())
        out.push_back(std::move(shape));
}

void sourceSegs(const Shape& shape, std::vector<Seg>& segs)
{
    if (!shape.circle) {
        closedSegsOf(shape.src, segs);
        return;
    }
    PECircleRec disc;
    disc.cx = int32_t((shape.box.x0 + shape.box.x1) / 2);
    disc.cy = int32_t((shape.box.y0 + shape.box.y1) / 2);
    disc.r = int32_t((shape.box.x1 - shape.box.x0) / 2);
    circleSegs(disc, segs);
}

void ensurePaths(BoolCtx& ctx, Shape& shape)
{
    if (!shape.paths.empty() || !shape.src)
        return;
    std::vector<Seg>& segs = ctx.scratchB;
    segs.clear();
    sourceSegs(shape, segs);
    chordClosed(ctx, segs, true, shape);
}

double shapesArea(BoolCtx& ctx, std::vector<Shape>& shapes)
{
    double area = 0;
    for (Shape& shape : shapes) {
        ensurePaths(ctx, shape);
        for (const CPath& path : shape.paths)
            area += ClipperLib::Area(path);
    }
    return area;
}

double chordGapArea(const PEGeomRec* g, int32_t dev)
{
    if (const PEListRec* list = asList(g)) {
        double sum = 0;
        for (const PEGeomRec* m = list->first; m; m = m->next)
            sum += chordGapArea(m, dev);
        return sum;
    }
    std::vector<Seg> segs;
    if (g->type == kPEArc)
        strokedArcBoundary(*static_cast<const PEArcRec*>(g), segs);
    else
        closedSegsOf(g, segs);
    if (const PEPathRec* p = asPath(g); p && p->voids)
        for (const PEGeomRec* v = p->voids->first; v; v = v->next)
            if (const PEPathRec* vp = asPath(v))
                pathSegs(*vp, segs);
    double sum = 0;
    for (const Seg& s : segs) {
        if (!s.arc)
            continue;
        // n chords of angle phi leave n segments of r^2 / 2 (phi - sin phi) each; chord points
        // rounded to units move the outline by at most 0.71 along the arc's length.
        double sweep = arcSweep(s);
        int32_t n = chordCount(s.r, sweep, dev);
        double phi = sweep / n;
        sum += n * double(s.r) * s.r / 2 * (phi - std::sin(phi)) + 0.71 * s.r * sweep;
    }
    return sum;
}

namespace {

// Two sources known from their boxes alone (discs, upright rectangles), told apart as the general
// test below would: discs apart when their centres are further than the sum of the radii, a disc
// and a rectangle when the centre lies over a unit further than the radius from it, rectangles
// never (their boxes overlap, so they share a point).
bool boxedSourcesApart(const Shape& a, const Shape& b)
{
    if (a.fillsBox && b.fillsBox)
        return false;
    auto centreOf = [](const Box64& box, int64_t& x, int64_t& y, int64_t& r) {
        x = (box.x0 + box.x1) / 2;
        y = (box.y0 + box.y1) / 2;
        r = (box.x1 - box.x0) / 2;
    };
    int64_t ax, ay, ar, bx, by, br;
    if (a.circle && b.circle) {
        centreOf(a.box, ax, ay, ar);
        centreOf(b.box, bx, by, br);
        __int128 dx = ax - bx, dy = ay - by;
        return dx * dx + dy * dy > __int128(ar + br) * (ar + br);
    }
    const Shape& disc = a.circle ? a : b;
    const Box64& rect = a.circle ? b.box : a.box;
    centreOf(disc.box, ax, ay, ar);
    __int128 dx = std::max<int64_t>({rect.x0 - ax, ax - rect.x1, 0});
    __int128 dy = std::max<int64_t>({rect.y0 - ay, ay - rect.y1, 0});
    return dx * dx + dy * dy > __int128(ar + 1) * (ar + 1);
}

} // namespace

bool sourcesApart(BoolCtx& ctx, const Shape& a, const Shape& b)
{
    if ((a.circle || a.fillsBox) && (b.circle || b.fillsBox))
        return boxedSourcesApart(a, b);
    std::vector<Seg>& sa = ctx.scratchA;
    std::vector<Seg>& sb = ctx.scratchB;
    sa.clear();
    sb.clear();
    sourceSegs(a, sa);
    sourceSegs(b, sb);
    cs_POINTREC ca, cb;
    int64_t ra = 0, rb = 0;
    bool circleA = asCircle(sa, ca, ra), circleB = asCircle(sb, cb, rb);
    if (circleA && circleB) {
        __int128 dx = int64_t(ca.x) - cb.x, dy = int64_t(ca.y) - cb.y;
        return dx * dx + dy * dy > __int128(ra + rb) * (ra + rb);
    }
    if (circleA)
        return circleApartFromOutline(ca, ra, sb);
    if (circleB)
        return circleApartFromOutline(cb, rb, sa);
    return !sa.empty() && !sb.empty() && outlinesApart(sa, sb, ctx.nearSegs);
}

} // namespace kpe
