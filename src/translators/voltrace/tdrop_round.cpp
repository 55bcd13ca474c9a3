// Line- and curve-drawn teardrops on round, square and annular pads, for straight and arc traces.
// The construction runs in the pad frame (origin at the pad centre): the tip T on the reach circle,
// the tangent points P and Q from T to the base circle, the span on the chord PQ and a fan of draws
// from T to the base circle over the span.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "translators/voltrace/tdrop_draws.h"
#include "translators/voltrace/tdrop_geom.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kLongestArc = 150000000.0; // a draw of a larger radius is drawn straight
constexpr double kShortestSweep = 0.001;
constexpr double kArcEndBack = 0.05; // how far before a short trace arc's end the tip goes
constexpr double kTouchSlack = 2.0;  // units a rounded tangent point may stand off its circle

struct RoundFrame {
    VtrPoint o {}; // the pad centre in board coordinates
    VtrPoint f {}; // the far end in the frame
    VtrPoint g {}; // the trace arc's centre in the frame
    int32_t d = 0, r = 0;
    double k = 0.999, reach = 0.0;
};

VtrPoint sub(VtrPoint a, VtrPoint b) { return {Tdrop_Round(double(a.x) - b.x), Tdrop_Round(double(a.y) - b.y)}; }

VtrPoint add(VtrPoint a, VtrPoint b) { return sub(a, VtrPoint {-b.x, -b.y}); }

double norm(VtrPoint p) { return std::hypot(double(p.x), double(p.y)); }

TdropArc circle(VtrPoint c, double radius) { return {c, radius, 0.0, kTwoPi}; }

// The common start: d, r, k and the reach. The pad-size test is the builder's own.
RoundFrame frameOf(TeardropJob* job, bool arcTrace)
{
    RoundFrame f;
    f.o = job->padEnd;
    f.f = sub(job->farEnd, job->padEnd);
    f.g = sub(job->arcCentre, job->padEnd);
    const int32_t w = job->padSize, t = job->traceWidth;
    const int32_t ring = job->shape == 3 ? (w - job->inner) / 2 : w / 2;
    f.d = (job->shape == 3 || arcTrace) && ring < t ? ring : t;
    f.r = w / 2 - f.d / 2;
    f.k = job->widthPercent * 0.01;
    if (f.k == 1.0)
        f.k = 0.999;
    f.reach = (job->lengthPercent * 0.015 + 1) * f.r;
    job->traceWidth = f.d;
    return f;
}

bool lineDrawsFit(const TeardropJob& job) { return (job.padSize / 2) * 1.3333333333333333 > job.traceWidth; }

// The two points where the tangents from t touch the base circle; false when t is inside it.
bool tangentPoints(const RoundFrame& f, VtrPoint t, VtrPoint* p, VtrPoint* q)
{
    const double out = norm(t) * norm(t) - double(f.r) * f.r;
    return out >= 0.0 && Tdrop_CircleCircle({0, 0}, t, f.r, std::sqrt(out), p, q) == 0;
}

// Where the draw from t towards e first meets the base circle. The 100-unit slack of the on-segment
// test lets a draw aimed near a tangent point meet the circle twice just about its aim; the draw
// ends at the first meeting, seen from the tip. A draw aimed at a tangent point itself, whose
// whole-unit rounding may leave it just clear of the circle, ends where it touches.
bool firstOnBaseCircle(const RoundFrame& f, VtrPoint t, VtrPoint e, VtrPoint* out)
{
    VtrPoint p {}, q {};
    const int met = Tdrop_SegmentHitsArc(circle({0, 0}, f.r), t, e, &p, &q);
    if (met >= 0) {
        *out = met == 0 && Tdrop_Distance(t, q) < Tdrop_Distance(t, p) ? q : p;
        return true;
    }
    const double dx = double(e.x) - t.x, dy = double(e.y) - t.y, length2 = dx * dx + dy * dy;
    if (!(length2 > 0.0))
        return false;
    const double along = -(double(t.x) * dx + double(t.y) * dy) / length2;
    const double fx = t.x + along * dx, fy = t.y + along * dy, off = std::hypot(fx, fy);
    if (!(off > 0.0) || off > f.r + kTouchSlack || along < 0.0 || along > 1.0 + kTouchSlack / std::sqrt(length2))
        return false;
    *out = {Tdrop_Round(fx * f.r / off), Tdrop_Round(fy * f.r / off)};
    return true;
}

