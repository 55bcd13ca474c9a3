// Clipper's results back into polygons with voids: runs of chord points become their arcs
// again, cut points move onto the true curves, and simple sources come back exactly.
#include <algorithm>
#include <cmath>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"

namespace kpe {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kMaxCollinearSkip = 8; // chord points Clipper may drop as collinear, per result edge

// The index after i around a ring of m (without a division, which costs more than the rest of the
// step).
size_t after(size_t i, size_t m)
{
    return i + 1 == m ? 0 : i + 1;
}

bool skippedCollinear(const ArcIndex& arcs, const ArcRecipe& a, int k1, int k2, CPt p, CPt q)
{
    cs_POINTREC s{int32_t(p.X), int32_t(p.Y)}, e{int32_t(q.X), int32_t(q.Y)};
    int step = k2 > k1 ? 1 : -1;
    for (int k = k1 + step; k != k2; k += step) {
        CPt m = arcs.point(a, k);
        if (orient(s, e, {int32_t(m.X), int32_t(m.Y)}) != 0)
            return false;
    }
    return true;
}


// p lies on the chord from point k1 to point k2 of arc a, strictly between them.
bool onChord(const ArcIndex& arcs, const ArcRecipe& a, int k1, int k2, CPt p)
{
    if (k1 < 0 || k2 < 0 || k1 > a.n || k2 > a.n)
        return false;
    CPt s = arcs.point(a, k1), e = arcs.point(a, k2);
    double dx = double(e.X - s.X), dy = double(e.Y - s.Y);
    double len2 = dx * dx + dy * dy;
    if (len2 <= 0)
        return false;
    double t = (double(p.X - s.X) * dx + double(p.Y - s.Y) * dy) / len2;
    double off = std::fabs(double(p.X - s.X) * dy - double(p.Y - s.Y) * dx) / std::sqrt(len2);
    return t > 0 && t < 1 && off <= 1.0; // a crossing is rounded by at most 0.71
}

// An edge cut out of the middle of one chord (several outlines crossing close together).
EdgeArc pieceOfChord(ArcIndex& arcs, CPt p, CPt q, std::vector<int>& ids)
{
    arcs.near(p, ids);
    for (int id : ids) {
        const ArcRecipe& a = arcs.at(id);
        double u = withinOneTurn((std::atan2(double(p.Y) - a.cy, double(p.X) - a.cx) - a.a0) * (a.step < 0 ? -1.0 : 1.0));
        // The chord the point's angle falls in; an angle past the arc's chords (or a step so small
        // that the quotient leaves the int range) has none.
        const double chord = std::floor(u / std::fabs(a.step));
        if (!(chord >= 0.0 && chord <= double(a.n)))
            continue;
        const int k = int(chord);
        for (int kk = std::max(0, k - 1); kk <= std::min(a.n - 1, k + 1); ++kk) {
            if (!onChord(arcs, a, kk, kk + 1, p) || !onChord(arcs, a, kk, kk + 1, q))
                continue;
            CPt s = arcs.point(a, kk);
            bool forward = length(double(p.X - s.X), double(p.Y - s.Y)) < length(double(q.X - s.X), double(q.Y - s.Y));
            return forward ? EdgeArc{id, kk, kk + 1, true, true} : EdgeArc{id, kk + 1, kk, true, true};
        }
    }
    return {};
}

EdgeArc matchEdge(ArcIndex& arcs, const ArcTags& a, const ArcTags& b, CPt p, CPt q, std::vector<int>& near)
{
    for (int i = 0; i < a.count; ++i)
        for (int j = 0; j < b.count; ++j) {
            auto [id, k1] = a.tag[i];
            auto [id2, k2] = b.tag[j];
            int gap = std::abs(k2 - k1);
            if (id != id2 || gap == 0 || gap > kMaxCollinearSkip)
                continue;
            if (gap == 1 || skippedCollinear(arcs, arcs.at(id), k1, k2, p, q))
                return {id, k1, k2};
        }
    for (int i = 0; i < a.count; ++i)
        for (int k2 : {a.tag[i].second + 1, a.tag[i].second - 1})
            if (onChord(arcs, arcs.at(a.tag[i].first), a.tag[i].second, k2, q))
                return {a.tag[i].first, a.tag[i].second, k2, false, true};
    for (int j = 0; j < b.count; ++j)
        for (int k1 : {b.tag[j].second - 1, b.tag[j].second + 1})
            if (onChord(arcs, arcs.at(b.tag[j].first), k1, b.tag[j].second, p))
                return {b.tag[j].first, k1, b.tag[j].second, true, false};
    if (a.count == 0 && b.count == 0)
        return pieceOfChord(arcs, p, q, near);
    return {};
}

bool continues(const EdgeArc& a, const EdgeArc& b)
{
    return a.id >= 0 && a.id == b.id && a.k2 == b.k1 && ((a.k2 > a.k1) == (b.k2 > b.k1)) && !a.partialEnd &&
           !b.partialStart;
}

cs_POINTREC toPt(CPt p)
{
    return {int32_t(p.X), int32_t(p.Y)};
}

// Neighbouring arcs of one circle and direction, as the two halves of a cut circle come back.
void joinArcs(std::vector<Seg>& segs, std::vector<Seg>& out)
{
    out.clear();
    for (const Seg& s : segs) {
        if (!out.empty() && s.arc && out.back().arc && samePt(out.back().c, s.c) && out.back().r == s.r &&
            out.back().cw == s.cw && samePt(out.back().e, s.s) && !samePt(out.back().s, s.e) &&
            arcSweep(out.back()) + arcSweep(s) < 2 * kPi - 1e-9) {
            out.back().e = s.e;
            continue;
        }
        out.push_back(s);
    }
    if (out.size() > 2 && out.front().arc && out.back().arc && samePt(out.back().c, out.front().c) &&
        out.back().r == out.front().r && out.back().cw == out.front().cw && samePt(out.back().e, out.front().s) &&
        !samePt(out.back().s, out.front().e) && arcSweep(out.back()) + arcSweep(out.front()) < 2 * kPi - 1e-9) {
        out.front().s = out.back().s;
        out.pop_back();
    }
    segs.swap(out);
}

double offCircle(const Seg& s, cs_POINTREC p)
{
    return std::fabs(length(double(p.x) - s.c.x, double(p.y) - s.c.y) - s.r);
}

// Crossings of an arc's circle with the circle of another arc, or with the line of a straight
// segment through v.
int carrierCrossings(const Seg& arc, const Seg& other, cs_POINTREC v, DPt out[2])
{
    if (other.arc) {
        double dx = double(other.c.x) - arc.c.x, dy = double(other.c.y) - arc.c.y, d = length(dx, dy);
        if (d <= 0)
            return 0;
        double ra = arc.r, rb = other.r, along = (ra * ra - rb * rb + d * d) / (2 * d), h2 = ra * ra - along * along;
        if (h2 < 0)
            return 0;
        double h = std::sqrt(h2), ux = dx / d, uy = dy / d;
        out[0] = {arc.c.x + along * ux - h * uy, arc.c.y + along * uy + h * ux};
        out[1] = {arc.c.x + along * ux + h * uy, arc.c.y + along * uy - h * ux};
        return 2;
    }
    cs_POINTREC far = samePt(other.s, v) ? other.e : other.s;
    double dx = double(v.x) - far.x, dy = double(v.y) - far.y;
    double fx = double(far.x) - arc.c.x, fy = double(far.y) - arc.c.y;
    double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - double(arc.r) * arc.r;
    double disc = B * B - 4 * A * C;
    if (A <= 0 || disc < 0)
        return 0;
    for (int k = 0; k < 2; ++k) {
        double t = (-B + (k ? 1 : -1) * std::sqrt(disc)) / (2 * A);
        out[k] = {far.x + t * dx, far.y + t * dy};
    }
    return 2;
}

// Sine of half the angle at which the two curves cross at x.
double halfCrossingSine(const Seg& arc, const Seg& other, DPt x)
{
    double ax = x.x - arc.c.x, ay = x.y - arc.c.y;
    double bx, by;
    if (other.arc) {
        bx = x.x - other.c.x;
        by = x.y - other.c.y;
    } else {
        bx = -(double(other.e.y) - other.s.y); // the line's normal
        by = double(other.e.x) - other.s.x;
    }
    double la = length(ax, ay), lb = length(bx, by);
    if (la <= 0 || lb <= 0)
        return 1;
    double sine = std::fabs(ax * by - ay * bx) / (la * lb);
    return std::sqrt(std::max(0.0, (1 - std::sqrt(std::max(0.0, 1 - sine * sine))) / 2));
}

// Where a ring was cut, its vertex is the crossing of two chords, inside the true curves by up to
// the deviation across them, and so along them by up to the deviation over the sine of half
// their crossing angle. The vertex moves to the true crossing when that lies within this reach
// and within half of either neighbouring segment.
bool snapPoint(const Seg& in, const Seg& out, cs_POINTREC v, int32_t dev, cs_POINTREC& snapped)
{
    const Seg& arc = in.arc ? in : out;
    const Seg& other = in.arc ? out : in;
    DPt pts[2];
    int n = carrierCrossings(arc, other, v, pts);
    if (n == 0)
        return false;
    DPt x = length(pts[0].x - v.x, pts[0].y - v.y) <= length(pts[1].x - v.x, pts[1].y - v.y) ? pts[0] : pts[1];
    double moved = length(x.x - v.x, x.y - v.y);
    double reach = (2.0 * dev + 2.0) / std::max(halfCrossingSine(arc, other, x), 1e-3);
    double room = 0.5 * std::min(length(double(in.s.x) - v.x, double(in.s.y) - v.y),
                                 length(double(out.e.x) - v.x, double(out.e.y) - v.y));
    if (moved > reach || moved > room)
        return false;
    snapped = {int32_t(std::llround(x.x)), int32_t(std::llround(x.y))};
    return true;
}

void snapCuts(std::vector<Seg>& segs, int32_t dev)
{
    size_t n = segs.size();
    for (size_t i = 0; i < n && n > 1; ++i) {
        Seg& in = segs[i];
        Seg& out = segs[after(i, n)];
        cs_POINTREC v = in.e;
        bool cut = (in.arc && offCircle(in, v) > 1.0) || (out.arc && offCircle(out, v) > 1.0);
        cs_POINTREC snapped;
        if (cut && (in.arc || out.arc) && snapPoint(in, out, v, dev, snapped))
            in.e = out.s = snapped;
    }
}

// Tags of the points of a ring. Consecutive result vertices are mostly consecutive chord points
// of one arc, so the neighbour of the previous tag is tried first, and the edge between the two
// is then known: it runs along that arc from one chord point to the next (the general match
// below would find the same). Arc ends, which other arcs may share, always get the full look-up.
void tagRing(ArcIndex& arcs, const CPath& ring, std::vector<ArcTags>& tags, std::vector<EdgeArc>& edges)
{
    for (size_t i = 0; i < ring.size(); ++i) {
        ArcTags& t = tags[i];
        t.count = 0;
        if (i > 0 && tags[i - 1].count > 0) {
            auto [id, k] = tags[i - 1].tag[0];
            const ArcRecipe& a = arcs.at(id);
            for (int kk : {k + 1, k - 1})
                if (kk > 0 && kk < a.n && arcs.point(a, kk) == ring[i]) {
                    t.tag[t.count++] = {id, kk};
                    edges[i - 1] = {id, k, kk};
                    break;
                }
        }
        if (t.count == 0)
            arcs.find(ring[i], t);
    }
}

// Which arc, if any, each edge of a ring runs along.
void edgeArcs(ArcIndex& arcs, const CPath& ring, RestoreScratch& room)
{
    size_t m = ring.size();
    std::vector<EdgeArc>& edges = room.edges;
    edges.assign(m, EdgeArc{});
    if (arcs.empty())
        return;
    std::vector<ArcTags>& tags = room.tags;
    tags.resize(m);
    tagRing(arcs, ring, tags, edges);
    for (size_t i = 0; i < m; ++i)
        if (edges[i].id < 0)
            edges[i] = matchEdge(arcs, tags[i], tags[after(i, m)], ring[i], ring[after(i, m)], room.near);
}

} // namespace

