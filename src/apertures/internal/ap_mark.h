#pragma once
// What the moire and the target share: registration marks made of concentric rings about the
// flash point and a cross of two round-ended bars.
//
// Glossary
//   pitch    ring i (1 .. count) has the outer radius i x pitch and the inner radius i x pitch -
//            ring width; a ring whose inner radius is 0 or less is a disc
//   bar      a stadium: its axis runs from (-half, 0) to (half, 0), turned by the rotation (the
//            second bar by the rotation + 90), and it reaches radius beyond the axis all round
//
// Every size is 64-bit so that a mark of hostile sizes cannot overflow; rings whose outer radius
// is beyond the coordinate limit, rings of no width and bars of no width are left out.
#include <cstdint>

#include "model/aperture_base.h"

struct SList;

struct ApMarkShape {
    int64_t pitch;
    int64_t ringWidth;
    int ringCount; // held at the caller's cap
    int64_t barHalf;
    int64_t barRadius;
    double rotation;
};

// The area of the mark: half rings and bars merged; null when nothing has area.
PEGeom Ap_MarkGeometry(const ApMarkShape& mark);
// The bounds of that area worked out from the sizes, as the engine's bounds of Ap_MarkGeometry
// would be; false (box untouched) where the box lies too near a degenerate case for the sizes to
// tell it: then the engine's bounds are the answer.
bool Ap_MarkExtents(const ApMarkShape& mark, Box* box);
// True when the mark flashed at (px, py) touches the outline of the box with corners (x1, y1) and
// (x2, y2): a box edge crosses or lies in a ring or a bar (so a box inside the mark counts).
bool Ap_MarkTouchesBoxOutline(const ApMarkShape& mark, int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2);
// Draw items with width and fill {filled, round ends}: a circle of radius r about the origin as two
// arcs; the two cross lines (0, half)-(0, -half) and (half, 0)-(-half, 0) turned by the angle.
void Ap_MarkAddCircle(SList* items, int32_t r, int32_t width);
void Ap_MarkAddCross(SList* items, int32_t half, int32_t width, double angle);

// The mark's outline items {no layer, aperture -1, fill 0, width 0}: the polygons of the geometry
// without their voids, built with the journal off; a new list (empty for a null geometry).
SList* Ap_MarkOutlineItems(PEGeom g);
// A new copy of the geometry without voids; null for null.
PEGeom Ap_MarkCopyWithoutVoids(PEGeom g);
// The angle that ends the marks' short names: (360 - the rotation truncated to whole degrees)
// mod 360, in 0..359.
int Ap_MarkNameAngle(double rotation);
// The clearance of a shape without a corner array: the other's measure, with the roles exchanged,
// when self defers to it; otherwise the shared measure of the base class.
int32_t Ap_MarkClearance(const Aperture* self, const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y,
                         GeomPoint* onOther, GeomPoint* onThis);
