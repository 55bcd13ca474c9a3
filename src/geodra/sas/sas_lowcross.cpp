/*
 * Calculates where points, lines, rays, segments, circles and arcs meet, along with projections,
 * angles, boxes and lengths. The circle routines reduce their input to a line a u + b v + c = 0
 * and a radius r about a centre (x0, y0), and GetCrossPnt solves that one form. For integer input
 * RoundResults then turns the solutions into points, and the arc forms keep those that lie on both
 * pieces. Results stay in members of the object (X, Y, out, nCross, pos), which the next call
 * overwrites, so they must be read before it. The tolerances eps and dEps have to be set
 * beforehand.
 */
#include "geodra/sas/sas_lowcross.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodra/sas/sas_seg.h"

namespace {

using i128 = __int128;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kAngleUnits = 103'132'403.12354818; // 324,000,000 / pi

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }
i128 Abs128(i128 v) { return v < 0 ? -v : v; }
// Differences of 32-bit coordinates need 33 bits and their products 66, hence the 128-bit result.
i128 Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return i128(ax) * by - i128(ay) * bx; }
i128 Dot(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return i128(ax) * bx + i128(ay) * by; }

// num / den rounded half away from zero, exactly (den != 0).
i128 DivRound(i128 num, i128 den)
{
    // The sign is set aside because integer division cuts toward zero: 7 / 2 becomes (14 + 2) / 4
    // = 4, and -7 / 2 becomes -4.
    bool neg = (num < 0) != (den < 0);
    i128 n = Abs128(num), d = Abs128(den);
    // Half away from zero: floor((2n + d) / 2d).
    i128 q = (2 * n + d) / (2 * d);
    return neg ? -q : q;
}

// 0 for the upper half-turn measured from s (including s's own direction), 1 for the lower one.
int HalfFrom(int64_t sx, int64_t sy, int64_t vx, int64_t vy)
{
    i128 cr = Cross(sx, sy, vx, vy);
    if (cr > 0) return 0;
    if (cr < 0) return 1;
    // On the line of s the cross product is 0 and the dot product decides: s's own direction opens
    // half 0, the opposite one opens half 1.
    return Dot(sx, sy, vx, vy) > 0 ? 0 : 1;
}

// Whether v1 comes no later than v2 when turning counter-clockwise from s.
bool AngleNoLater(int64_t sx, int64_t sy, int64_t v1x, int64_t v1y, int64_t v2x, int64_t v2y)
{
    int h1 = HalfFrom(sx, sy, v1x, v1y), h2 = HalfFrom(sx, sy, v2x, v2y);
    if (h1 != h2) return h1 < h2;
    // Within one half-turn the order is the sign of the cross product; the exact start direction
    // (cross 0, dot > 0) sits in half 0 before everything else.
    bool v1AtStart = Cross(sx, sy, v1x, v1y) == 0 && Dot(sx, sy, v1x, v1y) > 0;
    bool v2AtStart = Cross(sx, sy, v2x, v2y) == 0 && Dot(sx, sy, v2x, v2y) > 0;
    if (v1AtStart) return true;
    if (v2AtStart) return false;
    // Equal directions give 0 and count as no later, which makes the end of a sector part of it.
    return Cross(v1x, v1y, v2x, v2y) >= 0;
}

bool Near(const SYS_Point& p, const SYS_Point& q, int32_t t)
{
    return Abs64(int64_t(p.x) - q.x) <= t && Abs64(int64_t(p.y) - q.y) <= t;
}

// The points of an axis-parallel line (vertical: u fixed) at half-chord w about the centre.
void AxisPoints(bool vertical, double fixedCoord, double w, double& u0, double& u1, double& v0, double& v1)
{
    // The references swap the roles of u and v, so one body serves both directions. The smaller
    // moving coordinate comes first.
    double& f0 = vertical ? u0 : v0;
    double& f1 = vertical ? u1 : v1;
    double& m0 = vertical ? v0 : u0;
    double& m1 = vertical ? v1 : u1;
    f0 = f1 = fixedCoord;
    m0 = -w;
    m1 = w;
}

