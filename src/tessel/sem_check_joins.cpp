// The check of a join: the terminals that tie a route, wire bond or connection, looked up in its
// own net, and their number.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

void fail(AddrQuery& q, FdsValue net, int32_t id) {
    Sem_ReportNet(q, net, id, 1);
    Sem_CountError(q);
}

struct Counts {
    int32_t terminals = 0, noTerms = 0;
};

void terminal(AddrQuery& q, FdsValue net, FdsValue t, bool noTermAllowed, bool routeOutAllowed, Counts& c) {
    ++c.terminals;
    const AddrDesignState& d = q.state;
    if (Addr_Is(q, ADDR_T_BONDPADREF, t)) {
        if (!Sem_HasBondPad(q, t, net)) fail(q, net, 19070228);
    } else if (Addr_Is(q, ADDR_T_COMPPINREF, t)) {
        if (!Sem_ResolveCompPinRef(q, t)) fail(q, net, 19070225);
    } else if (Addr_Is(q, ADDR_T_JUNCPTREF, t)) {
        if (!Sem_HasJunctionPoint(q, t, net)) fail(q, net, 19070227);
    } else if (Sem_IsForm(q, "NOTERM", t)) {
        ++c.noTerms;
        if (!d.fmtAtLeast4)
            Sem_Error(q, 19070387);
        else if (!noTermAllowed)
            fail(q, net, 19070236);
    } else if (Addr_Is(q, ADDR_T_ROUTEOUTREF, t)) {
        if (!d.fmtAtLeast5)
            Sem_Error(q, 19070422);
        else if (!routeOutAllowed)
            fail(q, net, 19070246);
        else if (!Sem_HasRouteOut(q, t, net))
            fail(q, net, 19070244);
    } else if (Addr_Is(q, ADDR_T_TESTPTREF, t)) {
        if (!d.fmtAtLeast4)
            Sem_Error(q, 19070388);
        else if (!Sem_HasTestPoint(q, t, net))
            fail(q, net, 19070235);
    } else if (Addr_Is(q, ADDR_T_VIAREF, t)) {
        if (!Sem_HasVia(q, t, net)) fail(q, net, 19070226);
    }
}

} // namespace

void Sem_CheckJoins(AddrQuery& q, FdsValue net, FdsValue joins, bool noTermAllowed, bool routeOutAllowed) {
    Counts c;
    for (uint16_t at = 0;; ++at) {
        const FdsValue t = Sem_Read1(q, "JOINS", joins, "ROUTERM", 3577, &at);
        if (!t) break;
        terminal(q, net, t, noTermAllowed, routeOutAllowed, c);
    }
    // a join ties exactly two terminals; a route may leave at most one end open
    if (c.terminals != 2) fail(q, net, 19070257);
    if (noTermAllowed && c.noTerms > 1) fail(q, net, 19070258);
}
