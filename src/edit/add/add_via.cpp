// Add Via and Add Padstack: a via of the current padstack at each pick, joined to the net whose
// copper its pads touch; when they touch several nets the user chooses to merge them (ADDVIA_DLG,
// answered by the responder when headless) and the merge and the via are one undo step.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "edit/add/add_tools.h"
#include "edit/edit_services.h"
#include "edit/select/edit_toolbar.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/comp.h"
#include "model/list.h"
#include "model/pin.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/via.h"

namespace {

// Places a via at each pick and settles which net it joins. TouchingNets collects the nets the new
// pads touch, and pointEvent puts them in the current selection. With fewer than two nets the via
// is added at once; with more, the dialog's answer runs the OK or Cancel operation, and viaOk
// reads the nets back from the selection, merges them and adds the via. The selection is therefore
// the only carrier of the nets between pick and operation, and nothing may change it in between.
constexpr int32_t kOpViaCancel = 10354;
constexpr int32_t kOpViaOk = 10355;
constexpr int kMsgVia = 311;
constexpr int kMsgMerge = 312;
constexpr int kMergeList = 1997;
constexpr int kMergeName = 10169;
constexpr int kApTypeThermal = 5;
constexpr int32_t kTbPadstacks = 1134;

const Aperture* padOn(Workspace* w, const Padstack* p, const Layer* layer)
{
    return p ? Dcode_GetAperture(Dcode_TableOf(w), Pstk_PadAperture(p, layer)) : nullptr;
}

// A drawn object of a net touches the aperture flashed at the point: its path (or arc) comes within
// half the object's width of the aperture.
bool objectTouches(const Item* it, const Aperture* a, GeomPoint p)
{
    // Half the pad's largest size is used whatever its direction, and both halves are integer
    // divisions: a pad of 60 and a line of 11 give 30 + 5 = 35, so a path at distance 35 still
    // touches. A width of zero or less adds nothing.
    const int32_t reach = Ap_GetMaxSize(a) / 2 + (it->width > 0 ? it->width / 2 : 0);
    if (Item_GetKind(it) == kItemLine)
        return Geom_PointPathDistance(p.x, p.y, Item_GetVertices(it), nullptr) <= reach;
    if (Item_GetKind(it) == kItemArc) {
        const ItemArcTail& r = it->arc;
        const int32_t d = Geom_PointArcDistance(p, {r.cx, r.cy}, {r.sx, r.sy}, {r.ex, r.ey}, nullptr);
        return (d < 0 ? -d : d) <= reach;
    }
    return false;
}

// Two padstacks touch when on at least one layer both have a pad and the clearance between the
// pads, each at its own point, is zero or less; a layer where either has no pad is passed over.
bool padstacksTouch(Workspace* w, const Padstack* a, GeomPoint pa, const Padstack* b, GeomPoint pb)
{
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        const Aperture* x = padOn(w, a, l);
        const Aperture* y = padOn(w, b, l);
        if (x && y && Ap_ClearanceTo(x, y, pa.x, pa.y, pb.x, pb.y, nullptr, nullptr) <= 0)
            return true;
    }
    return false;
}

