#pragma once
// Temporary figures of interactive commands on the window's device context: the segment being
// added, boxes, inverted and hatched regions, crosses, arrows, octagons and marker crosses.
//
// XOR figures are drawn with the white stock pen (or the highlight colour where said) and the
// exclusive-or raster operation, so drawing the same figure again removes it without a repaint.
// Modes are those of disp_pass.h: 2 and 8 draw by XOR, the others open a pass of their own.
//
// Clip margin: a world rectangle or segment is first clipped to the visible box grown by
// 1,270,000 units (100 mil) on every side (squared for quarter-turn views), so its screen
// coordinates stay in range however large it is.
#include <cstdint>

#include "display/disp_ctx.h"
#include "model/geom_types.h"

struct DrawAttr;
struct FlashRows;
struct MarkerPoint;
struct Workspace;

constexpr int32_t kRubberClipMargin = 1270000;

// The set-up shared by the XOR figures: the current editor's transform, a cleared cache, the
// white stock pen and the XOR raster operation; Disp_EndXor puts pen and raster operation back.
struct DispXor {
    GdiDC* dc;
    ViewXform xf;
    GdiCache cache;
    GdiPen* previousPen;
    int previousRop;
};
// 0 (nothing set up) when the workspace has no window device context.
int Disp_BeginXor(Workspace* w, DispXor* x);
void Disp_EndXor(DispXor* x);

// The visible box grown by the clip margin and squared for quarter-turn views.
Box Disp_RubberClipBox(Workspace* w, const ViewXform* xf);
// A box made square about its centre (its larger side), for views turned by 90 or 270 degrees.
Box Disp_SquareViewBox(Box box);

void Disp_DrawRubberSegment(Workspace* w, DrawAttr attr, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int mode);
void Disp_DrawRubberSegmentAttr(Workspace* w, const DrawAttr* attr, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                int mode);
void Disp_DrawRubberSegmentCurrent(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int mode);
void Disp_XorLine(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Disp_DrawBox(Workspace* w, const DrawAttr* attr, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int mode);
void Disp_XorRect(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// 1 and the bounding box of what is left of the rectangle after clipping; 0 when nothing is.
int Disp_ClipRectToView(Workspace* w, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, Box visible);
// The clipped rectangle in pixels {left, top, right, bottom}, ordered, widened by a pixel on each
// side along an axis narrower than 3 pixels; 0 for a single point or nothing left.
int Disp_RectToScreenMin3(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, GdiRect* out);
int Disp_InvertRect(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Hatch 0 horizontal, 1 vertical, 2 forward diagonal, 3 backward diagonal, 4 cross, any other the
// diagonal cross.
int Disp_HatchRect(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int mode, int hatch);
void Disp_XorCross(Workspace* w, int32_t x, int32_t y);
void Disp_XorArrow(Workspace* w, int32_t tipX, int32_t tipY, int32_t fromX, int32_t fromY, int32_t size);
void Disp_XorOctagon(Workspace* w, int32_t width, int32_t x, int32_t y);
void Disp_ClearView(Workspace* w);
void Disp_XorMarker(Workspace* w, const MarkerPoint* marker);

// Pieces the figures share with the selection drawing.
// The pixel width of a rubber segment and, where one is wanted, the width pen selected; answers
// the pen that was selected before (to put back) or null when none was made.
GdiPen* Disp_RubberPen(int mode, int32_t aperture, int32_t fill, int32_t width, DrawCtx* ctx, FlashRows* rows,
                       int32_t* pixelWidth);
// One screen line of a pass, clipped to the screen box grown by the width unless both ends lie
// inside it while culling.
void Disp_ClippedScreenLine(GdiPoint p, GdiPoint q, int32_t width, DrawCtx* ctx);
// An arrow head at `tip` pointing away from `from`: legs back by `size` and across by ±size/2.
void Disp_DrawArrowHead(GdiDC* dc, GdiPoint tip, GdiPoint from, int32_t size);
// The eight corners (and the first again) of an octagon of the world width about a point.
void Disp_OctagonPoints(int32_t width, int32_t x, int32_t y, GeomPoint out[9]);
