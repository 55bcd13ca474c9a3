// The outline teardrop: the tip on the trace axis a pad size in front of the pad centre (less for
// a short segment), two shoulders at 45 degrees on the circle of half the pad less half the trace,
// and the point where the trace enters; for an arc trace the axis aims at where the arc leaves the
// circle of the pad size about the pad end.
#include "translators/voltrace/tdrop_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A job filled by Tdrop_SetupJob goes to Tdrop_BuildOutline, which settles the point z the axis
// aims at (for an arc trace through Tdrop_ArcExitPoint), lets Tdrop_OutlinePadCentre accept the
// shape and perhaps move the centre k, and has Tdrop_OutlinePoints lay out the points. The last
// two steps must keep that order, since the axis runs from the moved centre. Building works on
// local copies and leaves the job unchanged.
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kOneDegree = 0.017453292519943295;

// Adds one half and truncates toward zero.
int32_t halfUp(double v) { return static_cast<int32_t>(std::clamp(v + 0.5, -2147483648.0, 2147483647.0)); }

double distance(VtrPoint a, VtrPoint b) { return Tdrop_Distance(a, b); }

// Axis-parallel directions are settled by integer comparison, so they carry no atan2 error;
// coincident points fall through to Tdrop_DirectionAngle.
double axisAngle(VtrPoint k, VtrPoint z)
{
    if (z.x == k.x && z.y != k.y)
        return z.y > k.y ? kPi / 2 : 3 * kPi / 2;
    if (z.y == k.y && z.x != k.x)
        return z.x > k.x ? 0.0 : kPi;
    return Tdrop_DirectionAngle(k, z);
}

} // namespace

double Tdrop_ArcSweep(double start, double far, bool clockwise)
{
    // Equal directions give a sweep of 0, not a full turn.
    const double ccw = Tdrop_NormalizeAngle(far - start);
    if (!clockwise)
        return ccw;
    // The start minus the far end's direction, brought into (-2 pi, 0].
    const double back = Tdrop_NormalizeAngle(start - far);
    return back == 0.0 ? 0.0 : back - kTwoPi;
}

int Tdrop_SetupJob(TeardropJob* job, const TeardropSetup& at, const VtrPadEntry& pad, const VtrTeardropGroup& group)
{
    *job = TeardropJob {};
    job->shape = pad.shape;
    job->padSize = pad.size;
    job->inner = pad.inner;
    job->fingerLength = pad.length;
    job->fingerOffset = pad.offset;
    job->padRotation = pad.rotation * 0.017453292519943295;
    job->comp = at.comp;
    job->compRotation = at.compRotationDegrees * 0.017453292519943295;
    job->mirrored = at.mirrored;
    job->pin = at.pin;
    job->padEnd = at.padEnd;
    job->farEnd = at.farEnd;
    job->arc = at.arc;
    if (at.arc) {
        job->arcCentre = at.arcCentre;
        // Set before the sweep, which is measured from it.
        job->arcStart = Tdrop_DirectionAngle(at.arcCentre, at.padEnd);
        job->arcSweep = Tdrop_ArcSweep(job->arcStart, Tdrop_DirectionAngle(at.arcCentre, at.farEnd), at.clockwise);
    }
    job->traceWidth = at.traceWidth;
    job->widthPercent = group.width;
    job->lengthPercent = group.length;
    job->style = group.style;
    job->fit = group.fit ? 1 : 0;
    return job->fit;
}

bool Tdrop_ArcExitPoint(VtrPoint g, double start, double sweep, VtrPoint p, int32_t w, VtrPoint* out)
{
    const double rho = distance(g, p);
    // Stricter than the circles need to meet (w up to 2 rho): with rho 1000, a w of 1571 is
    // already refused.
    if (w > rho * kPi / 2)
        return false;
    VtrPoint first {}, second {};
    const int met = Tdrop_CirclesMeet(p, w, g, rho, &first, &second, true);
    if (met < 0)
        return false;
    VtrPoint chosen = first;
    // The second point is taken untested here; the angular distance check below is what can still
    // refuse it.
    if (met == 0 && !Tdrop_AngleInRange(Tdrop_DirectionAngle(g, first), std::min(start, start + sweep),
                                        std::max(start, start + sweep)))
        chosen = second;
    double apart = std::fabs(Tdrop_DirectionAngle(g, chosen) - Tdrop_DirectionAngle(g, p));
    // Folds the difference across the zero direction: 350 degrees apart counts as 10.
    if (apart > kPi)
        apart = kTwoPi - apart;
    if (apart > std::fabs(sweep))
        return false;
    *out = chosen;
    return true;
}

