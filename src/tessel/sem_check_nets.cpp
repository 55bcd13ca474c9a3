// The checks of the nets: which members the version allows, which a PCB design should not hold,
// and that every reference of their members resolves, the terminals of each join among them.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// Checks each net of the design in one pass: the member kinds that depend on version or technology
// first, then the signal and the subcircuit group, then the remaining members. Simple references
// are described by tables of tests that one runner applies to each member, while routes, wire
// bonds, connections and pad tapers add steps of their own. Unresolved references are reported
// under the net, and version gates without an argument. A gate does not stop the check of the
// gated kind, so its references are still looked up. Tests do not stop at a fault, so one member
// can give several errors.
constexpr int32_t kMsgSubcircuitNeeds5 = 19070414;
constexpr int32_t kMsgCheckingErrorsNeeds6 = 19070440;
constexpr int32_t kMsgXoverNeeds4 = 19070379;
constexpr int32_t kMsgPadListBefore4 = 19070389;

void fail(AddrQuery& q, FdsValue net, int32_t id) {
    Sem_ReportNet(q, net, id, 1);
    Sem_CountError(q);
}

// Differs from fail in the severity, 3 instead of 1, and in the counter; the two must be kept in
// step.
void warn(AddrQuery& q, FdsValue net, int32_t id) {
    Sem_ReportNet(q, net, id, 3);
    Sem_CountWarning(q);
}

// The member kinds of the net whose tests the table rows give.
enum Test : int { T_PADCODE, T_RANGE, T_GROUP, T_SUBCIRCUIT, T_COMPPIN, T_PADLIST, T_PADLIST_GATED, T_CHECKING, T_LAYER, T_END };
// The id is used when a test returns false. T_CHECKING rows leave it at 0 because their test
// returns true in all cases.
struct MemberTest {
    Test test;
    int32_t id = 0;
};

// A reference held in a member: fixed ones are looked up even when missing; true when it resolves.
bool named(AddrQuery& q, const char* type, FdsValue o, const char* ref, const char* name, SemLookup lookup, bool fixed,
           int line) {
    const FdsValue form = Sem_Read1(q, type, o, ref, line);
    // An absent optional reference passes, as for GROUPREF. An absent fixed one, such as
    // PADCODEREF, goes on to the lookup, which then decides.
    if (!form && !fixed) return true;
    return lookup(q, Sem_Read1(q, ref, form, name, line + 1)) != 0;
}

// The tests of an optional member that a version gate may replace; true when it passes or is absent.
bool gated(AddrQuery& q, const char* type, FdsValue o, const MemberTest& t, int line) {
    // Returning true after a gate error keeps runTest from adding the row's own error for the same
    // member, so a pad list in a format before 4 gives kMsgPadListBefore4 alone.
    switch (t.test) {
    case T_PADLIST_GATED:
    case T_PADLIST:
        if (const FdsValue ref = Sem_Read1(q, type, o, "PADLISTREF", line)) {
            if (t.test == T_PADLIST_GATED && !q.state.fmtAtLeast4) {
                Sem_Error(q, kMsgPadListBefore4);
                return true;
            }
            return Sem_HasPadList(q, Sem_Read1(q, "PADLISTREF", ref, "PDLSNMRF", line + 1)) != 0;
        }
        return true;
    case T_SUBCIRCUIT:
        if (const FdsValue ref = Sem_Read1(q, type, o, "SUBCIRCUITGROUPREF", line)) {
            if (!q.state.fmtAtLeast5) {
                Sem_Error(q, kMsgSubcircuitNeeds5);
                return true;
            }
            return Sem_HasSubcircuitGroup(q, Sem_Read1(q, "SUBCIRCUITGROUPREF", ref, "SCGNMRF", line + 1)) != 0;
        }
        return true;
    // Meant for T_CHECKING. A new Test value without a case in runTest or above would also land
    // here and be read as CHECKINGERRORS.
    default:
        if (const FdsValue form = Sem_Read1(q, type, o, "CHECKINGERRORS", line)) {
            if (!q.state.fmtIs6)
                Sem_Error(q, kMsgCheckingErrorsNeeds6);
            else
                Sem_CheckCheckingErrors(q, form);
        }
        return true;
    }
}

