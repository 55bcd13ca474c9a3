// Trim through the command road on the fixture design: a cutting line, circle and arcs drawn,
// then picks that remove a stretch of a line. Each trim is one undo step whose undo gives back the
// design and whose redo the trim again; what it changes is held as a golden dump difference in
// tests/data/edit/trim_<name>.diff. The events and operations the road journals replay on a fresh
// design to the same design. Cut points against circles and arcs are the analytic crossings
// rounded once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "edit/select/edit_select.h"
#include "edit/trim/trim.h"
#include "edit_golden.h"
#include "edit_road_fixture.h"
#include "journal/undo_journal.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/test_paths.h"
#include "support/undo_round_trip.h"

namespace {

struct Journalled {
    bool op;
    int32_t id; // the command of an event, the operation's number
    int32_t x, y, event;
    int32_t a1;
};
// The lines the road journals while a test runs.
std::vector<Journalled>* gJournal = nullptr;

void trimRecordEvent(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (gJournal)
        gJournal->push_back({false, w->command->commandId, x, y, event, 0});
}

void trimRecordOp(Workspace*, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char*)
{
    if (gJournal)
        gJournal->push_back({true, op, 0, 0, 0, a1});
}

struct P {
    int32_t x, y;
};

struct TrimCase {
    const char* name;
    int32_t command;
    std::vector<P> cutter; // the cutter's points (a cutting line ends with Back)
    std::vector<P> picks;
    const char* expected; // a vertex list the trimmed design holds
};

class TrimTest : public EditRoadTest {
protected:
    void SetUp() override
    {
        EditRoadTest::SetUp();
        journal_.recordEvent = trimRecordEvent;
        journal_.recordOp = trimRecordOp;
        Cmd_MacSetJournal(&journal_);
        gJournal = &recorded_;
    }
    void TearDown() override
    {
        gJournal = nullptr;
        Cmd_MacSetJournal(nullptr);
        EditRoadTest::TearDown();
    }
    void registerCommands() override { Trim_RegisterCommands(); }
    void prepare() override { Snap_SetPixelRange(w_, 4); } // 1000 units at the view's scale
    void point(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    void back() { Cmd_SendEvent(w_, 0, 0, kCmdEventBack); }
    void end() { Cmd_SendEvent(w_, 0, 0, kCmdEventEnd); }
    void drawCutter(const TrimCase& c)
    {
        Cmd_Start(w_, c.command);
        for (P p : c.cutter)
            point(p.x, p.y);
        if (c.command == kTrimCmdLine)
            back();
    }
    void run(const TrimCase& c)
    {
        drawCutter(c);
        for (P p : c.picks)
            point(p.x, p.y);
        end();
    }
    std::string dump() { return Golden_Dump(w_); }
    std::string golden(const std::string& name, const std::string& actual)
    {
        if (std::getenv("TRAZEL_UPDATE_GOLDENS"))
            std::ofstream(Test_DataPath("/edit/trim_" + name + ".diff"), std::ios::binary) << actual;
        return Golden_Read("trim_" + name);
    }

    MacJournal journal_{};
    std::vector<Journalled> recorded_;
};

class TrimCaseTest : public TrimTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimCaseTest, TrimChangesWhatItsGoldenSaysUndoesAndRedoes)
{
    const TrimCase& c = GetParam();
    const std::string before = dump();
    std::string after;
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        run(c);
        after = dump();
    });
    EXPECT_NE(after.find(c.expected), std::string::npos) << after;
    const std::string diff = Dump_Diff(before, after);
    EXPECT_EQ(diff, golden(c.name, diff)) << diff;
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    EXPECT_TRUE(w_->view->cursorMode & kEditModeCross) << "crossing selection stays on after a trim";
    EXPECT_TRUE(UiResponder_Boxes().empty());
}

TEST_P(TrimCaseTest, TrimReplaysFromItsJournalledLinesOnAFreshDesign)
{
    run(GetParam());
    const std::string trimmed = dump();
    const std::vector<Journalled> lines = recorded_;
    gJournal = nullptr;
    rebuild();
    w_->interactive = 0;
    for (const Journalled& j : lines) {
        if (j.op)
            Cmd_DispatchOp(w_, j.id, j.a1, 0, 0, 0, 0, nullptr);
        else if (j.event == kCmdEventStart)
            Cmd_Start(w_, j.id);
        else
            Cmd_SendEvent(w_, j.x, j.y, j.event);
    }
    EXPECT_EQ(dump(), trimmed) << Dump_Diff(trimmed, dump());
}

