// The layer accessors: usage, id, stack values, allows, the plane signal, the material and
// technology, and the swap partner, over a small stack with one layer of each shape.
#include <gtest/gtest.h>

#include <string>

#include "pi_design.h"
#include "tessel/rd_layer.h"
#include "tessel/rd_query.h"

namespace {

// Tests the layer accessors on a design built as text: layered puts this stack into a minimal
// design, the RdLayer fixture opens it, and the tests pass layer references to the accessors and
// compare answer and status. The layers differ in what they leave out, so that an absent entry, an
// unknown word and a missing description can be told apart. The expected rows repeat the names,
// IDs and values written here, so the two must change together. A test that needs other swap pairs
// or another data set reopens the design and then looks its layers up again.
const char* const kStack =
    "(LAYERSTACK\n"
    "  (LAYER TOP (NAME \"top\") (ID 1) (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWCOPPER) (ALLOWTEXT))"
    "    (MATERIALREF FR4) (ROUTEBIAS BIAS_Y) (THICKNESS 35) (VISIBLE) (ZPOSITION 1600)))\n"
    "  (LAYER BOTTOM (NAME \"bottom\") (ID 2) (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS)))\n"
    "  (LAYER PWR (NAME \"power\") (ID 3) (LAYERDESC (LAYERUSAGE POWER_PLANE) (ALLOWS)"
    "    (PPSIGNAL \"ground plane of the board\")))\n"
    "  (LAYER PWR2 (NAME \"power 2\") (ID 4) (LAYERDESC (LAYERUSAGE POWER_PLANE) (ALLOWS)))\n"
    "  (LAYER ODD (NAME \"odd\") (ID 5) (LAYERDESC (LAYERUSAGE WHATEVER) (ALLOWS)))\n"
    "  (LAYER BARE (NAME \"bare\") (ID 9)))\n";

// Each step replaces an empty form of the minimal design with a filled one. The default data set
// is ARCHIVE because visibility is answered there. The last step matches the two closing brackets
// after PADCODELIB: the first closes the form that holds it, the second the form around that. So
// TECHDESC, with the swap list, lands inside the first form and the plane beside it.
std::string layered(const std::string& swaps, const char* dataset = "(DATASET ARCHIVE)") {
    std::string t = Tessel_Replaced(PiTest_Minimal(), "(LAYERSTACK)", kStack);
    t = Tessel_Replaced(t, "(DATASET)", dataset);
    t = Tessel_Replaced(t, "(SIGNALLIST)", "(SIGNALLIST (SIGNAL GND (NAME \"ground\")))");
    t = Tessel_Replaced(t, "(MATERIALLIB)", "(MATERIALLIB (MATERIAL FR4 (NAME \"glass epoxy\")))");
    t = Tessel_Replaced(t, "      (PADCODELIB)))", "      (PADCODELIB)\n      (TECHDESC (BOARDTECH \"b\") (PACKTECH \"p\") (PADTECH \"d\") (TECHRULES) " +
                                                       swaps + "))\n    (PLANE GNDPLANE (PLANETYPE FULL) (FILLEDFIGURE (CIRCLE 1000 (PT 0 0))) (LAYERREF PWR) (SIGNALREF GND)))");
    return t;
}

class RdLayer : public ::testing::Test {
protected:
    // The default design has one pair of two different layers and one pair that names PWR twice,
    // which the swap tests below depend on.
    RdLayer() : d(layered("(SWAPLAYERLIST (SWAPLAYER TOP BOTTOM) (SWAPLAYER PWR PWR))")) {}
    // Looks the layer up in whatever design is open now, so a call after d.open gives a reference
    // into the new design.
    ObjectRef layer(const char* name) { return d.ref(d.child(d.r.query.state.layerStack, "LAYER", name)); }
    PiDesign d;
    // Starts at a value that no test expects, so an accessor that leaves the status unset is
    // noticed.
    int32_t s = -1;
};

TEST_F(RdLayer, TheFixtureOpens) {
    // The messages are reported before the assertion, which would otherwise end the test without
    // showing why the design did not open.
    for (const TesselMessage& m : Tessel_Messages()) ADD_FAILURE() << m.id << " " << m.line << " " << m.first << " " << m.argument;
    ASSERT_EQ(d.status, 0);
}

// Usage and bias have a status of their own, because the same answer can come with or without a
// fault.
struct LayerRow {
    const char* layer;
    uint16_t hasDesc;
    int32_t id, usage, usageStatus, bias, biasStatus, z, thickness;
};

// ODD and BARE both answer RD_USAGE_NONE, but ODD with status 0, as its usage word is merely
// unknown, and BARE with PI_NOT_IN_DATASET, as it has no LAYERDESC. The bias differs in value too:
// RD_BIAS_NONE when ROUTEBIAS is absent, RD_BIAS_FAILED when the description is. BARE still gives
// ID 9, since the ID stands in the layer and not in its description.
TEST_F(RdLayer, EachLayerReadsItsUsageIdBiasAndStackValues) {
    const LayerRow rows[] = {
        {"TOP", 1, 1, RD_USAGE_ELECTRICAL, 0, 49004, 0, 1600, 35},
        {"BOTTOM", 1, 2, RD_USAGE_ELECTRICAL, 0, RD_BIAS_NONE, 0, 0, 0},
        {"PWR", 1, 3, RD_USAGE_POWER_PLANE, 0, RD_BIAS_NONE, 0, 0, 0},
        {"ODD", 1, 5, RD_USAGE_NONE, 0, RD_BIAS_NONE, 0, 0, 0},
        {"BARE", 0, 9, RD_USAGE_NONE, PI_NOT_IN_DATASET, RD_BIAS_FAILED, PI_NOT_IN_DATASET, 0, 0},
    };
    ASSERT_EQ(d.status, 0);
    for (const LayerRow& row : rows) {
        const ObjectRef l = layer(row.layer);
        ASSERT_NE(l.object, 0u) << row.layer;
        EXPECT_EQ(RdLayer_HasDesc(d.r, &l, &s), row.hasDesc) << row.layer;
        EXPECT_EQ(s, 0) << "a missing description is no fault of the question: " << row.layer;
        EXPECT_EQ(RdLayer_GetId(d.r, &l, &s), row.id) << row.layer;
        EXPECT_EQ(s, 0) << row.layer;
        EXPECT_EQ(RdLayer_GetUsage(d.r, &l, &s), row.usage) << row.layer;
        EXPECT_EQ(s, row.usageStatus) << row.layer;
        EXPECT_EQ(RdLayer_GetRouteBias(d.r, &l, &s), row.bias) << row.layer;
        EXPECT_EQ(s, row.biasStatus) << row.layer;
        EXPECT_EQ(RdLayer_GetZPosition(d.r, &l, &s), row.z) << row.layer;
        EXPECT_EQ(RdLayer_GetThickness(d.r, &l, &s), row.thickness) << row.layer;
    }
}

// A failed check must set the status and also return the accessor's own failed value. GetSwapLayer
// returns a pointer that can still be read after a failure, with object 0 in it, so callers test
// the object and not the pointer.
TEST_F(RdLayer, ReferencesThatAreNoLayerFailTheTypeCheck) {
    const ObjectRef signal = d.ref(d.child(d.r.query.state.signalList, "SIGNAL", "GND"));
    const ObjectRef none{};
    struct Row {
        const ObjectRef* ref;
        int32_t status;
    } rows[] = {{&signal, PI_WRONG_TYPE}, {&none, PI_NO_OBJECT}};
    for (const Row& row : rows) {
        EXPECT_EQ(RdLayer_GetUsage(d.r, row.ref, &s), RD_USAGE_NONE);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdLayer_GetId(d.r, row.ref, &s), 0);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdLayer_GetRouteBias(d.r, row.ref, &s), RD_BIAS_FAILED);
        EXPECT_EQ(s, row.status);
        EXPECT_EQ(RdLayer_GetSwapLayer(d.r, row.ref, &s)->object, 0u);
        EXPECT_EQ(s, row.status);
    }
}

