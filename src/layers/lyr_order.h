#pragma once
// The layer order: moving layers to new places in the list and giving them new numbers. The
// Reorder Layers dialog edits an order list; OK turns it into three numbered operations
// ("init_layer_reorder@", one "change_layer_position@" per layer, "apply_layer_order@"), so a macro
// replays the new order without the dialog.
//
// A renumbering changes no layer's contents: records that hold a layer itself (items, nodes,
// composites, layer sets, pairs, NC tool tables, padstack pads) follow it by nature. Records that
// keep a layer by its number (the rule checks' layers and results, the shell's saved layer states)
// are renumbered in the same step, and the journal is cleared, since a renumbering cannot be
// undone.
#include <cstdint>

struct Layer;
struct LayerList;
struct Workspace;

constexpr int32_t kCmdLayerReorder = 326;
constexpr int32_t kOpLayerRenumber = 10412;      // "layer_renumber@"
constexpr int32_t kOpLayerReorder = 10509;       // "edit_layerreorder@" (position)
constexpr int32_t kOpInitLayerReorder = 10911;   // "init_layer_reorder@"
constexpr int32_t kOpChangeLayerPosition = 10912; // "change_layer_position@" (position, number, new number)
constexpr int32_t kOpApplyLayerOrder = 10913;    // "apply_layer_order@"

struct LayerOrderNode {
    LayerOrderNode* next;
    const char* name;     // the layer's own text
    const char* typeName; // the catalogue's type name
    int32_t newNumber;    // starts as the layer's number
    int32_t sortKey;      // starts as the largest 32-bit integer
    Layer* layer;
};

struct LayerOrderList {
    LayerOrderNode* first = nullptr;
    LayerOrderNode* last = nullptr;
    int32_t count = 0;
};

// One node per layer of the current list, in list order; 0 when a node could not be made (the
// list then holds the nodes made so far).
int LyrOrd_BuildList(Workspace* w, LayerOrderList* list);
void LyrOrd_FreeList(LayerOrderList* list);

int LyrOrd_Init(Workspace* w);
// The node of the layer with that number takes the position as its sort key and the new number;
// the kept list is filled first when empty. 1 when a node took them.
int LyrOrd_SetPosition(Workspace* w, int32_t position, int32_t number, int32_t newNumber);
// Sorts the kept list by key (stable; nodes never placed last), rebuilds the current list in that
// order with the new numbers, makes numbers increase, renumbers what keeps numbers. 1.
int LyrOrd_ApplyOrder(Workspace* w);
// Numbers the layers 0, 1, 2 ... in list order. 1.
int LyrOrd_RenumberAll(Workspace* w);
// The active layer goes after the p-th layer (0: first) with number p; numbers are then made to
// increase. Negative p does nothing (0).
int LyrOrd_MoveActive(Workspace* w, int32_t position);

void LyrOrd_Register();
