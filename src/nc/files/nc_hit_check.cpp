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
#include "nc/data/nc_data.h"
#include "nc/data/nc_points.h"

namespace {

constexpr int kDrillErrorPanel = 5;

struct Candidate {
    NcElement* element;
    NcPoint* point;
    int32_t x, y, size;
    bool drillPath;
    bool gone = false;
};

bool isDrillPath(const NcElement* e) { return e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill; }

int64_t cellKey(int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xffffffff); }

void removePoint(Workspace* w, Candidate& c)
{
    NcPoint* before = nullptr;
    for (NcPoint* p = static_cast<NcPoint*>(c.element->points->head); p && p != c.point; p = p->next)
        before = p;
    NcPoint* after = c.point->next;
    Nc_UnlinkPointRaw(c.element->points, c.point, before, after);
    if (!w || !Nc_RecordPointRemoved(w, c.element->points, c.point, before, after))
        Nc_FreePoint(c.point);
    c.gone = true;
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
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            points.push_back({e, p, p->x, p->y, size, isDrillPath(e)});
    }
    if (std::none_of(points.begin(), points.end(), [](const Candidate& c) { return c.drillPath; }))
        return result;
    if (w)
        Err_SetPanelKind(w, kDrillErrorPanel);
    // Pairs farther apart than the largest sizes and the clearance never meet: a grid of that
    // cell finds the candidates of a hit in its own and the eight cells around it.
    const int64_t cell = int64_t {maxSize} + std::max<int32_t>(check.clearance, 0) + 2;
    std::unordered_map<int64_t, std::vector<size_t>> grid;
    for (size_t k = 0; k < points.size(); ++k)
        grid[cellKey(points[k].x / cell, points[k].y / cell)].push_back(k);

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

    for (size_t i = 0; i < points.size(); ++i) {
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
                for (size_t j : it->second) {
                    if (j == i || points[j].gone)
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
                            removePoint(w, p);
                            ++result.deleted;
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
                            removePoint(w, q);
                            ++result.deleted;
                        } else if (!q.drillPath) {
                            done = true;
                            break;
                        }
                    } else if (q.size > p.size && check.coincident) {
                        const bool fix = check.deleteSmaller != 0;
                        record(p, q, fix);
                        if (fix) {
                            removePoint(w, p);
                            ++result.deleted;
                            done = true;
                            break;
                        }
                    }
                }
            }
    }
    return result;
}
