#include <algorithm>
#include <string>
#include <vector>

#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "app_test_support.h"
#include "model/workspace.h"
#include "platform/ui/ui_queue.h"

namespace {

std::vector<std::string> g_calls;

void call(const std::string& what) { g_calls.push_back(what); }

// The services record what the main window asks of the subsystems.
class MainWindowTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        g_calls.clear();
        AppShellServices& s = App_ShellServices();
        s.autosaveDesign = [](Workspace*) { return call("autosave"), 1; };
        s.routeInput = [](Workspace*, uint32_t message, UiWParam wParam) {
            call("route " + std::to_string(message) + " " + std::to_string(wParam));
        };
        s.requestMacroInterrupt = [](Workspace*) { call("interrupt"); };
        s.moveCursorByArrowKey = [](Workspace*, uint32_t key, int repeat) {
            call("arrow " + std::to_string(key) + " x" + std::to_string(repeat));
        };
        s.textEntryChar = [](Workspace*, int id, uint32_t c) { call("text " + std::to_string(id) + " " + char(c)); };
        s.showHelp = [](Workspace*) { call("help"); };
        s.destroyModeless = [](Workspace*, UiWindow* window) { return call("destroy modeless"), Ui_DestroyWindow(window); };
        s.setPrompt = [](Workspace*, const char*) { return 1; };
        s.cursorFollowMouse = [](Workspace*, int32_t x, int32_t y) {
            call("follow " + std::to_string(x) + " " + std::to_string(y));
        };
        ShellWindowTest::SetUp();
        g_calls.clear();
    }

    // Ticks of the autosave timer: the clock moves a second and the loop handles what is due.
    void tick(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i) {
            Clock_AdvanceMs(kAppAutosavePeriodMs);
            pump();
        }
    }
};

int saves() { return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), "autosave")); }

// Autosave after one minute while a command runs: the save waits, and happens in the first second
// after the command ended, not earlier and not twice.
TEST_F(MainWindowTest, AutosaveWaitsForTheRunningCommandThenSavesOnce)
{
    w_->settings->autosave = 1;
    w_->settings->autosaveMinutes = 1;
    w_->settings->modified[kEditorCam] = 1;
    w_->command->commandId = 211;
    tick(60);
    EXPECT_EQ(w_->settings->autosaveCounter, 60);
    tick(5);
    EXPECT_EQ(saves(), 0) << "no save while a command is current";
    w_->command->commandId = 0;
    tick();
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(w_->settings->autosaveCounter, 0);
    w_->settings->modified[kEditorCam] = 0;
    tick(3);
    EXPECT_EQ(saves(), 1);
}

// The Panel editor's changes are not autosaved: the tick asks, nothing is saved, and the count
// starts again.
TEST_F(MainWindowTest, AutosaveWithOnlyThePanelModifiedSavesNothingAndRestarts)
{
    w_->editorMode = kEditorPanel;
    w_->settings->autosave = 1;
    w_->settings->autosaveMinutes = 1;
    w_->settings->modified[kEditorPanel] = 1;
    tick(61);
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(w_->settings->autosaveCounter, 0);
}

// Switched off, the counter stays at 0 however long the program runs.
TEST_F(MainWindowTest, AutosaveOffHoldsTheCounterAtZero)
{
    w_->settings->autosaveCounter = 30;
    w_->settings->modified[kEditorCam] = 1;
    tick(3);
    EXPECT_EQ(w_->settings->autosaveCounter, 0);
    EXPECT_EQ(saves(), 0);
}

// While a macro runs, menu commands, key-ups and clicks are dropped and Esc asks the macro to stop.
TEST_F(MainWindowTest, InputWhileAMacroRunsIsDroppedAndEscInterrupts)
{
    w_->command->busy = 1;
    Ui_PostMessage(main_, kWmCommand, 505, 0);
    Ui_InputClick(main_, kVkLButton, 10, 10);
    Ui_InputKeyPress(main_, kVkEscape);
    pump();
    EXPECT_EQ(g_calls, std::vector<std::string> {"interrupt"});
}

