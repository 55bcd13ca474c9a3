// Point tests, crossing tests and circle formulas.
#include "drc/drc_distance.h"

#include <algorithm>
#include <cstdlib>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/geom_distance.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "picking/meas_clear.h"
#include "polyengine/poly_build.h"

namespace {

// Null gives -1, so a null item falls through the kind comparisons as no match.
int kindOf(const Item* item) { return item ? item->kind & kItemKindMask : -1; }

// Gives -1 for a non-polygon or when the parameter cannot be read. The tests below treat 0 as
// outline with voids, 1 as outline plus fill children without a void test, and 2 as fill children
// alone.
int32_t fillKind(const Item* polygon)
{
    int32_t k = -1;
    if (kindOf(polygon) != kItemPolygon || PolyParams_GetFillKind(polygon, &k) != kPolyAccessOk)
        return -1;
    return k;
}

Box segmentBox(const Vertex* p, const Vertex* q)
{
    // The order is xmin, ymax, xmax, ymin: (5,9) to (2,1) gives 2, 9, 5, 1.
    return Box{std::min(p->x, q->x), std::max(p->y, q->y), std::max(p->x, q->x), std::min(p->y, q->y)};
}

GeomPoint pointOf(const Vertex* v) { return GeomPoint{v->x, v->y}; }

// Inserts the point after v; true when a new vertex was made (not merged with a neighbour).
bool insertAfter(SList* path, Vertex* v, GeomPoint p, Vertex** made)
{
    // Both neighbours are read before the insertion, since afterwards v's successor may be the new
    // vertex and the comparison below would take it for an old one.
    Vertex* prev = Vtx_Prev(v);
    Vertex* next = Vtx_Next(v);
    Vertex* r = Vtx_InsertNear(path, v, p.x, p.y, 1);
    *made = r;
    return r && r != prev && r != v && r != next;
}

bool within(int32_t v, int32_t a, int32_t b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Puts the (one or two) points a segment from v to its successor has on a curve into the path.
void splitAt(SList* path, Vertex* v, int n, GeomPoint o1, GeomPoint o2)
{
    // Taken before inserting, because o1 then becomes v's successor.
    Vertex* end = Vtx_Next(v);
    Vertex* first = nullptr;
    const bool fresh = insertAfter(path, v, o1, &first);
    if (n < 2)
        return;
    Vertex* second = nullptr;
    // Keeps the two points in path order. From (0,0) to (10,0) with o1 at x 7 and o2 at x 3, o2
    // lies between v and o1 and goes right after v: 0, 3, 7, 10. With o1 at 3 and o2 at 7 it goes
    // before the end instead. If o1 merged with a neighbour there is no new vertex to order
    // against, so o2 also goes before the end.
    if (fresh && within(o2.x, v->x, o1.x) && within(o2.y, v->y, o1.y))
        insertAfter(path, v, o2, &second);
    else
        Vtx_InsertBefore(path, end, o2.x, o2.y, 1);
}

// Walks the segments whose box meets the given box; cross gives the points a segment has on the
// curve. Counts crossing segments up to the limit (0: no limit), splitting when asked.
template <class Cross>
int countCrossings(SList* path, Box box, int split, int limit, Cross cross)
{
    int count = 0;
    for (Vertex* v = Vtx_First(path); v && Vtx_Next(v);) {
        // The walk continues from this original end, so vertices inserted by splitting are not
        // visited and the same crossing is not counted twice.
        Vertex* end = Vtx_Next(v);
        GeomPoint o1{}, o2{};
        const int n = Geom_BoxesOverlap(segmentBox(v, end), box) ? cross(pointOf(v), pointOf(end), &o1, &o2) : 0;
        if (n > 0) {
            // Counts segments, not points: a segment that enters and leaves a circle adds one.
            ++count;
            if (split)
                splitAt(path, v, n, o1, o2);
            if (limit > 0 && count >= limit)
                return count;
        }
        v = end;
    }
    return count;
}

int pathsCross(SList* a, SList* b, int split, GeomPoint* at)
{
    // Without split the first hit ends the search. With split the walk covers the remaining pairs
    // too, cutting both paths at the hits, and `at` would end up holding the last one.
    int found = 0;
    for (Vertex* p = Vtx_First(a); p && Vtx_Next(p); p = Vtx_Next(p)) {
        Vertex* p2 = Vtx_Next(p);
        for (Vertex* q = Vtx_First(b); q && Vtx_Next(q); q = Vtx_Next(q)) {
            Vertex* q2 = Vtx_Next(q);
            int32_t x = 0, y = 0;
            if (Geom_IntersectSegmentsF(p->x, p->y, p2->x, p2->y, q->x, q->y, q2->x, q2->y, 1, &x, &y) <= 0)
                continue;
            if (at)
                *at = GeomPoint{x, y};
            if (!split)
                return 1;
            found = 1;
            Vertex* made = nullptr;
            // The rest of the A segment is not lost: the new vertex follows p, so the outer loop
            // starts from it next. The B path works the same way, with the inner loop stepping to
            // the vertex inserted after q.
            if (insertAfter(a, p, GeomPoint{x, y}, &made))
                p2 = made; // go on with the first part of the A segment
            insertAfter(b, q, GeomPoint{x, y}, &made);
        }
    }
    return found;
}

const SList* outlineOf(const Item* polygon) { return polygon->poly.outline; }

void put(GeomPoint* at, GeomPoint p)
{
    if (at)
        *at = p;
}

int circleCrosses(int32_t cx, int32_t cy, int32_t r, const SList* path, Box box)
{
    // The const_cast is sound because split 0 inserts no vertices.
    return Drc_PathCrossesCircle(cx, cy, r, const_cast<SList*>(path), box, 0);
}

GeomPoint arcCentre(const Item* a) { return GeomPoint{a->arc.cx, a->arc.cy}; }
GeomPoint arcStart(const Item* a) { return GeomPoint{a->arc.sx, a->arc.sy}; }
GeomPoint arcEnd(const Item* a) { return GeomPoint{a->arc.ex, a->arc.ey}; }

Aperture* apertureOf(Workspace* w, const Item* item)
{
    DrawAttr attr{};
    Item_DrawAttrOf(&attr, item);
    return Dcode_ApertureOfRecord(w, &attr);
}

bool insideSegmentPen(int32_t x, int32_t y, const Vertex* v, const Vertex* n, const Aperture* ap)
{
    // Builds the area the pen covers between two vertices from half its sizes; the outline belongs
    // to this function and is freed below. No outline counts as outside.
    SList* outline = Item_SegmentOutline(v->x, v->y, n->x, n->y, ap->GetSizeX() / 2, ap->GetSizeY() / 2,
                                         Ap_IsRectangularPen(ap));
    const int in = outline ? PolyEng_IsPointInside(x, y, outline) : 0;
    if (outline)
        Vtx_FreeList(outline, 1);
    return in != 0;
}

// Polygon with outline and voids (or a hatch outline): 1 crossing, 0 start outside, else voids.
// A start inside the filled area is the touching point.
template <class Crosses>
int meetsOutlineAndVoids(const Item* polygon, GeomPoint start, bool withVoids, Crosses crosses, int* decided,
                         GeomPoint* at)
{
    *decided = 1;
    // Crossings come first, because the start point can stand for the whole curve only when no
    // edge is crossed.
    if (crosses(outlineOf(polygon)))
        return 1;
    if (!PolyEng_IsPointInside(start.x, start.y, outlineOf(polygon)))
        return 0;
    if (withVoids)
        for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next) {
            if (kindOf(v) != kItemPolygon)
                continue;
            // Crossing a void's edge means the curve reaches the filled area around it. A start
            // inside an uncrossed void means the curve stays in the hole.
            if (crosses(v->poly.outline))
                return 1;
            if (PolyEng_IsPointInside(start.x, start.y, v->poly.outline))
                return 0;
        }
    *decided = 0;
    // The one way out with decided 0: the start lies in the filled area and nothing was crossed.
    // The result is still 1, but pathMeetsPolygon uses the flag to look further at kind 1.
    put(at, start);
    return 1;
}

// A circle's inner or outer pen edge; an inner edge that vanishes leaves the whole disc covered.
int edgeCrosses(int32_t cx, int32_t cy, int64_t radius, const SList* path, Box box)
{
    if (radius < 1)
        return 1;
    return circleCrosses(cx, cy, Geom_Narrow(radius), path, box);
}

bool pointInOutline(int32_t x, int32_t y, const Item* polygon, int32_t kind)
{
    // Ignores voids, so callers rule those out with Drc_CirclePointInVoid.
    return (kind == 0 || kind == 1) && PolyEng_IsPointInside(x, y, outlineOf(polygon));
}

} // namespace

