// Placing a part: the component's creation, the take-over of the flashes and vias under its pins
// (with the exactness test of interactive use), the drop check, the reference layers of its
// silkscreen texts and the reference designators.
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_part.h"
#include "edit/add/internal/add_part.h"
#include "edit/add/internal/add_run.h"
#include "edit/select/edit_select.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "model/via.h"
#include "model/xf_point.h"
#include "platform/os/svc_table.h"

using namespace add;

namespace {

constexpr int kMsgPlace = 306;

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
        if (n && !n->deleted && !Dcode_IsUndefined(Dcode_TableOf(w), n->aperture) &&
            Geom_PointsNear(n->x, n->y, at.x, at.y, tol) && !selected(w, kSelNode, n, nullptr))
            return Take{nullptr, nullptr, n, n->net};
    }
    return Take{};
}

} // namespace

namespace {

int32_t tolerance(Workspace* w)
{
    // A snap range not worked out (no view, no range yet) answers below 0: exact positions only.
    return Snap_RangeWorld(w) > 0 ? Snap_RangeWorld(w) / 2 : 0;
}

bool mirroredComp(const PlacedComp* c) { return !Comp_IsUnmirroredCode(Comp_GetMirror(c)); }

// The turn a pad takes with the component: its rotation, undone for the mirrored codes.
double padTurn(const PlacedComp* c)
{
    const double r = Comp_GetRotation(c);
    switch (Comp_GetMirror(c)) {
    case 2: return XfPoint_NormalizeAngle(360.0 - r);
    case 1: return XfPoint_NormalizeAngle(360.0 - XfPoint_NormalizeAngle(180.0 - r));
    default: return r;
    }
}

bool plainPlacement(const PlacedComp* c)
{
    const double r = Comp_GetRotation(c);
    return (std::fabs(r) <= 0.001 || std::fabs(r - 360.0) <= 0.001) && Comp_GetMirror(c) == 0;
}

bool padExact(Workspace* w, const PlacedComp* c, int32_t pinAperture, int32_t nodeAperture)
{
    if (plainPlacement(c))
        return pinAperture == nodeAperture;
    if (pinAperture == -1 || nodeAperture == -1)
        return true;
    return Edit_RotatedApertureFind(w, pinAperture, padTurn(c), 0) == nodeAperture;
}

// Layer by layer the pads of the two padstacks (the via's on the paired layer of a mirrored part);
// the first inexact layer decides.
bool padstackExact(Workspace* w, const PlacedComp* c, const Padstack* pin, const Padstack* via)
{
    if (plainPlacement(c))
        return pin == via;
    for (const Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        const Layer* other = Comp_GetMirror(c) != 0 && l->paired ? l->paired : l;
        const int32_t a = Pstk_PadAperture(pin, l);
        const int32_t b = Pstk_PadAperture(via, other);
        if (a < 0 && b < 0)
            continue;
        if (a < 0 || b < 0 || !padExact(w, c, a, b))
            return false;
    }
    return true;
}

// A pin's take, found without changing anything.
Take findFor(Workspace* w, const PlacedComp* c, const Pin* pin, int32_t tol)
{
    GeomPoint at{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &at);
    return pin->kind == 2 ? findVia(w, c, at, tol) : findNode(w, Pin_GetLayerForSide(w, c, pin), at, tol);
}

// The pin takes what was found: its pad or padstack, and the taken object goes into the selection.
void take(Workspace* w, const PlacedComp* c, Pin* pin, const Take& t)
{
    if (t.via) {
        Pin_SetPadstack(pin, mirroredComp(c) ? Pstk_FindOrCreateMirrored(w, t.via->padstack) : t.via->padstack);
        EditSel_SelectItem(w, SelList_NewItem(kSelVia, t.viaList, t.via, nullptr, nullptr));
    } else {
        Pin_SetSingleAperture(pin, t.node->aperture);
        EditSel_SelectItem(w, SelList_NewItem(kSelNode, t.node, nullptr, t.node->layer, nullptr));
    }
    Pin_SetNet(pin, t.net);
}

void enterInNet(Workspace* w, PlacedComp* c, Pin* pin)
{
    Net* net = Pin_GetNet(pin);
    if (!net)
        return;
    if (!net->pins)
        net->pins = List_Create();
    List_Append(w, net->pins, c, pin);
}

bool takeExact(Workspace* w, const PlacedComp* c, const Pin* pin, const Take& t)
{
    if (t.via)
        return padstackExact(w, c, pin->padstack, t.via->padstack);
    return padExact(w, c, pin->aperture, t.node->aperture);
}

void dropTaken(Workspace* w) { EditSel_ClearCurrent(w, 1); }

// The question of an inexact match: Yes, Always (asks no more) or No.
bool acceptInexact(Workspace* w)
{
    const int answer = AddPart_AskInexactMatch(w);
    if (answer == kMatchAlways)
        runOf(w)->askInexact = 0;
    return answer == kMatchYes || answer == kMatchAlways;
}

} // namespace

