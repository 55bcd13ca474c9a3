#pragma once
// The placement transform and the figure primitives in design coordinates. An accessor of placed
// geometry makes its reference's placing object (the reference's qualifier) current with
// RdXfm_SetForObject, then passes each stored value through the apply operations. Caches make
// repeated questions about one placed object free of design reads.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

// --- set operations (rd_xfm.cpp): the placing object is a form handle ---------------------------
// Chooses the set operation by the object's form type; 0 or any other type switches the transform off.
void RdXfm_SetForObject(PiReader& r, FdsValue object);
void RdXfm_SetSymbol(PiReader& r, FdsValue object);  // ANNOSYMBOL or CONSTRPOINT
void RdXfm_SetComp(PiReader& r, FdsValue object);
void RdXfm_SetPin(PiReader& r, FdsValue object);
void RdXfm_SetVia(PiReader& r, FdsValue object);
void RdXfm_SetBondPad(PiReader& r, FdsValue object);
void RdXfm_SetTestpoint(PiReader& r, FdsValue object);
void RdXfm_SetPadListRef(PiReader& r, FdsValue object);
void RdXfm_SetTerm(PiReader& r, FdsValue object);  // PACKALTTERM

// --- apply operations: the current transform only; off, they answer their input ----------------
RdPoint RdXfm_Point(const PiReader& r, int32_t x, int32_t y);
int32_t RdXfm_Length(const PiReader& r, int32_t d);
// Into 0..359 when on (reversed: the rotation is subtracted); off, the angle unwrapped.
int32_t RdXfm_Angle(const PiReader& r, int32_t angle, int16_t reversed);
int16_t RdXfm_MirrorFlag(const PiReader& r, int16_t flag);
int16_t RdXfm_MirrorDirection(const PiReader& r, int16_t flag);
// On the bottom side a layer becomes its partner of the technology's swap pairs.
ObjectRef RdXfm_LayerRef(PiReader& r, const ObjectRef& ref);
// The transform's layer in the layer stack; off, the empty reference.
ObjectRef RdXfm_GetLayer(PiReader& r);

// --- geometry (rd_geom.cpp): the reference's object is the geometry value or vertex -------------
RdRectGeom RdGeom_Rectangle(PiReader& r, const ObjectRef& ref);
RdCircleGeom RdGeom_Circle(PiReader& r, const ObjectRef& ref);
// A segment reference: container = the outline form, object = the vertex, index = the segment.
RdSegmentGeom RdGeom_Segment(PiReader& r, const ObjectRef& ref);
// Any other value than a circle or rectangle is walked as an outline; none: the empty box.
RdBox RdGeom_Extent(PiReader& r, const ObjectRef& ref);

// Building blocks.
RdPoint RdGeom_SegmentStart(PiReader& r, FdsValue outline, uint16_t index);
RdPoint RdGeom_SegmentEnd(PiReader& r, FdsValue vertex);
double RdGeom_ArcSweep(PiReader& r, FdsValue arc);
RdPoint RdGeom_ArcCentre(RdPoint a, RdPoint b, double sweep);
void RdGeom_CornersBox(RdRectGeom& rect);
void RdGeom_CircleBox(RdCircleGeom& circle);
void RdGeom_SegmentBox(RdSegmentGeom& seg);
void RdGeom_GrowBox(RdBox& box, int32_t x, int32_t y);
void RdGeom_UnionBox(RdBox& box, const RdBox& other);
int32_t RdGeom_RoundDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int RdGeom_Quadrant(int32_t cx, int32_t cy, int32_t x, int32_t y);
// The clockwise arc from p1 (quadrant q1) to p2 (q2) passes the circle's top, right, bottom or left
// point. Ends in one quadrant pass all four when the arc goes the long way round, else none.
uint16_t RdGeom_ArcPassesTop(int q1, int q2, RdPoint p1, RdPoint p2);
uint16_t RdGeom_ArcPassesRight(int q1, int q2, RdPoint p1, RdPoint p2);
uint16_t RdGeom_ArcPassesBottom(int q1, int q2, RdPoint p1, RdPoint p2);
uint16_t RdGeom_ArcPassesLeft(int q1, int q2, RdPoint p1, RdPoint p2);
uint16_t RdGeom_ArcWrapsQuadrant(int q, RdPoint p1, RdPoint p2);
// Half away from zero, held to the 32-bit range.
int32_t RdGeom_Round(double v);
