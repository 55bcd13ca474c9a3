// Placing a part: the Add Comp flow (one part per pick, its names by operation), the component's
// creation, the take-over of the flashes and vias under its pins, and the reference layers of its
// silkscreen texts.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "apertures/dcode_plain.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "display/input/cur_cursor.h"
#include "display/input/sel_current.h"
#include "display/input/snap_obj.h"
#include "edit/add/add_frame.h"
#include "edit/add/internal/add_run.h"
#include "edit/select/edit_select.h"
#include "edit/xform/xf_edit.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/item_ref.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "model/via.h"
#include "platform/os/svc_table.h"

using namespace add;

int AddPart_NextRefdes(char* text, int size);

namespace {

constexpr int kMsgPlace = 306;

PartLib* designParts(Workspace* w) { return Dsn_Of(w) ? Dsn_Of(w)->partLibs[0] : nullptr; }

bool hasNets(Workspace* w) { return Dsn_Of(w) && Dsn_Of(w)->nets.head; }

SelList* selection(Workspace* w) { return Sel_CurrentList(w); }

bool selected(Workspace* w, int32_t kind, void* d0, void* d1)
{
    for (const SelItem* i = selection(w) ? selection(w)->first : nullptr; i; i = i->next)
        if (i->kind == kind && i->data[0] == d0 && i->data[1] == d1)
            return true;
    return false;
}

// A pin's take: the via (with the list that held it and its net) or the node.
struct Take {
    Via* via = nullptr;
    SList* viaList = nullptr;
    NetNode* node = nullptr;
    Net* net = nullptr;
};

Take findVia(Workspace* w, const PlacedComp* c, GeomPoint at, int32_t tol)
{
    DesignData* d = Dsn_Of(w);
    const bool mirrored = !Comp_IsUnmirroredCode(Comp_GetMirror(c));
    auto qualifies = [&](SList* list, Via* v) {
        const bool spans = mirrored ? Pstk_SpansBottomLayer(w, v->padstack) : Pstk_SpansTopLayer(w, v->padstack);
        return spans && Geom_PointsNear(v->x, v->y, at.x, at.y, tol) && !selected(w, kSelVia, list, v);
    };
    for (Via* v = d->freeVias ? static_cast<Via*>(d->freeVias->head) : nullptr; v; v = v->next)
        if (qualifies(d->freeVias, v))
            return Take{v, d->freeVias, nullptr, nullptr};
    for (Net* n = d->nets.head; n; n = n->next)
        for (Via* v = n->vias ? static_cast<Via*>(n->vias->head) : nullptr; v; v = v->next)
            if (qualifies(n->vias, v))
                return Take{v, n->vias, nullptr, n};
    return Take{};
}

Take findNode(Workspace* w, const Layer* layer, GeomPoint at, int32_t tol)
{
    if (!layer || !layer->nodeRefs)
        return Take{};
    for (const NodeRef* r = layer->nodeRefs->head; r; r = r->next) {
        NetNode* n = r->node;
        if (n && !n->deleted && !Dcode_IsUndefined(w->dcodeTable, n->aperture) &&
            Geom_PointsNear(n->x, n->y, at.x, at.y, tol) && !selected(w, kSelNode, n, nullptr))
            return Take{nullptr, nullptr, n, n->net};
    }
    return Take{};
}

} // namespace

