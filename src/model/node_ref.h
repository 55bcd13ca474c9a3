#pragma once
// The node-reference list of a layer: every net node that lies on it.
//
// A {head, tail} header over NodeRef entries, both null when empty. A node stores its own entry in
// its nodeRef field. A live entry names a node that is not flagged deleted; readers skip the
// others until a purge takes them out. Changes are journalled as kind 21 (model_undo.h).
struct Layer;
struct NetNode;
struct Workspace;

struct NodeRef {
    NetNode* node;
    NodeRef* next;
};

struct NodeRefList {
    NodeRef* head;
    NodeRef* tail;
};

NodeRefList* Node_RefNewList(); // empty; never null
// Frees every entry and the header without journalling (a layer being deleted).
void Node_RefDeleteList(NodeRefList* list);

NodeRef* Node_RefFirst(const NodeRefList* list); // first live entry
NodeRef* Node_RefNext(const NodeRef* entry);     // next live entry after it
NodeRef* Node_RefSkipDeleted(NodeRef* entry);    // this entry or the first live one after it
// The tail; when the tail names no node, the last live entry.
NodeRef* Node_RefLast(const NodeRefList* list);

// Appends {node} with an undo insert; returns the entry (null for a null list).
NodeRef* Node_RefAppend(Workspace* w, NodeRefList* list, NetNode* node);
NodeRef* Node_RefAdd(Workspace* w, NetNode* node, Layer* layer); // null for a null layer
// Unlinks the entry with an undo removal and frees it unless the journal took it; returns the
// following entry. A null entry, or one that is not in the list, changes nothing and gives null.
NodeRef* Node_RefRemove(Workspace* w, NodeRefList* list, NodeRef* entry);
// Removes every entry that is not live.
void Node_RefPurgeDeleted(Workspace* w, NodeRefList* list);
// Removes every entry, journalled one by one (in reverse the journal rebuilds the list); the
// header stays. Returns the last entry removed when the journal holds it, else null: an entry
// freed here is never handed back.
NodeRef* Node_RefFreeList(Workspace* w, NodeRefList* list);
// Moves the node's entry from the old layer's list to the new one's, storing the new entry in the
// node and the new layer as its layer; nothing when the layers are the same or the entry is not in
// the old layer's list. Returns 1. The node's layer field is journalled with the entries (kind
// 57), so undo puts the node back on its old layer as well as into its old layer's list.
int Node_RefMoveLayer(Workspace* w, NodeRef* entry, Layer* oldLayer, Layer* newLayer);

// Journal replay; neither allocates or frees.
void Node_RefLink(NodeRefList* list, NodeRef* entry, NodeRef* before, NodeRef* after);
void Node_RefUnlink(NodeRefList* list, NodeRef* entry, NodeRef* before, NodeRef* after);
void Node_RefFree(NodeRef* entry);
