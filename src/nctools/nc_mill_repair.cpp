// The repair of a mill error: the path the error's box names is cleaned for its tool, loses the
// tabs the tab check rejects, and is checked again into the working list; what the new check finds
// again stays beyond repair, the rest of the path's group counts as repaired.
#include <cstdlib>
#include <limits>

#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_check.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/nc_analysis.h"
#include "nctools/nc_mill_ana.h"

namespace {

constexpr int kMsg = 796;
constexpr int32_t kPickRange = 12700; // 1 mil
constexpr int32_t kNoPath = 715000000;
constexpr const char* kWarningKey = "NC_Mill_Analysis_Fix_Warning";

PickFilter* millPathFilter(Workspace* w, Layer* layer)
{
    PickFilter* f = Filt_New(w);
    if (f)
        NcTools_FilterMillPaths(w, f, layer);
    return f;
}

NcElement* millPathOf(const SelItem* item)
{
    auto* e = item && item->kind == kSelNcElement ? static_cast<NcElement*>(item->data[1]) : nullptr;
    return e && e->type == kNcMillPath ? e : nullptr;
}

// The least distance from p to a piece of the point list (arcs as arcs, tabs skipped).
int64_t distanceToPath(const SList* list, GeomPoint p)
{
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const NcPoint* a = list ? static_cast<const NcPoint*>(list->head) : nullptr; a; a = a->next) {
        const NcPoint* b = Nc_GetNextNonTabPoint(a);
        if (!b || a->kind == kNcTab)
            continue;
        GeomPoint s {}, e {}, c {}, at {};
        int64_t d;
        if (Nc_GetArcGeometry(a, &s, &e, &c))
            d = std::abs(int64_t {Geom_PointArcDistance(p, c, s, e, &at)});
        else
            d = Geom_PointSegmentDistance(p.x, p.y, a->x, a->y, b->x, b->y, 1, &at);
        best = std::min(best, d);
    }
    return best;
}

NcElement* nearestInBox(Workspace* w, PickFilter* f, const ErrBox& box, GeomPoint centre)
{
    Filt_ResetIterator(w, f);
    SelList* found = Pick_CollectInWindow(w, box.xmin, box.ymax, box.xmax, box.ymin, 1, f);
    NcElement* best = nullptr;
    int64_t bestDistance = kNoPath;
    for (const SelItem* s = found ? found->first : nullptr; s; s = s->next) {
        NcElement* e = millPathOf(s);
        const int64_t d = e ? distanceToPath(Nc_GetMillPathCompPoints(e), centre) : kNoPath;
        if (d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    SelList_FreeList(found);
    return best;
}

// The note before a repair, unless a macro plays or the user turned it off.
void fixWarning(Workspace* w)
{
    if (!w->interactive)
        return;
    Ui_NoteBoxUnlessOff(w, kWarningKey, nct::text(kMsg, 5).c_str(), nct::text(kMsg, 4).c_str());
}

} // namespace

NcElement* NcAna_FindMillPathAtBox(Workspace* w, Layer* layer, const ErrBox& box)
{
    if (!w || !layer)
        return nullptr;
    PickFilter* f = millPathFilter(w, layer);
    if (!f)
        return nullptr;
    const GeomPoint centre {Err_BoxCentreX(box), Err_BoxCentreY(box)};
    SelItem* item = Pick_FindAtPoint(w, centre.x, centre.y, kPickRange, f);
    NcElement* path = millPathOf(item);
    SelList_ReleaseItem(item);
    if (!path)
        path = nearestInBox(w, f, box, centre);
    Filt_Free(w, f);
    return path;
}

int NcTools_RemoveTabsAtErrors(Workspace* w, Layer* layer, NcElement* path)
{
    if (!w || !layer || !path || path->type != kNcMillPath)
        return 0;
    const int32_t offset = NcEd_GetLayerCompOffset(w, layer, path);
    const int32_t toolSize = Nc_GetElementToolSize(layer, path);
    // The check's own compensation, outside the journal, so the tabs judged are the ones it rejects.
    Undo_PushTag(w, 0);
    SList* comp = Node_NewList();
    const bool built = NcEd_CompensateMillPath(w, path, comp, offset);
    Undo_PopTag(w);
    int removed = 0;
    SList* nominal = Nc_GetMillPathPoints(path);
    const int64_t diameter = 2 * int64_t(std::abs(offset));
    const int32_t d = diameter > INT32_MAX ? INT32_MAX : int32_t(diameter);
    for (NcPoint* p = built && nominal ? static_cast<NcPoint*>(nominal->head) : nullptr; p;) {
        NcPoint* next = p->next;
        GeomPoint at {};
        const int32_t size = p->kind == kNcTab
                                 ? MillTab_ComputeLengthFor(MillTab_Find(MillTab_List(w), p->tab), toolSize)
                                 : 0;
        if (p->kind == kNcTab && Nc_TabError(nominal, p, comp, size, d, &at) &&
            Nc_DeletePoint(w, layer->ncElements, nominal, &p))
            ++removed;
        p = next;
    }
    NcTools_FreeLooseList(comp);
    return removed;
}

void NcAna_RepairMillError(Workspace* w, Layer* layer, int32_t group, const ErrBox& box)
{
    NcElement* path = NcAna_FindMillPathAtBox(w, layer, box);
    if (!path)
        return;
    Undo_EndStep(w);
    fixWarning(w);
    // Trimmed by the tool's offset alone, an arc comes back with the offset as its radius, which
    // the imploded-arc check still rejects (equal counts): two output steps more clear it after
    // the rounding to the output resolution.
    const int32_t offset = NcEd_GetLayerCompOffset(w, layer, path);
    const int32_t margin = 2 * NcEd_OutputStep(w);
    NcEd_TrimMillPathByOffset(w, layer, path, offset >= 0 ? offset + margin : offset - margin);
    NcEd_RegenerateLayerMillPath(w, layer, path);
    if (NcTools_RemoveTabsAtErrors(w, layer, path))
        NcEd_RegenerateLayerMillPath(w, layer, path);
    const ErrPlace place = Err_OnLayer(layer);
    Err_SetPanelKind(w, kErrKindWorking);
    Err_DeleteCurrentKindOnLayer(w, place);
    NcMillCheck c;
    c.toolSize = Nc_GetElementToolSize(layer, path);
    c.side = path->values.compSide;
    c.offset = NcEd_GetLayerCompOffset(w, layer, path);
    c.record = true;
    if (NcTools_CheckMillPathCtx(w, layer, path, c, nullptr, group) > 0)
        Ui_WarningBox(w, nct::text(kMsg, 6).c_str(), nct::text(kMsg, 4).c_str());
    Err_TransferResults(w, place, group, kErrKindWorking, kErrKindMillErrors);
    Err_DeleteCurrentKindOnLayer(w, place);
    Err_SetPanelKind(w, kErrKindMillErrors);
}

int NcAna_RepairMillErrorResult(Workspace* w, AnalysisResult* r)
{
    if (!w || !r || r->place.composite)
        return 1;
    NcAna_RepairMillError(w, Layer_Find(Layer_CurrentList(w), r->place.number), r->fixObject, r->box);
    return 1;
}
