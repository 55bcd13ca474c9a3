// The candidate index of one check.
#include "drc/drc_index.h"

#include <algorithm>
#include <cmath>

#include "model/geom_box.h"
#include "model/sel_item.h"

namespace {

// Files boxes in a uniform grid so that candidates near a box can be found by cell. Entries are
// collected with add, and build then sizes the grid to them; later additions are not in the cells
// until build runs again.
constexpr int kMaxSide = 2048;       // cells per axis at most
constexpr int64_t kBigCells = 256;   // an object over more cells than this is kept apart

} // namespace

void DrcIndex::add(SelItem* item, const DrcShape& shape, Box filed)
{
    entries_.push_back(Entry{item, shape, filed, 0});
}

void DrcIndex::clear()
{
    // The index owns the items it was given and releases them here.
    for (Entry& e : entries_)
        SelList_ReleaseItem(e.item);
    entries_.clear();
    cells_.clear();
    big_.clear();
    nx_ = ny_ = 0;
}

bool DrcIndex::meets(int32_t i, const Box& q) const
{
    return Geom_BoxesOverlap(entries_[static_cast<size_t>(i)].filed, q) != 0;
}

// Needs a grid of at least one cell. Parts outside the bounds fall to the edge cells: with xmin 0,
// width 100 and 10 columns, 250 to 1200 gives columns 2 to 9.
void DrcIndex::cellRange(const Box& b, int* c0, int* r0, int* c1, int* r1) const
{
    auto col = [&](int32_t x) {
        const int64_t c = (int64_t{x} - bounds_.xmin) / cellW_;
        return static_cast<int>(std::clamp<int64_t>(c, 0, nx_ - 1));
    };
    auto row = [&](int32_t y) {
        const int64_t r = (int64_t{y} - bounds_.ymin) / cellH_;
        return static_cast<int>(std::clamp<int64_t>(r, 0, ny_ - 1));
    };
    *c0 = col(b.xmin);
    *c1 = col(b.xmax);
    *r0 = row(b.ymin);
    *r1 = row(b.ymax);
}

void DrcIndex::build()
{
    cells_.clear();
    big_.clear();
    if (entries_.empty())
        return;
    bounds_ = entries_[0].filed;
    double sumW = 0, sumH = 0;
    for (const Entry& e : entries_) {
        Geom_BoxUnion(&bounds_, &e.filed);
        sumW += double(e.filed.xmax) - e.filed.xmin;
        sumH += double(e.filed.ymax) - e.filed.ymin;
    }
    const double n = double(entries_.size());
    const double spanW = double(bounds_.xmax) - bounds_.xmin + 1;
    const double spanH = double(bounds_.ymax) - bounds_.ymin + 1;
    // Cells about twice a typical object, and not many more cells than objects.
    const double fair = std::sqrt(spanW * spanH / n);
    // For 100 objects averaging 10 wide over a 1000 by 1000 span, twice the mean is 20 and fair is
    // 100, giving 10 columns.
    const double w = std::max({2 * sumW / n, fair, spanW / kMaxSide, 1.0});
    const double h = std::max({2 * sumH / n, fair, spanH / kMaxSide, 1.0});
    nx_ = static_cast<int>(std::min<double>(kMaxSide, std::ceil(spanW / w)));
    ny_ = static_cast<int>(std::min<double>(kMaxSide, std::ceil(spanH / h)));
    nx_ = std::max(nx_, 1);
    ny_ = std::max(ny_, 1);
    // Rounded up so that the columns together cover the whole span.
    cellW_ = static_cast<int64_t>(std::ceil(spanW / nx_));
    cellH_ = static_cast<int64_t>(std::ceil(spanH / ny_));
    cells_.assign(static_cast<size_t>(nx_) * ny_, {});
    for (size_t i = 0; i < entries_.size(); ++i) {
        int c0, r0, c1, r1;
        cellRange(entries_[i].filed, &c0, &r0, &c1, &r1);
        // 16 by 16 cells still go into the grid; 17 by 16 go to big_.
        if (int64_t{c1 - c0 + 1} * (r1 - r0 + 1) > kBigCells) {
            big_.push_back(static_cast<int32_t>(i));
            continue;
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                cells_[static_cast<size_t>(r) * nx_ + c].push_back(static_cast<int32_t>(i));
    }
}
