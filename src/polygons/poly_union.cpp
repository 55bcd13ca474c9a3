/*
 * Unites and subtracts closed vertex rings, strips collinear vertices, splits rings at their own
 * crossings and turns a drawn path into an outline. A ring repeats its first vertex as its last,
 * and the helpers keep the two in step. PolyUnion_MarkMeetings gives two rings common vertices
 * where they meet and records the pairs; PolyUnion_Walk then follows one ring, changes to the
 * other at those pairs and collects the loops. The two share state through flag bits on the
 * vertices and through vertex pointers in the records, so the walk must follow the marking with no
 * removal in between. PolyUnion_CutOut and PolyUnion_PathOutline run that sequence on working
 * copies and free the records afterwards.
 */
#include "polygons/poly_union.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/app_workspace.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dispatch/app_ui.h"
#include "model/aperture_base.h"
#include "model/item_extents.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_chords.h"
#include "polyengine/poly_items.h"

namespace {

// In degrees: two directions closer than this count as the same one when the walk picks its way at
// a meeting.
constexpr double kAngleEps = 0.01;

// Steps over the closing vertex: in the ring A B C A', the vertex after C is A, so a walk never
// stands on the repeat.
Vertex* ringNext(const SList* list, const Vertex* v)
{
    Vertex* n = Vtx_Next(v);
    return (!n || n == Vtx_Last(list)) ? Vtx_First(list) : n;
}

Vertex* ringPrev(const SList* list, const Vertex* v)
{
    // The vertex before the closing one is the real predecessor of the first; the closing vertex
    // itself would give an edge of no length.
    if (v == Vtx_First(list))
        return Vtx_Prev(Vtx_Last(list));
    return Vtx_Prev(v);
}

// An empty list gives kGeomEmptyBox unchanged.
Box listBox(const SList* list)
{
    Box b = kGeomEmptyBox;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        b.xmin = std::min(b.xmin, v->x), b.xmax = std::max(b.xmax, v->x);
        b.ymin = std::min(b.ymin, v->y), b.ymax = std::max(b.ymax, v->y);
    }
    return b;
}

// The tolerance holds for each axis on its own, so (0,0) and (1,1) are near although they lie more
// than a unit apart.
bool near1(GeomPoint p, GeomPoint q) { return std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1; }

// Edges are walked up to the closing vertex; lists with fewer than three vertices have none.
bool ringUsable(const SList* list) { return list && list->count >= 4; }

