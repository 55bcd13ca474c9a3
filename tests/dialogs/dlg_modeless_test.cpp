// The modeless registry and its small dialogs, the help topics and the folder chooser.
#include <cstring>
#include <string>

#include "dialogs/dlg_folder.h"
#include "dlg_fixture.h"
#include "support/temp_dir.h"

namespace {

// Checks how modeless windows are registered, closed and waited on, along with the help topic
// lookup and the folder chooser. Dialogs that block are answered by entries queued on the
// responder beforehand, so each answer has to be set up before the call that opens its dialog.
// Posted closes and commands take effect only when a message loop runs, either pump() or the wait
// inside Ui_SuspendMacro.
constexpr UiDlgItem kItems[] = {{kIdOk, UiCtlKind::Button, "OK", 10, 10, 60, 22, 0, 0}};
const UiDlgTemplate kTool {"TOOL_DLG", "Tool", 100, 40, kIdOk, kItems, 1};

UiResult toolProc(UiWindow*, uint32_t, UiWParam, UiLParam) { return 0; }

using ModelessTest = DialogTest;

TEST_F(ModelessTest, RegisteringTwiceAndDestroyingOnceLeavesOneEntry)
{
    UiWindow* dialog = Ui_CreateModeless(&kTool, main_, toolProc);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(Ui_ModelessName(dialog), "TOOL_DLG");
    // Ui_CreateModeless has already registered the window, so this adds a second entry for the
    // same handle and the count goes from 1 to 2. Unregistering takes off one entry only, and the
    // one left is what lets Ui_DestroyModeless answer 1.
    ASSERT_EQ(Ui_RegisterTemporary(dialog, toolProc), 1);
    EXPECT_EQ(Ui_ModelessCount(dialog), 2);
    EXPECT_EQ(Ui_UnregisterModeless(dialog, nullptr), 1);
    EXPECT_EQ(Ui_ModelessCount(dialog), 1);
    EXPECT_EQ(Ui_DestroyModeless(&w_, dialog), 1);
    EXPECT_FALSE(Ui_IsWindow(dialog));
}

TEST_F(ModelessTest, DestroyingAnUnregisteredWindowLeavesItOnScreen)
{
    // Unlike Ui_CreateModeless, this call makes no registry entry, so Ui_DestroyModeless answers 0
    // and must not touch the window.
    UiWindow* dialog = Ui_CreateDialogFrom(&kTool, main_, toolProc, 0);
    Ui_ShowWindow(dialog, kSwShow);
    EXPECT_EQ(Ui_DestroyModeless(&w_, dialog), 0);
    EXPECT_TRUE(Ui_IsWindowVisible(dialog));
}

TEST_F(ModelessTest, DeferredCloseEmptiesTheSlotWhenTheLoopRunsAndReopenWorks)
{
    UiWindow* first = Ui_CreateModeless(&kTool, main_, toolProc);
    window_.layerBar = first;
    // The close travels as a posted command that the fixture's mainProc turns into
    // Ui_DestroyModeless. Until pump() runs, both the window and the layerBar slot stay as they
    // are.
    Ui_PostCloseModeless(&w_, first);
    EXPECT_TRUE(Ui_IsWindow(first)) << "nothing is destroyed inside the dialog's own procedure";
    pump();
    EXPECT_FALSE(Ui_IsWindow(first));
    EXPECT_EQ(window_.layerBar, nullptr);
    UiWindow* second = Ui_CreateModeless(&kTool, main_, toolProc);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Ui_ModelessTotal(), 1);
}

TEST_F(ModelessTest, InputBoxGivesAnEmptyTextOnOkAndStopsTheMacroOnEscape)
{
    static int interrupts;
    interrupts = 0; // a repeated run counts from 0 again
    Ui_DialogShell().requestMacroInterrupt = [](Workspace*) { ++interrupts; };
    char result[512] = "old";
    int answer = UiResponder_AnswerDialog("INPUT_DLG");
    UiResponder_Press(answer, kIdOk);
    // OK on an untouched field replaces "old" with an empty text. Cancel leaves an empty text too,
    // so only the return value tells the two apart.
    EXPECT_EQ(Ui_InputBox(&w_, "Name?", result), 1);
    EXPECT_STREQ(result, "");
    answer = UiResponder_AnswerDialog("INPUT");
    UiResponder_SetText(answer, kInputEdit, "typed");
    UiResponder_Press(answer, kIdCancel);
    EXPECT_EQ(Ui_InputBox(&w_, "Name?", result), 0);
    EXPECT_STREQ(result, "");
    // Checked after one OK and one Cancel, so exactly 1 shows that only Cancel asks for the
    // interrupt.
    EXPECT_EQ(interrupts, 1);
    answer = UiResponder_AnswerDialog("INPUT_DLG");
    UiResponder_SetText(answer, kInputEdit, "TOP");
    UiResponder_Press(answer, kIdOk);
    EXPECT_EQ(Ui_InputBox(&w_, "Name?", result), 1);
    EXPECT_STREQ(result, "TOP");
}

TEST_F(ModelessTest, SuspendDialogAnswersResumeOrEndAndClearsItsFlag)
{
    struct Row {
        int button;
        int answer;
    } rows[] = {{kSuspendResume, 1}, {kSuspendEnd, 0}};
    for (const Row& row : rows) {
        int answer = UiResponder_AnswerDialog("SuspendDlg");
        UiResponder_Press(answer, row.button);
        EXPECT_EQ(Ui_SuspendMacro(&w_, "Check the layers\nthen resume"), row.answer);
        EXPECT_EQ(Ui_IsMacroSuspended(), 0);
        EXPECT_EQ(Ui_ModelessTotal(), 0);
    }
}

