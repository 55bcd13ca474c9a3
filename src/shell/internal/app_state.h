#pragma once
// The run of the program that App_Main makes and that start-up, the window procedure, the loop
// and shut-down share: what start-up made and what the steps hand on to the loop. It lives for
// the run of App_Main.
#include <cstdint>

#include "shell/app_cmdline.h"
#include "shell/app_names.h"

struct AppStart;
struct GdiDC;
struct UiWindow;
struct Workspace;

struct AppRun {
    const AppStart* start = nullptr;
    int32_t x = 0, y = 0, width = 0, height = 0; // the main window's placement at start
    int maximized = 1;
    AppCommandLine commandLine;
    AppNameTables names {};          // filled at start-up, once the catalogue is open
    UiWindow* mainWindow = nullptr;
    Workspace* workspace = nullptr;  // freed at shut-down
    GdiDC* deviceContext = nullptr;  // the main window's own device context
    int headlessLoop = 0;            // the main message loop runs headless (and closes when idle)
    int headlessClosePosted = 0;     // the idle headless loop asked the main window to close
    int exitCode = 0;                // of a start-up that ends before the loop
    int failed = 0;                  // headless: a step failed (App_NoteBatchFailure); exit code 1
};

// The message filter that the main window installs at its creation and removes at its
// destruction, and the F1 key's state as the filter saw it.
struct AppMsgFilter {
    uintptr_t hook = 0;
    int f1Held = 0; // F1 is down inside a dialog or menu (its help was shown)
};

namespace app_state {

// The run App_Main is in; null outside it.
AppRun* Running();
// The run whose main window the window is; null for any other window.
AppRun* RunOf(UiWindow* window);
AppMsgFilter& MsgFilter();

} // namespace app_state
