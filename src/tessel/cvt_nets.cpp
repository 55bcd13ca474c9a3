// Nets with their vias, test points, tracks, pad tapers and connected pins.
#include "tessel/cvt_nets.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/str_text.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/via.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_figures.h"
#include "tessel/cvt_layers.h"
#include "tessel/cvt_pads.h"
#include "tessel/cvt_walk.h"
#include "tessel/evalpad.h"
#include "tessel/rd_comppin.h"
#include "tessel/rd_net.h"
#include "tessel/rd_query.h"
#include "tessel/rd_route.h"
#include "tessel/rd_taper.h"
#include "tessel/rd_text.h"
#include "tessel/rd_via.h"
#include "translators/cadcore/cadx_padstack.h"

namespace {

// The object kind by which a route's end is known to be a component pin; ends of other kinds
// connect nothing.
constexpr int32_t kCompPinKind = 1021;
constexpr int32_t kSpanLayerTypes[] = {0, 1, 2, 3, 14};  // copper and plane layers a drill passes


// The key under which net names are compared, so "Clk1" and "CLK1" meet. Only the letters a to z
// change, whatever the locale; null gives an empty key.
std::string capitals(const char* text) {
    std::string key(text ? text : "");
    for (char& ch : key)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return key;
}

// Refdes keys keep their case but are cut to the length used for placed components. The index and
// the lookup both pass through here, so a longer Corrin name still finds its component.
std::string refdesKey(const char* refdes) { return std::string(refdes ? refdes : "").substr(0, CVT_REFDES_CHARS); }

// The indexes start again from the list's head whenever someone else appended to it: every
// pointer they hold is then taken from the live list.
void indexNets(CvtState& c) {
    CvtNetIndex& x = c.netIndex;
    const NetList* list = Net_DesignList(c.w);
    const Net* tail = list ? list->tail : nullptr;
    // The tail stands for the whole list: while it is the same, the index counts as current. Net
    // names must therefore not change under a built index.
    if (tail == x.netsUpTo) return;
    x.nets.clear();
    // An insertion does not replace an existing key, so of several nets that differ only in case
    // the earliest in the list is the one found.
    for (Net* n = list ? list->head : nullptr; n; n = n->next) x.nets.emplace(capitals(n->name), n);
    x.netsUpTo = tail;
}

void indexComps(CvtState& c) {
    CvtNetIndex& x = c.netIndex;
    const CompList* list = Comp_DesignList(c.w);
    const PlacedComp* tail = list ? list->tail : nullptr;
    // The same tail test as for nets. Placing components between two lookups costs one rebuild at
    // the next lookup, not one for each component placed.
    if (tail == x.compsUpTo) return;
    x.comps.clear();
    for (PlacedComp* p = list ? list->head : nullptr; p; p = Comp_GetNext(p))
        x.comps.emplace(refdesKey(Comp_GetRefdes(c.w, p)), p);
    x.compsUpTo = tail;
}

int noPadsMessage() {
    fputs("Vorlax file does not have evaluated pads\n", stderr);
    return CVT_STAGE_FAILED;
}

// The accessors by which a via and a test point are read alike.
struct PlacedReader {
    uint16_t (*hasPadList)(PiReader&, const ObjectRef*, int32_t*);
    ObjectRef* (*padCode)(PiReader&, const ObjectRef*, int32_t*);
    ObjectRef* (*topLayer)(PiReader&, const ObjectRef*, int32_t*);
    ObjectRef* (*bottomLayer)(PiReader&, const ObjectRef*, int32_t*);
    ObjectRef* (*padList)(PiReader&, const ObjectRef*, int32_t*);
    RdPoint (*position)(PiReader&, const ObjectRef*, int32_t*);
    const char* noPadMessage;
};

// The entries are matched to the fields by position. Several accessors have the same signature, so
// two swapped ones, such as the top and bottom layer, would compile and quietly exchange the
// sides.
constexpr PlacedReader kViaReader{RdVia_HasPadList,     RdVia_GetPadCode,
                                  RdVia_GetTopLayer,    RdVia_GetBottomLayer,
                                  RdVia_GetPadList,     RdVia_GetPosition,
                                  "Found via with no padstack, no top pad, and no bottom pad\n"};
constexpr PlacedReader kTestpointReader{RdTestpoint_HasPadList,  RdTestpoint_GetPadCode,
                                        RdTestpoint_GetTopLayer, RdTestpoint_GetBottomLayer,
                                        RdTestpoint_GetPadList,  RdTestpoint_GetPosition,
                                        "Found testpoint with no padstack, no top pad, and no bottom pad\n"};

// Serves vias, test points, routes and tapers through the getter it is given. Null means either a
// failed read or a layer outside the layer map; the caller decides whether that matters.
Layer* layerOf(CvtState& c, ObjectRef* (*get)(PiReader&, const ObjectRef*, int32_t*), const ObjectRef& object) {
    int32_t status = PI_OK;
    const ObjectRef layer = *get(c.frame.reader, &object, &status);
    return status == PI_OK ? Cvt_LayerOfCorrinLayer(c, layer) : nullptr;
}

// The pads of the object as a via, or as a flash of its one outer pad.
int placePads(CvtState& c, const PlacedReader& a, const ObjectRef& object, const CvtPads& pads, Net* net, SList* vias,
              SList* nodes) {
    int32_t status = PI_OK;
    const RdPoint at = a.position(c.frame.reader, &object, &status);
    if (status != PI_OK) return Cvt_GeneralFailure();
    const GeomPoint p = Cvt_PointToTrazel(c, at.x, at.y);
    // A padstack decides for a via; without one the object can only be a flash on an outer side.
    if (pads.padstack)
        return Pstk_AddVia(c.w, vias, p.x, p.y, pads.padstack, net) ? CVT_STAGE_OK : Cvt_GeneralFailure();
    // A pad index below 0 means no pad on that side, while 0 is a valid one. If both sides have a
    // pad but there is no padstack, the top is taken.
    const bool top = pads.top >= 0;
    if (!top && pads.bottom < 0) {
        fputs(a.noPadMessage, stderr);
        return CVT_STAGE_FAILED;
    }
    const LayerList* layers = Layer_CurrentList(c.w);
    // The flash goes on the layer typed as outer copper (type 0 or 3), not on the layer the object
    // names, so the layers must have their final types by now.
    Layer* layer = top ? Layer_FindType0(layers) : Layer_FindType3(layers);
    if (!layer) return Cvt_GeneralFailure();
    return Node_Create(c.w, nodes, p.x, p.y, layer, top ? pads.top : pads.bottom, net, 1) ? CVT_STAGE_OK
                                                                                           : Cvt_GeneralFailure();
}

// Counted by walking the list. addPlaced compares the count before and after asking for a drill's
// set, to learn whether one was newly made.
int layerSetCount(CvtState& c) {
    const LayerSetHead* sets = LSet_DesignList(c.w);
    int n = 0;
    for (const LayerSet* s = sets ? sets->first : nullptr; s; s = s->next) ++n;
    return n;
}

// The one path for vias and test points: drill and layer span first, then the evaluated pads, then
// the padstack, and last the placing. Any step that fails ends it with its own code, before
// anything is put on the net.
int addPlaced(CvtState& c, const PlacedReader& a, const ObjectRef& object, Net* net, SList* vias, SList* nodes) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    if (!a.hasPadList(r, &object, &status)) return noPadsMessage();
    status = PI_OK;
    const ObjectRef padCode = *a.padCode(r, &object, &status);
    const int32_t drill = Cvt_PadCodeDrill(c, padCode);  // 0 without a pad code or a drill
    // Must be taken before Cvt_DrillLayerSet. Only a set that raises the count was made for this
    // object; a set found again belongs to other drills too and must not be removed with a flash.
    const int setsBefore = layerSetCount(c);
    const int32_t layerSet = Cvt_DrillLayerSet(c, layerOf(c, a.topLayer, object), layerOf(c, a.bottomLayer, object));
    // Only 0 is a failure here: -1 stands for the whole board and a set's own number for a partial
    // span.
    if (layerSet == 0) return Cvt_GeneralFailure();
    EvalPad_Evaluate(c, object);
    status = PI_OK;
    const ObjectRef padList = *a.padList(r, &object, &status);
    if (status != PI_OK || !padList.object) return Cvt_GeneralFailure();
    CvtPads pads;
    const int rc = Cvt_BuildPadstack(c, 0, padList, drill, layerSet, &pads);
    if (rc != CVT_STAGE_OK) return rc;
    // A flash spans no layers: a set made for it alone would stand in the design unused.
    if (!pads.padstack && layerSetCount(c) > setsBefore) LSet_Remove(LSet_DesignList(c.w), layerSet);
    return placePads(c, a, object, pads, net, vias, nodes);
}

