#pragma once
// The one clock of the program. Every wall-clock and tick read goes through here so that tests
// can set time: timers, autosave, timed boxes and dated file headers all see the test clock.
#include <cstdint>
#include <ctime>

// Wall-clock time in seconds since 1970.
int64_t Clock_Now();
// Local broken-down time of Clock_Now().
std::tm Clock_LocalTime();
// Milliseconds of a monotonic clock (ticks of timers and timeouts).
int64_t Clock_TickMs();
// High-resolution counter and its frequency in counts per second.
int64_t Clock_Counter();
int64_t Clock_CounterFrequency();

// Test clock: once set, Clock_Now and Clock_TickMs return the set values and move only through
// Clock_AdvanceMs. Clock_UseSystem returns to the real clocks.
void Clock_SetTest(int64_t nowSeconds, int64_t tickMs);
void Clock_AdvanceMs(int64_t ms);
void Clock_UseSystem();
bool Clock_IsTest();
