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

} // namespace
