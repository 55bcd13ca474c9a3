// Distances from a point to points, segments, paths, boxes and arcs, and between two segments.
//
// Glossary: the foot is the foot of the perpendicular from the point onto the segment's line;
// the radial point of P on a circle is the circle's point on the ray from the centre through P.
#include <algorithm>
#include <cmath>

#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/internal/geom_exact.h"
#include "model/vertex.h"

namespace {

// Stands for a foot outside the segment: larger than any distance between coordinates, so the end
// point tests replace it.
constexpr double kNoFoot = 1.7e308;

// Two 32-bit coordinates can differ by more than 32 bits with sign can hold, hence the 64-bit
// difference.
int64_t absDiff(int32_t a, int32_t b) { return std::llabs(int64_t{a} - b); }

// The length of (dx, dy). Differences of coordinates within the geometry's range square far below
// the double's limits, so the plain root comes within an ulp of hypot's and is several times
// faster: the DRC asks it for every pair of pieces it measures.
double lengthOf(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// Returns the distance to the endless line and sets the foot. Upright and level lines are handled
// apart, which keeps their foot exact and the divisor below above zero.
double footOnLine(double px, double py, double x1, double y1, double x2, double y2, double* fx, double* fy)
{
    if (x1 == x2) {
        *fx = x1;
        *fy = py;
    } else if (y1 == y2) {
        *fx = px;
        *fy = y1;
    } else {
        double dx = x2 - x1;
        double dy = y2 - y1;
        // t is the foot's place along the segment, 0 at the first end and 1 at the second. For
        // (10, 0) against (0, 0) to (10, 10), t is 100 / 200 and the foot (5, 5).
        double t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
        *fx = x1 + t * dx;
        *fy = y1 + t * dy;
    }
    return lengthOf(px - *fx, py - *fy);
}

} // namespace

int32_t Geom_Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x1 == x2)
        return Geom_Narrow(absDiff(y1, y2));
    if (y1 == y2)
        return Geom_Narrow(absDiff(x1, x2));
    uint64_t d2 = geom_exact::squaredLength(int64_t{x1} - x2, int64_t{y1} - y2);
    return Geom_Narrow(static_cast<int64_t>(geom_exact::isqrt(d2)));
}

double Geom_DistanceSquared(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return static_cast<double>(geom_exact::squaredLength(int64_t{x1} - x2, int64_t{y1} - y2));
}

double Geom_DistanceF(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return std::sqrt(Geom_DistanceSquared(x1, y1, x2, y2));
}

int32_t Geom_PathLength(const SList* vertices)
{
    int64_t total = 0;
    // Adds up the integer length of each piece, so the fractions of single pieces are not carried
    // over. The sum is kept in 64 bits; a single vertex gives 0.
    for (const Vertex* v = Vtx_First(vertices); v && Vtx_Next(v); v = Vtx_Next(v))
        total += Geom_Distance(v->x, v->y, v->next->x, v->next->y);
    return Geom_Narrow(total);
}

// Flag 1 measures to the segment, any other value to the endless line through its ends.
double Geom_PointSegmentDistanceF(double px, double py, double x1, double y1, double x2, double y2, int flag,
                                  double* outX, double* outY)
{
    double fx = 0.0;
    double fy = 0.0;
    double best = footOnLine(px, py, x1, y1, x2, y2, &fx, &fy);
    if (flag == 1) {
        // The foot lies on the line, so one coordinate settles whether it is on the segment; y is
        // used only when the line is upright.
        bool within = x1 != x2 ? fx >= std::min(x1, x2) && fx <= std::max(x1, x2)
                               : fy >= std::min(y1, y2) && fy <= std::max(y1, y2);
        // For (15, 0) against (0, 0) to (10, 0) the foot is the point itself at distance 0, but
        // off the segment. Without this step the answer would be 0; the end tests make it 5 at
        // (10, 0).
        if (!within)
            best = kNoFoot;
        double d2 = lengthOf(px - x2, py - y2);
        // The second end is tried first and only a smaller distance replaces it, so on a tie the
        // second end is reported.
        if (d2 < best) {
            best = d2;
            fx = x2;
            fy = y2;
        }
        double d1 = lengthOf(px - x1, py - y1);
        if (d1 < best) {
            best = d1;
            fx = x1;
            fy = y1;
        }
    }
    if (outX)
        *outX = fx;
    if (outY)
        *outY = fy;
    return best;
}