// Three cases answer 0 and differ by status: a code that TOP does not list gives 0, a code outside
// the table gives PI_RANGE, and a valid code on a layer without a description gives
// PI_NOT_IN_DATASET.
TEST_F(RdLayer, AllowsReadsEachCodeAndRefusesCodesOutsideTheTable) {
    const ObjectRef top = layer("TOP"), bare = layer("BARE");
    struct Row {
        const ObjectRef* layer;
        int32_t code;
        uint16_t allows;
        int32_t status;
    } rows[] = {
        {&top, RD_ALLOW_ANNOTN, 0, 0}, {&top, RD_ALLOW_COPPER, 1, 0}, {&top, RD_ALLOW_ROUTE, 0, 0},
        {&top, RD_ALLOW_TEXT, 1, 0},   {&top, 41000, 0, PI_RANGE},     {&top, 41008, 0, PI_RANGE},
        {&bare, RD_ALLOW_COPPER, 0, PI_NOT_IN_DATASET},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RdLayer_Allows(d.r, row.layer, row.code, &s), row.allows) << row.code;
        EXPECT_EQ(s, row.status) << row.code;
    }
}

TEST_F(RdLayer, VisibleOnlyInAnArchiveOrPartialDesign) {
    // Both references belong to the ARCHIVE design and are used up before the loop opens another
    // one.
    const ObjectRef top = layer("TOP"), bottom = layer("BOTTOM");
    EXPECT_EQ(RdLayer_IsVisible(d.r, &top, &s), 1);
    EXPECT_EQ(s, 0);
    // BOTTOM has a description without VISIBLE, which is a plain no and not a fault.
    EXPECT_EQ(RdLayer_IsVisible(d.r, &bottom, &s), 0);
    EXPECT_EQ(s, 0);
    for (const char* dataset : {"(DATASET PARTIAL)", "(DATASET)", "(DATASET PAD_EVAL)"}) {
        d.open(layered("(SWAPLAYERLIST)", dataset));
        ASSERT_EQ(d.status, 0) << dataset;
        const ObjectRef l = layer("TOP");
        // Compared as a std::string, because comparing two char pointers would compare addresses
        // and not the text.
        const bool listed = std::string(dataset) == "(DATASET PARTIAL)";
        EXPECT_EQ(RdLayer_IsVisible(d.r, &l, &s), listed ? 1 : 0) << dataset;
        EXPECT_EQ(s, listed ? 0 : PI_NOT_IN_DATASET) << dataset;
    }
}