// Runs one table row and turns a false result into an error of the net. Kinds not handled here go
// to gated, which may already have reported a version error itself.
void runTest(AddrQuery& q, FdsValue net, const char* type, FdsValue o, const MemberTest& t, int line) {
    bool ok = true;
    switch (t.test) {
    case T_PADCODE: ok = named(q, type, o, "PADCODEREF", "PDCNMRF", Sem_HasPadCode, true, line); break;
    // The range is passed on without a test for 0, so Sem_CheckLayerRange decides what an absent
    // one means.
    case T_RANGE: ok = Sem_CheckLayerRange(q, Sem_Read1(q, type, o, "LAYERRANGE", line)) != 0; break;
    case T_GROUP: ok = named(q, type, o, "GROUPREF", "GRPNMRF", Sem_HasGroup, false, line); break;
    case T_LAYER: ok = named(q, type, o, "LAYERREF", "LYNMRF", Sem_HasLayer, true, line); break;
    case T_COMPPIN:
        // Optional, unlike the pin of a probe: without a COMPPINREF, ok stays true.
        if (const FdsValue ref = Sem_Read1(q, type, o, "COMPPINREF", line)) ok = Sem_ResolveCompPinRef(q, ref) != 0;
        break;
    case T_END: break;
    default: ok = gated(q, type, o, t, line); break;
    }
    if (!ok) fail(q, net, t.id);
}

// Stops at T_END, so a table without it would be read past its end. Each row advances the trace
// position by 12: the fourth test of a VIA starts at 2416 + 36 = 2452, and reordering rows changes
// it.
void runTests(AddrQuery& q, FdsValue net, const char* type, FdsValue o, const MemberTest* tests, int line) {
    for (const MemberTest* t = tests; t->test != T_END; ++t, line += 12) runTest(q, net, type, o, *t, line);
}

const MemberTest kVia[] = {{T_PADCODE, 19070211}, {T_RANGE, 19070212}, {T_GROUP, 19070213}, {T_SUBCIRCUIT, 19070249},
                           {T_PADLIST_GATED, 19070241}, {T_CHECKING}, {T_END}};
// The pad list needs no gate of its own here, since checkNet reports test points as a whole before
// format 4.
const MemberTest kTestPoint[] = {{T_PADCODE, 19070237}, {T_RANGE, 19070238}, {T_GROUP, 19070239}, {T_SUBCIRCUIT, 19070250},
                                 {T_PADLIST, 19070242}, {T_CHECKING}, {T_END}};
const MemberTest kBondPad[] = {{T_PADCODE, 19070214}, {T_RANGE, 19070215}, {T_GROUP, 19070216}, {T_SUBCIRCUIT, 19070251},
                               {T_COMPPIN, 19070217}, {T_PADLIST_GATED, 19070243}, {T_CHECKING}, {T_END}};
const MemberTest kJunction[] = {{T_GROUP, 19070218}, {T_SUBCIRCUIT, 19070252}, {T_END}};
const MemberTest kRouteOut[] = {{T_GROUP, 19070245}, {T_CHECKING}, {T_END}};
const MemberTest kRoute[] = {{T_LAYER, 19070219}, {T_GROUP, 19070220}, {T_SUBCIRCUIT, 19070253}, {T_CHECKING}, {T_END}};
const MemberTest kWireBond[] = {{T_LAYER, 19070221}, {T_GROUP, 19070222}, {T_SUBCIRCUIT, 19070254}, {T_CHECKING}, {T_END}};
const MemberTest kConnection[] = {{T_GROUP, 19070223}, {T_SUBCIRCUIT, 19070255}, {T_END}};
const MemberTest kPadTaper[] = {{T_LAYER, 19070224}, {T_END}};

// The tests start 8 after the position of the list read, so VIA is read at 2408 and its first test
// at 2416.
void walk(AddrQuery& q, FdsValue net, const char* type, const MemberTest* tests, int line) {
    Sem_ForEach1(q, "NET", net, type, line, [&](FdsValue o) { runTests(q, net, type, o, tests, line + 8); });
}

// The cross-over references of a route or wire bond: the gate or PCB warning once, then their names.
void xovers(AddrQuery& q, FdsValue net, FdsValue o, int32_t warning,
            void (*names)(AddrQuery&, FdsValue, FdsValue), int line) {
    if (Sem_CountOf(q, o, "XOVERDIELREF", line) == 0) return;
    if (!q.state.fmtAtLeast4)
        Sem_Error(q, kMsgXoverNeeds4);
    else if (q.state.pcbTechnology)
        warn(q, net, warning);
    // The names are checked even after the gate error: before format 4, a route with two unknown
    // references gives one gate error and two for the names.
    names(q, net, o);
}

