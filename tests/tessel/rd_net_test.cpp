// The net accessors over a net that holds an object of every kind: the counts and iterators of its
// lists, its pin references and their pins, its signal's settings and the owners of what it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pi_design.h"
#include "tessel/rd_net.h"
#include "tessel/rd_query.h"

namespace {


// Tests the net accessors on the routes design, mainly on net CLK, which holds members of every
// list, while GND holds few and LOST names a signal that does not exist. The lists share one shape
// of count, get and next function, so a table drives them through walk, which steps an iterator to
// its end and frees it. Other tests follow references outwards, from a net to its signal, from a
// pin reference to its component pin, and from a via or pin reference back to the net. Throughout,
// a name that finds nothing gives object 0 with status 0, while a bad reference sets a status.
class RdNet : public ::testing::Test {
protected:
    RdNet() : d(PiTest_Routes()) {}
    ObjectRef net(const char* name) { return d.ref(d.child(d.design(), "NET", name)); }
    ObjectRef signal(const char* name) { return d.ref(d.child(d.r.query.state.signalList, "SIGNAL", name)); }
    // Gives the bare form and not a reference, so that tests can compare it with the object field
    // of an answer. The component must be given because pin names repeat: U1 and R1 both have a
    // P1.
    FdsValue pin(const char* component, const char* name) {
        return d.child(d.child(d.design(), "COMPONENT", component), "COMPPIN", name);
    }
    // The keywords of what an iterator yields, with the status of each step.
    std::vector<std::string> walk(IterNode* it, ObjectRef* (*next)(PiReader&, IterNode*, int32_t*)) {
        std::vector<std::string> seen;
        // The end of a list is a reference with object 0. The limit of 20 lies well above the
        // longest list expected here, six routes, and stops a walk that would never end.
        for (ObjectRef* ref = next(d.r, it, &s); ref && ref->object && seen.size() < 20; ref = next(d.r, it, &s)) {
            EXPECT_EQ(s, 0);
            // Most lists yield forms, named by their keyword, but the avoid layers yield plain
            // strings, which are taken as they are.
            seen.push_back(FdsKindOf(ref->object) == FDS_FORM ? FDSformGetKeywordPtr(ref->object)
                                                               : FDSstringGetPtrValue(ref->object));
        }
        // The walk takes over the iterator and frees it, so a caller must not use it afterwards.
        Iter_Free(d.r, it, &s);
        return seen;
    }
    PiDesign d;
    int32_t s = -1;
};

// Its broken references (a missing signal, component, via, layer) are on purpose: only the
// structure must hold.
TEST_F(RdNet, TheFixtureOpensAndHasTheSchemasStructure) {
    ASSERT_EQ(d.status, 0);
    Pi_CheckDesign(d.r, 1, 0, &s);
    EXPECT_EQ(s, 0);
    // Reported after the check, so the list covers what opening and checking the design both had
    // to say.
    for (const TesselMessage& m : Tessel_Messages()) ADD_FAILURE() << m.id << " " << m.line << " " << m.first << " " << m.argument;
}

using NetCount = uint16_t (*)(PiReader&, const ObjectRef*, int32_t*);
using NetGet = IterNode* (*)(PiReader&, const ObjectRef*, int32_t*);
using NetNext = ObjectRef* (*)(PiReader&, IterNode*, int32_t*);

// One list of a net: the keyword of its members, the three functions that serve it, and how many
// members CLK and GND have.
struct NetListRow {
    const char* member;
    NetCount count;
    NetGet get;
    NetNext next;
    uint16_t inClk, inGnd;
};

// CLK has at least one member in each list, so no accessor passes merely by finding nothing. GND
// has just a test point and two pin references and so covers the empty case for the others.
const NetListRow kNetLists[] = {
    {"JUNCPT", RdNet_CountJuncPts, RdNet_GetJuncPts, Iter_NextJuncPt, 1, 0},
    {"VIA", RdNet_CountVias, RdNet_GetVias, Iter_NextVia, 2, 0},
    {"BONDPAD", RdNet_CountBondPadForms, RdNet_GetBondPadForms, Pi_NextBondPad, 1, 0},
    {"TESTPT", RdNet_CountTestPts, RdNet_GetTestPts, Iter_NextTestPt, 1, 1},
    {"ROUTEOUT", RdNet_CountRouteOuts, RdNet_GetRouteOuts, Iter_NextRouteOut, 1, 0},
    {"ROUTE", RdNet_CountRoutes, RdNet_GetRoutes, Iter_NextRoute, 6, 0},
    {"WIREBOND", RdNet_CountWireBonds, RdNet_GetWireBonds, Iter_NextWireBond, 1, 0},
    {"CONNECTION", RdNet_CountConnections, RdNet_GetConnections, Iter_NextConnection, 1, 0},
    {"PADTAPER", RdNet_CountPadTapers, RdNet_GetPadTapers, Iter_NextPadTaper, 1, 0},
    {"COMPPINREF", RdNet_CountPinRefs, RdNet_GetPinRefs, Iter_NextCompPinRef, 4, 2},
};

TEST_F(RdNet, EachListCountsAndWalksOnlyItsOwnMembers) {
    for (const NetListRow& row : kNetLists) {
        for (const char* name : {"CLK", "GND"}) {
            const ObjectRef n = net(name);
            // The first letter is enough to pick the column, as the loop knows only CLK and GND.
            const uint16_t expected = name[0] == 'C' ? row.inClk : row.inGnd;
            EXPECT_EQ(row.count(d.r, &n, &s), expected) << row.member << " of " << name;
            EXPECT_EQ(s, 0) << row.member;
            IterNode* it = row.get(d.r, &n, &s);
            // An empty list still gives an iterator, which then yields nothing. The avoid layers
            // further down differ: without them the answer is null.
            ASSERT_NE(it, nullptr) << row.member;
            EXPECT_EQ(it->reference->qualifier, 0u) << row.member;
            const std::vector<std::string> seen = walk(it, row.next);
            // The expected value is the keyword repeated, such as "ROUTE" six times for CLK, so
            // one comparison checks the number of steps and also that no member of another kind
            // slipped in.
            EXPECT_EQ(seen, std::vector<std::string>(expected, row.member)) << row.member << " of " << name;
        }
    }
}

// Vias stand directly in the net, while pin references stand in its NETJOINS form, so the
// container that the iterator records differs between the two.
TEST_F(RdNet, IteratorsWalkTheNetOrItsJoinsAsTheirOwner) {
    const ObjectRef clk = net("CLK");
    IterNode* vias = RdNet_GetVias(d.r, &clk, &s);
    EXPECT_EQ(vias->reference->container, clk.object);
    // The comma operator runs the two calls in order and keeps the second result, which skips V7
    // to reach V8.
    const ObjectRef* v8 = (Iter_NextVia(d.r, vias, &s), Iter_NextVia(d.r, vias, &s));
    EXPECT_EQ(v8->object, d.child(clk.object, "VIA", "V8"));
    // The index is the via's position within the whole net form, and not its number among the
    // vias.
    EXPECT_EQ(v8->index, Tessel_Position(clk.object, v8->object));
    Iter_Free(d.r, vias, &s);
    IterNode* pins = RdNet_GetPinRefs(d.r, &clk, &s);
    EXPECT_EQ(pins->reference->container, d.child(clk.object, "NETJOINS"));
    Iter_Free(d.r, pins, &s);
}

// P1 appears twice, once in U1 and once in R1, so looking up the pin name without its COMPREF
// would give a wrong answer for the fourth row. The container must be the component found, and the
// index the pin's place in it.
TEST_F(RdNet, FourPinReferencesTurnIntoTheirComponentPins) {
    const ObjectRef clk = net("CLK");
    const struct {
        const char* component;
        const char* pin;
    } expected[] = {{"U1", "P1"}, {"U1", "P2"}, {"U1", "P3"}, {"R1", "P1"}};
    IterNode* it = RdNet_GetPinRefs(d.r, &clk, &s);
    for (const auto& e : expected) {
        // The reference is copied out of the iterator's answer, so it does not depend on what
        // later calls do with the place it was returned in.
        const ObjectRef pinRef = *Iter_NextCompPinRef(d.r, it, &s);
        const ObjectRef* got = RdPinRef_GetPin(d.r, &pinRef, &s);
        EXPECT_EQ(s, 0) << e.component << e.pin;
        const FdsValue component = d.child(d.design(), "COMPONENT", e.component);
        EXPECT_EQ(got->object, pin(e.component, e.pin)) << e.component << e.pin;
        EXPECT_EQ(got->container, component) << e.component << e.pin;
        EXPECT_EQ(got->index, Tessel_Position(component, got->object)) << e.component << e.pin;
    }
    // The fifth step finds the list exhausted and still returns a pointer that can be read, with
    // object 0.
    EXPECT_EQ(Iter_NextCompPinRef(d.r, it, &s)->object, 0u);
    Iter_Free(d.r, it, &s);
}

// The order first, first, second, first matters: the repeat must give the same pin, and going back
// after the second must not return P2. A lookup that kept its last answer without comparing the
// question would fail on the last line.
TEST_F(RdNet, AskingAgainForAnEarlierPinReferenceGivesItsOwnPinNotTheLastOne) {
    const FdsValue joins = d.child(net("CLK").object, "NETJOINS");
    const ObjectRef first = d.ref(FDSformGetEntity(joins, 0)), second = d.ref(FDSformGetEntity(joins, 1));
    const FdsValue p1 = pin("U1", "P1"), p2 = pin("U1", "P2");
    EXPECT_EQ(RdPinRef_GetPin(d.r, &first, &s)->object, p1);
    EXPECT_EQ(RdPinRef_GetPin(d.r, &first, &s)->object, p1);
    EXPECT_EQ(RdPinRef_GetPin(d.r, &second, &s)->object, p2);
    EXPECT_EQ(RdPinRef_GetPin(d.r, &first, &s)->object, p1);
}

// The third reference finds U1 but no pin P9, the fourth finds no component R9. Both kinds of miss
// give the same answer.
TEST_F(RdNet, APinReferenceToAMissingComponentOrPinGivesObjectZeroWithoutStatus) {
    std::string text = Tessel_Replaced(PiTest_Routes(), "(COMPPINREF P3 (COMPREF U1)) (COMPPINREF P1 (COMPREF R1))",
                                       "(COMPPINREF P9 (COMPREF U1)) (COMPPINREF P1 (COMPREF R9))");
    d.open(text);
    ASSERT_EQ(d.status, 0);
    const FdsValue joins = d.child(net("CLK").object, "NETJOINS");
    // Positions in NETJOINS count from 0, so 2 and 3 are the two references replaced above.
    for (uint16_t at : {2, 3}) {
        const ObjectRef pinRef = d.ref(FDSformGetEntity(joins, at));
        EXPECT_EQ(RdPinRef_GetPin(d.r, &pinRef, &s)->object, 0u) << at;
        EXPECT_EQ(s, 0) << at;
    }
}

// The names must come in the order they are stored. GND has no such list and gets a null iterator
// with status 0, so callers check the pointer before they walk.
TEST_F(RdNet, AvoidLayersCountAndWalkTheLayerNamesAndAreNoFaultWhenAbsent) {
    const ObjectRef clk = net("CLK"), gnd = net("GND");
    EXPECT_EQ(RdNet_CountAvoidLayers(d.r, &clk, &s), 2);
    EXPECT_EQ(walk(RdNet_GetAvoidLayers(d.r, &clk, &s), Iter_NextLayerName), (std::vector<std::string>{"INNER", "BOTTOM"}));
    EXPECT_EQ(RdNet_CountAvoidLayers(d.r, &gnd, &s), 0);
    EXPECT_EQ(s, 0);
    // Reset so that the 0 checked below must come from GetAvoidLayers and not from the count
    // before it.
    s = -1;
    EXPECT_EQ(RdNet_GetAvoidLayers(d.r, &gnd, &s), nullptr);
    EXPECT_EQ(s, 0);
}

TEST_F(RdNet, TheSignalOfANetIsTheSignalItsReferenceNames) {
    const ObjectRef clk = net("CLK"), lost = net("LOST");
    const ObjectRef* got = RdNet_GetSignal(d.r, &clk, &s);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(got->object, signal("CLK").object);
    EXPECT_EQ(got->container, d.r.query.state.signalList);
    EXPECT_EQ(got->index, signal("CLK").index);
    // LOST names a signal that is not in the list. Here that is object 0 without a fault, although
    // the settings of the same net answer PI_NO_OBJECT in the next test.
    EXPECT_EQ(RdNet_GetSignal(d.r, &lost, &s)->object, 0u);
    EXPECT_EQ(s, 0);
}

// A setting asked of a net goes through the signal it names, so net and signal must agree. QUIET
// names SPARE, which shows that the signal reference is followed and not the net's own name. SPARE
// answers 0 with status 0 throughout, so just the status tells a setting of 0 from the missing
// signal of LOST.
TEST_F(RdNet, SignalSettingsOfASignalAndOfTheNetThatNamesIt) {
    struct Row {
        const char* net;
        const char* signal;
        uint16_t power, predefined;
        int32_t guard, miter, netStatus;
    } rows[] = {
        {"CLK", "CLK", 0, 0, 250, 40, 0},
        {"GND", "GND", 1, 1, 0, 0, 0},
        {"QUIET", "SPARE", 0, 0, 0, 0, 0},
        {"LOST", nullptr, 0, 0, 0, 0, PI_NO_OBJECT},
    };
    for (const Row& row : rows) {
        const ObjectRef n = net(row.net);
        EXPECT_EQ(RdNet_IsPowerSignal(d.r, &n, &s), row.power) << row.net;
        EXPECT_EQ(s, row.netStatus) << row.net;
        EXPECT_EQ(RdNet_IsPredefined(d.r, &n, &s), row.predefined) << row.net;
        EXPECT_EQ(s, row.netStatus) << row.net;
        EXPECT_EQ(RdNet_GetGuardSpace(d.r, &n, &s), row.guard) << row.net;
        EXPECT_EQ(s, row.netStatus) << row.net;
        EXPECT_EQ(RdNet_GetSpurMiter(d.r, &n, &s), row.miter) << row.net;
        EXPECT_EQ(s, row.netStatus) << row.net;
        // LOST has no signal to ask directly, so its row ends after the net's half.
        if (!row.signal) continue;
        const ObjectRef sig = signal(row.signal);
        EXPECT_EQ(RdSignal_IsPower(d.r, &sig, &s), row.power) << row.signal;
        EXPECT_EQ(RdSignal_IsPredefined(d.r, &sig, &s), row.predefined) << row.signal;
        EXPECT_EQ(RdSignal_GetGuardSpace(d.r, &sig, &s), row.guard) << row.signal;
        EXPECT_EQ(RdSignal_GetSpurMiter(d.r, &sig, &s), row.miter) << row.signal;
        EXPECT_EQ(s, 0) << row.signal;
    }
}

// The via is a direct child of the net, one pin reference is in NETJOINS and the other in the
// JOINS of a route. The owner is the net in all three cases, so the forms in between must be
// passed over.
TEST_F(RdNet, OwnersOfViasAndPinReferencesAreTheirNetAtItsPlaceInTheDesign) {
    const ObjectRef clk = net("CLK");
    const FdsValue route = d.child(clk.object, "ROUTE");
    const ObjectRef via = d.ref(d.child(clk.object, "VIA", "V7"));
    const ObjectRef netPin = d.ref(FDSformGetEntity(d.child(clk.object, "NETJOINS"), 0));
    const ObjectRef routePin = d.ref(FDSformGetEntity(d.child(route, "JOINS"), 0));
    const ObjectRef* owners[] = {RdVia_GetOwner(d.r, &via, &s), RdPinRef_GetOwner(d.r, &netPin, &s)};
    for (const ObjectRef* owner : owners) {
        EXPECT_EQ(owner->object, clk.object);
        EXPECT_EQ(owner->container, d.design());
        EXPECT_EQ(owner->index, clk.index);
    }
    EXPECT_EQ(RdPinRef_GetOwner(d.r, &routePin, &s)->object, clk.object);
    EXPECT_EQ(s, 0);
}

// The three bad references are a form of another keyword, an empty reference and a null pointer,
// and the last two share PI_NO_OBJECT. Accessors that return an iterator give null on failure,
// while those that return a reference give one that can be read, with object 0.
TEST_F(RdNet, ReferencesOfAnotherFormOrNoneFailTheirCheck) {
    const ObjectRef route = d.ref(d.child(net("CLK").object, "ROUTE"));
    const ObjectRef clk = net("CLK"), none{};
    struct Row {
        const ObjectRef* ref;
        int32_t status;
    } rows[] = {{&route, PI_WRONG_TYPE}, {&none, PI_NO_OBJECT}, {nullptr, PI_NO_OBJECT}};
    for (const Row& row : rows) {
        EXPECT_EQ(RdNet_GetVias(d.r, row.ref, &s), nullptr);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdNet_CountRoutes(d.r, row.ref, &s), 0);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdNet_GetPinRefs(d.r, row.ref, &s), nullptr);
        EXPECT_EQ(s, row.status);
        // A failed reference has ADDR_NO_INDEX, since 0 would be a real position, that of the
        // first member.
        EXPECT_EQ(RdNet_GetSignal(d.r, row.ref, &s)->index, ADDR_NO_INDEX);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdSignal_GetGuardSpace(d.r, row.ref, &s), 0);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdPinRef_GetPin(d.r, row.ref, &s)->object, 0u);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdVia_GetOwner(d.r, row.ref, &s)->object, 0u);
        EXPECT_EQ(s, row.status);
    }
    EXPECT_EQ(RdPinRef_GetPin(d.r, &clk, &s)->object, 0u) << "a net is no pin reference";
    EXPECT_EQ(s, PI_WRONG_TYPE);
    int32_t closed = 0;
    // The net reference was good until the close, so PI_NO_DESIGN can come from nothing but the
    // closed design.
    Pi_Close(d.r, &closed);
    EXPECT_EQ(RdNet_CountVias(d.r, &clk, &s), 0);
    EXPECT_EQ(s, PI_NO_DESIGN);
}

} // namespace
