// The edit transform of points, its inverse and the angle normaliser.
#include "model/xf_point.h"

#include <cmath>

namespace {

// Degrees, inclusive. It decides which route a turn takes: 90.0005 is turned as an exact quarter,
// 90.002 goes through sine and cosine.
constexpr double kQuarterTolerance = 0.001;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kNormalizeSlack = 0.000001;

bool near(double a, double b) { return std::fabs(a - b) <= kQuarterTolerance; }

// Truncation toward zero of a result that may lie outside the int32 range (a far point turned
// by a general angle): saturated instead of undefined.
int32_t truncToInt(double v)
{
    // The negated test also holds for NaN, which would otherwise reach the cast below with no
    // defined result.
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

int32_t sat(int64_t v)
{
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

} // namespace

bool XfPoint_IsQuarterTurn(double a)
{
    // The same cases as the exact branches of XfPoint_TransformPoint, so the two lists have to
    // change together.
    return near(a, 0) || near(a, 360) || near(a, 90) || near(a, -270) || near(a, 180) || near(a, -180) ||
           near(a, 270) || near(a, -90);
}

int32_t XfPoint_TransformPoint(int32_t offsetX, int32_t offsetY, int32_t centreX, int32_t centreY, double angle,
                          int32_t mirror, GeomPoint* p)
{
    if (!p)
        return 0;
    // Widened before subtracting: 2000000000 minus -2000000000 does not fit in 32 bits.
    int64_t e = int64_t{p->x} - centreX;
    int64_t f = int64_t{p->y} - centreY;
    // The mirror must precede the turn. With mirror 1 and 90 degrees, the distance (10, 5) becomes
    // (10, -5), then (5, 10); turning first would end at (-5, -10).
    if (mirror == 1)
        f = -f;
    else if (mirror == 2)
        e = -e;
    int64_t e2 = e;
    int64_t f2 = f;
    if (std::fabs(angle) <= kQuarterTolerance || near(angle, 360)) {
    } else if (near(angle, 90) || near(angle, -270)) {
        e2 = -f;
        f2 = e;
    } else if (near(angle, 180) || near(angle, -180)) {
        e2 = -e;
        f2 = -f;
    } else if (near(angle, 270) || near(angle, -90)) {
        e2 = f;
        f2 = -e;
    } else {
        double r = angle * kDegreesToRadians;
        double c = std::cos(r);
        double s = std::sin(r);
        // Truncation applies to the distance from the centre, not to the final coordinate: (10, 0)
        // turned by 45 degrees gives 7.07 and so (7, 7) before the centre is added.
        e2 = truncToInt(static_cast<double>(e) * c - static_cast<double>(f) * s);
        f2 = truncToInt(static_cast<double>(e) * s + static_cast<double>(f) * c);
    }
    // Summed in 64 bits and clamped once, so a partial sum beyond int32 does no harm when the
    // offset brings it back.
    p->x = sat(int64_t{centreX} + e2 + offsetX);
    p->y = sat(int64_t{centreY} + f2 + offsetY);
    return p->y;
}

void XfPoint_InverseTransformPoint(int32_t offsetX, int32_t offsetY, int32_t centreX, int32_t centreY, double angle,
                              int32_t mirror, GeomPoint* p)
{
    if (!p)
        return;
    // The forward steps are undone in reverse: offset and centre off, turn back, then mirror,
    // which is its own inverse.
    double e = static_cast<double>(int64_t{p->x} - offsetX - centreX);
    double f = static_cast<double>(int64_t{p->y} - offsetY - centreY);
    double r = -angle * kDegreesToRadians;
    double c = std::cos(r);
    double s = std::sin(r);
    int64_t f2 = truncToInt(f * c + e * s);
    int64_t e2 = truncToInt(e * c - f * s);
    if (mirror == 1)
        f2 = -f2;
    else if (mirror == 2)
        e2 = -e2;
    p->x = sat(int64_t{centreX} + e2);
    p->y = sat(int64_t{centreY} + f2);
}

void XfPoint_TransformBoxCorners(int32_t offsetX, int32_t offsetY, int32_t centreX, int32_t centreY, double angle,
                            int32_t mirror, Box* box)
{
    if (!box)
        return;
    // The box (0, 0)-(10, 5) turned by 90 degrees about the origin gets xmin 0 and xmax -5, so
    // callers that need an ordered box must sort it.
    GeomPoint low{box->xmin, box->ymin};
    GeomPoint high{box->xmax, box->ymax};
    XfPoint_TransformPoint(offsetX, offsetY, centreX, centreY, angle, mirror, &low);
    XfPoint_TransformPoint(offsetX, offsetY, centreX, centreY, angle, mirror, &high);
    box->xmin = low.x;
    box->ymin = low.y;
    box->xmax = high.x;
    box->ymax = high.y;
}

double XfPoint_NormalizeAngle(double angle)
{
    // Infinity would never leave the loops below, since taking 360 from it changes nothing.
    if (!std::isfinite(angle))
        return 0;
    // A huge angle would loop for ever one turn at a time; fmod brings it near the range first.
    if (std::fabs(angle) > 3600)
        angle = std::fmod(angle, 360.0);
    // fmod keeps the sign, so a negative remainder is still lifted here: -3700 becomes -100, then
    // 260.
    while (angle < -kNormalizeSlack)
        angle += 360;
    while (angle - 360 >= -kNormalizeSlack)
        angle -= 360;
    return angle;
}
