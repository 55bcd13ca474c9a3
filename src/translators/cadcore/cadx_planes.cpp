// A plane layer's data merged into polygons by the polygon engine: exact outlines, where painting
// the data into a bitmap and tracing it back would step every edge at the pixel size.
#include "translators/cadcore/cadx_planes.h"

#include <unordered_set>

#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/sel_item.h"
#include "picking/pick.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "polyengine/poly_items.h"
#include "polyengine/poly_picked.h"

namespace {

constexpr int kMsgPlaneConversion = 681;

// The union of the layer's items with area, and the items it took; null when none has area or
// one could not be converted.
PEGeom layerUnion(Workspace* w, Layer* layer, std::unordered_set<const Item*>* taken)
{
    PEGeom pieces = KyvexPE_NewPEList();
    if (!pieces)
        return nullptr;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
        SelItem sel {kSelObject, {layer, r->item, nullptr, nullptr}, nullptr, 0};
        int error = kPolyEngConverted;
        PEGeom g = PolyEng_ObjectToGeom(w, &sel, &error);
        if (error == kPolyEngFailed) {
            KyvexPE_DeleteGeom(g);
            KyvexPE_DeleteGeom(pieces);
            return nullptr;
        }
        if (g && KyvexPE_AddGeom(pieces, g) >= 0)
            taken->insert(r->item);
        else
            KyvexPE_DeleteGeom(g);
    }
    if (taken->empty()) {
        KyvexPE_DeleteGeom(pieces);
        return nullptr;
    }
    return KyvexPE_Merge(pieces, 1); // the merge takes the list
}

} // namespace

int Cadx_ConvertPlaneData(Workspace* w, Layer* layer)
{
    if (!w || !layer || !layer->itemRefs)
        return 0;
    Meter_Update(Msg_GetText(kMsgPlaneConversion, 1), 0);
    std::unordered_set<const Item*> taken;
    PEGeom merged = layerUnion(w, layer, &taken);
    SList made {};
    const DrawAttr attr {layer, -1, static_cast<uint8_t>(kFillFilled | kFillRoundEnds), 0};
    const int count = merged ? PolyEng_GeomToItemsFine(merged, &attr, 1, &made) : 0;
    KyvexPE_DeleteGeom(merged);
    Meter_Update(nullptr, -1);
    if (count <= 0) {
        Item_FreeAll(&made);
        return 0;
    }
    // The data goes only once its polygons exist: a failure above leaves the plane as it was.
    Item_DeleteLayerItemsIf(w, layer->itemRefs, [&](const Item* i) { return taken.count(i) != 0; });
    Item_SpliceListWithRefs(w, &made, Dsn_Items(w));
    return 1;
}
