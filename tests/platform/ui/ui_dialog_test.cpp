#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_services.h"
#include "platform/ui/ui_test_support.h"

namespace {

// A template as the dialog framework will have one; the window layer only passes it to the hooks.
struct UiDialogTemplateStandIn {
    const char* name;
    const char* caption;
    int defaultId;
    int controls[3]; // ids of tab-stop children to make (0: none)
};

const UiDialogTemplateStandIn& standIn(const UiDialogTemplate* t)
{
    return *reinterpret_cast<const UiDialogTemplateStandIn*>(t);
}

// What the dialog framework fills in the window layer's table, for the stand-in templates.
void describeStandIns()
{
    UiServices& ui = Ui_Services();
    ui.dialogName = [](const UiDialogTemplate* t) { return standIn(t).name; };
    ui.dialogCaption = [](const UiDialogTemplate* t) { return standIn(t).caption; };
    ui.dialogSize = [](const UiDialogTemplate*, int32_t* w, int32_t* h) { *w = 200, *h = 100; };
    ui.dialogDefaultId = [](const UiDialogTemplate* t) { return standIn(t).defaultId; };
    ui.dialogBuild = [](UiWindow* dialog, const UiDialogTemplate* t) -> int {
        for (int id : standIn(t).controls) {
            if (id && !Ui_CreateWindow("REC", "", kWsChild | kWsVisible | kWsTabStop, 0, 0, 10, 10, dialog, id, nullptr))
                return 0;
        }
        return 1;
    };
}

const UiDialogTemplateStandIn kFormat {"GBRFMT_DLG", "Gerber Format", 1, {1000, 1001, 0}};

const UiDialogTemplate* tpl(const UiDialogTemplateStandIn& t) { return reinterpret_cast<const UiDialogTemplate*>(&t); }

// What the dialog procedure under test saw and does: it ends on 1 (OK) with 42 and on 2 (Cancel)
// with 2 unless told to stay open.
struct DialogLog {
    std::vector<std::string> events;
    bool stayOpen = false;
    UiWindow* owner = nullptr;
    bool ownerDisabledAtCommands = true;
};
DialogLog* g_dialog = nullptr;

UiResult testDialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam)
{
    if (message == kWmInitDialog) {
        g_dialog->events.push_back("init");
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    char text[64];
    Ui_GetWindowText(Ui_GetDlgItem(dialog, id), text, sizeof text);
    g_dialog->events.push_back(std::to_string(id) + ":" + std::to_string(Ui_ParamHigh(wParam)) + ":" + text);
    if (Ui_IsWindowEnabled(g_dialog->owner))
        g_dialog->ownerDisabledAtCommands = false;
    if (!g_dialog->stayOpen && (id == kIdOk || id == kIdCancel))
        Ui_EndDialog(dialog, id == kIdOk ? 42 : kIdCancel);
    return 1;
}

class DialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        describeStandIns();
        g_dialog = &log_;
    }
    void TearDown() override
    {
        g_dialog = nullptr;
        UiTest::TearDown();
    }
    DialogLog log_;
};

// A queued answer plays its steps in order (text, tick, press); the procedure's EndDialog value
// is the result; the owner is disabled while the dialog runs and enabled afterwards.
TEST_F(DialogTest, QueuedAnswerPlaysItsStepsAndEndsTheDialog)
{
    UiWindow* main = top();
    log_.owner = main;
    int answer = UiResponder_AnswerDialog("gbrfmt_dlg");
    UiResponder_SetText(answer, 1000, "2.5");
    UiResponder_SetCheck(answer, 1001, 1);
    UiResponder_Press(answer, kIdOk);
    EXPECT_EQ(Ui_RunModalDialog(tpl(kFormat), main, testDialogProc, 0), 42);
    std::vector<std::string> expected {"init", "1000:768:2.5", "1001:0:", "1:0:"};
    EXPECT_EQ(log_.events, expected);
    EXPECT_TRUE(log_.ownerDisabledAtCommands);
    EXPECT_TRUE(Ui_IsWindowEnabled(main));
    EXPECT_EQ(Ui_NextDialogWindow(nullptr), nullptr) << "the dialog is gone";
    EXPECT_EQ(UiResponder_Pending(), 0);
}

