// The nets of the Vorlax export as node-and-segment networks built from the net route graph: the
// pins, vias, junctions and loose ends of a net's copper as terminals, each drawn piece between
// two of them as a route, and the vias no piece reaches tied to the pins by connections.
#include <algorithm>
#include <cmath>

#include "core/msg_catalog.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/design_data.h"
#include "model/via.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/voltrace/vtr_route_graph.h"
#include "translators/vorlax/vlx_export.h"

namespace {

constexpr int kRouteModule = 216, kPinlessNets = 213;
// Largest angle in degrees that one chord covers when an arc is drawn as a polyline.
constexpr double kChordStep = 5.0;

// Working state for one net. numbers and layers run parallel to g.nodes and are filled by
// numberNodes, which must come before anything that writes a node or refers to one.
struct NetRun {
    VlxExport* e;
    VlxForms& out;
    int number;
    VtrRouteGraph g;
    std::vector<int> numbers; // by node: its pin, via or junction number
    std::vector<int> layers;  // by node: its layer count, up to 2
};

constexpr int kIndent = kVlxNetIndent;

// Pins, vias and junctions with loose ends, each counted from 1 in node order; the layer count of
// each node from the file layers of its segments.
void numberNodes(NetRun& n)
{
    int counts[2] = {0, 0}, junctions = 0;
    n.numbers.assign(n.g.nodes.size(), 0);
    n.layers.assign(n.g.nodes.size(), 0);
    for (size_t k = 0; k < n.g.nodes.size(); ++k) {
        const VtrRouteNode& r = n.g.nodes[k];
        if (r.dropped)
            continue;
        // Each kind has its own count, so the nodes pin, via, junction, via get 1, 1, 1, 2.
        // Dropped nodes keep 0 and use up no number.
        n.numbers[k] = r.kind == kVtrPinNode ? ++counts[0] : r.kind == kVtrViaNode ? ++counts[1] : ++junctions;
        std::vector<int32_t> seen;
        for (const VtrIncidence& in : r.incidences) {
            const int32_t l = n.g.segments[static_cast<size_t>(in.segment)].layer;
            if (std::find(seen.begin(), seen.end(), l) == seen.end())
                seen.push_back(l);
        }
        // Only none, one and several matter to the code below, so higher counts are cut to 2.
        n.layers[k] = std::min<int>(static_cast<int>(seen.size()), 2);
    }
}

// Names a pin by its component and its place among that component's pins, not by the number it got
// in numberNodes. The graph's pin record holds the component in aux and the pin in data.
void pinRef(NetRun& n, const VtrRouteNode& r, int indent)
{
    const auto* c = static_cast<const PlacedComp*>(r.pin->aux);
    const auto* pin = static_cast<const Pin*>(r.pin->data);
    n.out.Open("COMPPINREF", indent).Word(Vlx_Name("T", Vlx_PinNumber(c, pin)));
    n.out.InlineWord("COMPREF", Vlx_Name("C", Vlx_ComponentNumber(n.e, c))).Close();
}

// Writes the reference form that suits the node's kind; whatever is neither pin nor via is a
// junction point. node must be a valid index into the graph.
void nodeRef(NetRun& n, int node, int indent)
{
    const VtrRouteNode& r = n.g.nodes[static_cast<size_t>(node)];
    const int number = n.numbers[static_cast<size_t>(node)];
    if (r.kind == kVtrPinNode)
        pinRef(n, r, indent);
    else if (r.kind == kVtrViaNode)
        n.out.LineWord("VIAREF", Vlx_Name("V", number), indent);
    else
        n.out.LineWord("JUNCPTREF", Vlx_Name("JP", number), indent);
}

void viaRecord(NetRun& n, const VtrRouteNode& r, int number, bool single)
{
    VlxExport* e = n.e;
    const CadxViaDef* def = Cadx_ViaDefOfVia(&e->model, r.via, &e->viaCounter);
    const int i = kIndent + 4;
    n.out.Open("VIA", kIndent + 2).Word(Vlx_Name("V", number));
    n.out.LinePoint("POSITION", Vlx_Units(r.x), Vlx_Units(r.y), i);
    if (def)
        n.out.LineWord("PADCODEREF", Vlx_Name("PC", def->def->number + 1), i);
    const LayerSet* set = def ? def->def->layerSet : nullptr;
    const LayerSetMember* first = set ? LSet_FirstMember(set) : nullptr;
    const LayerSetMember* last = set ? LSet_LastMember(set) : nullptr;
    int32_t a = first ? Vlx_LayerNumber(e, first->layer) : -1, b = last ? Vlx_LayerNumber(e, last->layer) : -1;
    // Without a layer set, or when either end of it has no file number, the via is taken to run
    // from the top to the bottom layer.
    if (a < 0 || b < 0) {
        a = Vlx_LayerNumber(e, e->top);
        b = Vlx_LayerNumber(e, e->bottom);
    }
    n.out.Open("LAYERRANGE", i).Word(Vlx_LayerName(a)).Word(Vlx_LayerName(b)).Close();
    // single marks a via with copper on fewer than two layers.
    if (single)
        n.out.Open("DROPVIA", i).Close();
    n.out.Close();
}

void writeNodes(NetRun& n)
{
    bool pins = false;
    for (const VtrRouteNode& r : n.g.nodes)
        pins = pins || r.kind == kVtrPinNode;
    // A net without pin nodes gets no NETJOINS form at all, rather than an empty one.
    if (pins) {
        n.out.Open("NETJOINS", kIndent + 2);
        for (const VtrRouteNode& r : n.g.nodes)
            if (r.kind == kVtrPinNode)
                pinRef(n, r, kIndent + 4);
        n.out.Close();
    }
    for (size_t k = 0; k < n.g.nodes.size(); ++k) {
        const VtrRouteNode& r = n.g.nodes[k];
        // Pins were written in NETJOINS above; only vias and junctions have records of their own.
        if (r.dropped || r.kind == kVtrPinNode)
            continue;
        if (r.kind == kVtrViaNode) {
            viaRecord(n, r, n.numbers[k], n.layers[k] < 2);
            continue;
        }
        n.out.Open("JUNCPT", kIndent + 2).Word(Vlx_Name("JP", n.numbers[k]));
        n.out.LinePoint("POSITION", Vlx_Units(r.x), Vlx_Units(r.y), kIndent + 4).Close();
    }
}

// Where a pin or via node lies apart from the segment's end: its position, drawn as an extra point.
bool endOffset(const NetRun& n, GeomPoint end, int node, GeomPoint* out)
{
    const VtrRouteNode& r = n.g.nodes[static_cast<size_t>(node)];
    // Junctions take no extra point, and neither does a pin or via that lies exactly on the
    // segment's end.
    if ((r.kind != kVtrPinNode && r.kind != kVtrViaNode) || (r.x == end.x && r.y == end.y))
        return false;
    *out = {r.x, r.y};
    return true;
}

// Turns an arc, taken as running counterclockwise from start to end, into points joined by chords
// of at most kChordStep degrees. A sweep of 92 degrees needs ceil(18.4) = 19 chords and so gives
// 20 points.
std::vector<GeomPoint> arcChords(const Item* a)
{
    const double cx = a->arc.cx, cy = a->arc.cy;
    const double r = std::hypot(a->arc.sx - cx, a->arc.sy - cy);
    const double start = std::atan2(a->arc.sy - cy, a->arc.sx - cx);
    double sweep = std::atan2(a->arc.ey - cy, a->arc.ex - cx) - start;
    // atan2 differences can be negative, so full turns are added until the sweep is positive.
    // Equal start and end points thus mean a full circle.
    while (sweep <= 0)
        sweep += 2 * M_PI;
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep * 180.0 / M_PI / kChordStep)));
    std::vector<GeomPoint> points {{a->arc.sx, a->arc.sy}};
    // Only the points in between are computed and rounded. The two ends are copied from the item,
    // so they still meet their neighbours exactly.
    for (int k = 1; k < steps; ++k) {
        const double t = start + sweep * k / steps;
        points.push_back({static_cast<int32_t>(std::lround(cx + r * std::cos(t))),
                          static_cast<int32_t>(std::lround(cy + r * std::sin(t)))});
    }
    points.push_back({a->arc.ex, a->arc.ey});
    return points;
}

