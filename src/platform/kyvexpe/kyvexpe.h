#pragma once
// KyvexPE: the polygon engine. Geometries are opaque PEGeom handles in internal units (2 nm);
// coordinates are int32_t and every product of coordinates is taken in 64 or 128 bits.
//
// Glossary
//   PEGeom      a handle to one geometry. Type codes (KyvexPE_GetGeomType):
//                 1 arc        a stroked arc: centre, radius, start and end (counter-clockwise
//                              from start to end), stroke width and round ends (KyvexPE_AddArc)
//                 3 circle     a filled disc
//                 6 line       a chain of vertices joined by straight segments or arcs, open or
//                              closed (KyvexPE_ClosePoly); a line encloses no area; voids are lines
//                 7 list       an ordered list of geometries (members)
//                 8 polygon    a closed chain (outline) with an optional list of voids
//                 9 rectangle  four corners in order (any rotation)
//                10 segment    two points (read only; the engine itself makes none)
//               Types 2, 4 and 5 (other curves) are never made: everything curved is an arc or a
//               circle, and KyvexPE_Sectorize gives chords.
//   vertex      a point of a line or polygon. The segment that arrives at a vertex is straight or
//               an arc (centre, radius, clockwise flag); the closing segment of a closed chain
//               arrives at its first vertex. Geometry is kept exactly as built: vertices, arcs,
//               circles and rectangles read back as they went in.
//   sense       Solid outlines run clockwise (y up): polygons, rectangles and circles as the
//               engine makes them, and the outer outlines of every result. Voids run
//               counter-clockwise in results. KyvexPE_PolyDirection reports 1 for a clockwise
//               outline (solid) and -1 for a counter-clockwise one (reversed). KyvexPE_Reverse
//               turns one into the other. A circle's sense is its flag; an arc's sense is
//               flipped by KyvexPE_Reverse.
//   fold        The area of a list: its members, with nested lists flattened, taken in order;
//               a solid member adds its area, a reversed member removes its area from what the
//               members before it made. Lines and segments add nothing. A single geometry that
//               is not a list stands for its own area whatever its direction. Every boolean,
//               sizing and query reads its operands this way.
//   chords      Booleans and sizing run on straight chords whose vertices lie on the arcs and
//               whose sagitta stays within the deviation (KyvexPE_SetDeviation, default 635
//               units = 0.05 mil). Where an input arc or circle survives a boolean, the result
//               carries it again as a true arc (same centre, radius and direction sense), up to
//               the point where the boolean cut it, which is moved onto the true curves;
//               straight-edged inputs give exact results (new vertices only where edges cross,
//               rounded to the nearest unit). Curves closer than twice the deviation may be
//               taken as apart (or as touching) by booleans, sizing and KyvexPE_Relation.
//   results     Booleans, sizing and KyvexPE_Merge give a new list of polygons with voids
//               (outlines clockwise, voids counter-clockwise), or null when nothing remains.
//
// Ownership: every handle a KyvexPE_New* call or a result returns belongs to the caller, who
// frees it with KyvexPE_DeleteGeom (which frees members and voids too, and first unlinks a
// geometry from the list that holds it). A geometry added to a list, or as a void, belongs to
// that list or polygon from then on; KyvexPE_Remove hands a member back. Scans are closed with
// their Close call. Vertex handles stay valid until their geometry next changes.
//
// The engine is not thread-safe: call it from one thread.
#include <cstdint>

struct cs_POINTREC {
    int32_t x;
    int32_t y;
};

struct PEGeomRec;
typedef PEGeomRec* PEGeom;
struct PEVertexRec;
typedef const PEVertexRec* PEVertex;
struct PESegScanRec;
typedef PESegScanRec* PESegScan;
struct PEListScanRec;
typedef PEListScanRec* PEListScan;

enum : int32_t {
    kPEArc = 1,
    kPECircle = 3,
    kPELine = 6,
    kPEList = 7,
    kPEPolygon = 8,
    kPERect = 9,
    kPESegment = 10,
};

