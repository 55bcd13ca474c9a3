// Path Direction (command 1203) and its operation 10766: the selected mill paths run the other
// way, mill slots swap their ends and mill circles turn the other way round. The reversal of a
// point list is shared with the conversions of Gerber data into NC paths.
#include <cmath>
#include <deque>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "nctools/internal/nc_path_edit_state.h"

namespace {

// Reverses point lists by value: reversedValues copies the points into a new order, the old
// records are removed, and appendValues builds the list again. The interactive command lets
// NcTools_SelectElements collect elements and then runs operation 10766, which works on the
// current selection through NcTools_ReverseSelectedPaths. NcTools_ReversePointList uses the same
// two helpers on a bare list, without an element, a redraw or a cleaning. The command's filter
// lives in the shared edit record from the start event to endCommand, and a null filter means that
// no command is running.
constexpr int32_t kCmdPathDirection = 1203;
constexpr int32_t kOpReverse = 10766;
constexpr int kMsgDir = 767;
// Compared as squares, so no root is needed: a tab 10000 by 5000 units from the plunge gives
// 125,000,000, below 161,290,000, and counts as near.
constexpr int64_t kTabNearPlunge = 12700; // 1 mil: a tab this close to the plunge stays at the start
// 1536 is bits 9 and 10 of the first option mask and 511 is bits 0 to 8, so the start and end
// settings share no bit.
constexpr int32_t kDirDrillMillMask = 1536;
constexpr int32_t kDirEndMask = 511;

// Holds copies of the fields a point needs, so the values outlive the records they came from.
struct RevPoint {
    uint8_t kind;
    int32_t x, y, cx, cy;
    uint8_t clockwise;
    int32_t tab;
};

// A point without an arc gets itself as centre and direction 0.
RevPoint plain(const NcPoint* p, uint8_t kind) { return RevPoint{kind, p->x, p->y, p->x, p->y, 0, p->tab}; }

bool isArc(const NcPoint* p) { return p && (p->kind == kNcArc || p->kind == kNcPlungeArc); }

// The reversed list as values: walked from the last point to the first.
std::deque<RevPoint> reversedValues(const SList* points)
{
    std::vector<const NcPoint*> pts;
    for (const NcPoint* p = points ? static_cast<const NcPoint*>(points->head) : nullptr; p; p = p->next)
        pts.push_back(p);
    std::deque<RevPoint> out;
    for (size_t i = pts.size(); i-- > 0;) {
        const NcPoint* p = pts[i];
        if (p->kind >= kNcPairA)
            continue;
        const NcPoint* prev = nullptr;
        // Tabs may lie between an arc's start and its end, so the search skips them to find the
        // point that really opens the span.
        for (size_t j = i; j-- > 0;)
            if (pts[j]->kind != kNcTab) {
                prev = pts[j];
                break;
            }
        // An arc point holds the centre and direction of the span that leads to the next point, so
        // in reverse the span's old end must carry them. A clockwise plunge arc at (0,0) with
        // centre (5,0) and an extract at (10,0) become a counter-clockwise plunge arc at (10,0)
        // with the same centre and an extract at (0,0).
        const bool endsArc = p->kind == kNcPoint || p->kind == kNcArc || p->kind == kNcExtract;
        if (endsArc && isArc(prev)) {
            out.push_back(RevPoint{p->kind == kNcExtract ? kNcPlungeArc : kNcArc, p->x, p->y, prev->cx, prev->cy,
                                   static_cast<uint8_t>(prev->clockwise ? 0 : 1), p->tab});
            continue;
        }
        switch (p->kind) {
        case kNcHit: out.push_back(plain(p, kNcHit)); break;
        case kNcExtract: out.push_back(plain(p, kNcPlunge)); break;
        case kNcPlunge:
        case kNcPlungeArc: out.push_back(plain(p, kNcExtract)); break;
        case kNcTab: {
            const NcPoint* before = i > 0 ? pts[i - 1] : nullptr;
            const int64_t dx = before ? int64_t(p->x) - before->x : 0, dy = before ? int64_t(p->y) - before->y : 0;
            // Only the tab directly behind a plain plunge goes to the front. Plunge, near tab,
            // point, extract comes out as tab, plunge, point, extract.
            if (before && before->kind == kNcPlunge && dx * dx + dy * dy <= kTabNearPlunge * kTabNearPlunge)
                out.push_front(plain(p, kNcTab));
            else
                out.push_back(plain(p, kNcTab));
            break;
        }
        // An arc point that ends no arc itself becomes a plain point, because its own span has
        // already been given to the point after it.
        default: out.push_back(plain(p, kNcPoint)); break;
        }
    }
    return out;
}

// Appends the values to the (emptied) list; journaled when the journal records.
void appendValues(Workspace* w, SList* list, const std::deque<RevPoint>& values)
{
    // Each new record becomes the anchor of the next insert, which keeps the order of the values.
    NcPoint* after = static_cast<NcPoint*>(list->tail);
    for (const RevPoint& v : values) {
        NcPoint* n = Nc_InsertPointAfter(w, list, after, v.kind, v.x, v.y);
        if (!n)
            return;
        n->cx = v.cx;
        n->cy = v.cy;
        n->clockwise = v.clockwise;
        n->tab = v.tab;
        after = n;
    }
}

void reverseMillPath(Workspace* w, Layer* layer, NcElement* e)
{
    SList* points = Nc_GetMillPathPoints(e);
    if (!points)
        return;
    // The values must be taken before the points are deleted. Cleaning comes last because it works
    // on the complete new list.
    const std::deque<RevPoint> values = reversedValues(points);
    Nc_DeleteAllPoints(w, layer->ncElements, points);
    appendValues(w, points, values);
    NcEd_CleanPath(w, layer, points, NcEd_GetElementCompRadius(layer->ncTable, e));
}

void reverseElement(Workspace* w, Layer* layer, NcElement* e)
{
    // Erasing has to come before the change, while the element still has the shape that is on the
    // screen; the new shape is regenerated before it is drawn.
    Disp_DrawNcElement(w, layer, e, kModeErase);
    switch (e->type) {
    case kNcMillPath: reverseMillPath(w, layer, e); break;
    case kNcMillSlot:
        // Recorded before the swap, so that the journal gets the old ends. Elements 0 and 1 are
        // one end, 2 and 3 the other: (0,0) to (100,50) becomes (100,50) to (0,0).
        NcUndo_RecordNcElement(w, e);
        std::swap(e->values.body[0], e->values.body[2]);
        std::swap(e->values.body[1], e->values.body[3]);
        break;
    case kNcMillCircle:
        NcUndo_RecordNcElement(w, e);
        // Any nonzero direction turns into 0, and 0 into 1.
        e->values.body[4] = e->values.body[4] ? 0 : 1;
        break;
    default: break;
    }
    Nc_RegenerateLayerElement(w, layer, e);
    Disp_DrawNcElement(w, layer, e, kModeDraw);
}

uint8_t reverseOp(Workspace* w, const CmdOpCall&) { return NcTools_ReverseSelectedPaths(w) ? 1 : 0; }

// ---- the command ----

const char* text(int number) { return Msg_GetText(kMsgDir, number); }

// The shown NC layers, the mill kinds the view's NC switches leave on, the typed tool range.
void buildFilter(Workspace* w, PickFilter* f)
{
    // The order matters: everything off, then the mill kinds on, then single kinds off again. Bits
    // 0 to 2 of the second mask belong to kinds 46 to 48, so a clear bit 1 removes kind 47.
    Filt_SetAllKinds(w, f, 0);
    if (!Filt_OnlyNcLayers(w, f))
        Ui_WarningBox(w, text(3), text(2));
    Filt_SetMillKinds(w, f, 1);
    const int32_t nc = w->view ? w->view->optionMasks[1] : kEditNcDefault;
    for (int bit = 0; bit < 3; ++bit)
        if (!(nc & (1 << bit)))
            Filt_SetKind(w, f, 46 + bit, 0);
    Filt_SetToolRefsFromText(w, f, Edit_ToolRefText(w));
}

void setMasks(Workspace* w, int32_t first)
{
    if (!w->view)
        return;
    w->view->optionMasks[0] = first;
    w->view->optionMasks[1] = kEditNcDefault;
    Edit_ClearRangeTexts(w);
}

void endCommand(Workspace* w, NcPathEditRecord* r)
{
    // The selection is ended while the filter still exists; clearing the pointer afterwards makes
    // later events return early.
    NcTools_EndSelecting(w, &r->select);
    Filt_Free(w, r->filter);
    r->filter = nullptr;
    setMasks(w, kDirEndMask);
    Edit_Services().restoreToolBar(w);
    if (w->command)
        w->command->done = 1;
}

void pathDirectionCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    NcPathEditRecord* r = NcTools_PathEditRecord(w);
    if (!r || !w->command)
        return;
    if (event == kCmdEventStart) {
        if (!NcTools_BeginFilteredCommand(w, r))
            return;
        buildFilter(w, r->filter);
        static const EditToolBarEntry kBar[] = {{2, 0, 0.5833333333333334}, {0, 1128, 0}, {0, 1153, 0}};
        Edit_Services().buildToolBar(w, kBar, 3);
        setMasks(w, kDirDrillMillMask);
    } else if (!r->filter) {
        return;
    } else if (event == kCmdEventResume) {
        // The view's switches or the tool range may have changed while the command was suspended,
        // so the filter is built anew.
        buildFilter(w, r->filter);
    }
    bool ended = false;
    // The start event reaches this call as well. A completed selection runs the operation, which
    // empties it, and the command stays ready for the next one unless ended is set; when both
    // happen in one event, the operation runs first.
    if (NcTools_SelectElements(w, &r->select, x, y, event, r->filter, text(1), &ended)) {
        Cmd_RunOp(w, kOpReverse, 0, 0, 0, 0, 0, nullptr);
        Filt_ResetIterator(w, r->filter);
    }
    if (ended)
        endCommand(w, r);
}

} // namespace

