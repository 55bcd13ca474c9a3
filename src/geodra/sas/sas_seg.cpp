/*
 * Turns segments, arcs and circles into pieces that do not turn back in x, and answers for one
 * piece how high it is at an x, how it slopes and whether a point lies near it. SasCutPieces walks
 * the corners and sends arcs through CutCcwArc; SetLine and SetArc then fill in ends, curve and y
 * range together. The kind decides how u, v and w are read: slope and intercept for a line, y ends
 * and x for a vertical, centre and signed radius for an arc. CountGeomDefects looks at the uncut
 * geometry, and the cutting does not call it.
 */
#include "geodra/sas/sas_seg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodra/sas/sas_lowcross.h"

namespace {

bool LexLess(const SYS_Point& p, const SYS_Point& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

void AddPiece(std::vector<GeomSeg>& pieces, const GeomSeg& s, int32_t geomIndex, int32_t corner)
{
    GeomSeg piece = s;
    piece.geom = geomIndex;
    piece.corner = corner;
    pieces.push_back(piece);
}

// The counter-clockwise arc from s to e about o, cut at the circle's leftmost and rightmost points.
void CutCcwArc(SYS_Point s, SYS_Point e, SYS_Point o, int32_t R, int16_t dir, int32_t geomIndex, int32_t corner,
               std::vector<GeomSeg>& pieces)
{
    SYS_Point left(o.x - R, o.y), right(o.x + R, o.y);
    std::vector<SYS_Point> cuts;
    // An extreme point that is already an end needs no cut. After these cuts each run lies wholly
    // above or wholly below the centre, which the single half flag of SetArc relies on.
    for (const SYS_Point& q : {left, right})
        if (q != s && q != e && SAS_Low_Cross::InCcwSector(q, s, e, o)) cuts.push_back(q);
    // The cuts must follow the arc's own order. Starting at 225 degrees and going round to 200,
    // the right point (0) comes before the left one (180), so the two are swapped.
    if (cuts.size() == 2 && !SAS_Low_Cross::InCcwSector(cuts[0], s, cuts[1], o)) std::swap(cuts[0], cuts[1]);
    std::vector<SYS_Point> run;
    run.push_back(s);
    run.insert(run.end(), cuts.begin(), cuts.end());
    run.push_back(e);
    for (size_t i = 0; i + 1 < run.size(); ++i) {
        SYS_Point p = run[i], q = run[i + 1];
        if (p == q) continue;
        GeomSeg g;
        if (p.x == q.x) {
            // A vertical run of the arc goes up when its stored order does (the run is read
            // counter-clockwise, against the stored order of a clockwise arc).
            g.SetLine(p, q, LexLess(p, q) == (dir > 0) ? 1 : -1);
        } else {
            // Counter-clockwise motion runs leftwards above the centre, rightwards below it.
            bool lower = p.x < q.x;
            // The lower half of a counter-clockwise arc runs towards larger x, so its direction is
            // 1 and the upper half's is -1; for a clockwise arc, handed in with its ends
            // exchanged, both signs flip.
            bool pieceDirForward = lower ? dir > 0 : dir < 0;
            g.SetArc(p, q, o, R, lower, pieceDirForward ? 1 : -1);
        }
        AddPiece(pieces, g, geomIndex, corner);
    }
}

} // namespace

SasGeom SasGeom::Segment(SYS_Point a, SYS_Point b)
{
    SasGeom g;
    g.corners = {{a, {}, 0}, {b, {}, 0}};
    return g;
}

// The radius sits on the corner the arc leaves from, and its sign gives the way round as
// SasCutPieces reads it: positive counter-clockwise, negative clockwise.
SasGeom SasGeom::Arc(SYS_Point s, SYS_Point e, SYS_Point centre, int32_t radius)
{
    SasGeom g;
    g.corners = {{s, centre, radius}, {e, {}, 0}};
    return g;
}

SasGeom SasGeom::Circle(SYS_Point centre, int32_t radius)
{
    SasGeom g;
    g.kind = kCircle;
    g.centre = centre;
    g.radius = radius;
    return g;
}

// Ends are stored smaller x first, then smaller y, so a vertical runs upward. The swap leaves dir
// alone: the caller must give it relative to the stored order, 1 when the source runs that way.
void GeomSeg::SetEnds(SYS_Point a, SYS_Point b, int16_t dir)
{
    if (LexLess(b, a)) std::swap(a, b);
    x1 = a.x;
    y1 = a.y;
    x2 = b.x;
    y2 = b.y;
    direction = dir;
}

void GeomSeg::SetLine(SYS_Point a, SYS_Point b, int16_t dir)
{
    SetEnds(a, b, dir);
    StraightenSeg();
}

void GeomSeg::StraightenSeg()
{
    if (x1 == x2) {
        kind = kVertical;
        w = x1;
        u = y1;
        v = y2;
        low = y1 - 4;
        high = y2;
        return;
    }
    kind = kLine;
    w = kStraight;
    // Differences are taken in 64 bits, as two 32-bit coordinates can lie further apart than 32
    // bits hold. Level and 45 degree lines get exact coefficients without a division: (2,5) to
    // (6,9) gives u = 1, v = 3.
    int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    if (dy == 0) {
        u = 0.0;
        v = y2;
    } else if (dy == dx) {
        u = 1.0;
        v = double(y2) - x2;
    } else if (dy == -dx) {
        u = -1.0;
        v = double(y2) + x2;
    } else {
        u = double(dy) / double(dx);
        v = y2 - u * x2;
    }
    low = std::min(y1, y2) - 4;
    high = std::max(y1, y2);
}

void GeomSeg::SetArc(SYS_Point a, SYS_Point b, SYS_Point centre, int32_t radius, bool lower, int16_t dir)
{
    SetEnds(a, b, dir);
    kind = kArc;
    u = centre.x;
    v = centre.y;
    double R = std::fabs(double(radius));
    // With the lower half positive and the upper negative, v - w is the arc's lowest or highest y
    // in either case.
    w = lower ? R : -R;
    UpdMinMax();
}

void GeomSeg::UpdMinMax()
{
    low = std::min(y1, y2) - 4;
    high = std::max(y1, y2);
    if (kind == kArc) {
        int64_t cx = SasRound(u), cy = SasRound(v), r = SasRound(w);
        // With the centre strictly between the ends in x, the arc bulges past both of them. Radius
        // 10 about (0,0) from (-10,0) to (10,0) gives low -14, high 0 for the lower half and low
        // -4, high 10 for the upper.
        if (x1 < cx && cx < x2) {
            if (r >= 1)
                low = int32_t(cy - r - 4);
            else
                high = int32_t(cy - r);
        }
    }
}

// The result tells whether x is acceptable, while y is written even when it is 0 for a vertical or
// an arc. A line is extended beyond its ends without complaint.
int GeomSeg::Y_Value(int32_t x, int32_t* y) const
{
    switch (kind) {
    case kNone:
        *y = int32_t(SasRound(v));
        return 1;
    case kVertical:
        *y = y1;
        return x == x2 ? 1 : 0;
    case kLine:
        *y = u != 0.0 ? int32_t(SasRound(v + u * x)) : y2;
        return 1;
    case kArc: {
        if (x == x1) {
            *y = y1;
            return 1;
        }
        if (x == x2) {
            *y = y2;
            return 1;
        }
        double d = std::fabs(u - x), R = std::fabs(w);
        // Just outside the circle the centre's height stands in: with radius 10, a distance of 12
        // is still accepted and 13 is not.
        if (d >= R) {
            *y = int32_t(SasRound(v));
            return d <= R + 2 ? 1 : 0;
        }
        if (d < 2) {
            *y = int32_t(SasRound(v - w));
            return 1;
        }
        double e = R * R - d * d;
        double yy = e >= 2 ? (w >= 0 ? v - l_sqrt(e) : v + l_sqrt(e)) : v;
        *y = int32_t(SasRound(yy));
        return 1;
    }
    default:
        return 1;
    }
}

// Outside the piece the nearer end's y holds, so this cannot extrapolate as Y_Value does for
// lines.
double GeomSeg::YAt(double x) const
{
    if (x <= x1) return y1;
    if (x >= x2) return y2;
    if (kind == kLine) {
        // Interpolated from the ends so that both ends are met exactly.
        return y1 + (double(y2) - y1) * ((x - x1) / (double(x2) - x1));
    }
    if (kind == kArc) {
        double d = x - u, e = w * w - d * d;
        double s = e > 0 ? std::sqrt(e) : 0.0;
        return w > 0 ? v - s : v + s;
    }
    return y1;
}

// An arc's slope is that of the circle at p: radius 10 about (0,0), lower half, p = (6,-8) gives
// 6/8 = 0.75. Near the horizontal diameter it becomes plus or minus kStraight by side and half.
// The key is 0 for straight pieces, positive for lower arcs and negative for upper ones while the
// radius is below kStraight.
int GeomSeg::GetTngDir(const SYS_Point& p, double& slope, double& key) const
{
    if (kind == kArc) {
        double dy = v - p.y, dx = p.x - u;
        if (std::fabs(dy) > 4) {
            slope = dx / dy;
        } else {
            slope = ((dx >= 0 && w <= 0) || (dx < 0 && w > 0)) ? -kStraight : kStraight;
        }
        key = w > 0 ? kStraight - w : -kStraight - w;
        return 1;
    }
    return GetTngDir(double(p.x), double(p.y), slope, key);
}

int GeomSeg::GetTngDir(double x, double y, double& slope, double& key) const
{
    key = 0.0;
    if (kind == kArc) {
        double dy = v - y, dx = x - u;
        if (std::fabs(dy) > 1) {
            slope = dx / dy;
        } else {
            slope = ((dx >= 0 && w <= 0) || (dx < 0 && w > 0)) ? -kStraight : kStraight;
        }
        key = w > 0 ? kStraight - w : -kStraight - w;
    } else if (kind == kVertical) {
        slope = y1 < y2 ? kStraight : -kStraight;
    } else {
        slope = u;
    }
    return 1;
}

// Gives 1 near the first stored end, 3 near the second, 2 between them and 0 off the piece.
// Between the ends, distance to the curve is not measured, only the box and, for arcs, the end
// test; PntPosition measures it.
int GeomSeg::PntOnSeg(const SYS_Point* p) const
{
    int64_t x = p->x, y = p->y;
    if (x < int64_t(x1) - 2 || x > int64_t(x2) + 2) return 0;
    if (y < low || y > int64_t(high) + 2) return 0;
    if (x <= int64_t(x1) + 2 && std::llabs(y - y1) <= 2) return 1;
    if (x >= int64_t(x2) - 2 && std::llabs(y - y2) <= 2) return 3;
    if (kind != kArc) return 2;
    return ArcEndTest(x, y);
}

int GeomSeg::ArcEndTest(int64_t x, int64_t y) const
{
    if (!(x1 < u && u < x2)) return 2;
    // The end on the point's side of the centre decides: beyond it in Y where the arc is steep
    // there, beyond it in X otherwise, the point is off the piece.
    bool rightSide = double(x) > u;
    int64_t ey = rightSide ? y2 : y1;
    // Steep means the end is less than half a radius from the centre's height. For a lower arc of
    // radius 100 about (0,0) ending at (96,-28), 50 > 28, so y decides and the point (98,-20) is
    // beyond the end.
    bool steep = w > 0 ? w / 2 > v - double(ey) : w / 2 < v - double(ey);
    if (steep) {
        if (w > 0 ? y > ey : y < ey) return 0;
    } else if (rightSide ? x > x2 : x < x1) {
        return 0;
    }
    return 2;
}

int GeomSeg::PntPosition(const SYS_Point* p) const
{
    int64_t x = p->x, y = p->y;
    if (y < low || y > int64_t(high) + 2) return 0;
    if (x < int64_t(x1) - 2 || x > int64_t(x2) + 2) return 0;
    if (x <= int64_t(x1) + 2 && std::llabs(y - y1) <= 2) return 1;
    if (x >= int64_t(x2) - 2 && std::llabs(y - y2) <= 2) return 3;
    if (kind == kArc) {
        double dx = double(x) - u, dy = double(y) - v, D = dx * dx + dy * dy, R = std::fabs(w);
        // Comparing squared distances keeps the point within a ring 4 units either side of the
        // circle without taking a root.
        if (D < (R - 4) * (R - 4) || D > (R + 4) * (R + 4)) return 0;
        return ArcEndTest(x, y);
    }
    if (kind != kLine) return 2;
    if (u == 0.0) return std::llabs(y - y1) <= 2 ? 2 : 0;
    if (std::fabs(u) >= 4) {
        // Steep: the foot of the perpendicular, not the vertical distance.
        double t = (double(x) + u * (double(y) - v)) / (u * u + 1), fy = v + u * t;
        // On y = 4x the point (3,4) is 8 units off vertically but only about 1.94 from the line,
        // so it counts as on it.
        double ex = std::fabs(t - double(x)), ey = std::fabs(fy - double(y));
        return (ex <= 2 && ey <= 2 && ex * ex + ey * ey <= 4) ? 2 : 0;
    }
    return std::fabs(v + u * double(x) - double(y)) <= 2 ? 2 : 0;
}

void SasCutPieces(const SasGeom& geom, int32_t geomIndex, std::vector<GeomSeg>& pieces)
{
    if (geom.kind == SasGeom::kCircle) {
        int32_t R = std::abs(geom.radius);
        if (R == 0) return;
        SYS_Point l(geom.centre.x - R, geom.centre.y), r(geom.centre.x + R, geom.centre.y);
        GeomSeg lower, upper;
        lower.SetArc(l, r, geom.centre, R, true, 1);
        lower.fromPolygon = 0;
        upper.SetArc(l, r, geom.centre, R, false, -1);
        upper.fromPolygon = 0;
        AddPiece(pieces, lower, geomIndex, 0);
        AddPiece(pieces, upper, geomIndex, 1);
        return;
    }
    const std::vector<SasCorner>& c = geom.corners;
    // No piece joins the last corner to the first, so a closed outline has to repeat its first
    // point. Equal neighbours give no piece, yet corner indexes still count them.
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        SYS_Point a = c[i].p, b = c[i + 1].p;
        if (a == b) continue;
        int16_t dir = LexLess(a, b) ? 1 : -1;
        if (c[i].radius == 0) {
            GeomSeg g;
            g.SetLine(a, b, dir);
            AddPiece(pieces, g, geomIndex, int32_t(i));
            continue;
        }
        int32_t R = std::abs(c[i].radius);
        // A clockwise arc is cut as the counter-clockwise one from its end back to its start, so
        // its pieces are appended in that reversed order, with dir -1 restoring the sense.
        if (c[i].radius > 0)
            CutCcwArc(a, b, c[i].centre, R, 1, geomIndex, int32_t(i), pieces);
        else
            CutCcwArc(b, a, c[i].centre, R, -1, geomIndex, int32_t(i), pieces);
    }
}

