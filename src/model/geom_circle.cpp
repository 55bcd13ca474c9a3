// Crossing points of circles and arcs with segments, lines, circles and arcs.
//
// Glossary: the foot F is the foot of the perpendicular from the centre onto the segment's line;
// h is half the chord that the line cuts from the circle; e is the distance between two centres.
// A candidate crossing point counts for a segment when it lies in the segment's range grown by
// one unit, and for an arc when Geom_PointOnArc accepts it.
#include "model/geom_circle.h"

#include <algorithm>
#include <cmath>

#include "model/geom_arc.h"
#include "model/geom_box.h"

namespace {

// Finds where segments, infinite lines, circles and arcs cross, giving a count and up to two
// points. Work runs from the general shape to the limited one: candidates are computed on the
// whole line or circle, then those outside the segment's range or the arc's sweep are dropped.
// Survivors fill out1 before out2, so a caller may read only as many points as the count says. The
// Dir variants first exchange the ends of clockwise arcs and then use the counter-clockwise code.
// Coincident circles are reported as -1, which arc-with-arc crossing turns into shared end points.
bool samePoint(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }

// Keeps the candidates that pass, the first into out1; returns how many passed (0 to 2).
template <class Test>
int keepPassing(const GeomPoint* candidates, int count, Test passes, GeomPoint* out1, GeomPoint* out2)
{
    // A null output pointer loses its point but not its place in the count. Callers pass at most
    // two candidates, so out2 is never overwritten.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (!passes(candidates[i]))
            continue;
        GeomPoint* out = kept == 0 ? out1 : out2;
        if (out)
            *out = candidates[i];
        ++kept;
    }
    return kept;
}

// Handles segments parallel to an axis, where the fixed coordinate stays exact and only the other
// is rounded. A segment with equal end points has x1 == x2 and is treated as vertical.
int axisCandidates(int32_t x1, int32_t y1, int32_t x2, int32_t cx, int32_t cy, int32_t r, GeomPoint c[2])
{
    bool vertical = x1 == x2;
    double off = vertical ? double(x1) - cx : double(y1) - cy;
    double s = double(r) * r - off * off;
    if (s < 0.0)
        return 0;
    int32_t h = Geom_Round(std::sqrt(s));
    if (vertical) {
        c[0] = GeomPoint{x1, Geom_Narrow(int64_t{cy} + h)};
        c[1] = GeomPoint{x1, Geom_Narrow(int64_t{cy} - h)};
    } else {
        c[0] = GeomPoint{Geom_Narrow(int64_t{cx} + h), y1};
        c[1] = GeomPoint{Geom_Narrow(int64_t{cx} - h), y1};
    }
    return 2;
}

int obliqueCandidates(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r, GeomPoint c[2])
{
    double fx = 0.0, fy = 0.0;
    // Flag 0 measures to the whole line, so F may lie beyond the segment's ends; the caller's
    // range test sorts that out later.
    double d = Geom_PointSegmentDistanceF(cx, cy, x1, y1, x2, y2, 0, &fx, &fy);
    if (d > r)
        return 0;
    double h = std::sqrt(std::max(0.0, double(r) * r - d * d));
    double dx = double(x2) - x1, dy = double(y2) - y1;
    for (int i = 0; i < 2; ++i) {
        double px = 0.0, py = 0.0;
        // The vector (h, 0) or (-h, 0) is turned into the segment's direction and added to F,
        // which gives one crossing on each side of the foot.
        Geom_OffsetRotatedF(fx, fy, i == 0 ? h : -h, 0.0, dx, dy, &px, &py);
        c[i] = GeomPoint{Geom_Round(px), Geom_Round(py)};
        // Rounding both coordinates can move a crossing at an end point one unit away from it;
        // snapping restores the exact end.
        Geom_SnapToEnd(&c[i], x1, y1, x2, y2);
    }
    return 2;
}

// The result is truncated only after the offset is added. With equal points atan2(0, 0) is 0, so
// the direction is along positive x.
GeomPoint towardAtDistance(GeomPoint from, GeomPoint to, int32_t r)
{
    double t = std::atan2(double(to.y) - from.y, double(to.x) - from.x);
    return GeomPoint{Geom_Trunc(from.x + r * std::cos(t)), Geom_Trunc(from.y + r * std::sin(t))};
}

