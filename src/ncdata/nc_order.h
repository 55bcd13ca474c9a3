#pragma once
// The manual order edits of an NC layer: one element, or one hit of a drill path, moved directly
// before or after another element or hit, or made the first or the last of its tool.
//
// Items are selection items: kind 45 a whole element (words: layer, element), kind 46 a hit
// (layer, drill path, point). Held item E (or hit h of E), target T (or hit c of T); splitting a
// drill path moves hits into the alike element next to it or into a new element like it. A drill
// path left without hits is deleted. Every change is journaled, one move one undo step: the
// relinking of an element within its list and of a point between point lists are change entries
// (kind 48) that hold both places, so the record always stays the design's.
#include <cstdint>

struct Layer;
struct SelItem;
struct Workspace;

constexpr int kUndoKindNcPlace = 48;

// Directly before / after the target; 1 when the layer changed, 0 when nothing had to move
// (the same item, already standing there) or an item is not of kind 45 or 46.
int NcEd_MoveBefore(Workspace* w, const SelItem* held, const SelItem* target);
int NcEd_MoveAfter(Workspace* w, const SelItem* held, const SelItem* target);
// Before the first (first nonzero) or after the last item of the item's tool among the elements
// of the kind (2 mill, 3 drill) in its layer: a drill path's first or last hit, else the element.
// 1 when the layer changed.
int NcEd_MoveToFirstOrLast(Workspace* w, const SelItem* item, int first, int kind);

// Whether the layer holds an element of the kind (2 mill, 3 drill).
bool NcEd_LayerHasKindData(const Layer* layer, int kind);

void NcEd_RegisterOrderUndoKind();
