// The union's pieces ask for the line they lie on. A zone's outline has thousands of pieces, and
// every corner of its union asking every line was the larger part of a board's net extraction, so
// the lines sit in a grid and a corner asks only those near it, in the same order with the same
// tie-break as a walk of them all.
#include "geodra/sgu/sgu_raw_lines.h"

#include <algorithm>
#include <cmath>

namespace sguexp {

namespace {

// The fit test's margin round a line's box.
constexpr double kReach = 8;
// Below this many lines every corner asks them all.
constexpr size_t kGridFrom = 64;
// A line whose box covers more cells than this, or a piece whose box does, skips the grid: such
// lines are asked by every corner, such a piece asks every line.
constexpr int64_t kWideCells = 64;

} // namespace

RawLines::Line RawLines::boxed(double px, double py, double dx, double dy, double len)
{
    return {px, py, dx, dy, len, std::min(px, px + dx), std::min(py, py + dy), std::max(px, px + dx), std::max(py, py + dy)};
}

RawLines::Line RawLines::rawLine(const SYS_Point& a, const SYS_Point& b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    return boxed(double(a.x), double(a.y), dx, dy, std::hypot(dx, dy));
}

RawLines::RawLines(const SasGeom& raw, const std::vector<SGU_Expand::Elem>& chain, std::initializer_list<int32_t> distances)
{
    for (const SGU_Expand::Elem& e : chain) {
        const double dx = double(e.e.x) - e.s.x, dy = double(e.e.y) - e.s.y, l = std::hypot(dx, dy);
        if (e.r != 0 || l == 0)
            continue;
        for (int32_t d : distances)
            lines_.push_back(boxed(e.s.x - dy / l * d, e.s.y + dx / l * d, dx, dy, l));
    }
    exact_ = lines_.size();
    const auto& cs = raw.corners;
    for (size_t i = 0; i + 1 < cs.size(); ++i)
        if (!cs[i].arc && cs[i].p != cs[i + 1].p)
            lines_.push_back(rawLine(cs[i].p, cs[i + 1].p));
    corners_.reserve(cs.size());
    for (const SasCorner& c : cs)
        corners_.push_back(key(c.p));
    std::sort(corners_.begin(), corners_.end());
    buildGrid();
}

bool RawLines::isCorner(const SYS_Point& p) const { return std::binary_search(corners_.begin(), corners_.end(), key(p)); }

int32_t RawLines::cellX(double x) const { return int32_t(std::clamp((x - gx0_) / cell_, 0.0, double(cols_ - 1))); }
int32_t RawLines::cellY(double y) const { return int32_t(std::clamp((y - gy0_) / cell_, 0.0, double(rows_ - 1))); }

// Each line in the cells its box, widened by the margin, covers (a cell's lines in their order),
// the wide ones in a list of their own.
void RawLines::buildGrid()
{
    if (lines_.size() < kGridFrom)
        return;
    gx0_ = gy0_ = 1e300;
    double gx1 = -1e300, gy1 = -1e300;
    for (const Line& g : lines_) {
        gx0_ = std::min(gx0_, g.x0 - kReach), gy0_ = std::min(gy0_, g.y0 - kReach);
        gx1 = std::max(gx1, g.x1 + kReach), gy1 = std::max(gy1, g.y1 + kReach);
    }
    // About one line a cell on a square, at most 1024 cells a side.
    const double side = std::max(gx1 - gx0_, gy1 - gy0_);
    const double n = std::min(1024.0, std::max(1.0, std::ceil(std::sqrt(double(lines_.size())))));
    cell_ = std::max(1.0, side / n);
    cols_ = int32_t(std::min(n, std::floor((gx1 - gx0_) / cell_) + 1));
    rows_ = int32_t(std::min(n, std::floor((gy1 - gy0_) / cell_) + 1));
    start_.assign(size_t(cols_) * size_t(rows_) + 1, 0);
    auto cover = [&](const Line& g, auto&& each) {
        const int32_t ix0 = cellX(g.x0 - kReach), ix1 = cellX(g.x1 + kReach);
        const int32_t iy0 = cellY(g.y0 - kReach), iy1 = cellY(g.y1 + kReach);
        if (int64_t(ix1 - ix0 + 1) * (iy1 - iy0 + 1) > kWideCells)
            return false;
        for (int32_t iy = iy0; iy <= iy1; ++iy)
            for (int32_t ix = ix0; ix <= ix1; ++ix)
                each(size_t(iy) * size_t(cols_) + size_t(ix));
        return true;
    };
    for (const Line& g : lines_)
        if (!cover(g, [&](size_t c) { ++start_[c + 1]; }))
            wide_.push_back(uint32_t(&g - lines_.data()));
    for (size_t c = 1; c < start_.size(); ++c)
        start_[c] += start_[c - 1];
    inCell_.resize(start_.back());
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (const Line& g : lines_)
        cover(g, [&](size_t c) { inCell_[fill[c]++] = uint32_t(&g - lines_.data()); });
    seen_.assign(lines_.size(), 0);
}

// The lines whose widened boxes may meet the piece's box, in their order; null when every line is
// to be asked.
const std::vector<uint32_t>* RawLines::nearLines(const SYS_Point& a, const SYS_Point& b) const
{
    if (start_.empty())
        return nullptr;
    const int32_t ix0 = cellX(std::min(a.x, b.x)), ix1 = cellX(std::max(a.x, b.x));
    const int32_t iy0 = cellY(std::min(a.y, b.y)), iy1 = cellY(std::max(a.y, b.y));
    if (int64_t(ix1 - ix0 + 1) * (iy1 - iy0 + 1) > kWideCells)
        return nullptr;
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    near_.assign(wide_.begin(), wide_.end());
    for (int32_t iy = iy0; iy <= iy1; ++iy)
        for (int32_t ix = ix0; ix <= ix1; ++ix) {
            const size_t c = size_t(iy) * size_t(cols_) + size_t(ix);
            for (uint32_t i = start_[c]; i < start_[c + 1]; ++i)
                if (seen_[inCell_[i]] != stamp_) {
                    seen_[inCell_[i]] = stamp_;
                    near_.push_back(inCell_[i]);
                }
        }
    std::sort(near_.begin(), near_.end());
    return &near_;
}

int RawLines::lineOf(const SYS_Point& a, const SYS_Point& b, Curve* line) const
{
    return pickFrom(a, b, nearLines(a, b), line);
}

int RawLines::lineOfAll(const SYS_Point& a, const SYS_Point& b, Curve* line) const { return pickFrom(a, b, nullptr, line); }

// Of the lines listed (all when near is null), in their order.
int RawLines::pickFrom(const SYS_Point& a, const SYS_Point& b, const std::vector<uint32_t>* near, Curve* line) const
{
    double best = 2;
    const Line* pick = nullptr;
    const size_t count = near ? near->size() : lines_.size();
    for (size_t at = 0; at < count; ++at) {
        const size_t k = near ? (*near)[at] : at;
        // The raw lines are asked only when no exact one fits.
        if (k >= exact_ && pick && size_t(pick - lines_.data()) < exact_)
            break;
        const Line& g = lines_[k];
        // A line whose box lies apart from the piece's cannot fit (both ends within 2 of it,
        // along it within 5 of its extent): the margin keeps every line that can.
        if (std::min(a.x, b.x) > g.x1 + kReach || std::max(a.x, b.x) < g.x0 - kReach ||
            std::min(a.y, b.y) > g.y1 + kReach || std::max(a.y, b.y) < g.y0 - kReach)
            continue;
        const double l = g.len;
        auto off = [&](const SYS_Point& t) { return std::fabs((t.x - g.px) * g.dy - (t.y - g.py) * g.dx) / l; };
        auto along = [&](const SYS_Point& t) { return ((t.x - g.px) * g.dx + (t.y - g.py) * g.dy) / l; };
        const double ta = along(a), tb = along(b), worst = std::max(off(a), off(b));
        // On an exact offset the piece lies within the offset's extent, give or take its rounded
        // ends (a join's straight half starts at its end and runs off it); on a raw piece it
        // overlaps it.
        const bool fits = k < exact_ ? std::min(ta, tb) >= -5 && std::max(ta, tb) <= l + 5
                                     : std::max(ta, tb) >= -2 && std::min(ta, tb) <= l + 2;
        if (worst <= best && fits)
            best = worst, pick = &g;
    }
    if (pick)
        *line = Curve{false, 0, 0, 0, pick->px, pick->py, pick->dx, pick->dy};
    return pick ? 1 : 0;
}

} // namespace sguexp
