#include <gtest/gtest.h>

#include <csignal>

#include "platform/os/os_signal.h"
#include "platform/ui/ui_test_support.h"

namespace {

constexpr uint32_t kA = kWmApp + 1;
constexpr uint32_t kB = kWmApp + 2;
constexpr uint32_t kC = kWmApp + 3;
constexpr uint32_t kD = kWmApp + 4;

using QueueTest = UiTest;

// A stop signal becomes the quit request with exit code 128 + its number, ahead of what is
// queued, so that no queued command starts while the program ends; the queued messages stay.
TEST_F(QueueTest, StopSignalBecomesTheQuitAheadOfQueuedMessages)
{
    UiWindow* w = top();
    settle();
    ASSERT_TRUE(Os_InstallStopSignals());
    Ui_PostMessage(w, kA, 0, 0);
    raise(SIGTERM);
    UiMsg msg {};
    EXPECT_EQ(Ui_GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, kWmQuit);
    EXPECT_EQ(msg.wParam, static_cast<UiWParam>(128 + SIGTERM));
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
    EXPECT_EQ(msg.message, kA) << "the stop is turned into one quit request only";
    Os_RemoveStopSignals();
    Os_ClearStopSignal();
}

// A sent message is handled at once, ahead of one posted before it.
TEST_F(QueueTest, SendIsHandledBeforeAnEarlierPost)
{
    UiWindow* w = top();
    settle();
    ASSERT_TRUE(Ui_PostMessage(w, kA, 1, 0));
    Ui_SendMessage(w, kB, 2, 0);
    EXPECT_EQ(seen({kA, kB}), (std::vector<uint32_t> {kB}));
    pump();
    EXPECT_EQ(seen({kA, kB}), (std::vector<uint32_t> {kB, kA}));
}

// Posted messages come out in the order they went in, whatever window they are for.
TEST_F(QueueTest, PostsKeepTheirOrderAcrossWindows)
{
    UiWindow* one = top();
    UiWindow* two = top();
    settle();
    Ui_PostMessage(one, kA, 0, 0);
    Ui_PostMessage(two, kB, 0, 0);
    Ui_PostMessage(one, kC, 0, 0);
    pump();
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0].window, one);
    EXPECT_EQ(g_seen[1].window, two);
    EXPECT_EQ(g_seen[2].message, kC);
}

// Peeking without removing hands out the same message again; removing takes it away.
TEST_F(QueueTest, PeekWithoutRemoveLeavesTheMessage)
{
    UiWindow* w = top();
    settle();
    Ui_PostMessage(w, kA, 11, 22);
    UiMsg msg {};
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, kA, kA, kPmNoRemove));
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, kA, kA, kPmNoRemove));
    EXPECT_EQ(msg.wParam, 11u);
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, kA, kA, kPmRemove));
    EXPECT_EQ(msg.lParam, 22);
    EXPECT_FALSE(Ui_PeekMessage(&msg, nullptr, kA, kA, kPmRemove));
}

// A window or range filter takes the first matching message and leaves the others in order.
TEST_F(QueueTest, FiltersTakeMatchingMessagesAndLeaveTheRest)
{
    UiWindow* one = top();
    UiWindow* two = top();
    UiWindow* inner = child(two, 5);
    settle();
    Ui_PostMessage(one, kA, 0, 0);
    Ui_PostMessage(inner, kB, 0, 0);
    Ui_PostMessage(one, kC, 0, 0);
    UiMsg msg {};
    ASSERT_TRUE(Ui_PeekMessage(&msg, two, 0, 0, kPmRemove));
    EXPECT_EQ(msg.window, inner) << "a window filter includes its children";
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, kC, kD, kPmRemove));
    EXPECT_EQ(msg.message, kC);
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove));
    EXPECT_EQ(msg.message, kA);
}

// The quit request waits behind queued messages and ends the loop with its code.
TEST_F(QueueTest, QuitComesAfterQueuedMessagesWithItsCode)
{
    UiWindow* w = top();
    settle();
    Ui_PostMessage(w, kA, 0, 0);
    Ui_PostQuitMessage(7);
    Ui_PostMessage(w, kB, 0, 0);
    UiMsg msg {};
    ASSERT_EQ(Ui_GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kA);
    ASSERT_EQ(Ui_GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kB);
    ASSERT_EQ(Ui_GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, kWmQuit);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(Ui_PeekMessage(&msg, nullptr, 0, 0, kPmNoRemove)) << "the quit request is taken once";
}

// A procedure may run a loop of its own; the messages it takes are handled inside it, and the
// outer loop carries on with what is left.
TEST_F(QueueTest, NestedLoopHandlesMessagesInsideAProcedure)
{
    UiWindow* w = top();
    settle();
    int depth = 0;
    std::vector<std::pair<uint32_t, int>> handled;
    g_react = [&](UiWindow*, uint32_t message, UiWParam, UiLParam, bool& done) -> UiResult {
        if (message < kWmApp)
            return 0;
        handled.emplace_back(message, depth);
        if (message == kA) {
            ++depth;
            UiMsg inner {};
            while (Ui_GetMessage(&inner, nullptr, 0, 0)) {
                Ui_DispatchMessage(&inner);
                if (inner.message == kC)
                    break;
            }
            --depth;
        }
        done = true;
        return 0;
    };
    for (uint32_t m : {kA, kB, kC, kD})
        Ui_PostMessage(w, m, 0, 0);
    Ui_PostQuitMessage(0);
    UiMsg msg {};
    while (Ui_GetMessage(&msg, nullptr, 0, 0))
        Ui_DispatchMessage(&msg);
    std::vector<std::pair<uint32_t, int>> expected {{kA, 0}, {kB, 1}, {kC, 1}, {kD, 0}};
    EXPECT_EQ(handled, expected);
}