// Two crossing points from circle A towards circle B along an axis-parallel centre line.
void chordAlongAxis(GeomPoint a, int32_t ra, int32_t rb, int32_t e, bool vertical, GeomPoint* out1, GeomPoint* out2)
{
    // m is the cosine of the angle at A between the centre line and a crossing point, so m * ra
    // runs along the centre line and o is half the chord. Radii 5 and 5 with e = 6 give m = 36 /
    // 60 = 0.6: 3 along and 4 to each side. Geom_CosineRule keeps m within -1 to 1, which the
    // square root needs.
    double m = Geom_CosineRule(ra, rb, e);
    double o = ra * std::sqrt(1.0 - m * m);
    if (vertical) {
        // Adding the distance along the line is right only when B lies above A, or to its right in
        // the other branch; the caller picks A accordingly.
        int32_t y = Geom_Trunc(m * ra + a.y);
        *out1 = GeomPoint{Geom_Trunc(a.x + o), y};
        *out2 = GeomPoint{Geom_Trunc(a.x - o), y};
    } else {
        int32_t x = Geom_Trunc(m * ra + a.x);
        // The half chord is truncated before it is added, so both points lie equally far from the
        // centre line.
        int32_t k = Geom_Trunc(o);
        *out1 = GeomPoint{x, Geom_Narrow(int64_t{a.y} + k)};
        *out2 = GeomPoint{x, Geom_Narrow(int64_t{a.y} - k)};
    }
}

// Only the start defines the radius; an end point slightly off the circle does not change it.
int32_t radiusOf(GeomPoint centre, GeomPoint start) { return Geom_Distance(start.x, start.y, centre.x, centre.y); }

Box arcBox(GeomPoint centre, GeomPoint start, GeomPoint end)
{
    Box b = {};
    Geom_ArcBox(&b, centre.x, centre.y, radiusOf(centre, start), start, end);
    return b;
}

// Arcs of one circle: the end points each has on the other, at most two.
int sharedEnds(GeomPoint c, GeomPoint s1, GeomPoint e1, GeomPoint s2, GeomPoint e2, GeomPoint* out1, GeomPoint* out2)
{
    const GeomPoint ends[] = {s2, e2, s1, e1};
    GeomPoint found[2] = {};
    int n = 0;
    for (int i = 0; i < 4 && n < 2; ++i) {
        // The ends of the second arc are tested on the first, then the reverse. With arcs from 0
        // to 90 and 45 to 135 degrees, s2 at 45 is found first and e1 at 90 second.
        bool onOther = i < 2 ? Geom_PointOnArc(ends[i], c, s1, e1) : Geom_PointOnArc(ends[i], c, s2, e2);
        // Arcs that meet end to end offer the same point twice, so a repeat of the first one is
        // skipped.
        if (onOther && (n == 0 || !samePoint(found[0], ends[i])))
            found[n++] = ends[i];
    }
    if (n > 0 && out1)
        *out1 = found[0];
    if (n > 1 && out2)
        *out2 = found[1];
    return n;
}

} // namespace

int Geom_PointInCircle(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t r)
{
    Box b = {};
    Geom_BoxAroundPoint(&b, cx, cy, r);
    // The box test cheaply rejects far points. The distance is truncated, so (4, 4) counts as
    // inside radius 5 about the origin: 5.65 becomes 5.
    return Geom_PointInBox(px, py, b) && Geom_Distance(px, py, cx, cy) <= r ? 1 : 0;
}

