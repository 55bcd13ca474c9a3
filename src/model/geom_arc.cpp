// Arcs and circles: arc boxes, lengths, points along and on arcs, circles through points and the
// tangent points of a circle.
//
// Glossary: the sweep of an arc is the counter-clockwise turn from its start to its end; the
// extreme points of a circle are its rightmost, topmost, leftmost and bottommost points, and the
// sweep from quadrant q into the next passes the extreme point on the axis between them.
#include <algorithm>
#include <cmath>

#include "model/geom_arc.h"
#include "model/geom_box.h"

namespace {

constexpr double kInvPi = 0.3183098861837907;
constexpr double kOnArcRadius = 2.0;
constexpr double kAngleSlack = 1e-6;

int32_t shifted(int32_t v, int64_t d) { return Geom_Narrow(int64_t{v} + d); }

// The range of 0 to 360 is moved down by the slack: an angle a rounding error short of a full turn
// becomes one just under 0, next to the angles it belongs with.
double degreesAbout(GeomPoint p, GeomPoint centre)
{
    double a = std::atan2(double(p.y) - centre.y, double(p.x) - centre.x) * 180.0 * kInvPi;
    while (a < -kAngleSlack)
        a += 360.0;
    while (a >= 360.0 - kAngleSlack)
        a -= 360.0;
    return a;
}

// The extreme point passed when the sweep leaves quadrant q: +y, -x, -y, +x for q = 1 to 4.
GeomPoint extremeLeaving(int q, int32_t cx, int32_t cy, int32_t r)
{
    switch (q) {
    case 1:
        return GeomPoint{cx, shifted(cy, r)};
    case 2:
        return GeomPoint{shifted(cx, -int64_t{r}), cy};
    case 3:
        return GeomPoint{cx, shifted(cy, -int64_t{r})};
    default:
        return GeomPoint{shifted(cx, r), cy};
    }
}

} // namespace

Box* Geom_CircleBox(Box* box, int32_t cx, int32_t cy, int32_t r) { return Geom_BoxAroundPoint(box, cx, cy, r); }

Box* Geom_ArcBox(Box* box, int32_t cx, int32_t cy, int32_t r, GeomPoint start, GeomPoint end)
{
    if (!box)
        return nullptr;
    if (start.x == end.x && start.y == end.y)
        return Geom_CircleBox(box, cx, cy, r);
    int64_t sx = int64_t{start.x} - cx, sy = int64_t{start.y} - cy;
    int64_t ex = int64_t{end.x} - cx, ey = int64_t{end.y} - cy;
    int qs = Geom_Quadrant(sx, sy);
    int qe = Geom_Quadrant(ex, ey);
    // Ends in one quadrant leave two cases: a short sweep inside it, boxed by its ends, or one
    // that goes almost all round and passes all four extreme points. Counter-clockwise, x falls in
    // quadrants 1 and 2 and rises in 3 and 4.
    if (qs == qe) {
        bool stays = qs <= 2 ? ex < sx : ex > sx;
        if (!stays)
            return Geom_CircleBox(box, cx, cy, r);
    }
    *box = Geom_MakeBox(start, end);
    // About the origin with r = 10, (6, 8) to (-8, -6) goes from quadrant 1 to 3 and adds (0, 10)
    // and (-10, 0): x spans -10 to 6, y spans -6 to 10.
    for (int q = qs; q != qe; q = q % 4 + 1)
        Geom_BoxAddPoint(box, extremeLeaving(q, cx, cy, r));
    return box;
}

double Geom_ArcLengthF(GeomPoint centre, GeomPoint start, GeomPoint end)
{
    if (start.x == end.x && start.y == end.y)
        return 2.0 * kGeomPi * Geom_DistanceF(centre.x, centre.y, start.x, start.y);
    // Turns the start back by the direction of the end, hence the negated y, so that the end falls
    // on the positive x axis and the sweep is minus the angle of v. About the origin, start (10,
    // 0) and end (0, 10) give v = (0, -10) and the length 10 * pi / 2.
    GeomPoint v = Geom_RotateByDirection(shifted(start.x, -int64_t{centre.x}), shifted(start.y, -int64_t{centre.y}),
                                         double(end.x) - centre.x, -(double(end.y) - centre.y));
    double length = std::hypot(double(v.x), double(v.y));
    if (length <= 1e-6)
        return 0.0;
    // Without the clamp a quotient rounded past 1 would make acos return NaN. acos covers half a
    // turn only, so the sign of v.y chooses between the turn and its complement.
    double turn = std::acos(std::clamp(v.x / length, -1.0, 1.0));
    return v.y <= 0 ? length * turn : length * (2.0 * kGeomPi - turn);
}

int32_t Geom_ArcLength(GeomPoint centre, GeomPoint start, GeomPoint end)
{
    return Geom_Round(Geom_ArcLengthF(centre, start, end));
}

int32_t Geom_ArcLengthDir(GeomPoint centre, GeomPoint start, GeomPoint end, int flag)
{
    // A clockwise arc covers the same points as the counter-clockwise one with its ends exchanged.
    Geom_SwapPointsIf(&start, &end, flag);
    return Geom_ArcLength(centre, start, end);
}

double Geom_ArcDegreesOfLength(double length, double radius)
{
    // A radius of zero gives no turn instead of a division by zero; a length beyond the
    // circumference gives more than 360.
    return std::fabs(radius) <= 1e-6 ? 0.0 : length * 180.0 / (radius * kGeomPi);
}