int32_t Geom_PointSegmentDistance(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  int flag, GeomPoint* out)
{
    double fx = 0.0;
    double fy = 0.0;
    // Distance and point are rounded separately, so the result may differ slightly from the
    // distance to the rounded point.
    double d = Geom_PointSegmentDistanceF(px, py, x1, y1, x2, y2, flag, &fx, &fy);
    if (out)
        *out = GeomPoint{Geom_Round(fx), Geom_Round(fy)};
    return Geom_Round(d);
}

int32_t Geom_PointPathDistance(int32_t px, int32_t py, const SList* vertices, GeomPoint* out)
{
    int32_t best = kGeomFar;
    // The loop reads its first vertex without a null test and relies on this check. With fewer
    // than two vertices out is not written.
    if (Vtx_ListCount(vertices) < 2)
        return best;
    for (const Vertex* v = Vtx_First(vertices); Vtx_Next(v); v = Vtx_Next(v)) {
        GeomPoint near = {};
        int32_t d = Geom_PointSegmentDistance(px, py, v->x, v->y, v->next->x, v->next->y, 1, &near);
        if (d < best) {
            best = d;
            if (out)
                *out = near;
        }
    }
    return best;
}

// Signed distance to the box outline: negative inside, 0 on an edge, positive outside, with the
// nearest outline point in out.
int32_t Geom_PointBoxDistance(int32_t px, int32_t py, Box box, GeomPoint* out)
{
    int64_t dx1 = absDiff(px, box.xmin), dx2 = absDiff(px, box.xmax);
    int64_t dy1 = absDiff(py, box.ymin), dy2 = absDiff(py, box.ymax);
    bool inX = px >= box.xmin && px <= box.xmax;
    bool inY = py >= box.ymin && py <= box.ymax;
    GeomPoint p = {};
    int64_t d = 0;
    if (inX && inY) {
        p = dy2 <= dy1 ? GeomPoint{px, box.ymax} : GeomPoint{px, box.ymin};
        d = std::min(dy1, dy2);
        // A side edge wins only when strictly nearer than the top or bottom. In the box (0, 0) to
        // (100, 40) the point (95, 20) is 20 from top and bottom but 5 from the right, giving -5
        // and (100, 20).
        int64_t dxNear = std::min(dx1, dx2);
        if (dxNear < d) {
            p = dx2 <= dx1 ? GeomPoint{box.xmax, py} : GeomPoint{box.xmin, py};
            d = dxNear;
        }
        d = -d;
    } else if (inX) {
        p = dy1 <= dy2 ? GeomPoint{px, box.ymin} : GeomPoint{px, box.ymax};
        d = std::min(dy1, dy2);
    } else if (inY) {
        p = dx1 <= dx2 ? GeomPoint{box.xmin, py} : GeomPoint{box.xmax, py};
        d = std::min(dx1, dx2);
    } else {
        // Diagonally outside, the nearest point is a corner; x picks the side and the squared
        // lengths pick the end. For (103, 44) and the same box, low is 1945 and high is 25, so the
        // result is 5 at (100, 40).
        int32_t xe = px < box.xmin ? box.xmin : box.xmax;
        uint64_t low = geom_exact::squaredLength(int64_t{px} - xe, int64_t{py} - box.ymin);
        uint64_t high = geom_exact::squaredLength(int64_t{px} - xe, int64_t{py} - box.ymax);
        p = low <= high ? GeomPoint{xe, box.ymin} : GeomPoint{xe, box.ymax};
        d = static_cast<int64_t>(geom_exact::isqrt(std::min(low, high)));
    }
    if (out)
        *out = p;
    return Geom_Narrow(d);
}

// Sets the point at distance d from the second point, measured towards the first, and returns what
// is left to the first. From (0, 0) to (100, 0) with d = 30 the point is (70, 0) and the result
// 70; a d beyond the length gives a negative result.
int32_t Geom_PointTowards(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, GeomPoint* out)
{
    int32_t length = Geom_Distance(x1, y1, x2, y2);
    // Coinciding points have no direction, so the step is taken along positive x.
    if (length == 0) {
        if (out)
            *out = GeomPoint{Geom_Narrow(int64_t{x2} + d), y2};
        return 0;
    }
    Geom_PointFromEnd(x1, y1, x2, y2, length, d, out);
    return Geom_Narrow(int64_t{length} - d);
}

