// The route section of the Voltrace export: every net of two or more pins as SIGNAL records of
// pin-to-pin connections walked through its route graph; the copper of the other nets as LINES
// items, their vias as parts.
//
// A net's copper is walked from its pins: a walk that reaches another pin is a routed connection
// (" R"); one that stops at a via, a junction or a loose end is a branch, tied to the nearest other
// pin by a partly routed connection (" P") whose first stretch is not routed. Copper no walk from
// a pin reaches (loops, pieces that touch no pin), and vias on no route, ride in one more partly
// routed connection between the net's first two pins, each piece fenced by unrouted stretches,
// so that nothing of the net is lost. Pins still apart are tied by unrouted connections (" U").
#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/msg_catalog.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/via.h"
#include "translators/cadcore/cadx_geom.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/voltrace/vtr_export.h"
#include "translators/voltrace/vtr_route_graph.h"
#include "translators/voltrace/vtr_route_paths.h"

namespace {

// Results netRoutes can return besides 0 and 1, where 1 is a failure that stops the export. Both
// mean the net went out in its unrouted form, and kOverLimit adds that its copper was left out.
// kGiveUp is also compared with what Vtr_PrepareNetGraph returns, so the value must match there.
constexpr int kGiveUp = 23;
constexpr int kOverLimit = 29;
constexpr int kUnroutedNets = 1, kSinglePinNets = 2, kItemsLeftOut = 3;
constexpr int32_t kUnroutedWidth = 127000;

// Points e->f at another section's file for one scope. The destructor puts the old file back on
// every early return too, and nested uses unwind in order because each keeps the file it found. A
// copy would restore a second time, hence the deleted copies.
struct Redirect {
    VtrExport* e;
    FILE* old;
    Redirect(VtrExport* ex, FILE* f) : e(ex), old(ex->f) { e->f = f; }
    ~Redirect() { e->f = old; }
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;
};

struct Run {
    VtrExport* e;
    // The caller's running item count. It numbers the COPPER items and is tested against
    // e->itemLimit, so each item written must raise it.
    int* items;
    FILE* routes;
    FILE* lines;
    FILE* parts;
    // Numbers the nets fewPins writes, those without pins included. It must live across nets so
    // that the names built from it stay distinct.
    int singleNets = 0;
};

struct NetRun {
    Run& run;
    Net* net;
    // flags and width are shared by every connection of the net and read only when the connections
    // are written, so the last value set before writeConnections holds for all of them.
    std::string flags = " 0 ";
    std::string width = " 0 ";
    VtrRouteGraph g;
    std::vector<VtrConnectionRec> conns;
    // Sized by netRoutes once the graph is finished and indexed by node. The unrouted form leaves
    // it empty, so nothing on that path may call markVias or hasFreeVia.
    std::vector<bool> onRoute; // via nodes named on a written path
};

std::string widthText(int32_t width)
{
    char text[32];
    std::snprintf(text, sizeof text, " %ld ", static_cast<long>(Vtr_ToBasic(width)));
    return text;
}

std::string pinRef(VtrExport* e, const ListNode* entry)
{
    if (!entry)
        return "";
    const auto* c = static_cast<const PlacedComp*>(entry->aux);
    const auto* pin = static_cast<const Pin*>(entry->data);
    const CadxComponentRecord* r = Cadx_ComponentRecord(&e->model, c);
    return Vtr_Word(r ? r->refdes.c_str() : "") + "." + Vtr_Word(pin ? pin->name : "");
}

GeomPoint nodeAt(const NetRun& n, int node)
{
    const VtrRouteNode& r = n.g.nodes[static_cast<size_t>(node)];
    return {r.x, r.y};
}

// --- Items -----------------------------------------------------------------------------------

int copperSegment(NetRun& n, const VtrRouteSegment& s)
{
    VtrExport* e = n.run.e;
    Redirect to(e, n.run.lines);
    const std::string name = " " + Vtr_Word(n.net->name);
    if (s.arc)
        return Vtr_PutItemHeader(e, "COPPER", "GR", ++*n.run.items, 1, name.c_str()) ||
               Vtr_WriteArcPiece(e, s.item, s.layer, -1, true, 0, 0);
    const std::vector<GeomPoint>& p = Vtr_ChainVertices(n.g, s);
    const int32_t count = s.last - s.first + 1;
    // A long chain is split into pieces of at most limit points, each under its own header. With
    // 250 points and a limit of 100, headers stand before points 0, 100 and 200 and are given 250,
    // 150 and 50 points still to come. The item header needs the number of pieces beforehand.
    const int32_t limit = Vtr_PiecePointLimit(e, count);
    if (Vtr_PutItemHeader(e, "COPPER", "GR", ++*n.run.items, Vtr_PieceCount(e, count), name.c_str()) ||
        Vtr_PutPieceHeader(e, 0, count, limit, s.width, s.layer, -1))
        return 1;
    for (int i = s.first, done = 0; i <= s.last; ++i, ++done)
        if ((done && done % limit == 0 && Vtr_PutPieceHeader(e, 1, count - done, limit, s.width, s.layer, -1)) ||
            Vtr_PutPointLine(e, p[static_cast<size_t>(i)].x, p[static_cast<size_t>(i)].y))
            return 1;
    return 0;
}

int netPolygons(NetRun& n)
{
    VtrExport* e = n.run.e;
    const std::string name = " " + Vtr_Word(n.net->name);
    for (const Item* i = Item_First(n.net->objects); i; i = i->next) {
        if ((i->kind & kItemKindMask) != kItemPolygon)
            continue;
        const int32_t layer = Vtr_LayerDrawNumber(e, i->layer);
        // Such a polygon yields no item. It only replaces the flags on the net's SIGNAL records,
        // and the last one in the list decides.
        if (i->poly.polyType == kPolyType2) {
            n.flags = Vtr_PlaneFlagsText(layer);
            continue;
        }
        if (layer <= 0 || Vtr_ItemPieceCount(e, i) < 0)
            continue;
        Redirect to(e, n.run.lines);
        if (Vtr_WriteItem(e, i, "COPPER", "GR", ++*n.run.items, layer, -1, true, name.c_str()))
            return 1;
    }
    return 0;
}

// --- Connections -----------------------------------------------------------------------------

VtrConnectionRec& addConnection(NetRun& n, int first, int second, int type)
{
    VtrConnectionRec c;
    c.pins[0] = n.g.nodes[static_cast<size_t>(first)].pin;
    c.pins[1] = n.g.nodes[static_cast<size_t>(second)].pin;
    c.type = type;
    // The end defaults to the second pin's node. routed and joinBranch overwrite it with the point
    // where their copper really stops.
    const GeomPoint end = nodeAt(n, second);
    c.endX = end.x;
    c.endY = end.y;
    n.conns.push_back(std::move(c));
    // The reference points into n.conns and dies when the next connection is added, so a caller
    // must finish with it first.
    return n.conns.back();
}

// Path points carry a via name but no node index, so vias are matched by exact coordinates. All
// via nodes at the same spot are marked together. An unmarked via is written again by
// carryTheRest.
void markVias(NetRun& n, const VtrPath& path)
{
    for (const VtrPathPoint& p : path.points)
        if (!p.via.empty())
            for (size_t k = 0; k < n.g.nodes.size(); ++k)
                if (n.g.nodes[k].kind == kVtrViaNode && p.x == n.g.nodes[k].x && p.y == n.g.nodes[k].y)
                    n.onRoute[k] = true;
}

// Takes the width of the path's last stretch. Routed paths are noted during the walk and branches
// after it, so the last branch, if there is one, sets the width for the whole net.
void noteWidth(NetRun& n, const VtrPath& path)
{
    if (!path.stretches.empty())
        n.width = widthText(path.stretches.back().width);
}

void routed(NetRun& n, const VtrPath& path)
{
    VtrConnectionRec& c = addConnection(n, path.start, path.end, 0);
    Vtr_PathLines(path, true, &c.lines);
    c.endX = path.points.back().x; // the copper ends where it ends, on the pad
    c.endY = path.points.back().y;
    markVias(n, path);
    noteWidth(n, path);
}

// The nearest pin node other than except, or -1 if none lies closer than the starting bound. Nodes
// are tried from the highest index down and only a strictly smaller distance wins, so a tie goes
// to the higher index.
int nearestPin(const NetRun& n, GeomPoint from, int except)
{
    int best = -1;
    int32_t nearest = 715000000;
    for (size_t k = n.g.nodes.size(); k-- > 0;) {
        const VtrRouteNode& r = n.g.nodes[k];
        if (r.kind != kVtrPinNode || static_cast<int>(k) == except)
            continue;
        const int32_t d = Geom_Distance(from.x, from.y, r.x, r.y);
        if (d < nearest) {
            nearest = d;
            best = static_cast<int>(k);
        }
    }
    return best;
}

// The branch from its end back to its pin, tied at its end to the nearest other pin.
void joinBranch(NetRun& n, const VtrPath& branch)
{
    const VtrPathPoint& end = branch.points.back();
    const int pin = nearestPin(n, {end.x, end.y}, branch.start);
    // The record runs from the other pin to the branch's own pin, so the copper is written
    // backwards: first the unrouted stretch from the other pin to the loose end, then the branch
    // from that end home.
    VtrConnectionRec& c = addConnection(n, pin, branch.start, 1);
    const GeomPoint at = nodeAt(n, pin);
    c.lines.push_back(Vtr_PointLine(at.x, at.y, 0, branch.stretches.back().width, 0, "", ""));
    Vtr_PathLines(branch, false, &c.lines);
    // Since the path is reversed, its front point is where the connection ends.
    c.endX = branch.points.front().x;
    c.endY = branch.points.front().y;
    markVias(n, branch);
    noteWidth(n, branch);
}

// A piece of copper fenced by unrouted stretches, in the carrier connection.
void carry(NetRun& n, VtrConnectionRec& carrier, const VtrPath& piece)
{
    Vtr_PathLines(piece, true, &carrier.lines);
    const VtrPathPoint& last = piece.points.back();
    // The last point is written with 0 in the third place to open the unrouted stretch to whatever
    // follows. It also names the via there, which markVias then counts as written.
    carrier.lines.push_back(Vtr_PointLine(last.x, last.y, 0, piece.stretches.back().width, 0, "", last.via));
    markVias(n, piece);
}

// --- Walks -----------------------------------------------------------------------------------

std::vector<int> pinNodes(const NetRun& n)
{
    std::vector<int> pins;
    // Highest index first. carryTheRest, joinApart and unroutedNet all take their first pin from
    // this order, so they agree on which one it is.
    for (size_t k = n.g.nodes.size(); k-- > 0;)
        if (n.g.nodes[k].kind == kVtrPinNode)
            pins.push_back(static_cast<int>(k));
    return pins;
}

// Gives a segment index, of which 0 is a valid one, so callers loop while the result is >= 0.
int firstUnvisited(const VtrRouteGraph& g, int node)
{
    for (const VtrIncidence& in : g.nodes[static_cast<size_t>(node)].incidences)
        if (!g.segments[static_cast<size_t>(in.segment)].visited)
            return in.segment;
    return -1;
}

// Walks until no pin has an unvisited segment. The loop ends only because each walk marks segments
// visited, at the least the one it starts on. Routed paths become connections at once, while
// branches and loops are kept for later.
void walkFromPins(NetRun& n, std::vector<VtrPath>* branches, std::vector<VtrPath>* loose)
{
    for (int pin : pinNodes(n))
        for (int s = firstUnvisited(n.g, pin); s >= 0; s = firstUnvisited(n.g, pin)) {
            VtrPath path = Vtr_WalkTrail(n.run.e, &n.g, pin, s);
            if (path.points.size() < 2)
                continue;
            const int end = path.end;
            if (n.g.nodes[static_cast<size_t>(end)].kind == kVtrPinNode && end != pin)
                routed(n, path);
            else if (end == pin)
                loose->push_back(std::move(path)); // a loop back to its own pin
            else
                branches->push_back(std::move(path));
        }
}

// Must follow walkFromPins: by then the pins have no unvisited segments left, so what is found
// here is copper that no walk from a pin took.
void walkTheRest(NetRun& n, std::vector<VtrPath>* loose)
{
    for (size_t k = n.g.nodes.size(); k-- > 0;)
        for (int s = firstUnvisited(n.g, static_cast<int>(k)); s >= 0; s = firstUnvisited(n.g, static_cast<int>(k))) {
            VtrPath path = Vtr_WalkTrail(n.run.e, &n.g, static_cast<int>(k), s);
            if (path.points.size() >= 2)
                loose->push_back(std::move(path));
        }
}

// --- Joining the pins ------------------------------------------------------------------------

int findRoot(std::vector<int>& parent, int i)
{
    // Each step points a node at its grandparent, which shortens later searches. In a chain 3, 2,
    // 1, 0, a search from 3 hangs 3 on 1, moves to 1 and ends at 0.
    while (parent[static_cast<size_t>(i)] != i)
        i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
    return i;
}

int nodeOfPin(const NetRun& n, const ListNode* entry)
{
    for (size_t k = 0; k < n.g.nodes.size(); ++k)
        if (n.g.nodes[k].kind == kVtrPinNode && n.g.nodes[k].pin == entry)
            return static_cast<int>(k);
    return -1;
}

// Unrouted connections from each pin apart to the nearest pin already reached from the first.
void joinApart(NetRun& n)
{
    std::vector<int> parent(n.g.nodes.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Every connection made so far joins its two pins, the partly routed ones and the carrier
    // included. Run earlier, this would add unrouted ties between pins that are already connected.
    for (const VtrConnectionRec& c : n.conns) {
        const int a = nodeOfPin(n, c.pins[0]), b = nodeOfPin(n, c.pins[1]);
        if (a >= 0 && b >= 0)
            parent[static_cast<size_t>(findRoot(parent, a))] = findRoot(parent, b);
    }
    const std::vector<int> pins = pinNodes(n);
    for (size_t i = 1; i < pins.size(); ++i) {
        if (findRoot(parent, pins[i]) == findRoot(parent, pins[0]))
            continue;
        int best = -1;
        int32_t nearest = 715000000;
        const GeomPoint at = nodeAt(n, pins[i]);
        // The first pin is itself a candidate, so best is always found; the best < 0 test accepts
        // one even beyond the starting distance.
        for (int other : pins)
            if (findRoot(parent, other) == findRoot(parent, pins[0])) {
                const GeomPoint o = nodeAt(n, other);
                const int32_t d = Geom_Distance(at.x, at.y, o.x, o.y);
                if (d < nearest || best < 0) {
                    nearest = d;
                    best = other;
                }
            }
        // The whole group of the pin moves over, not the pin alone, so one connection ties the
        // group. With pins 7, 5, 4, 2 and a route between 5 and 4, pin 5 is tied to 7, pin 4 is
        // then skipped, and 2 goes to the nearest of the three.
        const int joined = findRoot(parent, pins[i]);
        for (int other : pins)
            if (findRoot(parent, other) == joined && other != pins[i])
                parent[static_cast<size_t>(findRoot(parent, other))] = findRoot(parent, pins[0]);
        parent[static_cast<size_t>(findRoot(parent, pins[i]))] = findRoot(parent, pins[0]);
        VtrConnectionRec& c = addConnection(n, pins[i], best, 2);
        c.lines.push_back(Vtr_PointLine(at.x, at.y, 0, kUnroutedWidth, 0, "", ""));
    }
}

bool hasFreeVia(const NetRun& n)
{
    for (size_t k = 0; k < n.g.nodes.size(); ++k)
        if (n.g.nodes[k].kind == kVtrViaNode && !n.onRoute[k])
            return true;
    return false;
}

// Runs after the branches are joined, because joinBranch marks their vias; otherwise these would
// be written twice. A net with no loose copper and no unmarked via gets no carrier.
void carryTheRest(NetRun& n, const std::vector<VtrPath>& loose)
{
    if (loose.empty() && !hasFreeVia(n))
        return;
    const std::vector<int> pins = pinNodes(n);
    VtrConnectionRec& carrier = addConnection(n, pins[0], pins[1], 1);
    const GeomPoint at = nodeAt(n, pins[0]);
    // Opens the unrouted stretch from the first pin to the first piece. The carrier reference
    // stays valid because no connection is added while it is being filled.
    carrier.lines.push_back(Vtr_PointLine(at.x, at.y, 0, 0, 0, "", ""));
    for (const VtrPath& piece : loose)
        carry(n, carrier, piece);
    for (size_t k = 0; k < n.g.nodes.size(); ++k) // the vias the pieces did not name
        if (n.g.nodes[k].kind == kVtrViaNode && !n.onRoute[k])
            carrier.lines.push_back(Vtr_PointLine(n.g.nodes[k].x, n.g.nodes[k].y, 0, 0, 0, "",
                                                  Vtr_ViaNameOfNode(n.run.e, &n.g, static_cast<int>(k))));
}

// --- Writing ---------------------------------------------------------------------------------

int writeConnection(NetRun& n, const VtrConnectionRec& c)
{
    VtrExport* e = n.run.e;
    // Indexed by the connection's type: 0 routed, 1 partly routed, 2 unrouted.
    static constexpr const char* kTypes[] = {" R", " P", " U"};
    const std::string head = "*SIGNAL* " + Vtr_Word(n.net->name) + " ";
    const std::string pins = "  " + pinRef(e, c.pins[0]) + "  " + pinRef(e, c.pins[1]);
    if (Vtr_PutText(e, head.c_str()) || Vtr_PutTwo(e, n.width.c_str(), n.flags.c_str()) ||
        Vtr_PutLine(e, " 0 0 -2") || Vtr_PutText(e, pins.c_str()) || Vtr_PutText(e, kTypes[c.type]) ||
        Vtr_PutTwo(e, " 0", n.width.c_str()) || Vtr_PutNewline(e))
        return 1;
    for (const std::string& line : c.lines)
        if (Vtr_PutLine(e, line.c_str()))
            return 1;
    char tail[64];
    std::snprintf(tail, sizeof tail, "%ld %ld 31 %s 0 ", static_cast<long>(Vtr_ToBasic(c.endX)),
                  static_cast<long>(Vtr_ToBasic(c.endY)), n.width.c_str());
    return Vtr_PutLine(e, tail);
}

int writeConnections(NetRun& n)
{
    Redirect to(n.run.e, n.run.routes);
    for (const VtrConnectionRec& c : n.conns)
        if (writeConnection(n, c))
            return 1;
    return 0;
}

// The unrouted form: the copper as items, when the item limit allows them, and a chain of
// connections from pin to pin, the first carrying the net's vias.
int unroutedNet(NetRun& n)
{
    // A net written here in full still returns kGiveUp, so that it is named in the message on
    // unrouted nets.
    int result = kGiveUp;
    // All or nothing: with a limit of 1000 and 990 items written, 10 segments still fit, while 11
    // are all left out. A net without segments loses no copper and so keeps kGiveUp.
    if (*n.run.items + static_cast<int>(n.g.segments.size()) <= n.run.e->itemLimit) {
        n.width = widthText(kUnroutedWidth);
        for (const VtrRouteSegment& s : n.g.segments)
            if (copperSegment(n, s))
                return 1;
    } else if (!n.g.segments.empty()) {
        result = kOverLimit;
    }
    const std::vector<int> pins = pinNodes(n);
    for (size_t i = 1; i < pins.size(); ++i) {
        const bool first = i == 1;
        bool vias = false;
        for (const VtrRouteNode& r : n.g.nodes)
            vias = vias || r.kind == kVtrViaNode;
        // Pins are chained in list order, not by distance: three pins give two connections. Only
        // the first can be partly routed, since it alone holds the vias.
        VtrConnectionRec& c = addConnection(n, pins[i - 1], pins[i], first && vias ? 1 : 2);
        const GeomPoint at = nodeAt(n, pins[i - 1]);
        c.lines.push_back(Vtr_PointLine(at.x, at.y, 0, kUnroutedWidth, 0, "", ""));
        for (size_t k = 0; first && k < n.g.nodes.size(); ++k)
            if (n.g.nodes[k].kind == kVtrViaNode)
                c.lines.push_back(Vtr_PointLine(n.g.nodes[k].x, n.g.nodes[k].y, 0, kUnroutedWidth, 0, "",
                                                Vtr_ViaNameOfNode(n.run.e, &n.g, static_cast<int>(k))));
    }
    return writeConnections(n) ? 1 : result;
}

int netRoutes(NetRun& n)
{
    // Polygons go first because they settle n.flags, which both forms below write.
    if (netPolygons(n))
        return 1;
    if (Vtr_PrepareNetGraph(n.run.e, n.net, &n.g) == kGiveUp || n.g.pinCount < 2)
        return unroutedNet(n);
    Vtr_FinishNetGraph(&n.g);
    n.onRoute.assign(n.g.nodes.size(), false);
    std::vector<VtrPath> branches, loose;
    walkFromPins(n, &branches, &loose);
    walkTheRest(n, &loose);
    // Branches wait until all walks are done, so the routed connections stand first in the net's
    // records.
    for (const VtrPath& b : branches)
        joinBranch(n, b);
    carryTheRest(n, loose);
    joinApart(n);
    return writeConnections(n);
}

// A net of fewer than two pins: its copper as LINES items, its vias as parts.
int fewPins(Run& run, Net* net, bool* overLimit)
{
    VtrExport* e = run.e;
    // Tested once per net, so a net begun below the limit is written whole even if it passes it.
    // One that starts at the limit is skipped with its vias and only sets the flag.
    if (*run.items >= e->itemLimit) {
        *overLimit = true;
        return 0;
    }
    const int number = ++run.singleNets;
    const std::string prefix = "D" + std::to_string(number) + "N";
    int position = 0;
    {
        Redirect to(e, run.lines);
        for (const Item* i = Item_First(net->objects); i; i = i->next) {
            // Counts skipped items too, so the number in a name is the item's place in the net's
            // list: if the second of three is skipped, the others keep 1 and 3.
            ++position;
            const int32_t layer = Vtr_LayerDrawNumber(e, i->layer);
            if (layer <= 0 || (i->kind & kItemKindMask) == kItemText || Vtr_ItemPieceCount(e, i) < 0)
                continue;
            if (Vtr_WriteItem(e, i, "LINES", prefix.c_str(), position, layer, -1, Cadx_IsCopperType(i->layer->type),
                              nullptr))
                return 1;
            ++*run.items;
        }
    }
    if (Vtr_NetPinCount(net) == 0)
        return 0; // its vias are loose vias
    Redirect to(e, run.parts);
    int counter = 0;
    const std::string viaPrefix = "N" + std::to_string(number) + "V";
    for (const Via* v = Via_First(net->vias); v; v = v->next) {
        const CadxViaDef* def = Cadx_ViaDefOfVia(&e->model, v, &e->viaCounter);
        if (def && Vtr_WriteViaPart(e, Cadx_UniqueRefdes(&e->model, viaPrefix.c_str(), &counter), def, v->x, v->y))
            return 1;
    }
    return 0;
}

} // namespace

int Vtr_WriteRoutes(VtrExport* e, int* items, FILE* routeFile, FILE* linesFile, FILE* partFile)
{
    Run run {e, items, routeFile, linesFile, partFile};
    char unrouted[128] = "", single[128] = "";
    int unroutedFull = 0, singleFull = 0;
    bool overLimit = false;
    for (Net* net = Net_DesignList(e->w)->head; net; net = net->next) {
        // Decides between the two forms by the net's own pin count. netRoutes tests the graph's
        // pin count again, as the two are counted separately.
        const int pins = Vtr_NetPinCount(net);
        if (pins == 1)
            Cadx_AppendNameToList(single, net->name, &singleFull);
        if (pins < 2) {
            if (fewPins(run, net, &overLimit))
                return 1;
            continue;
        }
        NetRun n {run, net};
        const int result = netRoutes(n);
        if (result == 1)
            return 1;
        if (result == kGiveUp || result == kOverLimit)
            Cadx_AppendNameToList(unrouted, net->name, &unroutedFull);
        overLimit = overLimit || result == kOverLimit;
    }
    // The three messages are comments and do not change the result. They come after the loop, so
    // each kind is reported at most once, and not at all when a write fails.
    if (unrouted[0])
        Msg_ReportMessage(kSevComment, kVtrRouteModule, kUnroutedNets, unrouted);
    if (single[0])
        Msg_ReportMessage(kSevComment, kVtrRouteModule, kSinglePinNets, single);
    if (overLimit)
        Msg_ReportMessage(kSevComment, kVtrRouteModule, kItemsLeftOut);
    return 0;
}
