// The net route graph of the Voltrace export: pins, vias and drawn pieces of one net, joined where
// pieces meet and attached where a pad touches them, then labelled into connected clusters.
#include <algorithm>
#include <cstdlib>

#include "apertures/ap_plain.h"
#include "apertures/ap_temp.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "translators/cadcore/cadx_geom.h"
#include "translators/voltrace/vtr_export.h"
#include "translators/voltrace/vtr_route_graph.h"

namespace {

// Builds a graph of one net: nodes for its pins and vias, segments for its drawn lines and arcs.
// Segments of one layer are joined where they meet, then attached to the pads they touch, either
// at an end or by splitting them. Vtr_FinishNetGraph comes last: it gives open ends a node, lists
// the segments at each node and labels the connected clusters. Nodes and segments refer to each
// other by index, because both vectors grow during the work and may move. The vertex lists are
// complete once the segments are added, and the two halves of a split share one list.
constexpr int kGiveUp = 23;
// Limits the work, as joining compares the vertices of each pair of chains. The division drops the
// remainder: 1001 vertices on 2 pins still pass, 1002 do not.
constexpr int32_t kVerticesPerPin = 500;

struct Builder {
    VtrExport* e;
    VtrRouteGraph* g;
};

bool customOrPlane(const Workspace* w, const Layer* l, int32_t aperture)
{
    const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    return l->type == 2 && a && a->GetBaseShape() == 6;
}

template <class PadOf>
void fillPads(Builder& b, VtrRouteNode* n, PadOf padOf)
{
    // Indexed by the layer's draw number, with -1 for no pad.
    std::fill(std::begin(n->pads), std::end(n->pads), -1);
    for (Layer* l = Layer_CurrentList(b.e->w)->head; l; l = l->next) {
        const int32_t pad = padOf(l);
        if (pad < 0)
            continue;
        // One such layer marks the whole node. The test comes before the range check, so a layer
        // without a slot in pads counts too.
        n->thermal = n->thermal || customOrPlane(b.e->w, l, pad);
        const int32_t f = Vtr_LayerDrawNumber(b.e, l);
        if (f >= 0 && f < 50)
            n->pads[f] = pad;
    }
}

void addPins(Builder& b, const Net* net)
{
    // A list entry holds the pin in data and its component in aux. Both are needed, since the
    // pin's position and pads depend on the component, and the node keeps the entry to reach
    // either.
    for (const ListNode* entry = List_GetHead(net->pins); entry; entry = entry->next) {
        const auto* pin = static_cast<const Pin*>(entry->data);
        auto* comp = static_cast<const PlacedComp*>(entry->aux);
        if (!pin || !comp)
            continue;
        VtrRouteNode n;
        GeomPoint at {pin->x, pin->y};
        XfPoint_ComponentPointToWorld(comp, &at);
        n.x = at.x;
        n.y = at.y;
        n.pin = entry;
        fillPads(b, &n, [&](Layer* l) { return Pin_PadApertureOnLayerMapped(b.e->w, comp, pin, l); });
        b.g->nodes.push_back(n);
        ++b.g->pinCount;
    }
}

void addVias(Builder& b, const Net* net)
{
    for (const Via* v = Via_First(net->vias); v; v = v->next) {
        VtrRouteNode n;
        n.kind = kVtrViaNode;
        n.x = v->x;
        n.y = v->y;
        n.via = v;
        fillPads(b, &n, [&](Layer* l) { return v->padstack ? Pstk_PadAperture(v->padstack, l) : -1; });
        // A via stacked on another at exactly the same place with the same pads adds nothing to
        // the graph. If one pad differs, both stay.
        bool same = false;
        for (const VtrRouteNode& o : b.g->nodes)
            same = same || (o.kind == kVtrViaNode && o.x == n.x && o.y == n.y &&
                            std::equal(std::begin(o.pads), std::end(o.pads), std::begin(n.pads)));
        if (!same)
            b.g->nodes.push_back(n);
    }
}

void addSegments(Builder& b, const Net* net)
{
    VtrRouteGraph& g = *b.g;
    for (const Item* i = Item_First(net->objects); i; i = i->next) {
        const int kind = i->kind & kItemKindMask;
        const int32_t layer = Vtr_LayerDrawNumber(b.e, i->layer);
        // Only lines and arcs on a layer with a positive draw number become segments.
        if ((kind != kItemLine && kind != kItemArc) || layer <= 0)
            continue;
        std::vector<GeomPoint> points;
        // A line brings all its vertices, an arc just its two ends. That is why an arc can be
        // joined at its ends but is never split.
        if (kind == kItemLine)
            for (const Vertex* v = Vtx_First(i->line.vertices); v; v = Vtx_Next(v))
                points.push_back({v->x, v->y});
        else
            points = {{i->arc.sx, i->arc.sy}, {i->arc.ex, i->arc.ey}};
        // A segment needs two ends.
        if (points.size() < 2)
            continue;
        VtrRouteSegment s;
        s.item = i;
        s.layer = layer;
        s.width = Vtr_SegmentWidth(b.e, i);
        s.arc = kind == kItemArc;
        // The index the list will have once it is pushed below, so it must be read before that.
        s.points = static_cast<int>(g.vertices.size());
        s.last = static_cast<int>(points.size()) - 1;
        // An arc counts as one vertex toward the limit per pin.
        g.vertexCount += s.arc ? 1 : static_cast<int32_t>(points.size());
        g.vertices.push_back(std::move(points));
        g.segments.push_back(s);
    }
}

// The reference survives splits and new nodes, since neither touches the vertex lists.
const std::vector<GeomPoint>& pointsOf(const VtrRouteGraph& g, const VtrRouteSegment& s)
{
    return g.vertices[static_cast<size_t>(s.points)];
}

bool near(GeomPoint a, GeomPoint b)
{
    // Cadx_SnapPoint takes its point by address, so it works on a copy.
    GeomPoint copy = a;
    return Cadx_SnapPoint(&copy, b.x, b.y) != 0;
}

int junctionAt(VtrRouteGraph& g, GeomPoint at, int32_t layer)
{
    // The position has to match exactly, not just nearly. Pieces that meet at the same vertex on
    // the same layer thus share one junction.
    for (size_t i = 0; i < g.nodes.size(); ++i)
        if (g.nodes[i].kind == kVtrJunction && g.nodes[i].x == at.x && g.nodes[i].y == at.y &&
            g.nodes[i].layer == layer)
            return static_cast<int>(i);
    VtrRouteNode n;
    n.kind = kVtrJunction;
    n.x = at.x;
    n.y = at.y;
    n.layer = layer;
    std::fill(std::begin(n.pads), std::end(n.pads), -1);
    g.nodes.push_back(n);
    return static_cast<int>(g.nodes.size()) - 1;
}

// The chain split at its vertex: it keeps the vertices up to it and ends at the node; a copy at
// the end of the list runs from it, starting at the node, to the old last vertex and end.
void splitChain(VtrRouteGraph& g, int segment, int vertex, int node)
{
    // Copied before push_back, which may move the segments. Split at vertex 2, a chain over 0 to 5
    // becomes 0 to 2 and 2 to 5; both halves hold vertex 2, where the node sits.
    VtrRouteSegment copy = g.segments[static_cast<size_t>(segment)];
    copy.first = vertex;
    copy.ends[0] = node;
    VtrRouteSegment& s = g.segments[static_cast<size_t>(segment)];
    s.last = vertex;
    s.ends[1] = node;
    g.segments.push_back(copy);
}

// A meeting of chain vertex va (of a) and vertex vb (of b): a junction at an end vertex, the
// other chain attached at its end or split at its vertex.
void joinAt(VtrRouteGraph& g, int a, int va, int b, int vb)
{
    const VtrRouteSegment& sa = g.segments[static_cast<size_t>(a)];
    const VtrRouteSegment& sb = g.segments[static_cast<size_t>(b)];
    const bool aEnd = va == sa.first || va == sa.last, bEnd = vb == sb.first || vb == sb.last;
    if (!aEnd && !bEnd)
        return; // crossing inside both: not joined
    // When both are ends, a supplies the junction's position. Otherwise the end does, and the
    // chain it touches inside is split there.
    const int endSeg = aEnd ? a : b, endVertex = aEnd ? va : vb;
    const int other = aEnd ? b : a, otherVertex = aEnd ? vb : va;
    const VtrRouteSegment& s = g.segments[static_cast<size_t>(endSeg)];
    const int j = junctionAt(g, pointsOf(g, s)[static_cast<size_t>(endVertex)], s.layer);
    g.segments[static_cast<size_t>(endSeg)].ends[endVertex == s.first ? 0 : 1] = j;
    // junctionAt adds only nodes, so references to segments hold across it. splitChain adds a
    // segment, so o must not be used after that call.
    const VtrRouteSegment& o = g.segments[static_cast<size_t>(other)];
    if (otherVertex == o.first || otherVertex == o.last)
        g.segments[static_cast<size_t>(other)].ends[otherVertex == o.first ? 0 : 1] = j;
    else
        splitChain(g, other, otherVertex, j);
}

void joinChains(VtrRouteGraph& g, int a, int b)
{
    const std::vector<GeomPoint>& pa = pointsOf(g, g.segments[static_cast<size_t>(a)]);
    const std::vector<GeomPoint>& pb = pointsOf(g, g.segments[static_cast<size_t>(b)]);
    const VtrRouteSegment sa = g.segments[static_cast<size_t>(a)], sb = g.segments[static_cast<size_t>(b)];
    // Only vertices are compared, so chains that cross between their vertices do not meet here.
    // The first near pair in vertex order ends the search, which gives at most one joint for each
    // pair of chains.
    for (int i = sa.first; i <= sa.last; ++i)
        for (int k = sb.first; k <= sb.last; ++k)
            if (near(pa[static_cast<size_t>(i)], pb[static_cast<size_t>(k)])) {
                joinAt(g, a, i, b, k);
                return;
            }
}

void joinChainArc(VtrRouteGraph& g, int chain, int arc)
{
    // A copy, because splitChain grows the segment list.
    const VtrRouteSegment c = g.segments[static_cast<size_t>(chain)];
    const std::vector<GeomPoint>& pc = pointsOf(g, c);
    for (int i = c.first; i <= c.last; ++i)
        for (int end = 0; end < 2; ++end) {
            const GeomPoint at = Vtr_SegmentEnd(g, g.segments[static_cast<size_t>(arc)], end);
            if (!near(pc[static_cast<size_t>(i)], at))
                continue;
            const bool chainEnd = i == c.first || i == c.last;
            // Near points can differ slightly and junctionAt matches exactly, so this choice
            // decides which other pieces share the junction: the chain's own vertex at a chain
            // end, the arc's end inside the chain.
            const int j = junctionAt(g, chainEnd ? pc[static_cast<size_t>(i)] : at, c.layer);
            g.segments[static_cast<size_t>(arc)].ends[end] = j;
            if (chainEnd)
                g.segments[static_cast<size_t>(chain)].ends[i == c.first ? 0 : 1] = j;
            else
                splitChain(g, chain, i, j);
            return;
        }
}

void joinArcs(VtrRouteGraph& g, int a, int b)
{
    // Tries the four pairings of ends and joins the first that is near, at the position of a's
    // end.
    for (int ea = 0; ea < 2; ++ea)
        for (int eb = 0; eb < 2; ++eb) {
            const GeomPoint pa = Vtr_SegmentEnd(g, g.segments[static_cast<size_t>(a)], ea);
            if (!near(pa, Vtr_SegmentEnd(g, g.segments[static_cast<size_t>(b)], eb)))
                continue;
            const int j = junctionAt(g, pa, g.segments[static_cast<size_t>(a)].layer);
            g.segments[static_cast<size_t>(a)].ends[ea] = j;
            g.segments[static_cast<size_t>(b)].ends[eb] = j;
            return;
        }
}

void joinSegments(VtrRouteGraph& g)
{
    // The size is read again on each pass, so a half made by a split is paired with the rest when
    // its own turn or a later segment's comes.
    for (size_t a = 0; a < g.segments.size(); ++a) {
        const size_t there = g.segments.size(); // copies made in this pass are not paired in it
        for (size_t b = a + 1; b < there; ++b) {
            // Pieces on different layers never meet directly; only a pin or via with pads on both
            // connects them.
            if (g.segments[a].layer != g.segments[b].layer)
                continue;
            const bool arcA = g.segments[a].arc, arcB = g.segments[b].arc;
            const int ia = static_cast<int>(a), ib = static_cast<int>(b);
            if (!arcA && !arcB)
                joinChains(g, ia, ib);
            else if (arcA && arcB)
                joinArcs(g, ia, ib);
            else
                joinChainArc(g, arcA ? ib : ia, arcA ? ia : ib);
        }
    }
}

bool padTouches(VtrExport* e, const VtrRouteNode& n, int32_t pad, GeomPoint at, int32_t width)
{
    const Aperture* a = Dcode_GetAperture(Dcode_TableOf(e->w), pad);
    if (!a)
        return false;
    // A cheap box test ahead of the costly clearance. Size 600 and width 200 give a reach of 802,
    // so a point 803 away on one axis is dropped at once. 64 bits keep the sum and the differences
    // from overflowing.
    const int64_t reach = int64_t {a->GetMaxSize()} + width + 2;
    if (std::llabs(int64_t {at.x} - n.x) > reach || std::llabs(int64_t {at.y} - n.y) > reach)
        return false; // too far for any shape of that size
    // A round aperture of the segment's width stands for the drawn copper at the vertex; a
    // clearance of zero or less means contact.
    const Aperture* round = Ap_TempRound(TempAp_Of(e->w), width);
    return round && Ap_ClearanceTo(a, round, n.x, n.y, at.x, at.y, nullptr, nullptr) <= 0;
}

void attachChain(VtrExport* e, VtrRouteGraph& g, int node, int segment, int32_t pad)
{
    // A copy, as the segment may be changed or moved below.
    const VtrRouteSegment s = g.segments[static_cast<size_t>(segment)];
    const std::vector<GeomPoint>& p = pointsOf(g, s);
    const VtrRouteNode& n = g.nodes[static_cast<size_t>(node)];
    int best = -1;
    int32_t nearest = 0;
    // Takes the nearest vertex within the first unbroken run that the pad touches; a later return
    // to the pad is not looked at. At equal distance the earlier vertex stays. With distances 50,
    // 20 and 40 at vertices 0 to 2 the chain is split at vertex 1.
    for (int i = s.first; i <= s.last; ++i) {
        const GeomPoint at = p[static_cast<size_t>(i)];
        if (!padTouches(e, n, pad, at, s.width)) {
            if (best >= 0)
                break; // the end of the run the pad touches
            continue;
        }
        const int32_t d = Geom_Distance(n.x, n.y, at.x, at.y);
        if (best < 0 || d < nearest) {
            best = i;
            nearest = d;
        }
    }
    // An end gets the node in place of whatever it had, a junction included. If nothing touched,
    // best is -1, which matches no vertex and fails the last test.
    if (best == s.first)
        g.segments[static_cast<size_t>(segment)].ends[0] = node;
    else if (best == s.last)
        g.segments[static_cast<size_t>(segment)].ends[1] = node;
    else if (best > 0)
        splitChain(g, segment, best, node);
}

void attachToPads(VtrExport* e, VtrRouteGraph& g)
{
    // Runs from the last node to the first, so vias, added after the pins, come before them. Where
    // both touch the same end of a chain or arc, the pin is set later and stays.
    for (size_t k = g.nodes.size(); k-- > 0;) {
        if (g.nodes[k].kind == kVtrJunction)
            continue;
        const int node = static_cast<int>(k);
        // The size is read anew, so halves split off here are visited as well. They start at this
        // node, and the test of the ends below passes over them.
        for (size_t i = 0; i < g.segments.size(); ++i) {
            const VtrRouteSegment& s = g.segments[i];
            const int32_t pad = s.layer >= 0 && s.layer < 50 ? g.nodes[k].pads[s.layer] : -1;
            if (pad < 0 || s.ends[0] == node || s.ends[1] == node)
                continue;
            if (!s.arc) {
                attachChain(e, g, node, static_cast<int>(i), pad);
                continue;
            }
            for (int end = 0; end < 2; ++end)
                if (padTouches(e, g.nodes[k], pad, Vtr_SegmentEnd(g, s, end), s.width)) {
                    g.segments[i].ends[end] = node;
                    // An arc is attached to a node by one end at most.
                    break;
                }
        }
    }
}

void labelClusters(VtrRouteGraph& g, int* count)
{
    *count = 0;
    for (size_t k = g.nodes.size(); k-- > 0;) {
        if (g.nodes[k].dropped || g.nodes[k].cluster)
            continue;
        const int label = ++*count;
        // An explicit stack keeps long nets from deep recursion. A node is labelled when it is
        // pushed, so it cannot be pushed twice; label 0 means not visited yet.
        std::vector<int> stack {static_cast<int>(k)};
        g.nodes[k].cluster = label;
        while (!stack.empty()) {
            const int n = stack.back();
            stack.pop_back();
            for (const VtrIncidence& in : g.nodes[static_cast<size_t>(n)].incidences) {
                const int far = Vtr_FarNode(g, n, in.segment);
                if (far >= 0 && !g.nodes[static_cast<size_t>(far)].cluster) {
                    g.nodes[static_cast<size_t>(far)].cluster = label;
                    stack.push_back(far);
                }
            }
        }
    }
}

} // namespace

