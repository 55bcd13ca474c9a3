#pragma once
// The View menu and the view statements: Redraw, All, Film Box, Composite, Back Side, Rotate, the
// close-up and previous views, graphics off, and the interactive Zoom In, Zoom Out, Pan and Zoom
// Window; the services the rest of the program calls after changing the design (zoom to extents,
// zoom to a rectangle, reading and setting the whole view).
//
// Each editor has its own view in the view block: world width and height and centre in internal
// units. The display module owns the view's arithmetic (size limits, screen fit, the zoom history)
// and the cursor; the commands here change the view or a display switch of the settings block and
// repaint the main window.
#include <cstdint>

struct Layer;
struct Workspace;
struct ZzPreview;

struct ViewRect {
    int32_t width;
    int32_t height;
    int32_t centreX;
    int32_t centreY;
};

struct ViewBox {
    int32_t xmin;
    int32_t ymax;
    int32_t xmax;
    int32_t ymin;
};

// Registers the view commands and operations with the command road (start-up).
void ViewCmd_RegisterCommands();

// The snapped view rotation of any angle in degrees: 0, 90, 180 or 270.
int32_t ViewCmd_NormaliseRotation(int32_t degrees);
void ViewCmd_SetRotation(Workspace* w, int32_t degrees);      // operation 10487
void ViewCmd_RotateCmd(Workspace* w, int32_t degrees);        // commands 430 to 433
void ViewCmd_SetBackSide(Workspace* w, int32_t on);           // operation 10480
void ViewCmd_SetGraphicsOff(Workspace* w, int32_t on);        // operation 10350
void ViewCmd_ToggleGraphicsOff(Workspace* w);                 // command 416
void ViewCmd_SetNegateActiveLayer(Workspace* w, int32_t on);  // operation 10351
int ViewCmd_IsNegateActiveLayer(Workspace* w);
// A layer record is being freed: the top layer remembered for the negated view lets it go.
void ViewCmd_ForgetLayer(Workspace* w, const Layer* layer);
void ViewCmd_Redraw(Workspace* w);                            // command 400
void ViewCmd_ZoomExtents(Workspace* w);
int ViewCmd_FitExtents(Workspace* w);
void ViewCmd_ZoomToRect(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void ViewCmd_GetView(Workspace* w, ViewRect* out);
void ViewCmd_SetView(Workspace* w, const ViewRect& view);
void ViewCmd_SuspendGraphicsOff(Workspace* w);
void ViewCmd_ResumeGraphicsOff(Workspace* w);
int ViewCmd_ExtentsWithFilmBox(Workspace* w, ViewBox* box);
void ViewCmd_PreviousView(Workspace* w);                                                  // command 414
void ViewCmd_CloseUp(Workspace* w, int32_t x, int32_t y);                                 // command 415
void ViewCmd_ZoomToRectQuiet(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2); // keeps the prompt

// ZedeZivi's preview of a film: the view (and the film frame) it finds remembered and set to the film, the
// film's screen area cleared, then the film outline, each cell and its label ("L<n>:<name>" in the
// current text style at the preview's label height) drawn in the highlight mode. A null preview
// puts the remembered view and frame back and repaints; nothing when no preview is shown.
void App_ShowFilmPreview(Workspace* w, const ZzPreview* preview);
