// Load-time layer maps.
#include "designfile/dsn_maps.h"

#include <algorithm>
#include <new>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "nc/data/nc_data.h"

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
LayerList* g_fileLayers = nullptr;

void freeEntries(LayerMapEntry* e)
{
    while (e) {
        LayerMapEntry* next = e->next;
        delete e;
        e = next;
    }
}

void freeFileLayers(Workspace* w, LayerList* list)
{
    if (!list)
        return;
    Layer_FreeAll(w, list);
    Layer_FreeListHeader(list);
}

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

NcToolMap* Dsn_NumberMapOfKey(int32_t) { return nullptr; }

NcToolMap* Dsn_NumberMapOfLayer(const Layer*) { return nullptr; }

double Dsn_PeekDbVersion(const DsnLexer* lex)
{
    if (!lex)
        return 0;
    // A lexer of its own over the same bytes: the caller's position and error state stay.
    DsnLexer scan(lex->data(), lex->size());
    for (std::string_view t = scan.next(); !t.empty(); t = scan.next()) {
        if (!Dsn_Is(t, kKwDbversion))
            continue;
        double version = 0;
        return scan.readDouble(&version) ? version : 0;
    }
    return 0;
}

int Dsn_MapFileToolTables(Workspace*, const DsnLexer*) { return 0; }

NcToolTable* Dsn_AddTableCopy(Workspace* w, const NcToolTable* table)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !table || !d->ncToolTables)
        return nullptr;
    int32_t highest = 0;
    for (auto* t = static_cast<const NcToolTable*>(d->ncToolTables->head); t; t = t->next)
        highest = std::max(highest, t->number);
    NcToolTable* copy = Nc_NewToolTable(w, highest + 1);
    if (!copy)
        return nullptr;
    copy->type = table->type;
    std::copy(std::begin(table->name), std::end(table->name), std::begin(copy->name));
    for (const NcTool* tool = table->first; tool; tool = tool->next) {
        NcTool* added = Nc_AddTool(copy, tool->number, tool->size);
        if (!added)
            break;
        NcTool* next = added->next;
        *added = *tool;
        added->next = next;
    }
    return copy;
}

NcToolTable* Dsn_EnsureTableForLayer(Workspace* w, Layer* layer, const NcToolTable* source, NcToolTable** copy)
{
    if (!copy || !source)
        return nullptr;
    if (!*copy)
        *copy = Dsn_AddTableCopy(w, source);
    if (layer && !layer->ncTable)
        layer->ncTable = *copy;
    return *copy;
}

void Dsn_FreeLoadMaps(Workspace* w)
{
    freeEntries(g_maps);
    g_maps = nullptr;
    freeFileLayers(w, g_fileLayers);
    g_fileLayers = nullptr;
}

DsnHeldMaps Dsn_HoldLoadMaps()
{
    DsnHeldMaps held{g_maps, g_fileLayers};
    g_maps = nullptr;
    g_fileLayers = nullptr;
    return held;
}

void Dsn_ResumeLoadMaps(Workspace* w, DsnHeldMaps held)
{
    Dsn_FreeLoadMaps(w);
    g_maps = static_cast<LayerMapEntry*>(held.entries);
    g_fileLayers = held.fileLayers;
}

LayerList* Dsn_FileLayers() { return g_fileLayers; }

void Dsn_SetFileLayers(Workspace* w, LayerList* list)
{
    if (list == g_fileLayers)
        return;
    freeFileLayers(w, g_fileLayers);
    g_fileLayers = list;
}

int32_t Dsn_FileLayerOfMapped(const Layer* designLayer)
{
    for (const LayerMapEntry* e = g_maps; designLayer && e; e = e->next)
        if (e->layer == designLayer)
            return e->fileLayer;
    return -1;
}

std::vector<Layer*> Dsn_LayersToRemoveAfterMerge()
{
    std::vector<Layer*> layers;
    for (const LayerMapEntry* e = g_maps; e; e = e->next)
        if (e->removeAfterMerge && e->newLayer && e->layer &&
            std::find(layers.begin(), layers.end(), e->layer) == layers.end())
            layers.push_back(e->layer);
    return layers;
}

int Dsn_LoadMapCount()
{
    int n = 0;
    for (const LayerMapEntry* e = g_maps; e; e = e->next)
        ++n;
    return n;
}
