#pragma once
// Conversions between design records and polygon-engine geometry: bounds as a design box, arcs
// cut into chords, engine outlines as vertex lists and polygon items, apertures placed as engine
// geometry, and the registration of these services with the apertures' shared bodies.
//
// Glossary
//   sector angle  the angle one chord of an arc spans; chords of a sector angle a on radius r
//                 stray r (1 - cos(a / 2)) from the arc, so a deviation d gives
//                 a = 2 acos(1 - d / r), at most 90 degrees
//   deviation     the largest distance allowed between an arc and its chords, internal units
//
// Every list, item and geometry made here is new and belongs to the caller; items are built with
// the journal off (they are caches and conversions, never edits of the design).
#include <cstdint>

#include "model/geom_types.h"
#include "platform/kyvexpe/kyvexpe.h"

class Aperture;
struct DrawAttr;
struct SList;

// The bounds of the geometry in the design's box form {xmin, ymax, xmax, ymin}; 1 when written,
// 0 (the box untouched) for a null or empty geometry or a null box.
int PolyEng_GetBounds(PEGeom g, Box* out);

// The chord deviation of aperture shapes: "Aper_Arc_Deviation" of section "Preferences" in
// inches (default 0.00005) times 12,700,000; 635 when it is missing, unreadable or not positive.
int32_t PolyEng_ApertureArcDeviation();
// The sector angle in degrees that keeps chords of an arc of the radius within the deviation:
// 2 acos(1 - d / r), at most 90 and at least 0.5 (so a circle never takes more than 720 chords);
// 90 for a radius at or below the deviation.
double PolyEng_SectorAngle(int32_t radius, int32_t deviation);

// Appends the points of the arc from start to end about the centre cut into chords of at most
// the sector angle: the start point first, then the inner points; the end is left to the caller
// (the next segment starts there). A negative angle runs clockwise; start equal to end is the
// full circle. With outer set the inner points lie on the radius r / cos(step / 2), so the chords
// enclose the arc instead of cutting into it. Nothing for a null list or a zero angle.
void PolyEng_ArcToChords(GeomPoint start, GeomPoint end, GeomPoint centre, double sectorAngle, int outer,
                      SList* vertices);
// Closes a vertex list: 0 for two vertices or fewer; the last moved onto the first when within
// one unit, else the first appended; 1.
int PolyEng_CloseVertexList(SList* vertices);

// The outline of one engine line, polygon, rectangle or circle (voids excluded) as a new closed
// vertex list, arcs cut within the deviation; null when it has fewer than three points.
SList* PolyEng_OutlineVertices(PEGeom g, int32_t deviation);
// Appends the geometry as polygon items with the attribute: each polygon, rectangle or circle
// (members of lists in order, nested lists flattened) becomes one polygon item with its voids as
// void items; arcs within the aperture deviation. polygonFlag 1 gives the polygons the type with
// voids when they have any. Stroked arcs and open lines add nothing. Answers the number of items
// appended.
int PolyEng_GeomToItemsFine(PEGeom g, const DrawAttr* attr, int polygonFlag, SList* items);
// The same with the arcs cut within the given deviation (a caller making many reads it once).
int PolyEng_GeomToItemsWithin(PEGeom g, const DrawAttr* attr, int polygonFlag, int32_t deviation, SList* items);

// Appends the area the closed vertex list encloses as plain polygon items with their voids (as
// PolyEng_GeomToItemsFine makes them with polygonFlag 0): every point the outline winds around, so
// that a cut-in run out to a hole and back along itself, or an edge the outline doubles back
// over, encloses nothing and the hole stays a void. The list stays the caller's. Answers the
// number of items appended (0 when the outline encloses no area).
int PolyEng_EnclosedAreaItems(const SList* outline, const DrawAttr* attr, SList* items);

// A new engine geometry of the aperture flashed at (x, y); null for a null aperture or one
// without area.
PEGeom PolyEng_ApertureGeomAt(const Aperture* ap, int32_t x, int32_t y);

// Enters the conversions above in the model's services table, for the apertures' shared bodies
// (draw lists, outlines), the union of a polygon list (PolyEng_MergeItemList) for the flattened vent
// polygons, and the aperture deviation in the apertures' table. Called at start-up,
// and by tests that need true draw lists; calling it again changes nothing.
void PolyEng_RegisterApertureServices();
