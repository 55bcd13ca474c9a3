// Edit operations over a selection: the undo step, the dispatch by selection kind, the progress
// meter, the NC drilled-text warning, the bulk delete of flashes and the step-and-repeat copy.
#include "edit/xform/xf_edit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "display/disp_sel.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "edit/add/add_tools.h"
#include "edit/select/edit_sel_state.h"
#include "edit/shape/vtx_move.h"
#include "edit/shape/vtx_void.h"
#include "edit/xform/internal/xf_detail.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"

namespace {

// Runs one edit code over a list of selected items. Xf_EditList puts the given transform in force,
// opens an undo step and lets runList send each item to dispatch, which picks the operation by
// selection kind; redrawing follows at the end. The per-kind operations take the transform from
// the workspace, not from an argument, so it must be set before they run. The quiet variants leave
// undo steps, meter and warning out, and Xf_StepRepeatCopy calls dispatch itself with a new offset
// for each copy.
constexpr int kMsgModule = 149;
// A node list counts as long above this length; more than kBulkFromLongLists selected nodes from
// such lists are enough for the bulk delete.
constexpr int kBulkNodeListLength = 500;
constexpr int kBulkFromLongLists = 20;
// Edits that finish within this time do not open the meter.
constexpr double kMeterDelaySeconds = 5.0;
constexpr int kMeterStepEvery = 10;
constexpr int32_t kNcDrilledText = 4;

// The kind decides what the data slots of a selection item point to: a component sits in slot 0,
// while a layer object has its list in slot 0 and itself in slot 1. The casts in dispatch rely on
// this. isVertexKind tests 30 to 34 as one range, so a new number there would be taken for a
// vertex kind.
enum SelKindCode : int32_t {
    kSelLayerObject = 1,
    kSelPartPin = 2,
    kSelComp = 4,
    kSelNetCode = 5,
    kSelNodeCode = 6,
    kSelViaCode = 7,
    kSelLineVertex = 9,
    kSelLineSegment = 10,
    kSelRefdesText = 15,
    kSelDevnameText = 16,
    kSelViaAlt = 22,
    kSelOutlineVertex = 30,
    kSelOutlineSegment = 31,
    kSelVoidVertex = 32,
    kSelVoidSegment = 33,
    kSelVoid = 34,
    kSelMarkerCode = 36,
    kSelTestPointCode = 37,
    kSelFixturePinCode = 39,
    kSelToolPinCode = 41,
    kSelNcElement = 45,
    kSelNcPoint = 46,
    kSelSymbolInstance = 50,
    kSelDrillSeqCode = 51,
    kSelDrillCode = 52,
    kSelPanelImage = 58,
};

// Picks the message number of the meter's title from the running command; without a command, or
// with one not listed, it is 24.
int titleNumber(const Workspace* w)
{
    int id = w && w->command ? w->command->commandId : 0;
    switch (id) {
    case 220: return 16;
    case 221: return 17;
    case 222: return 18;
    case 226: return 19;
    case 302: return 23;
    case 303: return 20;
    case 306: return 15;
    case 307: return 22;
    case 308:
    case 309: return 21;
    default: return 24;
    }
}

// Missing settings count as graphics off.
bool graphicsOn(const Workspace* w) { return w && w->settings && !w->settings->suppressGraphics; }

bool macroPlaying(const Workspace* w) { return w && !w->interactive; }

// A node outside any net belongs to the current editor's own list; a null node gets that list too.
SList* nodeListOf(Workspace* w, NetNode* node)
{
    if (node && node->net)
        return node->net->nodes;
    return Node_EditorList(w, nullptr);
}

bool isVertexKind(int kind)
{
    return kind == kSelLineVertex || kind == kSelLineSegment || (kind >= kSelOutlineVertex && kind <= kSelVoid);
}

// Codes that merely draw need no undo step and no run over the items.
bool isChanging(int code) { return code != kXfNothing && code != kXfDraw && code != kXfDrawOnly; }

// The vertex, segment and void editors of the vertex editing module.
void editVertexItem(Workspace* w, SelItem* s, int code) { Edit_VertexItem(w, s, code); }

// One selected item to its kind's operation; the copy (code 3) is returned as a new selection
// item when the kind makes one.
SelItem* dispatch(Workspace* w, SelItem* s, int code)
{
    switch (s->kind) {
    case kSelLayerObject: {
        auto* list = static_cast<SList*>(s->data[0]);
        auto* item = static_cast<Item*>(s->data[1]);
        // The record comes before the operation, because it has to hold the object as it was; the
        // other kinds recorded here keep the same order.
        Xf_RecordTransform(w, code, kUndoKindItem, list, item, nullptr, nullptr);
        Item* copy = Xf_TransformObject(w, list, item, code);
        // The list and slot 3 are carried over from the original, so the copy's selection item
        // describes it in the same terms.
        return copy ? SelList_NewItem(kSelLayerObject, list, copy, nullptr, s->data[3]) : nullptr;
    }
    case kSelPartPin: {
        auto* part = static_cast<PartDef*>(s->data[0]);
        auto* pin = static_cast<Pin*>(s->data[1]);
        PinList* pins = part ? part->pins : nullptr;
        Xf_RecordTransform(w, code, kUndoKindPin, pins, pin, nullptr, nullptr);
        Pin* copy = Xf_TransformPin(w, pins, pin, code);
        return copy ? SelList_NewItem(kSelPartPin, part, copy, nullptr, nullptr) : nullptr;
    }
    case kSelComp: {
        auto* c = static_cast<PlacedComp*>(s->data[0]);
        Xf_RecordTransform(w, code, kUndoKindComponent, Comp_DesignList(w), c, nullptr, nullptr);
        PlacedComp* copy = Xf_TransformComponent(w, c, code);
        return copy ? SelList_NewItem(kSelComp, copy, nullptr, nullptr, nullptr) : nullptr;
    }
    case kSelNetCode: {
        auto* net = static_cast<Net*>(s->data[0]);
        // The members are recorded one by one before Xf_TransformNet moves them. A deletion is not
        // recorded here, since Net_Delete handles the net as a whole.
        if (net && (code == kXfMove || xf_detail::turnsOrFlips(code))) {
            for (Item* i = Item_First(net->objects); i; i = i->next)
                Xf_RecordTransform(w, code, kUndoKindItem, net->objects, i, nullptr, nullptr);
            for (NetNode* n = Node_First(net->nodes); n; n = Node_Next(n))
                Xf_RecordTransform(w, code, kUndoKindNode, net->nodes, n, nullptr, nullptr);
            for (Via* v = Via_First(net->vias); v; v = v->next)
                Xf_RecordTransform(w, code, kUndoKindVia, net->vias, v, nullptr, nullptr);
        }
        Xf_TransformNet(w, net, code);
        return nullptr;
    }
    case kSelNodeCode: {
        auto* node = static_cast<NetNode*>(s->data[0]);
        SList* list = nodeListOf(w, node);
        Xf_RecordTransform(w, code, kUndoKindNode, list, node, nullptr, nullptr);
        NetNode* copy = Xf_TransformNode(w, list, node, code);
        return copy ? SelList_NewItem(kSelNodeCode, copy, nullptr, copy->layer, nullptr) : nullptr;
    }
    case kSelViaCode:
    case kSelViaAlt: {
        auto* list = static_cast<SList*>(s->data[0]);
        auto* via = static_cast<Via*>(s->data[1]);
        Xf_RecordTransform(w, code, kUndoKindVia, list, via, nullptr, nullptr);
        Via* copy = Xf_TransformVia(w, list, via, static_cast<Layer*>(s->data[2]), code);
        // The copy keeps the original's kind, as two kinds share this case.
        return copy ? SelList_NewItem(s->kind, list, copy, s->data[2], nullptr) : nullptr;
    }
    case kSelPanelImage:
        return xf_detail::transformPanelImage(w, s, code);
    case kSelSymbolInstance:
        return xf_detail::transformSymbolInstance(w, s, code);
    case kSelRefdesText:
    case kSelDevnameText:
        // Nothing is recorded here because Xf_TransformComponentTexts records the old geometry of
        // each text it changes.
        Xf_TransformComponentTexts(w, static_cast<PlacedComp*>(s->data[0]), static_cast<Item*>(s->data[1]), code);
        return nullptr;
    case kSelNcElement: {
        auto* layer = static_cast<Layer*>(s->data[0]);
        NcElement* r = NcEd_EditElement(w, layer, static_cast<NcElement*>(s->data[1]), code);
        // Other codes may return an element too, but only a copy becomes a new selection item.
        return code == kXfCopy && r ? SelList_NewItem(kSelNcElement, layer, r, nullptr, nullptr) : nullptr;
    }
    case kSelNcPoint: {
        auto* layer = static_cast<Layer*>(s->data[0]);
        auto* e = static_cast<NcElement*>(s->data[1]);
        NcPoint* r = NcEd_EditPoint(w, layer, e, static_cast<NcPoint*>(s->data[2]), code);
        return code == kXfCopy && r ? SelList_NewItem(kSelNcPoint, layer, e, r, nullptr) : nullptr;
    }
    case kSelVoid: {
        SelItem* copy = nullptr;
        Edit_VoidItem(w, s, code, &copy);
        return copy;
    }
    // The four kinds from here on hold their object in slot 0, with its net or fixture, where
    // there is one, in slot 1. They report no copy.
    case kSelMarkerCode:
        Xf_TransformMarker(w, Edit_MarkerList(w), static_cast<MarkerPoint*>(s->data[0]), code);
        return nullptr;
    case kSelTestPointCode:
        Xf_TransformTestPoint(w, static_cast<Net*>(s->data[1]), static_cast<TestPoint*>(s->data[0]), code);
        return nullptr;
    case kSelFixturePinCode:
        Xf_TransformFixturePin(w, static_cast<TestFixture*>(s->data[1]), static_cast<TfPin*>(s->data[0]), code);
        return nullptr;
    case kSelToolPinCode:
        Xf_TransformToolPin(w, static_cast<TestFixture*>(s->data[1]), static_cast<TfPin*>(s->data[0]), code);
        return nullptr;
    case kSelDrillSeqCode:
    case kSelDrillCode:
        return xf_detail::transformSymbolMark(w, s, code);
    default:
        // Component pins, component items and the other kinds are passed over.
        if (isVertexKind(s->kind))
            editVertexItem(w, s, code);
        return nullptr;
    }
}

// Fast deletion of many flashes: the selected net nodes are flagged deleted and purged in one
// pass over their lists, each purged node recorded as a removal, so undo brings back every one.
// Answers whether the bulk path was taken; the purged nodes' selection items are marked so that
// the loop passes them over.
bool bulkDeleteFlashes(Workspace* w, SelList* list)
{
    int flashes = 0, inLongLists = 0;
    for (SelItem* s = list->first; s; s = s->next) {
        if (s->kind != kSelNodeCode || !s->data[0])
            continue;
        ++flashes;
        // Counted apart from the total, so a moderate number of nodes in very long lists can also
        // take the bulk path.
        SList* owner = nodeListOf(w, static_cast<NetNode*>(s->data[0]));
        if (owner && owner->count > kBulkNodeListLength)
            ++inLongLists;
    }
    // Either limit is enough: 21 selected nodes in lists of more than 500 go in bulk, while 20 do
    // so only if the total exceeds kXfBulkDeleteFlashes.
    if (flashes <= kXfBulkDeleteFlashes && inLongLists <= kBulkFromLongLists)
        return false;
    // Nodes flagged deleted before the operation wait for another purge: they are set aside, so
    // that this step takes out (and its undo brings back) exactly the selected ones.
    std::vector<NetNode*> waiting;
    auto setAside = [&waiting](SList* nodes) {
        for (NetNode* n = nodes ? static_cast<NetNode*>(nodes->head) : nullptr; n; n = n->next)
            if (n->deleted) {
                waiting.push_back(n);
                n->deleted = 0;
            }
    };
    // This has to be finished before the selected nodes are flagged, or they would be set aside as
    // well and survive the purge.
    setAside(Node_EditorList(w, nullptr));
    for (Net* net = Net_DesignList(w) ? Net_DesignList(w)->head : nullptr; net; net = net->next)
        setAside(net->nodes);
    for (SelItem* s = list->first; s; s = s->next) {
        if (s->kind != kSelNodeCode || !s->data[0])
            continue;
        Node_SetDeleted(static_cast<NetNode*>(s->data[0]), 1);
        // Tells runList that the item is dealt with; its node must not be touched again after the
        // purge.
        s->mark = 1;
    }
    Node_PurgeDeleted(w);
    // These nodes were unflagged during the purge, so they are still in their lists and get their
    // flags back.
    for (NetNode* n : waiting)
        n->deleted = 1;
    return true;
}

// The drilled text of NC data does not turn or mirror with the drill hits: the user is told once
// per setting.
void warnDrilledText(Workspace* w, const SelList* list, int code)
{
    if (macroPlaying(w) || (code != kXfRotate && code != kXfMirror1 && code != kXfMirror2))
        return;
    bool drilledText = false;
    for (const SelItem* s = list->first; s && !drilledText; s = s->next)
        if (s->kind == kSelNcElement && s->data[1])
            drilledText = static_cast<const NcElement*>(s->data[1])->type == kNcDrilledText;
    const char* key = code == kXfRotate ? "NC_Edit_Rotate_Drilled_Text_Warning" : "NC_Edit_Mirror_Drilled_Text_Warning";
    // The value read, or the default YES, is written straight back, so the setting exists from the
    // first turn or mirror on, even without drilled text in the selection.
    char value[16] = "";
    Pref_ReadString("Show Messages", key, "YES", value, sizeof value);
    Pref_WriteString("Show Messages", key, value);
    if (!drilledText || std::strcmp(value, "YES") != 0)
        return;
    int text = 38, caption = 36;
    if (code == kXfRotate) {
        // Quarter turns in either direction, within 0.001 degrees, have a message of their own: 90
        // and -270 choose text 39, while 45 or 180 choose text 40.
        double a = Edit_CurrentTransform(w).angle;
        bool quarter = std::fabs(a - 90) <= 0.001 || std::fabs(a + 270) <= 0.001 || std::fabs(a - 270) <= 0.001 ||
                       std::fabs(a + 90) <= 0.001;
        text = quarter ? 39 : 40;
        caption = 37;
    }
    // A zero answer stores NO, and the comparison above then keeps the message away in later
    // edits.
    if (!Ui_NoteBox(w, Msg_GetText(kMsgModule, text), Msg_GetText(kMsgModule, caption)))
        Pref_WriteString("Show Messages", key, "NO");
}

int runList(Workspace* w, SelList* list, int code, bool withMeter, SelList* copies)
{
    // Runs before the loop, since the loop relies on the marks it sets. The quiet path deletes its
    // items one by one.
    if (withMeter && code == kXfDelete)
        bulkDeleteFlashes(w, list);
    if (withMeter)
        warnDrilledText(w, list, code);
    for (SelItem* s = list->first; s; s = s->next) {
        if (s->mark) {
            // The mark is used up here, so it does not make a later run skip the item.
            s->mark = 0;
            continue;
        }
        SelItem* copy = dispatch(w, s, code);
        // The copies list takes over the new selection item. Without such a list just the
        // selection item is released, and the copied object stays in the design.
        if (copy && copies)
            SelList_Append(copies, copy);
        else if (copy)
            SelList_ReleaseItem(copy);
        // A zero from the meter ends the run early; items already handled keep their change and
        // belong to the same undo step.
        if (withMeter && !Xf_Progress(w, list, 1))
            break;
    }
    return 0;
}

} // namespace

