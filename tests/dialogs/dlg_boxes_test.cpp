// Message boxes: the wrappers' answers, the own box, the timed box and the script's box.
#include "dialogs/dlg_msgbox.h"
#include "dialogs/internal/dlg_box.h"
#include "dlg_fixture.h"
#include "platform/ui/ui_input.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using dlg_box::boxProc;
using dlg_box::Record;

// Boxes are tested in two ways. With open and openScript a test creates the box modeless, sends it
// commands or timer messages itself and reads the answer from Ui_DialogResult. The public wrappers
// run the whole box in one call, so an answer has to be queued at the responder beforehand; with
// none queued the box takes its default button and the responder counts it. The Record belongs to
// the test and reaches boxProc as the creation parameter, so it has to stay alive while the box is
// driven.
class BoxTest : public DialogTest {
protected:
    // Makes a box as a modeless dialog so that a test can drive its procedure step by step.
    UiWindow* open(Record* r, const UiDlgTemplate& t, uint32_t type, bool timed, int seconds, const char* text = "Text")
    {
        // The record is filled before the box is created, because the captions and the countdown
        // are already read from the controls as soon as the creation returns.
        dlg_box::initRecord(r, text, "Caption", type, timed, seconds);
        return Ui_CreateDialogFrom(&t, main_, boxProc, reinterpret_cast<UiLParam>(r));
    }
    UiWindow* openScript(Record* r, uint32_t type, const char* text = "Text")
    {
        dlg_box::initScriptRecord(r, text, "Caption", type);
        return Ui_CreateDialogFrom(&dlg_box::kScriptBoxTemplate, main_, boxProc, reinterpret_cast<UiLParam>(r));
    }
    static void command(UiWindow* dialog, int id)
    {
        // With only the id in wParam, the notification code in its upper half stays 0.
        Ui_SendMessage(dialog, kWmCommand, static_cast<UiWParam>(id), 0);
    }
    static std::string caption(UiWindow* dialog, int id)
    {
        // The buffer cuts a text after 79 characters, so a test of a long text can compare only
        // its beginning.
        char text[80] = {};
        Ui_GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
};

TEST_F(BoxTest, WrappersTranslateTheResponderAnswers)
{
    // The same kIdCancel becomes kUiNo, kUiCancel or kUiOkCancelled depending on the wrapper that
    // asked, so a caller has to compare with the codes of the wrapper it used.
    struct Row {
        int button;
        int (*ask)(Workspace*, const char*, const char*);
        int expected;
    } rows[] = {
        {kIdYes, Ui_AskYesNo, kUiYes},          {kIdCancel, Ui_AskYesNo, kUiNo},
        {kIdCancel, Ui_AskYesNoCancel, kUiCancel}, {kIdNo, Ui_AskYesNoCancel, kUiNo},
        {kIdOk, Ui_AskOkCancel, kUiOk},         {kIdCancel, Ui_AskOkCancel, kUiOkCancelled},
    };
    for (const Row& row : rows) {
        UiResponder_AnswerBox("Question", row.button);
        EXPECT_EQ(row.ask(&w_, "Go on?", "Question"), row.expected) << row.button;
    }
    // A box that ended through its default would leave its queued answer behind, so a count of 0
    // shows that the answers were really used.
    EXPECT_EQ(UiResponder_Pending(), 0);
}

TEST_F(BoxTest, UnansweredBoxTakesItsDefaultAndIsLogged)
{
    EXPECT_EQ(Ui_AskYesNo(&w_, "Delete?", "Question"), kUiYes);
    EXPECT_EQ(UiResponder_DefaultCount(), 1);
}

TEST_F(BoxTest, TimedBoxAnswersItsDefaultAfterItsTicks)
{
    Record r;
    UiWindow* dialog = open(&r, dlg_box::kTimedBoxTemplate, kMbOk, true, 3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(caption(dialog, kTimedBoxCountdown), "3");
    // The countdown shows the ticks still to come: 3 at creation, then 2 and 1 after the first two
    // timer messages, with the box still open.
    for (const char* left : {"2", "1"}) {
        Ui_SendMessage(dialog, kWmTimer, kTimedBoxTimer, 0);
        EXPECT_FALSE(Ui_DialogEnded(dialog));
        EXPECT_EQ(caption(dialog, kTimedBoxCountdown), left);
    }
    // The third tick ends the box instead of showing 0.
    Ui_SendMessage(dialog, kWmTimer, kTimedBoxTimer, 0);
    EXPECT_TRUE(Ui_DialogEnded(dialog));
    EXPECT_EQ(Ui_DialogResult(dialog), kIdOk);
}

TEST_F(BoxTest, TimedBoxRunsDownOnTheTestClock)
{
    Record r;
    // The second button of a Yes/No set is No, so running down has to give kIdNo; a box that
    // ignored the default flag would answer Yes.
    UiWindow* dialog = open(&r, dlg_box::kTimedBoxTemplate, kMbYesNo | kMbDefButton2, true, 2);
    ASSERT_NE(dialog, nullptr);
    // One tick is 1000 ms: the first step takes the countdown from 2 to 1, the second ends the
    // box. The pump after each step lets the due timer message be handled.
    Clock_AdvanceMs(1000);
    pump();
    EXPECT_EQ(caption(dialog, kTimedBoxCountdown), "1");
    EXPECT_FALSE(Ui_DialogEnded(dialog));
    Clock_AdvanceMs(1000);
    pump();
    EXPECT_TRUE(Ui_DialogEnded(dialog));
    EXPECT_EQ(Ui_DialogResult(dialog), kIdNo);
}

TEST_F(BoxTest, EnterPressesTheDefaultButton)
{
    Record r;
    UiWindow* dialog = open(&r, dlg_box::kOwnBoxTemplate, kMbYesNoCancel | kMbDefButton3, false, 0);
    ASSERT_NE(dialog, nullptr);
    Ui_ShowWindow(dialog, kSwShow);
    Ui_SetFocus(Ui_GetDlgItem(dialog, kBoxButton1));
    Ui_InputKeyPress(Ui_GetDlgItem(dialog, kBoxButton1), kVkReturn);
    UiMsg msg {};
    // The loop also stops when the queue is empty, so a box that ignores Enter fails the checks
    // below instead of hanging the test.
    while (!Ui_DialogEnded(dialog) && Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
        // The dialog code sees each message first, since it is what turns Enter into a press of
        // the default button; what it does not take is dispatched normally.
        if (!Ui_IsDialogMessage(dialog, &msg))
            Ui_DispatchMessage(&msg);
    }
    EXPECT_TRUE(Ui_DialogEnded(dialog));
    EXPECT_EQ(Ui_DialogResult(dialog), kIdCancel) << "the third button is the default";
}

TEST_F(BoxTest, TimedQuestionWithSecondDefaultPutsNoOnTheDefaultButton)
{
    Record r;
    UiWindow* dialog = open(&r, dlg_box::kTimedBoxTemplate, kMbYesNo | kMbDefButton2, true, 15);
    ASSERT_NE(dialog, nullptr);
    // The default button is put on kBoxButton1, so control ids do not follow the screen order.
    // Here kBoxButton1 carries No and kBoxButton2 Yes, and only the rectangles tell which stands
    // left.
    EXPECT_EQ(caption(dialog, kBoxButton1), "No");
    EXPECT_EQ(caption(dialog, kBoxButton2), "Yes");
    UiRect yes {};
    UiRect no {};
    Ui_GetCtlRect(dialog, kBoxButton2, &yes);
    Ui_GetCtlRect(dialog, kBoxButton1, &no);
    EXPECT_LT(yes.left, no.left) << "Yes stays at the left";
    command(dialog, kIdCancel);
    EXPECT_EQ(Ui_DialogResult(dialog), kIdNo);
}

TEST_F(BoxTest, TimedBoxOfNoSecondsAnswersAtOnce)
{
    // Zero and negative seconds are treated alike: the call returns the default button without any
    // queued answer, OK in the first case and No, through kMbDefButton2, in the second.
    EXPECT_EQ(Ui_RunTimedBox(main_, "Now", "Caption", kMbOkCancel, -4), kIdOk);
    EXPECT_EQ(Ui_TimedMessageBox(&w_, "Now", "Caption", kMbYesNo | kMbDefButton2, 0), kIdNo);
}

// Escape answers alike in the own and the script box.
TEST_F(BoxTest, EscapeInTheOwnBoxAnswersAsTheSetSays)
{
    // Sets with a Cancel button answer kIdCancel. The others have none, so they fall back on OK,
    // No or Ignore, whichever stands last in the set.
    struct Row {
        uint32_t type;
        int answer;
    } rows[] = {{kMbOk, kIdOk},           {kMbOkCancel, kIdCancel},        {kMbYesNo, kIdNo},
                {kMbRetryCancel, kIdCancel}, {kMbYesNoCancel, kIdCancel}, {kMbAbortRetryIgnore, kIdIgnore}};
    for (const Row& row : rows) {
        for (bool script : {false, true}) {
            Record r;
            UiWindow* dialog = script ? openScript(&r, row.type) : open(&r, dlg_box::kOwnBoxTemplate, row.type, false, 0);
            ASSERT_NE(dialog, nullptr);
            command(dialog, kIdCancel);
            EXPECT_EQ(Ui_DialogResult(dialog), row.answer) << row.type << (script ? " script box" : " own box");
            EXPECT_TRUE(r.escaped) << "reported, so that a script can stop";
            // The box goes before its record, which ends with this round of the loop.
            Ui_DestroyWindow(dialog);
        }
    }
}

TEST_F(BoxTest, NoteBoxReturnsTheShowAgainCheckBox)
{
    // The unanswered box returns 1, so the check box starts ticked.
    EXPECT_EQ(Ui_NoteBox(&w_, "Note", "Caption"), 1);
    int answer = UiResponder_AnswerDialog("OwnMessageBox");
    // The tick is cleared before the button is pressed, because the press ends the box and the
    // state at that moment is what is returned.
    UiResponder_SetCheck(answer, kOwnBoxShowAgain, 0);
    UiResponder_Press(answer, kBoxButton1);
    EXPECT_EQ(Ui_NoteBox(&w_, "Note", "Caption"), 0);
}

TEST_F(BoxTest, ShowAgainBoxWithoutAFlagIsTheSystemBox)
{
    // The answer is queued for a plain box by its caption, not for a dialog by its template name,
    // and the result is the raw button id.
    UiResponder_AnswerBox("Plain", kIdNo);
    EXPECT_EQ(Ui_ShowAgainBox(main_, "Text", "Plain", kMbYesNo, nullptr), kIdNo);
}

TEST_F(BoxTest, OwnBoxGrowsForALongTextAndStaysWideEnoughForThreeButtons)
{
    Record shortRecord;
    // With a text as short as this the buttons decide the width, so the outer two are checked
    // against the client area.
    UiWindow* small = open(&shortRecord, dlg_box::kOwnBoxTemplate, kMbAbortRetryIgnore, false, 0, "Hi");
    ASSERT_NE(small, nullptr);
    UiRect first {};
    UiRect last {};
    UiRect client {};
    Ui_GetCtlRect(small, kBoxButton1, &first);
    Ui_GetCtlRect(small, kBoxButton3, &last);
    Ui_GetClientRect(small, &client);
    EXPECT_GE(first.left, 0);
    EXPECT_LE(last.right, client.right);
    std::string longText(400, 'x');
    longText += "\nsecond line\nthird line";
    Record longRecord;
    UiWindow* large = open(&longRecord, dlg_box::kOwnBoxTemplate, kMbOk | kMbIconStop, false, 0, longText.c_str());
    ASSERT_NE(large, nullptr);
    UiRect text {};
    Ui_GetCtlRect(large, kOwnBoxText, &text);
    EXPECT_EQ(text.right - text.left, 484) << "the template's full text width";
    EXPECT_GT(text.bottom - text.top, 30) << "as tall as three lines";
}

TEST_F(BoxTest, WarnDuringAMacroIsATimedBox)
{
    command_.busy = 1;
    int answer = UiResponder_AnswerDialog("tMessageBox");
    UiResponder_Press(answer, kBoxButton1);
    EXPECT_EQ(Ui_Warn(&w_, "Careful", "Warning"), kIdOk);
    // OK would also be the default answer, so the result alone proves little; the used-up answer
    // shows that the box really ran under the name tMessageBox.
    EXPECT_EQ(UiResponder_Pending(), 0);
}

// The script's box shows the buttons of each set with the captions of module 793, left to right,
// the default one on control 1002; it has no check box.
TEST_F(BoxTest, ScriptBoxButtonsComeFromModule793)
{
    struct Row {
        uint32_t type;
        std::vector<int> numbers; // 793/n of the buttons, left to right
        int defaultNumber;        // 793/n on control 1002
    } rows[] = {
        {0, {1}, 1},
        {kMbOkCancel, {1, 2}, 1},
        {kMbAbortRetryIgnore, {5, 6, 7}, 5},
        {kMbYesNoCancel, {3, 4, 2}, 3},
        {kMbYesNo, {3, 4}, 3},
        {kMbRetryCancel, {6, 2}, 6},
        {7, {1}, 1}, // any other set is OK alone
        {kMbYesNo | kMbDefButton2, {3, 4}, 4},
        {kMbYesNoCancel | kMbDefButton3, {3, 4, 2}, 2},
        {kMbOk | kMbDefButton2, {1}, 1}, // a default beyond the buttons: the first
    };
    for (const Row& row : rows) {
        Record r;
        UiWindow* dialog = openScript(&r, row.type);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Ui_DialogName(dialog), std::string("SBMessageBox"));
        EXPECT_EQ(Ui_GetDlgItem(dialog, kOwnBoxShowAgain), nullptr) << "no check box";
        // Pairs of left edge and caption, so that sorting gives the screen order whatever control
        // a button sits on. For kMbYesNo with the second default, No is on kBoxButton1 but sorts
        // after Yes.
        std::vector<std::pair<int32_t, std::string>> shown;
        for (int id = kBoxButton1; id <= kBoxButton3; ++id) {
            UiRect rect {};
            Ui_GetCtlRect(dialog, id, &rect);
            // Buttons the set does not need still exist as controls, so they are told apart by
            // their visible style.
            if (Ui_GetStyle(Ui_GetDlgItem(dialog, id)) & kWsVisible)
                shown.emplace_back(rect.left, caption(dialog, id));
        }
        std::sort(shown.begin(), shown.end());
        // The sizes have to agree before the loop indexes row.numbers by the position in shown.
        ASSERT_EQ(shown.size(), row.numbers.size()) << row.type;
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].second, Msg_GetText(793, row.numbers[i])) << row.type << " button " << i;
        EXPECT_EQ(caption(dialog, kBoxButton1), Msg_GetText(793, row.defaultNumber)) << row.type;
        Ui_DestroyWindow(dialog);
    }
}

