#pragma once
// What the display asks of the modules above it: the drawings the main window's repaint makes on
// their behalf. The display's one services table (see platform/os/svc_table.h for the kinds of entries);
// every entry's comment says what its default does.
#include "platform/os/svc_table.h"

struct PlacedComp;
struct SList;
struct Workspace;

struct DispServices : SvcTable {
    DispServices();

    // The highlight-current switch (the status-bar button that highlights the current D-code, or
    // the current NC tool in the NC editor); 1 when on. Default: off.
    Service<int(Workspace* w)> highlightCurrent;
    // The markers of the results the Error Control Panel and the design-rule results bar show.
    // Default: nothing is drawn.
    Service<void(Workspace* w)> checkResults;
    // The running command's rubber-band line: the vertex list an editing command is building,
    // which a repaint draws with the current drawing attribute. Default: none (null).
    Service<const SList*(Workspace* w)> runningLine;
    // The component the running command has put down and waits to commit, which a repaint in the
    // CAM editor highlights (one that follows the cursor is the rubber band's). Default: none.
    Service<const PlacedComp*(Workspace* w)> placedComponent;
    // The overlays of the view commands and the coordinate entry (its reference mark), drawn again
    // after a repaint. Default: nothing is drawn.
    Service<void(Workspace* w)> viewOverlays;
};

// The display's table: filled at start-up.
DispServices& Disp_Services();
