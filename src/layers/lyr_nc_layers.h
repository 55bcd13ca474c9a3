#pragma once
// Add NC Data Layers (command 1250): "ADD_NCDATA_LYR_DLG" asks a count, a tool table and the NC
// kind (primary or secondary); each new layer, numbered on from the last, is made by "edit_layer@"
// as an NC layer and linked by "nc_assign_tool_table_to_layer@" and "nc_set_layer_rank@". A table
// is made through "nc_add_table@" first when there is none.
#include <cstdint>

struct Workspace;

constexpr int32_t kCmdAddNcDataLayers = 1250;

// 1 when the dialog ended with OK and a count other than 0 (a negative count adds nothing).
int NcLyr_AddDataLayers(Workspace* w);
int NcLyr_Command(Workspace* w);
