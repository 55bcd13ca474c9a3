/*
 * Chooses the next message for a loop from the shared core state: the queue, a pending quit,
 * invalid windows and timers. Ui_GetMessage polls the backend and tries take; on a miss waitFor
 * looks again, gives the idle service a turn and then blocks in the backend until a timer is due
 * at the latest. Paint and timer messages are made on the spot from window and timer state, so
 * they keep coming until that state changes. Removing a key or button message from the queue also
 * updates the key state that Ui_IsKeyDown reads.
 */
#include "platform/ui/ui_queue.h"

#include <algorithm>
#include <new>

#include "platform/os/os_clock.h"
#include "platform/os/os_signal.h"
#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_services.h"

namespace {

struct Filter {
    UiWindow* window;
    uint32_t first;
    uint32_t last;

    bool inRange(uint32_t message) const { return (first == 0 && last == 0) || (message >= first && message <= last); }
    // With a window set, thread messages (null target) never match; without one everything does.
    bool forWindow(UiWindow* target) const
    {
        return !window || target == window || (target && Ui_IsChild(window, target));
    }
};

bool isMouseButton(uint32_t message) { return message >= kWmLButtonDown && message <= kWmMButtonDblClk; }

bool takeQueued(UiMsg* msg, const Filter& filter, bool remove)
{
    auto& queue = ui_core::state().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (filter.inRange(it->message) && filter.forWindow(it->window)) {
            *msg = *it;
            if (remove) {
                // The copy in msg comes first because erase invalidates the iterator. The key
                // state follows only a real removal, so a peek that leaves the message does not
                // change it.
                queue.erase(it);
                ui_core::noteTaken(*msg);
            }
            return true;
        }
    }
    return false;
}

// The filter's message range applies, but its window does not: a loop that reads for one window
// still gets the quit.
bool takeQuit(UiMsg* msg, const Filter& filter, bool remove)
{
    auto& core = ui_core::state();
    if (!core.quitPending || !filter.inRange(kWmQuit))
        return false;
    *msg = UiMsg {nullptr, kWmQuit, static_cast<UiWParam>(core.quitCode), 0, Clock_TickMs(), 0};
    // Taking the request clears it, so one post ends one loop; a nested loop that takes it must
    // post it again for the loop around it.
    if (remove)
        core.quitPending = false;
    return true;
}

// Parents before their children, top-level windows bottom to top.
UiWindow* findInvalid(UiWindow* window, const Filter& filter)
{
    // A hidden window hides its whole subtree, so its children get no paint either.
    if (!window->visible)
        return nullptr;
    if (window->invalid && filter.forWindow(window))
        return window;
    for (UiWindow* child : window->children) {
        if (UiWindow* found = findInvalid(child, filter))
            return found;
    }
    return nullptr;
}

// There is no remove flag because taking a paint leaves the window invalid. Ui_DispatchMessage
// clears the mark at the latest; a loop that takes the message without dispatching it gets the
// same one again.
bool takePaint(UiMsg* msg, const Filter& filter)
{
    if (!filter.inRange(kWmPaint))
        return false;
    for (UiWindow* top : ui_core::state().topLevels) {
        if (UiWindow* found = findInvalid(top, filter)) {
            *msg = UiMsg {found, kWmPaint, 0, 0, Clock_TickMs(), 0};
            return true;
        }
    }
    return false;
}

bool takeTimer(UiMsg* msg, const Filter& filter, bool remove)
{
    if (!filter.inRange(kWmTimer))
        return false;
    int64_t now = Clock_TickMs();
    UiTimer* due = nullptr;
    for (UiTimer& timer : ui_core::state().timers) {
        // A filter with a window leaves out timers that have none.
        bool mine = filter.window ? timer.window && filter.forWindow(timer.window) : true;
        if (mine && timer.dueMs <= now && (!due || timer.dueMs < due->dueMs))
            due = &timer;
    }
    if (!due)
        return false;
    *msg = UiMsg {due->window, kWmTimer, due->id, reinterpret_cast<UiLParam>(due->callback), now, 0};
    // The next period counts from now, not from the missed due time, so late ticks do not pile up:
    // a 100 ms timer due at 1000 but taken at 1350 fires once and is next due at 1450.
    if (remove)
        due->dueMs = now + due->periodMs;
    return true;
}

