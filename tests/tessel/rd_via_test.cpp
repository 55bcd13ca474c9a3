// The via and test point accessors over the fixture's vias V7 (a full pad code, drop via, fixed,
// pad list) and V8 (a pad code and a layer of no such name) and test points T1 (a pad code with a
// bottom stack only) and T2 (a pad code without description, in the other net).
#include <gtest/gtest.h>

#include <string>

#include "pi_design.h"
#include "tessel/rd_query.h"
#include "tessel/rd_via.h"
#include "tessel/rd_xfm.h"

namespace {

// Opens the routes design and finds vias, test points, layers and pad codes by name. Tests that
// change or close the design go through the same member d, and references taken from it belong to
// the design open at that moment.
class RdVia : public ::testing::Test {
protected:
    RdVia() : d(PiTest_Routes()) {}
    FdsValue net(const char* name) { return d.child(d.design(), "NET", name); }
    // A via or test point of either net by name.
    ObjectRef placed(const char* keyword, const char* name) {
        // Looks in net CLK first and in GND when that gives 0, so a test needn't know which net
        // holds the object. A name found in neither gives a reference to object 0.
        const FdsValue inClk = d.child(net("CLK"), keyword, name);
        return d.ref(inClk ? inClk : d.child(net("GND"), keyword, name));
    }
    ObjectRef layer(const char* name) { return d.ref(d.child(d.r.query.state.layerStack, "LAYER", name)); }
    FdsValue padCode(const char* name) { return d.child(d.r.query.state.padCodeLib, "PADCODE", name); }
    PiDesign d;
    // Not a valid result at the start, so a first call that leaves it unset is noticed. Later
    // checks see the latest call.
    int32_t s = -1;
};

TEST_F(RdVia, PositionsComeAsStoredWhateverTransformIsCurrent) {
    ASSERT_EQ(d.status, 0);
    const ObjectRef v7 = placed("VIA", "V7"), v8 = placed("VIA", "V8");
    const ObjectRef t1 = placed("TESTPT", "T1"), t2 = placed("TESTPT", "T2");
    // Makes V7's own placement current on purpose. If the accessors sent positions through it, V7
    // would read (2000, 4000) and V8 (700, 2400).
    RdXfm_SetVia(d.r, v7.object);
    struct Row {
        const char* what;
        RdPoint got, expected;
    } rows[] = {
        {"V7", RdVia_GetPosition(d.r, &v7, &s), {1000, 2000}},
        {"V8", RdVia_GetPosition(d.r, &v8, &s), {-300, 400}},
        {"T1", RdTestpoint_GetPosition(d.r, &t1, &s), {3000, -100}},
        {"T2", RdTestpoint_GetPosition(d.r, &t2, &s), {7, 8}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.got.x, row.expected.x) << row.what;
        EXPECT_EQ(row.got.y, row.expected.y) << row.what;
    }
    EXPECT_EQ(s, 0);
}

// A missing marker is a plain 0 with status 0. RD_TEST_NONE is the fallback for an object that is
// no test point, so it comes with PI_WRONG_TYPE.
TEST_F(RdVia, MarkersAndTestSides) {
    const ObjectRef v7 = placed("VIA", "V7"), v8 = placed("VIA", "V8");
    const ObjectRef t1 = placed("TESTPT", "T1"), t2 = placed("TESTPT", "T2");
    EXPECT_EQ(RdVia_IsFixed(d.r, &v7, &s), 1);
    EXPECT_EQ(RdVia_IsDropVia(d.r, &v7, &s), 1);
    EXPECT_EQ(RdVia_IsFixed(d.r, &v8, &s), 0);
    EXPECT_EQ(RdVia_IsDropVia(d.r, &v8, &s), 0);
    EXPECT_EQ(RdTestpoint_IsFixed(d.r, &t1, &s), 1);
    EXPECT_EQ(RdTestpoint_IsFixed(d.r, &t2, &s), 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(RdTestpoint_GetTestSide(d.r, &t1, &s), RD_TEST_BOTTOM);
    EXPECT_EQ(RdTestpoint_GetTestSide(d.r, &t2, &s), RD_TEST_BOTH);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(RdTestpoint_GetTestSide(d.r, &v7, &s), RD_TEST_NONE);
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

// The returned pad code names the via or test point in its qualifier and the pad code library in
// its container. V8 names a pad code the library lacks: the object is 0, yet the status is 0 and
// the qualifier is still the via.
TEST_F(RdVia, PadCodesCarryTheirViaOrTestPointAsContainer) {
    struct Row {
        const char* keyword;
        const char* name;
        const char* padCode;
    } rows[] = {{"VIA", "V7", "VIA20"}, {"VIA", "V8", nullptr}, {"TESTPT", "T1", "TP40"}, {"TESTPT", "T2", "BARE"}};
    const FdsValue lib = d.r.query.state.padCodeLib;
    for (const Row& row : rows) {
        const ObjectRef p = placed(row.keyword, row.name);
        // The keyword's first letter chooses between the two accessor families, whose functions
        // have matching signatures. A new row must use a keyword that this test still tells apart.
        const bool via = row.keyword[0] == 'V';
        const ObjectRef got = *(via ? RdVia_GetPadCode : RdTestpoint_GetPadCode)(d.r, &p, &s);
        EXPECT_EQ(s, 0) << row.name;
        const FdsValue code = row.padCode ? padCode(row.padCode) : 0;
        EXPECT_EQ(got.object, code) << row.name;
        EXPECT_EQ(got.qualifier, p.object) << row.name;
        // Container and index mean something only when a pad code was found, so they are checked
        // just then.
        if (code) {
            EXPECT_EQ(got.container, lib) << row.name;
            EXPECT_EQ(got.index, Tessel_Position(lib, code)) << row.name;
        }
        // The Find variant takes the reference by value, has no status and must give the same
        // reference in every field.
        EXPECT_EQ((via ? RdVia_FindPadCode : RdTestpoint_FindPadCode)(d.r, p), got) << row.name;
    }
}

// The lookup goes from the via to its pad code, the description, the TOP pad stack and then the
// pad for the layer. Wherever that chain breaks, the answer is object 0 with status 0 and the
// qualifier still set.
TEST_F(RdVia, ThePadOnALayerComesFromThePadCodesTopStackOnly) {
    const FdsValue desc = d.child(padCode("VIA20"), "PADCODEDESC");
    const FdsValue topStack = d.child(desc, "PADSTACK", "TOP");
    // The pads are picked by their entity position in the stack, 1 and 2, so the expected values
    // don't depend on the lookup by layer that is being tested.
    const FdsValue topPad = FDSformGetEntity(topStack, 1), bottomPad = FDSformGetEntity(topStack, 2);
    struct Row {
        const char* keyword;
        const char* name;
        const char* layer;
        FdsValue pad;
    } rows[] = {
        {"VIA", "V7", "TOP", topPad},         // not the bottom stack's pad on the top layer
        {"VIA", "V7", "BOTTOM", bottomPad},
        {"VIA", "V7", "INNER", 0},            // no pad on the layer
        {"VIA", "V8", "TOP", 0},              // no such pad code
        {"TESTPT", "T1", "BOTTOM", 0},        // a bottom stack only
        {"TESTPT", "T2", "TOP", 0},           // no description
    };
    for (const Row& row : rows) {
        const ObjectRef p = placed(row.keyword, row.name), l = layer(row.layer);
        const bool via = row.keyword[0] == 'V';
        const ObjectRef got = *(via ? RdVia_GetPadOnLayer : RdTestpoint_GetPadOnLayer)(d.r, &p, &l, &s);
        EXPECT_EQ(s, 0) << row.name << " " << row.layer;
        EXPECT_EQ(got.object, row.pad) << row.name << " " << row.layer;
        EXPECT_EQ(got.qualifier, p.object) << row.name << " " << row.layer;
        if (row.pad) {
            // The container is the stack and not the pad code, and the index counts within that
            // stack.
            EXPECT_EQ(got.container, topStack) << row.name << " " << row.layer;
            EXPECT_EQ(got.index, Tessel_Position(topStack, row.pad)) << row.name << " " << row.layer;
        }
    }
}

// A wrong argument differs from a pad that isn't there: the whole reference is empty, qualifier
// included, and the status is set. A null layer pointer counts as no object.
TEST_F(RdVia, ThePadOnALayerChecksBothReferences) {
    const ObjectRef v7 = placed("VIA", "V7"), top = layer("TOP");
    const ObjectRef clk = d.ref(net("CLK")), none{};
    struct Row {
        const ObjectRef *via, *layer;
        int32_t status;
    } rows[] = {{&v7, &clk, PI_WRONG_TYPE}, {&v7, &none, PI_NO_OBJECT}, {&v7, nullptr, PI_NO_OBJECT},
                {&clk, &top, PI_WRONG_TYPE}, {&none, &top, PI_NO_OBJECT}};
    for (const Row& row : rows) {
        EXPECT_EQ(*RdVia_GetPadOnLayer(d.r, row.via, row.layer, &s), (ObjectRef{})) << row.status;
        EXPECT_EQ(s, row.status);
    }
}

// A layer range names its ends, and each name is looked up in the stack. V8's bottom name isn't
// there, which gives object 0 with status 0. Both ends may be the same layer, as for T1.
TEST_F(RdVia, LayerRangeEndsAreLayersOfTheStackOrObjectZero) {
    struct Row {
        const char* keyword;
        const char* name;
        const char *top, *bottom;
    } rows[] = {{"VIA", "V7", "TOP", "BOTTOM"}, {"VIA", "V8", "TOP", nullptr},
                {"TESTPT", "T1", "BOTTOM", "BOTTOM"}, {"TESTPT", "T2", "TOP", "INNER"}};
    const FdsValue stack = d.r.query.state.layerStack;
    for (const Row& row : rows) {
        const ObjectRef p = placed(row.keyword, row.name);
        const bool via = row.keyword[0] == 'V';
        const ObjectRef top = *(via ? RdVia_GetTopLayer : RdTestpoint_GetTopLayer)(d.r, &p, &s);
        EXPECT_EQ(s, 0) << row.name;
        const ObjectRef bottom = *(via ? RdVia_GetBottomLayer : RdTestpoint_GetBottomLayer)(d.r, &p, &s);
        EXPECT_EQ(s, 0) << row.name;
        EXPECT_EQ(top, layer(row.top)) << row.name;
        // Compares just the object, because for a missing layer there is no reference to compare
        // with.
        EXPECT_EQ(bottom.object, row.bottom ? layer(row.bottom).object : 0u) << row.name;
        EXPECT_EQ(top.container, stack) << row.name;
    }
}

// The qualifier of a pad list is the PADLISTREF form of the via or test point, not the via itself.
// That form is what can later act as the placing object for the list.
TEST_F(RdVia, PadListsCarryTheirReferenceAsContainer) {
    struct Row {
        const char* keyword;
        const char* name;
        const char* list;
    } rows[] = {{"VIA", "V7", "VL1"}, {"VIA", "V8", nullptr}, {"TESTPT", "T1", "TL1"}, {"TESTPT", "T2", nullptr}};
    for (const Row& row : rows) {
        const ObjectRef p = placed(row.keyword, row.name);
        const bool via = row.keyword[0] == 'V';
        EXPECT_EQ((via ? RdVia_HasPadList : RdTestpoint_HasPadList)(d.r, &p, &s), row.list ? 1 : 0) << row.name;
        EXPECT_EQ(s, 0) << row.name;
        const ObjectRef got = *(via ? RdVia_GetPadList : RdTestpoint_GetPadList)(d.r, &p, &s);
        EXPECT_EQ(s, 0) << row.name;
        // Having no pad list is a normal state: an entirely empty reference with status 0. The row
        // ends here, as there is no list name to look up.
        if (!row.list) {
            EXPECT_EQ(got, (ObjectRef{})) << row.name;
            continue;
        }
        const FdsValue list = d.child(d.design(), "PADLIST", row.list);
        // The fields are, in order, qualifier, container, object and index, with the index counted
        // within the design.
        EXPECT_EQ(got, (ObjectRef{d.child(p.object, "PADLISTREF"), d.design(), list, Tessel_Position(d.design(), list)}))
            << row.name;
    }
}

// Without PAD_EVAL in the dataset the pad list functions refuse before looking at the form, so a
// caller must read the status: the 0 from RdVia_HasPadList doesn't say the reference is missing.
TEST_F(RdVia, PadListsOnlyInADesignWithEvaluatedPads) {
    d.open(Tessel_Replaced(PiTest_Routes(), "(DATASET ARCHIVE PAD_EVAL ROUTE_ISO)", "(DATASET ARCHIVE ROUTE_ISO)"));
    ASSERT_EQ(d.status, 0);
    // Looked up after the design is opened again, since values from the earlier one don't belong
    // to it.
    const ObjectRef v7 = placed("VIA", "V7"), t1 = placed("TESTPT", "T1");
    EXPECT_EQ(RdVia_HasPadList(d.r, &v7, &s), 0) << "even though it has a pad list reference";
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(*RdVia_GetPadList(d.r, &v7, &s), (ObjectRef{}));
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdTestpoint_HasPadList(d.r, &t1, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(*RdTestpoint_GetPadList(d.r, &t1, &s), (ObjectRef{}));
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdVia_GetPadCode(d.r, &v7, &s)->object, padCode("VIA20")) << "no guard on the pad code";
    EXPECT_EQ(s, 0);
}

// The net is the form that contains the object, so its reference has the design as container and
// no qualifier. T1 and B1 lie in CLK, T2 in GND. Bond pads and test points aren't interchangeable,
// although both sit in a net.
TEST_F(RdVia, TestPointsAndBondPadsBelongToTheNetThatHoldsThem) {
    const ObjectRef t1 = placed("TESTPT", "T1"), t2 = placed("TESTPT", "T2"), b1 = placed("BONDPAD", "B1");
    const FdsValue clk = net("CLK"), gnd = net("GND");
    EXPECT_EQ(*RdTestpoint_GetNet(d.r, &t1, &s), (ObjectRef{0, d.design(), clk, Tessel_Position(d.design(), clk)}));
    EXPECT_EQ(*RdTestpoint_GetNet(d.r, &t2, &s), (ObjectRef{0, d.design(), gnd, Tessel_Position(d.design(), gnd)}));
    EXPECT_EQ(*RdBondPad_GetNet(d.r, &b1, &s), (ObjectRef{0, d.design(), clk, Tessel_Position(d.design(), clk)}));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(*RdBondPad_GetNet(d.r, &t1, &s), (ObjectRef{}));
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(*RdTestpoint_GetNet(d.r, &b1, &s), (ObjectRef{}));
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

// Vias and test points have much in common, but each family accepts its own kind alone and answers
// its fallback for the other.
TEST_F(RdVia, AViaIsNoTestPointAndNothingAnswersWithoutADesign) {
    const ObjectRef v7 = placed("VIA", "V7"), t1 = placed("TESTPT", "T1");
    EXPECT_EQ(RdTestpoint_GetPosition(d.r, &v7, &s).x, 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdVia_IsFixed(d.r, &t1, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(*RdVia_GetTopLayer(d.r, &t1, &s), (ObjectRef{}));
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(*RdTestpoint_GetPadCode(d.r, &v7, &s), (ObjectRef{}));
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdTestpoint_HasPadList(d.r, &v7, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    // Takes the status of the close, so that s still holds PI_WRONG_TYPE and the PI_NO_DESIGN
    // below must come from the accessor.
    int32_t closed = 0;
    Pi_Close(d.r, &closed);
    // v7 still holds a value of the closed design. The result is PI_NO_DESIGN, so the missing
    // design is reported in place of anything about the reference.
    EXPECT_EQ(RdVia_GetPosition(d.r, &v7, &s).x, 0);
    EXPECT_EQ(s, PI_NO_DESIGN);
    EXPECT_EQ(*RdVia_GetPadList(d.r, &v7, &s), (ObjectRef{}));
    EXPECT_EQ(s, PI_NO_DESIGN);
}

} // namespace