int Geom_IntersectSegmentCircle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r,
                                GeomPoint* out1, GeomPoint* out2)
{
    Box b = {};
    Geom_BoxAroundPoint(&b, cx, cy, r);
    // Segments that neither lie in the circle's box nor cross it are dropped before any square
    // root is taken.
    if (!Geom_SegmentInBox(x1, y1, x2, y2, b) && !Geom_SegmentCrossesRect(x1, y1, x2, y2, b))
        return 0;
    GeomPoint c[2] = {};
    int n = x1 == x2 || y1 == y2 ? axisCandidates(x1, y1, x2, cx, cy, r, c)
                                 : obliqueCandidates(x1, y1, x2, y2, cx, cy, r, c);
    if (n == 0)
        return 0;
    // The candidates belong to the whole line. For (0, 0) to (10, 0) and radius 5 about the origin
    // they are (5, 0) and (-5, 0); the second is out of range, so the count is 1.
    bool first = Geom_PointInSegmentRange(c[0].x, c[0].y, x1, y1, x2, y2);
    bool second = Geom_PointInSegmentRange(c[1].x, c[1].y, x1, y1, x2, y2) && !(first && samePoint(c[0], c[1]));
    if (first && out1)
        *out1 = c[0];
    // When only the second candidate passes it goes to out1, so that a count of 1 always means
    // out1.
    if (second)
        if (GeomPoint* out = first ? out2 : out1)
            *out = c[1];
    return int(first) + int(second);
}

int Geom_IntersectSegmentArc(GeomPoint p1, GeomPoint p2, GeomPoint centre, GeomPoint start, GeomPoint end,
                             GeomPoint* out1, GeomPoint* out2)
{
    int32_t r = radiusOf(centre, start);
    // Equal ends mean the full circle, so no sweep test is needed.
    if (samePoint(start, end))
        return Geom_IntersectSegmentCircle(p1.x, p1.y, p2.x, p2.y, centre.x, centre.y, r, out1, out2);
    // The arc's own box can be much smaller than the circle's, so this rejects segments that the
    // circle test would let through.
    Box b = arcBox(centre, start, end);
    if (!Geom_SegmentInBox(p1.x, p1.y, p2.x, p2.y, b) && !Geom_SegmentCrossesRect(p1.x, p1.y, p2.x, p2.y, b))
        return 0;
    GeomPoint c[2] = {};
    int n = Geom_IntersectSegmentCircle(p1.x, p1.y, p2.x, p2.y, centre.x, centre.y, r, &c[0], &c[1]);
    auto onArc = [&](GeomPoint p) { return Geom_PointOnArc(p, centre, start, end) != 0; };
    return keepPassing(c, n, onArc, out1, out2);
}

int Geom_IntersectSegmentArcDir(GeomPoint p1, GeomPoint p2, GeomPoint centre, GeomPoint start, GeomPoint end,
                                int flag, GeomPoint* out1, GeomPoint* out2)
{
    // start and end are copies, so the exchange does not reach the caller.
    Geom_SwapPointsIf(&start, &end, flag);
    return Geom_IntersectSegmentArc(p1, p2, centre, start, end, out1, out2);
}

int Geom_IntersectLineCircle(GeomLine line, int32_t cx, int32_t cy, int32_t r, GeomPoint* out1, GeomPoint* out2)
{
    GeomPoint f = {};
    // With the line as a*x + b*y + c = 0, the second equation describes the perpendicular through
    // the centre, as putting in (cx, cy) shows. Their common point is F; a line with a and b both
    // 0 has none.
    if (!Geom_Solve2x2(line.a, line.b, line.c, line.b, -line.a, line.a * cy - line.b * cx, &f))
        return 0;
    int32_t dist = Geom_Distance(f.x, f.y, cx, cy);
    // A distance within one unit of the radius counts as tangency and yields F alone: for radius 5
    // that is 4, 5 or 6. This must come before the dist > r test, which would refuse 6.
    if (std::llabs(int64_t{dist} - r) <= 1) {
        if (out1)
            *out1 = f;
        return 1;
    }
    if (dist > r)
        return 0;
    int32_t h = Geom_Round(std::sqrt(double(r) * r - double(dist) * dist));
    // The direction from the centre to F; for a line through the centre, the line's normal.
    double dx = double(f.x) - cx, dy = double(f.y) - cy;
    // A line through the centre leaves no direction from centre to F, so the normal (a, b) stands
    // in; dist is then 0 and the two points lie h to either side.
    if (dx == 0.0 && dy == 0.0) {
        dx = line.a;
        dy = line.b;
    }
    // The vector (dist, -h) or (dist, h) is turned so that its first part points from the centre
    // to F, then added to the centre.
    if (out1)
        *out1 = Geom_PointAtDistance(cx, cy, dist, Geom_Narrow(-int64_t{h}), dx, dy);
    if (out2)
        *out2 = Geom_PointAtDistance(cx, cy, dist, h, dx, dy);
    return 2;
}

