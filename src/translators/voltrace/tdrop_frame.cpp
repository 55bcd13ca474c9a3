// The frame of a finger pad (origin at its pin, x along the finger) and the writing of a fan of
// draws from it back to board coordinates.
#include <cmath>

#include "translators/voltrace/tdrop_draws.h"
#include "translators/voltrace/tdrop_geom.h"

namespace {

// A curved draw with a rounded radius above this, or a sweep below the next limit, gets arc flag
// 0, though its centre, radius and sweep stay filled in.
constexpr double kLongestArc = 150000000.0;
constexpr double kShortestSweep = 0.001;

// Turned by minus the angle.
void turnBack(double* x, double* y, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle), u = *x, v = *y;
    *x = u * c + v * s;
    *y = -u * s + v * c;
}

// Undoes the placement from the outside in: part origin, mirror, part rotation, pin, pad rotation.
// Tdrop_FromPadFrame runs the opposite steps in reverse order, so the two must change together.
// With the part at (1000, 0) turned 90 degrees and the pin at (100, 0), board point (1000, 300)
// becomes (0, 300), then (300, 0), then (200, 0).
VtrPoint intoFrame(const TdropPlacement& at, VtrPoint p)
{
    double x = double(p.x) - at.comp.x, y = double(p.y) - at.comp.y;
    if (at.mirrored)
        x = -x;
    turnBack(&x, &y, at.compRotation);
    x -= at.pin.x;
    y -= at.pin.y;
    turnBack(&x, &y, at.padRotation);
    return {Tdrop_Round(x), Tdrop_Round(y)};
}

} // namespace

TdropPlacement Tdrop_PlacementOf(const TeardropJob& job)
{
    return {job.comp, job.compRotation, job.mirrored, job.pin, job.padRotation};
}

void Tdrop_ToPadFrame(const TdropPlacement& at, TdropSegment* seg)
{
    seg->start = intoFrame(at, seg->start);
    seg->end = intoFrame(at, seg->end);
    if (!seg->arc)
        return;
    seg->centre = intoFrame(at, seg->centre);
    // Measured between the converted points, so rotation and mirroring are already in it; both
    // points must be converted first.
    seg->startAngle = Tdrop_PointAngle(seg->centre, seg->start);
    if (at.mirrored)
        seg->sweep = -seg->sweep;
}

VtrPoint Tdrop_FromPadFrame(const TdropPlacement& at, VtrPoint p)
{
    double x = p.x, y = p.y;
    turnBack(&x, &y, -at.padRotation);
    x += at.pin.x;
    y += at.pin.y;
    turnBack(&x, &y, -at.compRotation);
    if (at.mirrored)
        x = -x;
    return {Tdrop_Round(x + at.comp.x), Tdrop_Round(y + at.comp.y)};
}

int Tdrop_WriteDraws(TeardropJob* job, const TdropPlacement& at, VtrPoint t, VtrPoint e1, VtrPoint e2, double span,
                     const VtrPoint* ref)
{
    job->drawCount = 0;
    const int n = Tdrop_DrawCount(span, job->traceWidth);
    if (n > kTdropMaxDraws)
        return -1;
    const VtrPoint tip = Tdrop_FromPadFrame(at, t);
    for (int i = 0; i < n; ++i) {
        const VtrPoint aim = Tdrop_AimPoint(i, n, e1, e2);
        TeardropDraw& d = job->draws[i];
        d = TeardropDraw {};
        d.start = tip;
        d.end = Tdrop_FromPadFrame(at, aim);
        VtrPoint c {};
        double radius = 0.0, start = 0.0, sweep = 0.0;
        const int made = ref ? Tdrop_TangentArc(*ref, t, aim, &c, &radius, &start, &sweep) : 3;
        if (made < 0) {
            // Draws written so far stay in the array; the count of 0 voids them.
            job->drawCount = 0;
            return -1;
        }
        if (made == 3)
            continue;
        d.centre = Tdrop_FromPadFrame(at, c);
        d.radius = std::round(radius);
        // Taken between the rounded board points, so it needs no mirror correction; the sweep,
        // solved in the pad frame, does.
        d.startAngle = Tdrop_PointAngle(d.centre, d.start);
        d.sweep = at.mirrored ? -sweep : sweep;
        d.arc = d.radius <= kLongestArc && std::fabs(sweep) >= kShortestSweep ? 1 : 0;
    }
    job->drawCount = n;
    return 1;
}
