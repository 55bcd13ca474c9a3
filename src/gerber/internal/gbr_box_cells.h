#pragma once
// Boxes filed by the cells of a square grid over an extent, about one cell a box and at most 1024
// a side, so that a layer of thousands of polygons is not searched whole for each one. A box that
// would span more than 64 cells (a pour over a whole panel) is kept in a list of wide boxes looked
// at for every question. Cells are clamped to the grid, so a box beyond the extent is filed at its
// edge.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

class GbrBoxCells {
public:
    GbrBoxCells(Box extent, size_t boxes)
        : left_(extent.xmin), bottom_(extent.ymin),
          side_(std::clamp<int64_t>(static_cast<int64_t>(std::sqrt(static_cast<double>(boxes))), 1, 1024))
    {
        cellWidth_ = std::max<int64_t>(1, (int64_t{extent.xmax} - extent.xmin + side_) / side_);
        cellHeight_ = std::max<int64_t>(1, (int64_t{extent.ymax} - extent.ymin + side_) / side_);
        cells_.resize(static_cast<size_t>(side_ * side_));
    }

    void add(uint32_t index, Box b)
    {
        const int64_t x0 = column(b.xmin), x1 = column(b.xmax), y0 = row(b.ymin), y1 = row(b.ymax);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64) {
            wide_.push_back(index);
            return;
        }
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                cells_[static_cast<size_t>(y * side_ + x)].push_back(index);
    }

    // The wide boxes, then the boxes filed in the point's cell, each once: every box that holds
    // the point among them.
    template <class Visit>
    void at(int32_t x, int32_t y, Visit visit) const
    {
        for (uint32_t i : wide_)
            visit(i);
        for (uint32_t i : cells_[static_cast<size_t>(row(y) * side_ + column(x))])
            visit(i);
    }

    // The list of wide boxes, then the list of each cell the box meets, each list in the order its
    // boxes were added, until `take` answers true for one; true then. Every box that meets the
    // given one is in one of them at least.
    template <class Take>
    bool lists(Box b, Take take) const
    {
        if (take(wide_))
            return true;
        for (int64_t y = row(b.ymin); y <= row(b.ymax); ++y)
            for (int64_t x = column(b.xmin); x <= column(b.xmax); ++x)
                if (take(cells_[static_cast<size_t>(y * side_ + x)]))
                    return true;
        return false;
    }

    // True when visit answers true for one of the boxes of those lists (a box may be visited more
    // than once).
    template <class Visit>
    bool any(Box b, Visit visit) const
    {
        return lists(b, [&](const std::vector<uint32_t>& list) {
            return std::any_of(list.begin(), list.end(), [&](uint32_t i) { return visit(i); });
        });
    }

private:
    int64_t column(int32_t x) const { return std::clamp<int64_t>((int64_t{x} - left_) / cellWidth_, 0, side_ - 1); }
    int64_t row(int32_t y) const { return std::clamp<int64_t>((int64_t{y} - bottom_) / cellHeight_, 0, side_ - 1); }

    int64_t left_, bottom_, side_;
    int64_t cellWidth_ = 1, cellHeight_ = 1;
    std::vector<std::vector<uint32_t>> cells_;
    std::vector<uint32_t> wide_;
};
