#pragma once
// The net node: a flash at a point on a layer, also a connection point of a net.
//
// Only the fields that the node-reference lists touch so far are declared, in the order the
// record keeps them; position, aperture, ids, flags, span and links come with the node record
// itself.
#include <cstdint>

struct Layer;
struct NodeRef;

struct NetNode {
    Layer* layer;
    uint8_t deleted;  // non-zero: flagged deleted, waiting for the purge; readers skip it
    NodeRef* nodeRef; // the node's entry in its layer's node-reference list; null when none
};
