// Segments To Arcs over design items: a LINE's vertices go into one point buffer, the runs on
// arcs are found (arc_fit.cpp) and the LINE is rebuilt as LINEs for the straight parts and ARCs
// for the arcs, in the list and net that held it.
#include <algorithm>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "edit/arcs/arc_fit.h"
#include "edit/arcs/arcs.h"
#include "edit/arcs/internal/arcs_run.h"
#include "edit/edit_services.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_toolbar.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

constexpr int32_t kOpSegmentsToArcs = 10299;
constexpr int32_t kOpSetArcConvType = 10300;
constexpr int kMsgConvert = 726;
constexpr int32_t kTbArcType = 1184; // its label is 1183
constexpr int32_t kTbFilter = 1128;
constexpr int32_t kTbSelectAll = 1153;

// Where the pieces of a rebuilt LINE go: its attribute, its net and the list that held it.
struct Target {
    Workspace* w;
    DrawAttr attr;
    Net* owner;
    SList* list;
    // Stays 1 for an item owned by a net; for other items Item_EditorItemList is handed its
    // address. It is then passed to each create call.
    int enter;
    // May be null, when the caller does not want the new pieces listed.
    SelList* made;
};

// Each new piece passes through here to be drawn and, if asked for, listed. A null item from a
// failed creation is skipped.
void record(const Target& t, Item* item)
{
    if (!item)
        return;
    arcsdetail::drawItem(t.w, item);
    if (t.made)
        SelList_Append(t.made, arcsdetail::selItemOf(t.w, item));
}

// Builds a line from point k up to and including the next marked point, and returns that point's
// index so that the next piece starts on the same vertex. The mark of k itself is not looked at,
// so the end point of an arc can begin a line.
int makeLine(const Target& t, const ArcPoint* p, int count, int k)
{
    SList* v = Node_NewList();
    Vtx_Append(v, p[k].x, p[k].y, 0);
    int end = k + 1;
    for (; end < count; ++end) {
        Vtx_Append(v, p[end].x, p[end].y, 0);
        if (p[end].mark != kArcMarkPlain)
            break;
    }
    // Happens when k is the last point, for example after an arc that ends the LINE. Returning
    // count ends the loop in rebuild.
    if (Vtx_ListCount(v) < 2) {
        Vtx_FreeList(v, 1);
        return count;
    }
    record(t, Item_CreateLine(t.w, t.list, v, &t.attr, t.owner, t.enter));
    return end < count ? end : count;
}

// Turns the run starting at k into one ARC and returns the index of its last point, which the next
// piece shares. Only a real ARC raises the counter.
int makeArc(const Target& t, const ArcPoint* p, int count, int k, int type, int* arcs)
{
    int end = count - 1;
    // The run ends at the first point from k + 3 on that is not marked as inside, or at the last
    // point if there is none. With k at 2 and points 3 to 5 inside, it ends at 6.
    for (int i = k + 3; i < count; ++i)
        if (p[i].mark != kArcMarkInside) {
            end = i;
            break;
        }
    ArcFit a{};
    if (!Arcs_CircleOfRun(p, k, end, type, &a)) {
        // No arc through the run after all: its points stay a line.
        SList* v = Node_NewList();
        for (int i = k; i <= end; ++i)
            Vtx_Append(v, p[i].x, p[i].y, 0);
        record(t, Item_CreateLine(t.w, t.list, v, &t.attr, t.owner, t.enter));
        return end;
    }
    const int32_t r = Geom_Distance(a.centre.x, a.centre.y, a.start.x, a.start.y);
    record(t, Item_CreateArc(t.w, t.list, a.centre.x, a.centre.y, r, a.start.x, a.start.y, a.end.x, a.end.y, &t.attr,
                             t.owner, t.enter));
    ++*arcs;
    return end;
}

