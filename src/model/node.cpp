// Net nodes: creation, deletion and the links of node lists.
//
// Node lists may hold nodes flagged deleted between live ones until a purge. Every link and
// unlink here works on the whole chain, flagged nodes included, so that a flagged node is never
// cut out of its list before the purge takes it out with undo.
#include "core/mem_alloc.h"
#include "core/mem_record.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/net_node.h"
#include "model/node_ref.h"

namespace {

NetNode* newNode(int32_t x, int32_t y, Layer* layer, int32_t aperture, Net* net)
{
    auto* node = Rec_New<NetNode>();
    *node = NetNode{};
    node->x = x;
    node->y = y;
    node->aperture = aperture;
    node->layer = layer;
    node->spanType = kSpanTypeNone;
    node->net = net;
    return node;
}

NetNode* head(const SList* list) { return list ? static_cast<NetNode*>(list->head) : nullptr; }

// Links the chain first .. last of count nodes (last's next already null) after the list's tail.
void linkChainAtTail(SList* list, NetNode* first, NetNode* last, int32_t count)
{
    if (list->tail)
        static_cast<NetNode*>(list->tail)->next = first;
    else
        list->head = first;
    list->tail = last;
    list->count += count;
}

// The node's predecessor in the chain (null for the head); false when it is not in the list.
bool findPredecessor(const SList* list, const NetNode* node, NetNode** before)
{
    *before = nullptr;
    for (NetNode* n = head(list); n; n = n->next) {
        if (n == node)
            return true;
        *before = n;
    }
    return false;
}

} // namespace

NetNode* Node_Create(Workspace* w, SList* list, int32_t x, int32_t y, Layer* layer, int32_t aperture, Net* net,
                     int enter)
{
    if (!list)
        return nullptr;
    NetNode* node = newNode(x, y, layer, aperture, net);
    if (enter)
        node->nodeRef = Node_RefAdd(w, node, layer);
    NetNode* previous = nullptr;
    Node_LinkAtEnd(list, node, &previous);
    Undo_Record(w, kUndoOpInserted, kUndoKindNode, list, node, previous, nullptr);
    return node;
}

NetNode* Node_CreateBare(Workspace* w, SList* list, int32_t x, int32_t y, Layer* layer, int32_t aperture)
{
    return Node_Create(w, list, x, y, layer, aperture, nullptr, 0);
}

NetNode* Node_AddBare(SList* list, int32_t x, int32_t y, Layer* layer, int32_t aperture)
{
    if (!list)
        return nullptr;
    NetNode* node = newNode(x, y, layer, aperture, nullptr);
    Node_LinkAtEnd(list, node, nullptr);
    return node;
}

bool Node_AddBareRow(SList* list, int32_t x, int32_t step, int64_t count, int32_t y, Layer* layer, int32_t aperture)
{
    if (!list)
        return false;
    if (count <= 0)
        return true;
    // The row is chained first and linked in one step: the tail is written once, not per node.
    NetNode* first = nullptr;
    NetNode* last = nullptr;
    int64_t at = x;
    for (int64_t i = 0; i < count; ++i, at += step) {
        NetNode* node = newNode(static_cast<int32_t>(at), y, layer, aperture, nullptr);
        if (last)
            last->next = node;
        else
            first = node;
        last = node;
    }
    linkChainAtTail(list, first, last, static_cast<int32_t>(count));
    return true;
}

void Node_CopyList(Workspace* w, SList* to, const SList* from, int enter)
{
    for (const NetNode* n = Node_First(from); n; n = Node_Next(n)) {
        NetNode* copy = Node_Create(w, to, n->x, n->y, n->layer, n->aperture, n->net, enter);
        if (copy && n->spanKind) {
            copy->spanKind = n->spanKind;
            copy->spanType = n->spanType;
        }
    }
}

void Node_Free(NetNode* node)
{
    if (node)
        Rec_Free(node);
}

NetNode* Node_Delete(Workspace* w, SList* list, NetNode* node, int dropReference)
{
    if (!node)
        return nullptr;
    NetNode* before = nullptr;
    if (!findPredecessor(list, node, &before))
        return nullptr;
    NetNode* after = node->next;
    Node_Unlink(list, node, before, after);
    node->flags &= static_cast<uint8_t>(~kNodeMark);
    if (dropReference && node->layer && node->nodeRef)
        Node_RefRemove(w, node->layer->nodeRefs, node->nodeRef);
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindNode, list, node, before, after))
        Node_Free(node);
    return after;
}

void Node_DeleteAll(Workspace* w, SList* list, int dropReference)
{
    while (NetNode* node = Node_First(list))
        Node_Delete(w, list, node, dropReference);
}

void Node_FreeList(Workspace* w, SList* list, int dropReference)
{
    if (!list)
        return;
    Node_DeleteAll(w, list, dropReference);
    // Nodes still flagged deleted would be lost with the header: they go as well.
    while (NetNode* node = head(list))
        Node_Delete(w, list, node, dropReference);
    Node_FreeListHeader(list);
}

void Node_FreeBareList(SList* list)
{
    if (!list)
        return;
    for (NetNode* n = head(list); n;) {
        NetNode* next = n->next;
        Node_Free(n);
        n = next;
    }
    Node_FreeListHeader(list);
}

void Node_SetDeleted(NetNode* node, int value)
{
    if (node)
        node->deleted = static_cast<uint8_t>(value);
}

int Node_IsDeleted(const NetNode* node) { return node ? node->deleted : 0; }

void Node_LinkAtEnd(SList* list, NetNode* node, NetNode** previous)
{
    NetNode* last = list ? static_cast<NetNode*>(list->tail) : nullptr;
    if (previous)
        *previous = last;
    Node_AppendAtTail(list, node);
}

void Node_UnlinkFromList(SList* list, NetNode* node, NetNode** previous, NetNode** next)
{
    NetNode* before = nullptr;
    bool found = findPredecessor(list, node, &before);
    if (previous)
        *previous = before;
    if (next)
        *next = node ? node->next : nullptr;
    if (found)
        Node_Unlink(list, node, before, node->next);
}

void Node_UnlinkAfter(SList* list, NetNode* previous, NetNode* node)
{
    if (!list || !node)
        return;
    Node_Unlink(list, node, previous, node->next);
    node->next = nullptr;
}

void Node_AppendAtTail(SList* list, NetNode* node)
{
    if (!list || !node)
        return;
    node->next = nullptr;
    linkChainAtTail(list, node, node, 1);
}

void Node_Link(SList* list, NetNode* node, NetNode* previous, NetNode* next)
{
    if (!list || !node)
        return;
    if (previous)
        previous->next = node;
    else
        list->head = node;
    node->next = next;
    if (!next)
        list->tail = node;
    ++list->count;
}

void Node_Unlink(SList* list, NetNode* node, NetNode* previous, NetNode* next)
{
    if (!list || !node)
        return;
    if (previous)
        previous->next = next;
    else
        list->head = next;
    if (!next)
        list->tail = previous;
    --list->count;
}
