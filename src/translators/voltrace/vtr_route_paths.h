#pragma once
// Paths through a net's route graph and the connections of the route section made from them.
//
// A path is a run of points with a stretch between each two: the stretch's file layer (0: not
// routed) and width. Written from its start, a point line carries the layer of the stretch that
// follows it; written from its end, that of the stretch before it. A via the path passes names
// itself on the point at its place; an arc's centre is a point of its own, marked " CCW" in the
// direction that runs counter-clockwise and " CW" in the other.
#include <cstdint>
#include <string>
#include <vector>

struct ListNode;
struct VtrExport;
struct VtrRouteGraph;

struct VtrPathPoint {
    int32_t x = 0, y = 0;
    std::string via;
    int centre = 0; // an arc centre: 1 counter-clockwise from the start, 2 clockwise
};

struct VtrStretch {
    int32_t layer = 0, width = 0;
};

struct VtrPath {
    int start = -1, end = -1; // graph nodes
    std::vector<VtrPathPoint> points;
    std::vector<VtrStretch> stretches; // one fewer than the points
    std::vector<int> segments;         // crossed, in order
};

struct VtrConnectionRec {
    const ListNode* pins[2] {};
    int type = 0; // 0 routed " R", 1 partly " P", 2 unrouted " U"
    std::vector<std::string> lines;
    int32_t endX = 0, endY = 0; // where its last line, on its second pin, lies
};

// The point line "x y layer width flags extra " in basic units, with the via name after it.
std::string Vtr_PointLine(int32_t x, int32_t y, int32_t layer, int32_t width, int flags, const char* extra,
                          const std::string& via);
// The path's point lines from its start (forwards) or its end; the last point left out.
void Vtr_PathLines(const VtrPath& path, bool forwards, std::vector<std::string>* lines);
// A walk from the node along the segment on through nodes that leave one way on, up to a pin or
// a node where the copper stops or branches; every segment crossed is marked visited.
VtrPath Vtr_WalkTrail(VtrExport* e, VtrRouteGraph* g, int node, int segment);
// The via definition name of a via node (its definition found or added); "" for other nodes.
const std::string& Vtr_ViaNameOfNode(VtrExport* e, VtrRouteGraph* g, int node);
