// The route accessors over a ROUTE of a net: its layer, figure, terminals, ends, tapers and lists.
#include "tessel/rd_route.h"

#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/sem_attr.h"

namespace {

// The slots run from 164 to 168, one per accessor, so a start and an end terminal can be held
// together. A new name put in the middle would shift those after it.
enum RouteSlot : int32_t { S_LAYER = 164, S_FIGURE, S_START, S_END, S_OWNER };

constexpr int32_t kXoverDielRefKind = 1143, kPPIsolateKind = 1103;

bool notRoute(PiReader& r, const ObjectRef* route, int32_t* status) {
    return RdForm_NotOfType(r, route, "ROUTE", status);
}

// The reference forms that name an object of the route's net, with their resolvers.
struct NetTerminal {
    const char* keyword;
    ObjectRef (*resolve)(AddrQuery&, FdsValue);
};
// Only kinds that resolve from the entry alone belong here. COMPPINREF also needs its JOINS form
// and position, so RdRoute_ResolveTerminal handles it apart.
const NetTerminal kNetTerminals[] = {
    {"JUNCPTREF", Addr_ResolveJuncPtRef},     {"VIAREF", Addr_ResolveViaRef},
    {"BONDPADREF", Addr_ResolveBondPadRef},   {"TESTPTREF", Addr_ResolveTestPtRef},
    {"ROUTEOUTREF", Addr_ResolveRouteOutRef},
};

// The JOINS entry of an end and its position: the first or the last; 0 with status 3 when empty.
FdsValue endEntry(FdsValue joins, bool last, uint16_t* at, int32_t* status) {
    uint16_t n = 0;
    // The empty case must leave before n - 1 is formed, which would wrap to 65535. With 3 entries
    // the ends are at 0 and 2; with 1 entry both ends are entry 0.
    if (!joins || Util_EntityCount(joins, &n) || n == 0) return *status = PI_FAILED, 0;
    *at = last ? static_cast<uint16_t>(n - 1) : 0;
    return RdForm_Entity(joins, *at);
}

ObjectRef* terminal(PiReader& r, int32_t slot, const ObjectRef* route, bool last, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, slot);
    if (notRoute(r, route, status)) return result;
    const FdsValue joins = RdForm_Sub(route->object, "JOINS");
    uint16_t at = 0;
    const FdsValue entry = endEntry(joins, last, &at, status);
    if (!entry) return result;
    RdRoute_ResolveTerminal(r, result, joins, entry, at);
    // An entry that resolves to no object ends here with status 2. That includes NOTERM, which no
    // resolver takes.
    if (!result->object) *status = PI_NOT_IN_DATASET;
    return result;
}

uint16_t terminated(PiReader& r, const ObjectRef* route, bool last, int32_t* status) {
    if (notRoute(r, route, status)) return 0;
    uint16_t at = 0;
    const FdsValue entry = endEntry(RdForm_Sub(route->object, "JOINS"), last, &at, status);
    // Judges the stored entry without resolving it, so an end naming an object that cannot be
    // found still counts as terminated, although the terminal accessor gives status 2 for it.
    return entry && !RdForm_Is(entry, "NOTERM") ? 1 : 0;
}

// An entity of a path geometry as a point: an arc's end point, or the point value itself.
bool pointOf(FdsValue entity, RdPoint* p) {
    // Entities count from 0, so an arc's end point is its second one. The test below then covers
    // both the arc's point and a plain entity.
    if (RdForm_Is(entity, "ARC")) entity = RdForm_Entity(entity, 1);
    if (!entity || FdsKindOf(entity) != FDS_POINT) return false;
    Util_PointValue(entity, &p->x, &p->y);
    return true;
}

