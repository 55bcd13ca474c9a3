// Add Wire: a track drawn point by point on the wire's net. A segment that crosses copper of one
// other net asks which net survives (MERGE_NET_DLG, answered by the responder when headless):
// the nets are merged whole and a junction vertex goes into the wire and the crossed track; a
// segment reaching two other nets, or a cancelled merge, is dropped, so the net list is never
// half merged. As its Part asks, the command runs with the journal cleared and recording off.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "edit/add/add_frame.h"
#include "edit/add/internal/add_tools_run.h"
#include "edit/edit_services.h"
#include "edit/select/edit_toolbar.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/comp.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/model_move.h"
#include "model/part_def.h"
#include "model/pin.h"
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
constexpr int32_t kOpSetNetText = 10169;
constexpr int kWireCaption = 147; // of module 148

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

// A Yes/No question whose text names a net.
int ask(Workspace* w, int text, int caption, const char* name)
{
    char message[256];
    Str_FormatChecked(message, sizeof message, Msg_GetText(kMsgWire, text), name);
    return Ui_AskYesNo(w, message, Msg_GetText(kMsgWire, caption));
}

// The wire's tool bar: line angle, D-codes, the net list and the padstack list.
void showToolBar(Workspace* w)
{
    const EditToolBarEntry entries[] = {
        {kEditTbSpace, 10, 0}, {kEditTbControl, 1106, 0}, {kEditTbSpace, 10, 0}, {kEditTbControl, 1105, 0},
        {kEditTbSpace, 10, 0}, {kEditTbControl, 1123, 0}, {kEditTbControl, 1122, 0}, {kEditTbSpace, 10, 0},
        {kEditTbControl, 1134, 0},
    };
    EditServices& s = Edit_Services();
    s.buildToolBar(w, entries, int(sizeof entries / sizeof entries[0]));
    s.refreshToolBarField(w, 1122);
    s.refreshToolBarField(w, 1134);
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

bool hasPad(Workspace* w, int32_t aperture) { return Dcode_GetAperture(Dcode_TableOf(w), aperture) != nullptr; }

bool isFreeNode(Workspace* w, const NetNode* node)
{
    for (const auto* n = static_cast<const NetNode*>(Dsn_Of(w)->freeNodes->head); n; n = n->next)
        if (n == node)
            return true;
    return false;
}

// A pin of a component whose part keeps its own pins (TYPE 0), where it stands and whether it has
// a pad on the layer.
struct PlacedPin {
    PlacedComp* comp;
    Pin* pin;
    GeomPoint at;
    bool pad;
};

std::vector<PlacedPin> placedPins(Workspace* w, Layer* layer)
{
    std::vector<PlacedPin> out;
    for (PlacedComp* c = Dsn_Of(w)->comps.head; c; c = c->next) {
        if (!c->part || c->part->type != 0 || !c->pins)
            continue;
        for (Pin* p = c->pins->first; p; p = p->next) {
            GeomPoint at{p->x, p->y};
            XfPoint_ComponentPointToWorld(c, &at);
            out.push_back(PlacedPin{c, p, at, hasPad(w, Pin_PadApertureOnLayerMapped(w, c, p, layer))});
        }
    }
    return out;
}

// A pin joins a net: its entry in the net's pin list and its net field.
void attachPin(Workspace* w, Net* net, const PlacedPin& p)
{
    List_Append(w, net->pins, p.comp, p.pin);
    Pin_SetNet(p.pin, net);
}

// The net of the copper at a point of the active layer: a track, a flash, a via or a pin; a pin
// without a net gets a new net of its own.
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
    for (const PlacedPin& pin : placedPins(w, layer)) {
        if (pin.at.x != p.x || pin.at.y != p.y)
            continue;
        if (pin.pin->net)
            return pin.pin->net;
        Net* net = Net_Create(w, &Dsn_Of(w)->nets, Net_AutoName(w).text);
        if (net)
            attachPin(w, net, pin);
        return net;
    }
    return nullptr;
}

// A crossing of the new segment with a track of another net.
struct Crossing {
    Item* track;
    Vertex* after; // the crossed segment's first vertex
    GeomPoint at;
};

