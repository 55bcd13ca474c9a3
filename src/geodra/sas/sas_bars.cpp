// Bars and the test that a geometry lies within one enabled bar.
#include "geodra/sas/sas_bars.h"

#include <algorithm>
#include <cmath>

#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_seg.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

// floor and ceil of a quotient of whole numbers, the divisor positive.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Adding b - 1 first rounds a positive quotient up; for a negative one truncation already does.
// With b = 10, 21 gives 3, 20 gives 2 and -7 gives 0.
int64_t ceilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

} // namespace

int BarHdrs::SetBar(double directionX, double directionY, int32_t barStep, const SYS_Point& originPoint, int barCount)
{
    // A negative count becomes 0, which GeomInBar takes as no bar limits at all. Neither flag
    // setter reaches the extra last record, so its flags stay 0.
    count_ = std::max(barCount, 0);
    records_.assign(size_t(count_) + 1, Record());
    dirX_ = directionX;
    dirY_ = directionY;
    step_ = barStep;
    originPoint_ = originPoint;
    transform_ = SYS_Transform();
    if (directionX != 0.0) {
        // The sine is negated to turn the bars' direction onto the X axis, so that the turned y
        // measures across the strips.
        transform_.SetRotate(originPoint, directionX, -directionY);
        origin_ = originPoint.y;
    } else {
        transform_.SetRotate(originPoint, 0.0, directionY);
        origin_ = originPoint.x;
    }
    end_ = int32_t(int64_t(origin_) + int64_t(count_) * step_);
    return 1;
}

void BarHdrs::SetBarFlags(int first, int last, uint32_t flags)
{
    if (count_ == 0) return;
    first = std::max(first, 0);
    if (last < 0 || last > count_) last = count_;
    for (int i = first; i < last; ++i) records_[size_t(i)].flags = flags;
}

void BarHdrs::SetBarFlag(int index, uint32_t flags)
{
    if (index >= 0 && index < count_) records_[size_t(index)].flags = flags;
}

int32_t BarHdrs::Coordinate(const SYS_Point& point) const
{
    if (IsHorizontal()) return point.y;
    if (dirX_ == 0.0) return point.x;
    return transform_.Transform(point).y;
}

int BarHdrs::GetRangeID(const SasGeom& g) const
{
    if (step_ == 0) return 0;
    const SYS_Point* first = g.kind == SasGeom::kCircle ? &g.centre : g.corners.empty() ? nullptr : &g.corners.front().p;
    // The answer is not limited to existing bars: with origin 100 and step 50, a coordinate of 249
    // gives 2, 60 gives 0 and 40 gives -1.
    return first ? int((int64_t(Coordinate(*first)) - origin_) / step_) : 0;
}

int BarHdrs::GetRangeID(DBD_GeomHdr* geometry) const
{
    if (!geometry || !geometry->data) return 0;
    return GetRangeID(SasGeomOf(geometry));
}

int BarHdrs::GetRangeInDir(const SasGeom& g, int32_t& low, int32_t& high) const
{
    const bool turned = !IsHorizontal() && dirX_ != 0.0;
    if (g.kind == SasGeom::kCircle) {
        const int32_t r = std::abs(g.radius);
        const int32_t c = Coordinate(g.centre);
        low = c - r, high = c + r;
        return 1;
    }
    const size_t n = g.corners.size();
    if (n < 1) return 0;
    low = INT32_MAX, high = INT32_MIN;
    for (size_t i = 0; i < n; ++i) {
        const SasCorner& k = g.corners[i];
        const int32_t c = Coordinate(k.p);
        low = std::min(low, c), high = std::max(high, c);
        // For the two axis directions the corners alone count. The last corner has no follower and
        // so starts no arc.
        if (!turned || i + 1 >= n || k.radius == 0) continue;
        const SYS_Point s = transform_.Transform(k.p);
        const SYS_Point e = transform_.Transform(g.corners[i + 1].p);
        const SYS_Point o = transform_.Transform(k.centre);
        // Here the arc passes its extreme point between the ends: from (0, 0) to (10, 0) about (5,
        // 0), radius 5 takes low down to -5.
        if (o.x > std::min(s.x, e.x) && o.x < std::max(s.x, e.x)) {
            const int32_t r = std::abs(k.radius);
            if (k.radius > 0) low = std::min(low, o.y - r);
            else high = std::max(high, o.y + r);
        }
    }
    return 1;
}