// The points of the line a u + b v + c = 0 at half-chord extent h (along u) about its foot.
void GeneralPoints(double a, double b, double c, double nn, double h, double& u0, double& u1, double& v0,
                   double& v1)
{
    // The foot of the perpendicular from the centre has u = -a c / nn. Both v values are then
    // solved from the line, so b must not be 0.
    double m = -a * c / nn;
    u0 = m - h;
    u1 = m + h;
    v0 = (-c - u0 * a) / b;
    v1 = (-c - u1 * a) / b;
}

} // namespace

SAS_Low_Cross::SAS_Low_Cross() = default;

bool SAS_Low_Cross::InCcwSector(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& o)
{
    int64_t sx = int64_t(s.x) - o.x, sy = int64_t(s.y) - o.y;
    int64_t px = int64_t(p.x) - o.x, py = int64_t(p.y) - o.y;
    int64_t ex = int64_t(e.x) - o.x, ey = int64_t(e.y) - o.y;
    // A point on the centre has no direction, so the answer is false. With s and e in one
    // direction the sector is that single ray, not the full circle.
    if ((sx == 0 && sy == 0) || (px == 0 && py == 0) || (ex == 0 && ey == 0)) return false;
    return AngleNoLater(sx, sy, px, py, ex, ey);
}

// The sign of the radius gives the turning sense: positive is counter-clockwise. X and Y are left
// holding the two ends relative to the centre.
int SAS_Low_Cross::GetAngles(double& start, double& sweep, const SYS_Point* centre, int32_t radius,
                             const SYS_Point* s, const SYS_Point* e)
{
    start = sweep = 0.0;
    if (!centre || !s || !e || Abs64(radius) <= eps) {
        pos = 0;
        return 0;
    }
    X[0] = double(s->x) - centre->x;
    Y[0] = double(s->y) - centre->y;
    X[1] = double(e->x) - centre->x;
    Y[1] = double(e->y) - centre->y;
    start = sas_atan2(Y[0], X[0]);
    // Ends within eps of each other leave the sweep at 0, not at a full turn.
    if (!Near(*s, *e, eps)) {
        double end = sas_atan2(Y[1], X[1]);
        if (end < start) end += kTwoPi;
        sweep = end - start;
        // From angle 0 to pi/2 the sweep is pi/2 for a positive radius and pi/2 - 2 pi = -3 pi/2
        // for a negative one.
        if (radius < 0) sweep -= kTwoPi;
    }
    pos = 1;
    return 1;
}

int SAS_Low_Cross::GetAngles(int32_t& start, int32_t& sweep, const SYS_Point* centre, int32_t radius,
                             const SYS_Point* s, const SYS_Point* e)
{
    double ds = 0.0, dw = 0.0;
    int ok = GetAngles(ds, dw, centre, radius, s, e);
    // A quarter turn becomes 162,000,000 and a full one 648,000,000, which still fits 32 bits.
    start = ok ? int32_t(SasRound(ds * kAngleUnits)) : 0;
    sweep = ok ? int32_t(SasRound(dw * kAngleUnits)) : 0;
    return ok;
}

// Tells where a point of the line lies along the segment, measured on its longer axis. The
// distance from the line is not tested, so the caller must have settled that. 1 and 3 stand for
// the low and high coordinate end, not for pa and pb: on (10, 0) to (0, 0) the point (0, 0)
// answers 1.
int SAS_Low_Cross::PntPosition(const SYS_Point* p, const SYS_Point* pa, const SYS_Point* pb)
{
    const int64_t t = eps;
    int64_t lox = std::min(pa->x, pb->x), hix = std::max(pa->x, pb->x);
    if (p->x < lox - t || p->x > hix + t) return pos = 0;
    int64_t dx = Abs64(int64_t(pb->x) - pa->x), dy = Abs64(int64_t(pb->y) - pa->y);
    if (dy >= dx) {
        int64_t lo = std::min(pa->y, pb->y), hi = std::max(pa->y, pb->y);
        if (p->y < lo - t || p->y > hi + t) return pos = 0;
        if (p->y <= lo + t) return pos = 1;
        if (p->y >= hi - t) return pos = 3;
        return pos = 2;
    }
    if (p->x <= lox + t) return pos = 1;
    if (p->x >= hix - t) return pos = 3;
    return pos = 2;
}