// Tests lines and arcs as drawn without width, and polygons by area. Drc_PointInDrawnItem is the
// counterpart that takes the pen into account.
int Drc_PointOnItem(int32_t x, int32_t y, Box query, Item* item, int insert)
{
    switch (kindOf(item)) {
    case kItemLine:
        for (Vertex* v = Vtx_First(item->line.vertices); v && Vtx_Next(v); v = Vtx_Next(v)) {
            const Vertex* n = Vtx_Next(v);
            // The box is a filter, so a segment outside it is skipped even if the point lies on
            // it; the caller's box has to cover the point.
            if (!Geom_BoxesOverlap(segmentBox(v, n), query) || !Geom_PointOnSegment(x, y, v->x, v->y, n->x, n->y))
                continue;
            if (insert)
                Vtx_InsertNear(item->line.vertices, v, x, y, 1);
            return 1;
        }
        return 0;
    case kItemArc:
        return Geom_PointOnArc(GeomPoint{x, y}, arcCentre(item), arcStart(item), arcEnd(item)) ? 1 : 0;
    case kItemPolygon: {
        const int32_t k = fillKind(item);
        if (k == 0 || k == 1)
            return PolyEng_IsPointInPolygonItem(x, y, item) ? 1 : 0;
        // The children are tested with insert 0, so a hit leaves their vertices unchanged.
        if (k == 2)
            for (Item* c = Item_First(item->poly.fills); c; c = c->next)
                if (Drc_PointOnItem(x, y, query, c, 0))
                    return 1;
        return 0;
    }
    default:
        return 0;
    }
}

