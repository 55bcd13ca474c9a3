// Line- and curve-drawn teardrops on oval and rectangular finger pads, for straight and arc
// traces. In the pad frame: the exit point X where the trace leaves the reduced outline, the tip
// T the teardrop length beyond it, the chord on the pad the fan covers (an edge of the rectangle,
// or between tangent points on the oval's caps) and the span on it about the trace.
#include <cmath>
#include <numbers>

#include "translators/voltrace/tdrop_draws.h"
#include "translators/voltrace/tdrop_geom.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kArcEndBack = 0.05; // how far before a short trace arc's end the tip goes

struct Finger {
    TdropPlacement at;
    TdropSegment seg; // in the pad frame
    bool oval = false;
    int32_t w = 0, hw = 0, hl = 0, left = 0, right = 0;
    double l = 0.0, k = 1.0;
    VtrPoint capL {}, capR {}; // the oval's cap centres
};

TdropArc circle(VtrPoint c, double radius) { return {c, radius, 0.0, kTwoPi}; }

TdropArc traceArc(const Finger& f)
{
    return {f.seg.centre, Tdrop_Distance(f.seg.centre, f.seg.end), f.seg.startAngle, f.seg.sweep};
}

// The common checks and the frame; false when the pad takes no teardrop. The width test is the
// whole-number form unless asked for the floating one.
bool setUp(const TeardropJob& job, bool floatWidthTest, Finger* f)
{
    const int32_t w = job.padSize, length = job.fingerLength, off = job.fingerOffset, t = job.traceWidth;
    f->oval = job.shape == 5;
    if (w - t <= 0 || length - t <= 0)
        return false;
    const int32_t half = (length - t) / 2;
    if (f->oval ? int64_t {half} - off <= 0 : int64_t {half} - off < 0)
        return false;
    if (floatWidthTest ? !((w / 2) * 1.3333333333333333 > t) : !(t < 4 * int64_t {w / 2} / 3))
        return false;
    f->w = w;
    f->hw = (w - t) / 2;
    f->hl = half;
    if (f->oval && f->hl < f->hw)
        return false; // a finger shorter than it is wide has no straight edges to follow
    f->l = (length - t) * job.lengthPercent * 0.01 * 0.5;
    f->k = job.widthPercent * 0.01;
    f->left = Tdrop_Round(double(off) - f->hl);
    f->right = Tdrop_Round(double(off) + f->hl);
    f->capL = {Tdrop_Round(double(f->left) + f->hw), 0};
    f->capR = {Tdrop_Round(double(f->right) - f->hw), 0};
    f->at = Tdrop_PlacementOf(job);
    f->seg = {job.padEnd, job.farEnd, job.arc, job.arcStart, job.arcSweep, job.arcCentre};
    Tdrop_ToPadFrame(f->at, &f->seg);
    return true;
}

TdropArc capHalf(const Finger& f, bool right)
{
    return right ? TdropArc {f.capR, double(f.hw), kPi / 2, -kPi} : TdropArc {f.capL, double(f.hw), kPi / 2, kPi};
}

bool onCapHalf(const Finger& f, bool right, VtrPoint p)
{
    const TdropArc cap = capHalf(f, right);
    return Tdrop_AngleOnArc(cap.centre, cap.start, cap.sweep, p) == 0;
}

// Where the straight trace leaves the reduced outline.
bool straightExit(const Finger& f, VtrPoint* x)
{
    const VtrPoint o = f.seg.start, e = f.seg.end;
    if (!f.oval) {
        const VtrPoint edges[4][2] = {{{f.left, -f.hw}, {f.right, -f.hw}},
                                      {{f.right, -f.hw}, {f.right, f.hw}},
                                      {{f.left, f.hw}, {f.right, f.hw}},
                                      {{f.left, -f.hw}, {f.left, f.hw}}};
        for (const auto& edge : edges)
            if (Tdrop_CrossLines(o, e, edge[0], edge[1], x, true) == 0)
                return true;
        return false;
    }
    VtrPoint second {};
    for (int32_t y : {-f.hw, f.hw})
        if (Tdrop_CrossLines(o, e, {f.capL.x, y}, {f.capR.x, y}, x, true) == 0)
            return true;
    return Tdrop_SegmentHitsArc(capHalf(f, true), o, e, x, &second) >= 0 ||
           Tdrop_SegmentHitsArc(capHalf(f, false), o, e, x, &second) >= 0;
}