// The same answers without tolerance, measured along X unless the segment is vertical.
int SAS_Low_Cross::PntPosition0(const SYS_Point* p, const SYS_Point* pa, const SYS_Point* pb)
{
    int32_t v = p->x, lo = std::min(pa->x, pb->x), hi = std::max(pa->x, pb->x);
    if (pa->x == pb->x) {
        v = p->y;
        lo = std::min(pa->y, pb->y);
        hi = std::max(pa->y, pb->y);
    }
    if (v < lo || v > hi) return pos = 0;
    if (v == lo) return pos = 1;
    if (v == hi) return pos = 3;
    return pos = 2;
}

int SAS_Low_Cross::PntRayPosition(const SYS_Point* p, const SYS_Point* pa, const SYS_Point* pb) const
{
    // The start is tested first, so a point within eps of it counts even when it lies slightly
    // behind.
    if (Near(*p, *pa, eps)) return 1;
    int64_t dx = int64_t(pb->x) - pa->x, dy = int64_t(pb->y) - pa->y;
    if (dx == 0 && dy == 0) return 0;
    // Only the side of pa along the longer axis is compared; whether the point is on the ray's
    // line is left to the caller.
    if (Abs64(dy) < Abs64(dx)) return (dx > 0 ? p->x > pa->x : p->x < pa->x) ? 2 : 0;
    return (dy > 0 ? p->y > pa->y : p->y < pa->y) ? 2 : 0;
}

int SAS_Low_Cross::ArcPosition(const SYS_Point* p, const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre,
                               int32_t radius, int32_t tol)
{
    if (Near(*p, *s, tol)) return pos = 1;
    if (Near(*p, *e, tol)) return pos = 3;
    // A negative radius runs clockwise from s to e, which covers the same sector as
    // counter-clockwise from e to s. The distance to the centre is not tested here.
    bool inside = radius > 0 ? InCcwSector(*p, *s, *e, *centre) : InCcwSector(*p, *e, *s, *centre);
    return pos = inside ? 2 : 0;
}

int SAS_Low_Cross::PntPosition(const SYS_Point* p, const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre,
                               int32_t radius)
{
    return ArcPosition(p, s, e, centre, radius, eps);
}

int SAS_Low_Cross::PntPosition0(const SYS_Point* p, const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre,
                                int32_t radius)
{
    return ArcPosition(p, s, e, centre, radius, 0);
}

int SAS_Low_Cross::IntPntLin(const SYS_Point* p, const SYS_Point* pa, const SYS_Point* pb)
{
    SYS_Point f = Projection(p, pa, pb);
    return nCross = Near(*p, f, eps) ? 1 : 0;
}

int SAS_Low_Cross::IntPntCir(const SYS_Point* p, const SYS_Point* centre, int32_t radius)
{
    int64_t R = Abs64(radius), t = eps;
    int64_t dx = int64_t(p->x) - centre->x, dy = int64_t(p->y) - centre->y;
    if (Abs64(dx) > R + t || Abs64(dy) > R + t) return nCross = 0;
    i128 d2 = i128(dx) * dx + i128(dy) * dy;
    // Squared distances are compared, so no root is needed: R = 5 and t = 1 accept 16 to 36.
    i128 lo = i128(R - t) * (R - t), hi = i128(R + t) * (R + t);
    // When t exceeds R the square of the negative difference would be positive and shut out points
    // near the centre.
    if (R - t < 0) lo = 0;
    return nCross = (d2 >= lo && d2 <= hi) ? 1 : 0;
}

int SAS_Low_Cross::IntPntSeg(const SYS_Point* p, const SYS_Point* pa, const SYS_Point* pb)
{
    int64_t t = eps;
    if (p->x < int64_t(std::min(pa->x, pb->x)) - t || p->x > int64_t(std::max(pa->x, pb->x)) + t ||
        p->y < int64_t(std::min(pa->y, pb->y)) - t || p->y > int64_t(std::max(pa->y, pb->y)) + t)
        return nCross = 0;
    SYS_Point f = Projection(p, pa, pb);
    if (!Near(*p, f, eps)) return nCross = 0;
    // Here nCross holds a position code (1, 2 or 3) rather than a number of points; IntPntArc does
    // the same.
    return nCross = PntPosition(&f, pa, pb);
}

