// The component accessors on the component's own data, on the board fixture: placement, the
// default position of an unplaced component, zones cut to 19 characters, box, counts, the copper
// and pin sets, component types and subcircuit data, restrictions with the part's fallback and
// the ROUTE_RULES guard, and the component-copper accessors.
#include <gtest/gtest.h>

#include <string>

#include "rd_defn_fixture.h"
#include "tessel/rd_component.h"
#include "tessel/rd_xfm.h"

namespace {

// Reads a component's own data off the board and checks value and status together, since an absent
// or failed answer can have the same value as a real one. The table tests loop over named
// components and run the accessors on d. Where the board lacks a case, its text is edited and
// opened as a separate design, whose forms are used with that design's reader. The constructor
// that takes a text lets a derived fixture run on an edited board from the start.
class RdCompTest : public RdDefnTest {
protected:
    // Declared because the constructor below suppresses the implicit one, which TEST_F needs to
    // create the fixture.
    RdCompTest() = default;
    explicit RdCompTest(const std::string& text) : RdDefnTest(text) {}
};

struct PlaceRow {
    const char* comp;
    uint16_t placed, mirrored, fixed, assembled;
    RdPoint position;
    int32_t orientation, side;
    const char *zone1, *zone2;
};

// Mirroring and side are independent: U2 is mirrored on the top (12002), and U3 is on the bottom
// (12001) without being mirrored. R1 answers the default position with status 0 as well, so it
// takes RdComp_IsPlaced to tell such a position from a real one.
TEST_F(RdCompTest, PlacementAsTheLocationStoresIt) {
    const PlaceRow rows[] = {
        {"U1", 1, 0, 0, 1, {1000, 0}, 90, 12002, "B3", "ZONE-NAME-OF-25-CHA"},  // no SIDE: the top
        {"U2", 1, 1, 1, 0, {5000, 2000}, 180, 12002, "", ""},
        {"U3", 1, 0, 0, 1, {-4000, 3000}, 0, 12001, "", ""},
        {"R1", 0, 0, 0, 1, {777, -333}, 0, 12002, "", ""},  // unplaced: the design's default position
        {"X1", 1, 0, 0, 1, {0, 0}, 0, 12002, "", ""},       // an empty LOCATION
    };
    for (const PlaceRow& row : rows) {
        SCOPED_TRACE(row.comp);
        const ObjectRef c = comp(row.comp);
        int32_t s = -1;
        EXPECT_EQ(RdComp_IsPlaced(d.r, &c, &s), row.placed);
        EXPECT_EQ(RdComp_IsMirrored(d.r, &c, &s), row.mirrored);
        EXPECT_EQ(RdComp_IsFixed(d.r, &c, &s), row.fixed);
        EXPECT_EQ(RdComp_IsAssembled(d.r, &c, &s), row.assembled);
        RdTest_ExpectPoint(RdComp_GetPosition(d.r, &c, &s), row.position.x, row.position.y);
        EXPECT_EQ(RdComp_GetOrientation(d.r, &c, &s), row.orientation);
        EXPECT_EQ(RdComp_GetSide(d.r, &c, &s), row.side);
        EXPECT_EQ(RdComp_SideOf(d.r, c), row.side);
        EXPECT_STREQ(RdComp_GetZone1(d.r, &c, &s), row.zone1);
        EXPECT_STREQ(RdComp_GetZone2(d.r, &c, &s), row.zone2);
        EXPECT_EQ(s, 0);
    }
}

struct TextEditRow {
    const char *from, *to, *comp;
    RdPoint position;
    int32_t orientation;
    const char* zone2;
};

// An orientation of 450 comes back as 450 and not 90, so a caller that compares angles has to
// bring them into range itself. The zone rows straddle the limit: 18 and 19 characters come back
// whole, 20 and 23 lose what follows the 19th. The status is 0 either way, so a cut goes
// unreported.
TEST_F(RdCompTest, EditedLocationsAnswerAsStored) {
    const TextEditRow rows[] = {
        {"    (DEFCOMPPOSN (PT 777 -333))\n", "", "R1", {0, 0}, 0, ""},  // unplaced, no default: the origin
        {"(ORIENTATION 180) (SIDE TOP)", "(ORIENTATION 450) (SIDE TOP)", "U2", {5000, 2000}, 450, ""},  // unwrapped
        {"-25-CHARS-XYZ\"", "-25-CHARS-X\"", "U1", {1000, 0}, 90, "ZONE-NAME-OF-25-CHA"},     // 23: cut to 19
        {"-25-CHARS-XYZ\"", "-25-CHA\"", "U1", {1000, 0}, 90, "ZONE-NAME-OF-25-CHA"},         // 19: whole
        {"-25-CHARS-XYZ\"", "-25-CH\"", "U1", {1000, 0}, 90, "ZONE-NAME-OF-25-CH"},           // 18: whole
        {"-25-CHARS-XYZ\"", "-25-CHAR\"", "U1", {1000, 0}, 90, "ZONE-NAME-OF-25-CHA"},        // 20: cut
    };
    for (const TextEditRow& row : rows) {
        SCOPED_TRACE(row.to);
        // Each row edits a new copy of the board text, so the edits do not add up and d stays
        // unchanged.
        PiDesign other(Tessel_Replaced(RdTest_BoardB(), row.from, row.to));
        const ObjectRef c = other.ref(other.child(other.design(), "COMPONENT", row.comp));
        int32_t s = -1;
        RdTest_ExpectPoint(RdComp_GetPosition(other.r, &c, &s), row.position.x, row.position.y);
        EXPECT_EQ(RdComp_GetOrientation(other.r, &c, &s), row.orientation);
        EXPECT_STREQ(RdComp_GetZone2(other.r, &c, &s), row.zone2);
        EXPECT_EQ(s, 0);
    }
}

// U1's corners come back as stored, so xmin 30 is greater than xmax -10, and the move to (1000, 0)
// is not applied. RdComp_GetExtent is the accessor that answers an ordered box on the board, (960,
// -10) to (1020, 30) for U1. An absent box reads as zeros, which status 2 marks as no data.
TEST_F(RdCompTest, TheBoxIsAsStoredAndItsAbsenceIsStatusTwo) {
    const ObjectRef u1 = comp("U1"), u2 = comp("U2");
    int32_t s = -1;
    EXPECT_EQ(RdComp_HasBox(d.r, &u1, &s), 1);
    RdTest_ExpectBox(RdComp_GetBox(d.r, &u1, &s), 30, 40, -10, -20);  // neither placed nor ordered
    EXPECT_EQ(s, 0);
    EXPECT_EQ(RdComp_HasBox(d.r, &u2, &s), 0);
    EXPECT_EQ(s, 0);
    RdTest_ExpectBox(RdComp_GetBox(d.r, &u2, &s), 0, 0, 0, 0);
    EXPECT_EQ(s, 2);
}

// The count of 1 leaves out the copper that pin P1 holds itself. The last field of each expected
// reference is the member's position in the COMPONENT form, 7 for the copper and 8 for P1.
TEST_F(RdCompTest, CopperCarriesTheComponentAndPinsCarryNone) {
    const ObjectRef c = comp("U1");
    const FdsValue u1 = c.object;
    int32_t s = -1;
    EXPECT_EQ(RdComp_CountCopper(d.r, &c, &s), 1);
    EXPECT_EQ(RdComp_CountPins(d.r, &c, &s), 3);
    ObjectRef first;
    EXPECT_EQ(walk(RdComp_GetCopper(d.r, &c, &s), 1020, &first), 1);
    const ObjectRef copper{u1, u1, d.child(u1, "COMPCOPPER"), 7};
    EXPECT_EQ(first, copper);
    EXPECT_EQ(walk(RdComp_GetPins(d.r, &c, &s), 1021, &first), 3);
    EXPECT_EQ(first, (ObjectRef{0, u1, d.child(u1, "COMPPIN", "P1"), 8}));
    EXPECT_EQ(s, 0);
    // The copper's figure comes back placed by the component: (0, 0)-(100, 0) turned 90 at (1000, 0).
    const ObjectRef fig = *RdCompCopper_GetFigure(d.r, &copper, &s);
    EXPECT_EQ(fig, (ObjectRef{u1, copper.object, d.child(copper.object, "PATHFIGURE"), 0}));
    RdTest_ExpectBox(RdGeom_Extent(d.r, ObjectRef{fig.qualifier, fig.object, FDSformGetEntity(fig.object, 0), 0}), 1000, 0,
                     1000, 100);
}

// The owner is the form that holds the copper, which may be a component or a pin, so a caller
// cannot assume its type.
TEST_F(RdCompTest, ComponentCopperNamesItsLayerAndOwner) {
    const FdsValue u1 = named("COMPONENT", "U1"), p1 = pin("U1", "P1").object;
    const ObjectRef own = d.ref(d.child(u1, "COMPCOPPER")), ofPin = d.ref(d.child(p1, "COMPCOPPER"));
    int32_t s = -1;
    EXPECT_EQ(*RdCompCopper_GetLayer(d.r, &own, &s), layer("TOP"));
    EXPECT_EQ(*RdCompCopper_GetLayer(d.r, &ofPin, &s), layer("BOTTOM"));
    EXPECT_EQ(*RdCompCopper_GetOwner(d.r, &own, &s), d.ref(u1));
    EXPECT_EQ(*RdCompCopper_GetOwner(d.r, &ofPin, &s), d.ref(p1));
    EXPECT_EQ(RdCompCopper_GetFigure(d.r, &ofPin, &s)->object, d.child(ofPin.object, "FILLEDFIGURE"));
    EXPECT_EQ(s, 0);
    // The pin's copper now names a layer that is not found. That is answered with object 0 and
    // status 0, so the status alone does not show the loss.
    PiDesign other(Tessel_Replaced(RdTest_BoardB(), "(LAYERREF BOTTOM) (FILLEDFIGURE", "(LAYERREF INNER) (FILLEDFIGURE"));
    const ObjectRef lost = other.ref(other.child(other.child(other.child(other.design(), "COMPONENT", "U1"), "COMPPIN", "P1"), "COMPCOPPER"));
    const ObjectRef* none = RdCompCopper_GetLayer(other.r, &lost, &s);
    EXPECT_EQ(none->object, 0u);
    EXPECT_EQ(none->index, ADDR_NO_INDEX);
    EXPECT_EQ(s, 0);
    const ObjectRef c = comp("U1");
    EXPECT_EQ(*RdCompCopper_GetOwner(d.r, &c, &s), ObjectRef{});
    EXPECT_EQ(s, 9);
}

// Each status is 0 just where the component has the matching type. U3 has none of the three types
// and gets 2 from both groups of accessors.
struct TypeRow {
    const char* comp;
    uint16_t wireBonded, pasteRes, subcircuit;
    int32_t pasteStatus, subcircuitStatus;
};

TEST_F(RdCompTest, TheComponentTypeChoice) {
    const TypeRow rows[] = {{"U1", 1, 0, 0, 2, 2}, {"U2", 0, 1, 0, 0, 2}, {"X1", 0, 0, 1, 2, 0}, {"U3", 0, 0, 0, 2, 2}};
    for (const TypeRow& row : rows) {
        SCOPED_TRACE(row.comp);
        const ObjectRef c = comp(row.comp);
        int32_t s = -1;
        EXPECT_EQ(RdComp_IsWireBonded(d.r, &c, &s), row.wireBonded);
        EXPECT_EQ(s, 0);  // another type is no missing link
        EXPECT_EQ(RdComp_IsPasteResistor(d.r, &c, &s), row.pasteRes);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(RdComp_IsSubcircuit(d.r, &c, &s), row.subcircuit);
        EXPECT_EQ(s, 0);
        // All four components count 0 paste sizes, and the status separates them: 0 for U2, a
        // paste resistor without sizes, and 2 for the other types. In the same way U2 gets an
        // iterator with nothing in it, while the others get null.
        EXPECT_EQ(RdComp_CountPasteSizes(d.r, &c, &s), 0);
        EXPECT_EQ(s, row.pasteStatus);
        IterNode* sizes = RdComp_GetPasteSizes(d.r, &c, &s);
        EXPECT_EQ(s, row.pasteStatus);
        EXPECT_EQ(sizes != nullptr, row.pasteStatus == 0);
        if (sizes) {
            EXPECT_EQ(walk(sizes, 1087), 0);
        }
        EXPECT_STREQ(RdComp_GetSubcircuitDesignName(d.r, &c, &s), row.subcircuit ? "filter block" : "");
        EXPECT_EQ(s, row.subcircuitStatus);
        EXPECT_EQ(RdComp_GetSubcircuitDesignIssue(d.r, &c, &s), row.subcircuit ? 3 : 0);
        EXPECT_EQ(s, row.subcircuitStatus);
        EXPECT_EQ(RdComp_IsSubcircuitExpanded(d.r, &c, &s), 0);
        EXPECT_EQ(s, row.subcircuitStatus);
        EXPECT_EQ(RdComp_CountSubcircuitNameMaps(d.r, &c, &s), row.subcircuit ? 3 : 0);
        EXPECT_EQ(s, row.subcircuitStatus);
        IterNode* maps = RdComp_GetSubcircuitNameMaps(d.r, &c, &s);
        EXPECT_EQ(s, row.subcircuitStatus);
        // -1 stands for a null iterator, as a walk that finds nothing would give 0.
        EXPECT_EQ(maps ? walk(maps, 1063) : -1, row.subcircuit ? 3 : -1);
        EXPECT_EQ(*RdComp_GetSubcircuitGroup(d.r, &c, &s), row.subcircuit ? d.ref(named("SUBCIRCUITGROUP", "SCG1")) : ObjectRef{});
        EXPECT_EQ(s, row.subcircuitStatus);
    }
}

// Being expanded takes both the stored state and the group: X1 names SCG1 but is contracted, X2 is
// expanded and has its group, and X2 with the SUBCIRCUITGROUPREF taken out answers 0.
TEST_F(RdCompTest, SubcircuitData) {
    const ObjectRef x1 = comp("X1"), x2 = comp("X2");
    int32_t s = -1;
    EXPECT_STREQ(RdComp_GetSubcircuitVersionName(d.r, &x1, &s), "v2");
    EXPECT_EQ(RdComp_GetSubcircuitInterfaceIssue(d.r, &x1, &s), 4);
    EXPECT_EQ(RdComp_CountSubcircuitNameMaps(d.r, &x1, &s), 3);
    ObjectRef first;
    EXPECT_EQ(walk(RdComp_GetSubcircuitNameMaps(d.r, &x1, &s), 1063, &first), 3);
    const FdsValue maps = d.child(d.child(x1.object, "SUBCIRCUIT"), "NAMEMAPPING");
    EXPECT_EQ(first, (ObjectRef{0, maps, d.child(maps, "COMPNAMEMAP"), 0}));
    EXPECT_EQ(RdComp_IsSubcircuitExpanded(d.r, &x1, &s), 0);  // contracted, though it names a group
    EXPECT_EQ(RdComp_IsSubcircuitExpanded(d.r, &x2, &s), 1);
    EXPECT_EQ(RdComp_CountSubcircuitNameMaps(d.r, &x2, &s), 0);
    EXPECT_EQ(s, 0);
    PiDesign other(Tessel_Replaced(RdTest_BoardB(), "(NAMEMAPPING) (SUBCIRCUITGROUPREF SCG1)", "(NAMEMAPPING)"));
    const ObjectRef lone = other.ref(other.child(other.design(), "COMPONENT", "X2"));
    EXPECT_EQ(RdComp_IsSubcircuitExpanded(other.r, &lone, &s), 0);
    EXPECT_EQ(RdComp_GetSubcircuitGroup(other.r, &lone, &s)->object, 0u);
    EXPECT_EQ(s, 0);
}

// Lengths 110 and 111 come back whole, and 112 loses its final y. The closing x and y differ from
// the filler, so the comparison shows which character was dropped.
TEST_F(RdCompTest, SubcircuitNamesAreCutAt111Characters) {
    const std::string name110(110, 'n');
    const struct {
        std::string stored, want;
    } rows[] = {{name110, name110}, {name110 + "x", name110 + "x"}, {name110 + "xy", name110 + "x"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored.size());
        PiDesign other(Tessel_Replaced(RdTest_BoardB(), "(DESIGNNAME \"filter block\")", "(DESIGNNAME \"" + row.stored + "\")"));
        const ObjectRef x1 = other.ref(other.child(other.design(), "COMPONENT", "X1"));
        int32_t s = -1;
        EXPECT_EQ(RdComp_GetSubcircuitDesignName(other.r, &x1, &s), row.want);
        EXPECT_EQ(s, 0);
    }
}

struct RestrictRow {
    const char* comp;
    int32_t track, via;
};

// Track and via are looked up separately, each on the component and then on its part: U1 answers
// 17003 for vias from its own VIARESTRICT and 17002 for tracks from the part. A stored
// RESTRICT_NONE is thus a value of its own, unlike 17000, which with status 0 means that neither
// place has a restriction.
TEST_F(RdCompTest, RestrictionsAreTheComponentsOwnElseItsParts) {
    const RestrictRow rows[] = {
        {"U1", 17002, 17003},  // its own VIARESTRICT RESTRICT_NONE, the part's TRACKRESTRICT
        {"U2", 17002, 17002},
        {"R1", 17001, 17000},  // a part without restrictions
        {"X1", 17000, 17000},  // a part name that finds no part
    };
    for (const RestrictRow& row : rows) {
        SCOPED_TRACE(row.comp);
        const ObjectRef c = comp(row.comp);
        int32_t s = -1;
        EXPECT_EQ(RdComp_GetTrackRestriction(d.r, &c, &s), row.track);
        EXPECT_EQ(RdComp_GetViaRestriction(d.r, &c, &s), row.via);
        EXPECT_EQ(s, 0);
    }
}

// Drops ROUTE_RULES from the DATASET and leaves the stored restrictions in the text, so a changed
// answer can come from the data set alone.
class RdCompNoRouteRules : public RdCompTest {
protected:
    RdCompNoRouteRules()
        : RdCompTest(Tessel_Replaced(RdTest_BoardB(), "(DATASET ROUTE_RULES PAD_EVAL PIN_SIGNALS)", "(DATASET PAD_EVAL)")) {}
};

// U1's own via restriction, 17003 on the unedited board, gives way to 17000. Status 2 sets this
// apart from X1's 17000 in the test above, which came with status 0.
TEST_F(RdCompNoRouteRules, RestrictionsAreOutsideTheDataSetEvenWhenStored) {
    const ObjectRef c = comp("U1");
    int32_t s = -1;
    EXPECT_EQ(RdComp_GetViaRestriction(d.r, &c, &s), 17000);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(RdComp_GetTrackRestriction(d.r, &c, &s), 17000);
    EXPECT_EQ(s, 2);
}

// The pin is a real object of another type, so it gets 9 like wrongType(). A failed value can look
// like data, as (0, 0) is also X1's true position, so callers have to read the status. Side 12000
// is neither the top nor the bottom.
TEST_F(RdCompTest, FailedChecksAnswerTheirStatusAndFailedValue) {
    const ObjectRef refs[] = {wrongType(), noObject(), pin("U1", "P1")};
    const int32_t wants[] = {9, 10, 9};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int32_t s = -1;
        EXPECT_EQ(RdComp_GetSide(d.r, &refs[i], &s), 12000);
        EXPECT_EQ(s, wants[i]);
        RdTest_ExpectPoint(RdComp_GetPosition(d.r, &refs[i], &s), 0, 0);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdComp_IsAssembled(d.r, &refs[i], &s), 0);
        EXPECT_EQ(s, wants[i]);
        EXPECT_STREQ(RdComp_GetZone1(d.r, &refs[i], &s), "");
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdComp_GetTrackRestriction(d.r, &refs[i], &s), 17000);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdComp_GetPins(d.r, &refs[i], &s), nullptr);
        EXPECT_EQ(s, wants[i]);
    }
}

} // namespace
