// Merging, dissolving and exploding nets, and the emptiness tests.
//
// Every record that changes net moves through a journalled move (model_move.h), so undo puts it
// back into the net it came from, and redo moves it again.
#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/model_move.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/via.h"

namespace {

int liveNodeCount(const SList* nodes)
{
    int n = 0;
    for (const NetNode* node = Node_First(nodes); node; node = Node_Next(node))
        ++n;
    return n;
}

int countOf(const SList* list) { return list ? list->count : 0; }

bool allPlaneAreas(const SList* objects)
{
    for (const Item* item = Item_First(objects); item; item = item->next)
        if (!Net_IsPlaneArea(item))
            return false;
    return true;
}

void moveObjects(Workspace* w, Net* from, SList* to, Net* owner)
{
    while (Item* item = Item_First(from->objects))
        Item_MoveUndo(w, item, from->objects, to, owner);
}

void moveNodes(Workspace* w, Net* from, SList* to, Net* net)
{
    while (from->nodes && from->nodes->head)
        Node_MoveUndo(w, static_cast<NetNode*>(from->nodes->head), from->nodes, to, net);
}

void moveVias(Workspace* w, Net* from, SList* to, Net* net)
{
    while (Via* via = Via_First(from->vias))
        Via_MoveUndo(w, via, from->vias, to, net);
}

// A via becomes one loose flash per pad of its padstack.
void viasToFlashes(Workspace* w, const Net* net, SList* nodes)
{
    int enter = w && w->editorMode == kEditorCam ? 1 : 0;
    for (const Via* via = Via_First(net->vias); via; via = via->next)
        for (const PadstackPad* pad = via->padstack ? via->padstack->firstPad : nullptr; pad; pad = pad->next)
            if (pad->aperture >= 0)
                Node_Create(w, nodes, via->x, via->y, pad->layer, pad->aperture, nullptr, enter);
}

} // namespace

Net* Net_Merge(Workspace* w, Net* from, Net* into)
{
    if (!into)
        return from;
    if (!from || from == into)
        return into;
    moveNodes(w, from, into->nodes, into);
    moveVias(w, from, into->vias, into);
    while (ListNode* entry = List_GetHead(from->pins))
        List_MoveEntryUndo(w, entry, from->pins, into->pins, into);
    moveObjects(w, from, into->objects, into);
    while (TestPoint* point = Tp_First(from->testPoints))
        Tp_MoveUndo(w, point, from->testPoints, into->testPoints);
    while (AttrEntry* entry = from->attrs ? from->attrs->first : nullptr)
        Attr_MoveUndo(w, entry, from->attrs, into->attrs);
    Net_Delete(w, Net_DesignList(w), from, 0);
    return into;
}

int Net_IsEmpty(const Net* net)
{
    if (!net)
        return 0;
    return countOf(net->objects) == 0 && countOf(net->nodes) == 0 && countOf(net->vias) == 0 &&
                   List_Count(net->pins) == 0 && countOf(net->testPoints) == 0
               ? 1
               : 0;
}

Net* Net_DeleteIfEmpty(Workspace* w, Net* net)
{
    if (!Net_IsEmpty(net))
        return nullptr;
    return Net_Delete(w, Net_DesignList(w), net, 1);
}

int Net_IsSingleConnection(const Net* net)
{
    if (!net || countOf(net->objects) != 0)
        return 0;
    return liveNodeCount(net->nodes) + countOf(net->vias) + List_Count(net->pins) == 1 ? 1 : 0;
}

int Net_IsNetLayerType(const Layer* layer)
{
    int32_t type = Layer_GetType(layer);
    return type == 0 || type == 1 || type == 3 || type == 14 ? 1 : 0;
}

int Net_IsPlaneArea(const Item* item) { return Item_IsPolyType2(item); }

// Each net with a single connection or objects alone gives its data back to the design.
void Net_DissolveTrivial(Workspace* w, int keepWires)
{
    DesignData* d = Dsn_Of(w);
    for (Net* net = d ? d->nets.head : nullptr; net;) {
        Net* next = net->next;
        int a = countOf(net->objects), b = liveNodeCount(net->nodes), c = countOf(net->vias);
        int p = List_Count(net->pins);
        bool del = false;
        if (b == 1 && a == 0 && c == 0 && p == 0) {
            moveNodes(w, net, d->freeNodes, nullptr);
            del = true;
        } else if (a >= 1 && b == 0 && c == 0 && p == 0) {
            if (!keepWires)
                moveObjects(w, net, d->items, nullptr);
            del = !keepWires || allPlaneAreas(net->objects);
        } else if (c == 1 && a == 0 && b == 0 && p == 0) {
            moveVias(w, net, d->freeVias, nullptr);
            del = true;
        } else {
            del = (p == 1 && a == 0 && b == 0 && c == 0) || (a == 0 && b == 0 && c == 0 && p == 0);
        }
        if (del)
            Net_Delete(w, &d->nets, net, 1);
        net = next;
    }
}

Net* Net_ExplodeOne(Workspace* w, Net* net, int deletePlaneAreas)
{
    if (!net)
        return nullptr;
    Net* next = net->next;
    SList* items = Item_EditorItemList(w, nullptr);
    SList* nodes = Node_EditorList(w, nullptr);
    if (!items)
        items = Dsn_Items(w);
    if (!nodes)
        nodes = Node_DesignList(w);
    for (Item* item = Item_First(net->objects); item;) {
        Item* following = item->next;
        if (deletePlaneAreas && Net_IsPlaneArea(item))
            Item_Delete(w, net->objects, item, 1);
        else
            Item_MoveUndo(w, item, net->objects, items, nullptr);
        item = following;
    }
    viasToFlashes(w, net, nodes);
    moveNodes(w, net, nodes, nullptr);
    Net_Delete(w, Net_DesignList(w), net, 1);
    return next;
}

void Net_ExplodeEach(Workspace* w, int deletePlaneAreas)
{
    DesignData* d = Dsn_Of(w);
    for (Net* net = d ? d->nets.head : nullptr; net;)
        net = Net_ExplodeOne(w, net, deletePlaneAreas);
}

void Net_ExplodeAll(Workspace* w)
{
    Undo_BeginNonUndoableAll(w);
    Net_ExplodeEach(w, 1);
    Undo_PopTag(w);
}