int Geom_IntersectLineArc(GeomLine line, GeomPoint centre, GeomPoint start, GeomPoint end, GeomPoint* out1,
                          GeomPoint* out2)
{
    GeomPoint c[2] = {};
    int n = Geom_IntersectLineCircle(line, centre.x, centre.y, radiusOf(centre, start), &c[0], &c[1]);
    auto onArc = [&](GeomPoint p) { return Geom_PointOnArc(p, centre, start, end) != 0; };
    return keepPassing(c, n, onArc, out1, out2);
}

int Geom_IntersectLineArcDir(GeomLine line, GeomPoint centre, GeomPoint start, GeomPoint end, int flag,
                             GeomPoint* out1, GeomPoint* out2)
{
    Geom_SwapPointsIf(&start, &end, flag);
    return Geom_IntersectLineArc(line, centre, start, end, out1, out2);
}

double Geom_CosineRule(int32_t r1, int32_t r2, int32_t e)
{
    // A zero radius or zero centre distance would divide by zero; the answer 1 means an angle of
    // 0.
    double f = 2.0 * r1 * e;
    if (std::fabs(f) <= 1e-6)
        return 1.0;
    // e is a truncated distance, so the quotient can stray just past 1 or -1, where acos and the
    // square root in the callers would fail.
    return std::clamp((double(e) * e + double(r1) * r1 - double(r2) * r2) / f, -1.0, 1.0);
}

int Geom_IntersectCircles(int32_t x1, int32_t y1, int32_t r1, int32_t x2, int32_t y2, int32_t r2, GeomPoint* out1,
                          GeomPoint* out2)
{
    int64_t e = Geom_Distance(x1, y1, x2, y2);
    int64_t sum = int64_t{r1} + r2;
    if (sum < e)
        return 0;
    GeomPoint o1 = {}, o2 = {};
    // Outer tangency is tested before equal centres, so two circles of radius 0 at one place give
    // one point instead of -1.
    if (e == sum) {
        o1 = o2 = towardAtDistance(GeomPoint{x1, y1}, GeomPoint{x2, y2}, r1);
    } else if (x1 == x2 && y1 == y2) {
        // Equal centres with equal radii are the same circle; -1 says so and leaves the outputs
        // untouched.
        return r1 == r2 ? -1 : 0;
    } else if ((r2 > r1 && r2 - e - r1 > 0) || (r1 > r2 && r1 - e - r2 > 0)) {
        return 0;
    } else if (x1 == x2 || y1 == y2) {
        bool vertical = x1 == x2;
        // The lower or left circle becomes A, so exchanging the two circles gives the same points
        // in the same order.
        bool fromFirst = vertical ? y1 < y2 : !(x2 < x1);
        if (fromFirst)
            chordAlongAxis(GeomPoint{x1, y1}, r1, r2, int32_t(e), vertical, &o1, &o2);
        else
            chordAlongAxis(GeomPoint{x2, y2}, r2, r1, int32_t(e), vertical, &o1, &o2);
    } else {
        // t is the direction from the first centre to the second and a the angle at the first
        // centre; the crossings lie at t + a and t - a on the first circle.
        double t = std::atan2(double(y2) - y1, double(x2) - x1);
        double a = std::acos(Geom_CosineRule(r1, r2, int32_t(e)));
        o1 = GeomPoint{Geom_Narrow(int64_t{x1} + Geom_Trunc(r1 * std::cos(t + a))),
                       Geom_Narrow(int64_t{y1} + Geom_Trunc(r1 * std::sin(t + a)))};
        o2 = GeomPoint{Geom_Narrow(int64_t{x1} + Geom_Trunc(r1 * std::cos(t - a))),
                       Geom_Narrow(int64_t{y1} + Geom_Trunc(r1 * std::sin(t - a)))};
    }
    if (out1)
        *out1 = o1;
    if (out2)
        *out2 = o2;
    return e == sum ? 1 : 2;
}

