// Mill compensation of board outlines with arcs against Clipper's round offset (test-only
// oracle). A board with rounded corners, lines running into arcs along their tangents, a slot
// with a round end, a slot too narrow for most tools, a notch with rounded lips and rounded inner
// corners and a square notch is compensated on both sides, travelled both ways, with tools that
// reach every inner corner and with one that reaches none of the 1.25 mm ones. The tool-centre path (the compensated list)
// must lie within 2.5 um of Clipper's offset of the outline, and so must the path a machine runs
// when it compensates the written path (the output list, written under G41 or G42); no arc of
// either list is a full circle; and neither cuts into the part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/machine_format.h"
#include "ncdata/clipper_oracle/nc_comp_oracle.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_regen_fixture.h"
#include "support/kicad_outline.h"

namespace {

using namespace nc_oracle;

constexpr int32_t kMm = 500000;
constexpr double kMaxDeviation = 1250; // 2.5 um
constexpr double kSag = 4;             // chords of the sampled arcs and of Clipper's within 4 units
constexpr int kTool = 7;

int32_t mm(double v) { return int32_t(std::llround(v * kMm)); }

// Where the board's drawing lies: a scale and a shift (off the output grid unless 1 and 0).
struct Placing {
    double scale = 1, dx = 0, dy = 0;
};
Placing gPlace;

KicadVertex at(double x, double y)
{
    return KicadVertex {{mm(x * gPlace.scale + gPlace.dx), mm(y * gPlace.scale + gPlace.dy)}, false, {}, false};
}
KicadVertex arcAt(double x, double y, double cx, double cy, bool cw)
{
    KicadVertex v = at(x, y);
    v.arc = true, v.cw = cw;
    v.c = {mm(cx * gPlace.scale + gPlace.dx), mm(cy * gPlace.scale + gPlace.dy)};
    return v;
}

// A 40 x 30 mm board, counter-clockwise (y up), begun in the middle of its left edge.
std::vector<KicadVertex> board()
{
    return {
        at(0, 15), at(0, 1.25), arcAt(0, 1.25, 1.25, 1.25, false), at(1.25, 0),
        // The bottom notch: rounded lips (convex), a 0.5 mm tangent line, rounded inner corners.
        at(13.75, 0), arcAt(13.75, 0, 13.75, 1.25, false), at(15, 1.25), arcAt(15, 1.75, 16.25, 1.75, true),
        at(16.25, 3), arcAt(23.75, 3, 23.75, 1.75, true), at(25, 1.75), arcAt(25, 1.25, 26.25, 1.25, false),
        at(26.25, 0), arcAt(38.75, 0, 38.75, 1.25, false), at(40, 1.25),
        // The square notch in the right edge.
        at(40, 10), at(36, 10), at(36, 16), at(40, 16), arcAt(40, 28.75, 38.75, 28.75, false), at(38.75, 30),
        // The slot, 3 mm wide, its end a half circle.
        at(21.5, 30), arcAt(21.5, 23.5, 20, 23.5, true), at(18.5, 23.5), at(18.5, 30),
        // A slot 1.6 mm wide with a square end: too narrow for all but the smallest tool.
        at(9.6, 30), at(9.6, 26), at(8, 26), at(8, 30),
        arcAt(1.25, 30, 1.25, 28.75, false), at(0, 28.75), at(0, 15),
    };
}

// The same loop travelled the other way: every arc now starts at its old end and turns back.
std::vector<KicadVertex> reversed(const std::vector<KicadVertex>& loop)
{
    std::vector<KicadVertex> out;
    for (size_t i = loop.size(); i-- > 0;) {
        KicadVertex v {loop[i].p, false, {}, false};
        if (i > 0 && loop[i - 1].arc)
            v.arc = true, v.c = loop[i - 1].c, v.cw = !loop[i - 1].cw;
        out.push_back(v);
    }
    return out;
}

// Arcs of a list that come back to their start: full circles.
int fullCircles(const SList* list)
{
    int n = 0;
    for (const NcPoint* p = static_cast<const NcPoint*>(list->head); p; p = p->next) {
        const NcPoint* e = (p->kind == kNcArc || p->kind == kNcPlungeArc) ? Nc_GetNextNonTabPoint(p) : nullptr;
        if (e && std::abs(e->x - p->x) <= 10 && std::abs(e->y - p->y) <= 10)
            ++n;
    }
    return n;
}

// Arcs of a list whose radius lies within 1 um of r.
int arcsOfRadius(const SList* list, double r)
{
    int n = 0;
    for (const NcPoint* p = static_cast<const NcPoint*>(list->head); p; p = p->next)
        if ((p->kind == kNcArc || p->kind == kNcPlungeArc) &&
            std::fabs(std::hypot(double(p->x - p->cx), double(p->y - p->cy)) - r) <= 500)
            ++n;
    return n;
}

class NcCompOutline : public NcRegenFixture {
protected:
    void SetUp() override
    {
        NcRegenFixture::SetUp();
        w_->settings->machineUnit[kMachineMill] = 1; // millimetres with 3 decimals: 500 units
        w_->settings->machineDecDigits[kMachineMill] = 3;
    }
    void setTool(double toolMm)
    {
        if (NcTool* t = NcTool_FindTool(table_, kTool))
            t->size = mm(toolMm);
        else
            Nc_AddTool(table_, kTool, mm(toolMm));
    }
    // Compensates the loop and checks both lists against the oracle; `outside` when the tool
    // runs outside the loop.
    void check(const std::vector<KicadVertex>& loop, int side, double toolMm, bool outside, const std::string& what)
    {
        SCOPED_TRACE(what);
        setTool(toolMm);
        NcElement* e = millPath({}, kTool);
        Kicad_AddLoop(e, loop);
        // As the Gerber to mill conversion leaves it: on the machine's step, arcs refitted.
        NcEd_RoundPointList(w_, e->points);
        e->values.compSide = side;
        ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
        const double r = mm(toolMm) / 2.0;
        Poly nominal = sampleClosed(e->points, kSag), comp = sampleClosed(e->compPoints, kSag);
        Poly ref = clipperOffset(nominal, outside ? r : -r, kSag);
        ASSERT_FALSE(ref.empty());
        Pt where {0, 0};
        EXPECT_LE(hausdorff(comp, ref, &where), kMaxDeviation)
            << "tool path off Clipper's near (" << where.x << ", " << where.y << ")";
        EXPECT_EQ(cutIntoPart(nominal, outside, comp, r, kMaxDeviation, kSag), 0.0) << "the tool cuts into the part";
        // What a machine compensating the written path runs: its offset by the tool radius.
        Poly out = sampleClosed(e->outPoints, kSag);
        ASSERT_GT(out.size(), 3u);
        Poly machine = clipperOffset(out, outside ? r : -r, kSag);
        EXPECT_LE(hausdorff(machine, ref, &where), kMaxDeviation)
            << "the machine's tool path off Clipper's near (" << where.x << ", " << where.y << ")";
        EXPECT_EQ(cutIntoPart(nominal, outside, machine, r, kMaxDeviation, kSag), 0.0)
            << "a machine compensating the written path cuts into the part";
        EXPECT_EQ(fullCircles(e->compPoints), 0);
        EXPECT_EQ(fullCircles(e->outPoints), 0);
    }
};

struct Case {
    bool ccw;
    int side;
    double toolMm;
};

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    const Case& c = info.param;
    return std::string(c.ccw ? "Ccw" : "Cw") + (c.side == 1 ? "G41" : "G42") + "Tool" +
           std::to_string(int(c.toolMm * 10)) + "tenths";
}