// Each pin takes the first via (own-padstack pins) or flash (single-pad pins) under it; the taken
// objects go into the selection. Interactive: a pin on nothing refuses, an inexact take asks
// (while the question is armed), and pins join their nets only once the placement goes on.
// Non-interactive: 1 when some pin took something; pins join their nets at once.
int AddPart_MatchPins(Workspace* w, PlacedComp* c, int interactive)
{
    const int32_t tol = tolerance(w);
    const bool ask = interactive && runOf(w)->askInexact;
    bool inexact = false;
    int took = 0;
    for (Pin* pin = Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr; pin; pin = pin->next) {
        const Take t = findFor(w, c, pin, tol);
        if (!t.via && !t.node) {
            if (!interactive)
                continue;
            dropTaken(w);
            return 0;
        }
        if (ask && !inexact && !takeExact(w, c, pin, t))
            inexact = true;
        take(w, c, pin, t);
        took = 1;
        if (!interactive)
            enterInNet(w, c, pin);
    }
    if (!interactive)
        return took;
    if (inexact && !acceptInexact(w)) {
        dropTaken(w);
        return 0;
    }
    for (Pin* pin = Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr; pin; pin = pin->next)
        enterInNet(w, c, pin);
    return 1;
}

int AddPart_CheckPins(Workspace* w, const PlacedComp* ghost)
{
    if (!w || !ghost || macroPlays(w))
        return 1;
    const int32_t tol = tolerance(w);
    DesignData* d = Dsn_Of(w);
    int on = 0, off = 0;
    for (const Pin* pin = Comp_GetPins(ghost) ? Comp_GetPins(ghost)->first : nullptr; pin; pin = pin->next) {
        GeomPoint at{pin->x, pin->y};
        XfPoint_ComponentPointToWorld(ghost, &at);
        bool found = false;
        if (pin->kind == 2) {
            auto near = [&](const SList* list) {
                for (const Via* v = list ? static_cast<const Via*>(list->head) : nullptr; v && !found; v = v->next)
                    found = Geom_PointsNear(v->x, v->y, at.x, at.y, tol) != 0;
            };
            near(d->freeVias);
            for (const Net* n = d->nets.head; n && !found; n = n->next)
                near(n->vias);
        } else {
            const Layer* l = Pin_GetLayerForSide(w, ghost, pin);
            for (const NodeRef* r = l && l->nodeRefs ? l->nodeRefs->head : nullptr; r && !found; r = r->next)
                found = r->node && !r->node->deleted && !Dcode_IsUndefined(Dcode_TableOf(w), r->node->aperture) &&
                        Geom_PointsNear(r->node->x, r->node->y, at.x, at.y, tol);
        }
        (found ? on : off) += 1;
    }
    if (on == 0 || off == 0)
        return 1;
    return Ui_AskOkCancel(w, Msg_GetText(kMsgPlace, 18), Msg_GetText(kMsgPlace, 8)) == kUiOk;
}

