/*
 * Clamps and turns a shape's corners into one closed array, then answers drawing, geometry, hit,
 * distance and clearance queries from it. SetCorners has to fill the array first, as the queries
 * read it as it stands. The draw list and geometry are built on first request and reused; the
 * other answers are worked out at each call.
 */
#include "apertures/ap_corner_shape.h"

#include "apertures/ap_shape.h"
#include "model/geom_box.h"

namespace {

int32_t heldInLimit(int64_t v)
{
    // Compared while still 64 bits wide, since narrowing first could turn a huge value into a
    // plausible one.
    if (v > kGeomLimit)
        return kGeomLimit;
    return v < -kGeomLimit ? -kGeomLimit : static_cast<int32_t>(v);
}

} // namespace

ApCornerShape::ApCornerShape(const ApCornerShape& other) : Aperture(other)
{
    for (int i = 0; i <= kApCornerMax; ++i)
        corners[i] = other.corners[i];
}

void ApCornerShape::SetCorners(const ApCorner* points, int count)
{
    // A count outside 1 to 8 leaves the earlier corners untouched.
    if (count < 1 || count > kApCornerMax)
        return;
    for (int i = 0; i < count; ++i)
        corners[i] = GeomPoint{heldInLimit(points[i].x), heldInLimit(points[i].y)};
    Ap_RotatePoints(corners, count, rotation);
    // Copied after the turn, so the closing point equals the rounded first corner exactly.
    corners[count] = corners[0];
}

SList* ApCornerShape::GetDrawList() const
{
    if (!drawList)
        drawList = Ap_PolygonItemsFromPoints(corners, GetCornerCount());
    return drawList;
}

PEGeom ApCornerShape::GetGeometry() const
{
    if (!geometry)
        geometry = Ap_GeomFromPoints(corners, GetCornerCount());
    return geometry;
}

PEGeom ApCornerShape::NewGeometryAt(int32_t x, int32_t y) const
{
    return Ap_GeomFromPointsAt(corners, GetCornerCount(), x, y);
}

bool ApCornerShape::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    return Ap_ConvexTouchesBoxOutline(corners, GetCornerCount(), px, py, x1, y1, x2, y2);
}

int32_t ApCornerShape::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    return Ap_CornerDistance(corners, GetCornerCount(), px, py, ax, ay, nearest);
}

int32_t ApCornerShape::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y,
                                   GeomPoint* onOther, GeomPoint* onThis) const
{
    return Ap_CornerClearance(this, corners, GetCornerCount(), other, ox, oy, x, y, onOther, onThis);
}

int32_t ApCornerShape::OppositeEdgesDistance() const
{
    int n = GetCornerCount();
    int32_t least = kGeomFar;
    if (n < 4 || n % 2 != 0 || n > kApCornerMax)
        return least;
    for (int i = 0; i < n / 2; ++i) {
        int j = i + n / 2;
        // With 6 corners the pairs are edges 0-3, 1-4 and 2-5; edge 5 ends at corners[6], the
        // closing copy, so no index wraps.
        int32_t d = Geom_SegmentsDistance(corners[i], corners[i + 1], corners[j], corners[j + 1], nullptr, nullptr);
        if (d < least)
            least = d;
    }
    return least;
}
