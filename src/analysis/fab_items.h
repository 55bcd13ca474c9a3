#pragma once
// Database geometry back to design items, and design items as database geometry (single items,
// united item lists, sizing).
//
// Back to items: every outline polygon becomes a POLYGON item (a circle a CIRC item), every void
// a void of the POLYGON item that holds it; arcs become chords within a deviation (arc mode 0),
// a polyline of tangents that encloses the arc (mode 1), or a straight segment (any other mode).
// Items are made without undo records and belong to the caller.
//
// Item geometry: temporary database geometry of the open analysis database (the caller opens and
// closes it). Sizing distances of magnitude 1 to 63 become 64 with their sign; 0 changes nothing.
#include <cstdint>

#include "model/draw_attr.h"
#include "model/geom_types.h"

struct DBD_GeomHdr;
struct Item;
struct PlacedComp;
struct Layer;
struct SList;
struct Workspace;

constexpr int32_t kFabMinSizing = 64;

// "Arc_Deviation" of "Preferences" in inches (default 0.0005) at 12,700,000 units per inch; 6,350
// when the settings give nothing usable.
double Fab_PrefArcDeviation();
// {layer, aperture -1, fill 129, width 0}.
DrawAttr Fab_DefaultItemAttr(Layer* layer);
// 2 acos((|r| - d) / |r|) degrees; 90 for a radius at or below the deviation.
double Fab_SectorAngle(double radius, double deviation);

// orientation: +1 outlines, -1 voids, in the sense of PolyEng_GetOrientation.
Item* Fab_GeomToItem(DBD_GeomHdr* g, const DrawAttr* attr, int orientation, int32_t polyType, int arcMode,
                     double deviation);
// 1 done, 0 cancelled in the meter (a title that is not blank runs it).
int Fab_PolyListToItems(DBD_GeomHdr* list, Layer* layer, SList* items, int32_t polyType, const char* title,
                        int arcMode, double deviation);
// A new item list; null when no item results.
SList* Fab_GeomToItems(DBD_GeomHdr* g, Layer* layer, int arcMode, double deviation);
int Fab_DbLayerToItems(Layer* layer, int32_t dbLayer, SList* items, int32_t polyType, const char* title,
                       double deviation);
// The layer's copper in the database as a new item list; null when cancelled.
SList* Fab_LayerToItems(Workspace* w, Layer* layer, const char* title);

// The filled rectangle a segment draws with square ends at its end points.
DBD_GeomHdr* Fab_SegmentRectGeom(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w);
// A polygon item's outline with its voids as a temporary group (outline counter-clockwise; with
// the orientation flag clockwise, the voids the other way); null for other items.
DBD_GeomHdr* Fab_PolygonGroup(const Item* item, const PlacedComp* placement, int orientation);
DBD_GeomHdr* Fab_ItemGeomOf(const Item* item, int32_t w, int roundEnds, int fill);
DBD_GeomHdr* Fab_ItemGeom(const Item* item);
// Fab_ItemGeomOf with an aperture's X size for a negative width; a LINE whose points coincide is
// its pen's dot (Fab_DotGeom).
DBD_GeomHdr* Fab_ItemGeomSized(Workspace* w, const Item* item);
// The united area of the items as a polygon list; null when empty.
DBD_GeomHdr* Fab_ItemListArea(const SList* items);
// The items as a geometry list of one node (an aperture's analysis cache); null when out of memory.
SList* Fab_ItemListAnalysisGeom(const SList* items);
// Grows (d > 0) or shrinks (d < 0) the geometry in place.
void Fab_ExpandGeom(DBD_GeomHdr** g, int32_t d, int32_t d2);
SList* Fab_ExpandItemGroup(Workspace* w, const Item* item, int32_t distance, int arcMode);
SList* Fab_ExpandPolygon(const SList* vertices, int32_t distance, int arcMode);
SList* Fab_CleanPolygon(const SList* vertices);
