// Spatial indexes of the boolean bridge: boxes on a grid, clusters of overlapping boxes, and the
// book of chorded arcs that recognises chord points in results.
#include <algorithm>
#include <cmath>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"

namespace kpe {

namespace {

constexpr int64_t kBigBoxCells = 16;  // boxes over this many cells are checked on every query
constexpr int64_t kBruteQueryCells = 4096;
constexpr size_t kLinearArcs = 24; // fewer arcs than this are scanned, not indexed

int64_t cellOf(int64_t v, int64_t origin, int64_t cell, int64_t count)
{
    int64_t c = (v - origin) / cell;
    return std::clamp<int64_t>(c, 0, count - 1);
}

int findRoot(std::vector<int>& parent, int i)
{
    while (parent[size_t(i)] != i) {
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

// A typical box size: the median of the larger sides of up to 1024 sampled boxes.
template <class Boxes>
int64_t typicalSize(const Boxes& boxes)
{
    std::vector<int64_t> sizes;
    size_t step = std::max<size_t>(1, boxes.size() / 1024);
    for (size_t i = 0; i < boxes.size(); i += step)
        sizes.push_back(std::max(boxes[i].x1 - boxes[i].x0, boxes[i].y1 - boxes[i].y0) + 1);
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    return std::max<int64_t>(1, sizes[sizes.size() / 2]);
}

} // namespace

template <class Boxes>
void BoxGrid::layout(const Boxes& boxes)
{
    Box64 all = boxes[0];
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box64& b = boxes[i];
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    }
    ox_ = all.x0;
    oy_ = all.y0;
    int64_t w = all.x1 - all.x0 + 1, h = all.y1 - all.y0 + 1;
    cell_ = typicalSize(boxes);
    int64_t limit = 4 * int64_t(boxes.size()) + 64; // cells, so that memory follows the box count
    while ((w / cell_ + 1) * (h / cell_ + 1) > limit)
        cell_ *= 2;
    nx_ = w / cell_ + 1;
    ny_ = h / cell_ + 1;
}

// Calls visit(cell) for every cell of box b; false (visiting none) when b spans too many cells.
template <class F>
bool BoxGrid::eachCell(const Box64& b, F&& visit) const
{
    int64_t cx0 = cellOf(b.x0, ox_, cell_, nx_), cx1 = cellOf(b.x1, ox_, cell_, nx_);
    int64_t cy0 = cellOf(b.y0, oy_, cell_, ny_), cy1 = cellOf(b.y1, oy_, cell_, ny_);
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kBigBoxCells)
        return false;
    for (int64_t y = cy0; y <= cy1; ++y)
        for (int64_t x = cx0; x <= cx1; ++x)
            visit(size_t(y * nx_ + x));
    return true;
}

void BoxGrid::build(const std::vector<Box64>& boxes)
{
    boxes_ = &boxes;
    seen_.assign(boxes.size(), 0);
    stamp_ = 0;
    index(boxes);
}

// The cells and their entries; queries need boxes_ and seen_ besides, which clustering does not.
template <class Boxes>
void BoxGrid::index(const Boxes& boxes)
{
    start_.clear();
    items_.clear();
    big_.clear();
    nx_ = ny_ = 0;
    if (boxes.empty())
        return;
    layout(boxes);
    // Two passes: count the entries of each cell, then fill them in.
    start_.assign(size_t(nx_ * ny_ + 1), 0);
    for (size_t i = 0; i < boxes.size(); ++i)
        if (!eachCell(boxes[i], [this](size_t c) { ++start_[c + 1]; }))
            big_.push_back(uint32_t(i));
    for (size_t c = 1; c < start_.size(); ++c)
        start_[c] += start_[c - 1];
    items_.resize(start_.back());
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < boxes.size(); ++i)
        eachCell(boxes[i], [&](size_t c) { items_[fill[c]++] = uint32_t(i); });
}

void BoxGrid::query(const Box64& q, std::vector<int>& out)
{
    out.clear();
    if (!boxes_ || boxes_->empty())
        return;
    const std::vector<Box64>& boxes = *boxes_;
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    auto visit = [&](uint32_t i) {
        if (seen_[i] != stamp_ && boxes[i].overlaps(q)) {
            seen_[i] = stamp_;
            out.push_back(int(i));
        }
    };
    int64_t rx0 = (q.x0 - ox_) / cell_, rx1 = (q.x1 - ox_) / cell_;
    int64_t ry0 = (q.y0 - oy_) / cell_, ry1 = (q.y1 - oy_) / cell_;
    if (q.x1 >= ox_ && q.y1 >= oy_ && rx0 < nx_ && ry0 < ny_) {
        int64_t cx0 = std::max<int64_t>(0, rx0), cx1 = std::min(nx_ - 1, rx1);
        int64_t cy0 = std::max<int64_t>(0, ry0), cy1 = std::min(ny_ - 1, ry1);
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kBruteQueryCells) {
            for (uint32_t i = 0; i < boxes.size(); ++i)
                visit(i);
            return;
        }
        for (int64_t y = cy0; y <= cy1; ++y)
            for (int64_t x = cx0; x <= cx1; ++x) {
                size_t c = size_t(y * nx_ + x);
                for (uint32_t k = start_[c]; k < start_[c + 1]; ++k)
                    visit(items_[k]);
            }
    }
    for (uint32_t i : big_)
        visit(i);
}

