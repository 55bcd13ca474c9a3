/*
 * Builds, measures and tests polygon outlines held as vertex lists, and turns them into polygon
 * items. The measuring code copies a list into an array and walks consecutive pairs without adding
 * a closing edge, so a ring must repeat its first point at the end. The item builders share one
 * path: an optional simplicity test, cleanup, winding correction, then creation with or without
 * undo; they take over the vertex list and free it when they refuse it. Merging goes through the
 * external polygon library: items become geometries, their union is computed, and the result
 * replaces the polygons in the item list.
 */
#include "polyengine/poly_build.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/app_workspace.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"

namespace {

std::vector<GeomPoint> pointsOf(const SList* list)
{
    std::vector<GeomPoint> p;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        p.push_back(Vtx_GetPoint(v));
    return p;
}

// Twice the signed area of triangle a, b, c: positive when c lies left of the direction a to b
// with y upwards, zero when the three are collinear. The differences are widened to 64 bits before
// multiplying.
int64_t cross(GeomPoint a, GeomPoint b, GeomPoint c)
{
    return (int64_t{b.x} - a.x) * (int64_t{c.y} - a.y) - (int64_t{b.y} - a.y) * (int64_t{c.x} - a.x);
}

int sign(int64_t v) { return (v > 0) - (v < 0); }

// A proper crossing (each edge's ends strictly on both sides of the other) or a collinear
// overlap longer than a point. Ends that merely meet are no crossing.
bool edgesCross(GeomPoint a, GeomPoint b, GeomPoint c, GeomPoint d)
{
    const int s1 = sign(cross(a, b, c)), s2 = sign(cross(a, b, d)), s3 = sign(cross(c, d, a)), s4 = sign(cross(c, d, b));
    // An end lying on the other edge makes one sign zero and so the product zero, which is why a
    // T-shaped touch is not a crossing.
    if (s1 * s2 < 0 && s3 * s4 < 0)
        return true;
    if (s1 != 0 || s2 != 0)
        return false;
    // Collinear: the overlap along the longer axis.
    const bool useX = std::abs(int64_t{b.x} - a.x) >= std::abs(int64_t{b.y} - a.y);
    auto lo = [&](GeomPoint p, GeomPoint q) { return useX ? std::min(p.x, q.x) : std::min(p.y, q.y); };
    auto hi = [&](GeomPoint p, GeomPoint q) { return useX ? std::max(p.x, q.x) : std::max(p.y, q.y); };
    // Strictly greater, so that spans 0..10 and 10..20 (10 > 10) only meet, while 0..10 and 5..20
    // (10 > 5) overlap. An edge of zero length can never pass this test.
    return std::min(hi(a, b), hi(c, d)) > std::max(lo(a, b), lo(c, d));
}

constexpr int kChunk = 45; // vertices of one chunk: edges are compared only where chunk boxes meet

// Edges of a ring whose last point repeats the first: edge i runs from p[i] to p[i + 1].
bool findCrossing(const std::vector<GeomPoint>& p)
{
    // Needs at least two points, or the subtraction wraps; PolyEng_IsSimple refuses fewer than
    // three before calling.
    const size_t edges = p.size() - 1;
    const bool closed = p.front().x == p.back().x && p.front().y == p.back().y;
    std::vector<Box> chunkBox;
    // Groups the edges into runs with one bounding box each, so that far-apart parts of a large
    // ring are dismissed by one box test. With 100 edges the runs are 0..44, 45..89 and 90..99.
    for (size_t first = 0; first < edges; first += kChunk) {
        Box b = Geom_MakeBox(p[first], p[first + 1]);
        for (size_t i = first; i < std::min(edges, first + kChunk); ++i)
        {
            const Box e = Geom_MakeBox(p[i], p[i + 1]);
            Geom_BoxUnion(&b, &e);
        }
        chunkBox.push_back(b);
    }
    // Consecutive edges share an end, as do the last and first edges of a closed ring. They are
    // skipped because one folding straight back over the other would otherwise count as a
    // collinear overlap.
    auto neighbours = [&](size_t i, size_t j) { return j == i + 1 || (closed && i == 0 && j == edges - 1); };
    for (size_t ci = 0; ci < chunkBox.size(); ++ci)
        for (size_t cj = ci; cj < chunkBox.size(); ++cj) {
            if (!Geom_BoxesOverlap(chunkBox[ci], chunkBox[cj]))
                continue;
            for (size_t i = ci * kChunk; i < std::min(edges, (ci + 1) * kChunk); ++i) {
                const Box bi = Geom_MakeBox(p[i], p[i + 1]);
                if (!Geom_BoxesOverlap(bi, chunkBox[cj]))
                    continue;
                // Starting after i compares each pair once, also when both edges lie in the same
                // chunk.
                for (size_t j = std::max(i + 1, cj * kChunk); j < std::min(edges, (cj + 1) * kChunk); ++j)
                    if (!neighbours(i, j) && Geom_BoxesOverlap(bi, Geom_MakeBox(p[j], p[j + 1])) &&
                        edgesCross(p[i], p[i + 1], p[j], p[j + 1]))
                        return true;
            }
        }
    return false;
}

} // namespace