int SAS_Low_Cross::IntPntArc(const SYS_Point* p, const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre,
                             int32_t radius)
{
    if (!IntPntCir(p, centre, radius)) return 0;
    return nCross = PntPosition(p, s, e, centre, radius);
}

SYS_Point SAS_Low_Cross::Projection(const SYS_Point* p, const SYS_Point* pa, const SYS_Point* pb)
{
    int64_t vx = int64_t(pb->x) - pa->x, vy = int64_t(pb->y) - pa->y;
    // Without a direction there is no line to project on, so pa itself is the foot.
    if (vx == 0 && vy == 0) {
        X[0] = pa->x;
        Y[0] = pa->y;
        return pnt[0] = *pa;
    }
    int64_t wx = int64_t(p->x) - pa->x, wy = int64_t(p->y) - pa->y;
    i128 num = Dot(wx, wy, vx, vy), den = Dot(vx, vy, vx, vy);
    // a is the place of the foot along the line, 0 at pa and 1 at pb, and is not limited to that
    // range; b is the squared length.
    a = double(num) / double(den);
    b = double(den);
    X[0] = pa->x + a * vx;
    Y[0] = pa->y + a * vy;
    // The rounded foot exactly: a + round(num * v / den).
    pnt[0].x = int32_t(pa->x + DivRound(num * vx, den));
    pnt[0].y = int32_t(pa->y + DivRound(num * vy, den));
    return pnt[0];
}

SYS_Point SAS_Low_Cross::Projection(const SYS_Point* p, const SYS_Point* pc, int32_t radius)
{
    if (radius == 0) {
        X[0] = pc->x;
        Y[0] = pc->y;
        return pnt[0] = *pc;
    }
    // The centre has no direction of its own, so a fixed one is taken: the point at X less the
    // radius.
    if (*p == *pc) {
        pnt[0] = SYS_Point(int32_t(int64_t(pc->x) - radius), pc->y);
        X[0] = pnt[0].x;
        Y[0] = pnt[0].y;
        return pnt[0];
    }
    double dx = double(p->x) - pc->x, dy = double(p->y) - pc->y;
    double len = l_sqrt(dx * dx + dy * dy);
    // The sign of the radius is kept, so a negative one gives the point on the opposite side of
    // the centre.
    double ox = radius * dx / len, oy = radius * dy / len;
    X[0] = pc->x + ox;
    Y[0] = pc->y + oy;
    pnt[0] = SYS_Point(int32_t(pc->x + SasRound(ox)), int32_t(pc->y + SasRound(oy)));
    return pnt[0];
}

// Answers 1 for a crossing, 3 for one common line and 0 for parallels. With 3 no point is written,
// so callers that need one must find it themselves.
int SAS_Low_Cross::IntLinLin(const SYS_Point* pa, const SYS_Point* pb, const SYS_Point* pc, const SYS_Point* pd,
                             SYS_Point* outPoints)
{
    // out is left pointing at the caller's array or at pnt, and the segment, ray and arc routines
    // read their candidates back through it.
    out = outPoints ? outPoints : pnt;
    bool abH = pa->y == pb->y, abV = pa->x == pb->x, cdH = pc->y == pd->y, cdV = pc->x == pd->x;
    if (abH && cdH) return nCross = pa->y == pc->y ? 3 : 0;
    if (abV && cdV) return nCross = pa->x == pc->x ? 3 : 0;
    if (abH && cdV) {
        out[0] = SYS_Point(pc->x, pa->y);
        X[0] = out[0].x;
        Y[0] = out[0].y;
        return nCross = 1;
    }
    if (abV && cdH) {
        out[0] = SYS_Point(pa->x, pc->y);
        X[0] = out[0].x;
        Y[0] = out[0].y;
        return nCross = 1;
    }
    int64_t dx1 = int64_t(pb->x) - pa->x, dy1 = int64_t(pb->y) - pa->y;
    int64_t dx2 = int64_t(pd->x) - pc->x, dy2 = int64_t(pd->y) - pc->y;
    i128 det = i128(dx1) * dy2 - i128(dx2) * dy1;
    // For (0, 0)-(4, 4) and (0, 4)-(4, 0) det is -32 and num is -16, so b = 0.5 and the point is
    // (2, 2).
    i128 num = i128(int64_t(pc->x) - pa->x) * dy2 - i128(int64_t(pc->y) - pa->y) * dx2;
    a = double(det);
    // With parallel directions a num of 0 means that pc lies on the first line.
    if (det == 0) return nCross = num == 0 ? 3 : 0;
    b = double(num) / double(det);
    X[0] = pa->x + b * double(dx1);
    Y[0] = pa->y + b * double(dy1);
    // The product num * d fits 128 bits (|num| < 2^66, |d| < 2^33); the point is rounded exactly.
    int64_t px = pa->x + int64_t(DivRound(num * dx1, det));
    int64_t py = pa->y + int64_t(DivRound(num * dy1, det));
    // A crossing outside the coordinate range is reported as none, since it could not be stored as
    // a point.
    if (!SasInRange(px) || !SasInRange(py)) return nCross = 0;
    out[0] = SYS_Point(int32_t(px), int32_t(py));
    return nCross = 1;
}

