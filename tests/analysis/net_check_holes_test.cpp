// Plated holes and slots in the net check: a net whose top and bottom pads are joined only by a
// plated hole or slot of the design's drill layers (no via: Gerber and Excellon data after the
// extraction, where pads on a slot stay flashes) is one piece, as the extraction found it; holes
// that are not plated, not the board's, or that do not pass both layers join nothing.
#include <cstdio>
#include <string>

#include "analysis/ana_drill_board.h"
#include "analysis/net_check.h"
#include "analysis/net_extract.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"

namespace {

class NetCheckHoles : public AnaDrillBoardTest {
protected:
    void SetUp() override
    {
        AnaDrillBoardTest::SetUp();
        NetCheck_SetReportFolder(w, ::testing::TempDir().c_str());
        net = Net_Create(w, Net_DesignList(w), "SIG");
    }
    void netFlash(Layer* layer, int32_t x, int32_t y) { Node_Create(w, net->nodes, x, y, layer, pad, net, 1); }
    Net* net = nullptr;
};

// The pads are round, 60 mil, the tool 30 mil: a hole whose centre lies 45 mil from a pad's
// centre touches it.
struct HoleJoinCase {
    const char* name;
    int32_t type;
    uint8_t kind;
    uint8_t panel;
    GeomPoint from;
    GeomPoint to;   // the same point for a hole
    int where;      // 0 the thru-hole drill layer, 1 a blind set of top and inner, 2 no drill source,
                    // 3 the blind set beside a thru-hole drill layer of one far hit
    int islands;    // in both methods
};
class NetCheckHoleCases : public NetCheckHoles, public testing::WithParamInterface<HoleJoinCase> {};

TEST_P(NetCheckHoleCases, PlatedHoleJoinsTheNetsPadsOnTheLayersItPasses)
{
    const HoleJoinCase& c = GetParam();
    netFlash(top, 0, 0);
    netFlash(bottom, 80 * M, 0);
    Layer* nc = c.from.x == c.to.x && c.from.y == c.to.y ? element(c.type, c.kind, {c.from}, c.panel)
                                                         : element(c.type, c.kind, {c.from, c.to}, c.panel);
    LayerSetHead* sets = LSet_DesignList(w);
    if (c.where == 0)
        sets->thruDrill = nc;
    if (c.where == 3)
        sets->thruDrill = drills({{5000 * M, 5000 * M}});
    if (c.where == 1 || c.where == 3) {
        LayerSet* set = LSet_GetOrCreate(sets, 1);
        set->type = kLSetBlindBuried;
        LSet_SetMember(set, 1, top);
        LSet_SetMember(set, 2, inner);
        set->drillLayer = nc;
    }
    EXPECT_EQ(NetCheck_CountIslands(w, net, 0), c.islands) << "true shape";
    EXPECT_EQ(NetCheck_CountIslands(w, net, 1), c.islands) << "centre line";
}

// The top pad at (0, 0), the bottom pad at (80, 0) mil: a hole at (40, 0) touches both.
INSTANTIATE_TEST_SUITE_P(
    Holes, NetCheckHoleCases,
    testing::Values(
        HoleJoinCase{"RoutedSlotFromPadToPad", kNcMillPath, kNcPoint, 0, {0, 0}, {80 * M, 0}, 0, 1},
        HoleJoinCase{"MilledSlotFromPadToPad", kNcMillSlot, kNcPoint, 0, {0, 0}, {80 * M, 0}, 0, 1},
        HoleJoinCase{"DrilledSlotFromPadToPad", kNcDrillSlot, kNcPoint, 0, {0, 0}, {80 * M, 0}, 0, 1},
        // The slot's ends lie off both pads: its middle crosses them.
        HoleJoinCase{"RoutedSlotWhoseMiddleCrossesThePads", kNcMillPath, kNcPoint, 0, {-200 * M, 0}, {300 * M, 0}, 0, 1},
        HoleJoinCase{"SlotReachingTheBottomPadsEdge", kNcMillPath, kNcPoint, 0, {0, 0}, {35 * M, 0}, 0, 1},
        HoleJoinCase{"SlotStoppingShortOfTheBottomPad", kNcMillPath, kNcPoint, 0, {0, 0}, {35 * M - 1, 0}, 0, 2},
        HoleJoinCase{"HoleTouchingBothPads", kNcPlatedDrill, kNcHit, 0, {40 * M, 0}, {40 * M, 0}, 0, 1},
        HoleJoinCase{"HoleBesideBothPads", kNcPlatedDrill, kNcHit, 0, {40 * M, 40 * M}, {40 * M, 40 * M}, 0, 2},
        HoleJoinCase{"UnplatedHole", kNcUnplatedDrill, kNcHit, 0, {40 * M, 0}, {40 * M, 0}, 0, 2},
        HoleJoinCase{"PanelSlot", kNcMillPath, kNcPoint, 1, {0, 0}, {80 * M, 0}, 0, 2},
        HoleJoinCase{"SlotOfNoDrillSource", kNcMillPath, kNcPoint, 0, {0, 0}, {80 * M, 0}, 2, 2},
        HoleJoinCase{"SlotOfABlindSetWithoutTheBottom", kNcMillPath, kNcPoint, 0, {0, 0}, {80 * M, 0}, 1, 2},
        HoleJoinCase{"SlotOfABlindSetBesideAThruDrill", kNcMillPath, kNcPoint, 0, {0, 0}, {80 * M, 0}, 3, 2}),
    [](const testing::TestParamInfo<HoleJoinCase>& info) { return std::string(info.param.name); });

// The distance at which a hole meets a pad: its edge on the pad's edge joins, a hair beyond does
// not. The hole lies on the x axis left of the top pad, the bottom pad under the hole.
struct ReachCase {
    int32_t centre; // the hole's centre left of the top pad's centre
    int islands;
};
class NetCheckHoleReach : public NetCheckHoles, public testing::WithParamInterface<ReachCase> {};

TEST_P(NetCheckHoleReach, HoleMeetsThePadUpToItsEdge)
{
    netFlash(top, 0, 0);
    netFlash(bottom, -GetParam().centre, 0);
    LSet_DesignList(w)->thruDrill = drills({{-GetParam().centre, 0}});
    EXPECT_EQ(NetCheck_CountIslands(w, net, 0), GetParam().islands) << GetParam().centre;
}

INSTANTIATE_TEST_SUITE_P(Edge, NetCheckHoleReach,
                         testing::Values(ReachCase{45 * M - 1, 1}, ReachCase{45 * M, 1}, ReachCase{45 * M + 1, 2}));

// The whole run: a slot between the pads leaves no finding and no report; without it the
// report names the open.
TEST_F(NetCheckHoles, RunOverASlottedNetFindsNothing)
{
    netFlash(top, 0, 0);
    netFlash(bottom, 0, 0);
    EXPECT_EQ(NetCheck_Run(w, 0, 0, 0), 1);
    LSet_DesignList(w)->thruDrill = element(kNcMillPath, kNcPoint, {{0, -20 * M}, {0, 20 * M}}, 0);
    EXPECT_EQ(NetCheck_Run(w, 0, 0, 0), 0);
    EXPECT_EQ(std::fopen((::testing::TempDir() + "netcheck.err").c_str(), "r"), nullptr);
}

} // namespace
