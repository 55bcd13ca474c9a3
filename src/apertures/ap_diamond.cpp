/*
 * Places the corners of a rhombus on the axes, turns them by the rotation and answers the
 * geometry, hit, distance and clearance requests from that one corner array. UpdateShape fills the
 * array, so it has to run after a size is written and before any of those requests. The fifth
 * corner closes the outline, while the helpers are told of four.
 */
#include "apertures/ap_butterfly.h"
#include "apertures/ap_shape.h"
#include "model/geom_box.h"

ApDiamond::ApDiamond(int32_t w, int32_t h) : ApTwoSizes(w, h)
{
    // A single zero takes the other size, so (0, 500) becomes 500 by 500; two zeros stay zero and
    // Validate picks number 4.
    if (width == 0)
        width = h;
    if (height == 0)
        height = width;
    UpdateShape();
}

void ApDiamond::UpdateShape()
{
    int32_t hw = width / 2;
    int32_t hh = height / 2;
    corners[0] = GeomPoint{-hw, 0};
    corners[1] = GeomPoint{0, hh};
    corners[2] = GeomPoint{hw, 0};
    corners[3] = GeomPoint{0, -hh};
    Ap_RotatePoints(corners, 4, rotation);
    // Copied after the turn, so the closing point equals the turned first corner.
    corners[4] = corners[0];
}

int32_t ApDiamond::GetMinSize2() const
{
    // Twice the distance from the centre to one side is the gap between opposite sides: 600 by 800
    // has half sizes 300 and 400, a distance of 240 and a result of 480. Turning the shape does
    // not change it, so the unturned corners serve.
    int32_t d = Geom_PointSegmentDistance(0, 0, -(width / 2), 0, 0, height / 2, 1, nullptr);
    return static_cast<int32_t>(2 * static_cast<int64_t>(d));
}

SList* ApDiamond::GetDrawList() const
{
    if (!drawList)
        drawList = Ap_PolygonItemsFromPoints(corners, 4);
    return drawList;
}

PEGeom ApDiamond::NewGeometryAt(int32_t x, int32_t y) const { return Ap_GeomFromPointsAt(corners, 4, x, y); }

bool ApDiamond::Validate(char* error, int size) const
{
    int number = width <= 0 ? 4 : width >= kGeomLimit ? 7 : height >= kGeomLimit ? 8 : height <= 0 ? 5 : 0;
    return ReportCheck(number, error, size);
}

Aperture* ApDiamond::Clone() const { return Ap_Make<ApDiamond>(*this); }

Aperture* ApDiamond::NewGrown(int32_t delta) const { return Ap_NewGrownTwoSizes(*this, delta); }

bool ApDiamond::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    return Ap_ConvexTouchesBoxOutline(corners, 4, px, py, x1, y1, x2, y2);
}

int32_t ApDiamond::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    return Ap_CornerDistance(corners, 4, px, py, ax, ay, nearest);
}

int32_t ApDiamond::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                               GeomPoint* onThis) const
{
    return Ap_CornerClearance(this, corners, 4, other, ox, oy, x, y, onOther, onThis);
}