int BarHdrs::GetRangeInDir(DBD_GeomHdr* g, int32_t& low, int32_t& high) const
{
    if (!g || !g->data) return 0;
    return GetRangeInDir(SasGeomOf(g), low, high);
}

int BarHdrs::GetBarsRange(const SasGeom& g, int& first, int& end) const
{
    int32_t low = 0, high = 0;
    if (step_ == 0 || !GetRangeInDir(g, low, high)) return 0;
    // The bars are first up to, but not including, end: with origin 0 and step 10, 12 to 25 gives
    // 1 and 3. A flat geometry at 20 gives 2 and 2, and end may exceed the bar count.
    first = low < origin_ ? 0 : int(floorDiv(int64_t(low) - origin_, step_));
    end = high < origin_ ? 0 : int(ceilDiv(int64_t(high) - origin_, step_));
    return 1;
}

int BarHdrs::GetBarsRange(DBD_GeomHdr* g, int& first, int& end) const
{
    return g && g->data ? GetBarsRange(SasGeomOf(g), first, end) : 0;
}

int BarHdrs::GeomInBar(DBD_GeomHdr* g, uint32_t flags) const
{
    if (!g || !g->data || step_ == 0) return 0;
    if (g->node.kind != SGN_CIRCLE && g->GetPointCount() < 2) return 0;
    if (count_ == 0) return 1;
    int32_t low = 0, high = 0;
    if (!GetRangeInDir(g, low, high)) return 0;
    if (low < origin_ || int64_t(high) - low > step_) return 0;
    const int64_t index = (int64_t(low) - origin_) / step_;
    if (index >= count_) return 0;
    const int64_t last = ceilDiv(int64_t(high) - origin_, step_);
    // A geometry no higher than one step can still cross an edge: with origin 0 and step 10, 15 to
    // 22 gives index 1 and last 3 and is refused, while 10 to 20 gives 1 and 2 and fits.
    if (last - index > 1 || !(records_[size_t(index)].flags & flags)) return 0;
    return int(index) + 1;
}

int32_t BarsFromLines(DBD_GeomHdr* line1, DBD_GeomHdr* line2, SYS_Point* origin, double* dx, double* dy, int32_t* step)
{
    if (!line1 || !line2 || line1->node.kind != SGN_POLY || line2->node.kind != SGN_POLY ||
        line1->GetPointCount() < 2 || line2->GetPointCount() < 1)
        return 0;
    const SYS_Point a(line1->GetPoint(0)->x, line1->GetPoint(0)->y);
    const SYS_Point b(line1->GetPoint(1)->x, line1->GetPoint(1)->y);
    const SYS_Point c(line2->GetPoint(0)->x, line2->GetPoint(0)->y);
    double ux = 0.0, uy = 0.0;
    // Equal x is tested first, so two coinciding points give (0, 1) and the length divided by
    // below is not zero.
    if (a.x == b.x) uy = 1.0;
    else if (a.y == b.y) ux = 1.0;
    else {
        const double l = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        ux = (double(b.x) - a.x) / l, uy = (double(b.y) - a.y) / l;
    }
    // The distance of c from the line through a along (ux, uy).
    const double d = std::fabs((double(c.x) - a.x) * uy - (double(c.y) - a.y) * ux);
    // For a = (0, 0), b = (30, 40) and c = (50, 0) the direction is (0.6, 0.8) and the distance 50
    // * 0.8 = 40. A point c on the line gives 0 with the outputs still written, unlike the early
    // return above.
    const int32_t s = int32_t(std::floor(d + 0.5));
    if (origin) *origin = a;
    if (dx) *dx = ux;
    if (dy) *dy = uy;
    if (step) *step = s;
    return s;
}