void Geom_PointAlongArc(int32_t cx, int32_t cy, int32_t px, int32_t py, int flag, int32_t length, GeomPoint* out)
{
    if (!out)
        return;
    double degrees = Geom_ArcDegreesOfLength(std::fabs(double(length)), Geom_Distance(cx, cy, px, py));
    // The degrees come from the size of the length, so its sign is carried by the flag: a negative
    // length runs the other way.
    if (length < 0)
        flag = Geom_FlipDirection(flag);
    *out = Geom_RotatePointAboutSigned(cx, cy, px, py, degrees, flag);
}

int Geom_PointOnArc(GeomPoint p, GeomPoint centre, GeomPoint start, GeomPoint end)
{
    double dp = Geom_Distance(p.x, p.y, centre.x, centre.y);
    double ds = Geom_Distance(start.x, start.y, centre.x, centre.y);
    if (std::fabs(dp - ds) > kOnArcRadius)
        return 0;
    // Decided before the angles, because equal ends would give a sweep of 0 and an end point could
    // miss its own arc by a rounding error.
    if ((start.x == end.x && start.y == end.y) || (p.x == start.x && p.y == start.y) || (p.x == end.x && p.y == end.y))
        return 1;
    double as = degreesAbout(start, centre);
    double sweep = degreesAbout(end, centre) - as;
    // Sweep and offset both count from the start and wrap at 360: with the start at 350, the end
    // at 20 and p at 5 degrees, they are 30 and 15, so p is on the arc.
    double offset = degreesAbout(p, centre) - as;
    if (sweep < 0.0)
        sweep += 360.0;
    if (offset < 0.0)
        offset += 360.0;
    return offset <= sweep ? 1 : 0;
}

int Geom_CircleThrough3Points(GeomPoint p1, GeomPoint p2, GeomPoint p3, GeomPoint* centre, int32_t* radius)
{
    double ux = double(p2.x) - p1.x, uy = double(p2.y) - p1.y;
    double vx = double(p3.x) - p1.x, vy = double(p3.y) - p1.y;
    // Twice the signed area of the triangle. Near zero the points are in line, and the circle on
    // p1-p2 is given without regard to p3.
    double g = vy * ux - vx * uy;
    if (std::fabs(g) <= 1e-6) {
        Geom_CircleOnDiameter(p1, p2, centre, radius);
        return 0;
    }
    double m = Geom_SafeReciprocal(2.0 * g);
    double t = ux * ux + uy * uy;
    double w = vx * vx + vy * vy;
    // The centre relative to p1: (0, 0), (10, 0) and (0, 10) give g = 100, t = w = 100 and 1000 /
    // 200 = 5 for both coordinates.
    double ex = (t * vy - w * uy) * m;
    double ey = (w * ux - t * vx) * m;
    if (radius)
        *radius = Geom_Trunc(std::sqrt(ex * ex + ey * ey));
    if (centre)
        *centre = GeomPoint{shifted(p1.x, Geom_Trunc(ex)), shifted(p1.y, Geom_Trunc(ey))};
    return 1;
}

void Geom_CircleOnDiameter(GeomPoint p1, GeomPoint p2, GeomPoint* centre, int32_t* radius)
{
    if (centre)
        Geom_Midpoint(p1.x, p1.y, p2.x, p2.y, centre);
    if (radius)
        *radius = Geom_Distance(p1.x, p1.y, p2.x, p2.y) / 2;
}

int Geom_CornerCircle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GeomPoint* centre, int32_t* radius, int flag)
{
    // The third point mirrors the second, across the vertical through the first for flag 0 and
    // across the horizontal otherwise, which puts the centre on that line: (0, 0) and (10, 10)
    // with flag 0 add (-10, 10) and give centre (0, 10), radius 10.
    GeomPoint p3 = flag == 0 ? GeomPoint{Geom_Narrow(2 * int64_t{x1} - x2), y2}
                             : GeomPoint{x2, Geom_Narrow(2 * int64_t{y1} - y2)};
    Geom_CircleThrough3Points(GeomPoint{x1, y1}, GeomPoint{x2, y2}, p3, centre, radius);
    return 1;
}

int Geom_CircleTangentPoints(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t r, GeomPoint* out1,
                             GeomPoint* out2)
{
    int32_t d = Geom_Distance(px, py, cx, cy);
    // For a point on or inside the circle the outputs stay untouched; here 1 is the failure and 0
    // the success.
    if (r >= d)
        return 1;
    // q is the distance from the centre to the chord between the tangent points, h is half that
    // chord: r = 15 and d = 25 give q = 9 and h = 12.
    double q = double(r) * r / d;
    double ratio = double(r) / d;
    double h = r * std::sqrt(1.0 - ratio * ratio);
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    if (px == cx) {
        double qq = py < cy ? -q : q;
        x1 = cx + h, y1 = cy + qq, x2 = cx - h, y2 = cy + qq;
    } else if (py == cy) {
        double qq = px < cx ? -q : q;
        x1 = cx + qq, y1 = cy + h, x2 = cx + qq, y2 = cy - h;
    } else {
        double dx = double(px) - cx, dy = double(py) - cy;
        Geom_OffsetRotatedF(cx, cy, q, h, dx, dy, &x1, &y1);
        Geom_OffsetRotatedF(cx, cy, q, -h, dx, dy, &x2, &y2);
    }
    if (out1)
        *out1 = GeomPoint{Geom_Round(x1), Geom_Round(y1)};
    if (out2)
        *out2 = GeomPoint{Geom_Round(x2), Geom_Round(y2)};
    return 0;
}

// A result of 0 stands for no usable reciprocal, in place of a huge or infinite one.
double Geom_SafeReciprocal(double x) { return std::fabs(x) <= 1e-6 ? 0.0 : 1.0 / x; }
double Geom_SumSquares(double x, double y) { return x * x + y * y; }
double Geom_Square(double v) { return v * v; }
