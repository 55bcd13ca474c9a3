/*
 * Passes polygon calls on to the KyvexPE engine and keeps no state of its own, so handle lifetimes
 * and call order are governed by the engine. Results come back either recoded by status() or
 * boolean(), or just as the engine gave them, so a caller must know which kind a wrapper uses
 * before testing its answer. A scan is started, stepped and then closed by the caller. The
 * functions at the end combine several engine calls and release what they opened or made when a
 * step fails.
 */
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// Turns the sense round: the engine's nonzero success becomes 0, so the result must be compared
// with kPolyOk and not used as a truth value.
int32_t status(int32_t engineResult)
{
    return engineResult ? kPolyOk : kPolyFailed;
}

// Reduces any nonzero answer to exactly 1, so callers may compare with 1.
int32_t boolean(int32_t engineResult)
{
    return engineResult ? 1 : 0;
}

} // namespace

void Poly_DeleteGeom(PEGeom g)
{
    KyvexPE_DeleteGeom(g);
}

PESegScan Poly_StartSegScan(PEGeom g)
{
    return KyvexPE_StartSegScan(g);
}

// The engine's answer is passed on unchanged; nonzero means a segment was delivered. Outputs that
// are not wanted may be null, as Poly_IsRealPolygon does for all of them.
int32_t Poly_NextSegment(PESegScan scan, cs_POINTREC* start, cs_POINTREC* end, cs_POINTREC* centre, int32_t* r,
                         int32_t* cw)
{
    return KyvexPE_NextSegment(scan, start, end, centre, r, cw);
}

void Poly_CloseSegScan(PESegScan scan)
{
    KyvexPE_CloseSegScan(scan);
}

PEGeom Poly_NewCircle(int32_t x, int32_t y, int32_t r, int32_t flag)
{
    return KyvexPE_NewPECircle(cs_POINTREC{x, y}, r, flag);
}

// Hands back the engine's own result, not a kPolyOk or kPolyFailed code.
int32_t Poly_ClosePoly(PEGeom g)
{
    return KyvexPE_ClosePoly(g);
}

// The caller's handle is cleared even when the join fails, so it cannot be used or deleted through
// h afterwards. A null h answers 1, the same as a failed join.
int32_t Poly_Join(PEGeom g, PEGeom* h)
{
    if (!h)
        return 1;
    int32_t ok = KyvexPE_Join(g, *h, 1);
    *h = nullptr;
    return ok ? 0 : 1;
}

int32_t Poly_AddVtx(PEGeom g, int32_t x, int32_t y)
{
    return status(KyvexPE_AddVtx(g, x, y));
}

int32_t Poly_ReserveVtx(PEGeom g, int32_t count)
{
    return status(KyvexPE_ReserveVtx(g, count));
}

int32_t Poly_AddArcToLine(PEGeom g, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex,
                          int32_t ey, int32_t cw)
{
    // Different ends describe one arc and go straight through; equal ends are taken as the full
    // circle.
    if (sx != ex || sy != ey)
        return status(KyvexPE_AddArcToLine(g, cx, cy, r, sx, sy, ex, ey, cw));
    // The start turned 180 degrees about the centre.
    int64_t ox = 2 * int64_t(cx) - sx, oy = 2 * int64_t(cy) - sy;
    // With centre (100, 100) and start (150, 100) the opposite point is (50, 100). It is computed
    // in 64 bits and refused when it does not fit, before anything is added to g.
    if (ox < INT32_MIN || ox > INT32_MAX || oy < INT32_MIN || oy > INT32_MAX)
        return kPolyFailed;
    if (!KyvexPE_AddArcToLine(g, cx, cy, r, sx, sy, int32_t(ox), int32_t(oy), cw))
        return kPolyFailed;
    // The second half leads back to the start in the same direction. If it fails, the first half
    // has already been added to g.
    return status(KyvexPE_AddArcToLine(g, cx, cy, r, int32_t(ox), int32_t(oy), ex, ey, cw));
}

// Answers 1 on success, as the engine does, unlike Poly_AddArcToLine, where success is 0.
int32_t Poly_AddArc(PEGeom l, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                    int32_t w)
{
    return KyvexPE_AddArc(l, cx, cy, r, sx, sy, ex, ey, w);
}

int32_t Poly_AddArc3PToLine(PEGeom g, cs_POINTREC start, cs_POINTREC middle, cs_POINTREC end)
{
    return status(KyvexPE_AddArc3PToLine(g, start, middle, end));
}

int32_t Poly_AddVoidLine(PEGeom p, PEGeom line)
{
    return boolean(KyvexPE_AddVoidLine(p, line));
}

