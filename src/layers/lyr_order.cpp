// The layer order operations: the kept order list between "init_layer_reorder@" and
// "apply_layer_order@", renumbering all layers and moving the active layer, and the step every
// renumbering ends with (numbers made to increase, records that keep numbers follow, the journal
// cleared).
#include <algorithm>
#include <climits>
#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_services.h"
#include "layers/lyr_state.h"
#include "model/drc_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/workspace.h"

namespace {

// The record when made, else null.
LyrWsState* recordOf(const Workspace* w) { return WsRecordIfMade<LyrWsState>(w, kWsSlotLayerCommands); }

// Does nothing when the record exists, so a repeated call neither leaks it nor loses the kept
// order list.
void construct(Workspace* w)
{
    if (!recordOf(w))
        Core_SetRecord(w, kWsSlotLayerCommands, new LyrWsState(), nullptr);
}

// The kept nodes point at the design's layers and their names, so they are dropped with the
// design; the record itself stays for the next one.
void clearDesign(Workspace* w)
{
    if (recordOf(w))
        LyrOrd_FreeList(&recordOf(w)->kept);
}

// The nodes are separate allocations that the list does not free by itself, so they go before the
// record that leads to them.
void destroy(Workspace* w)
{
    if (!recordOf(w))
        return;
    LyrOrd_FreeList(&recordOf(w)->kept);
    delete recordOf(w);
    Core_TakeRecord(w, kWsSlotLayerCommands);
}

constexpr WsService kService{construct, clearDesign, destroy};

// Every layer's number before a renumbering, so that the step can tell what changed.
struct NumberSnapshot {
    // Layers are held by pointer, which stays good through a reorder because relinking does not
    // move them.
    std::vector<std::pair<Layer*, int32_t>> before;
};

// Has to be taken before the first Layer_SetNumberQuiet, or the old numbers are lost.
NumberSnapshot snapshot(const LayerList* list)
{
    NumberSnapshot s;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        s.before.emplace_back(l, l->number);
    return s;
}

// A layer whose number is not above the previous one's takes the previous number + 1.
void makeIncreasing(LayerList* list)
{
    // Starts at the second layer, so the first keeps its number. Each layer is compared with an
    // already corrected one: 3, 1, 7, 7 becomes 3, 4, 7, 8.
    for (Layer* l = list && list->head ? list->head->next : nullptr; l; l = l->next)
        if (l->number <= l->previous->number)
            Layer_SetNumberQuiet(l, l->previous->number + 1);
}

// The end of every renumbering: what keeps layers by number follows, one layer-bar update.
void finishRenumbering(Workspace* w, const NumberSnapshot& s)
{
    // The pairs are handed over in one batch. A swap such as 0 to 1 and 1 to 0, applied one pair
    // after the other, would merge the two layers.
    LyrRenumbering changes;
    for (const auto& [layer, old] : s.before)
        if (layer->number != old)
            changes.emplace_back(old, layer->number);
    if (!changes.empty()) {
        DrcData_RenumberLayers(w->drcSettings, changes);
        LyrCmd_Services().layersRenumbered(w, changes);
        App_SetModified(w);
    }
    // Runs even when no number changed, since the order of the list may have.
    LyrCmd_UpdateLayerBar(w);
    Model_Services().redrawAll(w);
}

LayerOrderNode* newNode(Layer* layer)
{
    // The memory comes raw, so the whole node is assigned at once. The name is borrowed from the
    // layer, and the largest key sorts a node that never gets a position behind the placed ones.
    auto* n = static_cast<LayerOrderNode*>(Mem_TryAlloc(sizeof(LayerOrderNode)));
    if (n)
        *n = LayerOrderNode{nullptr, layer->name, Layer_TypeLabel(layer), layer->number, INT32_MAX, layer};
    return n;
}

LayerOrderList* keptOf(Workspace* w)
{
    LyrWsState* s = LyrCmd_State(w);
    return s ? &s->kept : nullptr;
}

bool outOfRange(Workspace* w, int32_t number) { return !LyrCmd_NumberInRange(w, number); }

uint8_t opInit(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(LyrOrd_Init(w)); }
uint8_t opPosition(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(LyrOrd_SetPosition(w, c.a[0], c.a[1], c.a[2]));
}
uint8_t opApply(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(LyrOrd_ApplyOrder(w)); }
uint8_t opRenumber(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(LyrOrd_RenumberAll(w)); }
uint8_t opMoveActive(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(LyrOrd_MoveActive(w, c.a[0])); }

} // namespace

LyrWsState* LyrCmd_State(Workspace* w) { return Ws_SlotRecord<LyrWsState>(w, kWsSlotLayerCommands, kWsServiceLayerCommands, kService); }

void LyrCmd_RegisterState() { Ws_RegisterService(kWsServiceLayerCommands, kService); }

// Appends to what the list already holds, so it has to be given an empty list or the layers appear
// twice. After a failed allocation the nodes made so far stay linked for LyrOrd_FreeList.
int LyrOrd_BuildList(Workspace* w, LayerOrderList* list)
{
    if (!list)
        return 0;
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
        LayerOrderNode* n = newNode(l);
        if (!n)
            return 0;
        (list->last ? list->last->next : list->first) = n;
        list->last = n;
        ++list->count;
    }
    return 1;
}

