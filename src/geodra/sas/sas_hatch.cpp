// Hatching of closed contours by parallel lines.
#include "geodra/sas/sas_hatch.h"

#include <algorithm>
#include <cmath>

#include "geodra/sas/sas_lowcross.h"
#include "geodra/sdb/sdb_arcmath.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

Hatch::Hatch(int capacity)
{
    if (capacity > 0) points_.reserve(size_t(capacity));
}

void Hatch::SetHatch(const SYS_Point* origin, int32_t step, double angle)
{
    if (!origin) return;
    step_ = step;
    angle -= 180.0 * std::trunc(angle / 180.0);
    if (angle < 0) angle += 180.0;
    if (angle <= 3.0) {
        angle_ = 0.0, rotation_ = kPi / 2, sin_ = 1.0, cos_ = 0.0;
        origin_ = SYS_Point(-origin->y, origin->x);
    } else if (std::fabs(angle - 90.0) <= 3.0) {
        angle_ = 90.0, rotation_ = 0.0, sin_ = 0.0, cos_ = 1.0;
        origin_ = *origin;
    } else {
        angle_ = angle;
        rotation_ = (90.0 - angle) * kPi / 180.0;
        sin_ = std::sin(rotation_), cos_ = std::cos(rotation_);
        origin_ = SYS_Point(int32_t(std::trunc(origin->x * cos_ - origin->y * sin_)),
                            int32_t(std::trunc(origin->y * cos_ + origin->x * sin_)));
    }
}

void Hatch::SetHatch(const SYS_Point* origin, int32_t step, double sine, double cosine)
{
    if (!origin) return;
    step_ = step;
    if (cosine < 0) sine = -sine, cosine = -cosine;
    if (cosine == 0.0) sine = 1.0;
    else if (sine == 0.0) cosine = 1.0;
    else if (cosine >= std::cos(3.0 * kPi / 180.0)) sine = 0.0, cosine = 1.0;
    else if (sine >= std::sin(87.0 * kPi / 180.0)) sine = 1.0, cosine = 0.0;
    sin_ = sine, cos_ = cosine;
    if (cos_ == 0.0) origin_ = SYS_Point(-origin->y, origin->x);
    else
        origin_ = SYS_Point(int32_t(std::trunc(origin->x * cos_ - origin->y * sin_)),
                            int32_t(std::trunc(origin->y * cos_ + origin->x * sin_)));
}

void Hatch::AddChain(const SasGeom& chain, uint32_t value) { chains_.push_back(Chain{chain, value}); }

SYS_Point Hatch::turn(const SYS_Point& p, double sine) const
{
    if (cos_ == 1.0) return p;
    if (cos_ == 0.0) return sine > 0 ? SYS_Point(-p.y, p.x) : SYS_Point(p.y, -p.x);
    const double x = p.x * cos_ - p.y * sine, y = p.x * sine + p.y * cos_;
    return SYS_Point(int32_t(SasRound(x)), int32_t(SasRound(y)));
}

void Hatch::StartVertHatch()
{
    if (points_.empty()) points_.reserve(1000);
    points_.clear();
}

void Hatch::WriteHatchPnt(int32_t x, int32_t y) { points_.emplace_back(x, y); }

