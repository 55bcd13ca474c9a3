#pragma once
// What the thermal classes share inside the aperture module: the ring and cut builders, the
// growth ratio of NewGrown and the round hit test. Every geometry made here belongs to the caller.
#include <cstdint>

#include "model/aperture_base.h"
#include "model/geom_types.h"
#include "model/units.h"
#include "platform/kyvexpe/kyvexpe.h"

// A new list holding the disc of radius R with a circular void of radius r (no void for r < 1).
PEGeom ApThermal_NewRing(int32_t R, int32_t r);
// A new closed polygon through four corners given clockwise.
PEGeom ApThermal_NewQuad(GeomPoint a, GeomPoint b, GeomPoint c, GeomPoint d);
// Takes over shape, subtracts the cut turned by angle degrees about the origin and answers the
// result (null when nothing remains or the engine fails; shape is freed either way).
PEGeom ApThermal_SubtractTurned(PEGeom shape, PEGeom cut, double angle);
// Takes over shape and subtracts the cut as it stands (the cut stays the caller's).
PEGeom ApThermal_SubtractCut(PEGeom shape, PEGeom cut);
// Appends the piece (may be null) to the list of pieces one subtraction takes, made solid first:
// a reversed member of the list would remove its area rather than add it.
void ApThermal_AddSolid(PEGeom list, PEGeom piece);
// Takes over shape and subtracts the cut turned by first + k x step degrees for k below count,
// all in one subtraction where there are several (one at a time, each pass took the whole shape
// with its circles of up to thousands of chords again). Each turned copy is made solid before it
// joins the list, as a list's reversed member would remove its area rather than add it.
PEGeom ApThermal_SubtractTurnedAll(PEGeom shape, PEGeom cut, double first, double step, int32_t count);
// Takes over shape, whose outline lies between inside and within from the centre, and subtracts
// the spokes, bars of half width w from the centre out to reach at first + k x step degrees for k
// below count, as ApThermal_SubtractTurnedAll would subtract that bar: the same area, its
// crossings rounded to the grid the same way. Where three or more spokes go evenly round, their
// union's outline is made directly and subtracted as one polygon (the engine's union of spokes
// that all meet at the centre was most of such a thermal's time); where they cover the disc,
// nothing is left (null, as the engine answers).
PEGeom ApThermal_SubtractSpokes(PEGeom shape, int32_t inside, int32_t within, int32_t reach, int32_t w, double first,
                                double step, int32_t count);
// Turns the geometry about the origin in place unless the angle is within 0.001 of 0.
void ApThermal_Rotate(PEGeom g, double angle);
// The ratio a size grows by; a size of 0 counts as unchanged so that the ratio stays finite.
double ApThermal_Growth(int32_t grown, int32_t size);
// The mean growth of two sizes, as NewGrown scales gap and ring widths by.
double ApThermal_MeanGrowth(int32_t grown1, int32_t size1, int32_t grown2, int32_t size2);
// The round aperture's hit test: a circle of the diameter at (px, py) against the box outline.
bool ApThermal_CircleHitsBox(int32_t diameter, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px,
                             int32_t py);
// Hundredths of a degree from degrees, truncated (saturated far outside any valid angle).
int32_t ApThermal_Hundredths(double degrees);
// A definition's rotation: "%lf" digits, or for an angle too far for the fixed digits a value's
// text holds (a damaged file's) the exact exponent form, which reads back the same rotation.
UnitsText ApThermal_RotationText(double rotation);
// The exact exponent form alone ("%.16e" without the exponent's plus sign, as the reader takes it).
UnitsText ApThermal_ExactRotationText(double rotation);
// Appends the label and "%0.2lf" of the angle to the text when its size exceeds 0.000001.
void ApThermal_AppendAngle(char* out, int size, const char* label, double angle);
// A new list holding the rectangle of half sizes HX, HY minus the one of half sizes hx, hy; the
// whole rectangle when the inner one has closed up (a half size of 0 or less), which would
// otherwise come back turned inside out and be cut away as a slot.
PEGeom ApThermal_NewFrame(int32_t HX, int32_t HY, int32_t hx, int32_t hy);
// A new round aperture of the diameter, the pad a grown thermal falls back to; null when memory
// is short.
Aperture* ApThermal_NewRoundPad(int32_t diameter);
// The round-ended arcs of spoke style 0: centre-line radius m, ends at (x0, +-y0) so that the
// round end of radius ring / 2 stops at the edge of a cut gap wide. There is no arc when y0
// reaches m (the square root would be of a negative number) or when the two ends of one arc
// would pass each other (the gaps swallow the ring between two cuts).
struct RoundEndedArc {
    int32_t m;
    int32_t x0;
    int32_t y0;
    int32_t width;
    bool fits;
};
RoundEndedArc ApThermal_RoundEndedArc(int32_t outer, int32_t inner, int32_t gap, int32_t count);
// The step between spokes in degrees, a real: 360 / count; 360 for a count below 1.
double ApThermal_Step(int32_t count);
// True when straight bars of half width g from the centre outward, reaching at least reach + 2,
// at first + k x 360 / count degrees (count held at the spoke cap), cover the whole disc of
// radius reach, so that a shape within it is cut away whole: every direction lies within
// asin(g / reach) of a bar. Two units are taken off g and added to reach for the rounding of the
// turned bars and of the shape's outline.
bool ApThermal_BarsCoverDisc(double reach, int32_t g, double first, int32_t count);
// Where the segment from s (inside the rectangle |x| < hx, |y| < hy) to e first meets the
// rectangle's outline; a point on a side lies exactly on it. False when s is not inside or the
// segment ends before the outline.
bool ApThermal_FirstBoxCrossing(GeomPoint s, GeomPoint e, int32_t hx, int32_t hy, GeomPoint* out);
// The closed outline of the rectangle of half sizes hx, hy turned by the rotation: corners upper
// left, upper right, lower right, lower left, then the first again (5 points).
void ApThermal_RectCorners(int32_t hx, int32_t hy, double rotation, GeomPoint* corners);
// The box of a square of half side H with a hole reaching hole from the centre, less straight
// bars of half width g from the centre past the corners at first + k x 360 / count degrees, the
// whole turned by the rotation: as the engine's bounds of that geometry would be, worked out
// from the corners and sides the bars leave whole. False (box untouched) where a corner or side
// that decides the box is cut, or lies too near a cut or the hole for the engine to keep it as
// it was: the engine's bounds are the answer there.
bool ApThermal_StraightCutSquareBox(int32_t H, int32_t hole, int32_t g, double first, int32_t count, double rotation,
                                    Box* box);
// The box of the square thermal of half side H with a square hole of half side hole, less the
// gap channels of half width g square to the sides at first + k x 360 / count degrees, the whole
// turned by the rotation: as the engine's bounds of that geometry would be, worked out from the
// corners and sides the channels leave. False (box untouched) where a corner or side that decides
// the box is cut: the engine's bounds are the answer there.
bool ApThermal_GapChannelSquareBox(int32_t H, int32_t hole, int32_t g, double first, int32_t count, double rotation,
                                   Box* box);
