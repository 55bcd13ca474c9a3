#pragma once
// The input router: turns the main window's keys, mouse buttons and menu commands into commands,
// events and operations. Keyboard shortcuts act on key-up, and only for a key whose key-down came
// through the router (a release without its press, for example after the focus came back from
// another window, does nothing). Keys are virtual-key codes, so letters ignore Shift.
//
// Router state (program-wide): the last key pressed through the router, the Ctrl-down flag and the
// last mouse-button-down message; Cmd_ResetRoad forgets them.
#include <cstdint>

#include "platform/ui/ui_window.h"

struct Workspace;

// Called by the main window procedure for kWmKeyDown, kWmKeyUp, kWmCommand and the button
// messages, and kWmCaptureChanged when a press is taken over (its release then clicks nothing). After every message a command left with done = 1 is finished (or the suspended one
// resumed).
void Cmd_OnInputEvent(Workspace* w, uint32_t message, UiWParam wParam);

// The T and M keys inside placement commands (turn, mirror), else the transparent-mode toggle (T)
// and the status-line display step (M).
void Cmd_KeyT(Workspace* w);
void Cmd_KeyM(Workspace* w);

// A key binding of the main window: what the key-up of a key whose press came through the router
// does. Virtual key codes first to last; the label the user reads and the action in the user's
// words (the Hot Keys help page lists both, and a test holds the page to this table); the handler,
// given the key and whether Ctrl was held.
struct CmdHotKey {
    uint32_t first, last;
    const char* label;
    const char* action;
    void (*run)(Workspace* w, uint32_t key, bool ctrl);
};
// The bindings, in the order the help lists them; *count (when given) their number. A key that
// no binding covers does nothing.
const CmdHotKey* Cmd_HotKeys(int* count);

// Forgets the key pressed last, so that its key-up does nothing more (Cmd_Start calls it).
void Cmd_ForgetLastKey();
