#pragma once
// A watchdog for the area engine's tests on degenerate input: a case that stops making progress
// fails the run instead of hanging it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

// Runs body(i) for i in [0, n) and aborts the run when a minute passes without one finishing.
template <class F>
inline void UnderWatchdog(long n, F body)
{
    std::atomic<long> progress{0};
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        long last = -1;
        for (int tick = 0; !finished.load(); ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (tick % 600 != 599) continue;
            long now = progress.load();
            if (now == last) {
                ADD_FAILURE() << "no progress at case " << now;
                std::abort();
            }
            last = now;
        }
    });
    for (long i = 0; i < n; ++i) {
        body(i);
        progress.store(i + 1);
    }
    finished.store(true);
    watchdog.join();
}
