#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_test_support.h"

namespace {

using WindowTest = UiTest;

// The headless screen's frame and caption sizes (ui_headless.cpp).
constexpr int32_t kFrame = 4;
constexpr int32_t kCaption = 20;

// Extra data slots hold what the program stores (a workspace pointer in slot 0); slots beyond
// the class's count and bad handles store nothing.
TEST_F(WindowTest, ExtraDataSlotsKeepValuesWithinTheClassCount)
{
    UiWindow* w = top();
    int workspace = 0;
    EXPECT_EQ(Ui_SetWindowData(w, 0, reinterpret_cast<intptr_t>(&workspace)), 0);
    Ui_SetWindowData(w, 1, -5);
    EXPECT_EQ(Ui_GetWindowData(w, 0), reinterpret_cast<intptr_t>(&workspace));
    EXPECT_EQ(Ui_GetWindowData(w, 1), -5);
    EXPECT_EQ(Ui_SetWindowData(w, 2, 9), 0);
    EXPECT_EQ(Ui_GetWindowData(w, 2), 0);
    EXPECT_EQ(Ui_GetWindowData(w, -1), 0);
    Ui_SetUserData(w, 77);
    EXPECT_EQ(Ui_GetUserData(w), 77);
    EXPECT_EQ(Ui_GetWindowData(w, 1), -5) << "user data is no extra slot";
}

// Creation sends kWmCreate with the caller's parameter, then kWmSize with the client size.
TEST_F(WindowTest, CreationSendsCreateThenSize)
{
    int param = 0;
    void* passed = nullptr;
    g_react = [&passed](UiWindow*, uint32_t message, UiWParam, UiLParam lParam, bool&) -> UiResult {
        if (message == kWmCreate)
            passed = reinterpret_cast<UiCreateInfo*>(lParam)->createParam;
        return 0;
    };
    UiWindow* w = Ui_CreateWindow("REC", "t", kWsOverlappedWindow, 0, 0, 400, 300, nullptr, 0, &param);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(seen({kWmCreate, kWmSize}), (std::vector<uint32_t> {kWmCreate, kWmSize}));
    EXPECT_EQ(passed, &param);
    EXPECT_EQ(Ui_ParamLow(static_cast<uintptr_t>(g_seen[1].lParam)), 400u - 2 * kFrame);
    EXPECT_EQ(Ui_ParamHigh(static_cast<uintptr_t>(g_seen[1].lParam)), 300u - 2 * kFrame - kCaption);
    EXPECT_EQ(Ui_CreateWindow("NOCLASS", "", 0, 0, 0, 1, 1, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(Ui_CreateWindow("REC", "", kWsChild, 0, 0, 1, 1, nullptr, 0, nullptr), nullptr) << "a child needs a parent";
}

// A procedure that refuses kWmCreate gets no window, and nothing of it is left behind.
TEST_F(WindowTest, RefusedCreateLeavesNoWindow)
{
    g_react = [](UiWindow*, uint32_t message, UiWParam, UiLParam, bool& done) -> UiResult {
        done = message == kWmCreate;
        return -1;
    };
    EXPECT_EQ(Ui_CreateWindow("REC", "", kWsOverlappedWindow, 0, 0, 10, 10, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(seen({kWmCreate, kWmDestroy}), (std::vector<uint32_t> {kWmCreate, kWmDestroy}));
    EXPECT_EQ(Ui_UnregisterClass("REC"), 1) << "no window of the class is alive";
}

// Destroying a window destroys what it owns first, then itself before its children; every handle
// of them stops being valid, and calls on them fail quietly.
TEST_F(WindowTest, DestroyReachesOwnedWindowsAndChildrenInOrder)
{
    UiWindow* main = top();
    UiWindow* inner = child(main, 3);
    UiWindow* owned = Ui_CreateWindow("REC", "owned", kWsPopup, 0, 0, 50, 50, main, 0, nullptr);
    UiWindow* ownedByChild = Ui_CreateWindow("REC", "", kWsPopup, 0, 0, 50, 50, inner, 0, nullptr);
    EXPECT_EQ(Ui_GetParent(ownedByChild), main) << "the owner is the top-level window";
    settle();
    ASSERT_TRUE(Ui_DestroyWindow(main));
    std::vector<UiWindow*> order;
    for (const Seen& s : g_seen) {
        if (s.message == kWmDestroy)
            order.push_back(s.window);
    }
    EXPECT_EQ(order, (std::vector<UiWindow*> {owned, ownedByChild, main, inner}));
    for (UiWindow* gone : {main, inner, owned, ownedByChild}) {
        EXPECT_FALSE(Ui_IsWindow(gone));
        EXPECT_EQ(Ui_SendMessage(gone, kWmApp, 0, 0), 0);
        EXPECT_EQ(Ui_SetWindowText(gone, "x"), 0);
        EXPECT_EQ(Ui_DestroyWindow(gone), 0);
    }
}

// A procedure may destroy its own window while handling a message and return safely; a second
// destroy from its kWmDestroy does nothing.
TEST_F(WindowTest, ProcedureDestroyingItsOwnWindowReturnsSafely)
{
    UiWindow* w = top();
    settle();
    g_react = [](UiWindow* window, uint32_t message, UiWParam, UiLParam, bool& done) -> UiResult {
        if (message == kWmApp || message == kWmDestroy) {
            Ui_DestroyWindow(window);
            Ui_SetWindowText(window, "after");
            done = true;
        }
        return 0;
    };
    Ui_SendMessage(w, kWmApp, 0, 0);
    EXPECT_FALSE(Ui_IsWindow(w));
    EXPECT_EQ(seen({kWmDestroy}).size(), 1u);
}

// Maximizing fills the work area and tells the window; restoring returns to where it was.
TEST_F(WindowTest, MaximizeFillsTheWorkAreaAndRestoreReturns)
{
    UiWindow* w = top();
    settle();
    Ui_ShowWindow(w, kSwShowMaximized);
    EXPECT_TRUE(Ui_IsZoomed(w));
    UiRect rect {};
    Ui_GetWindowRect(w, &rect);
    EXPECT_EQ(rect.right - rect.left, Ui_GetSystemMetrics(kSmCxScreen));
    ASSERT_EQ(seen({kWmSize}).size(), 1u);
    EXPECT_EQ(g_seen.front().wParam, kSizeMaximized);
    Ui_ShowWindow(w, kSwRestore);
    EXPECT_FALSE(Ui_IsZoomed(w));
    Ui_GetWindowRect(w, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.bottom, 350);
    EXPECT_EQ(g_seen.back().message == kWmSize ? g_seen.back().wParam : 99u, kSizeRestored);
}

// The client area lies inside frame and caption; a child's client point maps through its parent.
TEST_F(WindowTest, ClientCoordinatesMapThroughFrameAndParent)
{
    UiWindow* main = top();
    UiWindow* inner = child(main, 1, 10, 20);
    UiRect client {};
    Ui_GetClientRect(main, &client);
    EXPECT_EQ(client.right, 400 - 2 * kFrame);
    EXPECT_EQ(client.bottom, 300 - 2 * kFrame - kCaption);
    UiPoint point {1, 2};
    Ui_ClientToScreen(inner, &point);
    EXPECT_EQ(point.x, 100 + kFrame + 10 + 1);
    EXPECT_EQ(point.y, 50 + kFrame + kCaption + 20 + 2);
    Ui_ScreenToClient(inner, &point);
    EXPECT_EQ(point.x, 1);
    Ui_SetMenuBarHeight(main, 20);
    Ui_GetClientRect(main, &client);
    EXPECT_EQ(client.bottom, 300 - 2 * kFrame - kCaption - 20) << "the menu bar takes room from the client";
}

// The pixel buffer starts in the class background; a resize keeps the overlapping pixels and
// fills the new part with the background.
TEST_F(WindowTest, PixelsStartInBackgroundAndSurviveResize)
{
    UiWindow* w = Ui_CreateWindow("REC", "", kWsChild, 0, 0, 4, 3, top(), 1, nullptr);
    UiPixels pixels {};
    ASSERT_TRUE(Ui_GetPixels(w, &pixels));
    ASSERT_EQ(pixels.width, 4);
    EXPECT_EQ(pixels.pixels[11], kBackgroundPixel);
    pixels.pixels[1 * pixels.stride + 2] = 0xFFABCDEF;
    Ui_MoveWindow(w, 0, 0, 6, 2, false);
    ASSERT_TRUE(Ui_GetPixels(w, &pixels));
    EXPECT_EQ(pixels.width, 6);
    EXPECT_EQ(pixels.pixels[1 * pixels.stride + 2], 0xFFABCDEFu);
    EXPECT_EQ(pixels.pixels[1 * pixels.stride + 5], kBackgroundPixel);
}

// A class that redraws on size changes gets its whole client area invalidated by a resize;
// painting erases with the background and validates.
TEST_F(WindowTest, ResizeInvalidatesAndPaintErasesWithBackground)
{
    UiWindow* w = top();
    settle();
    UiPixels pixels {};
    Ui_GetPixels(w, &pixels);
    std::fill(pixels.pixels, pixels.pixels + pixels.stride * pixels.height, 0xFF000000u);
    Ui_MoveWindow(w, 100, 50, 410, 300, false);
    UiRect update {};
    ASSERT_TRUE(Ui_GetUpdateRect(w, &update));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.right, 410 - 2 * kFrame);
    pump();
    EXPECT_EQ(seen({kWmPaint, kWmEraseBkgnd}), (std::vector<uint32_t> {kWmPaint, kWmEraseBkgnd}));
    EXPECT_FALSE(Ui_GetUpdateRect(w, nullptr));
    Ui_GetPixels(w, &pixels);
    EXPECT_EQ(pixels.pixels[0], kBackgroundPixel);
}

// Invalid areas add up to their bounding box, clipped to the client area.
TEST_F(WindowTest, InvalidAreasUniteWithinTheClient)
{
    UiWindow* w = top();
    settle();
    UiRect a {10, 10, 20, 20};
    UiRect b {-5, 15, 12, 40};
    Ui_InvalidateRect(w, &a, false);
    Ui_InvalidateRect(w, &b, false);
    UiRect update {};
    ASSERT_TRUE(Ui_GetUpdateRect(w, &update));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.top, 10);
    EXPECT_EQ(update.right, 20);
    EXPECT_EQ(update.bottom, 40);
    UiRect part {10, 10, 20, 20};
    Ui_ValidateRect(w, &part);
    EXPECT_TRUE(Ui_GetUpdateRect(w, nullptr)) << "a part does not validate the whole";
}

// A batch run nobody watches keeps no invalid areas, so nothing is painted; a watched run does.
TEST_F(WindowTest, UnseenRunKeepsNoInvalidAreas)
{
    UiWindow* w = top();
    settle();
    Ui_SetUnseen(true);
    Ui_InvalidateRect(w, nullptr, true);
    EXPECT_FALSE(Ui_GetUpdateRect(w, nullptr));
    Ui_SetUnseen(false);
    Ui_InvalidateRect(w, nullptr, true);
    EXPECT_TRUE(Ui_GetUpdateRect(w, nullptr));
}

// Window text is copied whole and read back within the caller's buffer.
TEST_F(WindowTest, WindowTextIsCutToTheBuffer)
{
    UiWindow* w = top();
    Ui_SetWindowText(w, "Trazel - design.cam");
    char small[7];
    EXPECT_EQ(Ui_GetWindowText(w, small, sizeof small), 6);
    EXPECT_STREQ(small, "Trazel");
    char none[1] = {'x'};
    EXPECT_EQ(Ui_GetWindowText(w, none, 1), 0);
    EXPECT_EQ(none[0], '\0');
}

// A class with live windows cannot be unregistered, a name cannot be registered twice.
TEST_F(WindowTest, ClassesStayWhileTheirWindowsLive)
{
    UiWindow* w = top();
    UiClass again {"REC", recordingProc, 0, 0, 0};
    EXPECT_EQ(Ui_RegisterClass(&again), 0);
    EXPECT_EQ(Ui_UnregisterClass("REC"), 0);
    Ui_DestroyWindow(w);
    EXPECT_EQ(Ui_UnregisterClass("REC"), 1);
}

// The program chooses headless when asked, in any case, or when there is no display.
TEST(BackendChoice, HeadlessWhenAskedOrWithoutDisplay)
{
    const char* asked[] = {"trazel32", "design.cam", "-HEADLESS"};
    EXPECT_EQ(Ui_ChooseBackend(3, asked), UiBackendChoice::Headless);
    const char* plain[] = {"trazel32", "-Mplay.mac"};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_EQ(Ui_ChooseBackend(2, plain), UiBackendChoice::Desktop);
    unsetenv("QT_QPA_PLATFORM");
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    std::string wayland = getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(Ui_ChooseBackend(2, plain), UiBackendChoice::Headless);
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty())
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_TRUE(Ui_IsHeadless());
}

} // namespace

namespace {

// A window's own scroll bar keeps its numbers with the position inside the range less the page;
// a bar never set is not shown; the user's use of a bar comes as kWmHScroll or kWmVScroll with the
// code low and the thumb's position high in wParam.
TEST_F(WindowTest, WindowScrollBarsKeepClampedNumbersAndReportTheirUse)
{
    UiWindow* w = top();
    UiScrollInfo info;
    EXPECT_EQ(Ui_GetScrollInfo(w, kSbHorz, &info), 0) << "not set";
    struct Row {
        UiScrollInfo set;
        int32_t max, page, pos;
    };
    const Row rows[] = {
        {{0, 99, 10, 50}, 99, 10, 50},
        {{0, 99, 10, 95}, 99, 10, 90},   // the page stays inside the range
        {{0, 99, 10, -3}, 99, 10, 0},
        {{0, 9, 30, 4}, 9, 10, 0},       // a page wider than the range
        {{5, 2, 0, 0}, 5, 0, 5},         // max below min
    };
    for (const Row& r : rows) {
        Ui_SetScrollInfo(w, kSbVert, r.set);
        ASSERT_EQ(Ui_GetScrollInfo(w, kSbVert, &info), 1);
        EXPECT_EQ(info.max, r.max);
        EXPECT_EQ(info.page, r.page);
        EXPECT_EQ(info.pos, r.pos) << r.set.pos;
    }
    EXPECT_EQ(Ui_GetScrollInfo(w, kSbHorz, &info), 0) << "only the bar set shows";
    Ui_SetScrollInfo(w, 2, UiScrollInfo {0, 9, 1, 1});
    g_seen.clear();
    Ui_NativeScroll(w, kSbHorz, kSbThumbTrack, 300);
    Ui_NativeScroll(w, kSbVert, kSbLineDown, 0);
    Ui_NativeScroll(w, 2, kSbLineDown, 0);
    std::vector<Seen> scrolls;
    for (const Seen& s : g_seen)
        if (s.message == kWmHScroll || s.message == kWmVScroll)
            scrolls.push_back(s);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].message, kWmHScroll);
    EXPECT_EQ(scrolls[0].wParam, static_cast<UiWParam>(kSbThumbTrack | (300 << 16)));
    EXPECT_EQ(scrolls[1].message, kWmVScroll);
    EXPECT_EQ(scrolls[1].wParam, static_cast<UiWParam>(kSbLineDown));
}

} // namespace