void Hatch::EndVertHatch()
{
    std::sort(points_.begin(), points_.end(),
              [](const SYS_Point& a, const SYS_Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
}

int64_t Hatch::firstGrid(int64_t x) const
{
    const int64_t k = floorDiv(x - origin_.x + step_ - 1, step_);
    return origin_.x + k * step_;
}

void Hatch::PieceHatch(const SasCorner& from, const SYS_Point& Q)
{
    const SYS_Point P = from.p;
    if (from.radius != 0) {
        ArcHatch(P, Q, from.centre, from.radius);
        return;
    }
    if (P.x == Q.x) return; // a vertical piece lies along a grid line or between two
    const int64_t lo = std::min(P.x, Q.x), hi = std::max(P.x, Q.x);
    const double slope = double(int64_t(Q.y) - P.y) / double(int64_t(Q.x) - P.x);
    for (int64_t x = firstGrid(lo); x < hi; x += step_)
        WriteHatchPnt(int32_t(x), int32_t(SasRound(P.y + slope * double(x - P.x))));
}

void Hatch::CreateVertHatch(const SasGeom& chain, const SYS_Point& origin, int32_t step)
{
    if (step <= 0 || chain.corners.empty()) return;
    const SYS_Point keep = origin_;
    const int32_t keepStep = step_;
    origin_ = origin, step_ = step;
    const auto& c = chain.corners;
    for (size_t i = 0; i + 1 < c.size(); ++i) PieceHatch(c[i], c[i + 1].p);
    origin_ = keep, step_ = keepStep;
}

void Hatch::ArcHatch(const SYS_Point& s, const SYS_Point& e, const SYS_Point& centre, int32_t radius)
{
    if (radius == 0 || step_ <= 0) return;
    const double r = std::fabs(double(radius));
    // The arc's X-monotone parts: cut at the circle's leftmost and rightmost points where the
    // arc passes them. Each part lies on the upper or the lower half.
    const double a0 = std::atan2(double(s.y) - centre.y, double(s.x) - centre.x);
    const double a1 = std::atan2(double(e.y) - centre.y, double(e.x) - centre.x);
    const bool ccw = radius > 0;
    double sweep = ccw ? a1 - a0 : a0 - a1;
    while (sweep <= 0) sweep += 2 * kPi;
    if (s == e) sweep = 2 * kPi;
    // Angles of the extremes met on the way (0: right, pi: left), in travel order.
    std::vector<double> cuts;
    for (double extreme : {0.0, kPi}) {
        double d = ccw ? extreme - a0 : a0 - extreme;
        while (d <= 0) d += 2 * kPi;
        while (d > 2 * kPi) d -= 2 * kPi;
        if (d < sweep) cuts.push_back(d);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> at{0.0}; // travel from the start, at the ends of the parts
    at.insert(at.end(), cuts.begin(), cuts.end());
    at.push_back(sweep);
    auto xAt = [&](size_t k) {
        if (k == 0) return double(s.x);
        if (k + 1 == at.size()) return double(e.x);
        return centre.x + r * std::cos(ccw ? a0 + at[k] : a0 - at[k]);
    };
    for (size_t k = 0; k + 1 < at.size(); ++k) {
        const double mid = (at[k] + at[k + 1]) / 2;
        const bool upper = std::sin(ccw ? a0 + mid : a0 - mid) > 0;
        const int64_t lo = std::llround(std::min(xAt(k), xAt(k + 1)));
        const int64_t hi = std::llround(std::max(xAt(k), xAt(k + 1)));
        for (int64_t x = firstGrid(lo); x < hi; x += step_) {
            const double dx = double(x) - centre.x;
            const double h = double(SasRound(l_sqrt(std::max(0.0, r * r - dx * dx))));
            WriteHatchPnt(int32_t(x), int32_t(upper ? centre.y + h : centre.y - h));
        }
    }
}

namespace {

// How far along the piece from `from` a point of it lies (the turned frame): for a straight piece
// along its X, for an arc the angle travelled from its start.
double travelled(const SasCorner& from, const SYS_Point& to, const SYS_Point& q)
{
    if (from.radius == 0) return double(q.x - from.p.x) * (to.x >= from.p.x ? 1.0 : -1.0);
    const SYS_Point o = from.centre;
    const double a0 = std::atan2(double(from.p.y) - o.y, double(from.p.x) - o.x);
    double d = std::atan2(double(q.y) - o.y, double(q.x) - o.x) - a0;
    if (from.radius < 0) d = -d;
    while (d < 0) d += 2 * kPi;
    while (d >= 2 * kPi) d -= 2 * kPi;
    return d;
}

// A circle as a closed chain of its two halves, from its leftmost point round in its sense.
SasGeom circleChain(const SasGeom& circle)
{
    const int32_t r = std::abs(circle.radius);
    const int32_t sense = circle.radius < 0 ? -r : r;
    const SYS_Point o = circle.centre, left(o.x - r, o.y), right(o.x + r, o.y);
    SasGeom g;
    g.width = circle.width, g.flags = circle.flags;
    g.corners = {SasCorner{left, o, sense, true}, SasCorner{right, o, sense, true}, SasCorner{left, {}, 0, false}};
    return g;
}

} // namespace

void Hatch::cutChain(const SasGeom& original, const SasGeom& turned, uint32_t value)
{
    const auto& c = original.corners;
    const auto& t = turned.corners;
    Chain cur;
    cur.value = value;
    cur.geom.width = original.width, cur.geom.flags = original.flags;
    cur.geom.corners.push_back(c[0]);
    auto endHere = [&](const SYS_Point& at, const SasCorner& continuing) {
        if (cur.geom.corners.back().p != at) cur.geom.corners.push_back(SasCorner{at, {}, 0, false});
        else cur.geom.corners.back().radius = 0, cur.geom.corners.back().arc = false;
        if (cur.geom.corners.size() >= 2) cut_.push_back(cur);
        cur.geom.corners.assign(1, SasCorner{at, continuing.centre, continuing.radius, continuing.arc});
    };
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const size_t from = points_.size();
        PieceHatch(t[i], t[i + 1].p);
        std::vector<SYS_Point> at(points_.begin() + std::ptrdiff_t(from), points_.end());
        std::stable_sort(at.begin(), at.end(), [&](const SYS_Point& a, const SYS_Point& b) {
            return travelled(t[i], t[i + 1].p, a) < travelled(t[i], t[i + 1].p, b);
        });
        for (const SYS_Point& q : at) {
            // A point on a corner cuts at the corner itself.
            const SYS_Point back = q == t[i].p ? c[i].p : q == t[i + 1].p ? c[i + 1].p : turn(q, -sin_);
            if (back == cur.geom.corners.back().p && cur.geom.corners.size() == 1) continue;
            endHere(back, c[i]);
        }
        if (cur.geom.corners.size() == 1 && cur.geom.corners.back().p == c[i + 1].p) cur.geom.corners.back() = c[i + 1];
        else cur.geom.corners.push_back(c[i + 1]);
    }
    cur.geom.corners.back().radius = 0, cur.geom.corners.back().arc = false;
    if (cur.geom.corners.size() >= 2) cut_.push_back(cur);
}

int Hatch::CreateHatch()
{
    StartVertHatch();
    cut_.clear();
    auto turned = [&](const SasGeom& chain) {
        SasGeom g = chain;
        for (SasCorner& k : g.corners) {
            k.p = turn(k.p, sin_);
            if (k.radius != 0) k.centre = turn(k.centre, sin_);
        }
        return g;
    };
    for (const Chain& entry : chains_) {
        const SasGeom& chain = entry.geom;
        if (cutMode_ && step_ > 0) {
            const SasGeom whole = chain.kind == SasGeom::kCircle ? circleChain(chain) : chain;
            if (!whole.corners.empty()) cutChain(whole, turned(whole), entry.value);
            continue;
        }
        if (chain.kind == SasGeom::kCircle) {
            // A circle is its two halves from its leftmost point round.
            const SYS_Point o = turn(chain.centre, sin_);
            const int32_t r = std::abs(chain.radius);
            const SYS_Point left(o.x - r, o.y), right(o.x + r, o.y);
            ArcHatch(left, right, o, -r);
            ArcHatch(right, left, o, -r);
            continue;
        }
        CreateVertHatch(turned(chain), origin_, step_);
    }
    EndVertHatch();
    if (cos_ != 1.0)
        for (SYS_Point& p : points_) p = turn(p, -sin_);
    return int(points_.size());
}