// Replaces the LINE by its pieces and returns the number of ARCs among them. The points come from
// the caller's buffer, so they stay valid once the LINE is deleted.
int rebuild(Workspace* w, Item* line, const ArcPoint* p, int count, int type, SelList* made)
{
    Target t{w, {}, Item_GetOwner(line), nullptr, 1, made};
    Item_GetDrawAttr(line, &t.attr);
    if (t.owner) {
        t.list = t.owner->objects;
    } else {
        t.list = Item_EditorItemList(w, &t.enter);
    }
    // Owner, attribute and target list are all read above, because the LINE must not be touched
    // after this call.
    arcsdetail::deletePiece(w, line);
    int arcs = 0;
    for (int k = 0; k < count;)
        k = p[k].mark == kArcMarkStart ? makeArc(t, p, count, k, type, &arcs) : makeLine(t, p, count, k);
    App_SetModified(w);
    return arcs;
}

int convertWith(Workspace* w, Item* line, int type, int32_t tolerance, std::vector<ArcPoint>& buffer, SelList* made)
{
    if (Item_GetKind(line) != kItemLine)
        return 0;
    const SList* v = Item_GetVertices(line);
    const int count = Vtx_ListCount(v);
    // LINEs of fewer than five vertices are left as they are.
    if (count < 5)
        return 0;
    // Clearing keeps the capacity, so a buffer shared over a selection need not grow again for
    // each LINE.
    buffer.clear();
    for (const Vertex* p = Vtx_First(v); p; p = Vtx_Next(p))
        buffer.push_back(ArcPoint{p->x, p->y, kArcMarkPlain});
    // The marks are set in the buffer, not in the LINE, so a LINE without a run is left untouched.
    if (!Arcs_FindRuns(buffer.data(), count, type, tolerance))
        return 0;
    return rebuild(w, line, buffer.data(), count, type, made);
}

// Gives null for a null entry, another kind of selection or an object that is not a LINE, so
// callers can pass over mixed selections.
Item* lineOf(const SelItem* s)
{
    if (!s || s->kind != kSelObject)
        return nullptr;
    Item* it = static_cast<Item*>(Sel_ItemObject(s));
    return Item_GetKind(it) == kItemLine ? it : nullptr;
}

uint8_t setConvType(Workspace* w, const CmdOpCall& call) { return uint8_t(Arcs_SetConvTypeOp(w, call.a[0])); }
uint8_t convertSelection(Workspace* w, const CmdOpCall& call) { return uint8_t(Arcs_ConvertSelectionOp(w, call.a[0])); }

} // namespace

int32_t Arcs_ApertureTolerance(Workspace* w, const Item* item)
{
    if (!w || !item)
        return 0;
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), item->aperture);
    // A fortieth of the aperture's larger side, rounded down: sides of 4000 and 2000 units allow
    // 100.
    return std::max(ApBase_GetSizeX(ap), ApBase_GetSizeY(ap)) / 40;
}

int Arcs_ConvertLine(Workspace* w, Item* line, int type, int32_t tolerance, SelList* made)
{
    if (!w || !line)
        return 0;
    std::vector<ArcPoint> buffer;
    return convertWith(w, line, type, tolerance, buffer, made);
}

