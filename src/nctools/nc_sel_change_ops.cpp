// The operations of the selection changes: drill hits to another tool or plating (10773), and the
// compensation (10885), pilot holes (10886) and tool (10887) of the selected NC elements. Each
// applies to the workspace's current selection and empties it.
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "journal/undo_journal.h"
#include "edit/shape/xf_place.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "nctools/internal/nc_path_edit_state.h"

namespace {

constexpr int32_t kOpDrillHit = 10773, kOpComp = 10885, kOpPilot = 10886, kOpTool = 10887;
constexpr int kMsg = 765;

// The selected NC elements of the given types (all types for null), changed, marked stale and
// regenerated; the selection drawn normally and emptied.
template <class Change>
int changeSelected(Workspace* w, bool (*wanted)(int32_t), Change change)
{
    SelList* list = Sel_CurrentList(w);
    if (!list)
        return 0;
    Disp_DrawSelList(w, list, kModeErase);
    Undo_EndStep(w);
    int changed = 0;
    for (SelItem* i = list->first; i; i = i->next) {
        auto* layer = static_cast<Layer*>(i->data[0]);
        auto* e = static_cast<NcElement*>(i->data[1]);
        if (i->kind != kSelNcElement || !NcTools_ElementInLayer(layer, e) || (wanted && !wanted(e->type)))
            continue;
        NcUndo_RecordNcElement(w, e);
        change(e);
        e->regenerate = 1;
        ++changed;
    }
    if (changed)
        App_SetModified(w);
    NcTools_DropSelection(w);
    NcEd_RegenerateStale(w);
    return 1;
}

bool millPath(int32_t type) { return type == kNcMillPath; }
bool millType(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }

uint8_t compOp(Workspace* w, const CmdOpCall& c)
{
    const int32_t side = c.a[0], index = c.a[1];
    if (side < 0 || side > 2 || index < 0 || index > 99)
        return 0;
    return static_cast<uint8_t>(changeSelected(w, millPath, [&](NcElement* e) {
        e->values.compSide = side;
        e->values.compIndex = index;
    }));
}

uint8_t pilotOp(Workspace* w, const CmdOpCall& c)
{
    const int32_t tool = c.a[0];
    return static_cast<uint8_t>(changeSelected(w, millType, [&](NcElement* e) {
        e->values.pilot = tool != 0 ? 1 : 0;
        e->values.pilotTool = tool;
    }));
}

uint8_t toolOp(Workspace* w, const CmdOpCall& c)
{
    const int32_t tool = c.a[0];
    if (tool <= 0 || tool > kNcMaxToolNumber)
        return 0;
    return static_cast<uint8_t>(changeSelected(w, nullptr, [&](NcElement* e) { e->tool = tool; }));
}

// ---- drill hits ----

bool designHasNets(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    return d && d->nets.head;
}

// The answers asked at most once per operation: -1 not asked, 1 OK, 0 Cancel.
struct HitAnswers {
    int onPin = -1;
    int onVia = -1;
    int onNothing = -1;
};

bool ask(Workspace* w, int& answer, int text)
{
    if (answer < 0)
        answer = Ui_AskOkCancel(w, Msg_GetText(kMsg, text), Msg_GetText(kMsg, 3)) == 0 ? 1 : 0;
    return answer == 1;
}

// Pins and vias within 2 mils of a hit are the ones it drills.
constexpr int32_t kHitSearchHalf = 25400;

struct PinUnderHit {
    PinList* pins;
    Pin* pin;
};

// The first padstack pin of a placed component whose extents meet the search box.
PinUnderHit pinUnder(Workspace* w, const Box& search)
{
    DesignData* d = Dsn_Of(w);
    for (PlacedComp* c = d ? d->comps.head : nullptr; c; c = c->next) {
        Xf_Placement placement;
        Xf_ComponentPlacement(c, &placement);
        PinList* pins = Comp_GetPins(c);
        for (Pin* p = pins ? pins->first : nullptr; p; p = p->next) {
            Box extents;
            if (p->kind == kPinPadstack && Xf_PinExtents(w, p, 0, &placement, &extents) &&
                Geom_BoxesOverlap(extents, search))
                return {pins, p};
        }
    }
    return {nullptr, nullptr};
}

struct ViaUnderHit {
    SList* list;
    Via* via;
};

// The first via, free ones before those of the nets, located in the search box.
ViaUnderHit viaUnder(Workspace* w, const Box& search)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return {nullptr, nullptr};
    for (Via* v = Via_First(d->freeVias); v; v = v->next)
        if (Geom_PointInBox(v->x, v->y, search))
            return {d->freeVias, v};
    for (Net* n = d->nets.head; n; n = n->next)
        for (Via* v = Via_First(n->vias); v; v = v->next)
            if (Geom_PointInBox(v->x, v->y, search))
                return {n->vias, v};
    return {nullptr, nullptr};
}

