// Plated holes in the extraction: the hits of the thru-hole drill layer join the copper they touch
// on every copper layer, a blind-and-buried set's drill joins its members only; and the padstack
// build from pads and hits runs once the layers are done, in netlist mode.
#include "analysis/ana_drill_board.h"
#include "analysis/net_extract.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_services.h"
#include "model/net.h"

namespace {

class NetExtractDrillTest : public AnaDrillBoardTest {
protected:
    // A trace on each of top, inner and bottom, each with its end flash, meeting at (1000, 0) mil
    // without a via.
    void threeTraces()
    {
        flash("FT", top, 0, 0, pad);
        line("T", top, {{0, 0}, {1000 * M, 0}}, 10 * M);
        flash("FI", inner, 1000 * M, -1000 * M, pad);
        line("I", inner, {{1000 * M, 0}, {1000 * M, -1000 * M}}, 10 * M);
        flash("FB", bottom, 1000 * M, 1000 * M, pad);
        line("B", bottom, {{1000 * M, 0}, {1000 * M, 1000 * M}}, 10 * M);
    }
};

struct HoleCase {
    const char* name;
    bool thruDrill;  // the hit's layer is the stored thru-hole drill layer
    bool blindSet;   // the hit's layer drills a blind set of top and inner
    bool offCopper;  // the hit lies 100 mil away from the traces' meeting point
    const char* nets;
};
class NetExtractHoleCases : public NetExtractDrillTest, public testing::WithParamInterface<HoleCase> {};

TEST_P(NetExtractHoleCases, PlatedHoleJoinsTheLayersItPasses)
{
    const HoleCase& c = GetParam();
    threeTraces();
    const int32_t x = c.offCopper ? 1100 * M : 1000 * M;
    Layer* nc = drills({{x, 0}, {5000 * M, 5000 * M}});
    LayerSetHead* sets = LSet_DesignList(w);
    if (c.thruDrill)
        sets->thruDrill = nc;
    if (c.blindSet) {
        LayerSet* set = LSet_GetOrCreate(sets, 1);
        set->type = kLSetBlindBuried;
        LSet_SetMember(set, 1, top);
        LSet_SetMember(set, 2, inner);
        set->drillLayer = nc;
    }
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), c.nets);
}

INSTANTIATE_TEST_SUITE_P(Holes, NetExtractHoleCases,
    testing::Values(
        HoleCase{"NoDrillSource", false, false, false, "{B FB}{FI I}{FT T}"},
        HoleCase{"ThruDrillJoinsEveryLayer", true, false, false, "{B FB FI FT I T}"},
        HoleCase{"BlindSetJoinsItsMembers", false, true, false, "{B FB}{FI FT I T}"},
        HoleCase{"HoleAwayFromTheCopper", true, false, true, "{B FB}{FI I}{FT T}"}),
    [](const testing::TestParamInfo<HoleCase>& info) { return std::string(info.param.name); });

// A plated slot joins the layers as a hole does: a routed one (the way CAD tools write oblong
// holes into the drill file) and a drilled one, at the points of its path; the path's start lies
// off the copper, its end where the traces meet. Unplated holes and the panel's elements join
// nothing.
struct SlotCase {
    const char* name;
    int32_t type;
    uint8_t kind;
    uint8_t panel;
    const char* nets;
};
class NetExtractSlotCases : public NetExtractDrillTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(NetExtractSlotCases, PlatedSlotJoinsTheLayersItPasses)
{
    const SlotCase& c = GetParam();
    threeTraces();
    LSet_DesignList(w)->thruDrill = element(c.type, c.kind, {{1200 * M, 300 * M}, {1000 * M, 0}}, c.panel);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), c.nets);
}

INSTANTIATE_TEST_SUITE_P(Slots, NetExtractSlotCases,
    testing::Values(
        SlotCase{"RoutedSlot", kNcMillPath, kNcPoint, 0, "{B FB FI FT I T}"},
        SlotCase{"DrilledSlot", kNcDrillSlot, kNcPoint, 0, "{B FB FI FT I T}"},
        SlotCase{"MilledSlot", kNcMillSlot, kNcPoint, 0, "{B FB FI FT I T}"},
        SlotCase{"UnplatedHole", kNcUnplatedDrill, kNcHit, 0, "{B FB}{FI I}{FT T}"},
        SlotCase{"PanelSlot", kNcMillPath, kNcPoint, 1, "{B FB}{FI I}{FT T}"}),
    [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

// A slot joins the copper its middle cuts, not only the copper at its points: a routed slot
// across the traces' meeting point whose two ends lie off every trace.
TEST_F(NetExtractDrillTest, SlotJoinsTheCopperItsMiddleCuts)
{
    threeTraces();
    LSet_DesignList(w)->thruDrill = element(kNcMillPath, kNcPoint, {{800 * M, -200 * M}, {1200 * M, 200 * M}}, 0);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{B FB FI FT I T}");
}

// Holes of a net already found join the nets of later layers through their regions: a bottom net
// reached first through a via merges into the hole's net, and the names follow the larger net.
TEST_F(NetExtractDrillTest, HoleCarriesItsNetToLaterLayers)
{
    threeTraces();
    via("V", 0, 0, clearVia); // under the top flash
    line("B2", bottom, {{0, 0}, {0, 500 * M}}, 10 * M);
    LSet_DesignList(w)->thruDrill = drills({{1000 * M, 0}});
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{B B2 FB FI FT I T V}");
}

// The padstack build runs once, in netlist mode, after every copper layer has its nets and before
// the free vias get theirs.
struct BuildCall {
    int calls = 0;
    int mode = -1;
    int netsThen = 0;
    int freeViasThen = 0;
};
BuildCall g_build;

TEST_F(NetExtractDrillTest, PadstacksAreBuiltAfterTheLayers)
{
    g_build = BuildCall{};
    Model_Services().buildPadstacksFromPads = [](Workspace* ws, int mode) {
        g_build.calls++;
        g_build.mode = mode;
        for (Net* n = Net_DesignList(ws)->head; n; n = n->next)
            ++g_build.netsThen;
        g_build.freeViasThen = Via_DesignList(ws)->count;
        return 0;
    };
    threeTraces();
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractExplode, 0), kExtractDone);
    Model_Services().buildPadstacksFromPads = nullptr;
    EXPECT_EQ(g_build.calls, 1);
    EXPECT_EQ(g_build.mode, 1);
    EXPECT_EQ(g_build.netsThen, 3) << "every layer was extracted";
}

} // namespace