// Returns 0 only when the user cancelled, which the caller takes as the signal to undo; having
// nothing to convert counts as success. LINEs converted before the cancel stay converted here.
int Arcs_ConvertList(Workspace* w, SelList* selection, int type, int fixed, int32_t tolerance)
{
    if (!w || !selection)
        return 1;
    int largest = 0;
    int count = 0;
    for (SelItem* s = selection->first; s; s = s->next)
        if (Item* it = lineOf(s)) {
            largest = std::max(largest, Vtx_ListCount(Item_GetVertices(it)));
            ++count;
        }
    // Also guards the percentage below: past this point there is at least one LINE, so count is
    // not zero.
    if (largest < 5)
        return 1;
    Meter_SetText("");
    Meter_Update(Msg_GetText(kMsgConvert, 1), 0);
    // One buffer for every item of the selection, sized by the longest LINE.
    std::vector<ArcPoint> buffer;
    buffer.reserve(size_t(largest));
    int done = 0;
    int arcs = 0;
    bool cancelled = false;
    for (SelItem* s = selection->first; s && !cancelled; s = s->next) {
        Item* it = lineOf(s);
        if (!it)
            continue;
        // With fixed set, one tolerance serves the whole selection; otherwise each LINE gets its
        // own from its aperture.
        const int32_t t = fixed ? tolerance : Arcs_ApertureTolerance(w, it);
        if (const int made = convertWith(w, it, type, t, buffer, nullptr)) {
            Sel_SetItemObject(s, nullptr); // the LINE is gone; its pieces took its place
            arcs += made;
            char text[128];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgConvert, 2), arcs, done, count);
            Meter_SetText(text);
        }
        ++done;
        // Raised to at least 1, so 1 of 300 LINEs reports 1 and not 0, the value that the opening
        // call uses.
        const int percent = int(int64_t(done) * 100 / count);
        // Cancel is noticed between LINEs, so no LINE is left half rebuilt.
        cancelled = !Meter_Update(nullptr, percent < 1 ? 1 : percent);
    }
    Meter_Update(nullptr, -1);
    return cancelled ? 0 : 1;
}

int Arcs_ConvType(Workspace* w)
{
    ArcsRun* r = arcsdetail::runOf(w);
    return r ? r->convType : 0;
}

// Refreshes the toolbar field after storing the type, so that the display follows when the
// operation is run from elsewhere.
int Arcs_SetConvTypeOp(Workspace* w, int32_t type)
{
    ArcsRun* r = arcsdetail::runOf(w);
    if (!r)
        return 0;
    r->convType = type;
    Edit_Services().refreshToolBarField(w, kTbArcType);
    return 1;
}

void Arcs_ShowToolbar(Workspace* w)
{
    const EditToolBarEntry bar[] = {{kEditTbSpace, 10, 0},        {kEditTbControl, kTbArcType - 1, 0},
                                    {kEditTbControl, kTbArcType, 0}, {kEditTbIndent, 0, 7.0 / 12.0},
                                    {kEditTbControl, kTbFilter, 0},  {kEditTbControl, kTbSelectAll, 0}};
    Edit_Services().buildToolBar(w, bar, int(sizeof bar / sizeof bar[0]));
    Edit_Services().refreshToolBarField(w, kTbArcType);
}

// Joins the selected segments into LINEs first, since separate short segments would not have
// enough vertices to convert. If the join reports 0, the conversion and the undo are both skipped.
int Arcs_ConvertSelectionOp(Workspace* w, int32_t type)
{
    if (!w)
        return 0;
    SelList* selection = Sel_CurrentList(w);
    Undo_EndStep(w); // the joins and the conversions are one undo step
    // A cancelled conversion takes the whole step back, joins included.
    if (Join_SelectionToLines(w, selection, 1, kArcsJoinTolerance) && !Arcs_ConvertList(w, selection, type, 0, 0))
        Undo_UndoAndForget(w);
    // Joining and converting replace items, so the selection is emptied and not left pointing at
    // them. The result is 1 even after a cancel.
    SelList_Clear(selection);
    return 1;
}

void Arcs_RegisterCommand();
void Join_RegisterCommand();

void Arcs_RegisterCommands()
{
    Arcs_RegisterCommand();
    Join_RegisterCommand();
    Cmd_RegisterOp(kOpSetArcConvType, setConvType);
    Cmd_RegisterOp(kOpSegmentsToArcs, convertSelection);
}

// Does nothing if the workspace has no selection state or no arcs run, and does not create either.
void Arcs_FreeRun(Workspace* w)
{
    EditSelWsState* s = Edit_SelStateIfMade(w);
    if (!s || !s->arcs)
        return;
    // What the run owns goes first, as its pointers are lost with the block.
    Filt_Free(w, s->arcs->filter);
    Join_FreePending(s->arcs->join);
    Mem_Free(s->arcs, sizeof(ArcsRun));
    // Makes a second call return early instead of freeing the run again.
    s->arcs = nullptr;
}
