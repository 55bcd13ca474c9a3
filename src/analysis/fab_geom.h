#pragma once
// The vocabulary the fabrication analysis shares with the analysis database: counted lists of
// geometry nodes, result boxes and starved-thermal hits, the constructors of temporary geometry in
// the default database, and rotating, subtracting and deleting geometry.
//
// Every constructor takes design units and hands Geodra database units (Fab_ToDb); a Box that
// leaves the database is converted back (Fab_BoxFromDb). Outlines run counter-clockwise and voids
// clockwise; header flag 0x20 marks a clockwise polygon or a void circle, 0x80 a filled one. A
// width of 0 with the filled flag is a solid area; a non-zero width a stroked path.
//
// Lists are null-safe: a null list or node does nothing and answers null or 0.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"
#include "model/list.h"
#include "platform/kerlib/ker_geom.h"

struct DBD_GeomHdr;

struct GeomNode {
    GeomNode* next;
    DBD_GeomHdr* geometry; // a temporary group (outlines with their voids)
};

struct BoxNode {
    BoxNode* next;
    Box box; // design units
};

struct ThermalHit {
    ThermalHit* next;
    int32_t x, y, templateId;
};

// Counted lists whose records start with their next link.
SList* SList_New(); // (the apertures module makes it: a zeroed header)
// Unlinks the node; the new count, or -1 when the node is not in the list (or either is null).
int32_t Fab_SListRemove(SList* list, void* node);
// Unlinks and frees every node (result and thermal nodes own nothing).
void Fab_SListClear(SList* list);
void Fab_SListDelete(SList** list);

GeomNode* Fab_GeomNodeNew(DBD_GeomHdr* polygons);
GeomNode* Fab_GeomListAppend(SList* list, DBD_GeomHdr* polygons);
void Fab_GeomNodeFree(GeomNode* node);
void Fab_GeomListClear(SList* list);
void Fab_DeleteGeomList(SList** list);

BoxNode* Fab_BoxNodeNew(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin);
BoxNode* Fab_BoxListAppend(SList* list, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin);
void Fab_BoxNodeGetBox(Box* out, const BoxNode* node);

ThermalHit* Fab_ThermalHitNew(int32_t x, int32_t y, int32_t templateId);
ThermalHit* Fab_ThermalListFind(const SList* list, int32_t x, int32_t y, int32_t templateId);
ThermalHit* Fab_ThermalListAddUnique(SList* list, int32_t x, int32_t y, int32_t templateId);
int32_t Fab_ThermalHitGetTemplateId(const ThermalHit* node);

// Design Box {xmin, ymax, xmax, ymin} to and from Geodra's {xmin, ymin, xmax, ymax}, with the
// unit conversion.
SYS_Box Fab_BoxToDb(const Box& box);
Box Fab_BoxFromDb(const SYS_Box& box);

// Constructors (design units in; null when the geometry cannot be made).
DBD_GeomHdr* Fab_NewCircle(int32_t x, int32_t y, int32_t radius, int32_t width, int negative);
DBD_GeomHdr* Fab_NewArc(int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t radius,
                        int direction, int32_t width);
DBD_GeomHdr* Fab_NewSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width);
// One corner per vertex (not closed here), then made clockwise or counter-clockwise.
DBD_GeomHdr* Fab_NewPolyFromVertices(const SList* vertices, int32_t width, int filled, int clockwise);
DBD_GeomHdr* Fab_NewRect(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, int32_t width, int filled,
                         int clockwise);
DBD_GeomHdr* Fab_NewArcCornerRect(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, int32_t r, int filled,
                                  int topLeft, int bottomLeft, int bottomRight, int topRight);
DBD_GeomHdr* Fab_NewBullet(int32_t w, int32_t h, int filled);
DBD_GeomHdr* Fab_NewQuarterDisc(int32_t r, int filled, int sign);
DBD_GeomHdr* Fab_NewPolyFromPoints(const GeomPoint* points, int32_t n, int filled);

