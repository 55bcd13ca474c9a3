#include "model/node_ref.h"

#include "core/mem_alloc.h"
#include "core/mem_record.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/net_node.h"

namespace {

bool isLive(const NodeRef* entry) { return entry->node && !entry->node->deleted; }

// Takes the entry out with an undo removal and frees it unless the journal took it; 1 when it
// was handed to the journal.
int removeEntry(Workspace* w, NodeRefList* list, NodeRef* entry, NodeRef* before)
{
    NodeRef* after = entry->next;
    Node_RefUnlink(list, entry, before, after);
    if (Undo_Record(w, kUndoOpRemoved, kUndoKindNodeRef, list, entry, before, after))
        return 1;
    Node_RefFree(entry);
    return 0;
}

// Finds the entry's predecessor (null for the head); false when the entry is not in the list.
bool findBefore(const NodeRefList* list, const NodeRef* entry, NodeRef** before)
{
    *before = nullptr;
    if (!list || !entry)
        return false;
    if (list->head == entry)
        return true;
    for (NodeRef* e = list->head; e; e = e->next) {
        if (e->next == entry) {
            *before = e;
            return true;
        }
    }
    return false;
}

} // namespace

NodeRefList* Node_RefNewList()
{
    auto* list = static_cast<NodeRefList*>(Mem_Alloc(sizeof(NodeRefList)));
    *list = NodeRefList{};
    return list;
}

void Node_RefDeleteList(NodeRefList* list)
{
    if (!list)
        return;
    for (NodeRef* entry = list->head; entry;) {
        NodeRef* next = entry->next;
        Node_RefFree(entry);
        entry = next;
    }
    Mem_Free(list, sizeof(NodeRefList));
}

NodeRef* Node_RefFirst(const NodeRefList* list) { return list ? Node_RefSkipDeleted(list->head) : nullptr; }

NodeRef* Node_RefNext(const NodeRef* entry) { return entry ? Node_RefSkipDeleted(entry->next) : nullptr; }

NodeRef* Node_RefSkipDeleted(NodeRef* entry)
{
    while (entry && !isLive(entry))
        entry = entry->next;
    return entry;
}

NodeRef* Node_RefLast(const NodeRefList* list)
{
    if (!list || !list->tail || list->tail->node)
        return list ? list->tail : nullptr;
    NodeRef* last = nullptr;
    for (NodeRef* entry = list->head; entry; entry = entry->next)
        if (isLive(entry))
            last = entry;
    return last;
}

NodeRef* Node_RefAppend(Workspace* w, NodeRefList* list, NetNode* node)
{
    if (!list)
        return nullptr;
    auto* entry = Rec_New<NodeRef>();
    *entry = NodeRef{node, nullptr};
    NodeRef* before = list->tail;
    Node_RefLink(list, entry, before, nullptr);
    Undo_Record(w, kUndoOpInserted, kUndoKindNodeRef, list, entry, before, nullptr);
    return entry;
}

NodeRef* Node_RefAdd(Workspace* w, NetNode* node, Layer* layer)
{
    return layer ? Node_RefAppend(w, layer->nodeRefs, node) : nullptr;
}

NodeRef* Node_RefRemove(Workspace* w, NodeRefList* list, NodeRef* entry)
{
    NodeRef* before = nullptr;
    if (!findBefore(list, entry, &before))
        return nullptr;
    NodeRef* after = entry->next;
    removeEntry(w, list, entry, before);
    return after;
}

void Node_RefPurgeDeleted(Workspace* w, NodeRefList* list)
{
    if (!list)
        return;
    NodeRef* kept = nullptr;
    for (NodeRef* entry = list->head; entry;) {
        NodeRef* next = entry->next;
        if (isLive(entry))
            kept = entry;
        else
            removeEntry(w, list, entry, kept);
        entry = next;
    }
}

NodeRef* Node_RefFreeList(Workspace* w, NodeRefList* list)
{
    if (!list)
        return nullptr;
    NodeRef* last = nullptr;
    while (NodeRef* entry = list->head)
        last = removeEntry(w, list, entry, nullptr) ? entry : nullptr;
    return last;
}

int Node_RefMoveLayer(Workspace* w, NodeRef* entry, Layer* oldLayer, Layer* newLayer)
{
    NodeRef* before = nullptr;
    if (!entry || oldLayer == newLayer || !oldLayer || !newLayer || !findBefore(oldLayer->nodeRefs, entry, &before))
        return 1;
    NetNode* node = entry->node;
    ModelUndo_RecordNodeSpan(w, node);
    removeEntry(w, oldLayer->nodeRefs, entry, before);
    NodeRef* added = Node_RefAppend(w, newLayer->nodeRefs, node);
    if (node) {
        node->nodeRef = added;
        node->layer = newLayer;
    }
    return 1;
}

void Node_RefLink(NodeRefList* list, NodeRef* entry, NodeRef* before, NodeRef* after)
{
    if (!list || !entry)
        return;
    if (before)
        before->next = entry;
    else
        list->head = entry;
    if (after)
        entry->next = after;
    else
        list->tail = entry;
}

void Node_RefUnlink(NodeRefList* list, NodeRef* entry, NodeRef* before, NodeRef* after)
{
    if (!list || !entry)
        return;
    if (before)
        before->next = after;
    else
        list->head = after;
    if (!after)
        list->tail = before;
}

void Node_RefFree(NodeRef* entry)
{
    if (entry)
        Rec_Free(entry);
}
