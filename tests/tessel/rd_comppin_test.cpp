// The component-pin accessors on the board fixture: terminals in the part, alternative and package
// that carry the pin, the full name, positions placed by turned, mirrored and bottom components,
// pad codes with the pin's own overriding its terminal's, the pad of the component's side on a
// layer (the finger pad on the top of a top component, on the bottom of a bottom one), pad lists,
// nets and signals under their data-set guards, pin functions, swap status, test side and exits.
#include <gtest/gtest.h>

#include <string>

#include "rd_defn_fixture.h"
#include "tessel/rd_comppin.h"

namespace {

class RdPinTest : public RdDefnTest {
protected:
    RdPinTest() = default;
    explicit RdPinTest(const std::string& text) : RdDefnTest(text) {}
    FdsValue padCode(const char* name) { return d.child(d.r.query.state.padCodeLib, "PADCODE", name); }
};

std::string WithDataSet(const char* sets) {
    return Tessel_Replaced(RdTest_BoardB(), "(DATASET ROUTE_RULES PAD_EVAL PIN_SIGNALS)", std::string("(DATASET ") + sets + ")");
}

TEST_F(RdPinTest, TerminalsCarryThePin) {
    const ObjectRef p1 = pin("U1", "P1");
    const FdsValue partDesc = d.child(named("PART", "SO8PART"), "PARTDESC"), alt = altDesc("SO8A");
    const FdsValue packDesc = d.child(named("PACKAGE", "SO8"), "PACKDESC");
    int32_t s = -1;
    EXPECT_EQ(RdPin_GetId(d.r, &p1, &s), 1);
    EXPECT_EQ(*RdPin_GetComponent(d.r, &p1, &s), comp("U1"));
    EXPECT_EQ(*RdPin_GetPartTerm(d.r, &p1, &s), (ObjectRef{p1.object, partDesc, d.child(partDesc, "PARTTERM", "P1"), 11}));
    EXPECT_EQ(*RdPin_GetPackAltTerm(d.r, &p1, &s), (ObjectRef{p1.object, alt, d.child(alt, "PACKALTTERM", "P1"), 4}));
    EXPECT_EQ(*RdPin_GetPackTerm(d.r, &p1, &s), (ObjectRef{p1.object, packDesc, d.child(packDesc, "PACKTERM", "P1"), 3}));
    EXPECT_STREQ(RdPin_GetFullName(d.r, &p1, &s), "U1-1");
    EXPECT_EQ(s, 0);
    const ObjectRef p2 = pin("U1", "P2");
    EXPECT_STREQ(RdPin_GetFullName(d.r, &p2, &s), "U1-two");
    EXPECT_EQ(s, 0);
    const ObjectRef p9 = pin("U1", "P9");  // no terminal of its name anywhere
    EXPECT_EQ(RdPin_GetPartTerm(d.r, &p9, &s)->object, 0u);
    EXPECT_EQ(RdPin_GetPackAltTerm(d.r, &p9, &s)->index, ADDR_NO_INDEX);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(*RdPin_GetPackTerm(d.r, &p9, &s), ObjectRef{});
    EXPECT_EQ(s, 2);
    EXPECT_STREQ(RdPin_GetFullName(d.r, &p9, &s), "");
    EXPECT_EQ(s, 2);
}

TEST_F(RdPinTest, CopperIsPlacedByThePinsComponent) {
    const ObjectRef p1 = pin("U1", "P1");
    int32_t s = -1;
    EXPECT_EQ(RdPin_CountCopper(d.r, &p1, &s), 1);
    ObjectRef first;
    EXPECT_EQ(walk(RdPin_GetCopper(d.r, &p1, &s), 1020, &first), 1);
    EXPECT_EQ(first, (ObjectRef{p1.container, p1.object, d.child(p1.object, "COMPCOPPER"), 5}));
    EXPECT_EQ(s, 0);
}

struct PinPosRow {
    const char *comp, *pin;
    RdPoint want;
    int32_t status;
};

TEST_F(RdPinTest, PositionsAreTheTerminalsPlacedByTheComponent) {
    const PinPosRow rows[] = {
        {"U1", "P1", {1000, 100}, 0},   // (100, 0) turned 90 at (1000, 0)
        {"U1", "P2", {900, 0}, 0},      // (0, 100)
        {"U2", "P1", {5100, 2000}, 0},  // turned 180, then x negated: (100, 0) at (5000, 2000)
        {"U3", "P1", {-3900, 3000}, 0}, {"U3", "P2", {-4000, 3100}, 0},
        {"R1", "P1", {-30, 60}, 0},     // unplaced: still at its POSITION, not the default
        {"U1", "P9", {0, 0}, 2},        // no terminal of its name
        {"X1", "P1", {0, 0}, 2},        // an alternative without PACKALTDESC
    };
    for (const PinPosRow& row : rows) {
        SCOPED_TRACE(std::string(row.comp) + "/" + row.pin);
        const ObjectRef p = pin(row.comp, row.pin);
        int32_t s = -1;
        RdTest_ExpectPoint(RdPin_GetPosition(d.r, &p, &s), row.want.x, row.want.y);
        EXPECT_EQ(s, row.status);
    }
}

struct PadRow {
    const char *comp, *pin, *padCode;  // null: none
    const char *layer, *shape;         // the pad's shape on the layer; null: none
    int32_t status;
};

TEST_F(RdPinTest, PadCodesAndThePadOfTheComponentsSide) {
    const PadRow rows[] = {
        {"U1", "P1", "PC_SO", "TOP", "FINGER", 0},  {"U1", "P1", "PC_SO", "BOTTOM", "ROUND", 0},
        {"U3", "P1", "PC_SO", "TOP", "ROUND", 0},   // a bottom component takes the bottom stack
        {"U3", "P1", "PC_SO", "BOTTOM", "FINGER", 0},
        {"U1", "P2", "PC_OWN", "TOP", "ROUND", 0},  // its own pad code overrides the terminal's
        {"U1", "P2", "PC_OWN", "BOTTOM", nullptr, 0},  // no pad on that layer
        {"U3", "P2", "PC_OWN", "TOP", nullptr, 0},     // no pad stack for the bottom side
        {"U1", "P9", nullptr, "TOP", nullptr, 2},      // neither its own pad code nor a terminal
    };
    for (const PadRow& row : rows) {
        SCOPED_TRACE(std::string(row.comp) + "/" + row.pin + " " + row.layer);
        const ObjectRef p = pin(row.comp, row.pin), l = layer(row.layer);
        int32_t s = -1;
        const ObjectRef code = *RdPin_GetPadCode(d.r, &p, &s);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(code.object, row.padCode ? padCode(row.padCode) : 0u);
        if (row.padCode) {
            EXPECT_EQ(code.qualifier, p.object);
        }
        const ObjectRef pad = *RdPin_GetPadOnLayer(d.r, &p, &l, &s);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(pad.object != 0, row.shape != nullptr);
        if (!row.shape || !pad.object) continue;
        EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(pad.object, 0)), row.shape);
        EXPECT_EQ(pad.qualifier, p.object);
        EXPECT_EQ(pad.container, FDSformGetOwner(pad.object));
    }
    const ObjectRef p2 = pin("U1", "P2"), p1 = pin("U1", "P1");
    int32_t s = -1;
    EXPECT_EQ(RdPin_HasPadCode(d.r, &p2, &s), 1);
    EXPECT_EQ(RdPin_HasPadCode(d.r, &p1, &s), 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(*RdPin_GetPadOnLayer(d.r, &p1, &p2, &s), ObjectRef{});  // the layer fails its check
    EXPECT_EQ(s, 9);
    // The unchecked lookup on a value carries no placing object and sets a status only when it fails.
    s = 0;
    const FdsValue lib = d.r.query.state.padCodeLib;
    EXPECT_EQ(RdPin_FindPadCode(d.r, p1, &s), (ObjectRef{0, lib, padCode("PC_SO"), 0}));
    EXPECT_EQ(RdPin_FindPadCode(d.r, p2, &s), (ObjectRef{0, lib, padCode("PC_OWN"), 1}));
    EXPECT_EQ(s, 0);
}