// One search for one point: nets_ gathers each net once, in the order found, first by layer and
// then by the design's net list. That order becomes the selection order and so the order of
// merging in viaOk.
class TouchingNets {
public:
    TouchingNets(Workspace* w, GeomPoint p, const Padstack* pstk) : w_(w), p_(p), pstk_(pstk) {}
    std::vector<Net*> find()
    {
        for (Layer* l = w_->layers ? w_->layers->head : nullptr; l; l = l->next) {
            const Aperture* a = padOn(w_, pstk_, l);
            if (l->type == kLayerTypePlane) {
                // A plain pad on a negative plane is a clearance: only a thermal, a custom pad or
                // none joins the plane area the via stands in.
                const int type = a ? ApBase_GetType(a) : kApTypeNone;
                if (!a || type == kApTypeThermal || type == kApTypeCustom)
                    onPlane(l);
            } else if (a) {
                onLayer(l, a);
            }
        }
        // Vias and pins are compared padstack against padstack. The has(n) test in both loop
        // conditions skips a net that is already listed and stops at its first hit, which is why
        // push_back needs no further check.
        for (Net* n = Dsn_Of(w_)->nets.head; n; n = n->next) {
            for (Via* v = Via_First(n->vias); v && !has(n); v = v->next)
                if (padstacksTouch(w_, v->padstack, {v->x, v->y}, pstk_, p_))
                    nets_.push_back(n);
            for (ListNode* e = List_GetHead(n->pins); e && !has(n); e = List_GetNext(e)) {
                const auto* pin = static_cast<const Pin*>(e->data);
                // A pin's position is relative to its component, so it must be turned into a
                // design position through the placed component in aux; a pin without one is
                // skipped.
                GeomPoint at{pin ? pin->x : 0, pin ? pin->y : 0};
                if (!pin || !e->aux)
                    continue;
                XfPoint_ComponentPointToWorld(static_cast<const PlacedComp*>(e->aux), &at);
                if (padstacksTouch(w_, pin->padstack, at, pstk_, p_))
                    nets_.push_back(n);
            }
        }
        return nets_;
    }

private:
    bool has(const Net* n) const
    {
        for (const Net* m : nets_)
            if (m == n)
                return true;
        return false;
    }
    void take(Net* n)
    {
        if (n && !has(n))
            nets_.push_back(n);
    }
    // The first plane-area polygon of a net that holds the point.
    void onPlane(Layer* l)
    {
        for (ItemRef* r = Item_FirstRef(l->itemRefs); r; r = r->next) {
            const Item* it = r->item;
            if (r->owner && it && Item_GetKind(it) == kItemPolygon && it->poly.polyType == kPolyType2 &&
                Item_PointInPolygonItem(p_.x, p_.y, it)) {
                // The search ends here, so where areas of two nets overlap only the one earlier in
                // the layer's list is taken.
                take(r->owner);
                return;
            }
        }
    }
    // Node pads are measured by pad to pad clearance, drawn objects by the simpler reach of
    // objectTouches. Copper that belongs to no net is ignored, so touching it neither gives the
    // via a net nor leads to a merge.
    void onLayer(Layer* l, const Aperture* a)
    {
        for (NodeRef* r = Node_RefFirst(l->nodeRefs); r; r = Node_RefNext(r)) {
            const NetNode* n = r->node;
            const Aperture* b = Dcode_GetAperture(Dcode_TableOf(w_), n->aperture);
            if (n->net && b && Ap_ClearanceTo(a, b, p_.x, p_.y, n->x, n->y, nullptr, nullptr) <= 0)
                take(n->net);
        }
        for (ItemRef* r = Item_FirstRef(l->itemRefs); r; r = r->next)
            if (r->owner && r->item && objectTouches(r->item, a, p_))
                take(r->owner);
    }

    Workspace* w_;
    GeomPoint p_;
    const Padstack* pstk_;
    std::vector<Net*> nets_;
};

void addVia(Workspace* w, GeomPoint p, Net* net)
{
    DesignData* d = Dsn_Of(w);
    // Without a net the via goes into the design's list of free vias. The design is marked
    // modified only when a via was really made.
    Via* v = Pstk_AddVia(w, net ? net->vias : d->freeVias, p.x, p.y, w->view->currentPadstack, net);
    if (v)
        App_SetModified(w);
}

// ADDVIA_DLG: the nets to merge and a name field; IDOK or IDCANCEL.
const UiDlgItem kMergeItems[] = {
    {0, UiCtlKind::Text, "Merge Nets:", 10, 8, 200, 18},
    {kMergeList, UiCtlKind::List, "", 10, 28, 200, 100, kUiDlgTabStop},
    {0, UiCtlKind::Text, "into Net:", 10, 136, 200, 18},
    {kMergeName, UiCtlKind::Edit, "", 10, 156, 200, 20, kUiDlgTabStop, 15},
    {kIdOk, UiCtlKind::Button, "OK", 20, 188, 80, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 120, 188, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kMergeTemplate{"ADDVIA_DLG", "Add Via", 220, 224, kIdOk, kMergeItems,
                                   int(sizeof kMergeItems / sizeof kMergeItems[0])};

// Handed to mergeProc as the dialog's parameter and kept there as user data. It lives on the stack
// of pointEvent, so it is valid only while the dialog call runs.
struct MergeRun {
    Workspace* w;
    const std::vector<Net*>* nets;
};

// OK takes a name that is no net's or one of the listed nets'; a name of another net is refused.
void pressMergeOk(UiWindow* d, const MergeRun& run)
{
    char name[kNetNameSize] = {};
    Ui_GetDlgItemText(d, kMergeName, name, sizeof name);
    Net* named = Net_FindByName(run.w, name);
    if (named && std::find(run.nets->begin(), run.nets->end(), named) == run.nets->end()) {
        Ui_WarningBox(run.w, Msg_GetText(kMsgMerge, 1), Msg_GetText(kMsgMerge, 2));
        Ui_SendDlgItem(d, kMergeName, kEmSetSel, 0, -1);
        Ui_SetFocus(Ui_GetDlgItem(d, kMergeName));
        return;
    }
    Ui_EndDialog(d, kIdOk);
}

UiResult mergeProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, intptr_t(lParam));
        const MergeRun& run = *reinterpret_cast<MergeRun*>(lParam);
        for (Net* n : *run.nets)
            Ui_SendDlgItem(d, kMergeList, kLbAddString, 0, reinterpret_cast<UiLParam>(n->name));
        Ui_SetDlgItemText(d, kMergeName, Net_AutoName(run.w).text); // the proposal
        return 1;
    }
    // Commands that arrive before kWmInitDialog has stored the run are ignored, since the pointer
    // read below would still be null.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    const int id = int(Ui_ParamLow(wParam));
    if (id == kIdOk)
        pressMergeOk(d, *reinterpret_cast<MergeRun*>(Ui_GetUserData(d)));
    else if (id == kIdCancel)
        Ui_EndDialog(d, id);
    return 1;
}