void isolations(AddrQuery& q, FdsValue net, FdsValue o, int line) {
    // Counting first gives one gate error per object, not one per isolation.
    if (Sem_CountOf(q, o, "PPISOLATE", line) == 0) return;
    if (!q.state.fmtAtLeast4) Sem_Error(q, 19070394);
    Sem_CheckPpIsolates(q, net, o);
}

void xoverNames(AddrQuery& q, FdsValue net, const char* type, FdsValue o, int32_t id, int line) {
    Sem_ForEach1(q, type, o, "XOVERDIELREF", line, [&](FdsValue ref) {
        if (!Sem_HasXoverDiel(q, Sem_Read1(q, "XOVERDIELREF", ref, "FIGNMRF", line + 8))) fail(q, net, id);
    });
}

// A member kind counted on the net: the gate or the warning, then its own check.
void counted(AddrQuery& q, FdsValue net, const char* type, int line, int32_t gate, int32_t warning,
             void (*check)(AddrQuery&, FdsValue)) {
    if (Sem_CountOf(q, net, type, line) == 0) return;
    // The gate outranks the warning, and 0 switches either off. The check below runs in all three
    // cases.
    if (gate)
        Sem_Error(q, gate);
    else if (warning)
        warn(q, net, warning);
    check(q, net);
}

// Wire bonds, bond pads, route-outs and test points go through counted, because their mere
// presence can call for a report; the kinds at the end have no such condition.
void checkNet(AddrQuery& q, FdsValue net) {
    const AddrDesignState& d = q.state;
    counted(q, net, "WIREBOND", 2188, 0, d.pcbTechnology ? 19070233 : 0, Sem_CheckWireBonds);
    counted(q, net, "BONDPAD", 2205, 0, d.pcbTechnology ? 19070234 : 0, Sem_CheckBondPadMembers);
    // Before format 5, a net outside a subcircuit design gets only the gate error 19070421; from
    // format 5 on it gets the warning 19070247 instead.
    counted(q, net, "ROUTEOUT", 2223, d.fmtAtLeast5 ? 0 : 19070421, d.subcircuitDesign ? 0 : 19070247,
            Sem_CheckRouteOuts);
    if (const FdsValue avoid = Sem_Read1(q, "NET", net, "AVOIDLAYERS", 2247)) {
        // Does not end the test: an old format and a bad layer list are reported separately.
        if (!d.fmtAtLeast5) Sem_Error(q, 19070425);
        if (!Sem_CheckAvoidLayers(q, avoid)) fail(q, net, 19070256);
    }
    counted(q, net, "TESTPT", 2268, d.fmtAtLeast4 ? 0 : 19070391, 0, Sem_CheckTestPoints);
    // The inner read gets the reference form and the outer one its name. Neither is tested for 0,
    // so the signal is not treated as optional.
    if (!Sem_HasSignal(q, Sem_Read1(q, "SIGNALREF", Sem_Read1(q, "NET", net, "SIGNALREF", 2285), "SGNMRF", 2286)))
        fail(q, net, 19070209);
    const MemberTest group[] = {{T_SUBCIRCUIT, 19070248}, {T_END}};
    // The net is passed both as the object to test and as the one to report, because it holds the
    // SUBCIRCUITGROUPREF itself.
    runTests(q, net, "NET", net, group, 2298);
    Sem_CheckNetJoins(q, net);
    Sem_CheckVias(q, net);
    Sem_CheckJunctionPoints(q, net);
    Sem_CheckRoutes(q, net);
    Sem_CheckConnections(q, net);
    Sem_CheckPadTapers(q, net);
}

} // namespace

void Sem_CheckNets(AddrQuery& q) {
    Sem_ForEach1(q, "DESIGN", q.state.design, "NET", 2180, [&](FdsValue net) { checkNet(q, net); });
}

// Each COMPPINREF that does not resolve is an error of its own.
void Sem_CheckNetJoins(AddrQuery& q, FdsValue net) {
    const FdsValue joins = Sem_Read1(q, "NET", net, "NETJOINS", 2354);
    Sem_ForEach1(q, "NETJOINS", joins, "COMPPINREF", 2357, [&](FdsValue ref) {
        if (!Sem_ResolveCompPinRef(q, ref)) fail(q, net, 19070210);
    });
}

