#pragma once
// The view window of each editor and the world-to-screen transform of a drawing pass.
//
// World     internal units (2 nm), y upwards. Screen: client pixels, y downwards.
// View      per editor: the world centre and world size shown, a 16-slot zoom history; the screen
//           centre and size of the drawing area are shared by all editors.
// ViewXform the transform one drawing pass builds from the current editor's view: scales (pixels
//           per unit), centres, the view rotation in quarter turns, the mirror flags, the drag
//           transform of an editing command and an optional matrix applied first.
// Drawing range: the smallest and largest screen coordinate handed to the graphics layer,
//           ±32,767 (16-bit devices) or ±2,147,483,647; every conversion clamps into it, so no
//           far-off world point reaches the device as a wrapped value. The range is the
//           transform's: a pass sets it for its device, and a null transform means the 32-bit one.
//
// The view fields of the workspace (centres, sizes, history slots, edit state) live in its view
// block; the history indexes, the client size, the visible box and the painting flag, which that
// block has no room for, live in the display's record of the workspace (DispViewState).
#include <cstdint>

#include "model/geom_matrix.h"
#include "model/geom_types.h"
#include "platform/gdi/gdi_types.h"

struct SList;
struct PlacedComp;
struct Workspace;

struct ViewXform {
    double xScale; // screen width / world width
    double yScale;
    int32_t viewCx;
    int32_t viewCy;
    int32_t screenCx;
    int32_t screenCy;
    int32_t yUp;    // 1: screen y = screen centre y - scaled y
    int32_t dragOn; // the drag transform below applies to every world point first
    int32_t dragDx;
    int32_t dragDy;
    int32_t dragCx;
    int32_t dragCy;
    int32_t dragAngle; // whole degrees
    int32_t dragMirror;
    int32_t rotation;   // 0, 90, 180 or 270
    int32_t imageAngle; // rotation of a panel image drawn through the matrix; flashes then go as vectors
    int32_t xMirror;    // 1: screen x = screen centre x - scaled x
    int32_t matrixOn;
    XfMatrix matrix;
    int32_t smallRange; // 1: the device takes 16-bit coordinates (the drawing range is ±32,767)
};

// A part or symbol placement: a point is mirrored and rotated about the anchor, then moved by
// the offset (position minus anchor).
struct Placement {
    int32_t dx;
    int32_t dy;
    int32_t ax;
    int32_t ay;
    double angle; // degrees
    int32_t mirror;
};

// What the view block has no room for, kept with the workspace.
struct DispViewState {
    int32_t historyPos[8];
    int32_t historyFloor[8];
    int32_t clientWidth;
    int32_t clientHeight;
    Box visible; // the world area being drawn
    int32_t paintingFinished;
};
DispViewState* Disp_ViewState(Workspace* w); // null without a workspace
// The display modules' workspace slots (raster, picking, display), registered at
// start-up; a workspace made before registers each on first use.
void Disp_RegisterWorkspaceServices();

constexpr int32_t kDispRange16 = 32767;
constexpr int32_t kDispRange32 = 2147483647;
constexpr int32_t kViewPanLimit = 715000000;
constexpr double kViewMaxWorld = 2860000000.0;

// The transform's drawing range. Nonzero: 32-bit range; zero: 16-bit range. A transform starts
// with the 32-bit range.
void Disp_SetCoordRange(ViewXform* xf, int large);
int32_t Disp_CoordMin(const ViewXform* xf);
int32_t Disp_CoordMax(const ViewXform* xf);

// value × scale rounded half away from zero; ScaleLen clamps to ±2,147,483,647, Clip to the
// transform's drawing range; Min3 as Clip but a product from 2 up to 2.5 gives 3 (pen widths and
// radii are 1 or at least 3 pixels). AddClip adds into the drawing range.
int32_t Disp_ScaleLen(int32_t value, double scale);
int32_t Disp_ScaleLenClip(int32_t value, double scale, const ViewXform* xf);
int32_t Disp_ScaleLenMin3(int32_t value, double scale, const ViewXform* xf);
int32_t Disp_AddClip(int32_t a, int32_t b, const ViewXform* xf);

