// Pieces, crossings, imploded arcs and the tab test of the mill path checks.
#include "ncdata/nc_mill_check.h"

#include <cmath>
#include <cstdlib>

#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/geom_intersect.h"
#include "model/list.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"

namespace {

bool isTab(const NcPoint* p) { return p->kind == kNcTab || p->kind == kNcTabCopy; }

bool samePos(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }

const NcPoint* firstPoint(const SList* list) { return list ? static_cast<const NcPoint*>(list->head) : nullptr; }

const NcPoint* firstNonTab(const SList* list)
{
    const NcPoint* p = firstPoint(list);
    while (p && isTab(p))
        p = p->next;
    return p;
}

// The start of the last piece: the non-tab point whose piece ends at the list's last non-tab point.
const NcPoint* lastPieceStart(const SList* list)
{
    // Stays null with fewer than two non-tab points, as nothing then ends a piece. For P0, P1,
    // tab, P2 the answer is P1.
    const NcPoint* last = nullptr;
    for (const NcPoint* p = firstNonTab(list); p; p = Nc_GetNextNonTabPoint(p))
        if (Nc_GetNextNonTabPoint(p))
            last = p;
    return last;
}

bool startsPiece(const NcPoint* p) { return p && !isTab(p) && Nc_GetNextNonTabPoint(p); }

// Whether the piece at b ends exactly where a starts, a being the list's first point and b the
// start of its last piece: the two pieces close the path.
bool closesOnto(const SList* list, const NcPoint* a, const NcPoint* b)
{
    if (a != firstPoint(list) || b != lastPieceStart(list))
        return false;
    const NcPoint* end = Nc_GetNextNonTabPoint(b);
    return end && samePos(Nc_GetPointPos(end), Nc_GetPointPos(a));
}

double sq(double v) { return v * v; }

// The counter-clockwise angle from u to v about the centre, in degrees [0, 360).
double ccwAngle(GeomPoint u, GeomPoint centre, GeomPoint v) { return Geom_AngleAtVertexV(u, centre, v); }

// The length along the arc of `arcStart` from u to v in the arc's own direction.
int64_t lengthAlongArc(const NcPoint* arcStart, GeomPoint u, GeomPoint v)
{
    const GeomPoint centre{arcStart->cx, arcStart->cy};
    // The helper measures counter-clockwise, so a clockwise arc swaps the two points. Clockwise
    // from (0, 1000) to (1000, 0) about (0, 0) gives 90 degrees, which is 1571 units.
    double deg = arcStart->clockwise ? ccwAngle(v, centre, u) : ccwAngle(u, centre, v);
    const double r = std::hypot(double(arcStart->x) - centre.x, double(arcStart->y) - centre.y);
    return std::llround(deg * M_PI / 180.0 * r);
}

// Both points must lie on the piece: for a straight one only the distance between them is taken.
int64_t lengthAlong(const NcPoint* pieceStart, GeomPoint u, GeomPoint v)
{
    if (Nc_IsArcPoint(pieceStart))
        return lengthAlongArc(pieceStart, u, v);
    return Geom_Distance(u.x, u.y, v.x, v.y);
}

} // namespace

bool Nc_IsImplodedArc(const NcPoint* point, int32_t side, int32_t absOffset)
{
    if (!point || !Nc_IsArcPoint(point))
        return false;
    const bool towardSide = side == 1 ? point->clockwise == 0 : point->clockwise != 0;
    if (!towardSide)
        return false;
    const double r = std::hypot(double(point->x) - point->cx, double(point->y) - point->cy);
    // Equality counts, since an inward arc offset by its own radius shrinks to a point. The radius
    // is rounded first: 100.4 with an offset of -100 compares 100 >= 100 and is imploded.
    return double(std::llabs(absOffset)) >= std::llround(r);
}

bool Nc_ArcMiddle(const NcPoint* point, GeomPoint* middle)
{
    GeomPoint s{}, e{}, c{};
    if (!point || !Nc_GetArcGeometry(point, &s, &e, &c))
        return false;
    // The clockwise flag is not consulted here: the start is turned by half the angle from s to e,
    // in the order Nc_GetArcGeometry gives them.
    const double half = Geom_AngleAtVertex(&s, &c, &e) / 2.0;
    *middle = Geom_RotatePointAbout(c.x, c.y, s.x, s.y, half);
    return true;
}

