// Load-time layer maps.
#include "designfile/dsn_maps.h"

#include <algorithm>
#include <new>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_read_nc.h"
#include "designfile/internal/dsn_state.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_map.h"
#include "ncdata/nc_tool_table.h"

struct DsnLayerMapEntry {
    DsnLayerMapEntry* next;
    int32_t fileLayer;
    int32_t newLayer;
    int32_t removeAfterMerge;
    int32_t layerType;
    Layer* layer;
    NcToolMap numbers; // bound to the design layer's tool table
};

namespace {

using LayerMapEntry = DsnLayerMapEntry;

// Layer types of files before the NC layers: drilled (plated), milled, drilled unplated.
constexpr int32_t kOldDrillLayer = 9;
constexpr int32_t kOldMillLayer = 10;
constexpr int32_t kOldUnplatedLayer = 15;
constexpr double kToolTableVersion = 5.4999; // from this DBVERSION on, layers name tool tables

// The newest entry of the workspace's maps; null when it has none.
const LayerMapEntry* mapsOf(const Workspace* w) { return Dsn_StateIfMade(w) ? Dsn_StateIfMade(w)->maps : nullptr; }

void freeEntries(LayerMapEntry* e)
{
    while (e) {
        LayerMapEntry* next = e->next;
        NcToolMap_Free(&e->numbers);
        delete e;
        e = next;
    }
}

void freeFileLayers(Workspace* w, LayerList* list) { Dsn_FreeFileLayerList(w, list); }

LayerMapEntry* entryOfKey(const Workspace* w, int32_t fileLayer)
{
    for (LayerMapEntry* e = Dsn_StateIfMade(w) ? Dsn_StateIfMade(w)->maps : nullptr; e; e = e->next)
        if (e->fileLayer == fileLayer && e->layer)
            return e;
    return nullptr;
}

// The map follows the design layer's table: a layer given its table after the entry was made (a
// created layer) binds the map then.
NcToolMap* boundMap(LayerMapEntry* e)
{
    if (!e)
        return nullptr;
    if (!e->numbers.table && e->layer)
        e->numbers.table = e->layer->ncTable;
    return &e->numbers;
}

void tellFileTools(LayerMapEntry* e, const Layer* fileLayer)
{
    NcToolMap* map = boundMap(e);
    const NcToolTable* table = fileLayer ? fileLayer->ncTable : nullptr;
    for (const NcTool* t = table ? table->first : nullptr; map && t; t = t->next)
        NcToolMap_AddFileTool(map, t);
}

// A file NC layer that no entry names goes to the design layer of its number; the entry made for
// it only carries its number map. A design layer without a table takes a copy of the file's.
void addImplicitEntries(Workspace* w)
{
    LayerList* fileLayers = Dsn_FileLayers(w);
    for (const Layer* f = fileLayers ? fileLayers->head : nullptr; f; f = f->next) {
        if (!f->ncTable || entryOfKey(w, f->number))
            continue;
        Layer* design = Layer_Find(w->layers, f->number);
        if (!design)
            continue;
        if (!design->ncTable) {
            design->ncTable = Dsn_AddTableCopy(w, f->ncTable);
            continue; // the copy keeps the file's numbers
        }
        if (Dsn_AddLayerMap(w, f->number, design, 0, 0, Layer_GetType(f)))
            tellFileTools(entryOfKey(w, f->number), f);
    }
}

bool isOldDrill(int32_t type) { return type == kOldDrillLayer || type == kOldUnplatedLayer; }
bool isOldNc(int32_t type) { return isOldDrill(type) || type == kOldMillLayer; }

// The copies of the old tables that the design's layers take, one a source table, named as an
// open of the file would name its tables.
struct OldTableCopies {
    NcToolTable* mill = nullptr;
    NcToolTable* drill = nullptr;
    NcToolTable* fixtureDrill = nullptr;

