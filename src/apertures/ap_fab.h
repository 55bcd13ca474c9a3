#pragma once
// Conversions between design items and engine geometry that shapes built from items (custom and
// thermal apertures) need: items into one area, growing, turning, and the area back into polygon
// items.
//
// The analysis module does the work (analysis/ana_ap_geom.h), through the apertures' services
// table; the geometry handed across is the polygon engine's, which every caller reads and cuts
// further. Without that provider the conversions give nothing and the table reports the missing
// registration.
//
// Area of an item list: its items in list order, each solid item added, each clear item (fill bit
// 2) taken away from what the items before it made. Lines and arcs count with their width: round
// ends with fill bit 128, otherwise flat ends at the end points (each segment a panel). Filled
// rectangles and circles count with their area, unfilled ones as their outline drawn with the
// width; polygons with their voids (whichever way they run). Texts add nothing.
//
// Every geometry and list made here is new and belongs to the caller (ApFab_DeleteGeom,
// Item_FreeList); items are made with the journal off.
#include <cstdint>

#include "model/aperture_base.h"

struct DrawAttr;
struct Item;
struct SList;
struct Workspace;

// The area of the items as a new engine geometry (polygons with voids); null for an empty list,
// a list without area or when the engine fails.
PEGeom ApFab_ItemsToGeom(const SList* items);
// The area of one item whatever its polarity (as a list of engine geometries); null for an item
// without area (texts, lines and arcs of width 0, unfilled shapes without width).
PEGeom ApFab_ItemArea(const Item* item);
// The polygons of the geometry as a new counted list of polygon items {no layer, aperture -1,
// fill 1, width 0} with their voids as void items, arcs cut into chords within the deviation
// (ApFab_ArcDeviation when it is below 1); null for a null geometry or one without polygons.
SList* ApFab_GeomToItems(PEGeom g, int32_t deviation);
// The geometry grown (distance > 0) or shrunk (< 0) by the distance with round corners, as a new
// geometry; a copy for distance 0; null when nothing is left.
PEGeom ApFab_ExpandGeom(PEGeom g, int32_t distance);
// Turns the geometry in place about the origin, degrees counter-clockwise (nothing within 0.001
// degree); 1 when done, 0 for null.
int ApFab_RotateGeom(PEGeom g, double angle);
void ApFab_DeleteGeom(PEGeom g);

// The shapes of the design's copper, with the workspace's D-code table:
// the area of a copper item, drawn with its aperture's pen when its width is the aperture's
// (round ends for a round aperture); null for an item without area.
PEGeom ApFab_ItemShape(Workspace* w, const Item* item);
// The flash of the D-code at the point, turned by extra degrees about it; null without a shape.
PEGeom ApFab_FlashShape(Workspace* w, int32_t aperture, int32_t x, int32_t y, double extraRotation);
// The aperture's largest size; 0 for an invalid index or the null aperture.
int32_t ApFab_ApertureMaxSize(Workspace* w, int32_t aperture);

// The chord deviation of aperture shapes ("Aper_Arc_Deviation"): the apertures' arcDeviation
// service.
int32_t ApFab_ArcDeviation();