namespace {

// Union-find over the boxes while they are grouped; tested[j] is the last box tried against j.
template <class Boxes>
struct Clusterer {
    const Boxes& boxes;
    const std::function<bool(int, int)>& meets;
    std::vector<int> parent;
    std::vector<int> tested;

    void scan(int i, const uint32_t* entries, uint32_t* next, uint32_t count, bool laterOnly);
};

// Joins box i with the boxes of one entry list (a cell's, or the big boxes') that it overlaps and
// meets. Runs of entries already in one group are jumped over through next (next[k]: the first
// entry after k that may be in another group; groups only grow, so a run stays one group), so
// that many coincident boxes cost a few steps each instead of one per pair.
template <class Boxes>
void Clusterer<Boxes>::scan(int i, const uint32_t* entries, uint32_t* next, uint32_t count, bool laterOnly)
{
    const Box64& box = boxes[size_t(i)];
    for (uint32_t k = 0; k < count;) {
        int rootK = findRoot(parent, int(entries[k]));
        uint32_t end = next[k];
        while (end < count && findRoot(parent, int(entries[end])) == rootK)
            end = next[end];
        next[k] = end;
        for (uint32_t m = k; m < end && rootK != findRoot(parent, i); ++m) {
            int j = int(entries[m]);
            if (j == i || (laterOnly && j < i) || tested[size_t(j)] == i || !boxes[size_t(j)].overlaps(box))
                continue;
            tested[size_t(j)] = i;
            if (!meets || meets(std::min(i, j), std::max(i, j))) {
                int a = findRoot(parent, i), b = findRoot(parent, j);
                parent[size_t(std::max(a, b))] = std::min(a, b);
            }
        }
        k = end;
    }
}

} // namespace

template <class Boxes>
Groups clusterBoxes(const Boxes& boxes, const std::function<bool(int, int)>& meets)
{
    Clusterer<Boxes> c{boxes, meets, std::vector<int>(boxes.size()), std::vector<int>(boxes.size(), -1)};
    std::vector<int>& parent = c.parent;
    for (size_t i = 0; i < boxes.size(); ++i)
        parent[i] = int(i);
    BoxGrid grid;
    grid.index(boxes);
    // Every pair of boxes is tried once: two small ones when the lower index meets the other in a
    // cell they share, a small and a big one from the small one, two big ones from the lower index.
    std::vector<uint32_t> cellNext(grid.items_.size()), bigNext(grid.big_.size());
    for (size_t cell = 0; cell + 1 < grid.start_.size(); ++cell)
        for (uint32_t k = grid.start_[cell]; k < grid.start_[cell + 1]; ++k)
            cellNext[k] = k + 1 - grid.start_[cell];
    for (size_t k = 0; k < bigNext.size(); ++k)
        bigNext[k] = uint32_t(k + 1);
    std::vector<char> big(boxes.size(), 0);
    for (uint32_t b : grid.big_)
        big[b] = 1;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!big[i])
            grid.eachCell(boxes[i], [&](size_t cell) {
                uint32_t first = grid.start_[cell];
                c.scan(int(i), grid.items_.data() + first, cellNext.data() + first, grid.start_[cell + 1] - first, true);
            });
        c.scan(int(i), grid.big_.data(), bigNext.data(), uint32_t(grid.big_.size()), big[i] != 0);
    }
    // Number the groups by their roots, then lay the members out group by group.
    std::vector<int> id(boxes.size(), -1);
    Groups groups;
    groups.start.push_back(0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        int root = findRoot(parent, int(i));
        if (id[size_t(root)] < 0) {
            id[size_t(root)] = int(groups.start.size()) - 1;
            groups.start.push_back(0);
        }
        id[i] = id[size_t(root)];
        ++groups.start[size_t(id[i]) + 1];
    }
    for (size_t g = 1; g < groups.start.size(); ++g)
        groups.start[g] += groups.start[g - 1];
    groups.order.resize(boxes.size());
    std::vector<int> fill(groups.start.begin(), groups.start.end() - 1);
    for (size_t i = 0; i < boxes.size(); ++i)
        groups.order[size_t(fill[size_t(id[i])]++)] = int(i);
    return groups;
}

