// The journal kinds of the model's records: items, pins, components, nets, nodes, vias, test
// points, markers and fixture pins in their lists; the change entries that swap saved values; and
// moves.
//
// A kind's freeSaved runs for every discarded entry of the kind (the journal's rule), so it frees
// a block only for change entries; for the others the links hold neighbours, not blocks.
#include <utility>

#include "core/mem_alloc.h"
#include "journal/undo_registry.h"
#include "model/comp.h"
#include "model/internal/undo_kinds.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/marker_point.h"
#include "model/model_move.h"
#include "model/err_store.h"
#include "model/fixture_pin.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/undo_blocks.h"
#include "model/via.h"

namespace {

template <class T>
T* as(void* p)
{
    return static_cast<T*>(p);
}

bool isChange(const UndoEntry* e) { return e->operation == kUndoOpChanged; }

template <class Block>
void freeFirstBlock(Workspace*, const UndoEntry* e)
{
    if (isChange(e) && e->first)
        Mem_Free(e->first, sizeof(Block));
}

void refreshLineBox(Item* item)
{
    if (Item_GetKind(item) != kItemLine)
        return;
    DrawAttr attr;
    Item_PathExtents(&item->box, item->line.vertices, Item_DrawAttrOf(&attr, item));
}

void exchangeItemAttr(Workspace*, UndoEntry* e)
{
    auto* item = as<Item>(e->object);
    auto* save = as<ItemAttrSave>(e->first);
    if (!item || !save)
        return;
    ItemAttrSave now = {item->aperture, item->fill, item->width};
    item->aperture = save->aperture;
    item->fill = static_cast<uint8_t>(save->fill);
    item->width = save->width;
    *save = now;
    refreshLineBox(item);
}

void exchangeItemSpan(Workspace*, UndoEntry* e)
{
    auto* item = as<Item>(e->object);
    auto* save = as<LayerSpan>(e->first);
    if (!item || !save)
        return;
    LayerSpan now;
    Item_SpanOf(item, &now);
    Item_SetSpan(save, item);
    *save = now;
}

void exchangePin(Workspace*, UndoEntry* e)
{
    auto* pin = as<Pin>(e->object);
    auto* save = as<PinPadSave>(e->second);
    if (!pin || !save)
        return;
    PinPadSave now = {pin->aperture, pin->id, pin->kind, pin->side, pin->net};
    auto* padstack = pin->padstack;
    pin->aperture = save->aperture;
    pin->id = save->id;
    pin->kind = save->kind;
    pin->side = save->side;
    pin->net = save->net;
    pin->padstack = as<Padstack>(e->first);
    *save = now;
    e->first = padstack;
}

void freePinBlock(Workspace*, const UndoEntry* e)
{
    if (isChange(e) && e->second)
        Mem_Free(e->second, sizeof(PinPadSave));
}

void exchangeNodeAperture(Workspace*, UndoEntry* e)
{
    auto* node = as<NetNode>(e->object);
    auto* save = as<NodeApertureSave>(e->first);
    if (node && save)
        std::swap(node->aperture, save->aperture);
}

void exchangeNodeSpan(Workspace*, UndoEntry* e)
{
    auto* node = as<NetNode>(e->object);
    auto* save = as<NodeSpanSave>(e->first);
    if (!node || !save)
        return;
    NodeSpanSave now = {node->spanKind, node->spanType, node->layer};
    node->spanKind = static_cast<uint8_t>(save->spanKind);
    node->spanType = save->spanType;
    node->layer = save->layer;
    *save = now;
}

void exchangeViaPadstack(Workspace*, UndoEntry* e)
{
    auto* via = as<Via>(e->object);
    auto* save = as<ViaPadstackSave>(e->first);
    if (via && save)
        std::swap(via->padstack, save->padstack);
}

void registerKind(int kind, const UndoKindOps& ops)
{
    UndoKindOps merged = *Undo_KindOps(kind);
    merged.link = ops.link;
    merged.unlink = ops.unlink;
    merged.exchange = ops.exchange;
    merged.freeObject = ops.freeObject;
    merged.freeSaved = ops.freeSaved;
    Undo_RegisterKind(kind, merged);
}

void registerItemKinds()
{
    UndoKindOps ops = {};
    ops.link = [](Workspace*, const UndoEntry* e) {
        Item_Link(as<SList>(e->container), as<Item>(e->object), as<Item>(e->first), as<Item>(e->second));
    };
    ops.unlink = [](Workspace*, const UndoEntry* e) {
        Item_UnlinkBetween(as<SList>(e->container), as<Item>(e->object), as<Item>(e->first), as<Item>(e->second));
    };
    ops.exchange = exchangeItemAttr;
    ops.freeObject = [](Workspace* w, const UndoEntry* e) { Item_Destroy(w, as<Item>(e->object)); };
    ops.freeSaved = freeFirstBlock<ItemAttrSave>;
    registerKind(kUndoKindItem, ops);
    UndoKindOps span = {};
    span.exchange = exchangeItemSpan;
    span.freeSaved = freeFirstBlock<LayerSpan>;
    registerKind(kUndoKindItemSpan, span);
}

void registerPinAndComponentKinds()
{
    UndoKindOps pin = {};
    pin.link = [](Workspace*, const UndoEntry* e) {
        Pin_Link(as<PinList>(e->container), as<Pin>(e->object), as<Pin>(e->first), as<Pin>(e->second));
    };
    pin.unlink = [](Workspace*, const UndoEntry* e) {
        Pin_Unlink(as<PinList>(e->container), as<Pin>(e->object), as<Pin>(e->first), as<Pin>(e->second));
    };
    pin.exchange = exchangePin;
    pin.freeObject = [](Workspace*, const UndoEntry* e) { Pin_Free(as<Pin>(e->object)); };
    pin.freeSaved = freePinBlock;
    registerKind(kUndoKindPin, pin);
    UndoKindOps comp = {};
    comp.link = [](Workspace*, const UndoEntry* e) {
        Comp_Relink(as<CompList>(e->container), as<PlacedComp>(e->object), as<PlacedComp>(e->first),
                    as<PlacedComp>(e->second));
    };
    comp.unlink = [](Workspace*, const UndoEntry* e) {
        Comp_UnlinkRaw(as<CompList>(e->container), as<PlacedComp>(e->object), as<PlacedComp>(e->first),
                       as<PlacedComp>(e->second));
    };
    comp.freeObject = [](Workspace* w, const UndoEntry* e) { Comp_Free(w, as<PlacedComp>(e->object)); };
    registerKind(kUndoKindComponent, comp);
}

void registerNetAndNodeKinds()
{
    UndoKindOps net = {};
    net.link = [](Workspace*, const UndoEntry* e) {
        Net_Link(as<NetList>(e->container), as<Net>(e->object), as<Net>(e->first), as<Net>(e->second));
    };
    net.unlink = [](Workspace*, const UndoEntry* e) {
        Net_Unlink(as<NetList>(e->container), as<Net>(e->object), as<Net>(e->first), as<Net>(e->second));
    };
    net.freeObject = [](Workspace*, const UndoEntry* e) { Net_Free(as<Net>(e->object)); };
    registerKind(kUndoKindNet, net);
    UndoKindOps node = {};
    node.link = [](Workspace*, const UndoEntry* e) {
        Node_Link(as<SList>(e->container), as<NetNode>(e->object), as<NetNode>(e->first), as<NetNode>(e->second));
    };
    node.unlink = [](Workspace*, const UndoEntry* e) {
        Node_Unlink(as<SList>(e->container), as<NetNode>(e->object), as<NetNode>(e->first), as<NetNode>(e->second));
    };
    node.exchange = exchangeNodeAperture;
    node.freeObject = [](Workspace*, const UndoEntry* e) { Node_Free(as<NetNode>(e->object)); };
    node.freeSaved = freeFirstBlock<NodeApertureSave>;
    registerKind(kUndoKindNode, node);
    UndoKindOps span = {};
    span.exchange = exchangeNodeSpan;
    span.freeSaved = freeFirstBlock<NodeSpanSave>;
    registerKind(kUndoKindNodeSpan, span);
}

void registerViaTestPointAndMoveKinds()
{
    UndoKindOps via = {};
    via.link = [](Workspace*, const UndoEntry* e) {
        Pstk_UndoReinsertVia(as<SList>(e->container), as<Via>(e->object), as<Via>(e->first), as<Via>(e->second));
    };
    via.unlink = [](Workspace*, const UndoEntry* e) {
        Pstk_UndoUnlinkVia(as<SList>(e->container), as<Via>(e->object), as<Via>(e->first), as<Via>(e->second));
    };
    via.exchange = exchangeViaPadstack;
    via.freeObject = [](Workspace*, const UndoEntry* e) { Pstk_FreeVia(as<Via>(e->object)); };
    via.freeSaved = freeFirstBlock<ViaPadstackSave>;
    registerKind(kUndoKindVia, via);
    UndoKindOps point = {};
    point.link = [](Workspace*, const UndoEntry* e) {
        Tp_Link(as<SList>(e->container), as<TestPoint>(e->object), as<TestPoint>(e->first), as<TestPoint>(e->second));
    };
    point.unlink = [](Workspace*, const UndoEntry* e) {
        Tp_Unlink(as<SList>(e->container), as<TestPoint>(e->object), as<TestPoint>(e->first),
                  as<TestPoint>(e->second));
    };
    point.freeObject = [](Workspace*, const UndoEntry* e) { Tp_Free(as<TestPoint>(e->object)); };
    registerKind(kUndoKindTestPoint, point);
    UndoKindOps moved = {};
    moved.exchange = Model_ExchangeMove;
    moved.freeSaved = [](Workspace* w, const UndoEntry* e) {
        if (isChange(e))
            Model_FreeMove(w, e);
    };
    registerKind(kUndoKindMoved, moved);
}

void registerMarkerKind()
{
    UndoKindOps marker = {};
    marker.link = [](Workspace*, const UndoEntry* e) {
        Mark_Link(as<WsMarkerList>(e->container), as<MarkerPoint>(e->object), as<MarkerPoint>(e->first),
                  as<MarkerPoint>(e->second));
    };
    marker.unlink = [](Workspace*, const UndoEntry* e) {
        Mark_Unlink(as<WsMarkerList>(e->container), as<MarkerPoint>(e->object), as<MarkerPoint>(e->first),
                    as<MarkerPoint>(e->second));
    };
    marker.freeObject = [](Workspace*, const UndoEntry* e) { Mark_Free(as<MarkerPoint>(e->object)); };
    registerKind(kUndoKindMarker, marker);
}

void registerFixtureAndErrorKinds()
{
    Tf_RegisterUndoKinds();
    // A result's fix belongs to the results store.
    Err_RegisterUndoKind();
}

} // namespace