// The fan from t over the span of the chord pq about m; each draw ends where it crosses the base
// circle (projected) or at its aim point. 1, or -1 with no draws.
int fan(const RoundFrame& f, TeardropJob* job, VtrPoint t, VtrPoint p, VtrPoint q, VtrPoint m, bool project,
        bool curved, VtrPoint ref)
{
    const double span = Tdrop_Distance(p, q) * f.k;
    VtrPoint e1 {}, e2 {};
    if (Tdrop_ChordSpan(p, q, m, m, span, &e1, &e2))
        return -1;
    const int n = Tdrop_DrawCount(span, f.d);
    if (n > kTdropMaxDraws)
        return -1;
    for (int i = 0; i < n; ++i) {
        VtrPoint end = Tdrop_AimPoint(i, n, e1, e2);
        if (project && !firstOnBaseCircle(f, t, end, &end))
            return -1;
        if (!Tdrop_FrameDraw(f.o, t, end, curved, ref, &job->draws[i]))
            return -1;
    }
    job->drawCount = n;
    return 1;
}

// The tip on the reach circle along the straight trace, or the far end when the trace is short and
// the teardrop may shrink to it; false when there is none.
bool straightTip(const RoundFrame& f, const TeardropJob& job, VtrPoint* t)
{
    VtrPoint second {};
    const int met = Tdrop_SegmentHitsArc(circle({0, 0}, f.reach), {0, 0}, f.f, t, &second);
    if (met == 1)
        return true;
    if (met == 0 || !job.fit || !(norm(f.f) > f.r))
        return false;
    *t = f.f;
    return true;
}

int straightDraws(TeardropJob* job, bool curved)
{
    const RoundFrame f = frameOf(job, false);
    VtrPoint a {}, b {}, t {}, p {}, q {}, m {};
    const int crossed = Tdrop_SegmentHitsArc(circle({0, 0}, f.r), {0, 0}, f.f, &a, &b);
    if (crossed < 0 || (crossed == 0 && curved))
        return -1;
    if (crossed == 0) {
        const auto atEnd = [&f](VtrPoint v) { return norm(v) < 100.0 || Tdrop_Distance(v, f.f) < 100.0; };
        if (atEnd(a) == atEnd(b))
            return 1; // no draws
    }
    if (!straightTip(f, *job, &t) || !tangentPoints(f, t, &p, &q) || Tdrop_CrossLines({0, 0}, t, p, q, &m, false))
        return -1;
    return fan(f, job, t, p, q, m, true, curved, {0, 0});
}

// The point of the circle about the pad centre where it meets the trace arc, when exactly one of
// the two lies on the arc.
bool onlyPointOnArc(const TeardropJob& job, const RoundFrame& f, double radius, VtrPoint* out)
{
    VtrPoint p {}, q {};
    const double rho = Tdrop_Distance(f.g, f.f);
    if (Tdrop_CircleCircle(f.g, {0, 0}, rho, radius, &p, &q))
        return false;
    const bool first = Tdrop_AngleOnArc(f.g, job.arcStart, job.arcSweep, p) == 0;
    const bool second = Tdrop_AngleOnArc(f.g, job.arcStart, job.arcSweep, q) == 0;
    if (first == second)
        return false;
    *out = first ? p : q;
    return true;
}

