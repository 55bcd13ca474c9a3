#pragma once
// Journalled moves of records between lists: the record is taken out of one list, appended at the
// end of another and given a new owning net, and one change entry (kind 60) remembers both places
// so that undo and redo move it back and forth. Without a journal (or without memory for the
// entry) the move is made unrecorded. The record must be in `from`.
//
// Owners: an item's owner is the net named in its item-reference entry (unchanged for an item
// that is not entered); a node's, via's and pin's owner is their net field; test points and
// attributes have none.
struct AttrEntry;
struct AttrList;
struct Item;
struct List;
struct ListNode;
struct Net;
struct NetNode;
struct SList;
struct TestPoint;
struct Via;
struct Workspace;

void Item_MoveUndo(Workspace* w, Item* item, SList* from, SList* to, Net* owner);
void Node_MoveUndo(Workspace* w, NetNode* node, SList* from, SList* to, Net* net);
void Via_MoveUndo(Workspace* w, Via* via, SList* from, SList* to, Net* net);
// A pin entry of a net's pin list; the entry's pin takes the net.
void List_MoveEntryUndo(Workspace* w, ListNode* entry, List* from, List* to, Net* net);
void Tp_MoveUndo(Workspace* w, TestPoint* point, SList* from, SList* to);
void Attr_MoveUndo(Workspace* w, AttrEntry* entry, AttrList* from, AttrList* to);

// The replay of kind 60 (registered by Model_RegisterUndoKinds).
struct UndoEntry;
void Model_ExchangeMove(Workspace* w, UndoEntry* entry);
void Model_FreeMove(Workspace* w, const UndoEntry* entry);