void clearFlags(SList* list, uint8_t bits)
{
    for (Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        v->flag &= uint8_t(~bits);
}

// The vertex a point was inserted as: the closing vertex stands for the first, which takes it.
Vertex* settleInserted(SList* list, Vertex* v)
{
    if (v && v == Vtx_Last(list)) {
        Vertex* first = Vtx_First(list);
        first->x = v->x, first->y = v->y;
        first->flag |= kUnionMeeting;
        return first;
    }
    // A first vertex that has been moved takes its closing repeat along, or the ring would no
    // longer be closed.
    if (v == Vtx_First(list))
        Vtx_SetPoint(Vtx_Last(list), v->x, v->y);
    return v;
}

bool recordedNear(const SList* records, GeomPoint p)
{
    for (auto* r = static_cast<VtxCross*>(records->head); r; r = r->next)
        if (std::abs(r->x - p.x) <= 1 && std::abs(r->y - p.y) < 2)
            return true;
    return false;
}

// The bounds are inclusive so that an upright or level edge, whose range has no thickness, can
// still hold a point. It does not test the distance to the edge's line: callers have found the
// edges to overlap first.
bool withinRange(GeomPoint p, GeomPoint e1, GeomPoint e2)
{
    return p.x >= std::min(e1.x, e2.x) && p.x <= std::max(e1.x, e2.x) && p.y >= std::min(e1.y, e2.y) &&
           p.y <= std::max(e1.y, e2.y);
}

// End points of the overlapping edge q1-q2 that lie inside p's edge go into p's list after ps
// (and are flagged in their own list), in their order along p's edge.
void insertOverlapEnds(SList* pList, Vertex* ps, SList* qList, Vertex* qs, bool pIsA, SList* records)
{
    const GeomPoint p1 = Vtx_GetPoint(ps), p2 = Vtx_GetPoint(ringNext(pList, ps));
    Vertex* q[2] = {qs, ringNext(qList, qs)};
    auto dist = [&](const Vertex* v) { return std::llabs(int64_t(v->x) - p1.x) + std::llabs(int64_t(v->y) - p1.y); };
    // The nearer end goes in first, because the second is inserted after it. For p's edge from
    // (0,0) to (100,0) and ends at x 70 and 30, the order becomes 30, 70.
    if (dist(q[1]) < dist(q[0]))
        std::swap(q[0], q[1]);
    Vertex* after = ps;
    for (Vertex* qv : q) {
        const GeomPoint pt = Vtx_GetPoint(qv);
        // An end within a unit of p's own ends needs no new vertex: the two vertices already stand
        // together.
        if (!withinRange(pt, p1, p2) || near1(pt, p1) || near1(pt, p2))
            continue;
        Vertex* inserted = settleInserted(pList, Vtx_InsertNear(pList, after, pt.x, pt.y, kUnionMeeting));
        Vertex* own = settleInserted(qList, qv);
        own->flag |= kUnionMeeting;
        // The record keeps a's vertex first whichever way round the call was made, since
        // findRecord and the walk tell the lists apart by that order.
        if (!recordedNear(records, pt))
            Vtx_CrossAppend(records, 0, pt.x, pt.y, pIsA ? inserted : own, pIsA ? own : inserted);
        after = inserted;
    }
}

// A meeting point of two edges that share no end: an end of one strictly inside the other's range
// (and, for a slanted edge, within half a unit in x of its line), else a proper crossing.
bool meetingPoint(GeomPoint a1, GeomPoint a2, GeomPoint b1, GeomPoint b2, GeomPoint* out)
{
    auto endOn = [](GeomPoint p, GeomPoint e1, GeomPoint e2) {
        if (!(p.x > std::min(e1.x, e2.x) && p.x < std::max(e1.x, e2.x) && p.y > std::min(e1.y, e2.y) &&
              p.y < std::max(e1.y, e2.y)))
            return false;
        // The strict range test above has turned away level edges, so the divisor is not zero. On
        // the edge (0,0) to (100,50), the point (41,20) gives lineX 40 and fails by a whole unit,
        // while (40,20) passes.
        const double lineX = e1.x + (double(e2.x) - e1.x) * (double(p.y) - e1.y) / (double(e2.y) - e1.y);
        return std::fabs(lineX - p.x) <= 0.5;
    };
    struct EndCase {
        GeomPoint p, e1, e2;
    };
    // Ends are tried before the crossing so that the meeting falls exactly on an existing vertex
    // rather than on a rounded point beside it.
    for (const EndCase& c : {EndCase{b1, a1, a2}, EndCase{b2, a1, a2}, EndCase{a1, b1, b2}, EndCase{a2, b1, b2}})
        if (endOn(c.p, c.e1, c.e2)) {
            *out = c.p;
            return true;
        }
    return Geom_IntersectSegments(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, 1, out) == 1;
}

// The pointer must match as well as the place, since different vertices can lie within a unit of
// one recorded point.
VtxCross* findRecord(const SList* records, const Vertex* v, bool inA)
{
    for (auto* r = static_cast<VtxCross*>(records->head); r; r = r->next)
        if (std::abs(r->x - v->x) <= 1 && std::abs(r->y - v->y) <= 1 && (inA ? r->vertexA : r->vertexB) == v)
            return r;
    return nullptr;
}

bool nearFullTurn(double angle) { return angle < kAngleEps || angle > 360.0 - kAngleEps; }

// Whether the walk leaves the current list at the meeting vertex v.
bool switchesAt(const SList* k, const Vertex* v, const SList* o, const Vertex* ov)
{
    const GeomPoint at = Vtx_GetPoint(v);
    const GeomPoint kp = Vtx_GetPoint(ringPrev(k, v)), kn = Vtx_GetPoint(ringNext(k, v));
    const GeomPoint op = Vtx_GetPoint(ringPrev(o, ov)), on = Vtx_GetPoint(ringNext(o, ov));
    // All three angles start from the edge the walk arrived on: alpha to the next vertex of its
    // own list, beta to the other list's next, gamma to the other list's previous.
    const double alpha = Geom_AngleAtVertexV(kp, at, kn);
    const double beta = Geom_AngleAtVertexV(kp, at, on);
    const double gamma = Geom_AngleAtVertexV(kp, at, op);
    const double ba = beta - alpha, ga = gamma - alpha;
    // With both of the other ring's edges on the same side of the way ahead, the rings only touch
    // and the walk stays. For alpha 180, beta 200 and gamma 250, both differences are positive;
    // with gamma 90 the other ring passes through and the walk switches.
    if (!nearFullTurn(beta) && !nearFullTurn(gamma) &&
        ((ba >= kAngleEps && ba > kAngleEps && ga > kAngleEps) || (ba < kAngleEps && ga < -kAngleEps)))
        return false;
    // Next edges running the same way give no reason to switch. Where the other ring arrives along
    // the walk's own edge, it switches only if beta is smaller than alpha.
    return std::fabs(ba) > kAngleEps && (!nearFullTurn(gamma) || ba < kAngleEps);
}

// The result of one walk. A null loop means that the walk never changed lists; the loops held here
// belong to the caller, who keeps or frees them.
struct Trace {
    SList* loop = nullptr;
    std::vector<SList*> split;
};

// Follows one list from start and changes lists where switchesAt says so, copying points into a
// new loop until it is back at the start or on a walked vertex. The input lists change only in
// their walked flags.
Trace traceLoop(const SList* records, SList* a, SList* b, Vertex* start, bool startInA)
{
    Trace t;
    SList* out = Node_NewList();
    const GeomPoint s = Vtx_GetPoint(start);
    const Box bBox = listBox(b);
    Vtx_Append(out, s.x, s.y, 0);
    start->flag |= kUnionWalked;
    SList* k = startInA ? a : b;
    bool inA = startInA, switched = false;
    Vertex* v = ringNext(k, start);
    // Each step marks a vertex walked or ends, so the two lists bound it.
    for (int guard = a->count + b->count + 2; guard > 0; --guard) {
        // The place is compared as well as the pointer: after a switch the walk can come back to
        // the start's point on the other list's vertex.
        if (v == start || near1(Vtx_GetPoint(v), s))
            break;
        if (v->flag & kUnionMeeting) {
            SList* o = inA ? b : a;
            if (VtxCross* r = findRecord(records, v, inA)) {
                Vertex* ov = inA ? r->vertexB : r->vertexA;
                if (ov && switchesAt(k, v, o, ov)) {
                    // The partner takes v's place before the walked test and the append below, so
                    // the vertex marked is the one on the list the walk goes on with.
                    v = ov, k = o, inA = !inA, switched = true;
                    if (v == start || near1(Vtx_GetPoint(v), s))
                        break;
                }
            }
        }
        if (v->flag & kUnionWalked)
            break;
        // A loop handed back here is separate from out; it gets the current point too and is kept
        // aside for PolyUnion_Walk to close.
        if (SList* loop = PolyEng_AppendOrSplitLoop(out, v->x, v->y, Geom_BoxHolds(bBox, Vtx_GetPoint(v)))) {
            Vtx_Append(loop, v->x, v->y, 0);
            t.split.push_back(loop);
        }
        v->flag |= kUnionWalked;
        v = ringNext(k, v);
    }
    // A ring followed without a switch is no product of the two lists, so its copies go. The
    // walked flags stay, which keeps the next search from starting on the same vertices.
    if (!switched) {
        Vtx_FreeList(out, 1);
        for (SList* l : t.split)
            Vtx_FreeList(l, 1);
        t.split.clear();
        return t;
    }
    t.loop = out;
    return t;
}

// Finds the vertex with the smallest x, and of those the smallest y, that has the wanted location
// against the other ring: (5,1) wins over (5,3) and (6,0). Null when none qualifies, which is how
// the walk learns that it is done.
Vertex* lowestCandidate(const SList* list, const SList* other, uint8_t excluded, int wantLocation)
{
    Vertex* best = nullptr;
    for (Vertex* v = Vtx_First(list); v && v != Vtx_Last(list); v = Vtx_Next(v)) {
        if (v->flag & excluded)
            continue;
        // The cheap comparison comes first so that the point location, which needs the whole other
        // ring, runs only for a vertex that could win.
        if (best && (v->x > best->x || (v->x == best->x && v->y >= best->y)))
            continue;
        if (PolyEng_PointLocation(v->x, v->y, other) == wantLocation)
            best = v;
    }
    return best;
}

// Appending with flag 0 drops a vertex on the point of the one before it, so the copy can be
// shorter than the list.
SList* copyCleared(const SList* list)
{
    SList* c = Node_NewList();
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        Vtx_Append(c, v->x, v->y, 0);
    return c;
}

// Takes over the loop either way: it goes into the new polygon or is freed. Four vertices are the
// least for a closed triangle.
void keepOrFree(Workspace* w, SList* loop, SList* items, bool keep)
{
    if (keep && items && w && w->drawAttr && loop->count >= 4)
        PolyEng_AddPolygonFromVerticesNoUndo(items, loop, w->drawAttr, 1);
    else
        Vtx_FreeList(loop, 1);
}

} // namespace