// The reach of a line-drawn teardrop on a trace arc: held where the arc bends too fast for it.
bool arcLineReach(const TeardropJob& job, RoundFrame* f)
{
    if (norm(f->f) < f->reach) {
        if (!job.fit)
            return false;
        f->reach = norm(f->f);
    }
    const double rho = Tdrop_Distance(f->g, f->f);
    if (f->g.x == 0 && f->g.y == 0)
        return false;
    VtrPoint p {}, q {};
    if (Tdrop_CircleCircle(f->g, {0, 0}, rho, f->r, &p, &q) || (Tdrop_AngleOnArc(f->g, job.arcStart, job.arcSweep, p) &&
                                                                Tdrop_AngleOnArc(f->g, job.arcStart, job.arcSweep, q)))
        return false;
    const double limit = std::trunc((std::sqrt(2 * rho / f->r) - 1) * 0.6666666666666666 * 100);
    if (limit <= 0.0)
        return false;
    if (limit < job.lengthPercent)
        f->reach = f->r * (limit * 0.015 + 1);
    return true;
}

// The tip of a curve-drawn teardrop on a trace arc: beyond the exit point x on the reach circle,
// or, for a short arc that may shrink, just before the arc's end.
bool arcCurveTip(const TeardropJob& job, const RoundFrame& f, VtrPoint x, VtrPoint* t)
{
    const double rho = Tdrop_Distance(f.g, f.f), sweep = job.arcSweep;
    if (norm(f.f) > f.reach) {
        VtrPoint p {}, q {};
        if (Tdrop_CircleCircle(f.g, {0, 0}, rho, f.reach, &p, &q))
            return false;
        const double toX = Tdrop_PointAngle(f.g, x) - job.arcStart;
        const double part = sweep >= 0.0 ? Tdrop_NormalizeAngle(toX) : -Tdrop_NormalizeAngle(-toX);
        for (VtrPoint c : {p, q})
            if (Tdrop_AngleOnArc(f.g, job.arcStart, sweep, c) == 0 && Tdrop_AngleOnArc(f.g, job.arcStart, part, c)) {
                *t = c;
                return true;
            }
        return false;
    }
    if (!job.fit)
        return false;
    double s = sweep > 0.0 ? sweep - kArcEndBack : sweep + kArcEndBack;
    if (std::fabs(sweep) > kPi)
        s = sweep > 0.0 ? kPi - kArcEndBack : -(kPi - kArcEndBack);
    Tdrop_PolarPoint(f.g.x, f.g.y, rho, job.arcStart, s, &t->x, &t->y);
    return norm(*t) > f.r;
}

// The chord of a curve-drawn teardrop on a trace arc: where the circles that touch the trace
// tangent at t touch the base circle.
bool arcCurveChord(const RoundFrame& f, VtrPoint s, VtrPoint t, VtrPoint* p, VtrPoint* q)
{
    if (t.y == f.g.y) {
        *p = {f.r, 0};
        *q = {-f.r, 0};
        return true;
    }
    if (t.x == f.g.x) {
        *p = {0, f.r};
        *q = {0, -f.r};
        return true;
    }
    VtrPoint c1 {}, c2 {};
    double r1 = 0.0, r2 = 0.0;
    return Tdrop_TangentCircles(s, t, {0, 0}, f.r, &c1, &c2, &r1, &r2) == 0 &&
           Tdrop_SimilitudeCentre(c1, r1, {0, 0}, f.r, p) == 0 && Tdrop_SimilitudeCentre(c2, r2, {0, 0}, f.r, q) == 0;
}

// A draw of an annular pad's fan cut back where it crosses the base circle; false when it does not.
bool cutToBaseCircle(const RoundFrame& f, TeardropDraw* d)
{
    const VtrPoint start = sub(d->start, f.o), end = sub(d->end, f.o);
    VtrPoint p {}, q {};
    if (!d->arc && d->radius == 0.0) {
        if (!firstOnBaseCircle(f, start, end, &p))
            return false;
        d->end = add(p, f.o);
        return true;
    }
    const VtrPoint c = sub(d->centre, f.o);
    if (Tdrop_CircleCircle(c, {0, 0}, d->radius, f.r, &p, &q))
        return false;
    const VtrPoint hit = Tdrop_AngleOnArc(c, d->startAngle, d->sweep, p) == 0   ? p
                         : Tdrop_AngleOnArc(c, d->startAngle, d->sweep, q) == 0 ? q
                                                                                : VtrPoint {INT32_MIN, 0};
    if (hit.x == INT32_MIN)
        return false;
    double sweep = Tdrop_NormalizeAngle(Tdrop_PointAngle(c, hit) - d->startAngle);
    d->sweep = sweep > kPi ? sweep - kTwoPi : sweep;
    d->end = add(hit, f.o);
    d->arc = d->radius <= kLongestArc && std::fabs(d->sweep) >= kShortestSweep ? 1 : 0;
    return true;
}

} // namespace

