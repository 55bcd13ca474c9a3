#pragma once
// The route graph of one net for the Voltrace export: nodes for its pins, its vias, the points
// where drawn pieces of one layer meet (junctions) and loose ends; segments for the drawn pieces
// between them. A LINE is one chain over its vertices until a pad or a meeting splits it into
// chains over parts of the same vertices; an ARC is one segment.
//
// Nodes are kept in the order they were made (pins in the net's order, vias, then junctions and
// free ends); the node list the walks go by runs newest first, so they read `nodes` backwards.
#include <cstdint>
#include <string>
#include <vector>

#include "model/geom_types.h"

struct Item;
struct ListNode;
struct Net;
struct Via;
struct VtrExport;

constexpr int kVtrPadSlots = 51;

enum VtrNodeKind { kVtrPinNode = 0, kVtrViaNode = 1, kVtrJunction = 2, kVtrFreeEnd = 3 };

struct VtrIncidence {
    int segment;
    int end; // 0 the segment's first end, 1 its second
};

struct VtrRouteNode {
    int kind = kVtrPinNode;
    int32_t x = 0, y = 0;
    int cluster = 0; // 0 not labelled
    bool thermal = false;
    int32_t pads[kVtrPadSlots];
    const ListNode* pin = nullptr; // pin nodes: the net's pin-list entry
    const Via* via = nullptr;      // via nodes
    int32_t layer = 0;             // junction nodes: their file layer
    std::vector<VtrIncidence> incidences;
    bool dropped = false;
    bool named = false;  // via nodes: the name below is known
    std::string viaName; // its via definition's
};

struct VtrRouteSegment {
    const Item* item = nullptr;
    int32_t layer = 0; // file layer
    int32_t width = 0;
    bool arc = false;
    bool visited = false;
    bool removed = false;
    int ends[2] = {-1, -1}; // node indexes, -1 unattached
    int points = 0;          // the item's vertices in the graph
    int first = 0, last = 0; // chains: the range of them
};

struct VtrRouteGraph {
    std::vector<VtrRouteNode> nodes;
    std::vector<VtrRouteSegment> segments;
    std::vector<std::vector<GeomPoint>> vertices; // by item, in the order the items were met
    int32_t vertexCount = 0;
    int pinCount = 0;
};

// The points of a segment from one end: a chain's vertices, an arc's start and end.
const std::vector<GeomPoint>& Vtr_ChainVertices(const VtrRouteGraph& g, const VtrRouteSegment& s);
GeomPoint Vtr_SegmentEnd(const VtrRouteGraph& g, const VtrRouteSegment& s, int end);

// Builds and connects the graph: 0, or 23 when the net has no copper or more than 500 vertices a
// pin (it then goes out in the unrouted form).
int Vtr_PrepareNetGraph(VtrExport* e, Net* net, VtrRouteGraph* g);
// The same without the limit, for a writer that takes every net's copper as it is.
void Vtr_ConnectNetGraph(VtrExport* e, Net* net, VtrRouteGraph* g);
// Free-end nodes at the open ends, the incidences, the empty junctions dropped, and the clusters
// labelled from 1 (the answer is their count).
int Vtr_FinishNetGraph(VtrRouteGraph* g);
// The far node across the segment from the node; -1 when the node is at neither end.
int Vtr_FarNode(const VtrRouteGraph& g, int node, int segment);
