// The mill path checks with their recording and showing, and the operation that analyses one
// layer's compensated mill paths into the mill errors.
#include "nctools/nc_mill_ana.h"

#include <cstdio>
#include <cstdlib>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_modeless.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_rubber.h"
#include "journal/undo_journal.h"
#include "model/err_store.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_check.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"

namespace {

// Checks mill paths for collapsed arcs, for a compensated outline that crosses itself and for tab
// errors. runChecks calls the checks that are switched on, and these pass their finds to report,
// which records them, shows them or both as NcMillCheck asks. The path and tab checks measure a
// throwaway compensated list. The layer analysis adds its finds to a running total in the NC
// state, which lasts until it is reset.
constexpr int32_t kOpAnalyseMill = 10902;
constexpr int kMsgChecks = 796;

// check is a reference, so the caller's NcMillCheck must outlive the run; found gathers the
// kNcMillFound flags.
struct Run {
    Workspace* w;
    Layer* layer;
    NcElement* path;
    const NcMillCheck& check;
    int32_t group;
    int found = 0;
};

// One error: recorded (a merge into a live record already there shows nothing), then shown.
void report(Run& r, GeomPoint at, int32_t half, int ordinal, int32_t type)
{
    Box box{};
    Geom_BoxAroundPoint(&box, at.x, at.y, half);
    // The early return skips just the display: the caller has already counted the error, so a
    // merged one still adds to the total.
    if (r.check.record) {
        // The group rides as a plain fix object (fix object kind 0): it names no design object,
        // so the checks before a save must not drop it as a missing item.
        if (!Err_AddResult(r.w, Err_OnLayer(r.layer), type, kErrFixPossible, r.group, box.xmin, box.ymax, box.xmax,
                           box.ymin, 0, kErrFixObjNone, -1))
            return;
    }
    if (!r.check.show)
        return;
    char text[160];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgChecks, 3), ordinal);
    Meter_SetText(text);
    if (Layer_GetState(r.layer) != 1)
        Disp_InvertRect(r.w, box.xmin - kErrMarkerGrow, box.ymax + kErrMarkerGrow, box.xmax + kErrMarkerGrow,
                        box.ymin - kErrMarkerGrow);
}

// Reads the nominal points, so no compensated list is needed. An arc without a middle has no place
// to report and is not counted.
int checkImplodedArcs(Run& r)
{
    int n = 0;
    const int32_t absOffset = std::abs(r.check.offset);
    SList* nominal = Nc_GetMillPathPoints(r.path);
    for (NcPoint* p = nominal ? static_cast<NcPoint*>(nominal->head) : nullptr; p; p = p->next) {
        GeomPoint middle{};
        if (!Nc_IsImplodedArc(p, r.check.side, absOffset) || !Nc_ArcMiddle(p, &middle))
            continue;
        report(r, middle, r.check.toolSize, ++n, kNcMillImplodedArc);
    }
    return n;
}

// A compensated list made afresh for the check's offset, outside the journal; null when it
// cannot be made.
SList* freshCompensation(Run& r)
{
    SList* list = Node_NewList();
    // A failed attempt may have left points in the list, so they are freed along with it.
    if (!NcEd_CompensateMillPath(r.w, r.path, list, r.check.offset)) {
        NcTools_FreeLooseList(list);
        return nullptr;
    }
    return list;
}

int checkImplodedPath(Run& r)
{
    // The pop below must run on every way out, which is why a failed compensation skips the block
    // instead of returning.
    Undo_PushTag(r.w, 0);
    int n = 0;
    if (SList* comp = freshCompensation(r)) {
        SList* crossings = Node_NewList();
        Nc_CollectPathCrossings(comp, crossings);
        for (const Vertex* v = Vtx_First(crossings); v; v = Vtx_Next(v))
            report(r, GeomPoint{v->x, v->y}, r.check.toolSize, ++n, kNcMillImplodedPath);
        Vtx_FreeList(crossings, 1);
        NcTools_FreeLooseList(comp);
    }
    Undo_PopTag(r.w);
    return n;
}

