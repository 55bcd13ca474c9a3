// Outline offset and cut-line splitting.
//
// Glossary
//   left normal  of a direction (dx, dy): (-dy, dx) / length; the offset side
//   cut line     two coincident (within the tolerance) vertical or horizontal edges of one
//                boundary running in opposite directions: the pen went into a hole and back
//   partner      the nodes where a cut line's two edges are separated: exchanging their
//                successors cuts the ring in two
#include "polygons/poly_outline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/app_workspace.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"

namespace {

struct Vec {
    double x, y;
};

// Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. NaN gives 0 and values beyond the 32-bit range
// stop at its ends, since converting either directly is undefined.
int32_t truncTo32(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(v, double(INT32_MIN), double(INT32_MAX))));
}

// A step of (3, 4) gives (-0.8, 0.6). Coincident points have no direction and give the zero
// vector, which avoids a division by zero.
Vec leftNormal(GeomPoint a, GeomPoint b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::hypot(dx, dy);
    return len > 0 ? Vec{-dy / len, dx / len} : Vec{0, 0};
}

// The meeting point of the lines through p + t (q - p) and r + s (u - r); false when parallel.
bool meet(Vec p, Vec q, Vec r, Vec u, Vec* out)
{
    const double d1x = q.x - p.x, d1y = q.y - p.y, d2x = u.x - r.x, d2y = u.y - r.y;
    const double det = d1x * d2y - d1y * d2x;
    if (std::fabs(det) < 0.0001)
        return false;
    // The check on det keeps this divisor away from zero. t is not limited to 0..1, so the lines
    // may meet beyond the given segments.
    const double t = ((r.x - p.x) * d2y - (r.y - p.y) * d2x) / det;
    *out = {p.x + t * d1x, p.y + t * d1y};
    return true;
}

// Replaces the corner at b by chords of a circle of radius d, from the end of the incoming offset
// edge (q1) to the start of the outgoing one (q2). The angle steps down from a0, so the arc runs
// clockwise.
void roundedCorner(GeomPoint b, Vec n1, Vec n2, double d, double sector, SList* out)
{
    const Vec p1{b.x + d * n1.x, b.y + d * n1.y}, p2{b.x + d * n2.x, b.y + d * n2.y};
    const GeomPoint q1{truncTo32(p1.x), truncTo32(p1.y)}, q2{truncTo32(p2.x), truncTo32(p2.y)};
    const double phi = Geom_AngleAtVertexV(q2, b, q1);
    // The chord count in hundredths of a degree: ceil(phi / s).
    int64_t n = 1;
    // With sector 10 and phi 95, s is 1000 and f is 9500, so n = 10499 / 1000 = 10 chords: nine
    // points between q1 and q2, the last chord taking the remaining 5 degrees. A sector under 0.01
    // could make s zero, so n stays 1, a single straight chord.
    if (sector >= 0.01) {
        const int64_t s = static_cast<int64_t>(std::trunc(sector * 100)), f = static_cast<int64_t>(std::trunc(phi * 100));
        n = std::max<int64_t>(1, (s + f - 1) / s);
    }
    Vtx_Append(out, q1.x, q1.y, 0);
    const double a0 = std::atan2(p1.y - b.y, p1.x - b.x);
    for (int64_t k = 1; k < n; ++k) {
        const double a = a0 - k * sector * M_PI / 180.0;
        Vtx_Append(out, truncTo32(b.x + std::cos(a) * d), truncTo32(b.y + std::sin(a) * d), 0);
    }
    Vtx_Append(out, q2.x, q2.y, 0);
}

} // namespace