// Layers of other types between the drill's ends, such as document or mask layers, are left out of
// its span.
bool isSpanType(int32_t type) {
    for (int32_t t : kSpanLayerTypes)
        if (type == t) return true;
    return false;
}

// The pin joins the net's pin list once, however many routes and pin references name it; a pin
// on another net leaves that net's list, so that no list names a pin of another net.
int putPinOnNet(CvtState& c, PlacedComp* comp, Pin* pin, Net* net) {
    Net* old = Pin_GetNet(pin);
    // A pin already on this net is done. This makes repeated connections harmless, such as a pin
    // named by two routes and by a pin reference.
    if (old == net) return CVT_STAGE_OK;
    if (old)
        if (ListNode* entry = Net_FindPinEntry(old, pin)) List_Remove(c.w, Net_GetPinList(old), entry);
    if (!List_Append(c.w, Net_GetPinList(net), comp, pin)) return Cvt_GeneralFailure();
    // The pin names the new net only once that net's list has taken it, so a failed append never
    // leaves it claiming a net that does not list it.
    Pin_SetNet(pin, net);
    return CVT_STAGE_OK;
}

// A Corrin pin {0, component, pin, position} onto the net.
int connectCorrinPin(CvtState& c, const ObjectRef& pin, Net* net) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    // The pin is found in two steps: its component by refdes among the placed components, then the
    // pin by id within that component. Either one lacking is a general failure.
    const int32_t id = RdPin_GetId(r, &pin, &status);
    const ObjectRef comp = status == PI_OK ? *RdPin_GetComponent(r, &pin, &status) : ObjectRef{};
    if (status != PI_OK || !comp.object) return Cvt_GeneralFailure();
    // Room for the longest kept refdes and its terminator; a longer name is cut here just as
    // refdesKey cuts the index keys.
    char refdes[CVT_REFDES_CHARS + 1];
    Str_CopyN(refdes, RdNamed_GetName(r, &comp, &status), static_cast<int>(sizeof refdes));
    if (status != PI_OK) return Cvt_GeneralFailure();
    PlacedComp* placed = Cvt_FindPlacedComp(c, refdes);
    Pin* placedPin = placed ? Cvt_FindCompPin(placed, id) : nullptr;
    if (!placedPin) return Cvt_GeneralFailure();
    return putPinOnNet(c, placed, placedPin, net);
}

} // namespace

