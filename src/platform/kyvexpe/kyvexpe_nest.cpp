// Shapes that lie in one another's holes: discs that hold a shape (its reach) and discs that
// convex holes hold (its hollows). A shape whose reach lies inside another's hollow shares no
// point with it, though their boxes overlap: the rings of a target, a moire or a thermal relief
// nest so.
#include <algorithm>
#include <cmath>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"

namespace kpe {

namespace {

constexpr double kDiscMargin = 2.0; // units: rounding of chord points and of the doubles below

cs_POINTREC pointOf(const CPt& p) { return {int32_t(p.X), int32_t(p.Y)}; }

Disc reachOf(const Shape& s)
{
    const double cx = (double(s.box.x0) + double(s.box.x1)) / 2, cy = (double(s.box.y0) + double(s.box.y1)) / 2;
    double r = 0;
    if (s.paths.empty()) {
        r = std::hypot(double(s.box.x1 - s.box.x0), double(s.box.y1 - s.box.y0)) / 2;
    } else {
        for (const CPt& p : s.paths[0])
            r = std::max(r, std::hypot(double(p.X) - cx, double(p.Y) - cy));
    }
    return {cx, cy, r + kDiscMargin};
}

// The largest disc about the hole's mean point that the hole holds, when the hole is convex and
// the point lies strictly inside it; a radius of 0 otherwise.
Disc hollowOf(const CPath& hole)
{
    const size_t n = hole.size();
    double mx = 0, my = 0;
    for (const CPt& p : hole) {
        mx += double(p.X);
        my += double(p.Y);
    }
    mx /= double(n);
    my /= double(n);
    int turn = 0;
    double least = INFINITY;
    for (size_t i = 0; i < n; ++i) {
        const CPt& a = hole[i];
        const CPt& b = hole[(i + 1) % n];
        const int o = orient(pointOf(a), pointOf(b), pointOf(hole[(i + 2) % n]));
        if (o != 0 && turn != 0 && o != turn)
            return {mx, my, 0};
        turn = o != 0 ? o : turn;
        const double dx = double(b.X - a.X), dy = double(b.Y - a.Y), len = std::hypot(dx, dy);
        if (len <= 0)
            continue;
        const double side = (dx * (my - double(a.Y)) - dy * (mx - double(a.X))) / len;
        if (turn != 0 && (side > 0) != (turn > 0))
            return {mx, my, 0};
        least = std::min(least, std::fabs(side));
    }
    return {mx, my, turn != 0 && std::isfinite(least) ? least - kDiscMargin : 0};
}

bool inside(const Disc& inner, const Disc& outer)
{
    return outer.r > 0 && std::hypot(inner.x - outer.x, inner.y - outer.y) + inner.r < outer.r;
}

} // namespace

NestIndex::NestIndex(size_t count, const std::function<const Shape&(size_t)>& shape)
{
    for (size_t i = 0; i < count && !any_; ++i)
        any_ = shape(i).paths.size() > 1;
    if (!any_)
        return;
    reach_.reserve(count);
    first_.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) {
        const Shape& s = shape(i);
        reach_.push_back(reachOf(s));
        first_.push_back(uint32_t(hollow_.size()));
        for (size_t h = 1; h < s.paths.size(); ++h)
            if (s.paths[h].size() >= 3)
                if (Disc d = hollowOf(s.paths[h]); d.r > 0)
                    hollow_.push_back(d);
    }
    first_.push_back(uint32_t(hollow_.size()));
}

bool NestIndex::apart(int i, int j) const
{
    if (!any_)
        return false;
    auto holds = [this](size_t outer, size_t inner) {
        for (uint32_t k = first_[outer]; k < first_[outer + 1]; ++k)
            if (inside(reach_[inner], hollow_[k]))
                return true;
        return false;
    };
    return holds(size_t(i), size_t(j)) || holds(size_t(j), size_t(i));
}

} // namespace kpe