// Point at distance r from the second end towards the first. The caller passes the length of the
// segment, which is used as the divisor and not checked against the ends.
void Geom_PointFromEnd(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t length, int32_t r, GeomPoint* out)
{
    if (!out)
        return;
    if (length == 0) {
        *out = GeomPoint{x1, y1};
        return;
    }
    if (r == 0) {
        *out = GeomPoint{x2, y2};
        return;
    }
    double l = length;
    // Weighted mean of the ends: r = 0 gives the second, r = length the first, and a larger r a
    // point beyond the first. The products are formed in doubles, which keeps them clear of
    // integer overflow.
    double rest = l - r;
    *out = GeomPoint{Geom_Trunc((r * double(x1) + rest * x2) / l), Geom_Trunc((r * double(y1) + rest * y2) / l)};
}

int32_t Geom_PointArcDistance(GeomPoint p, GeomPoint centre, GeomPoint start, GeomPoint end, GeomPoint* out)
{
    // From the centre itself the whole arc is one radius away, so the start point stands for it.
    GeomPoint near = start;
    int32_t radius = Geom_Distance(centre.x, centre.y, start.x, start.y);
    int32_t result = radius;
    if (p.x != centre.x || p.y != centre.y) {
        int32_t d = Geom_Distance(p.x, p.y, centre.x, centre.y);
        GeomPoint q = {};
        // The radial point of P. P differs from the centre here, so d is at least 1. With the
        // centre at the origin, radius 50 and P = (30, 0), it is (50, 0).
        Geom_PointFromEnd(p.x, p.y, centre.x, centre.y, d, radius, &q);
        if (Geom_PointOnArc(q, centre, start, end)) {
            near = q;
            // Negative when P lies inside the circle: -20 for a distance of 30 and a radius of 50.
            // The end point branch below never gives a negative result.
            result = Geom_Narrow(int64_t{d} - radius);
        } else {
            uint64_t ds = geom_exact::squaredLength(int64_t{p.x} - start.x, int64_t{p.y} - start.y);
            uint64_t de = geom_exact::squaredLength(int64_t{p.x} - end.x, int64_t{p.y} - end.y);
            near = ds <= de ? start : end;
            result = Geom_Narrow(static_cast<int64_t>(geom_exact::isqrt(std::min(ds, de))));
        }
    }
    if (out)
        *out = near;
    return result;
}

int32_t Geom_PointArcDistanceDir(GeomPoint p, GeomPoint centre, GeomPoint start, GeomPoint end, int flag,
                                 GeomPoint* out)
{
    // Exchanging the ends selects the arc that runs the other way between them. The points are
    // parameters held by value, so the caller's stay as they are.
    Geom_SwapPointsIf(&start, &end, flag);
    return Geom_PointArcDistance(p, centre, start, end, out);
}

int32_t Geom_SegmentsDistance(GeomPoint p1, GeomPoint p2, GeomPoint p3, GeomPoint p4, GeomPoint* out1,
                              GeomPoint* out2)
{
    int32_t ix = 0;
    int32_t iy = 0;
    // This return leaves out1 and out2 unwritten, so a caller that reads them must set them
    // beforehand.
    if (Geom_IntersectSegmentsF(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, 0, &ix, &iy) != 0)
        return 0;
    // An end point of one segment and the segment a-b it is measured against; endOnFirst tells
    // which output the end point belongs to.
    struct Candidate {
        GeomPoint end;
        GeomPoint a;
        GeomPoint b;
        bool endOnFirst;
    };
    // The shortest link between segments that do not meet touches an end point of one of them, so
    // four tests are enough. For (0, 0) to (10, 0) and (5, 7) to (5, 20) they give 20, 9, 9 and 7,
    // and the outputs end as (5, 0) and (5, 7). On a tie the earlier candidate stays.
    const Candidate candidates[] = {{p4, p1, p2, false}, {p1, p3, p4, true}, {p2, p3, p4, true}, {p3, p1, p2, false}};
    int32_t best = kGeomFar;
    for (const Candidate& c : candidates) {
        GeomPoint near = {};
        int32_t d = Geom_PointSegmentDistance(c.end.x, c.end.y, c.a.x, c.a.y, c.b.x, c.b.y, 1, &near);
        if (d >= best)
            continue;
        best = d;
        if (out1)
            *out1 = c.endOnFirst ? c.end : near;
        if (out2)
            *out2 = c.endOnFirst ? near : c.end;
    }
    return best;
}
