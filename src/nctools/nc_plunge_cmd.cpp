// The interactive commands Plunge/Extract (1275) and Add Vtx at Intersection (1276) of the NC
// editor's Edit > Change > Mill Path menu; their events come through the vertex commands' handler.
#include <algorithm>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "display/disp_pass.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "nctools/internal/nc_vertex_geom.h"
#include "nctools/internal/nc_vertex_mode.h"
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_vertex_edit.h"
#include "platform/os/svc_table.h"

using namespace ncvtx;

namespace {

// Serves two commands that share one VertexMode and one event entry, plungeEvent, which branches
// on the mode's command. For 1275 a point event collects the paths around the click, chooses a
// closed one and moves its start to the nearest place on it. For 1276 events go to a selection
// sub-mode, and a completed selection gets its intersection vertices. Both commands get their mode
// from newMode, and both end by calling closeWait before endMode.
constexpr int32_t kPlungeExtract = 1275, kAddAtIntersection = 1276;

// ---- Plunge/Extract ----

struct Choice {
    Layer* layer = nullptr;
    NcElement* element = nullptr;
    NcPoint* start = nullptr;
    GeomPoint at{};
    // Closure kind from NcTools_ClosureKind: 0 not closed, 1 the ends coincide, 2 the last point
    // lies on the first segment, 3 the first point lies on the last segment, 4 both.
    int kind = 0;
};

// The first collected path that is closed and whose nearest segment may take the start; the
// message when none: 26 when a closed path's segment was refused, else 24.
Choice choose(Workspace* w, SelList* found, GeomPoint at, int* message)
{
    bool refused = false;
    for (SelItem* i = found ? found->first : nullptr; i; i = i->next) {
        Choice c;
        c.layer = static_cast<Layer*>(i->data[0]);
        c.element = static_cast<NcElement*>(i->data[1]);
        // Kind 0 also covers a path of one straight segment, which cannot enclose anything.
        c.kind = NcTools_ClosureKind(w, c.element->points);
        if (c.kind == 0)
            continue;
        // The result is the point that starts the nearest segment, not the nearest vertex: a click
        // exactly on the final vertex yields the vertex before it. The exact place on the segment
        // comes back in c.at.
        c.start = NcTools_NearestPathPoint(w, c.layer, c.element, at, &c.at);
        if (!c.start)
            continue;
        // With kind 2 the path's end lies partway along the first segment, and with kind 3 its
        // start lies partway along the last, so that one segment is refused as the new start. The
        // other segments of the same path remain eligible.
        const bool first = c.start == firstNonTab(c.element->points);
        const bool last = Nc_GetNextNonTabPoint(c.start) == lastNonTab(c.element->points);
        if ((c.kind == 2 && first) || (c.kind == 3 && last)) {
            refused = true;
            continue;
        }
        // Collection order decides between several suitable paths; their distances from the click
        // are not compared.
        return c;
    }
    *message = refused ? 26 : 24;
    return Choice{};
}

void plungeAt(Workspace* w, VertexMode* m, GeomPoint at)
{
    PickFilter* f = m->pathFilter;
    // The tool text is read at each click, so an edit takes effect on the next one. A nonzero
    // result falls back to admitting all tools.
    if (Filt_SetToolRefsFromText(w, f, Edit_ToolRefText(w)) != 0)
        Filt_SetAllToolRefs(w, f, 1);
    Filt_ResetIterator(w, f);
    if (!Filt_OnlyNcLayers(w, f)) {
        warn(w, 27, 23);
        return;
    }
    // The window reaches at least 2 units each way. A range of 50 around x = 1000 collects from
    // 950 to 1050.
    const int32_t half = std::max<int32_t>(Snap_RangeWorldIfOn(w), 2);
    SelList* found = Pick_CollectInWindow(w, at.x - half, at.y - half, at.x + half, at.y + half, 1, f);
    if (!found) {
        countMiss(w, m, 25, 23);
        return;
    }
    int message = 0;
    const Choice c = choose(w, found, at, &message);
    // The choice holds its own copies of the layer, element and point pointers, so the list can go
    // before they are used.
    SelList_FreeList(found);
    if (!c.element) {
        warn(w, message, 23);
        return;
    }
    // The erase needs the old points, and NcTools_MoveStart deletes them all, c.start included. If
    // the start already stands at the chosen place the move changes nothing, and the redraw brings
    // the erased path back.
    draw(w, c.layer, c.element, kModeErase);
    NcTools_MoveStart(w, c.layer, c.element, c.start, c.at.x, c.at.y, c.kind);
    regenerateAndDraw(w, c.layer, c.element);
    m->misses = 0;
}

void startPlunge(Workspace* w)
{
    VertexMode* m = newMode(w, kPlungeExtract);
    if (!m)
        return;
    static const EditToolBarEntry kBar[] = {{1, 10, 0}, {0, 1128, 0}};
    Edit_Services().buildToolBar(w, kBar, 2);
    Edit_SetToolRefText(w, "");
    Edit_SetTabIdText(w, "");
    if (startMode(w, m, text(23), false))
        w->command->done = 0;
}

// ---- Add Vtx at Intersection ----

Layer* currentNcLayer(Workspace* w)
{
    // No active layer and a layer of another type both give null.
    Layer* l = NcTools_ActiveLayer(w);
    return l && l->type == kLayerTypeNc ? l : nullptr;
}

void notNcLayer(Workspace* w)
{
    const Layer* l = NcTools_ActiveLayer(w);
    char what[128];
    // Layer numbers are shown one higher than stored, so layer 0 reads as 1 and a missing layer as
    // 0.
    std::snprintf(what, sizeof what, "%d %s (%s)", l ? l->number + 1 : 0, l ? l->name : "",
                  l ? Layer_TypeName(l->type, l->ncKind) : "");
    char message[512];
    std::snprintf(message, sizeof message, text(21), what);
    if (!macroPlays(w))
        Ui_WarningBox(w, message, text(22));
}

void limitToLayer(Workspace* w, VertexMode* m, Layer* layer)
{
    PickFilter* f = m->pathFilter;
    // Switching all layers off first means that a null layer leaves none admitted.
    Filt_SetAllLayers(w, f, 0);
    if (layer)
        Filt_SetLayer(f, layer, 1);
    Filt_ResetIterator(w, f);
}

// The selection the sub-mode completed gets its intersection vertices; the journal step of the
// additions is its own, outside the waiting tag.
void addAtSelection(Workspace* w, VertexMode* m)
{
    SelList* selection = Sel_CurrentList(w);
    if (SelList_IsEmpty(selection))
        return;
    closeWait(m);
    NcTools_AddIntersectionsOfSelection(w, selection);
    openWait(w, m);
    limitToLayer(w, m, currentNcLayer(w));
    NcEd_RegenerateStale(w);
}

void endIntersection(Workspace* w, VertexMode* m)
{
    // The sub-mode's state lives inside the mode, so it is ended before endMode gets the mode.
    NcTools_EndSelecting(w, &m->select);
    closeWait(m);
    endMode(w, m);
}

void startIntersection(Workspace* w)
{
    VertexMode* m = newMode(w, kAddAtIntersection);
    if (!m)
        return;
    openWait(w, m);
    static const EditToolBarEntry kBar[] = {{1, 10, 0}, {0, 1128, 0}, {1, 10, 0}, {0, 1153, 0}};
    Edit_Services().buildToolBar(w, kBar, 4);
    if (!startMode(w, m, text(22), false))
        return;
    // The filter must be narrowed before the sub-mode receives it in the start event below.
    limitToLayer(w, m, currentNcLayer(w));
    w->command->done = 0;
    NcTools_SelectElements(w, &m->select, 0, 0, kCmdEventStart, m->pathFilter, text(20), nullptr);
}

void intersectionEvent(Workspace* w, VertexMode* m, int32_t event, GeomPoint at)
{
    if (event == kCmdEventSuspend) {
        const Layer* l = NcTools_ActiveLayer(w);
        m->suspendedLayer = l ? l->number : -1;
    } else if (event == kCmdEventResume) {
        const Layer* l = NcTools_ActiveLayer(w);
        // Layers are compared by number, with -1 for none. Leaving on layer 3 and returning on
        // layer 5 drops the selection and moves the filter; either way the resume event still
        // reaches the sub-mode.
        if ((l ? l->number : -1) != m->suspendedLayer) {
            NcTools_DropSelection(w);
            limitToLayer(w, m, currentNcLayer(w));
        }
    } else if (!currentNcLayer(w)) {
        // The command must still end on another layer; every other event is refused.
        if (event == kCmdEventEnd || event == kCmdEventBack)
            endIntersection(w, m);
        else
            notNcLayer(w);
        return;
    }
    bool ended = false;
    if (NcTools_SelectElements(w, &m->select, at.x, at.y, event, m->pathFilter, text(20), &ended))
        addAtSelection(w, m);
    // One event can both complete the selection and end the command, so the vertices are added
    // before the mode is closed.
    if (ended)
        endIntersection(w, m);
}

} // namespace

namespace ncvtx {

void startPlungeCommand(Workspace* w, int32_t id)
{
    if (id == kPlungeExtract)
        startPlunge(w);
    else
        startIntersection(w);
}

void plungeEvent(Workspace* w, VertexMode* m, int32_t event, GeomPoint at)
{
    if (m->command == kAddAtIntersection) {
        intersectionEvent(w, m, event, at);
    } else if (event == kCmdEventEnd || event == kCmdEventBack) {
        closeWait(m);
        endMode(w, m);
    } else if (event == kCmdEventPoint) {
        plungeAt(w, m, at);
    }
}

} // namespace ncvtx
