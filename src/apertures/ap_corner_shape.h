#pragma once
// What the straight-edged shapes with a fixed number of corners share (hexagons, octagons, the
// triangle): a closed corner array that UpdateShape fills, and the outline, geometry, hit test,
// distance and clearance read from it.
//
// Corner array: GetCornerCount() corners clockwise (y up), turned by the rotation with rounding
// half away from zero, then the first corner again. The corners are worked out in 64 bits and held
// within the coordinate limit before the turn, so sizes read from a hostile file (a cut larger than
// the width, a negative size) can never overflow a coordinate.
#include <cstdint>

#include "model/aperture_base.h"

struct ApCorner {
    int64_t x;
    int64_t y;
};

constexpr int kApCornerMax = 8;

class ApCornerShape : public Aperture {
public:
    SList* GetCachedObject() const override;
    const GeomPoint* GetCornerPoints() const override { return corners; }
    SList* GetDrawList() const override;
    PEGeom GetGeometry() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;

    // True when the flash at (px, py) touches the outline of the box with corners (x1, y1) and
    // (x2, y2): an edge of the outline meets a box edge, or the box lies inside the flash.
    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    // From the corner array; negative inside.
    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const override;
    // Between corner arrays when the other has one; otherwise the other's measure when this one
    // defers to it, else the shared measure.
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;

    // The least distance between opposite edges (edge i and edge i + count / 2) of an even corner
    // array: the narrowest width of the flash. 715,000,000 for an odd count.
    int32_t OppositeEdgesDistance() const;

    GeomPoint corners[kApCornerMax + 1] = {};

protected:
    ApCornerShape() = default;
    ApCornerShape(const ApCornerShape& other);
    // Stores the count corners given before the turn, turns them by the rotation and closes the array.
    void SetCorners(const ApCorner* points, int count);
};
