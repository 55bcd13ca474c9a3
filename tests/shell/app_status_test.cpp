// The status bar, the status line, the indicator clicks and the grid switches.
#include <cstdio>
#include <string>
#include <vector>

#include "shell/app_services.h"
#include "shell/app_shell_ui.h"
#include "shell/app_status.h"
#include "model/units.h"
#include "core/mem_alloc.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "app_test_support.h"
#include "picking/cur_cursor.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "support/test_paths.h"

namespace {

// Drives the status bar through window messages, direct calls and dispatched operations, then
// checks the settings, control texts, rectangles and pixels that result. The fixture opens the bar
// on freshly reset command tables. Command events, journal records and grid redraws all append to
// the one list returned here, so a test can compare their order across callbacks. That list is
// static and outlives a test, so SetUp empties it, and a test empties it again when its own
// preparation has logged something.
std::vector<std::string>& log()
{
    static std::vector<std::string> lines;
    return lines;
}

// Clears done on the start event and sets it only on the end event. Other events are just logged,
// so a suspend and resume in between does not finish the command.
void lineCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    log().push_back("event " + std::to_string(event));
    if (event == kCmdEventStart)
        w->command->done = 0;
    if (event == kCmdEventEnd)
        w->command->done = 1;
}

// Reads commandId at the moment of recording, so each line also tells which command was active
// then; 0 means none.
void recordOp(Workspace* w, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char*)
{
    log().push_back("op " + std::to_string(op) + " " + std::to_string(a1) + " during " +
                    std::to_string(w->command->commandId));
}

class StatusBarTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Cmd_ResetRoad();
        Cmd_ResetHandlers();
        // Registered after the resets, so the grid operations go into the emptied tables.
        Grid_RegisterOperations();
        log().clear();
        // A toggle, not an open: it relies on the bar being closed at this point, and a second
        // call would close it again.
        Sb_Toggle(w_, 0);
        bar_ = Sb_Window(w_);
        ASSERT_NE(bar_, nullptr);
    }
    void TearDown() override
    {
        // The journal is a local variable of the test that sets it, so the pointer must be dropped
        // before the next test. Doing it here also covers a test that stops at a failed assertion.
        Cmd_MacSetJournal(nullptr);
        Cmd_ResetHandlers();
        Cmd_ResetRoad();
        ShellWindowTest::TearDown();
    }
    void click(int id) { Ui_SendMessage(bar_, kWmCommand, static_cast<UiWParam>(id), 0); }
    UiWindow* bar_ = nullptr;
};

TEST_F(StatusBarTest, GridSnapClickDuringACommandIsJournaledBetweenSuspendAndResume)
{
    Cmd_RegisterInteractive(211, lineCommand);
    MacJournal journal {};
    journal.recordOp = recordOp;
    Cmd_MacSetJournal(&journal);
    Cmd_Start(w_, 211);
    int before = w_->settings->gridSnap[w_->editorMode];
    // Drops the start event, leaving only what the click causes.
    log().clear();
    click(kSbGridSnap);
    // The operation is recorded between the two events with command 0, so 211 is set aside while
    // it runs. If snap was 0, the recorded argument is 1 and the setting ends as 1.
    EXPECT_EQ(log(), (std::vector<std::string> {"event 5", "op 10006 " + std::to_string(1 - before) + " during 0",
                                                "event 6"}));
    EXPECT_EQ(w_->settings->gridSnap[w_->editorMode], 1 - before);
    EXPECT_EQ(w_->command->commandId, 211) << "the line command goes on";
}

// The unit's name follows the cursor's read-out: a unit changed by a statement, an import or an
// opened design (none of which refreshes the bars) is named beside the next coordinates shown.
TEST_F(StatusBarTest, UnitNameFollowsTheReadOutAfterTheUnitChanged)
{
    // Reads the control's own text rather than the setting, so a label that lags behind the
    // setting shows up.
    auto shownUnit = [&] {
        char text[64] = "";
        Ui_GetWindowText(Ui_GetDlgItem(bar_, kSbUnitText), text, sizeof text);
        return std::string(text);
    };
    w_->settings->unit = 0;
    Sb_ShowUnits(w_);
    const std::string english = shownUnit();
    w_->settings->unit = 1;
    EXPECT_EQ(shownUnit(), english) << "nothing has shown the unit yet";
    Sb_ShowPosition(w_, "12.0000 : 3.0000");
    char coordinates[64] = "";
    Ui_GetWindowText(Ui_GetDlgItem(bar_, 1107), coordinates, sizeof coordinates);
    EXPECT_STREQ(coordinates, "12.0000 : 3.0000") << "the read-out itself";
    EXPECT_EQ(shownUnit(), Units_Name(1));
    EXPECT_NE(shownUnit(), english);
    w_->settings->unit = 0;
    Sb_ShowPosition(w_, "0.5000 : 0.1000");
    EXPECT_EQ(shownUnit(), english);
}