int SAS_Low_Cross::IntSegSeg(const SYS_Point* pa, const SYS_Point* pb, const SYS_Point* pc, const SYS_Point* pd,
                             SYS_Point* outPoints)
{
    int res = IntLinLin(pa, pb, pc, pd, outPoints);
    if (res == 1) {
        SYS_Point q = out[0];
        if (!PntPosition(&q, pa, pb) || !PntPosition(&q, pc, pd)) return nCross = 0;
        return nCross = 1;
    }
    if (res == 3) {
        // On one line the segments share something exactly when an end of one lies on the other,
        // so the four ends are tried in turn and the first that fits is the reported point.
        // Segments that merely touch end to end also answer 3.
        const SYS_Point* tries[4][3] = {{pc, pa, pb}, {pd, pa, pb}, {pa, pc, pd}, {pb, pc, pd}};
        for (auto& tr : tries) {
            if (PntPosition(tr[0], tr[1], tr[2])) {
                out[0] = *tr[0];
                return nCross = 3;
            }
        }
        return nCross = 0;
    }
    return res;
}

int SAS_Low_Cross::IntRayRay(const SYS_Point* pa, const SYS_Point* pb, const SYS_Point* pc, const SYS_Point* pd,
                             SYS_Point* outPoints)
{
    int res = IntLinLin(pa, pb, pc, pd, outPoints);
    if (res == 1) {
        SYS_Point q = out[0];
        // The first ray starts at pa and runs through pb, the second starts at pd and runs through
        // pc, hence the reversed arguments.
        return nCross = (PntRayPosition(&q, pa, pb) && PntRayPosition(&q, pd, pc)) ? 1 : 0;
    }
    if (res == 3) {
        const SYS_Point* tries[4][3] = {{pc, pa, pb}, {pd, pa, pb}, {pa, pc, pd}, {pb, pc, pd}};
        for (auto& tr : tries) {
            if (PntPosition(tr[0], tr[1], tr[2])) {
                out[0] = *tr[0];
                break;
            }
        }
        // Two rays on one line answer 3 whether or not an end was found above; out[0] is written
        // only if one was.
        return nCross = 3;
    }
    return res;
}

