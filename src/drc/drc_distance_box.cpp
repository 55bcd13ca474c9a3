// Distances from points and boxes to pens, segments and items.
#include <algorithm>

#include "apertures/ap_plain.h"
#include "drc/drc_distance.h"
#include "drc/drc_touch.h"
#include "model/aperture_base.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/geom_distance.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "picking/meas_clear.h"

namespace {

// Measures how far a point or a box lies from shapes drawn with a pen, with kMeasFar as the answer
// when nothing can be measured. The segment and path measures share one scheme: they find the
// nearest points of the bare centre lines first, then lay the pen there, or sweep it along the
// segment, and measure again to its edge. The box measures test for a crossing before they look
// for a distance. The item functions choose a measure by kind and keep the smallest result, so
// they can stop once it reaches 0.
void put(GeomPoint* out, GeomPoint p)
{
    if (out)
        *out = p;
}

bool same(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }

// The four edges of the box, each as its two corners.
void edgesOf(Box b, GeomPoint out[5]) { Geom_BoxCornerPoints(b, out); }

// Moves the box by (-dx, -dy), in 64 bits until the narrowing so that the subtraction itself
// cannot overflow.
Box shifted(Box b, int32_t dx, int32_t dy)
{
    return Box{Geom_Narrow(int64_t{b.xmin} - dx), Geom_Narrow(int64_t{b.ymax} - dy), Geom_Narrow(int64_t{b.xmax} - dx),
               Geom_Narrow(int64_t{b.ymin} - dy)};
}

// Takes over the list and frees it, so the answer is read from the head first; a null list and a
// list without a head both give false.
bool listNotEmpty(SList* list)
{
    const bool any = list && list->head;
    if (list)
        Vtx_FreeList(list, 1);
    return any;
}

int32_t itemWidth(const Item* item) { return item->width < 0 ? 0 : item->width; }

} // namespace

int32_t Drc_PointPenAtDistance(GeomPoint p, GeomPoint q, int rect, int32_t halfWidth, int32_t halfHeight,
                               GeomPoint* out)
{
    GeomPoint o = q;
    const int32_t d = rect ? Geom_PointBoxDistance(p.x, p.y, Geom_BoxAt(q, halfWidth, halfHeight), &o)
                           : Geom_PointTowards(p.x, p.y, q.x, q.y, halfWidth, &o);
    put(out, o);
    return d;
}

int32_t Drc_PointPenDistance(GeomPoint p, GeomPoint a, GeomPoint b, int rect, int32_t sx, int32_t sy, GeomPoint* out)
{
    GeomPoint n{};
    // n is the point of the centre line nearest to P; the pen is laid there.
    Geom_PointSegmentDistance(p.x, p.y, a.x, a.y, b.x, b.y, 1, &n);
    if (!rect)
        return Drc_PointPenAtDistance(p, n, 0, sx / 2, sy / 2, out);
    // At an end of the segment the pen's own rectangle is measured; between the ends its swept
    // outline is.
    if (same(n, a) || same(n, b))
        return Drc_PointPenAtDistance(p, n, 1, sx / 2, sy / 2, out);
    if (Geom_BoxHolds(Geom_BoxAt(n, sx / 2, sy / 2), p)) {
        put(out, n);
        return 0;
    }
    // The line from P to n is cut with the outline. With A (0,0), B (100,0), a 20 by 10 pen and P
    // (50,30), n is (50,0), the cut lies at (50,5) and the distance is 25.
    SList* outline = Geom_RectDrawOutline(a.x, a.y, b.x, b.y, sx, sy);
    int32_t d = kMeasFar;
    for (const Vertex* v = Vtx_First(outline); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* w = Vtx_Next(v);
        GeomPoint c{};
        if (Geom_IntersectSegments(p.x, p.y, n.x, n.y, v->x, v->y, w->x, w->y, 1, &c) > 0) {
            d = Geom_Distance(p.x, p.y, c.x, c.y);
            put(out, c);
            break;
        }
    }
    if (outline)
        Vtx_FreeList(outline, 1);
    return d;
}

