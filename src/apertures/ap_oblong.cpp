/*
 * Draws, outlines, checks and measures the stadium shape. The draw list and the hit test reduce it
 * to the segment from EndCentres, thickened by a pen of the smaller size, while the engine outline
 * and the distance work from the half sizes and turn their points by the rotation. Equal sizes
 * leave no straight part, so those cases become a plain circle, and the outline and distance hand
 * it to a temporary ApRound. Only the draw list is kept between calls.
 */
#include "apertures/ap_oblong.h"

#include <cmath>

#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_distance.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "platform/kyvexpe/poly_wrap.h"

// The centres sit on the long axis, half the pen short of each tip. The default 635000 by 127000
// gives hw 317500 and hh 63500, so (-254000, 0) and (254000, 0) before the turn.
void ApOblong::EndCentres(GeomPoint* first, GeomPoint* second) const
{
    int32_t hw = width / 2;
    int32_t hh = height / 2;
    GeomPoint a = height < width ? GeomPoint{hh - hw, 0} : GeomPoint{0, hh - hw};
    GeomPoint b = height < width ? GeomPoint{hw - hh, 0} : GeomPoint{0, hw - hh};
    *first = Geom_RotateVector(a.x, a.y, rotation);
    *second = Geom_RotateVector(b.x, b.y, rotation);
}

SList* ApOblong::GetDrawList() const
{
    // The list is built on the first call and the same pointer is returned afterwards, so a change
    // of size or rotation shows only once drawList has been reset.
    if (drawList)
        return drawList;
    drawList = Node_NewList();
    if (width == height) {
        DrawAttr attr = {nullptr, -1, kFillFilled, 0};
        Item_AddCircle(drawList, 0, 0, height / 2, &attr);
    } else {
        GeomPoint ends[2];
        EndCentres(&ends[0], &ends[1]);
        // The round pen adds the caps: with the default sizes 254000 + 63500 reaches 317500, half
        // the width.
        DrawAttr attr = {nullptr, -1, kFillRoundEnds, GetMinSize()};
        Item_AddLine(drawList, Ap_VerticesFromPoints(ends, 1), &attr);
    }
    return drawList;
}

// Clockwise: a straight long side, the half circle at its end, the other long side and the second
// half circle; built upright or lying, then turned about (x, y).
PEGeom ApOblong::NewGeometryAt(int32_t x, int32_t y) const
{
    if (width == height) {
        ApRound circle;
        circle.diameter = width;
        return circle.NewGeometryAt(x, y);
    }
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    int32_t hw = width / 2;
    int32_t hh = height / 2;
    auto vtx = [&](int32_t px, int32_t py) { Poly_AddVtx(g, x + px, y + py); };
    auto arc = [&](int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
        return Poly_AddArcToLine(g, x + cx, y + cy, r, x + sx, y + sy, x + ex, y + ey, 1) == kPolyOk;
    };
    // Only the arcs report failure. One that fails leaves ok false, so the outline is neither
    // closed nor turned and the result is null.
    bool ok = true;
    if (height >= width) {
        int32_t b = (height - width) / 2;
        vtx(hw, b), vtx(hw, -b);
        ok = arc(0, -b, hw, hw, -b, -hw, -b);
        vtx(-hw, b);
        ok = ok && arc(0, b, hw, -hw, b, hw, b);
    } else {
        int32_t l = (width - height) / 2;
        vtx(-l, hh), vtx(l, hh);
        ok = arc(l, 0, hh, l, hh, l, -hh);
        vtx(-l, -hh);
        ok = ok && arc(-l, 0, hh, -l, -hh, -l, hh);
    }
    PEGeom turned = nullptr;
    if (ok) {
        Poly_ClosePoly(g);
        // The vertices already include (x, y), so that point is the pivot. The turned shape is a
        // copy, which is why g is deleted on success as well as on failure.
        turned = Poly_CopyRotated(g, x, y, rotation);
    }
    Poly_DeleteGeom(g);
    return turned;
}