// The segments of a result ring: runs of chord points of one arc become that arc again.
void restoreRing(ArcIndex& arcs, int32_t dev, const CPath& ring, std::vector<Seg>& out, RestoreScratch& room)
{
    size_t m = ring.size();
    edgeArcs(arcs, ring, room);
    std::vector<EdgeArc>& edges = room.edges;
    size_t start = m;
    for (size_t i = 0; i < m && start == m; ++i)
        if (!continues(edges[i == 0 ? m - 1 : i - 1], edges[i]))
            start = i;
    if (start == m) {
        start = 0;
        edges.assign(m, EdgeArc{});
    }
    size_t done = 0, i = start;
    while (done < m) {
        size_t last = i;
        ++done;
        if (edges[i].id >= 0)
            while (done < m && continues(edges[last], edges[after(last, m)])) {
                last = after(last, m);
                ++done;
            }
        size_t end = after(last, m);
        if (edges[i].id < 0) {
            if (!(ring[i] == ring[end]))
                out.push_back(Seg{toPt(ring[i]), toPt(ring[end]), {0, 0}, 0, false, false});
        } else {
            const ArcRecipe& a = arcs.at(edges[i].id);
            bool backwards = edges[i].k2 < edges[i].k1;
            out.push_back(Seg{toPt(ring[i]), toPt(ring[end]), a.centre, a.radius, true, a.cw != backwards});
        }
        i = end;
    }
    snapCuts(out, dev);
    joinArcs(out, room.joined);
}

