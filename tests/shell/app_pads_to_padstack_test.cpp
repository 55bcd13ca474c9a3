// Pads To Padstack: stacked flashes with their drill hit become vias; the flashes go and the hit
// moves to the via; without drill data, the outer layers' flashes within the tolerance pair. Of
// several flashes in the window the shape rules choose the pad; Cancel on a pass's meter ends the
// run with 9 and leaves a whole design.
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <algorithm>
#include <map>
#include <vector>

#include "analysis/net_extract.h"
#include "app_test_support.h"
#include "apertures/ap_donut.h"
#include "apertures/ap_module.h"
#include "apertures/ap_moire.h"
#include "apertures/ap_oblong.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_thermal.h"
#include "apertures/ap_triangle.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_services.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/vertex.h"
#include "journal/undo_journal.h"
#include "model/model_undo.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/units.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "shell/app_pads_to_padstack.h"

namespace {

class PadsToPadstackTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        NcData_AddModelServices();
        top_ = Layer_GetOrCreateTyped(w_->layers, 0, 0);
        bottom_ = Layer_GetOrCreateTyped(w_->layers, 3, 0);
    }
    NetNode* flash(Layer* layer, int32_t x, int32_t y, int32_t aperture = 3)
    {
        return Node_AddBare(Dsn_Of(w_)->freeNodes, x, y, layer, aperture);
    }
    int count(const SList* list)
    {
        int n = 0;
        for (const NetNode* node = Node_First(list); node; node = Node_Next(node))
            ++n;
        return n;
    }
    // Runs the command to its end: the vias made.
    int run()
    {
        int made = -1;
        EXPECT_EQ(PadsToPstk_Run(w_, &made), 0) << "not cancelled";
        return made;
    }
    int vias()
    {
        int n = 0;
        for (const Via* v = Via_First(Dsn_Of(w_)->freeVias); v; v = v->next)
            ++n;
        return n;
    }
    Layer* top_ = nullptr;
    Layer* bottom_ = nullptr;
};

TEST_F(PadsToPadstackTest, StackedFlashesWithADrillHitMakeAVia)
{
    Layer* nc = Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, 0);
    NcElement* drill = Nc_NewElement(kNcPlatedDrill, 7, 0);
    NcPoint* hit = Nc_AddPoint(drill, 0, 100000, 200000);
    NcPoint* lone = Nc_AddPoint(drill, 0, 900000, 900000);
    Nc_AppendElement(nc, drill);
    flash(top_, 100000, 200000);
    flash(bottom_, 100254, 200000, 4);
    flash(top_, 500000, 500000); // no hit: stays
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(vias(), 1);
    const Via* via = Via_First(Dsn_Of(w_)->freeVias);
    EXPECT_EQ(via->x, 100076) << "the average on the 0.01 mil grid";
    EXPECT_EQ(via->y, 200025);
    EXPECT_EQ(hit->x, via->x) << "the hit moves to the via";
    EXPECT_EQ(lone->x, 900000) << "a hit without pads stays";
    EXPECT_EQ(Pstk_PadAperture(via->padstack, top_), 3);
    EXPECT_EQ(Pstk_PadAperture(via->padstack, bottom_), 4);
    int32_t tool = 0;
    EXPECT_TRUE(Pstk_GetToolNumber(via->padstack, &tool));
    EXPECT_EQ(tool, 7);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), 1) << "the stacked flashes went into the via";
}

// The command removes redundant pads over every D-code quietly before it builds, and ends.
TEST_F(PadsToPadstackTest, TheCommandRemovesRedundantPadsFirst)
{
    // The service is a plain function: the call it saw is kept in a function-local record.
    static std::vector<std::string> calls;
    calls.clear();
    Model_Services().removeRedundantPads = [](Workspace*, int32_t tolerance, const char* filter, int quiet) {
        calls.push_back(std::to_string(tolerance) + "|" + filter + "|" + std::to_string(quiet));
        return 0;
    };
    flash(top_, 0, 0);
    flash(bottom_, 0, 0);
    EXPECT_EQ(Util_PadsToViasCmd(w_), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"0||1"});
    EXPECT_EQ(vias(), 1);
    EXPECT_EQ(w_->command->done, 1);
    Model_Services().removeRedundantPads = nullptr;
}