// Needs the layer map filled and the components placed beforehand: vias and routes resolve their
// layers through the map, and pins are looked up among the placed components.
int Cvt_GetNets(CvtState& c) {
    int32_t status = PI_OK;
    return Cvt_WalkSet(c.frame.reader, RdDesign_GetNets(c.frame.reader, &status), Iter_NextNet,
                [&](const ObjectRef& net) { return Cvt_AddNet(c, net); });
}

int Cvt_AddNet(CvtState& c, const ObjectRef& corrinNet) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    const std::string name = RdNamed_GetName(r, &corrinNet, &status);
    // A net without a readable name is passed over with all its vias, routes and pins, and the
    // conversion goes on.
    if (status != PI_OK || name.empty()) return CVT_STAGE_OK;
    // Often finds rather than makes: a plane's signal net was already created, through the same
    // function, when the layers were mapped.
    Net* net = Cvt_FindOrMakeNet(c, name.c_str());
    if (!net) return Cvt_OutOfMemory("add net");
    int rc = Cvt_WalkSet(c.frame.reader, RdNet_GetVias(r, &corrinNet, &status), Iter_NextVia, [&](const ObjectRef& via) {
        return Cvt_AddVia(c, via, net, Net_GetVias(net), Net_GetNodes(net));
    });
    if (rc) return rc;
    // Reset before each walk, so a status left by the getter of the previous one cannot spoil the
    // next.
    status = PI_OK;
    rc = Cvt_WalkSet(c.frame.reader, RdNet_GetTestPts(r, &corrinNet, &status), Iter_NextTestPt, [&](const ObjectRef& testpt) {
        return Cvt_AddTestpoint(c, testpt, net, Net_GetVias(net), Net_GetNodes(net));
    });
    if (rc) return rc;
    status = PI_OK;
    rc = Cvt_WalkSet(c.frame.reader, RdNet_GetRoutes(r, &corrinNet, &status), Iter_NextRoute,
              [&](const ObjectRef& route) { return Cvt_AddRoute(c, route, net, Net_GetObjects(net)); });
    if (rc) return rc;
    status = PI_OK;
    rc = Cvt_WalkSet(c.frame.reader, RdNet_GetPadTapers(r, &corrinNet, &status), Iter_NextPadTaper,
              [&](const ObjectRef& taper) { return Cvt_AddPadTaper(c, taper, net, Net_GetObjects(net)); });
    if (rc) return rc;
    status = PI_OK;
    // Pin references come last; pins that a route's end has already put on this net are recognised
    // and not listed twice.
    return Cvt_WalkSet(c.frame.reader, RdNet_GetPinRefs(r, &corrinNet, &status), Iter_NextCompPinRef,
                [&](const ObjectRef& pinRef) { return Cvt_ConnectPin(c, pinRef, net); });
}

