// The corner iterator's heavier members: X-monotone arc pieces, Y at an X, extents, distances,
// moves and transforms, arc approximation, comparison, the text dump and the outline length.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodra/sdb/sdb_arcmath.h"
#include "geodra/sdb/sdb_iter.h"

namespace {

// One full turn in radians; the quarter-turn axis angles, the angle wrapping and whole-circle
// sweeps below are derived from it.
constexpr double kTwoPi = 6.283185307179586;

int32_t roundHalfAway(double v)
{
    return Sys_RoundToInt32(v);
}

// Direction from centre to p in radians. The coordinates are widened to double before the
// subtraction, so points far apart cannot overflow int32_t.
double angleOf(const SYS_Point& p, const SYS_Point& centre)
{
    return sas_atan2(double(p.y) - centre.y, double(p.x) - centre.x);
}

double wrap(double a)
{
    // std::fmod keeps the sign of its first argument, so a negative angle comes back negative and
    // is lifted by one turn: -pi/2 becomes 3*pi/2. arcPasses() relies on this to compare two
    // sweeps measured in the same direction.
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// Whether the arc from start to end (signed radius) passes the direction angle t; coinciding ends
// make a whole circle.
bool arcPasses(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius, double t)
{
    double a0 = angleOf(start, centre), a1 = angleOf(end, centre);
    if (start == end)
        return true;
    // A positive radius runs counter-clockwise, so both t and the end are measured as turns
    // forward from the start; a negative radius measures them backward. The start direction counts
    // as passed and the end direction does not. With the start at 0, the end at pi/2 and t at
    // pi/4, a positive radius gives pi/4 < pi/2, true; a negative one gives 7*pi/4 < 3*pi/2,
    // false.
    if (radius > 0)
        return wrap(t - a0) < wrap(a1 - a0);
    return wrap(a0 - t) < wrap(a0 - a1);
}

// Grows the box by both ends and by those of the circle's four axis extremes that the arc passes.
// A curve's largest x or y lies either at an end or at such an extreme, so no other points need
// testing. For centre (0,0), radius 10, from (10,0) to (0,10), neither the left nor the bottom
// extreme is passed and the box stays 0..10 both ways.
void arcBox(SYS_Box* box, const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius)
{
    box->Increase(start);
    box->Increase(end);
    int32_t r = std::abs(radius);
    const struct {
        double angle;
        int32_t dx, dy;
    } axes[] = {{0.0, r, 0}, {kTwoPi / 4, 0, r}, {kTwoPi / 2, -r, 0}, {3 * kTwoPi / 4, 0, -r}};
    for (const auto& a : axes)
        if (arcPasses(start, end, centre, radius, a.angle))
            box->Increase(centre.x + a.dx, centre.y + a.dy);
}

double sq(double v)
{
    return v * v;
}

void distToLine(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* d2, SYS_Point* nearest)
{
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double len2 = dx * dx + dy * dy;
    // t is the position of the perpendicular foot along a-b, 0 at a and 1 at b. A zero-length
    // segment has no direction, so t stays 0 and the distance is taken to a. The clamp then turns
    // a foot beyond an end into that end.
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    // The reported point is rounded to whole units, while the squared distance is measured to the
    // unrounded foot; the two can therefore differ slightly.
    SYS_Point q(roundHalfAway(a.x + t * dx), roundHalfAway(a.y + t * dy));
    *d2 = sq(double(p.x) - (a.x + t * dx)) + sq(double(p.y) - (a.y + t * dy));
    if (nearest)
        *nearest = q;
}

void distToArc(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, int32_t radius,
               double* d2, SYS_Point* nearest)
{
    double vx = double(p.x) - c.x, vy = double(p.y) - c.y;
    double len = std::sqrt(vx * vx + vy * vy);
    // When the direction from the centre to p falls within the arc, the nearest point lies on that
    // ray at distance r, and the gap is the difference of the two lengths. A point exactly on the
    // centre has no direction and would divide by zero below, so it goes on to the comparison of
    // the ends.
    if (len > 0 && arcPasses(a, b, c, radius, angleOf(p, c))) {
        double r = std::abs(double(radius));
        *d2 = sq(len - r);
        if (nearest)
            *nearest = SYS_Point(roundHalfAway(c.x + vx / len * r), roundHalfAway(c.y + vy / len * r));
        return;
    }
    // Outside the arc's sweep the nearer end is the answer; on a tie the start wins.
    double da = sq(double(p.x) - a.x) + sq(double(p.y) - a.y);
    double db = sq(double(p.x) - b.x) + sq(double(p.y) - b.y);
    *d2 = std::min(da, db);
    if (nearest)
        *nearest = da <= db ? a : b;
}

// Points strictly between start and end on the arc, so that no chord leaves the arc by more than
// the tolerance (twice it for mode 0).
void approximate(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius, int mode,
                 double tolerance, std::vector<SYS_Point>* out)
{
    double r = std::abs(double(radius));
    double sweep = Sdb_ArcSweep(start, end, centre, radius);
    // Coinciding ends mean a whole circle, so the sweep is set here by the radius sign instead of
    // being taken from the ends.
    if (start == end)
        sweep = radius > 0 ? kTwoPi : -kTwoPi;
    if (r <= 0 || sweep == 0.0)
        return;
    double tol = mode == 0 ? 2 * tolerance : tolerance;
    // The tolerance is held to at least one unit, since the points are rounded to whole units
    // anyway and a tiny value would only multiply them.
    tol = std::max(tol, 1.0);
    // A chord spanning the angle s leaves its arc by r * (1 - cos(s / 2)); solving for s gives the
    // largest permitted step. Radius 1000 with tolerance 10 gives 2 * acos(0.99), about 0.283, so
    // a quarter circle needs ceil(1.571 / 0.283) = 6 chords and 5 inner points. A tolerance of r
    // or more uses quarter turns, which also keeps the acos argument above 0.
    double step = tol >= r ? kTwoPi / 4 : 2 * std::acos(1 - tol / r);
    int n = std::max(1, int(std::ceil(std::abs(sweep) / step)));
    // Bounds the output to 4095 inner points however large the radius is.
    n = std::min(n, 4096);
    double a0 = angleOf(start, centre);
    // k starts at 1 and stops before n, so the two ends are left to the caller. The angle is
    // computed afresh from k, so rounding does not build up from point to point.
    for (int k = 1; k < n; ++k) {
        double a = a0 + sweep * k / n;
        out->emplace_back(roundHalfAway(centre.x + r * std::cos(a)), roundHalfAway(centre.y + r * std::sin(a)));
    }
}

// Centre as a point, radius as a length; a mirroring transform turns the arc's direction round,
// or the arc would run the other way about its circle.
void convertArc(DBD_GeomArc* arc, const SYS_Transform& transform)
{
    SYS_Point c(arc->x, arc->y);
    transform.Convert(c);
    int32_t r = arc->radius;
    transform.Convert(r);
    *arc = {c.x, c.y, transform.GetMirror() ? -r : r};
}

} // namespace

// Cuts the current arc where its circle has its leftmost and rightmost points, L and R, so that x
// runs one way along a piece. Returns the number of corners inserted: 0, 1 or 2. The cases below
// compare the heights of the ends with the centre and use the direction to find which of L and R
// lie between them. Sdb_YMinMaxForX() needs such pieces, as it gives one height per x on an arc.
int ODB_PolyGeomIter::MakeMonoArcs()
{
    DBD_GeomArc* arc = hasCur() && cur_ < last_ ? arcAt(cur_) : nullptr;
    if (!arc)
        return 0;
    SYS_Point p0 = cornerAt(cur_), p1 = cornerAt(cur_ + 1);
    const int32_t cx = arc->x, cy = arc->y, r = arc->radius;
    // With both ends at the centre's height the arc is left uncut; a half circle from L to R
    // already has x running one way.
    if ((p0.y == cy && p1.y == cy) || r == 0)
        return 0;
    const int64_t ar = std::abs(int64_t(r));
    const SYS_Point L(int32_t(cx - ar), cy), R(int32_t(cx + ar), cy);
    const bool ccw = r > 0;
    const int32_t x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    std::vector<SYS_Point> cuts;
    bool sameSide = false;
    // The arc rises through the centre's height: counter-clockwise it passes R, clockwise L. With
    // centre (0,0) and radius 100, going from (0,-100) to (0,100) is cut at (100,0). If the end is
    // that very extreme, no cut is made, as it would repeat the end corner.
    if (y0 < cy && cy <= y1) {
        if (!(y1 == cy && (ccw ? x1 > cx : x1 < cx)))
            cuts.push_back(ccw ? R : L);
    } else if (y0 == cy) {
        // The start is itself an extreme, so only the opposite one can need a cut.
        // Counter-clockwise from L the arc first goes down, hence it reaches R before it can end
        // above the centre.
        if (x0 < cx && (ccw ? y1 > cy : y1 < cy))
            cuts.push_back(R);
        else if (x0 > cx && (ccw ? y1 < cy : y1 > cy))
            cuts.push_back(L);
    } else if (y1 <= cy && cy < y0) {
        // The mirror of the rising case: falling through the centre's height passes L
        // counter-clockwise and R clockwise, with the same exception for an end on the extreme.
        if (!(y1 == cy && (ccw ? x1 < cx : x1 > cx)))
            cuts.push_back(ccw ? L : R);
    } else if (y0 > cy && y1 > cy) {
        // With both ends above the centre, the arc either stays in the upper half or goes round
        // through the lower one and needs both cuts. Counter-clockwise motion along the top moves
        // left, so x0 < x1 means it went round: with centre (0,0) and radius 100, (-60,80) to
        // (60,80) is cut at (-100,0) and then (100,0). For equal x the heights and the side of the
        // centre decide.
        bool wraps = ccw ? (x0 < x1 || (x0 == x1 && (y0 < y1) == (x0 < cx)))
                         : (x1 < x0 || (x0 == x1 && (y1 < y0) == (x0 < cx)));
        if (wraps)
            cuts = ccw ? std::vector<SYS_Point>{L, R} : std::vector<SYS_Point>{R, L};
        else
            sameSide = true;
    } else { // both below
        // Below the centre the directions are reversed: counter-clockwise motion along the bottom
        // moves right, so x0 > x1 means the arc went round the top, meeting R first and then L.
        bool wraps = ccw ? (x0 > x1 || (x0 == x1 && (y0 < y1) == (x0 < cx)))
                         : (x0 < x1 || (x0 == x1 && (y1 < y0) == (x0 < cx)));
        if (wraps)
            cuts = ccw ? std::vector<SYS_Point>{R, L} : std::vector<SYS_Point>{L, R};
        else
            sameSide = true;
    }
    if (cuts.empty()) {
        // An uncut arc that stays on one side and spans at most 3 units in x gives up its arc
        // record through DelArc().
        if (sameSide && std::abs(int64_t(x0) - x1) <= 3)
            DelArc();
        return 0;
    }
    // Taken by value before corners are inserted, since the later pieces are given the same centre
    // and radius.
    const DBD_GeomArc kept{cx, cy, r};
    int32_t start = cur_;
    // The cuts are stored in the order the arc meets them, and cur_ steps onto a corner as it goes
    // in. After the loop cur_ is the last cut, so the segment starting at cur_ is the last piece.
    for (const SYS_Point& cut : cuts) {
        InsAfterCrn(cut);
        ++cur_;
    }
    // The first piece keeps the record unless it is too narrow; the middle piece is an arc; the
    // last piece is an arc only when it spans 4 units or more in x.
    if (std::abs(int64_t(cuts.front().x) - x0) < 4)
        geom_->SetMiscArcData(start, 0);
    if (cuts.size() == 2) {
        geom_->SetMiscArcData(start + 1, 1);
        *geom_->GetArc(start + 1) = kept;
    }
    if (std::abs(int64_t(cuts.back().x) - x1) >= 4) {
        geom_->SetMiscArcData(cur_, 1);
        *geom_->GetArc(cur_) = kept;
    }
    return int(cuts.size());
}

// Runs MakeMonoArcs() along the outline. That call ends on its last cut, so GetNext() then moves
// to the arc's old end corner and fresh pieces are not cut again.
void ODB_PolyGeomIter::MakeAllMonoArcs()
{
    if (!geom_ || IsCircle())
        return;
    bool had = hasCur();
    // The position is remembered as a count from first_, not as a particular corner; corners
    // inserted before it shift what that count refers to. Without a current corner on entry, or
    // with the count past the end, the iterator finishes on last_.
    int32_t old = had ? cur_ - first_ : 0;
    if (!GetFirst())
        return;
    do {
        if (arcAt(cur_) && cur_ < last_)
            MakeMonoArcs();
    } while (GetNext());
    if (!had || first_ + old > last_)
        cur_ = last_;
    else
        cur_ = first_ + old;
}

// Where the segment p0 -> p1 (an arc when arc is given) meets the vertical line at x.
int Sdb_YMinMaxForX(const SYS_Point& p0, const SYS_Point& p1, const DBD_GeomArc* arc, int32_t x, int32_t* ymin,
                    int32_t* ymax)
{
    // The result is the number of ends or crossings found: 0 leaves *ymin and *ymax unset, 1 gives
    // one height in both, and 2 means both ends lie on x and the two values span them.
    int count = 0;
    if (x == p0.x) {
        *ymin = *ymax = p0.y;
        count = 1;
    }
    if (x == p1.x) {
        if (count) {
            *ymin = std::min(*ymin, p1.y);
            *ymax = std::max(*ymax, p1.y);
        } else {
            *ymin = *ymax = p1.y;
        }
        if (++count == 2)
            return 2;
    }
    bool between = (p0.x < x && x < p1.x) || (p1.x < x && x < p0.x);
    if (arc) {
        int64_t ar = std::abs(int64_t(arc->radius));
        // An x more than 4 units outside the circle cannot belong to the arc; the slack allows for
        // ends rounded to whole units.
        if (std::abs(int64_t(arc->x) - x) > ar + 4)
            return 0;
        if (!between)
            return count;
        double dx = double(x) - arc->x;
        int32_t h;
        // The half chord height comes from Pythagoras: radius 100 with x 60 from the centre gives
        // sqrt(10000 - 3600) = 80. The slack above lets x lie just outside the circle, where the
        // difference is negative, so it is clamped to 0 before the root. Within 3 units of the
        // centre the radius itself serves as the height.
        if (std::abs(dx) > 3) {
            double under = double(ar) * double(ar) - dx * dx;
            h = roundHalfAway(std::sqrt(std::max(under, 0.0)));
        } else {
            h = int32_t(ar);
        }
        // Moving right clockwise or left counter-clockwise runs along the top of the circle; the
        // other two combinations run along the bottom. This holds for an arc whose x runs one way,
        // such as the pieces from MakeMonoArcs().
        bool upper = (p0.x < p1.x && arc->radius < 0) || (p1.x < p0.x && arc->radius > 0);
        *ymin = *ymax = upper ? arc->y + h : arc->y - h;
        return 1;
    }
    if (count == 1)
        return 1;
    if (!between)
        return 0;
    // Straight interpolation from p1. The divisor cannot be 0 here, because x lies strictly
    // between the two x values.
    double y = double(p1.y) + (double(p1.y) - p0.y) * (double(x) - p1.x) / (double(p1.x) - p0.x);
    *ymin = *ymax = roundHalfAway(y);
    return 1;
}

int ODB_PolyGeomIter::GetYMinMax_for_x(int32_t x, int32_t* ymin, int32_t* ymax) const
{
    if (!hasCur() || cur_ >= last_)
        return 0;
    return Sdb_YMinMaxForX(cornerAt(cur_), cornerAt(cur_ + 1), arcAt(cur_), x, ymin, ymax);
}

// Adds the whole outline's bounds to box and moves the iterator: on an outline with segments cur_
// ends on the start of the last one. The bounds are gathered in a local box first, so that the
// half width added for expand does not also grow what box already held.
void ODB_PolyGeomIter::GetExtents(SYS_Box* box, int expand)
{
    if (!geom_)
        return;
    SYS_Box local;
    if (IsCircle()) {
        SYS_Point c = GetCircleCenter();
        int32_t r = std::abs(GetCircleRadius());
        local = SYS_Box(c.x - r, c.y - r, c.x + r, c.y + r);
    } else {
        if (!GetFirst())
            return;
        // Takes in the first corner by itself, so an outline of a single corner, which has no
        // segment, still gives a box.
        local.Increase(cornerAt(cur_));
        while (cur_ < last_) {
            GetSegExtents(&local, 0);
            if (cur_ + 1 >= last_)
                break;
            ++cur_;
        }
    }
    if (expand)
        local.Expand(GetWidth() / 2);
    box->Combine(local);
}

void ODB_PolyGeomIter::GetSegExtents(SYS_Box* box, int expand) const
{
    if (IsCircle()) {
        // GetExtents() is not const, so it runs on a copy. It handles a circle without calling
        // back here, so the two do not recurse.
        ODB_PolyGeomIter copy(*this);
        copy.GetExtents(box, expand);
        return;
    }
    if (!hasCur() || cur_ == last_)
        return;
    SYS_Box local;
    SYS_Point a = cornerAt(cur_), b = cornerAt(cur_ + 1);
    if (DBD_GeomArc* arc = arcAt(cur_))
        arcBox(&local, a, b, SYS_Point(arc->x, arc->y), arc->radius);
    else
        local.Increase(a), local.Increase(b);
    if (expand)
        local.Expand(GetWidth() / 2);
    box->Combine(local);
}

// Bounds of a corner together with the segments before and after it, as needed when the corner is
// moved or redrawn. On first_ there is no segment before, and on last_ GetSegExtents() adds
// nothing after.
void ODB_PolyGeomIter::GetCrnExtents(SYS_Box* box, int expand) const
{
    if (IsCircle()) {
        GetSegExtents(box, expand);
        return;
    }
    if (!hasCur())
        return;
    SYS_Box local;
    local.Increase(cornerAt(cur_));
    GetSegExtents(&local, 0);
    if (cur_ > first_) {
        ODB_PolyGeomIter prev(*this);
        // Range and position are set by hand, so the result does not depend on what the copy
        // constructor carries over.
        prev.first_ = first_, prev.last_ = last_, prev.cur_ = cur_ - 1;
        prev.GetSegExtents(&local, 0);
    }
    if (expand)
        local.Expand(GetWidth() / 2);
    box->Combine(local);
}

// On the last corner, or with no current corner, nothing is written to either output, so the
// caller has to preset them.
void ODB_PolyGeomIter::SQGetDistSegToPoint(const SYS_Point& point, double* dist2, SYS_Point* nearest) const
{
    if (!hasCur() || cur_ == last_)
        return;
    SYS_Point a = cornerAt(cur_), b = cornerAt(cur_ + 1);
    if (DBD_GeomArc* arc = arcAt(cur_))
        distToArc(point, a, b, SYS_Point(arc->x, arc->y), arc->radius, dist2, nearest);
    else
        distToLine(point, a, b, dist2, nearest);
}

void ODB_PolyGeomIter::GetDistSegToPoint(const SYS_Point& point, double* dist, SYS_Point* nearest) const
{
    // The preset makes the distance 0 when there is no current segment; nearest is then left
    // untouched.
    double d2 = 0;
    SQGetDistSegToPoint(point, &d2, nearest);
    *dist = std::sqrt(d2);
}

// Keeps a running minimum over several segments: *best2 comes in as the best squared distance so
// far and is lowered only by a strictly nearer segment, so the first of two equal ones is kept.
// Returns 1 when it was lowered.
int ODB_PolyGeomIter::SQCheckDistSegToPoint(const SYS_Point& point, double* best2, SYS_Point* nearest) const
{
    // Without this test the preset d2 of 0 would pass for a perfect hit where there is no segment.
    if (!hasCur() || cur_ == last_)
        return 0;
    double d2 = 0;
    // The candidate point stays local until the distance has won, so a losing segment does not
    // overwrite the caller's nearest.
    SYS_Point q;
    SQGetDistSegToPoint(point, &d2, &q);
    if (d2 >= *best2)
        return 0;
    *best2 = d2;
    if (nearest)
        *nearest = q;
    return 1;
}

int ODB_PolyGeomIter::CheckDistSegToPoint(const SYS_Point& point, double* best, SYS_Point* nearest) const
{
    // Works on the square and takes the root only on success: a best of 10 goes in as 100, and a
    // segment 6 units away brings back 36 and thus 6.
    double best2 = *best * *best;
    if (!SQCheckDistSegToPoint(point, &best2, nearest))
        return 0;
    *best = std::sqrt(best2);
    return 1;
}

// Returns 1 for a hit at the start corner, 3 at the end corner, 2 in between and 0 for a miss. A
// corner hit means within 4 units in both x and y, whatever the tolerance.
int ODB_PolyGeomIter::IsPointInSeg(const SYS_Point& p, int32_t tolerance) const
{
    if (!hasCur() || cur_ == last_)
        return 0;
    SYS_Point a = cornerAt(cur_), b = cornerAt(cur_ + 1);
    auto near = [&](const SYS_Point& q) { return std::abs(int64_t(p.x) - q.x) <= 4 && std::abs(int64_t(p.y) - q.y) <= 4; };
    double tol2 = double(tolerance) * tolerance;
    if (DBD_GeomArc* arc = arcAt(cur_)) {
        if (near(a))
            return 1;
        if (near(b))
            return 3;
        // Rejects points outside the circle's bounding square, widened by the same 4 units, before
        // the angle has to be computed.
        int64_t reach = std::abs(int64_t(arc->radius)) + 4;
        if (std::abs(int64_t(p.x) - arc->x) > reach || std::abs(int64_t(p.y) - arc->y) > reach)
            return 0;
        double d2 = sq(double(p.x) - arc->x) + sq(double(p.y) - arc->y);
        if (std::abs(d2 - sq(arc->radius)) > tol2)
            return 0;
        SYS_Point c(arc->x, arc->y);
        // The centre has no direction, so there is no angle to test against the arc.
        if (p == c)
            return 0;
        return arcPasses(a, b, c, arc->radius, angleOf(p, c)) || near(a) || near(b) ? 2 : 0;
    }
    // The box around the segment is widened by the 4 units of the corner test, so this early exit
    // cannot discard a corner hit. The sums use int64_t to avoid overflow near the ends of the
    // range.
    if (int64_t(p.x) < int64_t(std::min(a.x, b.x)) - 4 || int64_t(p.x) > int64_t(std::max(a.x, b.x)) + 4 ||
        int64_t(p.y) < int64_t(std::min(a.y, b.y)) - 4 || int64_t(p.y) > int64_t(std::max(a.y, b.y)) + 4)
        return 0;
    if (near(a))
        return 1;
    if (near(b))
        return 3;
    double cross = (double(p.x) - a.x) * (double(b.y) - a.y) - (double(p.y) - a.y) * (double(b.x) - a.x);
    return std::abs(cross) < tol2 ? 2 : 0;
}

int ODB_PolyGeomIter::IsArcValid() const
{
    DBD_GeomArc* arc = hasCur() && cur_ < last_ ? arcAt(cur_) : nullptr;
    // A zero radius is turned away here because the loop below divides by it.
    if (!arc || arc->radius == 0)
        return 0;
    double r = arc->radius;
    for (int32_t k : {cur_, cur_ + 1}) {
        SYS_Point e = cornerAt(k);
        double d = sq(double(e.x) - arc->x) + sq(double(e.y) - arc->y);
        if (std::abs(d - r * r) / r > 3.0)
            return 0;
    }
    return 1;
}

// Shifts corners and arc centres by the same offset, which leaves the radii valid. The iterator
// finishes on the last corner, so a caller that needs its old position has to save it.
void ODB_PolyGeomIter::Move(const SYS_Point& offset)
{
    if (!geom_)
        return;
    if (IsCircle()) {
        SetCircleCenter(GetCircleCenter() + offset);
        return;
    }
    if (!GetFirst())
        return;
    RecordModifyData();
    for (int32_t k = first_; k <= last_; ++k) {
        DBD_GeomPoint* p = geom_->GetPoint(k);
        p->x += offset.x, p->y += offset.y;
        if (DBD_GeomArc* arc = arcAt(k))
            arc->x += offset.x, arc->y += offset.y;
    }
    cur_ = last_;
}

// Shifts both ends of the current segment and its arc centre, so the segment keeps its shape while
// its neighbours' far ends stay put. On the last corner only that corner moves. Arc records of
// neighbouring segments are not adjusted.
void ODB_PolyGeomIter::MoveSeg(const SYS_Point& offset)
{
    if (!geom_)
        return;
    if (IsCircle()) {
        Move(offset);
        return;
    }
    if (!hasCur())
        return;
    RecordModifyData();
    DBD_GeomPoint* p = geom_->GetPoint(cur_);
    p->x += offset.x, p->y += offset.y;
    if (DBD_GeomArc* arc = arcAt(cur_))
        arc->x += offset.x, arc->y += offset.y;
    if (cur_ < last_) {
        DBD_GeomPoint* n = geom_->GetPoint(cur_ + 1);
        n->x += offset.x, n->y += offset.y;
    }
}

void ODB_PolyGeomIter::LinConvGeom(const SYS_Transform& transform)
{
    if (!geom_)
        return;
    if (IsCircle()) {
        SYS_Point c = GetCircleCenter();
        int32_t r = GetCircleRadius();
        transform.Convert(c);
        transform.Convert(r);
        SetCircle(c, r);
        return;
    }
    RecordModifyData();
    // Goes over the points from 0 to GetPointCount(), not just first_ to last_ as Move() does, and
    // leaves cur_ where it was.
    int32_t count = GetPointCount();
    for (int32_t k = 0; k < count; ++k) {
        DBD_GeomPoint* p = geom_->GetPoint(k);
        SYS_Point q(p->x, p->y);
        transform.Convert(q);
        p->x = q.x, p->y = q.y;
        if (DBD_GeomArc* arc = geom_->GetArc(k))
            convertArc(arc, transform);
    }
}

void ODB_PolyGeomIter::LinConvSeg(const SYS_Transform& transform)
{
    if (!geom_)
        return;
    if (IsCircle()) {
        LinConvGeom(transform);
        return;
    }
    if (!hasCur())
        return;
    RecordModifyData();
    // The upper limit keeps the loop to one corner when the iterator stands on last_.
    for (int32_t k = cur_; k <= std::min(cur_ + 1, last_); ++k) {
        DBD_GeomPoint* p = geom_->GetPoint(k);
        SYS_Point q(p->x, p->y);
        transform.Convert(q);
        p->x = q.x, p->y = q.y;
    }
    if (DBD_GeomArc* arc = arcAt(cur_))
        convertArc(arc, transform);
}

// Replaces the arcs by chords in the outline itself and returns how many corners were inserted. It
// walks from the first corner and finishes on the last.
int ODB_PolyGeomIter::ApproximateAllArcs(int mode, double tolerance)
{
    if (!geom_ || IsCircle() || !GetFirst())
        return 0;
    int inserted = 0;
    while (cur_ < last_) {
        DBD_GeomArc* arc = arcAt(cur_);
        if (!arc) {
            ++cur_;
            continue;
        }
        // The arc is copied before its flag is cleared on the next lines, since approximate()
        // still needs the centre and radius.
        DBD_GeomArc kept = *arc;
        SYS_Point start = cornerAt(cur_), end = cornerAt(cur_ + 1);
        geom_->SetMiscArcData(cur_, 0);
        std::vector<SYS_Point> points;
        approximate(start, end, SYS_Point(kept.x, kept.y), kept.radius, kept.radius > 0 ? mode : -mode, tolerance,
                    &points);
        ++cur_; // the arc's end corner; the corners go in before it
        for (const SYS_Point& p : points)
            InsBefore(p);
        inserted += int(points.size());
    }
    return inserted;
}

// Appends the inner points of the current arc and returns how many were added. The ends are left
// out, so the caller supplies the corners; a straight segment adds nothing.
int ODB_PolyGeomIter::ApproximateArc(int mode, std::vector<SYS_Point>* points, double tolerance) const
{
    DBD_GeomArc* arc = hasCur() && cur_ < last_ ? arcAt(cur_) : nullptr;
    if (!arc)
        return 0;
    size_t before = points->size();
    approximate(cornerAt(cur_), cornerAt(cur_ + 1), SYS_Point(arc->x, arc->y), arc->radius,
                arc->radius > 0 ? mode : -mode, tolerance, points);
    return int(points->size() - before);
}

int ODB_PolyGeomIter::ApproximateAllArcs(int mode, std::vector<SYS_Point>* points, double tolerance) const
{
    if (!geom_ || IsCircle() || first_ > last_)
        return 0;
    ODB_PolyGeomIter walk(*this);
    walk.first_ = first_, walk.last_ = last_;
    size_t before = points->size();
    walk.cur_ = first_;
    // Writes a corner and then the inner points of the segment it starts, which gives the outline
    // in order. The last corner starts no segment, so ApproximateArc() adds nothing after it. The
    // result counts corners too: 5 corners with one arc of 5 inner points give 10.
    for (; walk.cur_ <= last_; ++walk.cur_) {
        points->push_back(cornerAt(walk.cur_));
        walk.ApproximateArc(mode, points, tolerance);
    }
    return int(points->size() - before);
}

// Returns 1 when the outlines agree within tolerance in x and y taken separately. Both iterators
// are moved by the comparison. Circles match only circles, by centre and signed radius.
int ODB_PolyGeomIter::CompareGeometry(ODB_PolyGeomIter& other, int32_t tolerance)
{
    if (!IsValid() || !other.IsValid())
        return 0;
    auto match = [tolerance](int64_t a, int64_t b) { return std::abs(a - b) <= tolerance; };
    auto matchPt = [&](const SYS_Point& a, const SYS_Point& b) { return match(a.x, b.x) && match(a.y, b.y); };
    if (IsCircle() || other.IsCircle()) {
        if (!IsCircle() || !other.IsCircle())
            return 0;
        return matchPt(GetCircleCenter(), other.GetCircleCenter()) &&
               match(GetCircleRadius(), other.GetCircleRadius());
    }
    GetFirst();
    if (GetPointCount() != other.GetPointCount())
        return 0;
    other.GetFirst();
    if (!matchPt(cornerAt(cur_), other.cornerAt(other.cur_))) {
        // Align on the other polygon's corner that matches this first corner.
        int32_t found = kNone;
        for (int32_t k = other.first_; k <= other.last_ && found == kNone; ++k)
            if (matchPt(cornerAt(cur_), other.cornerAt(k)))
                found = k;
        if (found == kNone)
            return 0;
        other.cur_ = found;
    }
    while (GetNext()) {
        if (!other.GetNext())
            other.GetFirst();
        if (!matchPt(cornerAt(cur_), other.cornerAt(other.cur_)))
            return 0;
        DBD_GeomArc* a = arcAt(cur_ - 1);
        // The arc record belongs to a segment's start corner, so the segment just walked is found
        // one corner back. When the other iterator stands on its first corner, that segment starts
        // at last_ - 1.
        DBD_GeomArc* b = other.cur_ > other.first_ ? other.arcAt(other.cur_ - 1) : other.arcAt(other.last_ - 1);
        // An arc against a straight side is a mismatch even when their corners agree.
        if ((a == nullptr) != (b == nullptr))
            return 0;
        if (a && !(match(a->radius, b->radius) && match(a->x, b->x) && match(a->y, b->y)))
            return 0;
    }
    return 1;
}

void ODB_PolyGeomIter::DumpObject(std::FILE* file) const
{
    if (!file)
        return;
    if (!IsValid() || first_ >= last_) {
        std::fputs("Invalid or Empty segment\n", file);
        return;
    }
    // Segments are numbered from 0 at first_, so the printed number is not the corner index when
    // the range starts later.
    for (int32_t k = first_; k < last_; ++k) {
        SYS_Point a = cornerAt(k), b = cornerAt(k + 1);
        std::fprintf(file, "SEG %d\t(%d,%d %d,%d) ", int(k - first_), a.x, a.y, b.x, b.y);
        if (DBD_GeomArc* arc = arcAt(k))
            std::fprintf(file, "ARC(C:%d,%d R:%d)", arc->x, arc->y, arc->radius);
        std::fputs("\n", file);
    }
}

// Sums from the current corner to the last one and leaves the iterator there: call GetFirst()
// before it for the whole outline, as a second call in a row gives 0. A circle gives its full
// circumference, about 628.3 for radius 100, whatever the position.
double ODB_PolyGeomIter::GetLength()
{
    if (!geom_)
        return 0.0;
    if (IsCircle())
        return std::abs(kTwoPi * GetCircleRadius());
    if (!hasCur())
        return 0.0;
    double length = 0.0;
    while (cur_ < last_) {
        SYS_Point a = cornerAt(cur_), b = cornerAt(cur_ + 1);
        if (DBD_GeomArc* arc = arcAt(cur_))
            length += Sdb_ArcLength(a, b, SYS_Point(arc->x, arc->y), arc->radius);
        else
            length += Sdb_SegmentLength(a, b);
        ++cur_;
    }
    return length;
}
