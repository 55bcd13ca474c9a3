// The chamfer and fillet commands of the NC editor (Edit > Change > Mill Path): the corners of
// mill paths are picked in their nominal lists, one by a point or all inside a window (group
// mode), and treated with the settings the CAM editor's commands share.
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
#include "nctools/nc_vertex_edit.h"
#include "optimize/d2f.h"
#include "optimize/line_corner.h"

namespace {

constexpr int kMsg = 795;
constexpr int64_t kPickRange = 127000;
constexpr uint8_t kGroupMode = 0x80;

struct NcPick {
    Layer* layer = nullptr;
    NcElement* path = nullptr;
    NcPoint* point = nullptr;
};

struct NcWindow {
    LineCornerPicking picking;
    std::vector<NcPick> picks;
};

bool inEditor(Workspace* w, const NcElement* e)
{
    const NcState* s = Nc_State(w);
    return e->type == kNcMillPath && e->points && (e->panel != 0) == (s && s->enteredFromPanel);
}

template <class Visit>
void eachPoint(Workspace* w, Visit visit)
{
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        for (NcElement* e = l->ncElements ? Nc_FirstElement(l->ncElements) : nullptr; e; e = e->next)
            if (inEditor(w, e))
                for (NcPoint* p = static_cast<NcPoint*>(e->points->head); p; p = p->next)
                    visit(NcPick{l, e, p});
}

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

void pickAt(Workspace* w, int32_t x, int32_t y, bool chamfer)
{
    NcPick best;
    double bestDistance = 0;
    eachPoint(w, [&](const NcPick& q) {
        const double d = std::hypot(double(q.point->x) - x, double(q.point->y) - y);
        if (d <= kPickRange && (!best.point || d < bestDistance)) {
            best = q;
            bestDistance = d;
        }
    });
    if (best.point)
        act(w, {best}, chamfer, false);
}

void pickWindow(Workspace* w, NcWindow& p, GeomPoint a, GeomPoint b)
{
    const int32_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    eachPoint(w, [&](const NcPick& q) {
        if (q.point->x < x0 || q.point->x > x1 || q.point->y < y0 || q.point->y > y1)
            return;
        if (std::none_of(p.picks.begin(), p.picks.end(), [&](const NcPick& o) { return o.point == q.point; }))
            p.picks.push_back(q);
    });
}

} // namespace

void LineCorner_NcCommand(Workspace* w, int32_t x, int32_t y, int32_t event, bool chamfer)
{
    D2fWsState* s = D2f_State(w);
    if (!w || !w->command || !s)
        return;
    NcWindow& p = D2f_Record<NcWindow>(s->ncCornerPick);
    const bool group = w->view && (w->view->cursorMode & kGroupMode);
    GeomPoint a{}, b{};
    switch (LineCorner_Step(p.picking, x, y, event, group, !p.picks.empty(), &a, &b)) {
    case kLineCornerNothing:
        if (event == kCmdEventStart) {
            w->command->done = 0;
            p.picks.clear();
            LineCorner_BuildToolBar(w, chamfer);
            NcEd_EnterNominalView(w, Msg_GetText(kMsg, chamfer ? 3 : 4));
        }
        break;
    case kLineCornerTreatAt: pickAt(w, x, y, chamfer); break;
    case kLineCornerWindow: pickWindow(w, p, a, b); break;
    case kLineCornerAct:
        act(w, p.picks, chamfer, true);
        p.picks.clear();
        break;
    case kLineCornerEnd:
        w->command->done = 1;
        p = NcWindow{};
        Edit_Services().restoreToolBar(w);
        NcEd_LeaveNominalView(w);
        break;
    }
    if (!w->command->done)
        Edit_Services().showPrompt(w, Msg_GetText(kMsg, chamfer ? 1 : 2));
}