// The ring is cleaned in index arrays and the list touched once at the end: removing vertex by
// vertex walks the singly linked ring for each one, which made a large region's clean quadratic.
// The order of the tests is the one of a scan that re-tests a place after a removal and starts
// over from the first vertex until a scan removes nothing; which vertex of a degenerate run
// survives depends on it.
void PolyUnion_MarkCollinear(const GeomPoint* at, int32_t places, PolyUnionScan* scan)
{
    std::vector<int32_t>& next = scan->next;
    std::vector<int32_t>& prev = scan->prev;
    next.resize(size_t(places));
    prev.resize(size_t(places));
    for (int32_t i = 0; i < places; ++i) {
        // The places form a ring of indices, so the first and last are tested against each other
        // without the closing vertex.
        next[size_t(i)] = i + 1 < places ? i + 1 : 0;
        prev[size_t(i)] = i > 0 ? i - 1 : places - 1;
    }
    scan->drop.assign(size_t(places), 0);
    int32_t head = 0, left = places;
    bool removed = true;
    while (removed && left > 3) {
        removed = false;
        for (int32_t cur = head; left > 3;) {
            const int32_t p = prev[size_t(cur)], n = next[size_t(cur)];
            // Read before a removal can move head to n; read afterwards, dropping the head would
            // look like the end of the scan.
            const bool lastPlace = n == head;
            const GeomPoint pp = at[p], cp = at[cur];
            // For places (0,0) (5,0) (10,0) (10,10) (0,10), the second lies on its neighbours'
            // line and is dropped, and the third is then tested against (0,0) and stays. A second
            // scan removes nothing and ends the work.
            if (Geom_Side(pp, cp, at[n]) == 0 || (cp.x == pp.x && cp.y == pp.y)) {
                next[size_t(p)] = n;
                prev[size_t(n)] = p;
                scan->drop[size_t(cur)] = 1;
                --left;
                removed = true;
                if (cur == head)
                    head = n;
            }
            if (lastPlace)
                break;
            cur = n;
        }
    }
}

