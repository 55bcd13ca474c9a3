#pragma once
// The data of the current editor on the window. The layer editors (CAM, fixture, NC, panel) draw
// their layers (the Panel editor and panel NC through the view redraw pass); the Part, Custom
// Aperture and Symbol editors the definition being edited.
struct Workspace;

// 1 when a layer editor's drawing was broken off by user input, else 0.
int Disp_DrawEditorData(Workspace* w);
// The editor's data, the origin mark (layer and Symbol editors) and the anchor mark of the
// definition being edited, then the grid when the editor shows it; answers as Disp_DrawEditorData.
int Disp_DrawEditorView(Workspace* w);
// The custom aperture being edited (when it has items) at the origin in the first layer's draw
// colour; what the pass's close answers, 0 when there is nothing to draw.
int Disp_DrawCustomApertureDef(Workspace* w);
