#include <gtest/gtest.h>

#include "platform/ui/headless/ui_headless.h"
#include "platform/ui/ui_test_support.h"

namespace {

using TimerTest = UiTest;

// How many timer messages the queue hands out now (taking them).
int takeTimers(UiWindow* window = nullptr)
{
    UiMsg msg {};
    int count = 0;
    while (count < 100 && Ui_PeekMessage(&msg, window, kWmTimer, kWmTimer, kPmRemove))
        ++count;
    return count;
}

struct TickRow {
    const char* fault;
    int64_t advanceMs;
    int fired;
};

void PrintTo(const TickRow& row, std::ostream* os) { *os << row.fault; }

class TimerTicks : public TimerTest, public testing::WithParamInterface<TickRow> {};

// A 1,000 ms timer is due exactly when the program clock has moved 1,000 ms, and however late it
// is taken it is handed out once.
TEST_P(TimerTicks, TimerIsDueOnlyWhenItsPeriodHasPassed)
{
    UiWindow* w = top();
    ASSERT_EQ(Ui_SetTimer(w, 100, 1000, nullptr), 100u);
    Clock_AdvanceMs(GetParam().advanceMs);
    EXPECT_EQ(takeTimers(), GetParam().fired) << GetParam().fault;
}

INSTANTIATE_TEST_SUITE_P(Table, TimerTicks, testing::Values(
    TickRow{"not before the period",        999,  0},
    TickRow{"at the period",                1000, 1},
    TickRow{"many periods late: only once", 5500, 1}));

// After firing, the next one waits a whole period from when it was taken.
TEST_F(TimerTest, NextTickIsAPeriodAfterTheLastOneWasTaken)
{
    UiWindow* w = top();
    Ui_SetTimer(w, 100, 1000, nullptr);
    Clock_AdvanceMs(1000);
    ASSERT_EQ(takeTimers(), 1);
    Clock_AdvanceMs(999);
    EXPECT_EQ(takeTimers(), 0);
    Clock_AdvanceMs(1);
    EXPECT_EQ(takeTimers(), 1);
}

// A killed timer never fires; killing it twice, or one that never was, fails.
TEST_F(TimerTest, KillTimerStopsIt)
{
    UiWindow* w = top();
    Ui_SetTimer(w, 100, 1000, nullptr);
    EXPECT_EQ(Ui_KillTimer(w, 100), 1);
    Clock_AdvanceMs(5000);
    EXPECT_EQ(takeTimers(), 0);
    EXPECT_EQ(Ui_KillTimer(w, 100), 0);
    EXPECT_EQ(Ui_KillTimer(w, 101), 0);
}

// Peeking without removing leaves the timer due; the same (window, id) set again restarts it.
TEST_F(TimerTest, PeekLeavesItDueAndSettingAgainRestartsIt)
{
    UiWindow* w = top();
    Ui_SetTimer(w, 7, 1000, nullptr);
    Clock_AdvanceMs(1000);
    UiMsg msg {};
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, kWmTimer, kWmTimer, kPmNoRemove));
    EXPECT_EQ(msg.window, w);
    EXPECT_EQ(msg.wParam, 7u);
    Ui_SetTimer(w, 7, 3000, nullptr);
    EXPECT_EQ(takeTimers(), 0) << "a new period replaces the old one";
    Clock_AdvanceMs(3000);
    EXPECT_EQ(takeTimers(), 1);
}

// Two timers: the one due first comes first; each window's timer carries its own id.
TEST_F(TimerTest, EarliestDueTimerComesFirst)
{
    UiWindow* one = top();
    UiWindow* two = top();
    Ui_SetTimer(one, 1, 3000, nullptr);
    Ui_SetTimer(two, 1, 2000, nullptr);
    Clock_AdvanceMs(3000);
    UiMsg msg {};
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, kWmTimer, kWmTimer, kPmRemove));
    EXPECT_EQ(msg.window, two);
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, kWmTimer, kWmTimer, kPmRemove));
    EXPECT_EQ(msg.window, one);
}

// Timers come after posted messages, and GetMessage hands a due timer out without waiting.
TEST_F(TimerTest, TimerWaitsBehindPostedMessages)
{
    UiWindow* w = top();
    settle();
    Ui_SetTimer(w, 100, 1000, nullptr);
    Clock_AdvanceMs(1000);
    Ui_PostMessage(w, kWmApp, 0, 0);
    UiMsg msg {};
    ASSERT_EQ(Ui_GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kWmApp);
    ASSERT_EQ(Ui_GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kWmTimer);
    Ui_DispatchMessage(&msg);
    EXPECT_EQ(seen({kWmTimer}).size(), 1u);
}

// A timer with a callback runs the callback when dispatched, not the window procedure; a timer
// without a window gets an id of its own.
TEST_F(TimerTest, CallbackTimerRunsItsCallback)
{
    static int64_t calledAt;
    static uintptr_t calledId;
    calledAt = -1;
    UiWindow* w = top();
    settle();
    UiTimerProc callback = [](UiWindow*, uint32_t, uintptr_t id, int64_t tick) {
        calledAt = tick;
        calledId = id;
    };
    uintptr_t id = Ui_SetTimer(nullptr, 0, 500, callback);
    ASSERT_NE(id, 0u);
    EXPECT_NE(Ui_SetTimer(nullptr, 0, 500, callback), id);
    EXPECT_EQ(Ui_SetTimer(w, 0, 500, nullptr), 0u) << "a window's timer needs an id";
    Clock_AdvanceMs(500);
    UiMsg msg {};
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, kWmTimer, kWmTimer, kPmRemove));
    Ui_DispatchMessage(&msg);
    EXPECT_EQ(calledAt, 500);
    EXPECT_EQ(calledId, id);
    EXPECT_TRUE(g_seen.empty());
}

// A destroyed window's timers go with it.
TEST_F(TimerTest, DestroyedWindowLosesItsTimers)
{
    UiWindow* w = top();
    Ui_SetTimer(w, 100, 1000, nullptr);
    Ui_DestroyWindow(w);
    Clock_AdvanceMs(1000);
    EXPECT_EQ(takeTimers(), 0);
    EXPECT_EQ(Ui_SetTimer(w, 100, 1000, nullptr), 0u);
}

// Asked to, an idle headless loop sleeps until a timer of the real clock is due instead of ending.
TEST_F(TimerTest, HeadlessLoopWaitsForARealTimerWhenAsked)
{
    Clock_UseSystem();
    UiHeadless_SetWaitForTimers(true);
    UiWindow* w = top();
    settle();
    Ui_SetTimer(w, 5, 20, nullptr);
    UiMsg msg {};
    int result = Ui_GetMessage(&msg, nullptr, 0, 0);
    UiHeadless_SetWaitForTimers(false);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(msg.message, kWmTimer);
    EXPECT_EQ(msg.wParam, 5u);
}

} // namespace
