#pragma once
// The edit transform of points: mirror about a centre, rotation about it, then an offset; the
// inverse, the transform of a box's two corners and the angle normaliser. Every move, rotation and
// mirror of a design object goes through these.
//
// Units: internal integers (2 nm) and degrees, counter-clockwise. The quarter turns (within 0.001
// degree inclusive of 0, 360, 90, -270, 180, -180, 270 and -90; -360 is not among them) exchange
// and negate integers, so they are exact and reversible; every other angle goes through doubles
// and truncates toward zero. Results beyond the int32 range saturate.
//
// Mirror types: 0 none, 1 about the horizontal line through the centre (y negated), 2 about the
// vertical line (x negated). Order: offset from the centre, mirror, rotate, add centre and offset.
#include <cstdint>

#include "model/geom_types.h"

// Transforms the point in place and returns the new y; 0 and nothing changed for a null point.
int32_t XfPoint_TransformPoint(int32_t dx, int32_t dy, int32_t cx, int32_t cy, double angle, int32_t mirror,
                          GeomPoint* point);
// Brings a transformed point back, always through doubles (truncating), so it is exact only for
// offsets and mirrors; used to take component texts back into part coordinates.
void XfPoint_InverseTransformPoint(int32_t dx, int32_t dy, int32_t cx, int32_t cy, double angle, int32_t mirror,
                              GeomPoint* point);
// Transforms the corner (xmin, ymin) and the corner (xmax, ymax) in place without re-sorting them.
void XfPoint_TransformBoxCorners(int32_t dx, int32_t dy, int32_t cx, int32_t cy, double angle, int32_t mirror, Box* box);
// Into [-0.000001, 360 - 0.000001): 360 gives 0, 359.9999995 gives -0.0000005. Non-finite gives 0.
double XfPoint_NormalizeAngle(double degrees);
// True for the angles the point transform turns exactly (0 and the full turn included).
bool XfPoint_IsQuarterTurn(double angle);
