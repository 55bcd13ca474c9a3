#pragma once
// Load-time layer maps: for the time of one read, which design layer a layer number of the file
// stands for. Every reader asks Dsn_LayerByNumber instead of looking numbers up itself. The list
// is program-wide, newest entry first; Dsn_FreeLoadMaps empties it at the end of every read.
#include <cstdint>

struct Layer;
struct LayerList;
struct Workspace;

// The design layer of the newest entry for the file layer number; null when none.
Layer* Dsn_MappedLayer(int32_t fileLayer);
// The mapped layer, else the layer of that number in the list, made when missing.
Layer* Dsn_LayerByNumber(LayerList* list, int32_t fileLayer);
// Adds an entry at the head; 0 when memory is short (the number then maps to the same-numbered
// layer).
int Dsn_AddLayerMap(int32_t fileLayer, Layer* designLayer, int newLayer, int removeAfterMerge, int32_t layerType);
// STAND-IN: the NC tool-number maps of the entries are not built yet (the NC tool tables are read
// by their own module); a number maps to itself.
int32_t Dsn_MapNumber(int32_t number, int32_t fileLayer);
void Dsn_FreeLoadMaps(Workspace* w);
int Dsn_LoadMapCount();