// With tolerances: a line within t of touching is tangent (one point), two roots closer than 1.5
// units in both coordinates merge.
int SAS_Low_Cross::CrossBanded(double& u0, double& u1, double& v0, double& v1) const
{
    const double e = dEps, t = eps, R = r;
    int n = 0;
    bool bigA = std::fabs(a) > e, bigB = std::fabs(b) > e;
    if (bigA && bigB) {
        // q is the squared distance of the line from the centre, compared with the squares of R +
        // t and R - t.
        double nn = a * a + b * b, q = c * c / nn;
        double h = 0.0;
        if (q > (R + t) * (R + t)) {
            n = 0;
        } else {
            if (q < (R - t) * (R - t) && R > t) {
                n = 2;
                // This is the half-chord's share along u: a = 3, b = 4, c = 0 and R = 5 give h = 4
                // and the points (-4, 3) and (4, -3).
                h = l_sqrt(((R * R - q) / nn) * b * b);
            } else {
                // One point means h stays 0, so the result is the foot on the line, which can be
                // off the circle by up to t.
                n = 1;
            }
            GeneralPoints(a, b, c, nn, h, u0, u1, v0, v1);
        }
    } else if (bigA || bigB) {
        // An axis-parallel line: w along the line's own coordinate, the other one fixed.
        double fixedCoord = bigA ? -c / a : -c / b;
        double w = 0.0;
        if (std::fabs(fixedCoord) > R + t) {
            n = 0;
        } else {
            if (std::fabs(fixedCoord) >= R - t) {
                n = 1;
            } else {
                // The product equals R * R less the square of fixedCoord: 3 and 5 give 8 * 2 = 16,
                // so w = 4.
                double ww = (fixedCoord + R) * (R - fixedCoord);
                if (ww > t) {
                    n = 2;
                    w = l_sqrt(ww);
                } else {
                    n = 1;
                }
            }
            AxisPoints(bigA, fixedCoord, w, u0, u1, v0, v1);
        }
    }
    if (n == 2 && std::fabs(u1 - u0) < 1.5 && std::fabs(v1 - v0) < 1.5) {
        u0 = u1 = (u0 + u1) / 2;
        v0 = v1 = (v0 + v1) / 2;
        n = 1;
    }
    return n;
}

// Exact mode (no floating tolerance): tangency only where the discriminant says so.
int SAS_Low_Cross::CrossExact(double& u0, double& u1, double& v0, double& v1) const
{
    const double R = r;
    int n = 0;
    if (a == 0.0 && b == 0.0) {
        n = 0;
    } else if (a == 0.0 || b == 0.0) {
        double fixedCoord = a == 0.0 ? -c / b : -c / a;
        double w = 0.0;
        // An axis-parallel line gets no slack here, unlike the sloped one below.
        if (std::fabs(fixedCoord) > R) {
            n = 0;
        } else if (std::fabs(fixedCoord) == R) {
            n = 1;
        } else {
            double ww = (fixedCoord + R) * (R - fixedCoord);
            if (ww > 0) {
                n = 2;
                w = l_sqrt(ww);
            } else {
                n = 1;
            }
        }
        if (n) {
            AxisPoints(a != 0.0, fixedCoord, w, u0, u1, v0, v1);
        }
    } else {
        double nn = a * a + b * b;
        double D = R * R - c * c / nn, h = 0.0;
        if (D > 0) {
            n = 2;
            h = l_sqrt((D / nn) * b * b);
        } else if (D >= -1.5) {
            n = 1;
        } else {
            n = 0;
        }
        if (n) {
            GeneralPoints(a, b, c, nn, h, u0, u1, v0, v1);
        }
    }
    return n;
}

int SAS_Low_Cross::GetCrossPnt()
{
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    // eps plays a part only in the banded branch.
    int n = dEps != 0.0 ? CrossBanded(u0, u1, v0, v1) : CrossExact(u0, u1, v0, v1);
    // Both slots are filled whatever the count, so X and Y mean something only below nCross.
    X[0] = u0 + x0;
    X[1] = u1 + x0;
    Y[0] = v0 + y0;
    Y[1] = v1 + y0;
    return nCross = n;
}

int SAS_Low_Cross::RoundResults(int count, int maxCount, SYS_Point* outPoints)
{
    out = outPoints ? outPoints : pnt;
    if (count > maxCount) count = std::max(maxCount, 0);
    int kept = 0;
    for (pos = 0; pos < count; ++pos) {
        int64_t px = SasRound(X[pos]), py = SasRound(Y[pos]);
        // Dropped points are closed up, which keeps X, Y and out in step. The returned number can
        // thus be lower than the number of crossings.
        if (!SasInRange(px) || !SasInRange(py)) continue;
        X[kept] = X[pos];
        Y[kept] = Y[pos];
        out[kept++] = SYS_Point(int32_t(px), int32_t(py));
    }
    return nCross = kept;
}

