// The reader record and the query interface over it: opening and closing designs, the format and
// dataset flags, the user units and status messages, object references and kinds, iterator life
// and the design-wide sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "support/test_paths.h"
#include "tessel/pi_reader.h"
#include "tessel/rd_query.h"
#include "pi_design.h"

namespace {

TEST(PiReader, OpensEachDesignInAPoolOfItsOwnAndTheDummyPoolOnce) {
    PiDesign d(PiTest_Minimal());
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.r.poolName, "VLX_00001");
    EXPECT_NE(Fds_FindPool("VLXdummyPool"), nullptr);
    // Opening on a reader that still holds a design drops the old one first. The pool number goes
    // on to 2 although pool 1 is gone, so code must not expect a name to come back on the same
    // reader.
    d.open(PiTest_Nets());
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.r.poolName, "VLX_00002");
    EXPECT_EQ(Fds_FindPool("VLX_00001"), nullptr) << "the first design's pool went with it";
    int32_t s = 0;
    // After the close the root is 0 and the format version answers 0 with PI_NO_DESIGN; the
    // destructor then closes once more without harm to the test.
    Pi_Close(d.r, &s);
    EXPECT_EQ(Fds_FindPool("VLX_00002"), nullptr);
    EXPECT_EQ(d.r.root, 0u);
    EXPECT_EQ(Pi_GetFormatVersion(d.r, &s), 0);
    EXPECT_EQ(s, PI_NO_DESIGN);
}

// One format version and what opening it must give. Index k of both arrays stands for version 3 +
// k: is marks the exact version, atLeast marks each version up to it, so "5 0" has is {0, 0, 1, 0}
// and atLeast {1, 1, 1, 0}.
struct FormatRow {
    const char* format;
    int32_t status;
    uint16_t is[4], atLeast[4];
};

TEST(PiReader, FormatVersionsThreeToSixOpenAndSetTheirFlags) {
    // The refused rows lie just outside the range, 2 and 7, or carry a minor number other than 0,
    // as "4 1" and "6 1" do. Their empty braces mean that the flags stay zero after a refusal.
    const FormatRow rows[] = {
        {"4 0", 0, {0, 1, 0, 0}, {1, 1, 0, 0}}, {"3 0", 0, {1, 0, 0, 0}, {1, 0, 0, 0}},
        {"6 0", 0, {0, 0, 0, 1}, {1, 1, 1, 1}}, {"5 0", 0, {0, 0, 1, 0}, {1, 1, 1, 0}},
        {"4 1", 3, {}, {}},                      {"2 0", 3, {}, {}},
        {"7 0", 3, {}, {}},                      {"6 1", 3, {}, {}},
    };
    for (const FormatRow& row : rows) {
        PiDesign d(Tessel_Replaced(PiTest_Minimal(), "(FORMAT VORLAX 4 0)", std::string("(FORMAT VORLAX ") + row.format + ")"));
        EXPECT_EQ(d.status, row.status) << row.format;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(d.r.fmtIs[k], row.is[k]) << row.format << " exactly " << 3 + k;
            EXPECT_EQ(d.r.fmtAtLeast[k], row.atLeast[k]) << row.format << " at least " << 3 + k;
        }
        const bool refused = row.status != 0;
        // Both sides are truth values, so one line covers both cases: exactly one message 19070027
        // for a refused row, and some other list for an accepted one. The PiDesign constructor
        // clears the messages, which keeps rows from seeing those of the row before.
        EXPECT_EQ(Tessel_MessageIds() == std::vector<int32_t>{19070027}, refused) << row.format;
        EXPECT_EQ(d.r.root == 0, refused) << "a refused design is not kept: " << row.format;
    }
}

TEST(PiReader, ACutOrMissingInputIsNoDesign) {
    // The first 300 characters end in the middle of the design, so the reader runs out of text
    // with forms still open.
    PiDesign cut(PiTest_Minimal().substr(0, 300));
    EXPECT_EQ(cut.status, PI_FAILED);
    EXPECT_EQ(cut.r.root, 0u);
    PiReader r;
    int32_t s = 0;
    Pi_Init(r, &s);
    // This reader is not wrapped in a PiDesign, so the hook is set and restored by hand. The
    // wrapper above is still alive and puts back the hook it found when it is destroyed, so the
    // two must be undone in reverse order.
    DmlMessageHook old = DMLsetMessageHook(Tessel_Collect);
    Tessel_Messages().clear();
    // No Pi_SetInput came before, which is the missing input that message 19070000 reports.
    Pi_OpenDesign(r, 0, 0, &s);
    DMLsetMessageHook(old);
    EXPECT_EQ(s, PI_FAILED);
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{19070000});
}

