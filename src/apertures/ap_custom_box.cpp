// The box of a custom aperture's area from its items alone, where the items show it: the area the
// analysis module builds (discs, flat-ended lines as one panel a segment, polygons) is united by
// the polygon engine and cut into chords, and that outline's box is the aperture's extents. A
// simple straight outline keeps every vertex that reaches a side of the box, chords never reach
// past their disc, so a side that straight parts reach at least as far as any disc is the side of
// the merged outline too, unless the discs' own extreme points are all that reach it (the chords
// may pass inside those). A side that a disc alone reaches is settled where the merged outline
// keeps a known half of that disc (a lone disc, an obround's end): the half's chord count tells
// how far its chords reach. Clear items are allowed where a box round each of them keeps off
// every side, or where a side they reach is still reached by a vertex of straight parts that
// no clear item after it covers. Outlines read past the coordinate range are tested in 128 bits.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "apertures/ap_custom.h"
#include "apertures/ap_fab.h"
#include "apertures/ap_services.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/geom_ring_simple.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/vertex.h"

namespace {

using Ring = std::vector<GeomPoint>;

struct Disc {
    GeomPoint c;
    int32_t r;
};

struct Parts {
    std::vector<Ring> rings; // closed: the last point repeats the first
    std::vector<Disc> discs;
    std::vector<Box> clears; // a box round each clear item's area
    // The place in the item list of each ring's and each clear area's item: a clear item takes
    // away only from the items before it.
    std::vector<size_t> ringItems;
    std::vector<size_t> clearItems;
    size_t item = 0; // the item being taken
};

// In 128 bits: the running sum of a ring of range coordinates may pass 64 bits on its way.
bool hasArea(const Ring& ring)
{
    __int128 sum = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        sum += __int128{ring[i].x} * ring[i + 1].y - __int128{ring[i + 1].x} * ring[i].y;
    return sum != 0;
}

bool inRange(int32_t x, int32_t y) { return x >= -kGeomLimit && x <= kGeomLimit && y >= -kGeomLimit && y <= kGeomLimit; }

bool inRange(const Vertex* v) { return inRange(v->x, v->y); }

// Past the coordinate range the ring's test takes products that pass 64 bits: there the edges
// are swept in x, and the pairs whose boxes meet are tested in 128 bits; a ring whose edges'
// boxes meet in more pairs than this many times its edges is left to the merge.
constexpr size_t kWidePairsPerEdge = 64;

// Every turn of the ring is to the same side and its edges' direction goes round once: the ring
// is convex, so simple. The edges' x steps change sign twice in one round and 2k times in k
// (each turn is less than a half turn, so it passes at most one of the directions straight up
// or down). The chords of a disc or of a flash's arcs, in one pass without the sweep's sort.
bool turnsOnceOneWay(const Ring& ring)
{
    const size_t n = ring.size() - 1;
    int side = 0, first = 0, last = 0, changes = 0;
    for (size_t i = 0; i < n; ++i) {
        const GeomPoint a = ring[i], b = ring[i + 1], c = ring[(i + 2) % n];
        const int turn = Geom_TurnSign(a, b, c);
        if (turn == 0 || (side != 0 && turn != side))
            return false;
        side = turn;
        const int step = (b.x > a.x) - (b.x < a.x);
        if (step == 0)
            continue;
        if (first == 0)
            first = step;
        else if (step != last)
            ++changes;
        last = step;
    }
    return changes + (last != first) == 2;
}

// No two edges that are not neighbours meet, and no edge runs back along the one before it
// (a spike of no area, which the merge drops with the vertex at its tip).
bool wideRingIsSimple(const Ring& ring)
{
    if (turnsOnceOneWay(ring))
        return true;
    const size_t n = ring.size() - 1;
    struct Edge {
        int32_t x0, x1, y0, y1;
        size_t i;
    };
    std::vector<Edge> edges(n);
    for (size_t i = 0; i < n; ++i) {
        const GeomPoint a = ring[i], b = ring[i + 1], c = ring[(i + 2) % n];
        const __int128 along = __int128{int64_t{b.x} - a.x} * (int64_t{c.x} - b.x) +
                               __int128{int64_t{b.y} - a.y} * (int64_t{c.y} - b.y);
        if (Geom_TurnSign(a, b, c) == 0 && along < 0)
            return false;
        edges[i] = Edge{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), i};
    }
    // The edges in x order as one number each, the least x above and the edge below (a ring holds
    // fewer than 2^32 edges): sorting numbers is a fraction of sorting the records by a comparison.
    // Edges of one x come in the order of their places; the answer does not depend on that order.
    std::vector<uint64_t> byX(n);
    for (size_t i = 0; i < n; ++i)
        byX[i] = uint64_t{static_cast<uint32_t>(edges[i].x0) ^ 0x80000000u} << 32 | i;
    std::sort(byX.begin(), byX.end());
    const auto neighbours = [n](size_t i, size_t j) { return i + 1 == j || j + 1 == i || (i + j == n - 1 && (i == 0 || j == 0)); };
    size_t pairs = 0;
    std::vector<Edge> open;
    for (const uint64_t key : byX) {
        const Edge& e = edges[key & 0xffffffffu];
        open.erase(std::remove_if(open.begin(), open.end(), [&](const Edge& o) { return o.x1 < e.x0; }), open.end());
        for (const Edge& o : open) {
            if (o.y1 < e.y0 || e.y1 < o.y0 || neighbours(o.i, e.i))
                continue;
            if (++pairs > kWidePairsPerEdge * n)
                return false;
            if (Geom_SegmentsMeet(ring[o.i], ring[o.i + 1], ring[e.i], ring[e.i + 1]))
                return false;
        }
        open.push_back(e);
    }
    return true;
}

