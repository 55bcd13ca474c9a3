// The object-snap operations and the Snap Style dialog; the two select-all operations, which pick
// through the current command with group selection on.
#include <string>
#include <vector>

#include "shell/app_find.h"
#include "shell/app_snap_select.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "edit/command/edit_cmd.h"
#include "app_test_support.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "walk/ext_design.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

std::vector<int32_t> g_ops;
int g_recording = 1;
std::vector<std::string> g_events; // "x,y group recording"
void recordOp(Workspace*, int32_t op, int32_t, int32_t, int32_t, int32_t, int32_t, const char*) { g_ops.push_back(op); }

class SnapDialogTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        App_RegisterFindAndEntry();
        Snap_RegisterServices();
        g_ops.clear();
        MacJournal journal{};
        journal.recordOp = recordOp;
        Cmd_MacSetJournal(&journal);
        w_->settings->snapDistance[0] = 10;
        w_->settings->objectSnap[0] = 0;
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        ShellWindowTest::TearDown();
    }
    void answer(const char* size, int check, int button)
    {
        int a = UiResponder_AnswerDialog("SNAP_DLG");
        UiResponder_SetText(a, kSnapSize, size);
        UiResponder_SetCheck(a, kSnapObject, check);
        UiResponder_Press(a, button);
    }
};

// "setsnapdist@" takes 2 to 100 pixels, "setsnapdistdb@" a positive length; each says which
// range the macro picks with.
TEST_F(SnapDialogTest, SnapRangeOperationsTable)
{
    const struct {
        int32_t op;
        int32_t value;
        int32_t pixels;
        int32_t db;
        int usesDb;
    } rows[] = {
        {kOpSetSnapPixels, 1,    10,  0,    0},
        {kOpSetSnapPixels, 101,  10,  0,    0},
        {kOpSetSnapPixels, 2,    2,   0,    0},
        {kOpSetSnapDb,     0,    2,   0,    0},
        {kOpSetSnapDb,     -5,   2,   0,    0},
        {kOpSetSnapDb,     5000, 2,   5000, 1},
        {kOpSetSnapPixels, 100,  100, 5000, 0},
    };
    w_->settings->snapLength[0] = 0;
    for (const auto& row : rows) {
        Cmd_RunOp(w_, row.op, row.value, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(Snap_PixelRange(w_), row.pixels) << row.op << " " << row.value;
        EXPECT_EQ(Snap_DbRange(w_), row.db) << row.op << " " << row.value;
        EXPECT_EQ(Snap_UsesDbRange(w_), row.usesDb) << row.op << " " << row.value;
    }
}

// The database range applies only while a macro plays; with object snap off the range is one
// pixel even then; switching snap from a command is left to the macro during playback.
TEST_F(SnapDialogTest, RangeInWorldUnitsFollowsPlaybackAndTheSwitch)
{
    w_->view->worldSize[0] = WsXY{800000, 600000};
    w_->view->screenSize[0] = WsXY{800, 600};
    Cmd_RunOp(w_, kOpSetSnapDb, 7777, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(Snap_RangeWorld(w_), 10000) << "at the keyboard: 10 pixels of 1,000 units";
    w_->interactive = 0;
    EXPECT_EQ(Snap_RangeWorld(w_), 7777);
    EXPECT_EQ(Snap_RangeWorldIfOn(w_), 1000) << "snap off: one pixel";
    Snap_Enable(w_, 1);
    EXPECT_EQ(Snap_IsObjectSnapOn(w_), 0) << "no change while a macro plays";
    w_->interactive = 1;
    Snap_Enable(w_, 1);
    EXPECT_EQ(Snap_IsObjectSnapOn(w_), 1);
    EXPECT_EQ(Snap_RangeWorldIfOn(w_), 10000);
    w_->interactive = 0;
    EXPECT_EQ(Snap_RangeWorldIfOn(w_), 7777);
    w_->interactive = 1;
    EXPECT_EQ(g_ops, (std::vector<int32_t>{kOpSetSnapDb, kOpSetObjectSnap}));
}

// The dialog shows the switch and the size; OK runs an operation for each change, so a macro
// records it; Cancel changes nothing; a size out of range is ignored.
TEST_F(SnapDialogTest, DialogRunsOperationsForWhatChanged)
{
    answer("20", 1, kSnapOk);
    Cmd_Start(w_, kCmdSnapStyle);
    EXPECT_EQ(Snap_PixelRange(w_), 20);
    EXPECT_EQ(Snap_IsObjectSnapOn(w_), 1);
    EXPECT_EQ(g_ops, (std::vector<int32_t>{kOpSetSnapPixels, kOpSetObjectSnap}));
    g_ops.clear();
    answer("20", 1, kSnapOk);
    Cmd_Start(w_, kCmdSnapStyle);
    EXPECT_TRUE(g_ops.empty()) << "nothing changed, nothing run";
    answer("30", 0, kSnapCancel);
    Cmd_Start(w_, kCmdSnapStyle);
    EXPECT_EQ(Snap_PixelRange(w_), 20);
    EXPECT_EQ(Snap_IsObjectSnapOn(w_), 1);
    answer("500", 1, kSnapOk);
    Cmd_Start(w_, kCmdSnapStyle);
    EXPECT_EQ(Snap_PixelRange(w_), 20) << "out of range: ignored";
    EXPECT_EQ(w_->command->commandId, 0) << "the command is done";
}

// A selection command standing for the editing commands: notes each point with the group bit and
// whether the journal records.
void selectCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (event == kCmdEventStart)
        w->command->done = 0;
    if (event == kCmdEventEnd)
        w->command->done = 1;
    if (event == kCmdEventPoint)
        g_events.push_back(std::to_string(x) + "," + std::to_string(y) + ((w->view->cursorMode & 0x80) ? " group" : " single") +
                           (g_recording ? " recorded" : ""));
}
constexpr int32_t kCmdSelecting = 302;

class SelectAllTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        App_RegisterFindAndEntry();
        Fixture_Build(&d_);
        w_ = d_.w;
        ASSERT_EQ(Cmd_RegisterInteractive(kCmdSelecting, selectCommand), 1);
        g_events.clear();
        g_recording = 1;
        MacJournal journal{};
        journal.push = [](int flag) { g_recording = flag; };
        journal.pop = [] { g_recording = 1; };
        Cmd_MacSetJournal(&journal);
        w_->view->cursorMode = 1;
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        Cmd_RegisterInteractive(kCmdSelecting, nullptr);
        App_FreeShellState(w_);
        Fixture_Destroy(&d_);
        SelList_ReleasePool();
        AppTest::TearDown();
    }
    FixtureDesign d_;
    Workspace* w_ = nullptr;
};