TEST_F(BoxTest, ScriptBoxShowsCaptionAndTextAndFitsThem)
{
    Record r;
    std::string text(300, 'x');
    text += "\nsecond line";
    UiWindow* dialog = openScript(&r, kMbIconInformation, text.c_str());
    ASSERT_NE(dialog, nullptr);
    char shown[400] = {};
    Ui_GetWindowText(dialog, shown, sizeof shown);
    EXPECT_STREQ(shown, "Caption");
    EXPECT_EQ(caption(dialog, kOwnBoxText).substr(0, 10), std::string(10, 'x'));
    UiRect textRect {};
    UiRect button {};
    UiRect client {};
    Ui_GetCtlRect(dialog, kOwnBoxText, &textRect);
    Ui_GetCtlRect(dialog, kBoxButton1, &button);
    Ui_GetClientRect(dialog, &client);
    EXPECT_GT(textRect.bottom - textRect.top, 16) << "two lines";
    EXPECT_GT(button.top, textRect.bottom) << "the buttons follow the text";
    EXPECT_LE(button.bottom, client.bottom);
    Ui_DestroyWindow(dialog);
}

// A button of the script box is not Escape.
TEST_F(BoxTest, ScriptBoxButtonIsNoEscape)
{
    Record r;
    UiWindow* dialog = openScript(&r, kMbYesNo);
    ASSERT_NE(dialog, nullptr);
    // Button 2 is No here, the same answer Escape gives for this set, so the escaped flag is the
    // only thing that tells the two apart.
    command(dialog, kBoxButton2);
    EXPECT_EQ(Ui_DialogResult(dialog), kIdNo);
    EXPECT_FALSE(r.escaped);
    Ui_DestroyWindow(dialog);
}

