// The route accessors over the six routes of the fixture net: every kind of terminal, empty and
// unterminated joins, open, closed and arc-ended geometry, tapers and the guarded isolations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pi_design.h"
#include "tessel/rd_net.h"
#include "tessel/rd_query.h"
#include "tessel/rd_route.h"

namespace {


// Opens the routes design anew for each test and gives the tests two ways to name an object: by
// its place in the net's iterator, and by a short text from a table. Expected references come from
// plain child lookups and positions, so a route accessor is never checked against its own answer.
class RdRoute : public ::testing::Test {
protected:
    RdRoute() : d(PiTest_Routes()) {}
    // Looked up again on each call rather than kept, so a test that reopens d with a changed text
    // gets the net of the design now open.
    FdsValue clk() { return d.child(d.design(), "NET", "CLK"); }
    // The n-th route of the net, as its iterator yields it (the net its container).
    ObjectRef route(uint16_t n) {
        const ObjectRef net = d.ref(clk());
        // The iterator calls take s as well, so the status of an accessor has to be checked before
        // the next call of route().
        IterNode* it = RdNet_GetRoutes(d.r, &net, &s);
        ObjectRef found{};
        // The bound is inclusive: n = 0 takes one step and gives the first route. Each answer is
        // copied into found, so the result does not depend on the iterator after it is freed. The
        // pointer is not tested, so n must stay within the routes of the net.
        for (uint16_t i = 0; i <= n; ++i) found = *Iter_NextRoute(d.r, it, &s);
        Iter_Free(d.r, it, &s);
        return found;
    }
    // "PIN U1 P3": a component's pin; "VIA V7": an object of the net; null: none.
    ObjectRef named(const char* what) {
        if (!what) return {};
        char keyword[16] = {}, first[16] = {}, second[16] = {};
        // The width 15 leaves room for the terminator in 16 bytes. "VIA V7" fills only keyword and
        // first; second keeps its zeroes and stays empty.
        sscanf(what, "%15s %15s %15s", keyword, first, second);
        // PIN is a word of the tables, not a keyword of the design text. The pin is found in two
        // steps, so its container is the component and not the net: "PIN U1 P3" looks for COMPPIN
        // P3 under COMPONENT U1.
        if (strcmp(keyword, "PIN") == 0) {
            const FdsValue component = d.child(d.design(), "COMPONENT", first);
            const FdsValue pin = d.child(component, "COMPPIN", second);
            return {0, component, pin, Tessel_Position(component, pin)};
        }
        // Any other word is used as the keyword itself and looked for among the net's own
        // children, with the net as container.
        const FdsValue object = d.child(clk(), keyword, first);
        return {0, clk(), object, Tessel_Position(clk(), object)};
    }
    PiDesign d;
    // Starts at a value other than 0, so a status that was never written does not pass for
    // success.
    int32_t s = -1;
};

// A null name expects an answer without an object; the status beside it tells why there is none.
// Both termination questions share one status, as they fail together.
struct RouteTerminalRow {
    uint16_t route;
    const char *start, *end;
    int32_t startStatus, endStatus;
    uint16_t startTerminated, endTerminated;
    int32_t terminatedStatus;
};

// Being terminated and having a terminal that can be found are separate answers. Route 5 counts as
// terminated at both ends although neither terminal is found, while the open end of route 1
// answers 0 with status 0 and only the request for its terminal fails. With the empty joins of
// route 3 all four calls fail.
const RouteTerminalRow kRouteTerminals[] = {
    {0, "PIN U1 P3", "VIA V7", 0, 0, 1, 1, 0},
    {1, "JUNCPT J1", nullptr, 0, PI_NOT_IN_DATASET, 1, 0, 0},
    {2, "TESTPT T1", "TESTPT T1", 0, 0, 1, 1, 0},
    {3, nullptr, nullptr, PI_FAILED, PI_FAILED, 0, 0, PI_FAILED},
    {4, "ROUTEOUT O1", "BONDPAD B1", 0, 0, 1, 1, 0},
    {5, nullptr, nullptr, PI_NOT_IN_DATASET, PI_NOT_IN_DATASET, 1, 1, 0},
};

void expectTerminal(const ObjectRef& got, const ObjectRef& expected, uint16_t route, const char* end) {
    EXPECT_EQ(got.object, expected.object) << "route " << route << " " << end;
    // A missing terminal is compared no further, because its container depends on the reason:
    // cleared for empty joins, the route's net for a name that is not found.
    if (!expected.object) return;
    EXPECT_EQ(got.container, expected.container) << "route " << route << " " << end;
    EXPECT_EQ(got.index, expected.index) << "route " << route << " " << end;
}

TEST_F(RdRoute, TerminalsAreWhatTheFirstAndLastJoinsEntryName) {
    // Stops the test here, since route() follows the iterator's answers without testing them.
    ASSERT_EQ(d.status, 0);
    // Twice, the second time backwards, so that no resolver answers from an earlier question.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < std::size(kRouteTerminals); ++i) {
            // The first pass asks for routes 0 to 5, the second for 5 to 0: with six rows, i = 0
            // gives index 6 - 1 - 0 = 5.
            const RouteTerminalRow& row = kRouteTerminals[pass ? std::size(kRouteTerminals) - 1 - i : i];
            const ObjectRef rt = route(row.route);
            // named() does not touch s, so the status on the next line is the accessor's,
            // whichever argument is evaluated first.
            expectTerminal(*RdRoute_GetStartTerminal(d.r, &rt, &s), named(row.start), row.route, "start");
            EXPECT_EQ(s, row.startStatus) << "route " << row.route;
            expectTerminal(*RdRoute_GetEndTerminal(d.r, &rt, &s), named(row.end), row.route, "end");
            EXPECT_EQ(s, row.endStatus) << "route " << row.route;
            EXPECT_EQ(RdRoute_StartIsTerminated(d.r, &rt, &s), row.startTerminated) << "route " << row.route;
            EXPECT_EQ(s, row.terminatedStatus) << "route " << row.route;
            EXPECT_EQ(RdRoute_EndIsTerminated(d.r, &rt, &s), row.endTerminated) << "route " << row.route;
            EXPECT_EQ(s, row.terminatedStatus) << "route " << row.route;
        }
    }
}