    void name() const
    {
        NcTool_SetTableName(fixtureDrill, "Test Fixture Drill Tools");
        NcTool_SetTableName(drill, "Drill Tools");
        NcTool_SetTableName(mill, "Mill Tools");
    }
};

// An old drill or mill layer of the file that no entry names goes to the design layer of its
// number when that one holds NC data already (an NC layer or an old one); any other layer is left
// alone, as it would be without the maps.
void addImplicitOldEntries(Workspace* w)
{
    LayerList* fileLayers = Dsn_FileLayers(w);
    for (const Layer* f = fileLayers ? fileLayers->head : nullptr; f; f = f->next) {
        const int32_t type = Layer_GetType(f);
        Layer* design = isOldNc(type) && !entryOfKey(w, f->number) ? Layer_Find(w->layers, f->number) : nullptr;
        if (design && (Layer_GetType(design) == kLayerTypeNc || isOldNc(Layer_GetType(design))))
            Dsn_AddLayerMap(w, f->number, design, 0, 0, type);
    }
}

// One entry of an old file's drill or mill layer: the design layer takes the file layer's type, so
// its records read as that layer's; a layer without a table takes the copy of the source table
// (which keeps the file's numbers), a layer with a table of its own is told the file's tools.
void mapOldEntry(Workspace* w, LayerMapEntry* e, const DsnOldToolTables& tables, OldTableCopies* copies)
{
    if (!e->layer || !isOldNc(e->layerType) || entryOfKey(w, e->fileLayer) != e)
        return; // not an old NC layer, or an older entry that a newer one for the layer hides
    const bool drill = isOldDrill(e->layerType);
    const Layer* fileLayer = Layer_Find(Dsn_FileLayers(w), e->fileLayer);
    const bool fixture = drill && fileLayer && fileLayer->fixture;
    const NcToolTable* source = !drill ? tables.mill : fixture ? tables.fixtureDrill : tables.drill;
    NcToolTable** copy = !drill ? &copies->mill : fixture ? &copies->fixtureDrill : &copies->drill;
    Layer_SetType(e->layer, e->layerType);
    if (!source)
        return;
    if (!e->layer->ncTable)
        Dsn_EnsureTableForLayer(w, e->layer, source, copy);
    NcToolMap* map = boundMap(e);
    if (!map || e->layer->ncTable == *copy)
        return;
    const int32_t toolType = drill ? kNcTypeDrill : kNcTypeMill;
    for (const NcTool* t = source->first; t; t = t->next)
        NcToolMap_AddToolSpec(map, t->number, t->size, t->id, toolType);
}

// The maps of a file before tool tables: its old tool sections stand for the tables of its drill
// and mill layers.
void mapOldToolSections(Workspace* w, const DsnLexer* lex)
{
    addImplicitOldEntries(w);
    if (!Dsn_StateIfMade(w)->maps)
        return;
    DsnOldToolTables tables = Dsn_ScanOldToolTables(w, lex);
    OldTableCopies copies;
    for (LayerMapEntry* e = Dsn_StateIfMade(w)->maps; e; e = e->next)
        mapOldEntry(w, e, tables, &copies);
    copies.name();
    Dsn_FreeOldToolTables(&tables);
}

} // namespace

Layer* Dsn_MappedLayer(const Workspace* w, int32_t fileLayer)
{
    for (const LayerMapEntry* e = mapsOf(w); e; e = e->next)
        if (e->fileLayer == fileLayer && e->layer)
            return e->layer;
    return nullptr;
}

Layer* Dsn_LayerByNumber(Workspace* w, int32_t fileLayer)
{
    if (Layer* mapped = Dsn_MappedLayer(w, fileLayer))
        return mapped;
    return fileLayer >= 0 ? Layer_GetOrCreate(w->layers, fileLayer) : nullptr;
}

int Dsn_AddLayerMap(Workspace* w, int32_t fileLayer, Layer* designLayer, int newLayer, int removeAfterMerge,
                    int32_t layerType)
{
    DsnDesignState* s = Dsn_StateOf(w);
    if (!s)
        return 0;
    auto* e = new (std::nothrow) LayerMapEntry{s->maps, fileLayer, newLayer, removeAfterMerge, layerType, designLayer, {}};
    if (!e)
        return 0;
    e->numbers.table = designLayer ? designLayer->ncTable : nullptr;
    s->maps = e;
    return 1;
}

int32_t Dsn_MapNumber(Workspace* w, int32_t number, int32_t fileLayer, int32_t type)
{
    NcToolMap* map = Dsn_NumberMapOfKey(w, fileLayer);
    return map ? NcToolMap_Map(map, number, type) : number;
}

NcToolMap* Dsn_NumberMapOfKey(Workspace* w, int32_t fileLayer) { return boundMap(entryOfKey(w, fileLayer)); }

NcToolMap* Dsn_NumberMapOfLayer(Workspace* w, const Layer* designLayer)
{
    for (LayerMapEntry* e = Dsn_StateIfMade(w) ? Dsn_StateIfMade(w)->maps : nullptr; designLayer && e; e = e->next)
        if (e->layer == designLayer)
            return boundMap(e);
    return nullptr;
}

