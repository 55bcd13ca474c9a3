// Touch tests between drawn paths and of a path's ends with its own far segments.
#include <algorithm>
#include <vector>

#include "apertures/ap_plain.h"
#include "drc/drc_distance.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item_extents.h"
#include "model/list.h"
#include "model/vertex.h"
#include "picking/meas_clear.h"
#include "polyengine/poly_build.h"

namespace {

// Decides whether drawn paths touch by comparing the reach of their pens rather than their centre
// lines. Paths are copied into point arrays and pens into half sizes; two round pens need only
// vertex-to-segment distances, while a rectangular pen on either side brings in swept outlines and
// flashes at the vertices. Box overlaps come before most exact tests as a cheap filter, so the
// grown boxes have to cover the whole pen. The same flash-against-segment distance also finds path
// ends that run into the path's own far segments.
Box segmentAround(GeomPoint p, GeomPoint q, int32_t hx, int32_t hy)
{
    return Box{Geom_Narrow(int64_t{std::min(p.x, q.x)} - hx), Geom_Narrow(int64_t{std::max(p.y, q.y)} + hy),
               Geom_Narrow(int64_t{std::max(p.x, q.x)} + hx), Geom_Narrow(int64_t{std::min(p.y, q.y)} - hy)};
}

std::vector<GeomPoint> pointsOf(const SList* list)
{
    std::vector<GeomPoint> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out.push_back(GeomPoint{v->x, v->y});
    return out;
}

// Half sizes are whole units, so a size of 21 gives 10; the aperture is only borrowed.
struct Pen {
    const Aperture* ap;
    int32_t hx, hy;
    int rect;
};

Pen penOf(const Aperture* ap) { return Pen{ap, ap->GetSizeX() / 2, ap->GetSizeY() / 2, Ap_IsRectangularPen(ap)}; }

// The caller owns the returned list and frees it.
SList* outlineOf(GeomPoint p, GeomPoint q, const Pen& pen)
{
    return Item_SegmentOutline(p.x, p.y, q.x, q.y, pen.hx, pen.hy, pen.rect);
}

// The swept outlines of two segments have crossing edges; the crossing goes out.
bool outlinesCross(GeomPoint a1, GeomPoint a2, const Pen& pa, GeomPoint b1, GeomPoint b2, const Pen& pb, GeomPoint* at)
{
    SList* oa = outlineOf(a1, a2, pa);
    SList* ob = outlineOf(b1, b2, pb);
    bool hit = false;
    // Both loops stop on hit instead of returning, so that the two outlines are freed below in
    // either case.
    for (const Vertex* u = Vtx_First(oa); u && Vtx_Next(u) && !hit; u = Vtx_Next(u))
        for (const Vertex* v = Vtx_First(ob); v && Vtx_Next(v) && !hit; v = Vtx_Next(v)) {
            const Vertex* un = Vtx_Next(u);
            const Vertex* vn = Vtx_Next(v);
            GeomPoint p{};
            if (Geom_IntersectSegments(u->x, u->y, un->x, un->y, v->x, v->y, vn->x, vn->y, 1, &p) > 0) {
                *at = p;
                hit = true;
            }
        }
    if (oa)
        Vtx_FreeList(oa, 1);
    if (ob)
        Vtx_FreeList(ob, 1);
    return hit;
}

// The pen's flash at p against the segment q1-q2 drawn with the other pen, boxes first.
bool flashTouchesSegment(GeomPoint p, const Pen& flash, GeomPoint q1, GeomPoint q2, const Pen& pen, GeomPoint* at)
{
    if (!Geom_BoxesOverlap(Geom_BoxAt(p, flash.hx, flash.hy), segmentAround(q1, q2, pen.hx, pen.hy)))
        return false;
    // Distances are whole units, so below 1 means touching or overlapping; the touch point is the
    // flash centre.
    if (Drc_FlashPenSegmentDistance(p.x, p.y, flash.ap, q1, q2, pen.ap) >= 1)
        return false;
    *at = p;
    return true;
}

// The touch point lies midway between the centres, summed in 64 bits: (0,0) and (10,5) give (5,2).
bool flashesTouch(GeomPoint p, const Pen& a, GeomPoint q, const Pen& b, GeomPoint* at)
{
    if (Ap_ClearanceTo(a.ap, b.ap, p.x, p.y, q.x, q.y, nullptr, nullptr) >= 1)
        return false;
    *at = GeomPoint{static_cast<int32_t>((int64_t{p.x} + q.x) / 2), static_cast<int32_t>((int64_t{p.y} + q.y) / 2)};
    return true;
}

// Round pens: the least distance between segments whose centre lines do not cross lies at an
// end point of one of them.
bool verticesTouch(const std::vector<GeomPoint>& a, int32_t ha, const std::vector<GeomPoint>& b, int32_t hb,
                   GeomPoint* at)
{
    // Only the vertices of a are measured, so Drc_PathsTouch calls this a second time with the
    // paths exchanged.
    for (const GeomPoint& v : a)
        for (size_t j = 0; j + 1 < b.size(); ++j) {
            if (!Geom_BoxesOverlap(Geom_BoxAt(v, ha, ha), segmentAround(b[j], b[j + 1], hb, hb)))
                continue;
            GeomPoint q{};
            // Half widths of 10 and 15 touch at a distance of 25 but not at 26.
            if (int64_t{Geom_PointSegmentDistance(v.x, v.y, b[j].x, b[j].y, b[j + 1].x, b[j + 1].y, 1, &q)} <=
                int64_t{ha} + hb) {
                *at = v;
                return true;
            }
        }
    return false;
}

// Needs at least one point in each path, which Drc_PathsTouch ensures. The loops test the start
// points of the segments, so the last point of b is handled after the inner loop and the last
// point of a after the outer one.
bool rectPensTouch(const std::vector<GeomPoint>& a, const Pen& pa, const std::vector<GeomPoint>& b, const Pen& pb,
                   GeomPoint* at)
{
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const GeomPoint a1 = a[i], a2 = a[i + 1];
        const Box ga = segmentAround(a1, a2, pa.hx, pa.hy);
        for (size_t j = 0; j + 1 < b.size(); ++j) {
            const GeomPoint b1 = b[j], b2 = b[j + 1];
            if (!Geom_BoxesOverlap(ga, segmentAround(b1, b2, pb.hx, pb.hy)))
                continue;
            // Crossing outlines miss a segment that lies wholly inside the other's pen; the flash
            // tests catch it, as a centre inside the outline has distance 0.
            if (outlinesCross(a1, a2, pa, b1, b2, pb, at) || flashTouchesSegment(a1, pa, b1, b2, pb, at) ||
                flashTouchesSegment(b1, pb, a1, a2, pa, at) || flashesTouch(a1, pa, b1, pb, at))
                return true;
        }
        if (flashTouchesSegment(b.back(), pb, a1, a2, pa, at) || flashesTouch(a1, pa, b.back(), pb, at))
            return true;
    }
    const GeomPoint last = a.back();
    for (size_t j = 0; j + 1 < b.size(); ++j)
        if (flashTouchesSegment(last, pa, b[j], b[j + 1], pb, at) || flashesTouch(last, pa, b[j], pb, at))
            return true;
    return flashesTouch(last, pa, b.back(), pb, at);
}

} // namespace