// A look step runs in its place among the steps, while the dialog is up with what the steps
// before it did; a look ending the answer leaves the dialog to its default button.
TEST_F(DialogTest, LookStepSeesTheDialogAsTheStepsBeforeItLeftIt)
{
    auto look = [this] {
        char text[64] = "";
        Ui_GetWindowText(Ui_GetDlgItem(Ui_NextDialogWindow(nullptr), 1000), text, sizeof text);
        log_.events.push_back(std::string("look:") + text);
    };
    int answer = UiResponder_AnswerDialog("gbrfmt_dlg");
    UiResponder_SetText(answer, 1000, "2.5");
    EXPECT_EQ(UiResponder_Look(answer, look), 1);
    UiResponder_Press(answer, kIdOk);
    EXPECT_EQ(Ui_RunModalDialog(tpl(kFormat), top(), testDialogProc, 0), 42);
    EXPECT_EQ(log_.events, (std::vector<std::string> {"init", "1000:768:2.5", "look:2.5", "1:0:"}));

    log_.events.clear();
    testing::internal::CaptureStderr();
    UiResponder_Look(UiResponder_AnswerDialog("gbrfmt_dlg"), look);
    EXPECT_EQ(Ui_RunModalDialog(tpl(kFormat), top(), testDialogProc, 0), 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an answered dialog is not logged";
    EXPECT_EQ(log_.events, (std::vector<std::string> {"init", "look:", "1:0:"}));
    EXPECT_EQ(UiResponder_Look(12345, look), 0) << "no such answer";
    EXPECT_EQ(UiResponder_Pending(), 0);
    const int empty = UiResponder_AnswerDialog("gbrfmt_dlg");
    EXPECT_EQ(UiResponder_Look(empty, nullptr), 0) << "a look without a check is no step";
    UiResponder_Clear();
}

// An unanswered dialog takes its default button, says so on standard error, and returns.
TEST_F(DialogTest, UnansweredDialogPressesItsDefaultButtonAndIsLogged)
{
    testing::internal::CaptureStderr();
    UiResult result = Ui_RunModalDialog(tpl(kFormat), nullptr, testDialogProc, 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(log, "[dialog GBRFMT_DLG \"Gerber Format\"] not answered: pressed 1\n");
    EXPECT_EQ(UiResponder_DefaultCount(), 1);
}

// A dialog whose default the program expects of an unattended run (the start banner) takes its
// default button as any other and is counted, but puts no line on standard error; one that will
// not end at its default still says so.
UiResult expectedDefaultProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog)
        Ui_SetDialogDefaultExpected(dialog, true);
    return testDialogProc(dialog, message, wParam, lParam);
}

TEST_F(DialogTest, UnansweredDialogWhoseDefaultIsExpectedIsCountedButNotLogged)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ui_RunModalDialog(tpl(kFormat), nullptr, expectedDefaultProc, 0), 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(UiResponder_DefaultCount(), 1);
    EXPECT_EQ(log_.events, (std::vector<std::string> {"init", "1:0:"})) << "its default button was pressed";

    log_.stayOpen = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ui_RunModalDialog(tpl(kFormat), nullptr, expectedDefaultProc, 0), -1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
    EXPECT_NE(log.find("[dialog GBRFMT_DLG] still open after button 1: pressed 2\n"), std::string::npos) << log;
    EXPECT_EQ(Ui_SetDialogDefaultExpected(top(), true), 0) << "no dialog";
    EXPECT_FALSE(Ui_DialogDefaultExpected(top()));
}

// A dialog that will not end (a field the procedure keeps rejecting) still never blocks: after
// the default button and Cancel it is ended with -1.
TEST_F(DialogTest, DialogThatWillNotEndIsEndedWithMinusOne)
{
    log_.stayOpen = true;
    testing::internal::CaptureStderr();
    UiResult result = Ui_RunModalDialog(tpl(kFormat), nullptr, testDialogProc, 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_NE(log.find("still open: ended with -1"), std::string::npos);
    std::vector<std::string> expected {"init", "1:0:", "2:0:"};
    EXPECT_EQ(log_.events, expected);
}

// An answer for another dialog is not used, and stays queued.
TEST_F(DialogTest, AnswerForAnotherDialogStaysQueued)
{
    int other = UiResponder_AnswerDialog("APERTURE_DLG");
    UiResponder_Press(other, kIdCancel);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ui_RunModalDialog(tpl(kFormat), nullptr, testDialogProc, 0), 42);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(UiResponder_Pending(), 1);
}

struct BoxRow {
    const char* fault;
    const char* key;       // queued answer's key, null: none
    int queued;
    uint32_t type;
    int expected;
    const char* logged;    // what standard error shows
};

void PrintTo(const BoxRow& row, std::ostream* os) { *os << row.fault; }

class ResponderBoxes : public UiTest, public testing::WithParamInterface<BoxRow> {};

// Boxes take a queued answer matched by caption, text or "*", or their default button, which is
// logged.
TEST_P(ResponderBoxes, BoxTakesQueuedOrDefaultAnswer)
{
    const BoxRow& row = GetParam();
    if (row.key)
        UiResponder_AnswerBox(row.key, row.queued);
    testing::internal::CaptureStderr();
    int answer = Ui_SystemMessageBox(nullptr, "Save changes?", "Trazel", row.type);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.logged) << row.fault;
    EXPECT_EQ(answer, row.expected) << row.fault;
    EXPECT_EQ(UiResponder_Pending(), 0) << row.fault;
}