int SAS_Low_Cross::IntCirCir(const SYS_Point* c1, int32_t r1, const SYS_Point* c2, int32_t r2, int maxCount,
                             SYS_Point* outPoints)
{
    int64_t R1 = Abs64(r1), R2 = Abs64(r2);
    const SYS_Point* base = c1;
    const SYS_Point* other = c2;
    int64_t Rs = R1, Rl = R2;
    // The smaller circle becomes the base that the solutions are measured from.
    if (R2 < R1) {
        base = c2;
        other = c1;
        Rs = R2;
        Rl = R1;
    }
    x0 = base->x;
    y0 = base->y;
    r = double(Rs);
    int64_t dx = int64_t(other->x) - base->x, dy = int64_t(other->y) - base->y;
    a = double(dx);
    b = double(dy);
    // The constant term exactly in 128 bits, halved once in double.
    i128 cc = i128(Rl) * Rl - i128(Rs) * Rs - i128(dx) * dx - i128(dy) * dy;
    c = double(cc) / 2.0;
    return RoundResults(GetCrossPnt(), maxCount, outPoints);
}

int SAS_Low_Cross::IntCirLin(const SYS_Point* centre, int32_t radius, const SYS_Point* pa, const SYS_Point* pb,
                             int maxCount, SYS_Point* outPoints)
{
    x0 = centre->x;
    y0 = centre->y;
    r = double(Abs64(radius));
    int64_t la = int64_t(pb->y) - pa->y, lb = int64_t(pa->x) - pb->x;
    // The constant is built relative to the centre in integers, so large coordinates lose nothing
    // before the conversion to double.
    i128 lc = -(i128(la) * (int64_t(pb->x) - centre->x) + i128(lb) * (int64_t(pb->y) - centre->y));
    a = double(la);
    b = double(lb);
    c = double(lc);
    return RoundResults(GetCrossPnt(), maxCount, outPoints);
}

int SAS_Low_Cross::KeepAccepted(int n, const bool ok[2], int maxCount)
{
    int res = 0;
    if (n >= 1 && ok[0]) {
        res = (n == 2 && ok[1]) ? 2 : 1;
    } else if (n == 2 && ok[1]) {
        // Only the second point lies on both pieces: it moves to the first place.
        out[0] = out[1];
        X[0] = X[1];
        Y[0] = Y[1];
        res = 1;
    }
    // A maxCount of 1 takes effect here, after the choice, so it cuts only accepted points.
    return nCross = std::min(res, std::max(maxCount, 0));
}

int SAS_Low_Cross::IntArcArc(const SYS_Point* s1, const SYS_Point* e1, const SYS_Point* c1, int32_t r1,
                             const SYS_Point* s2, const SYS_Point* e2, const SYS_Point* c2, int32_t r2, int maxCount,
                             SYS_Point* outPoints)
{
    // Both points are requested whatever maxCount is, because the second may be the only one on
    // both arcs.
    int n = IntCirCir(c1, r1, c2, r2, 2, outPoints);
    bool ok[2] = {false, false};
    for (int i = 0; i < n; ++i) {
        SYS_Point q = out[i];
        ok[i] = PntPosition(&q, s1, e1, c1, r1) != 0 && PntPosition(&q, s2, e2, c2, r2) != 0;
    }
    return KeepAccepted(n, ok, maxCount);
}

int SAS_Low_Cross::IntArcSeg(const SYS_Point* s, const SYS_Point* e, const SYS_Point* pc, int32_t radius,
                             const SYS_Point* pa, const SYS_Point* pb, int maxCount, SYS_Point* outPoints)
{
    int n = IntCirLin(pc, radius, pa, pb, 2, outPoints);
    bool ok[2] = {false, false};
    for (int i = 0; i < n; ++i) {
        SYS_Point q = out[i];
        // Either test may answer 1, 2 or 3, so the ends of the segment and of the arc belong to
        // them.
        ok[i] = PntPosition(&q, pa, pb) != 0 && PntPosition(&q, s, e, pc, radius) != 0;
    }
    return KeepAccepted(n, ok, maxCount);
}