// The shoelace sum, positive for a counterclockwise ring with y upwards. It is summed in 128-bit
// integers, so large coordinates lose no precision before the final conversion to double.
double PolyEng_SignedArea(const SList* list)
{
    const std::vector<GeomPoint> p = pointsOf(list);
    __int128 sum = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        sum += __int128{p[i].x} * p[i + 1].y - __int128{p[i + 1].x} * p[i].y;
    return static_cast<double>(sum) / 2.0;
}

// Gives 1 for clockwise and -1 for counterclockwise with y upwards, the opposite sign to the area;
// an area of at most 1 either way gives 0. The ring (0,0), (10,0), (10,10), (0,0) has area 50 and
// gives -1.
int PolyEng_GetOrientation(const SList* list)
{
    const double a = PolyEng_SignedArea(list);
    return a > 1 ? -1 : a < -1 ? 1 : 0;
}

// The sign convention is the reverse of PolyEng_GetOrientation: the corners (0,0), (10,0), (10,10)
// give an area of 50 and the answer 1.
int PolyEng_TriangleOrientation(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    const double a = ((double(x1) - x3) * (double(y2) - y3) - (double(x2) - x3) * (double(y1) - y3)) / 2.0;
    return a > 1e-6 ? 1 : a < -1e-6 ? -1 : 0;
}

SList* PolyEng_ReverseVertices(SList* list) { return Vtx_Reverse(list); }

// Sums the trapezoids between each edge and a base line below the ring, scaled by 1e-6; edges
// running right add and edges running left subtract, so a clockwise ring is positive with y
// upwards. A clockwise square of side 1000 with its bottom at y 0 gives 11 for the top edge minus
// 10 for the bottom edge, that is 1.
double PolyEng_TrapezoidArea(const SList* list)
{
    const std::vector<GeomPoint> p = pointsOf(list);
    if (p.empty())
        return 0;
    int32_t low = p[0].y;
    for (const GeomPoint& q : p)
        low = std::min(low, q.y);
    // The base cancels out for a closed ring, because its rightward and leftward widths are equal.
    const double base = double(low) - 10000.0;
    double area = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const double w = std::fabs(double(p[i + 1].x) - p[i].x), h = std::fabs(double(p[i + 1].y) - p[i].y);
        if (w <= 0)
            continue;
        const double term = (w * (std::min(p[i].y, p[i + 1].y) - base) + w * h / 2.0) * 1e-6;
        area += p[i + 1].x < p[i].x ? -term : term;
    }
    return area;
}

