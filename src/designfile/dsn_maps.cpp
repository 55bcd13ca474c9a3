// Load-time layer maps.
#include "designfile/dsn_maps.h"

#include <new>

#include "model/layer.h"

namespace {

struct LayerMapEntry {
    LayerMapEntry* next;
    int32_t fileLayer;
    int32_t newLayer;
    int32_t removeAfterMerge;
    int32_t layerType;
    Layer* layer;
};

LayerMapEntry* g_maps = nullptr;

} // namespace

Layer* Dsn_MappedLayer(int32_t fileLayer)
{
    for (const LayerMapEntry* e = g_maps; e; e = e->next)
        if (e->fileLayer == fileLayer && e->layer)
            return e->layer;
    return nullptr;
}

Layer* Dsn_LayerByNumber(LayerList* list, int32_t fileLayer)
{
    if (Layer* mapped = Dsn_MappedLayer(fileLayer))
        return mapped;
    return fileLayer >= 0 ? Layer_GetOrCreate(list, fileLayer) : nullptr;
}

int Dsn_AddLayerMap(int32_t fileLayer, Layer* designLayer, int newLayer, int removeAfterMerge, int32_t layerType)
{
    auto* e = new (std::nothrow) LayerMapEntry{g_maps, fileLayer, newLayer, removeAfterMerge, layerType, designLayer};
    if (!e)
        return 0;
    g_maps = e;
    return 1;
}

int32_t Dsn_MapNumber(int32_t number, int32_t) { return number; }

void Dsn_FreeLoadMaps(Workspace*)
{
    while (g_maps) {
        LayerMapEntry* next = g_maps->next;
        delete g_maps;
        g_maps = next;
    }
}

int Dsn_LoadMapCount()
{
    int n = 0;
    for (const LayerMapEntry* e = g_maps; e; e = e->next)
        ++n;
    return n;
}