struct PairCase {
    int32_t offset;
    int vias;
};
class PadsOnlyTest : public PadsToPadstackTest, public testing::WithParamInterface<PairCase> {};

// The window includes its bounds: 25400 apart pair, 25401 apart do not.
TEST_P(PadsOnlyTest, OuterFlashesPairWithinTheTolerance)
{
    flash(top_, 0, 0);
    flash(bottom_, GetParam().offset, 0);
    EXPECT_EQ(run(), GetParam().vias);
    EXPECT_EQ(vias(), GetParam().vias);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), GetParam().vias ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PadsOnlyTest, testing::Values(PairCase{25400, 1}, PairCase{25401, 0}, PairCase{0, 1}));

TEST_F(PadsToPadstackTest, ATopFlashWithPartnersOnlyInnerMakesNoVia)
{
    Layer* inner = Layer_GetOrCreateTyped(w_->layers, 2, 0);
    flash(top_, 0, 0);
    flash(inner, 0, 0);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(vias(), 0);
}

// Hits of an NC layer against the pad layers: with no layer set every pad layer is a member and
// the via spans every layer; a blind-and-buried set takes only its members' pads and gives its
// number as the span, and marks a padless hit with a drill-only via unless a via of the set is
// already there.
struct HitCase {
    const char* name;
    bool blindSet;      // set 1 (top and inner, drilled by the NC layer)
    bool pads;          // flashes on top, inner and bottom at the hit
    int32_t viaThere;   // span of a via already near the hit; 0 none
    int made;           // vias made by the run
    int32_t span;       // span of the via made
    int padsInVia;      // pad layers of its padstack
    int flashesLeft;    // free flashes afterwards
};

class PadsToPadstackHitTest : public PadsToPadstackTest, public testing::WithParamInterface<HitCase> {
protected:
    Via* lastVia()
    {
        Via* last = nullptr;
        for (Via* v = Via_First(Dsn_Of(w_)->freeVias); v; v = v->next)
            last = v;
        return last;
    }
    int padLayers(const Padstack* p)
    {
        int n = 0;
        for (Layer* l : {top_, inner_, bottom_})
            n += Pstk_PadAperture(p, l) >= 0 ? 1 : 0;
        return n;
    }
    Layer* inner_ = nullptr;
};

TEST_P(PadsToPadstackHitTest, HitsMakeViasOfTheirSpan)
{
    const HitCase& c = GetParam();
    inner_ = Layer_GetOrCreateTyped(w_->layers, 2, 0);
    Layer* nc = Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, 0);
    NcElement* drill = Nc_NewElement(kNcPlatedDrill, 5, 0);
    NcPoint* hit = Nc_AddPoint(drill, 0, 304800, 381000);
    Nc_AppendElement(nc, drill);
    if (c.blindSet) {
        LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w_), 1);
        set->type = kLSetBlindBuried;
        LSet_SetMember(set, 1, top_);
        LSet_SetMember(set, 2, inner_);
        set->drillLayer = nc;
    }
    if (c.pads)
        for (Layer* l : {top_, inner_, bottom_})
            flash(l, 304800, 381000);
    if (c.viaThere) {
        Padstack* old = Pstk_GetByIndex(w_->padstacksA, 40);
        old->layerSpan = c.viaThere;
        Pstk_SetUsed(old, 1);
        Pstk_AddVia(w_, Dsn_Of(w_)->freeVias, 314800, 371000, old, nullptr);
    }
    const int before = vias();
    EXPECT_EQ(run(), c.made);
    EXPECT_EQ(vias(), before + c.made);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), c.flashesLeft);
    if (c.made == 0)
        return;
    const Via* via = lastVia();
    EXPECT_EQ(Pstk_GetLayerSpan(via->padstack), c.span);
    EXPECT_EQ(padLayers(via->padstack), c.padsInVia);
    EXPECT_EQ(via->padstack->tool1, 5) << "the hit's tool is the padstack's drill";
    EXPECT_EQ(via->x, 304800) << "on the 0.01 mil grid";
    EXPECT_EQ(hit->x, via->x);
}

