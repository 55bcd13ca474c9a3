// Exploding a placed symbol of the panel: its items and flashes become the panel's own, placed
// where the instance shows them, and its drills stay in the panel's drill paths as plain hits.
//
// What is made is remembered until the instance is done, so that a record that cannot be made
// takes back what was made before it and the panel is left as it was.
#include <vector>

#include "edit/explode/explode.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "nc/nc_sym_drill.h"
#include "paneldata/pnl_data.h"

namespace {

constexpr double kTurnTolerance = 1e-6;

struct Made {
    std::vector<Item*> items;
    std::vector<NetNode*> nodes;
    struct Hit {
        SList* elements;
        SList* points;
        NcPoint* point;
    };
    std::vector<Hit> hits;
};

void takeBack(Workspace* w, PanelContext* panel, Made& made)
{
    for (Item* item : made.items)
        Item_Delete(w, panel->items, item, 0);
    for (NetNode* node : made.nodes)
        Node_Delete(w, panel->nodes, node, 0);
    for (Made::Hit& hit : made.hits)
        Nc_DeletePoint(w, hit.elements, hit.points, &hit.point);
}

// Every layer of the current list the symbol's record shows on: its own, or those of its span.
template <typename Each>
void eachShownLayer(Workspace* w, int32_t spanMode, Layer* own, int32_t spanType, Each each)
{
    const LayerList* layers = Layer_CurrentList(w);
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (spanMode == 0 ? l == own : Layer_SpanIncludes(spanMode, own, spanType, l))
            each(l);
}

bool turned(const SymbolInst* inst) { return inst->rotation > kTurnTolerance || inst->rotation < -kTurnTolerance; }

// One copy of the item on the layer, turned about the anchor and moved to the instance.
bool placeItem(Workspace* w, const SymbolInst* inst, const Item* item, Layer* layer, SList* to, Made& made)
{
    DrawAttr attr{};
    Item_GetDrawAttr(item, &attr);
    attr.layer = layer;
    Item* copy = Item_CopyOffset(w, item, to, &attr, 0, 0, 0);
    if (!copy)
        return false;
    made.items.push_back(copy);
    copy->spanMode = 0;
    const SymbolDef* s = inst->symbol;
    if (turned(inst))
        Item_RotateAny(w, copy, s->anchorX, s->anchorY, inst->rotation);
    Item_Translate(copy, Geom_Narrow(int64_t{inst->x} - s->anchorX), Geom_Narrow(int64_t{inst->y} - s->anchorY));
    return true;
}

bool placeItems(Workspace* w, const SymbolInst* inst, SList* to, Made& made)
{
    bool ok = true;
    for (const Item* item = Item_First(inst->symbol->graphics); item && ok; item = item->next)
        eachShownLayer(w, item->spanMode, item->layer, item->spanType,
                       [&](Layer* l) { ok = ok && placeItem(w, inst, item, l, to, made); });
    return ok;
}

// A flash keeps its look on a turned instance through the aperture turned with it.
int32_t turnedAperture(Workspace* w, const SymbolInst* inst, int32_t aperture)
{
    if (!turned(inst))
        return aperture;
    const int32_t index = Model_Services().dcodeRotatedIndex(w, aperture, static_cast<int32_t>(inst->rotation));
    return index >= 0 ? index : aperture;
}

bool placeNodes(Workspace* w, const SymbolInst* inst, SList* to, Made& made)
{
    bool ok = true;
    for (const NetNode* n = Node_First(inst->symbol->pads); n && ok; n = Node_Next(n)) {
        if (Node_IsDeleted(n) || n->aperture < 0)
            continue;
        GeomPoint at{n->x, n->y};
        PnlData_SymbolPointToWorld(inst, &at);
        const int32_t aperture = turnedAperture(w, inst, n->aperture);
        eachShownLayer(w, n->spanKind, n->layer, Layer_GetType(n->layer), [&](Layer* l) {
            NetNode* node = ok ? Node_Create(w, to, at.x, at.y, l, aperture, nullptr, 0) : nullptr;
            if (node)
                made.nodes.push_back(node);
            ok = node != nullptr;
        });
    }
    return ok;
}

// Each linked copy of the instance's drills in the panel's drill paths is joined by a plain hit at
// its place; the copies then go with the instance.
bool releaseDrills(Workspace* w, const SymbolInst* inst, Made& made)
{
    for (const PartNcEntry* entry = inst->ncFirst; entry; entry = entry->next) {
        SList* elements = entry->layer ? entry->layer->ncElements : nullptr;
        for (NcElement* e = Nc_FirstElement(elements); e; e = e->next) {
            if (e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill)
                continue;
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                if (p->kind != kNcLinkedCopy || p->owner != inst)
                    continue;
                const GeomPoint at = Nc_GetPointPos(p);
                NcPoint* hit = Nc_InsertPointAfter(w, e->points, p, kNcHit, at.x, at.y);
                if (!hit)
                    return false;
                made.hits.push_back({elements, e->points, hit});
                p = hit;
            }
        }
    }
    return true;
}

} // namespace

int Explode_SymbolInstance(Workspace* w, SymbolInst* inst)
{
    PanelContext* panel = w ? Pnl_Of(w) : nullptr;
    if (!panel || !panel->items || !panel->nodes || !inst || !inst->symbol)
        return 0;
    Made made;
    if (!placeItems(w, inst, panel->items, made) || !placeNodes(w, inst, panel->nodes, made) ||
        !releaseDrills(w, inst, made)) {
        takeBack(w, panel, made);
        return 0;
    }
    NcSym_UnlinkInstance(w, inst);
    PnlData_SymInstDelete(w, panel, inst);
    return 1;
}