// Changes the list in place and leaves at least three corners, as the scan stops there. Removed
// vertices are gone, so pointers into the ring must be taken after this call.
void PolyUnion_RemoveCollinear(SList* list)
{
    if (!list || list->count < 4)
        return;
    std::vector<GeomPoint> at;
    at.reserve(size_t(list->count));
    for (Vertex* v = Vtx_First(list); v && v != Vtx_Last(list); v = Vtx_Next(v))
        at.push_back(Vtx_GetPoint(v));
    const auto places = int32_t(at.size());
    PolyUnionScan scan;
    PolyUnion_MarkCollinear(at.data(), places, &scan);
    // The closing vertex is not among the places and so survives; it is then set to the first
    // vertex, which may be a different one now.
    Vtx_RemoveMarkedPlaces(list, scan.drop.data(), places);
    Vtx_CloseRing(list);
}

int PolyUnion_EdgesOverlap(GeomPoint a1, GeomPoint a2, GeomPoint b1, GeomPoint b2)
{
    // For upright and level edges only the lines are compared, not the extents: two edges far
    // apart on one line give 1. Callers therefore test the boxes first.
    if (std::abs(a1.x - a2.x) <= 1)
        return std::abs(b1.x - a1.x) <= 1 && std::abs(b2.x - a1.x) <= 1;
    if (std::abs(a1.y - a2.y) <= 1)
        return std::abs(b1.y - a1.y) <= 1 && std::abs(b2.y - a1.y) <= 1;
    // The first edge is slanted here, so an upright or level second one cannot run along it.
    // Leaving now also keeps the slope and ratio below from dividing by zero.
    if (std::abs(b1.x - b2.x) <= 1 || std::abs(b1.y - b2.y) <= 1)
        return 0;
    const double sa = (double(a2.y) - a1.y) / (double(a2.x) - a1.x);
    const double sb = (double(b2.y) - b1.y) / (double(b2.x) - b1.x);
    // Slopes of one sign may differ by about one percent: 0.500 and 0.504 give 0.992 and pass,
    // 0.50 and 0.51 give 0.980 and fail. Slopes of opposite sign pass only when both are almost
    // flat.
    const bool alike = ((sa < 0) != (sb < 0)) ? (std::fabs(sa) <= 0.01 && std::fabs(sb) <= 0.01)
                                              : (sa / sb >= 0.99 && sa / sb <= 1.01);
    if (!alike)
        return 0;
    GeomPoint o1{}, o2{};
    return Geom_SegmentsDistance(a1, a2, b1, b2, &o1, &o2) < 127;
}

// Needs two meeting points more than a unit apart on some axis, so rings that touch at one spot do
// not count as crossing. Neither list is changed.
int PolyUnion_Crosses(const SList* a, const SList* b)
{
    if (!ringUsable(a) || !ringUsable(b))
        return 0;
    // Only the local pointers change places. The longer ring then runs in the outer loop, where
    // the box test can skip an edge without a pass over the other ring.
    if (a->count < b->count)
        std::swap(a, b);
    const Box bBox = listBox(b);
    bool haveFirst = false;
    GeomPoint first{};
    for (const Vertex* va = Vtx_First(a); va != Vtx_Last(a); va = Vtx_Next(va)) {
        const GeomPoint a1 = Vtx_GetPoint(va), a2 = Vtx_GetPoint(ringNext(a, va));
        if (!Geom_BoxesOverlap(Geom_MakeBox(a1, a2), bBox))
            continue;
        for (const Vertex* vb = Vtx_First(b); vb != Vtx_Last(b); vb = Vtx_Next(vb)) {
            const GeomPoint b1 = Vtx_GetPoint(vb), b2 = Vtx_GetPoint(ringNext(b, vb));
            GeomPoint p{};
            const int r = Geom_IntersectSegments(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, 1, &p);
            if (r != 1 && r != 2)
                continue;
            if (!haveFirst) {
                haveFirst = true, first = p;
                continue;
            }
            // Neighbouring edges report the same corner more than once: (10,5) and (11,5) count as
            // one place, (10,5) and (12,5) as two.
            if (!near1(p, first))
                return 1;
        }
    }
    return 0;
}

