// Arc fitting of polylines: the run search, the fit tests and the post-processing of the marks.
// The search tries each start's longest run first and shortens it one point at a time; runs
// longer than the start's even prefix are skipped at once (evenness only gets harder as a run
// grows, so none of them could be usable), which keeps long uneven polylines cheap.
#include "edit/arcs/arc_fit.h"

#include <cmath>
#include <vector>

#include "model/geom_arc.h"
#include "model/geom_box.h"

namespace {

// Marks the stretches of a point array that follow circular arcs. Arcs_FindRuns resets the marks,
// measures the segments once and walks from left to right; a candidate run must pass the cheap
// length and straightness tests before a circle is built and its deviation and turns are tested.
// The next search begins on the accepted run's last point, so neighbouring arcs can share it. A
// second pass over the finished marks shifts shared points and bridges short gaps. Only marks are
// written, never coordinates.
GeomPoint pointAt(const ArcPoint* p, int k) { return GeomPoint{p[k].x, p[k].y}; }

// Lengths 100 and 71 pass (0.29), 100 and 70 do not (0.30). Testing longest first makes all-zero
// lengths fail without a division by zero.
bool even(int32_t longest, int32_t shortest) { return longest > 0 && double(longest - shortest) / longest < 0.3; }

// Inside the counter-clockwise sweep from start to end about the centre (the full circle holds
// every point). Cross products in doubles: only their signs matter.
bool inSweep(double vx, double vy, const ArcFit& a)
{
    if (a.start.x == a.end.x && a.start.y == a.end.y)
        return true;
    const double ax = double(a.start.x) - a.centre.x, ay = double(a.start.y) - a.centre.y;
    const double bx = double(a.end.x) - a.centre.x, by = double(a.end.y) - a.centre.y;
    const double ab = ax * by - ay * bx;
    const double av = ax * vy - ay * vx;
    const double vb = vx * by - vy * bx;
    // Up to half a turn both signs must hold. Past it only the remaining wedge is outside: with
    // start at 0 and end at 270 degrees, a point at 315 has av and vb both negative.
    if (ab >= 0)
        return av >= 0 && vb >= 0;
    return !(av < 0 && vb < 0);
}

double pointArcDistance(GeomPoint p, const ArcFit& a)
{
    const double vx = double(p.x) - a.centre.x, vy = double(p.y) - a.centre.y;
    if (inSweep(vx, vy, a))
        return std::fabs(std::hypot(vx, vy) - a.radius);
    const double ds = std::hypot(double(p.x) - a.start.x, double(p.y) - a.start.y);
    const double de = std::hypot(double(p.x) - a.end.x, double(p.y) - a.end.y);
    return ds < de ? ds : de;
}

// The turn limit in degrees of a run of this many segments; 0 for no check.
double angleLimit(int segments)
{
    static const double kLimits[] = {65, 60, 55, 50, 45, 40};
    return segments >= 3 && segments <= 8 ? kLimits[segments - 3] : 0;
}

// Measures each step about the centre in the run's own direction: a clockwise step of 30 degrees
// leaves atan2 as -30, becomes 330, then 30 again. A small step backwards ends up near 360 and
// fails.
bool angleCheck(const ArcPoint* p, int i, int j, const ArcFit& a)
{
    const double limit = angleLimit(j - i);
    if (limit == 0)
        return true;
    for (int k = i + 1; k <= j; ++k) {
        const double ax = double(p[k - 1].x) - a.centre.x, ay = double(p[k - 1].y) - a.centre.y;
        const double bx = double(p[k].x) - a.centre.x, by = double(p[k].y) - a.centre.y;
        double deg = std::atan2(ax * by - ay * bx, ax * bx + ay * by) * kGeomRadToDeg;
        if (deg < 0)
            deg += 360;
        if (a.clockwiseRun && deg > 0)
            deg = 360 - deg;
        if (deg > limit)
            return false;
    }
    return true;
}

// Lengths 1100 and 900 have the mean 1000, so one inner point more than 50 off the chord makes the
// run curved.
bool straight(const ArcPoint* p, int i, int j, double mean)
{
    const double limit = mean / 20;
    for (int k = i + 1; k < j; ++k)
        if (Geom_PointSegmentDistance(p[k].x, p[k].y, p[i].x, p[i].y, p[j].x, p[j].y, 1, nullptr) > limit)
            return false;
    return true;
}

// The search's state over one polyline: segment lengths measured once.
struct Search {
    ArcPoint* p;
    int count;
    int type;
    int32_t tolerance;
    std::vector<int32_t> length; // length[k]: point k to point k + 1