void Sem_CheckVias(AddrQuery& q, FdsValue net) { walk(q, net, "VIA", kVia, 2408); }
void Sem_CheckTestPoints(AddrQuery& q, FdsValue net) { walk(q, net, "TESTPT", kTestPoint, 2560); }
void Sem_CheckBondPadMembers(AddrQuery& q, FdsValue net) { walk(q, net, "BONDPAD", kBondPad, 2706); }
void Sem_CheckJunctionPoints(AddrQuery& q, FdsValue net) { walk(q, net, "JUNCPT", kJunction, 2865); }
void Sem_CheckRouteOuts(AddrQuery& q, FdsValue net) { walk(q, net, "ROUTEOUT", kRouteOut, 2940); }
// Has its own loop in place of walk because the isolations must be checked for each taper as well.
void Sem_CheckPadTapers(AddrQuery& q, FdsValue net) {
    Sem_ForEach1(q, "NET", net, "PADTAPER", 3511, [&](FdsValue o) {
        isolations(q, net, o, 3519);
        runTests(q, net, "PADTAPER", o, kPadTaper, 3536);
    });
}

// For each route, the cross-overs and isolations come before the table tests, and the joins last.
// The read positions rise in that order.
void Sem_CheckRoutes(AddrQuery& q, FdsValue net) {
    Sem_ForEach1(q, "NET", net, "ROUTE", 3015, [&](FdsValue o) {
        xovers(q, net, o, 19070231, Sem_CheckRouteXoverRefs, 3024);
        isolations(q, net, o, 3047);
        runTests(q, net, "ROUTE", o, kRoute, 3064);
        // The two flags let a route end in a NOTERM and in a ROUTEOUTREF. Two terminals are still
        // required, and of these only one may be a NOTERM.
        Sem_CheckJoins(q, net, Sem_Read1(q, "ROUTE", o, "JOINS", 3138), true, true);
    });
}

// Fixes the type and the message, which gives the signature that xovers takes as its callback.
void Sem_CheckRouteXoverRefs(AddrQuery& q, FdsValue net, FdsValue o) { xoverNames(q, net, "ROUTE", o, 19070229, 3167); }

void Sem_CheckWireBonds(AddrQuery& q, FdsValue net) {
    Sem_ForEach1(q, "NET", net, "WIREBOND", 3219, [&](FdsValue o) {
        xovers(q, net, o, 19070232, Sem_CheckWireBondXoverRefs, 3228);
        if (Sem_Read1(q, "WIREBOND", o, "NOTASSEMBLED", 3251) && !q.state.fmtAtLeast4) Sem_Error(q, 19070392);
        runTests(q, net, "WIREBOND", o, kWireBond, 3266);
        // Neither an open end nor a route-out is allowed, so a NOTERM from format 4 on gives
        // 19070236.
        Sem_CheckJoins(q, net, Sem_Read1(q, "WIREBOND", o, "JOINS", 3340), false, false);
    });
}

void Sem_CheckWireBondXoverRefs(AddrQuery& q, FdsValue net, FdsValue o) {
    xoverNames(q, net, "WIREBOND", o, 19070230, 3369);
}

void Sem_CheckConnections(AddrQuery& q, FdsValue net) {
    Sem_ForEach1(q, "NET", net, "CONNECTION", 3416, [&](FdsValue o) {
        if (Sem_Read1(q, "CONNECTION", o, "IMPLIED", 3424) && !q.state.fmtAtLeast4) Sem_Error(q, 19070390);
        runTests(q, net, "CONNECTION", o, kConnection, 3439);
        // An open end is refused as for wire bonds, but a route-out is allowed as for routes.
        Sem_CheckJoins(q, net, Sem_Read1(q, "CONNECTION", o, "JOINS", 3481), false, true);
    });
}

// The type is worked out again from the object, since callers pass only the handle. Any form other
// than ROUTE is read as PADTAPER, so a further owner type would need its own case here.
void Sem_CheckPpIsolates(AddrQuery& q, FdsValue net, FdsValue o) {
    const bool route = Sem_IsForm(q, "ROUTE", o);
    const char* type = route ? "ROUTE" : "PADTAPER";
    Sem_ForEach1(q, type, o, "PPISOLATE", route ? 3758 : 3760, [&](FdsValue iso) {
        const FdsValue planes = Sem_Read1(q, "PPISOLATE", iso, "PPTYPE", 3768);
        // Only an explicit PLANELIST holds something to check; other values of PPTYPE pass. A list
        // with a fault gives one error for the isolation.
        if (Addr_Is(q, ADDR_T_PLANELIST, planes) && !Sem_CheckPlaneList(q, planes)) fail(q, net, 19070240);
    });
}