// Shifts the edges by distance along their left normals and joins neighbours at the corners. An
// open input list is closed in place, so the caller's list can gain a vertex. With 0 returned,
// *out (if given) is null; with 1 it holds a new list for the caller.
int Outline_Offset(Workspace* w, SList* list, SList** out, double distance, int)
{
    if (!out)
        return 0;
    *out = nullptr;
    if (!list || list->count < 3)
        return 0;
    const GeomPoint first = Vtx_GetPoint(Vtx_First(list)), last = Vtx_GetPoint(Vtx_Last(list));
    if (first.x != last.x || first.y != last.y)
        Vtx_Append(list, first.x, first.y, 0);
    std::vector<GeomPoint> p;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        p.push_back(Vtx_GetPoint(v));
    p.pop_back(); // the closing vertex counts once
    const size_t n = p.size();
    if (n < 3)
        return 0;
    const double sector = w && w->settings ? w->settings->sectorAngle : 0.0;
    SList* result = Node_NewList();
    if (!result)
        return 0;
    for (size_t i = 0; i < n; ++i) {
        const GeomPoint a = p[(i + n - 1) % n], b = p[i], d = p[(i + 1) % n];
        const double turn = (double(b.y) - a.y) * (double(d.x) - b.x) - (double(d.y) - b.y) * (double(b.x) - a.x);
        // A vertex within a straight run adds no point, as the offset edges on both sides of it
        // share one line.
        if (std::fabs(turn) < 0.0001)
            continue;
        const Vec n1 = leftNormal(a, b), n2 = leftNormal(b, d);
        if (Geom_AngleAtVertexV(a, b, d) >= 180.0) {
            Vec corner{};
            const Vec s1{a.x + distance * n1.x, a.y + distance * n1.y}, e1{b.x + distance * n1.x, b.y + distance * n1.y};
            const Vec s2{b.x + distance * n2.x, b.y + distance * n2.y}, e2{d.x + distance * n2.x, d.y + distance * n2.y};
            // For a = (0, 0), b = (10, 0), d = (10, 10) and distance 2, the shifted edges lie on y
            // = 2 and x = 8 and the corner is (8, 2).
            if (meet(s1, e1, s2, e2, &corner))
                Vtx_Append(result, truncTo32(corner.x), truncTo32(corner.y), 0);
        } else {
            roundedCorner(b, n1, n2, distance, sector, result);
        }
    }
    if (Vertex* v = Vtx_First(result))
        Vtx_Append(result, v->x, v->y, 1);
    *out = result;
    return 1;
}

namespace {

// Rings are chains of indexes into one shared vector, so cutting a ring only changes next values.
// partner is -1 while no cut is pending at the node.
struct Node {
    int32_t x, y;
    int next;
    int partner = -1;
};

struct Ring {
    // Any node of the ring will do here; parent is an index into the ring vector, or -1 for an
    // outer ring.
    int entry;
    int parent;
    Item* item = nullptr;
    bool dropped = false;
};

struct Splitter {
    std::vector<Node> nodes;
    double tolerance;

    // The push may move the vector, so references to nodes held by a caller are invalid
    // afterwards; indexes stay good.
    int insertAfter(int at, int32_t x, int32_t y)
    {
        nodes.push_back({x, y, nodes[at].next});
        nodes[at].next = int(nodes.size()) - 1;
        return nodes[at].next;
    }

    // The node of the point on the edge from `at`: the start itself, or a new node after the
    // nodes already inserted before it.
    int placeOnEdge(int at, int end, int32_t x, int32_t y, bool vertical)
    {
        int cur = at;
        auto key = [&](int k) { return vertical ? nodes[k].y : nodes[k].x; };
        const int32_t want = vertical ? y : x;
        const bool rising = key(end) > key(at);
        while (nodes[cur].next != end && (rising ? key(nodes[cur].next) <= want : key(nodes[cur].next) >= want))
            cur = nodes[cur].next;
        if (nodes[cur].x == x && nodes[cur].y == y)
            return cur;
        if (nodes[end].x == x && nodes[end].y == y)
            return end;
        return insertAfter(cur, x, y);
    }