// Matching without questions: each pin takes the first via (own-padstack pins) or flash
// (single-pad pins) under it, joins its net, and the taken objects go into the selection. 1 when
// some pin took something.
int AddPart_MatchPins(Workspace* w, PlacedComp* c)
{
    // A snap range not worked out (no view, no range yet) answers below 0: exact positions only.
    const int32_t tol = Snap_RangeWorld(w) > 0 ? Snap_RangeWorld(w) / 2 : 0;
    int took = 0;
    for (Pin* pin = Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr; pin; pin = pin->next) {
        GeomPoint at{pin->x, pin->y};
        Xf_ComponentPointToWorld(c, &at);
        Take t;
        if (pin->kind == 2) {
            t = findVia(w, c, at, tol);
            if (!t.via)
                continue;
            const bool mirrored = !Comp_IsUnmirroredCode(Comp_GetMirror(c));
            Pin_SetPadstack(pin, mirrored ? Pstk_FindOrCreateMirrored(w, t.via->padstack) : t.via->padstack);
            Sel_SelectItem(w, Sel_NewItem(kSelVia, t.viaList, t.via, nullptr, nullptr));
        } else {
            t = findNode(w, Pin_GetLayerForSide(w, c, pin), at, tol);
            if (!t.node)
                continue;
            Pin_SetSingleAperture(pin, t.node->aperture);
            Sel_SelectItem(w, Sel_NewItem(kSelNode, t.node, nullptr, t.node->layer, nullptr));
        }
        took = 1;
        Pin_SetNet(pin, t.net);
        if (t.net) {
            if (!t.net->pins)
                t.net->pins = List_Create();
            List_Append(w, t.net->pins, c, pin);
        }
    }
    return took;
}

namespace {

bool usesLayer(Workspace* w, const PlacedComp* c, const Layer* layer)
{
    for (const SList* list : {Comp_GetRefdesTexts(c), Comp_GetDevnameTexts(c), Comp_GetItems(c)})
        for (const Item* i = Item_First(list); i; i = i->next)
            if (i->layer == layer)
                return true;
    for (const Pin* p = Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr; p; p = p->next)
        if (Pin_GetLayerForSide(w, c, p) == layer)
            return true;
    return false;
}

Layer* firstLayer(Workspace* w) { return w->layers ? w->layers->head : nullptr; }

Layer* firstOfType(Workspace* w, int32_t type)
{
    for (Layer* l = firstLayer(w); l; l = l->next)
        if (Layer_GetType(l) == type)
            return l;
    return nullptr;
}

// Nothing on the layer: no item beside the dummy entry, no node.
bool holdsData(const Layer* l)
{
    const bool items = l->itemRefs && l->itemRefs->head && l->itemRefs->head != l->itemRefs->tail;
    const bool nodes = l->nodeRefs && l->nodeRefs->head;
    return items || nodes;
}

// The reference layer of the type: the first one there is, or else a free "Layer_" layer the
// component does not use, given the type, the state and the name; null when none can be had.
Layer* refLayer(Workspace* w, const PlacedComp* c, int32_t type, int32_t state)
{
    if (Layer* l = firstOfType(w, type))
        return l;
    for (Layer* l = firstLayer(w); l; l = l->next) {
        if (std::strncmp(Layer_GetName(l), "Layer_", 6) != 0 || holdsData(l) || usesLayer(w, c, l))
            continue;
        Layer_SetType(l, type);
        Layer_SetState(l, state);
        Layer_SetName(l, type == 16 ? "Ref_Top" : "Ref_Bot");
        return l;
    }
    return nullptr;
}

void moveToRefLayers(Workspace* w, PlacedComp* c)
{
    const bool mirrored = !Comp_IsUnmirroredCode(Comp_GetMirror(c));
    for (SList* list : {Comp_GetDevnameTexts(c), Comp_GetRefdesTexts(c), Comp_GetItems(c)})
        for (Item* i = Item_First(list); i; i = i->next) {
            const int32_t type = Layer_GetType(i->layer);
            if (type != 7 && type != 8)
                continue;
            Layer* top = refLayer(w, c, 16, mirrored ? 1 : 0);
            if (mirrored) {
                Layer* bottom = refLayer(w, c, 17, 0);
                if (top && bottom && top->paired == top && bottom->paired == bottom) {
                    Layer_SetPairedLayer(top, bottom);
                    Layer_SetPairedLayer(bottom, top);
                }
            }
            Layer* target = type == 7 ? top : refLayer(w, c, 17, 0);
            if (!target)
                continue;
            DrawAttr attr{};
            Item_GetDrawAttr(i, &attr);
            attr.layer = target;
            Item_SetDrawAttr(&attr, i);
        }
}

void setTexts(Workspace* w, PlacedComp* c, const char* refdes, const char* devname)
{
    Comp_SetRefdes(c, refdes);
    Comp_SetDevname(c, devname);
    for (Item* i = Item_First(Comp_GetRefdesTexts(c)); i; i = i->next)
        Item_TextSetString(i, refdes ? refdes : "");
    for (Item* i = Item_First(Comp_GetDevnameTexts(c)); i; i = i->next)
        Item_TextSetString(i, devname ? devname : "");
}

} // namespace