INSTANTIATE_TEST_SUITE_P(Spans, PadsToPadstackHitTest,
    testing::Values(
        //      name                  set    pads   there made span pads left
        HitCase{"ThroughVia",         false, true,  0,    1,   -1,  3,   0},
        HitCase{"BlindViaOnTheSet",   true,  true,  0,    1,   1,   2,   1}, // bottom is no member
        HitCase{"PadlessHitDrillOnly",true,  false, 0,    1,   1,   0,   0},
        HitCase{"ViaOfTheSpanThere",  true,  false, 1,    0,   0,   0,   0},
        HitCase{"ViaOfAnotherSpan",   true,  false, -1,   1,   1,   0,   0},
        HitCase{"PadlessThroughHit",  false, false, 0,    0,   0,   0,   0}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// Two tools with the same pads are two padstacks: the drill is part of what makes them equal.
TEST_F(PadsToPadstackTest, HitsOfTwoToolsMakeTwoPadstacks)
{
    Layer* nc = Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, 0);
    for (int32_t tool : {1, 2}) {
        NcElement* drill = Nc_NewElement(kNcPlatedDrill, tool, 0);
        Nc_AddPoint(drill, 0, tool * 1000000, 0);
        Nc_AppendElement(nc, drill);
        flash(top_, tool * 1000000, 0);
        flash(bottom_, tool * 1000000, 0);
    }
    EXPECT_EQ(run(), 2);
    const Via* first = Via_First(Dsn_Of(w_)->freeVias);
    ASSERT_TRUE(first && first->next);
    EXPECT_NE(first->padstack, first->next->padstack);
    EXPECT_EQ(first->next->padstack->tool1, 2);
}

// Before its passes the run turns every layer's output flag on, then off for the drill layer of
// each blind-and-buried set that comes before the first technology set (where the walk stops).
struct OutputCase {
    const char* name;
    std::vector<int32_t> setTypes; // of sets 1, 2, ...; a blind set numbered n drills NC layer n - 1
    std::vector<int> outputs;      // of the NC layers 0, 1 and 2 afterwards
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class PadsToPadstackOutputTest : public PadsToPadstackTest, public testing::WithParamInterface<OutputCase> {};

TEST_P(PadsToPadstackOutputTest, DrillLayersOfBlindSetsLoseTheirOutputFlag)
{
    const OutputCase& c = GetParam();
    std::vector<Layer*> nc;
    for (int32_t i = 0; i < 3; ++i)
        nc.push_back(Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, i));
    for (Layer* l = w_->layers->head; l; l = l->next)
        Layer_SetOutput(l, 0);
    for (size_t i = 0; i < c.setTypes.size(); ++i) {
        LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w_), int32_t(i) + 1);
        set->type = c.setTypes[i];
        LSet_SetMember(set, 1, top_);
        LSet_SetMember(set, 2, bottom_);
        if (set->type == kLSetBlindBuried)
            set->drillLayer = nc[i];
    }
    flash(top_, 0, 0);
    run();
    EXPECT_EQ(Layer_GetOutput(top_), 1);
    EXPECT_EQ(Layer_GetOutput(bottom_), 1);
    for (size_t i = 0; i < nc.size(); ++i)
        EXPECT_EQ(Layer_GetOutput(nc[i]), c.outputs[i]) << "NC layer " << i;
}

