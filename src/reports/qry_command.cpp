// The query command: its filter per kind, picking and the events of the interactive dispatcher.
#include "reports/qry_command.h"

#include "apertures/dcode_number.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/err_panel_services.h"
#include "model/comp.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/steprpt.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "reports/internal/qry_state.h"
#include "reports/prt_services.h"
#include "reports/qry_show.h"
#include "reports/qry_window.h"
#include "walk/ext_design.h"

namespace {

// Runs the interactive query: the user points at something and its data appears in the info box.
// The dispatcher's events reach Qry_Command, which sends them to start, point or finish. All three
// share the workspace's QryCommandState, which holds the pick filter, the earlier snap setting and
// the step-and-repeat extents. Start must come first, since it builds the filter that points pick
// with; finish frees it and puts the snap setting back.
constexpr int32_t kEventStart = 0;
constexpr int32_t kEventPoint = 1;
constexpr int32_t kEventEnd = 3;
constexpr int32_t kEventBack = 4;
constexpr int32_t kEventSuspend = 5;
constexpr int32_t kEventResume = 6;
constexpr int32_t kOpShowTestPoints = 10514;

// A kind's title and prompt (module 520) and the pick kinds it switches on (0 ends the list).
struct KindRow {
    int32_t kind;
    int title;
    int prompt;
    // The longest list below has ten kinds, which with its closing 0 fills the array exactly; a
    // longer one needs a larger size.
    int picks[11];
};
// The first row doubles as the fallback for unknown kinds, so it must stay first. Rows 45, 47 and
// 48 list no picks because listedFilter switches on whole groups for them.
const KindRow kKinds[] = {
    {0, 1, 9, {0}},
    {1, 6, 9, {11, 35, 29, 12, 32, 13, 33, 23, 27, 28, 0}},
    {2, 14, 15, {26, 0}},
    {4, 2, 3, {22, 0}},
    {5, 10, 11, {23, 32, 33, 31, 0}},
    {7, 12, 13, {13, 33, 23, 0}},
    {18, 7, 8, {0}},
    {37, 16, 17, {37, 0}},
    {39, 140, 141, {41, 0}},
    {41, 167, 168, {44, 0}},
    {45, 178, 182, {0}},
    {47, 180, 184, {0}},
    {48, 179, 183, {0}},
    {49, 181, 185, {56, 0}},
    {50, 209, 9, {68, 0}},
    {58, 208, 9, {67, 0}},
    {51, 210, 233, {69, 0}},
    {52, 211, 232, {70, 0}},
};

const KindRow& rowOf(int32_t kind)
{
    for (const KindRow& r : kKinds)
        if (r.kind == kind)
            return r;
    // An unlisted kind gets the title and prompt of kind 0 and an empty pick list, so callers need
    // no null check.
    return kKinds[0];
}

// Dereferences the state unchecked; Qry_Command tests it before any event is handled.
QryCommandState& runOf(Workspace* w) { return Qry_State(w)->command; }
// Only the low three bits name the editor, so an editorMode of 10 counts as 2.
int mode(Workspace* w) { return w->editorMode & 7; }

// Only switches kinds off, so it depends on Qry_SetupFilter having switched everything on before.
// Some kinds remain only in the editor they belong to; the last group goes in every mode.
void allFilter(Workspace* w, PickFilter* f)
{
    const int m = mode(w);
    if (m != kEditorBedOfNails) {
        Filt_SetKind(w, f, 41, 0);
        Filt_SetKind(w, f, 44, 0);
    }
    if (m != kEditorPanel && !Nc_IsPanelNcMode(w)) {
        Filt_SetKind(w, f, 67, 0);
        Filt_SetKind(w, f, 68, 0);
    }
    if (m != kEditorSymbol) {
        Filt_SetKind(w, f, 69, 0);
        Filt_SetKind(w, f, 70, 0);
    }
    for (int k : {15, 16, 18, 19, 20, 21})
        Filt_SetKind(w, f, k, 0);
}

// Works the other way round from allFilter: everything goes off first, then the row's kinds and
// any group for this kind come on.
void listedFilter(Workspace* w, PickFilter* f, int32_t kind)
{
    Filt_SetAllKinds(w, f, 0);
    for (const int* k = rowOf(kind).picks; *k; ++k)
        Filt_SetKind(w, f, *k, 1);
    switch (kind) {
    case kQryKindDcode:
        Filt_SetKind(w, f, 7, 0);
        break;
    case 45:
        Filt_SetNcKinds(w, f, 1);
        Filt_SetKinds56To64(w, f, 1);
        break;
    case 47:
        Filt_SetMillKinds(w, f, 1);
        break;
    case 48:
        Filt_SetDrillKinds(w, f, 1);
        break;
    case 49:
        for (int k : {57, 58, 60, 61, 62, 63, 64})
            Filt_SetKind(w, f, k, 0);
        break;
    default:
        break;
    }
}

SelList* selection(Workspace* w) { return Sel_CurrentList(w); }

// The picked item replaced by another naming what the kind asks about (null: nothing found).
SelItem* adjusted(SelItem* item, int32_t kind)
{
    // Three results are possible: the same item means keep it, a new item means the caller must
    // swap it in, and null means there is nothing to show. For example, a query for everything
    // that hits a pin of a part with a nonzero type yields the component instead.
    auto* comp = static_cast<PlacedComp*>(Sel_ItemComponent(item));
    const bool typedPart = comp && comp->part && comp->part->type != 0;
    const int32_t k = item->kind;
    if (kind == kQryKindAll && typedPart && (k == kSelPin || (k >= 15 && k <= 17) || k == kSelCompNode))
        return SelList_NewItem(kSelComponent, comp, nullptr, nullptr, nullptr);
    if (kind == kQryKindDcode && k == kSelVia)
        return SelList_NewItem(22, item->data[0], item->data[1], item->data[2], item->data[3]);
    if (kind == kQryKindDcode && typedPart && k >= 15 && k <= 17)
        return SelList_NewItem(kSelComponent, comp, nullptr, nullptr, nullptr);
    if (kind == kQryKindNet && (k == kSelPin || k == kSelNode || k == kSelVia || k == kSelCompNode)) {
        Net* net = Sel_ItemNet(item);
        // A pin or via without a net has no answer to a net query, so the point is then treated as
        // a miss.
        return net ? SelList_NewItem(kSelNet, net, nullptr, nullptr, nullptr) : nullptr;
    }
    return item;
}

// Returns 1 when something was found and shown. Only the first item of the list is looked at, so
// the list must be empty beforehand; point clears it.
int pickObject(Workspace* w, int32_t x, int32_t y, int32_t kind)
{
    QryCommandState& run = runOf(w);
    SelList* list = selection(w);
    const int snap = Snap_IsObjectSnapOn(w);
    // With object snap off the range is 0, so the pick gets no tolerance around the point.
    const int32_t range = snap ? Snap_RangeWorld(w) : 0;
    if (!list || !Pick_AddAtPoint(w, x, y, range, 0, run.filter, list) || !list->first)
        return 0;
    SelItem* item = list->first;
    SelItem* shown = adjusted(item, kind);
    if (shown != item) {
        // The old item is unhighlighted and unlinked before its release, so neither the display
        // nor the list refers to it afterwards. The replacement was already built from it above.
        Sel_UnhighlightItem(item);
        SelList_Unlink(list, item);
        SelList_ReleaseItem(item);
        if (!shown)
            return 0;
        SelList_Append(list, shown);
        if (snap && shown->kind == kSelComponent)
            Sel_SnapCursorToItem(w, x, y, range, shown);
    }
    Qry_ShowObject(w);
    Sel_HighlightAll(list);
    return 1;
}

// Tells a point on a step-and-repeat image from a plain miss, with different messages. Each call
// returns the next free line, and the lines from there on are cleared, so no text of an earlier
// answer stays behind.
void showNothing(Workspace* w, int32_t x, int32_t y)
{
    QryCommandState& run = runOf(w);
    int line = kQryFirstLabel;
    if (run.stepRepeat && Qry_InStepImage(w, x, y, Snap_RangeWorldIfOn(w), run.extents)) {
        line = Qry_SetLine(w, kQryBoxQuery, line, "", Msg_GetText(kQryMsg, 99));
        line = Qry_SetLine(w, kQryBoxQuery, line, "", Msg_GetText(kQryMsg, 34));
    } else {
        line = Qry_SetMsgPair(w, kQryBoxQuery, line, 49, 66);
    }
    Qry_ClearFrom(w, kQryBoxQuery, line);
    Qry_HideCombo(w, kQryBoxQuery);
}

void start(Workspace* w, int32_t kind)
{
    QryCommandState& run = runOf(w);
    Filt_Free(w, run.filter); // a query started over a running one
    // Has to follow the release above, because the reset loses the old filter pointer.
    run = QryCommandState{};
    run.kind = kind;
    w->command->done = 0;
    // Must be read before snap is switched on; afterwards it would always be 1, and finish could
    // not restore an earlier off.
    run.savedSnap = Snap_IsObjectSnapOn(w);
    Snap_Enable(w, 1);
    run.filter = Filt_New(w);
    if (!run.filter) {
        // Without a filter nothing can be picked, so the command ends at once, and Qry_Command
        // shows no prompt for it.
        w->command->done = 1;
        return;
    }
    Qry_SetupFilter(w, run.filter, kind);
    Filt_ResetIterator(w, run.filter);
    // Image tests need the design's extents. When those cannot be had, the flag goes off, so
    // showNothing never uses an unfilled box.
    run.stepRepeat = StepRpt_CountUsed(w) > 0;
    if (run.stepRepeat && !Ext_OfDesign(w, &run.extents))
        run.stepRepeat = false;
}

void point(Workspace* w, int32_t x, int32_t y, int32_t kind)
{
    w->command->point1 = WsXY{x, y};
    // The previous answer goes first, since pickObject takes the head of the list as its result.
    Qry_ClearSelection(w);
    Qry_OpenInfoBox(w);
    Qry_SetInfoText(w, kQryBoxQuery, Msg_GetText(kQryMsg, rowOf(kind).title), 0, nullptr);
    // Violations are found by their own pick, without the filter or the selection list.
    if (kind == kQryKindViolation) {
        Qry_PickDrcViolation(w, x, y, Snap_RangeWorldIfOn(w));
        return;
    }
    if (!pickObject(w, x, y, kind))
        showNothing(w, x, y);
}

void finish(Workspace* w)
{
    QryCommandState& run = runOf(w);
    Qry_ClearSelection(w);
    w->command->done = 1;
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Filt_Free(w, run.filter);
    // start frees whatever pointer it finds here, so a stale one would be freed twice.
    run.filter = nullptr;
    Qry_CloseInfoBox(w);
    Snap_Enable(w, run.savedSnap);
    run.lastViolation = -1;
    // A negative number means no D-code is current; outside the custom aperture editor, number 0
    // is then chosen.
    if (mode(w) != kEditorCustomAperture && Dcode_Current(w) < 0)
        Dcode_SetCurrent(w, 0);
}

// The kind is not kept by the dispatcher's event but comes from the route, so one handler serves
// all the query commands.
void interactive(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    Qry_Command(w, x, y, event, route.arg1);
}

void showDrcViolation(Workspace* w, const DrcViolation* v) { Qry_ShowDrcCurrent(w, v); }

// The query entries of every editor.
const int32_t kCommands[] = {497, 498, 499, 500, 501, 502, 503,  504,  505,  506,  507,
                             508, 509, 570, 571, 1219, 1220, 1221, 1222, 1223};

} // namespace

