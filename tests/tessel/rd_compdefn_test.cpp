// The component accessors through the component's definition, on the board fixture: part,
// package alternative, package and category references, part and package data on the component's
// behalf, symbol items, the extent placed on the board, and the side entries with the bottom's
// fallback on the top entry.
#include <gtest/gtest.h>

#include <string>

#include "rd_defn_fixture.h"
#include "tessel/rd_compdefn.h"
#include "tessel/rd_part.h"

namespace {

// Follows a component's links to its part, package alternative, package and category, and checks
// both what comes back and the status when a link is missing. The tests hand a component reference
// to an accessor along with the status s, then compare the answer with forms looked up directly in
// the design. Expected values sit in tables keyed by component name, so they depend on the board
// text. Tests that need a broken or doubled link edit that text and open it as a second design
// with its own reader.
class RdCompDefn : public RdDefnTest {
protected:
    // The definition as a reference placed by the component.
    ObjectRef placed(const char* keyword, const char* name, const char* component) {
        return ref(keyword, name, named("COMPONENT", component));
    }
};

// Whole references are compared, so the qualifier counts: part, alternative and package must name
// U1 as the component that places them, while the category must come back without one. Starting s
// at -1 makes the closing 0 proof that a call wrote it.
TEST_F(RdCompDefn, DefinitionReferencesCarryTheComponentButTheCategory) {
    const ObjectRef u1 = comp("U1");
    int32_t s = -1;
    EXPECT_EQ(*RdComp_GetPart(d.r, &u1, &s), placed("PART", "SO8PART", "U1"));
    EXPECT_EQ(*RdComp_GetPackAlt(d.r, &u1, &s), placed("PACKALT", "SO8A", "U1"));
    EXPECT_EQ(*RdComp_GetPackage(d.r, &u1, &s), placed("PACKAGE", "SO8", "U1"));
    EXPECT_EQ(*RdComp_GetCategory(d.r, &u1, &s), ref("CATEGORY", "LOGIC"));
    EXPECT_EQ(s, 0);
}

TEST_F(RdCompDefn, TerminalsReachedThroughTheComponentCarryIt) {
    const ObjectRef u1 = comp("U1");
    int32_t s = -1;
    const ObjectRef alt = *RdComp_GetPackAlt(d.r, &u1, &s);
    ObjectRef first;
    EXPECT_EQ(walk(RdPackAlt_GetTerms(d.r, &alt, &s), 1094, &first), 3);
    EXPECT_EQ(first.qualifier, u1.object);
    const ObjectRef part = *RdComp_GetPart(d.r, &u1, &s);
    EXPECT_EQ(walk(RdPart_GetTerms(d.r, &part, &s), 1085, &first), 2);
    EXPECT_EQ(first.qualifier, u1.object);
    EXPECT_EQ(s, 0);
}

struct MissingRow {
    const char* comp;
    uint16_t part, packAlt, package, category;  // 1: found
    int32_t packageStatus, categoryStatus;
};

// The status tells where the chain broke. R1's part lacks just the last link, the CATREF, so its
// category is object 0 with status 0; X1 has no part and X2 no PARTDESC to look in, so theirs is
// object 0 with status 2. A caller has to test the object even after status 0.
TEST_F(RdCompDefn, MissingLinksAnswerObjectZeroOrStatusTwo) {
    const MissingRow rows[] = {
        {"R1", 1, 1, 1, 0, 0, 0},  // a part without CATREF
        {"X1", 0, 1, 0, 0, 0, 2},  // no part of its name; its alternative's package name finds none
        {"X2", 1, 1, 1, 0, 0, 2},  // a part without PARTDESC
    };
    for (const MissingRow& row : rows) {
        SCOPED_TRACE(row.comp);
        const ObjectRef c = comp(row.comp);
        int32_t s = -1;
        const ObjectRef part = *RdComp_GetPart(d.r, &c, &s);
        EXPECT_EQ(part.object != 0, row.part != 0);
        // Index 0 is a real position, that of a form's first member, so a part that was not found
        // carries ADDR_NO_INDEX instead.
        if (!part.object) {
            EXPECT_EQ(part.index, ADDR_NO_INDEX);
        }
        EXPECT_EQ(RdComp_GetPackAlt(d.r, &c, &s)->object != 0, row.packAlt != 0);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(RdComp_GetPackage(d.r, &c, &s)->object != 0, row.package != 0);
        EXPECT_EQ(s, row.packageStatus);
        EXPECT_EQ(RdComp_GetCategory(d.r, &c, &s)->object != 0, row.category != 0);
        EXPECT_EQ(s, row.categoryStatus);
    }
}

// An unknown alternative name is no failure for RdComp_GetPackAlt itself, but the accessors called
// after it need the alternative and answer 2. X1 in the side entry test differs: its alternative
// exists without a PACKALTDESC, so its silk entry is missing with status 0.
TEST_F(RdCompDefn, WithoutAPackageAlternativeThePackageIsStatusTwo) {
    PiDesign other(Tessel_Replaced(RdTest_BoardB(), "(PACKALTREF NODESC)", "(PACKALTREF NOALT)"));
    const ObjectRef x2 = other.ref(other.child(other.design(), "COMPONENT", "X2"));
    int32_t s = -1;
    EXPECT_EQ(RdComp_GetPackAlt(other.r, &x2, &s)->object, 0u);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(*RdComp_GetPackage(other.r, &x2, &s), ObjectRef{});
    EXPECT_EQ(s, 2);
    EXPECT_EQ(*RdComp_GetSymSilk(other.r, &x2, &s), ObjectRef{});
    EXPECT_EQ(s, 2);
    EXPECT_EQ(RdComp_GetMountType(other.r, &x2, &s), 15000);
    EXPECT_EQ(s, 2);
}

TEST_F(RdCompDefn, TheFirstOfTwoPackageAlternativesCounts) {
    PiDesign other(Tessel_Replaced(RdTest_BoardB(), "(PACKALTREF SO8A))", "(PACKALTREF SO8B) (PACKALTREF SO8A))"));
    const ObjectRef u1 = other.ref(other.child(other.design(), "COMPONENT", "U1"));
    int32_t s = -1;
    EXPECT_EQ(RdComp_GetPackAlt(other.r, &u1, &s)->object, other.child(other.design(), "PACKALT", "SO8B"));
    EXPECT_EQ(s, 0);
}

struct PartDataRow {
    const char* comp;
    const char *description, *detail, *prefix;
    uint16_t suppresses, polarized, swappable;
    int32_t thermal, partStatus, descStatus;
};

TEST_F(RdCompDefn, PartDataOnTheComponentsBehalf) {
    const PartDataRow rows[] = {
        {"U1", "octal line driver in a small outline package, eight leads, with ", "LINEDRIVER-SO8", "DRIVERPREF", 1, 1, 0, 25,
         0, 0},
        {"R1", "thick film", "R", "R", 0, 0, 1, 0, 0, 0},
        {"X1", "", "", "", 0, 0, 0, 0, 10, 2},  // no part of its name: the part accessor's check
        {"X2", "", "", "", 0, 0, 0, 0, 2, 2},  // a part without PARTDESC
    };
    for (const PartDataRow& row : rows) {
        SCOPED_TRACE(row.comp);
        const ObjectRef c = comp(row.comp);
        int32_t s = -1;
        EXPECT_STREQ(RdComp_GetPartDescription(d.r, &c, &s), row.description);
        EXPECT_EQ(s, row.partStatus);
        EXPECT_STREQ(RdComp_GetPartPrefix(d.r, &c, &s), row.prefix);
        EXPECT_STREQ(RdComp_GetPartDetailName(d.r, &c, &s), row.detail);
        EXPECT_EQ(RdComp_SuppressesPad(d.r, &c, &s), row.suppresses);
        EXPECT_EQ(RdComp_IsPolarized(d.r, &c, &s), row.polarized);
        EXPECT_EQ(RdComp_IsSwappable(d.r, &c, &s), row.swappable);
        EXPECT_EQ(s, row.partStatus);
        // X1 shows two routes. The calls above let the part accessor check the part that was not
        // found, giving 10; the thickness treats the absent part as a missing link and gives 2.
        EXPECT_EQ(RdComp_GetThermalJointThickness(d.r, &c, &s), row.thermal);
        EXPECT_EQ(s, row.descStatus);
    }
}

// packageStatus goes with the mount type and symbol name, descStatus with the symbol items and
// extent, which need the alternative's PACKALTDESC. X2 has a package but no such description, so
// it answers 15001 with status 0 and then an empty extent with status 2.
struct PackDataRow {
    const char* comp;
    int32_t mount;
    const char* symbol;
    int32_t symbolItems, packageStatus, descStatus;
    RdBox extent;
};

// The extent is turned first and then moved. The rows of U1 and U3 both fit one unplaced box,
// (-10, -20) to (30, 40). For U1 a turn of 90 takes (x, y) to (-y, x) and the move adds 1000 to x:
// y from -20 to 40 becomes x from 1020 down to 960, and x from -10 to 30 becomes y. U3 is not
// turned, so (-4000, 3000) is simply added.
TEST_F(RdCompDefn, PackageDataSymbolItemsAndThePlacedExtent) {
    const PackDataRow rows[] = {
        {"U1", 15001, "SOIC8-SYMBOL-N", 4, 0, 0, {960, -10, 1020, 30}},  // at (1000, 0) turned 90
        {"U3", 15001, "SOIC8-SYMBOL-N", 4, 0, 0, {-4010, 2980, -3970, 3040}},
        {"R1", 15002, "chip", 0, 0, 0, {-50, 10, 150, 110}},  // unplaced, yet placed at its POSITION
        {"X1", 15000, "", 0, 2, 2, {0, 0, 0, 0}},             // an alternative without package or PACKALTDESC
        {"X2", 15001, "SOIC8-SYMBOL-N", 0, 0, 2, {0, 0, 0, 0}},
    };
    for (const PackDataRow& row : rows) {
        SCOPED_TRACE(row.comp);
        const ObjectRef c = comp(row.comp);
        int32_t s = -1;
        EXPECT_EQ(RdComp_GetMountType(d.r, &c, &s), row.mount);
        EXPECT_EQ(s, row.packageStatus);
        EXPECT_STREQ(RdComp_GetSymbolName(d.r, &c, &s), row.symbol);
        EXPECT_EQ(s, row.packageStatus);
        EXPECT_EQ(RdComp_CountSymbolItems(d.r, &c, &s), row.symbolItems);
        EXPECT_EQ(s, row.descStatus);
        // R1's extent does not use the default position (777, -333) that RdComp_GetPosition
        // answers for it while it is unplaced.
        RdTest_ExpectBox(RdComp_GetExtent(d.r, &c, &s), row.extent.xmin, row.extent.ymin, row.extent.xmax, row.extent.ymax);
        EXPECT_EQ(s, row.descStatus);
    }
    const ObjectRef u1 = comp("U1");
    int32_t s = -1;
    ObjectRef first;
    EXPECT_EQ(walk(RdComp_GetSymbolItems(d.r, &u1, &s), 1121, &first), 4);
    const FdsValue data = d.child(altDesc("SO8A"), "SYMDATA");
    EXPECT_EQ(first, (ObjectRef{u1.object, data, d.child(data, "SYMFIG", "SILKT"), 0}));
    const ObjectRef x2 = comp("X2");
    // The iterator is null here, not an empty one, so a caller has to test it before walking.
    EXPECT_EQ(RdComp_GetSymbolItems(d.r, &x2, &s), nullptr);
    EXPECT_EQ(s, 2);
}

// index is the entry's place among the members of SO8A's PACKALTDESC, so inserting a member there
// shifts the numbers in the rows.
struct CompSideRow {
    const char* comp;
    ObjectRef* (*get)(PiReader&, const ObjectRef*, int32_t*);
    int index;  // -1: none
};

// The fallback runs one way. U3 takes the bottom's silk entry 8 when there is one and the top's
// thermal box 11 when there is not; U1 gets no placement entry although the bottom has one at 10.
TEST_F(RdCompDefn, ABottomComponentFallsBackOnTheTopEntry) {
    const CompSideRow rows[] = {
        {"U1", RdComp_GetSymSilk, 7},     {"U3", RdComp_GetSymSilk, 8},  // the bottom's own entry
        {"U1", RdComp_GetSymPlace, -1},   // a top component never gets a bottom entry
        {"U3", RdComp_GetSymPlace, 10},   {"U1", RdComp_GetThermalBox, 11},
        {"U3", RdComp_GetThermalBox, 11},  // no bottom entry: the top one
        {"U3", RdComp_GetSymClear, -1},  {"U3", RdComp_GetSymDra, -1},  {"U3", RdComp_GetSymProfile, -1},
        {"U3", RdComp_GetSymTra, -1},    {"U3", RdComp_GetSymVra, -1},
        {"X1", RdComp_GetSymSilk, -1},   // an alternative without PACKALTDESC: no status
    };
    const FdsValue desc = altDesc("SO8A");
    for (const CompSideRow& row : rows) {
        SCOPED_TRACE(std::string(row.comp) + " " + std::to_string(row.index));
        const ObjectRef c = comp(row.comp);
        int32_t s = -1;
        const ObjectRef got = *row.get(d.r, &c, &s);
        EXPECT_EQ(s, 0);
        const auto at = static_cast<uint16_t>(row.index);
        // A missing entry still names the component in its qualifier, unlike the ObjectRef{} after
        // a failed check. For index -1 the cast above gives 65535, which goes unused because the
        // condition picks the first branch.
        const ObjectRef want = row.index < 0 ? ObjectRef{c.object, 0, 0, ADDR_NO_INDEX}
                                             : ObjectRef{c.object, desc, FDSformGetEntity(desc, at), at};
        EXPECT_EQ(got, want);
    }
}

TEST_F(RdCompDefn, FailedChecksKeepTheirStatusButThePackageAccessorsSayTwo) {
    const ObjectRef refs[] = {wrongType(), noObject()};
    const int32_t wants[] = {9, 10};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        int32_t s = -1;
        EXPECT_EQ(*RdComp_GetPart(d.r, &refs[i], &s), ObjectRef{});
        EXPECT_EQ(s, wants[i]);
        EXPECT_STREQ(RdComp_GetPartPrefix(d.r, &refs[i], &s), "");
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdComp_GetThermalJointThickness(d.r, &refs[i], &s), 0);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(*RdComp_GetThermalBox(d.r, &refs[i], &s), ObjectRef{});
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdComp_GetSymbolItems(d.r, &refs[i], &s), nullptr);
        EXPECT_EQ(s, wants[i]);
        // s still holds 9 or 10 from the call before, so the 2 must have been written by this one.
        EXPECT_EQ(RdComp_GetMountType(d.r, &refs[i], &s), 15000);
        EXPECT_EQ(s, 2);
        EXPECT_STREQ(RdComp_GetSymbolName(d.r, &refs[i], &s), "");
        EXPECT_EQ(s, 2);
        RdTest_ExpectBox(RdComp_GetExtent(d.r, &refs[i], &s), 0, 0, 0, 0);
        EXPECT_EQ(s, 2);
    }
}

} // namespace