Net* Cvt_FindOrMakeNet(CvtState& c, const char* corrinName) {
    if (!corrinName || !*corrinName) return nullptr;
    // The buffer holds the Corrin name on entry and its legal name (16 bytes) on return.
    std::vector<char> legal(std::max<size_t>(std::strlen(corrinName) + 1, kCadxNetNameLength + 1));
    std::memcpy(legal.data(), corrinName, std::strlen(corrinName) + 1);
    // The name map also records which legal name this Corrin name received, and Cvt_FindNet
    // depends on that record. The lookup below must use the legal name, since that is what the net
    // carries.
    Cadx_LegalNetName(&c.netIndex.names, legal.data());
    indexNets(c);
    const std::string key = capitals(legal.data());
    if (auto found = c.netIndex.nets.find(key); found != c.netIndex.nets.end()) return found->second;
    NetList* list = Net_DesignList(c.w);
    Net* made = list ? Net_Create(c.w, list, legal.data()) : nullptr;
    if (!made) return nullptr;
    c.netIndex.nets.emplace(key, made);
    // Moving the mark along with our own append keeps the index current. Without it each new net
    // would force a rebuild at the next call: for 1,000 nets, about 500,000 insertions instead of
    // 1,000.
    c.netIndex.netsUpTo = list->tail;
    return made;
}

// A pure lookup: it makes no net and registers no name, so it finds only names that
// Cvt_FindOrMakeNet has seen before.
Net* Cvt_FindNet(CvtState& c, const char* corrinName) {
    if (!corrinName || !*corrinName) return nullptr;
    const CadxNameMap& map = c.netIndex.names.nets;
    const CadxNameEntry* entry = Cadx_NameMapFind(&map, corrinName);
    // The exact spelling is tried first; the comparison in capitals serves only when that fails,
    // so a name that differs just in case cannot take the place of an exact match.
    if (!entry) {
        const auto sameButForCase = map.byOutsideCapitals.find(capitals(corrinName));
        if (sameButForCase == map.byOutsideCapitals.end()) return nullptr;
        entry = sameButForCase->second;
    }
    indexNets(c);
    // The map gives only the legal name; the net itself comes from the live index, refreshed just
    // above. A name known to the map but without a net in the list gives null.
    const auto found = c.netIndex.nets.find(capitals(entry->legal));
    return found == c.netIndex.nets.end() ? nullptr : found->second;
}

int Cvt_AddVia(CvtState& c, const ObjectRef& via, Net* net, SList* vias, SList* nodes) {
    return addPlaced(c, kViaReader, via, net, vias, nodes);
}

int Cvt_AddTestpoint(CvtState& c, const ObjectRef& testpt, Net* net, SList* vias, SList* nodes) {
    return addPlaced(c, kTestpointReader, testpt, net, vias, nodes);
}