// Outline area less the areas of the polygon voids, in the scaled units of PolyEng_TrapezoidArea.
// Absolute values make the result independent of how each ring is wound.
double PolyEng_NetArea(const Item* polygon)
{
    if (!polygon || Item_GetKind(polygon) != kItemPolygon)
        return 0;
    double area = std::fabs(PolyEng_TrapezoidArea(polygon->poly.outline));
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        if (Item_GetKind(v) == kItemPolygon)
            area -= std::fabs(PolyEng_TrapezoidArea(v->poly.outline));
    return area;
}

// Returns -1 on the boundary, 1 inside and 0 outside, by counting the crossings to the left of the
// point and taking their parity.
int PolyEng_PointLocation(int32_t x, int32_t y, const SList* list)
{
    const std::vector<GeomPoint> p = pointsOf(list);
    const size_t n = p.size();
    // Three entries or fewer cannot enclose an area once one is the closing point, so only the
    // boundary can be hit.
    if (n <= 3) {
        for (size_t i = 0; i + 1 < n; ++i)
            if (Geom_PointOnSegment(x, y, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y))
                return -1;
        return 0;
    }
    int count = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const GeomPoint a = p[i], b = p[i + 1];
        if ((a.y > y && b.y > y) || (a.y < y && b.y < y))
            continue;
        if (a.y == y && b.y == y) {
            if (std::min(a.x, b.x) <= x && x <= std::max(a.x, b.x))
                return -1;
            continue;
        }
        if (a.y == y)
            continue; // handled where an edge ends at this y
        // A vertex level with the point would be counted by both its edges, so it is handled once,
        // at the edge arriving from off the line. In the diamond (0,0), (5,5), (0,10), (-5,5),
        // (0,0), the point (0,5) skips (5,5) on the right and counts (-5,5) once: inside.
        if (b.y == y) {
            if (b.x == x)
                return -1;
            if (b.x > x)
                continue;
            // Follow the run of vertices on the ray's line after b (wrapping once).
            size_t k = i + 1;
            bool wrapped = false;
            for (;;) {
                size_t next = k + 1;
                if (next >= n) {
                    if (wrapped)
                        break;
                    // Index 0 repeats the last point, so the walk resumes at 1.
                    next = 1, wrapped = true;
                }
                if (p[next].y != y)
                    break;
                // The run began left of the point and has now reached or passed it, so the point
                // lies on it.
                if (p[next].x >= x)
                    return -1;
                k = next;
            }
            const size_t after = k + 1 >= n ? 1 : k + 1;
            // Counts only when the ring passes through the line; a peak or dip that returns to the
            // same side leaves the parity alone.
            if ((a.y < y) != (p[after].y < y))
                ++count;
            // The run went past the closing point, and the edges at the start of the list were
            // already handled.
            if (wrapped)
                break;
            // The loop's increment then resumes at the edge leaving the run, which the test for a
            // start on the line skips.
            i = k >= i + 1 ? k - 1 : i; // the run's edges are done
            continue;
        }
        const double cx = a.x + (double(b.x) - a.x) * (double(y) - a.y) / (double(b.y) - a.y);
        // The tolerance of half a unit is measured horizontally, not at right angles to the edge.
        if (std::fabs(cx - x) < 0.5)
            return -1;
        if (cx < x)
            ++count;
    }
    return count & 1;
}

int PolyEng_IsPointInside(int32_t x, int32_t y, const SList* list) { return PolyEng_PointLocation(x, y, list) == 1; }
int PolyEng_IsPointInOrOn(int32_t x, int32_t y, const SList* list) { return PolyEng_PointLocation(x, y, list) != 0; }

// Being on the outline does not count as inside, but being on the edge of a void does, since only
// points strictly inside a void are excluded. The box tests avoid walking rings that cannot
// contain the point.
int PolyEng_IsPointInPolygonItem(int32_t x, int32_t y, const Item* polygon)
{
    if (!polygon || Item_GetKind(polygon) != kItemPolygon)
        return 0;
    const Box& b = polygon->box;
    if (x < b.xmin || x > b.xmax || y < b.ymin || y > b.ymax || !PolyEng_IsPointInside(x, y, polygon->poly.outline))
        return 0;
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next) {
        const Box& vb = v->box;
        if (x >= vb.xmin && x <= vb.xmax && y >= vb.ymin && y <= vb.ymax && PolyEng_IsPointInside(x, y, v->poly.outline))
            return 0;
    }
    return 1;
}

