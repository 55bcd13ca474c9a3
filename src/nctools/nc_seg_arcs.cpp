// Segments To Arcs (command 1278): runs of short segments of the selected mill paths' nominal lists
// become arcs. The runs are found by the CAM editor's arc fitter (edit/arcs/arc_fit.h) with a
// tolerance of the path's tool size / 40; each arc found replaces its inner points, and its first
// point becomes an arc point about the circle of the conversion's arc type.
//
// Run      a stretch of POINT, TAB and PLUNGE points; its POINT and PLUNGE points are the fitter's
//          entries and the point that ends it (any other kind) its last entry.
#include <cstdint>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/arcs/arc_fit.h"
#include "edit/arcs/arcs.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/geom_arc.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/nc_seg_arcs.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_vertex_edit.h"

namespace {

// Replaces runs of short segments in mill paths by arcs and drives the interactive command for it.
// The command handler feeds events to the selection sub-mode; a completed selection goes to
// NcTools_ConvertSelectionToArcs, which passes its paths on one at a time. Each path is cut into
// runs, convertRun has the fitter mark them, and replaceByArc writes the arcs into the point list.
// Between events the path edit record keeps the filter, the saved snap setting and the suspended
// layer; a null filter means that the command is not running.
constexpr int32_t kCmdSegmentsToArcs = 1278;
constexpr int kMsg = 798;

bool inRun(const NcPoint* p) { return p->kind == kNcPoint || p->kind == kNcTab || p->kind == kNcPlunge; }

struct Run {
    // Both vectors share their indexes: entry i carries the position and mark of points[i]. The
    // pointers refer to the live list, so replacing a point must update its slot.
    std::vector<ArcPoint> entries;
    std::vector<NcPoint*> points; // the point of each entry
};

GeomPoint at(const Run& r, int i) { return GeomPoint {r.entries[size_t(i)].x, r.entries[size_t(i)].y}; }

// The circle of the arc from entry `first` to entry `last` by the arc type: its centre and
// direction; false when the points lie in line.
bool circleOf(const Run& r, int first, int last, int type, GeomPoint* centre, bool* clockwise)
{
    // The middle index rounds up: entries 2 to 5 and 2 to 6 both give 4, with the middle segment
    // running from 3 to 4. As last is above first, m - 1 never falls before first.
    const int m = (first + last + 1) / 2;
    const GeomPoint s = at(r, first), e = at(r, last), mid = at(r, m), before = at(r, m - 1);
    // The sums are formed in 64 bits because two 32-bit coordinates can overflow. Halving drops
    // the fraction: 100 and 101 give 100.
    const GeomPoint half {static_cast<int32_t>((int64_t {mid.x} + before.x) / 2),
                          static_cast<int32_t>((int64_t {mid.y} + before.y) / 2)};
    ArcFit a {}, b {};
    const bool through = type != 1 && Arcs_CircleThrough(s, mid, e, &a);
    const bool halfway = type != 0 && Arcs_CircleThrough(s, half, e, &b);
    // Types 0 and 1 need only their own circle; type 2 needs both.
    if (type == 0 ? !through : type == 1 ? !halfway : !(through && halfway))
        return false;
    const ArcFit& used = type == 0 ? a : b;
    *centre = used.centre;
    // The added 1 rounds a positive half up: centres at 100 and 103 average to 102.
    if (type == 2)
        *centre = GeomPoint {static_cast<int32_t>((int64_t {a.centre.x} + b.centre.x + 1) / 2),
                             static_cast<int32_t>((int64_t {a.centre.y} + b.centre.y + 1) / 2)};
    // The test point must belong to the circle tested. Type 2 therefore uses the half point with
    // its own circle, not the averaged centre, which need not be equally far from it. A middle
    // point off the arc from s to e about that centre means the path runs the other way,
    // clockwise.
    const GeomPoint middle = type == 0 ? mid : half;
    *clockwise = !Geom_PointOnArc(middle, used.centre, s, e);
    return true;
}

// The list is walked from its head to find the predecessor. Null means that p is the head, and
// replaceByArc passes that on as the insert position.
NcPoint* before(SList* list, const NcPoint* p)
{
    NcPoint* prev = nullptr;
    for (NcPoint* q = static_cast<NcPoint*>(list->head); q && q != p; q = q->next)
        prev = q;
    return prev;
}

// The arc from entry `first` to `last`: the inner points deleted, the first point replaced by an
// arc point (a plunge keeps being the plunge, as a plunge arc).
bool replaceByArc(Workspace* w, Layer* layer, SList* list, Run& r, int first, int last, int type)
{
    GeomPoint centre {};
    bool clockwise = false;
    // The circle is settled before any deletion, so points in line leave the list as it was.
    if (!circleOf(r, first, last, type, &centre, &clockwise))
        return false;
    // Tabs between these points are not entries, so they stay in the list.
    for (int i = first + 1; i < last; ++i)
        Nc_DeletePoint(w, layer->ncElements, list, &r.points[size_t(i)]);
    NcPoint* s = r.points[size_t(first)];
    const uint8_t kind = s->kind == kNcPlunge ? kNcPlungeArc : kNcArc;
    // The arc goes in just ahead of the old first point, whose position it copies; the old point
    // is deleted only afterwards.
    NcPoint* arc = Nc_InsertPointAfter(w, list, before(list, s), kind, s->x, s->y);
    if (!arc)
        return false;
    arc->cx = centre.x;
    arc->cy = centre.y;
    arc->clockwise = clockwise ? 1 : 0;
    Nc_DeletePoint(w, layer->ncElements, list, &r.points[size_t(first)]);
    r.points[size_t(first)] = arc;
    return true;
}

int convertRun(Workspace* w, Layer* layer, SList* list, Run& r, int type, int32_t tolerance)
{
    const int count = static_cast<int>(r.entries.size());
    // The fitter leaves its result as marks in the entries, which the loop below reads.
    if (count < 5 || !Arcs_FindRuns(r.entries.data(), count, type, tolerance))
        return 0;
    int made = 0;
    for (int i = 0; i < count; ++i) {
        if (r.entries[size_t(i)].mark != kArcMarkStart)
            continue;
        int last = i + 1;
        while (last < count && r.entries[size_t(last)].mark == kArcMarkInside)
            ++last;
        // The first entry past the inside marks is the arc's end. If the marks run to the end of
        // the entries there is none, and no arc is made.
        if (last < count && replaceByArc(w, layer, list, r, i, last, type))
            ++made;
        // With the marks start, inside, inside, start, inside, inside and one more entry, the
        // first arc spans 0 to 3. Setting i to 2 lets the loop step to 3, where the second arc
        // starts and runs to 6.
        i = last - 1; // an arc may start where this one ends
    }
    return made;
}

} // namespace

