#pragma once
// The main window's repaint; what it draws on behalf of the modules above the display comes
// through the display's services (display/disp_services.h).
struct Workspace;

// What the highlight-current switch shows, drawn in `mode` (highlight to show it, draw to take it
// away): the elements of the current NC tool in the NC editor, the image the step-image search
// stands on in the Panel editor, else every flash of the current D-code.
void Disp_DrawCurrentHighlight(Workspace* w, int mode);

// The film box of the settings as a highlighted box outline, when the editor's switch is on.
void View_DrawFilmBox(Workspace* w);