// Where the trace arc leaves the reduced outline.
bool arcExit(const Finger& f, VtrPoint* x)
{
    const TdropArc trace = traceArc(f);
    if (!f.oval)
        return Tdrop_ArcLeavesBox(f.seg.start, trace.centre, trace.start, trace.sweep, f.left, -f.hw, f.right, f.hw,
                                  x) == 0;
    VtrPoint p {}, q {};
    for (int32_t y : {-f.hw, f.hw})
        if (Tdrop_SegmentHitsArc(trace, {f.capL.x, y}, {f.capR.x, y}, x, &q) >= 0)
            return true;
    for (bool right : {false, true}) {
        if (Tdrop_CircleCircle(trace.centre, right ? f.capR : f.capL, trace.radius, f.hw, &p, &q))
            continue;
        for (VtrPoint c : {p, q})
            if (onCapHalf(f, right, c) && Tdrop_AngleOnArc(trace.centre, trace.start, trace.sweep, c) == 0) {
                *x = c;
                return true;
            }
    }
    return false;
}

// The tip the teardrop length out along the straight trace from x; the far end when the
// segment is too short and the teardrop may shrink.
bool straightTip(Finger* f, bool fit, VtrPoint x, VtrPoint* t)
{
    const VtrPoint e = f->seg.end;
    const double rest = Tdrop_Distance(e, x);
    if (f->oval ? rest < f->l : rest <= f->l) {
        if (!fit)
            return false;
        f->l = rest;
    }
    VtrPoint second {};
    const int met = Tdrop_SegmentHitsArc(circle(x, f->l), x, e, t, &second);
    if (met == 1)
        return true;
    if (met == 0 || !fit)
        return false;
    *t = e;
    return f->oval || Tdrop_Distance({0, 0}, e) > f->w / 2.0;
}

// The tip on the trace arc the teardrop length beyond x, or just before the end of an arc too
// short for it when the teardrop may shrink.
bool arcTip(const Finger& f, bool fit, VtrPoint x, VtrPoint* t)
{
    const TdropArc trace = traceArc(f);
    VtrPoint p {}, q {};
    if (Tdrop_CircleCircle(trace.centre, x, trace.radius, f.l, &p, &q) == 0) {
        const double toX = Tdrop_PointAngle(trace.centre, x) - trace.start;
        const double part = trace.sweep >= 0.0 ? Tdrop_NormalizeAngle(toX) : -Tdrop_NormalizeAngle(-toX);
        for (VtrPoint c : {p, q})
            if (Tdrop_AngleOnArc(trace.centre, trace.start, trace.sweep, c) == 0 &&
                Tdrop_AngleOnArc(trace.centre, trace.start, part, c)) {
                *t = c;
                return true;
            }
    }
    if (!fit)
        return false;
    double s = trace.sweep > 0.0 ? trace.sweep - kArcEndBack : trace.sweep + kArcEndBack;
    if (std::fabs(trace.sweep) > kPi)
        s = trace.sweep > 0.0 ? kPi - kArcEndBack : -(kPi - kArcEndBack);
    Tdrop_PolarPoint(trace.centre.x, trace.centre.y, trace.radius, trace.start, s, &t->x, &t->y);
    return true;
}