void model_undo_detail::registerRecordKinds()
{
    registerItemKinds();
    registerPinAndComponentKinds();
    registerNetAndNodeKinds();
    registerViaTestPointAndMoveKinds();
    registerMarkerKind();
    registerFixtureAndErrorKinds();
}

void ModelUndo_RecordDrawAttr(Workspace* w, SList* container, Item* item)
{
    if (!item)
        return;
    auto* save = static_cast<ItemAttrSave*>(Mem_TryAlloc(sizeof(ItemAttrSave)));
    if (!save)
        return;
    *save = ItemAttrSave{item->aperture, item->fill, item->width};
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindItem, container, item, save, nullptr))
        Mem_Free(save, sizeof(ItemAttrSave));
}

void ModelUndo_RecordItemSpan(Workspace* w, Item* item)
{
    if (!item)
        return;
    auto* save = static_cast<LayerSpan*>(Mem_TryAlloc(sizeof(LayerSpan)));
    if (!save)
        return;
    Item_SpanOf(item, save);
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindItemSpan, nullptr, item, save, nullptr))
        Mem_Free(save, sizeof(LayerSpan));
}

void ModelUndo_RecordNodeSpan(Workspace* w, NetNode* node)
{
    if (!node)
        return;
    auto* save = static_cast<NodeSpanSave*>(Mem_TryAlloc(sizeof(NodeSpanSave)));
    if (!save)
        return;
    *save = NodeSpanSave{node->spanKind, node->spanType, node->layer};
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindNodeSpan, nullptr, node, save, nullptr))
        Mem_Free(save, sizeof(NodeSpanSave));
}