// KyvexPE_Relation answers: 0 apart (or touching only along boundaries), 1 b lies inside a
// (equal areas included), 2 a lies inside b, 3 the areas overlap and neither holds the other.
enum : int32_t {
    kPERelApart = 0,
    kPERelBInsideA = 1,
    kPERelAInsideB = 2,
    kPERelOverlap = 3,
};

// KyvexPE_OverUnderPoly corner modes (n): how convex corners are carried out when growing and
// concave ones when shrinking.
enum : int32_t {
    kPECornerMitre = 1,  // sharp corners kept (mitred up to twice the distance, squared beyond)
    kPECornerRound = 4,  // corners rounded with the distance as radius; any other value too
    kPECornerSquare = 16, // corners cut square at the distance
};

// Life. StartKyvexPE resets the deviation and the cancel flag; nonzero on success. Geometries may
// be built before it; CloseKyvexPE frees nothing that callers own. The progress meter is the
// engine's services table's (kyvexpe_services.h).
int32_t KyvexPE_StartKyvexPE();
void KyvexPE_CloseKyvexPE();
// Chord deviation for booleans and sizing, in internal units (values below 1 become 1).
void KyvexPE_SetDeviation(int32_t deviation);
int32_t KyvexPE_GetDeviation();
// Nonzero when the last boolean or sizing was cancelled by the meter.
int32_t KyvexPE_WasCancelled();
// Number of geometries alive (for leak checks in tests).
int64_t KyvexPE_LiveGeomCount();

// Type code (see the glossary); 0 for null.
int32_t KyvexPE_GetGeomType(PEGeom g);

// Build. Each answers nonzero on success and 0 (changing nothing) on bad arguments.
PEGeom KyvexPE_NewPEList();
PEGeom KyvexPE_NewPELine();
PEGeom KyvexPE_NewPEPoly();
// flag 1: solid (clockwise); 0: reversed. Null for a radius below 1.
PEGeom KyvexPE_NewPECircle(cs_POINTREC centre, int32_t r, int32_t flag);
// Appends a vertex to a line or polygon; a point equal to the last vertex adds nothing.
int32_t KyvexPE_AddVtx(PEGeom g, int32_t x, int32_t y);
// Makes room in a line or polygon for count more vertices, so that adding that many known ones
// does not grow it step by step.
int32_t KyvexPE_ReserveVtx(PEGeom g, int32_t count);
// Appends an arc about (cx, cy) of radius r from (sx, sy) to (ex, ey); cw 1 clockwise. A start
// away from the last vertex is joined to it by a straight segment first. Start equal to end
// gives a full circle, kept as two half arcs through the point opposite the start.
int32_t KyvexPE_AddArcToLine(PEGeom g, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy,
                             int32_t ex, int32_t ey, int32_t cw);
// Appends the arc through three points (collinear points give straight segments).
int32_t KyvexPE_AddArc3PToLine(PEGeom g, cs_POINTREC start, cs_POINTREC middle, cs_POINTREC end);
// Closes a line or polygon: a last vertex equal to the first is merged into it. The type stays;
// a polygon's outline is closed whether or not this is called.
int32_t KyvexPE_ClosePoly(PEGeom g);
// Joins h into g: into a list as its last member; onto a line or polygon as further vertices
// (the first vertex of h dropped when it equals the last of g). consume 1: h is taken over and
// freed even when the join fails (an h that holds g is refused and left alone); 0: h stays the
// caller's and is copied.
int32_t KyvexPE_Join(PEGeom g, PEGeom h, int32_t consume);

// Lists own what they hold.
int32_t KyvexPE_AddGeom(PEGeom list, PEGeom g); // g must not be held by another list
int32_t KyvexPE_Remove(PEGeom list, PEGeom g);  // g goes back to the caller
// A rectangle item drawn with a w x h pen: the box (x1, y1)-(x2, y2) grown by w/2 and h/2,
// square or rounded (radius min(w, h)/2) outside corners; solid 0 keeps the inside open when
// the pen leaves one (a frame with a rectangular void). A solid square-cornered one is a
// rectangle (type 9), the others polygons.
int32_t KyvexPE_AddRect(PEGeom l, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h,
                        int32_t square, int32_t solid);