int PolyEng_IsSimple(const SList* list)
{
    const std::vector<GeomPoint> p = pointsOf(list);
    if (p.size() < 3)
        return 0;
    return findCrossing(p) ? 0 : 1;
}

namespace {

// Owns the list from the call on: it goes into the new item or is freed here, so callers must not
// use it after a null result.
Item* addPolygon(Workspace* w, SList* items, SList* list, const DrawAttr* attr, int orientation, int enter,
                 bool undo)
{
    if (!list)
        return nullptr;
    if (orientation == 0 || !attr) {
        Vtx_FreeList(list, 1);
        return nullptr;
    }
    // The item constructors free a list of three vertices or fewer themselves; refused here, the
    // list is freed once.
    Vtx_DropRepeats(list);
    // A closed triangle needs four entries, the least accepted. The count is taken after repeats
    // are dropped, since they could hide a ring that is too short.
    if (list->count <= 3) {
        Vtx_FreeList(list, 1);
        return nullptr;
    }
    if (PolyEng_GetOrientation(list) != orientation)
        Vtx_Reverse(list);
    // Only the layer and the fill come from the caller, and the lowest bit of the fill is always
    // set.
    const DrawAttr a{attr->layer, -1, attr->fill | 1, 0};
    Item* item = undo ? Item_CreatePolygon(w, items, list, &a, orientation, kPolyPlain, nullptr, enter)
                      : Item_AddPolygon(items, list, &a, orientation, kPolyPlain);
    if (!item)
        Vtx_FreeList(list, 1);
    return item;
}

} // namespace

Item* PolyEng_AddPolygonFromVertices(Workspace* w, SList* items, SList* list, const DrawAttr* attr, int orientation,
                                  int enter)
{
    return addPolygon(w, items, list, attr, orientation, enter, true);
}

// A null list passes the test and is refused in addPolygon; a self-crossing one must be freed
// here, as it never gets there.
Item* PolyEng_AddPolygonIfValid(Workspace* w, SList* items, SList* list, const DrawAttr* attr, int orientation, int enter)
{
    if (list && !PolyEng_IsSimple(list)) {
        Vtx_FreeList(list, 1);
        return nullptr;
    }
    return addPolygon(w, items, list, attr, orientation, enter, true);
}

Item* PolyEng_AddPolygonFromVerticesNoUndo(SList* items, SList* list, const DrawAttr* attr, int orientation)
{
    return addPolygon(nullptr, items, list, attr, orientation, 0, false);
}

Item* PolyEng_AddPolygonIfValidNoUndo(SList* items, SList* list, const DrawAttr* attr, int orientation)
{
    if (list && !PolyEng_IsSimple(list)) {
        Vtx_FreeList(list, 1);
        return nullptr;
    }
    return addPolygon(nullptr, items, list, attr, orientation, 0, false);
}

// The corners run clockwise with y upwards; addPolygon reverses them if the other orientation is
// asked for, and an orientation of 0 yields no item.
Item* PolyEng_AddRectangle(Workspace* w, SList* items, const Box& box, int orientation)
{
    if (!w || !w->drawAttr)
        return nullptr;
    SList* list = Node_NewList();
    if (!list)
        return nullptr;
    for (GeomPoint q : {GeomPoint{box.xmin, box.ymin}, GeomPoint{box.xmin, box.ymax}, GeomPoint{box.xmax, box.ymax},
                        GeomPoint{box.xmax, box.ymin}, GeomPoint{box.xmin, box.ymin}})
        Vtx_Append(list, q.x, q.y, 1);
    return PolyEng_AddPolygonIfValid(w, items, list, w->drawAttr, orientation, 1);
}