void LyrOrd_FreeList(LayerOrderList* list)
{
    if (!list)
        return;
    for (LayerOrderNode* n = list->first; n;) {
        // Read before the node is freed. The list is reset at the end, so freeing it a second time
        // does nothing.
        LayerOrderNode* next = n->next;
        Mem_Free(n, sizeof(LayerOrderNode));
        n = next;
    }
    *list = LayerOrderList{};
}

int LyrOrd_Init(Workspace* w)
{
    LayerOrderList* kept = keptOf(w);
    if (!kept)
        return 0;
    // Drops positions left by a reorder that was begun but not applied.
    LyrOrd_FreeList(kept);
    return LyrOrd_BuildList(w, kept);
}

int LyrOrd_SetPosition(Workspace* w, int32_t position, int32_t number, int32_t newNumber)
{
    LayerOrderList* kept = keptOf(w);
    if (!kept || outOfRange(w, newNumber))
        return 0;
    if (!kept->first)
        LyrOrd_BuildList(w, kept);
    for (LayerOrderNode* n = kept->first; n; n = n->next) {
        // Matches the layer's present number, not the node's new one. Layers keep their numbers
        // until LyrOrd_ApplyOrder, so a run of calls can use the old numbers throughout: (0, 1, 0)
        // then (1, 0, 1) swaps layers 0 and 1.
        if (n->layer->number == number) {
            n->sortKey = position;
            n->newNumber = newNumber;
            return 1;
        }
    }
    return 0;
}

// Example: layers A 0, B 1, C 2, with only C placed, at position 0 with number 0. The keys give C,
// A, B with numbers 0, 0, 1, and makeIncreasing turns these into 0, 1, 2.
int LyrOrd_ApplyOrder(Workspace* w)
{
    LayerOrderList* kept = keptOf(w);
    LayerList* list = Layer_CurrentList(w);
    if (!kept || !list)
        return 0;
    std::vector<LayerOrderNode*> nodes;
    for (LayerOrderNode* n = kept->first; n; n = n->next)
        nodes.push_back(n);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const LayerOrderNode* a, const LayerOrderNode* b) { return a->sortKey < b->sortKey; });
    const NumberSnapshot s = snapshot(list);
    // Opened after the early returns, so that each path that reaches it also reaches Undo_PopTag.
    Undo_BeginNonUndoable(w);
    // Holds the layers not yet placed: each one found is erased, so it cannot be linked twice.
    std::vector<Layer*> old;
    for (Layer* l = list->head; l; l = l->next)
        old.push_back(l);
    std::vector<Layer*> order;
    for (LayerOrderNode* n : nodes) {
        // Compares pointers only; a node whose layer has left the list is skipped without reading
        // that layer.
        auto at = std::find(old.begin(), old.end(), n->layer);
        if (at == old.end())
            continue; // a layer no longer in the list
        Layer_SetNumberQuiet(n->layer, n->newNumber);
        order.push_back(n->layer);
        old.erase(at);
    }
    // Layers without a node, such as those added after the list was built, follow at the end in
    // their old order.
    order.insert(order.end(), old.begin(), old.end());
    // The chain is relinked in the new order; the layers themselves stay where they are.
    list->head = list->tail = nullptr;
    for (Layer* l : order) {
        l->previous = list->tail;
        l->next = nullptr;
        (list->tail ? list->tail->next : list->head) = l;
        list->tail = l;
    }
    // Comes before finishRenumbering, which has to see the final numbers.
    makeIncreasing(list);
    finishRenumbering(w, s);
    Undo_PopTag(w);
    LyrOrd_FreeList(kept);
    return 1;
}

int LyrOrd_RenumberAll(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    if (!list)
        return 0;
    const NumberSnapshot s = snapshot(list);
    Undo_BeginNonUndoable(w);
    int32_t next = 0;
    for (Layer* l = list->head; l; l = l->next)
        Layer_SetNumberQuiet(l, next++);
    finishRenumbering(w, s);
    Undo_PopTag(w);
    return 1;
}

int LyrOrd_MoveActive(Workspace* w, int32_t position)
{
    LayerList* list = Layer_CurrentList(w);
    Layer* active = LyrCmd_CurrentLayer(w);
    if (!list || !active || position < 0 || outOfRange(w, position))
        return 0;
    const NumberSnapshot s = snapshot(list);
    Undo_BeginNonUndoable(w);
    // Unlinked before counting, so the position refers to the other layers. With A 0, B 1, C 2, D
    // 3 and D active, position 1 puts D after A with number 1, and B and C rise to 2 and 3.
    Layer_Unlink(list, active);
    Layer_SetNumberQuiet(active, position);
    Layer* after = nullptr;
    if (position > 0) {
        after = list->head;
        // Stops at the last layer when the position lies beyond the end of the list.
        for (int32_t i = 1; after && after->next && i < position; ++i)
            after = after->next;
    }
    Layer_InsertAfter(list, after, active);
    makeIncreasing(list);
    finishRenumbering(w, s);
    Undo_PopTag(w);
    return 1;
}

void LyrOrd_Register()
{
    Cmd_RegisterOp(kOpInitLayerReorder, opInit);
    Cmd_RegisterOp(kOpChangeLayerPosition, opPosition);
    Cmd_RegisterOp(kOpApplyLayerOrder, opApply);
    Cmd_RegisterOp(kOpLayerRenumber, opRenumber);
    Cmd_RegisterOp(kOpLayerReorder, opMoveActive);
}