int PolyUnion_MarkMeetings(SList* a, SList* b, SList** records)
{
    // The record list is handed out before the first return, so the caller has to free it even
    // when the answer is 0.
    SList* rec = Node_NewList();
    *records = rec;
    if (!ringUsable(a) || !ringUsable(b))
        return 0;
    // Both rings are cleaned before a pointer is recorded, since the clean removes vertices.
    PolyUnion_RemoveCollinear(a);
    PolyUnion_RemoveCollinear(b);
    const Box bBox = listBox(b);
    for (Vertex* va = Vtx_First(a); va != Vtx_Last(a); va = Vtx_Next(va)) {
        // The box is widened by a unit on each side to match near1, or a vertex just outside it
        // would miss its partner.
        if (!Geom_BoxHolds(Box{bBox.xmin - 1, bBox.ymax + 1, bBox.xmax + 1, bBox.ymin - 1}, Vtx_GetPoint(va)))
            continue;
        for (Vertex* vb = Vtx_First(b); vb != Vtx_Last(b); vb = Vtx_Next(vb)) {
            if (!near1(Vtx_GetPoint(va), Vtx_GetPoint(vb)))
                continue;
            // The pair must share one exact point, so b's vertex moves onto a's; settling it then
            // carries the closing vertex along.
            Vtx_SetPoint(vb, va->x, va->y);
            settleInserted(b, vb);
            settleInserted(a, va);
            va->flag |= kUnionMeeting, vb->flag |= kUnionMeeting;
            Vtx_CrossAppend(rec, 0, va->x, va->y, va, vb);
            break;
        }
    }
    // The second pass finds meetings inside edges. It comes after the vertex pairs so that edges
    // sharing an end can be told apart below and get no second vertex there.
    for (Vertex* va = Vtx_First(a); va != Vtx_Last(a); va = Vtx_Next(va)) {
        if (!Geom_BoxesOverlap(Geom_MakeBox(Vtx_GetPoint(va), Vtx_GetPoint(ringNext(a, va))), bBox))
            continue;
        for (Vertex* vb = Vtx_First(b); vb != Vtx_Last(b); vb = Vtx_Next(vb)) {
            // The edges shrink as points go into them; their rests are walked later.
            const GeomPoint a1 = Vtx_GetPoint(va), a2 = Vtx_GetPoint(ringNext(a, va));
            const GeomPoint b1 = Vtx_GetPoint(vb), b2 = Vtx_GetPoint(ringNext(b, vb));
            if (!Geom_BoxesOverlap(Geom_MakeBox(b1, b2), Geom_MakeBox(a1, a2)))
                continue;
            if (PolyUnion_EdgesOverlap(a1, a2, b1, b2)) {
                // Run both ways, because either edge can hold ends of the other: with a from 0 to
                // 100 and b from 50 to 150, a receives 50 and b receives 100.
                insertOverlapEnds(a, va, b, vb, true, rec);
                insertOverlapEnds(b, vb, a, va, false, rec);
                continue;
            }
            if (near1(a1, b1) || near1(a1, b2) || near1(a2, b1) || near1(a2, b2))
                continue;
            GeomPoint p{};
            if (!meetingPoint(a1, a2, b1, b2, &p) || recordedNear(rec, p))
                continue;
            Vertex* ia = settleInserted(a, Vtx_InsertNear(a, va, p.x, p.y, kUnionMeeting));
            Vertex* ib = settleInserted(b, Vtx_InsertNear(b, vb, p.x, p.y, kUnionMeeting));
            Vtx_CrossAppend(rec, 0, p.x, p.y, ia, ib);
        }
    }
    // A walk that leaves a ring has to come back, so fewer than two meetings give nothing to
    // trace.
    return rec->count >= 2;
}

// Traces loops until no start vertex is left. A loop of orientation -1 is returned and belongs to
// the caller; the others become polygons in items when subtracting or creating, and are freed
// otherwise. The input rings stay with the caller.
SList* PolyUnion_Walk(Workspace* w, SList* records, SList* a, SList* b, int subtract, SList* items, int* changed,
                      int create)
{
    if (changed)
        *changed = 0;
    if (!ringUsable(a) || !ringUsable(b) || !records)
        return nullptr;
    SList* result = nullptr;
    const bool keep = subtract || create;
    bool firstTrace = true;
    for (int guard = a->count + b->count + 2; guard > 0; --guard) {
        bool inA = true;
        // A union starts only on a's vertices with location 0 against b. A subtraction, once those
        // are used up, also starts on b's vertices strictly inside a.
        Vertex* start = lowestCandidate(a, b, kUnionMeeting | kUnionWalked, 0);
        if (!start && subtract) {
            start = lowestCandidate(b, a, 0x0F, 1);
            inA = false;
        }
        if (!start)
            break;
        Trace t = traceLoop(records, a, b, start, inA);
        if (t.loop) {
            if (changed)
                *changed = 1;
        } else if (firstTrace) {
            // When the first walk meets nothing, the ring it started on stands as the result
            // whole, and only differing orientations of the two rings make that count as a change.
            t.loop = copyCleared(inA ? a : b);
            if (changed && PolyEng_GetOrientation(a) != PolyEng_GetOrientation(b))
                *changed = 1;
        }
        firstTrace = false;
        if (t.loop) {
            PolyEng_CloseVertexList(t.loop);
            if (PolyEng_GetOrientation(t.loop) == -1) {
                // A later loop of this orientation replaces the earlier one, which must be freed
                // as nothing else holds it.
                if (result)
                    Vtx_FreeList(result, 1);
                result = t.loop;
            } else {
                keepOrFree(w, t.loop, items, keep);
            }
        }
        for (SList* l : t.split) {
            PolyEng_CloseVertexList(l);
            keepOrFree(w, l, items, keep);
        }
    }
    // The marks belong to this pair of rings only: the cut in PolyUnion_CutOut goes on to meet
    // further holes and must not carry them along.
    clearFlags(a, kUnionMeeting | kUnionWalked);
    clearFlags(b, kUnionMeeting | kUnionWalked);
    return result;
}

