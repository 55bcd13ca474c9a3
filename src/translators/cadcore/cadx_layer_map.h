#pragma once
// The layer map of a CAD import that reads layers by their own numbers: each source layer (its id
// and usage code) with the Trazel layer made for it and, for a plane layer, the net it carries.
// The import owns the map; entries keep their order.
#include <cstdint>
#include <vector>

struct Layer;
struct Net;

struct CadxLayerMapEntry {
    int32_t id;
    int32_t usage;
    Layer* layer;
    Net* net;  // null but for plane layers
};

struct CadxLayerMap {
    std::vector<CadxLayerMapEntry> entries;
};

// Appends one entry; 0, or 2 when memory fails.
int Cadx_LayerMapAdd(CadxLayerMap* map, int32_t id, int32_t usage, Layer* layer, Net* net);
// The first entry of the id; null when none.
const CadxLayerMapEntry* Cadx_LayerMapFind(const CadxLayerMap* map, int32_t id);