namespace {

bool OutOfRange(int64_t v) { return v <= -kSysNoCoord || v >= kSysNoCoord; }

// How far a corner lies off the arc's circle, against the band of 4 units.
bool OffCircle(const SYS_Point& p, const SYS_Point& o, int32_t radius)
{
    double d = std::hypot(double(p.x) - o.x, double(p.y) - o.y);
    return std::fabs(d - std::fabs(double(radius))) >= 4.0;
}

} // namespace

// Returns a tally, not a flag: one corner can add several defects, while a circle adds at most
// one.
int CountGeomDefects(const SasGeom& g)
{
    if (g.kind == SasGeom::kCircle) {
        int64_t r = g.radius;
        return (OutOfRange(g.centre.x - r) || OutOfRange(g.centre.x + r) || OutOfRange(g.centre.y - r) ||
                OutOfRange(g.centre.y + r))
                   ? 1
                   : 0;
    }
    int defects = 0;
    const auto& c = g.corners;
    for (size_t i = 0; i < c.size(); ++i) {
        if (OutOfRange(c[i].p.x) || OutOfRange(c[i].p.y)) ++defects;
        if (i > 0 && c[i].p == c[i - 1].p) ++defects;
        if (c[i].radius == 0 && !c[i].arc) continue;
        if (i + 1 == c.size()) {
            ++defects; // an arc on the last corner leads nowhere
            continue;
        }
        const SYS_Point &s = c[i].p, &e = c[i + 1].p, &o = c[i].centre;
        if (c[i].radius == 0) {
            ++defects;
            continue;
        }
        if (OffCircle(s, o, c[i].radius)) ++defects;
        if (OffCircle(e, o, c[i].radius)) ++defects;
        // Ends close together in x are a defect if they also nearly meet in y or if either lies
        // near the centre's height, where the circle is steep: (100,0) to (99,14) about (0,0)
        // counts.
        if (std::llabs(int64_t(e.x) - s.x) < 4 &&
            (std::llabs(int64_t(e.y) - s.y) < 4 || std::llabs(int64_t(s.y) - o.y) < 4 ||
             std::llabs(int64_t(e.y) - o.y) < 4))
            ++defects;
    }
    return defects;
}