TEST_F(RdPinTest, PadListsNetsAndSignals) {
    const ObjectRef p1 = pin("U1", "P1"), p2 = pin("U1", "P2");
    int32_t s = -1;
    EXPECT_EQ(RdPin_HasPadList(d.r, &p2, &s), 1);
    EXPECT_EQ(RdPin_HasPadList(d.r, &p1, &s), 0);
    ObjectRef list = ref("PADLIST", "PL1", d.child(p2.object, "PADLISTREF"));
    EXPECT_EQ(*RdPin_GetPadList(d.r, &p2, &s), list);
    EXPECT_EQ(RdPin_GetPadList(d.r, &p1, &s)->object, 0u);
    EXPECT_EQ(*RdPin_GetNet(d.r, &p1, &s), ref("NET", "GND"));
    EXPECT_EQ(RdPin_GetNet(d.r, &p2, &s)->object, 0u);
    EXPECT_EQ(*RdPin_GetSignal(d.r, &p1, &s), d.ref(d.child(d.r.query.state.signalList, "SIGNAL", "GND")));
    EXPECT_EQ(*RdPin_GetSignal(d.r, &p2, &s), ObjectRef{});
    EXPECT_EQ(s, 0);
}

TEST(RdPinDataSets, PadListsAndSignalsNeedTheirDataSets) {
    PiDesign other(WithDataSet("ROUTE_RULES"));
    const FdsValue u1 = other.child(other.design(), "COMPONENT", "U1");
    const ObjectRef p1 = other.ref(other.child(u1, "COMPPIN", "P1")), p2 = other.ref(other.child(u1, "COMPPIN", "P2"));
    int32_t s = -1;
    EXPECT_EQ(RdPin_HasPadList(other.r, &p2, &s), 0);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(*RdPin_GetPadList(other.r, &p2, &s), ObjectRef{});
    EXPECT_EQ(s, 2);
    EXPECT_EQ(*RdPin_GetSignal(other.r, &p1, &s), ObjectRef{});
    EXPECT_EQ(s, 2);
    PiDesign noRoutes(WithDataSet("PAD_EVAL"));
    const ObjectRef q1 = noRoutes.ref(noRoutes.child(noRoutes.child(noRoutes.design(), "COMPONENT", "U1"), "COMPPIN", "P1"));
    EXPECT_EQ(RdPin_ExitsNorth(noRoutes.r, &q1, &s), 0);
    EXPECT_EQ(s, 2);
}