// Whether a hit may take the new plating. A plated hit makes the padstack under it plated; an
// unplated one on a pin asks, on a via asks and deletes the via. Without nets the via and free
// hit questions count as OK.
bool qualifies(Workspace* w, int32_t newType, const NcElement* e, const NcPoint* hit, HitAnswers& answers)
{
    if (newType == e->type)
        return true;
    const bool plated = newType == kNcPlatedDrill;
    const GeomPoint at = Nc_GetPointPos(hit);
    Box search;
    Geom_BoxAroundPoint(&search, at.x, at.y, kHitSearchHalf);
    if (const PinUnderHit on = pinUnder(w, search); on.pin) {
        if (!plated)
            return ask(w, answers.onPin, 12);
        Padstack* to = Pstk_PlatedVariant(w, on.pin->padstack);
        if (!to)
            return false;
        if (to != on.pin->padstack) {
            Pin_RecordPadUndo(w, on.pins, on.pin);
            Pin_SetPadstack(on.pin, to);
        }
        return true;
    }
    if (const ViaUnderHit on = viaUnder(w, search); on.via) {
        if (plated) {
            Padstack* to = Pstk_PlatedVariant(w, on.via->padstack);
            if (!to)
                return false;
            if (to != on.via->padstack) {
                Via_RecordPadstackUndo(w, on.via);
                on.via->padstack = to;
            }
            return true;
        }
        if (designHasNets(w) && !ask(w, answers.onVia, 13))
            return false;
        Pstk_DeleteVia(w, on.list, on.via);
        return true;
    }
    return !plated || !designHasNets(w) || ask(w, answers.onNothing, 14);
}

// The hit leaves its element for the drill path of the new type and tool (found or made).
void moveHit(Workspace* w, SelItem* item, int32_t type, int32_t tool)
{
    auto* layer = static_cast<Layer*>(item->data[0]);
    auto* e = static_cast<NcElement*>(item->data[1]);
    auto* p = static_cast<NcPoint*>(item->data[2]);
    const NcElementValues& v = e->values;
    const NcElementKey key{type, tool, v.feedRate, v.compSide, v.compIndex, v.step, e->panel};
    NcElement* into = Nc_FindOrAddElement(w, layer->ncElements, key);
    if (!into || into == e || !into->points)
        return;
    Disp_DrawSelItem(w, item, kModeErase);
    const GeomPoint at = Nc_GetPointPos(p);
    Nc_DeletePoint(w, layer->ncElements, e->points, &p);
    NcPoint* hit = Nc_InsertPointAfter(w, into->points, static_cast<NcPoint*>(into->points->tail), kNcHit, at.x, at.y);
    item->data[1] = into;
    item->data[2] = hit;
    NcTools_SetItemLit(item, 1);
    Disp_DrawSelItem(w, item, kModeHighlight);
    App_SetModified(w);
}

bool hitStillThere(const SelItem* i)
{
    auto* layer = static_cast<Layer*>(i->data[0]);
    auto* e = static_cast<NcElement*>(i->data[1]);
    if (i->kind != kSelNcPoint || !NcTools_ElementInLayer(layer, e))
        return false;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
        if (p == i->data[2])
            return p->kind == kNcHit;
    return false;
}

uint8_t drillHitOp(Workspace* w, const CmdOpCall& c)
{
    const int32_t tool = c.a[0], type = c.a[1] ? kNcPlatedDrill : kNcUnplatedDrill;
    SelList* list = Sel_CurrentList(w);
    if (!list || tool <= 0 || tool > kNcMaxToolNumber)
        return 0;
    Undo_EndStep(w);
    for (SelItem* i = list->first; i; i = i->next)
        NcTools_SetItemLit(i, 0);
    HitAnswers answers;
    for (SelItem* i = list->first; i; i = i->next) {
        if (!hitStillThere(i))
            continue;
        const auto* e = static_cast<const NcElement*>(i->data[1]);
        if ((e->tool != tool || e->type != type) &&
            qualifies(w, type, e, static_cast<const NcPoint*>(i->data[2]), answers))
            moveHit(w, i, type, tool);
    }
    NcTools_DropSelection(w);
    return 1;
}

} // namespace

void NcTools_RegisterSelectionChangeOps()
{
    Cmd_RegisterOp(kOpDrillHit, drillHitOp);
    Cmd_RegisterOp(kOpComp, compOp);
    Cmd_RegisterOp(kOpPilot, pilotOp);
    Cmd_RegisterOp(kOpTool, toolOp);
}
