// The choice box and the percentage meter, answered by the responder.
#include "dialogs/dlg_choice.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_template.h"
#include "dlg_fixture.h"

namespace {

class ChoiceTest : public DialogTest {
protected:
    int run(uint16_t set, uint16_t def, int pressId)
    {
        int answer = UiResponder_AnswerDialog("DEV_OKIGNORECANCEL_DLG");
        UiResponder_Press(answer, pressId);
        return Ui_ChoiceBox(&w_, "Caption", "Text", "One", "Two", "Three", set, def);
    }
};

TEST_F(ChoiceTest, FocusFallsToTheNextEnabledButtonInTheDefaultsOrder)
{
    struct Row {
        uint16_t set;
        uint16_t def;
        int expected;
    } rows[] = {
        {0x7, 1, 1}, {0x7, 2, 2}, {0x7, 3, 3}, {0x7, 9, 1}, // all enabled: the default itself
        {0x5, 2, 1},                                        // second off: the first
        {0x4, 2, 3},                                        // first and second off: the third
        {0x3, 3, 1},                                        // third off: the first
        {0x2, 3, 2},                                        // first and third off: the second
        {0x6, 1, 2}, {0x4, 1, 3},                           // first off: the second, then the third
        {0x0, 3, 1},                                        // set 0 keeps the first enabled
    };
    for (const Row& row : rows)
        EXPECT_EQ(Ui_ChoiceFocusButton(row.set, row.def), row.expected) << row.set << " " << row.def;
}

TEST_F(ChoiceTest, ButtonsAnswerOneTwoThreeAndEnterEscapeMapToFirstAndThird)
{
    struct Row {
        int press;
        int expected;
    } rows[] = {{kChoiceFirst, 1}, {kChoiceSecond, 2}, {kChoiceThird, 3}, {kIdOk, 1}, {kIdCancel, 3}};
    for (const Row& row : rows)
        EXPECT_EQ(run(0x7, 1, row.press), row.expected) << row.press;
}

TEST_F(ChoiceTest, DisabledButtonCannotAnswerAndTheBoxFallsBackToCancel)
{
    // Set 0 disables the second and third buttons, not the first: a press of the second is
    // ignored and the unanswered box ends through its default (the first button).
    EXPECT_EQ(run(0, 1, kChoiceSecond), 1);
    EXPECT_EQ(run(0, 1, kChoiceFirst), 1);
    // The first disabled by a set without bit 0x1: a click on it does nothing either.
    EXPECT_NE(run(kChoiceBit2 | kChoiceBit3, 1, kChoiceFirst), 1);
}

TEST_F(ChoiceTest, OkIgnoreAllCancelTranslatesEveryWayOut)
{
    struct Row {
        int press;
        int expected;
    } rows[] = {{kChoiceFirst, kUiOk}, {kChoiceSecond, kUiIgnoreAll}, {kChoiceThird, kUiCancel},
                {kIdCancel, kUiCancel}};
    for (const Row& row : rows) {
        int answer = UiResponder_AnswerDialog("DEV_OKIGNORECANCEL_DLG");
        UiResponder_Press(answer, row.press);
        EXPECT_EQ(Ui_OkIgnoreAllCancel(&w_, "Caption", "Text"), row.expected) << row.press;
    }
}

// An unanswered box pressed the first button whatever the default: a question whose safe answer
// is the second lost it in every headless run. The log names the question.
TEST_F(ChoiceTest, UnansweredBoxAnswersItsDefaultButtonAndLogsTheQuestion)
{
    for (uint16_t def : {1, 2, 3}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Ui_ChoiceBox(&w_, "Caption", "The question", "One", "Two", "Three", 0x7, def), def);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("\"Caption\"] \"The question\" not answered"), std::string::npos) << log;
    }
}

TEST_F(ChoiceTest, PercentMeterShowsOnlyStepsOfAtLeastTheStepAndAlwaysAHundred)
{
    MeterPercent run;
    Meter_StartPercent(&run, 3, "Working");
    EXPECT_EQ(Meter_Percent(), 0);
    struct Row {
        int32_t done;
        int32_t total;
        int32_t shown; // the meter's percentage afterwards
        int32_t last;
    } rows[] = {
        {7, 100, 0, 3},     // 7 % is only 4 above 3
        {8, 100, 8, 8},     // grown by 5
        {5, 0, 8, 8},       // a total of 0 shows nothing
        {99, 1000, 8, 8},   // 9.9 % truncates to 9
        {130, 1000, 13, 13},
        {1000, 1000, 100, 100},
        {5000, 1000, 100, 100}, // beyond the total stays at a hundred
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Meter_StepPercent(&run, row.done, row.total, 5), 0) << row.done;
        EXPECT_EQ(Meter_Percent(), row.shown) << row.done;
        EXPECT_EQ(run.last, row.last) << row.done;
    }
}

TEST_F(ChoiceTest, PercentMeterCancelClosesTheMeterAndAnswersOne)
{
    MeterPercent run;
    Meter_StartPercent(&run, 0, "Working");
    int answer = UiResponder_AnswerDialog("MeterDlgBox");
    UiResponder_Press(answer, kIdCancel);
    EXPECT_EQ(Meter_StepPercent(&run, 50, 100, 5), 1);
    pump();
    EXPECT_EQ(window_.progressMeter, nullptr);
    EXPECT_TRUE(Ui_IsWindowEnabled(main_));
}

} // namespace