// Gives the whole list, which the halves of a split chain share; the segment's own part runs from
// first to last.
const std::vector<GeomPoint>& Vtr_ChainVertices(const VtrRouteGraph& g, const VtrRouteSegment& s)
{
    return pointsOf(g, s);
}

GeomPoint Vtr_SegmentEnd(const VtrRouteGraph& g, const VtrRouteSegment& s, int end)
{
    const std::vector<GeomPoint>& p = pointsOf(g, s);
    return p[static_cast<size_t>(end == 0 ? s.first : s.last)];
}

// Expects an empty graph, since it adds to the counts and lists without resetting them. Returns 0
// when the graph is joined and attached.
int Vtr_PrepareNetGraph(VtrExport* e, Net* net, VtrRouteGraph* g)
{
    Builder b {e, g};
    addPins(b, net);
    addVias(b, net);
    addSegments(b, net);
    // The zero tests come first because pinCount is the divisor. On giving up, the nodes and
    // segments stay in the graph unjoined, which Vtr_ConnectNetGraph builds on.
    if (g->vertexCount == 0 || g->pinCount == 0 || g->vertexCount / g->pinCount > kVerticesPerPin)
        return kGiveUp;
    joinSegments(*g);
    attachToPads(e, *g);
    return 0;
}

void Vtr_ConnectNetGraph(VtrExport* e, Net* net, VtrRouteGraph* g)
{
    // Any other result means the joining is already done and must not run twice. With no vertices
    // or no pins there is nothing to join.
    if (Vtr_PrepareNetGraph(e, net, g) != kGiveUp || g->vertexCount == 0 || g->pinCount == 0)
        return;
    joinSegments(*g); // over the limit: built all the same
    attachToPads(e, *g);
}

