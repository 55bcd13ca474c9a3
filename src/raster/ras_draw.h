#pragma once
// Scan conversion of design objects into raster bitmaps: thin lines, square-ended strokes,
// strokes and arcs drawn with an aperture's mask, outline geometry, and whole layers.
//
// value       1 sets pixels (copper), any other value clears them.
// offset      (ox, oy) added to every coordinate of an object before drawing.
// pen         the mask that draws a stroke: a D-code aperture's, or a temporary round or square
//             pen of an object's width (round when the fill byte has the round-ends bit).
// visibility  objects, flashes and stamps are drawn only when their box (grown by their pen)
//             meets the bitmap's box, edges included; stroke bodies are clipped instead.
#include <cstdint>

#include "raster/ras_edge.h"
#include "raster/ras_mask.h"

class Aperture;
struct Item;
struct Layer;
struct NetNode;
struct SelItem;
struct SelList;
struct ObjHit;
struct ObjWalk;
struct SList;
struct Workspace;

// Results of Ras_ClipSegment.
constexpr int kRasClipRejected = 0;
constexpr int kRasClipUnchanged = 1;
constexpr int kRasClipStartMoved = 2;
constexpr int kRasClipEndMoved = 3;
constexpr int kRasClipBothMoved = 4;

int Ras_ClipSegment(const Box* box, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
void Ras_DrawThinLine(RasterBitmap* b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int value);
// One square-ended segment of a pen penWidth x penHeight (world units), no stamps at the ends.
// A horizontal segment of f pixels' height fills the rows y - f/2 to y + f/2 + f mod 2, one row
// more than f for an odd f (raster compares depend on this exact coverage).
void Ras_SquareSegment(RasterBitmap* b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t penWidth,
                       int32_t penHeight, int value);
// Fills the quadrilateral of four pixel corners row by row, both boundaries included.
void Ras_FillQuad(RasterBitmap* b, const RasPoint corners[4], int value);
int Ras_DirectionClass(RasPoint start, RasPoint end);
// The body of a stroke with the mask (no end stamps); the clipped ends come back. 0, or 1 when
// no mask is given.
int Ras_StrokeMask(RasterBitmap* b, const ApertureMask* pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                   int value, GeomPoint* start, GeomPoint* end);
int Ras_StrokeAperture(Workspace* w, RasterBitmap* b, ApertureMask** list, int32_t x0, int32_t y0, int32_t x1,
                       int32_t y1, const Aperture* pen, int value, GeomPoint* start, GeomPoint* end);
// An arc (start equal to end: the full circle), counter-clockwise from start to end about the
// centre, stamped with the pen; 1 when the arc misses the grown box or there is no pen, else 0.
int Ras_StrokeArc(RasterBitmap* b, const ApertureMask* pen, int value, GeomPoint start, GeomPoint end,
                  GeomPoint centre, int32_t ox, int32_t oy);
int Ras_FlashIfVisible(Workspace* w, RasterBitmap* b, ApertureMask** list, const Aperture* aperture, int32_t x,
                       int32_t y, int value);
int Ras_StampHole(Workspace* w, int32_t x, int32_t y, int32_t diameter, int value, RasterBitmap* b,
                  ApertureMask** list);

// Outline geometry (an aperture's items): lines, rectangles, circles (filled discs), arcs and
// polygons; clear items erase.
void Ras_DrawOutline(Workspace* w, RasterBitmap* b, ApertureMask** list, int32_t ox, int32_t oy, const SList* items,
                     int value);
// The same, stopping at the first item that runs out of memory: 0, or 2.
int Ras_DrawOutlineChecked(Workspace* w, RasterBitmap* b, ApertureMask** list, int32_t ox, int32_t oy,
                           const SList* items, int value);
// Design items drawn one by one with their D-code aperture: lines round-ended, rectangles filled,
// circles and arcs stroked, polygons by type (1: fill lines and flashes, 2: nothing, else solid with
// voids). 1, or 0 when the bitmap is not valid or the kind is not drawable; failures inside are
// not reported.
int Ras_DrawItem(Workspace* w, const Item* item, RasterBitmap* b, int32_t ox, int32_t oy, ApertureMask** list,
                 int value);
// Flashes the node's aperture at its own position; 1, or 0 when the bitmap is not valid or no
// mask can be had.
int Ras_DrawNode(Workspace* w, const NetNode* node, RasterBitmap* b, ApertureMask** list, int value);
// A selection entry: objects (kinds 1 and 12) by Ras_DrawItem, net nodes (kinds 6 and 13) by
// Ras_DrawNode; 0 for any other kind.
int Ras_DrawRef(Workspace* w, const SelItem* entry, RasterBitmap* b, int32_t ox, int32_t oy, ApertureMask** list,
                int value);
// Every entry in order with a mask list of its own (freed at the end), stopping at the first entry
// refused; the last result (1 when all were drawn, and for an empty list).
int Ras_DrawSelection(Workspace* w, const SelList* selection, RasterBitmap* b, int32_t ox, int32_t oy, int value);
// A solid polygon item with its voids cut out (even-odd), moved by the offset, under the bitmap's
// size adjustment; 0 or 2.
int Ras_FillPolygon(Workspace* w, RasterBitmap* b, const Item* polygon, int32_t ox, int32_t oy, int value);

// Drilled holes: every point of the board's drilling NC elements (plated and unplated drill paths,
// drilled text, slots and circles) on every layer, stamped round at the tool size of its layer's
// table; with no such element anywhere, every padstack use at the larger size of its two drill
// tools instead. 0, or 2 when memory ran out.
int Ras_DrawDrillHoles(Workspace* w, int value, RasterBitmap* b, ApertureMask** list);
// The same for the panel's NC elements only (no padstack fallback).
int Ras_DrawPanelDrillHoles(Workspace* w, int value, RasterBitmap* b, ApertureMask** list);
// The vent patterns of the panel whose layer set holds the layer: their vent items with the value,
// then each pattern's second item list with the opposite value. 0, or 1 when the second lists
// could not be made (their generator is missing: reported).
int Ras_DrawPanelVents(Workspace* w, Layer* layer, RasterBitmap* b, ApertureMask** list, int value);

// The walk's current path (its own vertices, or its current sub-object's when `sub`) stroked with
// the hit's pen; 0, or 2.
int Ras_DrawPathHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk, bool sub,
                    int value);
int Ras_DrawObjHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk, int value);
int Ras_DrawLayerObjects(Workspace* w, RasterBitmap* b, Layer* layer, ApertureMask** list, int value);
// Clears the bitmap, fills the layer's edge tables and draws its pads and objects with value 1;
// 1, or 0 when memory ran out or a table was built for another pixel size or size adjustment.
int Ras_DrawLayer(Workspace* w, RasterBitmap* b, ApertureMask** list, const EdgeTable* tables, Layer* layer);