// A macro suspended again while suspended: the End button of the outer dialog, pressed while the
// inner one waits, ends the outer wait and leaves the inner one waiting (one shared wait record
// handed the press to the inner dialog instead).
TEST_F(ModelessTest, OuterSuspendButtonAnswersTheOuterDialogNotTheInnerOne)
{
    // The dialog procedure below captures nothing, so it shares state with the test through
    // statics. They are reset here because they outlive a run, and -1 is neither of the two
    // answers a suspension gives.
    static Workspace* w = nullptr;
    static int inner = -1;
    static bool suspendedInside = false;
    w = &w_;
    inner = -1;
    suspendedInside = false;
    UiDlgProc nest = [](UiWindow*, uint32_t message, UiWParam wParam, UiLParam) -> UiResult {
        if (message != kWmCommand || Ui_ParamLow(wParam) != 777)
            return 0;
        // Looked up before the inner dialog exists, so this finds the outer one. End is posted
        // rather than sent, which leaves it queued until the inner wait dispatches it.
        UiWindow* outer = Ui_NextDialogWindow(nullptr);
        Ui_PostMessage(outer, kWmCommand, static_cast<UiWParam>(kSuspendEnd), 0);
        suspendedInside = Ui_IsMacroSuspended() == 1;
        inner = Ui_SuspendMacro(w, "inner");
        return 1;
    };
    UiWindow* tool = Ui_CreateModeless(&kTool, main_, nest);
    ASSERT_NE(tool, nullptr);
    // Queued before the suspension starts, so the outer wait loop dispatches 777 and the inner
    // suspension runs nested inside it.
    Ui_PostMessage(tool, kWmCommand, 777, 0);
    EXPECT_EQ(Ui_SuspendMacro(&w_, "outer"), 0) << "End was pressed on the outer dialog";
    EXPECT_EQ(inner, 1) << "the inner dialog had no answer and resumed";
    EXPECT_TRUE(suspendedInside);
    EXPECT_EQ(Ui_IsMacroSuspended(), 0);
    Ui_DestroyModeless(&w_, tool);
}

TEST_F(ModelessTest, SuspendDialogPassesAQuitRequestOnInsteadOfSwallowingIt)
{
    Ui_PostQuitMessage(3);
    EXPECT_EQ(Ui_SuspendMacro(&w_, "Waiting"), 0);
    UiMsg msg {};
    // The wait took the quit message off the queue, so it has to post it again with the same exit
    // code, 3, or the main loop would never see it.
    ASSERT_EQ(Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove), 1);
    EXPECT_EQ(msg.message, kWmQuit);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(ModelessTest, GraphicsOffIndicatorSitsRightOfTheLayerBarAndBelowTheToolBar)
{
    UiWindow* layerBar = Ui_CreateWindow("DialogTestMain", "", kWsChild | kWsVisible, 0, 30, 120, 400, main_, 1, nullptr);
    UiWindow* toolBar = Ui_CreateWindow("DialogTestMain", "", kWsChild | kWsVisible, 0, 0, 800, 30, main_, 2, nullptr);
    window_.layerBar = layerBar;
    window_.toolBar = toolBar;
    Ui_ShowGraphicsOff(&w_);
    ASSERT_NE(window_.graphicsOffIndicator, nullptr);
    UiRect r {};
    Ui_GetWindowRect(window_.graphicsOffIndicator, &r);
    // The layer bar spans x 0 to 120 and the tool bar y 0 to 30, so the free corner is (120, 30)
    // in client coordinates. It is converted because Ui_GetWindowRect answers in screen
    // coordinates.
    UiPoint corner {120, 30};
    Ui_ClientToScreen(main_, &corner);
    EXPECT_EQ(r.left, corner.x);
    EXPECT_EQ(r.top, corner.y);
    Ui_HideGraphicsOff(&w_);
    EXPECT_EQ(window_.graphicsOffIndicator, nullptr);
}

TEST(HelpTest, TopicsOfHelpIds)
{
    EXPECT_EQ(Help_TopicOfId(0), nullptr);
    EXPECT_EQ(Help_TopicOfId(-3), nullptr);
    ASSERT_NE(Help_TopicOfId(900), nullptr);
    EXPECT_STREQ(Help_TopicOfId(900), "Help_Menu\\Help__Contents.htm");
}

TEST_F(ModelessTest, FolderChooserAnswersTheFolderShownAndCancelKeepsTheBuffer)
{
    TempDir dir;
    char folder[261] = "/";
    int answer = UiResponder_AnswerDialog("WGetDirDlg");
    UiResponder_SetText(answer, kFolderCurrent, dir.path().c_str());
    UiResponder_Press(answer, kIdOk);
    EXPECT_EQ(Ui_ChooseFolderSimple(main_, folder), 1);
    EXPECT_EQ(std::string(folder), dir.path());
    answer = UiResponder_AnswerDialog("Browse");
    UiResponder_Press(answer, kIdCancel);
    // The buffer still holds the path from the first chooser, so an unchanged text proves that
    // Cancel wrote nothing.
    EXPECT_EQ(Ui_ChooseFolder(main_, nullptr, nullptr, folder), 0);
    EXPECT_EQ(std::string(folder), dir.path());
}

} // namespace
