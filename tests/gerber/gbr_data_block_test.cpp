// Data blocks read into a design: comments, G words sharing a block, quadrant arcs and the
// coordinate format they are read in.
#include <sstream>

#include "gbr_test_env.h"
#include "gerber/gbr_run.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

class GbrDataBlockTest : public GbrDesignTest {};

// A '%' inside a comment opened a parameter section: the sections after it were read inside out
// and the design stayed empty without a word.
TEST_F(GbrDataBlockTest, PercentInsideACommentLeavesTheDesignAsWritten)
{
    ASSERT_EQ(readFixture("comment_percent.gbr"), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer),
              (std::vector<std::string>{"FLASH ap0 img0 1270000,0", "ap0 tag0 LINE 0,0 2540000,0"}));
}

// "G75G03X...I-...D01": the word order kept one G word, so the quadrant mode stayed single, the
// negative offset raised the doubtful-arc question and the arc was skipped.
TEST_F(GbrDataBlockTest, QuadrantModeInTheBlockOfItsArcActsOnIt)
{
    UiResponder_Clear();
    ASSERT_EQ(readFixture("g75_with_arc_in_one_block.gbr"), kGbrReadOk);
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap0 tag0 ARC c0,0 r1270000 s1270000,0 e0,1270000"}));
}

// Single-quadrant centres were taken from the direction of the end alone, right for arcs along
// the axes only: an arc whose centre lies off them got a centre on the wrong side.
TEST_F(GbrDataBlockTest, QuadrantArcTakesTheCentreOfTheQuarterArcWhoseRadiiAgree)
{
    ASSERT_EQ(readFixture("quadrant_arc_centres.gbr"), kGbrReadOk);
    // Both about (300, -400) mils: clockwise to (700, -100), counter-clockwise to (-100, -700);
    // arcs are stored counter-clockwise.
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{
                                    "ap0 tag0 ARC c381000,-508000 r635000 s0,0 e-127000,-889000",
                                    "ap0 tag0 ARC c381000,-508000 r635000 s889000,-127000 e0,0",
                                }));
}

struct QuadrantRow {
    int32_t sx, sy, ex, ey, i, j;
    int direction;
    GeomPoint centre;
};

TEST(GbrQuadrantCentre, FourCandidatesGiveTheQuarterArc)
{
    const QuadrantRow rows[] = {
        {0, 0, 7, -1, 3, 4, 5, {3, -4}},     // clockwise, centre below right
        {0, 0, -1, -7, 3, 4, 4, {3, -4}},    // counter-clockwise, the same centre
        {0, 0, 7, -1, -3, -4, 5, {3, -4}},   // the signs of the offsets do not count
        {0, 0, -7, 1, 3, 4, 5, {-3, 4}},     // clockwise, centre above left
        {100, 0, 0, 101, 100, 0, 4, {0, 0}}, // the radii differ by a unit: still the quarter arc
    };
    for (const QuadrantRow& r : rows) {
        int32_t ex = r.ex, ey = r.ey;
        GeomPoint c{};
        Gbr_ArcCentre(r.sx, r.sy, &ex, &ey, &c, r.i, r.j, r.direction, 0);
        EXPECT_EQ(c.x, r.centre.x) << r.ex << "," << r.ey;
        EXPECT_EQ(c.y, r.centre.y) << r.ex << "," << r.ey;
        EXPECT_EQ(ex, r.ex); // an open arc keeps its end
        EXPECT_EQ(ey, r.ey);
    }
}

// A read keeps the number format, the point conversion's scale and offset and the absence of a
// load transform from one data block to the next, and looks them up again after anything that may
// change them. Each text is read as it is and with a comment at the start of every data line (a
// comment forgets what was kept, so every block there looks everything up): the objects, the
// notices and the answer must be the same.
struct KeptRow {
    const char* name;
    const char* text; // one block or statement a line
    const char* objects; // what the read makes, sorted, " | " between
    int32_t offsetX = 0, offsetY = 0; // a raw offset (the shift of a panel read again)
};

std::string everyBlockLooksUp(const std::string& text)
{
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line))
        out += (line.empty() || line[0] == '%' ? line : "G04 again*" + line) + "\n";
    return out;
}

class GbrKeptStateTest : public GbrDesignTest, public ::testing::WithParamInterface<KeptRow> {
protected:
    struct Outcome {
        int result;
        std::vector<std::string> objects;
        std::vector<int> notices;
    };
    Outcome readFresh(const std::string& text)
    {
        TearDown();
        SetUp();
        GbrRun run;
        if (GetParam().offsetX || GetParam().offsetY)
            Gbr_SetRawOffset(&run.rawOffset, GetParam().offsetX, GetParam().offsetY);
        Outcome o;
        o.result = readTextIn(&run, text);
        o.objects = objectsOn(layer);
        for (const GbrNotice& n : Gbr_Notices(w))
            o.notices.push_back(n.module * 1000 + n.number);
        return o;
    }
};

