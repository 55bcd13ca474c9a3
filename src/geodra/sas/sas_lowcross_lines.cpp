// The calculator's real-valued lines and circles, common tangents and arc fitting.
#include <algorithm>
#include <cmath>

#include "geodra/sas/sas_lowcross.h"

namespace {

using i128 = __int128;

constexpr double kRange = 1'066'800'000.0;

// Differences of 32-bit coordinates need 33 bits and their products up to 66, so the factors are
// widened before multiplying.
i128 Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return i128(ax) * by - i128(ay) * bx; }
int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

} // namespace

// Cramer's rule; on 0, x and y keep their old values. The determinant is compared with dEps
// unscaled, so the parallel test depends on the size of the coefficients. For (1, 0, -5) and (0,
// 1, -7) the determinant is 1 and the point is (5, 7).
short SAS_Low_Cross::IntLinLin(double& x, double& y, double a1, double b1, double c1, double a2, double b2,
                               double c2) const
{
    double det = a1 * b2 - b1 * a2;
    if (std::fabs(det) < dEps) return 0;
    double px = (b1 * c2 - c1 * b2) / det, py = (c1 * a2 - a1 * c2) / det;
    if (std::fabs(px) > kRange || std::fabs(py) > kRange) return 0;
    x = px;
    y = py;
    return 1;
}

// Drops a perpendicular from the centre to the line, then steps half the chord both ways along
// (lb, -la). The outputs are written only when the result is not 0. For the line (0, 1, -3) and
// radius 5 about the origin, the foot is (0, 3), q is 9, k is 4 and the points are (4, 3) and (-4,
// 3).
short SAS_Low_Cross::IntLinCir(double& x1, double& y1, double& x2, double& y2, double la, double lb, double lc,
                               double px, double py, double radius) const
{
    double n = la * la + lb * lb;
    if (n < dEps) return 0;
    double s = la * px + lb * py + lc;
    double fx = px - la * s / n, fy = py - lb * s / n;
    double q = s * s / n;
    double R = std::fabs(radius);
    int count;
    if (dEps != 0.0) {
        if (q > (dEps + R) * (dEps + R)) return 0;
        count = q >= (R - dEps) * (R - dEps) ? 1 : 2;
    } else {
        double d = radius * radius - q;
        if (d < 0) return 0;
        count = d == 0 ? 1 : 2;
    }
    // Dividing by n makes up for the unscaled direction (lb, -la). In the tangent case k is 0, so
    // both points are the foot, and a radicand just below zero is not rooted.
    double k = count == 2 ? std::sqrt((radius * radius - q) / n) : 0.0;
    x1 = fx + lb * k;
    y1 = fy - la * k;
    x2 = fx - lb * k;
    y2 = fy + la * k;
    return short(count);
}

// Subtracting the two circle equations leaves the line through their common points, which is then
// crossed with the first circle. Radius 5 about (0, 0) and (6, 0) gives 6x - 18 = 0, hence (3, -4)
// and (3, 4).
short SAS_Low_Cross::IntCirCir(double& x1, double& y1, double& x2, double& y2, double cx1, double cy1, double r1,
                               double cx2, double cy2, double r2) const
{
    double la = cx2 - cx1, lb = cy2 - cy1;
    double lc = ((cx1 * cx1 - cx2 * cx2) + (cy1 * cy1 - cy2 * cy2) + (r2 * r2 - r1 * r1)) / 2.0;
    return IntLinCir(x1, y1, x2, y2, la, lb, lc, cx1, cy1, r1);
}

// Leaves in a, b, c the line through p1 and p2 moved by d to the right of the direction p1 to p2,
// with a unit normal. From (0, 0) to (10, 0) the normal is (0, -1) and the line is y = -d.
// Coincident points are treated as such a horizontal line.
void SAS_Low_Cross::ShiftLine(const SYS_Point& p1, const SYS_Point& p2, double d)
{
    double na = double(p2.y) - p1.y, nb = double(p1.x) - p2.x;
    if (std::fabs(na) <= dEps && std::fabs(nb) <= dEps) {
        a = 0.0;
        b = -1.0;
        c = p1.y - d;
        return;
    }
    double len;
    if (std::fabs(nb) <= dEps)
        len = std::fabs(na);
    else if (std::fabs(na) <= dEps)
        len = std::fabs(nb);
    else if (std::fabs(std::fabs(na) - std::fabs(nb)) <= dEps)
        len = std::fabs(na) * std::sqrt(2.0);
    else
        len = std::sqrt(na * na + nb * nb);
    a = na / len;
    b = nb / len;
    c = -d - (a * p1.x + b * p1.y);
}

