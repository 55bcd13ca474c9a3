#pragma once
// What the main window's repaint draws on behalf of the modules above the display: they register
// their drawings here at start-up (the display cannot call upward). An entry left null draws
// nothing: its module has nothing on the screen.
struct Workspace;

struct DispPaintHooks {
    // The highlight-current switch (the status-bar button that highlights the current D-code).
    int (*highlightCurrent)(Workspace* w);
    // The results of the check type shown in the error control panel.
    void (*checkResults)(Workspace* w);
    // The running command's rubber-band line, the part being placed and the view commands'
    // overlays.
    void (*commandOverlays)(Workspace* w);
    // The design-rule error markers of the CAM editor while the DRC view switch is on.
    void (*drcMarkers)(Workspace* w);
};

// Copies the table; null clears it.
void Disp_SetPaintHooks(const DispPaintHooks* hooks);

// The film box of the settings as a highlighted box outline, when the editor's switch is on.
void View_DrawFilmBox(Workspace* w);
