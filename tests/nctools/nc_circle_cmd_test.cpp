// Add NC circle: the centre, then a point on the circle, for as many circles as the user adds;
// the current NC layer checks before the centre; Back drops the centre, then ends.
#include "nc_tools_fixture.h"

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"

namespace {

class NcCircleTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines after it use table_ and w_.
        NcToolsTest::SetUp();
        addTool(table_, 2, kNcTypeEither, 254000);
        // The circles take their tool from this state, so a test that adds circles needs it
        // nonzero.
        Nc_State(w_)->currentTool = 2;
    }

    // Gives the layer's elements of one type in list order, so made[0] is the circle added first.
    std::vector<NcElement*> circles(int32_t type) const
    {
        std::vector<NcElement*> out;
        for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            if (e->type == type)
                out.push_back(e);
        return out;
    }
};

TEST_F(NcCircleTest, EachSecondPointAddsOneCircleAndTheCommandStays)
{
    // Command 1207 adds drill circles; 1211, used in other tests here, adds mill circles.
    Cmd_Start(w_, 1207);
    Cmd_SendEvent(w_, 10000, 10000, kCmdEventPoint);
    Cmd_SendEvent(w_, 13000, 14000, kCmdEventPoint);
    Cmd_SendEvent(w_, 50000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 50000, 2000, kCmdEventPoint);
    EXPECT_EQ(w_->command->done, 0);
    const std::vector<NcElement*> made = circles(kNcDrillCircle);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->tool, 2);
    EXPECT_EQ(made[0]->values.body[0], 10000);
    EXPECT_EQ(made[0]->values.body[1], 10000);
    // The radius is the distance between the two points: 3000 across and 4000 up give 5000. The
    // centre is in body[0] and body[1].
    EXPECT_EQ(made[0]->values.body[2], 5000);
    EXPECT_EQ(made[1]->values.body[2], 2000);
    EXPECT_GT(Nc_CountPoints(made[0]), 0) << "the hits around the circle were generated";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
}

TEST_F(NcCircleTest, APointOnANonNcLayerWarnsAndKeepsWaitingForTheCentre)
{
    Cmd_Start(w_, 1211);
    // The type changes after the command has started, which shows that the layer is checked at the
    // point and not only at the start.
    layer_->type = 0;
    Cmd_SendEvent(w_, 10000, 10000, kCmdEventPoint);
    layer_->type = kLayerTypeNc;
    Cmd_SendEvent(w_, 20000, 10000, kCmdEventPoint);
    // Had the refused point been kept as the centre, this one would have closed a circle of radius
    // 10000.
    EXPECT_TRUE(circles(kNcMillCircle).empty()) << "the second point was the centre";
    Cmd_SendEvent(w_, 20000, 15000, kCmdEventPoint);
    ASSERT_EQ(circles(kNcMillCircle).size(), 1u);
    EXPECT_EQ(circles(kNcMillCircle)[0]->values.body[0], 20000);
    ASSERT_FALSE(UiResponder_Boxes().empty());
    EXPECT_NE(UiResponder_Boxes()[0].find("not an NC layer"), std::string::npos);
}

TEST_F(NcCircleTest, BackDropsTheCentreThenEndsTheCommand)
{
    Cmd_Start(w_, 1207);
    Cmd_SendEvent(w_, 10000, 10000, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 0);
    // This is a new centre. Without the Back it would have finished a circle round 10000, 10000.
    Cmd_SendEvent(w_, 30000, 30000, kCmdEventPoint);
    Cmd_SendEvent(w_, 31000, 30000, kCmdEventPoint);
    ASSERT_EQ(circles(kNcDrillCircle).size(), 1u);
    EXPECT_EQ(circles(kNcDrillCircle)[0]->values.body[0], 30000);
    // The circle is complete and no centre is pending, so Back now ends the command.
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 1);
}

TEST_F(NcCircleTest, ToolChangedWhileSuspendedGoesToTheNextCircle)
{
    addTool(table_, 3, kNcTypeEither, 508000);
    Cmd_Start(w_, 1207);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    // The tool changes between suspend and resume, and the circle must get 3 rather than the 2
    // current at the start.
    Nc_State(w_)->currentTool = 3;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    Cmd_SendEvent(w_, 10000, 10000, kCmdEventPoint);
    Cmd_SendEvent(w_, 12000, 10000, kCmdEventPoint);
    ASSERT_EQ(circles(kNcDrillCircle).size(), 1u);
    EXPECT_EQ(circles(kNcDrillCircle)[0]->tool, 3);
}

TEST_F(NcCircleTest, WithoutAToolTheCentreIsRefused)
{
    Nc_State(w_)->currentTool = 0;
    Cmd_Start(w_, 1211);
    Cmd_SendEvent(w_, 10000, 10000, kCmdEventPoint);
    Cmd_SendEvent(w_, 12000, 10000, kCmdEventPoint);
    EXPECT_TRUE(circles(kNcMillCircle).empty());
    // Two boxes for two points: the refused first point leaves no centre, so the second is tried
    // as a centre and refused as well.
    ASSERT_EQ(UiResponder_Boxes().size(), 2u);
    EXPECT_NE(UiResponder_Boxes()[0].find("No mill tool"), std::string::npos);
}

} // namespace