bool ApOblong::Validate(char* error, int size) const
{
    // The first broken rule supplies the number, so a width and height both 0 report 4; 0 means
    // that none is broken.
    int number = width <= 0 ? 4 : height <= 0 ? 5 : width >= kGeomLimit ? 7 : height >= kGeomLimit ? 8 : 0;
    return ReportCheck(number, error, size);
}

Aperture* ApOblong::Clone() const { return Ap_Make<ApOblong>(*this); }

Aperture* ApOblong::NewGrown(int32_t delta) const { return Ap_NewGrownTwoSizes(*this, delta); }

bool ApOblong::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    GeomPoint a;
    GeomPoint b;
    EndCentres(&a, &b);
    Box box = Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2});
    int32_t d = Geom_SegmentBoxDistance(px + a.x, py + a.y, px + b.x, py + b.y, box, nullptr, nullptr);
    // Only the size of the distance counts, not its sign. Widening to 64 bits first keeps the
    // negation of the lowest 32-bit value from overflowing.
    int64_t reach = d < 0 ? -int64_t{d} : d;
    return reach <= GetMinSize() / 2;
}

// The central rectangle between the end centres decides which part is nearest: a long side, or
// the half circle beyond an end edge (edges 0-1 and 2-3).
int32_t ApOblong::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    if (width == height) {
        ApRound circle;
        circle.diameter = height;
        return circle.DistanceTo(px, py, ax, ay, nearest);
    }
    int32_t hw = width / 2;
    int32_t hh = height / 2;
    GeomPoint c[5];
    if (width > height) {
        int32_t k = (width - height) / 2;
        c[0] = {-k, hh}, c[1] = {-k, -hh}, c[2] = {k, -hh}, c[3] = {k, hh};
    } else {
        int32_t b = (height - width) / 2;
        c[0] = {hw, b}, c[1] = {-hw, b}, c[2] = {-hw, -b}, c[3] = {hw, -b};
    }
    Ap_RotateMovePoints(c, 4, rotation, ax, ay);
    // Corner 4 repeats corner 0 to close side 3-4, and must be copied after the turn to match it.
    c[4] = c[0];
    GeomPoint on = {px, py};
    int32_t rc = Geom_PointPolygonDistance(px, py, 4, c, &on);
    // The value is the index of the end edge's first corner, so c[end] and c[end + 1] span it; -1
    // means a long side is nearest and the polygon result stands.
    int end = Geom_PointOnSegment(on.x, on.y, c[0].x, c[0].y, c[1].x, c[1].y)   ? 0
              : Geom_PointOnSegment(on.x, on.y, c[2].x, c[2].y, c[3].x, c[3].y) ? 2
                                                                                 : -1;
    // Inside the rectangle an end edge is not part of the boundary, so the nearer long side is
    // taken instead. At (250000, 0) in a default oblong the end edge is 4000 away, but the answer
    // is -63500.
    if (end >= 0 && rc < 0) {
        GeomPoint first = on;
        GeomPoint second = on;
        int32_t d1 = Geom_PointSegmentDistance(px, py, c[1].x, c[1].y, c[2].x, c[2].y, 1, &first);
        int32_t d2 = Geom_PointSegmentDistance(px, py, c[3].x, c[3].y, c[4].x, c[4].y, 1, &second);
        on = d1 < d2 ? first : second;
        rc = d1 < d2 ? -d1 : -d2;
    } else if (end >= 0) {
        // Beyond an end of the straight part the boundary is that end's half circle: the signed
        // distance is the distance from its centre less the radius (negative inside the cap).
        GeomPoint centre;
        Geom_Midpoint(c[end].x, c[end].y, c[end + 1].x, c[end + 1].y, &centre);
        const double r = (width < height ? width : height) / 2.0;
        const double dx = static_cast<double>(px) - centre.x;
        const double dy = static_cast<double>(py) - centre.y;
        const double d = std::hypot(dx, dy);
        rc = Geom_Round(d - r);
        // At the cap's centre there is no direction to follow and d would divide by zero, so the
        // point found on the end edge is kept.
        if (d > 0)
            on = GeomPoint{centre.x + Geom_Round(dx * r / d), centre.y + Geom_Round(dy * r / d)};
    }
    if (nearest)
        *nearest = on;
    return rc;
}

