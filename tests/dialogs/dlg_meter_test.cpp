// The progress meter and the notice.
#include <string>

#include "dlg_fixture.h"

namespace {

using MeterTest = DialogTest;

TEST_F(MeterTest, HeadlessMeterNeverWaitsAndEndsAtAHundred)
{
    // Headless, a jump straight to a hundred is shown at once (the desktop animates it with waits).
    for (int run = 0; run < 10; ++run) {
        EXPECT_EQ(Meter_Update("Import", 0), 1);
        EXPECT_NE(window_.progressMeter, nullptr);
        EXPECT_FALSE(Ui_IsWindowEnabled(main_)) << "the main window is disabled while a meter is open";
        EXPECT_EQ(Meter_Update(nullptr, 100), 1);
        EXPECT_EQ(Meter_Percent(), 100);
        EXPECT_EQ(Meter_Blocks(), 20);
        EXPECT_EQ(Meter_Update(nullptr, -1), 1);
        EXPECT_EQ(window_.progressMeter, nullptr);
        EXPECT_TRUE(Ui_IsWindowEnabled(main_));
    }
}

TEST_F(MeterTest, CancelStopsTheOperationUntilTheNextMeterOpens)
{
    ASSERT_EQ(Meter_Update("Export", 0), 1);
    int answer = UiResponder_AnswerDialog("MeterDlgBox");
    UiResponder_Press(answer, kIdCancel);
    EXPECT_EQ(Meter_Update(nullptr, 10), 0);
    EXPECT_TRUE(Ui_IsWindowEnabled(main_));
    EXPECT_EQ(Meter_Poll(), 0);
    pump();
    EXPECT_EQ(window_.progressMeter, nullptr) << "the main loop destroyed the cancelled meter";
    EXPECT_EQ(Meter_Update("Export", 0), 1);
    EXPECT_NE(window_.progressMeter, nullptr);
    EXPECT_EQ(Meter_Update(nullptr, 50), 1);
}

TEST_F(MeterTest, TitleIsKeptForAnEmptyTitleAndTheDetailIsCut)
{
    Meter_Update("Layers", 0);
    Meter_Update(nullptr, -1);
    Meter_Update("  ", 0);
    EXPECT_STREQ(Meter_TitleText(), "Layers : ");
    Meter_SetText(std::string(500, 'd').c_str());
    EXPECT_EQ(std::string(Meter_TitleText()).size(), std::string("Layers : ").size() + 428);
}

TEST_F(MeterTest, MeterSitsAtTheBottomOfTheClientArea)
{
    Meter_Update("Place", 0);
    UiRect meter {};
    UiRect client {};
    Ui_GetWindowRect(window_.progressMeter, &meter);
    Ui_GetClientRect(main_, &client);
    UiPoint bottom {0, client.bottom};
    Ui_ClientToScreen(main_, &bottom);
    EXPECT_EQ(meter.bottom, bottom.y);
    EXPECT_EQ(meter.right - meter.left, client.right);
}

TEST(NoticeTest, LineBreakRulesOfTheNotice)
{
    struct Row {
        const char* text;
        std::vector<std::string> lines;
    } rows[] = {
        {"one\r\ntwo", {"one", " two"}},
        {"one\n\ntwo", {"one", " two"}},
        {"one\n\n\ntwo", {"one", " ", "two"}},
        {"\nhidden", {}},
        {"single", {"single"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Meter_SplitNotice(row.text), row.lines) << row.text;
}

TEST_F(MeterTest, NoticeShowsAndHides)
{
    Meter_ShowNotice(&w_, "Layer %d of %d", 2, 7);
    ASSERT_NE(window_.noticeWindow, nullptr);
    EXPECT_EQ(Meter_NoticeText(&w_), "Layer 2 of 7");
    Meter_ShowNotice(&w_, "Layer %d of %d", 3, 7);
    EXPECT_EQ(Meter_NoticeText(&w_), "Layer 3 of 7");
    Meter_HideNotice(&w_);
    EXPECT_EQ(window_.noticeWindow, nullptr);
    EXPECT_EQ(Meter_NoticeText(&w_), "");
}

} // namespace
