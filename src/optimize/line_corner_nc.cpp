// The chamfer and fillet commands of the NC editor (Edit > Change > Mill Path): the corners of
// mill paths are picked in their nominal lists as the CAM editor's commands pick line vertices,
// and treated with the settings those commands share.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/msg_catalog.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/workspace.h"
#include "ncdata/nc_corner.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "nctools/nc_path_edit.h"
#include "nctools/nc_vertex_edit.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "optimize/d2f.h"
#include "optimize/line_corner.h"

namespace {

struct NcPick {
    Layer* layer = nullptr;
    NcElement* path = nullptr;
    NcPoint* point = nullptr;
};

bool holds(const NcPick& q)
{
    for (const NcPoint* p = static_cast<const NcPoint*>(q.path->points->head); p; p = p->next)
        if (p == q.point)
            return true;
    return false;
}

void highlight(std::vector<NcPick>& picks, uint8_t on)
{
    for (NcPick& q : picks)
        q.point->flag = on;
}

// The set-back of the corner with the run's settings, -1 when it does not qualify; the previous
// point counts as treated too when it is highlighted.
int64_t setBack(Workspace* w, const NcPick& q, bool chamfer)
{
    const NcPoint *p = nullptr, *n = nullptr;
    bool closing = false;
    D2fWsState* s = D2f_State(w);
    if (!s || !NcCorner_Neighbours(q.path, q.point, &p, &n, &closing))
        return -1;
    return LineCorner_SetBack(p->x, p->y, q.point->x, q.point->y, n->x, n->y, p->flag != 0, chamfer, s->lineCorners);
}

// Treats the picks that qualify, as one journal step; the changed paths are regenerated.
void act(Workspace* w, std::vector<NcPick> picks, bool chamfer, bool window)
{
    D2fWsState* s = D2f_State(w);
    std::FILE* log = window ? LineCorner_OpenLog(w, chamfer) : nullptr;
    highlight(picks, 1);
    std::vector<std::pair<NcPick, int64_t>> qualified;
    for (const NcPick& q : picks)
        if (const int64_t d = setBack(w, q, chamfer); d >= 0)
            qualified.emplace_back(q, d);
    highlight(picks, 0);
    if (qualified.empty() && !window)
        LineCorner_NotQualified(w, chamfer);
    if (!qualified.empty() && s) {
        Undo_EndStep(w);
        for (auto& [q, d] : qualified) {
            if (!holds(q))
                continue;
            if (chamfer)
                NcCorner_Chamfer(w, q.layer->ncElements, q.path, q.point, d);
            else
                NcCorner_Fillet(w, q.layer->ncElements, q.path, q.point, d, s->lineCorners.filletRadius);
        }
        NcEd_RegenerateStale(w);
        App_Redraw(w);
    }
    // Nothing of the mill paths goes to the log.
    if (log) {
        std::fclose(log);
        std::remove(LineCorner_LogName(chamfer));
    }
}

// The mill path points of the selection (kind 46: layer, element, point).
void actOnSelection(Workspace* w, bool chamfer, bool window)
{
    std::vector<NcPick> picks;
    for (const SelItem* i = Sel_CurrentList(w) ? Sel_CurrentList(w)->first : nullptr; i; i = i->next) {
        const NcPick q{static_cast<Layer*>(i->data[0]), static_cast<NcElement*>(i->data[1]), static_cast<NcPoint*>(i->data[2])};
        if (i->kind == kSelNcPoint && q.layer && q.path && q.point && q.path->type == kNcMillPath && q.path->points &&
            holds(q))
            picks.push_back(q);
    }
    NcTools_DropSelection(w);
    act(w, picks, chamfer, window);
}

} // namespace

void LineCorner_NcCommand(Workspace* w, int32_t x, int32_t y, int32_t event, bool chamfer)
{
    LineCorner_Interact(w, x, y, event, true, chamfer, actOnSelection);
}