ViewXform* Disp_ViewXform(Workspace* w, ViewXform* out);
// One world point to pixels; the result lies inside the drawing range. A point outside the range
// is replaced by the point where the segment from it to the client origin enters the range.
void Disp_WorldToScreen(int32_t x, int32_t y, GdiPoint* out, const ViewXform* xf);
// The point moved through the drag transform when the transform's drag flag is set.
void Disp_DragPoint(const ViewXform* xf, GeomPoint* point);
void Disp_PointToScreen(Workspace* w, int32_t x, int32_t y, int32_t* sx, int32_t* sy);
void View_PointToScreen(Workspace* w, int32_t x, int32_t y, int32_t* sx, int32_t* sy);
void View_WorldRectToScreen(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* sx1, int32_t* sy1,
                            int32_t* sx2, int32_t* sy2);
// Ordered so that p.x <= q.x and p.y >= q.y.
void Disp_RectToScreen(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GdiPoint* p, GdiPoint* q, const ViewXform* xf);
// {left, larger y, right, smaller y} in the field order of Box.
void Disp_BoxToScreen(const Box* box, Box* out, const ViewXform* xf);

// Vertex lists to screen points (each moved by the drag transform first when it is on); from the
// third point on a point equal to the one before is dropped; vertices beyond the capacity are
// skipped.
void Disp_ListToScreenPoints(const SList* vertices, int32_t* count, GdiPoint* buffer, int32_t capacity,
                             const ViewXform* xf);
// With clip set, the list is first clipped to the box grown by the width: 8 when nothing of it
// remains; else 7 with the points converted.
int Disp_ListToScreenClipped(const SList* vertices, int32_t width, int32_t* count, GdiPoint* buffer,
                             int32_t capacity, int clip, Box box, const ViewXform* xf);

void Disp_ClearPlacement(Placement* p);
// Position minus the part's anchor, the part's anchor, rotation and mirror; all zero without a
// component or part.
void Disp_ComponentPlacement(const PlacedComp* c, Placement* out);
// Mirror (1 negates y, 2 negates x about the anchor), rotate about the anchor, move by the offset.
void Disp_PlacePoint(const Placement* p, GeomPoint* point);

// Screen to world for the current editor; truncated toward zero.
void View_ScreenToWorld(Workspace* w, int32_t px, int32_t py, int32_t* x, int32_t* y);
void View_ScreenRectToWorld(Workspace* w, int32_t px1, int32_t py1, int32_t px2, int32_t py2, int32_t* xmin,
                            int32_t* ymax, int32_t* xmax, int32_t* ymin);
int32_t View_PixelsToWorld(Workspace* w, int32_t pixels);
int32_t View_WorldToPixels(Workspace* w, int32_t length);

// The view window.
void View_SetCentre(Workspace* w, int32_t x, int32_t y);
int View_SetWorldSize(Workspace* w, double width, double height, int editor); // 1 set, 0 refused
int View_ZoomDefault(Workspace* w);
void View_PushHistory(Workspace* w);
int View_ZoomBack(Workspace* w); // 0 restored, 1 the history is empty
void View_SetVisibleBox(Workspace* w);
void View_SetScreenCentres(Workspace* w, int32_t x, int32_t y);
void View_LayoutScreen(Workspace* w, int32_t clientWidth, int32_t clientHeight);
void View_Relayout(Workspace* w);
void View_SetClientSize(Workspace* w, int32_t width, int32_t height);
void View_OnResize(Workspace* w, int32_t width, int32_t height);
// Every editor's view back to its start: centre (0, 0), the default square size, empty history,
// visible box ±1,000 mil.
void View_ResetViews(Workspace* w);

// Flash bitmaps made for an older scale are never used again (each records the scale it was drawn
// for); this forgets every one made so far for the workspace's apertures, as a change of scale asks.
void Disp_ReleaseFlashBitmaps(Workspace* w);