// A circle of radius r drawn with width w: solid gives a disc of radius r + w/2; otherwise a
// ring (polygon with a circular void, a disc when the void closes). A ring of width 0 adds nothing.
int32_t KyvexPE_AddCircle(PEGeom l, int32_t cx, int32_t cy, int32_t r, int32_t w, int32_t solid);
// A stroked arc (type 1), counter-clockwise from start to end, width w, round ends.
int32_t KyvexPE_AddArc(PEGeom l, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex,
                       int32_t ey, int32_t w);
// The outline of a line drawn with width w, added as one member per segment (their fold is the
// outline). endStyle 4: round ends and joints; any other value: square ends (extended by w/2).
int32_t KyvexPE_LineToPoly(PEGeom l, PEGeom line, int32_t w, int32_t endStyle);
// One square-ended panel per straight segment (a rectangle) and one flat-ended stroked arc per
// arc segment.
int32_t KyvexPE_AddLineAsPanels(PEGeom l, PEGeom line, int32_t w);
// The area a w x h rectangle sweeps along each segment of the line (arcs along their chords).
int32_t KyvexPE_AddLineWithRect(PEGeom l, PEGeom line, int32_t w, int32_t h);
// Voids of a polygon. The line (closed here when open) becomes the polygon's.
int32_t KyvexPE_AddVoidLine(PEGeom p, PEGeom line);
int32_t KyvexPE_AddVoidCircle(PEGeom p, int32_t cx, int32_t cy, int32_t r);
// Every line, polygon outline, circle or rectangle of voids (a list or one geometry) becomes a
// void of p; voids is consumed on success.
int32_t KyvexPE_AddVoids(PEGeom p, PEGeom voids);

// Read.
PEGeom KyvexPE_FirstGeom(PEGeom list);
PEGeom KyvexPE_NextGeom(PEGeom g); // the next member of the list holding g
PEGeom KyvexPE_LastGeom(PEGeom list);
int32_t KyvexPE_GetListSize(PEGeom list);
// List scan: every non-list geometry under g, depth first (g itself when it is not a list).
PEListScan KyvexPE_StartListScan(PEGeom g);
PEGeom KyvexPE_NextListMember(PEListScan scan);
void KyvexPE_CloseListScan(PEListScan scan);
PEVertex KyvexPE_FirstVtx(PEGeom g);
PEVertex KyvexPE_NextVtx(PEVertex v);
PEVertex KyvexPE_LastVtx(PEGeom g);
int32_t KyvexPE_GetVtxLoc(PEVertex v, cs_POINTREC* pt);
cs_POINTREC KyvexPE_PEVertex2Pt(PEVertex v); // (0, 0) for null
// Segment scan over outlines (voids excluded; list members in order; a circle as two half arcs
// from its leftmost point; an arc as its centre line). NextSegment answers 0 at the end, 1 for a
// straight segment, 2 for an arc with centre, radius and cw (1 clockwise). Null outputs are skipped.
PESegScan KyvexPE_StartSegScan(PEGeom g);
int32_t KyvexPE_NextSegment(PESegScan scan, cs_POINTREC* start, cs_POINTREC* end, cs_POINTREC* centre,
                            int32_t* r, int32_t* cw);