// Run modally the box is answered by the responder under its template name; unanswered it takes
// its default button and is logged.
TEST_F(BoxTest, ScriptBoxAnswersThroughTheResponder)
{
    int escaped = -1;
    int answer = UiResponder_AnswerDialog("SBMessageBox");
    UiResponder_Press(answer, kBoxButton2);
    EXPECT_EQ(Ui_ScriptMessageBox(&w_, "Go on?", "Ask", kMbYesNo | kMbIconQuestion, &escaped), kIdNo);
    EXPECT_EQ(escaped, 0);
    // An answer can also be queued under the box's caption instead of its template name.
    answer = UiResponder_AnswerDialog("Ask");
    UiResponder_Press(answer, kIdCancel);
    EXPECT_EQ(Bas_ScriptMessageBox(main_, "Go on?", "Ask", kMbYesNoCancel, &escaped), kIdCancel);
    EXPECT_EQ(escaped, 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    // The count is compared with its value before the call, so earlier boxes in this test do not
    // matter.
    int before = UiResponder_DefaultCount();
    EXPECT_EQ(Ui_ScriptMessageBox(&w_, "Go on?", "Ask", kMbYesNo | kMbDefButton2), kIdNo) << "the default button";
    EXPECT_EQ(UiResponder_DefaultCount(), before + 1);
}

} // namespace