int32_t Drc_PointRectPenDistance(GeomPoint p, GeomPoint a, GeomPoint b, const Aperture* ap)
{
    if (!ap)
        return kMeasFar;
    SList* outline = Geom_RectDrawOutline(a.x, a.y, b.x, b.y, ap->GetSizeX(), ap->GetSizeY());
    GeomPoint q{};
    const int32_t d = outline ? Geom_PointPathDistance(p.x, p.y, outline, &q) : kMeasFar;
    if (outline)
        Vtx_FreeList(outline, 1);
    return d;
}

int32_t Drc_BoxSegmentPenDistance(Box box, GeomPoint a, GeomPoint b, const Aperture* ap, GeomPoint* onBox,
                                  GeomPoint* onPen)
{
    if (!ap)
        return kMeasFar;
    GeomPoint p{}, q{};
    const int32_t bare = Geom_SegmentBoxDistance(a.x, a.y, b.x, b.y, box, &p, &q);
    // A centre line that meets the box ends here with 0, and the out points are not written.
    if (bare <= 0)
        return 0;
    // After this p is the point on the box and q the one on the segment; the pen is measured from
    // p, so the order matters.
    if (Geom_PointOnSegment(p.x, p.y, a.x, a.y, b.x, b.y))
        std::swap(p, q);
    GeomPoint o{};
    const int32_t d = Drc_PointPenDistance(p, a, b, Ap_IsRectangularPen(ap), ap->GetSizeX(), ap->GetSizeY(), &o);
    put(onBox, p);
    put(onPen, o);
    return d;
}

// The nearest points of the centre lines come first, then q moves to the edge of B's pen and A's
// pen is measured from there. Parallel segments 100 apart with round pens of 20 and 30 give 100 -
// 15 = 85 and then 85 - 10 = 75. Overlaps are reported as 0, not below.
int32_t Drc_PenSegmentsDistance(GeomPoint a1, GeomPoint a2, const Aperture* ap1, GeomPoint b1, GeomPoint b2,
                                const Aperture* ap2)
{
    if (!ap1 || !ap2)
        return kMeasFar;
    GeomPoint p{}, q{};
    if (Geom_SegmentsDistance(a1, a2, b1, b2, &p, &q) <= 0)
        return 0;
    const int32_t d2 =
        Drc_PointPenDistance(p, b1, b2, Ap_IsRectangularPen(ap2), ap2->GetSizeX(), ap2->GetSizeY(), &q);
    if (d2 <= 0)
        return 0;
    const int32_t d = Drc_PointPenDistance(q, a1, a2, Ap_IsRectangularPen(ap1), ap1->GetSizeX(), ap1->GetSizeY(), &p);
    return std::max(d, 0);
}

int32_t Drc_BoxCircleDistance(Box box, int32_t cx, int32_t cy, int32_t r, int32_t width)
{
    if (listNotEmpty(Geom_IntersectBoxCircle(box, cx, cy, r)))
        return 0;
    GeomPoint c[5];
    edgesOf(box, c);
    int32_t best = kMeasFar;
    // A radius of 100 and a width of 20 give circles of 110 and 90; an inner radius below 1 is
    // skipped, as the pen then leaves no inner edge to measure.
    const int64_t radii[2] = {int64_t{r} + width / 2, int64_t{r} - width / 2};
    for (int64_t radius : radii) {
        if (radius < 1)
            continue;
        for (int i = 0; i < 4 && best > 0; ++i) {
            GeomPoint o1{}, o2{};
            const int32_t d = Geom_SegmentCircleDistance(c[i].x, c[i].y, c[i + 1].x, c[i + 1].y, cx, cy,
                                                         Geom_Narrow(radius), &o1, &o2);
            best = std::min(best, d);
        }
    }
    return best;
}

