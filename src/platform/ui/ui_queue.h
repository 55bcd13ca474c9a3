#pragma once
// The message queue, message loops, timers, the message-filter hook and the keyboard state.
//
// Order of what the queue hands out: posted messages and input in the order they came (a
// kWmChar made by Ui_TranslateMessage goes first), then the quit request once nothing else
// matches, then kWmPaint for a window with an invalid area, then kWmTimer for the timer due
// first. Sent messages never queue: Ui_SendMessage calls the procedure at once.
//
// A stop signal (SIGINT, SIGTERM; platform/os/os_signal.h) becomes the quit request with exit
// code 128 + the signal's number the first time a loop looks for a message after it came; from
// then on the quit request goes ahead of everything queued, so every loop, modal ones included,
// unwinds as for a quit and no queued command starts.
#include <cstdint>

#include "platform/ui/ui_window.h"

struct UiMsg {
    UiWindow* window; // null for a message to the program itself (thread message)
    uint32_t message;
    UiWParam wParam;
    UiLParam lParam;
    int64_t time;  // Clock_TickMs when it was queued
    uint32_t text; // for key-downs: the character Ui_TranslateMessage makes of it, 0 none
};

// Queues a message; 0 when the window is bad (a null window is a thread message) or the queue is
// full (kUiQueueLimit messages: a procedure that posts to itself without end cannot eat memory).
constexpr int kUiQueueLimit = 100000;
int Ui_PostMessage(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam);
// Asks the loops to end: Ui_GetMessage answers 0 with kWmQuit and this code once nothing waits.
void Ui_PostQuitMessage(int exitCode);
// Calls the window's procedure now and returns its answer; 0 for a bad window.
UiResult Ui_SendMessage(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam);

// The next message for `window` (and its descendants; null: any) whose number lies in
// first..last (0, 0: any), waiting when none is there. Returns 1, or 0 for kWmQuit with the exit
// code in wParam. Headless, a loop with nothing that could ever arrive ends the same way with
// code 0 and a note on standard error, so that no batch run hangs.
int Ui_GetMessage(UiMsg* msg, UiWindow* window, uint32_t first, uint32_t last);
// The same without waiting: 1 when a message was there. kPmRemove takes it out of the queue;
// kPmNoRemove leaves it (and leaves a due timer due).
int Ui_PeekMessage(UiMsg* msg, UiWindow* window, uint32_t first, uint32_t last, uint32_t remove);
// Waits until something may have arrived; 0 when, headless, nothing ever can.
int Ui_WaitMessage();
// Queues the character of a key-down message to be taken next; 1 when there was one.
int Ui_TranslateMessage(const UiMsg* msg);
// Calls the procedure of the message's window (a timer callback for kWmTimer with one) and
// returns its answer; 0 for a thread message or a window that has gone.
UiResult Ui_DispatchMessage(const UiMsg* msg);
// Removes every queued message of a window (null: every message).
void Ui_DiscardMessages(UiWindow* window);

// Timers. A window's timer is named by (window, id) and a new period for the same pair replaces
// the old one; a timer without a window gets a new id. Periods below 10 ms count as 10 ms. With
// a callback, Ui_DispatchMessage calls it instead of the window procedure. Returns the id, 0 on
// failure (a bad window, or id 0 for a window's timer).
using UiTimerProc = void (*)(UiWindow* window, uint32_t message, uintptr_t id, int64_t tickMs);
uintptr_t Ui_SetTimer(UiWindow* window, uintptr_t id, int32_t periodMs, UiTimerProc callback);
int Ui_KillTimer(UiWindow* window, uintptr_t id);

// Message-filter hooks, offered every message of a modal loop (dialog, message box, menu) before
// the loop handles it; a hook that answers nonzero consumes the message. Hooks are called newest
// first; each passes the message on with Ui_CallNextMsgFilter. Install returns the hook's handle
// (0 on failure).
using UiMsgFilterProc = UiResult (*)(int code, UiWParam wParam, UiMsg* msg);
uintptr_t Ui_InstallMsgFilter(UiMsgFilterProc proc);
int Ui_RemoveMsgFilter(uintptr_t hook);
UiResult Ui_CallNextMsgFilter(uintptr_t hook, int code, UiWParam wParam, UiMsg* msg);
// Runs the hooks for a message of a modal loop of kind `code` (kMsgf*); nonzero: consumed.
UiResult Ui_CallMsgFilter(UiMsg* msg, int code);

// The keyboard and mouse-button state as of the last input message taken from the queue (so a
// procedure sees the state that belongs to the message it handles). Mouse buttons are kVkLButton,
// kVkRButton and kVkMButton.
bool Ui_IsKeyDown(uint32_t key);
