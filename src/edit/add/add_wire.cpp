// Add Wire: a track drawn point by point on the wire's net. A segment that crosses copper of one
// other net asks which net survives (MERGE_NET_DLG, answered by the responder when headless):
// the nets are merged whole and a junction vertex goes into the wire and the crossed track; a
// segment reaching two other nets, or a cancelled merge, is dropped, so the net list is never
// half merged. As its Part asks, the command runs with the journal cleared and recording off.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "apertures/dcode_plain.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/input/cur_cursor.h"
#include "edit/add/internal/add_tools_run.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/vertex.h"
#include "model/via.h"

namespace {

constexpr int kMsgWire = 313;
constexpr int kKeepWire = 1000;
constexpr int kKeepOther = 1001;

bool copperLayer(const Layer* l)
{
    return l && (l->type == 0 || l->type == 1 || l->type == 2 || l->type == 3 || l->type == 14);
}

Layer* activeLayer(Workspace* w) { return w->drawAttr ? w->drawAttr->layer : nullptr; }

void warn(Workspace* w, int number)
{
    if (w->interactive)
        Ui_WarningBox(w, Msg_GetText(kMsgWire, number), Msg_GetText(kMsgWire, 5));
}

// MERGE_NET_DLG: which of the two nets survives; 1000, 1001 or Cancel.
const UiDlgItem kMergeItems[] = {
    {0, UiCtlKind::Text, "Merge nets into:", 10, 8, 200, 18},
    {kKeepWire, UiCtlKind::Radio, "", 20, 30, 190, 20, kUiDlgGroup | kUiDlgTabStop},
    {kKeepOther, UiCtlKind::Radio, "", 20, 54, 190, 20},
    {kIdOk, UiCtlKind::Button, "OK", 20, 86, 80, 26, kUiDlgGroup | kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 120, 86, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kMergeTemplate{"MERGE_NET_DLG", "Add Wire", 220, 122, kIdOk, kMergeItems,
                                   int(sizeof kMergeItems / sizeof kMergeItems[0])};

struct MergeNames {
    const Net* wire;
    const Net* other;
};

UiResult mergeProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        const auto* names = reinterpret_cast<const MergeNames*>(lParam);
        Ui_SetDlgItemText(d, kKeepWire, names->wire->name);
        Ui_SetDlgItemText(d, kKeepOther, names->other->name);
        Ui_CheckRadioButton(d, kKeepWire, kKeepOther, kKeepWire);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = int(Ui_ParamLow(wParam));
    if (id == kIdOk)
        Ui_EndDialog(d, Ui_IsDlgButtonChecked(d, kKeepOther) ? kKeepOther : kKeepWire);
    else if (id == kIdCancel)
        Ui_EndDialog(d, kIdCancel);
    return 1;
}

int mergeDialog(Workspace* w, const Net* wire, const Net* other)
{
    MergeNames names{wire, other};
    return int(Ui_DialogBoxParam(&kMergeTemplate, w->window ? w->window->mainWindow : nullptr, mergeProc,
                                 reinterpret_cast<UiLParam>(&names)));
}

// The net of the copper at a point of the active layer: a track, a flash or a via.
Net* netAt(Workspace* w, GeomPoint p)
{
    Layer* layer = activeLayer(w);
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
        if (r->owner && Item_GetKind(r->item) == kItemLine &&
            Geom_PointPathDistance(p.x, p.y, Item_GetVertices(r->item), nullptr) <= std::max(r->item->width / 2, 1))
            return r->owner;
    for (NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r))
        if (r->node->net && r->node->x == p.x && r->node->y == p.y)
            return r->node->net;
    for (Net* n = Dsn_Of(w)->nets.head; n; n = n->next)
        for (Via* v = Via_First(n->vias); v; v = v->next)
            if (v->x == p.x && v->y == p.y)
                return n;
    return nullptr;
}

// A crossing of the new segment with a track of another net.
struct Crossing {
    Item* track;
    Vertex* after; // the crossed segment's first vertex
    GeomPoint at;
};

struct SegmentCheck {
    std::vector<Net*> nets;
    std::vector<Crossing> crossings;
    bool padless = false;