TEST_F(StatusBarTest, StatusLineShowsPromptMemoryOrMacroLineByStep)
{
    // 100 characters go in and the first 79 come back; the call still returns 1.
    std::string longPrompt(100, 'p');
    EXPECT_EQ(Sb_SetPrompt(w_, longPrompt.c_str()), 1);
    auto prompt = Sb_StatusLineText(w_);
    EXPECT_EQ(prompt, std::string(79, 'p'));
    std::snprintf(w_->settings->macroLine, sizeof w_->settings->macroLine, "setgridsnap@ 1");
    w_->settings->statusDisplayStep = 2;
    Sb_SetPrompt(w_, nullptr);
    EXPECT_EQ(Sb_StatusLineText(w_), "setgridsnap@ 1");
    // This would fail if the earlier result were a view of a buffer that the macro line has since
    // overwritten.
    EXPECT_EQ(std::string(prompt), std::string(79, 'p')) << "a text read earlier keeps its value";
    w_->settings->statusDisplayStep = 1;
    // At step 1 the memory totals are shown and the text passed in is not.
    Sb_SetPrompt(w_, "ignored");
    char memory[96];
    std::snprintf(memory, sizeof memory, "Mem: %ld Fonts: %ld Temp Aps: 0", static_cast<long>(Mem_DataTotal()),
                  static_cast<long>(Mem_FontTotal()));
    EXPECT_EQ(Sb_StatusLineText(w_), memory);
    w_->drawAsYouGo = 0;
    EXPECT_EQ(Sb_SetPrompt(w_, "x"), 0);
}

TEST_F(StatusBarTest, WideningMovesIndicatorsAndNarrowingNeverGivesANegativeLine)
{
    UiRect before {};
    Ui_GetCtlRect(bar_, kSbHighlight, &before);
    Ui_MoveWindow(main_, 0, 0, 1000, 600, false);
    Sb_Layout(w_, bar_);
    UiRect after {};
    Ui_GetCtlRect(bar_, kSbHighlight, &after);
    EXPECT_EQ(after.left - before.left, 200);
    // Too narrow for the indicators, so the status line's width must stop at 0 instead of its
    // right edge passing its left.
    Ui_MoveWindow(main_, 0, 0, 150, 600, false);
    Sb_Layout(w_, bar_);
    UiRect line {};
    Ui_GetCtlRect(bar_, kSbStatusLine, &line);
    EXPECT_EQ(line.right - line.left, 0);
}

TEST_F(StatusBarTest, GridSpacingRefusesAZeroStep)
{
    w_->settings->unit = 0;
    int editor = w_->editorMode;
    // A copy, not a reference, so the comparison after the refused call is with the old value.
    WsGridPreset kept = w_->settings->gridPresets[editor][1];
    EXPECT_EQ(Grid_SetSpacing(w_, 1, 0, 50), 0);
    EXPECT_EQ(w_->settings->gridPresets[editor][1].xEnglish, kept.xEnglish);
    // An accepted spacing is stored in preset 1 and also makes that preset the current one.
    EXPECT_EQ(Grid_SetSpacing(w_, 1, 2540, 5080), 1);
    EXPECT_EQ(w_->settings->gridPreset[editor], 1);
    EXPECT_EQ(w_->settings->gridPresets[editor][1].yEnglish, 5080);
}