int AddPart_ConnectPins(Workspace* w, PlacedComp* c, const char* refdes, const char* devname)
{
    App_SetModified(w);
    AddPart_MatchPins(w, c);
    if (selection(w) && selection(w)->first)
        Xf_EditSelectionQuiet(w, 6, 4);
    Sel_ClearCurrent(w, 0);
    setTexts(w, c, refdes, devname);
    moveToRefLayers(w, c);
    return 1;
}

// 1 when a placed component has the designator already (case ignored; an empty one never
// matches); the warning unless a macro plays.
int AddPart_RefdesTaken(Workspace* w, const char* text)
{
    if (!text || !*text)
        return 0;
    for (const PlacedComp* c = Comp_DesignList(w)->head; c; c = Comp_GetNext(c)) {
        const char* r = Comp_GetRefdes(w, c);
        if (r && strcasecmp(r, text) == 0) {
            if (!macroPlays(w)) {
                char message[160];
                std::snprintf(message, sizeof message, Msg_GetText(kMsgPlace, 3), text);
                Ui_Warn(w, message, Msg_GetText(kMsgPlace, 4));
            }
            return 1;
        }
    }
    return 0;
}

int AddPart_NextRefdes(char* text, int size)
{
    if (!text || !std::strpbrk(text, "0123456789"))
        return 0;
    char* digit = std::strpbrk(text, "0123456789");
    char* rest = nullptr;
    const long n = std::strtol(digit, &rest, 10);
    char tail[64];
    std::snprintf(tail, sizeof tail, "%s", rest);
    *digit = '\0';
    char out[96];
    std::snprintf(out, sizeof out, "%s%ld%s", text, n + 1, tail);
    std::snprintf(text, size_t(size), "%s", out);
    return 1;
}

namespace {

void endPlacement(Workspace* w)
{
    AddRun* r = runOf(w);
    if (r->ghost)
        Comp_Destroy(w, r->ghost);
    r->ghost = nullptr;
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    restoreEditorToolbar(w);
    w->command->done = 1;
}

// The current part in the design's part list; copied in from the first library that holds it.
PartDef* designPartOf(Workspace* w)
{
    AddRun* r = runOf(w);
    if (!r->designPart)
        return nullptr;
    return r->designPart;
}

uint8_t startGhost(Workspace* w, const CmdOpCall&)
{
    PartDef* part = designPartOf(w);
    if (!part) {
        w->command->done = 1;
        return 0;
    }
    AddRun* r = runOf(w);
    const GeomPoint first = firstPoint(w);
    Cur_SetRubberBand(w, &first, nullptr, 17);
    if (r->ghost)
        Comp_Destroy(w, r->ghost);
    const WsEditState& e = w->view->editState;
    r->ghost = Comp_New(w, part, w->view->cursorX, w->view->cursorY, e.angle, e.mirror, part->pins, part->graphics);
    w->view->editState.centreX = part->anchorX;
    w->view->editState.centreY = part->anchorY;
    return 1;
}

// Names: white space becomes underscores in a device name; a taken designator is refused.
uint8_t setDevname(Workspace* w, const CmdOpCall& call)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s", call.text ? call.text : "");
    for (char* p = name; *p; ++p)
        if (std::isspace(static_cast<unsigned char>(*p)))
            *p = '_';
    std::snprintf(runOf(w)->devname, sizeof runOf(w)->devname, "%s", name);
    return 1;
}