    void take(Net* n)
    {
        if (std::find(nets.begin(), nets.end(), n) == nets.end())
            nets.push_back(n);
    }
};

SegmentCheck checkSegment(Workspace* w, Net* wire, GeomPoint a, GeomPoint b)
{
    SegmentCheck c;
    Layer* layer = activeLayer(w);
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
        if (!r->owner || r->owner == wire || Item_GetKind(r->item) != kItemLine)
            continue;
        for (Vertex* v = Vtx_First(Item_GetVertices(r->item)); v && Vtx_Next(v); v = Vtx_Next(v)) {
            const Vertex* n = Vtx_Next(v);
            GeomPoint at{};
            if (Geom_IntersectSegments(a.x, a.y, b.x, b.y, v->x, v->y, n->x, n->y, 1, &at)) {
                c.take(r->owner);
                c.crossings.push_back(Crossing{r->item, v, at});
            }
        }
    }
    for (NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r))
        if (r->node->net && r->node->net != wire && Geom_PointOnSegment(r->node->x, r->node->y, a.x, a.y, b.x, b.y))
            c.take(r->node->net);
    for (Net* n = Dsn_Of(w)->nets.head; n; n = n->next)
        for (Via* v = Via_First(n->vias); v && n != wire; v = v->next)
            if (Geom_PointOnSegment(v->x, v->y, a.x, a.y, b.x, b.y)) {
                if (!Dcode_GetAperture(w->dcodeTable, Pstk_PadAperture(v->padstack, layer)))
                    c.padless = true;
                c.take(n);
            }
    return c;
}

SList* pieceVertices(const AddToolsRun* r) { return Item_GetVertices(r->piece); }

// Drops the last vertex of the piece (and the piece when one vertex is left).
void dropLast(Workspace* w, AddToolsRun* r)
{
    SList* v = pieceVertices(r);
    if (Vtx_ListCount(v) > 2) {
        Vtx_Remove(v, Vtx_Last(v), 0);
        Item_SetVertices(r->piece, v);
        return;
    }
    Item_Delete(w, r->wireNet->objects, r->piece, 1);
    r->piece = nullptr;
}

// Merges the nets by the user's choice and puts junction vertices at the crossings; false when
// the merge was cancelled.
bool merge(Workspace* w, AddToolsRun* r, const SegmentCheck& c)
{
    Net* other = c.nets.front();
    const int choice = mergeDialog(w, r->wireNet, other);
    if (choice != kKeepWire && choice != kKeepOther)
        return false;
    SList* v = pieceVertices(r);
    for (const Crossing& x : c.crossings) {
        Vtx_InsertNear(v, Vtx_Prev(Vtx_Last(v)), x.at.x, x.at.y, 0);
        Vtx_InsertNear(Item_GetVertices(x.track), x.after, x.at.x, x.at.y, 0);
        Item_SetVertices(x.track, Item_GetVertices(x.track));
    }
    Item_SetVertices(r->piece, v);
    r->wireNet = choice == kKeepWire ? Net_Merge(w, other, r->wireNet) : Net_Merge(w, r->wireNet, other);
    r->undoFloor = Vtx_ListCount(v);
    return true;
}