INSTANTIATE_TEST_SUITE_P(Table, ResponderBoxes, testing::Values(
    BoxRow{"by caption",              "TRAZEL",        kIdNo,  kMbYesNoCancel, kIdNo, ""},
    BoxRow{"by text",                 "Save changes?", kIdCancel, kMbYesNoCancel, kIdCancel, ""},
    BoxRow{"any box",                 "*",             kIdYes, kMbYesNo, kIdYes, ""},
    BoxRow{"default, second button",  nullptr,         0,      kMbYesNo | kMbDefButton2, kIdNo,
           "[Trazel] Save changes? (answered 7)\n"},
    BoxRow{"default, first button",   nullptr,         0,      kMbOkCancel, kIdOk,
           "[Trazel] Save changes? (answered 1)\n"}));

// A box answer is not taken by a dialog, nor a dialog answer by a box.
TEST_F(DialogTest, BoxAndDialogAnswersDoNotMix)
{
    UiResponder_AnswerDialog("*");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ui_SystemMessageBox(nullptr, "x", "y", kMbOk), kIdOk);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(UiResponder_Pending(), 1);
}

// A modeless dialog handles its keys through Ui_IsDialogMessage: Tab moves between tab stops,
// Enter presses the default button, Escape Cancel; messages for other windows are not its.
TEST_F(DialogTest, ModelessDialogTakesItsKeys)
{
    UiWindow* main = top();
    log_.owner = main;
    log_.stayOpen = true;
    UiWindow* dialog = Ui_CreateDialogWindow(tpl(kFormat), main, testDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    Ui_ShowWindow(dialog, kSwShow);
    EXPECT_EQ(Ui_GetFocus(), Ui_GetDlgItem(dialog, 1000)) << "init answered 1: focus on the first tab stop";
    settle();
    Ui_InputKey(nullptr, kVkTab, true, false, kUiTextFromKey, 0);
    Ui_InputKey(nullptr, kVkReturn, true, false, kUiTextFromKey, 0);
    Ui_InputKey(nullptr, kVkEscape, true, false, kUiTextFromKey, 0);
    Ui_PostMessage(main, kWmApp, 0, 0);
    UiMsg msg {};
    int taken = 0;
    while (Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
        if (Ui_IsDialogMessage(dialog, &msg))
            ++taken;
        else
            Ui_DispatchMessage(&msg);
    }
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(Ui_GetFocus(), Ui_GetDlgItem(dialog, 1001));
    std::vector<std::string> expected {"init", "1:0:", "2:0:"};
    EXPECT_EQ(log_.events, expected);
    EXPECT_EQ(seen({kWmApp}).size(), 1u);
}

// The next-control message moves the focus as Tab and Shift+Tab do, or onto the control it names;
// the edit dialogs' Enter sends it.
TEST_F(DialogTest, NextControlMessageMovesTheFocus)
{
    log_.owner = top();
    log_.stayOpen = true;
    UiWindow* dialog = Ui_CreateDialogWindow(tpl(kFormat), log_.owner, testDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    Ui_ShowWindow(dialog, kSwShow);
    UiWindow* first = Ui_GetDlgItem(dialog, 1000);
    UiWindow* second = Ui_GetDlgItem(dialog, 1001);
    ASSERT_EQ(Ui_GetFocus(), first);
    EXPECT_EQ(Ui_NextDlgCtl(dialog), 1);
    EXPECT_EQ(Ui_GetFocus(), second) << "the next tab stop";
    Ui_NextDlgCtl(dialog);
    EXPECT_EQ(Ui_GetFocus(), first) << "round to the first";
    Ui_SendMessage(dialog, kWmNextDlgCtl, 1, 0);
    EXPECT_EQ(Ui_GetFocus(), second) << "backwards from the first";
    Ui_SendMessage(dialog, kWmNextDlgCtl, reinterpret_cast<UiWParam>(first), 1);
    EXPECT_EQ(Ui_GetFocus(), first) << "the control named";
    Ui_DestroyWindow(dialog);
    settle();
}

// Enter sends the dialog's Enter command when it has one (an edit dialog moving to the next field)
// and the default button otherwise; the default button stays what a headless run presses.
TEST_F(DialogTest, EnterSendsTheEnterCommandWhereTheDialogSetsOne)
{
    UiWindow* main = top();
    log_.owner = main;
    log_.stayOpen = true;
    UiWindow* dialog = Ui_CreateDialogWindow(tpl(kFormat), main, testDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    Ui_ShowWindow(dialog, kSwShow);
    settle();
    EXPECT_EQ(Ui_SetDialogEnterId(dialog, 7), 1);
    Ui_InputKey(nullptr, kVkReturn, true, false, kUiTextFromKey, 0);
    UiMsg msg {};
    while (Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove))
        if (!Ui_IsDialogMessage(dialog, &msg))
            Ui_DispatchMessage(&msg);
    const std::vector<std::string> expected {"init", "7:0:"};
    EXPECT_EQ(log_.events, expected);
    EXPECT_EQ(Ui_GetDialogDefaultId(dialog), 1) << "the default button is kept";
    EXPECT_EQ(Ui_SetDialogEnterId(nullptr, 7), 0);
    Ui_DestroyWindow(dialog);
    settle();
}

// A modeless dialog with an answer waiting gets it when the program's loop runs out of work.
TEST_F(DialogTest, ModelessDialogIsAnsweredWhenTheLoopIdles)
{
    log_.owner = top();
    UiWindow* dialog = Ui_CreateDialogWindow(tpl(kFormat), log_.owner, testDialogProc, 0);
    Ui_ShowWindow(dialog, kSwShow);
    settle();
    UiResponder_Press(UiResponder_AnswerDialog("Gerber Format"), kIdCancel);
    UiMsg msg {};
    testing::internal::CaptureStderr();
    while (Ui_GetMessage(&msg, nullptr, 0, 0))
        Ui_DispatchMessage(&msg);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Ui_DialogEnded(dialog));
    EXPECT_EQ(Ui_DialogResult(dialog), kIdCancel);
}

// The modal loop offers every message to the message-filter hooks first; a hook that answers
// nonzero consumes it, and hooks pass messages down the chain.
TEST_F(DialogTest, MessageFilterSeesModalLoopMessages)
{
    static std::vector<int> codes;
    static uintptr_t older;
    static uintptr_t newer;
    codes.clear();
    older = Ui_InstallMsgFilter([](int code, UiWParam wParam, UiMsg* msg) -> UiResult {
        if (msg->message == kWmApp)
            codes.push_back(100 + code);
        return Ui_CallNextMsgFilter(older, code, wParam, msg);
    });
    newer = Ui_InstallMsgFilter([](int code, UiWParam wParam, UiMsg* msg) -> UiResult {
        if (msg->message == kWmApp + 1)
            return 1;
        if (msg->message == kWmApp)
            codes.push_back(code);
        return Ui_CallNextMsgFilter(newer, code, wParam, msg);
    });
    UiWindow* main = top();
    settle();
    Ui_PostMessage(main, kWmApp, 0, 0);
    Ui_PostMessage(main, kWmApp + 1, 0, 0);
    testing::internal::CaptureStderr();
    Ui_RunModalDialog(tpl(kFormat), nullptr, testDialogProc, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(codes, (std::vector<int> {kMsgfDialogBox, 100 + kMsgfDialogBox}));
    EXPECT_EQ(seen({kWmApp, kWmApp + 1}), (std::vector<uint32_t> {kWmApp}));
    EXPECT_TRUE(Ui_RemoveMsgFilter(newer));
    EXPECT_FALSE(Ui_RemoveMsgFilter(newer));
}

// A quit request met inside a modal dialog ends it with -1 and reaches the outer loop.
TEST_F(DialogTest, QuitInsideAModalDialogReachesTheOuterLoop)
{
    Ui_PostQuitMessage(5);
    EXPECT_EQ(Ui_RunModalDialog(tpl(kFormat), nullptr, testDialogProc, 0), -1);
    UiMsg msg {};
    EXPECT_EQ(Ui_GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 5u);
}

// The backend-neutral modal loop (the desktop's) runs until the procedure ends the dialog, and
// gives up with -1 when headless nothing can arrive any more.
TEST_F(DialogTest, SharedModalLoopRunsUntilEndDialog)
{
    UiWindow* dialog = Ui_CreateDialogWindow(tpl(kFormat), nullptr, testDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    Ui_PostMessage(dialog, kWmCommand, kIdOk, 0);
    EXPECT_EQ(Ui_RunModalLoop(dialog), 42);
    UiWindow* idle = Ui_CreateDialogWindow(tpl(kFormat), nullptr, testDialogProc, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ui_RunModalLoop(idle), -1);
    testing::internal::GetCapturedStderr();
}

// A procedure that ends its dialog while it starts gets its result without any loop.
TEST_F(DialogTest, EndDialogDuringInitSkipsTheLoop)
{
    UiDlgProc endAtOnce = [](UiWindow* dialog, uint32_t message, UiWParam, UiLParam) -> UiResult {
        if (message == kWmInitDialog)
            Ui_EndDialog(dialog, 9);
        return 0;
    };
    UiResponder_Press(UiResponder_AnswerDialog("*"), kIdOk);
    EXPECT_EQ(Ui_RunModalDialog(tpl(kFormat), nullptr, endAtOnce, 0), 9);
    EXPECT_EQ(UiResponder_Pending(), 1) << "the responder was never asked";
}

} // namespace