// Starts with everything on and trims it by kind. It also runs on resume, so layers switched in
// the view during a suspension are taken over.
void Qry_SetupFilter(Workspace* w, PickFilter* filter, int32_t kind)
{
    if (!w || !filter)
        return;
    Filt_SetAllKinds(w, filter, 1);
    Filt_SetKind(w, filter, 42, 0);
    Filt_SetKind(w, filter, 43, 0);
    if (kind == kQryKindAll)
        allFilter(w, filter);
    else
        listedFilter(w, filter, kind);
    Filt_LayersFromView(w, filter);
    // A query names what lies under the point: a pad by its shape, a track by its width.
    filter->byShape = 1;
    // Kind 37 also runs the command that shows the test points, both at the start and after each
    // resume.
    if (kind == 37)
        Cmd_RunOp(w, kOpShowTestPoints, 1, 0, 0, 0, 0, nullptr);
}

void Qry_ClearSelection(Workspace* w)
{
    SelList* list = selection(w);
    if (!list)
        return;
    // Highlights are removed while the items are still in the list; after the clear they could no
    // longer be reached.
    for (SelItem* i = list->first; i; i = i->next)
        Sel_UnhighlightItem(i);
    SelList_Clear(list);
}

// Tests the point, widened by range, against the design's box moved by each offset in use. With x
// from 0 to 100, an offset of 200 and a range of 10, x = 310 still counts, as 310 - 10 reaches the
// edge at 300. Edges are inclusive.
bool Qry_InStepImage(Workspace* w, int32_t x, int32_t y, int32_t range, const Box& e)
{
    for (int index = 0; index < kStepRptIndexes; ++index) {
        if (!StepRpt_IsUsed(w, index))
            continue;
        int32_t dx = 0, dy = 0;
        // A null offset starts the walk, and each one returned is passed back in to get the next.
        for (const StepRptOffset* o = StepRpt_NextOffset(w, index, &dx, &dy, nullptr); o;
             o = StepRpt_NextOffset(w, index, &dx, &dy, o)) {
            // 64-bit sums: an offset image may lie at the edge of the coordinate range.
            const int64_t left = int64_t{e.xmin} + dx, right = int64_t{e.xmax} + dx;
            const int64_t bottom = int64_t{e.ymin} + dy, top = int64_t{e.ymax} + dy;
            if (int64_t{x} + range >= left && int64_t{x} - range <= right && int64_t{y} + range >= bottom &&
                int64_t{y} - range <= top)
                return true;
        }
    }
    return false;
}