int checkTabs(Run& r)
{
    Undo_PushTag(r.w, 0);
    int n = 0;
    if (SList* comp = freshCompensation(r)) {
        // Doubled in 64 bits, as the result may not fit in 32: an offset of 1,500,000,000 gives
        // 3,000,000,000, which is capped at 2,147,483,647.
        const int64_t diameter = 2 * int64_t(std::abs(r.check.offset));
        const int32_t d = diameter > INT32_MAX ? INT32_MAX : int32_t(diameter);
        SList* nominal = Nc_GetMillPathPoints(r.path);
        SList* tabs = MillTab_List(r.w);
        for (NcPoint* p = nominal ? static_cast<NcPoint*>(nominal->head) : nullptr; p; p = p->next) {
            if (p->kind != kNcTab)
                continue;
            // The length is worked out for the tool being checked; it also sets the size of the
            // reported box.
            const int32_t size = MillTab_ComputeLengthFor(MillTab_Find(tabs, p->tab), r.check.toolSize);
            GeomPoint at{};
            if (Nc_TabError(nominal, p, comp, size, d, &at))
                report(r, at, size, ++n, kNcMillTabError);
        }
        NcTools_FreeLooseList(comp);
    }
    Undo_PopTag(r.w);
    return n;
}

// Runs arcs, path and tabs in that order. Ordinals start again at 1 in each check; the sum is
// returned.
int runChecks(Run& r)
{
    int total = 0;
    const struct {
        bool on;
        int (*check)(Run&);
        int flag;
    } steps[] = {{r.check.arcs, checkImplodedArcs, kNcMillFoundArc},
                 {r.check.path, checkImplodedPath, kNcMillFoundCrossing},
                 {r.check.tabs, checkTabs, kNcMillFoundTab}};
    for (const auto& s : steps) {
        if (!s.on)
            continue;
        const int n = s.check(r);
        if (n)
            r.found |= s.flag;
        total += n;
    }
    return total;
}