// The line through (px, py) running along (dx, dy); its normal is not scaled to unit length.
void SAS_Low_Cross::GetOrthoLine(double px, double py, double dx, double dy)
{
    a = dy;
    b = -dx;
    c = dx * py - dy * px;
}

// The constant is divided too, so the line itself stays put: (3, 4, 10) becomes (0.6, 0.8, 2). A
// near-zero normal is left as it is.
void SAS_Low_Cross::Normalize(double* la, double* lb, double* lc) const
{
    if (!la || !lb || !lc) return;
    double n = *la * *la + *lb * *lb;
    if (n <= dEps || std::fabs(n - 1.0) <= dEps) return;
    double len;
    if (std::fabs(*la) < dEps)
        len = std::fabs(*lb);
    else if (std::fabs(*lb) < dEps)
        len = std::fabs(*la);
    else if (std::fabs(*la - *lb) < dEps || std::fabs(*la + *lb) < dEps)
        len = std::fabs(*la) * std::sqrt(2.0);
    else
        len = std::sqrt(n);
    *la /= len;
    *lb /= len;
    *lc /= len;
}

// The perpendicular bisector: the normal is p2 - p1 and the line passes through the midpoint.
// Points closer than eps, measured as |dx| + |dy|, give 0 and leave the outputs unwritten.
int SAS_Low_Cross::GetCenterLine(const SYS_Point& p1, const SYS_Point& p2, double* la, double* lb, double* lc) const
{
    double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
    if (std::fabs(dx) + std::fabs(dy) < eps) return 0;
    double mx = (double(p1.x) + p2.x) / 2.0, my = (double(p1.y) + p2.y) / 2.0;
    *la = dx;
    *lb = dy;
    *lc = -(dx * mx + dy * my);
    return 1;
}

// Finds a unit normal that puts each centre at minus its own radius from the line, so centre plus
// radius times normal is the touching point. For radius 1 at (0, 0) and radius 4 at (5, 0), s is
// 4, the normal is (-0.6, -0.8) and c is -1. The line stays in a, b, c for the caller.
void SAS_Low_Cross::GetTangent(const SYS_Circle& c1, const SYS_Circle& c2, SYS_Point* t1, SYS_Point* t2)
{
    double dr = double(c2.radius) - c1.radius;
    if (std::fabs(dr) >= dEps) {
        double dx = double(c2.center.x) - c1.center.x, dy = double(c2.center.y) - c1.center.y;
        double L = dx * dx + dy * dy;
        double s = L - dr * dr >= dEps ? std::sqrt(L - dr * dr) : 0.0;
        if (L >= dEps) {
            a = (dy * s - dr * dx) / L;
            b = (-dx * s - dr * dy) / L;
        } else {
            a = 0.0;
            b = -1.0;
        }
        c = -c1.radius - (a * c1.center.x + b * c1.center.y);
    } else {
        ShiftLine(c1.center, c2.center, c1.radius);
    }
    if (t1) *t1 = SYS_Point(int32_t(c1.center.x + c1.radius * a), int32_t(c1.center.y + c1.radius * b));
    if (t2) *t2 = SYS_Point(int32_t(c2.center.x + c2.radius * a), int32_t(c2.center.y + c2.radius * b));
}

// The centre is where the bisectors of s-m and m-e cross. Coincident or collinear points have no
// such crossing: the radius becomes 0 and the centre is not written.
int SAS_Low_Cross::GetArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& m, SYS_Point* centre,
                          int32_t* radius)
{
    double a1, b1, c1, a2, b2, c2, cx, cy;
    if (!GetCenterLine(s, m, &a1, &b1, &c1) || !GetCenterLine(m, e, &a2, &b2, &c2) ||
        !IntLinLin(cx, cy, a1, b1, c1, a2, b2, c2)) {
        if (radius) *radius = 0;
        return 0;
    }
    double rr;
    if (std::fabs(s.x - cx) < dEps)
        rr = std::fabs(s.y - cy);
    else if (std::fabs(s.y - cy) < 4.0)
        rr = std::fabs(s.x - cx);
    else
        rr = std::sqrt((s.x - cx) * (s.x - cx) + (s.y - cy) * (s.y - cy));
    // Positive when e lies left of the direction s to m, which means the arc through m runs
    // counter-clockwise and keeps a positive radius.
    double turn = (double(e.y) - s.y) * (double(m.x) - s.x) - (double(m.y) - s.y) * (double(e.x) - s.x);
    if (turn < 0) rr = -rr;
    if (centre) *centre = SYS_Point(int32_t(SasRound(cx)), int32_t(SasRound(cy)));
    if (radius) *radius = int32_t(SasRound(rr));
    return 1;
}