// Adds a point to a growing path, or, when splitting and the point returns to an earlier vertex,
// cuts off the loop just closed and returns it for the caller to own. Null means there is no loop
// to take. In the splitting case the point itself is not added, as the vertex it matched stands
// for it.
SList* PolyEng_AppendOrSplitLoop(SList* list, int32_t x, int32_t y, int split)
{
    if (!list)
        return nullptr;
    if (split && list->count >= 2) {
        Vertex* last = Vtx_Last(list);
        for (Vertex* v = Vtx_First(list); v && v != last; v = Vtx_Next(v)) {
            if (!Geom_PointsNear(v->x, v->y, x, y, 1))
                continue;
            // The path stepped straight back, which encloses nothing: with A, B and a new point at
            // A, B is removed and A remains.
            if (Vtx_Next(v) == last) {
                Vtx_Remove(list, last, 0);
                return nullptr;
            }
            SList* loop = Vtx_SplitAfter(list, v);
            if (loop && loop->count == 1) {
                Vtx_FreeList(loop, 1);
                return nullptr;
            }
            return loop;
        }
    }
    Vtx_Append(list, x, y, 0);
    return nullptr;
}

namespace {

// Copies one outline into a library polygon and reverses it if its direction differs from the one
// asked for. The caller owns the result, which is null if it could not be made.
PEGeom ringGeom(const SList* outline, int wantDirection)
{
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
        Poly_AddVtx(g, v->x, v->y);
    Poly_ClosePoly(g);
    if (KyvexPE_PolyDirection(g) != wantDirection)
        KyvexPE_Reverse(g);
    return g;
}

PEGeom polygonGeom(const Item* item)
{
    PEGeom g = ringGeom(item->poly.outline, 1);
    for (const Item* v = Item_First(item->poly.voids); g && v; v = v->next)
        if (Item_GetKind(v) == kItemPolygon)
            if (PEGeom hole = ringGeom(v->poly.outline, 1))
                if (!Poly_AddVoids(g, hole)) // boolean: taken over on success
                    Poly_DeleteGeom(hole);
    return g;
}

} // namespace

// Replaces the polygons of the list by their union and leaves other kinds of item in place.
// Returns 0, with the items unchanged, when there is no polygon or the merge gives nothing.
int PolyEng_MergeItemList(Workspace*, SList* items)
{
    Item* first = nullptr;
    PEGeom all = KyvexPE_NewPEList();
    if (!all)
        return 0;
    for (Item* it = Item_First(items); it; it = it->next) {
        if (Item_GetKind(it) != kItemPolygon)
            continue;
        if (!first)
            first = it;
        // Success is kPolyOk here, not a boolean as with Poly_AddVoids; a geometry the list did
        // not accept still has to be deleted.
        if (PEGeom g = polygonGeom(it); g && Poly_AddGeom(all, g) != kPolyOk)
            Poly_DeleteGeom(g);
    }
    PEGeom merged = first ? Poly_Merge(all, 1) : nullptr;
    if (!first || !merged) {
        if (!first)
            Poly_DeleteGeom(all);
        return 0;
    }
    // Copied before the loop below removes the first polygon; the whole union takes that polygon's
    // attributes, even where the others differed.
    const DrawAttr attr{first->layer, first->aperture, first->fill, first->width};
    // The removal call supplies the item to continue with, because the removed item's own link can
    // no longer be followed.
    for (Item* it = Item_First(items); it;)
        it = Item_GetKind(it) == kItemPolygon ? Item_RemoveNoUndo(items, it) : it->next;
    // A ring the union encloses keeps its hole as a void of its polygon, as the design holds
    // every clear area inside an outline.
    PolyEng_GeomToItemsFine(merged, &attr, 0, items);
    Poly_DeleteGeom(merged);
    return 1;
}