// Call it once for a graph, after joining: incidences are appended, so a second run would list
// them twice. Returns the number of clusters; two pins linked by a track give 1, without the track
// 2.
int Vtr_FinishNetGraph(VtrRouteGraph* g)
{
    for (size_t i = 0; i < g->segments.size(); ++i) {
        VtrRouteSegment& s = g->segments[i];
        if (s.removed)
            continue;
        for (int end = 0; end < 2; ++end) {
            // After this loop each end of a segment that is not removed has a node, which the
            // indexing in the next loop relies on.
            if (s.ends[end] >= 0)
                continue;
            const GeomPoint at = Vtr_SegmentEnd(*g, s, end);
            VtrRouteNode n;
            n.kind = kVtrFreeEnd;
            n.x = at.x;
            n.y = at.y;
            std::fill(std::begin(n.pads), std::end(n.pads), -1);
            g->nodes.push_back(n);
            g->segments[i].ends[end] = static_cast<int>(g->nodes.size()) - 1;
        }
    }
    for (size_t i = 0; i < g->segments.size(); ++i)
        if (!g->segments[i].removed)
            for (int end = 0; end < 2; ++end)
                g->nodes[static_cast<size_t>(g->segments[i].ends[end])].incidences.push_back(
                    {static_cast<int>(i), end});
    // A junction is left empty when attachToPads gave the ends it held to a pin or via; dropped,
    // it forms no cluster of its own.
    for (VtrRouteNode& n : g->nodes)
        n.dropped = n.kind == kVtrJunction && n.incidences.empty();
    int count = 0;
    labelClusters(*g, &count);
    return count;
}

int Vtr_FarNode(const VtrRouteGraph& g, int node, int segment)
{
    const VtrRouteSegment& s = g.segments[static_cast<size_t>(segment)];
    // A segment with both ends at the node returns that same node; -1 means the node is at neither
    // end.
    return s.ends[0] == node ? s.ends[1] : s.ends[1] == node ? s.ends[0] : -1;
}