// Step 0 starts the count, step 1 reports one finished item and step 2 closes the meter. Zero asks
// the caller to stop and can come only from step 1; without a selection state the answer is 1, so
// editing goes on.
int Xf_Progress(Workspace* w, const SelList* list, int step)
{
    EditSelWsState* state = Edit_SelState(w);
    if (!state)
        return 1;
    EditProgress& p = state->progress;
    const auto now = [] { return std::chrono::steady_clock::now().time_since_epoch(); };
    switch (step) {
    case 0:
        p = EditProgress{};
        p.startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now()).count();
        p.total = SelList_Count(list);
        p.titleNumber = titleNumber(w);
        return 1;
    case 1: {
        ++p.done;
        if (!p.shown) {
            // Until the delay has passed items are just counted. The first item that finishes
            // after it opens the meter with the title and 0 percent.
            const std::chrono::duration<double> elapsed = now() - std::chrono::nanoseconds(p.startNs);
            if (elapsed.count() <= kMeterDelaySeconds)
                return 1;
            p.shown = 1;
            const char* title = Msg_GetText(kMsgModule, p.titleNumber);
            return Meter_Update(title ? title : "", 0);
        }
        // An open meter is refreshed at every tenth item, and the check on total keeps the
        // division below from meeting zero.
        if (p.done % kMeterStepEvery != 0 || p.total <= 0)
            return 1;
        // With 30 of 400 items done this is 7.5, rounded to 8. The result is held between 1 and
        // 100, so 10 of 5000 shows 1 rather than 0.
        int percent = static_cast<int>(std::lround(100.0 * p.done / p.total));
        return Meter_Update(nullptr, percent < 1 ? 1 : percent > 100 ? 100 : percent) ? 1 : 0;
    }
    case 2:
        // Sent only when the meter was opened, so a short edit closes nothing.
        if (p.shown)
            Meter_Update(nullptr, -1);
        p.shown = 0;
        return 1;
    default:
        return 1;
    }
}