struct PinDataRow {
    const char *comp, *pin;
    int32_t function, functionStatus, swap;
    uint16_t hasTestSide;
    int32_t testSide, testSideStatus;
    uint16_t east, north, south, west;
    int32_t exitStatus;
};

TEST_F(RdPinTest, PinFunctionSwapTestSideAndExits) {
    const PinDataRow rows[] = {
        {"U1", "P1", 18009, 0, 19003, 1, 64002, 0, 0, 1, 0, 1, 0},
        {"U1", "P2", 18023, 0, 19004, 0, 64000, 2, 0, 0, 0, 0, 0},  // no PINTYPE, PINSWAP, TESTSIDE, EXITDIRN
        {"U1", "P9", 18000, 2, 19004, 0, 64000, 2, 0, 0, 0, 0, 2},  // no terminals
        {"X1", "P1", 18000, 2, 19004, 0, 64000, 2, 0, 0, 0, 0, 2},  // no part of its name
    };
    for (const PinDataRow& row : rows) {
        SCOPED_TRACE(std::string(row.comp) + "/" + row.pin);
        const ObjectRef p = pin(row.comp, row.pin);
        int32_t s = -1;
        EXPECT_EQ(RdPin_GetPinFunction(d.r, &p, &s), row.function);
        EXPECT_EQ(s, row.functionStatus);
        EXPECT_EQ(RdPin_GetSwapStatus(d.r, &p, &s), row.swap);
        EXPECT_EQ(RdPin_HasTestSide(d.r, &p, &s), row.hasTestSide);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(RdPin_GetTestSide(d.r, &p, &s), row.testSide);
        EXPECT_EQ(s, row.testSideStatus);
        uint16_t (*const exits[])(PiReader&, const ObjectRef*, int32_t*) = {RdPin_ExitsEast, RdPin_ExitsNorth,
                                                                             RdPin_ExitsSouth, RdPin_ExitsWest};
        const uint16_t want[] = {row.east, row.north, row.south, row.west};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(exits[i](d.r, &p, &s), want[i]) << i;
            EXPECT_EQ(s, row.exitStatus) << i;
        }
    }
}

TEST_F(RdPinTest, FailedChecksAnswerTheirStatusOrTwoFromTheTerminal) {
    const ObjectRef refs[] = {wrongType(), noObject(), comp("U1")};
    const int32_t wants[] = {9, 10, 9};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int32_t s = -1;
        EXPECT_EQ(RdPin_GetId(d.r, &refs[i], &s), 0);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPin_GetSwapStatus(d.r, &refs[i], &s), 19000);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPin_GetTestSide(d.r, &refs[i], &s), 64000);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(*RdPin_GetPadCode(d.r, &refs[i], &s), ObjectRef{});
        EXPECT_EQ(s, wants[i]);
        EXPECT_STREQ(RdPin_GetFullName(d.r, &refs[i], &s), "");
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPin_GetCopper(d.r, &refs[i], &s), nullptr);
        EXPECT_EQ(s, wants[i]);
        RdTest_ExpectPoint(RdPin_GetPosition(d.r, &refs[i], &s), 0, 0);
        EXPECT_EQ(s, 2);
        EXPECT_EQ(RdPin_GetPinFunction(d.r, &refs[i], &s), 18000);
        EXPECT_EQ(s, 2);
        EXPECT_EQ(RdPin_ExitsWest(d.r, &refs[i], &s), 0);
        EXPECT_EQ(s, 2);
    }
}

} // namespace