TEST_P(GbrKeptStateTest, KeptStateDrawsAsLookingEverythingUp)
{
    const Outcome kept = readFresh(GetParam().text);
    const Outcome lookedUp = readFresh(everyBlockLooksUp(GetParam().text));
    EXPECT_EQ(kept.result, lookedUp.result);
    EXPECT_EQ(kept.objects, lookedUp.objects);
    EXPECT_EQ(kept.notices, lookedUp.notices);
    EXPECT_FALSE(kept.objects.empty()) << "the case draws";
    std::string joined;
    for (const std::string& o : kept.objects)
        joined += (joined.empty() ? "" : " | ") + o;
    EXPECT_EQ(joined, GetParam().objects);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GbrKeptStateTest,
    ::testing::Values(
        KeptRow{"FormatChangedBetweenDraws",
                "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX0Y0D02*\nX1000Y0D01*\nX1000Y1000D01*\n"
                "%FSLAX23Y23*%\nX2000Y1000D01*\nX0Y0D01*\nM02*\n",
                "ap0 tag0 LINE 0,0 1270000,0 1270000,1270000 25400000,12700000 0,0"},
        KeptRow{"UnitsChangedInADataBlock",
                "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX0Y0D02*\nX1000Y0D01*\nG71X2000Y0D01*\n"
                "X3000Y0D01*\nG70*\nX4000Y1000D01*\nX5000Y1000D03*\nM02*\n",
                "FLASH ap0 img0 6350000,1270000 | ap0 tag0 LINE 0,0 1270000,0 100000,0 150000,0 5080000,1270000"},
        KeptRow{"IncrementalAndBack",
                "%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\nX100Y100D02*\nG91X100Y0D01*\nX100Y100D01*\n"
                "G90X0Y0D01*\nX500Y0D01*\nM02*\n",
                "ap0 tag0 LINE 5000,5000 10000,5000 15000,10000 0,0 25000,0"},
        KeptRow{"LoadTransformBetweenFlashes",
                "%FSLAX24Y24*%\n%MOIN*%\n%ADD11R,0.01X0.02*%\nD11*\nX0Y0D03*\nX100Y0D03*\n%LR90*%\n"
                "X200Y0D03*\nX300Y0D03*\n%LS2.0*%\nX400Y0D03*\n%LR0*%\n%LS1.0*%\nX500Y0D03*\nM02*\n",
                "FLASH ap0 img0 254000,0 | FLASH ap0 img0 381000,0 | FLASH ap1 img0 0,0 | FLASH ap1 img0 127000,0 | "
                "FLASH ap1 img0 635000,0 | FLASH ap2 img0 508000,0"},
        KeptRow{"AperturesAlternate",
                "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\n%ADD11C,0.02*%\nD10*\nX0Y0D02*\nX100Y0D01*\n"
                "D11*\nX200Y0D01*\nD10*\nX300Y100D01*\nX300Y100D03*\nD11X400Y0D03*\nM02*\n",
                "FLASH ap0 img0 381000,127000 | FLASH ap0 img0 508000,0 | ap0 tag0 LINE 0,0 127000,0 | "
                "ap0 tag0 LINE 254000,0 381000,127000 | ap1 tag0 LINE 127000,0 254000,0"},
        KeptRow{"RegionsAndArcs",
                "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nG36*\nX0Y0D02*\nX1000Y0D01*\n"
                "X1000Y1000D01*\nX0Y1000D01*\nX0Y0D01*\nG37*\nG75*\nX2000Y0D02*\n"
                "G03X3000Y1000I0J1000D01*\nG01X4000Y1000D01*\nM02*\n",
                "ap-1 tag0 POLY n5 voids0 | ap0 tag0 ARC c2540000,1270000 r1270000 s2540000,0 e3810000,1270000 | "
                "ap0 tag0 LINE 3810000,1270000 5080000,1270000"},
        KeptRow{"OffsetApplied",
                "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX0Y0D02*\nX1000Y0D01*\nX1000Y1000D01*\n"
                "X0Y0D03*\nM02*\n",
                "FLASH ap0 img0 -635000,889000 | ap0 tag0 LINE -635000,889000 635000,889000 635000,2159000", -500, 700},
        KeptRow{"BeyondTheRangeAndBack",
                "%FSLAX66Y66*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX0Y0D02*\nX1000Y0D01*\n"
                "X900000000Y0D01*\nX2000Y0D01*\nX3000Y1000D01*\nX3000Y1000D03*\nM02*\n",
                "FLASH ap0 img0 38100,12700 | ap0 tag0 LINE 0,0 12700,0 | ap0 tag0 LINE 25400,0 38100,12700"}),
    [](const ::testing::TestParamInfo<KeptRow>& info) { return std::string(info.param.name); });

} // namespace
