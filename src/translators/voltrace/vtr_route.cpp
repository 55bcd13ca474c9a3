// The Voltrace route section: a SIGNAL line per net, then its connections, each two pins and,
// when routed, the points of its path (read by vtr_route_points.cpp). Also the vias a route
// places and the record of where routes touch pins and vias.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/comp.h"
#include "model/geom_types.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/xf_point.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// Reads the route section: it indexes the design's nets and components, finds or makes the net of
// each SIGNAL line, adds both pins of every connection to it and hands the path to Vtr_ReadRoute.
// The file version steers the flow: before V3.0 a word on the connection line tells whether its
// points are read as a route or dropped, from V3.0 on the pins are placed first and the path is
// always read. The reading functions return 1 to stop the import of the section and 0 to go on.
// The later functions place vias without doubles and keep the record of touched pins and vias,
// which is shared through the import context.
int lineError(const VtrReader* r, int message, int severity = kSevError)
{
    Msg_ReportMessage(severity, kVtrModule, message, r->imp->path.c_str(), static_cast<int>(r->line),
                      Vtr_LineText(r));
    // 1 whatever the severity, so a caller can report and fail in one statement; a caller that
    // wants to go on ignores it.
    return 1;
}

bool isPointLine(const VtrReader* r)
{
    int32_t x = 0, y = 0;
    return Vtr_ClassifyCurrent(const_cast<VtrReader*>(r)) == kVtrRecord && Vtr_TokPoint(r, 0, &x, &y) == 0;
}

// The net of a SIGNAL line; null (and reported) when it cannot be made. *failed for bad flags.
Net* signalNet(VtrReader* r, int* failed)
{
    VtrImport* imp = r->imp;
    // Zeroed, so a line without a name reports its error and goes on with an empty name.
    char name[kVtrNameChars + 1] {};
    const char* given = nullptr;
    if (Vtr_TokWord(r, 1, &given))
        lineError(r, 23);
    else
        Str_CopyN(name, given, sizeof name);
    Cadx_LegalNetName(&imp->names, name);
    Net* net = Vtr_FindNet(imp, name);
    if (!net && !(net = Vtr_MakeNet(imp, name)))
        Msg_ReportMessage(kSevNoMemory, kVtrModule, 24);
    const int at = imp->version == kVtrV30 ? 2 : 3;
    // The flags word stands one place earlier in V3.0 than in the other versions. An unreadable
    // one is reported as a warning, yet it sets *failed to 1 and so ends the section. The plane
    // layer sits in bits 26 to 30, 0 meaning none: flags of 2 << 26 name layer 2.
    int32_t flags = 0;
    *failed = Vtr_TokLong(r, at, &flags) ? lineError(r, 67, kSevWarning) : 0;
    // Before V2.0 the flags name a plane layer of the net.
    if (!*failed && imp->version < kVtrV20 && ((flags >> 26) & 31))
        Vtr_AddPlaneNet(imp, net, (flags >> 26) & 31);
    return net;
}

// Before V3.0 an unrouted connection's point lines are read and dropped, up to the last one.
int dropPointLines(VtrReader* r)
{
    // At least one point line has to follow; without it the connection is an error.
    if (!isPointLine(r))
        return lineError(r, 17);
    while (isPointLine(r)) {
        int32_t layer = 0;
        if (Vtr_TokLayer(r, 2, &layer))
            return lineError(r, 17);
        // The layer is read before this call, which moves on to another line. The line with the
        // end layer is consumed as well, so the reader is left on the next connection.
        Vtr_NextLine(r);
        if (layer == r->imp->endLayer || r->eof)
            return 0;
    }
    return 0;
}

std::string folded(const char* text)
{
    // A lower-case copy serves as map key, which makes lookups ignore case; null becomes the empty
    // key.
    std::string key(text ? text : "");
    Str_Lower(key.data());
    return key;
}

// Builds the route section's index from the design's lists as they stand; the first of a name wins.
void buildRouteIndex(VtrImport* imp)
{
    VtrRouteIndex& index = imp->routeIndex;
    index = VtrRouteIndex {};
    const NetList* nets = Net_DesignList(imp->w);
    for (Net* n = nets ? nets->head : nullptr; n; n = n->next)
        index.nets.emplace(folded(n->name), n);
    const CompList* comps = Comp_DesignList(imp->w);
    for (PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next) {
        // Components without a refdes stay out, as they would all share the empty key.
        const char* refdes = Comp_GetRefdes(imp->w, c);
        if (refdes && refdes[0])
            index.comps.emplace(folded(refdes), c);
    }
    // A second component index, searched by Cadx_FindIndexedComponent in Vtr_ReadConnection;
    // findComp uses the map filled above.
    Cadx_IndexComponents(imp->w, &index.compared);
    // Set last: until then the lookups walk the design's lists.
    index.built = true;
}