// A quit taken by a nested loop ends it; posted again, it ends the outer loop with the same code.
TEST_F(QueueTest, QuitInNestedLoopReachesTheOuterLoop)
{
    UiWindow* w = top();
    settle();
    bool innerEnded = false;
    g_react = [&](UiWindow*, uint32_t message, UiWParam, UiLParam, bool& done) -> UiResult {
        if (message != kA)
            return 0;
        UiMsg inner {};
        while (Ui_GetMessage(&inner, nullptr, 0, 0))
            Ui_DispatchMessage(&inner);
        innerEnded = true;
        Ui_PostQuitMessage(static_cast<int>(inner.wParam));
        done = true;
        return 0;
    };
    Ui_PostMessage(w, kA, 0, 0);
    Ui_PostQuitMessage(3);
    UiMsg msg {};
    int loops = 0;
    while (Ui_GetMessage(&msg, nullptr, 0, 0) && ++loops < 10)
        Ui_DispatchMessage(&msg);
    EXPECT_TRUE(innerEnded);
    EXPECT_EQ(msg.message, kWmQuit);
    EXPECT_EQ(msg.wParam, 3u);
}

// The character of a translated key-down is the very next message, ahead of later posts.
TEST_F(QueueTest, TranslatedCharacterComesNext)
{
    UiWindow* w = top();
    settle();
    Ui_InputKey(w, kVkShift, true, false, kUiTextFromKey, 0);
    Ui_InputKey(w, 'Q', true, false, kUiTextFromKey, 0);
    Ui_PostMessage(w, kA, 0, 0);
    pump();
    EXPECT_EQ(seen({kWmKeyDown, kWmChar, kA}),
              (std::vector<uint32_t> {kWmKeyDown, kWmKeyDown, kWmChar, kA}));
    EXPECT_EQ(g_seen[2].wParam, static_cast<UiWParam>('Q'));
}

// Headless, a loop with nothing to wait for ends instead of hanging; an idle hook that posts
// keeps it going.
TEST_F(QueueTest, HeadlessLoopWithNothingToWaitForEnds)
{
    UiWindow* w = top();
    settle();
    static UiWindow* target;
    static int calls;
    target = w;
    calls = 0;
    Ui_Services().idle = []() -> int { return ++calls == 1 ? Ui_PostMessage(target, kA, 0, 0) : 0; };
    UiMsg msg {};
    testing::internal::CaptureStderr();
    ASSERT_EQ(Ui_GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kA);
    EXPECT_EQ(Ui_GetMessage(&msg, nullptr, 0, 0), 0);
    std::string note = testing::internal::GetCapturedStderr();
    EXPECT_EQ(msg.message, kWmQuit);
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_NE(note.find("nothing left to wait for"), std::string::npos);
}

// A destroyed window's queued messages go with it, and posting to its handle fails.
TEST_F(QueueTest, DestroyedWindowLosesItsQueuedMessages)
{
    UiWindow* gone = top();
    UiWindow* stays = top();
    settle();
    Ui_PostMessage(gone, kA, 0, 0);
    Ui_PostMessage(stays, kB, 0, 0);
    Ui_DestroyWindow(gone);
    EXPECT_FALSE(Ui_PostMessage(gone, kC, 0, 0));
    g_seen.clear();
    pump();
    EXPECT_EQ(seen({kA, kB, kC}), (std::vector<uint32_t> {kB}));
}

// Paint waits until nothing is queued, and a procedure that ignores it is not handed it again.
TEST_F(QueueTest, PaintComesLastAndOnlyOnce)
{
    UiWindow* w = top();
    settle();
    g_react = [](UiWindow*, uint32_t message, UiWParam, UiLParam, bool& done) -> UiResult {
        done = message == kWmPaint;
        return 0;
    };
    Ui_InvalidateRect(w, nullptr, false);
    Ui_PostMessage(w, kA, 0, 0);
    pump();
    EXPECT_EQ(seen({kA, kWmPaint}), (std::vector<uint32_t> {kA, kWmPaint}));
}

// A procedure that posts without end fills the queue to its limit and no further.
TEST_F(QueueTest, QueueRefusesPostsBeyondItsLimit)
{
    UiWindow* w = top();
    settle();
    int accepted = 0;
    for (int i = 0; i <= kUiQueueLimit; ++i)
        accepted += Ui_PostMessage(w, kA, 0, 0);
    EXPECT_EQ(accepted, kUiQueueLimit);
    Ui_DiscardMessages(nullptr);
    EXPECT_TRUE(Ui_PostMessage(w, kA, 0, 0));
}

// Mouse moves in a row merge into the last one; a click between them keeps both.
TEST_F(QueueTest, ConsecutiveMouseMovesMerge)
{
    UiWindow* w = top();
    settle();
    Ui_InputMouse(w, kWmMouseMove, 1, 1, 0);
    Ui_InputMouse(w, kWmMouseMove, 5, 6, 0);
    Ui_InputMouse(w, kWmLButtonDown, 5, 6, 0);
    Ui_InputMouse(w, kWmMouseMove, 7, 8, kMkLButton);
    pump();
    EXPECT_EQ(seen({kWmMouseMove, kWmLButtonDown}),
              (std::vector<uint32_t> {kWmMouseMove, kWmLButtonDown, kWmMouseMove}));
    EXPECT_EQ(Ui_ParamX(g_seen[0].lParam), 5);
    EXPECT_EQ(Ui_ParamY(g_seen[0].lParam), 6);
}

} // namespace