namespace {

PEPathRec* exactPolygon(BoolCtx& ctx, const Shape& shape)
{
    std::vector<Seg>& segs = ctx.scratchA;
    segs.clear();
    sourceSegs(shape, segs);
    PEPathRec* p = newPolygonFromSegs(segs);
    if (p && chainArea2(segs) > 0)
        reversePath(*p);
    return p;
}

} // namespace

PEPathRec* straightChain(int32_t type, const CPath& ring, bool closed)
{
    auto* p = new (std::nothrow) PEPathRec(type);
    if (!p)
        return p;
    const size_t m = ring.size();
    size_t first = m, last = m, edges = 0;
    for (size_t i = 0; i < m; ++i)
        if (!(ring[i] == ring[after(i, m)])) {
            first = first == m ? i : first;
            last = i;
            ++edges;
        }
    if (edges == 0)
        return p;
    p->closed = closed;
    // A closed chain that ends where it starts begins with its closing edge's end.
    const bool folds = isClosed(*p) && ring[after(last, m)] == ring[first];
    std::vector<PEVertexRec>& v = p->v;
    v.reserve(folds ? edges : edges + 1);
    auto vertex = [&v](const CPt& q) {
        PEVertexRec r;
        r.x = int32_t(q.X);
        r.y = int32_t(q.Y);
        v.push_back(r);
    };
    vertex(folds ? ring[after(last, m)] : ring[first]);
    for (size_t i = first; i < (folds ? last : m); ++i)
        if (!(ring[i] == ring[after(i, m)]))
            vertex(ring[after(i, m)]);
    v.back().end = 1;
    return p;
}