int Drc_PointInDrawnItem(Workspace* w, int32_t x, int32_t y, const Item* item)
{
    const int kind = kindOf(item);
    if (kind == kItemPolygon) {
        const int32_t k = fillKind(item);
        if (k == 0 || k == 1)
            return PolyEng_IsPointInPolygonItem(x, y, item) ? 1 : 0;
        if (k == 2)
            for (const Item* c = Item_First(item->poly.fills); c; c = c->next)
                if (Drc_PointInDrawnItem(w, x, y, c))
                    return 1;
        return 0;
    }
    if (kind != kItemLine && kind != kItemArc)
        return 0;
    const Aperture* ap = apertureOf(w, item);
    // Without an aperture there is no width to test against, so the item counts as not hit.
    if (!ap)
        return 0;
    if (kind == kItemArc) {
        GeomPoint q{};
        const int32_t d = Geom_PointArcDistance(GeomPoint{x, y}, arcCentre(item), arcStart(item), arcEnd(item), &q);
        // Half the width is rounded down: for size 11 the limit is 5, so distance 5 is a hit and 6
        // is not.
        return std::llabs(int64_t{d}) <= ap->GetSizeX() / 2 ? 1 : 0;
    }
    const Vertex* v = Vtx_First(item->line.vertices);
    if (!v)
        return 0;
    // Testing the first vertex by itself lets a line of a single vertex count as the pen's own
    // shape there.
    if (ap->DistanceTo(x, y, v->x, v->y, nullptr) < 1)
        return 1;
    for (; Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        // The segment outline is joined by the pen shape at its far end; the near end was covered
        // by the previous step or by the test above the loop.
        if (insideSegmentPen(x, y, v, n, ap) || ap->DistanceTo(x, y, n->x, n->y, nullptr) < 1)
            return 1;
    }
    return 0;
}