namespace {

// The operation's transform in force while it runs: the per-kind operations and the journal's
// edit-state records read it where the view keeps it, which has the user's again afterwards.
class TransformInForce {
public:
    // The user's transform is saved in the initializer list, before the body overwrites it.
    TransformInForce(Workspace* w, const XfTransform& t) : w_(w), saved_(Edit_CurrentTransform(w))
    {
        Edit_SetTransform(w_, t);
    }
    // Restoring in the destructor covers every way out of the enclosing function.
    ~TransformInForce() { Edit_SetTransform(w_, saved_); }
    // A copy would restore the saved transform a second time, at the end of its own life.
    TransformInForce(const TransformInForce&) = delete;
    TransformInForce& operator=(const TransformInForce&) = delete;

private:
    Workspace* w_;
    XfTransform saved_;
};

} // namespace

int Xf_EditList(Workspace* w, SelList* list, const XfTransform& t, int drawMode, int code)
{
    if (!w || SelList_IsEmpty(list))
        return 0;
    // Has to stand before the first edit-state record below, which reads the transform in force.
    TransformInForce inForce(w, t);
    int finalMode = drawMode;
    if ((code == kXfDelete && drawMode == kXfDrawErase) || code == kXfDeleteVertex || code == kXfDeleteSegment) {
        // The erase must come before the run, while the selected objects still exist to be drawn.
        if (graphicsOn(w))
            Disp_DrawSelList(w, Sel_CurrentList(w), kXfDrawErase);
        // A shape that lost a vertex is still there and is drawn again; after the other deletions
        // nothing is.
        finalMode = code == kXfDeleteVertex ? kXfDrawNormal : kXfDrawNone;
    }
    // Deleted objects are never drawn again: their selection items name freed or journalled
    // records.
    if (code == kXfDelete)
        finalMode = kXfDrawNone;
    if (isChanging(code)) {
        // Closes whatever step was open, so that one undo takes back this edit alone. The two
        // edit-state records enclose the changes.
        Undo_EndStep(w);
        Undo_RecordEditState(w);
        if (code == kXfMoveToLayer || code == kXfCopyToLayer) {
            // The moved objects' selection items follow them; the copies are not drawn here.
            xf_detail::editToLayer(w, list, code);
            finalMode = kXfDrawNone;
        } else {
            Xf_Progress(w, list, 0);
            runList(w, list, code, true, nullptr);
        }
        // Also reached when the run was broken off, so an open meter does not stay on the screen.
        Xf_Progress(w, list, 2);
        Undo_RecordEditState(w);
    }
    if (finalMode != kXfDrawNone && graphicsOn(w))
        Disp_DrawSelList(w, list, finalMode);
    return 0;
}