namespace {

SList* copyOriented(const SList* list, int orientation)
{
    SList* c = copyCleared(list);
    if (PolyEng_GetOrientation(c) != orientation)
        Vtx_Reverse(c);
    return c;
}

// One vertex speaks for the whole ring only where the two rings do not cross, so callers deal with
// crossings first.
bool firstInside(const SList* of, const SList* in)
{
    const Vertex* f = Vtx_First(of);
    return f && PolyEng_PointLocation(f->x, f->y, in) == 1;
}

void dropItem(SList* list, Item* item)
{
    Item_Unlink(list, item, nullptr, nullptr);
    Item_Free(item);
}

// The voids of the working list go to the pieces: all to a single piece; else each to the piece
// whose outline strictly holds its first vertex, the last piece taking the rest.
void sharePieces(SList* voids, SList* pieces)
{
    // There must be at least one piece, as the last one is used without a test; PolyUnion_CutOut
    // returns earlier when a cut leaves none.
    Item* last = static_cast<Item*>(pieces->tail);
    if (pieces->count > 1) {
        for (Item* piece = Item_First(pieces); piece; piece = piece->next) {
            piece->poly.polyType = kPolyPlain;
            for (Item* v = Item_First(voids); v;) {
                // Read before the move, which relinks the void into another list.
                Item* next = v->next;
                if (Geom_BoxesOverlap(v->box, piece->box) && firstInside(v->poly.outline, piece->poly.outline))
                    Item_MoveToList(v, voids, piece->poly.voids);
                v = next;
            }
        }
    }
    while (Item* v = Item_First(voids))
        Item_MoveToList(v, voids, last->poly.voids);
}

} // namespace

// The polygon's own voids are never touched: the pieces get copies, so that undoing the caller's
// delete of the polygon gives it back whole.
int PolyUnion_CutOut(Workspace* w, Item* polygon, SList* v, Box vbox, SList* out)
{
    // The vbox given must be the box of v, since the quick tests rely on it. Until the pieces are
    // spliced into out near the end, only working copies change, so a return of 0 leaves polygon,
    // v and out as they were.
    if (!w || !w->drawAttr || !polygon || Item_GetKind(polygon) != kItemPolygon || !ringUsable(v) || !out)
        return 0;
    const SList* outline = polygon->poly.outline;
    if (!Geom_BoxesOverlap(vbox, polygon->box))
        return 0;
    const bool crossesP = PolyUnion_Crosses(v, outline);
    // Without a crossing, a first vertex that is not strictly inside means that v lies outside the
    // outline or around it, and no piece is made.
    if (!crossesP && !firstInside(v, outline))
        return 0;
    SList* voids = Node_NewList();
    // The copies get the cut's orientation, -1, which is also the one PolyUnion_Walk returns as
    // its result when a hole and the cut are united.
    for (const Item* it = Item_First(polygon->poly.voids); it; it = it->next)
        if (Item_GetKind(it) == kItemPolygon && ringUsable(it->poly.outline))
            PolyEng_AddPolygonFromVerticesNoUndo(voids, copyOriented(it->poly.outline, -1), w->drawAttr, -1);
    SList* pieces = Node_NewList();
    SList* cut = copyOriented(v, -1);
    bool merged = false;
    for (Item* it = Item_First(voids); it;) {
        Item* next = it->next;
        SList* hole = it->poly.outline;
        SList* records = nullptr;
        if (Geom_BoxesOverlap(it->box, vbox) && PolyUnion_MarkMeetings(hole, cut, &records)) {
            int changed = 0;
            if (SList* u = PolyUnion_Walk(w, records, hole, cut, 0, nullptr, &changed, 0)) {
                // The united ring takes the cut's place and the hole goes, so the next hole is met
                // by the grown cut and touching holes end up as one.
                Vtx_FreeList(cut, 1);
                cut = u;
                dropItem(voids, it);
                merged = true;
            }
        }
        if (records)
            Vtx_CrossFreeList(records);
        it = next;
    }
    if (!merged) {
        bool removed = false;
        for (Item* it = Item_First(voids); it;) {
            Item* next = it->next;
            if (Geom_BoxesOverlap(it->box, vbox)) {
                if (!crossesP && !removed && firstInside(cut, it->poly.outline)) {
                    // Inside an existing hole: nothing to cut.
                    Vtx_FreeList(cut, 1);
                    Item_FreeList(voids);
                    Item_FreeList(pieces);
                    return 0;
                }
                // A hole lying wholly within the cut vanishes into it; kept, it would be a void
                // inside a void.
                if (firstInside(it->poly.outline, cut)) {
                    dropItem(voids, it);
                    removed = true;
                }
            }
            it = next;
        }
    }
    if (crossesP) {
        // Opposite orientations, 1 for the outline and -1 for the cut, let the walk go forward
        // along one and round the cut's inner side. The pieces land in the pieces list, and a
        // returned ring of orientation -1 is not wanted.
        SList* a = copyOriented(outline, 1);
        SList* records = nullptr;
        int changed = 0;
        if (PolyUnion_MarkMeetings(a, cut, &records))
            Vtx_FreeList(PolyUnion_Walk(w, records, a, cut, 1, pieces, &changed, 0), 1);
        if (records)
            Vtx_CrossFreeList(records);
        Vtx_FreeList(a, 1);
        Vtx_FreeList(cut, 1);
        if (!changed || pieces->count == 0) {
            Item_FreeList(voids);
            Item_FreeList(pieces);
            return 0;
        }
    } else {
        // A cut wholly inside leaves the outline in one piece and becomes a void itself; the voids
        // list takes over the ring.
        PolyEng_AddPolygonFromVerticesNoUndo(pieces, copyOriented(outline, 1), w->drawAttr, 1);
        PolyEng_AddPolygonFromVerticesNoUndo(voids, cut, w->drawAttr, -1);
    }
    sharePieces(voids, pieces);
    Item_FreeList(voids);
    // Only this step is entered for undo; the working lists before it leave no trace there.
    Item_SpliceListUndo(w, pieces, out);
    Item_FreeList(pieces);
    return 1;
}