void segmentRecord(NetRun& n, const VtrRouteSegment& s)
{
    const int i = kIndent + 4;
    n.out.Open("ROUTE", kIndent + 2).Open("JOINS", i);
    nodeRef(n, s.ends[0], i + 2);
    nodeRef(n, s.ends[1], i + 2);
    n.out.Close().LineWord("LAYERREF", Vlx_LayerName(s.layer), i);
    const GeomPoint first = Vtr_SegmentEnd(n.g, s, 0), last = Vtr_SegmentEnd(n.g, s, 1);
    GeomPoint before {}, after {};
    const bool lead = endOffset(n, first, s.ends[0], &before), tail = endOffset(n, last, s.ends[1], &after);
    // An arc stays a true arc only if both ends meet their nodes. Otherwise it becomes a path of
    // chords, to which the node positions can be added as further points.
    if (s.arc && !lead && !tail) {
        Vlx_WriteFigure(n.e->w, n.out, s.item, i, 0, 0);
        n.out.Close();
        return;
    }
    std::vector<GeomPoint> points;
    if (s.arc) {
        points = arcChords(s.item);
    } else {
        const std::vector<GeomPoint>& v = Vtr_ChainVertices(n.g, s);
        // first and last are both vertices of the segment, hence the + 1 for the exclusive end of
        // the range.
        points.assign(v.begin() + s.first, v.begin() + s.last + 1);
    }
    // The straight pieces to the pin or via become part of the same path, so the route reaches the
    // nodes named in its JOINS.
    if (lead)
        points.insert(points.begin(), before);
    if (tail)
        points.push_back(after);
    n.out.Open("PATHFIGURE", i).Open("PATH", i + 2);
    for (const GeomPoint& p : points)
        n.out.PointLine(Vlx_Units(p.x), Vlx_Units(p.y), i + 4);
    // The first Close ends PATH so that WIDTH belongs to PATHFIGURE; the last ends PATHFIGURE and
    // ROUTE.
    n.out.Close().InlineNumber("WIDTH", Vlx_Units(s.width)).Close(2);
}