int Geom_IntersectCircleArc(int32_t cx, int32_t cy, int32_t r, GeomPoint centre, GeomPoint start, GeomPoint end,
                            GeomPoint* out1, GeomPoint* out2)
{
    int32_t radius = radiusOf(centre, start);
    int64_t h = Geom_Distance(cx, cy, centre.x, centre.y);
    Box circle = {};
    Geom_BoxAroundPoint(&circle, cx, cy, r);
    if (int64_t{r} + radius < h || !Geom_BoxesOverlap(circle, arcBox(centre, start, end)))
        return 0;
    GeomPoint c[2] = {};
    int n = Geom_IntersectCircles(cx, cy, r, centre.x, centre.y, radius, &c[0], &c[1]);
    // A circle that coincides with the arc's circle passes its -1 on to the caller with nothing
    // written, so the result must not be used as a count unchecked.
    if (n <= 0 || samePoint(start, end)) {
        if (n > 0 && out1)
            *out1 = c[0];
        if (n > 1 && out2)
            *out2 = c[1];
        return n;
    }
    bool t = Geom_PointOnArc(c[0], centre, start, end);
    bool second = Geom_PointOnArc(c[1], centre, start, end);
    if (t && out1)
        *out1 = c[0];
    if (second)
        if (GeomPoint* out = t ? out2 : out1)
            *out = c[1];
    return int(t) + int(second);
}

int Geom_IntersectArcs(GeomPoint centre1, GeomPoint start1, GeomPoint end1, GeomPoint centre2, GeomPoint start2,
                       GeomPoint end2, GeomPoint* out1, GeomPoint* out2)
{
    int32_t r1 = radiusOf(centre1, start1);
    int32_t r2 = radiusOf(centre2, start2);
    int64_t e = Geom_Distance(centre1.x, centre1.y, centre2.x, centre2.y);
    // The radius sum is formed in 64 bits because two int32 radii can exceed int32.
    if (int64_t{r1} + r2 < e || !Geom_BoxesOverlap(arcBox(centre1, start1, end1), arcBox(centre2, start2, end2)))
        return 0;
    GeomPoint c[2] = {};
    // A count of -1 means both arcs lie on one circle, where single crossings do not exist, so the
    // ends lying on the other arc are reported.
    int n = Geom_IntersectCircles(centre1.x, centre1.y, r1, centre2.x, centre2.y, r2, &c[0], &c[1]);
    if (n < 0)
        return sharedEnds(centre1, start1, end1, start2, end2, out1, out2);
    auto onBoth = [&](GeomPoint p) {
        return Geom_PointOnArc(p, centre1, start1, end1) && Geom_PointOnArc(p, centre2, start2, end2);
    };
    return keepPassing(c, n, onBoth, out1, out2);
}

int Geom_IntersectArcsDir(GeomPoint centre1, GeomPoint start1, GeomPoint end1, int flag1, GeomPoint centre2,
                          GeomPoint start2, GeomPoint end2, int flag2, GeomPoint* out1, GeomPoint* out2)
{
    // Each arc has its own flag, so arcs of opposite direction can be mixed.
    Geom_SwapPointsIf(&start1, &end1, flag1);
    Geom_SwapPointsIf(&start2, &end2, flag2);
    return Geom_IntersectArcs(centre1, start1, end1, centre2, start2, end2, out1, out2);
}

void Geom_SnapToEnd(GeomPoint* point, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!point)
        return;
    // Nearness is one unit per axis: (11, 19) becomes the end (10, 20). When both ends are that
    // near, the first one wins.
    if (Geom_PointsNear(point->x, point->y, x1, y1, 1))
        *point = GeomPoint{x1, y1};
    else if (Geom_PointsNear(point->x, point->y, x2, y2, 1))
        *point = GeomPoint{x2, y2};
}