PlacedComp* findComp(VtrImport* imp, const std::string& refdes)
{
    if (!imp->routeIndex.built)
        return Comp_FindByRefdes(imp->w, Comp_DesignList(imp->w), refdes.c_str());
    const auto found = imp->routeIndex.comps.find(folded(refdes.c_str()));
    return found == imp->routeIndex.comps.end() ? nullptr : found->second;
}

// Drops the index whichever way the section ends.
struct RouteIndexScope {
    VtrImport* imp;
    explicit RouteIndexScope(VtrImport* i) : imp(i) { buildRouteIndex(imp); }
    ~RouteIndexScope() { imp->routeIndex = VtrRouteIndex {}; }
    // A copy's destructor would drop the index while the section is still being read.
    RouteIndexScope(const RouteIndexScope&) = delete;
    RouteIndexScope& operator=(const RouteIndexScope&) = delete;
};

// From V3.0 on: the connection's pins and their positions; 1 when a component or pin is missing.
int placePins(VtrImport* imp, VtrConnection* c)
{
    for (int i = 0; i < 2; ++i) {
        c->comp[i] = findComp(imp, c->ref[i]);
        Pin* pin = nullptr;
        // The loop stops at the first pin whose name matches, ignoring case.
        if (c->comp[i])
            for (Pin* p = Comp_GetPins(c->comp[i]) ? Comp_GetPins(c->comp[i])->first : nullptr; p && !pin; p = p->next)
                if (Str_CompareNoCase(p->name, c->pin[i].c_str()) == 0)
                    pin = p;
        if (!pin)
            return 1;
        // Pin positions are relative to the component; its place, rotation and mirror turn them
        // into board positions, which pinPads later compares with the route points.
        GeomPoint at {pin->x, pin->y};
        const PlacedComp* comp = c->comp[i];
        XfPoint_TransformPoint(comp->x, comp->y, 0, 0, comp->rotation, comp->mirror, &at);
        c->x[i] = at.x;
        c->y[i] = at.y;
        c->placed[i] = true;
    }
    return 0;
}

// The connections of one net, up to the next SIGNAL or section line.
int readConnections(VtrReader* r, Net* net, const std::string& netName)
{
    VtrImport* imp = r->imp;
    // True while c holds a connection whose path starts on the current line. The connection is
    // read in one pass and its path in the next, so the loop condition checks the line in between:
    // a SIGNAL or section line there ends the net.
    bool pending = false;
    VtrConnection c;
    while (!r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord) {
        if (pending) {
            if (Vtr_ReadRoute(r, &c))
                return 1;
            pending = false;
            continue;
        }
        // Starts afresh, so no pin position or placed flag of the previous connection carries
        // over.
        c = VtrConnection {};
        c.net = net;
        c.netName = netName;
        int routed = 0;
        if (Vtr_ReadConnection(r, net, &routed, &c))
            return 1;
        Vtr_NextLine(r);
        if (r->eof)
            return 0;
        if (imp->version < kVtrV30) {
            if (routed)
                pending = true;
            else if (dropPointLines(r))
                return 1;
        } else {
            // The routed word is not consulted from V3.0 on; the pins must be placed before
            // Vtr_ReadRoute gets the connection.
            if (placePins(imp, &c))
                return 1;
            pending = true;
        }
    }
    return 0;
}

} // namespace

// Splits the first two tokens into component and pin and adds each pin to the net as it goes, so
// the first stays added when the second fails. *routed becomes 1 only after both succeed, when the
// third token is a word starting with P or R.
int Vtr_ReadConnection(VtrReader* r, Net* net, int* routed, VtrConnection* c)
{
    VtrImport* imp = r->imp;
    *routed = 0;
    for (int i = 0; i < 2; ++i) {
        // A missing token counts as empty and so fails the dot test. The split is at the first
        // dot: "U1.3" gives U1 and 3, "U1.A.2" gives U1 and A.2.
        const char* token = r->count > i ? r->texts[i] : "";
        const char* dot = std::strchr(token, '.');
        if (!dot) {
            Msg_ReportMessage(kSevError, kVtrModule, 21, imp->path.c_str(), static_cast<int>(r->line), token);
            return 1;
        }
        c->ref[i].assign(token, std::min<size_t>(static_cast<size_t>(dot - token), kVtrNameChars));
        c->pin[i].assign(dot + 1, std::min<size_t>(std::strlen(dot + 1), kVtrNameChars));
        PlacedComp* comp = imp->routeIndex.built ? Cadx_FindIndexedComponent(&imp->routeIndex.compared, c->ref[i].c_str())
                                                 : Cadx_FindComponentByRefdes(imp->w, c->ref[i].c_str());
        if (Cadx_AddComponentPinToNet(imp->w, net, comp, c->pin[i].c_str()))
            return lineError(r, 22);
    }
    *routed = r->count > 2 && r->kinds[2] == kVtrWord && (r->texts[2][0] == 'P' || r->texts[2][0] == 'R');
    return 0;
}

