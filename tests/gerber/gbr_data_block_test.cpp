// Data blocks read into a design: comments, G words sharing a block, quadrant arcs and the
// coordinate format they are read in.
#include "gbr_test_env.h"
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

} // namespace