    // The largest j whose run i..j is even (i itself when the first segment has no length).
    int evenEnd(int i) const
    {
        int32_t longest = length[i], shortest = length[i];
        if (!even(longest, shortest))
            return i;
        int j = i + 1;
        for (int k = i + 1; k < count - 1; ++k) {
            const int32_t l = length[k] > longest ? length[k] : longest;
            const int32_t s = length[k] < shortest ? length[k] : shortest;
            // The extremes are taken over only after this test, so j stays at the last even run:
            // lengths 100, 90, 75, 60 stop at 60 (0.4) and give i + 3.
            if (!even(l, s))
                break;
            longest = l, shortest = s, j = k + 1;
        }
        return j;
    }
    bool usable(int i, int j) const
    {
        int32_t longest = length[i], shortest = length[i];
        for (int k = i + 1; k < j; ++k) {
            longest = length[k] > longest ? length[k] : longest;
            shortest = length[k] < shortest ? length[k] : shortest;
        }
        return even(longest, shortest) && !straight(p, i, j, (double(longest) + shortest) / 2);
    }
};

bool hasArc(const ArcPoint* p, int i, int j, int type, ArcFit* out) { return Arcs_CircleOfRun(p, i, j, type, out) != 0; }

// The value is also 0 when there is no arc, so `ok` must be checked before comparing.
int32_t deviationOf(const ArcPoint* p, int i, int j, int type, bool* ok)
{
    ArcFit a{};
    *ok = hasArc(p, i, j, type, &a);
    return *ok ? Arcs_MaxDeviation(p, i, j, a) : 0;
}

int nextStart(const ArcPoint* p, int count, int from)
{
    for (int k = from; k < count; ++k)
        if (p[k].mark == kArcMarkStart)
            return k;
    return -1;
}

// From a start mark this lands on that arc's last point, whether it is marked as an end or as the
// next arc's start.
int nextBreak(const ArcPoint* p, int count, int after)
{
    for (int k = after + 1; k < count; ++k)
        if (p[k].mark != kArcMarkInside)
            return k;
    return -1;
}

// Moves the point shared by the arcs a..b and b..c back towards a while both deviations improve.
int bestSplit(const ArcPoint* p, int a, int b, int c, int type)
{
    bool ok1 = false, ok2 = false;
    int32_t d = deviationOf(p, a, b, type, &ok1), e = deviationOf(p, b, c, type, &ok2);
    if (!ok1 || !ok2)
        return b;
    int best = b;
    for (int s = b - 1; s > a; --s) {
        const int32_t h = deviationOf(p, a, s, type, &ok1), g = deviationOf(p, s, c, type, &ok2);
        if (!ok1 || !ok2)
            break;
        // One deviation must shrink and the other must not grow. From 40 and 30, a split giving 40
        // and 25 is taken; 38 and 31 ends the search, even if a point further back would do
        // better.
        if (!((h < d && g <= e) || (h <= d && g < e)))
            break;
        d = h, e = g, best = s;
    }
    return best;
}

// Arc lengths of 6000 and 4000 allow a gap below 2500, and the single arc a..e must stay within
// less than 100 of its inner points, those of the gap included. The caller's tolerance plays no
// part.
bool canBridgeGap(const ArcPoint* p, int a, int b, int c, int e, int type)
{
    ArcFit first{}, second{}, whole{};
    if (!hasArc(p, a, b, type, &first) || !hasArc(p, c, e, type, &second) || !hasArc(p, a, e, type, &whole))
        return false;
    const int64_t sum = int64_t(Geom_ArcLength(first.centre, first.start, first.end)) +
                        Geom_ArcLength(second.centre, second.start, second.end);
    int64_t gap = 0;
    for (int k = b; k < c; ++k)
        gap += Geom_Distance(p[k].x, p[k].y, p[k + 1].x, p[k + 1].y);
    return gap < sum / 4 && Arcs_MaxDeviation(p, a, e, whole) < sum / 100;
}

void mergeNeighbours(ArcPoint* p, int count, int type)
{
    if (count < 3)
        return;
    int index = 0;
    while (index < count - 2) {
        const int a = nextStart(p, count, index);
        const int b = a < 0 ? -1 : nextBreak(p, count, a);
        if (b < 0)
            return;
        if (p[b].mark == kArcMarkStart) {
            const int c = nextBreak(p, count, b);
            if (c < 0)
                return;
            const int s = bestSplit(p, a, b, c, type);
            if (s != b) {
                p[b].mark = kArcMarkInside;
                p[s].mark = kArcMarkStart;
            }
            // s lies beyond a, so the scan advances, and the second arc becomes the first of the
            // next pair.
            index = s;
            continue;
        }
        const int c = nextStart(p, count, b);
        const int e = c < 0 ? -1 : nextBreak(p, count, c);
        if (e >= 0 && canBridgeGap(p, a, b, c, e, type)) {
            for (int k = b; k <= c; ++k)
                p[k].mark = kArcMarkInside;
            // Stays on the merged arc to try it against the following one; each merge removes a
            // start mark, so this ends.
            index = a;
        } else {
            index = b + 1;
        }
    }
}

// Writing the start at i replaces the end mark of a run that finished there, which is how two arcs
// share a point. This relies on marking runs from left to right.
void markRun(ArcPoint* p, int i, int j)
{
    p[i].mark = kArcMarkStart;
    for (int k = i + 1; k < j; ++k)
        p[k].mark = kArcMarkInside;
    p[j].mark = kArcMarkEnd;
}

} // namespace