int Vtr_ReadRouteSection(VtrReader* r)
{
    if (!Vtr_NextLine(r))
        return 0;
    // Has to exist before the first signalNet, which finds nets through it; its destructor runs on
    // each of the returns below.
    const RouteIndexScope index(r->imp);
    while (!r->eof && Vtr_ClassifyCurrent(r) == kVtrSignal) {
        int failed = 0;
        Net* net = signalNet(r, &failed);
        if (failed)
            return 1;
        // Taken from the net, not from the line, because signalNet passes the word through
        // Cadx_LegalNetName first.
        const std::string name = net ? net->name : "";
        Vtr_NextLine(r);
        if (readConnections(r, net, name))
            return 1;
    }
    return 0;
}

Net* Vtr_FindNet(VtrImport* imp, const char* name)
{
    if (!imp->routeIndex.built || !name)
        return Net_FindByName(imp->w, name);
    const auto found = imp->routeIndex.nets.find(folded(name));
    return found == imp->routeIndex.nets.end() ? nullptr : found->second;
}

// The new net goes into the index too, so that a later SIGNAL line of that name finds it instead
// of making another.
Net* Vtr_MakeNet(VtrImport* imp, const char* name)
{
    Net* net = Net_Create(imp->w, Net_DesignList(imp->w), name);
    // An empty name became an automatic one: the net is found by the name it has.
    if (net && imp->routeIndex.built)
        imp->routeIndex.nets.emplace(folded(net->name), net);
    return net;
}

// Kind and name must match exactly, the position within 3 units on each axis; the newest match
// wins. The pointer lies inside the vector and can become invalid when Vtr_NoteConnPoint adds a
// record.
VtrConnPoint* Vtr_FindConnPoint(VtrImport* imp, int kind, const std::string& name, int32_t x, int32_t y)
{
    for (auto it = imp->connPoints.rbegin(); it != imp->connPoints.rend(); ++it)
        if (it->kind == kind && it->name == name && std::llabs(static_cast<int64_t>(it->x) - x) <= 3 &&
            std::llabs(static_cast<int64_t>(it->y) - y) <= 3)
            return &*it;
    return nullptr;
}

void Vtr_NoteConnPoint(VtrImport* imp, int kind, const std::string& name, const std::string& net, int32_t x, int32_t y,
                       int32_t layer1, int32_t layer2, bool thermal)
{
    // A touch near a known one only adds its layers; position, net and thermal mark stay those of
    // the first. A touch at (100,100) on layer 1 and one at (102,99) on layer 2 give a single
    // record with both layers.
    VtrConnPoint* p = Vtr_FindConnPoint(imp, kind, name, x, y);
    if (!p) {
        VtrConnPoint made;
        made.kind = kind;
        made.name = name.substr(0, 128);
        made.net = net.substr(0, kVtrNameChars);
        made.x = x;
        made.y = y;
        made.thermal = thermal;
        imp->connPoints.push_back(made);
        p = &imp->connPoints.back();
    }
    // Callers pass -1 for a layer they do not have; the range test drops it.
    for (int32_t l : {layer1, layer2})
        if (l >= 0 && l < 256)
            p->layers.set(static_cast<size_t>(l));
}

void Vtr_PlaceVia(Workspace* w, SList* vias, int32_t x, int32_t y, Padstack* padstack, Net* net)
{
    if (!vias || !padstack)
        return;
    // A via within 1 unit on both axes with the same or an equal padstack already serves, so
    // nothing is added. The net is not compared.
    for (Via* v = static_cast<Via*>(vias->head); v; v = v->next)
        if (std::llabs(static_cast<int64_t>(v->x) - x) <= 1 && std::llabs(static_cast<int64_t>(v->y) - y) <= 1 &&
            (v->padstack == padstack || Pstk_Equals(v->padstack, padstack)))
            return;
    Pstk_AddVia(w, vias, x, y, padstack, net);
}

void Vtr_OrderArcPoints(int32_t cx, int32_t cy, int32_t* ax, int32_t* ay, int32_t* bx, int32_t* by)
{
    const auto degrees = [cx, cy](int32_t x, int32_t y) {
        double d = std::atan2(static_cast<double>(y) - cy, static_cast<double>(x) - cx) * 180.0 / M_PI;
        return d < 0.0 ? d + 360.0 : d;
    };
    const double a = degrees(*ax, *ay), b = degrees(*bx, *by);
    // Swaps when the second point lies less than 180 degrees behind the first: 80 and 10 become 10
    // and 80. 350 and 10 stay, being 340 apart, because that arc runs through zero.
    if (b < a && a - b < 180.0) {
        std::swap(*ax, *bx);
        std::swap(*ay, *by);
    }
}
