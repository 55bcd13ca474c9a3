#pragma once
// The void editor of the edit operations over a selection (selection kind 34, a whole void of a
// polygon), and the merge of a void with the voids it overlaps.
//
// Codes 2, 5, 6, 7 and 10 move, turn or mirror every vertex of the void with the vertex editors'
// transform (a mirror keeps the ring's sense); code 3 adds a transformed copy to the polygon's
// voids; each is tried first on a copy of the polygon, and a copy that fails the polygon check is
// reported and changes nothing. The moved void's old vertex list is journalled whole (kind 34,
// exchanged on undo and redo), so turns by any angle come back exactly. Code 4 takes the void out
// of its polygon as a journalled removal. A moved or copied void that then overlaps other voids is
// merged with them.
#include "edit/xform/xf_transform.h"

struct Item;
struct SelItem;
struct Workspace;

// The transform of the vertex editors: the edit state with its angle truncated toward zero to
// whole degrees.
XfTransform Edit_VertexTransform(const Workspace* w);

// 1 when the void or its polygon changed, 0 when refused or when the code does nothing to a void.
// For code 3 *copied gets the copy's new selection item when the copy stays a void of its own (not
// merged), else null. A null workspace or item, or an item that is no whole void, changes nothing.
int Edit_VoidItem(Workspace* w, SelItem* item, int code, SelItem** copied = nullptr);

// Unites the void with every other void of the polygon whose outline meets it, through the
// polygon engine: the voids met and the void itself are journalled removals, the united outline a
// journalled insertion with the void's drawing attribute, and the running edit command is told
// that the void it named is gone. 1 when merged; 0 when the void meets no other void or the union
// is not one area (then nothing changes).
int Edit_MergeVoid(Workspace* w, Item* polygon, Item* hole);