int32_t Drc_BoxPathDistance(Box box, const SList* path, int rect, int32_t sx, int32_t sy)
{
    GeomPoint c[5];
    edgesOf(box, c);
    int32_t best = kMeasFar;
    GeomPoint onBox{}, onPath{};
    for (const Vertex* v = Vtx_First(path); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        // Testing the start vertex is enough: a segment that ends in the box either crosses an
        // edge or starts inside too.
        if (Geom_PointInBox(v->x, v->y, box) || Geom_SegmentCrossesRect(v->x, v->y, n->x, n->y, box))
            return 0;
        for (int i = 0; i < 4; ++i) {
            GeomPoint o1{}, o2{};
            const int32_t d = Geom_SegmentsDistance(c[i], c[i + 1], GeomPoint{v->x, v->y}, GeomPoint{n->x, n->y}, &o1, &o2);
            if (d < best) {
                best = d;
                onBox = o1;
                onPath = o2;
            }
        }
    }
    if (best >= kMeasFar)
        return kMeasFar;
    return Drc_PointPenAtDistance(onBox, onPath, rect, sx / 2, sy / 2, nullptr);
}

int32_t Drc_BoxItemDistance(Box box, const Item* item, int32_t best)
{
    if (!item)
        return best;
    const int32_t width = itemWidth(item);
    switch (item->kind & kItemKindMask) {
    case kItemLine:
        return Drc_BoxPathDistance(box, item->line.vertices, 0, width, width);
    case kItemRect: {
        const Box r = item->rect.rect;
        // The pen straddles the rectangle's edge, so a width of 10 grows it by 5 on each side.
        const int32_t h = width / 2;
        return Drc_BoxesDistance(box, Box{Geom_Narrow(int64_t{r.xmin} - h), Geom_Narrow(int64_t{r.ymax} + h),
                                          Geom_Narrow(int64_t{r.xmax} + h), Geom_Narrow(int64_t{r.ymin} - h)});
    }
    case kItemCircle:
        return Drc_BoxCircleDistance(box, item->circle.cx, item->circle.cy, item->circle.radius, width);
    case kItemArc: {
        const GeomPoint centre{item->arc.cx, item->arc.cy}, start{item->arc.sx, item->arc.sy},
            end{item->arc.ex, item->arc.ey};
        if (listNotEmpty(Geom_IntersectBoxArc(box, centre, start, end)))
            return 0;
        GeomPoint c[5];
        edgesOf(box, c);
        int32_t d = kMeasFar;
        for (int i = 0; i < 4; ++i) {
            GeomPoint o1{}, o2{};
            d = std::min(d, Geom_SegmentArcDistance(c[i], c[i + 1], centre, start, end, &o1, &o2));
        }
        // Half the pen comes off the centre-line distance, so an overlap can go below 0; kMeasFar
        // passes unchanged so that it stays recognisable.
        return d >= kMeasFar ? d : Geom_Narrow(int64_t{d} - width / 2);
    }
    case kItemText:
        return Drc_BoxesDistance(box, item->box);
    case kItemPolygon:
        return Drc_BoxPathDistance(box, item->poly.outline, 0, 0, 0);
    // Returning best leaves the caller's minimum as it was.
    default:
        return best;
    }
}

int32_t Drc_BoxItemsDistance(Box box, const SList* items)
{
    int32_t best = kMeasFar;
    for (const Item* item = Item_First(items); item && best > 0; item = item->next)
        best = std::min(best, Drc_BoxItemDistance(box, item, best));
    return best;
}

// A null aperture or one without a draw list gives kMeasFar. For an aperture at x 1000, a box from
// 1100 to 1200 is measured as one from 100 to 200.
int32_t Drc_BoxCustomApDistance(Box box, int32_t x, int32_t y, const Aperture* ap)
{
    const SList* draw = ap ? ap->GetDrawList() : nullptr;
    if (!draw)
        return kMeasFar;
    // Measured in the aperture's own frame: the box moved by (-x, -y) instead of a moved copy.
    return Drc_BoxItemsDistance(shifted(box, x, y), draw);
}
