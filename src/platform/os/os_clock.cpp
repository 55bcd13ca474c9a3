#include "platform/os/os_clock.h"

#include <chrono>

namespace {

// Process-wide: a test hook that fixes the clock.
bool g_test = false;
// Process-wide: the fixed wall time of the test clock.
int64_t g_testNowMs = 0; // wall time of the test clock in milliseconds
// Process-wide: the fixed tick count of the test clock.
int64_t g_testTickMs = 0;

} // namespace

int64_t Clock_Now()
{
    if (g_test)
        return g_testNowMs / 1000;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::tm Clock_LocalTime()
{
    std::time_t now = static_cast<std::time_t>(Clock_Now());
    std::tm local {};
    localtime_r(&now, &local);
    return local;
}

int64_t Clock_TickMs()
{
    if (g_test)
        return g_testTickMs;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t Clock_Counter()
{
    if (g_test)
        return g_testTickMs * 1000;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t Clock_CounterFrequency() { return 1000000; }

void Clock_SetTest(int64_t nowSeconds, int64_t tickMs)
{
    g_test = true;
    g_testNowMs = nowSeconds * 1000;
    g_testTickMs = tickMs;
}

void Clock_AdvanceMs(int64_t ms)
{
    g_testNowMs += ms;
    g_testTickMs += ms;
}

void Clock_UseSystem() { g_test = false; }

bool Clock_IsTest() { return g_test; }
