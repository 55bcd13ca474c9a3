// Timers on the program clock, and the message-filter hooks of the modal loops.
#include <algorithm>
#include <new>

#include "platform/os/os_clock.h"
#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_queue.h"

namespace {

// Also lifts zero and negative periods. With a period of 0 a timer would be due again the moment
// it was taken, and a loop would never get to wait.
constexpr int32_t kMinimumPeriodMs = 10;

} // namespace

namespace ui_core {

// Part of teardown: a timer left behind would hand out a freed window.
void forgetTimers(UiWindow* window)
{
    auto& timers = state().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [window](const UiTimer& t) { return t.window == window; }),
                 timers.end());
}

// Returns -1 when there are no timers, which waitFor passes on as its timeout.
int64_t nextTimerDue()
{
    int64_t due = -1;
    for (const UiTimer& timer : state().timers) {
        if (due < 0 || timer.dueMs < due)
            due = timer.dueMs;
    }
    return due;
}

} // namespace ui_core

uintptr_t Ui_SetTimer(UiWindow* window, uintptr_t id, int32_t periodMs, UiTimerProc callback)
{
    if (window && !ui_core::live(window))
        return 0;
    if (window && id == 0)
        return 0;
    auto& core = ui_core::state();
    // The caller's id is ignored here, so a windowless timer is never replaced, and Ui_KillTimer
    // needs the returned id.
    if (!window)
        id = core.nextTimerId++;
    int32_t period = std::max(periodMs, kMinimumPeriodMs);
    int64_t due = Clock_TickMs() + period;
    for (UiTimer& timer : core.timers) {
        if (timer.window == window && timer.id == id) {
            // Replacing restarts the count: 50 ms set at 1000 is due at 1050, but set again at
            // 1030 it is due at 1080.
            timer.periodMs = period;
            timer.dueMs = due;
            timer.callback = callback;
            return id;
        }
    }
    try {
        core.timers.push_back(UiTimer {window, id, period, due, callback});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return id;
}

int Ui_KillTimer(UiWindow* window, uintptr_t id)
{
    auto& timers = ui_core::state().timers;
    auto at = std::find_if(timers.begin(), timers.end(),
                           [window, id](const UiTimer& t) { return t.window == window && t.id == id; });
    if (at == timers.end())
        return 0;
    timers.erase(at);
    return 1;
}

uintptr_t Ui_InstallMsgFilter(UiMsgFilterProc proc)
{
    if (!proc)
        return 0;
    auto& core = ui_core::state();
    uintptr_t handle = core.nextFilter++;
    try {
        // The front is the newest hook. Positions shift with each install, so hooks are named by
        // handle.
        core.filters.insert(core.filters.begin(), UiFilter {handle, proc});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return handle;
}

int Ui_RemoveMsgFilter(uintptr_t hook)
{
    auto& filters = ui_core::state().filters;
    auto at = std::find_if(filters.begin(), filters.end(), [hook](const UiFilter& f) { return f.handle == hook; });
    if (at == filters.end())
        return 0;
    filters.erase(at);
    return 1;
}

UiResult Ui_CallNextMsgFilter(uintptr_t hook, int code, UiWParam wParam, UiMsg* msg)
{
    auto& filters = ui_core::state().filters;
    auto at = std::find_if(filters.begin(), filters.end(), [hook](const UiFilter& f) { return f.handle == hook; });
    // An unknown hook and the oldest one both answer 0, "not consumed", which lets the loop handle
    // the message.
    if (at == filters.end() || at + 1 == filters.end())
        return 0;
    return (at + 1)->proc(code, wParam, msg);
}

UiResult Ui_CallMsgFilter(UiMsg* msg, int code)
{
    auto& filters = ui_core::state().filters;
    if (filters.empty() || !msg)
        return 0;
    // Only the newest hook is called here; older ones run when it passes the message on.
    return filters.front().proc(code, 0, msg);
}