// The vertices with repeats dropped and the ring closed; false unless it is simple with area.
// A ring with a vertex beyond the coordinate range is taken only where `wide` allows it (the
// outline of a line's panel past the range is cut at its edge).
bool takeRing(const SList* vertices, Parts* parts, bool wide)
{
    Ring ring;
    bool far = false;
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
        far = far || !inRange(v);
        if (ring.empty() || ring.back().x != v->x || ring.back().y != v->y)
            ring.push_back(GeomPoint{v->x, v->y});
    }
    if (far && !wide)
        return false;
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        ring.pop_back();
    if (ring.size() < 3)
        return false;
    ring.push_back(ring.front());
    if (!hasArea(ring) || !(far ? wideRingIsSimple(ring) : Geom_RingIsSimple(ring)))
        return false;
    parts->rings.push_back(std::move(ring));
    parts->ringItems.push_back(parts->item);
    return true;
}

bool strictlyInside(const Box& inner, const Box& outer)
{
    return inner.xmin > outer.xmin && inner.xmax < outer.xmax && inner.ymin > outer.ymin && inner.ymax < outer.ymax;
}

// A polygon's outline; voids that keep off every side of its box take nothing from the box. A
// flat outline without voids adds no area (the merge drops it), so it adds nothing here either.
bool takePolygon(const Item* item, Parts* parts)
{
    if (Item_First(item->poly.voids) == nullptr && Vtx_AllInLine(item->poly.outline))
        return true;
    if (!takeRing(item->poly.outline, parts, true))
        return false;
    Box outer = kGeomEmptyBox;
    for (const GeomPoint& p : parts->rings.back())
        Geom_BoxAddPoint(&outer, p);
    for (const Item* hole = Item_First(item->poly.voids); hole; hole = hole->next)
        if (!strictlyInside(hole->box, outer))
            return false;
    return true;
}

// A flat-ended line: one panel a segment, as the area is built; a line of no width adds nothing,
// one that stays in one place is left to the merge (the engine may take it for a dot).
bool takeLine(const Item* item, Parts* parts)
{
    if (item->width <= 0)
        return true;
    if (item->fill & kFillRoundEnds)
        return false;
    bool panels = false;
    for (const Vertex* v = Vtx_First(item->line.vertices); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        if (v->x == n->x && v->y == n->y)
            continue;
        SList* outline = Geom_SegmentRectOutline(v->x, v->y, n->x, n->y, item->width);
        const bool taken = takeRing(outline, parts, false);
        Vtx_FreeList(outline, 1);
        if (!taken)
            return false;
        panels = true;
    }
    return panels;
}

