// Deleting nodes by layer and purging the nodes flagged deleted; the change entries of nodes and
// pins; the padstack without one of its pads.
#include <cstring>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/undo_blocks.h"

void Node_DeleteOnLayerInList(Workspace* w, SList* list, const Layer* layer)
{
    for (NetNode* n = Node_First(list); n;) {
        NetNode* next = Node_Next(n);
        if (n->layer == layer)
            Node_Delete(w, list, n, 0);
        n = next;
    }
}

void Node_DeleteOnLayerIf(Workspace* w, const Layer* layer, const std::function<bool(const NetNode*)>& doomed)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    auto inList = [&](SList* list) {
        for (NetNode* n = Node_First(list); n;) {
            NetNode* next = Node_Next(n);
            if (n->layer == layer && doomed(n))
                Node_Delete(w, list, n, 1);
            n = next;
        }
    };
    inList(d->freeNodes);
    for (Net* net = d->nets.head; net; net = net->next)
        inList(net->nodes);
}

void Node_DeleteAllOnLayer(Workspace* w, const Layer* layer)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    Node_DeleteOnLayerInList(w, d->freeNodes, layer);
    for (Net* net = d->nets.head; net; net = net->next)
        Node_DeleteOnLayerInList(w, net->nodes, layer);
}

void Node_PurgeDeletedInList(Workspace* w, SList* list)
{
    if (!list)
        return;
    NetNode* kept = nullptr;
    for (NetNode* n = static_cast<NetNode*>(list->head); n;) {
        NetNode* next = n->next;
        if (!n->deleted) {
            kept = n;
        } else {
            Node_Unlink(list, n, kept, next);
            n->flags &= static_cast<uint8_t>(~kNodeMark);
            n->deleted = 0;
            if (!Undo_Record(w, kUndoOpRemoved, kUndoKindNode, list, n, kept, next))
                Node_Free(n);
        }
        n = next;
    }
}

void Node_PurgeDeleted(Workspace* w)
{
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next)
        Node_RefPurgeDeleted(w, layer->nodeRefs);
    Node_PurgeDeletedInList(w, Node_EditorList(w, nullptr));
    DesignData* d = Dsn_Of(w);
    for (Net* net = d ? d->nets.head : nullptr; net;) {
        Net* next = net->next;
        Node_PurgeDeletedInList(w, net->nodes);
        Net_DeleteIfEmpty(w, net);
        net = next;
    }
}

void Node_RecordApertureUndo(Workspace* w, NetNode* node)
{
    if (!node)
        return;
    auto* block = static_cast<NodeApertureSave*>(Mem_TryAlloc(sizeof(NodeApertureSave)));
    if (!block)
        return;
    block->aperture = node->aperture;
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindNode, nullptr, node, block, nullptr))
        Mem_Free(block, sizeof(NodeApertureSave));
}

void Pin_RecordPadUndo(Workspace* w, void* owner, Pin* pin)
{
    if (!pin)
        return;
    auto* block = static_cast<PinPadSave*>(Mem_TryAlloc(sizeof(PinPadSave)));
    if (!block)
        return;
    *block = PinPadSave{pin->aperture, pin->id, pin->kind, pin->side, pin->net};
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindPin, owner, pin, pin->padstack, block))
        Mem_Free(block, sizeof(PinPadSave));
}

Padstack* Pstk_WithLayerPad(Workspace* w, const Padstack* padstack, Layer* layer, int32_t aperture)
{
    PadstackList* table = Pstk_Table(w);
    if (!padstack || !table)
        return nullptr;
    Padstack work;
    Pstk_Init(&work);
    Pstk_Copy(&work, padstack);
    Pstk_SetPad(&work, layer, aperture);
    Padstack* found = Pstk_FindOrRegister(w, &work, 1);
    Pstk_Free(&work);
    return found;
}

Padstack* Pstk_WithoutLayerPad(Workspace* w, const Padstack* padstack, Layer* layer)
{
    return Pstk_WithLayerPad(w, padstack, layer, -1);
}
