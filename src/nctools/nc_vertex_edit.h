#pragma once
// Editing the vertices of mill paths in their nominal lists: deleting, moving and adding vertices,
// deleting segments, moving the plunge point of a closed path and adding vertices where paths
// cross. The interactive commands (Delete Vtx 1252, Move Vtx 1253, Add Vtx 1254, Delete Seg 1255,
// Plunge/Extract 1275, Add Vtx at Intersection 1276) run in the nominal editing view: while one
// runs, the view, the picking and the commands use the nominal lists.
//
// Segments run between neighbouring points that are not TABs; a segment is an arc when its start
// is an ARC or PLUNGE-then-ARC point (its centre and direction). Every change is journalled and
// sets the element's stale flag and the design's modified flag; the callers regenerate.
#include <cstdint>

#include "model/geom_types.h"

struct Layer;
struct NcElement;
struct NcPoint;
struct SelList;
struct SList;
struct Workspace;

// ---- The nominal editing view ----
// Unless the view shows nominal lists already: the compensation warning when an element has a
// compensation side, then the view switched to nominal lists and redrawn.
void NcTools_EnterNominalView(Workspace* w, const char* title);
// When the view shows nominal lists: back to compensated lists, stale elements regenerated.
void NcTools_LeaveNominalView(Workspace* w);
// Note 735/23 with the "Show this message again" box, only with no macro playing and View With
// Compensation on, and while "NC_Edit_Compensation_Warning" of "Show Messages" is "YES".
void NcTools_CompensationWarning(Workspace* w, const char* title);

// ---- Segments ----
int NcTools_SegmentCount(const SList* list);
// The segment nearest the position over the non-TAB points from the first to the one before the
// last (a later one must be strictly nearer): its start, and the nearest point on it. Null for a
// list without a segment.
NcPoint* NcTools_NearestSegment(const SList* list, GeomPoint at, GeomPoint* nearest, double* distance);
// The nearest point of the segment that starts at `start` (point to line segment, point to arc).
double NcTools_NearestOnSegment(const NcPoint* start, GeomPoint at, GeomPoint* nearest);

// ---- Vertex changes (the caller has ended the journal step) ----
// 1 when changed; a list of fewer than two segments is left alone (0).
int NcTools_RemoveFirstVertex(Workspace* w, Layer* layer, SList* list);
int NcTools_RemoveLastVertex(Workspace* w, Layer* layer, SList* list);
int NcTools_RemoveMiddleVertex(Workspace* w, Layer* layer, SList* list, NcPoint* vertex);
// By the vertex's place: first, last or middle.
int NcTools_RemoveVertex(Workspace* w, Layer* layer, NcElement* element, NcPoint* vertex);

// A held vertex of Move Vtx and Add Vtx.
struct NcVertexHold {
    Layer* layer = nullptr;
    NcElement* element = nullptr;
    NcPoint* point = nullptr; // the nominal point (a slot's end point)
    GeomPoint picked{};
    int held = 0;
    int tabsRemoved = 0; // the last move removed TABs (message 772/10)
};
// Moves the held vertex to the position: a mill path's point deleted and made anew there (its
// segments' TABs re-placed), a slot made anew with that end moved. The hold then names the new
// point (a slot's new element and its end). False when nothing could be moved.
bool NcTools_MoveVertexTo(Workspace* w, NcVertexHold* hold, GeomPoint at);
// Splits the segment that starts at `start` at the position (an ARC on an arc, else a POINT);
// the new point, null when it could not be made.
NcPoint* NcTools_InsertVertex(Workspace* w, Layer* layer, NcElement* element, NcPoint* start, GeomPoint at);
// Deletes the segment that starts at `start`: the first or last by removing that end vertex, a
// middle one by splitting the path in two (a copy inserted after it). False for a path of one
// segment.
bool NcTools_DeleteSegment(Workspace* w, Layer* layer, NcElement* element, NcPoint* start);
// Re-places the TABs of the segment from `a` whose ends moved from (oldA, oldB) to (newA, newB);
// the number of TABs removed.
int NcTools_ReplaceSegmentTabs(Workspace* w, Layer* layer, NcElement* element, NcPoint* a, GeomPoint oldA,
                            GeomPoint oldB, GeomPoint newA, GeomPoint newB);

// ---- Plunge point ----
// 0 open (or a single straight segment), 1 first point equal to last, 2 the last point lies on
// the first segment, 3 the first point lies on the last segment, 4 both.
int NcTools_ClosureKind(Workspace* w, const SList* list);
// The path's nearest point to the position and its segment start (a TAB's box takes its position
// and segment at once); null for a list without a segment.
NcPoint* NcTools_NearestPathPoint(Workspace* w, const Layer* layer, const NcElement* element, GeomPoint at,
                               GeomPoint* nearest);
// Rotates the closed path so that it plunges and extracts at (x, y) on the segment that starts at
// `start`. False when nothing changed.
bool NcTools_MoveStart(Workspace* w, Layer* layer, NcElement* element, NcPoint* start, int32_t x, int32_t y, int kind);

// ---- Intersection vertices ----
bool NcTools_AddSelfIntersections(Workspace* w, NcElement* element);
bool NcTools_IntersectWithLayerPaths(Workspace* w, Layer* layer, NcElement* element);
// Every NC element of the selection (kind 45) taken out of it and given its self-intersection
// vertices and those with the other mill paths of its layer; true when any vertex was added.
bool NcTools_AddIntersectionsOfSelection(Workspace* w, SelList* selection);

// Registers the six commands (NcTools_Register).
void NcTools_RegisterVertexCommands();