void Qry_Command(Workspace* w, int32_t x, int32_t y, int32_t event, int32_t kind)
{
    // These checks let the helpers above use the command and the query state without testing them
    // again.
    if (!w || !w->command || !Qry_State(w))
        return;
    QryCommandState& run = runOf(w);
    switch (event) {
    case kEventStart:
        start(w, kind);
        break;
    case kEventPoint:
        point(w, x, y, kind);
        break;
    case kEventEnd:
    case kEventBack:
        finish(w);
        break;
    case kEventResume:
        // The filter built by start is set up anew, not replaced. If there is none,
        // Qry_SetupFilter returns without doing anything.
        Qry_SetupFilter(w, run.filter, kind);
        break;
    default:
        break;
    }
    Cur_Show(w);
    // No prompt is shown once the command is done or while it is being suspended; every other
    // event refreshes it.
    if (!w->command->done && event != kEventSuspend)
        Prt_Services().showPrompt(w, Msg_GetText(kQryMsg, rowOf(kind).prompt));
}

// Until this has run, none of the query ids reaches the handler, and the error panel does not call
// this module to show a violation.
void Qry_RegisterModule()
{
    for (int32_t id : kCommands)
        Cmd_RegisterInteractive(id, interactive);
    ErrPanel_Services().showViolation = showDrcViolation;
}
