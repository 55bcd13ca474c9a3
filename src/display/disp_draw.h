#pragma once
// The primitive drawers of a pass: line strings, segment bodies, circles, rings, arcs and
// rectangles, polygons with voids, item lists at an offset, the item dispatcher, component items
// and NC elements. Each takes world coordinates (already moved by the drag transform where the
// caller says so), culls against the pass's world box, converts with the pass's transform and
// draws with the pen and brush the caller selected, by the fill mode: 0 centre lines (one pixel),
// 1 filled, 2 outlines. Every primitive that draws counts itself (Disp_CountAndPoll).
//
// Pixel widths come from Disp_ScaleLenMin3 of the view's second scale: a drawn line is one pixel
// wide or at least three. A split width w puts w/2 pixels on one side of the centre pixel and
// w/2 (one less when w is even, but at least 1) on the other.
#include <cstdint>
#include <vector>

#include "display/disp_ctx.h"

class Aperture;
struct DrawAttr;
struct FlashRows;
struct Item;
struct Layer;
struct NcElement;
struct NcPoint;
struct PlacedComp;
struct SList;

constexpr int32_t kEndTypePlain = 29; // the end type of plain (non-aperture) widths
constexpr int kDrawn = 7;
constexpr int kDropped = 8;

void Disp_SplitWidth(int32_t width, int32_t* first, int32_t* second);
int32_t Disp_PixelWidth(const DrawCtx* ctx, int32_t worldWidth);

// Lines.
void Disp_MoveToPacked(DrawCtx* ctx, int32_t x, int32_t y);
int Disp_DrawScreenPolyline(DrawCtx* ctx, const GdiPoint* points, int32_t n, int32_t width, int round);
int Disp_DrawScreenPolylineWide(DrawCtx* ctx, const GdiPoint* points, int32_t n, int32_t width, int round);
void Disp_DrawScreenSegment(DrawCtx* ctx, GdiPoint a, GdiPoint b, int32_t width, int endType);
void Disp_DrawSegmentBody(DrawCtx* ctx, GeomPoint a, GeomPoint b, int32_t worldWidth, int endType);
void Disp_DrawRoundJoint(DrawCtx* ctx, int32_t x, int32_t y, int32_t diameter);
void Disp_DrawDirectionArrows(DrawCtx* ctx, const GdiPoint* points, int32_t n, int32_t width);
void Disp_DrawLineString(DrawCtx* ctx, const DrawAttr* attr, const SList* vertices, FlashRows* rows, int arrows);
void Disp_DrawLineItem(DrawCtx* ctx, const Item* item, FlashRows* rows);
void Disp_DrawRectLine(DrawCtx* ctx, int32_t apWidth, int32_t apHeight, const Item* item, FlashRows* rows);
// Screen points of a world vertex list (clipped to the cull box grown by the width while culling);
// -1 when nothing is left. Points go into the cache's point buffer.
int32_t Disp_ListToScreen(DrawCtx* ctx, const SList* vertices, int32_t width, int32_t dx, int32_t dy);
// The same, written after the first `at` points of the buffer, which are kept.
int32_t Disp_ListToScreenAt(DrawCtx* ctx, const SList* vertices, int32_t width, int32_t dx, int32_t dy, int32_t at);
// The same for a ring: taken as closed whether or not its last point repeats the first.
int32_t Disp_RingToScreenAt(DrawCtx* ctx, const SList* ring, int32_t width, int32_t dx, int32_t dy, int32_t at);
// Clamps a world path moved by (dx, dy) to the box (disp_clip.cpp): each segment is cut where it
// crosses the box's edge lines and every point is moved to the nearest point of the box, so the
// path is unchanged inside the box and runs along its outline outside it; a ring's fill is then
// exact everywhere inside the box. `closed` adds the segment back to the first point. False (and
// no points) when nothing of the path reaches inside the box, except that a ring round the whole
// box gives the box's outline.
bool Disp_ClampPathToBox(const SList* path, int32_t dx, int32_t dy, Box box, bool closed, std::vector<GeomPoint>* out);

// Circles, rings, arcs, rectangles.
void Disp_DrawCircle(DrawCtx* ctx, int32_t x, int32_t y, int32_t diameter);
void Disp_DrawCircleItem(DrawCtx* ctx, const DrawAttr* attr, int32_t x, int32_t y, int32_t radius, int32_t width);
int Disp_DrawArc(DrawCtx* ctx, int32_t width, int32_t cx, int32_t cy, int32_t radius, int32_t sx, int32_t sy,
                 int32_t ex, int32_t ey);
