// The power-layer pass of the CAD imports.
#include "translators/cadcore/cadx_power.h"

#include "translators/cadcore/cadx_planes.h"
#include "apertures/dcode_plain.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dispatch/app_ui.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/poly_params.h"
#include "polyengine/poly_build.h"
#include "translators/trx_services.h"
#include "walk/walk_pad.h"

namespace {

// Runs over the plane layers in two separate ways: one rebuilds their copper islands and hands
// unowned polygons to nets, the other turns their drawn data into polygons. Both go through one
// loop that shows the prompts and the wait cursor. A polygon finds its net through the pads inside
// its outline, and from then on the layer's item reference records that net as owner. The owners
// are what the closing query reads to name a layer's single net.
constexpr int kMsgCadImportFinish = 225;

constexpr int32_t kFillByDcodes = 4;

// True where the pad is not an ordinary shape on this layer: none at all, an undefined D-code, or
// an aperture of type 6.
bool padLeavesRoom(Workspace* w, const Padstack* p, const Layer* layer)
{
    const int32_t aperture = Pstk_PadAperture(p, layer);
    const DcodeTable* table = Dcode_TableOf(w);
    return aperture == -1 || Dcode_IsUndefined(table, aperture) || Dcode_IsType(table, aperture, 6);
}

// Every plane layer (type 2) in list order, after the prompts of the pass and of each layer.
template <class Fn>
void forEachPlaneLayer(Workspace* w, Fn&& each)
{
    // Counting first gives the prompts their total and leaves the cursor and prompt alone when
    // there is no plane. A total above 0 also proves the list is not null for the second loop.
    const LayerList* layers = Layer_CurrentList(w);
    int total = 0;
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        total += l->type == kLayerTypePlane;
    if (!total)
        return;
    Ui_WaitCursor();
    Trx_Services().showPrompt(w, Msg_GetText(kMsgCadImportFinish, 7));
    int n = 0;
    for (Layer* l = layers->head; l; l = l->next) {
        if (l->type != kLayerTypePlane)
            continue;
        char text[kMsgBufferSize];
        // Layer numbers start at 0 and are shown from 1: the first of two planes, on layer number
        // 3, is announced with 4, 1 and 2.
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgCadImportFinish, 6), l->number + 1, ++n, total);
        Trx_Services().showPrompt(w, text);
        each(l);
    }
    Ui_ArrowCursor();
}

} // namespace

void Cadx_PowerLayerPass(Workspace* w)
{
    forEachPlaneLayer(w, [w](Layer* l) {
        // The islands come first, so that the assignment works on the polygons the rebuild leaves
        // on the layer.
        Trx_Services().rebuildPowerIslands(w, l);
        Cadx_AssignPowerPolygons(w, l);
    });
}

void Cadx_BuildPlanes(Workspace* w)
{
    forEachPlaneLayer(w, [w](Layer* l) {
        if (!Layer_IsUnused(w, l))
            Cadx_ConvertPlaneData(w, l);
    });
}

void Cadx_AssignPowerPolygons(Workspace* w, Layer* layer)
{
    for (ItemRef* r = layer && layer->itemRefs ? layer->itemRefs->head : nullptr; r; r = r->next) {
        Item* item = r->item;
        int32_t kind = -1;
        if (!item || r->owner || (item->kind & kItemKindMask) != kItemPolygon ||
            PolyParams_GetFillKind(item, &kind) != kPolyAccessOk || kind != kFillByDcodes)
            continue;
        if (Net* net = Cadx_NetOfPadInPolygon(w, layer, item)) {
            // Moving the item to the net's objects and setting the owner belong together: the
            // reference must name the net whose list holds the item. A later pass then skips the
            // polygon.
            Item_MoveToList(item, Dsn_Items(w), net->objects);
            r->owner = net;
        }
    }
}

Net* Cadx_NetOfPadInPolygon(Workspace* w, Layer* layer, const Item* polygon)
{
    PstkWalk* walker = nullptr;
    PstkHit hit {};
    for (int step = Walk_PstkFirst(w, &walker, &hit); step == kWalkFound; step = Walk_PstkNext(w, walker, &hit)) {
        Net* net = Walk_PstkGetNet(walker);
        // The geometric test stands last, so it runs only for pads that have a net and pass the
        // aperture check.
        if (net && padLeavesRoom(w, hit.padstack, layer) && PolyEng_IsPointInPolygonItem(hit.x, hit.y, polygon)) {
            // Leaving the walk early means the walker has to be released here.
            Walk_PstkFree(walker);
            return net;
        }
    }
    return nullptr;
}

int Cadx_PowerLayerNet(const Layer* layer, Net** net)
{
    if (net)
        *net = nullptr;
    if (!layer || layer->type != kLayerTypePlane || !layer->itemRefs)
        return 12;
    Net* found = nullptr;
    for (const ItemRef* r = layer->itemRefs->head; r; r = r->next) {
        const Item* item = r->item;
        // Polygons without an owner are passed over, so one net's polygon beside unowned ones
        // still gives 17.
        if (!item || (item->kind & kItemKindMask) != kItemPolygon || item->poly.polyType != kPolyType2 || !r->owner)
            continue;
        // The output was cleared at the start and stays null here, so a result of 3 names neither
        // net.
        if (found && r->owner != found)
            return 3;
        found = r->owner;
    }
    if (net)
        *net = found;
    return found ? 17 : 12;
}