int Drc_PathsCross(SList* a, SList* b, int split) { return pathsCross(a, b, split, nullptr); }

int Drc_PathsCrossAt(const SList* a, const SList* b, GeomPoint* at)
{
    // Casting away const is sound because split 0 does not change either path.
    return pathsCross(const_cast<SList*>(a), const_cast<SList*>(b), 0, at);
}

int Drc_PathCrossesArc(const Item* arc, SList* path, Box box, int split)
{
    if (kindOf(arc) != kItemArc)
        return 0;
    auto cross = [&](GeomPoint p, GeomPoint q, GeomPoint* o1, GeomPoint* o2) {
        return Geom_IntersectSegmentArc(p, q, arcCentre(arc), arcStart(arc), arcEnd(arc), o1, o2);
    };
    // Splitting needs a full walk, so the limit is 0 then; a plain yes or no stops at the first
    // crossed segment.
    return countCrossings(path, box, split, split ? 0 : 1, cross) > 0 ? 1 : 0;
}

int Drc_PathCrossesArcIn(const Item* arc, const SList* path, Box box, GeomPoint* at)
{
    if (kindOf(arc) != kItemArc)
        return 0;
    // A read-only walk, for const paths, that also gives the place. When a segment meets the arc
    // twice, `at` gets the first point the intersection reports.
    for (const Vertex* v = Vtx_First(path); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        GeomPoint o1{}, o2{};
        if (Geom_BoxesOverlap(segmentBox(v, n), box) &&
            Geom_IntersectSegmentArc(pointOf(v), pointOf(n), arcCentre(arc), arcStart(arc), arcEnd(arc), &o1, &o2) > 0) {
            if (at)
                *at = o1;
            return 1;
        }
    }
    return 0;
}

int Drc_PathCrossesBox(const SList* path, Box box, GeomPoint* out1, GeomPoint* out2)
{
    for (const Vertex* v = Vtx_First(path); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        GeomPoint o1{}, o2{};
        if (Geom_SegmentBoxCrossings(v->x, v->y, n->x, n->y, box, &o1, &o2) > 0) {
            if (out1)
                *out1 = o1;
            // Written after a single crossing as well, so a value here does not prove that there
            // was a second one.
            if (out2)
                *out2 = o2;
            return 1;
        }
    }
    return 0;
}

// Returns the number of crossed segments, stopping at limit when it is above 0. The box has to
// enclose the circle, as segments outside it are skipped.
int Drc_CountPathCircleCrossings(int32_t cx, int32_t cy, int32_t r, SList* path, Box box, int split, int limit)
{
    auto cross = [&](GeomPoint p, GeomPoint q, GeomPoint* o1, GeomPoint* o2) {
        return Geom_IntersectSegmentCircle(p.x, p.y, q.x, q.y, cx, cy, r, o1, o2);
    };
    return countCrossings(path, box, split, limit, cross);
}

int Drc_PathCrossesCircle(int32_t cx, int32_t cy, int32_t r, SList* path, Box box, int split)
{
    // The limit of 1 holds with split too, so just the first crossed segment is cut. To cut the
    // path at the other crossings as well, call Drc_CountPathCircleCrossings with limit 0.
    return Drc_CountPathCircleCrossings(cx, cy, r, path, box, split, 1) > 0 ? 1 : 0;
}