// Returns 0 on failure, -1 for a drill through the whole board, else the number of the layer set
// that holds its span.
int32_t Cvt_DrillLayerSet(CvtState& c, Layer* top, Layer* bottom) {
    // A null end comes from layerOf, when the layer could not be read or is not in the layer map.
    if (!top || !bottom) return 0;
    // A range written bottom first spans the same layers.
    if (Layer_GetNumber(bottom) < Layer_GetNumber(top)) std::swap(top, bottom);
    const LayerList* layers = Layer_CurrentList(c.w);
    // From the top layer to the bottom layer no set is needed; -1 says so, and addPlaced lets it
    // pass as a valid result.
    if (top == Layer_FindType0(layers) && bottom == Layer_FindType3(layers)) return -1;
    LayerSet* set = LSet_New();
    if (!set) return 0;
    set->type = kLSetBlindBuried;
    int32_t members = 0;
    for (Layer* l = top; l; l = l->next) {
        // Members are numbered from 1 without gaps. For a drill from layer 0 to layer 3, with a
        // document layer at 2, layers 0, 1 and 3 become members 1, 2 and 3.
        if (isSpanType(Layer_GetType(l))) LSet_SetMember(set, ++members, l);
        // The test follows the adding, so the bottom layer itself belongs to the span.
        if (l == bottom) break;
    }
    // A member that found no memory would leave a shorter span than the drill's.
    if (LSet_CountMembers(set) != members) {
        LSet_Free(set);
        return 0;
    }
    // Drills with the same span share one set: an equal one already in the design is used again.
    const LayerSet* found = Cadx_FindOrAddLayerSet(c.w, set);
    return found ? LSet_GetNumber(found) : 0;
}

int Cvt_AddRoute(CvtState& c, const ObjectRef& route, Net* net, SList* items) {
    PiReader& r = c.frame.reader;
    Layer* layer = layerOf(c, RdRoute_GetLayer, route);
    // Both ends are read alike, each with a fresh status, so an unreadable start does not keep the
    // end from being connected.
    for (auto end : {RdRoute_GetStartTerminal, RdRoute_GetEndTerminal}) {
        int32_t status = PI_OK;
        const ObjectRef terminal = *end(r, &route, &status);
        // An empty JOINS or a NOTERM end names nothing to connect.
        if (status != PI_OK) continue;
        if (const int rc = Cvt_ConnectRouteEnd(c, terminal, net)) return rc;
    }
    // The layer is tested only now, so both ends are on the net even when the track itself cannot
    // be placed.
    if (!layer) return Cvt_GeneralFailure();
    int32_t status = PI_OK;
    const ObjectRef path = *RdRoute_GetPathFigure(r, &route, &status);
    if (status != PI_OK || !path.object) return Cvt_GeneralFailure();
    return Cvt_AddFigure(c, path, items, layer, 1, net);
}

int Cvt_ConnectRouteEnd(CvtState& c, const ObjectRef& terminal, Net* net) {
    if (!terminal.object) return CVT_STAGE_OK;
    int32_t status = PI_OK;
    // An end of another kind, or one whose kind cannot be read, is no error: there is just no pin
    // to connect.
    if (Pi_GetObjectKind(c.frame.reader, &terminal, &status) != kCompPinKind || status != PI_OK) return CVT_STAGE_OK;
    return connectCorrinPin(c, terminal, net);
}

int Cvt_ConnectPin(CvtState& c, const ObjectRef& pinRef, Net* net) {
    int32_t status = PI_OK;
    const ObjectRef pin = *RdPinRef_GetPin(c.frame.reader, &pinRef, &status);
    // Stricter than a route's end: a pin reference exists only to name a pin, so one without a pin
    // is a failure.
    if (status != PI_OK || !pin.object) return Cvt_GeneralFailure();
    return connectCorrinPin(c, pin, net);
}

int Cvt_AddPadTaper(CvtState& c, const ObjectRef& taper, Net* net, SList* items) {
    int32_t status = PI_OK;
    // Read once for all figures of the taper. A null layer fails only when there is a figure to
    // place, so a taper without figures passes.
    Layer* layer = layerOf(c, RdPadTaper_GetLayer, taper);
    return Cvt_WalkSet(c.frame.reader, RdPadTaper_GetFigureSet(c.frame.reader, &taper, &status), Iter_NextFigure,
                [&](const ObjectRef& figure) {
                    // Copper on a layer the stack does not describe would be lost: say so.
                    return layer ? Cvt_AddFigure(c, figure, items, layer, 1, net) : Cvt_GeneralFailure();
                });
}

PlacedComp* Cvt_FindPlacedComp(CvtState& c, const char* refdes) {
    // Refreshed before the search, so a component placed since the last call is found; null then
    // means that no placed component has this refdes.
    indexComps(c);
    const auto found = c.netIndex.comps.find(refdesKey(refdes));
    return found == c.netIndex.comps.end() ? nullptr : found->second;
}
