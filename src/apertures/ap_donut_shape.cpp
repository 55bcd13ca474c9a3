// The donuts' geometry, hit test, distance, clearance and contact point.
#include <cmath>

#include "apertures/ap_donut.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// A round aperture standing for a circle of the diameter (for the shared circle measures).
ApRound circleOf(int32_t diameter)
{
    ApRound circle;
    circle.diameter = diameter;
    return circle;
}

// Step 2 of the signed ring distance: inside the outer edge and either in the hole or nearer the
// inner edge, the inner edge answers (positive in the hole, negative in the ring).
int32_t ringDistance(int32_t rc, GeomPoint onOuter, int32_t c, GeomPoint onInner, GeomPoint* nearest)
{
    // With radii 50 and 30, a point 35 from the centre has rc -15 and c 5; the inner edge is
    // nearer and the result is -5. At 45, rc is -5 and c is 15, so the outer edge gives -5. At 10,
    // c is -20 and the result is 20, the way out of the hole to the copper. On a tie the outer
    // edge answers.
    bool inner = rc < 0 && (c <= 0 || static_cast<int64_t>(rc) < -static_cast<int64_t>(c));
    if (nearest)
        *nearest = inner ? onInner : onOuter;
    return inner ? -c : rc;
}

GeomPoint ringMiddle(int32_t outer, int32_t inner, double angle, int32_t x, int32_t y)
{
    // A quarter of the summed sizes is the mean of the two half sizes: 1000 and 600 give 400,
    // midway between 500 and 300. The sum is taken in 64 bits so that two large sizes cannot
    // overflow it.
    int32_t offset = static_cast<int32_t>((static_cast<int64_t>(outer) + inner) / 4);
    GeomPoint p = {offset, 0};
    if (std::fabs(angle) > kApAngleTolerance)
        p = Geom_RotateVector(offset, 0, angle);
    return Geom_AddOffset(x, y, p.x, p.y);
}

SList* outlineItems(const GeomPoint* points, int last, int32_t circleRadius)
{
    SList* list = Node_NewList();
    DrawAttr attr = {nullptr, -1, 0, 0};
    // A null points array selects the circle; otherwise circleRadius is ignored.
    if (points)
        Item_AddLine(list, Ap_VerticesFromPoints(points, last), &attr);
    else
        Item_AddCircle(list, 0, 0, circleRadius, &attr);
    return list;
}

} // namespace

PEGeom ApDonut::GetGeometry() const
{
    // Only a built geometry is kept. A failed build leaves the cache null, so the next call tries
    // again.
    if (geometry)
        return geometry;
    PEGeom g = NewGeometryAt(0, 0);
    // An inner size below 2 halves to 0, so no void is added and the plain disc stands. If adding
    // the void fails, the disc is deleted and null is returned, so that a ring is not passed off
    // as a solid disc.
    if (g && inner / 2 >= 1 && !Poly_AddVoidCircle(g, 0, 0, inner / 2)) {
        Poly_DeleteGeom(g);
        g = nullptr;
    }
    geometry = g;
    return geometry;
}

PEGeom ApDonut::NewGeometryAt(int32_t x, int32_t y) const { return circleOf(outer).NewGeometryAt(x, y); }

PEGeom ApDonut::CopyGeometry() const { return Poly_NewCircle(0, 0, outer / 2, 1); }

SList* ApDonut::GetOutlineDrawList() const
{
    if (!outlineList)
        outlineList = outlineItems(nullptr, 0, outer / 2);
    return outlineList;
}

bool ApDonut::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    if (!circleOf(outer).HitTest(x1, y1, x2, y2, px, py))
        return false;
    // The outer disc meets the outline; the ring misses it only when every corner lies in the
    // open hole (the hole is convex, so the whole outline does).
    Box box = Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2});
    const GeomPoint corners[4] = {{box.xmin, box.ymax}, {box.xmax, box.ymax}, {box.xmax, box.ymin}, {box.xmin, box.ymin}};
    // The hole's own edge counts as copper: with an inner size of 600, a corner 300 from the
    // centre is a hit, while one at 299 leaves the decision to the other corners.
    int32_t r = inner / 2;
    for (const GeomPoint& p : corners)
        if (Geom_Distance(p.x, p.y, px, py) >= r)
            return true;
    return false;
}

void ApDonut::MeasureEdges(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t* rc, GeomPoint* onOuter, int32_t* c,
                           GeomPoint* onInner) const
{
    *rc = circleOf(outer).DistanceTo(px, py, ax, ay, onOuter);
    *c = circleOf(inner).DistanceTo(px, py, ax, ay, onInner);
}

int32_t ApDonut::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    int32_t rc = 0;
    int32_t c = 0;
    // Both points start at the query point, so nearest gets a defined value even if a measure does
    // not set its point.
    GeomPoint onOuter = {px, py};
    GeomPoint onInner = {px, py};
    MeasureEdges(px, py, ax, ay, &rc, &onOuter, &c, &onInner);
    return ringDistance(rc, onOuter, c, onInner, nearest);
}

int32_t ApDonut::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                             GeomPoint* onThis) const
{
    return circleOf(outer).ClearanceTo(other, ox, oy, x, y, onOther, onThis);
}

GeomPoint ApDonut::GetContactPoint(int32_t x, int32_t y) const { return ringMiddle(outer, inner, 0.0, x, y); }