namespace {

int pathMeetsPolygon(const SList* path, const Item* polygon, GeomPoint* at)
{
    // A path needs two vertices to have a segment; a shorter one meets nothing, even inside the
    // polygon.
    const Vertex* first = Vtx_First(path);
    if (!first || !Vtx_Next(first))
        return 0;
    const int32_t k = fillKind(polygon);
    auto crosses = [&](const SList* outline) { return Drc_PathsCrossAt(path, outline, at) != 0; };
    if (k == 0 || k == 1) {
        int decided = 0;
        const int r = meetsOutlineAndVoids(polygon, pointOf(first), k == 0, crosses, &decided, at);
        // For kind 0 the answer is final. For kind 1 a path that starts inside the outline without
        // crossing it may still lie between the fill lines, so the children decide below.
        if (decided || k == 0)
            return r;
    }
    if (k != 1 && k != 2)
        return 0;
    for (const Item* c = Item_First(polygon->poly.fills); c; c = c->next) {
        if (kindOf(c) == kItemLine && crosses(c->line.vertices))
            return 1;
        // The child's own box serves as the filter, skipping path segments that cannot reach this
        // arc.
        if (kindOf(c) == kItemArc && Drc_PathCrossesArcIn(c, path, c->box, at))
            return 1;
    }
    return 0;
}

// arcBox has to enclose the arc, since outline and fill segments outside it are skipped.
int arcMeetsPolygon(const Item* arc, Box arcBox, const Item* polygon, GeomPoint* at)
{
    if (kindOf(arc) != kItemArc)
        return 0;
    const int32_t k = fillKind(polygon);
    if (k == 0 || k == 1) {
        int decided = 0;
        auto crosses = [&](const SList* outline) { return Drc_PathCrossesArcIn(arc, outline, arcBox, at) != 0; };
        // Unlike pathMeetsPolygon, this takes the result as it is for kind 1: an arc starting
        // inside the outline counts as meeting the polygon without a look at its fill children.
        return meetsOutlineAndVoids(polygon, arcStart(arc), k == 0, crosses, &decided, at);
    }
    if (k != 2)
        return 0;
    for (const Item* c = Item_First(polygon->poly.fills); c; c = c->next) {
        if (kindOf(c) == kItemLine && Drc_PathCrossesArcIn(arc, c->line.vertices, arcBox, at))
            return 1;
        GeomPoint o1{}, o2{};
        if (kindOf(c) == kItemArc && Geom_IntersectArcs(arcCentre(arc), arcStart(arc), arcEnd(arc), arcCentre(c),
                                                        arcStart(c), arcEnd(c), &o1, &o2) != 0) {
            put(at, o1);
            return 1;
        }
    }
    return 0;
}

int childrenMeetPolygon(const SList* children, const Item* polygon, GeomPoint* at)
{
    // Lines and arcs are tested and other child kinds passed over. The first child that meets the
    // polygon ends the search and sets the place.
    for (const Item* c = Item_First(children); c; c = c->next) {
        if (kindOf(c) == kItemLine && pathMeetsPolygon(c->line.vertices, polygon, at))
            return 1;
        if (kindOf(c) == kItemArc && arcMeetsPolygon(c, c->box, polygon, at))
            return 1;
    }
    return 0;
}

// The measure leaves its points alone when the areas overlap; the first outline vertex of A
// stands for the place then.
int polygonsMeet(Workspace* w, const Item* a, const Item* b, GeomPoint* at)
{
    const int32_t ka = fillKind(a), kb = fillKind(b);
    if (ka < 0 || kb < 0 || !Geom_BoxesOverlap(a->box, b->box))
        return 0;
    // A polygon made of fill children is broken up and its children tested against the other one.
    // If both are of kind 2, A's children are taken and the path and arc tests go through B's. If
    // just B is, the roles swap, which works because meeting is symmetric.
    if (ka == 2)
        return childrenMeetPolygon(a->poly.fills, b, at);
    if (ka != 0 && ka != 1)
        return 0;
    if (kb == 2)
        return childrenMeetPolygon(b->poly.fills, a, at);
    if (kb != 0 && kb != 1)
        return 0;
    const MeasDesc da = Meas_PolygonDesc(w, a, 0), db = Meas_PolygonDesc(w, b, 0);
    const Vertex* first = Vtx_First(outlineOf(a));
    // Preset because the measure may leave p1 untouched; an empty outline falls back to a corner
    // of the box.
    GeomPoint p1 = first ? pointOf(first) : GeomPoint{a->box.xmin, a->box.ymin}, p2{};
    // A clearance of 0 counts as meeting, so polygons that share just an edge are reported.
    if (Meas_Clearance(&da, &db, &p1, &p2) > 0)
        return 0;
    put(at, p1);
    return 1;
}

} // namespace