VtrPoint Tdrop_AimPoint(int i, int n, VtrPoint e1, VtrPoint e2)
{
    if (i == 0 || n < 2)
        return e1;
    if (i == 1)
        return e2;
    const int64_t a = n - i, b = i - 1, c = n - 1;
    return {static_cast<int32_t>((a * e1.x + b * e2.x) / c), static_cast<int32_t>((a * e1.y + b * e2.y) / c)};
}

bool Tdrop_FrameDraw(VtrPoint o, VtrPoint t, VtrPoint e, bool curved, VtrPoint ref, TeardropDraw* out)
{
    *out = TeardropDraw {};
    out->start = add(t, o);
    out->end = add(e, o);
    if (!curved)
        return true;
    VtrPoint c {};
    double radius = 0.0, start = 0.0, sweep = 0.0;
    const int made = Tdrop_TangentArc(ref, t, e, &c, &radius, &start, &sweep);
    if (made < 0)
        return false;
    if (made == 3)
        return true;
    out->centre = add(c, o);
    out->radius = std::round(radius);
    out->startAngle = start;
    out->sweep = sweep;
    out->arc = out->radius <= kLongestArc && std::fabs(sweep) >= kShortestSweep ? 1 : 0;
    return true;
}

int Tdrop_RoundLineDraws(TeardropJob* job)
{
    if (!lineDrawsFit(*job))
        return -1;
    return straightDraws(job, false);
}

int Tdrop_RoundCurveDraws(TeardropJob* job)
{
    if (job->traceWidth >= 4 * int64_t {job->padSize / 2} / 3)
        return -1;
    return straightDraws(job, true);
}

int Tdrop_RoundArcLineDraws(TeardropJob* job)
{
    if (!lineDrawsFit(*job))
        return -1;
    RoundFrame f = frameOf(job, true);
    job->drawCount = 0;
    VtrPoint t {}, p {}, q {}, m {};
    if (!arcLineReach(*job, &f) || !onlyPointOnArc(*job, f, f.reach, &t))
        return -1;
    const VtrPoint s = Tdrop_ArcTangentPoint(f.g, t);
    if (Tdrop_LineCircle({0, 0}, f.r, s, t) < 0 || !tangentPoints(f, t, &p, &q) ||
        Tdrop_CrossLines(s, t, p, q, &m, false) || Tdrop_PointOnSegment(p, m, q))
        return -1;
    return fan(f, job, t, p, q, m, true, false, {0, 0});
}

int Tdrop_RoundArcCurveDraws(TeardropJob* job)
{
    if (!lineDrawsFit(*job))
        return -1;
    const RoundFrame f = frameOf(job, true);
    VtrPoint x {}, t {}, p {}, q {}, m {}, second {};
    if (!onlyPointOnArc(*job, f, f.r, &x) || !arcCurveTip(*job, f, x, &t))
        return -1;
    const VtrPoint s = Tdrop_ArcTangentPoint(f.g, t);
    if (!arcCurveChord(f, s, t, &p, &q) ||
        Tdrop_SegmentHitsArc(circle(f.g, Tdrop_Distance(f.g, f.f)), p, q, &m, &second) < 0)
        return -1;
    if (fan(f, job, t, p, q, m, false, true, s) < 0)
        return -1;
    if (job->shape != 3)
        return 1;
    for (int i = job->widthPercent == 100 ? 2 : 0; i < job->drawCount; ++i)
        if (!cutToBaseCircle(f, &job->draws[i])) {
            job->drawCount = 0;
            return -1;
        }
    return 1;
}
