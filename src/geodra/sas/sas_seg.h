#pragma once
// The pieces the sweep works on: one straight segment, one vertical segment or one X-monotonic
// part of an arc or circle, always running from left to right (the start is the left end, or the
// lower end of a vertical). Geometry comes in as a chain of corners whose edges may carry an arc,
// or as a circle; it is cut into pieces at every turn of X direction and at the leftmost and
// rightmost points of its arcs.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "geodra/geodra_api.h"
#include "platform/kerlib/ker_geom.h"

// One corner of a chain; a non-zero radius makes the edge to the next corner an arc about centre
// (positive counter-clockwise). `arc` marks an arc record whose radius is 0 (a defect).
struct SasCorner {
    SYS_Point p;
    SYS_Point centre;
    int32_t radius = 0;
    bool arc = false;
};

// A polygon (chain of corners, closed when its last corner repeats its first) or a circle.
struct GEODRA_API SasGeom {
    enum Kind : int16_t { kCircle = 1, kPolygon = 2 };
    int16_t kind = kPolygon;
    std::vector<SasCorner> corners;
    SYS_Point centre; // circle
    int32_t radius = 0;
    int32_t flags = 0; // side flags of the area operands (see SasSideClass)
    int32_t width = 0; // line width: a box query widens its box by half of it

    static SasGeom Segment(SYS_Point a, SYS_Point b);
    static SasGeom Arc(SYS_Point s, SYS_Point e, SYS_Point centre, int32_t radius);
    static SasGeom Circle(SYS_Point centre, int32_t radius);
};

class GEODRA_API GeomSeg {
public:
    enum Kind : int16_t { kNone = 0, kVertical = 1, kLine = 2, kArc = 4 };
    static constexpr double kStraight = 1'066'800'000.0;

    // A straight piece between two points (either order); a vertical when the X agree.
    void SetLine(SYS_Point a, SYS_Point b, int16_t dir);
    // An X-monotonic arc piece between two points (either order) of the circle about centre;
    // lower = the piece runs below its centre.
    void SetArc(SYS_Point a, SYS_Point b, SYS_Point centre, int32_t radius, bool lower, int16_t dir);
    void StraightenSeg();
    void UpdMinMax();

    // The Y of the curve at x, rounded; 0 when x lies out of reach.
    int Y_Value(int32_t x, int32_t* y) const;
    // The Y of the curve at a real x (ends exact), for the sweep's ranking.
    double YAt(double x) const;
    // Tangent slope and curvature key at a point of the piece.
    int GetTngDir(const SYS_Point& p, double& slope, double& key) const;
    int GetTngDir(double x, double y, double& slope, double& key) const;
    // 0 off, 1 at start, 2 on, 3 at end (tolerance 2).
    int PntOnSeg(const SYS_Point* p) const;
    // The stricter test: also the distance to the curve (4 about an arc's circle, 2 from a line).
    int PntPosition(const SYS_Point* p) const;

    // "P x,y" with the start, "C u,v,w" for an arc, "P x,y" with the end; null prints to stdout.
    void PrintSeg(std::FILE* file) const;

    SYS_Point GetStartPoint() const { return SYS_Point(x1, y1); }
    SYS_Point GetEndPoint() const { return SYS_Point(x2, y2); }
    bool IsArc() const { return kind == kArc; }

    double u = 0.0, v = 0.0, w = 0.0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t low = 0, high = 0;
    int32_t position = 0;
    int16_t kind = kNone;
    int16_t direction = 1;
    int16_t fromPolygon = 1;
    int16_t sideClass = 0;
    int32_t geom = -1;  // index of the geometry it was cut from
    int32_t corner = 0; // corner index of its start in the geometry (its own index in a scan)

private:
    // The ends, left one first.
    void SetEnds(SYS_Point a, SYS_Point b, int16_t dir);
    // 0 when a point near an arc lies beyond the end on its side of the centre, else 2.
    int ArcEndTest(int64_t x, int64_t y) const;
};

// The defects that keep a geometry from being swept: corners out of the coordinate range, repeated
// corners, arcs of radius 0, arc ends 4 or more off their circle, arcs too short to tell their
// direction, an arc on the last corner; a circle reaching the range's edge. 0 for sound geometry.
GEODRA_API int CountGeomDefects(const SasGeom& geom);

// Cuts one geometry into left-to-right pieces (appended). Zero-length edges give no piece.
GEODRA_API void SasCutPieces(const SasGeom& geom, int32_t geomIndex, std::vector<GeomSeg>& pieces);
