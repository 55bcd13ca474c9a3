// The histogram mode of the spacing checks: each close pair the pair rules measure is sorted into
// the first enabled band holding its distance, its two copies moved onto the band's result layer.
#include <cstdio>

#include "core/msg_catalog.h"
#include "drc/drc_check.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/drc_viol.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/workspace.h"

namespace {

constexpr int32_t kResultLayerType = 4;

// The band's result layer by name, made after the highest layer when missing.
Layer* resultLayer(Workspace* w, int band, const DrcHistoRow& row)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s_%d", Msg_GetText(362, 7), band + 1);
    LayerList* list = Layer_CurrentList(w);
    Layer* layer = Layer_FindByName(list, name);
    if (!layer) {
        layer = Layer_GetOrCreate(list, Layer_MaxNumber(list) + 1);
        if (!layer)
            return nullptr;
        Layer_SetName(layer, name);
    }
    Layer_SetType(layer, kResultLayerType);
    Layer_SetColor(layer, row.colour);
    Layer_SetAltColor(layer, row.colour);
    return layer;
}

// The copy goes onto the layer as a design object; the copy itself is deleted.
void moveToLayer(Workspace* w, DrcErrObject* copy, Layer* layer)
{
    if (copy->type == kDrcObjItem && copy->item) {
        DrawAttr attr{};
        Item_DrawAttrOf(&attr, copy->item);
        attr.layer = layer;
        Item_CopyOffset(w, copy->item, Dsn_Items(w), &attr, 0, 0, 1);
    } else if (copy->type == kDrcObjNode && copy->node) {
        int isDesign = 0;
        Node_Create(w, Node_EditorList(w, &isDesign), copy->node->x, copy->node->y, layer, copy->node->aperture,
                    nullptr, 1);
    }
    DrcViol_FreeSideObject(w, copy);
}

} // namespace

void DrcHisto_ResetCount(Workspace* w)
{
    if (DrcRunState* s = DrcRun_State(w))
        for (int32_t& c : s->histoCount)
            c = 0;
}

void DrcHisto_AddCount(Workspace* w, int band)
{
    DrcRunState* s = DrcRun_State(w);
    if (s && band >= 0 && band < 4)
        ++s->histoCount[band];
}

int32_t DrcHisto_GetCount(Workspace* w, int band)
{
    DrcRunState* s = DrcRun_State(w);
    return s && band >= 0 && band < 4 ? s->histoCount[band] : 0;
}

int DrcHisto_FindRow(const DrcSettings* s, int32_t distance)
{
    for (int band = 0; s && band < 4; ++band) {
        const DrcHistoRow& r = s->histo[band];
        if (r.enabled && r.minimum <= distance && distance <= r.maximum)
            return band;
    }
    return -1;
}

void DrcHisto_Record(Workspace* w, int32_t distance, DrcErrObject* a, DrcErrObject* b)
{
    DrcSettings* s = Drc_Settings(w);
    if (!s)
        return;
    const int band = DrcHisto_FindRow(s, distance < 0 ? 0 : distance);
    Layer* layer = band >= 0 ? resultLayer(w, band, s->histo[band]) : nullptr;
    for (DrcErrObject* copy : {a, b}) {
        if (!copy)
            continue;
        if (layer)
            moveToLayer(w, copy, layer);
        else
            DrcViol_FreeSideObject(w, copy);
    }
    if (layer)
        DrcHisto_AddCount(w, band);
}