INSTANTIATE_TEST_SUITE_P(Sets, PadsToPadstackOutputTest,
    testing::Values(
        //         name                    set types                                   NC outputs
        OutputCase{"NoSets",               {},                                         {1, 1, 1}},
        OutputCase{"TwoBlindSets",         {kLSetBlindBuried, kLSetBlindBuried},       {0, 0, 1}},
        OutputCase{"TechnologySetFirst",   {kLSetMcm, kLSetBlindBuried},               {1, 1, 1}},
        OutputCase{"BlindSetBeforeItsEnd", {kLSetBlindBuried, kLSetMcm, kLSetBlindBuried}, {0, 1, 1}},
        OutputCase{"UserGroupPassedOver",  {kLSetUser, kLSetBlindBuried},              {1, 0, 1}}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// The design's through-hole drill layer is the drill source when it names one: its hits make the
// vias, not those of an NC layer before it.
TEST_F(PadsToPadstackTest, TheThroughHoleDrillLayerIsTheDrillSource)
{
    Layer* first = Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, 0);
    Layer* through = Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, 1);
    for (auto [layer, x] : {std::pair{first, 0}, std::pair{through, 2540000}}) {
        NcElement* drill = Nc_NewElement(kNcPlatedDrill, 1, 0);
        Nc_AddPoint(drill, 0, x, 0);
        Nc_AppendElement(layer, drill);
        flash(top_, x, 0);
        flash(bottom_, x, 0);
    }
    LSet_DesignList(w_)->thruDrill = through;
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(vias(), 1);
    EXPECT_EQ(Via_First(Dsn_Of(w_)->freeVias)->x, 2540000);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), 2) << "the pads at the other hit stay";
}

// A technology set alternating pad and drill drawing layers: a drill flash gathers the pads above
// and below it and the drill flash stacked within 1 mil on the next drawing layer, with the pad
// under that; a drill flash with no pad and no net stays.
TEST_F(PadsToPadstackTest, StackupPassGathersPadsAroundDrillFlashes)
{
    Layer* inner = Layer_GetOrCreateTyped(w_->layers, 2, 0);
    Layer* drill1 = Layer_GetOrCreateTyped(w_->layers, 18, 0);
    Layer* drill2 = Layer_GetOrCreateTyped(w_->layers, 18, 1);
    ASSERT_NE(drill1, drill2);
    LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w_), 1);
    set->type = kLSetMcm;
    int32_t position = 1;
    for (Layer* l : {top_, drill1, inner, drill2, bottom_})
        LSet_SetMember(set, position++, l);
    flash(top_, 0, 0, 3);
    flash(drill1, 0, 0, 9);
    flash(inner, 100, 0, 4);
    flash(drill2, 0, 12700, 8);
    flash(bottom_, 0, 0, 5);
    flash(drill1, 2000000, 0, 9); // nothing around it
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(vias(), 1);
    const Via* via = Via_First(Dsn_Of(w_)->freeVias);
    EXPECT_EQ(via->x, 0);
    EXPECT_EQ(via->y, 2540) << "the average of five flashes on the 0.01 mil grid";
    EXPECT_EQ(Pstk_GetLayerSpan(via->padstack), -1);
    const std::pair<Layer*, int32_t> pads[] = {{top_, 3}, {drill1, 9}, {inner, 4}, {drill2, 8}, {bottom_, 5}};
    for (const auto& [layer, aperture] : pads)
        EXPECT_EQ(Pstk_PadAperture(via->padstack, layer), aperture);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), 1);
}

// The pad choice among the candidates of one layer, one row per rule.
constexpr int32_t kMil = 12700;

struct PadShape {
    int type;
    int32_t x;     // size, outer size of a donut
    int32_t y = 0; // second size; a donut's hole
};

struct ChoiceCase {
    const char* name;
    int32_t layerType;
    int32_t drill;
    std::vector<PadShape> candidates; // type 0: a flash without a valid aperture
    int chosen;
};

void destroyAperture(Aperture* ap) { Ap_Delete(ap); }
using OwnedAperture = std::unique_ptr<Aperture, decltype(&destroyAperture)>;

OwnedAperture makeAperture(const PadShape& s)
{
    if (s.type == kApTypeDonut)
        return OwnedAperture(Ap_Make<ApDonut>(s.x, s.y), destroyAperture);
    Aperture* ap = s.type ? Ap_NewOfType(s.type) : nullptr;
    if (ap) {
        Ap_SetSizeX(ap, s.x);
        if (s.y)
            Ap_SetSizeY(ap, s.y);
    }
    return OwnedAperture(ap, destroyAperture);
}

class PadChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PadChoiceTest, TheShapeRulesChooseThePad)
{
    const ChoiceCase& c = GetParam();
    std::vector<OwnedAperture> owned;
    std::vector<const Aperture*> apertures;
    for (const PadShape& shape : c.candidates) {
        owned.push_back(makeAperture(shape));
        ASSERT_TRUE(shape.type == 0 || owned.back()) << shape.type;
        apertures.push_back(owned.back().get());
    }
    EXPECT_EQ(PadsToPstk_ChoosePad(apertures.data(), int(apertures.size()), c.layerType, c.drill), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Rules, PadChoiceTest,
    testing::Values(
        //         name                               layer drill      candidates                                                        chosen
        ChoiceCase{"NoCandidateNoPad",                0,    0,         {},                                                               -1},
        ChoiceCase{"TheFirstOfEqualsStays",           0,    0,         {{kApTypeRound, 50 * kMil}, {kApTypeRound, 50 * kMil}},           0},
        ChoiceCase{"ARoundReplacesARectangle",        0,    0,         {{kApTypeRectangle, 90 * kMil, 60 * kMil}, {kApTypeRound, 20 * kMil}}, 1},
        ChoiceCase{"ASquareNeverReplacesARound",      0,    0,         {{kApTypeRound, 20 * kMil}, {kApTypeSquare, 90 * kMil}},          0},
        ChoiceCase{"AnOblongIsRectangleLike",         0,    0,         {{kApTypeOblong, 90 * kMil, 40 * kMil}, {kApTypeTriangle, 30 * kMil}}, 1},
        ChoiceCase{"ARoundedRectangleIsRectangleLike",0,    0,         {{kApTypeThermal, 30 * kMil}, {kApTypeRectRounded, 90 * kMil, 80 * kMil}}, 0},
        ChoiceCase{"RectangleLikeByRank",             0,    0,         {{kApTypeRectangle, 90 * kMil, 50 * kMil}, {kApTypeSquare, 40 * kMil}}, 1},
        ChoiceCase{"ALowerRankWinsAtASmallerSize",    0,    0,         {{kApTypeOctagon, 90 * kMil}, {kApTypeRound, 20 * kMil}},         1},
        ChoiceCase{"AHigherRankWinsByALargerSize",    0,    0,         {{kApTypeRound, 20 * kMil}, {kApTypeOctagon, 90 * kMil}},         1},
        ChoiceCase{"AHigherRankLosesAtASmallerSize",  0,    0,         {{kApTypeRound, 90 * kMil}, {kApTypeOctagon, 20 * kMil}},         0},
        ChoiceCase{"ANullApertureRanksLast",          0,    0,         {{0, 0}, {kApTypeTarget, 10 * kMil}},                             1},
        ChoiceCase{"OuterDonutNeverWinsBySize",       0,    0,         {{kApTypeRound, 20 * kMil}, {kApTypeDonut, 80 * kMil, 20 * kMil}}, 0},
        ChoiceCase{"BottomDonutNeverWinsBySize",      3,    0,         {{kApTypeRound, 20 * kMil}, {kApTypeDonut, 80 * kMil, 20 * kMil}}, 0},
        ChoiceCase{"InnerDonutWinsBySize",            2,    0,         {{kApTypeRound, 20 * kMil}, {kApTypeDonut, 80 * kMil, 20 * kMil}}, 1},
        ChoiceCase{"OuterDonutWinsByRank",            0,    0,         {{kApTypeTriangle, 90 * kMil}, {kApTypeDonut, 20 * kMil, 10 * kMil}}, 1},
        ChoiceCase{"OuterDonutHoleOverTheDrill",      0,    30 * kMil, {{kApTypeDonut, 80 * kMil, 60 * kMil}},                          -1},
        ChoiceCase{"OuterDonutHoleWithinTheDrill",    3,    60 * kMil, {{kApTypeDonut, 80 * kMil, 60 * kMil}},                          0},
        ChoiceCase{"OuterDonutWithoutADrill",         0,    0,         {{kApTypeDonut, 80 * kMil, 60 * kMil}},                          0},
        ChoiceCase{"InnerDonutHoleOverTheDrill",      2,    30 * kMil, {{kApTypeDonut, 80 * kMil, 60 * kMil}},                          0}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The choice in a run: the round flash of the top layer joins the via though the rectangle lies
// on the hit; the bottom layer's choice is its donut, whose hole is wider than the hit's 10 mil
// tool, so the bottom gives no pad at all, its rectangle included.
class PadsToPadstackApertureTest : public PadsToPadstackTest {
protected:
    void SetUp() override
    {
        PadsToPadstackTest::SetUp();
        if (!Dcode_TableOf(w_)) {
            ownTable_ = Dcode_NewTable();
            ASSERT_TRUE(ownTable_->SetCapacity(64));
            Core_SetRecord(w_, kWsSlotDcodeTable, ownTable_, nullptr);
        }
        define(kRect, {kApTypeRectangle, 60 * kMil, 40 * kMil});
        define(kRound, {kApTypeRound, 40 * kMil});
        define(kDonut, {kApTypeDonut, 80 * kMil, 30 * kMil});
    }
    void TearDown() override
    {
        if (ownTable_) {
            Core_TakeRecord(w_, kWsSlotDcodeTable);
            Dcode_FreeTable(ownTable_);
        }
        PadsToPadstackTest::TearDown();
    }
    void define(int32_t index, const PadShape& shape)
    {
        Aperture* ap = makeAperture(shape).release();
        ASSERT_NE(ap, nullptr);
        Undo_PushTag(w_, 0);
        Dcode_PutAt(Dcode_TableOf(w_), index, &ap);
        Undo_PopTag(w_);
    }
    // A drill layer whose 10 mil tool 4 hits each place (x, x); its table, for deleting after.
    NcToolTable* hitsAt(std::vector<int32_t> places)
    {
        Layer* nc = Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, 0);
        NcToolTable* table = Nc_NewToolTable(w_, 1);
        Nc_AddTool(table, 4, 10 * kMil);
        nc->ncTable = table;
        NcElement* drill = Nc_NewElement(kNcPlatedDrill, 4, 0);
        for (int32_t at : places)
            Nc_AddPoint(drill, 0, at, at);
        Nc_AppendElement(nc, drill);
        return table;
    }
    static constexpr int32_t kRect = 10, kRound = 11, kDonut = 12, kSquare = 13, kMark = 14, kWide = 15, kOffside = 16;
    DcodeTable* ownTable_ = nullptr;
};

TEST_F(PadsToPadstackApertureTest, TheShapeRulesChooseThePadsOfTheVia)
{
    constexpr int32_t at = 8000 * 127, beside = 8100 * 127; // on the 0.01 mil grid
    NcToolTable* table = hitsAt({at});
    flash(top_, at, at, kRect);
    flash(top_, beside, at, kRound);
    flash(bottom_, at, at, kDonut);
    flash(bottom_, at, at, kRect);
    EXPECT_EQ(run(), 1);
    const Via* via = Via_First(Dsn_Of(w_)->freeVias);
    ASSERT_NE(via, nullptr);
    EXPECT_EQ(Pstk_PadAperture(via->padstack, top_), kRound);
    EXPECT_EQ(Pstk_PadAperture(via->padstack, bottom_), -1) << "the donut leaves the bottom without a pad";
    EXPECT_EQ(via->x, beside) << "at the one pad taken";
    std::vector<int32_t> left;
    for (const NetNode* n = Node_First(Dsn_Of(w_)->freeNodes); n; n = Node_Next(n))
        left.push_back(n->aperture);
    EXPECT_EQ(left, (std::vector<int32_t>{kRect, kDonut, kRect}));
    NcTool_DeleteTable(w_, NcTool_GetTableList(w_), &table); // the design's tables are not freed here
}

// A drill mark (a small round flash) plotted on a square pad lies on the pad's copper: the pad, not
// the mark, joins the via on each side, and the marks stay as flashes. A round flash that reaches
// past the square's inscribed square is no drill mark and wins as before.
TEST_F(PadsToPadstackApertureTest, ADrillMarkOnAPadLeavesThePadToTheVia)
{
    define(kSquare, {kApTypeRectangle, 80 * kMil, 80 * kMil});
    define(kMark, {kApTypeRound, 14 * kMil});
    define(kWide, {kApTypeRound, 57 * kMil});
    define(kOffside, {kApTypeRound, 55 * kMil});
    constexpr int32_t at = 8000 * 127, other = 16000 * 127, third = 24000 * 127;
    NcToolTable* table = hitsAt({at, other, third});
    flash(top_, third, third, kSquare);
    flash(top_, third - kMil, third, kOffside); // reaches 28.5 mil left: past the inscribed 28.3
    for (Layer* side : {top_, bottom_}) {
        flash(side, at, at, kMark);
        flash(side, at, at, kSquare);
    }
    flash(top_, other, other, kSquare);
    flash(top_, other, other, kWide); // 57 mil: beyond the 80 mil square's inscribed 56.6
    EXPECT_EQ(run(), 3);
    std::map<int32_t, const Via*> byX;
    for (const Via* v = Via_First(Dsn_Of(w_)->freeVias); v; v = v->next)
        byX[v->x < other - 10 * kMil ? 0 : v->x < third - 10 * kMil ? 1 : 2] = v;
    ASSERT_EQ(byX.size(), 3u);
    EXPECT_EQ(Pstk_PadAperture(byX[0]->padstack, top_), kSquare);
    EXPECT_EQ(Pstk_PadAperture(byX[0]->padstack, bottom_), kSquare);
    EXPECT_EQ(Pstk_PadAperture(byX[1]->padstack, top_), kWide) << "the round shape rule as before";
    EXPECT_EQ(Pstk_PadAperture(byX[2]->padstack, top_), kOffside) << "off the inscribed square on one side";
    std::vector<int32_t> left;
    for (const NetNode* n = Node_First(Dsn_Of(w_)->freeNodes); n; n = Node_Next(n))
        left.push_back(n->aperture);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<int32_t>{kSquare, kSquare, kMark, kMark})) << "the marks and the squares not taken";
    NcTool_DeleteTable(w_, NcTool_GetTableList(w_), &table);
}

