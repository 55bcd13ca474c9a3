#pragma once
// Import layer mapping: how an importer of files with named layers of their own (the DXF import)
// says into which design layers each import layer goes: no layer, one layer, or several.
//
// An importer keeps one LayerTargetEntry per import layer in an array it owns. The IMPORT Layer
// Mapping dialog edits the entries in place; Select Target Layers edits one entry's targets.
#include <cstdint>

struct Layer;
struct Workspace;

constexpr int kLyrMapNameSize = 32;

struct LayerTargetNode {
    LayerTargetNode* next;
    Layer* layer; // a design layer; not owned
};

struct LayerTargetEntry {
    char name[kLyrMapNameSize]; // the import layer's name, always terminated
    LayerTargetNode* targets;   // a new target goes to the head
    int32_t inUse;              // nonzero: the entry stands for an import layer
    int32_t count;              // the number of targets
};

// A zeroed array; none (after warning 453/1) when memory runs out.
LayerTargetEntry* LyrMap_NewEntries(int count);
void LyrMap_FreeEntries(LayerTargetEntry* entries, int count);
// Sets the entry's name: a bounded copy; 0 done, 1 when the name is too long to keep whole (the
// name is then left as it was).
int LyrMap_SetName(LayerTargetEntry* entry, const char* name);
int LyrMap_AddTarget(LayerTargetEntry* entry, Layer* layer); // 0 done, 2 out of memory
void LyrMap_ClearTargets(LayerTargetEntry* entry);

// IMPORT Layer Mapping ("LYRMAP_DLG"): the entries after OK, none after Cancel (the entries are
// edited in place either way).
LayerTargetEntry* LyrMap_Dialog(Workspace* w, const char* format, LayerTargetEntry* entries, int count);
// The Layer Not Empty question of an import: 10 Merge, 11 Empty, 12 Cancel.
int LyrMap_AskLayerNotEmpty(Workspace* w);