int32_t Poly_AddVoidCircle(PEGeom p, int32_t cx, int32_t cy, int32_t r)
{
    return boolean(KyvexPE_AddVoidCircle(p, cx, cy, r));
}

int32_t Poly_AddVoids(PEGeom p, PEGeom voids)
{
    return boolean(KyvexPE_AddVoids(p, voids));
}

PEVertex Poly_FirstVtx(PEGeom g)
{
    return KyvexPE_FirstVtx(g);
}

PEVertex Poly_LastVtx(PEGeom g)
{
    return KyvexPE_LastVtx(g);
}

PEVertex Poly_NextVtx(PEVertex v)
{
    return KyvexPE_NextVtx(v);
}

int32_t Poly_GetVtxLoc(PEVertex v, cs_POINTREC* pt)
{
    return KyvexPE_GetVtxLoc(v, pt);
}

PEGeom Poly_FirstGeom(PEGeom list)
{
    return KyvexPE_FirstGeom(list);
}

PEGeom Poly_NextGeom(PEGeom g)
{
    return KyvexPE_NextGeom(g);
}

int32_t Poly_RemoveGeom(PEGeom list, PEGeom g)
{
    return status(KyvexPE_Remove(list, g));
}

int32_t Poly_AddGeom(PEGeom list, PEGeom g)
{
    return status(KyvexPE_AddGeom(list, g));
}

int32_t Poly_IsList(PEGeom g)
{
    return KyvexPE_GetGeomType(g) == kPEList ? 1 : 0;
}

int32_t Poly_IsPolygon(PEGeom g)
{
    return KyvexPE_GetGeomType(g) == kPEPolygon ? 1 : 0;
}

int32_t Poly_GetListSize(PEGeom list)
{
    return KyvexPE_GetListSize(list);
}

PEListScan Poly_StartListScan(PEGeom g)
{
    return KyvexPE_StartListScan(g);
}

PEGeom Poly_NextListMember(PEListScan scan)
{
    return KyvexPE_NextListMember(scan);
}

void Poly_CloseListScan(PEListScan scan)
{
    KyvexPE_CloseListScan(scan);
}

// The engine call gives no status here, so a null handle is the only failure reported.
int32_t Poly_Reverse(PEGeom g)
{
    if (!g)
        return kPolyFailed;
    KyvexPE_Reverse(g);
    return kPolyOk;
}

int32_t Poly_PtInPolys(PEGeom g, int32_t x, int32_t y)
{
    return boolean(KyvexPE_PtInPolys(g, x, y));
}

// Only the sign of the engine's side is kept: -3 would become -1. The nearest point and d pass
// through untouched.
int32_t Poly_DistToPoint(PEGeom g, int32_t x, int32_t y, cs_POINTREC* nearest, double* d)
{
    int32_t side = KyvexPE_DistToPoint(g, x, y, nearest, d);
    return side < 0 ? -1 : (side > 0 ? 1 : 0);
}

int32_t Poly_Distance(PEGeom a, PEGeom b, cs_POINTREC* pa, cs_POINTREC* pb)
{
    return KyvexPE_Distance(a, b, pa, pb);
}

int32_t Poly_Relation(PEGeom a, PEGeom b)
{
    return KyvexPE_Relation(a, b);
}

PEGeom Poly_Merge(PEGeom list, int32_t consume)
{
    return KyvexPE_Merge(list, consume);
}

PEGeom Poly_EnclosedArea(PEGeom chain)
{
    return KyvexPE_EnclosedArea(chain);
}

PEGeom Poly_EnclosedAreaAside(PEGeom chain)
{
    return KyvexPE_EnclosedAreaAside(chain);
}

// self is handed to the engine with next, for callbacks that need their own state.
PEGeom Poly_EnclosedAreaOfRingAside(int32_t count, cs_POINTREC (*next)(void* self), void* self)
{
    return KyvexPE_EnclosedAreaOfRingAside(count, next, self);
}

// The room is passed to Poly_EnclosedAreaOfRingAsideIn and given back with Poly_DeleteAreaRoom.
PEAreaRoom Poly_NewAreaRoom()
{
    return KyvexPE_NewAreaRoom();
}

void Poly_DeleteAreaRoom(PEAreaRoom room)
{
    KyvexPE_DeleteAreaRoom(room);
}

PEGeom Poly_EnclosedAreaOfRingAsideIn(PEAreaRoom room, int32_t count, cs_POINTREC (*next)(void* self), void* self)
{
    return KyvexPE_EnclosedAreaOfRingAsideIn(room, count, next, self);
}

