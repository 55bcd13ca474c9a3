// X-monotone chains of a geometry: chain starts, monotone arcs and the walk along a chain.
#include "geodra/sas/sas_chain.h"

#include <cstdlib>

#include "geodra/sas/sas_lowcross.h"

namespace {

bool lexLess(const SYS_Point& p, const SYS_Point& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

// The step's direction in (x, then y) order: +1 up, -1 down, 0 none.
int stepSign(const SYS_Point& a, const SYS_Point& b) { return lexLess(a, b) ? 1 : lexLess(b, a) ? -1 : 0; }

bool hasArc(const SasCorner& c) { return c.arc || c.radius != 0; }

// Corner b between a and c on one vertical (or one horizontal) line, the run going on past it.
bool straightThrough(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c)
{
    if (a.x == b.x && b.x == c.x) return (b.y - int64_t(a.y)) * (c.y - int64_t(b.y)) > 0;
    if (a.y == b.y && b.y == c.y) return (b.x - int64_t(a.x)) * (c.x - int64_t(b.x)) > 0;
    return false;
}

} // namespace

int SasDropRedundantCorners(SasGeom& g)
{
    if (g.kind != SasGeom::kPolygon || g.corners.size() < 2) return 0;
    auto& c = g.corners;
    const size_t before = c.size();
    std::vector<SasCorner> out;
    out.reserve(c.size());
    for (size_t i = 0; i < c.size(); ++i) {
        // A repeat of the next corner goes (an arc on it would shape a step of no length).
        if (i + 1 < c.size() && c[i].p == c[i + 1].p) continue;
        if (!out.empty() && i + 1 < c.size() && !hasArc(out.back()) && !hasArc(c[i]) &&
            straightThrough(out.back().p, c[i].p, c[i + 1].p))
            continue;
        out.push_back(c[i]);
    }
    c = std::move(out);
    return int(before - c.size());
}

int SasMakeMonoArcs(SasGeom& g)
{
    if (g.kind != SasGeom::kPolygon) return 0;
    std::vector<SasCorner> out;
    int inserted = 0;
    const auto& c = g.corners;
    for (size_t i = 0; i < c.size(); ++i) {
        out.push_back(c[i]);
        if (!hasArc(c[i]) || c[i].radius == 0 || i + 1 == c.size()) continue;
        const SYS_Point s = c[i].p, e = c[i + 1].p, o = c[i].centre;
        const int32_t R = std::abs(c[i].radius);
        const bool ccw = c[i].radius > 0;
        // Points of the arc in walking order: counter-clockwise from s, or clockwise (the
        // counter-clockwise arc from e to s, read backwards).
        auto onArc = [&](const SYS_Point& q) { return ccw ? SAS_Low_Cross::InCcwSector(q, s, e, o) : SAS_Low_Cross::InCcwSector(q, e, s, o); };
        std::vector<SYS_Point> cuts;
        for (const SYS_Point& q : {SYS_Point(o.x - R, o.y), SYS_Point(o.x + R, o.y)})
            if (q != s && q != e && onArc(q)) cuts.push_back(q);
        if (cuts.size() == 2) {
            const bool firstIsFirst = ccw ? SAS_Low_Cross::InCcwSector(cuts[0], s, cuts[1], o)
                                          : SAS_Low_Cross::InCcwSector(cuts[0], cuts[1], s, o);
            if (!firstIsFirst) std::swap(cuts[0], cuts[1]);
        }
        for (const SYS_Point& q : cuts) {
            SasCorner k = c[i];
            k.p = q;
            out.push_back(k);
            ++inserted;
        }
    }
    g.corners = std::move(out);
    return inserted;
}

std::vector<SasChainStart> SasChainStarts(const SasGeom& g)
{
    std::vector<SasChainStart> starts;
    if (g.kind == SasGeom::kCircle) {
        if (g.radius != 0) starts = {{0, 1}, {1, -1}};
        return starts;
    }
    const auto& c = g.corners;
    const int32_t n = int32_t(c.size());
    if (n == 1) starts.push_back({0, 1});
    // s: the direction of the step from each corner; a repeated corner keeps the one before it, so
    // that a repeat starts no chain of its own.
    int prev = 0;
    for (int32_t i = 0; n > 1 && i < n; ++i) {
        int s = i + 1 < n ? stepSign(c[size_t(i)].p, c[size_t(i + 1)].p) : 0;
        if (s == 0 && i + 1 < n) s = prev;
        if (s != prev) {
            if (s == 1) starts.push_back({i, 1});
            if (prev == -1) starts.push_back({i, -1});
        }
        prev = s;
    }
    return starts;
}

int32_t SasChain::after(int32_t c) const
{
    const auto& k = geom_->corners;
    const int32_t n = int32_t(k.size());
    for (int32_t j = c + dir_; j >= 0 && j < n; j += dir_)
        if (k[size_t(j)].p != k[size_t(c)].p) return j;
    return -1;
}

int32_t SasChain::before(int32_t c) const
{
    const auto& k = geom_->corners;
    const int32_t n = int32_t(k.size());
    for (int32_t j = c - dir_; j >= 0 && j < n; j -= dir_)
        if (k[size_t(j)].p != k[size_t(c)].p) return j;
    return -1;
}

bool SasChain::continues(int32_t from, int32_t to) const
{
    return to >= 0 && lexLess(geom_->corners[size_t(from)].p, geom_->corners[size_t(to)].p);
}

void SasChain::build(int32_t from, int32_t to)
{
    // The step's arc is the one on its first corner in stored order.
    const SasCorner& first = geom_->corners[size_t(std::min(from, to))];
    const SYS_Point a = geom_->corners[size_t(from)].p, b = geom_->corners[size_t(to)].p;
    piece_ = GeomSeg();
    if (first.radius != 0 && a.x != b.x) {
        // Counter-clockwise motion in stored order runs rightwards below the centre.
        const SYS_Point& s = geom_->corners[size_t(std::min(from, to))].p;
        const SYS_Point& e = geom_->corners[size_t(std::max(from, to))].p;
        const bool lower = (s.x < e.x) == (first.radius > 0);
        piece_.SetArc(a, b, first.centre, std::abs(first.radius), lower, dir_);
    } else {
        piece_.SetLine(a, b, dir_);
    }
    piece_.corner = std::min(from, to);
    from_ = from;
}

int SasChain::SetItem(const SasGeom* geom, int32_t corner, int16_t direction)
{
    geom_ = geom;
    dir_ = direction > 0 ? 1 : -1;
    from_ = -1;
    circleDone_ = false;
    if (!geom_) return 0;
    if (geom_->kind == SasGeom::kCircle) {
        const int32_t R = std::abs(geom_->radius);
        if (R == 0) return 0;
        const SYS_Point o = geom_->centre, l(o.x - R, o.y), r(o.x + R, o.y);
        piece_ = GeomSeg();
        piece_.SetArc(l, r, o, R, dir_ > 0, dir_);
        piece_.fromPolygon = 0;
        piece_.corner = dir_ > 0 ? 0 : 1;
        from_ = piece_.corner;
        return 1;
    }
    if (corner < 0 || corner >= int32_t(geom_->corners.size())) return 0;
    start_ = corner;
    const int32_t to = after(corner);
    if (!continues(corner, to)) return 0;
    build(corner, to);
    return 1;
}

int SasChain::GetNextRight()
{
    if (!geom_ || from_ < 0 || geom_->kind == SasGeom::kCircle) return 0;
    const int32_t at = after(from_);
    const int32_t to = at >= 0 ? after(at) : -1;
    if (!continues(at, to)) return 0;
    build(at, to);
    return 1;
}

int SasChain::GetPrevLeft()
{
    if (!geom_ || from_ < 0 || geom_->kind == SasGeom::kCircle || from_ == start_) return 0;
    const int32_t back = before(from_);
    // The walk never passes the chain's start: the corners before it lead elsewhere.
    if (back < 0 || (dir_ > 0 ? back < start_ : back > start_) || !continues(back, from_)) return 0;
    build(back, from_);
    return 1;
}

int SasChain::IsRight() const
{
    if (!geom_ || from_ < 0 || geom_->kind == SasGeom::kCircle) return 0;
    const int32_t at = after(from_);
    return at >= 0 && continues(at, after(at)) ? 1 : 0;
}

int SasChain::GoToX(int32_t x)
{
    if (!geom_ || from_ < 0) return 0;
    // Each step moves one piece along the chain, which has fewer pieces than corners: the loops
    // end within the corner count.
    while (x < piece_.x1 && GetPrevLeft()) {}
    while (x >= piece_.x2 && GetNextRight()) {}
    return 1;
}