int32_t Drc_FlashPenSegmentDistance(int32_t x, int32_t y, const Aperture* flash, GeomPoint s1, GeomPoint s2,
                                    const Aperture* pen)
{
    if (!flash || !pen)
        return kMeasFar;
    SList* outline = outlineOf(s1, s2, penOf(pen));
    if (!outline)
        return kMeasFar;
    int32_t d = 0;
    GeomPoint q{};
    // A centre inside or on the outline leaves d at 0. Otherwise the second call has filled q with
    // the nearest outline point, to which the flash is then measured.
    if (!PolyEng_IsPointInside(x, y, outline) && Geom_PointPathDistance(x, y, outline, &q) != 0)
        d = flash->DistanceTo(q.x, q.y, x, y, nullptr);
    Vtx_FreeList(outline, 1);
    return d;
}

int Drc_PathsTouch(const SList* a, const Aperture* penA, const SList* b, const Aperture* penB, GeomPoint* at)
{
    const std::vector<GeomPoint> pa = pointsOf(a), pb = pointsOf(b);
    if (pa.size() < 2 || pb.size() < 2 || !penA || !penB)
        return 0;
    GeomPoint hit{};
    const Pen ea = penOf(penA), eb = penOf(penB);
    bool touch = false;
    // One rectangular pen is enough to leave the round shortcut, since its reach depends on the
    // direction and is not a single half width.
    if (!ea.rect && !eb.rect)
        touch = verticesTouch(pa, ea.hx, pb, eb.hx, &hit) || verticesTouch(pb, eb.hx, pa, ea.hx, &hit);
    else
        touch = rectPensTouch(pa, ea, pb, eb, &hit);
    if (touch && at)
        *at = hit;
    return touch ? 1 : 0;
}

int Drc_PathEndsTouch(const Aperture* pen, const SList* path)
{
    const std::vector<GeomPoint> p = pointsOf(path);
    if (p.size() <= 2 || !pen)
        return 0;
    const Pen e = penOf(pen);
    const GeomPoint first = p.front(), last = p.back();
    const Box startBox = Geom_BoxAt(first, e.hx, e.hy), endBox = Geom_BoxAt(last, e.hx, e.hy);
    // End flashes that touch each other report both ends at once, without a look at the segments.
    if (Geom_BoxesOverlap(startBox, endBox) && Ap_ClearanceTo(pen, pen, first.x, first.y, last.x, last.y, nullptr, nullptr) <= 0)
        return 3;
    const size_t segments = p.size() - 1;
    // The end's flash is tested against the swept segment and then against a flash at the
    // segment's first vertex.
    auto reaches = [&](GeomPoint end, const Box& endPenBox, size_t i) {
        if (!Geom_BoxesOverlap(endPenBox, segmentAround(p[i], p[i + 1], e.hx, e.hy)))
            return false;
        if (Drc_FlashPenSegmentDistance(end.x, end.y, pen, p[i], p[i + 1], pen) <= 0)
            return true;
        return Geom_BoxesOverlap(endPenBox, Geom_BoxAt(p[i], e.hx, e.hy)) &&
               Ap_ClearanceTo(pen, pen, end.x, end.y, p[i].x, p[i].y, nullptr, nullptr) <= 0;
    };
    bool start = false, end = false;
    for (size_t i = 0; i < segments && !(start && end); ++i) {
        // An end meets its own segment and lies close to the next one, so both are left out. Five
        // vertices make four segments: the start is tested against 2 and 3, the end against 0 and
        // 1. Three vertices leave no segment for either end.
        if (!start && i >= 2 && reaches(first, startBox, i))
            start = true;
        if (!end && i + 2 < segments && reaches(last, endBox, i))
            end = true;
    }
    return (start ? 1 : 0) | (end ? 2 : 0);
}
