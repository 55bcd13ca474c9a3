// Gbr_NestParents: boxes are entered from the largest down, so every box entered is a later one
// than the one asked about; a cell's list then runs from larger to smaller indexes and the last
// overlapping entry is the cell's first later box. Boxes that would span many cells (a pour over a
// whole panel) are kept apart in one list, looked at for every box.
#include "gerber/internal/gbr_write_nesting.h"

#include <algorithm>
#include <cstdint>

#include "gerber/internal/gbr_box_cells.h"
#include "model/geom_box.h"

namespace {

// The first later box that overlaps b, among the boxes entered so far: the smallest index, or -1.
// Each list holds indexes in falling order, so its last one that overlaps is its smallest.
int firstOverlapping(const GbrBoxCells& cells, const Box& b, const std::vector<Box>& boxes)
{
    int best = -1;
    cells.lists(b, [&](const std::vector<uint32_t>& list) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const auto index = static_cast<int>(*it);
            if (best >= 0 && index >= best)
                break;
            if (Geom_BoxesOverlap(boxes[*it], b)) {
                best = index;
                break;
            }
        }
        return false;
    });
    return best;
}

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
                if (Geom_BoxesOverlap(boxesByArea[i], boxesByArea[j]))
                    parents[i] = static_cast<int>(j);
        return parents;
    }
    Box extent = boxesByArea.front();
    for (const Box& b : boxesByArea)
        extent = {std::min(extent.xmin, b.xmin), std::max(extent.ymax, b.ymax), std::max(extent.xmax, b.xmax),
                  std::min(extent.ymin, b.ymin)};
    GbrBoxCells cells(extent, boxesByArea.size());
    for (int i = static_cast<int>(boxesByArea.size()) - 1; i >= 0; --i) {
        const Box& b = boxesByArea[static_cast<size_t>(i)];
        parents[static_cast<size_t>(i)] = firstOverlapping(cells, b, boxesByArea);
        cells.add(static_cast<uint32_t>(i), b);
    }
    return parents;
}