// "change_gridorg@" moves the current editor's grid origin, with the shown grid taken off the
// screen before and drawn again after; the other editors keep theirs.
TEST_F(StatusBarTest, GridOriginOperationRedrawsAShownGridAroundTheNewOrigin)
{
    // The service table is shared beyond this test, so the replaced entry is put back at the end.
    SvcTable::Saved saved = App_ShellServices().save();
    App_ShellServices().drawGrid = [](Workspace*, int code) { log().push_back("grid " + std::to_string(code)); };
    w_->settings->gridVisible[w_->editorMode] = 1;
    EXPECT_EQ(Cmd_DispatchOp(w_, 10082, 25400, -12700, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(log(), (std::vector<std::string> {"grid 6", "grid 10"}));
    CursorState* cursor = Cur_State(w_);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->gridOrigin[w_->editorMode].x, 25400);
    EXPECT_EQ(cursor->gridOrigin[w_->editorMode].y, -12700);
    // The remainder wraps the last editor round to the first, keeping the index within 0 to 7.
    EXPECT_EQ(cursor->gridOrigin[(w_->editorMode + 1) % 8].x, 0);
    // 30000 lies 4600 past the origin, about 1.8 steps of 2540. The nearest line is two steps on:
    // 25400 + 5080 = 30480.
    EXPECT_EQ(Snap_GridCoordinate(30000, 2540, cursor->gridOrigin[w_->editorMode].x), 30480)
        << "grid lines run through the new origin";
    App_ShellServices().restore(saved);
}

// While the Grid Origin command shows its marker, the operation takes it off at the old origin and
// draws it at the new one: drawn once more there, it leaves the screen as it was.
TEST_F(StatusBarTest, GridOriginOperationMovesTheShownMarker)
{
    SvcTable::Saved saved = App_ShellServices().save();
    // Grid drawing does nothing here, so it cannot add to the pixels compared below.
    App_ShellServices().drawGrid = [](Workspace*, int) {};
    const int editor = w_->editorMode;
    // 100000 world units span 100 pixels, so a pixel is 1000 units and world 0,0 lies at pixel
    // 50,50. The new origin is 20 pixels across and 10 pixels up or down from there, still inside
    // the bitmap.
    w_->view->worldSize[editor] = WsXY{100000, 100000};
    w_->view->screenSize[editor] = WsXY{100, 100};
    w_->view->centre[editor] = WsXY{0, 0};
    w_->view->screenCentre[editor] = WsXY{50, 50};
    GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
    GdiBitmap* bitmap = Gdi_CreateBitmap(100, 100, 32);
    GdiBitmap* old = Gdi_SelectBitmap(dc, bitmap);
    Cur_SetTargetDC(w_, dc);
    auto pixels = [&] {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x)
                out.push_back(Gdi_GetPixel(dc, x, y));
        return out;
    };
    const std::vector<uint32_t> blank = pixels();
    CursorState* cursor = Cur_State(w_);
    cursor->gridOriginShown = 1;
    Cur_DrawOriginCrosshair(w_);
    // Without a visible marker the final comparison with the blank picture would pass for nothing.
    ASSERT_NE(pixels(), blank) << "a drawable marker";
    EXPECT_EQ(Cmd_DispatchOp(w_, 10082, 20000, -10000, 0, 0, 0, nullptr), 1);
    EXPECT_NE(pixels(), blank);
    // Drawing a second time at the same place removes the marker. Pixels left at the old origin,
    // or none drawn at the new one, would make the result differ from blank.
    Cur_DrawOriginCrosshair(w_);
    EXPECT_EQ(pixels(), blank);
    cursor->gridOriginShown = 0;
    Cur_SetTargetDC(w_, nullptr);
    // The bitmap must be out of the device context before it is deleted, so the old one is
    // selected back first.
    Gdi_SelectBitmap(dc, old);
    Gdi_DeleteBitmap(bitmap);
    Gdi_DeleteDC(dc);
    App_ShellServices().restore(saved);
}

TEST_F(StatusBarTest, StatusCancelAnswersOnceAfterCancel)
{
    Sb_OpenStatusCancel(w_, "Optimising");
    EXPECT_FALSE(Ui_IsWindowEnabled(main_));
    EXPECT_EQ(Sb_PollStatusCancel(w_), 0);
    int answer = UiResponder_AnswerDialog("StatusCancelDlg");
    UiResponder_Press(answer, kIdCancel);
    // The poll that reports the cancel also enables the main window again and uses up the answer,
    // so the next poll gives 0.
    EXPECT_EQ(Sb_PollStatusCancel(w_), 1);
    EXPECT_TRUE(Ui_IsWindowEnabled(main_));
    EXPECT_EQ(Sb_PollStatusCancel(w_), 0);
}

TEST_F(StatusBarTest, ToggleClosesAndReopens)
{
    // SetUp has already opened the bar, so this first toggle closes it.
    Sb_Toggle(w_, 0);
    EXPECT_EQ(Sb_IsShown(w_), 0);
    EXPECT_EQ(Sb_Height(w_), 0);
    Sb_Toggle(w_, 0);
    EXPECT_EQ(Sb_IsShown(w_), 1);
    EXPECT_GT(Sb_Height(w_), 0);
}

} // namespace