// a[0] is the layer number; a[1] to a[3] switch the arc, path and tab checks. The result is 1
// whatever was found.
uint8_t analyseOp(Workspace* w, const CmdOpCall& call)
{
    NcTools_AnalyseMillLayer(w, call.a[0], call.a[1] != 0, call.a[2] != 0, call.a[3] != 0);
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

void NcTools_FreeLooseList(SList* list)
{
    if (!list)
        return;
    for (NcPoint* p = static_cast<NcPoint*>(list->head); p;) {
        // Read before the point is freed, since the link lies inside it.
        NcPoint* next = p->next;
        Nc_FreePoint(p);
        p = next;
    }
    Node_FreeListHeader(list);
}

// One above the highest group on this layer among the records of the store's current kind: groups
// 1, 2 and 4 give 5, no records give 1. Gaps are not filled, so a new group stays apart from the
// older ones. Without a store or layer the result is 0.
int32_t NcTools_NextMillErrorGroup(Workspace* w, const Layer* layer)
{
    ErrStore* s = Err_Store(w);
    if (!s || !layer)
        return 0;
    const ResultList* l = Err_List(w, s->currentKind);
    const ErrPlace place = Err_OnLayer(layer);
    int32_t highest = 0;
    // The conditional yields a temporary, a copy of the records or an empty list, which lives
    // until the loop ends.
    for (const AnalysisResult& r : l ? l->records : std::list<AnalysisResult>{})
        if (r.place == place && r.fixObject > highest)
            highest = r.fixObject;
    return highest + 1;
}

// Takes the group from the caller, so several paths can share one. When the arguments are rejected
// found is not written, so a caller must set it first.
int NcTools_CheckMillPathCtx(Workspace* w, Layer* layer, NcElement* path, const NcMillCheck& check, int* found,
                           int32_t group)
{
    if (!w || !layer || !path || path->type != kNcMillPath)
        return 0;
    Run r{w, layer, path, check, group};
    const int n = runChecks(r);
    if (found)
        *found = r.found;
    return n;
}

int NcTools_CheckMillPath(Workspace* w, Layer* layer, NcElement* path, const NcMillCheck& check, int* found)
{
    // Fixed before the checks run; taken anew for each error it would rise with the records and
    // scatter one path over several groups.
    const int32_t group = check.record ? NcTools_NextMillErrorGroup(w, layer) : 0;
    return NcTools_CheckMillPathCtx(w, layer, path, check, found, group);
}

// Returns the kNcMillFound flags, not the number of errors. Fields not set here keep their
// NcMillCheck defaults.
int NcTools_CheckMillPathAll(Workspace* w, Layer* layer, NcElement* path, int32_t toolSize, int32_t side,
                           int32_t offset)
{
    NcMillCheck c;
    c.toolSize = toolSize;
    c.side = side;
    c.offset = offset;
    int found = 0;
    NcTools_CheckMillPath(w, layer, path, c, &found);
    return found;
}

int NcTools_CheckMillPathRecord(Workspace* w, Layer* layer, NcElement* path, bool arcs, bool pathCheck, bool tabs)
{
    if (!path)
        return 0;
    NcMillCheck c;
    c.toolSize = Nc_GetElementToolSize(layer, path);
    c.side = path->values.compSide;
    c.offset = NcEd_GetLayerCompOffset(w, layer, path);
    c.arcs = arcs;
    c.path = pathCheck;
    c.tabs = tabs;
    c.record = true;
    return NcTools_CheckMillPath(w, layer, path, c, nullptr);
}

// With a state present, returns the running total including earlier calls, not this layer's number
// alone; the early returns hand it back unchanged.
int NcTools_AnalyseMillLayer(Workspace* w, int32_t layerNumber, bool arcs, bool path, bool tabs)
{
    NcState* state = Nc_State(w);
    if (!w || !state)
        return 0;
    Ui_CloseResultPanels(w);
    Err_SetPanelKind(w, kErrKindMillErrors);
    Layer* layer = Layer_Find(w->layers, layerNumber);
    if (!layer)
        return state->millErrorCount;
    // count takes in every element because the meter moves with each. A nonzero mills also means
    // that count is not zero when it divides below.
    int mills = 0, count = 0;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next, ++count)
        mills += e->type == kNcMillPath;
    if (!mills)
        return state->millErrorCount;
    char label[64], title[160];
    Layer_FormatLabel(layer, label, sizeof label);
    Str_FormatChecked(title, sizeof title, Msg_GetText(kMsgChecks, 2), label);
    Meter_Update(nullptr, -1);
    Meter_Update(title, 0);
    char text[160];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgChecks, 3), 0);
    Meter_SetText(text);
    int visited = 0;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        // Progress runs from 1 to below 99: four elements give 1, 25, 50 and 74. A false result
        // stops the loop, and the errors found so far stay counted.
        if (!Meter_Update(nullptr, 1 + visited++ * 98 / count))
            break;
        // Paths with no compensation side are passed over, after the meter has moved on for them.
        if (e->type != kNcMillPath || e->values.compSide == 0)
            continue;
        NcMillCheck c;
        c.toolSize = Nc_GetElementToolSize(layer, e);
        c.side = e->values.compSide;
        c.offset = NcEd_GetLayerCompOffset(w, layer, e);
        c.arcs = arcs;
        c.path = path;
        c.tabs = tabs;
        c.show = true;
        c.record = true;
        state->millErrorCount += NcTools_CheckMillPath(w, layer, e, c, nullptr);
    }
    Meter_Update(nullptr, -1);
    return state->millErrorCount;
}

// Starts a new total; layers analysed after this call are counted together.
void NcTools_ResetMillCount(Workspace* w)
{
    if (NcState* s = Nc_State(w))
        s->millErrorCount = 0;
}

int32_t NcTools_GetMillCount(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->millErrorCount : 0;
}

void NcTools_RegisterMillOps() { Cmd_RegisterOp(kOpAnalyseMill, analyseOp); }
