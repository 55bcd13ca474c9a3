#pragma once
// Load-time layer maps: for the time of one read, which design layer a layer number of the file
// stands for. Every reader asks Dsn_LayerByNumber instead of looking numbers up itself. The list
// belongs to the workspace (the map commands set it up before the merge that uses it), newest
// entry first; Dsn_FreeLoadMaps empties it at the end of every read.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Layer;
struct LayerList;
struct NcToolMap;
struct NcToolTable;
struct Workspace;
class DsnLexer;

// The design layer of the newest entry for the file layer number; null when none.
Layer* Dsn_MappedLayer(const Workspace* w, int32_t fileLayer);
// The mapped layer, else the layer of that number in the workspace's current list, made when
// missing.
Layer* Dsn_LayerByNumber(Workspace* w, int32_t fileLayer);
// Adds an entry at the head; 0 when memory is short (the number then maps to the same-numbered
// layer).
int Dsn_AddLayerMap(Workspace* w, int32_t fileLayer, Layer* designLayer, int newLayer, int removeAfterMerge,
                    int32_t layerType);
// The maps set aside while another read runs (every read starts and ends with an empty list),
// and put back after it; resuming frees whatever the list held meanwhile.
struct DsnHeldMaps {
    void* entries = nullptr;
    LayerList* fileLayers = nullptr;
};
DsnHeldMaps Dsn_HoldLoadMaps(Workspace* w);
void Dsn_ResumeLoadMaps(Workspace* w, DsnHeldMaps held);
// The layers of the file being merged, with the pairs of its *LAYERMAPS; null when not read. The
// list is the maps' own (freed with them); Dsn_SetFileLayers frees the one it replaces.
LayerList* Dsn_FileLayers(const Workspace* w);
void Dsn_SetFileLayers(Workspace* w, LayerList* list);
// Reads the first layer section and the layer pairs of a design file held in memory into a new
// list, without the maps and without touching the design; null when none could be read, and then
// *memoryShort tells whether memory ran short for them (rather than the file having none).
LayerList* Dsn_ReadFileLayerList(Workspace* w, const char* data, size_t size, bool* memoryShort = nullptr);
// Frees such a list with the file's tool tables that its layers name.
void Dsn_FreeFileLayerList(Workspace* w, LayerList* list);
// The tool table a design layer made new for the file layer gets: the copy an earlier new layer of
// the same file table got, else a new copy of the file layer's table (numbered after the design's
// tables); null when the file layer has no table.
NcToolTable* Dsn_TableForNewLayer(Workspace* w, const Layer* fileLayer);
// The file layer that the newest entry sends to the design layer; -1 when none does.
int32_t Dsn_FileLayerOfMapped(const Workspace* w, const Layer* designLayer);
// The design layers made for entries that are to go again after a merge, each once.
std::vector<Layer*> Dsn_LayersToRemoveAfterMerge(const Workspace* w);
// A tool number of the file layer's NC data through the number map of the newest entry for the
// layer (bound to its design layer's tool table): a tool the file's table listed goes to the
// design table's tool of its key, found or added; anything else stays as it is, and so does every
// number of a layer without an entry. `type` is the kind of tool the record needs (1 either).
int32_t Dsn_MapNumber(Workspace* w, int32_t number, int32_t fileLayer, int32_t type = 1);
// The number map of the newest entry for the file layer, or for the design layer; null when none.
NcToolMap* Dsn_NumberMapOfKey(Workspace* w, int32_t fileLayer);
NcToolMap* Dsn_NumberMapOfLayer(Workspace* w, const Layer* designLayer);
// The DBVERSION of the file the lexer reads (the first one from the start of the file), 0 when it
// has none or it is no number; the lexer's position and state are left as they are.
double Dsn_PeekDbVersion(const DsnLexer* lex);
// Fills the entries' number maps from the file's tool tables before a block merge, so that every
// merged tool number keeps its size. From DBVERSION 5.4999 on: every entry that names an existing
// design layer is told the tools of its file layer's table; a file NC layer no entry names goes
// to the design layer of its number as before, now with an entry of its own so that its tools are
// mapped too (a design layer without a table takes a copy of the file layer's). Before 5.4999 the
// tools stand in the old sections (*MILLTOOLS, *MILLTOOLS1, *DRILLTOOLS, *DRILLTOOLS1; a
// *DRILLTOOLS1 inside *TESTFIXTURE_RULE for the test-fixture layers): each entry of a file drill
// layer (types 9, 15) or mill layer (10) gives its design layer that type, and the layer takes a
// copy of the drill, test-fixture drill or mill table when it has no table (one copy a table,
// named "Drill Tools", "Test Fixture Drill Tools", "Mill Tools"), else its map is told the
// table's tools as drill or mill tools; a file drill or mill layer no entry names is mapped so
// onto the design layer of its number when that is an NC layer. 0 without a design, else 1.
int Dsn_MapFileToolTables(Workspace* w, const DsnLexer* lex);
// A copy of the tool table with its tools, numbered one above the design's highest table and
// appended to the design's tables; null without a design or a table.
NcToolTable* Dsn_AddTableCopy(Workspace* w, const NcToolTable* table);
// The copy of the source table that a layer created for a map entry takes: made on first use
// (kept in *copy, one a source table) and given to the layer when it has no table yet.
NcToolTable* Dsn_EnsureTableForLayer(Workspace* w, Layer* layer, const NcToolTable* source, NcToolTable** copy);
// Frees every entry and the file layer list.
void Dsn_FreeLoadMaps(Workspace* w);
int Dsn_LoadMapCount(const Workspace* w);

// Setting the maps up before a merge. The file's first layer section becomes the file layer list:
// 0 done, 1 when the file could not be read or was refused (a refused header is shown).
int Dsn_OpenFileLayers(Workspace* w, const char* path);
// The file layer goes to the design layer of that number (made when missing). 1 when added.
int Dsn_MapFileLayerTo(Workspace* w, int32_t fileLayer, int32_t designLayer);
// The file layer goes to a new design layer one above the highest, with the type (a type the
// design holds once only and has already is not given again) and the file layer's own name
// unless that is a default "Layer_" name; with removeAfterMerge the layer goes again after the
// merge. Nothing is done (0) when the file layer list lacks the layer.
int Dsn_MapFileLayerAs(Workspace* w, int32_t fileLayer, int32_t type, int removeAfterMerge);
int Dsn_MapFileLayerNew(Workspace* w, int32_t fileLayer, int32_t type);
int Dsn_MapFileLayerDefault(Workspace* w, int32_t fileLayer);

// The macro operations that set up the layer maps of the next merge: read the file's layers, send
// each file layer to a design layer, a new layer or a layer that goes again, or drop the maps.
void Dsn_RegisterLayerMapOps();
