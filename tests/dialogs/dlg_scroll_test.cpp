// The scroll-bar manager.
#include <vector>

#include "dialogs/dlg_scroll.h"
#include "dlg_fixture.h"

namespace {

constexpr UiDlgItem kItems[] = {{300, UiCtlKind::ScrollBar, "", 10, 10, 16, 100, kUiDlgVertical, 0}};
const UiDlgTemplate kPage {"PAGE_DLG", "Page", 100, 120, 0, kItems, 1};

// Answers 0 to every message, so nothing scrolls by itself in the tests built on kPage; they call
// the scroll functions directly.
UiResult plainProc(UiWindow*, uint32_t, UiWParam, UiLParam) { return 0; }

// The callback is a plain function without state of its own, so the positions gather here in call
// order; SetUp empties the list before each test.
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
    // Hands the code straight to Ui_ScrollApply without packing a message; 1 means that the
    // position moved, 0 that it stayed.
    int scroll(int code, int thumb = 0) { return Ui_ScrollApply(&list_, dialog_, kWmVScroll, bar_, code, thumb); }
    UiWindow* dialog_ = nullptr;
    UiWindow* bar_ = nullptr;
    UiScrollList list_ {};
};

TEST_F(ScrollTest, PageDownStopsAtTheLastFullPage)
{
    // Position 4, page 4, total 10: the last full page starts at 10 - 4 = 6, so a page down from 4
    // lands on 6 and not on 8. The page up then gives 6 - 4 = 2.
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
    // Taking 9 from a total of 5 asks for more than there is; the bar must simply end up disabled
    // again.
    Ui_ScrollSubRange(&list_, 300, 9);
    EXPECT_FALSE(Ui_IsWindowEnabled(bar_));
}

TEST_F(ScrollTest, SetPosClampsAndReturnsWhatWasAsked)
{
    ASSERT_EQ(Ui_ScrollCreate(&list_, dialog_, 300, kSbCtl, 3, 4, 10, nullptr, record), 1);
    // The return value echoes the request even when it is clamped; the stored position has to be
    // read with Ui_ScrollGetPos, 0 here and 6 after asking for 99.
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
    // changed starts at 1 so that the check sees it being written: the bar already stands at 5,
    // and a track to the same place is no change.
    EXPECT_EQ(Ui_ScrollApplyQuiet(&list_, dialog_, kWmVScroll, bar_, kSbThumbTrack, 5, &changed), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Ui_ScrollOnMessage(&list_, dialog_, kWmVScroll, track, nullptr), 0) << "unknown bar";
}

// The bar's own input as the dialog hears it: a click below the thumb pages down and above it pages
// up, a notch of the wheel towards the user scrolls three lines down and away three up; the wheel
// over a control that does not scroll goes to the dialog.
constexpr UiDlgItem kInputItems[] = {{300, UiCtlKind::ScrollBar, "", 10, 10, 16, 100, kUiDlgVertical, 0},
                                     {301, UiCtlKind::Text, "row", 30, 10, 60, 20, 0, 0}};
const UiDlgTemplate kInputPage {"PAGE_DLG", "Page", 100, 120, 0, kInputItems, 2};
// The window procedure has no other way to a test's list; while this is null, scroll messages are
// answered with 0.
UiScrollList* g_list = nullptr;
int g_wheels = 0;

UiResult scrollingProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmVScroll && g_list)
        return Ui_ScrollOnMessage(g_list, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    g_wheels += message == kWmMouseWheel ? 1 : 0;
    return 0;
}

TEST_F(ScrollTest, ClicksAndTheWheelOnTheBarScrollTheDialog)
{
    UiWindow* dialog = Ui_CreateDialogFrom(&kInputPage, main_, scrollingProc, 0);
    UiWindow* bar = Ui_GetDlgItem(dialog, 300);
    UiScrollList list {};
    g_list = &list;
    g_wheels = 0;
    ASSERT_EQ(Ui_ScrollCreate(&list, dialog, 300, kSbCtl, 0, 4, 10, nullptr, nullptr), 1);
    auto click = [bar](int y) { Ui_SendMessage(bar, kWmLButtonDown, 0, Ui_MakeParam(8, static_cast<uint32_t>(y))); };
    auto wheel = [](UiWindow* at, int delta) {
        // The wheel amount travels in the upper 16 bits. The cast first cuts -120 to 0xFF88, so
        // that its sign does not spread further.
        Ui_SendMessage(at, kWmMouseWheel, static_cast<UiWParam>(Ui_MakeParam(0, static_cast<uint16_t>(delta))), 0);
    };
    click(95);
    EXPECT_EQ(Ui_ScrollGetPos(&list, 300), 4) << "below the thumb: a page down";
    click(5);
    EXPECT_EQ(Ui_ScrollGetPos(&list, 300), 0) << "above the thumb: a page up";
    click(5);
    EXPECT_EQ(Ui_ScrollGetPos(&list, 300), 0) << "on the thumb: nothing";
    wheel(bar, -120);
    EXPECT_EQ(Ui_ScrollGetPos(&list, 300), 3) << "a notch towards the user: three lines down";
    wheel(bar, 120);
    EXPECT_EQ(Ui_ScrollGetPos(&list, 300), 0) << "a notch away: three lines up";
    // The two notches over the bar came to the dialog as scroll messages, not as wheel messages.
    EXPECT_EQ(g_wheels, 0);
    wheel(Ui_GetDlgItem(dialog, 301), 120);
    EXPECT_EQ(g_wheels, 1) << "the wheel over a text does not reach its dialog";
    // The list is local to this test, so g_list is cleared before the dialog goes: a scroll
    // message sent during the destruction then finds null.
    Ui_ScrollFreeAll(&list);
    g_list = nullptr;
    Ui_DestroyWindow(dialog);
}

} // namespace