// A clear item's area lies within its points' box grown by its width on every side (a line's
// ends, square or round, reach at most that far past its path, and a panel past the range is
// cut at its edge). A kind whose area its points do not bound is left to the merge.
bool takeClear(const Item* item, Parts* parts)
{
    Box box = kGeomEmptyBox;
    const SList* points = nullptr;
    int64_t grow = std::max<int32_t>(item->width, 0);
    switch (Item_GetKind(item)) {
    case kItemCircle:
        // A radius below 0 or a centre past the range is the merge's to judge.
        if (item->circle.radius < 0 || !inRange(item->circle.cx, item->circle.cy))
            return false;
        grow += item->circle.radius;
        Geom_BoxAddPoint(&box, GeomPoint{item->circle.cx, item->circle.cy});
        break;
    case kItemLine: points = item->line.vertices; break;
    case kItemPolygon: points = item->poly.outline; break;
    default: return false;
    }
    for (const Vertex* v = Vtx_First(points); v; v = Vtx_Next(v))
        Geom_BoxAddPoint(&box, GeomPoint{v->x, v->y});
    if (box.xmin > box.xmax || grow > kGeomLimit)
        return false;
    // Grown past 32 bits (points read past the range), a side is cut at the 32-bit end: every
    // point of the dark parts lies within 32 bits, so it is covered by the cut box as by the whole.
    const auto cut = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    parts->clears.push_back(Box{cut(int64_t{box.xmin} - grow), cut(int64_t{box.ymax} + grow),
                                cut(int64_t{box.xmax} + grow), cut(int64_t{box.ymin} - grow)});
    parts->clearItems.push_back(parts->item);
    return true;
}

bool takeItem(const Item* item, Parts* parts)
{
    if (item->fill & kFillClear)
        return takeClear(item, parts);
    switch (Item_GetKind(item)) {
    case kItemCircle:
        if (!(item->fill & kFillFilled) || item->width != 0 || item->circle.radius <= 0)
            return false;
        parts->discs.push_back(Disc{{item->circle.cx, item->circle.cy}, item->circle.radius});
        return true;
    case kItemLine:
        return takeLine(item, parts);
    case kItemPolygon:
        return takePolygon(item, parts);
    default:
        return false;
    }
}

// One side of the box: how far a point reaches towards it, and the disc's point that reaches
// furthest (in 64 bits: a disc may reach past the coordinate range).
struct Far {
    int64_t x, y;
};

struct Side {
    int64_t (*reach)(Far p);
    Far (*extreme)(const Disc& d);
};

const Side kSides[] = {
    {[](Far p) { return p.x; }, [](const Disc& d) { return Far{int64_t{d.c.x} + d.r, d.c.y}; }},
    {[](Far p) { return -p.x; }, [](const Disc& d) { return Far{int64_t{d.c.x} - d.r, d.c.y}; }},
    {[](Far p) { return p.y; }, [](const Disc& d) { return Far{d.c.x, int64_t{d.c.y} + d.r}; }},
    {[](Far p) { return -p.y; }, [](const Disc& d) { return Far{d.c.x, int64_t{d.c.y} - d.r}; }},
};

Far far(GeomPoint p) { return Far{p.x, p.y}; }

// How far past its centre a disc's chords reach towards a side, where the merged outline keeps
// a half circle of it that starts a quarter turn before its extreme point: the half is cut into
// n equal chords, so the extreme point is a chord point when n is even; when n is odd the two
// nearest chord points lie half a chord's angle either side of it. A reach too near a rounding
// boundary to be sure of is left to the merge.
bool halfChordReach(const Disc& d, int32_t deviation, int64_t* reach)
{
    constexpr double kPi = 3.141592653589793;
    const int32_t n = Ap_Services().arcChordCount(d.r, kPi, deviation);
    if (n < 2)
        return false;
    if (n % 2 == 0) {
        *reach = d.r;
        return true;
    }
    const double x = d.r * std::cos(kPi / (2.0 * n));
    if (std::fabs(x - std::floor(x) - 0.5) < 1e-3)
        return false;
    *reach = static_cast<int64_t>(std::floor(x + 0.5));
    return true;
}

// Coordinates of a point seen from a side (alongX: the left or right one): how far it reaches
// towards it, and where along it.
struct Seen {
    int64_t reach, across;
};

Seen seen(const Side& side, bool alongX, Far p) { return Seen{side.reach(p), alongX ? p.y : p.x}; }