// Where the segment meets copper of a net: a junction vertex goes there when the nets merge.
struct Junction {
    Net* net;
    GeomPoint at;
};

struct SegmentCheck {
    std::vector<Net*> nets;
    std::vector<Crossing> crossings;
    std::vector<Junction> junctions;
    bool padless = false;

    void take(Net* n)
    {
        if (std::find(nets.begin(), nets.end(), n) == nets.end())
            nets.push_back(n);
    }
};

bool onSegment(GeomPoint p, GeomPoint a, GeomPoint b) { return Geom_PointOnSegment(p.x, p.y, a.x, a.y, b.x, b.y); }

// The segment touches a polygon when an end lies inside it or it crosses an edge of its outline.
bool touchesPolygon(const Item* polygon, GeomPoint a, GeomPoint b)
{
    if (Item_PointInPolygonItem(a.x, a.y, polygon) || Item_PointInPolygonItem(b.x, b.y, polygon))
        return true;
    for (Vertex* v = Vtx_First(polygon->poly.outline); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        GeomPoint at{};
        if (Geom_IntersectSegments(a.x, a.y, b.x, b.y, v->x, v->y, n->x, n->y, 1, &at))
            return true;
    }
    return false;
}

void checkObjects(Workspace* w, Net* wire, GeomPoint a, GeomPoint b, SegmentCheck& c)
{
    const Box box{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
    Box extents{};
    for (ItemRef* r = Item_FirstRef(activeLayer(w)->itemRefs); r; r = r->next) {
        Item* it = r->item;
        if (!r->owner || r->owner == wire || !it)
            continue;
        const int kind = Item_GetKind(it);
        if (kind == kItemLine) {
            for (Vertex* v = Vtx_First(Item_GetVertices(it)); v && Vtx_Next(v); v = Vtx_Next(v)) {
                const Vertex* n = Vtx_Next(v);
                GeomPoint at{};
                if (Geom_IntersectSegments(a.x, a.y, b.x, b.y, v->x, v->y, n->x, n->y, 1, &at)) {
                    c.take(r->owner);
                    c.crossings.push_back(Crossing{it, v, at});
                }
            }
        } else if (kind == kItemArc) {
            const ItemArcTail& arc = it->arc;
            GeomPoint at[2]{};
            const int count = Geom_IntersectSegmentArc(a, b, {arc.cx, arc.cy}, {arc.sx, arc.sy}, {arc.ex, arc.ey},
                                                       &at[0], &at[1]);
            for (int i = 0; i < count && i < 2; ++i)
                c.junctions.push_back(Junction{r->owner, at[i]});
            if (count > 0)
                c.take(r->owner);
        } else if (kind == kItemPolygon && Geom_BoxesOverlap(*Item_Extents(&extents, w, it), box) &&
                   touchesPolygon(it, a, b)) {
            c.take(r->owner);
        }
    }
}

SegmentCheck checkSegment(Workspace* w, Net* wire, GeomPoint a, GeomPoint b)
{
    SegmentCheck c;
    Layer* layer = activeLayer(w);
    checkObjects(w, wire, a, b, c);
    for (Net* n = Dsn_Of(w)->nets.head; n; n = n->next)
        for (Via* v = Via_First(n->vias); v && n != wire; v = v->next)
            if (onSegment({v->x, v->y}, a, b)) {
                if (!hasPad(w, Pstk_PadAperture(v->padstack, layer)))
                    c.padless = true;
                c.take(n);
                c.junctions.push_back(Junction{n, {v->x, v->y}});
            }
    for (const PlacedPin& p : placedPins(w, layer)) {
        if (!p.pin->net || p.pin->net == wire || !onSegment(p.at, a, b))
            continue;
        if (!p.pad) {
            // A single-pad pin on the other side is no copper here.
            if (p.pin->kind != kPinSinglePad)
                c.padless = true;
            continue;
        }
        if (p.at.x == a.x && p.at.y == a.y)
            continue;
        c.take(p.pin->net);
        c.junctions.push_back(Junction{p.pin->net, p.at});
    }
    for (NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r))
        if (r->node->net && r->node->net != wire && onSegment({r->node->x, r->node->y}, a, b)) {
            c.take(r->node->net);
            c.junctions.push_back(Junction{r->node->net, {r->node->x, r->node->y}});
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

// Puts junction points into the piece before its last vertex, in order along the segment from a.
void insertJunctions(AddToolsRun* r, GeomPoint a, std::vector<GeomPoint> points)
{
    std::sort(points.begin(), points.end(), [a](GeomPoint p, GeomPoint q) {
        return Geom_DistanceSquared(a.x, a.y, p.x, p.y) < Geom_DistanceSquared(a.x, a.y, q.x, q.y);
    });
    SList* v = pieceVertices(r);
    for (GeomPoint p : points)
        Vtx_InsertNear(v, Vtx_Prev(Vtx_Last(v)), p.x, p.y, 0);
    Item_SetVertices(r->piece, v);
}

// Merges the nets by the user's choice and puts junction vertices where the segment meets the
// other net's copper (and into the crossed tracks); false when the merge was cancelled.
bool merge(Workspace* w, AddToolsRun* r, const SegmentCheck& c, GeomPoint a)
{
    Net* other = c.nets.front();
    const int choice = mergeDialog(w, r->wireNet, other);
    if (choice != kKeepWire && choice != kKeepOther)
        return false;
    std::vector<GeomPoint> points;
    for (const Crossing& x : c.crossings) {
        points.push_back(x.at);
        Vtx_InsertNear(Item_GetVertices(x.track), x.after, x.at.x, x.at.y, 0);
        Item_SetVertices(x.track, Item_GetVertices(x.track));
    }
    for (const Junction& j : c.junctions)
        if (j.net == other)
            points.push_back(j.at);
    insertJunctions(r, a, points);
    r->wireNet = choice == kKeepWire ? Net_Merge(w, other, r->wireNet) : Net_Merge(w, r->wireNet, other);
    return true;
}

// Free flashes and free vias with a pad on the layer, and pins without a net, that the segment
// passes join the wire's net; true when any did.
bool attachFree(Workspace* w, AddToolsRun* r, GeomPoint a, GeomPoint b)
{
    Layer* layer = activeLayer(w);
    DesignData* d = Dsn_Of(w);
    Net* net = r->wireNet;
    std::vector<GeomPoint> points;
    std::vector<NetNode*> nodes;
    for (NodeRef* ref = Node_RefFirst(layer->nodeRefs); ref; ref = Node_RefNext(ref))
        if (!ref->node->net && onSegment({ref->node->x, ref->node->y}, a, b) && isFreeNode(w, ref->node))
            nodes.push_back(ref->node);
    for (NetNode* n : nodes) {
        Node_MoveUndo(w, n, d->freeNodes, net->nodes, net);
        points.push_back({n->x, n->y});
    }
    std::vector<Via*> vias;
    for (Via* v = Via_First(d->freeVias); v; v = v->next)
        if (onSegment({v->x, v->y}, a, b) && hasPad(w, Pstk_PadAperture(v->padstack, layer)))
            vias.push_back(v);
    for (Via* v : vias) {
        Via_MoveUndo(w, v, d->freeVias, net->vias, net);
        points.push_back({v->x, v->y});
    }
    for (const PlacedPin& p : placedPins(w, layer))
        if (!p.pin->net && p.pad && onSegment(p.at, a, b) && !(p.at.x == a.x && p.at.y == a.y)) {
            attachPin(w, net, p);
            points.push_back(p.at);
        }
    if (points.empty())
        return false;
    insertJunctions(r, a, points);
    return true;
}

// The net of a new wire: the tool bar's net text names it (an existing net of that name after
// asking, else a new one of that name); else a new automatically named net.
Net* chooseNet(Workspace* w, AddToolsRun* r)
{
    NetList* nets = &Dsn_Of(w)->nets;
    Net* net = nullptr;
    if (r->netText[0]) {
        net = Net_FindByName(w, r->netText);
        if (net && w->interactive && ask(w, 1, 2, r->netText) != kUiYes)
            net = nullptr;
        else if (!net)
            net = Net_Create(w, nets, r->netText);
    }
    if (!net)
        net = Net_Create(w, nets, Net_AutoName(w).text);
    r->netText[0] = '\0';
    if (net)
        Edit_Services().showNetName(w, net->name);
    return net;
}

// A name given while the command was suspended renames the wire's net, or, when another net has
// that name, merges the wire's net into it after asking.
void takeNetText(Workspace* w, AddToolsRun* r)
{
    if (!r->wireNet || !r->netText[0])
        return;
    Net* named = Net_FindByName(w, r->netText);
    if (!named)
        Net_SetName(r->wireNet, r->netText);
    else if (named != r->wireNet && (!w->interactive || ask(w, 7, 8, r->netText) == kUiYes))
        r->wireNet = Net_Merge(w, r->wireNet, named);
    r->netText[0] = '\0';
    Edit_Services().showNetName(w, r->wireNet->name);
}

void nextPoint(Workspace* w, AddToolsRun* r, GeomPoint p)
{
    const GeomPoint last{w->command->point1.x, w->command->point1.y};
    if (p.x == last.x && p.y == last.y)
        return;
    if (!r->wireNet)
        r->wireNet = chooseNet(w, r);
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
        keep = merge(w, r, c, last);
    }
    if (!keep) {
        dropLast(w, r);
        return;
    }
    const bool attached = attachFree(w, r, last, p);
    // The point undo walks back to the last connection, never below it.
    if (c.nets.empty() && !attached) {
        Cmd_OfferStepUndo(w);
    } else {
        r->undoFloor = Vtx_ListCount(pieceVertices(r));
        Cmd_WithdrawStepUndo(w);
        Edit_Services().showNetName(w, r->wireNet->name);
    }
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
    Undo_PopTag(w);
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
        Add_CheckDrawAperture(w, w->drawAttr, kAddShapeLine, kWireCaption);
        Undo_BeginNonUndoable(w); // for the whole command
        c.done = 0;
        c.step = 0;
        r->wireNet = nullptr, r->piece = nullptr, r->undoFloor = 0;
        r->netText[0] = '\0';
        showToolBar(w);
        break;
    case kCmdEventPoint:
        if (!copperLayer(activeLayer(w))) {
            warn(w, 13);
            break;
        }
        if (c.step == 0) {
            c.point1 = WsXY{x, y};
            r->wireNet = netAt(w, p);
            if (r->wireNet)
                Edit_Services().showNetName(w, r->wireNet->name);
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
            r->netText[0] = '\0';
            Edit_Services().showNetName(w, Msg_GetText(kMsgWire, 15));
        } else {
            endCommand(w, r);
        }
        break;
    case kCmdEventEnd: endCommand(w, r); break;
    case kCmdEventUndo: undoPoint(w, r); break;
    case kCmdEventSuspend: Cur_ResetMode(w); break;
    case kCmdEventResume: {
        Add_CheckDrawAperture(w, w->drawAttr, kAddShapeLine, kWireCaption);
        takeNetText(w, r);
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

int AddWire_SetNetText(Workspace* w, const char* text)
{
    AddToolsRun* r = addtools::runOf(w);
    if (!r)
        return 0;
    // The new-net entry, or nothing, asks for a new net.
    const char* newNet = Msg_GetText(kMsgWire, 15);
    const char* noNet = Msg_GetText(kMsgWire, 14);
    if (noNet && text && std::strcmp(text, noNet) == 0) {
        r->netChoice = kAddNetNone;
        r->netText[0] = '\0';
        return 1;
    }
    if (!text || (newNet && std::strcmp(text, newNet) == 0)) {
        r->netChoice = kAddNetNew;
        text = "";
    }
    // A net name has no blanks and at most 15 characters.
    for (const char* c = text; *c; ++c)
        if (*c == ' ' || *c == '\t' || c - text >= int(sizeof r->netText) - 1)
            return 0;
    Str_CopyN(r->netText, text, sizeof r->netText);
    return 1;
}

void AddWire_RegisterCommands()
{
    Cmd_RegisterInteractive(200, wireCommand);
    Cmd_RegisterOp(kOpSetNetText, [](Workspace* w, const CmdOpCall& call) -> uint8_t {
        return uint8_t(AddWire_SetNetText(w, call.text));
    });
}