void KyvexPE_CloseSegScan(PESegScan scan);
// A stroked arc (type 1), counter-clockwise from start to end (also when reversed).
int32_t KyvexPE_GetArc(PEGeom g, cs_POINTREC* centre, int32_t* r, cs_POINTREC* start, cs_POINTREC* end);
int32_t KyvexPE_GetCircle(PEGeom g, cs_POINTREC* centre, int32_t* r);
int32_t KyvexPE_GetRect(PEGeom g, cs_POINTREC corners[4]);
// A segment (type 10), or an open line of two vertices joined straight.
int32_t KyvexPE_GetSeg(PEGeom g, cs_POINTREC* start, cs_POINTREC* end);
// Least and greatest corner of the exact extents (true arcs, stroke widths included); 0 when empty.
int32_t KyvexPE_GetBounds(PEGeom g, cs_POINTREC* least, cs_POINTREC* greatest);
int32_t KyvexPE_RectIsAxisAligned(PEGeom g);
int32_t KyvexPE_HasCurve(PEGeom g);
int32_t KyvexPE_HasVoids(PEGeom g);
PEGeom KyvexPE_VoidList(PEGeom p); // the polygon's own list of voids; null when it has none
PEGeom KyvexPE_FirstVoid(PEGeom p);
PEGeom KyvexPE_NextVoid(PEGeom v);
// 1 clockwise (solid), -1 counter-clockwise (reversed); 0 for a list, null or empty geometry.
int32_t KyvexPE_PolyDirection(PEGeom g);
// The point of g farthest from (x, y) (true arcs); (0, 0) for null or empty.
cs_POINTREC KyvexPE_ExtremePt(PEGeom g, int32_t x, int32_t y);

// Query, on the fold of each operand. A point counts as on the boundary when it lies exactly on a
// straight edge or within half a unit of an arc.
int32_t KyvexPE_PtInPolys(PEGeom g, int32_t x, int32_t y); // nonzero inside or on the boundary
// -1 inside, 0 on the boundary, 1 outside (or no area); nearest boundary point and the distance
// to it (negative inside) when asked for. Lines count as boundary only.
int32_t KyvexPE_DistToPoint(PEGeom g, int32_t x, int32_t y, cs_POINTREC* nearest, double* d);
// Rounded distance between the boundaries, at least 1 when apart; 0 touching; -1 overlapping;
// pa and pb the nearest points (a common point when touching or overlapping).
int32_t KyvexPE_Distance(PEGeom a, PEGeom b, cs_POINTREC* pa, cs_POINTREC* pb);
int32_t KyvexPE_Relation(PEGeom a, PEGeom b);
// A new line whose vertices are the points where the boundaries of a and b meet, in order
// along a; null when they do not meet.
PEGeom KyvexPE_GetIntersectPt(PEGeom a, PEGeom b);

// New handles; inputs stay the caller's unless said otherwise.
PEGeom KyvexPE_Copy(PEGeom g);
// The fold of list (or of one geometry); consume 1 frees the input whatever the outcome.
PEGeom KyvexPE_Merge(PEGeom list, int32_t consume);
// The area a line or polygon outline encloses, read as one closed chain (voids ignored): every
// point it winds around a nonzero number of times. Pieces it runs out and back along (cut-ins
// to holes, edges it doubles back over) enclose nothing, and self-crossing loops each count.
// A new list of polygons with voids; null when nothing is enclosed or g is no line or polygon.
PEGeom KyvexPE_EnclosedArea(PEGeom g);
// The same, leaving the engine's cancelled state as it is (it answers for the operations of the
// program's main thread) and showing no progress: for a second thread that settles areas while
// the first goes on with the engine. The geometries each thread passes are its own.
PEGeom KyvexPE_EnclosedAreaAside(PEGeom g);
// KyvexPE_EnclosedArea of the straight chain of count points (a point repeating the one before it
// adds no vertex, as in KyvexPE_AddVtx), without the chain: next(self) gives the points in order,
// and is asked for each of them once.
PEGeom KyvexPE_EnclosedAreaOfRing(int32_t count, cs_POINTREC (*next)(void* self), void* self);
// The same for a second thread, as KyvexPE_EnclosedAreaAside is to KyvexPE_EnclosedArea.
PEGeom KyvexPE_EnclosedAreaOfRingAside(int32_t count, cs_POINTREC (*next)(void* self), void* self);
// The room the enclosed area of a ring takes (the ring's points, the keyhole test's tables), kept
// by a caller that settles one area after another, so that they do not each allocate it afresh.
// The caller makes and frees it; one thread uses it at a time. No geometry lives in it.
struct PEAreaRoomRec;
typedef PEAreaRoomRec* PEAreaRoom;
PEAreaRoom KyvexPE_NewAreaRoom();
void KyvexPE_DeleteAreaRoom(PEAreaRoom room);
// KyvexPE_EnclosedAreaOfRingAside in the room given (null: one of its own for the call).
PEGeom KyvexPE_EnclosedAreaOfRingAsideIn(PEAreaRoom room, int32_t count, cs_POINTREC (*next)(void* self),
                                         void* self);
