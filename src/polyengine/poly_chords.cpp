/*
 * Turns circular and elliptical arcs into vertex lists of straight chords. The routines that take
 * a signed step share one frame of angles and radii, walk from the start in the step's direction
 * until too little remains, and finish on the exact end point they were given, while the sector
 * routine divides the sweep into equal parts. Arguments and chord counts are checked before points
 * are appended, so a refusal leaves the caller's list as it was.
 */
#include "polyengine/poly_chords.h"

#include <algorithm>
#include <cmath>

#include "model/geom_arc.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kRad = M_PI / 180.0;
// A step so small that one arc would take more chords than this is refused, not run for ever.
constexpr int kMostChords = 10000000;

// NaN fails the comparison with itself and gives 0. Clamping comes before the cast because
// converting an out-of-range double to int32_t is undefined; 3e9 becomes 2147483647.
int32_t truncTo32(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(v, double(INT32_MIN), double(INT32_MAX))));
}

// Folds atan2's negative half upward by a full turn, so straight down (0, -1) gives 3/2 pi instead
// of -pi/2.
double directionOf(double dx, double dy)
{
    double a = std::atan2(dy, dx);
    return a < 0 ? a + kTwoPi : a;
}

struct ArcFrame {
    double a0, a1, t, r0, r1;
    int n;
};

// Angles and radii of algorithm steps 1 to 3: a0 and a1 ordered in the step's direction, so a
// start equal to the end gives a full turn.
ArcFrame frameOf(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, double stepDeg, int outer)
{
    ArcFrame f{};
    const double h = stepDeg / 2.0 * kRad;
    f.t = stepDeg * kRad;
    f.r0 = std::hypot(double(sx) - cx, double(sy) - cy);
    f.r1 = std::hypot(double(ex) - cx, double(ey) - cy);
    // Rounding the enlarged radii up keeps them from falling short of the computed value: radius
    // 1000 with a 90 degree step gives 1414.2, hence 1415.
    if (outer) {
        f.r0 = std::ceil(f.r0 / std::cos(h));
        f.r1 = std::ceil(f.r1 / std::cos(h));
    }
    f.a0 = directionOf(double(sx) - cx, double(sy) - cy);
    f.a1 = directionOf(double(ex) - cx, double(ey) - cy);
    // From 270 to 90 degrees counter-clockwise, a1 becomes 450 and the sweep 180. Clockwise it is
    // a0 that is raised, so the difference always has the step's sign.
    if (f.t > 0 && f.a0 >= f.a1)
        f.a1 += kTwoPi;
    else if (f.t < 0 && f.a1 >= f.a0)
        f.a0 += kTwoPi;
    // The quotient is positive for both directions; 90 degrees in steps of 20 gives 4.5, so 5. The
    // limit is applied while still a double, before the cast could overflow, and the extra 1 lets
    // callers recognise a refused count.
    f.n = static_cast<int>(std::min(std::ceil((f.a1 - f.a0) / f.t), double(kMostChords) + 1));
    return f;
}

void appendAt(SList* list, int32_t cx, int32_t cy, double angle, double radius)
{
    Vtx_AppendExtend(list, truncTo32(cx + std::cos(angle) * radius), truncTo32(cy + std::sin(angle) * radius), 0);
}

// Whether the angle lies before the end in the step's direction.
bool before(double angle, double end, double step) { return step > 0 ? angle < end : angle > end; }

} // namespace

bool PolyEng_StepRemains(double angle, double endAngle, double step)
{
    // With a 10 degree step the threshold is 1.25: at 2 degrees left another point is made, at 1
    // degree the walk stops and the last chord absorbs the rest.
    const double left = step > 0 ? endAngle - angle : angle - endAngle;
    return left > std::fabs(step) / 8.0;
}

SList* PolyEng_ArcToChords(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, double stepDeg,
                        int skipStart, SList* list, int outer)
{
    if ((sx == cx && sy == cy) || (ex == cx && ey == cy) || stepDeg == 0.0 || !std::isfinite(stepDeg))
        return nullptr;
    const ArcFrame f = frameOf(sx, sy, ex, ey, cx, cy, stepDeg, outer);
    if (f.n > kMostChords)
        return nullptr;
    if (!list && !(list = Node_NewList()))
        return nullptr;
    // Radii that agree within 0.01 are averaged; otherwise the start's radius serves for the whole
    // walk, and just the final vertex follows the end point.
    const double radius = std::fabs(f.r0 - f.r1) < 0.01 ? (f.r0 + f.r1) / 2.0 : f.r0;
    if (!skipStart)
        Vtx_AppendExtend(list, sx, sy, 0);
    // Inner form: n - 1 points from one step on; outer form: n points from the start angle.
    double angle = outer ? f.a0 : f.a0 + f.t;
    // One step before the start, so the closing test of the outer form also holds when the loop
    // emits nothing.
    double last = f.a0 - f.t;
    // The count guards against accumulated rounding, the remainder test against a sliver. For 90
    // degrees in steps of 20, the inner form emits 20, 40, 60 and 80, and the outer form emits 0
    // as well.
    for (int k = 0, most = outer ? f.n : f.n - 1; k < most && PolyEng_StepRemains(angle, f.a1, f.t); ++k) {
        appendAt(list, cx, cy, angle, radius);
        last = angle;
        angle += f.t;
    }
    // Clockwise arcs get the end angle's enlarged point as counter-clockwise ones do.
    if (outer && before(last, f.a1, f.t))
        appendAt(list, cx, cy, f.a1, radius);
    Vtx_AppendExtend(list, ex, ey, 0);
    return list;
}