// The plain and the Net forms share one test; Net also says where. Use `at` only when the result
// is 1: for a kind 1 polygon the path's start can be stored there before the fill children turn
// out not to be met, and 0 is returned.
int Drc_PathMeetsPolygon(Workspace*, const SList* path, const Item* polygon)
{
    return pathMeetsPolygon(path, polygon, nullptr);
}

int Drc_PathMeetsPolygonNet(Workspace*, const SList* path, const Item* polygon, GeomPoint* at)
{
    return pathMeetsPolygon(path, polygon, at);
}

int Drc_ArcMeetsPolygon(const Item* arc, Box arcBox, const Item* polygon)
{
    return arcMeetsPolygon(arc, arcBox, polygon, nullptr);
}

int Drc_ArcMeetsPolygonNet(const Item* arc, Box arcBox, const Item* polygon, GeomPoint* at)
{
    return arcMeetsPolygon(arc, arcBox, polygon, at);
}

int Drc_ChildrenMeetPolygon(Workspace*, const SList* children, const Item* polygon)
{
    return childrenMeetPolygon(children, polygon, nullptr);
}

int Drc_ChildrenMeetPolygonNet(Workspace*, const SList* children, const Item* polygon, GeomPoint* at)
{
    return childrenMeetPolygon(children, polygon, at);
}

int Drc_PolygonsMeet(Workspace* w, const Item* a, const Item* b) { return polygonsMeet(w, a, b, nullptr); }

int Drc_PolygonsMeetNet(Workspace* w, const Item* a, const Item* b, GeomPoint* at) { return polygonsMeet(w, a, b, at); }

// Tests the circle's line against edges, not its disc. A circle wholly inside the outline gives 0,
// and void edges are not looked at; Drc_CircleTouchesPolygon adds the containment tests.
int Drc_CircleCrossesPolygon(int32_t cx, int32_t cy, int32_t r, Box box, const Item* polygon)
{
    const int32_t k = fillKind(polygon);
    if (k == 0 || k == 1)
        return circleCrosses(cx, cy, r, outlineOf(polygon), box);
    if (k != 2)
        return 0;
    for (const Item* c = Item_First(polygon->poly.fills); c; c = c->next) {
        if (kindOf(c) == kItemLine && circleCrosses(cx, cy, r, c->line.vertices, box))
            return 1;
        GeomPoint o1{}, o2{};
        if (kindOf(c) == kItemArc && Geom_IntersectCircleArc(cx, cy, r, arcCentre(c), arcStart(c), arcEnd(c), &o1, &o2))
            return 1;
    }
    return 0;
}

int Drc_CircleTouchesPath(int32_t cx, int32_t cy, int32_t r, int32_t w, Box box, SList* path, int32_t pathWidth,
                          int split, int crossingOnly)
{
    // Tries the circle's centre line first, then one edge widened by half of both widths. If the
    // centre line is not crossed, the path lies on one side of it, so its first vertex tells which
    // edge matters.
    const Vertex* first = Vtx_First(path);
    if (!first || !Vtx_Next(first))
        return 0;
    if (Drc_PathCrossesCircle(cx, cy, r, path, box, split))
        return 1;
    if (crossingOnly)
        return 0;
    const auto h = static_cast<int32_t>((int64_t{w} + pathWidth) / 2);
    // With r 100, w 10 and pathWidth 6, h is 8. A path starting 60 from the centre is inside and
    // is tested at radius 92; one starting at 150 is tested at 108. The box moves by the same h so
    // that it still fits the tested circle.
    if (Geom_Distance(first->x, first->y, cx, cy) < r)
        return edgeCrosses(cx, cy, int64_t{r} - h, path, Geom_BoxGrown(box, -h));
    return edgeCrosses(cx, cy, int64_t{r} + h, path, Geom_BoxGrown(box, h));
}