// Slides the centre parallel to the chord until it is level with the chord's midpoint, then
// measures the radius again and keeps its sign; 0 counts as negative. For the chord (0, 0)-(100,
// 0) and centre (47, 30), the centre becomes (50, 30) and the radius 58. dEps stays at 4.0 for
// later calls.
int SAS_Low_Cross::AdjustCentRad(const SYS_Point* p1, const SYS_Point* p2, int32_t& radius, SYS_Point& centre)
{
    if (!p1 || !p2) return 0;
    int64_t dx = int64_t(p2->x) - p1->x, dy = int64_t(p2->y) - p1->y;
    if (Abs64(dx) + Abs64(dy) <= 40) return 0;
    dEps = 4.0;
    if (dx == 0) {
        centre.y = int32_t(p1->y + SasRound(dy / 2.0));
    } else if (dy == 0) {
        centre.x = int32_t(p1->x + SasRound(dx / 2.0));
    } else {
        // The call is made for the unrounded foot in X[0], Y[0]; its rounded return value is not
        // needed.
        SYS_Point f = Projection(&centre, p1, p2);
        double mx = (double(p1->x) + p2->x) / 2.0, my = (double(p1->y) + p2->y) / 2.0;
        centre.x = int32_t(centre.x + SasRound(mx - X[0]));
        centre.y = int32_t(centre.y + SasRound(my - Y[0]));
        (void)f;
    }
    double ex = double(p1->x) - centre.x, ey = double(p1->y) - centre.y;
    int32_t nr = int32_t(SasRound(std::sqrt(ex * ex + ey * ey)));
    radius = radius <= 0 ? -nr : nr;
    return 1;
}

// The candidates are the crossings of two circles of this radius about p1 and p2. A negative dir
// takes the centre that makes the arc shorter than half a turn, a positive one the longer arc, for
// either sign of radius. For (10, 0), (0, 10) and radius 10, dir -1 gives (0, 0) and dir 1 gives
// (10, 10).
int SAS_Low_Cross::CenterByRadius(const SYS_Point* p1, const SYS_Point* p2, int dir, int32_t& radius,
                                  SYS_Point& centre)
{
    SYS_Point res[2];
    int n = IntCirCir(p1, radius, p2, radius, 2, res);
    SYS_Point mid((int32_t)((int64_t(p1->x) + p2->x) / 2), (int32_t)((int64_t(p1->y) + p2->y) / 2));
    if (n == 0) {
        centre = mid;
        return 0;
    }
    if (n == 1) {
        centre = mid;
        return 1;
    }
    // With dir 0 the incoming centre decides: dir is set so that the result lies on the same side
    // of the chord, so centre must hold a meaningful point on entry.
    if (dir == 0) {
        i128 cr = Cross(int64_t(p1->x) - centre.x, int64_t(p1->y) - centre.y, int64_t(p2->x) - centre.x,
                        int64_t(p2->y) - centre.y);
        dir = cr > 0 ? -1 : 1;
        if (radius < 0) dir = -dir;
    }
    i128 x = i128(int64_t(p2->y) - res[0].y) * (int64_t(p1->x) - res[0].x) -
             i128(int64_t(p1->y) - res[0].y) * (int64_t(p2->x) - res[0].x);
    bool pick = ((dir <= 0 ? x : -x) > 0) == (radius <= 0);
    centre = pick ? res[1] : res[0];
    return 1;
}

int SAS_Low_Cross::AdjustStartEnd(int32_t radius, const SYS_Point* centre, SYS_Point& s, SYS_Point& e)
{
    if (radius == 0 || !centre) return 0;
    s = Projection(&s, centre, radius);
    e = Projection(&e, centre, radius);
    return 1;
}
