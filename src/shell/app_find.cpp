// The Find searches, the view around the selection and the highlight-current switch (the current
// D-code, or the current NC tool in the NC editor).
#include "shell/app_find.h"

#include <algorithm>
#include <initializer_list>

#include "apertures/dcode_number.h"
#include "shell/app_services.h"
#include "shell/app_status.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "shell/internal/app_shell_state.h"
#include "display/disp_paint.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "display/disp_view.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/design_data.h"
#include "model/pin.h"
#include "model/via.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgFind = 392;
constexpr int32_t kPinMarkHalf = 381000; // a pin counts as a square of this half size

int editorOf(const Workspace* w) { return w->editorMode & 7; }

bool shown(const Layer* l) { return l && l->state != kLayerHidden; }

// A blank name reads as a catalogue text, so that the chooser's entry for it finds it again.
const char* nameOr(const char* name, int number)
{
    return !name || Str_IsBlank(name) ? Msg_GetText(kMsgFind, number) : name;
}

bool sameName(const char* a, const char* b) { return a && b && Str_CompareNoCase(a, b) == 0; }

// Adds the item to the current selection (once, highlighted); the count of additions grows.
void add(Workspace* w, SelItem* item, int* found) { *found += Sel_AddCurrentUnique(w, item); }

// Whether the padstack has a pad of the aperture on a layer that is not hidden.
bool padstackUses(Workspace* w, const Padstack* p, int32_t aperture)
{
    for (const Layer* l = w->layers ? w->layers->head : nullptr; l && p; l = l->next)
        if (shown(l) && Pstk_PadAperture(p, l) == aperture)
            return true;
    return false;
}

// A single-pad pin lies on the type-0 layers, or on the type-3 layers for a non-zero side.
bool pinUses(Workspace* w, const Pin* pin, int32_t aperture)
{
    if (pin->kind == kPinPadstack)
        return padstackUses(w, pin->padstack, aperture);
    if (pin->aperture != aperture)
        return false;
    int32_t type = pin->side ? kLayerTypeBottom : kLayerTypeTop;
    for (const Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (shown(l) && l->type == type)
            return true;
    return false;
}

void addVias(Workspace* w, SList* vias, int32_t aperture, int* found)
{
    for (Via* v = Via_First(vias); v; v = v->next)
        if (padstackUses(w, v->padstack, aperture))
            add(w, SelList_NewItem(kSelVia, vias, v, nullptr, nullptr), found);
}

void addObjects(Workspace* w, SList* objects, int32_t aperture, int* found)
{
    for (Item* i = Item_First(objects); i; i = i->next)
        if (i->aperture == aperture)
            add(w, SelList_NewItem(kSelObject, objects, i, nullptr, nullptr), found);
}

// The whole design: pins of placed parts, vias and objects of nets, free vias, then the pads and
// objects of every layer that is not hidden.
void collectDcode(Workspace* w, int32_t a, int* found)
{
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        const PinList* pins = Comp_GetPins(c);
        for (Pin* p = pins ? pins->first : nullptr; p; p = p->next)
            if (pinUses(w, p, a))
                add(w, SelList_NewItem(kSelPin, c, p, nullptr, nullptr), found);
    }
    for (Net* n = Net_DesignList(w)->head; n; n = n->next) {
        addVias(w, n->vias, a, found);
        addObjects(w, n->objects, a, found);
    }
    addVias(w, Via_DesignList(w), a, found);
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        if (!shown(l))
            continue;
        for (NodeRef* r = Node_RefFirst(l->nodeRefs); r; r = r->next)
            if (r->node && !r->node->deleted && r->node->aperture == a)
                add(w, SelList_NewItem(kSelNode, r->node, nullptr, nullptr, nullptr), found);
        for (ItemRef* e = Item_FirstRef(l->itemRefs); e; e = e->next)
            if (e->item && e->item->aperture == a)
                add(w, SelList_NewItem(kSelObject, Pick_EntryList(w, e), e->item, nullptr, nullptr), found);
    }
}

// The part being edited: its items (graphics and both texts), then its pins with a pad of the
// aperture on a layer that is not hidden.
void collectPartDcode(Workspace* w, PartDef* part, int32_t a, int* found)
{
    if (!part)
        return;
    for (SList* items : {part->graphics, part->refdesTexts, part->devnameTexts})
        addObjects(w, items, a, found);
    PinList* pins = Part_Pins(part);
    for (Pin* p = pins ? pins->first : nullptr; p; p = p->next)
        if (pinUses(w, p, a))
            add(w, SelList_NewItem(kSelPartPin, part, p, nullptr, nullptr), found);
}

