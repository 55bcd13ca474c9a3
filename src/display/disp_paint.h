#pragma once
// What the main window's repaint draws on behalf of the modules above the display: they register
// their drawings here at start-up (the display cannot call upward). An entry left null draws
// nothing: its module has nothing on the screen.
struct Workspace;

struct DispPaintHooks {
    // The highlight-current switch (the status-bar button that highlights the current D-code, or
    // the current NC tool in the NC editor).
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

// What the highlight-current switch shows, drawn in `mode` (highlight to show it, draw to take it
// away): the elements of the current NC tool in the NC editor, the image the step-image search
// stands on in the Panel editor, else every flash of the current D-code.
void Disp_DrawCurrentHighlight(Workspace* w, int mode);

// The film box of the settings as a highlighted box outline, when the editor's switch is on.
void View_DrawFilmBox(Workspace* w);
