#pragma once
// What the dialog framework asks of the shell above it (the lower module declares, the higher
// provides).
#include <cstdint>

#include "platform/os/svc_table.h"
#include "platform/ui/ui_queue.h"

struct Workspace;

// The dialog framework's one services table (see platform/os/svc_table.h for the kinds of
// entries), filled once at start-up by the shell.
struct UiDialogShell : SvcTable {
    UiDialogShell();

    // The program's workspace (the meter's when none was given). Unfilled: no workspace, so the
    // meter and the notice have no main window to sit in and run without a window.
    Service<Workspace*()> programWorkspace;
    // Handles every waiting message of the main loop. The framework's own: takes and dispatches
    // waiting messages itself.
    Service<void(Workspace* w)> pumpMessages;
    // One message through the main loop's step (the suspend dialog's loop). The framework's own:
    // modeless dialogs' messages go to them, the rest is translated and dispatched.
    Service<void(Workspace* w, UiMsg* msg)> dispatchMessage;
    // The percentage in the main window's caption, and the caption rebuilt. Unfilled: nothing.
    Service<void(Workspace* w, int percent)> updateTitlePercent;
    Service<void(Workspace* w)> updateTitle;
    // The script engine's interrupt request (Escape in the input box). Unfilled: nothing.
    Service<void(Workspace* w)> requestMacroInterrupt;
    // Closes the error control panel and the DRC results bar. Unfilled: nothing.
    Service<void(Workspace* w)> closeResultPanels;
};

UiDialogShell& Ui_DialogShell();

// Handles every waiting message (through the shell's pump when registered).
void Ui_PumpWaiting(Workspace* w);