int Xf_EditSelection(Workspace* w, const XfTransform& t, int drawMode, int code)
{
    return Xf_EditList(w, Sel_CurrentList(w), t, drawMode, code);
}

// Meant to run inside a step that the caller has opened: dispatch still records the single
// objects, but no step is ended and no edit state is recorded here. The two layer codes change
// nothing on this path and only draw.
int Xf_EditListQuiet(Workspace* w, SelList* list, const XfTransform& t, int drawMode, int code)
{
    if (!w || SelList_IsEmpty(list))
        return 0;
    TransformInForce inForce(w, t);
    if (isChanging(code) && code != kXfMoveToLayer && code != kXfCopyToLayer)
        runList(w, list, code, false, nullptr);
    if (drawMode != kXfDrawNone && graphicsOn(w))
        Disp_DrawSelList(w, list, drawMode);
    return 0;
}

int Xf_EditSelectionQuiet(Workspace* w, const XfTransform& t, int drawMode, int code)
{
    return Xf_EditListQuiet(w, Sel_CurrentList(w), t, drawMode, code);
}

// Makes count copies of each selected item and appends their selection items to newList, which
// then owns them. newList must not be the current selection itself, or the loop would walk on into
// the copies it appends. Returns 1 after a run and 0 when there is nothing to copy.
int Xf_StepRepeatCopy(Workspace* w, SelList* newList, int32_t dx, int32_t dy, int32_t count)
{
    SelList* list = Sel_CurrentList(w);
    if (!w || !newList || SelList_IsEmpty(list) || count < 1)
        return 0;
    Undo_EndStep(w);
    Undo_RecordEditState(w);
    Xf_Progress(w, list, 0);
    WsEditState* e = Edit_TransformState(w);
    for (SelItem* s = list->first; s; s = s->next) {
        for (int32_t i = 1; i <= count && e; ++i) {
            // Each offset is measured from the original, so with dx 500 the copies lie at 500,
            // 1000 and 1500. The product is formed in 64 bits and held to the 32-bit range: 3
            // times 1000000000 becomes 2147483647 instead of wrapping round.
            e->offsetX = static_cast<int32_t>(std::clamp<int64_t>(int64_t{i} * dx, INT32_MIN, INT32_MAX));
            e->offsetY = static_cast<int32_t>(std::clamp<int64_t>(int64_t{i} * dy, INT32_MIN, INT32_MAX));
            // dispatch reads the offset through the workspace, so it has to be set before this
            // call.
            if (SelItem* copy = dispatch(w, s, kXfCopy))
                SelList_Append(newList, copy);
        }
        Xf_Progress(w, list, 1);
    }
    Xf_Progress(w, list, 2);
    Undo_RecordEditState(w);
    return 1;
}
