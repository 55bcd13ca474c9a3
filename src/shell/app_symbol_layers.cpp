// The Symbol editor's layer list: the alternate layer list made ready for the editor on entry.
#include "shell/app_editors.h"

#include <cstdint>

#include "core/app_workspace.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "ncdata/nc_drill_spec.h"
#include "shell/app_symbol_library.h"

namespace {

constexpr int32_t kFirstLayerType = 0;
constexpr int32_t kSymbolLayerSpecDefault = 4; // "Layer(s) on which data exists": the fourth

// The stack-up's members that name a layer each have a symbol layer of that type and ordinal.
void addStackupLayers(const DesignData* d, LayerList* list)
{
    const LayerSet* stackup = d ? LSet_FindOfType(&d->layerSets, kLSetStackup) : nullptr;
    for (const LayerSetMember* m = stackup ? stackup->first : nullptr; m; m = m->next)
        if (m->layer)
            Layer_GetOrCreateTyped(list, m->layer->type, m->layer->ordinal);
}

} // namespace

void Ed_RenumberSymbolLayers(LayerList* list)
{
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        for (Layer* other = list->head; other; other = other->next)
            if (other != l && other->type == l->type && other->ordinal == l->ordinal) {
                const int32_t highest = Layer_MaxOrdinal(list, l->type);
                if (highest < INT32_MAX)
                    Layer_SetOrdinal(other, highest + 1);
            }
}

void Ed_StartSymbolEditorState(Workspace* w)
{
    LayerSpan* span = w ? w->symbolDrawAttr : nullptr;
    if (!span)
        return;
    if (w->drawAttr)
        span->aperture = w->drawAttr->aperture;
    span->fill = 0;
    span->width = -1;
    if (SymDrillSpec* rules = DrillSpec_Of(w))
        rules->layerSpec = kSymbolLayerSpecDefault;
    Item_SpanSetLayer(span, w->altLayers ? w->altLayers->head : nullptr);
}

void Ed_BuildSymbolLayers(Workspace* w)
{
    LayerList* list = w ? w->altLayers : nullptr;
    if (!list)
        return;
    Lib_LoadSymbolFileOnce(w);
    addStackupLayers(Dsn_Of(w), list);
    if (!list->head)
        Layer_GetOrCreateTyped(list, kFirstLayerType, 0);
    Layer_GetOrCreateTyped(list, kLayerTypeNc, 0);
    Ed_RenumberSymbolLayers(list);
    Layer_AutoNameAll(list);
}