TEST(PiReader, DatasetFlagsFollowTheDatasetList) {
    // The names stand in the opposite order to the flags tested first and last, and the flags are
    // found by name and not by position in the list.
    PiDesign d(Tessel_Replaced(PiTest_Nets(), "(DATASET)", "(DATASET PAD_EVAL ARCHIVE)"));
    ASSERT_EQ(d.status, 0);
    // The flag array starts at PI_DS_ARCHIVE, so a dataset's place is its code minus that one, and
    // ARCHIVE itself is at 0.
    EXPECT_EQ(d.r.dataset[PI_DS_PAD_EVAL - PI_DS_ARCHIVE], 1);
    EXPECT_EQ(d.r.dataset[PI_DS_ARCHIVE - PI_DS_ARCHIVE], 1);
    EXPECT_EQ(d.r.dataset[PI_DS_PARTIAL - PI_DS_ARCHIVE], 0);
    EXPECT_EQ(d.r.dataset[PI_DS_PP_EVAL - PI_DS_ARCHIVE], 0);
    PiDesign plain(PiTest_Nets());
    for (uint16_t f : plain.r.dataset) EXPECT_EQ(f, 0);
}

TEST(PiReader, TheApplicationOfTheFileMakesThePcbFlag) {
    PiDesign d(PiTest_Minimal());
    int32_t s = -1;
    EXPECT_EQ(Pi_GetApplication(d.r, &s), 13002);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(d.r.pcb, 1);
    EXPECT_STREQ(Pi_GetFormatName(d.r, &s), "VORLAX");
    // Two wrapped designs may live side by side; they are destroyed in reverse order, which
    // restores the message hooks correctly.
    PiDesign hybrid(Tessel_Replaced(PiTest_Minimal(), "(APPLICATION PCB)", "(APPLICATION HYBRID)"));
    EXPECT_EQ(Pi_GetApplication(hybrid.r, &s), 13001);
    EXPECT_EQ(hybrid.r.pcb, 0);
}

// A call of Pi_SetUnits with the status it must give and the value r.scale must hold afterwards.
struct UnitsRow {
    int32_t kind;
    double scale;
    int32_t status;
    double stored;
};

TEST(PiReader, UserUnitsScaleByTheirKindAndRefuseBadOnes) {
    // The factor depends on the kind: 0.001 of kind 14002 is stored as 2540, 1.0 of kind 14003 as
    // 100000, and kind 14001 is stored unchanged. The kinds on either side, 14000 and 14004, give
    // status 5, and a scale of zero or below gives 6.
    const UnitsRow rows[] = {
        {14002, 0.001, 0, 2540.0},    {14003, 1.0, 0, 100000.0}, {14001, 7.0, 0, 7.0},
        {14000, 1.0, 5, 100000.0},    {14004, 1.0, 5, 100000.0}, {14002, 0.0, 6, 100000.0},
        {14002, -1.0, 6, 100000.0},
    };
    for (const UnitsRow& row : rows) {
        PiReader r;
        int32_t s = -1;
        Pi_Init(r, &s);
        Pi_SetUnits(r, 5, 6, row.scale, row.kind, &s);
        EXPECT_EQ(s, row.status) << row.kind << " " << row.scale;
        EXPECT_DOUBLE_EQ(r.scale, row.stored) << row.kind << " " << row.scale;
        // A refused call changes nothing: the origin keeps its 0 and the scale the 100000 it had
        // after Pi_Init.
        EXPECT_EQ(r.originX, row.status ? 0 : 5);
    }
    PiReader r;
    int32_t s = -1;
    Pi_Init(r, &s);
    Pi_SetUnits(r, 0, 0, 0.001, 14002, &s);
    float length = 0;
    // Conversion to user units divides by the stored scale: 2540 / 2540 = 1.
    Pi_ToUserLength(r, 2540, &length, &s);
    EXPECT_FLOAT_EQ(length, 1.0f);
    float x = 0, y = 0;
    Pi_SetUnits(r, 100, 200, 1.0, 14001, &s);
    // The origin is taken off first-hand coordinates and may leave a negative result: 300 - 100 =
    // 200 and 100 - 200 = -100.
    Pi_ToUserPoint(r, 300, 100, &x, &y, &s);
    EXPECT_FLOAT_EQ(x, 200.0f);
    EXPECT_FLOAT_EQ(y, -100.0f);
}

