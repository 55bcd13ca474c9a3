// The measure commands on the command road: Point-Point's read-out at each step and its
// exclusive-or figure, Object-Object's picks, results, repeated and empty picks, and the ends.
#include "picking/meas_cmd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/inp_services.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

// How often each mark and line was drawn: an even count is not on the screen.
std::map<std::string, int> g_drawn;
// Holds only the latest status text, so a prompt has to be checked before the next event replaces
// it.
std::string g_prompt;

// Builds the map key from the kind and both points; a mark leaves b at the origin, as in "mark
// 1000,1000 0,0". The order of a and b counts: a line erased with its ends exchanged would get
// another key and both would still count as shown.
std::string key(const char* what, GeomPoint a, GeomPoint b = {})
{
    return std::string(what) + " " + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(b.x) +
           "," + std::to_string(b.y);
}

// Replaces the drawing and text services with recorders or empty functions, so the commands run
// without a window. Marks and lines must arrive in mode 8, where drawing the same figure a second
// time removes it.
void provideMeasureServices()
{
    InpServices& h = Inp_Services();
    h.measShowInfoBox = [](Workspace*, const MeasInfoBox*) {};
    h.measShowStatusText = [](Workspace*, const char* text) { g_prompt = text; };
    h.measDrawSelection = [](Workspace*, SelList*, int) {};
    h.measDrawPointMark = [](Workspace*, GeomPoint p, int mode) {
        EXPECT_EQ(mode, 8);
        ++g_drawn[key("mark", p)];
    };
    h.measDrawLine = [](Workspace*, GeomPoint a, GeomPoint b, int mode) {
        EXPECT_EQ(mode, 8);
        ++g_drawn[key("line", a, b)];
    };
    h.measRebuildToolBar = [](Workspace*, int) {};
}

// Runs the commands on a built design: events go in through point and Cmd_SendEvent, and results
// are read from the information box, the prompt, the step and the drawing counts.
class MeasCmdTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Fixture_Build(&d_);
        w_ = d_.w;
        // Fills only the empty selection slots and remembers their addresses, so that TearDown
        // frees just the lists made here and leaves the others to their owner.
        for (SelList*& list : w_->view->selections)
            if (!list) {
                list = SelList_NewList();
                made_.push_back(&list);
            }
        provideMeasureServices();
        Meas_RegisterCommands();
        Snap_RegisterServices();
        // The counts are global and outlive a test; an odd count left behind would add to the next
        // test's shown().
        g_drawn.clear();
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        Cmd_ResetRoad();
        Inp_Services().resetAll();
        // Must come before Fixture_Destroy, because made_ points at slots inside the design's
        // view. The pool is released only after the lists have gone back.
        for (SelList** list : made_) {
            SelList_FreeList(*list);
            *list = nullptr;
        }
        Model_Services().itemExtents = nullptr;
        Fixture_Destroy(&d_);
        SelList_ReleasePool();
        Msg_CloseCatalog();
    }
    void point(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    std::string value(int line) const { return Meas_InfoBox(w_)->value[line]; }
    std::string label(int line) const { return Meas_InfoBox(w_)->label[line]; }
    // Counts the figures drawn an odd number of times, which are those still visible: drawn once
    // gives 1, drawn and erased gives 0.
    int shown() const
    {
        int n = 0;
        for (const auto& [k, count] : g_drawn)
            n += count % 2;
        return n;
    }
    FixtureDesign d_;
    Workspace* w_ = nullptr;
    std::vector<SelList**> made_;
};