// The chord of a rectangle's line draws, by where the tip lies: the long edge through x beside
// the finger, the end edge beyond an end, the diagonal across a corner beyond one (x then moves
// to where the trace line a b crosses it).
bool rectLineChord(const Finger& f, VtrPoint t, VtrPoint a, VtrPoint b, VtrPoint* x, VtrPoint* p, VtrPoint* q)
{
    if (t.x >= f.left && t.x <= f.right) {
        *p = {f.left, x->y};
        *q = {f.right, x->y};
        return true;
    }
    const int32_t end = t.x < f.left ? f.left : f.right;
    if (t.y >= -f.hw && t.y <= f.hw) {
        *p = {end, -f.hw};
        *q = {end, f.hw};
        return true;
    }
    const int32_t cy = t.y < -f.hw ? -f.hw : f.hw;
    *p = {end, -cy};
    *q = {end == f.left ? f.right : f.left, cy};
    return Tdrop_CrossLines(a, b, *p, *q, x, false) == 0;
}

// The chord of a rectangle's curve draws, by where x lies: the long edge through it, or the end
// edge it is on.
bool rectCurveChord(const Finger& f, VtrPoint x, VtrPoint* p, VtrPoint* q)
{
    if (x.x > f.left && x.x < f.right) {
        *p = {f.left, x.y};
        *q = {f.right, x.y};
        return true;
    }
    if (x.x != f.left && x.x != f.right)
        return false;
    *p = {x.x, f.hw};
    *q = {x.x, -f.hw};
    return true;
}

// The chord of an oval between the first two tangent points from t (right cap, then left) that
// lie on the outer halves of the caps; false when fewer than two do.
bool ovalChord(const Finger& f, VtrPoint t, VtrPoint* p, VtrPoint* q)
{
    VtrPoint found[2] {};
    int n = 0;
    for (bool right : {true, false}) {
        const VtrPoint c = right ? f.capR : f.capL;
        const double out = Tdrop_Distance(t, c) * Tdrop_Distance(t, c) - double(f.hw) * f.hw;
        VtrPoint a {}, b {};
        if (out < 0.0 || Tdrop_CircleCircle(c, t, f.hw, std::sqrt(out), &a, &b))
            return false;
        for (VtrPoint v : {a, b})
            if (n < 2 && onCapHalf(f, right, v))
                found[n++] = v;
    }
    *p = found[0];
    *q = found[1];
    return n == 2;
}

// The chord end moved to where the curve draw from t to it (leaving along ref to t) crosses the
// chord towards the other end, so that no draw cuts back across the chord.
bool pullChordEnd(VtrPoint ref, VtrPoint t, VtrPoint other, VtrPoint* end)
{
    VtrPoint c {}, a {}, b {};
    double radius = 0.0, start = 0.0, sweep = 0.0;
    const int made = Tdrop_TangentArc(ref, t, *end, &c, &radius, &start, &sweep);
    if (made < 0)
        return false;
    if (made == 3)
        return true;
    const int met = Tdrop_SegmentHitsArc(circle(c, radius), *end, other, &a, &b);
    if (met < 0)
        return false;
    if (met == 0)
        *end = std::abs(a.x - end->x) < 100 && std::abs(a.y - end->y) < 100 ? b : a;
    return true;
}

// The chord of an oval's curve draws on a trace arc: where the circles that touch the trace
// tangent s t at t touch the cap nearer the tip.
bool ovalArcCurveChord(const Finger& f, VtrPoint s, VtrPoint t, VtrPoint* p, VtrPoint* q)
{
    const VtrPoint cap = Tdrop_Distance(t, f.capR) <= Tdrop_Distance(t, f.capL) ? f.capR : f.capL;
    VtrPoint c1 {}, c2 {};
    double r1 = 0.0, r2 = 0.0;
    return Tdrop_TangentCircles(s, t, cap, f.hw, &c1, &c2, &r1, &r2) == 0 &&
           Tdrop_SimilitudeCentre(c1, r1, cap, f.hw, p) == 0 && Tdrop_SimilitudeCentre(c2, r2, cap, f.hw, q) == 0;
}

struct Build {
    bool arcTrace = false, curved = false, floatWidthTest = false;
};