SList* PolyEng_ArcToOuterChordsByStep(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy,
                                   double maxStepDeg, int skipStart, SList* list)
{
    if (!(maxStepDeg > 0) || !std::isfinite(maxStepDeg))
        return nullptr;
    const GeomPoint s{sx, sy}, e{ex, ey}, c{cx, cy};
    const double sweep = Geom_AngleAtVertex(&s, &c, &e);
    if (sweep / maxStepDeg > kMostChords || (!list && !(list = Node_NewList())))
        return nullptr;
    // A sweep of 90 with a maximum of 45 gives trunc(89 / 45) + 1 = 2 sectors.
    const int n = static_cast<int>(std::trunc((sweep - 1.0) / maxStepDeg)) + 1;
    const double step = sweep / n;
    const double r = std::trunc(std::hypot(double(sx) - cx, double(sy) - cy) / std::cos(step / 2.0 * kRad));
    const double a0 = std::atan2(double(sy) - cy, double(sx) - cx) / kRad;
    if (!skipStart)
        Vtx_Append(list, sx, sy, 0);
    for (int k = 0; k < n; ++k) {
        // The half step puts each point at its sector's middle: two sectors of 45 degrees from 0
        // give 22.5 and 67.5.
        const GeomPoint p = Geom_RotateVector(truncTo32(r), 0, a0 + step / 2.0 + k * step);
        Vtx_Append(list, cx + p.x, cy + p.y, 0);
    }
    Vtx_Append(list, ex, ey, 0);
    return list;
}

SList* PolyEng_EllipseArcToChords(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy,
                               double stepDeg, int32_t width, int32_t height)
{
    if (width == 0 || height == 0 || (sx == cx && sy == cy) || (ex == cx && ey == cy) || stepDeg == 0.0 ||
        !std::isfinite(stepDeg))
        return nullptr;
    // Just the angles and the count are used here; the radii come from width and height.
    const ArcFrame f = frameOf(sx, sy, ex, ey, cx, cy, stepDeg, 0);
    SList* list = f.n > kMostChords ? nullptr : Node_NewList();
    if (!list)
        return nullptr;
    const double a = width / 2.0, b = height / 2.0;
    Vtx_AppendExtend(list, sx, sy, 0);
    double angle = f.a0 + f.t;
    // The offset is truncated before the centre is added, unlike in appendAt, so the shape does
    // not change with the centre's position.
    for (int k = 0; k < f.n - 1 && PolyEng_StepRemains(angle, f.a1, f.t); ++k, angle += f.t)
        Vtx_AppendExtend(list, cx + truncTo32(std::cos(angle) * a), cy + truncTo32(std::sin(angle) * b), 0);
    Vtx_AppendExtend(list, ex, ey, 0);
    return list;
}

SList* PolyEng_EllipseOutline(int32_t width, int32_t height, double stepDeg)
{
    if (width == 0 || height == 0 || stepDeg == 0.0 || !std::isfinite(stepDeg))
        return nullptr;
    // The sign of the step sets only the direction of travel, so the count uses its magnitude: a
    // step of 50 gives 8 points, the closing span being 10 degrees.
    const double n = std::ceil(360.0 / std::fabs(stepDeg));
    if (n > kMostChords)
        return nullptr;
    SList* list = Node_NewList();
    if (!list)
        return nullptr;
    Vtx_Append(list, truncTo32(width / 2.0), 0, 0);
    for (int k = 1; k < static_cast<int>(n); ++k) {
        // Multiplying by k avoids the rounding error that repeated addition would build up.
        const double angle = k * stepDeg * kRad;
        Vtx_Append(list, truncTo32(std::cos(angle) * width / 2.0), truncTo32(std::sin(angle) * height / 2.0), 0);
    }
    return list;
}

void PolyEng_PointTowards(int32_t x1, int32_t y1, double distance, int32_t x2, int32_t y2, int32_t* outX, int32_t* outY)
{
    // Widening before subtracting keeps far-apart coordinates from overflowing. Distance 5 from
    // (0, 0) toward (30, 40) has length 50 and gives (3, 4); a distance beyond the length passes
    // the second point.
    const double dx = double(x2) - x1, dy = double(y2) - y1, length = std::hypot(dx, dy);
    if (length == 0.0) {
        *outX = x2, *outY = y2;
        return;
    }
    *outX = truncTo32(x1 + dx * distance / length);
    *outY = truncTo32(y1 + dy * distance / length);
}
