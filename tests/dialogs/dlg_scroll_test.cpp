// The scroll-bar manager.
#include <vector>

#include "dialogs/dlg_scroll.h"
#include "dlg_fixture.h"

namespace {

constexpr UiDlgItem kItems[] = {{300, UiCtlKind::ScrollBar, "", 10, 10, 16, 100, kUiDlgVertical, 0}};
const UiDlgTemplate kPage {"PAGE_DLG", "Page", 100, 120, 0, kItems, 1};

UiResult plainProc(UiWindow*, uint32_t, UiWParam, UiLParam) { return 0; }

std::vector<int> g_positions;
void record(UiWindow*, void*, int, int position, int) { g_positions.push_back(position); }

class ScrollTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog_ = Ui_CreateDialogFrom(&kPage, main_, plainProc, 0);
        bar_ = Ui_GetDlgItem(dialog_, 300);
        g_positions.clear();
    }
    void TearDown() override
    {
        Ui_ScrollFreeAll(&list_);
        DialogTest::TearDown();
    }
    int scroll(int code, int thumb = 0) { return Ui_ScrollApply(&list_, dialog_, kWmVScroll, bar_, code, thumb); }
    UiWindow* dialog_ = nullptr;
    UiWindow* bar_ = nullptr;
    UiScrollList list_ {};
};

TEST_F(ScrollTest, PageDownStopsAtTheLastFullPage)
{
    ASSERT_EQ(Ui_ScrollCreate(&list_, dialog_, 300, kSbCtl, 4, 4, 10, nullptr, record), 1);
    EXPECT_EQ(scroll(kSbPageDown), 1);
    EXPECT_EQ(Ui_ScrollGetPos(&list_, 300), 6);
    EXPECT_EQ(scroll(kSbPageDown), 0);
    EXPECT_EQ(scroll(kSbLineDown), 0) << "a line down at total - page does nothing";
    EXPECT_EQ(scroll(kSbPageUp), 1);
    EXPECT_EQ(Ui_ScrollGetPos(&list_, 300), 2);
    EXPECT_EQ(Ui_SendMessage(bar_, kSbmGetPos, 0, 0), 2) << "the thumb follows";
}

TEST_F(ScrollTest, BarIsEnabledOnlyWithMoreThanAPage)
{
    ASSERT_EQ(Ui_ScrollCreate(&list_, dialog_, 300, kSbCtl, 0, 4, 4, nullptr, nullptr), 1);
    EXPECT_FALSE(Ui_IsWindowEnabled(bar_));
    Ui_ScrollAddRange(&list_, 300, 1);
    EXPECT_TRUE(Ui_IsWindowEnabled(bar_));
    Ui_ScrollSubRange(&list_, 300, 9);
    EXPECT_FALSE(Ui_IsWindowEnabled(bar_));
}

TEST_F(ScrollTest, SetPosClampsAndReturnsWhatWasAsked)
{
    ASSERT_EQ(Ui_ScrollCreate(&list_, dialog_, 300, kSbCtl, 3, 4, 10, nullptr, record), 1);
    EXPECT_EQ(Ui_ScrollSetPos(&list_, 300, -5), -5);
    EXPECT_EQ(Ui_ScrollGetPos(&list_, 300), 0);
    EXPECT_EQ(Ui_ScrollSetPos(&list_, 300, 99), 99);
    EXPECT_EQ(Ui_ScrollGetPos(&list_, 300), 6);
    EXPECT_EQ(Ui_ScrollGetPos(&list_, 301), -1);
}

TEST_F(ScrollTest, ThumbTrackCallsBackForEveryPosition)
{
    ASSERT_EQ(Ui_ScrollCreate(&list_, dialog_, 300, kSbCtl, 0, 4, 10, nullptr, record), 1);
    g_positions.clear();
    UiWParam track = static_cast<UiWParam>(Ui_MakeParam(kSbThumbTrack, 3));
    EXPECT_EQ(Ui_ScrollOnMessage(&list_, dialog_, kWmVScroll, track, bar_), 1);
    track = static_cast<UiWParam>(Ui_MakeParam(kSbThumbTrack, 5));
    EXPECT_EQ(Ui_ScrollOnMessage(&list_, dialog_, kWmVScroll, track, bar_), 1);
    EXPECT_EQ(g_positions, (std::vector<int> {3, 5}));
    int changed = 1;
    EXPECT_EQ(Ui_ScrollApplyQuiet(&list_, dialog_, kWmVScroll, bar_, kSbThumbTrack, 5, &changed), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Ui_ScrollOnMessage(&list_, dialog_, kWmVScroll, track, nullptr), 0) << "unknown bar";
}

} // namespace