void nextPoint(Workspace* w, AddToolsRun* r, GeomPoint p)
{
    const GeomPoint last{w->command->point1.x, w->command->point1.y};
    if (p.x == last.x && p.y == last.y)
        return;
    DesignData* d = Dsn_Of(w);
    if (!r->wireNet)
        r->wireNet = Net_Create(w, &d->nets, Net_AutoName(w).text);
    if (!r->wireNet)
        return;
    // A new layer ends the piece on the old one with a via at the last point; a new aperture
    // ends it too.
    if (r->piece && (w->drawAttr->layer != r->pieceLayer || w->drawAttr->aperture != r->pieceAperture)) {
        if (w->drawAttr->layer != r->pieceLayer && w->view)
            Pstk_AddVia(w, r->wireNet->vias, last.x, last.y, w->view->currentPadstack, r->wireNet);
        r->piece = nullptr;
        r->undoFloor = 0;
    }
    if (!r->piece) {
        SList* v = Node_NewList();
        Vtx_Append(v, last.x, last.y, 0);
        Vtx_Append(v, p.x, p.y, 0);
        DrawAttr attr = *w->drawAttr;
        r->piece = Item_CreateLine(w, r->wireNet->objects, v, &attr, r->wireNet, 1);
        if (!r->piece)
            return;
        r->pieceLayer = attr.layer;
        r->pieceAperture = attr.aperture;
    } else {
        Vtx_Append(pieceVertices(r), p.x, p.y, 0);
        Item_SetVertices(r->piece, pieceVertices(r));
    }
    const SegmentCheck c = checkSegment(w, r->wireNet, last, p);
    bool keep = true;
    if (c.padless) {
        warn(w, 6);
        keep = false;
    } else if (c.nets.size() > 1) {
        warn(w, 4);
        keep = false;
    } else if (c.nets.size() == 1) {
        keep = merge(w, r, c);
    }
    if (!keep) {
        dropLast(w, r);
        return;
    }
    // The point undo walks back to the last connection, never below it.
    if (c.nets.empty())
        Cmd_OfferStepUndo(w);
    else
        Cmd_WithdrawStepUndo(w);
    App_SetModified(w);
    w->command->point1 = WsXY{p.x, p.y};
    Cur_SetRubberBand(w, &p, nullptr, 1);
}

// The point undo: the last vertex goes; the offer ends at the last connection or the piece's
// first segment.
void undoPoint(Workspace* w, AddToolsRun* r)
{
    if (!r->piece)
        return;
    const GeomPoint first = Vtx_GetPoint(Vtx_First(pieceVertices(r)));
    dropLast(w, r);
    const int count = r->piece ? Vtx_ListCount(pieceVertices(r)) : 1;
    const GeomPoint last = r->piece ? Vtx_GetPoint(Vtx_Last(pieceVertices(r))) : first;
    w->command->point1 = WsXY{last.x, last.y};
    Cur_SetRubberBand(w, &last, nullptr, 1);
    if (count < 2 || count <= r->undoFloor)
        Cmd_WithdrawStepUndo(w);
}

// Ends the piece; the wire's net goes when nothing is left on it.
void finishWire(Workspace* w, AddToolsRun* r)
{
    r->piece = nullptr;
    if (r->wireNet && Net_IsEmpty(r->wireNet))
        Net_Delete(w, &Dsn_Of(w)->nets, r->wireNet, 1);
    r->wireNet = nullptr;
    r->undoFloor = 0;
    Cmd_WithdrawStepUndo(w);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
}

void endCommand(Workspace* w, AddToolsRun* r)
{
    finishWire(w, r);
    w->command->done = 1;
    Undo_PopTag();
    Edit_Services().restoreToolBar(w);
}

void wireCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    AddToolsRun* r = addtools::runOf(w);
    if (!r || !w->command || !w->drawAttr)
        return;
    WsCommandState& c = *w->command;
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        if (!copperLayer(activeLayer(w))) {
            warn(w, 12);
            c.done = 1;
            return;
        }
        Undo_BeginNonUndoable(w); // for the whole command
        c.done = 0;
        c.step = 0;
        r->wireNet = nullptr, r->piece = nullptr, r->undoFloor = 0;
        break;
    case kCmdEventPoint:
        if (!copperLayer(activeLayer(w))) {
            warn(w, 13);
            break;
        }
        if (c.step == 0) {
            c.point1 = WsXY{x, y};
            r->wireNet = netAt(w, p);
            c.step = 1;
            Cur_SetRubberBand(w, &p, nullptr, 1);
        } else {
            nextPoint(w, r, p);
        }
        break;
    case kCmdEventBack:
        if (c.step == 1) {
            finishWire(w, r);
            c.step = 0;
        } else {
            endCommand(w, r);
        }
        break;
    case kCmdEventEnd: endCommand(w, r); break;
    case kCmdEventUndo: undoPoint(w, r); break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    case kCmdEventResume: {
        const GeomPoint last{c.point1.x, c.point1.y};
        if (c.step == 1)
            Cur_SetRubberBand(w, &last, nullptr, 1);
        break;
    }
    default: break;
    }
    if (!c.done && event != kCmdEventSuspend)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgWire, c.step == 0 ? 10 : 11));
}

} // namespace

void AddWire_RegisterCommands() { Cmd_RegisterInteractive(200, wireCommand); }
