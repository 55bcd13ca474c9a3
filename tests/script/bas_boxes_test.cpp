// The script's boxes answered through the responder, the notice, the stop request and DELAY.
#include "script_fixture.h"

#include <chrono>
#include <cstdlib>

#include "core/pref_settings.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_modeless.h"
#include "platform/gdi/gdi_dc.h"
#include "script/mac_query.h"

namespace {

class BoxTest : public ScriptTest {};

// PRINT shows its text in a warning box captioned by the catalogue.
TEST_F(BoxTest, PrintShowsAWarningBox)
{
    ScriptRun r = run("PRINT \"hello\"; 1\nPRINT #0, \"file zero\"\n");
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(r.out, "hello1|file zero|") << "PRINT #0 shows its items like PRINT";
    EXPECT_EQ(boxes_[0].caption, Msg_GetText(557, 1));
    EXPECT_EQ(boxes_[0].text, "hello1");
    EXPECT_EQ(boxes_[0].type, kMbIconExclamation);
}

// MESSAGEBOX stores the button pressed; style words and numbers choose the buttons.
TEST_F(BoxTest, MessageBoxStoresTheButtonPressed)
{
    UiResponder_AnswerBox("Ask", kIdYes);
    UiResponder_AnswerBox("Ask", kIdNo);
    UiResponder_AnswerBox("Retry", kIdRetry);
    ScriptRun r = run("MESSAGEBOX \"q\", \"Ask\", YESNO, a\nMESSAGEBOX \"q\", \"Ask\", 36, b#\n"
                      "MESSAGEBOX \"q\", \"Retry\", RETRYCANCEL, c$\nMESSAGEBOX \"just text\"\nPRINT a; b#; c$\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "67.0000004|");
    ASSERT_EQ(boxes_.size(), 5u);
    EXPECT_EQ(boxes_[0].type, kMbYesNo | kMbIconQuestion);
    EXPECT_EQ(boxes_[3].caption, Msg_GetText(533, 3)) << "the default caption";
    EXPECT_EQ(boxes_[3].type, kMbIconInformation) << "the default style";
    EXPECT_EQ(UiResponder_Pending(), 0);
}

// Escape in a Yes/No box stores No and asks the user whether to stop; OK stops the run.
TEST_F(BoxTest, EscapeInAScriptBoxAsksWhetherToStop)
{
    UiResponder_AnswerBox("Ask", kIdCancel);
    UiResponder_AnswerBox(Msg_GetText(533, 2), kIdOk);
    ScriptRun r = run("MESSAGEBOX \"q\", \"Ask\", YESNO, a\nPRINT a\nPRINT \"more\"\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.aborted, 1);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].text, Msg_GetText(533, 1));

    UiResponder_AnswerBox("Ask", kIdCancel);
    UiResponder_AnswerBox(Msg_GetText(533, 2), kIdCancel);
    r = run("MESSAGEBOX \"q\", \"Ask\", YESNO, a\nPRINT a\n");
    EXPECT_EQ(r.out, "7|") << "Cancel in the question goes on; Escape stored No";
    EXPECT_EQ(r.aborted, 0);
}

TEST_F(BoxTest, OkCancelStoresOneForYes)
{
    UiResponder_AnswerBox(Msg_GetText(557, 2), kIdYes);
    UiResponder_AnswerBox(Msg_GetText(557, 2), kIdNo);
    ScriptRun r = run("OK_CANCEL \"go?\", a\nOK_CANCEL \"go?\", b\nPRINT a; b\n");
    EXPECT_EQ(r.out, "10|");
    EXPECT_EQ(run("OK_CANCEL \"go?\", a$\n").error, 15);
}

// INPUT reads its answer as fields; LINE INPUT takes it whole.
TEST_F(BoxTest, InputReadsTheAnswerAsFields)
{
    int answer = UiResponder_AnswerDialog("INPUT");
    UiResponder_SetText(answer, kInputEdit, "12, 3.5, two words");
    UiResponder_Press(answer, kIdOk);
    answer = UiResponder_AnswerDialog("INPUT");
    UiResponder_SetText(answer, kInputEdit, "a, b");
    UiResponder_Press(answer, kIdOk);
    ScriptRun r = run("INPUT \"values\", n, d#, s$\nLINE INPUT \"line\", l$\nPRINT n; \"/\"; d#; \"/\"; s$; \"/\"; l$\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "12/3.500000/two words/a, b|");
    EXPECT_EQ(UiResponder_Pending(), 0);
}

// Cancel in the input box gives an empty answer and a stop request.
TEST_F(BoxTest, CancelInTheInputBoxRequestsAStop)
{
    int answer = UiResponder_AnswerDialog("INPUT");
    UiResponder_Press(answer, kIdCancel);
    UiResponder_AnswerBox(Msg_GetText(533, 2), kIdOk);
    ScriptRun r = run("INPUT \"values\", n\nPRINT n\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.aborted, 1);
}

// The input box keeps at most 511 characters of a longer answer; the script's text holds them all.
TEST_F(BoxTest, LongInputAnswerIsCutToTheBoxsField)
{
    int answer = UiResponder_AnswerDialog("INPUT");
    UiResponder_SetText(answer, kInputEdit, std::string(600, 'x').c_str());
    UiResponder_Press(answer, kIdOk);
    EXPECT_EQ(run("LINE INPUT \"typed\", a$\nPRINT LEN(a$)\n").out, "511|");
}

// End Macro in the suspend box ends the run; Resume goes on. While the box shows the program is
// interactive and other macros are refused.
TEST_F(BoxTest, SuspendHandsControlBackUntilResumeOrEnd)
{
    int answer = UiResponder_AnswerDialog("Macro suspended...");
    UiResponder_Press(answer, kSuspendResume);
    answer = UiResponder_AnswerDialog("Macro suspended...");
    UiResponder_Press(answer, kSuspendEnd);
    ScriptRun r = run("SUSPEND \"first\"\nPRINT 1\nSUSPEND \"second\"\nPRINT 2\n");
    EXPECT_EQ(r.out, "1|");
    EXPECT_EQ(r.aborted, 0);
    EXPECT_EQ(UiResponder_Pending(), 0);

    static TestWorkspace* ws = nullptr;
    static int seenBusy = -1;
    static int seenInteractive = -1;
    static int seenShowing = -1;
    static int showingAfter = -1;
    TestWorkspace workspace;
    ws = &workspace;
    Script_Services().suspendBox = [](Workspace* w, const char* text) {
        seenBusy = w->command->busy;
        seenInteractive = w->interactive;
        seenShowing = Bas_SuspendBoxShowing(w);
        Bas_RunMacro(w, text, 0, 0, 0, 0); // refused while the box shows
        return 1;
    };
    std::string other = write("other.mac", "PRINT \"other\"\n");
    Mac_SetQueryHandler("button!", [](Workspace* w, BasValue* v) {
        showingAfter = Bas_SuspendBoxShowing(w);
        Bas_SetLong(v, 0);
    });
    std::string main = write("main.mac", "SUSPEND \"" + other + "\"\nx = button!\nPRINT 3\n");
    boxes_.clear();
    Bas_RunMacro(ready(*ws), main.c_str(), 0, 0, 0, 0);
    Mac_SetQueryHandler("button!", nullptr);
    EXPECT_EQ(seenBusy, 0);
    EXPECT_EQ(seenInteractive, 1);
    EXPECT_EQ(seenShowing, 1);
    EXPECT_EQ(showingAfter, 0) << "the box is gone once resumed";
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "3");
}

// PRINT_MSG shows its text in the main window's notice until CLOSE_MSG, the next PRINT_MSG or the
// run's end.
TEST_F(BoxTest, PrintMsgShowsTheNoticeUntilCloseMsg)
{
    UiClass mainClass {"ScriptTestMain", Ui_DefWindowProc, 0, 0, 0x000000u};
    Ui_RegisterClass(&mainClass);
    TestWorkspace ws;
    ws.window.mainWindow =
        Ui_CreateWindow("ScriptTestMain", "Main", kWsOverlappedWindow | kWsVisible, 0, 0, 800, 600, nullptr, 0, nullptr);
    ASSERT_NE(ws.window.mainWindow, nullptr);
    static std::vector<std::string> seen;
    seen.clear();
    Script_Services().messageBox = [](Workspace* w, const char*, const char*, uint32_t, int* escaped) {
        seen.push_back(Meter_NoticeText(w));
        *escaped = 0;
        return kIdOk;
    };
    ScriptRun r = run("PRINT_MSG \"busy\"\nPRINT 1\nPRINT_MSG \"next\"\nPRINT 2\nCLOSE_MSG\nPRINT 3\nPRINT_MSG \"left\"\n",
                      &ws.w);
    EXPECT_EQ(r.error, -1);
    const std::vector<std::string> expected {"busy", "next", ""};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Meter_NoticeText(&ws.w), "") << "the notice is hidden when the run ends";
    Ui_DestroyWindow(ws.window.mainWindow);
    Gdi_Shutdown(); // the notice measured its text: the font engine lets its resources go
}

// DELAY waits on the program clock: with the test clock it moves the clock instead of sleeping.
TEST_F(BoxTest, DelayWaitsOnTheTestClockWithoutSleeping)
{
    Clock_SetTest(1700000000, 5000);
    auto start = std::chrono::steady_clock::now();
    ScriptRun r = run("DELAY 250\nDELAY 60000\nDELAY -5\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(Clock_TickMs(), 5000 + 250 + 60000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// With "Macro Interrupt" set to "No" a stop request ends the run at once, without a question.
TEST_F(BoxTest, StopWithoutQuestionWhenTheSettingSaysNo)
{
    setenv("TRAZEL", folder_.c_str(), 1);
    Pref_InitStartup((folder_ + "/trazel32").c_str());
    Pref_WriteString("Show Messages", "Macro Interrupt", "No");
    UiResponder_AnswerBox("Ask", kIdCancel);
    ScriptRun r = run("MESSAGEBOX \"q\", \"Ask\", YESNO, a\nPRINT a\n");
    Pref_ResetStartup();
    unsetenv("TRAZEL");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.aborted, 1);
    EXPECT_EQ(boxes_.size(), 1u) << "no question";
}

} // namespace