// The first or last point of the route's PATH or OPENSHAPE; status 2 for any other geometry.
RdPoint endPoint(PiReader& r, const ObjectRef* route, bool last, int32_t* status) {
    RdPoint p;
    if (notRoute(r, route, status)) return p;
    const FdsValue geometry = RdForm_Entity(RdForm_Sub(route->object, "PATHFIGURE"), 0);
    uint16_t n = 0;
    if (!RdForm_Is(geometry, "PATH") && !RdForm_Is(geometry, "OPENSHAPE")) return *status = PI_NOT_IN_DATASET, p;
    // An open shape's start point is its first entity too, and the last of a shape of no more.
    Util_EntityCount(geometry, &n);
    // In a PATH of 4 entities the start is read from entity 0 and the end from entity 3; if entity
    // 3 is an ARC, pointOf takes that arc's end point. A count of 0 gives no entity and so status
    // 2.
    const FdsValue entity = n == 0 ? 0 : RdForm_Entity(geometry, last ? static_cast<uint16_t>(n - 1) : 0);
    if (!pointOf(entity, &p)) *status = PI_NOT_IN_DATASET;
    return p;
}

RdTaperInfo taper(PiReader& r, const ObjectRef* route, const char* keyword, int32_t* status) {
    RdTaperInfo info;
    if (notRoute(r, route, status)) return info;
    const FdsValue form = RdForm_Sub(route->object, keyword);
    // A route without the taper is no error: the default record is returned and the status is left
    // alone. Status 9 arises only when the form is there but holds an unknown definition.
    if (form) RdRoute_TaperOf(&info, RdForm_Entity(form, 0), status);
    return info;
}

uint16_t membersOf(PiReader& r, const ObjectRef* route, const char* member) {
    int32_t code = -1;
    DMLformTypeCode(r.session, member, &code);
    uint16_t n = 0;
    // A failed count is reported as 0 and sets no status.
    return Util_CountMembers(r.session, route->object, code, &n) ? 0 : n;
}

bool isolated(PiReader& r, int32_t* status) {
    // The flags are stored from PI_DS_ARCHIVE onwards, so an index is the distance of the wanted
    // code from that first one.
    if (r.dataset[PI_DS_ROUTE_ISO - PI_DS_ARCHIVE]) return true;
    *status = PI_NOT_IN_DATASET;
    return false;
}

} // namespace

ObjectRef* RdRoute_GetLayer(PiReader& r, const ObjectRef* route, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, S_LAYER);
    if (notRoute(r, route, status)) return result;
    const FdsValue layerRef = RdForm_Sub(route->object, "LAYERREF");
    // The first entity of LAYERREF is the name searched for. A route without LAYERREF leaves the
    // cleared reference and sets no status.
    if (layerRef) *result = Addr_FindLayer(r.query, RdForm_Entity(layerRef, 0));
    return result;
}

ObjectRef* RdRoute_GetPathFigure(PiReader& r, const ObjectRef* route, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, S_FIGURE);
    if (notRoute(r, route, status)) return result;
    const FdsValue figure = RdForm_Sub(route->object, "PATHFIGURE");
    // The route is both qualifier and container of the figure, so the figure is placed by the
    // route that holds it.
    if (figure) *result = {route->object, route->object, figure, 0};
    return result;
}

ObjectRef* RdRoute_GetStartTerminal(PiReader& r, const ObjectRef* rt, int32_t* s) { return terminal(r, S_START, rt, false, s); }
ObjectRef* RdRoute_GetEndTerminal(PiReader& r, const ObjectRef* rt, int32_t* s) { return terminal(r, S_END, rt, true, s); }
uint16_t RdRoute_StartIsTerminated(PiReader& r, const ObjectRef* rt, int32_t* s) { return terminated(r, rt, false, s); }
uint16_t RdRoute_EndIsTerminated(PiReader& r, const ObjectRef* rt, int32_t* s) { return terminated(r, rt, true, s); }
RdPoint RdRoute_GetStartPoint(PiReader& r, const ObjectRef* rt, int32_t* s) { return endPoint(r, rt, false, s); }
RdPoint RdRoute_GetEndPoint(PiReader& r, const ObjectRef* rt, int32_t* s) { return endPoint(r, rt, true, s); }