namespace {

struct Insertion {
    int64_t along; // distance from the edge's start, to insert in order
    GeomPoint at;
};

int64_t manhattan(GeomPoint a, GeomPoint b) { return std::llabs(int64_t{a.x} - b.x) + std::llabs(int64_t{a.y} - b.y); }

} // namespace

// Works in two phases: all edge pairs are compared on the unchanged ring, then the points found go
// in. Inserting at once would change the edges that the indices stand for. Gives 1 when a meeting
// was flagged or inserted.
int PolyUnion_InsertSelfCrossings(SList* list)
{
    if (!ringUsable(list))
        return 0;
    std::vector<Vertex*> starts;
    for (Vertex* v = Vtx_First(list); v != Vtx_Last(list); v = Vtx_Next(v))
        starts.push_back(v);
    const size_t n = starts.size();
    auto ends = [&](size_t i) {
        // The last edge ends on the closing vertex, which has the first one's point.
        return std::pair{Vtx_GetPoint(starts[i]), Vtx_GetPoint(i + 1 < n ? starts[i + 1] : Vtx_Last(list))};
    };
    std::vector<std::vector<Insertion>> inserts(n);
    bool found = false;
    auto mark = [&](size_t i, GeomPoint p) {
        // Flags the ends of edge i that lie within a unit of p; for the last edge the first vertex
        // is flagged in place of the closing one.
        for (Vertex* v : {starts[i], i + 1 < n ? starts[i + 1] : Vtx_First(list)})
            if (near1(Vtx_GetPoint(v), p))
                v->flag |= kUnionMeeting, found = true;
    };
    auto insertInto = [&](size_t i, GeomPoint p) {
        inserts[i].push_back({manhattan(ends(i).first, p), p});
        found = true;
    };
    // Ends of edge j lying inside edge i (not within a unit of its ends) go into edge i.
    auto overlapEnds = [&](size_t i, size_t j) {
        const auto [p1, p2] = ends(i);
        const auto [q1, q2] = ends(j);
        for (GeomPoint q : {q1, q2})
            if (withinRange(q, p1, p2) && !near1(q, p1) && !near1(q, p2)) {
                insertInto(i, q);
                mark(j, q);
            }
    };
    std::vector<Box> boxes(n);
    for (size_t i = 0; i < n; ++i)
        boxes[i] = Geom_MakeBox(ends(i).first, ends(i).second);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (!Geom_BoxesOverlap(boxes[i], boxes[j]))
                continue;
            // The first and last edges share the first vertex, so they are neighbours too,
            // although their indices are far apart.
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            const auto [a1, a2] = ends(i);
            const auto [b1, b2] = ends(j);
            // Tested for neighbours as well, since an edge can double back along the one before
            // it. Their plain meeting at the shared vertex is passed over below.
            if (PolyUnion_EdgesOverlap(a1, a2, b1, b2)) {
                overlapEnds(i, j);
                overlapEnds(j, i);
                continue;
            }
            GeomPoint p{};
            const int r = Geom_IntersectSegments(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, 1, &p);
            if (neighbours)
                continue;
            if (r == 1) {
                insertInto(i, p);
                insertInto(j, p);
            } else if (r == 2) {
                // Nothing is inserted for this result: only edge ends already standing at the
                // point get the flag.
                mark(i, p);
                mark(j, p);
            }
        }
    for (size_t i = 0; i < n; ++i) {
        // Along a straight edge this distance grows steadily, so it gives the order of insertion.
        // On (0,0) to (100,50), the points (60,30) and (20,10) measure 90 and 30, and (20,10) goes
        // in first.
        std::stable_sort(inserts[i].begin(), inserts[i].end(),
                         [](const Insertion& x, const Insertion& y) { return x.along < y.along; });
        Vertex* after = starts[i];
        for (const Insertion& in : inserts[i])
            after = settleInserted(list, Vtx_InsertNear(list, after, in.at.x, in.at.y, kUnionMeeting));
    }
    return found ? 1 : 0;
}

