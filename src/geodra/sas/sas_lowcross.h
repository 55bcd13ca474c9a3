#pragma once
// The area engine's geometry calculator: where a point lies on a segment, a ray, a circle or an
// arc; where lines, segments, rays, circles and arcs cross; projections, arc boxes, arc angles,
// tangents and arc fitting. Coordinates are whole database units (32-bit); every integer product
// is taken in 128 bits, so no coordinate inside the database range can overflow a test. The
// calculator is a plain value: it keeps the terms and points of its last call for the caller.
//
// Arcs: start, end, centre and a signed radius (positive counter-clockwise from start to end).
// Result codes of the crossings: 0 none, 1 one point, 2 two points, 3 overlap on one line.
// Position codes: 0 off, 1 first end, 2 strictly inside, 3 second end.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_arcmath.h"
#include "platform/kerlib/ker_geom.h"

class GeomSeg;

// Rounds half away from zero.
inline int64_t SasRound(double v) { return v >= 0.0 ? static_cast<int64_t>(v + 0.5) : static_cast<int64_t>(v - 0.5); }
// A rounded point counts only strictly inside the coordinate range.
inline bool SasInRange(int64_t v) { return v > -kSysNoCoord && v < kSysNoCoord; }

class GEODRA_API SAS_Low_Cross {
public:
    SAS_Low_Cross();

    void SetEps(int32_t tolerance) { eps = tolerance; }
    void SetEps(double tolerance) { dEps = tolerance; }

    // Angles: radians in [0, 2 pi); the integer form in units of pi / 324,000,000.
    int GetAngles(double& start, double& sweep, const SYS_Point* centre, int32_t radius, const SYS_Point* s,
                  const SYS_Point* e);
    int GetAngles(int32_t& start, int32_t& sweep, const SYS_Point* centre, int32_t radius, const SYS_Point* s,
                  const SYS_Point* e);

    // Point positions (a point already known to lie on the segment's line or the arc's circle).
    int PntPosition(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    int PntPosition0(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    int PntRayPosition(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b) const;
    int PntPosition(const SYS_Point* p, const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre,
                    int32_t radius);
    int PntPosition0(const SYS_Point* p, const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre,
                     int32_t radius);

    // Point on a line, circle, segment or arc (result also in nCross).
    int IntPntLin(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    int IntPntCir(const SYS_Point* p, const SYS_Point* centre, int32_t radius);
    int IntPntSeg(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    int IntPntArc(const SYS_Point* p, const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre,
                  int32_t radius);

    SYS_Point Projection(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    SYS_Point Projection(const SYS_Point* p, const SYS_Point* c, int32_t r);

    // Integer crossings; the rounded points go to out, or to pnt when out is null.
    int IntLinLin(const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, const SYS_Point* d, SYS_Point* out);
    int IntSegSeg(const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, const SYS_Point* d, SYS_Point* out);
    int IntRayRay(const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, const SYS_Point* d, SYS_Point* out);
    int GetCrossPnt();
    int IntCirCir(const SYS_Point* c1, int32_t r1, const SYS_Point* c2, int32_t r2, int maxCount, SYS_Point* out);
    int IntCirLin(const SYS_Point* centre, int32_t r, const SYS_Point* a, const SYS_Point* b, int maxCount,
                  SYS_Point* out);
    int IntArcArc(const SYS_Point* s1, const SYS_Point* e1, const SYS_Point* c1, int32_t r1, const SYS_Point* s2,
                  const SYS_Point* e2, const SYS_Point* c2, int32_t r2, int maxCount, SYS_Point* out);
    int IntArcSeg(const SYS_Point* s, const SYS_Point* e, const SYS_Point* c, int32_t r, const SYS_Point* a,
                  const SYS_Point* b, int maxCount, SYS_Point* out);
    // The crossings of two sweep pieces (exact points only in X, Y).
    int IntCirCir(const GeomSeg* s1, const GeomSeg* s2);
    int IntCirLin(const GeomSeg* arc, const GeomSeg* line);

    // Real-valued lines a*x + b*y + c = 0.
    short IntLinLin(double& x, double& y, double a1, double b1, double c1, double a2, double b2, double c2) const;
    short IntLinCir(double& x1, double& y1, double& x2, double& y2, double la, double lb, double lc, double px,
                    double py, double radius) const;
    short IntCirCir(double& x1, double& y1, double& x2, double& y2, double cx1, double cy1, double r1, double cx2,
                    double cy2, double r2) const;

    void ShiftLine(const SYS_Point& p1, const SYS_Point& p2, double d);
    void GetOrthoLine(double px, double py, double dx, double dy);
    void Normalize(double* la, double* lb, double* lc) const;
    int GetCenterLine(const SYS_Point& p1, const SYS_Point& p2, double* la, double* lb, double* lc) const;
    void GetTangent(const SYS_Circle& c1, const SYS_Circle& c2, SYS_Point* t1, SYS_Point* t2);

    static void GetBox(const SYS_Point* p, const SYS_Point* q, SYS_Box& box);
    void GetBox(const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre, int32_t radius, SYS_Box& box) const;
    double GetLength(const SYS_Point* p, const SYS_Point* q);
    double GetLength(const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre, int32_t radius);
    void GetLine(const SYS_Point& p, const SYS_Point& q, double* la, double* lb, double* lc) const;

    // Arc fitting.
    int GetArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& m, SYS_Point* centre, int32_t* radius);
    int AdjustCentRad(const SYS_Point* p1, const SYS_Point* p2, int32_t& radius, SYS_Point& centre);
    int CenterByRadius(const SYS_Point* p1, const SYS_Point* p2, int dir, int32_t& radius, SYS_Point& centre);
    int AdjustStartEnd(int32_t radius, const SYS_Point* centre, SYS_Point& s, SYS_Point& e);

    // The inclusive counter-clockwise sector test from s to e about o (exact, no tolerance).
    static bool InCcwSector(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& o);

    int32_t eps = 2;
    double dEps = 1e-5;
    double x0 = 0.0, y0 = 0.0;
    double a = 0.0, b = 0.0, c = 0.0;
    double r = 0.0;
    double X[2] = {0.0, 0.0};
    double Y[2] = {0.0, 0.0};
    SYS_Point pnt[2];
    SYS_Point* out = nullptr;
    int nCross = 0;
    int pos = 0;

private:
    int RoundResults(int count, int maxCount, SYS_Point* outPoints);
    int KeepAccepted(int n, const bool ok[2], int maxCount);
    int CrossBanded(double& u0, double& u1, double& v0, double& v1) const;
    int CrossExact(double& u0, double& u1, double& v0, double& v1) const;
    int ArcPosition(const SYS_Point* p, const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre,
                    int32_t radius, int32_t tol);
};