    // Edges (0, 0) to (0, 100) and (0, 80) to (0, 20) overlap from lo = 20 to hi = 80. The first
    // gains nodes at 20 and 80, while the second already has them as its ends. Partners are the
    // first edge's (0, 20) and the second's (0, 80), the nodes where each edge enters the overlap.
    bool tryPair(int n, int m)
    {
        Node &a0 = nodes[n], &a1 = nodes[a0.next], &b0 = nodes[m], &b1 = nodes[b0.next];
        const bool vertical = a0.x == a1.x;
        if (vertical ? b0.x != b1.x : b0.y != b1.y)
            return false;
        if (std::fabs(vertical ? double(a0.x) - b0.x : double(a0.y) - b0.y) > tolerance)
            return false;
        const int32_t aFrom = vertical ? a0.y : a0.x, aTo = vertical ? a1.y : a1.x;
        const int32_t bFrom = vertical ? b0.y : b0.x, bTo = vertical ? b1.y : b1.x;
        if ((aTo > aFrom) == (bTo > bFrom))
            return false; // same direction: no cut line
        const int32_t lo = std::max(std::min(aFrom, aTo), std::min(bFrom, bTo));
        const int32_t hi = std::min(std::max(aFrom, aTo), std::max(bFrom, bTo));
        if (hi <= lo)
            return false;
        // Points for both edges take the first edge's coordinate, even where the second lies off
        // it within the tolerance.
        const int32_t line = vertical ? a0.x : a0.y;
        auto at = [&](int32_t v) { return vertical ? GeomPoint{line, v} : GeomPoint{v, line}; };
        // The overlap's ends in each edge's own order; its first node on either edge is the partner.
        const bool aRising = aTo > aFrom;
        const GeomPoint aFirst = at(aRising ? lo : hi), aSecond = at(aRising ? hi : lo);
        // Read out now, because the insertions below can move the vector and leave a0 to b1
        // dangling.
        const int aEnd = a0.next, bEnd = b0.next;
        const int pa = placeOnEdge(n, aEnd, aFirst.x, aFirst.y, vertical);
        placeOnEdge(pa, aEnd, aSecond.x, aSecond.y, vertical);
        const int pb = placeOnEdge(m, bEnd, aSecond.x, aSecond.y, vertical);
        placeOnEdge(pb, bEnd, aFirst.x, aFirst.y, vertical);
        nodes[pa].partner = pb;
        nodes[pb].partner = pa;
        return true;
    }

    // Exactly one coordinate may differ, which rules out slanted edges and those of zero length.
    bool axisEdge(int k) const
    {
        const Node &a = nodes[k], &b = nodes[a.next];
        return (a.x == b.x) != (a.y == b.y);
    }

    bool findPairs(int entry)
    {
        bool any = false;
        int n = entry;
        do {
            if (nodes[n].partner < 0 && axisEdge(n)) {
                // Starts past the following edge, and the check below skips the preceding one,
                // since both share an end with this edge.
                for (int m = nodes[nodes[n].next].next; m != n; m = nodes[m].next) {
                    if (nodes[m].next == n || nodes[m].partner >= 0 || !axisEdge(m))
                        continue;
                    if (tryPair(n, m)) {
                        any = true;
                        break;
                    }
                }
            }
            // The nodes of a found pair are now in the chain ahead, so the walk also tests any
            // part of the edge left after the overlap.
            n = nodes[n].next;
        } while (n != entry);
        return any;
    }

    std::vector<int> members(int entry) const
    {
        std::vector<int> out;
        int k = entry;
        do {
            out.push_back(k);
            k = nodes[k].next;
        } while (k != entry && out.size() <= nodes.size());
        return out;
    }

