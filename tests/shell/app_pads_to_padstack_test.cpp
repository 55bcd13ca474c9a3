// Pads To Padstack: stacked flashes with their drill hit become vias; the flashes go and the hit
// moves to the via; without drill data, the outer layers' flashes within the tolerance pair.
#include <string>

#include "analysis/net_extract.h"
#include "app_test_support.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/vertex.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/units.h"
#include "model/via.h"
#include "nc/data/nc_data.h"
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
    EXPECT_EQ(PadsToPstk_Run(w_), 1);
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
    EXPECT_EQ(PadsToPstk_Run(w_), GetParam().vias);
    EXPECT_EQ(vias(), GetParam().vias);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), GetParam().vias ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PadsOnlyTest, testing::Values(PairCase{25400, 1}, PairCase{25401, 0}, PairCase{0, 1}));

TEST_F(PadsToPadstackTest, ATopFlashWithPartnersOnlyInnerMakesNoVia)
{
    Layer* inner = Layer_GetOrCreateTyped(w_->layers, 2, 0);
    flash(top_, 0, 0);
    flash(inner, 0, 0);
    EXPECT_EQ(PadsToPstk_Run(w_), 0);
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
    EXPECT_EQ(PadsToPstk_Run(w_), c.made);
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
    EXPECT_EQ(PadsToPstk_Run(w_), 2);
    const Via* first = Via_First(Dsn_Of(w_)->freeVias);
    ASSERT_TRUE(first && first->next);
    EXPECT_NE(first->padstack, first->next->padstack);
    EXPECT_EQ(first->next->padstack->tool1, 2);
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
    EXPECT_EQ(PadsToPstk_Run(w_), 1);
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

// The stored thru-hole drill layer is the drill source ahead of the first NC layer with hits.
TEST_F(PadsToPadstackTest, StoredThruDrillIsTheDrillSource)
{
    for (int32_t k = 0; k < 2; ++k) {
        Layer* nc = Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, k);
        NcElement* drill = Nc_NewElement(kNcPlatedDrill, 1, 0);
        Nc_AddPoint(drill, 0, 1270000 * (k + 1), 0);
        Nc_AppendElement(nc, drill);
        flash(top_, 1270000 * (k + 1), 0);
        flash(bottom_, 1270000 * (k + 1), 0);
        if (k == 1)
            LSet_DesignList(w_)->thruDrill = nc;
    }
    EXPECT_EQ(PadsToPstk_Run(w_), 1);
    ASSERT_EQ(vias(), 1);
    EXPECT_EQ(Via_First(Dsn_Of(w_)->freeVias)->x, 2540000);
}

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
    EXPECT_EQ(PadsToPstk_RunMode(w_, 0), 0) << "the technology set alone makes nothing";
    EXPECT_EQ(PadsToPstk_RunMode(w_, 1), 1);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), 0);
}

// The extraction builds padstacks once its layers are done: a top trace and a bottom trace whose
// end flashes are stacked become one net through the via those flashes make.
TEST_F(PadsToPadstackTest, ExtractionJoinsStackedPadsThroughTheirVia)
{
    Ap_RegisterModule();
    Model_Services().buildPadstacksFromPads = PadsToPstk_RunMode;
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
    ASSERT_EQ(Net_Extract(w_, 0, 1, 0, kExtractExplode, 0), kExtractDone);
    Model_Services().buildPadstacksFromPads = nullptr;
    const Net* net = Net_DesignList(w_)->head;
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->next, nullptr) << "one net";
    EXPECT_EQ(net->objects->count, 2);
    EXPECT_EQ(net->vias->count, 1);
    EXPECT_EQ(count(net->nodes), 0) << "the stacked flashes went into the via";
}

} // namespace