template Groups clusterBoxes(const std::vector<Box64>&, const std::function<bool(int, int)>&);
template Groups clusterBoxes(const BoxesOf<std::vector<Shape>>&, const std::function<bool(int, int)>&);
template Groups clusterBoxes(const BoxesOf<ShapeBlocks>&, const std::function<bool(int, int)>&);

namespace {

// std::llround without the library call: half away from zero, exact for any |x| below 2^53 (the
// truncation and the difference to it are exact there), which every chord point is.
int64_t roundHalfAway(double x)
{
    const auto i = int64_t(x);
    const double f = x - double(i);
    return i + int64_t(f >= 0.5) - int64_t(f <= -0.5);
}

} // namespace

// Rounded about the centre, so that rounding is the same on both sides of it: a circle's chord
// points come out exactly symmetric, and the mirrored points below are the ones a sine and a
// cosine would give.
void ArcRecipe::innerPoints(std::vector<CPt>& out) const
{
    out.clear();
    if (n < 2)
        return;
    out.resize(size_t(n - 1));
    const int64_t ox = centre.x, oy = centre.y;
    auto point = [&](int32_t k) {
        double a = a0 + k * step;
        return CPt(ox + roundHalfAway(r * std::cos(a)), oy + roundHalfAway(r * std::sin(a)));
    };
    // Half a circle from one end of its horizontal diameter to the other is symmetric about the
    // vertical through the centre: chord point n - k is chord point k mirrored.
    const bool halfCircle = s.Y == oy && e.Y == oy && s.X - ox == -(e.X - ox) && s.X != ox;
    const int32_t computed = halfCircle ? n / 2 : n - 1;
    for (int32_t k = 1; k <= computed; ++k)
        out[size_t(k - 1)] = point(k);
    for (int32_t k = computed + 1; k < n; ++k) {
        const CPt& m = out[size_t(n - k - 1)];
        out[size_t(k - 1)] = CPt(2 * ox - m.X, m.Y);
    }
}

int32_t ArcBook::add(ArcRecipe recipe, const CPt* inner)
{
    recipe.first = uint32_t(points_.size());
    if (recipe.n > 1)
        points_.insert(points_.end(), inner, inner + (recipe.n - 1));
    arcs_.push_back(recipe);
    return int32_t(arcs_.size() - 1);
}

// The boxes are copied side by side even when they are only scanned: read from the recipes, every
// look-up would touch one scattered recipe per arc.
void ArcIndex::reset(const std::vector<int32_t>& ids)
{
    ids_ = &ids;
    boxes_.clear();
    for (int32_t id : ids)
        boxes_.push_back(book_.at(id).box);
    if (ids.size() > kLinearArcs)
        grid_.build(boxes_);
}

void ArcIndex::near(CPt p, std::vector<int>& out)
{
    out.clear();
    const std::vector<int32_t>& ids = *ids_;
    if (ids.size() <= kLinearArcs) {
        for (size_t i = 0; i < boxes_.size(); ++i) {
            const Box64& b = boxes_[i];
            if (b.x0 <= p.X && p.X <= b.x1 && b.y0 <= p.Y && p.Y <= b.y1)
                out.push_back(ids[i]);
        }
        return;
    }
    grid_.query({p.X, p.Y, p.X, p.Y}, gridHits_);
    for (int i : gridHits_)
        out.push_back(ids[size_t(i)]);
}

void ArcIndex::find(CPt p, ArcTags& out)
{
    out.count = 0;
    auto tag = [&](int id, int k) {
        if (out.count < 4)
            out.tag[out.count++] = {id, k};
    };
    near(p, found_);
    for (int id : found_) {
        const ArcRecipe& a = book_.at(id);
        if (p == a.s)
            tag(id, 0);
        if (p == a.e)
            tag(id, a.n);
        double dx = double(p.X) - a.cx, dy = double(p.Y) - a.cy;
        if (std::fabs(length(dx, dy) - a.r) > 1.5 || a.n < 2)
            continue;
        double u = withinOneTurn((std::atan2(dy, dx) - a.a0) * (a.step < 0 ? -1.0 : 1.0));
        // The nearest chord index first; rounding of the angle can put p one index off.
        int64_t k = std::llround(u / std::fabs(a.step));
        for (int64_t kk : {k, k - 1, k + 1})
            if (kk >= 1 && kk <= a.n - 1 && point(a, int32_t(kk)) == p) {
                tag(id, int(kk));
                break;
            }
    }
}

} // namespace kpe
