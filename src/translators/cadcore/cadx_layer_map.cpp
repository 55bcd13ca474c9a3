// The layer map of an import that reads layers by their own numbers.
#include "translators/cadcore/cadx_layer_map.h"

#include <new>

int Cadx_LayerMapAdd(CadxLayerMap* map, int32_t id, int32_t usage, Layer* layer, Net* net)
{
    if (!map)
        return 2;
    try {
        map->entries.push_back({id, usage, layer, net});
    } catch (const std::bad_alloc&) {
        return 2;
    }
    return 0;
}

const CadxLayerMapEntry* Cadx_LayerMapFind(const CadxLayerMap* map, int32_t id)
{
    if (!map)
        return nullptr;
    for (const CadxLayerMapEntry& e : map->entries)
        if (e.id == id)
            return &e;
    return nullptr;
}
