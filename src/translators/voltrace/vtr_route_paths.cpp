// Trails through a net's route graph and the point lines they are written as.
#include <cstdio>

#include "model/item.h"
#include "translators/cadcore/cadx_export_model.h"
#include "translators/voltrace/vtr_export.h"
#include "translators/voltrace/vtr_route_graph.h"
#include "translators/voltrace/vtr_route_paths.h"

namespace {

// Turns the copper of a connected route graph into the text lines of a route. A walk crosses
// segments from node to node and gathers a path of points and stretches, which can then be written
// from either end. The visited marks and the via names are kept in the graph itself, so a later
// walk does not go on over copper an earlier one crossed. Segment ends are used as node indexes
// unchecked, so both must be attached before a walk.
constexpr int kArcCentreFlags = 5632;

bool samePlace(const VtrPathPoint& p, int32_t x, int32_t y) { return p.x == x && p.y == y; }

void addPoint(VtrPath* path, VtrPathPoint p, VtrStretch before)
{
    // The first point has no stretch before it, so its argument is dropped; this keeps the
    // stretches one fewer than the points.
    if (!path->points.empty())
        path->stretches.push_back(before);
    path->points.push_back(std::move(p));
}

// Where the path reaches a node: a via names the point at its very place, a point of its own
// when the copper meets it elsewhere on its pad; stretches that are no copper (between pieces that
// do not quite meet, to and from such a via point) are not routed.
void passNode(VtrPath* path, const VtrRouteNode& n, const std::string& via, GeomPoint next)
{
    const bool atVia = n.x == next.x && n.y == next.y;
    if (!via.empty()) {
        if (!path->points.empty() && samePlace(path->points.back(), n.x, n.y))
            path->points.back().via = via;
        else
            addPoint(path, {n.x, n.y, via, 0}, {});
        // Copper ending at (10,0), a via at (12,0) and copper going on from (14,0) give three
        // points joined by two stretches of layer 0.
        if (!atVia)
            addPoint(path, {next.x, next.y, "", 0}, {});
        return;
    }
    if (path->points.empty() || !samePlace(path->points.back(), next.x, next.y))
        addPoint(path, {next.x, next.y, "", 0}, {});
}

// The segment's points from the end at the node on, after the first (already added).
void addSegment(const VtrRouteGraph& g, const VtrRouteSegment& s, bool forwards, VtrPath* path)
{
    const VtrStretch st {s.layer, s.width};
    if (s.arc) {
        const GeomPoint to = Vtr_SegmentEnd(g, s, forwards ? 1 : 0);
        // The centre sits between the arc's two ends, and both stretches carry the arc's layer and
        // width, so its line gets them in either direction of writing.
        addPoint(path, {s.item->arc.cx, s.item->arc.cy, "", forwards ? 1 : 2}, st);
        addPoint(path, {to.x, to.y, "", 0}, st);
        return;
    }
    const std::vector<GeomPoint>& p = Vtr_ChainVertices(g, s);
    if (forwards)
        for (int i = s.first + 1; i <= s.last; ++i)
            addPoint(path, {p[static_cast<size_t>(i)].x, p[static_cast<size_t>(i)].y, "", 0}, st);
    else
        for (int i = s.last - 1; i >= s.first; --i)
            addPoint(path, {p[static_cast<size_t>(i)].x, p[static_cast<size_t>(i)].y, "", 0}, st);
}

int nextUnvisited(const VtrRouteGraph& g, int node, int* count)
{
    int first = -1;
    *count = 0;
    // The count covers every unvisited incidence, while the answer is the first one; it is the
    // sole way on only when the count is 1.
    for (const VtrIncidence& in : g.nodes[static_cast<size_t>(node)].incidences)
        if (!g.segments[static_cast<size_t>(in.segment)].visited && ++*count == 1)
            first = in.segment;
    return first;
}

} // namespace

std::string Vtr_PointLine(int32_t x, int32_t y, int32_t layer, int32_t width, int flags, const char* extra,
                          const std::string& via)
{
    char text[160];
    std::snprintf(text, sizeof text, "%ld %ld %d %ld %d %s ", static_cast<long>(Vtr_ToBasic(x)),
                  static_cast<long>(Vtr_ToBasic(y)), static_cast<int>(layer), static_cast<long>(Vtr_ToBasic(width)),
                  flags, extra ? extra : "");
    // The name is joined outside the buffer, so its length is not bound by it. An empty extra
    // leaves two spaces before the name.
    return text + via;
}

void Vtr_PathLines(const VtrPath& path, bool forwards, std::vector<std::string>* lines)
{
    const size_t n = path.points.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        const size_t i = forwards ? k : n - 1 - k;
        // With three points, forwards pairs points 0 and 1 with stretches 0 and 1; backwards pairs
        // points 2 and 1 with stretches 1 and 0.
        const VtrStretch& st = path.stretches[forwards ? i : i - 1];
        const VtrPathPoint& p = path.points[i];
        // A centre stored as 1 gives CCW forwards and CW backwards; one stored as 2 gives the
        // opposite.
        const bool ccw = p.centre == (forwards ? 1 : 2);
        const char* extra = p.centre ? (ccw ? "CCW" : "CW") : "";
        lines->push_back(Vtr_PointLine(p.x, p.y, st.layer, st.width, p.centre ? kArcCentreFlags : 0, extra, p.via));
    }
}

const std::string& Vtr_ViaNameOfNode(VtrExport* e, VtrRouteGraph* g, int node)
{
    VtrRouteNode& n = g->nodes[static_cast<size_t>(node)];
    if (n.kind == kVtrViaNode && !n.named) {
        const char* name = Cadx_ViaNameOfVia(&e->model, n.via, &e->viaCounter);
        n.viaName = name ? name : "";
        // Set even when no name came back, so the lookup runs once per node.
        n.named = true;
    }
    return n.viaName;
}

VtrPath Vtr_WalkTrail(VtrExport* e, VtrRouteGraph* g, int node, int segment)
{
    VtrPath path;
    path.start = node;
    int cur = node;
    while (segment >= 0) {
        VtrRouteSegment& s = g->segments[static_cast<size_t>(segment)];
        // Marked before the ways on are counted, or the walk could turn back over the segment it
        // just crossed. The caller's first segment is not tested for an earlier visit.
        s.visited = true;
        path.segments.push_back(segment);
        const bool forwards = s.ends[0] == cur;
        const std::string via = Vtr_ViaNameOfNode(e, g, cur);
        passNode(&path, g->nodes[static_cast<size_t>(cur)], via,
                 Vtr_SegmentEnd(*g, s, forwards ? 0 : 1));
        addSegment(*g, s, forwards, &path);
        cur = forwards ? s.ends[1] : s.ends[0];
        int left = 0;
        const int next = nextUnvisited(*g, cur, &left);
        segment = g->nodes[static_cast<size_t>(cur)].kind == kVtrPinNode || left != 1 ? -1 : next;
    }
    path.end = cur;
    const VtrRouteNode& end = g->nodes[static_cast<size_t>(cur)];
    const std::string via = Vtr_ViaNameOfNode(e, g, cur);
    // Only a via adds to the end of the path; at other nodes it stops at the last copper point,
    // even when that lies off the node's place.
    if (!via.empty() && !path.points.empty()) {
        if (samePlace(path.points.back(), end.x, end.y))
            path.points.back().via = via;
        else
            addPoint(&path, {end.x, end.y, via, 0}, {});
    }
    return path;
}
