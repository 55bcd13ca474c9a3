#pragma once
// Arc fitting of polylines: finding the runs of a polyline's points that lie on circular arcs.
//
// Run      the points i..j of a polyline (j - i segments); a run is tried only with five points
//          or more.
// Usable   a run whose segment lengths are even (longest L, shortest S, (L - S) / L < 0.3) and
//          that is not straight (some inner point lies farther than (L + S) / 40 from the chord).
// Fits     the run's arc (by the arc type) exists, every inner point lies closer than the
//          tolerance to it, and for runs of 3 to 8 segments no step turns by more than the limit
//          of its segment count (65 degrees for 3 down to 40 for 8).
// Marks    0 plain, 1 inside an arc, 2 start of an arc (also the end of an arc that ends there),
//          3 end of an arc.
// Arc type 0: the arc through the first, the middle and the last point; 1: through the middle of
//          the middle segment instead; 2: the centres of both averaged.
//
// Arcs are counter-clockwise from start to end; start equal to end is the full circle. Nothing
// here touches the design: the conversion of items is arc_convert.cpp.
#include <cstdint>

#include "model/geom_types.h"

constexpr int32_t kArcMarkPlain = 0;
constexpr int32_t kArcMarkInside = 1;
constexpr int32_t kArcMarkStart = 2;
constexpr int32_t kArcMarkEnd = 3;

struct ArcPoint {
    int32_t x;
    int32_t y;
    int32_t mark;
};

struct ArcFit {
    GeomPoint centre;
    int32_t radius;
    GeomPoint start;
    GeomPoint end;
    int clockwiseRun; // 1 when the run's first point is the arc's end (the run turns clockwise)
};

// The arc through P, M and Q: P equal to Q gives the full circle on P and M as diameter; points in
// line give none (0).
int Arcs_CircleThrough(GeomPoint p, GeomPoint m, GeomPoint q, ArcFit* out);
// The arc of the run i..j by the arc type; 0 when there is none (or the type is not 0, 1, 2).
int Arcs_CircleOfRun(const ArcPoint* points, int i, int j, int type, ArcFit* out);
// The largest distance of the inner points i + 1 .. j - 1 from the arc; -715,000,000 without inner
// points. Stops early once a distance reaches `stopAt`.
int32_t Arcs_MaxDeviation(const ArcPoint* points, int i, int j, const ArcFit& arc, int32_t stopAt = kGeomLimit);
int Arcs_RunUsable(const ArcPoint* points, int i, int j);
int Arcs_RunFits(const ArcPoint* points, int i, int j, int type, int32_t tolerance);
// Marks the arcs of the polyline (count points); 1 when at least one arc was marked. The marks are
// reset to 0 first.
int Arcs_FindRuns(ArcPoint* points, int count, int type, int32_t tolerance);
