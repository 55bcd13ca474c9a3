#pragma once
// What the display asks of the modules above it: the drawings the main window's repaint makes on
// their behalf. The display's one services table (see platform/os/svc_table.h for the kinds of entries);
// every entry's comment says what its default does.
#include "platform/os/svc_table.h"

struct Workspace;

struct DispServices : SvcTable {
    DispServices();

    // The highlight-current switch (the status-bar button that highlights the current D-code, or
    // the current NC tool in the NC editor); 1 when on. Default: off.
    Service<int(Workspace* w)> highlightCurrent;
    // The markers of the results the Error Control Panel and the design-rule results bar show.
    // Default: nothing is drawn.
    Service<void(Workspace* w)> checkResults;
    // The running command's rubber-band line, the part being placed and the view commands'
    // overlays (stand-in until the commands draw them in a repaint: nothing is drawn).
    Service<void(Workspace* w)> commandOverlays;
};

// The display's table: filled at start-up.
DispServices& Disp_Services();