int SAS_Low_Cross::IntCirCir(const GeomSeg* s1, const GeomSeg* s2)
{
    double R1 = std::fabs(s1->w), R2 = std::fabs(s2->w);
    const GeomSeg* base = s1;
    const GeomSeg* other = s2;
    // Ties in radius are broken by the centre, so a pair gives the same figures in either argument
    // order.
    if (R2 < R1 || (R2 == R1 && (s2->v < s1->v || (s2->v == s1->v && s2->u < s1->u)))) {
        base = s2;
        other = s1;
    }
    if (R1 == R2 && s1->u == s2->u && s1->v == s2->v) return nCross = 0;
    double Rs = std::fabs(base->w), Rl = std::fabs(other->w);
    x0 = base->u;
    y0 = base->v;
    r = Rs;
    double dx = other->u - base->u, dy = other->v - base->v;
    a = dx;
    b = dy;
    c = (Rl * Rl - Rs * Rs - dx * dx - dy * dy) / 2.0;
    // This form and the piece form of IntCirLin leave unrounded values in X and Y and do not touch
    // out. They meet whole curves, so the caller has to check the extent of the pieces.
    return GetCrossPnt();
}

int SAS_Low_Cross::IntCirLin(const GeomSeg* arc, const GeomSeg* line)
{
    x0 = arc->u;
    y0 = arc->v;
    r = std::fabs(arc->w);
    if (line->kind == GeomSeg::kVertical) {
        // x = line x, relative to the centre: u - (x - cx) = 0.
        a = 1.0;
        b = 0.0;
        c = -(line->w - arc->u);
    } else {
        // y = k x + m: k u - v + (k cx + m - cy) = 0.
        a = line->u;
        b = -1.0;
        c = line->u * arc->u + line->v - arc->v;
    }
    return GetCrossPnt();
}

void SAS_Low_Cross::GetBox(const SYS_Point* p, const SYS_Point* q, SYS_Box& box)
{
    box = SYS_Box(std::min(p->x, q->x), std::min(p->y, q->y), std::max(p->x, q->x), std::max(p->y, q->y));
}

void SAS_Low_Cross::GetBox(const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre, int32_t radius,
                           SYS_Box& box) const
{
    const SYS_Point* from = s;
    const SYS_Point* to = e;
    // Swapping the pointers turns a clockwise arc into the counter-clockwise sector InCcwSector
    // expects; the caller's points stay as they are.
    if (radius < 0) std::swap(from, to);
    int32_t R = int32_t(Abs64(radius));
    GetBox(s, e, box);
    // An arc whose ends share a quadrant with the end behind the start is (nearly) the whole circle;
    // the sector test gives the same answer for the four extremes.
    const SYS_Point& o = *centre;
    // The box can pass the two ends only at these four points. For (5, 0) to (0, 5) about (0, 0)
    // with radius 5 the ends suffice, while radius -5 brings in (-5, 0) and (0, -5).
    SYS_Point ext[4] = {SYS_Point(o.x - R, o.y), SYS_Point(o.x, o.y - R), SYS_Point(o.x + R, o.y),
                        SYS_Point(o.x, o.y + R)};
    for (const SYS_Point& x : ext)
        if (InCcwSector(x, *from, *to, o)) box.Increase(x);
}

// The members a and b serve as scratch space, so a line kept there from an earlier call is lost.
double SAS_Low_Cross::GetLength(const SYS_Point* p, const SYS_Point* q)
{
    if (p->x == q->x) return a = std::fabs(double(q->y) - p->y);
    if (p->y == q->y) return a = std::fabs(double(q->x) - p->x);
    a = double(q->x) - p->x;
    b = double(q->y) - p->y;
    return a = l_sqrt(a * a + b * b);
}

double SAS_Low_Cross::GetLength(const SYS_Point* s, const SYS_Point* e, const SYS_Point* centre, int32_t radius)
{
    // When GetAngles refuses the arc, or its ends are within eps, the sweep is 0 and so is the
    // length. Radius 100 and a quarter turn give about 157.08.
    GetAngles(a, b, centre, radius, s, e);
    b = radius * b;
    return std::fabs(b);
}

// Writes the coefficients of la x + lb y + lc = 0 in absolute coordinates: (1, 2) and (4, 6) give
// 4, -3 and 2. Equal points give three zeros, and all three pointers must be valid.
void SAS_Low_Cross::GetLine(const SYS_Point& p, const SYS_Point& q, double* la, double* lb, double* lc) const
{
    *la = double(q.y) - p.y;
    *lb = double(p.x) - q.x;
    *lc = -double(p.x) * *la - double(p.y) * *lb;
}