// Cancel on the meter of each kind of pass: the run ends with 9 after the first via; that via's
// flashes are gone, the second group is untouched, the journal is empty and balanced, so the next
// edit records and undoes as usual.
enum class PassKind { PadsOnly, DrillHits, Stackup };

class PadsToPadstackCancelTest : public PadsToPadstackTest, public testing::WithParamInterface<PassKind> {
protected:
    void SetUp() override
    {
        PadsToPadstackTest::SetUp();
        static Workspace* program;
        program = w_;
        Ui_DialogShell().programWorkspace = [] { return program; };
        Model_RegisterUndoKinds();
    }
    void TearDown() override
    {
        Meter_Close();
        Meter_Reset();
        Ui_DialogShell().resetAll();
        PadsToPadstackTest::TearDown();
    }
    // Two groups 1 inch apart, each a top and a bottom flash with what the pass needs.
    void twoGroups(PassKind kind)
    {
        Layer* drawing = Layer_GetOrCreateTyped(w_->layers, 18, 0);
        Layer* nc = Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, 0);
        NcElement* hits = Nc_NewElement(kNcPlatedDrill, 1, 0);
        for (int32_t x : {0, 12700000}) {
            flash(top_, x, 0);
            flash(bottom_, x, 0);
            if (kind == PassKind::DrillHits)
                Nc_AddPoint(hits, 0, x, 0);
            if (kind == PassKind::Stackup)
                flash(drawing, x, 0);
        }
        Nc_AppendElement(nc, hits);
        if (kind != PassKind::Stackup)
            return;
        LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w_), 1);
        set->type = kLSetMcm;
        int32_t position = 1;
        for (Layer* l : {top_, drawing, bottom_})
            LSet_SetMember(set, position++, l);
    }
};

