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

#include "layers/lyr_commands.h"

constexpr int32_t kLyrOrdMaxNumber = kLyrCmdMaxNumber;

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
// the kept list is filled first when empty. 1 when a node took them; a new number out of range is
// refused (0).
int LyrOrd_SetPosition(Workspace* w, int32_t position, int32_t number, int32_t newNumber);
// Sorts the kept list by key (stable; nodes never placed last), rebuilds the current list in that
// order with the new numbers, makes numbers increase, renumbers what keeps numbers. 1.
int LyrOrd_ApplyOrder(Workspace* w);
// Numbers the layers 0, 1, 2 ... in list order. 1.
int LyrOrd_RenumberAll(Workspace* w);
// The active layer goes after the p-th layer (0: first) with number p; numbers are then made to
// increase. Negative p does nothing (0); p above the highest number is refused.
int LyrOrd_MoveActive(Workspace* w, int32_t position);

// The dialog's edits of an order list. Drop: the picked node goes in front of the target (none:
// the end; the target itself or the node after the picked one: nothing moves, 0); the moved node
// then takes 0 when first, keeps its number when it lies strictly between its neighbours', else
// the previous number + 1, and the nodes after it rise until the numbers increase again. 1 when
// it moved.
int LyrOrd_DropNode(LayerOrderList* list, LayerOrderNode* picked, LayerOrderNode* target);
// The node takes the new number and goes in front of the first node numbered above it; 0 (and
// nothing changes) when any node already has that number.
int LyrOrd_ChangeNodeNumber(LayerOrderList* list, LayerOrderNode* node, int32_t number);
// Numbers the nodes 0, 1, 2 ... in list order.
void LyrOrd_RenumberNodes(LayerOrderList* list);
LayerOrderNode* LyrOrd_NodeAt(const LayerOrderList* list, int index); // null past the end
int LyrOrd_IndexOf(const LayerOrderList* list, const LayerOrderNode* node); // -1 when absent

// Edit > Layers > Reorder: the Reorder Layers dialog on a list of the current layers, then after
// OK "init_layer_reorder@", one "change_layer_position@" per node and "apply_layer_order@".
int LyrOrd_Command(Workspace* w);
// The dialog alone: 1 after OK (the list holds the new order), 0 after Cancel.
int LyrOrd_Dialog(Workspace* w, LayerOrderList* list);
// The delay before auto-scroll starts, in 25 ms ticks, as the settings give it (17 by default).
int LyrOrd_ScrollDelay();
// Stores a delay given in seconds; returns the ticks stored.
int LyrOrd_SetScrollDelaySeconds(double seconds);

void LyrOrd_Register();
