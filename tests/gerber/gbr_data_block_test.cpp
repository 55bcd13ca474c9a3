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

} // namespace