int Drc_CircleTouchesArc(int32_t cx, int32_t cy, int32_t r, int32_t w, GeomPoint centre, GeomPoint start,
                         GeomPoint end, int32_t arcWidth, int crossingOnly)
{
    GeomPoint o1{}, o2{};
    if (Geom_IntersectCircleArc(cx, cy, r, centre, start, end, &o1, &o2))
        return 1;
    if (crossingOnly)
        return 0;
    // Same scheme as for a path, with the sign of h choosing the side. For r 5, w 6 and arcWidth
    // 8, h is 7; an arc starting inside gives 5 - 7 = -2, so the pen covers the whole inside and
    // the arc is touched.
    int64_t h = (int64_t{w} + arcWidth) / 2;
    if (Geom_Distance(start.x, start.y, cx, cy) < r)
        h = -h;
    if (int64_t{r} + h < 1)
        return 1;
    return Geom_IntersectCircleArc(cx, cy, Geom_Narrow(int64_t{r} + h), centre, start, end, &o1, &o2) ? 1 : 0;
}

int Drc_CirclePointInVoid(int32_t cx, int32_t cy, int32_t r, int32_t px, int32_t py, const Item* polygon)
{
    // Only kind 0 has its voids tested, so for the others the point is not in a void.
    if (fillKind(polygon) != 0)
        return 0;
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next) {
        if (kindOf(v) != kItemPolygon)
            continue;
        // A circle that crosses a void's edge reaches the filled area, so the search ends with 0
        // even if the point is in that void. Otherwise the point, which callers take on the
        // circle, stands for all of it.
        if (circleCrosses(cx, cy, r, v->poly.outline, v->box))
            return 0;
        if (PolyEng_IsPointInside(px, py, v->poly.outline))
            return 1;
    }
    return 0;
}

int Drc_CircleTouchesPolygon(int32_t cx, int32_t cy, int32_t r, int32_t w, Box box, const Item* polygon,
                             int crossingOnly)
{
    const int32_t k = fillKind(polygon);
    if (k < 0)
        return 0;
    if (Drc_CircleCrossesPolygon(cx, cy, r, box, polygon))
        return 1;
    // With no edge crossed, the circle's rightmost point shows whether the circle lies in the
    // outline. A void around it cancels that, as the circle then runs wholly in the hole.
    const int32_t px = Geom_Narrow(int64_t{cx} + r);
    if (crossingOnly)
        return pointInOutline(px, cy, polygon, k) && !Drc_CirclePointInVoid(cx, cy, r, px, cy, polygon) ? 1 : 0;
    // Half of the circle's own width alone: unlike a path or an arc, the polygon brings no width
    // here.
    const int32_t h = w / 2;
    const Vertex* first = Vtx_First(outlineOf(polygon));
    // The outline starts inside the circle, so the inner pen edge is the one that could reach it.
    // With r 3 and w 8, 3 - 4 is below 1: no hole is left and the polygon is touched.
    if (first && Geom_Distance(first->x, first->y, cx, cy) < r) {
        if (int64_t{r} - h < 1)
            return 1;
        return Drc_CircleCrossesPolygon(cx, cy, r - h, Geom_BoxGrown(box, -h), polygon);
    }
    const int32_t rh = Geom_Narrow(int64_t{r} + h);
    if (Drc_CircleCrossesPolygon(cx, cy, rh, Geom_BoxGrown(box, h), polygon))
        return 1;
    // Containment is tested again at the outer edge's radius, so the void test also uses the
    // widened circle: a void that holds the centre line but is crossed by the outer edge no longer
    // hides the touch. For kind 2 pointInOutline is false, leaving the crossing tests to decide.
    const int32_t qx = Geom_Narrow(int64_t{cx} + rh);
    return pointInOutline(qx, cy, polygon, k) && !Drc_CirclePointInVoid(cx, cy, rh, qx, cy, polygon) ? 1 : 0;
}