int NcTools_ConvertPathToArcs(Workspace* w, Layer* layer, NcElement* path, int type)
{
    SList* list = path && path->type == kNcMillPath ? Nc_GetMillPathPoints(path) : nullptr;
    if (!w || !layer || !list)
        return 0;
    // Integer division: a tool size of 1000 gives 25, and a size below 40 gives 0.
    const int32_t tolerance = Nc_GetElementToolSize(layer, path) / 40;
    int made = 0;
    for (NcPoint* p = static_cast<NcPoint*>(list->head); p;) {
        if (!inRun(p)) {
            p = p->next;
            continue;
        }
        Run r;
        // Tabs are stepped over without ending the run or becoming entries.
        for (; p && inRun(p); p = p->next)
            if (p->kind != kNcTab) {
                r.entries.push_back(ArcPoint {p->x, p->y, 0});
                r.points.push_back(p);
            }
        NcPoint* end = p;
        // The ending point closes the run's last straight segment, so an arc may finish there, but
        // it is never replaced itself. A plunge, five points and an extract make seven entries.
        if (end) {
            r.entries.push_back(ArcPoint {end->x, end->y, 0});
            r.points.push_back(end);
        }
        // Taken before the conversion, which deletes points of the run. The segment leaving the
        // ending point belongs to no run, so the scan resumes behind it.
        NcPoint* next = end ? end->next : nullptr;
        made += convertRun(w, layer, list, r, type, tolerance);
        p = next;
    }
    return made;
}

