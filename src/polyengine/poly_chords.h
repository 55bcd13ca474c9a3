#pragma once
// Arcs and ellipses as chords of a fixed step, the forms the polygon outlines, stroked border
// paths and photoplotters without arcs take (PolyEng_ArcToChords of poly_items.h instead divides an
// arc into equal chords of at most an angle, for engine conversions).
//
// Glossary
//   inner form  vertices on the arc: the chords cut into it
//   outer form  the chords touch the circle at their middles (radius r / cos(step / 2)), so the
//               polyline encloses the arc; it starts and ends with radial runs to the arc's ends
//   step        degrees, positive counter-clockwise, negative clockwise; the last chord is the
//               shorter remainder, but never shorter than one eighth of a step
#include <cstdint>

struct SList;

// Appends to the list (a new one when null) the chord points from start to end about the centre:
// the start unless skipStart, the inner or outer points, the end. Points go through
// Vtx_AppendExtend and are truncated toward zero. Start equal to end is the full circle. Null
// when the start or the end equals the centre, or the step is 0 or not finite.
SList* PolyEng_ArcToChords(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, double stepDeg,
                        int skipStart, SList* list, int outer);
// A counter-clockwise arc in outer chords of at most maxStepDeg: n = trunc((sweep - 1) / max) + 1
// equal sectors, their points on trunc(r / cos(step / 2)) at the sectors' middles.
SList* PolyEng_ArcToOuterChordsByStep(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy,
                                   double maxStepDeg, int skipStart, SList* list);
// A new list with the elliptical arc (half axes width / 2 and height / 2) in inner chords; null for
// a zero width or height or a start or end at the centre.
SList* PolyEng_EllipseArcToChords(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy,
                               double stepDeg, int32_t width, int32_t height);
// A new list with the ellipse about the origin, ceil(360 / |step|) points from (width / 2, 0),
// not closed; null for a zero width or height.
SList* PolyEng_EllipseOutline(int32_t width, int32_t height, double stepDeg);
// The point at the distance from (x1, y1) toward (x2, y2), truncated; (x2, y2) when they coincide.
void PolyEng_PointTowards(int32_t x1, int32_t y1, double distance, int32_t x2, int32_t y2, int32_t* outX, int32_t* outY);
// Whether more than step / 8 remains from the angle to the end angle in the step's direction
// (radians).
bool PolyEng_StepRemains(double angle, double endAngle, double step);
