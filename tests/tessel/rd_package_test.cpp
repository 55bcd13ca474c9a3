// The package and package-alternative terminal accessors on the board fixture: descriptions,
// counts, mount types, cut symbol names, wire bond, terminal IDs, positions, pad codes and the
// placing object they carry, exit directions under the ROUTE_RULES guard, bond-pad offsets.
#include <gtest/gtest.h>

#include <string>

#include "rd_defn_fixture.h"
#include "tessel/rd_package.h"

namespace {

// Tests the package accessors and those of a package alternative's terminals on the shared board
// from RdDefnTest, whose helpers find forms by name and build references that may carry a placing
// object. Package answers come from the PACKDESC, and a package without one gives failed values
// with status 2. The terminal tests check stored values and then which placing object the answers
// carry on. A derived fixture opens the same board with a smaller data set, and the last test runs
// bad references and a closed design through the checks.
class RdPackage : public RdDefnTest {
protected:
    RdPackage() = default;
    // Lets a derived fixture open a changed board text while it keeps the same helpers.
    explicit RdPackage(const std::string& text) : RdDefnTest(text) {}
};

TEST_F(RdPackage, TheBoardOpensWithoutMessages) {
    // Messages go out before the assertion ends the test, so a board that fails to open also shows
    // the reason.
    for (const TesselMessage& m : Tessel_Messages()) ADD_FAILURE() << m.id << " " << m.line << " " << m.first << " " << m.argument;
    ASSERT_EQ(d.status, 0);
}

// Its links to missing definitions are deliberate, so only the structure is checked.
TEST_F(RdPackage, TheBoardPassesTheStructureCheck) {
    int32_t s = -1;
    Pi_CheckDesign(d.r, 1, 0, &s);
    for (const TesselMessage& m : Tessel_Messages()) ADD_FAILURE() << m.id << " " << m.line << " " << m.first << " " << m.argument;
    EXPECT_EQ(s, 0);
}

// The two status columns differ because a wire bond value can be missing from a description that
// is itself present, as in SMD0805.
struct PackRow {
    const char* package;
    uint16_t hasDesc, forSubcircuit, terms;
    int32_t mount;
    const char* symbol;
    uint16_t wireBonded;
    int32_t bond, descStatus, bondStatus;
};

// Having a description and being for a subcircuit are questions that BARE can answer too, so their
// status is 0 in all rows. The remaining answers need the PACKDESC and take descStatus. Mount type
// 15000 with status 2 therefore means no description.
TEST_F(RdPackage, PackagesAnswerFromTheirDescription) {
    const PackRow rows[] = {
        {"SO8", 1, 0, 2, 15001, "SOIC8-SYMBOL-N", 1, 12, 0, 0},  // a 20-character symbol name cut to 14
        {"SMD0805", 1, 1, 1, 15002, "chip", 0, 0, 0, 2},        // no WIREBONDED: the value is status 2
        {"BARE", 0, 0, 0, 15000, "", 0, 0, 2, 2},               // no PACKDESC
    };
    for (const PackRow& row : rows) {
        SCOPED_TRACE(row.package);
        const ObjectRef p = ref("PACKAGE", row.package);
        int32_t s = -1;
        EXPECT_EQ(RdPack_HasDesc(d.r, &p, &s), row.hasDesc);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(RdPack_IsForSubcircuit(d.r, &p, &s), row.forSubcircuit);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(RdPack_CountTerms(d.r, &p, &s), row.terms);
        EXPECT_EQ(s, row.descStatus);
        EXPECT_EQ(RdPack_GetMountType(d.r, &p, &s), row.mount);
        EXPECT_EQ(s, row.descStatus);
        EXPECT_STREQ(RdPack_GetSymbolName(d.r, &p, &s), row.symbol);
        EXPECT_EQ(s, row.descStatus);
        EXPECT_EQ(RdPack_IsWireBonded(d.r, &p, &s), row.wireBonded);
        EXPECT_EQ(s, row.descStatus);
        EXPECT_EQ(RdPack_GetWireBondValue(d.r, &p, &s), row.bond);
        EXPECT_EQ(s, row.bondStatus);
    }
}

// The package is reached from component U1, and the terminals must keep U1 as their qualifier, so
// that a later call can still tell which component is meant.
TEST_F(RdPackage, TheTerminalIteratorKeepsThePlacingObject) {
    const FdsValue placing = named("COMPONENT", "U1");
    const ObjectRef p = ref("PACKAGE", "SO8", placing);
    int32_t s = -1;
    ObjectRef first;
    EXPECT_EQ(walk(RdPack_GetTerms(d.r, &p, &s), 1074, &first), 2);
    EXPECT_EQ(s, 0);
    const FdsValue desc = d.child(named("PACKAGE", "SO8"), "PACKDESC");
    // The fields are qualifier, container, object and index. The index is 3 although P1 is the
    // first terminal, because it counts all entries of the description and not just the PACKTERMs.
    EXPECT_EQ(first, (ObjectRef{placing, desc, d.child(desc, "PACKTERM", "P1"), 3}));
    const ObjectRef bare = ref("PACKAGE", "BARE");
    // No description means no iterator at all: the answer is null with status 2, which callers
    // must check before walking.
    EXPECT_EQ(RdPack_GetTerms(d.r, &bare, &s), nullptr);
    EXPECT_EQ(s, 2);
}

// On the unchanged board SMD0805 has mount type 15002. SMD_THRU contains THRU, so a comparison of
// just a part of the word would still find a match. The answer must be 15000 with status 0, as the
// description is present and just its lead form is unknown.
TEST_F(RdPackage, ALeadFormOfAnotherIdentifierHasNoMountType) {
    PiDesign other(Tessel_Replaced(RdTest_BoardB(), "(LEADFORM THRU)", "(LEADFORM SMD_THRU)"));
    // The identifier may already be refused when the design is opened. There is then nothing to
    // ask, so the test is skipped and does not fail.
    if (other.status != 0) GTEST_SKIP() << "the lead form's domain refuses the identifier";
    const ObjectRef p = other.ref(other.child(other.design(), "PACKAGE", "SMD0805"));
    int32_t s = -1;
    EXPECT_EQ(RdPack_GetMountType(other.r, &p, &s), 15000);
    EXPECT_EQ(s, 0);
}

// Expected answers for one terminal, with the exits in the order of the function array in the test
// below.
struct PackTermRow {
    const char* term;
    int32_t id;
    RdPoint position, label;
    const char* padCode;  // null: none
    uint16_t east, north, south, west, bondRule;
    int32_t bondX, bondY;
};

// The terminals are reached through U1, which has a place and a rotation on the board, yet P1 must
// answer (100, 0) as stored. Moving a position to the board is left to the caller. P3 lacks
// position, pad code and exits, and none of that is a fault: the answers are zeros with status 0.
TEST_F(RdPackage, TerminalsAnswerTheirStoredValues) {
    const PackTermRow rows[] = {
        {"P1", 1, {100, 0}, {110, 5}, "PC_SO", 0, 1, 0, 1, 1, 7, -8},
        {"P2", 2, {0, 100}, {0, 0}, "PC_SO", 0, 0, 0, 0, 0, 0, 0},
        {"P3", 3, {0, 0}, {0, 0}, nullptr, 0, 0, 0, 0, 0, 0, 0},  // no POSITION: the footprint's origin
    };
    for (const PackTermRow& row : rows) {
        SCOPED_TRACE(row.term);
        const ObjectRef t = altTerm("SO8A", row.term, named("COMPONENT", "U1"));
        int32_t s = -1;
        EXPECT_EQ(RdPackAltTerm_GetId(d.r, &t, &s), row.id);
        RdTest_ExpectPoint(RdPackAltTerm_GetPosition(d.r, &t, &s), row.position.x, row.position.y);  // never placed
        RdTest_ExpectPoint(RdPackAltTerm_GetLabelPosition(d.r, &t, &s), row.label.x, row.label.y);
        const ObjectRef* code = RdPackAltTerm_GetPadCode(d.r, &t, &s);
        EXPECT_EQ(code->object, row.padCode ? d.child(d.r.query.state.padCodeLib, "PADCODE", row.padCode) : 0u);
        // The order east, north, south, west must match the want array below, since the two are
        // compared by position. For P1 that gives 0, 1, 0, 1.
        uint16_t (*const exits[])(PiReader&, const ObjectRef*, int32_t*) = {
            RdPackAltTerm_ExitsEast, RdPackAltTerm_ExitsNorth, RdPackAltTerm_ExitsSouth, RdPackAltTerm_ExitsWest};
        const uint16_t want[] = {row.east, row.north, row.south, row.west};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(exits[i](d.r, &t, &s), want[i]) << i;
        EXPECT_EQ(RdPackAltTerm_HasBondPadRule(d.r, &t, &s), row.bondRule);
        EXPECT_EQ(RdPackAltTerm_GetBondPadOffsetX(d.r, &t, &s), row.bondX);
        EXPECT_EQ(RdPackAltTerm_GetBondPadOffsetY(d.r, &t, &s), row.bondY);
        EXPECT_EQ(s, 0);
    }
}

// A placing object is passed on when it is a component pin. With a component or with nothing, the
// terminal itself takes its place, so whoever gets the pad code can still find out which terminal
// led to it.
TEST_F(RdPackage, ATerminalReachedFromAPinCarriesThePinElseItself) {
    const FdsValue pinForm = pin("U1", "P1").object, lib = d.r.query.state.padCodeLib;
    const FdsValue soDesc = d.child(named("PACKAGE", "SO8"), "PACKDESC");
    int32_t s = -1;
    for (const uint32_t placing : {pinForm, named("COMPONENT", "U1"), 0u}) {
        const ObjectRef t = altTerm("SO8A", "P1", placing);
        // Of the three placings tried, the pin form is the one kept; U1 and 0 both end with the
        // terminal's own form as qualifier.
        const uint32_t want = placing == pinForm ? pinForm : t.object;
        EXPECT_EQ(*RdPackAltTerm_GetPadCode(d.r, &t, &s), (ObjectRef{want, lib, d.child(lib, "PADCODE", "PC_SO"), 0}));
        EXPECT_EQ(*RdPackAltTerm_GetPackTerm(d.r, &t, &s), (ObjectRef{want, soDesc, d.child(soDesc, "PACKTERM", "P1"), 3}));
        EXPECT_EQ(s, 0);
    }
    const ObjectRef none = altTerm("SO8A", "P3");
    // P3 leads to no package terminal. That is object 0 and ADDR_NO_INDEX with status 0, not a
    // failed check.
    const ObjectRef* term = RdPackAltTerm_GetPackTerm(d.r, &none, &s);
    EXPECT_EQ(term->object, 0u);
    EXPECT_EQ(term->index, ADDR_NO_INDEX);
    EXPECT_EQ(RdPackAltTerm_GetPadCode(d.r, &none, &s)->object, 0u);
    EXPECT_EQ(s, 0);
    // The unchecked lookups on a terminal value carry no placing object.
    const FdsValue value = altTerm("SO8A", "P1").object;
    EXPECT_EQ(RdPackAltTerm_FindPadCode(d.r, value), (ObjectRef{0, lib, d.child(lib, "PADCODE", "PC_SO"), 0}));
    // Without a pad code the unchecked lookup gives an empty reference, without even the library
    // as container.
    EXPECT_EQ(RdPackAltTerm_FindPadCode(d.r, none.object), ObjectRef{});
    RdTest_ExpectPoint(RdPackAltTerm_PositionOf(value), 100, 0);
}

// The terminal is reached through U1, but the expected reference is made from the alternative
// alone, so the owner comes back without the component. A caller that needs the component must
// keep it.
TEST_F(RdPackage, ATerminalsAlternativeIsItsOwner) {
    const ObjectRef t = altTerm("SO8A", "P2", named("COMPONENT", "U1"));
    int32_t s = -1;
    const ObjectRef want = d.ref(named("PACKALT", "SO8A"));
    EXPECT_EQ(*RdPackAltTerm_GetPackAlt(d.r, &t, &s), want);
    EXPECT_EQ(s, 0);
}

// The board without ROUTE_RULES in its data set. PAD_EVAL stays, and the forms themselves are
// unchanged.
class RdPackageNoRouteRules : public RdPackage {
protected:
    RdPackageNoRouteRules()
        : RdPackage(Tessel_Replaced(RdTest_BoardB(), "(DATASET ROUTE_RULES PAD_EVAL PIN_SIGNALS)", "(DATASET PAD_EVAL)")) {}
};

// P1 exits north and west on the full board. Here these directions answer 0 as well, and status 2
// says that the data set does not cover them, so a 0 must not be read as "no exit" before the
// status is checked.
TEST_F(RdPackageNoRouteRules, ExitDirectionsAreOutsideTheDataSet) {
    const ObjectRef t = altTerm("SO8A", "P1");
    for (auto* exits : {RdPackAltTerm_ExitsEast, RdPackAltTerm_ExitsNorth, RdPackAltTerm_ExitsSouth, RdPackAltTerm_ExitsWest}) {
        int32_t s = -1;
        EXPECT_EQ(exits(d.r, &t, &s), 0);
        EXPECT_EQ(s, 2);
    }
}

// The third reference is a real form of the board, a terminal, but no package, so it gets the same
// status 9 as the helper's wrong type. An empty reference gets 10. Each accessor returns its own
// failed value, such as 15000 for the mount type.
TEST_F(RdPackage, FailedChecksAnswerTheirStatusAndFailedValue) {
    const ObjectRef refs[] = {wrongType(), noObject(), altTerm("SO8A", "P1")};
    const int32_t wants[] = {9, 10, 9};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ObjectRef& bad = refs[i];
        int32_t s = -1;
        EXPECT_EQ(RdPack_GetMountType(d.r, &bad, &s), 15000);
        EXPECT_EQ(s, wants[i]);
        EXPECT_STREQ(RdPack_GetSymbolName(d.r, &bad, &s), "");
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPack_GetTerms(d.r, &bad, &s), nullptr);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPack_IsForSubcircuit(d.r, &bad, &s), 0);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPack_GetWireBondValue(d.r, &bad, &s), 0);
        EXPECT_EQ(s, wants[i]);
    }
    // The reverse case: a package given to the terminal accessors fails the same check.
    const ObjectRef pack = ref("PACKAGE", "SO8");
    int32_t s = -1;
    EXPECT_EQ(RdPackAltTerm_GetId(d.r, &pack, &s), 0);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(RdPackAltTerm_ExitsNorth(d.r, &pack, &s), 0);
    EXPECT_EQ(s, 9);
    const ObjectRef* slot = RdPackAltTerm_GetPadCode(d.r, &pack, &s);
    EXPECT_EQ(*slot, ObjectRef{});
    EXPECT_EQ(s, 9);
    // After the close, the package reference taken earlier and the terminal looked up now both
    // answer 15.
    Pi_Close(d.r, &s);
    const ObjectRef term = altTerm("SO8A", "P1");
    EXPECT_EQ(RdPackAltTerm_GetId(d.r, &term, &s), 0);
    EXPECT_EQ(s, 15);
    EXPECT_EQ(RdPack_HasDesc(d.r, &pack, &s), 0);
    EXPECT_EQ(s, 15);
}

} // namespace
