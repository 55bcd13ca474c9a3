// Which layers a padstack reaches, and whether it connects to a plane layer.
#include "apertures/dcode_table.h"
#include "drc/drc_touch.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/padstack.h"

namespace {

constexpr int32_t kLayerTypeSpanMark = 18;

// The board's layer stack: the first used layer set of type 0.
const LayerSet* layerStack(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    for (const LayerSet* s = d ? d->layerSets.first : nullptr; s; s = s->next)
        if (s->type == 0 && LSet_IsUsed(s))
            return s;
    return nullptr;
}

} // namespace

int Drc_SpanMemberHasPad(const LayerSetMember* member, const Padstack* padstack)
{
    return member && member->layer && Layer_GetType(member->layer) == kLayerTypeSpanMark &&
                   Pstk_PadAperture(padstack, member->layer) >= 0
               ? 1
               : 0;
}

int Drc_PadstackOnLayer(Workspace* w, const Padstack* padstack, const Layer* layer)
{
    if (!padstack || !layer)
        return 0;
    const LayerSet* stack = layerStack(w);
    if (!stack) {
        const DesignData* d = Dsn_Of(w);
        const LayerSet* span = d ? LSet_Find(&d->layerSets, padstack->layerSpan) : nullptr;
        return !span || LSet_FindMember(span, layer->number) ? 1 : 0;
    }
    const LayerSetMember* before = nullptr;
    for (const LayerSetMember* m = LSet_FirstMember(stack); m; before = m, m = LSet_NextMember(m))
        if (m->layer == layer)
            return Drc_SpanMemberHasPad(LSet_NextMember(m), padstack) || Drc_SpanMemberHasPad(before, padstack);
    return 0;
}

int Drc_PlaneLayerPadIsThermal(Workspace* w, const Padstack* padstack, const Layer* layer)
{
    return padstack && layer && Layer_GetType(layer) == kLayerTypePlane &&
                   Drc_IsNoPadOrCustom(Dcode_TableOf(w), Pstk_PadAperture(padstack, layer))
               ? 1
               : 0;
}

int Drc_HasPlaneConnection(Workspace* w, const Padstack* padstack)
{
    if (!padstack)
        return 0;
    const DesignData* d = Dsn_Of(w);
    if (const LayerSet* span = d ? LSet_Find(&d->layerSets, padstack->layerSpan) : nullptr) {
        for (const LayerSetMember* m = LSet_FirstMember(span); m; m = LSet_NextMember(m))
            if (Drc_PlaneLayerPadIsThermal(w, padstack, m->layer))
                return 1;
        return 0;
    }
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        if (Drc_PlaneLayerPadIsThermal(w, padstack, l))
            return 1;
    return 0;
}
