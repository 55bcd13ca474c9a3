#pragma once
// A layer of the design.
//
// Only the two reference lists are declared so far; the links, pairing, NC data, number, type,
// switches and names come with the layer record itself. A layer makes both lists when it is
// created and frees them when it is deleted.
struct ItemRefList;
struct NodeRefList;

struct Layer {
    NodeRefList* nodeRefs; // every net node on the layer
    ItemRefList* itemRefs; // every item on the layer with its owner, opened by a dummy entry
};
