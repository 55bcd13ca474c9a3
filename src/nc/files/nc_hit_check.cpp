// The drill hit check: every hit of a drill path against the points of the layer's drill
// elements around it.
#include "nc/files/nc_hit_check.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/app_workspace.h"
#include "model/drc_data.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "platform/os/os_signal.h"

namespace {

constexpr int kDrillErrorPanel = 5;

// A hit of the check. prev and next link the element's hits that are still in its list (indexes
// into the candidates, -1 at the ends), so a removal finds its predecessor at once instead of
// walking the list from its head.
struct Candidate {
    NcElement* element;
    NcPoint* point;
    int32_t x, y, size;
    bool drillPath;
    bool gone = false;
    int64_t prev = -1, next = -1;
};

// One grid cell: its candidates in index order. Removed ones are skipped from the front and,
// once they are half of the cell, dropped, so a pile of hits at one place is not walked again
// for every hit of it.
struct Cell {
    std::vector<size_t> members;
    size_t start = 0;
    size_t gone = 0;
};

bool isDrillPath(const NcElement* e) { return e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill; }

int64_t cellKey(int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xffffffff); }

void removePoint(Workspace* w, std::vector<Candidate>& all, size_t k)
{
    Candidate& c = all[k];
    NcPoint* before = c.prev >= 0 ? all[static_cast<size_t>(c.prev)].point : nullptr;
    NcPoint* after = c.point->next;
    Nc_UnlinkPointRaw(c.element->points, c.point, before, after);
    if (!w || !Nc_RecordPointRemoved(w, c.element->points, c.point, before, after))
        Nc_FreePoint(c.point);
    if (c.prev >= 0)
        all[static_cast<size_t>(c.prev)].next = c.next;
    if (c.next >= 0)
        all[static_cast<size_t>(c.next)].prev = c.prev;
    c.gone = true;
}

// The cell's live members from its first live one; drops removed ones once they are half.
const size_t* liveMembers(Cell& cell, const std::vector<Candidate>& all, size_t* count)
{
    if (cell.gone * 2 > cell.members.size()) {
        std::erase_if(cell.members, [&](size_t j) { return all[j].gone; });
        cell.start = 0;
        cell.gone = 0;
    }
    while (cell.start < cell.members.size() && all[cell.members[cell.start]].gone)
        ++cell.start;
    *count = cell.members.size() - cell.start;
    return cell.members.data() + cell.start;
}

} // namespace