void AddPart_ReArmQuestion(Workspace* w)
{
    if (w)
        runOf(w)->askInexact = 1;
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

} // namespace

void AddPart_SetTexts(PlacedComp* c, const char* refdes, const char* devname)
{
    Comp_SetRefdes(c, refdes);
    Comp_SetDevname(c, devname);
    for (Item* i = Item_First(Comp_GetRefdesTexts(c)); i; i = i->next)
        Item_TextSetString(i, refdes ? refdes : "");
    for (Item* i = Item_First(Comp_GetDevnameTexts(c)); i; i = i->next)
        Item_TextSetString(i, devname ? devname : "");
}

int AddPart_ConnectPins(Workspace* w, PlacedComp* c, const char* refdes, const char* devname, int interactive)
{
    App_SetModified(w);
    if (!AddPart_MatchPins(w, c, interactive) && interactive)
        return 0;
    if (selection(w) && selection(w)->first)
        Xf_EditSelectionQuiet(w, Edit_CurrentTransform(w), 6, 4);
    EditSel_ClearCurrent(w, 0);
    AddPart_SetTexts(c, refdes, devname);
    moveToRefLayers(w, c);
    return 1;
}

int AddPart_CreateComponent(Workspace* w, const PlacedComp* ghost, const char* refdes, const char* devname,
                            int interactive)
{
    if (!w || !ghost)
        return 0;
    PlacedComp* c = Comp_New(w, Comp_GetPartDef(ghost), ghost->x, ghost->y, ghost->rotation, ghost->mirror,
                             Comp_GetPins(ghost), nullptr);
    if (!c)
        return 0;
    Undo_PushTag(w, 0);
    Item_CopyList(w, Comp_GetDevnameTexts(ghost), Comp_GetDevnameTexts(c));
    Item_CopyList(w, Comp_GetRefdesTexts(ghost), Comp_GetRefdesTexts(c));
    Item_CopyList(w, Comp_GetItems(ghost), Comp_GetItems(c));
    Undo_PopTag(w);
    if (!AddPart_ConnectPins(w, c, refdes, devname, interactive)) {
        Comp_Destroy(w, c);
        return 0;
    }
    Comp_Mark(c);
    Comp_Append(Comp_DesignList(w), c);
    Disp_DrawComponentEntry(w, c, 0);
    return 1;
}

int AddPart_RefdesTaken(Workspace* w, const char* text)
{
    if (!w || !text || !*text)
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

namespace {

bool refdesUsed(Workspace* w, const char* text)
{
    for (const PlacedComp* c = Comp_DesignList(w)->head; c; c = Comp_GetNext(c)) {
        const char* r = Comp_GetRefdes(w, c);
        if (r && *text && strcasecmp(r, text) == 0)
            return true;
    }
    return false;
}

} // namespace

int AddPart_NextRefdes(char* text, int size)
{
    char* digit = text ? std::strpbrk(text, "0123456789") : nullptr;
    if (!digit || size <= 1)
        return 0;
    char* rest = nullptr;
    // A run too long for a number saturates; the text still changes, so advancing ends.
    const long long n = std::strtoll(digit, &rest, 10);
    char tail[64];
    std::snprintf(tail, sizeof tail, "%s", rest);
    *digit = '\0';
    char out[160];
    std::snprintf(out, sizeof out, "%s%lld%s", text, n < LLONG_MAX ? n + 1 : 0, tail);
    std::snprintf(text, size_t(size), "%s", out);
    return 1;
}

void AddPart_AdvanceRefdes(Workspace* w, char* text, int size)
{
    // Bounded: a designator cut by the buffer could name a taken one again and again.
    for (int guard = 0; w && text && refdesUsed(w, text) && guard < 100000; ++guard)
        if (!AddPart_NextRefdes(text, size))
            return;
}