// A lone disc is given back whole and cut from its left end in two halves along its horizontal
// diameter: the ends of that diameter are chord points, the top and the bottom are a half's
// middle. A clear area that keeps inside the chords (the deviation and a unit for rounding
// within the circle) leaves the outer outline as it is.
bool loneDiscReach(const Parts& parts, bool alongX, int32_t deviation, int64_t* reach)
{
    if (!parts.rings.empty() || parts.discs.size() != 1)
        return false;
    const Disc& d = parts.discs.front();
    const int64_t inner = int64_t{d.r} - deviation - 2;
    if (inner <= 0)
        return false;
    for (const Box& clear : parts.clears)
        for (Far p : {Far{clear.xmin, clear.ymin}, Far{clear.xmin, clear.ymax}, Far{clear.xmax, clear.ymin},
                      Far{clear.xmax, clear.ymax}}) {
            const int64_t dx = p.x - d.c.x, dy = p.y - d.c.y;
            if (__int128{dx} * dx + __int128{dy} * dy >= __int128{inner} * inner)
                return false;
        }
    if (alongX) {
        *reach = d.r;
        return true;
    }
    return halfChordReach(d, deviation, reach);
}

// A disc at the end of a rectangle whose side towards the disc is its diameter (an obround's
// end): the merged outline keeps the outer half of the disc, from one end of that diameter to
// the other. Every other dark part keeps behind the diameter and within the rectangle's breadth,
// and every clear one inside the rectangle, so nothing else meets that half or its ends.
bool endDiscReach(const Parts& parts, const Side& side, bool alongX, const Disc& d, int32_t deviation,
                  int64_t* reach)
{
    const Seen c = seen(side, alongX, Far{d.c.x, d.c.y});
    const Ring* end = nullptr;
    for (const Ring& ring : parts.rings) {
        if (ring.size() != 5)
            continue;
        int front[2] = {0, 0}, back[2] = {0, 0};
        int64_t behind = INT64_MIN;
        bool fits = true;
        for (size_t i = 0; i < 4 && fits; ++i) {
            const Seen p = seen(side, alongX, far(ring[i]));
            const int k = p.across == c.across - d.r ? 0 : p.across == c.across + d.r ? 1 : -1;
            if (k < 0)
                fits = false;
            else if (p.reach == c.reach)
                ++front[k];
            else if (p.reach < c.reach && (behind == INT64_MIN || behind == p.reach))
                behind = p.reach, ++back[k];
            else
                fits = false;
        }
        if (fits && front[0] == 1 && front[1] == 1 && back[0] == 1 && back[1] == 1) {
            end = &ring;
            break;
        }
    }
    if (!end)
        return false;
    const auto behindAndWithin = [&](Seen p) {
        return p.reach < c.reach && p.across >= c.across - d.r && p.across <= c.across + d.r;
    };
    for (const Ring& ring : parts.rings)
        if (&ring != end)
            for (const GeomPoint& p : ring)
                if (!behindAndWithin(seen(side, alongX, far(p))))
                    return false;
    for (const Disc& other : parts.discs) {
        const Seen o = seen(side, alongX, Far{other.c.x, other.c.y});
        if (&other != &d && !(behindAndWithin(Seen{o.reach + other.r, o.across - other.r}) &&
                              behindAndWithin(Seen{o.reach + other.r, o.across + other.r})))
            return false;
    }
    Box rect = kGeomEmptyBox;
    for (size_t i = 0; i < 4; ++i)
        Geom_BoxAddPoint(&rect, (*end)[i]);
    for (const Box& clear : parts.clears)
        if (!strictlyInside(clear, rect))
            return false;
    int64_t past = 0;
    if (!halfChordReach(d, deviation, &past))
        return false;
    *reach = c.reach + past;
    return true;
}

