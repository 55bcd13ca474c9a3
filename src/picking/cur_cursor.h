#pragma once
// The cursor and the rubber band: a glyph at the cursor and the outline of the object a command
// is building, both drawn by exclusive-or so that drawing them again at the same place removes
// them.
//
// Hide/show   every change of the screen, the cursor position, the rubber band, the glyph, the
//             crosshair style or the selection mode lies between Cur_Hide and Cur_Show, so the
//             image is erased with the state that drew it. Hide and show do not nest. A full
//             repaint sets the repainted flag instead (Cur_NoteRepaint): the next hide then draws
//             nothing, since the image is gone already. While the view repaints (enabled 0)
//             neither draws.
// Live view   drawing needs the workspace's main window (or a target set with Cur_SetTargetDC)
//             and the view geometry of the current editor; otherwise nothing is drawn and the
//             shown flag still follows hide and show.
// Units       world points are internal units; screen points are client pixels, y downwards.
//
// The cursor state belongs to the workspace (in its input record, made with it or on first use,
// freed with it).
#include <cstdint>

#include "model/geom_types.h"

struct GdiDC;
struct Layer;
struct Padstack;
struct SelList;
struct TextStyle;
struct Workspace;

using CurCallback = void (*)(Workspace* w, void* data, int32_t x, int32_t y);

// Constraint modes of the rubber band.
constexpr int32_t kCurOrtho = 0;
constexpr int32_t kCur45 = 1;
constexpr int32_t kCurFree = 2;

struct CursorState {
    int32_t screenX;
    int32_t screenY;
    int32_t glyph; // 0 to 9; 0 draws nothing
    int32_t shown;
    int32_t dragBoxMode;
    Box dragBox;
    int32_t crosshairStyle; // 0 small cross, 1 full-view crosshair, 2 full-view diagonal cross
    const char* label;      // the caller's text, shown by shape 40
    CurCallback callback;
    void* callbackData;
    // Cursor fields of the view state.
    int32_t flashPreview;
    GeomPoint anchor;
    GeomPoint second;
    GeomPoint constrained;
    GeomPoint lastSet;
    GeomPoint previousReference;
    GeomPoint currentReference;
    int32_t constraintMode;
    int32_t relativeReadout;
    int32_t enabled;   // 0 while the view repaints
    int32_t repainted; // the screen was repainted since the image was drawn
    int32_t lockValue; // 4: Cur_SetPosition leaves the cursor where it is
    GeomPoint gridOrigin[8];
    int32_t gridOriginShown; // the grid-origin marker is on the screen (the Grid Origin command runs)
    char readout[64]; // the last coordinate read-out text
    GdiDC* target;    // a device context to draw into instead of the main window's
    // What the running command gives the rubber band to show (none owned).
    const SelList* dragList;     // shape 17
    const Padstack* placement;   // shapes 14 and 19; null: the view's current padstack
    GeomPoint targetPoint[8];    // shape 20 outside exclusive-or mode, per editor: the anchor marker
    int32_t twoPointText;        // shape 38: the add-text command takes two points
};

CursorState* Cur_State(Workspace* w); // null for a null workspace
void Cur_Reset(Workspace* w);         // the state of a new or reset workspace
void Cur_SetTargetDC(Workspace* w, GdiDC* dc);
void Cur_SetEnabled(Workspace* w, int enabled);
void Cur_NoteRepaint(Workspace* w);