class NcCompArcsTest : public NcCompOutline, public testing::WithParamInterface<Case> {};

TEST_P(NcCompArcsTest, ToolPathAndWrittenPathLieOnClippersOffsetAndCutNothingOfThePart)
{
    const Case c = GetParam();
    // Left of a counter-clockwise loop is inside.
    const bool outside = (c.side == 1) != c.ccw;
    check(c.ccw ? board() : reversed(board()), c.side, c.toolMm, outside, caseName({c, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, NcCompArcsTest,
    testing::Values(Case {true, 1, 2}, Case {true, 2, 2}, Case {false, 1, 2}, Case {false, 2, 2}, Case {true, 1, 0.4},
                    Case {true, 2, 0.4}, Case {false, 1, 0.4}, Case {false, 2, 0.4}, Case {true, 1, 2.8},
                    Case {true, 2, 2.8}, Case {false, 1, 2.8}, Case {false, 2, 2.8}),
    caseName);

// The board drawn off the machine's step (scaled by 1.0123457, shifted by a fraction of a
// micrometre), and rounded onto it as the Gerber to mill conversion rounds its paths: every arc's
// centre and ends move, and no tangent joint is exact any more.
TEST_F(NcCompOutline, OffTheStepBoardRoundedOntoItIsCompensatedAsExactly)
{
    gPlace = {1.0123457, 0.1234567, 0.0987654};
    for (double tool : {0.4, 2.0, 2.8})
        for (bool ccw : {true, false})
            for (int side : {1, 2})
                check(ccw ? board() : reversed(board()), side, tool, (side == 1) != ccw,
                      std::string(ccw ? "counter-clockwise" : "clockwise") + " G" + std::to_string(40 + side) +
                          " tool " + std::to_string(tool));
    gPlace = {};
}

// The rounded corners of a board routed outside keep their 1.25 mm radius on the written path
// (and 2.25 mm on the tool's with a 2 mm tool), whichever way the board is travelled.
TEST_F(NcCompOutline, RoundedCornersKeepTheirRadiusOnTheWrittenPath)
{
    for (bool ccw : {true, false}) {
        SCOPED_TRACE(ccw ? "counter-clockwise" : "clockwise");
        setTool(2);
        NcElement* e = millPath({}, kTool);
        Kicad_AddLoop(e, ccw ? board() : reversed(board()));
        e->values.compSide = ccw ? 2 : 1; // right of a counter-clockwise loop is outside
        ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
        // Four board corners and the two lips of the bottom notch.
        EXPECT_EQ(arcsOfRadius(e->outPoints, mm(1.25)), 6 + 2) << "and the notch's two inner corners";
        EXPECT_EQ(arcsOfRadius(e->compPoints, mm(2.25)), 6);
    }
}

// KiCad's demo boards: the outer loop of Edge.Cuts (read through KiCad's own Python module,
// tools/kicad-outline.py) routed with a 2 mm tool on both sides. Skipped without KiCad.
class NcKicadOutline2mm : public NcCompOutline, public testing::WithParamInterface<const char*> {};

TEST_P(NcKicadOutline2mm, BoardOutlineToolPathAndWrittenPathLieOnClippersOffset)
{
    std::string why;
    const std::vector<KicadVertex> loop = Kicad_DemoOuterLoop(GetParam(), &why);
    if (!why.empty())
        GTEST_SKIP() << why;
    ASSERT_GE(loop.size(), 4u) << "no closed outline";
    // Left of a clockwise loop is outside.
    for (int side : {1, 2})
        check(loop, side, 2, (side == 1) == (Kicad_LoopTurn(loop) < 0), std::string(GetParam()) + " G" +
                                                                          std::to_string(40 + side));
}

INSTANTIATE_TEST_SUITE_P(Boards, NcKicadOutline2mm,
                         testing::Values("video/video", "pic_programmer/pic_programmer", "ecc83/ecc83-pp"),
                         [](const testing::TestParamInfo<const char*>& info) { return Kicad_DemoShortName(info.param); });

} // namespace