PEPathRec* backwardChain(int32_t type, const CPath& ring)
{
    if (ring.size() < 2) // a lone point repeats itself: it is no chain, whichever way read
        return straightChain(type, ring, type != kPEPolygon);
    auto* p = new (std::nothrow) PEPathRec(type);
    if (!p)
        return p;
    p->closed = type != kPEPolygon;
    // Each vertex is made once, from its point (not made empty first and then written).
    std::vector<PEVertexRec>& v = p->v;
    v.reserve(ring.size());
    for (size_t i = ring.size(); i-- > 0;) {
        PEVertexRec& r = v.emplace_back();
        r.x = int32_t(ring[i].X);
        r.y = int32_t(ring[i].Y);
    }
    v.back().end = 1;
    return p;
}

namespace {

// The chain of a result ring: its arcs restored, or straight when there are none to restore.
PEPathRec* ringChain(BoolCtx& ctx, int32_t type, const CPath& ring, RestoreScratch& room)
{
    ArcIndex& arcs = ctx.arcIndex;
    if (arcs.empty())
        return straightChain(type, ring, type != kPEPolygon);
    std::vector<Seg>& segs = ctx.scratchA;
    segs.clear();
    restoreRing(arcs, ctx.dev, ring, segs, room);
    return type == kPEPolygon ? newPolygonFromSegs(segs) : newLineFromSegs(segs, true);
}

// The shape's paths are turned in place: the shape is spent once its polygon is made.
PEPathRec* restoredPolygon(BoolCtx& ctx, Shape& shape, RestoreScratch& room)
{
    ArcIndex& arcs = ctx.arcIndex;
    if (ctx.record)
        arcs.reset(shape.arcs);
    else
        arcs.clear();
    // Paths of known senses are all turned over: read backwards when they are chained straight.
    const bool backwards = shape.sensesKnown && arcs.empty();
    CPath& outer = shape.paths[0];
    if (!backwards)
        orientPath(outer, false);
    PEPathRec* p = backwards ? backwardChain(kPEPolygon, outer) : ringChain(ctx, kPEPolygon, outer, room);
    if (!p)
        return nullptr;
    for (size_t h = 1; h < shape.paths.size(); ++h) {
        CPath& hole = shape.paths[h];
        if (!backwards)
            orientPath(hole, true);
        PEPathRec* line = backwards ? backwardChain(kPELine, hole) : ringChain(ctx, kPELine, hole, room);
        if (!line)
            continue;
        if (!p->voids) {
            p->voids = new PEListRec();
            p->voids->holder = p;
        }
        appendMember(p->voids, line);
    }
    return p;
}

} // namespace