int Nc_IntersectPieces(const NcPoint* a, const NcPoint* b, GeomPoint out[2])
{
    if (!startsPiece(a) || !startsPiece(b))
        return 0;
    const bool arcA = Nc_IsArcPoint(a), arcB = Nc_IsArcPoint(b);
    const GeomPoint a0 = Nc_GetPointPos(a), a1 = Nc_GetPointPos(Nc_GetNextNonTabPoint(a));
    const GeomPoint b0 = Nc_GetPointPos(b), b1 = Nc_GetPointPos(Nc_GetNextNonTabPoint(b));
    if (!arcA && !arcB)
        return Geom_IntersectSegments(a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y, 1, &out[0]) ? 1 : 0;
    GeomPoint sa{}, ea{}, ca{}, sb{}, eb{}, cb{};
    if (arcA && !Nc_GetArcGeometry(a, &sa, &ea, &ca))
        return 0;
    if (arcB && !Nc_GetArcGeometry(b, &sb, &eb, &cb))
        return 0;
    if (arcA && arcB)
        return Geom_IntersectArcs(ca, sa, ea, cb, sb, eb, &out[0], &out[1]);
    if (arcA)
        return Geom_IntersectSegmentArc(b0, b1, ca, sa, ea, &out[0], &out[1]);
    return Geom_IntersectSegmentArc(a0, a1, cb, sb, eb, &out[0], &out[1]);
}

int Nc_PieceCrossingsAt(const SList* list, const NcPoint* a, const NcPoint* b, GeomPoint out[2])
{
    GeomPoint found[2]{};
    const int n = Nc_IntersectPieces(a, b, found);
    if (n <= 0)
        return 0;
    // The pair may come in either order, so both are tried, for succession and for closing the
    // path. The shared vertex is the start of whichever piece follows the other.
    bool shared = true;
    GeomPoint vertex{};
    if (Nc_GetNextNonTabPoint(a) == b)
        vertex = Nc_GetPointPos(b);
    else if (Nc_GetNextNonTabPoint(b) == a)
        vertex = Nc_GetPointPos(a);
    else if (closesOnto(list, a, b))
        vertex = Nc_GetPointPos(a);
    else if (closesOnto(list, b, a))
        vertex = Nc_GetPointPos(b);
    else
        shared = false;
    if (!shared) {
        for (int i = 0; i < n; ++i)
            out[i] = found[i];
        return n;
    }
    // A single meeting point of neighbours is taken as their shared vertex; otherwise the corners
    // of a path would count as crossings.
    if (n == 1)
        return 0;
    // Of two meeting points the one farther from the shared vertex is the crossing (the other is
    // the vertex itself, perhaps a unit off after the arc's rounding).
    const double d0 = sq(double(found[0].x) - vertex.x) + sq(double(found[0].y) - vertex.y);
    const double d1 = sq(double(found[1].x) - vertex.x) + sq(double(found[1].y) - vertex.y);
    // With the vertex at (0, 0) and points (1, 0) and (50, 20) the squares are 1 and 2900, so (50,
    // 20) is kept. out[1] is not written, so callers must go by the count.
    out[0] = d0 <= d1 ? found[1] : found[0];
    return 1;
}

int Nc_PieceCrossings(const SList* list, const NcPoint* a, const NcPoint* b, SList* vertices)
{
    GeomPoint out[2]{};
    const int n = Nc_PieceCrossingsAt(list, a, b, out);
    if (vertices)
        for (int i = 0; i < n; ++i)
            Vtx_Append(vertices, out[i].x, out[i].y, 0);
    return n;
}

int Nc_CountSelfCrossings(const SList* list)
{
    int count = 0;
    // q always comes after p, so each pair is tested once and the work grows with the square of
    // the point count. A pair that meets twice away from a shared vertex adds two.
    for (const NcPoint* p = firstNonTab(list); p; p = Nc_GetNextNonTabPoint(p))
        for (const NcPoint* q = Nc_GetNextNonTabPoint(p); q; q = Nc_GetNextNonTabPoint(q)) {
            GeomPoint out[2]{};
            count += Nc_PieceCrossingsAt(list, p, q, out);
        }
    return count;
}