// How far the merged outline reaches towards a side, where the items show it: straight parts
// that reach it, where a disc reaches it as far, by an edge along it or by a vertex that is no
// disc's extreme point; or a disc alone reaching furthest whose chords there are known.
bool settles(const Parts& parts, const Side& side, bool alongX, int32_t deviation, int64_t* reach)
{
    int64_t straight = INT64_MIN, disc = INT64_MIN;
    for (const Ring& ring : parts.rings)
        for (const GeomPoint& p : ring)
            straight = std::max(straight, side.reach(far(p)));
    const Disc* furthest = nullptr;
    int furthestCount = 0;
    for (const Disc& d : parts.discs) {
        const int64_t e = side.reach(side.extreme(d));
        if (e > disc)
            disc = e, furthest = &d, furthestCount = 0;
        furthestCount += e == disc;
    }
    *reach = straight;
    if (straight > disc)
        return true;
    if (straight < disc) {
        if (furthestCount != 1)
            return false;
        int64_t past = 0;
        if (loneDiscReach(parts, alongX, deviation, &past)) {
            *reach = side.reach(Far{furthest->c.x, furthest->c.y}) + past;
            return true;
        }
        return endDiscReach(parts, side, alongX, *furthest, deviation, reach);
    }
    const auto discPoint = [&](GeomPoint p) {
        return std::any_of(parts.discs.begin(), parts.discs.end(), [&](const Disc& d) {
            const Far e = side.extreme(d);
            return e.x == p.x && e.y == p.y;
        });
    };
    for (const Ring& ring : parts.rings)
        for (size_t i = 0; i + 1 < ring.size(); ++i)
            if (side.reach(far(ring[i])) == straight &&
                (side.reach(far(ring[i + 1])) == straight || !discPoint(ring[i])))
                return true;
    return false;
}

// How far a clear area's box reaches towards a side.
int64_t clearReach(const Side& side, const Box& clear)
{
    return std::max(side.reach(Far{clear.xmin, clear.ymin}), side.reach(Far{clear.xmax, clear.ymax}));
}

// Where clear areas reach a side of the box, the side stands when straight parts reach it
// further than any disc by a vertex that no clear area after the vertex's item covers: the dark
// area round that vertex is left whole, so the merged outline reaches the side there. (A
// clear's area lies within its box, the box is the dark parts', and no clear item takes from
// the items after it.)
bool sideStands(const Parts& parts, const Side& side, int64_t reach)
{
    for (const Disc& d : parts.discs)
        if (side.reach(side.extreme(d)) >= reach)
            return false;
    const auto covers = [](const Box& c, GeomPoint p) {
        return p.x >= c.xmin && p.x <= c.xmax && p.y >= c.ymin && p.y <= c.ymax;
    };
    for (size_t r = 0; r < parts.rings.size(); ++r)
        for (const GeomPoint& p : parts.rings[r]) {
            if (side.reach(far(p)) != reach)
                continue;
            bool covered = false;
            for (size_t c = 0; c < parts.clears.size() && !covered; ++c)
                covered = parts.clearItems[c] > parts.ringItems[r] && covers(parts.clears[c], p);
            if (!covered)
                return true;
        }
    return false;
}

} // namespace

bool Ap_CustomAreaBox(const SList* items, Box* out)
{
    Parts parts;
    for (const Item* item = Item_First(items); item; item = item->next, ++parts.item)
        if (!takeItem(item, &parts))
            return false;
    if (parts.rings.empty() && parts.discs.empty())
        return false;
    const int32_t deviation = ApFab_ArcDeviation();
    // Straight outlines past the coordinate range (read from a file as it stands) keep their
    // vertices through the merge; a disc's chords are the merge's to judge there.
    const int64_t limit = parts.discs.empty() ? INT32_MAX : kGeomLimit;
    int64_t reach[4] = {};
    for (int k = 0; k < 4; ++k)
        if (!settles(parts, kSides[k], k < 2, deviation, &reach[k]) || reach[k] > limit || reach[k] < -limit)
            return false;
    // Within 32 bits: each reach lies within the limit.
    const Box box = {static_cast<int32_t>(-reach[1]), static_cast<int32_t>(reach[2]), static_cast<int32_t>(reach[0]),
                     static_cast<int32_t>(-reach[3])};
    // A clear area that keeps off every side of the box (a pad's hole) takes none of the points
    // that reach the sides, whichever items it clears: the merged outline has the same box.
    for (int k = 0; k < 4; ++k) {
        const bool reached = std::any_of(parts.clears.begin(), parts.clears.end(),
                                         [&](const Box& clear) { return clearReach(kSides[k], clear) >= reach[k]; });
        if (reached && !sideStands(parts, kSides[k], reach[k]))
            return false;
    }
    *out = box;
    return true;
}