TEST_F(RdRoute, AnEmptyJoinsGivesTheClearedSlotAndAMissingObjectKeepsItsNet) {
    const ObjectRef empty = route(3), missing = route(5);
    const ObjectRef* start = RdRoute_GetStartTerminal(d.r, &empty, &s);
    // The cleared index is ADDR_NO_INDEX and not 0, because 0 is a real position, as the path
    // figure of a route shows.
    EXPECT_EQ(*start, (ObjectRef{0, 0, 0, ADDR_NO_INDEX}));
    const ObjectRef* end = RdRoute_GetEndTerminal(d.r, &missing, &s);
    EXPECT_EQ(end->object, 0u);
    EXPECT_EQ(end->container, clk()) << "a via of no such name is looked for in the route's net";
}

// One status serves both ends, since closed geometry has neither a start nor an end.
struct RouteEndRow {
    uint16_t route;
    RdPoint start, end;
    int32_t status;
};

TEST_F(RdRoute, EndPointsOfOpenGeometryAndNoneOfClosed) {
    const RouteEndRow rows[] = {
        {0, {0, 0}, {100, 250}, 0},
        {1, {10, 20}, {50, 40}, 0},  // the open shape ends with an arc: its end point
        {2, {0, 0}, {0, 0}, PI_NOT_IN_DATASET},  // a circle
        {3, {-5, -6}, {-7, -8}, 0},
        {4, {0, 0}, {0, 0}, PI_NOT_IN_DATASET},  // a polygon
        {5, {1, 1}, {2, 2}, 0},
    };
    // The coordinates alone do not tell success from failure: route 0 really starts at (0, 0) with
    // status 0, while the circle of route 2 gives the same point with PI_NOT_IN_DATASET.
    for (const RouteEndRow& row : rows) {
        const ObjectRef rt = route(row.route);
        const RdPoint start = RdRoute_GetStartPoint(d.r, &rt, &s);
        EXPECT_EQ(s, row.status) << "route " << row.route;
        const RdPoint end = RdRoute_GetEndPoint(d.r, &rt, &s);
        EXPECT_EQ(s, row.status) << "route " << row.route;
        EXPECT_EQ(start.x, row.start.x) << "route " << row.route;
        EXPECT_EQ(start.y, row.start.y) << "route " << row.route;
        EXPECT_EQ(end.x, row.end.x) << "route " << row.route;
        EXPECT_EQ(end.y, row.end.y) << "route " << row.route;
    }
}