int Tdrop_OutlinePadCentre(const TeardropJob& job, VtrPoint z, VtrPoint* k)
{
    const double w = job.padSize, t = job.traceWidth;
    if (!(t < 0.67 * w))
        return 0;
    switch (job.shape) {
    case 1: return 1;
    // A ring narrower than the trace takes no outline.
    case 3: return (w - job.inner) / 2 < t ? 0 : 1;
    case 5: break;
    default: return 0;
    }
    const double h = Tdrop_NormalizeAngle(job.padRotation + job.compRotation);
    const double axis = job.mirrored ? Tdrop_NormalizeAngle(3 * kPi - h) : h;
    const double dir = Tdrop_DirectionAngle(*k, z);
    // Distance from the finger's middle to the centre of either end cap: length 300 and size 100
    // give 100.
    const double half = (double(job.fingerLength) - job.padSize) / 2.0;
    double e = 0.0;
    if (std::fabs(dir - axis) <= kOneDegree)
        e = job.fingerOffset + half;
    else if (std::fabs(dir - (axis + kPi)) <= kOneDegree)
        e = job.fingerOffset - half;
    else
        return 0;
    const int32_t mx = static_cast<int32_t>(std::trunc(e * std::cos(h)));
    const int32_t my = static_cast<int32_t>(std::trunc(e * std::sin(h)));
    // Mirroring turns direction h into pi - h, which negates the cosine and keeps the sine, so
    // only x changes sign.
    k->x += job.mirrored ? -mx : mx;
    k->y += my;
    return 1;
}

int Tdrop_OutlinePoints(VtrPoint z, VtrPoint k, int32_t w, int32_t t, VtrPoint points[5], bool arc)
{
    const int32_t m = (w - t) / 2, s = (w + t) / 2;
    double p = w, a = kPi / 4;
    const double length = std::round(distance(z, k) - 1.5 * t);
    if (!arc && w >= length) {
        p = length;
        if (length < s)
            return 0;
        // The shoulders close in as the segment shortens: with w 100 and t 20, a length of 60
        // gives 9 + 15 = 24 degrees, and from about 84 the angle stays at 45.
        a = std::min((2.0 * length - w) / w * kPi / 4 + 0.2617993877991494, kPi / 4);
    }
    const double phi = axisAngle(k, z);
    const double minus = Tdrop_NormalizeAngle(phi - a);
    points[0] = {halfUp(k.x + p * std::cos(phi)), halfUp(k.y + p * std::sin(phi))};
    points[1] = {halfUp(k.x + m * std::cos(phi + a)), halfUp(k.y + m * std::sin(phi + a))};
    points[2] = {k.x + halfUp(s * std::cos(phi)), k.y + halfUp(s * std::sin(phi))};
    points[3] = {halfUp(k.x + m * std::cos(minus)), halfUp(k.y + m * std::sin(minus))};
    // On an axis-parallel trace the shoulders mirror each other, so one coordinate is copied to
    // keep separate rounding from skewing them by a unit.
    if (z.x == k.x)
        points[3].y = points[1].y;
    else if (z.y == k.y)
        points[3].x = points[1].x;
    points[4] = points[0];
    return 5;
}

int Tdrop_BuildOutline(TeardropJob* job, VtrPoint points[5])
{
    const int32_t w = job->padSize, t = job->traceWidth;
    if (t > 2 * w / 3)
        return -1;
    VtrPoint z = job->farEnd, k = job->padEnd;
    if (job->arc) {
        double start = job->arcStart, sweep = job->arcSweep;
        const bool negative = sweep < 0.0;
        if (negative) {
            // Restates a clockwise arc as the same arc counter-clockwise from its other end: start
            // 1.0 with sweep -0.5 becomes start 0.5 with sweep 0.5.
            start += sweep;
            sweep = -sweep;
        }
        // The exit is sought about the original pad end, before a finger pad moves k.
        if (!Tdrop_ArcExitPoint(job->arcCentre, start, sweep, job->padEnd, w, &z))
            return negative ? 0 : -1;
    }
    if (!Tdrop_OutlinePadCentre(*job, z, &k))
        return -1;
    return Tdrop_OutlinePoints(z, k, w, t, points, job->arc);
}