// The first time a loop looks after a stop signal came, the signal becomes the quit request with
// exit code 128 + its number, as a shell reports a program that signal ended.
void noteStopSignal()
{
    auto& core = ui_core::state();
    int signal = Os_StopSignal();
    // stopSeen lets the signal post its quit only once; without it every look would raise the
    // request again after a loop had taken it. Signal 2 gives exit code 130.
    if (signal == 0 || core.stopSeen)
        return;
    core.stopSeen = true;
    Ui_PostQuitMessage(128 + signal);
}

bool take(UiMsg* msg, const Filter& filter, bool remove)
{
    noteStopSignal();
    if (ui_core::state().stopSeen && takeQuit(msg, filter, remove))
        return true;
    // The short circuit matters: with remove set, exactly one source gives up a message.
    return takeQueued(msg, filter, remove) || takeQuit(msg, filter, remove) || takePaint(msg, filter) ||
           takeTimer(msg, filter, remove);
}

// Waits for something that matches; false when, headless, nothing ever can.
bool waitFor(const Filter& filter)
{
    UiMsg msg {};
    if (take(&msg, filter, false))
        return true;
    // Idle work may have produced something the filter does not match, so true means only "look
    // again".
    if (Ui_Services().idle())
        return true;
    int64_t due = ui_core::nextTimerDue();
    // No timer at all passes -1 on to the backend, an overdue one gives 0, and one due at 1500
    // gives 300 when it is 1200. Timers outside the filter count too and can end the wait early.
    int64_t timeout = due < 0 ? -1 : std::max<int64_t>(0, due - Clock_TickMs());
    return ui_core::backend().Wait(timeout) != 0;
}

} // namespace

