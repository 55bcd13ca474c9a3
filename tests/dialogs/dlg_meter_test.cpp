// The progress meter and the notice.
#include <csignal>
#include <string>

#include "dlg_fixture.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/os/os_signal.h"
#include "platform/ui/ui_window.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/kyvexpe/kyvexpe_services.h"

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

// A stop signal is the operation's Cancel: a pour or a DRC whose meter went on answering 1 ran
// to its end (seconds) after SIGTERM. A meter without Cancel still goes on, and so does one
// opened before any signal came.
TEST_F(MeterTest, StopSignalCancelsTheOperationOfAnOpenMeter)
{
    ASSERT_EQ(Meter_Update("Pour", 0), 1);
    EXPECT_EQ(Meter_Update(nullptr, 10), 1);
    EXPECT_EQ(Meter_Poll(), 1);
    ASSERT_TRUE(Os_InstallStopSignals());
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(Meter_Update(nullptr, 20), 0);
    EXPECT_EQ(Meter_Poll(), 0);
    EXPECT_EQ(Meter_UpdateNoCancel(nullptr, 30), 1) << "an operation that cannot be cancelled goes on";
    Os_RemoveStopSignals();
    Os_ClearStopSignal();
    EXPECT_EQ(Meter_Update(nullptr, 40), 1) << "no stop: the operation goes on";
}

// The polygon engine reports to the meter through its services table, as the program registers it.
class EngineMeterTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        saved_ = KyvexPE_Services().save();
        KyvexPE_Services().meter = Meter_Report;
    }
    void TearDown() override
    {
        KyvexPE_Services().restore(saved_);
        DialogTest::TearDown();
    }

    // A merge of a long row of overlapping circles: long enough to report progress.
    static PEGeom mergeRow()
    {
        PEGeom list = KyvexPE_NewPEList();
        for (int i = 0; i < 100; ++i)
            KyvexPE_AddGeom(list, KyvexPE_NewPECircle({i * 10, 0}, 30, 1));
        return KyvexPE_Merge(list, 1);
    }

    // Opens a meter whose Cancel button the user presses at the first look.
    static void openMeterCancelledAtOnce(const char* title)
    {
        ASSERT_EQ(Meter_Update(title, 0), 1);
        int answer = UiResponder_AnswerDialog("MeterDlgBox");
        UiResponder_Press(answer, kIdCancel);
    }

    // A merge that runs to its end: a result, not cancelled.
    static void expectMergeCompletes()
    {
        PEGeom merged = mergeRow();
        EXPECT_NE(merged, nullptr);
        EXPECT_EQ(KyvexPE_WasCancelled(), 0);
        KyvexPE_DeleteGeom(merged);
    }

    SvcTable::Saved saved_;
};

TEST_F(EngineMeterTest, PolygonMergeDrivesTheOpenMeterToAHundred)
{
    ASSERT_EQ(Meter_Update("Merge", 0), 1);
    expectMergeCompletes();
    EXPECT_EQ(Meter_Percent(), 100);
    EXPECT_NE(window_.progressMeter, nullptr) << "the meter stays open for the operation that opened it";
}

TEST_F(EngineMeterTest, CancelInTheMeterCancelsThePolygonMerge)
{
    openMeterCancelledAtOnce("Merge");
    EXPECT_EQ(mergeRow(), nullptr);
    EXPECT_EQ(KyvexPE_WasCancelled(), 1);
}

TEST_F(EngineMeterTest, AnEarlierCancelDoesNotStopAMergeWithoutAMeter)
{
    openMeterCancelledAtOnce("Export");
    EXPECT_EQ(Meter_Update(nullptr, 10), 0);
    pump();
    ASSERT_EQ(window_.progressMeter, nullptr);
    expectMergeCompletes();
    EXPECT_EQ(window_.progressMeter, nullptr) << "no meter opens for an operation that did not open one";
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

// The notice is as wide as its widest line as the face measures it; a batch run nobody watches
// reckons the width from the average character instead (and the meter counts its blocks there
// without painting them).
TEST_F(MeterTest, NoticeIsAsWideAsItsWidestLine)
{
    const std::string wide = "Loading the default font WWWWWWWWWWWW";
    auto noticeWidth = [this](const char* text) {
        Meter_ShowNotice(&w_, "%s", text);
        UiRect box {};
        Ui_GetWindowRect(window_.noticeWindow, &box);
        Meter_HideNotice(&w_);
        return box.right - box.left - 2 * Ui_GetSystemMetrics(kSmCxFrame) - 24;
    };
    GdiDC* dc = Gdi_GetDC(main_);
    ASSERT_NE(dc, nullptr);
    GdiSize measured {};
    Gdi_GetTabbedTextExtent(dc, wide.c_str(), wide.size(), &measured);
    GdiTextMetrics metrics {};
    Gdi_GetTextMetrics(dc, &metrics);
    Gdi_ReleaseDC(main_, dc);
    ASSERT_GT(measured.cx, 0);
    EXPECT_EQ(noticeWidth(("short\n" + wide).c_str()), measured.cx);

    Ui_SetUnseen(true);
    EXPECT_EQ(noticeWidth(("short\n" + wide).c_str()), static_cast<int32_t>(wide.size()) * metrics.aveCharWidth);
    ASSERT_EQ(Meter_Update("Import", 0), 1);
    EXPECT_EQ(Meter_Update(nullptr, 47), 1);
    EXPECT_EQ(Meter_Blocks(), 9);
    EXPECT_EQ(Meter_Update(nullptr, -1), 1);
    Ui_SetUnseen(false);
}

} // namespace