// Rotates every geometry of the linked list about (x, y) (design units) by the angle; angles of
// 0.001 degree or less leave it as it is.
void Fab_RotateGeomList(DBD_GeomHdr* list, int32_t x, int32_t y, double degrees);
// *a becomes a minus b (null when nothing remains), both inputs consumed, *b cleared.
void Fab_SubtractGeom(DBD_GeomHdr** a, DBD_GeomHdr** b);
// A temporary copy of one polygon or circle (flags, width and arcs kept); null when it fails.
DBD_GeomHdr* Fab_CopyGeom(DBD_GeomHdr* g);
// Copies of every polygon and circle of a linked list, linked in the same order; null for none.
DBD_GeomHdr* Fab_CopyGeomList(DBD_GeomHdr* list);
// 1 for a straight stroke: a polygon of two distinct corners without arcs, neither filled nor
// clockwise, whose half width is at least the area engine's thinnest (database units); the engine
// widens a thinner one, so it is left to the engine.
int Fab_IsStraightStroke(DBD_GeomHdr* g);
// The area a straight stroke covers, as the area engine widens it: the two sides at half the width
// (rounded down) and a half circle about each end whose cap is kept; an end without its cap ends
// square at the corner (for an end whose disc other copper covers). A new temporary filled
// polygon, or null when the geometry is no straight stroke.
DBD_GeomHdr* Fab_StrokeOutline(DBD_GeomHdr* stroke, int capFirst, int capLast);
// A polyline stroke: three or more corners without arcs, neither filled nor clockwise, a half
// width of at least the area engine's thinnest.
bool Fab_IsPolylineStroke(DBD_GeomHdr* g);
// The straight pieces of a polyline stroke: new temporary two-corner strokes of its width, in its
// order, a corner repeated at once passed over (the pieces either side end in its disc), whose
// areas unite to its own (its corners are round). Empty for any other geometry, for a polyline of
// one point, or when one could not be made.
std::vector<DBD_GeomHdr*> Fab_PolylinePieces(DBD_GeomHdr* g);
// How an outline ends at a stroke's end: square, round (its half circle), or, with `wedge`, with
// only the sector of that circle from the outline's corner nearer `to` up to `to` (a point on the
// circle less than a quarter of it away) and the chord on to the other corner: the outer side of a
// bend, where the next stroke's body covers the rest of the end's disc.
struct FabStrokeCap {
    int round = 0;
    int wedge = 0;
    int32_t toX = 0, toY = 0;
};
DBD_GeomHdr* Fab_StrokeOutlineCaps(DBD_GeomHdr* stroke, const FabStrokeCap& first, const FabStrokeCap& last);
// The offset from an end (0 the first, 1 the last) of a straight or outlined arc stroke to one
// corner of its outline there, as the outline makes it (the other corner is the negation); false
// for any other geometry.
bool Fab_StrokeEndOffset(DBD_GeomHdr* stroke, int end, int32_t* ox, int32_t* oy);
// 1 for an arc stroke whose outline is a simple ring sector with its caps: a polygon of two corners
// joined by one arc, neither filled nor clockwise, whose half width is at least the engine's
// thinnest, whose inner side keeps a radius of at least that much, which turns half a circle at
// most and whose ends lie more than a width apart (so that neither its caps nor its sides overlap).
int Fab_IsOutlinedArcStroke(DBD_GeomHdr* g);
// The area such an arc stroke covers, as the engine widens it: the arcs about its centre at its
// radius plus and minus half the width (rounded down), and a half circle about each end whose cap
// is kept; an end without its cap ends square across the stroke. A new temporary filled polygon,
// or null when the geometry is no such arc stroke.
DBD_GeomHdr* Fab_ArcStrokeOutline(DBD_GeomHdr* stroke, int capFirst, int capLast);
DBD_GeomHdr* Fab_ArcStrokeOutlineCaps(DBD_GeomHdr* stroke, const FabStrokeCap& first, const FabStrokeCap& last);
// Deletes a geometry (a group with its tree; a list with every polygon).
void Fab_DeleteGeom(DBD_GeomHdr* g);
// Degrees to Geodra's 1/1,800,000 degree, truncated.
int32_t Fab_AngleToDb(double degrees);