// Looks forward only: an earlier piece that crosses the one at p is not reported. Both outputs may
// be null, and they stay untouched when nothing is found.
int Nc_FindCrossing(const SList* list, const NcPoint* p, const NcPoint** q, GeomPoint* at)
{
    if (!p)
        return 0;
    for (const NcPoint* c = Nc_GetNextNonTabPoint(p); c; c = Nc_GetNextNonTabPoint(c)) {
        GeomPoint out[2]{};
        if (Nc_PieceCrossingsAt(list, p, c, out) > 0) {
            if (q)
                *q = c;
            if (at)
                *at = out[0];
            return 1;
        }
    }
    return 0;
}

int Nc_CollectPathCrossings(const SList* list, SList* vertices)
{
    if (!list || list->count < 4)
        return 0;
    const NcPoint* f = firstPoint(list);
    const NcPoint* l = lastPieceStart(list);
    if (!l || l == f)
        return 0;
    int n = 0;
    // With pieces f, A, B, l the pairs run f-A, l-A, f-B, l-B here, then A-B in the loop below.
    // The order of the appended vertices follows from this.
    for (const NcPoint* r = Nc_GetNextNonTabPoint(f); r && r != l; r = Nc_GetNextNonTabPoint(r)) {
        n += Nc_PieceCrossings(list, f, r, vertices);
        n += Nc_PieceCrossings(list, l, r, vertices);
    }
    for (const NcPoint* p = Nc_GetNextNonTabPoint(f); p && p != l; p = Nc_GetNextNonTabPoint(p))
        for (const NcPoint* s = Nc_GetNextNonTabPoint(p); s && s != l; s = Nc_GetNextNonTabPoint(s))
            n += Nc_PieceCrossings(list, p, s, vertices);
    return n;
}

// The place is written on every path, also when the answer is 0, so it must not be null.
int Nc_TabError(const SList* nominal, const NcPoint* tab, const SList* compensated, int32_t tabSize,
                   int32_t diameter, GeomPoint* at)
{
    const GeomPoint p = Nc_GetPointPos(tab);
    const NcPoint* c = nullptr;
    // Takes the first tab in list order that is nearer than the diameter, not the nearest one; tab
    // copies do not qualify.
    for (const NcPoint* k = firstPoint(compensated); k && !c; k = k->next)
        if (k->kind == kNcTab && Geom_Distance(k->x, k->y, p.x, p.y) < diameter)
            c = k;
    if (!c) {
        *at = p;
        return 1;
    }
    const GeomPoint cp = Nc_GetPointPos(c);
    *at = cp;
    const NcPoint* v = Nc_GetPrevNonTabPoint(compensated, c);
    const NcPoint* nominalVertex = Nc_GetPrevNonTabPoint(nominal, tab);
    const bool nominalOnVertex = nominalVertex && samePos(p, Nc_GetPointPos(nominalVertex));
    const bool compOnVertex = v && samePos(cp, Nc_GetPointPos(v));
    const int32_t half = tabSize / 2;
    if (nominalOnVertex && compOnVertex) {
        // A tab on a vertex reaches into the pieces on both sides. At the first point the piece
        // before it is the list's last one, as on a closed path.
        const NcPoint* before = v == firstPoint(compensated) ? lastPieceStart(compensated)
                                                             : Nc_GetPrevNonTabPoint(compensated, v);
        return NcEd_SegmentLength(v) > half && NcEd_SegmentLength(before) > half ? 0 : 1;
    }
    if (nominalOnVertex != compOnVertex)
        return 1;
    const NcPoint* end = startsPiece(v) ? Nc_GetNextNonTabPoint(v) : nullptr;
    if (!end)
        return 1;
    const GeomPoint a = Nc_GetPointPos(v), b = Nc_GetPointPos(end);
    // Inside a piece half the tab must fit on each side, exactly half being enough. With tabSize
    // 100, a tab 40 along a piece of 200 is an error.
    if (lengthAlong(v, a, cp) < half || lengthAlong(v, cp, b) < half)
        return 1;
    // A tab directly before c shares its piece, as no other point stands between them, so both can
    // be measured along v. With tabSize 100, tabs at 50 and 140 are 90 apart and the second is an
    // error.
    const NcPoint* prev = Nc_GetPrevPoint(compensated, c);
    if (prev && prev->kind == kNcTab && lengthAlong(v, Nc_GetPointPos(prev), cp) < tabSize)
        return 1;
    return 0;
}
