// Mill compensation against Clipper's round offset (test-only oracle): a closed path with convex
// and concave arcs, sharp corners and a notch, compensated left and right; the tool-centre path
// must lie within 5 units of Clipper's jtRound offset of the same path (Hausdorff distance both
// ways) and enclose the same area within 0.1 %; outside, the output list (the edge the tool cuts)
// must lie on the programmed path within the output resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/list.h"
#include "model/machine_format.h"
#include "ncdata/clipper_oracle/nc_comp_oracle.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_regen_fixture.h"
#include "support/kicad_outline.h"

namespace {

using namespace nc_oracle;

class NcCompClipperTest : public NcRegenFixture, public testing::WithParamInterface<int> {
protected:
    // Clockwise (y up): left of travel is outside. A half-round bump on the top, sharp corners, a
    // round notch in the bottom edge entered over two convex lips.
    NcElement* shape()
    {
        // It starts mid-edge: a start on a corner is joined by the meeting of its two edges.
        NcElement* e = millPath({{0, 1000000}});
        Nc_AddArcPoint(e, 0, 2000000, 500000, 2000000, 1); // over the top to (1e6, 2e6), clockwise
        Nc_AddPoint(e, kNcPoint, 1000000, 2000000);
        Nc_AddPoint(e, kNcPoint, 3000000, 2000000);
        Nc_AddPoint(e, kNcPoint, 3000000, 0);
        Nc_AddArcPoint(e, 2400000, 0, 2000000, 0, 0); // the notch, counter-clockwise into the board
        Nc_AddPoint(e, kNcPoint, 1600000, 0);
        Nc_AddPoint(e, kNcPoint, 0, 0);
        Nc_AddPoint(e, kNcPoint, 0, 1000000);
        return e;
    }
};

TEST_P(NcCompClipperTest, ToolPathLiesAtTheToolRadiusAsClippersRoundOffset)
{
    const int side = GetParam();
    w_->settings->machineUnit[kMachineMill] = 1; // millimetres with 3 decimals: 500 units
    w_->settings->machineDecDigits[kMachineMill] = 3;
    NcElement* e = shape();
    e->values.compSide = side;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    std::vector<Pt> nominal = sample(e->points);
    nominal.pop_back(); // closed: the last point is the first
    std::vector<Pt> ours = sample(e->compPoints);
    ours.pop_back();
    std::vector<Pt> ref = clipperOffset(nominal, side == 1 ? 100000 : -100000);
    ASSERT_FALSE(ref.empty());
    EXPECT_LE(hausdorff(ours, ref), 5.0) << "side " << side;
    EXPECT_NEAR(area(ours), area(ref), area(ref) * 0.001) << "side " << side;
    // The output list is the edge the tool cuts: outside, where the tool reaches every corner,
    // the programmed path itself within the output resolution.
    std::vector<Pt> out = sample(e->outPoints);
    ASSERT_GT(out.size(), 3u);
    out.pop_back();
    if (side == 1) {
        EXPECT_LE(hausdorff(out, nominal), 500.0 * std::sqrt(2.0) + 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, NcCompClipperTest, testing::Values(1, 2));

// Real board outlines: the Edge.Cuts layer of KiCad's demo boards, read through KiCad's own
// Python module (tools/kicad-outline.py), chained into one closed mill path (the board's outer
// loop, started in the middle of an edge) and compensated both ways. Skipped without KiCad.
class NcKicadOutlineTest : public NcRegenFixture, public testing::WithParamInterface<const char*> {};

TEST_P(NcKicadOutlineTest, BoardOutlineCompensatedBothWaysLiesAtTheToolRadius)
{
    std::string skip;
    std::vector<KicadVertex> loop = Kicad_DemoOuterLoop(GetParam(), &skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    ASSERT_GE(loop.size(), 4u) << "no closed outline";
    const int outside = Kicad_LoopTurn(loop) < 0 ? 1 : 2; // clockwise: left of travel is outside
    for (int side : {1, 2}) {
        NcElement* e = millPath({});
        Kicad_AddLoop(e, loop);
        e->values.compSide = side;
        ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e)) << side;
        std::vector<Pt> nominal = sample(e->points);
        nominal.pop_back();
        std::vector<Pt> ours = sample(e->compPoints);
        ours.pop_back();
        std::vector<Pt> ref = clipperOffset(nominal, side == outside ? 100000 : -100000);
        ASSERT_FALSE(ref.empty());
        EXPECT_LE(hausdorff(ours, ref), 5.0) << GetParam() << " side " << side;
        EXPECT_NEAR(area(ours), area(ref), area(ref) * 0.001) << GetParam() << " side " << side;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, NcKicadOutlineTest, testing::Values("video/video", "pic_programmer/pic_programmer",
                                                                     "ecc83/ecc83-pp"),
                         [](const testing::TestParamInfo<const char*>& info) { return Kicad_DemoShortName(info.param); });

} // namespace