uint16_t RdRoute_IsFixed(PiReader& r, const ObjectRef* route, int32_t* status) {
    if (notRoute(r, route, status)) return 0;
    return RdForm_Sub(route->object, "FIXED") ? 1 : 0;
}

RdTaperInfo RdRoute_GetStartTaper(PiReader& r, const ObjectRef* rt, int32_t* s) { return taper(r, rt, "STARTTAPER", s); }
RdTaperInfo RdRoute_GetEndTaper(PiReader& r, const ObjectRef* rt, int32_t* s) { return taper(r, rt, "ENDTAPER", s); }

uint16_t RdRoute_CountXoverDielRefs(PiReader& r, const ObjectRef* route, int32_t* status) {
    return notRoute(r, route, status) ? 0 : membersOf(r, route, "XOVERDIELREF");
}

IterNode* RdRoute_GetXoverDielRefs(PiReader& r, const ObjectRef* route, int32_t* status) {
    return notRoute(r, route, status) ? nullptr : Addr_NewIterator(r.query, kXoverDielRefKind, route->object, 0);
}

uint16_t RdRoute_CountPPIsolates(PiReader& r, const ObjectRef* route, int32_t* status) {
    // The type check runs first, so a wrong reference keeps its own status; only a real ROUTE in a
    // design without ROUTE_ISO gets status 2.
    return notRoute(r, route, status) || !isolated(r, status) ? 0 : membersOf(r, route, "PPISOLATE");
}

IterNode* RdRoute_GetPPIsolates(PiReader& r, const ObjectRef* route, int32_t* status) {
    if (notRoute(r, route, status) || !isolated(r, status)) return nullptr;
    // The route's container is passed as the qualifier here, while the XOVERDIELREF iterator gets
    // 0.
    return Addr_NewIterator(r.query, kPPIsolateKind, route->object, route->container);
}

ObjectRef* RdRoute_GetOwner(PiReader& r, const ObjectRef* route, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, S_OWNER);
    if (!notRoute(r, route, status)) *result = Addr_OwnerRef(r.query, *route);
    return result;
}

ObjectRef* RdRoute_ResolveTerminal(PiReader& r, ObjectRef* out, FdsValue joins, FdsValue terminal, uint16_t position) {
    *out = {0, 0, 0, ADDR_NO_INDEX};
    // This resolver takes a whole reference, so one is built from the JOINS form, the entry and
    // its position, with qualifier 0.
    if (RdForm_Is(terminal, "COMPPINREF")) {
        *out = Addr_ResolveCompPinRef(r.query, {0, joins, terminal, position});
        return out;
    }
    // An entry is of one form type, so at most one row matches and the loop needs no early exit.
    // With no match the reference cleared above stays, which terminal reads as not found.
    for (const NetTerminal& t : kNetTerminals)
        if (RdForm_Is(terminal, t.keyword)) *out = t.resolve(r.query, terminal);
    return out;
}

RdTaperInfo* RdRoute_TaperOf(RdTaperInfo* out, FdsValue definition, int32_t* status) {
    *out = RdTaperInfo{};
    // The two forms store their numbers in different orders. A CHEVRON holding 5 gives 5 and 0,
    // while a SNOWMAN holding 5 and then 8 gives 8 and 5. Any other definition leaves the default
    // record with status 9.
    if (RdForm_Is(definition, "CHEVRON")) {
        *out = {RD_TAPER_CHEVRON, RdForm_IntAt(definition, 0), 0};
    } else if (RdForm_Is(definition, "SNOWMAN")) {
        *out = {RD_TAPER_SNOWMAN, RdForm_IntAt(definition, 1), RdForm_IntAt(definition, 0)};
    } else {
        *status = PI_WRONG_TYPE;
    }
    return out;
}