TEST_F(RdRoute, APathWithoutPointsHasNoEndsToGive) {
    d.open(Tessel_Replaced(PiTest_Routes(), "(PATH (PT 1 1) (PT 2 2))", "(PATH)"));
    ASSERT_EQ(d.status, 0);
    // Taken after the reopening, as a reference from the earlier design would not belong to this
    // one.
    const ObjectRef rt = route(5);
    const RdPoint end = RdRoute_GetEndPoint(d.r, &rt, &s);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(end.x, 0);
    EXPECT_EQ(end.y, 0);
}

TEST_F(RdRoute, AnOpenShapeOfOnlyItsStartEndsWhereItStarts) {
    d.open(Tessel_Replaced(PiTest_Routes(), "(OPENSHAPE (PT -5 -6) (PT -7 -8))", "(OPENSHAPE (PT -5 -6))"));
    ASSERT_EQ(d.status, 0);
    const ObjectRef rt = route(3);
    // With no segment after the start, the start itself is the last point, so this is a success,
    // unlike a path without points.
    const RdPoint end = RdRoute_GetEndPoint(d.r, &rt, &s);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(end.x, -5);
    EXPECT_EQ(end.y, -6);
}

struct RouteTaperRow {
    uint16_t route;
    RdTaperInfo start, end;
    uint16_t fixed;
};

// Each end is read for itself: route 5 has a taper at its start only. An end without one is no
// failure, so the status stays 0 and the empty row {} is expected.
TEST_F(RdRoute, TapersAndTheFixedMarker) {
    const RouteTaperRow rows[] = {
        {0, {RD_TAPER_SNOWMAN, 20, 50}, {RD_TAPER_CHEVRON, 35, 0}, 1},
        {1, {}, {}, 0},
        {5, {RD_TAPER_CHEVRON, 12, 0}, {}, 0},
    };
    for (const RouteTaperRow& row : rows) {
        const ObjectRef rt = route(row.route);
        const RdTaperInfo start = RdRoute_GetStartTaper(d.r, &rt, &s);
        EXPECT_EQ(s, 0);
        const RdTaperInfo end = RdRoute_GetEndTaper(d.r, &rt, &s);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(start.code, row.start.code) << "route " << row.route;
        EXPECT_EQ(start.distance, row.start.distance) << "route " << row.route;
        EXPECT_EQ(start.radius, row.start.radius) << "route " << row.route;
        EXPECT_EQ(end.code, row.end.code) << "route " << row.route;
        EXPECT_EQ(end.distance, row.end.distance) << "route " << row.route;
        EXPECT_EQ(end.radius, row.end.radius) << "route " << row.route;
        EXPECT_EQ(RdRoute_IsFixed(d.r, &rt, &s), row.fixed) << "route " << row.route;
    }
}

TEST_F(RdRoute, ATaperDefinitionOfAnotherFormIsRefused) {
    const ObjectRef rt = route(0);
    // Filled with other values first, so the checks below show that a refusal clears all three
    // members rather than leaving them alone.
    RdTaperInfo info{RD_TAPER_CHEVRON, 7, 7};
    s = 0;
    RdRoute_TaperOf(&info, d.child(rt.object, "PATHFIGURE"), &s);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(info.code, RD_TAPER_NONE);
    EXPECT_EQ(info.distance, 0);
    EXPECT_EQ(info.radius, 0);
}

TEST_F(RdRoute, LayerFigureAndOwner) {
    const ObjectRef r0 = route(0), r2 = route(2);
    const ObjectRef* layer = RdRoute_GetLayer(d.r, &r0, &s);
    const FdsValue top = d.child(d.r.query.state.layerStack, "LAYER", "TOP");
    EXPECT_EQ(*layer, (ObjectRef{0, d.r.query.state.layerStack, top, Tessel_Position(d.r.query.state.layerStack, top)}));
    // This call answers in the same slot that layer points to, so *layer has to be compared before
    // it. A layer name that is not found leaves status 0; a caller must test the object.
    EXPECT_EQ(RdRoute_GetLayer(d.r, &r2, &s)->object, 0u) << "no layer is named NOWHERE";
    EXPECT_EQ(s, 0);
    const ObjectRef* figure = RdRoute_GetPathFigure(d.r, &r0, &s);
    EXPECT_EQ(*figure, (ObjectRef{r0.object, r0.object, d.child(r0.object, "PATHFIGURE"), 0}));
    const ObjectRef* owner = RdRoute_GetOwner(d.r, &r0, &s);
    EXPECT_EQ(*owner, (ObjectRef{0, d.design(), clk(), Tessel_Position(d.design(), clk())}));
}

