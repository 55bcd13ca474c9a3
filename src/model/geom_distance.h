#pragma once
// Distances between shapes: segments, boxes, circles, arcs and point arrays used as outlines.
// Each returns an integer distance in internal units and, where asked, the nearest points.
//
// Conventions: 0 means the shapes cross or touch, and then the nearest points are not written;
// a negative value means one shape lies inside the other and gives the gap to the outer outline,
// where an operation says so. Candidates are tried in a fixed order and replace the best only when
// strictly smaller (in magnitude where signs occur), so the first of equal candidates wins; a
// search starts from the far value 715,000,000.
#include "model/geom_types.h"

// Segment to box outline; negative when both end points lie in the box. out1 lies on the box
// outline, out2 on the segment.
int32_t Geom_SegmentBoxDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box box, GeomPoint* out1,
                                GeomPoint* out2);
// Segment to circle outline; negative when the segment lies inside the circle. out1 on the
// segment, out2 on the circle.
int32_t Geom_SegmentCircleDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r,
                                   GeomPoint* out1, GeomPoint* out2);
// Segment to arc, never negative; out1 on the segment, out2 on the arc.
int32_t Geom_SegmentArcDistance(GeomPoint p1, GeomPoint p2, GeomPoint centre, GeomPoint start, GeomPoint end,
                                GeomPoint* out1, GeomPoint* out2);
// Box outline to arc; out1 on the box outline, out2 on the arc. With the boxes overlapping, the
// corners and every edge are measured, so the gap is never over-stated.
int32_t Geom_BoxArcDistance(Box box, GeomPoint centre, GeomPoint start, GeomPoint end, GeomPoint* out1,
                            GeomPoint* out2);
// Box outline to box outline; negative when one lies inside the other. out1 on A, out2 on B.
int32_t Geom_BoxesDistance(Box a, Box b, GeomPoint* out1, GeomPoint* out2);
// Circle outline to circle outline; negative when one lies inside the other. Apart: out1 on circle
// 1, out2 on circle 2; inside: out1 on the larger circle and out2 the far side of the smaller.
int32_t Geom_CirclesDistance(int32_t cx1, int32_t cy1, int32_t r1, int32_t cx2, int32_t cy2, int32_t r2,
                             GeomPoint* out1, GeomPoint* out2);
// Circle outline to arc; out1 on the arc, out2 on the circle.
int32_t Geom_CircleArcDistance(int32_t cx, int32_t cy, int32_t r, GeomPoint centre, GeomPoint start, GeomPoint end,
                               GeomPoint* out1, GeomPoint* out2);
// Arc to arc; out1 on arc 1, out2 on arc 2.
int32_t Geom_ArcsDistance(GeomPoint centre1, GeomPoint start1, GeomPoint end1, GeomPoint centre2, GeomPoint start2,
                          GeomPoint end2, GeomPoint* out1, GeomPoint* out2);
int32_t Geom_ArcsDistanceDir(GeomPoint centre1, GeomPoint start1, GeomPoint end1, int flag1, GeomPoint centre2,
                             GeomPoint start2, GeomPoint end2, int flag2, GeomPoint* out1, GeomPoint* out2);
// Point to the closed outline p[0..n] (p[n] repeats p[0]) with the nearest point; negative inside.
int32_t Geom_PointPolygonDistance(int32_t px, int32_t py, int n, const GeomPoint* points, GeomPoint* out);
// Least distance between the segment and the edges p[i]-p[i+1], i < n; out1 on the edges, out2 on
// the segment ((0, 0) both when no edge came below the far value).
int32_t Geom_PointsPathSegmentDistance(const GeomPoint* points, int n, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       GeomPoint* out1, GeomPoint* out2);
// Least distance between two convex closed outlines (n edges, n + 1 points each) placed at their
// offsets; 0 when one holds a point of the other. out1 on A, out2 on B, in world coordinates.
int32_t Geom_PolygonsDistance(const GeomPoint* a, int countA, GeomPoint offsetA, const GeomPoint* b, int countB,
                              GeomPoint offsetB, GeomPoint* out1, GeomPoint* out2);