namespace {

// Stroke outlines have their corners on multiples of this, so that the ends of adjoining strokes
// fall on the same points.
constexpr int32_t kStrokeGrid = 127;
constexpr double kCapStep = 45.0;

int32_t toGrid(int32_t v)
{
    // Rounds the magnitude and puts the sign back, so mirrored points stay mirrored: 63 gives 0,
    // 64 gives 127, and 200 and -200 give 254 and -254. The 64-bit value keeps the absolute value
    // of the lowest integer in range.
    const int64_t q = (std::llabs(int64_t{v}) + kStrokeGrid / 2) / kStrokeGrid * kStrokeGrid;
    return static_cast<int32_t>(v < 0 ? -q : q);
}

// The points on the grid, consecutive repeats dropped, closed.
SList* gridded(SList* raw)
{
    // Takes over raw and frees it. Neighbouring arc points can round to one grid point, hence the
    // test against the last point written.
    SList* out = Node_NewList();
    for (const Vertex* v = Vtx_First(raw); v; v = Vtx_Next(v)) {
        const int32_t x = toGrid(v->x), y = toGrid(v->y);
        const Vertex* last = Vtx_Last(out);
        if (!last || last->x != x || last->y != y)
            Vtx_Append(out, x, y, 0);
    }
    Vtx_FreeList(raw, 1);
    PolyEng_CloseVertexList(out);
    return out;
}

// Counter-clockwise: the right side forward, the cap round the end, the left side back, the cap
// round the start. A segment of no length is the circle.
SList* roundStroke(GeomPoint a, GeomPoint b, int32_t half)
{
    SList* raw = Node_NewList();
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len = std::hypot(dx, dy);
    // Coordinates are whole numbers, so this holds only when both ends are the same point; it also
    // keeps the length from being a zero divisor below.
    if (len < 0.5) {
        PolyEng_ArcToOuterChordsByStep(a.x + half, a.y, a.x + half, a.y, a.x, a.y, kCapStep, 0, raw);
        return gridded(raw);
    }
    // The offset to the left of the direction, half long. From (0,0) to (1000,0) with half 500 it
    // is (0,500), which puts ar at (0,-500) and bl at (1000,500).
    const int32_t nx = static_cast<int32_t>(std::lround(-dy / len * half));
    const int32_t ny = static_cast<int32_t>(std::lround(dx / len * half));
    const GeomPoint ar{a.x - nx, a.y - ny}, al{a.x + nx, a.y + ny};
    const GeomPoint br{b.x - nx, b.y - ny}, bl{b.x + nx, b.y + ny};
    Vtx_Append(raw, ar.x, ar.y, 0);
    // The two long sides need no points of their own: they are the straight joins between the
    // caps.
    PolyEng_ArcToOuterChordsByStep(br.x, br.y, bl.x, bl.y, b.x, b.y, kCapStep, 0, raw);
    PolyEng_ArcToOuterChordsByStep(al.x, al.y, ar.x, ar.y, a.x, a.y, kCapStep, 0, raw);
    return gridded(raw);
}

SList* segmentStroke(GeomPoint a, GeomPoint b, int type, int32_t sx, int32_t sy)
{
    if (type == kApTypeSquare || type == kApTypeRectangle) {
        SList* raw = Item_SegmentOutline(a.x, a.y, b.x, b.y, sx / 2, sy / 2, 1);
        if (!raw)
            return nullptr;
        Vtx_Reverse(raw);
        return gridded(raw);
    }
    // Types other than square and rectangle are stroked round with the x size alone.
    return roundStroke(a, b, sx / 2);
}

} // namespace

// Unites one stroke per path segment into a growing outline that the caller owns. Enclosed loops
// met on the way go to items as polygons, because the walk is told to create them.
int PolyUnion_PathOutline(Workspace* w, const SList* path, SList** outline, SList* items, int32_t aperture,
                          int32_t width)
{
    if (outline)
        *outline = nullptr;
    if (!w || !w->drawAttr || !path || !outline || !items || path->count < 2)
        return 0;
    int type = kApTypeRound;
    int32_t sx = width, sy = width;
    if (aperture != -1) {
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
        if (!ap)
            return 0;
        type = ApBase_GetType(ap), sx = ApBase_GetSizeX(ap), sy = ApBase_GetSizeY(ap);
    }
    Ui_WaitCursor();
    // Without a width there is nothing to unite: the path's own points serve as the polygon and,
    // turned to orientation -1, as the outline.
    if (sx == 0 || sy == 0) {
        PolyEng_AddPolygonFromVerticesNoUndo(items, copyCleared(path), w->drawAttr, 1);
        *outline = copyOriented(path, -1);
        Ui_ArrowCursor();
        return 1;
    }
    SList* result = nullptr;
    for (const Vertex* v = Vtx_First(path); v && Vtx_Next(v); v = Vtx_Next(v)) {
        SList* stroke = segmentStroke(Vtx_GetPoint(v), Vtx_GetPoint(Vtx_Next(v)), type, sx, sy);
        if (!stroke)
            continue;
        if (!result) {
            result = stroke;
            continue;
        }
        SList* records = nullptr;
        if (PolyUnion_MarkMeetings(result, stroke, &records)) {
            int changed = 0;
            SList* united = PolyUnion_Walk(w, records, result, stroke, 0, items, &changed, 1);
            // After the swap, united holds the old outline, so the free below drops whichever of
            // the two is not kept. A union that changed nothing leaves the outline as it was.
            if (united && changed)
                std::swap(result, united);
            if (united)
                Vtx_FreeList(united, 1);
        }
        if (records)
            Vtx_CrossFreeList(records);
        Vtx_FreeList(stroke, 1);
    }
    Ui_ArrowCursor();
    *outline = result;
    return result ? 1 : 0;
}