TEST(PiReader, MonthNamesStatusMessagesAndSupportedFormats) {
    EXPECT_EQ(Pi_MonthNumber("Jan"), 1);
    EXPECT_EQ(Pi_MonthNumber("Dec"), 12);
    // The match is exact, in case and in length, and a name that is not found gives 0, which is no
    // valid month.
    EXPECT_EQ(Pi_MonthNumber("jan"), 0);
    EXPECT_EQ(Pi_MonthNumber("June"), 0);
    // Columns are the status, its message number and its severity. Numbers outside the known ones
    // are answered too: 999 has a message of its own, while -1 shares that of 18.
    const int32_t statuses[][3] = {{0, 19070009, 4},  {3, 19070012, 1}, {7, 19070013, 1}, {11, 19070022, 2},
                                   {14, 19070024, 2}, {15, 19070002, 1}, {17, 19070008, 1}, {18, 19070025, 1},
                                   {999, 19070023, 1}, {-1, 19070025, 1}};
    for (const auto& row : statuses) {
        int severity = -1;
        EXPECT_EQ(Pi_StatusMessage(row[0], &severity), row[1]) << row[0];
        EXPECT_EQ(severity, row[2]) << row[0];
    }
    PiReader r;
    int32_t s = -1;
    Pi_Init(r, &s);
    // Pi_Init fills in the start time, so the bounds are loose and no fixed moment is compared.
    EXPECT_GE(r.start.year, 2000);
    EXPECT_GE(r.start.month, 1);
    EXPECT_FALSE(r.start.text.empty());
}

// --- references and kinds -----------------------------------------------------------------

TEST(PiObjects, ReferenceOperationsCheckTheirObject) {
    PiDesign d(PiTest_Nets());
    ASSERT_EQ(d.status, 0);
    const FdsValue c1 = d.child(d.design(), "COMPONENT", "C1");
    // viaOther names the same component as a but differs in qualifier, container and index, which
    // shows what a comparison looks at.
    ObjectRef a = d.ref(c1), viaOther{77, 0, c1, 9}, none{}, r1 = d.ref(d.child(d.design(), "COMPONENT", "R1"));
    int32_t s = -1;
    EXPECT_EQ(Pi_IsValidObject(d.r, &a, &s), 1);
    // An empty reference is a plain "no" with status 0, so a walk can use this test as its end
    // condition without leaving an error behind.
    EXPECT_EQ(Pi_IsValidObject(d.r, &none, &s), 0);
    EXPECT_EQ(s, 0) << "the loop test reports nothing";
    EXPECT_EQ(Pi_IsNullObject(d.r, nullptr, &s), 1);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(Pi_SameObject(d.r, &a, &viaOther, &s), 1) << "only the objects count";
    EXPECT_EQ(s, 0);
    EXPECT_EQ(Pi_SameObject(d.r, &a, &r1, &s), 0);
    // Both this and the line before answer 0; the status tells two different objects from an empty
    // reference.
    EXPECT_EQ(Pi_SameObject(d.r, &a, &none, &s), 0);
    EXPECT_EQ(s, PI_NO_OBJECT);
    EXPECT_EQ(Pi_GetObjectValue(d.r, &a, &s), c1);
    EXPECT_EQ(Pi_GetObjectValue(d.r, &none, &s), 0u);
    EXPECT_EQ(s, PI_NO_OBJECT);
    // The qualifier is cleared in the caller's own reference and the index stays. The result is 0
    // although the call did its work, so it cannot serve as a success flag.
    EXPECT_EQ(Pi_ClearOuter(d.r, &viaOther, &s), 0);
    EXPECT_EQ(viaOther.qualifier, 0u);
    EXPECT_EQ(viaOther.index, 9);
}

TEST(PiObjects, KeptReferencesStayUntilReleasedOnce) {
    PiDesign d(PiTest_Nets());
    const FdsValue c1 = d.child(d.design(), "COMPONENT", "C1");
    // The qualifier 55 and index 3 are chosen by hand to show which fields a kept copy carries
    // over.
    ObjectRef a{55, FDSformGetOwner(c1), c1, 3};
    int32_t s = -1;
    // The third argument decides about the qualifier: 0 stores it as 0, 1 keeps the reference
    // whole. Two calls give two separate copies, and both need their own release.
    ObjectRef* plain = Pi_KeepObject(d.r, &a, 0, &s);
    ObjectRef* whole = Pi_KeepObject(d.r, &a, 1, &s);
    ASSERT_TRUE(plain && whole);
    EXPECT_NE(plain, whole);
    EXPECT_EQ(*plain, (ObjectRef{0, a.container, c1, 3}));
    EXPECT_EQ(*whole, a);
    EXPECT_EQ(Pi_ReleaseObject(d.r, plain, &s), 1);
    EXPECT_EQ(s, 0);
    // The second release returns 1 like the first, so a caller must look at the status to notice
    // it.
    EXPECT_EQ(Pi_ReleaseObject(d.r, plain, &s), 1) << "the cleared copy fails the reference check";
    EXPECT_EQ(s, PI_NO_OBJECT);
    // An equal reference that did not come from Pi_KeepObject is refused with 0: the release goes
    // by the kept copy itself, not by its contents.
    ObjectRef stranger = a;
    EXPECT_EQ(Pi_ReleaseObject(d.r, &stranger, &s), 0);
    EXPECT_EQ(s, PI_NO_OBJECT);
    ObjectRef none{};
    EXPECT_EQ(Pi_KeepObject(d.r, &none, 1, &s), nullptr);
    EXPECT_EQ(s, PI_NO_OBJECT);
    EXPECT_EQ(Pi_ReleaseObject(d.r, whole, &s), 1);
}