// A clockwise run is stored with q as start and clockwiseRun set, so the stored arc still turns
// counter-clockwise. On failure `out` is not written.
int Arcs_CircleThrough(GeomPoint p, GeomPoint m, GeomPoint q, ArcFit* out)
{
    ArcFit a{};
    if (p.x == q.x && p.y == q.y) {
        if (m.x == p.x && m.y == p.y)
            return 0;
        Geom_CircleOnDiameter(p, m, &a.centre, &a.radius);
        a.start = a.end = p;
    } else {
        if (!Geom_CircleThrough3Points(p, m, q, &a.centre, &a.radius) || a.radius <= 0)
            return 0;
        const bool ccw = Geom_Side(p, m, q) > 0;
        a.start = ccw ? p : q;
        a.end = ccw ? q : p;
        a.clockwiseRun = ccw ? 0 : 1;
    }
    *out = a;
    return 1;
}

int Arcs_CircleOfRun(const ArcPoint* points, int i, int j, int type, ArcFit* out)
{
    // Rounds up: for i = 0 and j = 5 the middle point is 3 and the middle segment 2 to 3; for j =
    // 4 they are 2 and 1 to 2.
    const int m = (i + j + 1) / 2;
    const GeomPoint p = pointAt(points, i), q = pointAt(points, j);
    GeomPoint half{};
    Geom_Midpoint(points[m - 1].x, points[m - 1].y, points[m].x, points[m].y, &half);
    switch (type) {
    case 0:
        return Arcs_CircleThrough(p, pointAt(points, m), q, out);
    case 1:
        return Arcs_CircleThrough(p, half, q, out);
    case 2: {
        ArcFit a0{}, a1{};
        if (!Arcs_CircleThrough(p, pointAt(points, m), q, &a0) || !Arcs_CircleThrough(p, half, q, &a1))
            return 0;
        a1.centre.x = int32_t((int64_t(a0.centre.x) + a1.centre.x + 1) / 2);
        a1.centre.y = int32_t((int64_t(a0.centre.y) + a1.centre.y + 1) / 2);
        // Neither old radius belongs to the averaged centre, so it is measured anew to the start
        // point.
        a1.radius = Geom_Distance(a1.centre.x, a1.centre.y, a1.start.x, a1.start.y);
        *out = a1;
        return a1.radius > 0;
    }
    default:
        return 0;
    }
}

// After an early stop the result is only some value at or above `stopAt`, not the true maximum.
int32_t Arcs_MaxDeviation(const ArcPoint* points, int i, int j, const ArcFit& arc, int32_t stopAt)
{
    int32_t worst = -kGeomLimit;
    for (int k = i + 1; k < j; ++k) {
        const int32_t d = Geom_Round(pointArcDistance(pointAt(points, k), arc));
        worst = d > worst ? d : worst;
        if (worst >= stopAt)
            break;
    }
    return worst;
}

// Lengths are indexed by absolute point number; the entries below i stay zero and are not read.
int Arcs_RunUsable(const ArcPoint* points, int i, int j)
{
    if (j - i < 2)
        return 0;
    Search s{const_cast<ArcPoint*>(points), j + 1, 0, 0, {}};
    s.length.resize(size_t(j));
    for (int k = i; k < j; ++k)
        s.length[size_t(k)] = Geom_Distance(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y);
    return s.usable(i, j) ? 1 : 0;
}

int Arcs_RunFits(const ArcPoint* points, int i, int j, int type, int32_t tolerance)
{
    ArcFit a{};
    if (!Arcs_CircleOfRun(points, i, j, type, &a))
        return 0;
    // The tolerance doubles as the stop value without changing the verdict, since a deviation
    // equal to it already fails.
    return Arcs_MaxDeviation(points, i, j, a, tolerance) < tolerance && angleCheck(points, i, j, a) ? 1 : 0;
}

int Arcs_FindRuns(ArcPoint* points, int count, int type, int32_t tolerance)
{
    if (!points || count < 5)
        return 0;
    for (int k = 0; k < count; ++k)
        points[k].mark = kArcMarkPlain;
    Search s{points, count, type, tolerance, std::vector<int32_t>(size_t(count - 1))};
    for (int k = 0; k + 1 < count; ++k)
        s.length[size_t(k)] = Geom_Distance(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y);
    const int n = count - 1;
    int any = 0, i = 0, j = n, evenTo = s.evenEnd(0);
    // With i at 0 and evenTo at 7, the ends 7, 6, 5 and 4 are tried before i moves to 1.
    while (i + 4 < count) {
        if (j > evenTo)
            j = evenTo;
        if (j - i >= 4 && s.usable(i, j) && Arcs_RunFits(points, i, j, type, tolerance)) {
            markRun(points, i, j);
            any = 1;
            i = j, j = n;
            evenTo = i < n ? s.evenEnd(i) : i;
        } else if (j - i > 4) {
            --j;
        } else {
            ++i, j = n;
            evenTo = i < n ? s.evenEnd(i) : i;
        }
    }
    // Both neighbours must be marked before they can be compared, so this waits for the whole
    // search.
    if (any)
        mergeNeighbours(points, count, type);
    return any;
}
