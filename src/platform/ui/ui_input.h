#pragma once
// Input as it enters the queue. Backends turn their keyboard and mouse events into these calls;
// tests and macros call them to inject input headless. Each call routes the input the way the
// window system does and posts the resulting message:
// - keys go to the given window, else to the focus window, else to the active window;
// - mouse input goes to the capturing window when there is one (its position converted to that
//   window's client coordinates), else to the given window;
// - input for a window that is disabled, or inside a disabled window, is dropped.
// Each returns 1 when a message was posted, 0 when the input was dropped.
#include <cstdint>

#include "platform/ui/ui_window.h"

// A key went down (`autoRepeat`: held down, the keyboard repeats it) or up. `text` is the
// character the key makes for Ui_TranslateMessage: kUiTextFromKey works it out from the key and
// the Shift state as a US keyboard would; 0 makes none. With Alt held (and Ctrl not), and for
// F10, the messages are the system-key ones.
constexpr uint32_t kUiTextFromKey = 0xFFFFFFFFu;
int Ui_InputKey(UiWindow* window, uint32_t key, bool down, bool autoRepeat, uint32_t text, uint32_t scanCode);

// A mouse message (kWmMouseMove or a button message) at a point of the window's client area.
// `flags` are the kMk* flags; kUiFlagsFromState takes them from the keys and buttons injected so far.
constexpr int32_t kUiFlagsFromState = -1;
int Ui_InputMouse(UiWindow* window, uint32_t message, int32_t x, int32_t y, int32_t flags);
// A wheel turn (`delta` in 120ths of a notch, positive away from the user) at a client point.
int Ui_InputWheel(UiWindow* window, int32_t delta, int32_t x, int32_t y, int32_t flags);
// The user asked to close a top-level window (its close box): posts kWmSysCommand kScClose.
int Ui_InputClose(UiWindow* window);

// Shorthands for tests and macros: a key pressed and released; a click of one button
// (kVkLButton, kVkRButton or kVkMButton) at a client point.
int Ui_InputKeyPress(UiWindow* window, uint32_t key);
int Ui_InputClick(UiWindow* window, uint32_t button, int32_t x, int32_t y);

// The key state as injected (ahead of the queue), and clearing it (a backend that lost the
// keyboard, or a test that starts afresh).
bool Ui_InputKeyHeld(uint32_t key);
void Ui_InputReset();

// The character a key makes on a US keyboard with or without Shift; 0 for none.
uint32_t Ui_KeyText(uint32_t key, bool shift, bool control);