NcHitResult NcHit_Check(Workspace* w, Layer* layer, const NcHitCheck& check)
{
    NcHitResult result;
    if (!layer || !layer->ncElements)
        return result;
    const bool panel = w && Nc_IsPanelNcMode(w);
    std::vector<Candidate> points;
    int32_t maxSize = 0;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        if ((e->panel != 0) != panel || !Nc_IsDrillType(e->type))
            continue;
        const int32_t size = Nc_GetElementToolSize(layer, e);
        maxSize = std::max(maxSize, size);
        int64_t previous = -1;
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
            const int64_t k = static_cast<int64_t>(points.size());
            points.push_back({e, p, p->x, p->y, size, isDrillPath(e)});
            points.back().prev = previous;
            if (previous >= 0)
                points[static_cast<size_t>(previous)].next = k;
            previous = k;
        }
    }
    if (std::none_of(points.begin(), points.end(), [](const Candidate& c) { return c.drillPath; }))
        return result;
    if (w)
        Err_SetPanelKind(w, kDrillErrorPanel);
    // Pairs farther apart than the largest sizes and the clearance never meet: a grid of that
    // cell finds the candidates of a hit in its own and the eight cells around it. Without the
    // overlap and clearance checks only hits at one place (1 unit apart at most) are findings,
    // and a cell of 2 units keeps every cell as small as the places in it.
    const bool apartMatters = check.overlapped || check.clearance > 0;
    const int64_t cell = apartMatters ? int64_t {maxSize} + std::max<int32_t>(check.clearance, 0) + 2 : 2;
    std::unordered_map<int64_t, Cell> grid;
    for (size_t k = 0; k < points.size(); ++k)
        grid[cellKey(points[k].x / cell, points[k].y / cell)].members.push_back(k);
    auto remove = [&](size_t k) {
        removePoint(w, points, k);
        ++grid[cellKey(points[k].x / cell, points[k].y / cell)].gone;
        ++result.deleted;
    };

    auto record = [&](const Candidate& p, const Candidate& q, bool fixed) {
        NcHitError err {};
        const int32_t half = std::max(p.size, q.size) / 2;
        if (!q.drillPath) {
            err.box[0] = p.x - half, err.box[1] = p.y - half, err.box[2] = p.x + half, err.box[3] = p.y + half;
        } else {
            err.box[0] = std::min(p.x - p.size / 2, q.x - q.size / 2);
            err.box[1] = std::min(p.y - p.size / 2, q.y - q.size / 2);
            err.box[2] = std::max(p.x + p.size / 2, q.x + q.size / 2);
            err.box[3] = std::max(p.y + p.size / 2, q.y + q.size / 2);
        }
        err.tool = p.element->tool;
        err.kind = p.element->type == kNcPlatedDrill ? 6 : 7;
        err.fixed = fixed ? 1 : 0;
        result.errors.push_back(err);
        if (w) {
            // The box as xmin, ymax, xmax, ymin; a hit the check removed is fixed, with the
            // tool to put it back.
            Err_AddResult(w, Err_OnLayer(layer), 0, err.fixed ? kErrFixDone : kErrFixPossible, 0, err.box[0],
                          err.box[3], err.box[2], err.box[1], 0, err.kind, err.tool);
        }
    };

    // A pair of drill-path hits is one finding: once a hit's comparisons ran to their end, a later
    // hit does not record the pair again.
    std::vector<bool> compared(points.size(), false);
    for (size_t i = 0; i < points.size(); ++i) {
        // A stop signal ends the check as Cancel would: the hits not yet checked stay as they are.
        if ((i & 4095) == 0 && Os_StopSignal())
            break;
        Candidate& p = points[i];
        if (!p.drillPath || p.gone)
            continue;
        bool done = false;
        const int64_t gx = p.x / cell, gy = p.y / cell;
        for (int64_t dx = -1; dx <= 1 && !done; ++dx)
            for (int64_t dy = -1; dy <= 1 && !done; ++dy) {
                auto it = grid.find(cellKey(gx + dx, gy + dy));
                if (it == grid.end())
                    continue;
                size_t count = 0;
                const size_t* members = liveMembers(it->second, points, &count);
                for (size_t m = 0; m < count; ++m) {
                    const size_t j = members[m];
                    if (j == i || points[j].gone || (j < i && compared[j]))
                        continue;
                    Candidate& q = points[j];
                    const double d = std::hypot(double(p.x) - q.x, double(p.y) - q.y);
                    if (d > 1) {
                        const int64_t f = (int64_t {p.size} + 1) / 2 + (int64_t {q.size} + 1) / 2;
                        if (d <= double(f + check.clearance) && (d > double(f) || check.overlapped))
                            record(p, q, false);
                        continue;
                    }
                    if (p.size == q.size && check.redundant) {
                        const bool fix = check.deleteRedundant != 0;
                        record(p, q, fix);
                        if (fix) {
                            remove(i);
                            done = true;
                            break;
                        }
                        if (!q.drillPath) {
                            done = true;
                            break;
                        }
                    } else if (q.size < p.size && check.coincident) {
                        const bool fix = q.drillPath && check.deleteSmaller;
                        record(p, q, fix);
                        if (fix) {
                            remove(j);
                        } else if (!q.drillPath) {
                            done = true;
                            break;
                        }
                    } else if (q.size > p.size && check.coincident) {
                        const bool fix = check.deleteSmaller != 0;
                        record(p, q, fix);
                        if (fix) {
                            remove(i);
                            done = true;
                            break;
                        }
                    }
                }
            }
        compared[i] = !done;
    }
    return result;
}