void Cur_Hide(Workspace* w);
void Cur_Show(Workspace* w);
void Cur_DrawXor(Workspace* w);
// The flash preview of the shown cursor drawn once more in exclusive or: it goes when it is on the
// screen and comes back when it is not (a change of the current aperture between the two).
void Cur_XorFlashPreview(Workspace* w);
// Stores the shape, chooses the glyph and copies the points given (null: kept); draws nothing.
void Cur_SetRubberBand(Workspace* w, const GeomPoint* anchor, const GeomPoint* second, int32_t shape);
// No rubber band any more (the glyph chosen anew), the stored points kept for a later band; draws
// nothing: callers hide and show the cursor around it. A suspended pick calls it.
void Cur_ResetMode(Workspace* w);
void Cur_SelectGlyph(Workspace* w);
void Cur_MoveTo(Workspace* w, GeomPoint p);
void Cur_MoveToViewCentre(Workspace* w);
// Moves the pointer as an arrow key asks (kVkLeft, kVkRight, kVkUp, kVkDown), `repeat` steps.
void Cur_StepByArrowKey(Workspace* w, uint32_t key, int repeat);
void Cur_SetPosition(Workspace* w, GeomPoint p);
void Cur_Track(Workspace* w);
void Cur_ShowPosition(Workspace* w);
// The read-out goes to the status bar's coordinate field (Inp_Services().showPosition).
void Cur_FormatPosition(Workspace* w, GeomPoint p, char* out, int size);
// The read-out's unit (millimetres for a metric workspace, inches otherwise) and one length in it,
// with the workspace precision (times 1,000 for inches) and trailing zeros trimmed.
int Cur_ReadoutUnit(Workspace* w);
void Cur_FormatLength(Workspace* w, int32_t value, char* out, int size);
void Cur_CycleCrosshair(Workspace* w);
void Cur_DragBoxOn(Workspace* w, Box selectionBox);
void Cur_DragBoxOff(Workspace* w);
int Cur_IsDragBox(Workspace* w);
void Cur_SetLabel(Workspace* w, const char* text);
void Cur_ClearLabel(Workspace* w);
void Cur_SetCallback(Workspace* w, CurCallback callback, void* data);
void Cur_SetDragList(Workspace* w, const SelList* list);
void Cur_SetPlacement(Workspace* w, const Padstack* padstack);
void Cur_SetTargetPoint(Workspace* w, int editor, GeomPoint p);
void Cur_SetTextTwoPoint(Workspace* w, int on);
// The rubber band of the current shape in a drawing mode (2 from the exclusive-or image; other
// modes redraw what mode 2 stored). Nothing without a live view or a drawable attribute.
void Cur_DrawRubberBand(Workspace* w, int mode);

// The display engine's drawings at the cursor are the cursor entries of the input module's
// services (picking/inp_services.h), which the engine fills at start-up.

// Marks beside the image: a grey X at the world origin when it is in view; the exclusive-or
// full-view crosshair through the current editor's grid origin; the exclusive-or target mark.
void Cur_DrawOriginMark(Workspace* w);
void Cur_DrawOriginCrosshair(Workspace* w);
void Cur_DrawTarget(Workspace* w, GeomPoint p);
// Exclusive-or figures in the highlight colour for commands' own rubber bands: a line, an arc one
// pixel wide (counter-clockwise; equal ends: the circle), an arrowhead at the tip pointing away
// from the other point with legs of `size` pixels.
void Cur_XorLine(Workspace* w, GeomPoint a, GeomPoint b);
void Cur_XorArc(Workspace* w, GeomPoint start, GeomPoint end, GeomPoint centre, int32_t radius);
void Cur_XorArrow(Workspace* w, GeomPoint tip, GeomPoint from, int32_t size);

GeomPoint Cur_ConstrainedPoint(Workspace* w, GeomPoint anchor, GeomPoint cursor);
GeomPoint Cur_ConstrainOrtho(GeomPoint cursor, GeomPoint anchor);
GeomPoint Cur_Constrain45(GeomPoint cursor, GeomPoint anchor);
// Grid rounding of one coordinate: the nearest grid line, halves away from the origin.
int32_t Snap_GridCoordinate(int32_t a, int32_t step, int32_t origin);
void Snap_Point(Workspace* w, GeomPoint* p);
void Snap_GridPoint(Workspace* w, GeomPoint* p);

// World and screen positions through the current editor's view geometry; false when the view
// has no size yet.
bool Cur_WorldToScreen(Workspace* w, GeomPoint p, int32_t* sx, int32_t* sy);
bool Cur_ScreenToWorld(Workspace* w, int32_t sx, int32_t sy, GeomPoint* p);

// The entries of the command road's shell hooks for the cursor and the rubber band;
// Cur_FillShellHooks sets all nine in a table the program then registers.
void Cur_RegisterRoadServices();
void Cur_HookHide(Workspace* w);
void Cur_HookShow(Workspace* w);
void Cur_HookFollowMouse(Workspace* w);
void Cur_HookSnapToObject(Workspace* w);
int Cur_HookRubberBandEndPoint(Workspace* w, int32_t* x, int32_t* y);
void Cur_HookRubberBandOff(Workspace* w);
void Cur_HookToggleDragBox(Workspace* w);
void Cur_HookStepCrosshair(Workspace* w);
void Cur_HookResetFindIteration(Workspace* w);