// The symbol being edited: its items and its live pads of the aperture.
void collectSymbolDcode(Workspace* w, SymbolDef* symbol, int32_t a, int* found)
{
    if (!symbol)
        return;
    addObjects(w, symbol->graphics, a, found);
    for (NetNode* n = Node_First(symbol->pads); n; n = Node_Next(n))
        if (!n->deleted && n->aperture == a)
            add(w, SelList_NewItem(kSelNode, n, nullptr, nullptr, nullptr), found);
}

// Ends a search: a found selection is shown and drawn highlighted.
int finish(Workspace* w, int found)
{
    if (found) {
        Find_ZoomToSelection(w);
        Disp_DrawSelList(w, Sel_CurrentList(w), 4);
    }
    return found ? 1 : 0;
}

// Extents of the kinds the selection records do not measure: a pin at its placed position, a
// net by its objects, nodes and vias.
int extraExtents(Workspace* w, const SelItem* i, Box* out)
{
    if (i->kind == kSelPin) {
        const Pin* pin = static_cast<const Pin*>(i->data[1]);
        Placement pl{};
        Disp_ComponentPlacement(static_cast<const PlacedComp*>(i->data[0]), &pl);
        GeomPoint p{pin->x, pin->y};
        Disp_PlacePoint(&pl, &p);
        *out = Geom_BoxAt(p, kPinMarkHalf, kPinMarkHalf);
        return 1;
    }
    if (i->kind != kSelNet)
        return 0;
    const Net* n = static_cast<const Net*>(i->data[0]);
    int any = 0;
    auto grow = [&](const Box& b) {
        if (!any)
            *out = b;
        else
            Geom_BoxUnion(out, &b);
        any = 1;
    };
    for (const Item* it = Item_First(n->objects); it; it = it->next) {
        Box b{};
        grow(*Item_Extents(&b, w, it));
    }
    for (const NetNode* d = static_cast<const NetNode*>(n->nodes ? n->nodes->head : nullptr); d; d = d->next)
        if (!d->deleted)
            grow(Geom_BoxAt(GeomPoint{d->x, d->y}, 0, 0));
    for (const Via* v = Via_First(n->vias); v; v = v->next)
        grow(Geom_BoxAt(GeomPoint{v->x, v->y}, 0, 0));
    return any;
}

// The switch is the workspace's (its shell record); Find commands clear it when they end.
void setHilite(Workspace* w, bool on)
{
    if (!w)
        return;
    bool& hilite = app_shell::Of(w).find.hiliteDcode;
    if (hilite == on)
        return;
    hilite = on;
    Sb_InvalidateItem(w, kSbHighlight);
    // Shown or taken away at once, the same way the repaint shows it while the switch is on
    // (Find_HiliteDcodeIsOn): the current NC tool's elements in the NC editor.
    Disp_DrawCurrentHighlight(w, on ? kModeHighlight : kModeDraw);
}

} // namespace

int Find_Parts(Workspace* w, int byRefdes, const char* name)
{
    if (!w || !w->view || !name)
        return 0;
    Find_ClearSelection(w);
    int found = 0;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        const char* own = byRefdes ? nameOr(Comp_GetRefdes(w, c), 6) : nameOr(Comp_GetDevname(w, c), 7);
        if (sameName(own, name))
            add(w, SelList_NewItem(kSelComponent, c, nullptr, nullptr, nullptr), &found);
    }
    return finish(w, found);
}

int Find_Net(Workspace* w, const char* name)
{
    if (!w || !w->view || !name)
        return 0;
    Find_ClearSelection(w);
    int found = 0;
    for (Net* n = Net_DesignList(w)->head; n && !found; n = n->next)
        if (sameName(n->name, name))
            add(w, SelList_NewItem(kSelNet, n, nullptr, nullptr, nullptr), &found);
    return finish(w, found);
}

int Find_Symbol(Workspace* w, const char* name)
{
    PanelContext* panel = w && w->view && name ? Pnl_Of(w) : nullptr;
    if (!panel)
        return 0;
    Find_ClearSelection(w);
    int found = 0;
    for (SymbolInst* i = panel->firstSymbol; i; i = i->next)
        if (i->symbol && sameName(i->symbol->name, name))
            add(w, SelList_NewItem(kSelSymbolInst, &panel->firstSymbol, i, nullptr, nullptr), &found);
    return finish(w, found);
}