// Ties two nodes without drawing copper; both arguments are node indices.
void connection(NetRun& n, int a, int b)
{
    n.out.Open("CONNECTION", kIndent + 2).Open("JOINS", kIndent + 4);
    nodeRef(n, a, kIndent + 6);
    nodeRef(n, b, kIndent + 6);
    n.out.Close(2);
}

// Vias without copper chained from the first pin to the second; vias with copper on one layer
// only tied to the first pin.
void viaConnections(NetRun& n)
{
    int p1 = -1, p2 = -1, previous = -1;
    for (size_t k = 0; k < n.g.nodes.size(); ++k)
        if (n.g.nodes[k].kind == kVtrPinNode) {
            if (p1 < 0)
                p1 = static_cast<int>(k);
            else if (p2 < 0)
                p2 = static_cast<int>(k);
        }
    for (size_t k = 0; k < n.g.nodes.size(); ++k) {
        if (n.g.nodes[k].kind != kVtrViaNode || n.g.nodes[k].dropped)
            continue;
        if (n.layers[k] == 0) {
            // The first bare via hangs on the first pin and each later one on the via before it.
            // With pins A and B and vias V1 and V2 the connections are V1 to A, V2 to V1 and
            // finally V2 to B.
            connection(n, static_cast<int>(k), previous < 0 ? p1 : previous);
            previous = static_cast<int>(k);
        } else if (n.layers[k] == 1) {
            connection(n, static_cast<int>(k), p1);
        }
    }
    // With fewer than two pins there is nothing to close the chain on, so its last via stays the
    // end.
    if (previous >= 0 && p2 >= 0)
        connection(n, previous, p2);
}

// Tells which items the routes cover: lines and arcs on routing layers that have a file number.
// netRoutes writes everything else as figures, so this test must agree with what the graph takes
// in, or copper would appear twice or not at all.
bool inGraph(const VlxExport* e, const Item* i)
{
    const int kind = i->kind & kItemKindMask;
    return (kind == kItemLine || kind == kItemArc) && i->layer && Vlx_IsRoutingType(i->layer->type) &&
           Vlx_LayerNumber(e, i->layer) > 0;
}

void netRoutes(VlxExport* e, Net* net, int number, VlxForms& nets, VlxForms& figures)
{
    for (const Item* i = Item_First(net->objects); i; i = i->next)
        if (!inGraph(e, i)) // polygons, and what the graph does not take, as figures of the net
            Vlx_WriteNetFigure(e, figures, i, "NCU", number, kIndent + 2);
    NetRun n {e, nets, number, {}, {}, {}};
    Vtr_ConnectNetGraph(&e->graph, net, &n.g);
    Vtr_FinishNetGraph(&n.g);
    // Reads the dropped flags and the segments, so it runs after both graph calls and before the
    // first record is written.
    numberNodes(n);
    nets.Open("NET", kIndent).Word(Vlx_Name("N", number)).InlineWord("SIGNALREF", Vlx_Name("S", number));
    writeNodes(n);
    // A segment with an end that has no node is left out, as nodeRef would use the negative index.
    for (const VtrRouteSegment& s : n.g.segments)
        if (!s.removed && s.ends[0] >= 0 && s.ends[1] >= 0)
            segmentRecord(n, s);
    viaConnections(n);
    nets.Close();
}

} // namespace

// Fills three separate outputs: networks for nets with at least two pins, figures for copper
// outside them, and components for the vias of the remaining nets. It relies on the numbers set by
// Vlx_NumberLayers.
void Vlx_WriteRoutes(VlxExport* e, VlxForms& nets, VlxForms& figures, VlxForms& components)
{
    e->graph.w = e->w;
    // The table goes by design layer number, like numberOf. Only routing layers get their file
    // number; the others stay marked as not written.
    e->graph.drawNumber.assign(e->numberOf.size(), kVtrNotWritten);
    for (const VlxLayer& l : e->layers)
        if (Vlx_IsRoutingType(l.layer->type))
            e->graph.drawNumber[static_cast<size_t>(l.layer->number)] = l.number;
    char names[128] = "";
    int full = 0, number = 0;
    for (Net* net = Net_DesignList(e->w)->head; net; net = net->next) {
        // Every net is counted, also those that get no network, so N and S numbers follow the
        // net's place in the design list.
        ++number;
        if (Vtr_NetPinCount(net) > 1) {
            netRoutes(e, net, number, nets, figures);
            continue;
        }
        // A net with no pin or only one has nothing to join. Its objects become figures under net
        // number 0, its vias become components, and its name goes into the closing message.
        Vlx_WriteItemFigures(e, figures, net->objects, "NCU", 0, kIndent);
        Vlx_WriteViaComponents(e, components, net->vias, kIndent);
        Cadx_AppendNameToList(names, net->name, &full);
    }
    if (names[0])
        Msg_ReportMessage(kSevComment, kRouteModule, kPinlessNets, names);
}