std::vector<Net*> selectedNets(Workspace* w)
{
    std::vector<Net*> nets;
    for (SelItem* s = Sel_CurrentList(w)->first; s; s = s->next)
        if (s->kind == kSelNet && s->data[0])
            nets.push_back(static_cast<Net*>(s->data[0]));
    return nets;
}

void pointEvent(Workspace* w, GeomPoint p)
{
    // Closes whatever step is open, so that the via of this pick is undone on its own.
    Undo_EndStep(w);
    const std::vector<Net*> nets = TouchingNets(w, p, w->view->currentPadstack).find();
    Sel_EmptyCurrent(w);
    for (Net* n : nets)
        Sel_AddCurrentUnique(w, SelList_NewItem(kSelNet, n, nullptr, nullptr, nullptr));
    if (nets.size() >= 2) {
        // The nets stay selected on this return, because viaOk, run next from the record, takes
        // them from there.
        if (!w->interactive)
            return; // the recorded answer follows as its own operation
        MergeRun run{w, &nets};
        const int answer = Ui_DialogBoxParam(&kMergeTemplate, w->window ? w->window->mainWindow : nullptr, mergeProc,
                                             reinterpret_cast<UiLParam>(&run));
        if (answer == kIdOk)
            Cmd_RunOp(w, kOpViaOk, p.x, p.y, 0, 0, 0, nullptr);
        else
            Cmd_RunOp(w, kOpViaCancel, 0, 0, 0, 0, 0, nullptr);
        return;
    }
    Sel_EmptyCurrent(w);
    addVia(w, p, nets.empty() ? nullptr : nets.front());
}

// A warning only: the command goes on with the empty padstack. Called at start and again on
// resume, when another padstack may have become current.
void warnEmpty(Workspace* w)
{
    if (Pstk_IsEmpty(w->view->currentPadstack) && w->interactive)
        Ui_WarningBox(w, Msg_GetText(kMsgVia, 2), Msg_GetText(kMsgVia, 3));
}

void viaCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command || !w->view)
        return;
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart: {
        warnEmpty(w);
        const EditToolBarEntry bar[] = {{kEditTbSpace, 10, 0}, {kEditTbControl, kTbPadstacks, 0}};
        Edit_Services().buildToolBar(w, bar, 2);
        Edit_Services().refreshToolBarField(w, kTbPadstacks);
        w->command->done = 0;
        w->command->point1 = WsXY{x, y};
        Cur_SetRubberBand(w, &p, nullptr, 19);
        break;
    }
    case kCmdEventPoint: pointEvent(w, p); break;
    case kCmdEventBack:
    case kCmdEventEnd:
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        Edit_Services().restoreToolBar(w);
        w->command->done = 1;
        break;
    case kCmdEventSuspend: Cur_ResetMode(w); break;
    case kCmdEventResume:
        warnEmpty(w);
        Cur_SetRubberBand(w, &p, nullptr, 19);
        break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgVia, 1));
}

// The selected nets merged in selection order: the last one survives with its name and holds
// everything; the via joins it. The merge and the via are one undo step.
uint8_t viaOk(Workspace* w, const CmdOpCall& call)
{
    if (!w || !w->view)
        return 0;
    Undo_EndStep(w);
    // The nets are copied out first and the selection emptied before merging, so that no selection
    // entry is left pointing at a net that a merge has absorbed.
    const std::vector<Net*> nets = selectedNets(w);
    Sel_EmptyCurrent(w);
    Net* survivor = nullptr;
    // With nets A, B and C the first pass only sets A, the second merges A and B, and the third
    // merges that result with C. A single net passes through unmerged, and an empty selection
    // leaves null, which makes a free via.
    for (Net* n : nets)
        survivor = survivor ? Net_Merge(w, survivor, n) : n;
    addVia(w, GeomPoint{call.a[0], call.a[1]}, survivor);
    return 1;
}

uint8_t viaCancel(Workspace* w, const CmdOpCall&)
{
    Sel_EmptyCurrent(w);
    return 1;
}

} // namespace

void AddVia_RegisterCommands()
{
    Cmd_RegisterInteractive(202, viaCommand);
    Cmd_RegisterInteractive(219, viaCommand);
    Cmd_RegisterOp(kOpViaOk, viaOk);
    Cmd_RegisterOp(kOpViaCancel, viaCancel);
}