// The chord and the inner points of the span for the trace line a b (the trace itself, or its
// tangent at the tip); false when there is none.
bool chordOf(const Finger& f, const Build& how, VtrPoint a, VtrPoint b, VtrPoint t, VtrPoint* x, VtrPoint* p,
             VtrPoint* q, VtrPoint* m, VtrPoint* n)
{
    bool made = false;
    if (f.oval)
        made = how.arcTrace && how.curved ? ovalArcCurveChord(f, a, t, p, q) : ovalChord(f, t, p, q);
    else
        made = how.curved ? rectCurveChord(f, *x, p, q) : rectLineChord(f, t, a, b, x, p, q);
    if (!made)
        return false;
    *m = *n = *x;
    if (f.oval && Tdrop_CrossLines(*p, *q, t, *x, m, false))
        return false;
    if (f.oval)
        *n = *m;
    if (!f.oval && how.arcTrace && !how.curved) {
        if (Tdrop_CrossLines(t, *x, *p, *q, m, false) || Tdrop_CrossLines(a, b, *p, *q, n, false))
            return false;
    }
    if (!how.curved || (f.oval && how.arcTrace))
        return true;
    const VtrPoint ref = how.arcTrace ? a : VtrPoint {0, 0};
    return pullChordEnd(ref, t, *q, p) && pullChordEnd(ref, t, *p, q);
}

int fingerDraws(TeardropJob* job, const Build& how)
{
    Finger f;
    VtrPoint x {}, t {};
    if (!setUp(*job, how.floatWidthTest, &f))
        return -1;
    if (how.arcTrace ? !arcExit(f, &x) || !arcTip(f, job->fit, x, &t)
                     : !straightExit(f, &x) || !straightTip(&f, job->fit, x, &t))
        return -1;
    // The trace line at the tip: the trace itself, or the arc's tangent there.
    const VtrPoint a = how.arcTrace ? Tdrop_ArcTangentPoint(f.seg.centre, t) : f.seg.start;
    const VtrPoint b = how.arcTrace ? t : f.seg.end;
    VtrPoint p {}, q {}, m {}, n {}, e1 {}, e2 {};
    if (!chordOf(f, how, a, b, t, &x, &p, &q, &m, &n))
        return -1;
    const double span = Tdrop_Distance(p, q) * f.k;
    if (Tdrop_ChordSpan(p, q, m, n, span, &e1, &e2))
        return -1;
    const VtrPoint ref = how.arcTrace ? a : VtrPoint {0, 0};
    return Tdrop_WriteDraws(job, f.at, t, e1, e2, span, &ref);
}

} // namespace

int Tdrop_OvalLineDraws(TeardropJob* job) { return fingerDraws(job, {false, false, false}); }
int Tdrop_OvalCurveDraws(TeardropJob* job) { return fingerDraws(job, {false, true, false}); }
int Tdrop_OvalArcLineDraws(TeardropJob* job) { return fingerDraws(job, {true, false, false}); }
int Tdrop_OvalArcCurveDraws(TeardropJob* job) { return fingerDraws(job, {true, true, false}); }
int Tdrop_RectLineDraws(TeardropJob* job) { return fingerDraws(job, {false, false, false}); }
int Tdrop_RectCurveDraws(TeardropJob* job) { return fingerDraws(job, {false, true, true}); }
int Tdrop_RectArcLineDraws(TeardropJob* job) { return fingerDraws(job, {true, false, true}); }
int Tdrop_RectArcCurveDraws(TeardropJob* job) { return fingerDraws(job, {true, true, true}); }

int Tdrop_FingerFarEndInPad(const TeardropJob& job)
{
    const int32_t t = job.traceWidth, hl = (job.fingerLength - t) / 2, hw = (job.padSize - t) / 2;
    const int32_t off = job.fingerOffset;
    TdropSegment seg {job.padEnd, job.farEnd, false, 0.0, 0.0, {}};
    Tdrop_ToPadFrame(Tdrop_PlacementOf(job), &seg);
    return Tdrop_InBox(Tdrop_Round(double(off) - hl), -hw, Tdrop_Round(double(off) + hl), hw, seg.end) == 0 ? 1 : 0;
}
