#pragma once
// What the dialog framework asks of the shell above it, registered at start-up (the lower module
// declares, the higher provides). The table is copied. A null entry does what its comment says.
#include <cstdint>

#include "platform/ui/ui_queue.h"

struct Workspace;

struct UiDialogShell {
    // The program's workspace (the meter's when none was given). Null: no workspace, so the meter
    // and the notice have no main window to sit in and run without a window.
    Workspace* (*programWorkspace)();
    // Handles every waiting message of the main loop. Null: the framework takes and dispatches
    // waiting messages itself.
    void (*pumpMessages)(Workspace* w);
    // One message through the main loop's step (the suspend dialog's loop). Null: translated and
    // dispatched.
    void (*dispatchMessage)(Workspace* w, UiMsg* msg);
    // The percentage in the main window's caption, and the caption rebuilt. Null: nothing.
    void (*updateTitlePercent)(Workspace* w, int percent);
    void (*updateTitle)(Workspace* w);
    // The script engine's interrupt request (Escape in the input box). Null: nothing.
    void (*requestMacroInterrupt)(Workspace* w);
    // Closes the error control panel and the design-rule results window. Null: there are none.
    void (*closeResultPanels)(Workspace* w);
};

void Ui_SetDialogShell(const UiDialogShell& shell);
const UiDialogShell& Ui_DialogShell();
void Ui_ClearDialogShell(); // tests

// Handles every waiting message (through the shell's pump when registered).
void Ui_PumpWaiting(Workspace* w);