PEGeom Poly_Subtract(PEGeom a, PEGeom b)
{
    return KyvexPE_Subtract(a, b);
}

PEGeom Poly_Overlap(PEGeom a, PEGeom b)
{
    return KyvexPE_Overlap(a, b);
}

PEGeom Poly_Xor(PEGeom a, PEGeom b)
{
    return KyvexPE_Xor(a, b);
}

PEGeom Poly_Copy(PEGeom g)
{
    return KyvexPE_Copy(g);
}

PEGeom Poly_OverUnder(PEGeom g, int32_t d, int32_t n, int32_t f)
{
    return KyvexPE_OverUnderPoly(g, d, n, f);
}

PEGeom Poly_OffsetLineToLine(PEGeom line, int32_t d, int32_t flag)
{
    return KyvexPE_OffsetLineToLine(line, d, flag);
}

PEGeom Poly_MillOffsetLine(PEGeom line, int32_t d, int32_t flag)
{
    return KyvexPE_MillOffsetLine(line, d, flag);
}

// Every engine result but 1 reads as -1, zero included, so this answer cannot show that no
// direction was found.
int32_t Poly_Direction(PEGeom g)
{
    return KyvexPE_PolyDirection(g) == 1 ? 1 : -1;
}

PEGeom Poly_GetIntersectPt(PEGeom a, PEGeom b)
{
    return KyvexPE_GetIntersectPt(a, b);
}

cs_POINTREC Poly_VertexPoint(PEVertex v)
{
    return KyvexPE_PEVertex2Pt(v);
}

// Null gives null here and in the void functions below, so lookups can be chained without a test
// between them.
PEGeom Poly_VoidList(PEGeom p)
{
    return p ? KyvexPE_VoidList(p) : nullptr;
}

PEGeom Poly_FirstVoid(PEGeom p)
{
    return p ? KyvexPE_FirstVoid(p) : nullptr;
}

PEGeom Poly_NextVoid(PEGeom v)
{
    return v ? KyvexPE_NextVoid(v) : nullptr;
}

PEGeom Poly_DeleteVoids(PEGeom g)
{
    return g ? KyvexPE_DeleteVoids(g) : nullptr;
}

int32_t Poly_HasVoids(PEGeom g)
{
    return g ? boolean(KyvexPE_HasVoids(g)) : 0;
}

// A null handle gives (0, 0), which looks like a real point; callers that must tell them apart
// test g first.
cs_POINTREC Poly_ExtremePt(PEGeom g, int32_t x, int32_t y)
{
    return g ? KyvexPE_ExtremePt(g, x, y) : cs_POINTREC{0, 0};
}

int32_t Poly_IsRealPolygon(PEGeom g)
{
    if (KyvexPE_GetGeomType(g) != kPEPolygon)
        return 0;
    PESegScan scan = KyvexPE_StartSegScan(g);
    if (!scan)
        return 0;
    int count = 0;
    // Two segments settle the answer, so a long outline is not walked to its end.
    while (count < 2 && KyvexPE_NextSegment(scan, nullptr, nullptr, nullptr, nullptr, nullptr))
        ++count;
    // Reached whether or not two segments were found, so the scan is closed on both outcomes.
    KyvexPE_CloseSegScan(scan);
    return count >= 2 ? 1 : 0;
}

PEGeom Poly_CopyMoved(PEGeom g, int32_t dx, int32_t dy)
{
    PEGeom copy = g ? KyvexPE_Copy(g) : nullptr;
    if (copy)
        KyvexPE_Move(copy, dx, dy);
    return copy;
}

PEGeom Poly_CopyRotated(PEGeom g, int32_t cx, int32_t cy, double angle)
{
    PEGeom copy = g ? KyvexPE_Copy(g) : nullptr;
    if (copy) {
        // The turn is about the origin, so the centre is moved there first and back afterwards.
        // For a half turn about (10, 0), the point (15, 0) goes to (5, 0), then (-5, 0), then (5,
        // 0).
        KyvexPE_Move(copy, -cx, -cy);
        KyvexPE_Rotate(copy, angle);
        KyvexPE_Move(copy, cx, cy);
    }
    return copy;
}

PEGeom Poly_LineToPolyList(PEGeom line, int32_t width, int32_t endStyle)
{
    PEGeom list = KyvexPE_NewPEList();
    // A failed outline may have left some pieces in the list; deleting the list means the caller
    // gets the whole outline or null.
    if (list && !KyvexPE_LineToPoly(list, line, width, endStyle)) {
        KyvexPE_DeleteGeom(list);
        return nullptr;
    }
    return list;
}