void NcTools_ReversePointList(Workspace* w, SList* points)
{
    if (!points)
        return;
    const std::deque<RevPoint> values = reversedValues(points);
    for (NcPoint* p = static_cast<NcPoint*>(points->head); p;) {
        // The successor is read before the record that holds it is freed.
        NcPoint* next = p->next;
        Nc_FreePoint(p);
        p = next;
    }
    points->head = points->tail = nullptr;
    points->count = 0;
    // Tag 0 keeps the inserts of appendValues out of the journal; the pop must follow on every way
    // out.
    Undo_PushTag(w, 0);
    appendValues(w, points, values);
    Undo_PopTag(w);
}

int NcTools_ReverseSelectedPaths(Workspace* w)
{
    SelList* list = Sel_CurrentList(w);
    if (SelList_IsEmpty(list))
        return 0;
    // Closes the step before, so that one Undo takes back this reversal alone.
    Undo_EndStep(w);
    // All highlights go off before the first element is redrawn.
    for (SelItem* i = list->first; i; i = i->next)
        NcTools_SetItemLit(i, 0);
    for (SelItem* i = list->first; i; i = i->next) {
        if (i->kind != kSelNcElement)
            continue;
        auto* layer = static_cast<Layer*>(i->data[0]);
        auto* e = static_cast<NcElement*>(i->data[1]);
        // An item holds bare pointers, so the element is looked up in its layer's list before it
        // is touched; stale items and other kinds are passed over, and the answer is still 1.
        if (NcTools_ElementInLayer(layer, e))
            reverseElement(w, layer, e);
    }
    SelList_Clear(list);
    App_SetModified(w);
    return 1;
}

void NcTools_RegisterPathDirection()
{
    Cmd_RegisterInteractive(kCmdPathDirection, pathDirectionCommand);
    // An empty selection is nothing to do, not a failure (a click on nothing completes one).
    Cmd_RegisterOpOwnAnswer(kOpReverse, reverseOp);
}