// A click whose move has not arrived yet (a pointer warped on the desktop) picks at its own point:
// the cursor follows the button's point before the button is routed, not the last move's.
TEST_F(MainWindowTest, ClickWithoutAMoveThereFirstPicksAtTheClick)
{
    Ui_InputMouse(main_, kWmMouseMove, 5, 6, 0);
    pump();
    g_calls.clear();
    Ui_InputClick(main_, kVkLButton, 30, 40);
    pump();
    EXPECT_EQ(w_->mouse->x, 30);
    EXPECT_EQ(w_->mouse->y, 40);
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], "follow 30 40");
    EXPECT_EQ(g_calls[1].rfind("route " + std::to_string(kWmLButtonDown), 0), 0u) << g_calls[1];
}

// Holding an arrow key moves 1, 2, 3 steps per repeat; any other key starts again at 1.
TEST_F(MainWindowTest, ArrowRepeatGrowsWhileHeldAndRestartsAfterRelease)
{
    Ui_InputKey(main_, kVkRight, true, false, 0, 0);
    Ui_InputKey(main_, kVkRight, true, true, 0, 0);
    Ui_InputKey(main_, kVkRight, true, true, 0, 0);
    Ui_InputKey(main_, kVkRight, false, false, 0, 0);
    Ui_InputKey(main_, kVkLeft, true, false, 0, 0);
    pump();
    EXPECT_EQ(g_calls, (std::vector<std::string> {"arrow 39 x1", "arrow 39 x2", "arrow 39 x3", "route 257 39",
                                                  "arrow 37 x1"}));
}

// "U" typed while Add Text collects characters is text, not the Undo key.
TEST_F(MainWindowTest, KeysOfATextCommandCollectingTextAreText)
{
    w_->command->commandId = 205;
    w_->command->step = 1;
    Ui_InputKeyPress(main_, 'U');
    pump();
    EXPECT_EQ(g_calls, std::vector<std::string> {"text 205 u"});
}

// F1 inside a modal loop shows the help once per press, not once per auto-repeat.
TEST_F(MainWindowTest, F1InADialogShowsHelpOncePerPress)
{
    UiMsg down {main_, kWmKeyDown, kVkF1, 0, 0, 0};
    UiMsg up {main_, kWmKeyUp, kVkF1, 0, 0, 0};
    for (UiMsg* msg : {&down, &down, &down, &up, &down})
        Ui_CallMsgFilter(msg, kMsgfDialogBox);
    EXPECT_EQ(g_calls, (std::vector<std::string> {"help", "help"}));
}

// A modeless dialog's close request (command 20000) reaches the registry with its window.
TEST_F(MainWindowTest, CloseModelessCommandDestroysTheNamedWindow)
{
    App_RegisterNoticeClass();
    UiWindow* tool = Ui_CreateWindow(kAppNoticeClass, "", kWsOverlappedWindow, 0, 0, 50, 50, main_, 0, nullptr);
    ASSERT_NE(tool, nullptr);
    Ui_PostMessage(main_, kWmCommand, kAppCmdCloseModeless, reinterpret_cast<UiLParam>(tool));
    pump();
    EXPECT_EQ(g_calls, std::vector<std::string> {"destroy modeless"});
    EXPECT_FALSE(Ui_IsWindow(tool));
}

// The close box is refused while a macro runs; a modified design asks whether to save it, and
// "Cancel" keeps the window.
TEST_F(MainWindowTest, CloseIsRefusedWhileAMacroRunsAndWhenTheUserKeepsTheDesign)
{
    w_->command->busy = 1;
    Ui_InputClose(main_);
    pump();
    EXPECT_TRUE(Ui_IsWindow(main_));

    w_->command->busy = 0;
    w_->settings->modified[kEditorCam] = 1;
    ASSERT_GT(UiResponder_AnswerBox("*", kIdCancel), 0);
    Ui_InputClose(main_);
    pump();
    EXPECT_TRUE(Ui_IsWindow(main_));
    EXPECT_EQ(UiResponder_Pending(), 0) << "the question was asked";
}

} // namespace

namespace {

// A pending paint is the window's state: flushing drops the queued messages and comes back, it
// does not take the paint out again and again.
TEST_F(MainWindowTest, FlushingWithAPendingPaintDropsTheQueueAndReturns)
{
    Ui_InvalidateRect(main_, nullptr, true);
    Ui_PostMessage(main_, kWmCommand, kAppCmdCloseModeless, 0);
    App_FlushMessages();
    UiMsg msg {};
    bool commandLeft = false;
    while (Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove) && msg.message != kWmPaint)
        commandLeft |= msg.message == kWmCommand;
    EXPECT_FALSE(commandLeft);
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