namespace ui_core {

int post(const UiMsg& msg)
{
    auto& queue = state().queue;
    // Successive mouse moves merge into one, but only with the very last entry and with equal
    // window and wParam, so a move never jumps over a click. This comes before the limit check, so
    // a full queue still tracks the pointer.
    if (msg.message == kWmMouseMove && !queue.empty()) {
        UiMsg& last = queue.back();
        if (last.message == kWmMouseMove && last.window == msg.window && last.wParam == msg.wParam) {
            last.lParam = msg.lParam;
            last.time = msg.time;
            return 1;
        }
    }
    if (queue.size() >= static_cast<size_t>(kUiQueueLimit))
        return 0;
    try {
        queue.push_back(msg);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

void noteTaken(const UiMsg& msg)
{
    bool* keys = state().syncKeys;
    switch (msg.message) {
    case kWmKeyDown:
    case kWmSysKeyDown:
        keys[msg.wParam & 0xFF] = true;
        break;
    case kWmKeyUp:
    case kWmSysKeyUp:
        keys[msg.wParam & 0xFF] = false;
        break;
    default:
        // The flags in wParam give the state of all three buttons, so one message also corrects a
        // button whose own message was not seen.
        if (isMouseButton(msg.message)) {
            keys[kVkLButton] = (msg.wParam & kMkLButton) != 0;
            keys[kVkRButton] = (msg.wParam & kMkRButton) != 0;
            keys[kVkMButton] = (msg.wParam & kMkMButton) != 0;
        }
        break;
    }
}

// Teardown relies on this so that no queued message keeps a pointer to a freed window.
void forgetQueued(UiWindow* window)
{
    auto& queue = state().queue;
    queue.erase(std::remove_if(queue.begin(), queue.end(), [window](const UiMsg& m) { return m.window == window; }),
                queue.end());
}

} // namespace ui_core

int Ui_PostMessage(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (window && !ui_core::live(window))
        return 0;
    return ui_core::post(UiMsg {window, message, wParam, lParam, Clock_TickMs(), 0});
}

// Sets a flag instead of queueing, so a full queue cannot refuse it; a second call before the
// first is taken replaces the exit code.
void Ui_PostQuitMessage(int exitCode)
{
    auto& core = ui_core::state();
    core.quitPending = true;
    core.quitCode = exitCode;
}

UiResult Ui_SendMessage(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    return ui_core::callProc(window->proc, window, message, wParam, lParam);
}

int Ui_PeekMessage(UiMsg* msg, UiWindow* window, uint32_t first, uint32_t last, uint32_t remove)
{
    if (!msg)
        return 0;
    ui_core::backend().Poll();
    return take(msg, Filter {window, first, last}, (remove & kPmRemove) != 0) ? 1 : 0;
}

int Ui_GetMessage(UiMsg* msg, UiWindow* window, uint32_t first, uint32_t last)
{
    if (!msg)
        return 0;
    Filter filter {window, first, last};
    for (;;) {
        ui_core::backend().Poll();
        // Ui_PeekMessage answers 1 for a quit, while this call turns it into 0 to end the loop.
        if (take(msg, filter, true))
            return msg->message == kWmQuit ? 0 : 1;
        if (!waitFor(filter)) {
            *msg = UiMsg {nullptr, kWmQuit, 0, 0, Clock_TickMs(), 0};
            return 0;
        }
    }
}

int Ui_WaitMessage() { return waitFor(Filter {nullptr, 0, 0}) ? 1 : 0; }

int Ui_TranslateMessage(const UiMsg* msg)
{
    if (!msg || !msg->text || (msg->message != kWmKeyDown && msg->message != kWmSysKeyDown))
        return 0;
    if (!ui_core::live(msg->window))
        return 0;
    uint32_t message = msg->message == kWmKeyDown ? kWmChar : kWmSysChar;
    try {
        // Goes to the front, past the queue limit, so the character follows its key-down directly.
        // Its text is 0, so it is not translated again.
        ui_core::state().queue.push_front(UiMsg {msg->window, message, msg->text, msg->lParam, msg->time, 0});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

UiResult Ui_DispatchMessage(const UiMsg* msg)
{
    if (!msg)
        return 0;
    if (msg->message == kWmTimer && msg->lParam) {
        auto callback = reinterpret_cast<UiTimerProc>(msg->lParam);
        // The window may have gone since the message was taken; the callback then gets null.
        callback(ui_core::live(msg->window), kWmTimer, msg->wParam, Clock_TickMs());
        return 0;
    }
    UiWindow* window = ui_core::live(msg->window);
    if (!window)
        return 0;
    if (msg->message != kWmPaint)
        return Ui_SendMessage(window, msg->message, msg->wParam, msg->lParam);
    // A procedure that leaves a paint without painting would be handed it again for ever; the
    // area counts as painted once the message was dispatched.
    window->painted = false;
    // Holding busy keeps the memory in place if the procedure destroys the window, so alive and
    // painted can still be read afterwards; the release below then frees it.
    ++window->busy;
    UiResult result = Ui_SendMessage(window, kWmPaint, msg->wParam, msg->lParam);
    if (window->alive && !window->painted)
        Ui_ValidateRect(window, nullptr);
    --window->busy;
    ui_core::release(window);
    return result;
}

void Ui_DiscardMessages(UiWindow* window)
{
    if (!window) {
        // A pending quit, invalid areas and timers stay, as they are not in the queue.
        ui_core::state().queue.clear();
        return;
    }
    ui_core::forgetQueued(window);
}


bool Ui_IsKeyDown(uint32_t key) { return key < kVkCount && ui_core::state().syncKeys[key]; }