double Dsn_PeekDbVersion(const DsnLexer* lex)
{
    if (!lex)
        return 0;
    // A lexer of its own over the same source: the caller's position, window and error state stay.
    // The first DBVERSION stands in the header, so a design file is read no further than that.
    DsnLexer scan(lex->source());
    for (std::string_view t = scan.next(); !t.empty(); t = scan.next()) {
        if (!Dsn_Is(t, kKwDbversion))
            continue;
        double version = 0;
        return scan.readDouble(&version) ? version : 0;
    }
    return 0;
}

int Dsn_MapFileToolTables(Workspace* w, const DsnLexer* lex)
{
    if (!Dsn_StateIfMade(w))
        return 0;
    if (Dsn_PeekDbVersion(lex) < kToolTableVersion) {
        mapOldToolSections(w, lex);
        return 1;
    }
    LayerList* fileLayers = Dsn_FileLayers(w);
    for (LayerMapEntry* e = Dsn_StateIfMade(w)->maps; e; e = e->next)
        if (!e->newLayer && e->layer)
            tellFileTools(e, Layer_Find(fileLayers, e->fileLayer));
    addImplicitEntries(w);
    return 1;
}

NcToolTable* Dsn_AddTableCopy(Workspace* w, const NcToolTable* table)
{
    SList* list = NcTool_GetTableList(w);
    NcToolTable* copy = list ? NcTool_CopyTable(table) : nullptr;
    if (!copy)
        return nullptr;
    copy->number = NcTool_MaxTableNumber(list) + 1;
    NcTool_AppendTable(list, copy);
    return copy;
}

NcToolTable* Dsn_TableForNewLayer(Workspace* w, const Layer* fileLayer)
{
    const NcToolTable* source = fileLayer ? fileLayer->ncTable : nullptr;
    if (!source)
        return nullptr;
    for (const LayerMapEntry* e = mapsOf(w); e; e = e->next) {
        const Layer* from = Layer_Find(Dsn_FileLayers(w), e->fileLayer);
        if (e->newLayer && e->layer && e->layer->ncTable && from && from->ncTable == source)
            return e->layer->ncTable;
    }
    return Dsn_AddTableCopy(w, source);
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
    DsnDesignState* s = Dsn_StateIfMade(w);
    if (!s)
        return;
    freeEntries(s->maps);
    s->maps = nullptr;
    freeFileLayers(w, s->fileLayers);
    s->fileLayers = nullptr;
}

DsnHeldMaps Dsn_HoldLoadMaps(Workspace* w)
{
    DsnDesignState* s = Dsn_StateIfMade(w);
    if (!s)
        return DsnHeldMaps{};
    DsnHeldMaps held{s->maps, s->fileLayers};
    s->maps = nullptr;
    s->fileLayers = nullptr;
    return held;
}

void Dsn_ResumeLoadMaps(Workspace* w, DsnHeldMaps held)
{
    Dsn_FreeLoadMaps(w);
    if (!held.entries && !held.fileLayers)
        return;
    DsnDesignState* s = Dsn_StateOf(w);
    s->maps = static_cast<LayerMapEntry*>(held.entries);
    s->fileLayers = held.fileLayers;
}

LayerList* Dsn_FileLayers(const Workspace* w) { return Dsn_StateIfMade(w) ? Dsn_StateIfMade(w)->fileLayers : nullptr; }

void Dsn_SetFileLayers(Workspace* w, LayerList* list)
{
    if (list == Dsn_FileLayers(w))
        return;
    DsnDesignState* s = Dsn_StateOf(w);
    if (!s)
        return;
    freeFileLayers(w, s->fileLayers);
    s->fileLayers = list;
}

int32_t Dsn_FileLayerOfMapped(const Workspace* w, const Layer* designLayer)
{
    for (const LayerMapEntry* e = mapsOf(w); designLayer && e; e = e->next)
        if (e->layer == designLayer)
            return e->fileLayer;
    return -1;
}

std::vector<Layer*> Dsn_LayersToRemoveAfterMerge(const Workspace* w)
{
    std::vector<Layer*> layers;
    for (const LayerMapEntry* e = mapsOf(w); e; e = e->next)
        if (e->removeAfterMerge && e->newLayer && e->layer &&
            std::find(layers.begin(), layers.end(), e->layer) == layers.end())
            layers.push_back(e->layer);
    return layers;
}

int Dsn_LoadMapCount(const Workspace* w)
{
    int n = 0;
    for (const LayerMapEntry* e = mapsOf(w); e; e = e->next)
        ++n;
    return n;
}