int Find_PartPin(Workspace* w, const char* name)
{
    if (!w || !w->view || !name)
        return 0;
    Find_ClearSelection(w);
    PartDef* part = w->design ? w->design->editPart : nullptr;
    PinList* pins = Part_Pins(part);
    int found = 0;
    for (Pin* p = pins ? pins->first : nullptr; p && !found; p = p->next)
        if (sameName(p->name, name))
            add(w, SelList_NewItem(kSelPartPin, part, p, nullptr, nullptr), &found);
    return finish(w, found);
}

int Find_Padstack(Workspace* w)
{
    if (!w || !w->view)
        return 0;
    Find_ClearSelection(w);
    const Padstack* wanted = w->view->currentPadstack;
    int found = 0;
    auto vias = [&](SList* list) {
        for (Via* v = Via_First(list); v && wanted; v = v->next)
            if (v->padstack == wanted)
                add(w, SelList_NewItem(kSelVia, list, v, nullptr, nullptr), &found);
    };
    vias(Via_DesignList(w));
    for (Net* n = Net_DesignList(w)->head; n; n = n->next)
        vias(n->vias);
    for (PlacedComp* c = Comp_DesignList(w)->head; c && wanted; c = c->next) {
        const PinList* pins = Comp_GetPins(c);
        for (Pin* p = pins ? pins->first : nullptr; p; p = p->next)
            if (p->kind == kPinPadstack && p->padstack == wanted)
                add(w, SelList_NewItem(kSelPin, c, p, nullptr, nullptr), &found);
    }
    if (!found)
        Ui_WarningBox(w, Msg_GetText(kMsgFind, 4), Msg_GetText(kMsgFind, 5));
    return finish(w, found);
}

int Find_Dcode(Workspace* w)
{
    if (!w || !w->view)
        return 0;
    Find_ClearSelection(w);
    int found = 0;
    int m = editorOf(w);
    if (m == kEditorPart)
        collectPartDcode(w, w->design ? w->design->editPart : nullptr, Dcode_Current(w), &found);
    else if (m == kEditorSymbol)
        collectSymbolDcode(w, w->design ? w->design->editSymbol : nullptr, Dcode_Current(w), &found);
    else
        collectDcode(w, Dcode_Current(w), &found);
    if (!found)
        Ui_WarningBox(w, Msg_GetText(kMsgFind, 1), Msg_GetText(kMsgFind, 2));
    return finish(w, found);
}

void Find_ClearSelection(Workspace* w)
{
    Disp_DrawSelList(w, Sel_CurrentList(w), 0);
    Sel_EmptyCurrent(w);
}

int Find_SelectionBox(Workspace* w, Box* out)
{
    const SelList* list = Sel_CurrentList(w);
    int any = 0;
    for (const SelItem* i = list ? list->first : nullptr; i; i = i->next) {
        Box b{};
        if (!SelList_ItemExtents(w, i, &b) && !extraExtents(w, i, &b))
            continue;
        if (!any)
            *out = b;
        else
            Geom_BoxUnion(out, &b);
        any = 1;
    }
    return any;
}

int Find_ZoomToSelection(Workspace* w)
{
    Box b{};
    if (!w || !w->view || !Find_SelectionBox(w, &b))
        return 0;
    int m = editorOf(w);
    const WsXY size = w->view->worldSize[m];
    int64_t bw = int64_t(b.xmax) - b.xmin, bh = int64_t(b.ymax) - b.ymin;
    int changed = 0;
    if (bw > size.x || bh > size.y) {
        double width = double(std::max<int64_t>(size.x, bw)), height = double(std::max<int64_t>(size.y, bh));
        if (View_SetWorldSize(w, width, height, m))
            changed = 1;
    }
    auto cx = int32_t((int64_t(b.xmin) + b.xmax) / 2), cy = int32_t((int64_t(b.ymin) + b.ymax) / 2);
    const WsXY centre = w->view->centre[m];
    if (centre.x != cx || centre.y != cy) {
        View_SetCentre(w, cx, cy);
        changed = 1;
    }
    if (changed)
        App_Redraw(w);
    return changed;
}

int Find_HiliteDcodeIsOn(Workspace* w)
{
    const ShellState* s = app_shell::Find(w);
    return s && s->find.hiliteDcode ? 1 : 0;
}
void Find_HiliteDcodeOn(Workspace* w) { setHilite(w, true); }
void Find_HiliteDcodeOff(Workspace* w) { setHilite(w, false); }
void Find_HiliteDcodeToggle(Workspace* w) { setHilite(w, !Find_HiliteDcodeIsOn(w)); }
