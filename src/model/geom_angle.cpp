// Directions, angles at vertices, orientation and the rotation of vectors and points.
#include <cmath>

#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/internal/geom_exact.h"

namespace {

constexpr double kAngleTolerance = 0.001;
// Beyond this many periods the angle is first reduced with fmod, so the loop stays short.
constexpr double kManyPeriods = 1e6;

GeomPoint offsetBy(int32_t x, int32_t y, GeomPoint v)
{
    return GeomPoint{Geom_Narrow(int64_t{x} + v.x), Geom_Narrow(int64_t{y} + v.y)};
}

} // namespace

double Geom_DirectionRad(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Converting before subtracting keeps the difference of far-apart coordinates from
    // overflowing. Two equal points give 0 here, but -90 in Geom_DirectionDeg.
    double dx = double(x2) - x1;
    double dy = double(y2) - y1;
    if (dy == 0.0)
        return dx < 0.0 ? kGeomPi : 0.0;
    if (dx == 0.0)
        return dy > 0.0 ? kGeomPi / 2.0 : -kGeomPi / 2.0;
    return std::atan2(dy, dx);
}

double Geom_DirectionDeg(const GeomPoint* p1, const GeomPoint* p2)
{
    if (!p1 || !p2)
        return 0.0;
    if (p1->x == p2->x)
        return p1->y < p2->y ? 90.0 : -90.0;
    if (p1->y == p2->y)
        return p1->x < p2->x ? 0.0 : 180.0;
    double dx = double(p2->x) - p1->x;
    double dy = double(p2->y) - p1->y;
    double deg = std::atan(dy / dx) * kGeomRadToDeg;
    // atan only yields -90 to 90, so a direction with negative dx is turned by half a circle: (-1,
    // -1) gives 45 - 180 = -135, (-1, 1) gives -45 + 180 = 135.
    if (dx < 0.0)
        deg += deg >= 0.0 ? -180.0 : 180.0;
    return deg;
}

// The counter-clockwise turn about b from the arm towards a to the arm towards d, from 0 to below
// 360. With b at the origin, a = (1, 0) and d = (0, 1) give 90; exchanged, 0 - 90 is lifted to
// 270.
double Geom_AngleAtVertex(const GeomPoint* a, const GeomPoint* b, const GeomPoint* d)
{
    double angle = Geom_DirectionDeg(b, d) - Geom_DirectionDeg(b, a);
    while (angle < 0.0)
        angle += 360.0;
    while (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

double Geom_AngleAtVertexV(GeomPoint a, GeomPoint b, GeomPoint d) { return Geom_AngleAtVertex(&a, &b, &d); }

double Geom_AngleAtVertexCw(GeomPoint a, GeomPoint b, GeomPoint d)
{
    double angle = Geom_AngleAtVertexV(a, b, d);
    // 0 stays 0, since 360 would leave the range that the counter-clockwise angle keeps.
    return angle == 0.0 ? 0.0 : 360.0 - angle;
}

// Every nonzero flag means clockwise here, while Geom_RotatePointAboutSigned turns clockwise for 1
// alone.
double Geom_AngleAtVertexDir(GeomPoint a, GeomPoint b, GeomPoint d, int flag)
{
    return flag ? Geom_AngleAtVertexCw(a, b, d) : Geom_AngleAtVertexV(a, b, d);
}

// The slack applies at both ends, so 360 stays 360: with period 360, 725 becomes 5 and -90 becomes
// 270.
double Geom_NormalizeAngle(double angle, double period)
{
    period = std::fabs(period);
    // With such values the loops below might never end, so the angle comes back as it was.
    if (period <= kAngleTolerance || !std::isfinite(angle) || !std::isfinite(period))
        return angle;
    if (std::fabs(angle) > kManyPeriods * period)
        angle = std::fmod(angle, period);
    while (angle < -kAngleTolerance)
        angle += period;
    while (angle > period + kAngleTolerance)
        angle -= period;
    return angle;
}

// The axes have fixed quadrants: the origin and both positive half axes belong to 1, negative x to
// 2, negative y to 4. Geom_ArcBox steps through the quadrants by this numbering.
int Geom_Quadrant(int64_t x, int64_t y)
{
    if (x >= 0)
        return y >= 0 ? 1 : 4;
    return y >= 0 ? 2 : 3;
}

double Geom_Cross(GeomPoint p1, GeomPoint p2, GeomPoint p3) { return static_cast<double>(geom_exact::turn(p1, p2, p3)); }

// The cross product of integer points is an integer, so the 1e-6 dead band is its sign.
int Geom_Side(GeomPoint p1, GeomPoint p2, GeomPoint p3) { return geom_exact::sign(geom_exact::turn(p1, p2, p3)); }

// The last edge reads p[n], so `p` must hold n + 1 points, with the first repeated to close the
// polygon. A point on an edge counts as outside, and n = 0 gives 1.
int Geom_PointInsideConvex(const GeomPoint* p, int n, int32_t x, int32_t y)
{
    if (!p)
        return 0;
    for (int i = 0; i < n; ++i)
        if (Geom_Side(GeomPoint{x, y}, p[i], p[i + 1]) != -1)
            return 0;
    return 1;
}

int Geom_DirectionsParallel(GeomPoint p1, GeomPoint p2, GeomPoint p3, GeomPoint p4, double tolerance)
{
    double d1 = Geom_DirectionRad(p1.x, p1.y, p2.x, p2.y);
    double d2 = Geom_DirectionRad(p3.x, p3.y, p4.x, p4.y);
    if (d1 < 0.0)
        d1 += kGeomPi;
    if (d2 < 0.0)
        d2 += kGeomPi;
    return std::fabs(d1 - d2) <= tolerance ? 1 : 0;
}

// Swings p3 a quarter turn about p2 and compares that arm with p1-p2. The turn is in degrees, the
// tolerance in radians.
int Geom_DirectionsPerpendicular(GeomPoint p1, GeomPoint p2, GeomPoint p3, double tolerance)
{
    GeomPoint turned = Geom_RotatePointAbout(p2.x, p2.y, p3.x, p3.y, 90.0);
    return Geom_DirectionsParallel(p1, p2, turned, p2, tolerance);
}

int Geom_FlipDirection(int flag) { return flag != 1 ? 1 : 0; }

GeomPoint Geom_RotateVectorCosSin(int32_t x, int32_t y, double cosine, double sine)
{
    return GeomPoint{Geom_Round(x * cosine - y * sine), Geom_Round(x * sine + y * cosine)};
}

GeomPoint Geom_RotateVector(int32_t x, int32_t y, double degrees)
{
    double rad = degrees * kGeomDegToRad;
    return Geom_RotateVectorCosSin(x, y, std::cos(rad), std::sin(rad));
}

// The quotients are the cosine and sine of the direction, so no angle is computed: (10, 0) by (3,
// 4) is turned with 0.6 and 0.8 to (6, 8). A direction without length leaves the vector as it is.
GeomPoint Geom_RotateByDirection(int32_t vx, int32_t vy, double dx, double dy)
{
    double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 1e-6)
        return GeomPoint{vx, vy};
    return Geom_RotateVectorCosSin(vx, vy, dx / length, dy / length);
}

GeomPoint Geom_PointAtDistance(int32_t x, int32_t y, int32_t vx, int32_t vy, double dx, double dy)
{
    return offsetBy(x, y, Geom_RotateByDirection(vx, vy, dx, dy));
}

void Geom_ExtendSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, GeomPoint* out)
{
    if (!out)
        return;
    // Equal points have no direction, so the positive x axis is taken.
    if (x1 == x2 && y1 == y2) {
        *out = GeomPoint{Geom_Narrow(int64_t{x1} + d), y1};
        return;
    }
    // The new length counts from the first point, and a negative d shortens: (0, 0) to (30, 40)
    // with d = 10 gives 60 and the point (36, 48).
    int32_t length = Geom_Narrow(int64_t{Geom_Distance(x1, y1, x2, y2)} + d);
    *out = Geom_PointAtDistance(x1, y1, length, 0, double(x2) - x1, double(y2) - y1);
}

