// Offset Mill Path: the signed distance of the parameters (a path without compensation goes right),
// the new path in the old one's place without compensation, every path of the layer replaced once,
// the data operation's sign, and the command replayed from a macro with the kept distance.
#include "nc_tools_fixture.h"

#include <vector>

#include "dispatch/cmd_command.h"
#include "ncdata/nc_regen.h"
#include "nctools/nc_offset_path.h"

namespace {

class NcOffsetPathTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        addTool(table_, 2, kNcTypeMill, 1000000); // radius 500,000
        NcTools_OffsetSettings(w_) = NcOffsetSettings {};
    }
    void TearDown() override
    {
        NcTools_OffsetSettings(w_) = NcOffsetSettings {};
        freeSelections();
        NcToolsTest::TearDown();
    }
    // A straight path along y from x 0 to 10,000,000.
    NcElement* line(int32_t y, int32_t side)
    {
        NcElement* e = Nc_NewElement(kNcMillPath, 2, 0);
        Nc_AddPoint(e, kNcPlunge, 0, y);
        Nc_AddPoint(e, kNcExtract, 10000000, y);
        e->values.compSide = side;
        e->values.feedRate = 77;
        e->values.step = 5;
        Nc_AppendElement(layer_, e);
        return e;
    }
    std::vector<NcElement*> elements()
    {
        std::vector<NcElement*> out;
        for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            out.push_back(e);
        return out;
    }
    static int32_t yOf(const NcElement* e) { return Nc_GetElementFirstPoint(e)->y; }
};

struct DistanceCase {
    int32_t side;
    bool assigned;
    int32_t direction;
    int32_t expected;
};

class NcOffsetDistance : public NcOffsetPathTest, public testing::WithParamInterface<DistanceCase> {};

TEST_P(NcOffsetDistance, SignedDistanceOfTheParameters)
{
    const DistanceCase c = GetParam();
    NcElement* e = line(0, c.side);
    EXPECT_EQ(NcTools_OffsetDistance(w_, layer_, e, c.assigned, c.direction), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, NcOffsetDistance,
                         testing::Values(DistanceCase {1, true, 0, 500000},   // the assigned left side
                                         DistanceCase {2, true, 0, -500000},  // the assigned right side
                                         DistanceCase {0, true, 0, -500000},  // no side: to the right
                                         DistanceCase {2, false, 1, 500000},  // told left
                                         DistanceCase {1, false, 2, -500000})); // told right

TEST_F(NcOffsetPathTest, TheOffsetPathTakesTheOldPlaceWithoutCompensation)
{
    NcElement* first = line(0, 1);
    line(5000000, 1);
    NcElement* made = NcTools_OffsetByParameters(w_, layer_, first, true, 0);
    ASSERT_NE(made, nullptr);
    const std::vector<NcElement*> now = elements();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], made) << "linked where the old path was";
    EXPECT_EQ(yOf(made), 500000) << "moved left of travel, up";
    EXPECT_EQ(made->values.compSide, 0);
    EXPECT_EQ(made->values.compIndex, 0);
    EXPECT_EQ(made->tool, 2);
    EXPECT_EQ(made->values.feedRate, 77);
    EXPECT_EQ(made->values.step, 5);
}

TEST_F(NcOffsetPathTest, OffsettingAllPathsReplacesEachOnce)
{
    line(0, 1);
    line(5000000, 2);
    line(9000000, 0);
    w_->drawAttr->layer = layer_;
    EXPECT_EQ(Cmd_RunOp(w_, 10859, 1, 0, 0, 0, 0, nullptr), 1);
    const std::vector<NcElement*> now = elements();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(yOf(now[0]), 500000);
    EXPECT_EQ(yOf(now[1]), 4500000);
    EXPECT_EQ(yOf(now[2]), 8500000) << "no side: to the right, once";
}

// The data dialog's distance reaches a macro only as comments; replayed without them, the command
// offsets by the signed distance kept from before.
TEST_F(NcOffsetPathTest, AMacroReplayOffsetsByTheKeptDistance)
{
    line(0, 1);
    w_->drawAttr->layer = layer_;
    EXPECT_EQ(Cmd_RunOp(w_, 10861, 200000, 2, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(NcTools_OffsetSettings(w_).signedDistance, -200000) << "right is negative";
    EXPECT_EQ(Cmd_RunOp(w_, 10861, 300000, 1, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(NcTools_OffsetSettings(w_).signedDistance, 300000);
    w_->interactive = 0;
    layer_->state = kLayerShown;
    w_->view->optionMasks[0] |= 0x200 | 0x400; // the view shows NC data, so the pick sees the path
    Cmd_Start(w_, 1230);
    Cmd_SendEvent(w_, 5000000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    const std::vector<NcElement*> now = elements();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(yOf(now[0]), 300000);
    EXPECT_EQ(now[0]->values.compSide, 0);
}

// The parameters' operation keeps a direction of 0 to 2 only; any other means the assigned side.
TEST_F(NcOffsetPathTest, TheParametersOperationKeepsKnownDirections)
{
    for (int32_t direction : {2, 3, -1}) {
        EXPECT_EQ(Cmd_RunOp(w_, 10860, 1, 0, direction, 0, 0, nullptr), 1);
        EXPECT_EQ(NcTools_OffsetSettings(w_).direction, direction == 2 ? 2 : 0) << direction;
        EXPECT_EQ(NcTools_OffsetSettings(w_).useParameters, 1);
        EXPECT_EQ(NcTools_OffsetSettings(w_).assigned, 0);
    }
}

// The first dialog: all paths issue the offset of the whole layer and end; paths one by one with
// the parameters issue the parameters and go on picking.
TEST_F(NcOffsetPathTest, TheDialogIssuesTheOperationOfItsChoice)
{
    w_->drawAttr->layer = layer_;
    w_->interactive = 1;
    int answer = UiResponder_AnswerDialog("OFFSET_MILL_PATH");
    UiResponder_Press(answer, 1002); // All Mill Paths on Active Layer
    UiResponder_Press(answer, 1006); // Use Tool Radius
    UiResponder_Press(answer, 1009); // Right
    UiResponder_Press(answer, 1011);
    Cmd_Start(w_, 1230);
    EXPECT_EQ(opsNumbered(10859), (std::vector<std::string> {"10859 0 2 0 0 0"}));
    EXPECT_EQ(w_->command->done, 1);
    answer = UiResponder_AnswerDialog("OFFSET_MILL_PATH");
    UiResponder_Press(answer, 1001); // one by one
    UiResponder_Press(answer, 1004); // by the parameters
    UiResponder_Press(answer, 1005); // the assigned compensation
    UiResponder_Press(answer, 1007); // its side
    UiResponder_Press(answer, 1011);
    Cmd_Start(w_, 1230);
    EXPECT_EQ(opsNumbered(10860), (std::vector<std::string> {"10860 1 1 0 0 0"}));
    EXPECT_EQ(w_->command->done, 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
    w_->interactive = 0;
}

} // namespace
