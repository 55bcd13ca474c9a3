// Gbr_NestParents: boxes are entered from the largest down, so every box entered is a later one
// than the one asked about; a cell's list then runs from larger to smaller indexes and the last
// overlapping entry is the cell's first later box. Boxes that would span many cells (a pour over a
// whole panel) are kept apart in one list, looked at for every box.
#include "gerber/internal/gbr_write_nesting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kMaxCellsPerSide = 1024;
constexpr int64_t kMaxCellsPerBox = 64;

bool overlap(const Box& a, const Box& b)
{
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

class NestGrid {
public:
    explicit NestGrid(const std::vector<Box>& boxes)
    {
        Box extent = boxes.front();
        for (const Box& b : boxes)
            extent = {std::min(extent.xmin, b.xmin), std::max(extent.ymax, b.ymax), std::max(extent.xmax, b.xmax),
                      std::min(extent.ymin, b.ymin)};
        left_ = extent.xmin;
        bottom_ = extent.ymin;
        side_ = std::clamp<int64_t>(static_cast<int64_t>(std::sqrt(static_cast<double>(boxes.size()))), 1,
                                    kMaxCellsPerSide);
        const int64_t width = int64_t{extent.xmax} - extent.xmin + 1;
        const int64_t height = int64_t{extent.ymax} - extent.ymin + 1;
        cellWidth_ = std::max<int64_t>(1, (width + side_ - 1) / side_);
        cellHeight_ = std::max<int64_t>(1, (height + side_ - 1) / side_);
        cells_.resize(static_cast<size_t>(side_ * side_));
    }

    // The first later box that overlaps b: the smallest index entered so far; -1 when none.
    int firstOverlapping(const Box& b, const std::vector<Box>& boxes) const
    {
        int best = lastOverlapping(wide_, b, boxes, -1);
        const Span s = span(b);
        for (int64_t y = s.y0; y <= s.y1; ++y)
            for (int64_t x = s.x0; x <= s.x1; ++x)
                best = lastOverlapping(cells_[static_cast<size_t>(y * side_ + x)], b, boxes, best);
        return best;
    }

    void enter(int index, const Box& b)
    {
        const Span s = span(b);
        if ((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kMaxCellsPerBox) {
            wide_.push_back(index);
            return;
        }
        for (int64_t y = s.y0; y <= s.y1; ++y)
            for (int64_t x = s.x0; x <= s.x1; ++x)
                cells_[static_cast<size_t>(y * side_ + x)].push_back(index);
    }

private:
    struct Span {
        int64_t x0, x1, y0, y1;
    };
    Span span(const Box& b) const
    {
        auto cell = [](int64_t v, int64_t origin, int64_t size) { return (v - origin) / size; };
        return {cell(b.xmin, left_, cellWidth_), cell(b.xmax, left_, cellWidth_), cell(b.ymin, bottom_, cellHeight_),
                cell(b.ymax, bottom_, cellHeight_)};
    }
    // The list holds indexes in falling order: the last one that overlaps is its smallest.
    static int lastOverlapping(const std::vector<int>& list, const Box& b, const std::vector<Box>& boxes, int best)
    {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (best >= 0 && *it >= best)
                break;
            if (overlap(boxes[static_cast<size_t>(*it)], b))
                return *it;
        }
        return best;
    }

    int64_t left_ = 0, bottom_ = 0, side_ = 1, cellWidth_ = 1, cellHeight_ = 1;
    std::vector<std::vector<int>> cells_;
    std::vector<int> wide_;
};

} // namespace

std::vector<int> Gbr_NestParents(const std::vector<Box>& boxesByArea)
{
    std::vector<int> parents(boxesByArea.size(), -1);
    if (boxesByArea.empty())
        return parents;
    // A box turned inside out lies in no cell: such a set is compared box by box.
    const bool regular = std::all_of(boxesByArea.begin(), boxesByArea.end(),
                                     [](const Box& b) { return b.xmin <= b.xmax && b.ymin <= b.ymax; });
    if (!regular) {
        for (size_t i = 0; i < boxesByArea.size(); ++i)
            for (size_t j = i + 1; j < boxesByArea.size() && parents[i] < 0; ++j)
                if (overlap(boxesByArea[i], boxesByArea[j]))
                    parents[i] = static_cast<int>(j);
        return parents;
    }
    NestGrid grid(boxesByArea);
    for (int i = static_cast<int>(boxesByArea.size()) - 1; i >= 0; --i) {
        parents[static_cast<size_t>(i)] = grid.firstOverlapping(boxesByArea[static_cast<size_t>(i)], boxesByArea);
        grid.enter(i, boxesByArea[static_cast<size_t>(i)]);
    }
    return parents;
}