void Disp_DrawWorldRectPolygon(DrawCtx* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Disp_RectOrLine(DrawCtx* ctx, GdiPoint a, GdiPoint b);
void Disp_DrawPixelCross(DrawCtx* ctx, int32_t x, int32_t y, int32_t halfX, int32_t halfY);
// The sector angle (degrees) of chords that stay within the tolerance of a circle of radius r.
double Disp_ChordSectorAngle(int32_t radius, int32_t tolerance);
// Makes a square screen box of one whose spans differ, a pixel at a time.
void Disp_EvenOutSquare(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);

// Polygons and item lists.
void Disp_DrawPolygon(DrawCtx* ctx, const Item* item, FlashRows* rows);
void Disp_DrawPolygonItem(DrawCtx* ctx, const Item* item, int32_t dx, int32_t dy);
// A shape of an aperture's draw list (a polygon of any type, its voids holes in it): filled in
// the fill view, outlines (outline and voids) otherwise.
void Disp_DrawShapePolygon(DrawCtx* ctx, const Item* item, int32_t dx, int32_t dy);
void Disp_FillPolyPolygon(DrawCtx* ctx, const GdiPoint* points, const int32_t* counts, int32_t rings, int32_t total);
void Disp_DrawItemListAt(DrawCtx* ctx, const SList* items, int32_t x, int32_t y, int flashForm);

// Items, components.
// Drawing in part or symbol coordinates: the transform's matrix becomes the placement, followed
// by the drag transform (then switched off) and by the matrix already on (a turned panel image);
// culling is off and arcs of a mirroring placement exchange their ends. End puts it all back.
struct PlacedView {
    ViewXform xf;
    int32_t cullOn;
    int32_t arcSwap;
};
void Disp_BeginPlaced(DrawCtx* ctx, const Placement* p, PlacedView* saved);
void Disp_EndPlaced(DrawCtx* ctx, const PlacedView* saved);
int Disp_DrawItem(DrawCtx* ctx, const Item* item, FlashRows* rows);
// The items of a list that lie on the layer, and the live flashes of a node list on it.
void Disp_DrawItemsOnLayer(DrawCtx* ctx, const SList* items, const Layer* layer, FlashRows* rows);
void Disp_DrawNodesOnLayer(DrawCtx* ctx, const SList* nodes, const Layer* layer, FlashRows* rows);
void Disp_DrawComponentOnLayer(DrawCtx* ctx, const PlacedComp* c, const Layer* layer, FlashRows* rows);
void Disp_DrawComponentBox(DrawCtx* ctx, const PlacedComp* c);
// The extents box in the outline grey (in the mode's colour when the mode fixes the colours).
void Disp_DrawComponentBoxGrey(DrawCtx* ctx, const PlacedComp* c);
// 1 for a component of a merged-data part (TYPE 1) while the editor's merged-databases view is off.
int Disp_MergedPartHidden(const DrawCtx* ctx, const PlacedComp* c);
// The outline of a world box in the batch's pen (nothing for an empty box or one outside the cull box).
void Disp_DrawWorldBoxOutline(DrawCtx* ctx, const Box& box);
// The component's pin pads and nodes on the layer (the paired layer for a mirrored component).
void Disp_DrawComponentFlashes(DrawCtx* ctx, const PlacedComp* c, Layer* layer, FlashRows* rows);

// NC elements of a layer: mill types as round lines as wide as the tool, drill types as discs of
// the tool size.
void Disp_DrawNcElementBody(DrawCtx* ctx, const Layer* layer, const NcElement* element, FlashRows* rows);
// Annotations of the NC editor, in the contrast colour of the draw pen: end circles and plunge
// marks of a mill path, drill-size carets on the hits of an unplated drill path. The tests say
// when each is wanted: the mill width when the editor's mill annotation is on, the fill mode not
// 0 and the tool above 6 pixels; the drill size likewise above 3 pixels; the draw colour visible
// when it is neither the window's background nor its highlight colour.
int32_t Disp_NcToolPixels(const DrawCtx* ctx, int32_t size);
int Disp_NcShowMillWidth(const DrawCtx* ctx, int32_t size);
int Disp_NcShowDrillSize(const DrawCtx* ctx, int32_t size);
int Disp_NcColorVisible(const DrawCtx* ctx);
void Disp_DrawNcEndCircles(DrawCtx* ctx, const NcElement* element, int32_t size);
void Disp_DrawNcPlungeMarks(DrawCtx* ctx, const NcElement* element, int32_t size);
void Disp_DrawCaret(DrawCtx* ctx, GeomPoint centre, int32_t size);
void Disp_DrawDrillSizeMarks(DrawCtx* ctx, const NcElement* element, int32_t size);
// Element classes: 1 stops and messages, 2 mill types (1, 5, 7), 3 drill types.
constexpr int kNcClassMarks = 1;
constexpr int kNcClassPaths = 2;
constexpr int kNcClassHits = 3;
int Disp_NcElementClass(int32_t type);
// The NC data of a placed component's part on one NC layer, for one class: only for a part of a
// nonzero TYPE while merged data is shown; drawn through the component's placement in the pen and
// brush the caller selected.
void Disp_DrawPartNcData(DrawCtx* ctx, const PlacedComp* c, int cls, const Layer* ncLayer, FlashRows* rows);
// One point of an element, as the piece of it that the point stands for: an arc point its arc in
// the layer's draw colour, any other drilling or path point a hit of the tool in its flash colour;
// nothing for an element the view does not show.
void Disp_DrawNcPoint(DrawCtx* ctx, const Layer* layer, const NcElement* element, const NcPoint* point,
                      FlashRows* rows);
// The tab copies of an element and, for an element with pilot holes, a hit of the pilot tool at
// every plunge; in the tool colours, the caller's pen, brush and colours put back.
void Disp_DrawNcTabsAndPlunges(DrawCtx* ctx, const Layer* layer, const NcElement* element, FlashRows* rows);
// Mill tabs: a circle of half the tool's pixel width in the clear colours at every TAB point and,
// once the T's half size (r/2 - r/6) reaches 2 pixels, a 3-pixel T in the contrast colour.
void Disp_DrawNcTabMarks(DrawCtx* ctx, const NcElement* element, int32_t size);
