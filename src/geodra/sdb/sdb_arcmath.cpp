/*
 * Measures arcs and segments in doubles. An arc's length is its radius times its sweep, and the
 * sweep is the difference between the direction angles of its two ends as seen from the centre.
 * The functions depend on their arguments alone and share no state.
 */
#include "geodra/sdb/sdb_arcmath.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kTolerance = 2; // database units within which two points are the same

} // namespace

double l_sqrt(double x)
{
    // Without this test the division below would be 0 / 0.
    if (x == 0.0)
        return 0.0;
    double s = std::sqrt(x);
    return (x + s * s) / (2.0 * s);
}

double sas_atan2(double y, double x)
{
    if (y == 0.0)
        return x >= 0.0 ? 0.0 : kPi;
    if (x == 0.0)
        return y >= 0.0 ? kPi / 2 : 3 * kPi / 2;
    double ax = std::fabs(x);
    double ay = std::fabs(y);
    double alpha = ax == ay ? kPi / 4 : ax > ay ? std::atan2(ay, ax) : kPi / 2 - std::atan2(ax, ay);
    if (x < 0 && y < 0)
        return kPi + alpha;
    if (x < 0)
        return kPi - alpha;
    if (y < 0)
        return 2 * kPi - alpha;
    return alpha;
}

double Sdb_ArcSweep(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius)
{
    // Widened to 64 bits because the magnitude of the most negative 32-bit value does not fit in
    // 32 bits.
    if (std::llabs(int64_t(radius)) <= kTolerance)
        return 0.0;
    if (std::llabs(int64_t(end.x) - start.x) <= kTolerance && std::llabs(int64_t(end.y) - start.y) <= kTolerance)
        return 0.0;
    double from = sas_atan2(double(start.y) - centre.y, double(start.x) - centre.x);
    double to = sas_atan2(double(end.y) - centre.y, double(end.x) - centre.x);
    // Moving the end angle past the start makes the difference a counter-clockwise sweep: from 3
    // pi/2 to pi/2 gives 5 pi/2 - 3 pi/2 = pi. From 0 to pi/2 with a negative radius gives pi/2 -
    // 2 pi = -3 pi/2.
    if (to < from)
        to += 2 * kPi;
    double sweep = to - from;
    return radius < 0 ? sweep - 2 * kPi : sweep;
}

double Sdb_ArcLength(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius)
{
    return std::fabs(double(radius) * Sdb_ArcSweep(start, end, centre, radius));
}

double Sdb_SegmentLength(const SYS_Point& a, const SYS_Point& b)
{
    double dx = double(b.x) - a.x;
    double dy = double(b.y) - a.y;
    if (a.x == b.x)
        return std::fabs(dy);
    if (a.y == b.y)
        return std::fabs(dx);
    return l_sqrt(dx * dx + dy * dy);
}