TEST_P(PadsToPadstackCancelTest, CancelEndsTheRunWithNineAndAWholeDesign)
{
    twoGroups(GetParam());
    const int flashesBefore = count(Dsn_Of(w_)->freeNodes);
    Undo_PushTag(w_, 1);
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    int made = -1;
    EXPECT_EQ(PadsToPstk_Run(w_, &made), kPadsToPstkCancelled);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(vias(), 1);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), flashesBefore / 2) << "the first group's flashes went into the via";
    for (const NetNode* n = Node_First(Dsn_Of(w_)->freeNodes); n; n = Node_Next(n))
        EXPECT_EQ(n->x, 12700000) << "the second group is untouched";
    EXPECT_EQ(w_->window->progressMeter, nullptr) << "the meter is closed";
    EXPECT_EQ(Undo_CurrentTag(w_), 1) << "the run's tag is taken off again";
    EXPECT_FALSE(Undo_CanUndo(w_)) << "nothing to undo into a half-made run";
    // The next edit is journaled and undone as always.
    Undo_EndStep(w_);
    ASSERT_NE(Node_Create(w_, Dsn_Of(w_)->freeNodes, 5, 5, top_, 3, nullptr, 1), nullptr);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), flashesBefore / 2 + 1);
    Undo_UndoStep(w_);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), flashesBefore / 2);
    EXPECT_EQ(vias(), 1);
    Undo_PopTag(w_);
}