// The stored text has 25 characters, and the cut after 20 leaves the blank behind "the" at the
// end. An empty answer has three meanings, told apart by status: TOP is no power plane
// (PI_WRONG_TYPE), PWR2 has no PPSIGNAL (0), and BARE has no description (PI_NOT_IN_DATASET).
TEST_F(RdLayer, PlaneSignalOnlyOfPowerPlanesAndCutToTwentyCharacters) {
    const ObjectRef top = layer("TOP"), pwr = layer("PWR"), pwr2 = layer("PWR2"), bare = layer("BARE");
    EXPECT_STREQ(RdLayer_GetPlaneSignalName(d.r, &pwr, &s), "ground plane of the ");
    EXPECT_EQ(s, 0);
    EXPECT_STREQ(RdLayer_GetPlaneSignalName(d.r, &top, &s), "");
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_STREQ(RdLayer_GetPlaneSignalName(d.r, &pwr2, &s), "") << "the last call's text is gone";
    EXPECT_EQ(s, 0);
    EXPECT_STREQ(RdLayer_GetPlaneSignalName(d.r, &bare, &s), "");
    EXPECT_EQ(s, PI_NOT_IN_DATASET);

    // The signal comes from the PLANE form, whose LAYERREF is PWR and whose SIGNALREF is GND. The
    // PPSIGNAL text names no signal and plays no part here.
    const ObjectRef* signal = RdLayer_GetPlaneSignal(d.r, &pwr, &s);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(signal->object, d.child(d.r.query.state.signalList, "SIGNAL", "GND"));
    EXPECT_EQ(RdLayer_GetPlaneSignal(d.r, &top, &s)->object, 0u);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdLayer_GetPlaneSignal(d.r, &pwr2, &s)->object, 0u) << "no plane lies on it";
    EXPECT_EQ(s, 0);
}

TEST_F(RdLayer, MaterialAndTechnologyOfALayer) {
    const ObjectRef top = layer("TOP"), bottom = layer("BOTTOM");
    EXPECT_EQ(RdLayer_GetMaterial(d.r, &top, &s)->object, d.child(d.r.query.state.materialLib, "MATERIAL", "FR4"));
    EXPECT_EQ(s, 0);
    // BOTTOM has no MATERIALREF, so object 0 comes with status 0: an absent material is no fault.
    EXPECT_EQ(RdLayer_GetMaterial(d.r, &bottom, &s)->object, 0u);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(RdLayer_GetTechnology(d.r, &top, &s)->object, d.r.query.state.technology);
    EXPECT_EQ(s, 0);
}

// The single pair TOP BOTTOM must answer from either side. PWR is paired with itself and ODD is in
// no pair, and both give the layer they were asked about. The index is compared as well, so the
// answer must carry the partner's own place in the stack.
TEST_F(RdLayer, SwapPartnersBothWaysAndTheLayerItselfWithoutAPair) {
    struct Row {
        const char* layer;
        const char* partner;
    } rows[] = {{"TOP", "BOTTOM"}, {"BOTTOM", "TOP"}, {"PWR", "PWR"}, {"ODD", "ODD"}};
    for (const Row& row : rows) {
        const ObjectRef l = layer(row.layer), partner = layer(row.partner);
        const ObjectRef* got = RdLayer_GetSwapLayer(d.r, &l, &s);
        EXPECT_EQ(s, 0) << row.layer;
        EXPECT_EQ(got->object, partner.object) << row.layer;
        EXPECT_EQ(got->index, partner.index) << row.layer;
    }
}

// For TOP the pair is found but NOWHERE is no layer of the stack, so the search falls back to TOP
// just as it does with an empty list. FindSwapLayer takes and returns references by value and has
// no status to report a fault with.
TEST_F(RdLayer, APairNamingAnUnknownLayerOrNoListGivesTheLayerItself) {
    for (const char* swaps : {"(SWAPLAYERLIST (SWAPLAYER TOP NOWHERE))", "(SWAPLAYERLIST)"}) {
        d.open(layered(swaps));
        ASSERT_EQ(d.status, 0) << swaps;
        const ObjectRef top = layer("TOP");
        EXPECT_EQ(RdLayer_FindSwapLayer(d.r, top).object, top.object) << swaps;
    }
}

} // namespace