void ApDonutSquare::SquareCorners(int32_t sideSize, GeomPoint corners[5]) const
{
    int32_t s = sideSize / 2;
    corners[0] = GeomPoint{-s, s};
    corners[1] = GeomPoint{s, s};
    corners[2] = GeomPoint{s, -s};
    corners[3] = GeomPoint{-s, -s};
    Ap_RotatePoints(corners, 4, rotation);
    // Has to follow the turn, or the closing point would keep the unturned position.
    corners[4] = corners[0];
}

PEGeom ApDonutSquare::GetGeometry() const
{
    if (geometry)
        return geometry;
    // Both squares are built unturned and the finished frame is turned once, so the hole and the
    // outer edge share one rotation. The fifth points are zero until the copies below close the
    // outlines.
    GeomPoint o[5] = {{-outer / 2, outer / 2}, {outer / 2, outer / 2}, {outer / 2, -outer / 2}, {-outer / 2, -outer / 2}};
    GeomPoint i[5] = {{-inner / 2, inner / 2}, {inner / 2, inner / 2}, {inner / 2, -inner / 2}, {-inner / 2, -inner / 2}};
    o[4] = o[0];
    i[4] = i[0];
    PEGeom outside = Ap_GeomFromPoints(o, 4);
    PEGeom hole = Ap_GeomFromPoints(i, 4);
    PEGeom frame = outside && hole ? Poly_Subtract(outside, hole) : nullptr;
    // The two squares and the unturned frame are only steps on the way and are released here; the
    // turned copy is what the cache keeps.
    Poly_DeleteGeom(outside);
    Poly_DeleteGeom(hole);
    geometry = Poly_CopyRotated(frame, 0, 0, rotation);
    Poly_DeleteGeom(frame);
    return geometry;
}

PEGeom ApDonutSquare::NewGeometryAt(int32_t x, int32_t y) const
{
    GeomPoint corners[5];
    SquareCorners(outer, corners);
    return Ap_GeomFromPointsAt(corners, 4, x, y);
}

PEGeom ApDonutSquare::CopyGeometry() const
{
    PEGeom g = GetGeometry();
    return g ? Poly_DeleteVoids(g) : nullptr;
}

SList* ApDonutSquare::GetOutlineDrawList() const
{
    if (outlineList)
        return outlineList;
    GeomPoint corners[5];
    SquareCorners(outer, corners);
    outlineList = outlineItems(corners, 4, 0);
    return outlineList;
}

bool ApDonutSquare::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    GeomPoint corners[5];
    SquareCorners(outer, corners);
    if (!Ap_ConvexTouchesBoxOutline(corners, 4, px, py, x1, y1, x2, y2))
        return false;
    // The same array now takes the hole's corners, as the outer ones are done with.
    SquareCorners(inner, corners);
    Box box = Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2});
    const GeomPoint window[4] = {{box.xmin, box.ymax}, {box.xmax, box.ymax}, {box.xmax, box.ymin}, {box.xmin, box.ymin}};
    // The window touches the outer square by now. A corner on or outside the hole's edge means its
    // outline cannot stay within the hole, so it meets the copper; four corners strictly inside
    // keep the whole outline in the hole, which is convex.
    for (const GeomPoint& p : window)
        if (Ap_CornerDistance(corners, 4, p.x, p.y, px, py, nullptr) >= 0)
            return true;
    return false;
}

// Off a right angle the two squares are turned polygons; otherwise plain boxes about the flash.
void ApDonutSquare::MeasureEdges(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t* rc, GeomPoint* onOuter,
                                 int32_t* c, GeomPoint* onInner) const
{
    // Only an angle close to 0 takes the box path below; a square turned by 90 is measured as a
    // polygon with the same outline.
    if (std::fabs(rotation) > kApAngleTolerance) {
        GeomPoint corners[5];
        SquareCorners(outer, corners);
        *rc = Ap_CornerDistance(corners, 4, px, py, ax, ay, onOuter);
        SquareCorners(inner, corners);
        *c = Ap_CornerDistance(corners, 4, px, py, ax, ay, onInner);
        return;
    }
    // One box serves both measures, since the first statement has finished with it before the
    // second refills it.
    Box box;
    *rc = Geom_PointBoxDistance(px, py, *Geom_BoxAroundPoint(&box, ax, ay, outer / 2), onOuter);
    *c = Geom_PointBoxDistance(px, py, *Geom_BoxAroundPoint(&box, ax, ay, inner / 2), onInner);
}

int32_t ApDonutSquare::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y,
                                   GeomPoint* onOther, GeomPoint* onThis) const
{
    // A solid square on the stack stands in for the frame, so the hole plays no part in the
    // clearance. Its size is set and its shape updated before it is turned.
    ApSquare square;
    square.side = outer;
    square.UpdateShape();
    square.SetRotation(rotation);
    int32_t d = square.ClearanceTo(other, ox, oy, x, y, onOther, onThis);
    // An overlap measured as -20 is returned as 0, while the nearest points stay as the square
    // reported them. The round donut passes its circle's result on unchanged.
    return d < 0 ? 0 : d;
}

GeomPoint ApDonutSquare::GetContactPoint(int32_t x, int32_t y) const
{
    // The unturned point lies on the x axis, where the frame's edges are half a side from the
    // centre, so the ring's formula holds here too; the rotation then carries the point round with
    // the frame.
    return ringMiddle(outer, inner, rotation, x, y);
}