std::string passName(const testing::TestParamInfo<PassKind>& info)
{
    switch (info.param) {
    case PassKind::PadsOnly:
        return "PadsOnly";
    case PassKind::DrillHits:
        return "DrillHits";
    case PassKind::Stackup:
        return "Stackup";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Passes, PadsToPadstackCancelTest,
                         testing::Values(PassKind::PadsOnly, PassKind::DrillHits, PassKind::Stackup), passName);

// In netlist mode the stored thru-hole drill runs through every pad layer also where a technology
// set would otherwise decide alone (its pass finds no drill drawing layer here).
TEST_F(PadsToPadstackTest, NetlistModeRunsTheThruDrillBeforeATechnologySet)
{
    LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w_), 1);
    set->type = kLSetMcm;
    LSet_SetMember(set, 1, top_);
    LSet_SetMember(set, 2, bottom_);
    Layer* nc = Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, 0);
    NcElement* drill = Nc_NewElement(kNcPlatedDrill, 1, 0);
    Nc_AddPoint(drill, 0, 500000, 500000);
    Nc_AppendElement(nc, drill);
    LSet_DesignList(w_)->thruDrill = nc;
    flash(top_, 500000, 500000);
    flash(bottom_, 500000, 500000);
    int made = -1;
    EXPECT_EQ(PadsToPstk_RunMode(w_, 0, &made), 0);
    EXPECT_EQ(made, 0) << "the technology set alone makes nothing";
    EXPECT_EQ(PadsToPstk_RunMode(w_, 1, &made), 0);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), 0);
}

// The extraction builds padstacks once its layers are done: a top trace and a bottom trace whose
// end flashes are stacked become one net through the via those flashes make.
TEST_F(PadsToPadstackTest, ExtractionJoinsStackedPadsThroughTheirVia)
{
    Ap_RegisterModule();
    Model_Services().buildPadstacksFromPads = PadsToPstk_ViasMade;
    DcodeTable* table = Dcode_TableOf(w_);
    const int32_t pad = Dcode_Define(table, 1, 762000, 0, 0.0, nullptr, nullptr);
    const int32_t pen = Dcode_Define(table, 1, 127000, 0, 0.0, nullptr, nullptr);
    auto line = [&](Layer* layer, int32_t x2, int32_t y2) {
        SList* v = Node_NewList();
        Vtx_Append(v, 0, 0, 0);
        Vtx_Append(v, x2, y2, 0);
        DrawAttr attr{layer, pen, kFillRoundEnds, 127000};
        Item_CreateLine(w_, Dsn_Items(w_), v, &attr, nullptr, 1);
    };
    for (Layer* layer : {top_, bottom_})
        Node_Create(w_, Dsn_Of(w_)->freeNodes, 0, 0, layer, pad, nullptr, 1); // entered in the layer
    line(top_, 12700000, 0);
    line(bottom_, 0, 12700000);
    ASSERT_EQ(NetEx_Extract(w_, 0, 1, 0, kExtractExplode, 0), kExtractDone);
    Model_Services().buildPadstacksFromPads = nullptr;
    const Net* net = Net_DesignList(w_)->head;
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->next, nullptr) << "one net";
    EXPECT_EQ(net->objects->count, 2);
    EXPECT_EQ(net->vias->count, 1);
    EXPECT_EQ(count(net->nodes), 0) << "the stacked flashes went into the via";
}

} // namespace