int NcTools_ConvertSelectionToArcs(Workspace* w, SelList* selection, int type)
{
    int items = 0;
    for (const SelItem* i = selection ? selection->first : nullptr; i; i = i->next)
        ++items;
    // Returning on an empty selection also keeps the percentage below from dividing by zero.
    if (!w || items == 0)
        return 0;
    Undo_EndStep(w);
    Meter_Update(nullptr, -1);
    Meter_Update(Msg_GetText(kMsg, 2), 0);
    int made = 0, done = 0;
    for (SelItem* i = selection->first; i; i = i->next) {
        ++done;
        auto* layer = i->kind == kSelNcElement ? static_cast<Layer*>(i->data[0]) : nullptr;
        auto* e = layer ? static_cast<NcElement*>(i->data[1]) : nullptr;
        // The selection holds bare pointers, so an element is converted only once it is found in
        // its layer.
        const int arcs = e && NcTools_ElementInLayer(layer, e) ? NcTools_ConvertPathToArcs(w, layer, e, type) : 0;
        if (arcs > 0) {
            made += arcs;
            App_SetModified(w);
            Nc_RegenerateLayerElement(w, layer, e);
            Meter_SetText(nct::format(kMsg, 3, made, done, items).c_str());
        }
        // Stopping here keeps the arcs already made and still returns their number. The third of
        // eight items shows 37 percent.
        if (!Meter_Update(nullptr, 100 * done / items))
            break;
    }
    Meter_Update(nullptr, -1);
    return made;
}

namespace {

void endCommand(Workspace* w, NcPathEditRecord* r)
{
    NcTools_EndSelecting(w, &r->select);
    Filt_Free(w, r->filter);
    // The handler takes a null filter as the sign that no command is running, so later events
    // other than a start are ignored.
    r->filter = nullptr;
    Snap_SetObjectSnap(w, r->savedSnap);
    NcTools_LeaveNominalView(w);
    Edit_Services().restoreToolBar(w);
    if (w->command)
        w->command->done = 1;
}

void start(Workspace* w, NcPathEditRecord* r)
{
    if (!NcTools_BeginFilteredCommand(w, r))
        return;
    NcTools_FilterMillPaths(w, r->filter, NcTools_ActiveLayer(w));
    NcTools_EnterNominalView(w, Msg_GetText(kMsg, 2));
    // The user's setting has to be read before object snap is forced on; endCommand puts it back.
    r->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_SetObjectSnap(w, 1);
    Arcs_ShowToolbar(w);
}

void notNcLayer(Workspace* w)
{
    const Layer* l = NcTools_ActiveLayer(w);
    char label[kLayerLabelSize] = "";
    if (l)
        Layer_FormatLabel(l, label, sizeof label);
    const std::string text = nct::format(kMsg, 4, label, l ? Layer_TypeLabel(l) : "");
    Ui_WarningBox(w, text.c_str(), Msg_GetText(kMsg, 2));
}

void segmentsToArcsCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    NcPathEditRecord* r = NcTools_PathEditRecord(w);
    if (!r || !w->command)
        return;
    if (event == kCmdEventStart) {
        // On success the start event carries on below and also opens the selection sub-mode,
        // provided the active layer is an NC layer.
        start(w, r);
        if (!r->filter)
            return;
    } else if (!r->filter) {
        return;
    }
    Layer* active = NcTools_ActiveLayer(w);
    if (event == kCmdEventSuspend) {
        r->suspendedLayer = active ? active->number : -1;
        return;
    }
    if (event == kCmdEventResume) {
        // Without an active layer the selection is dropped even if there was none at suspension
        // either.
        if (!active || active->number != r->suspendedLayer) {
            NcTools_DropSelection(w);
            NcTools_FilterMillPaths(w, r->filter, active);
        }
        return;
    }
    // On another kind of layer the end event still closes the command; the rest only bring the
    // warning.
    if (!active || active->type != kLayerTypeNc) {
        if (event == kCmdEventEnd)
            endCommand(w, r);
        else
            notNcLayer(w);
        return;
    }
    bool ended = false;
    if (NcTools_SelectElements(w, &r->select, x, y, event, r->filter, Msg_GetText(kMsg, 1), &ended)) {
        SelList* selection = Sel_CurrentList(w);
        if (!SelList_IsEmpty(selection)) {
            // Highlighting is switched off while the paths still have the points it was shown
            // with.
            for (SelItem* i = selection->first; i; i = i->next)
                NcTools_SetItemLit(i, 0);
            // The arc type is read at conversion time, so a change applies to the next selection.
            if (NcTools_ConvertSelectionToArcs(w, selection, Arcs_ConvType(w)) > 0)
                Filt_ResetIterator(w, r->filter);
            NcTools_DropSelection(w);
        }
    }
    // An event that both completes the selection and ends the command still gets its conversion
    // first.
    if (ended)
        endCommand(w, r);
}

} // namespace

void NcTools_RegisterSegmentsToArcs() { Cmd_RegisterInteractive(kCmdSegmentsToArcs, segmentsToArcsCommand); }