    SList* closedList(int entry) const
    {
        SList* list = Node_NewList();
        for (int k : members(entry))
            Vtx_Append(list, nodes[k].x, nodes[k].y, 0);
        if (Vertex* v = Vtx_First(list))
            Vtx_Append(list, v->x, v->y, 1);
        return list;
    }
};

// Splits ring r at its partnered nodes; new rings go to the work list.
void splitRing(Splitter& s, std::vector<Ring>& rings, size_t r, std::vector<size_t>& work)
{
    for (;;) {
        int u = -1;
        for (int k : s.members(rings[r].entry))
            if (s.nodes[k].partner >= 0) {
                u = k;
                break;
            }
        if (u < 0)
            return;
        const int p = s.nodes[u].partner;
        // The chain runs from entry through u and p back to entry. After the exchange u leads to
        // what followed p, and p to what followed u: ring r keeps the entry side, and the nodes
        // after u up to p form the new ring.
        std::swap(s.nodes[u].next, s.nodes[p].next);
        s.nodes[u].partner = s.nodes[p].partner = -1;
        rings[r].entry = u;
        std::vector<char> inNew(s.nodes.size(), 0);
        for (int k : s.members(p))
            inNew[k] = 1;
        // A pair with one node in each ring is given up, because exchanging successors across two
        // separate rings would join them again.
        for (size_t k = 0; k < s.nodes.size(); ++k)
            if (int q = s.nodes[k].partner; q >= 0 && inNew[k] != inNew[q])
                s.nodes[k].partner = s.nodes[q].partner = -1;
        SList* old = s.closedList(u);
        const bool inside = old->count >= 4 && PolyEng_IsPointInside(s.nodes[p].x, s.nodes[p].y, old);
        Vtx_FreeList(old, 1);
        // A new ring outside the old one shares its parent. Inside an outer ring it becomes a void
        // of r, and inside a void an outer ring again, so voids never nest.
        const int parent = !inside ? rings[r].parent : rings[r].parent < 0 ? int(r) : -1;
        rings.push_back({p, parent});
        work.push_back(rings.size() - 1);
    }
}

} // namespace

// Works on a copy of the boundary and leaves list unchanged. The result counts the outer polygons
// created, not the voids.
int Region_SplitCutLines(Workspace* w, const DrawAttr* attr, const SList* list, SList* items, double tolerance,
                         int enter)
{
    if (!attr || !list || !items || list->count < 3)
        return 0;
    Splitter s;
    s.tolerance = tolerance;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        const bool closing = !Vtx_Next(v) && v->x == Vtx_First(list)->x && v->y == Vtx_First(list)->y;
        if (!closing)
            s.nodes.push_back({v->x, v->y, 0});
    }
    const int n = int(s.nodes.size());
    if (n < 3)
        return 0;
    int entry = 0;
    for (int i = 0; i < n; ++i) {
        s.nodes[i].next = (i + 1) % n;
        // Picks the leftmost node, and among equals the one with the smallest y. Ring 0 keeps this
        // node through its splits.
        if (s.nodes[i].x < s.nodes[entry].x || (s.nodes[i].x == s.nodes[entry].x && s.nodes[i].y < s.nodes[entry].y))
            entry = i;
    }
    std::vector<Ring> rings{{entry, -1}};
    std::vector<size_t> order;
    if (s.findPairs(entry)) {
        std::vector<size_t> work{0};
        // splitRing appends to work during the loop, hence the index. A ring's parent is queued
        // before it, so the parent's item is settled before its voids come up below.
        for (size_t next = 0; next < work.size(); ++next) {
            splitRing(s, rings, work[next], work);
            order.push_back(work[next]);
        }
    } else {
        order.push_back(0);
    }
    int outer = 0;
    for (size_t r : order) {
        Ring& ring = rings[r];
        SList* closed = s.closedList(ring.entry);
        // A ring run out and back along one line encloses nothing: no polygon or void of it.
        if (closed->count <= 3 || Vtx_AllInLine(closed) ||
            (ring.parent >= 0 && (rings[ring.parent].dropped || !rings[ring.parent].item))) {
            // A count of 3 is two nodes and the closing vertex. A ring whose parent was dropped
            // goes too, having no polygon to hold it.
            Vtx_FreeList(closed, 1);
            ring.dropped = true;
            continue;
        }
        if (ring.parent < 0) {
            ring.item = Item_CreatePolygon(w, items, closed, attr, 1, kPolyPlain, nullptr, enter);
            outer += ring.item ? 1 : 0;
        } else {
            ring.item = PolyEng_AddPolygonFromVertices(w, rings[ring.parent].item->poly.voids, closed, attr, -1, 0);
        }
        ring.dropped = !ring.item;
    }
    return outer;
}