TEST_F(RdRoute, CrossoverReferencesAndPlaneIsolations) {
    const ObjectRef r0 = route(0), r1 = route(1);
    EXPECT_EQ(RdRoute_CountXoverDielRefs(d.r, &r0, &s), 2);
    EXPECT_EQ(RdRoute_CountXoverDielRefs(d.r, &r1, &s), 0);
    IterNode* xovers = RdRoute_GetXoverDielRefs(d.r, &r0, &s);
    ASSERT_NE(xovers, nullptr);
    EXPECT_EQ(xovers->reference->qualifier, 0u);
    int seen = 0;
    // The walk ends at an answer without an object. The limit of 5 keeps the test from hanging if
    // the iterator never gets there.
    for (ObjectRef* x = Iter_NextXoverDielRef(d.r, xovers, &s); x && x->object && seen < 5;
         x = Iter_NextXoverDielRef(d.r, xovers, &s)) {
        EXPECT_STREQ(FDSformGetKeywordPtr(x->object), "XOVERDIELREF");
        ++seen;
    }
    EXPECT_EQ(seen, 2);
    Iter_Free(d.r, xovers, &s);
    EXPECT_EQ(RdRoute_CountPPIsolates(d.r, &r0, &s), 1);
    EXPECT_EQ(s, 0);
    IterNode* isolates = RdRoute_GetPPIsolates(d.r, &r0, &s);
    ASSERT_NE(isolates, nullptr);
    const ObjectRef* first = Iter_NextPPIsolate(d.r, isolates, &s);
    EXPECT_EQ(first->object, d.child(r0.object, "PPISOLATE"));
    EXPECT_EQ(first->qualifier, clk()) << "the isolations carry the route's net";
    EXPECT_EQ(Iter_NextPPIsolate(d.r, isolates, &s)->object, 0u);
    Iter_Free(d.r, isolates, &s);
}

TEST_F(RdRoute, PlaneIsolationsOnlyInADesignWithRouteIsolation) {
    // Only the header's ROUTE_ISO is taken out; the PPISOLATE of route 0 stays in the text. The
    // guard thus goes by the header and not by what the route holds.
    d.open(Tessel_Replaced(PiTest_Routes(), "(DATASET ARCHIVE PAD_EVAL ROUTE_ISO)", "(DATASET ARCHIVE PAD_EVAL)"));
    ASSERT_EQ(d.status, 0);
    const ObjectRef r0 = route(0);
    EXPECT_EQ(RdRoute_GetPPIsolates(d.r, &r0, &s), nullptr);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdRoute_CountPPIsolates(d.r, &r0, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdRoute_CountXoverDielRefs(d.r, &r0, &s), 2) << "no guard on the crossovers";
}

TEST_F(RdRoute, ReferencesOfAnotherFormOrNoneFailTheirCheck) {
    const ObjectRef via = d.ref(d.child(clk(), "VIA", "V7")), none{};
    struct Row {
        const ObjectRef* ref;
        // The via is a real object of the same net, so only its form can refuse it. A cleared
        // reference and a null pointer get the same status.
        int32_t status;
    } rows[] = {{&via, PI_WRONG_TYPE}, {&none, PI_NO_OBJECT}, {nullptr, PI_NO_OBJECT}};
    for (const Row& row : rows) {
        EXPECT_EQ(RdRoute_GetLayer(d.r, row.ref, &s)->object, 0u);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(*RdRoute_GetStartTerminal(d.r, row.ref, &s), (ObjectRef{}));
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdRoute_EndIsTerminated(d.r, row.ref, &s), 0);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdRoute_GetEndPoint(d.r, row.ref, &s).x, 0);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdRoute_GetStartTaper(d.r, row.ref, &s).code, RD_TAPER_NONE);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdRoute_GetPPIsolates(d.r, row.ref, &s), nullptr);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdRoute_GetOwner(d.r, row.ref, &s)->object, 0u);
        EXPECT_EQ(s, row.status);
    }
    const ObjectRef r0 = route(0);
    int32_t closed = 0;
    Pi_Close(d.r, &closed);
    // Route 0 is fixed while its design is open; after the close the answer is 0, and the status
    // names the closed design.
    EXPECT_EQ(RdRoute_IsFixed(d.r, &r0, &s), 0);
    EXPECT_EQ(s, PI_NO_DESIGN);
}

} // namespace