TEST(PiObjects, NoDesignAnswersStatusFifteen) {
    PiReader r;
    int32_t s = -1;
    Pi_Init(r, &s);
    // The handles are invented, which works because the lack of a design is answered before the
    // object is looked up.
    ObjectRef a{0, 1, 2, 0};
    EXPECT_EQ(Pi_GetObjectValue(r, &a, &s), 0u);
    EXPECT_EQ(s, PI_NO_DESIGN);
    EXPECT_EQ(Pi_SameObject(r, &a, &a, &s), 0);
    EXPECT_EQ(s, PI_NO_OBJECT) << "the comparison answers 10 even without a design";
    EXPECT_EQ(RdDesign_CountNets(r, &s), 0);
    EXPECT_EQ(s, PI_NO_DESIGN);
    // With neither a design nor a dataset flag two answers would fit, and this call gives the
    // dataset one, unlike the count of nets above.
    EXPECT_EQ(RdDesign_CountErrors(r, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET) << "the dataset guard comes first";
}

struct KindRow {
    const char* text;       // a design piece that holds the object
    const char* path[3];    // keywords from DESIGN down to the object (null ends)
    int32_t kind, status;
};

TEST(PiObjects, KindOfFormsFollowsTheListThatHoldsThem) {
    PiDesign d(PiTest_Nets());
    int32_t s = 0;
    const FdsValue c1 = d.child(d.design(), "COMPONENT", "C1");
    const FdsValue net = d.child(d.design(), "NET", "GND");
    const FdsValue joins = d.child(net, "NETJOINS");
    const FdsValue pinRef = d.child(joins, "COMPPINREF");
    const FdsValue compRef = d.child(pinRef, "COMPREF");
    // Layers hang under the layer stack and not directly under the design, so the search starts
    // there.
    const FdsValue layer = d.child(d.r.query.state.layerStack, "LAYER", "TOP");
    // The hint names the form a value stands in; 0 leaves the kind to be found from the value and
    // its own owner. Where no kind is found the answer is 1000 with status 9.
    const struct {
        const char* what;
        FdsValue v, hint;
        int32_t kind, status;
    } rows[] = {
        {"component", c1, 0, 1019, 0},
        {"component pin", d.child(c1, "COMPPIN", "P1"), 0, 1021, 0},
        {"net", net, 0, 1067, 0},
        {"layer", layer, 0, 1054, 0},
        {"technology", d.r.query.state.technology, 0, 1125, 0},
        {"pin reference of a net", pinRef, 0, 1069, 0},
        {"component reference outside an area", compRef, 0, 1000, 9},
        {"identifier in a plane list", Tessel_Ident("TOP"), 0, 1000, 9},
        {"the design itself", d.design(), 0, 1000, 9},
        {"no value", 0, 0, 1000, 9},
    };
    for (const auto& row : rows) {
        s = 0;
        EXPECT_EQ(RdObj_KindOf(d.r, row.v, row.hint, &s), row.kind) << row.what;
        EXPECT_EQ(s, row.status) << row.what;
    }
    ObjectRef none{};
    s = -1;
    // An empty reference gives kind 1000 with status 0, whereas the value 0 passed to RdObj_KindOf
    // above gives status 9.
    EXPECT_EQ(Pi_GetObjectKind(d.r, &none, &s), 1000);
    EXPECT_EQ(s, 0);
    ObjectRef c1ref = d.ref(c1);
    EXPECT_EQ(Pi_GetObjectKind(d.r, &c1ref, &s), 1019);
}

TEST(PiObjects, KindOfValuesDependsOnTheFormTheyStandIn) {
    PiDesign d(PiTest_Nets());
    int32_t s = 0;
    // These forms are created without an owner and serve as hints, because identifiers and points
    // carry nothing that tells where they stand.
    FdsValue planeList = 0, layerList = 0, polygon = 0, area = 0;
    // Forms made in the design's pool for the owner hints.
    FDSformCreate(0, FDS_NOKEY, "PLANELIST", &planeList);
    FDSformCreate(0, FDS_NOKEY, "LAYERLIST", &layerList);
    FDSformCreate(0, FDS_NOKEY, "POLYGON", &polygon);
    FDSformCreate(0, FDS_NOKEY, "AREACOMPS", &area);
    FdsValue point = 0;
    FDSpointCreate(1, 2, &point);
    const FdsValue ident = Tessel_Ident("TOP");
    // The same identifier is 1099 in a plane list and 1056 in a layer list, so a kind must not be
    // remembered per value without its form.
    EXPECT_EQ(RdObj_KindOf(d.r, ident, planeList, &s), 1099);
    EXPECT_EQ(RdObj_KindOf(d.r, ident, layerList, &s), 1056);
    EXPECT_EQ(RdObj_KindOf(d.r, point, polygon, &s), 1113);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(RdObj_KindOf(d.r, point, planeList, &s), 1000);
    EXPECT_EQ(s, 0) << "a point outside a shape leaves the status";
    FdsValue compRef = 0;
    // This form gets a real owner, so no hint is needed: a COMPREF under AREACOMPS is 1008, while
    // the one under a pin reference in the test above had no kind.
    FDSformCreate(area, FDS_NOKEY, "COMPREF", &compRef);
    EXPECT_EQ(RdObj_KindOf(d.r, compRef, 0, &s), 1008);
    EXPECT_EQ(RdObj_IsShape(d.r, polygon), 1);
    EXPECT_EQ(RdObj_IsShape(d.r, area), 0);
}

TEST(PiObjects, OwnerOfKindWalksTheEnclosingForms) {
    PiDesign d(PiTest_Nets());
    const FdsValue c1 = d.child(d.design(), "COMPONENT", "C1");
    const FdsValue p2 = d.child(c1, "COMPPIN", "P2");
    // The attribute lies in pin P2, which lies in component C1, so a walk upwards meets the pin
    // before the component.
    const FdsValue attr = d.child(p2, "ATTRIBUTE");
    ObjectRef a = d.ref(attr);
    int32_t s = -1;
    // A list of wanted kinds ends at 0 or at 1000; both endings are used below.
    const int32_t components[] = {1019, 0};
    ObjectRef* found = RdObj_GetOwnerOfKind(d.r, &a, components, &s);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(*found, d.ref(c1));
    // One match is enough: no net encloses the attribute, but 1021 fits the pin, and the walk
    // stops there.
    const int32_t pins[] = {1067, 1021, 1000};
    EXPECT_EQ(RdObj_GetOwnerOfKind(d.r, &a, pins, &s)->object, p2);
    // The leading 1000 ends the list at once, so the 1019 behind it is not read, and the status is
    // PI_NO_KINDS rather than PI_NO_OWNER. The result can still be dereferenced and holds object
    // 0.
    const int32_t empty[] = {1000, 1019};
    EXPECT_EQ(RdObj_GetOwnerOfKind(d.r, &a, empty, &s)->object, 0u);
    EXPECT_EQ(s, PI_NO_KINDS);
    const int32_t nets[] = {1067, 0};
    EXPECT_EQ(RdObj_GetOwnerOfKind(d.r, &a, nets, &s)->object, 0u);
    EXPECT_EQ(s, PI_NO_OWNER);
}

TEST(PiObjects, FormClassTestsAnswerTheirSetsOnly) {
    PiDesign d(PiTest_Nets());
    int32_t s = -1;
    ObjectRef comp = d.ref(d.child(d.design(), "COMPONENT", "C1")), net = d.ref(d.child(d.design(), "NET", "GND"));
    ObjectRef none{};
    EXPECT_EQ(Pi_IsCheckable(d.r, &comp, &s), 1);
    EXPECT_EQ(Pi_IsCheckable(d.r, &net, &s), 0);
    EXPECT_EQ(Pi_HasAttributes(d.r, &net, &s), 1);
    EXPECT_EQ(Pi_IsRouteTerminal(d.r, &comp, &s), 0);
    EXPECT_EQ(Pi_HasName(d.r, &comp, &s), 1);
    EXPECT_EQ(Pi_IsSubcircuitMember(d.r, &net, &s), 1);
    // An empty reference, and in the next call a null pointer, answers 0 without an error, so
    // these tests can be used before any check of the reference.
    EXPECT_EQ(Pi_IsText(d.r, &none, &s), 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(Pi_IsSymbolInstance(d.r, nullptr, &s), 0);
    EXPECT_EQ(Pi_IsHatch(d.r, &comp, &s), 0);
    EXPECT_EQ(Pi_IsDimension(d.r, &comp, &s), 0);
    EXPECT_EQ(Pi_IsDimensionTarget(d.r, &comp, &s), 1);
    EXPECT_EQ(Pi_IsGroupable(d.r, &net, &s), 0);
    EXPECT_EQ(Pi_HasDefinitionName(d.r, &net, &s), 1);
}

// --- iterators and sets ---------------------------------------------------------------------

TEST(PiIterators, NetsWalkToTheirEndAndStayThere) {
    PiDesign d(PiTest_Nets());
    int32_t s = -1;
    EXPECT_EQ(RdDesign_CountNets(d.r, &s), 2);
    EXPECT_EQ(s, 0);
    IterNode* it = RdDesign_GetNets(d.r, &s);
    ASSERT_NE(it, nullptr);
    std::vector<FdsValue> seen;
    // The end of a walk is a reference with object 0, not a null pointer. The status is tested as
    // well, so an error also ends the loop.
    for (ObjectRef* r = Iter_NextNet(d.r, it, &s); Pi_IsValidObject(d.r, r, &s) && s == 0;
         r = Iter_NextNet(d.r, it, &s))
        seen.push_back(r->object);
    EXPECT_EQ(seen, (std::vector<FdsValue>{d.child(d.design(), "NET", "GND"), d.child(d.design(), "NET", "VCC")}));
    // A step past the end gives the cleared reference again and does not start over; that takes
    // Iter_Rewind.
    ObjectRef* end = Iter_NextNet(d.r, it, &s);
    EXPECT_EQ(end->object, 0u);
    EXPECT_EQ(end->index, ADDR_NO_INDEX);
    Iter_Rewind(d.r, it, &s);
    EXPECT_EQ(Iter_NextNet(d.r, it, &s)->object, seen[0]) << "a rewound walk starts again";
    Iter_Free(d.r, it, &s);
    EXPECT_EQ(s, 0);
}

struct IterLifeRow {
    const char* step;
    int32_t status;
    bool result;
};

TEST(PiIterators, LifeAndMisuseGiveTheirStatuses) {
    PiDesign d(PiTest_Nets());
    int32_t s = -1;
    IterNode* nets = RdDesign_GetNets(d.r, &s);
    IterNode* comps = RdDesign_GetComponents(d.r, &s);
    // A step of the wrong kind returns null, in contrast to the end of a walk, which returns a
    // reference with object 0. Code that dereferences the result must be sure of the iterator's
    // kind.
    EXPECT_EQ(Iter_NextNet(d.r, comps, &s), nullptr);
    EXPECT_EQ(s, PI_WRONG_KIND);
    EXPECT_EQ(Pi_NextComponent(d.r, comps, &s)->object, d.child(d.design(), "COMPONENT", "C1"))
        << "a refused step leaves the iterator unstarted";
    EXPECT_EQ(Iter_IsValid(d.r, nets, &s), 1);
    Iter_Free(d.r, nets, &s);
    EXPECT_EQ(s, 0);
    // Asking about a released node is allowed and gives a plain answer with status 0, while
    // stepping, rewinding, filtering or releasing it again gives PI_BAD_ITERATOR.
    EXPECT_EQ(Iter_IsValid(d.r, nets, &s), 0);
    EXPECT_EQ(Iter_IsInvalid(d.r, nets, &s), 1);
    EXPECT_EQ(s, 0);
    Iter_Free(d.r, nets, &s);
    EXPECT_EQ(s, PI_BAD_ITERATOR) << "released twice";
    EXPECT_EQ(Iter_NextNet(d.r, nets, &s), nullptr);
    EXPECT_EQ(s, PI_BAD_ITERATOR);
    Iter_Rewind(d.r, nullptr, &s);
    EXPECT_EQ(s, PI_BAD_ITERATOR);
    Iter_SetFilter(d.r, nets, nullptr, &s);
    EXPECT_EQ(s, PI_BAD_ITERATOR);
    EXPECT_EQ(Pi_NextComponent(d.r, comps, &s)->object, d.child(d.design(), "COMPONENT", "R1"))
        << "releasing one iterator leaves the other";
    // Since the released node is handed out again, the old pointer now names a live iterator. A
    // stale copy is therefore detected just until the next iterator takes the node.
    IterNode* again = RdDesign_GetNets(d.r, &s);
    EXPECT_EQ(again, nets) << "the released node is reused";
    Iter_Free(d.r, again, &s);
    Iter_Free(d.r, comps, &s);
    int32_t closed = 0;
    Pi_Close(d.r, &closed);
    // This iterator was released before the close, yet the status is PI_NO_DESIGN: the design is
    // checked before the iterator.
    EXPECT_EQ(Iter_NextNet(d.r, comps, &s), nullptr);
    EXPECT_EQ(s, PI_NO_DESIGN);
}

// A filter keeps a reference when it returns nonzero, so this one passes odd indexes: index 5
// gives 1 and is kept, index 6 gives 0 and is skipped.
int secondOnly(const ObjectRef& r) { return r.index % 2 == 0 ? 0 : 1; }

TEST(PiIterators, FiltersBackwardWalksAndSeeks) {
    PiDesign d(PiTest_Nets());
    int32_t s = -1;
    IterNode* it = RdDesign_GetComponents(d.r, &s);
    Iter_SetFilter(d.r, it, secondOnly, &s);
    const FdsValue c1 = d.child(d.design(), "COMPONENT", "C1"), r1 = d.child(d.design(), "COMPONENT", "R1");
    // The expected component follows from C1's actual place in the design, so the fixture may
    // shift. It does need R1 at an odd index whenever C1 is at an even one.
    const uint16_t c1at = FDSformFindEntity(d.design(), c1);
    const FdsValue first = Pi_NextComponent(d.r, it, &s)->object;
    EXPECT_EQ(first, c1at % 2 ? c1 : r1);
    Iter_Free(d.r, it, &s);
    // The iterator is made directly from a kind and a container: 1054 is the kind of a layer, and
    // the layer stack is the form to walk.
    IterNode* layers = Addr_NewIterator(d.r.query, 1054, d.r.query.state.layerStack, 0);
    EXPECT_EQ(Iter_NextLayerReversed(d.r, layers, &s)->object, d.child(d.r.query.state.layerStack, "LAYER", "BOTTOM"));
    EXPECT_EQ(Iter_NextLayerReversed(d.r, layers, &s)->object, d.child(d.r.query.state.layerStack, "LAYER", "TOP"));
    EXPECT_EQ(Iter_NextLayerReversed(d.r, layers, &s)->object, 0u);
    // The backward walk has reached its end, so the iterator is reset before it is used in the
    // other direction.
    Iter_Rewind(d.r, layers, &s);
    ObjectRef top = d.ref(d.child(d.r.query.state.layerStack, "LAYER", "TOP"));
    // Seeking puts the iterator on the given layer, and the next step gives the one after it: from
    // TOP the walk goes on with BOTTOM.
    Iter_SeekLayer(d.r, layers, &top, &s);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(Iter_NextLayer(d.r, layers, &s)->object, d.child(d.r.query.state.layerStack, "LAYER", "BOTTOM"));
    ObjectRef comp = d.ref(c1);
    // A component is not among the layers walked, so the seek is refused with PI_NO_OBJECT.
    Iter_SeekLayer(d.r, layers, &comp, &s);
    EXPECT_EQ(s, PI_NO_OBJECT);
    Iter_Free(d.r, layers, &s);
}

TEST(PiIterators, TypedComponentWalksTestTheComponentType) {
    // WBCOMP is added to the component that uses part CAP, which is C1, so the two components
    // differ in type.
    PiDesign d(Tessel_Replaced(PiTest_Nets(), "(COMPDEFN (PARTREF CAP)) (LOCATION)", "(COMPDEFN (PARTREF CAP)) (LOCATION) (WBCOMP)"));
    ASSERT_EQ(d.status, 0);
    int32_t s = -1;
    IterNode* it = RdDesign_GetComponents(d.r, &s);
    const FdsValue r1 = d.child(d.design(), "COMPONENT", "R1");
    // The typed steps share one component iterator and pass over components of another type: C1 is
    // skipped here, and after R1 the walk is at its end.
    EXPECT_EQ(Iter_NextPlainComponent(d.r, it, &s)->object, r1);
    EXPECT_EQ(Iter_NextPlainComponent(d.r, it, &s)->object, 0u);
    Iter_Rewind(d.r, it, &s);
    EXPECT_EQ(Iter_NextWireBondComponent(d.r, it, &s)->object, d.child(d.design(), "COMPONENT", "C1"));
    EXPECT_EQ(Iter_NextWireBondComponent(d.r, it, &s)->object, 0u);
    Iter_Rewind(d.r, it, &s);
    // No component has this type, so the first step already gives the end, object 0, and not a
    // null pointer.
    EXPECT_EQ(Iter_NextPasteResComponent(d.r, it, &s)->object, 0u);
    Iter_Free(d.r, it, &s);
}

TEST(PiSets, GuardedAndOptionalListsAnswerTheirStatuses) {
    PiDesign d(PiTest_Nets());
    int32_t s = -1;
    // A count of 0 has two meanings that the status separates: PI_NOT_IN_DATASET for a list the
    // design does not claim to hold, and 0 for a list that is really empty, like the fonts below.
    EXPECT_EQ(RdDesign_CountPadLists(d.r, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdDesign_GetPadLists(d.r, &s), nullptr);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdDesign_CountErrors(d.r, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdDesign_CountComponents(d.r, &s), 2);
    EXPECT_EQ(RdDesign_CountSignals(d.r, &s), 2);
    EXPECT_EQ(RdDesign_CountParts(d.r, &s), 2);
    EXPECT_EQ(RdDesign_CountFonts(d.r, &s), 0);
    EXPECT_EQ(s, 0);
    IterNode* fonts = RdDesign_GetFonts(d.r, &s);
    EXPECT_EQ(Iter_NextFont(d.r, fonts, &s)->object, 0u) << "an empty list ends at once";
    EXPECT_EQ(s, 0);
    Iter_Free(d.r, fonts, &s);
    PiDesign archive(Tessel_Replaced(PiTest_Nets(), "(DATASET)", "(DATASET ARCHIVE PAD_EVAL)"));
    // ARCHIVE lets the call past the dataset guard that stopped it above, and the absent list now
    // gives PI_FAILED.
    EXPECT_EQ(RdDesign_CountErrors(archive.r, &s), 0);
    EXPECT_EQ(s, PI_FAILED) << "no ERRORLIST in the design";
    EXPECT_EQ(RdDesign_GetErrors(archive.r, &s), nullptr);
    EXPECT_EQ(s, PI_FAILED);
    EXPECT_EQ(RdDesign_CountPadLists(archive.r, &s), 0);
    EXPECT_EQ(s, 0);
    ObjectRef tech{0, archive.design(), archive.r.query.state.technology, 0};
    EXPECT_EQ(RdTech_CountAltSwaps(archive.r, &tech, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET) << "no technology description";
    ObjectRef comp = archive.ref(archive.child(archive.design(), "COMPONENT", "C1"));
    // The technology description is absent here too, yet the status is PI_WRONG_TYPE, so the type
    // of the reference is checked first.
    EXPECT_EQ(RdTech_CountAltSwaps(archive.r, &comp, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

} // namespace

namespace {

// A design that opens without validating may hold a form of a list's kind where the schema puts
// a required member (here a component in place of the text information): the walk never meets
// it, and the count is of what the walk meets, so a walk to the end sees as many as the count.
TEST(PiSets, CountIsWhatTheWalkMeetsWhereAFormStandsInARequiredPlace) {
    // The extra component X9 would make the count 3 if the forms were counted by kind alone; the
    // expected 2 are C1 and R1.
    PiDesign d(Tessel_Replaced(PiTest_Nets(), "(TEXTINFO)", "(COMPONENT X9 (NAME \"X9\") (COMPDEFN (PARTREF CAP)) (LOCATION))"));
    ASSERT_EQ(d.status, 0);
    int32_t s = -1;
    const uint16_t count = RdDesign_CountComponents(d.r, &s);
    EXPECT_EQ(s, 0);
    IterNode* it = RdDesign_GetComponents(d.r, &s);
    ASSERT_NE(it, nullptr);
    int walked = 0;
    std::vector<std::string> names;
    // Null means a refused step and object 0 the end, so both are tested before the status.
    for (ObjectRef* ref = Iter_Next(d.r, it, 1019, &s); ref && ref->object && s == 0; ref = Iter_Next(d.r, it, 1019, &s)) {
        ++walked;
        names.push_back(Tessel_Printed(Fds_NameValue(ref->object)));
    }
    Iter_Free(d.r, it, &s);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(walked, count);
    EXPECT_EQ(names, (std::vector<std::string>{"C1\n", "R1\n"}));
}

// Every list of the design has its count and iterator under its own kind, and the iterator
// answers the typed step of that kind.
TEST(PiSets, EveryDesignWideListAnswersUnderItsKind) {
    // The three dataset names open the guarded lists, so a failure below comes from the list
    // itself and not from the guard.
    PiDesign d(Tessel_Replaced(PiTest_Nets(), "(DATASET)", "(DATASET ARCHIVE PAD_EVAL PP_EVAL)"));
    const int32_t kinds[] = {1002, 1003, 1004, 1005, 1006, 1007, 1009, 1013, 1018, 1019, 1026, 1027, 1028, 1029,
                             1030, 1031, 1035, 1038, 1043, 1044, 1047, 1053, 1057, 1058, 1059, 1061, 1067, 1072,
                             1073, 1078, 1082, 1083, 1084, 1098, 1104, 1105, 1106, 1112, 1114, 1116, 1117, 1120,
                             1126, 1134, 1141};
    const int32_t optional[] = {1009, 1013, 1018, 1038};  // their holders are absent here
    for (int32_t kind : kinds) {
        int32_t s = -1;
        const bool absent = std::find(std::begin(optional), std::end(optional), kind) != std::end(optional);
        // The count is ignored, since a list may be empty; the status alone tells whether the list
        // is there.
        RdDesign_CountSet(d.r, kind, &s);
        EXPECT_EQ(s, absent ? PI_FAILED : PI_OK) << kind;
        IterNode* it = RdDesign_GetSet(d.r, kind, &s);
        EXPECT_EQ(it == nullptr, absent) << kind;
        if (!it) continue;
        // Null would mean that the iterator refuses this kind. An empty list passes as well,
        // because its end is a reference with object 0.
        EXPECT_NE(Iter_Next(d.r, it, kind, &s), nullptr) << kind;
        EXPECT_EQ(s, 0) << kind;
        Iter_Free(d.r, it, &s);
    }
    int32_t s = -1;
    EXPECT_EQ(RdDesign_CountSet(d.r, 1001, &s), 0);
    EXPECT_EQ(s, PI_BAD_SELECTOR) << "a kind of no design-wide list";
    // Here 0 comes with status 0: the list can be read and is empty, unlike the unknown kind just
    // above.
    EXPECT_EQ(RdDesign_CountPartialPPs(d.r, &s), 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(RdDesign_CountProbes(d.r, &s), 1);
    IterNode* probes = RdDesign_GetProbes(d.r, &s);
    EXPECT_NE(Iter_NextProbe(d.r, probes, &s)->object, 0u);
    Iter_Free(d.r, probes, &s);
}

} // namespace