TEST_F(MeasCmdTest, PointPointReadsOutInInchesForMils)
{
    w_->settings->unit = 0;
    w_->settings->precision = 10;
    ASSERT_EQ(Cmd_Start(w_, kCmdMeasurePoints), 1);
    ASSERT_TRUE(Meas_InfoBox(w_)->open);
    EXPECT_STREQ(Meas_InfoBox(w_)->title, Msg_GetText(461, 2));
    EXPECT_EQ(label(0), Msg_GetText(461, 8));
    EXPECT_EQ(label(5), Msg_GetText(461, 13));
    EXPECT_EQ(value(0), "") << "labels only before the first point";
    EXPECT_EQ(g_prompt, Msg_GetText(461, 3));

    point(0, 0);
    EXPECT_EQ(w_->command->step, 1);
    EXPECT_EQ(w_->view->rubberBand, kMeasLineShape);
    EXPECT_EQ(g_prompt, Msg_GetText(461, 4));
    point(127000, 127000);
    EXPECT_EQ(w_->command->step, 2);
    EXPECT_EQ(w_->view->rubberBand, 0);
    EXPECT_EQ(value(0), "0.0000:0.0000");
    // 127000 units read as 0.0100, so 12700000 units make one inch; the distance is 0.0100 times
    // the square root of 2, or 0.0141.
    EXPECT_EQ(value(1), "0.0100:0.0100");
    EXPECT_EQ(value(2), "0.0100");
    EXPECT_EQ(value(3), "0.0100");
    EXPECT_EQ(value(4), "0.0141");
    EXPECT_EQ(value(5), "45.00");
    EXPECT_EQ(shown(), 3) << "two marks and the line";

    // Further points move the second point; a vertical pair reads 90 degrees and |dy| exactly.
    point(0, 254000);
    EXPECT_EQ(value(4), "0.0200");
    EXPECT_EQ(value(5), "90.00");
    EXPECT_EQ(g_drawn[key("mark", {127000, 127000})] % 2, 0) << "the old second mark is erased";
    // Still three: the first mark stays, while the old second mark and line are drawn again to
    // erase them before the new pair appears.
    EXPECT_EQ(shown(), 3);

    // Each Back undoes one step: the first removes the second mark and the line, the next removes
    // the first mark, and the last ends the command.
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->step, 1);
    EXPECT_EQ(shown(), 1) << "only the first mark";
    EXPECT_EQ(value(1), "");
    EXPECT_EQ(w_->view->rubberBand, kMeasLineShape);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->step, 0);
    EXPECT_EQ(shown(), 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->commandId, 0) << "back at step 0 ends the command";
    EXPECT_FALSE(Meas_InfoBox(w_)->open);
}

TEST_F(MeasCmdTest, PointPointEndErasesWhatIsShown)
{
    Cmd_Start(w_, kCmdMeasurePoints);
    point(1000, 1000);
    point(-3000, 1000);
    // The second point lies 4000 to the left at the same height, so the angle is 180 and keeps its
    // direction from the first point.
    EXPECT_EQ(value(5), "180.00");
    EXPECT_EQ(shown(), 3);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    // Ending at step 2 has to draw both marks and the line once more, or they would stay on the
    // screen.
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(w_->command->commandId, 0);
    EXPECT_FALSE(Meas_InfoBox(w_)->open);
}

