#pragma once
// Thin wrappers over the polygon engine: each calls one KyvexPE operation with the same
// arguments and adds only the result convention or null handling said beside it. Status
// wrappers answer 0 on success and 5 on failure; boolean ones 1 or 0.
//
// A handle returned here belongs to the caller (Poly_DeleteGeom); a handle added to a list with
// Poly_AddGeom belongs to the list from then on.
#include <cstdint>

#include "platform/kyvexpe/kyvexpe.h"

constexpr int32_t kPolyOk = 0;
constexpr int32_t kPolyFailed = 5;

void Poly_DeleteGeom(PEGeom g);
PESegScan Poly_StartSegScan(PEGeom g);
int32_t Poly_NextSegment(PESegScan scan, cs_POINTREC* start, cs_POINTREC* end, cs_POINTREC* centre, int32_t* r,
                         int32_t* cw);
void Poly_CloseSegScan(PESegScan scan);
PEGeom Poly_NewCircle(int32_t x, int32_t y, int32_t r, int32_t flag);
int32_t Poly_ClosePoly(PEGeom g);
// Joins *h into g (the engine takes it over); *h is cleared. 0 on success, 1 otherwise.
int32_t Poly_Join(PEGeom g, PEGeom* h);
int32_t Poly_AddVtx(PEGeom g, int32_t x, int32_t y);
int32_t Poly_ReserveVtx(PEGeom g, int32_t count);
// A full circle (start equal to end) goes in as two arcs through the point opposite the start.
int32_t Poly_AddArcToLine(PEGeom g, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex,
                          int32_t ey, int32_t cw);
int32_t Poly_AddArc(PEGeom l, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                    int32_t w);
int32_t Poly_AddArc3PToLine(PEGeom g, cs_POINTREC start, cs_POINTREC middle, cs_POINTREC end);
int32_t Poly_AddVoidLine(PEGeom p, PEGeom line);
int32_t Poly_AddVoidCircle(PEGeom p, int32_t cx, int32_t cy, int32_t r);
int32_t Poly_AddVoids(PEGeom p, PEGeom voids);
PEVertex Poly_FirstVtx(PEGeom g);
PEVertex Poly_LastVtx(PEGeom g);
PEVertex Poly_NextVtx(PEVertex v);
int32_t Poly_GetVtxLoc(PEVertex v, cs_POINTREC* pt);
PEGeom Poly_FirstGeom(PEGeom list);
PEGeom Poly_NextGeom(PEGeom g);
int32_t Poly_RemoveGeom(PEGeom list, PEGeom g);
int32_t Poly_AddGeom(PEGeom list, PEGeom g);
int32_t Poly_IsList(PEGeom g);
int32_t Poly_IsPolygon(PEGeom g);
int32_t Poly_GetListSize(PEGeom list);
PEListScan Poly_StartListScan(PEGeom g);
PEGeom Poly_NextListMember(PEListScan scan);
void Poly_CloseListScan(PEListScan scan);
int32_t Poly_Reverse(PEGeom g); // 5 for a null handle, else 0
int32_t Poly_PtInPolys(PEGeom g, int32_t x, int32_t y);
// -1 inside, 0 on the boundary, 1 outside; nearest point and signed distance as the engine's.
int32_t Poly_DistToPoint(PEGeom g, int32_t x, int32_t y, cs_POINTREC* nearest, double* d);
int32_t Poly_Distance(PEGeom a, PEGeom b, cs_POINTREC* pa, cs_POINTREC* pb);
int32_t Poly_Relation(PEGeom a, PEGeom b);
PEGeom Poly_Merge(PEGeom list, int32_t consume);
PEGeom Poly_EnclosedArea(PEGeom chain);
PEGeom Poly_EnclosedAreaAside(PEGeom chain); // for a second thread: KyvexPE_EnclosedAreaAside
PEGeom Poly_EnclosedAreaOfRingAside(int32_t count, cs_POINTREC (*next)(void* self), void* self);
PEAreaRoom Poly_NewAreaRoom();
void Poly_DeleteAreaRoom(PEAreaRoom room);
PEGeom Poly_EnclosedAreaOfRingAsideIn(PEAreaRoom room, int32_t count, cs_POINTREC (*next)(void* self), void* self);
PEGeom Poly_Subtract(PEGeom a, PEGeom b);
PEGeom Poly_Overlap(PEGeom a, PEGeom b);
PEGeom Poly_Xor(PEGeom a, PEGeom b);
PEGeom Poly_Copy(PEGeom g);
PEGeom Poly_OverUnder(PEGeom g, int32_t d, int32_t n, int32_t f);
PEGeom Poly_OffsetLineToLine(PEGeom line, int32_t d, int32_t flag);
PEGeom Poly_MillOffsetLine(PEGeom line, int32_t d, int32_t flag);
int32_t Poly_Direction(PEGeom g); // 1 when the engine gives 1, else -1
PEGeom Poly_GetIntersectPt(PEGeom a, PEGeom b);
cs_POINTREC Poly_VertexPoint(PEVertex v);
PEGeom Poly_VoidList(PEGeom p);
PEGeom Poly_FirstVoid(PEGeom p);
PEGeom Poly_NextVoid(PEGeom v);
PEGeom Poly_DeleteVoids(PEGeom g);
int32_t Poly_HasVoids(PEGeom g);
cs_POINTREC Poly_ExtremePt(PEGeom g, int32_t x, int32_t y);

// Compositions of engine operations alone (no design items):
// 1 when g is a polygon whose segment scan yields at least two segments.
int32_t Poly_IsRealPolygon(PEGeom g);
// A new copy moved by (dx, dy); null for null.
PEGeom Poly_CopyMoved(PEGeom g, int32_t dx, int32_t dy);
// A new copy turned by angle degrees about (cx, cy); null for null.
PEGeom Poly_CopyRotated(PEGeom g, int32_t cx, int32_t cy, double angle);
// A new list holding the line's outline (KyvexPE_LineToPoly); null when none can be made.
PEGeom Poly_LineToPolyList(PEGeom line, int32_t width, int32_t endStyle);