GeomPoint Geom_RotatePointAbout(int32_t cx, int32_t cy, int32_t px, int32_t py, double degrees)
{
    GeomPoint v = Geom_RotateVector(Geom_Narrow(int64_t{px} - cx), Geom_Narrow(int64_t{py} - cy), degrees);
    return offsetBy(cx, cy, v);
}

GeomPoint Geom_RotatePointAboutSigned(int32_t cx, int32_t cy, int32_t px, int32_t py, double degrees, int flag)
{
    return Geom_RotatePointAbout(cx, cy, px, py, flag == 1 ? -degrees : degrees);
}

// Turns p about v, so the result keeps p's distance and q only lends its direction. Order matters:
// about the origin, (10, 0) and (0, 10) give a turn of 45 and (7, 7); exchanged, a turn of 135 and
// (-7, -7).
void Geom_HalfAnglePoint(GeomPoint v, GeomPoint p, GeomPoint q, GeomPoint* out)
{
    if (out)
        *out = Geom_RotatePointAbout(v.x, v.y, p.x, p.y, Geom_AngleAtVertexV(p, v, q) / 2.0);
}

void Geom_HalfAnglePointDir(GeomPoint v, GeomPoint p, GeomPoint q, int flag, GeomPoint* out)
{
    Geom_SwapPointsIf(&p, &q, flag);
    Geom_HalfAnglePoint(v, p, q, out);
}

// Gives an offset, not a point, to the right of the direction from point 1 to point 2: (0, 0) to
// (100, 0) with d = 5 gives (0, -5). Equal points give (0, 0).
void Geom_PerpendicularOffset(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, int32_t* outX, int32_t* outY)
{
    int32_t length = Geom_Distance(x1, y1, x2, y2);
    int32_t ox = 0;
    int32_t oy = 0;
    if (length != 0) {
        // Both quotients before either is rounded, so that the two divisions run side by side
        // rather than one after the other around the rounding's call.
        const double across = double(d) * (double(y2) - y1) / length;
        const double along = double(d) * (double(x1) - x2) / length;
        ox = Geom_Round(across);
        oy = Geom_Round(along);
    }
    if (outX)
        *outX = ox;
    if (outY)
        *outY = oy;
}

// Unlike Geom_RotateByDirection this does not round, so Geom_OffsetRotatedF can add to the result
// without losing the fraction.
void Geom_RotateByDirectionF(double vx, double vy, double dx, double dy, double* outX, double* outY)
{
    double length = std::sqrt(dx * dx + dy * dy);
    double c = 1.0;
    double s = 0.0;
    if (length > 1e-6) {
        c = dx / length;
        s = dy / length;
    }
    if (outX)
        *outX = vx * c - vy * s;
    if (outY)
        *outY = vx * s + vy * c;
}

void Geom_OffsetRotatedF(double ox, double oy, double vx, double vy, double dx, double dy, double* outX,
                         double* outY)
{
    double rx = 0.0;
    double ry = 0.0;
    Geom_RotateByDirectionF(vx, vy, dx, dy, &rx, &ry);
    if (outX)
        *outX = ox + rx;
    if (outY)
        *outY = oy + ry;
}