// Select all picks the whole coordinate range in group mode in every editor, unrecorded even
// while a macro plays, and leaves the selection mode as it found it.
TEST_F(SelectAllTest, WholeRangeInGroupModeRestoringTheMode)
{
    for (int32_t editor : {kEditorCam, kEditorPart, kEditorNc, kEditorPanel, kEditorSymbol}) {
        for (uint8_t mode : {uint8_t(1), uint8_t(0x80)}) {
            w_->editorMode = editor;
            w_->view->cursorMode = mode;
            w_->interactive = 0; // a macro plays
            Cmd_Start(w_, kCmdSelecting);
            w_->command->step = 3;
            g_events.clear();
            EXPECT_EQ(Cmd_RunOp(w_, kOpSelectAllByWindow, 0, 0, 0, 0, 0, nullptr), 1);
            EXPECT_EQ(g_events, (std::vector<std::string>{"-715000000,-715000000 group", "715000000,715000000 group"}))
                << "editor " << editor;
            EXPECT_EQ(w_->view->cursorMode, mode) << "editor " << editor;
            EXPECT_EQ(w_->interactive, 0) << "the playing flag is back";
            EXPECT_EQ(g_recording, 1);
            EXPECT_EQ(w_->command->step, 0);
            Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        }
    }
    w_->editorMode = kEditorCam;
}

// Inside the generic edit command the operation goes to the command's own Select All over the
// whole range: the command's window picks every object, with none of the group pick's events.
TEST_F(SelectAllTest, InsideTheGenericEditCommandItsOwnWindowSelects)
{
    Edit_RegisterGenericCommand();
    w_->interactive = 1;
    Cmd_Start(w_, kCmdSelecting);
    ASSERT_EQ(Edit_GenericCommandRuns(w_), 1);
    EXPECT_EQ(Cmd_RunOp(w_, kOpSelectAllByWindow, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(SelList_IsEmpty(Sel_CurrentList(w_)));
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

// Select extents empties the selection, then picks the design's extents (recorded); during
// playback it only empties the selection, as the recorded points replay the pick.
TEST_F(SelectAllTest, ExtentsPickOutsidePlaybackOnlyClearsDuringIt)
{
    Cmd_Start(w_, kCmdSelecting);
    Box b{};
    ASSERT_EQ(Ext_OfDesign(w_, &b), 1);
    Sel_AddCurrentUnique(w_, SelList_NewItem(kSelNet, d_.gnd, nullptr, nullptr, nullptr));
    ASSERT_TRUE(d_.gnd->flags & 0x80);
    Cmd_RunOp(w_, kOpSelectExtentsByWindow, 0, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    EXPECT_FALSE(d_.gnd->flags & 0x80);
    EXPECT_EQ(g_events, (std::vector<std::string>{std::to_string(b.xmin) + "," + std::to_string(b.ymin) + " group recorded",
                                                  std::to_string(b.xmax) + "," + std::to_string(b.ymax) + " group recorded"}));
    EXPECT_EQ(w_->view->cursorMode, 1);
    g_events.clear();
    w_->interactive = 0;
    Cmd_RunOp(w_, kOpSelectExtentsByWindow, 0, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(g_events.empty());
    w_->interactive = 1;
}

} // namespace