uint8_t setRefdes(Workspace* w, const CmdOpCall& call)
{
    if (AddPart_RefdesTaken(w, call.text))
        return 0;
    std::snprintf(runOf(w)->refdes, sizeof runOf(w)->refdes, "%s", call.text ? call.text : "");
    return 1;
}

uint8_t commitAtPoint(Workspace* w, const CmdOpCall&)
{
    AddRun* r = runOf(w);
    App_SetModified(w);
    if (AddPart_RefdesTaken(w, r->refdes) || !r->designPart)
        return 0;
    Undo_EndStep(w);
    const GeomPoint at = firstPoint(w);
    const WsEditState& e = w->view->editState;
    const double angle = r->ghost ? Comp_GetRotation(r->ghost) : e.angle;
    const int32_t mirror = r->ghost ? Comp_GetMirror(r->ghost) : e.mirror;
    PartDef* part = r->designPart;
    PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, at.x, at.y, angle, mirror, part->pins, part->graphics);
    if (!c)
        return 0;
    AddPart_ConnectPins(w, c, r->refdes, r->devname);
    Disp_DrawComponentEntry(w, c, 0);
    return 1;
}

uint8_t cancel(Workspace* w, const CmdOpCall&)
{
    endPlacement(w);
    return 1;
}

// The part to place, by name: the design's part list first, then the libraries (copied in).
uint8_t setPart(Workspace* w, const CmdOpCall& call)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !call.text)
        return 0;
    // STAND-IN: the part libraries' lookup (and the copy into the design) is not built; only the
    // design's own part list is searched, and a part missing there reports itself.
    PartDef* part = Part_Find(d->partLibs[0], call.text);
    if (!part)
        Svc_StandIn("parts are looked up in the design's part list only; the libraries are not searched");
    runOf(w)->designPart = part;
    return part ? 1 : 0;
}

} // namespace

void AddComp_Command(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view)
        return;
    Cur_Hide(w);
    AddRun* r = runOf(w);
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        setFirst(w, p);
        w->view->editState.mirrorAxis = 2;
        if (macroPlays(w))
            break;
        if (!hasNets(w)) {
            Ui_Warn(w, Msg_GetText(kMsgPlace, 7), Msg_GetText(kMsgPlace, 8));
            w->command->done = 1;
        } else if (!r->designPart) {
            // STAND-IN: the part library dialog is not built; a part chosen by "addcomp_setpart@"
            // is placed, and without one the command reports itself and ends.
            Svc_StandIn("the part library dialog is not built: choose the part with addcomp_setpart@");
            w->command->done = 1;
        } else {
            Cmd_RunOp(w, kOpAddCompStart, 0, 0, 0, 0, 0, nullptr);
        }
        break;
    case kCmdEventPoint:
        setFirst(w, p);
        if (!macroPlays(w)) {
            // STAND-IN: the names dialog is not built; the names given by operation are kept and
            // the part is placed with them, as the dialog's OK would.
            Svc_StandIn("the part names dialog is not built: the names of addcomp_dev@ and addcomp_refdes@ stand");
            Cmd_RunOp(w, kOpAddCompOk, 0, 0, 0, 0, 0, nullptr);
            AddPart_NextRefdes(r->refdes, sizeof r->refdes);
        }
        break;
    case kCmdEventEnd:
    case kCmdEventBack: endPlacement(w); break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    case kCmdEventResume: Cur_SetRubberBand(w, &p, nullptr, 17); break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend) {
        char text[80];
        std::snprintf(text, sizeof text, "%s", Msg_GetText(kMsgPlace, 13));
        showPromptText(w, text);
    }
    Cur_Show(w);
}

void AddPart_RegisterOps()
{
    Cmd_RegisterOp(kOpAddCompStart, startGhost);
    Cmd_RegisterOp(kOpAddCompDevname, setDevname);
    Cmd_RegisterOp(kOpAddCompRefdes, setRefdes);
    Cmd_RegisterOp(kOpAddCompOk, commitAtPoint);
    Cmd_RegisterOp(kOpAddCompCancel, cancel);
    Cmd_RegisterOp(10363, setPart);
}