// The same area handed over ring by ring instead of as a list: for each of its polygons in the
// list's order, ring(ringSelf, 0, points, n) with the outline and then ring(ringSelf, k, ...) with
// its void k = 1, 2, ..., each ring's points as its polygon or void in the list walks them from
// its first vertex (the first point not repeated at the end). Answers the number of polygons.
int32_t KyvexPE_EnclosedRingsOfRing(int32_t count, cs_POINTREC (*next)(void* self), void* self,
                                    void (*ring)(void* self, int32_t index, const cs_POINTREC* points, int32_t n),
                                    void* ringSelf);
PEGeom KyvexPE_Subtract(PEGeom a, PEGeom b);
PEGeom KyvexPE_Overlap(PEGeom a, PEGeom b);
PEGeom KyvexPE_Xor(PEGeom a, PEGeom b);
// Grows (d > 0) or shrinks (d < 0) by |d|; n a corner mode above. f 1: the input is merged
// first, so overlapping members size as one area; f 0: each member is sized as it stands and the
// sized members are folded in order (same result for a clean polygon or disjoint members).
PEGeom KyvexPE_OverUnderPoly(PEGeom g, int32_t d, int32_t n, int32_t f);
// A line offset by d to the left of its direction of travel (right for d < 0): straight
// segments move sideways, arcs stay concentric, concave joints are trimmed where the offsets
// cross. flag 1: convex joints get an arc of radius |d| about the corner; 0: they are mitred.
// Null for fewer than two vertices or when nothing is left.
PEGeom KyvexPE_OffsetLineToLine(PEGeom line, int32_t d, int32_t flag);
// The cutter path of a mill at distance d (same side rule); always one line.
PEGeom KyvexPE_MillOffsetLine(PEGeom line, int32_t d, int32_t flag);
// A copy with every arc and circle cut into chords within deviation (the engine's deviation
// when below 1); circles and stroked arcs become polygons.
PEGeom KyvexPE_Sectorize(PEGeom g, int32_t deviation);
// The number of equal chords KyvexPE_Sectorize cuts an arc of radius r and sweep (radians) into.
int32_t KyvexPE_ArcChordCount(int32_t r, double sweep, int32_t deviation);
PEGeom KyvexPE_DeleteVoids(PEGeom g); // a copy without voids

// In place.
int32_t KyvexPE_Move(PEGeom g, int32_t dx, int32_t dy);
int32_t KyvexPE_Rotate(PEGeom g, double degrees); // counter-clockwise about the origin, rounded; 0 for no geometry or an angle that is no number
// The point as KyvexPE_Rotate moves a vertex of a geometry, so that a box can be worked out
// without turning the geometry; 0 (the point unchanged) for an angle that is no number.
int32_t KyvexPE_RotatePoint(double degrees, int32_t* x, int32_t* y);
int32_t KyvexPE_Reverse(PEGeom g);

// Where the line through (sx, sy) and (ex, ey), taken without ends, meets the circle about (cx, cy)
// of radius r: x, y pairs in out, in the line's direction. 0 when they miss or the line has no
// length, 1 when it touches (both pairs the same point), else 2.
int KyvexPE_LineCircleCrossings(double sx, double sy, double ex, double ey, double cx, double cy, double r,
                                double out[4]);
void KyvexPE_DeleteGeom(PEGeom g);
