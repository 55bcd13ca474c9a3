#pragma once
// The layer map: each layer's paired layer, which takes its objects when a component is mirrored
// to the other board side. A layer paired with itself has no partner. Partner types: 0 and 3,
// 7 and 8, 11 and 12, 16 and 17, 19 and 20.
#include <cstdint>

struct Layer;
struct LayerList;
struct Workspace;

constexpr int32_t kCmdLayerMap = 705;
constexpr int32_t kOpEditLmap = 10094;         // "edit_lmap@" (layer, target; -1 itself)
constexpr int32_t kOpEditLmapReset = 10507;    // "edit_lmapreset@"
constexpr int32_t kOpEditLmapDefaults = 10508; // "edit_lmapdefaults@"

// Both layers are made when missing; a target of -1 pairs the layer with itself. A negative layer
// or a target below -1 does nothing (0).
int LMap_SetPair(Workspace* w, int32_t number, int32_t target);
int LMap_Reset(Workspace* w);
// Each layer of a partner type is paired with the first layer of its partner type; without force
// a layer already paired with another layer keeps its pair.
void LMap_DefaultPairs(Workspace* w, int force);
int LMap_Defaults(Workspace* w);
// The partner type of a type; -1 for the types that have none.
int32_t LMap_PartnerType(int32_t type);
// The NC class of the type check: types 9, 10, 15 and 21.
int LMap_IsNcClass(int32_t type);

// The type check of a choice: an NC-class layer (types 9, 10, 15, 21) maps only to an NC layer
// (21), any other only to a layer that is not one.
int LMap_ClassesAgree(int32_t rowType, int32_t targetType);

// The default merge map of one incoming layer: for a type a design holds once (0, 3, 6, 7, 8, 11,
// 12, 16, 17, 19, 20) the first design layer of that type; null otherwise (the layer maps to itself).
const Layer* LMap_DefaultMergeTarget(const LayerList* design, int32_t type);

// Tables > Layers Mapping: the table form; OK refuses a map in which two layers share a target
// (451/1) and issues "edit_lmap@" for each pair that differs. 1 when an operation ran.
int LMap_TableDialog(Workspace* w);
// The merge form: the layers of the design file being merged mapped onto the design's (none, a
// new layer, or a design layer); OK runs "external_map_layer2none@", "..2new@" or "..2layer@" per
// incoming layer. 0 after OK, 12 after Cancel, 1 when the file has no layer list.
int LMap_MergeDialog(Workspace* w, const char* path);
// Command 705 (nothing while a macro plays: the pairs it issued are recorded).
int LMap_Command(Workspace* w);

void LMap_Register();
