#pragma once
// The program-wide state of the shell that the start-up, the window procedure, the loop and the
// shut-down share. Written by start-up, read everywhere; one instance for the process.
#include <cstdint>

struct GdiDC;
struct UiWindow;
struct Workspace;

namespace app_state {

struct State {
    UiWindow* mainWindow = nullptr;
    Workspace* workspace = nullptr;
    GdiDC* deviceContext = nullptr;   // the main window's own device context
    uintptr_t msgFilterHook = 0;      // installed at kWmCreate, removed at kWmDestroy
    uintptr_t autosaveTimer = 0;      // timer 100; 0 when setting it failed
    int arrowRepeat = 1;              // multiplier of the arrow-key step
    int autosavePending = 0;          // command 960 posted and not yet handled
    int f1Held = 0;                   // F1 is down inside a dialog or menu (its help was shown)
    int destroyed = 0;                // the destruction sequence has run
    int headlessClosePosted = 0;      // the idle headless loop asked the main window to close
    char* programDir = nullptr;       // App_KeepProgramDir's copy, system memory
    int programDirSize = 0;
};

State& state();

} // namespace app_state