// The fixture's line runs (0,0) (10000,0) (10000,5000); the net WIRES holds (0,-40000) (5000,-40000)
// and (5000,-40000) (5000,-45000).
// clang-format off
const TrimCase kTrimCases[] = {
    {"line_start_part",     kTrimCmdLine,   {{4000, -2000}, {4000, 2000}},                              {{2000, 0}},
     "n=3 [(4000,0)(10000,0)(10000,5000)]"},
    {"line_between_cuts",   kTrimCmdLine,   {{3000, -2000}, {3000, 2000}, {6000, 2000}, {6000, -2000}}, {{4500, 0}},
     "n=2 [(0,0)(3000,0)]"},
    {"line_end_of_middle",  kTrimCmdLine,   {{7000, -2000}, {7000, 2000}},                              {{8500, 0}},
     "n=2 [(10000,0)(10000,5000)]"},
    {"circle_two_cuts",     kTrimCmdCircle, {{5000, 1000}, {5000, 4000}},                               {{5000, 0}},
     "n=2 [(0,0)(2172,0)]"},
    {"arc_centre_angle",    kTrimCmdArc,    {{12000, 0}, {12000, 4500}, {7000, 0}},                     {{10000, 2000}},
     "n=2 [(10000,4031)(10000,5000)]"},
    {"arc_three_points",    kTrimCmdArc3,   {{3000, -2000}, {7000, -2000}, {5000, 2000}},               {{5000, 0}},
     "n=2 [(0,0)(2551,0)]"},
    {"arc_two_points",      kTrimCmdArc2,   {{3000, -3000}, {7000, 3000}},                              {{2000, 0}},
     "n=3 [(3734,0)(10000,0)(10000,5000)]"},
    {"net_line",            kTrimCmdLine,   {{2500, -42000}, {2500, -38000}},                           {{1000, -40000}},
     "owner=net3:WIRES n=2 [(2500,-40000)(5000,-40000)]"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Trim, TrimCaseTest, testing::ValuesIn(kTrimCases),
                         [](const testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

// The ends a circle or an arc leaves are the analytic crossings rounded once: no chord moved them.
TEST_F(TrimTest, CutPointsOnCirclesAndArcsAreTheAnalyticCrossingsRoundedOnce)
{
    const int32_t left = int32_t(std::lround(5000.0 - std::sqrt(3000.0 * 3000.0 - 1000.0 * 1000.0)));
    const int32_t right = int32_t(std::lround(5000.0 + std::sqrt(3000.0 * 3000.0 - 1000.0 * 1000.0)));
    run(kTrimCases[3]);
    const std::string circle = dump();
    EXPECT_NE(circle.find("[(0,0)(" + std::to_string(left) + ",0)]"), std::string::npos) << circle;
    EXPECT_NE(circle.find("[(" + std::to_string(right) + ",0)(10000,0)(10000,5000)]"), std::string::npos) << circle;
    Undo_UndoStep(w_);
    const int32_t y = int32_t(std::lround(std::sqrt(4500.0 * 4500.0 - 2000.0 * 2000.0)));
    run(kTrimCases[4]);
    EXPECT_NE(dump().find("[(10000," + std::to_string(y) + ")(10000,5000)]"), std::string::npos) << dump();
}

// A pick that the cutter does not cross trims nothing; three in a row show the warning once and
// the count starts again.
TEST_F(TrimTest, ThreeMissesInARowWarnOnceAndCountAgain)
{
    const std::string before = dump();
    drawCutter(kTrimCases[0]);
    for (int i = 0; i < 5; ++i)
        point(10000, 3000);
    end();
    EXPECT_EQ(dump(), before);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(622, 15)), std::string::npos) << boxes[0];
}

// A pick on the cutter itself is refused with its warning and changes nothing.
TEST_F(TrimTest, PickOnTheCutterIsRefused)
{
    const std::string before = dump();
    drawCutter(kTrimCases[0]);
    point(4000, 0);
    end();
    EXPECT_EQ(dump(), before);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(622, 16)), std::string::npos) << boxes[0];
}

// A window over both of the net's lines trims each where the window meets it, one undo step each.
TEST_F(TrimTest, WindowTrimsEveryLineItCrosses)
{
    const std::string before = dump();
    drawCutter({"", kTrimCmdLine, {{4000, -38000}, {4000, -44800}, {6000, -44800}}, {}, ""});
    Cmd_Start(w_, kEditCmdGroup);
    ASSERT_EQ(w_->command->step, kTrimStateWindow1);
    point(4500, -39000);
    point(5500, -44500);
    end();
    const std::string after = dump();
    EXPECT_NE(after.find("n=2 [(0,-40000)(4000,-40000)]"), std::string::npos) << after;
    EXPECT_NE(after.find("n=2 [(5000,-44800)(5000,-45000)]"), std::string::npos) << after;
    Undo_UndoStep(w_);
    Undo_UndoStep(w_);
    EXPECT_EQ(dump(), before);
}

// The cutting line's own undo takes back its last vertex; the design's journal is not touched.
TEST_F(TrimTest, UndoWhileDrawingTheCuttingLineTakesBackItsLastVertex)
{
    const UndoJournalInfo journal = Undo_JournalInfo(w_, w_->editorMode);
    Cmd_Start(w_, kTrimCmdLine);
    point(4000, -2000);
    point(4000, 2000);
    point(9000, 2000);
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo);
    back();
    point(2000, 0);
    end();
    EXPECT_NE(dump().find("n=3 [(4000,0)(10000,0)(10000,5000)]"), std::string::npos) << dump();
    EXPECT_EQ(Undo_JournalInfo(w_, w_->editorMode).undoEntries > journal.undoEntries, true);
}

} // namespace