// The fixture's line (width 2000, its last segment at x = 10000) and its filled rectangle
// (x from 20000) are 9000 apart.
TEST_F(MeasCmdTest, ObjectObjectMeasuresTwoPickedObjects)
{
    // Starts with object snap off, so the test can tell the command's temporary switch from the
    // setting it must put back.
    w_->settings->objectSnap[0] = 0;
    ASSERT_EQ(Cmd_Start(w_, kCmdMeasureObjects), 1);
    EXPECT_EQ(Snap_IsObjectSnapOn(w_), 1) << "object snap is on while measuring";
    EXPECT_EQ(g_prompt, Msg_GetText(461, 5));
    point(5000, 0);
    ASSERT_EQ(w_->command->step, 1);
    EXPECT_EQ(g_prompt, Msg_GetText(461, 6));
    point(25000, 2000);
    ASSERT_EQ(w_->command->step, 2);
    MeasResult r = Meas_LastResult(w_);
    EXPECT_EQ(r.measured, 1);
    // From the line's end at 10000 plus its half width 1000 to the rectangle's edge at 20000:
    // 20000 - 11000 = 9000. The two result points are those edge positions.
    EXPECT_EQ(r.clearance, 9000);
    EXPECT_EQ(r.p1.x, 11000);
    EXPECT_EQ(r.p2.x, 20000);
    EXPECT_STREQ(Meas_InfoBox(w_)->title, Msg_GetText(461, 1));
    EXPECT_EQ(label(4), Msg_GetText(461, 12));
    EXPECT_NE(value(4), "");
    EXPECT_NE(value(0), "");
    EXPECT_EQ(w_->view->rubberBand, kMeasFixedShape);
    EXPECT_EQ(SelList_Count(w_->view->selections[0]), 2);

    // The same object again: nothing measured, the step stays.
    point(5000, 0);
    EXPECT_EQ(value(4), "");
    EXPECT_EQ(w_->command->step, 2);
    EXPECT_EQ(w_->view->rubberBand, 0);
    // Only the first object stays selected, which lets the next pick be measured against it.
    EXPECT_EQ(SelList_Count(w_->view->selections[0]), 1) << "the earlier second item is dropped";

    // Nothing at the point: back to the second pick.
    point(-500000, -500000);
    // An empty pick also clears the last result, so an old clearance cannot be taken for a current
    // one.
    EXPECT_EQ(w_->command->step, 1);
    EXPECT_EQ(Meas_LastResult(w_).measured, 0);

    // Measures from the first object again.
    point(40000, 3000); // on the fixture's circle
    // The circle's centre at 40000, less radius 3000 and half pen 250, leaves its edge at 36750;
    // the line's edge is at 11000, which gives 25750.
    EXPECT_EQ(Meas_LastResult(w_).clearance, 40000 - 3000 - 250 - 10000 - 1000);

    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->commandId, 0);
    EXPECT_TRUE(SelList_IsEmpty(w_->view->selections[0]));
    EXPECT_FALSE(Meas_InfoBox(w_)->open);
    EXPECT_EQ(w_->settings->objectSnap[0], 0) << "object snap is restored";
}

// A line whose round end reaches the rectangle's edge touches it: clearance 0, the point lines
// empty and no line shown.
TEST_F(MeasCmdTest, ObjectObjectTouchingShowsZeroWithoutPoints)
{
    SList* v = Node_NewList();
    Vtx_Append(v, 15000, 2000, 0);
    // The path stops at 19000 and the half width of 1000 carries the round end to 20000, exactly
    // the rectangle's edge.
    Vtx_Append(v, 19000, 2000, 0);
    DrawAttr pen = *Item_DefaultDrawAttr();
    pen.layer = d_.top;
    pen.width = 2000;
    ASSERT_NE(Item_CreateLine(w_, Dsn_Items(w_), v, &pen, nullptr, 1), nullptr);
    Cmd_Start(w_, kCmdMeasureObjects);
    // Picks at x = 16000, on the new line and well past the fixture line's end at 10000.
    point(16000, 2000);
    point(25000, 2000);
    MeasResult r = Meas_LastResult(w_);
    // A clearance of 0 still counts as measured; only the point lines stay empty, while the
    // clearance line has text.
    EXPECT_EQ(r.measured, 1);
    EXPECT_EQ(r.clearance, 0);
    EXPECT_EQ(value(0), "");
    EXPECT_EQ(value(3), "");
    EXPECT_NE(value(4), "");
    EXPECT_EQ(w_->view->rubberBand, 0);
    // Unlike Point-Point, a single Back from step 2 goes straight to step 0 and empties the
    // selection; the second one ends the command.
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->step, 0);
    EXPECT_TRUE(SelList_IsEmpty(w_->view->selections[0]));
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->commandId, 0);
}

} // namespace
