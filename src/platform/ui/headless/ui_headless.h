#pragma once
// The headless backend: no display. Windows, pixels and the queue live in memory exactly as with
// a display; input comes from tests and macros (ui_input.h); message boxes and modal dialogs are
// answered by the responder (ui_responder.h), which never blocks.
//
// A message loop that has nothing left to wait for ends as if it got kWmQuit with code 0 (and says
// so on standard error): no message is queued, no timer is due, the idle hook did nothing and no
// modeless dialog had an answer waiting. Timers that fall due later in real time are waited for
// only when UiHeadless_SetWaitForTimers asks for it (never with the test clock, which moves only
// when a test moves it).
#include <cstdint>

class UiBackend;

// The headless backend (the one in force when no other is installed).
UiBackend* UiHeadless_Backend();

// The screen the headless windows live on; 1280 x 1024 pixels until set.
void UiHeadless_SetScreen(int32_t width, int32_t height);

// Whether an idle loop sleeps until the next timer of the real clock is due (off until set).
void UiHeadless_SetWaitForTimers(bool wait);
