#pragma once
// The services the data optimization commands ask of the modules above them (filled by the
// shell at start-up).
#include <cstdint>

#include "platform/os/svc_table.h"

struct Workspace;

struct OptServices : SvcTable {
    OptServices();
    // Draw To Symbol's dialog DRAW2SYMBOL_DLG (the shell's symbol dialogs): 0 and the choice (the
    // name, type 1-4, spacing in internal units, layer treatment 1-4) on OK, 12 on Cancel.
    // Default: Cancel.
    Service<int(Workspace* w, char* name, int nameSize, int32_t* type, int32_t* spacing, int32_t* treatment)>
        drawToSymbolDialog;
    // The abort request of a draws-to-flash search or run, asked between its steps: 1 to stop.
    // Own answer: the progress window's (d2f_progress.h), "go on" when none is shown.
    Service<int(Workspace* w)> d2fAbortPoll;
    // The status window with a Cancel button of long steps without a percentage (the shell's
    // StatusCancelDlg): opened with its text; polled, 1 once the user pressed Cancel (the window is
    // then closed); closed. Defaults: nothing is shown and nothing is ever cancelled.
    Service<void(Workspace* w, const char* text)> openStatusCancel;
    Service<int(Workspace* w)> pollStatusCancel;
    Service<void(Workspace* w)> closeStatusCancel;
};

// The data optimization module's table.
OptServices& Opt_Services();
