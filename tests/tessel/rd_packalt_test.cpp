// The package-alternative accessors on the board fixture: description, package and what answers
// through it, terminal, associated part and symbol item sets, the extent placed by the reaching
// component and ordered, the insertion data as stored, and the per-side symbol entries.
#include <gtest/gtest.h>

#include <string>

#include "rd_defn_fixture.h"
#include "tessel/rd_packalt.h"

namespace {

// Tests the accessors of package alternatives on the shared board from RdDefnTest. Some answers
// come from the alternative's own description and others from the package it names, so the tables
// use ORPHAN, whose package is missing, and NODESC, whose description is missing, to separate the
// two paths. An alternative may be reached through a component, which some answers carry on and
// the extent uses to place its box. Insertion data and side entries come back as stored, and the
// last test covers references that fail the check.
class RdPackAltTest : public RdDefnTest {};

// descStatus belongs to answers from the alternative's own description, packageStatus to those
// fetched through its package. Either path can fail while the other works.
struct PackAltRow {
    const char* alt;
    uint16_t hasDesc, forSubcircuit, terms, assocParts;
    int32_t symbolItems, mount;
    const char* symbol;
    int32_t descStatus, packageStatus;
};

// NODESC has no description, so its counts fail with status 2, but its package is found and still
// gives the mount type and symbol name with status 0. ORPHAN fails on both paths, with 2 for the
// counts and 10 for the package, yet its subcircuit flag of 1 is still read with status 0.
TEST_F(RdPackAltTest, AlternativesAnswerFromTheirDescriptionAndPackage) {
    const PackAltRow rows[] = {
        {"SO8A", 1, 0, 3, 1, 4, 15001, "SOIC8-SYMBOL-N", 0, 0},
        {"R0805", 1, 0, 1, 0, 0, 15002, "chip", 0, 0},
        {"ORPHAN", 0, 1, 0, 0, 0, 15000, "", 2, 10},  // its package name finds no package
        {"NODESC", 0, 0, 0, 0, 0, 15001, "SOIC8-SYMBOL-N", 2, 0},
    };
    for (const PackAltRow& row : rows) {
        SCOPED_TRACE(row.alt);
        const ObjectRef a = ref("PACKALT", row.alt);
        int32_t s = -1;
        EXPECT_EQ(RdPackAlt_HasDesc(d.r, &a, &s), row.hasDesc);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(RdPackAlt_IsForSubcircuit(d.r, &a, &s), row.forSubcircuit);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(RdPackAlt_CountTerms(d.r, &a, &s), row.terms);
        EXPECT_EQ(s, row.descStatus);
        EXPECT_EQ(RdPackAlt_CountAssocParts(d.r, &a, &s), row.assocParts);
        EXPECT_EQ(s, row.descStatus);
        EXPECT_EQ(RdPackAlt_CountSymbolItems(d.r, &a, &s), row.symbolItems);
        EXPECT_EQ(s, row.descStatus);
        EXPECT_EQ(RdPackAlt_GetMountType(d.r, &a, &s), row.mount);
        EXPECT_EQ(s, row.packageStatus);
        EXPECT_STREQ(RdPackAlt_GetSymbolName(d.r, &a, &s), row.symbol);
        EXPECT_EQ(s, row.packageStatus);
    }
}

TEST_F(RdPackAltTest, SetsAndThePackageKeepTheReachingComponent) {
    const FdsValue u1 = named("COMPONENT", "U1"), desc = altDesc("SO8A");
    const ObjectRef a = ref("PACKALT", "SO8A", u1);
    int32_t s = -1;
    ObjectRef want = d.ref(named("PACKAGE", "SO8"));
    // The reference made from the form alone knows nothing of U1, so the component is added by
    // hand to match what the accessor must pass on.
    want.qualifier = u1;
    EXPECT_EQ(*RdPackAlt_GetPackage(d.r, &a, &s), want);
    ObjectRef first;
    EXPECT_EQ(walk(RdPackAlt_GetTerms(d.r, &a, &s), 1094, &first), 3);
    EXPECT_EQ(first, (ObjectRef{u1, desc, d.child(desc, "PACKALTTERM", "P1"), 4}));
    EXPECT_EQ(walk(RdPackAlt_GetAssocParts(d.r, &a, &s), 1011, &first), 1);
    EXPECT_EQ(first, (ObjectRef{0, desc, d.child(desc, "ASSOCPART"), 3}));  // no placing object
    const FdsValue data = d.child(desc, "SYMDATA");
    EXPECT_EQ(walk(RdPackAlt_GetSymbolItems(d.r, &a, &s), 1121, &first), 4);
    // The container is the SYMDATA form within the description, so the index counts from the start
    // of SYMDATA. For the first terminal above, the container is the description and the index is
    // 4.
    EXPECT_EQ(first, (ObjectRef{u1, data, d.child(data, "SYMFIG", "SILKT"), 0}));
    EXPECT_EQ(s, 0);
    const ObjectRef orphan = ref("PACKALT", "ORPHAN");
    // Asking for the missing package itself is no fault and gives object 0 with status 0. The
    // mount type and symbol name need that package and answer status 10 for the same alternative.
    const ObjectRef* none = RdPackAlt_GetPackage(d.r, &orphan, &s);
    EXPECT_EQ(none->object, 0u);
    EXPECT_EQ(none->index, ADDR_NO_INDEX);
    EXPECT_EQ(s, 0);
    const ObjectRef nodesc = ref("PACKALT", "NODESC");
    // Without a description all three sets give a null iterator, which must not be walked.
    for (auto* get : {RdPackAlt_GetTerms, RdPackAlt_GetAssocParts, RdPackAlt_GetSymbolItems}) {
        EXPECT_EQ(get(d.r, &nodesc, &s), nullptr);
        EXPECT_EQ(s, 2);
    }
}

struct ExtentRow {
    const char* component;  // null: reached directly
    RdBox want;
};

// For U1 the quarter turn takes (x, y) to (-y, x): the stored corners (30, 40) and (-10, -20)
// become (-40, 30) and (20, -10), and adding (1000, 0) gives 960 to 1020 and -10 to 30. The
// corners must be ordered after the turn, as it changes which is the smaller. For U2 the half turn
// and the mirror together keep x and negate y. U3 is just shifted, so lying on the bottom does not
// mirror the box by itself.
TEST_F(RdPackAltTest, TheExtentIsPlacedByTheReachingComponentAndOrdered) {
    const ExtentRow rows[] = {
        {nullptr, {-10, -20, 30, 40}},      // stored (30, 40) (-10, -20): ordered, not moved
        {"U1", {960, -10, 1020, 30}},       // at (1000, 0), turned 90
        {"U2", {4990, 1960, 5030, 2020}},   // at (5000, 2000), turned 180 and mirrored
        {"U3", {-4010, 2980, -3970, 3040}},  // on the bottom at (-4000, 3000)
    };
    for (const ExtentRow& row : rows) {
        SCOPED_TRACE(row.component ? row.component : "direct");
        // Without a component the qualifier is 0, and the box stays in the footprint's own
        // coordinates.
        const ObjectRef a = ref("PACKALT", "SO8A", row.component ? named("COMPONENT", row.component) : 0);
        int32_t s = -1;
        RdTest_ExpectBox(RdPackAlt_GetExtent(d.r, &a, &s), row.want.xmin, row.want.ymin, row.want.xmax, row.want.ymax);
        EXPECT_EQ(s, 0);
        RdTest_ExpectBox(RdPackAlt_GetInsertBox(d.r, &a, &s), 5, 6, -1, -2);  // never placed nor ordered
        EXPECT_EQ(s, 0);
    }
    const ObjectRef nodesc = ref("PACKALT", "NODESC");
    int32_t s = -1;
    // The failed value is an empty box at the origin, so the status is needed to tell it from a
    // real extent.
    RdTest_ExpectBox(RdPackAlt_GetExtent(d.r, &nodesc, &s), 0, 0, 0, 0);
    EXPECT_EQ(s, 2);
}

// The flags say whether a value is stored, because an absent height or point reads as 0, which
// could also be a stored value.
struct InsertRow {
    const char* alt;
    uint16_t hasBox, hasHeight, hasPoints, hasSpan;
    int32_t height;
    RdPoint p1, p2;
    int32_t span, status;
};

// SO8B and NODESC give the same zeros and flags. The status separates them: 0 when the INSERTDATA
// is there but empty, 2 when there is no description to hold it.
TEST_F(RdPackAltTest, InsertionDataAsStored) {
    const InsertRow rows[] = {
        {"SO8A", 1, 1, 1, 1, 150, {1, 2}, {3, 4}, 400, 0},
        {"SO8B", 0, 0, 0, 0, 0, {0, 0}, {0, 0}, 0, 0},  // an empty INSERTDATA: absent without status
        {"NODESC", 0, 0, 0, 0, 0, {0, 0}, {0, 0}, 0, 2},
    };
    for (const InsertRow& row : rows) {
        SCOPED_TRACE(row.alt);
        const ObjectRef a = ref("PACKALT", row.alt);
        int32_t s = -1;
        EXPECT_EQ(RdPackAlt_HasInsertBox(d.r, &a, &s), row.hasBox);
        EXPECT_EQ(RdPackAlt_HasInsertHeight(d.r, &a, &s), row.hasHeight);
        EXPECT_EQ(RdPackAlt_HasInsertPoints(d.r, &a, &s), row.hasPoints);
        EXPECT_EQ(RdPackAlt_HasInsertSpan(d.r, &a, &s), row.hasSpan);
        EXPECT_EQ(RdPackAlt_GetInsertHeight(d.r, &a, &s), row.height);
        RdTest_ExpectPoint(RdPackAlt_GetInsertPoint1(d.r, &a, &s), row.p1.x, row.p1.y);
        RdTest_ExpectPoint(RdPackAlt_GetInsertPoint2(d.r, &a, &s), row.p2.x, row.p2.y);
        EXPECT_EQ(RdPackAlt_GetInsertSpan(d.r, &a, &s), row.span);
        EXPECT_EQ(s, row.status);
    }
}

// The index is the entry's position in the description. It is a signed int so that -1 can stand
// for no entry.
struct SideRow {
    ObjectRef* (*get)(PiReader&, const ObjectRef*, int32_t, int32_t*);
    int32_t side;
    int index;  // -1: no entry
};

// 12002 asks for the TOP side and 12001 for BOTTOM; 12000 matches no silk entry. When a side has
// no entry of its own the answer is empty, even if the other side has one, so a caller that wants
// a fallback must ask twice.
TEST_F(RdPackAltTest, SideEntriesAnswerTheFirstOfTheSideWithoutFallback) {
    const SideRow rows[] = {
        {RdPackAlt_GetSymSilk, 12002, 7},    // the first TOP entry of two
        {RdPackAlt_GetSymSilk, 12001, 8},
        {RdPackAlt_GetSymSilk, 12000, -1},
        {RdPackAlt_GetSymPlace, 12002, -1},  // only a BOTTOM entry
        {RdPackAlt_GetSymPlace, 12001, 10},
        {RdPackAlt_GetThermalBox, 12001, -1},  // only a TOP entry: no fallback here
        {RdPackAlt_GetThermalBox, 12002, 11},
        {RdPackAlt_GetSymClear, 12002, -1}, {RdPackAlt_GetSymDra, 12002, -1}, {RdPackAlt_GetSymProfile, 12002, -1},
        {RdPackAlt_GetSymTra, 12002, -1},   {RdPackAlt_GetSymVra, 12002, -1},
    };
    // U3 lies on the bottom, yet asking for 12002 must still give the TOP entry: the component is
    // carried along and does not turn the side over.
    const FdsValue u3 = named("COMPONENT", "U3"), desc = altDesc("SO8A");
    const ObjectRef a = ref("PACKALT", "SO8A", u3);
    for (const SideRow& row : rows) {
        SCOPED_TRACE(row.index);
        int32_t s = -1;
        const ObjectRef got = *row.get(d.r, &a, row.side, &s);
        EXPECT_EQ(s, 0);
        if (row.index < 0) {
            // No entry is no fault. The component stays in the reference, while container and
            // object are 0 and the index is ADDR_NO_INDEX.
            EXPECT_EQ(got, (ObjectRef{u3, 0, 0, ADDR_NO_INDEX}));
        } else {
            // The casts are needed because braces do not allow narrowing an int, and they are made
            // in this branch, where the index is not negative.
            EXPECT_EQ(got, (ObjectRef{u3, desc, FDSformGetEntity(desc, static_cast<uint16_t>(row.index)),
                                      static_cast<uint16_t>(row.index)}));
        }
    }
    const ObjectRef nodesc = ref("PACKALT", "NODESC");
    int32_t s = -1;
    // A missing description, unlike a missing side entry, is reported with status 2 and an empty
    // reference.
    EXPECT_EQ(*RdPackAlt_GetSymSilk(d.r, &nodesc, 12002, &s), ObjectRef{});
    EXPECT_EQ(s, 2);
}

// A wrong type gives 9 and an empty reference 10, whatever the accessor returns. The failed values
// follow the return type: zeros for boxes and numbers, an empty text, an empty reference, a null
// iterator, and 15000 for the mount type.
TEST_F(RdPackAltTest, FailedChecksAnswerTheirStatusAndFailedValue) {
    const ObjectRef refs[] = {wrongType(), noObject()};
    const int32_t wants[] = {9, 10};
    for (int i = 0; i < 2; ++i) {
        int32_t s = -1;
        EXPECT_EQ(RdPackAlt_HasDesc(d.r, &refs[i], &s), 0);
        EXPECT_EQ(s, wants[i]);
        RdTest_ExpectBox(RdPackAlt_GetExtent(d.r, &refs[i], &s), 0, 0, 0, 0);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPackAlt_GetMountType(d.r, &refs[i], &s), 15000);
        EXPECT_EQ(s, wants[i]);
        EXPECT_STREQ(RdPackAlt_GetSymbolName(d.r, &refs[i], &s), "");
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(*RdPackAlt_GetThermalBox(d.r, &refs[i], 12002, &s), ObjectRef{});
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPackAlt_GetTerms(d.r, &refs[i], &s), nullptr);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPackAlt_GetSymbolItems(d.r, &refs[i], &s), nullptr);
        EXPECT_EQ(RdPackAlt_GetInsertHeight(d.r, &refs[i], &s), 0);
        EXPECT_EQ(s, wants[i]);
    }
}

} // namespace