void treeToShapes(ClipperLib::PolyTree& tree, std::vector<Shape>& out)
{
    std::vector<ClipperLib::PolyNode*> outers(tree.Childs.begin(), tree.Childs.end());
    while (!outers.empty()) {
        ClipperLib::PolyNode* node = outers.back();
        outers.pop_back();
        if (node->Contour.size() < 3)
            continue;
        Shape shape;
        shape.clean = true;
        shape.paths.push_back(std::move(node->Contour));
        Box64 box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
        for (const CPt& p : shape.paths[0])
            box = {std::min<int64_t>(box.x0, p.X), std::min<int64_t>(box.y0, p.Y), std::max<int64_t>(box.x1, p.X),
                   std::max<int64_t>(box.y1, p.Y)};
        shape.box = box;
        for (ClipperLib::PolyNode* hole : node->Childs) {
            if (hole->Contour.size() >= 3)
                shape.paths.push_back(std::move(hole->Contour));
            outers.insert(outers.end(), hole->Childs.begin(), hole->Childs.end());
        }
        out.push_back(std::move(shape));
    }
}

void appendShapes(BoolCtx& ctx, std::vector<Shape>& shapes, PEListRec* list)
{
    RestoreScratch& room = ctx.restoreRoom;
    for (Shape& shape : shapes) {
        PEPathRec* p = shape.src ? exactPolygon(ctx, shape)
                                 : (shape.paths.empty() ? nullptr : restoredPolygon(ctx, shape, room));
        if (ctx.takeSources && p && shape.src && shape.src->type == kPEPolygon && shape.src->parent) {
            // The source takes the result's vertices into its own room (a simple source has no
            // voids) and moves over in its place.
            auto* src = const_cast<PEPathRec*>(static_cast<const PEPathRec*>(shape.src));
            src->v.assign(p->v.begin(), p->v.end());
            src->markEnd();
            src->closed = p->closed;
            delete src->voids;
            src->voids = nullptr;
            delete p;
            p = src;
            unlinkGeom(p);
        }
        shape.src = nullptr;
        if (p && p->v.size() >= 2)
            appendMember(list, p);
        else
            delete p;
    }
}

PEGeomRec* shapesToList(BoolCtx& ctx, std::vector<Shape>& shapes)
{
    auto* list = new PEListRec();
    appendShapes(ctx, shapes, list);
    if (list->count == 0) {
        delete list;
        return nullptr;
    }
    return list;
}

} // namespace kpe
