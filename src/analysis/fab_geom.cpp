// Counted lists of the analysis and the constructors of temporary database geometry.
#include "analysis/fab_geom.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "analysis/fab_db.h"
#include "core/mem_alloc.h"
#include "geodra/sas/sas_area_lists.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_check.h"
#include "geodra/sgu/sgu_polylist.h"
#include "model/geom_box.h"
#include "model/vertex.h"

namespace {

// Keeps the linked lists of the analysis and builds, outlines, rotates, copies and deletes its
// temporary database geometry. The constructors take design units, convert each point with db()
// into a polygon buffer and let polyOf turn that into a temporary polygon; circles are created
// directly. The stroke functions work on finished geometry, so their coordinates are already
// database units. Lists are handled through this node header, which requires `next` to be the
// first member of every node type. Making geometry needs a default database, and without one the
// constructors return null.
struct Link {
    Link* next;
};

// Result and thermal nodes share one size, so that a list of either is freed alike.
static_assert(sizeof(BoxNode) == sizeof(ThermalHit));
// Fab_SListClear frees every node with this size, so it suits only lists of boxes and thermal
// hits. Geometry nodes also own polygons and go through Fab_GeomListClear.
constexpr int kResultNodeSize = int(sizeof(BoxNode));

template <class T>
T* newNode()
{
    // The node is zeroed as raw memory, so T must be a plain struct. The size must be the same one
    // that is later given to Mem_Free.
    void* p = Mem_TryAlloc(int(sizeof(T)));
    if (p)
        std::memset(p, 0, sizeof(T));
    return static_cast<T*>(p);
}

SYS_Point db(int32_t x, int32_t y) { return SYS_Point(Fab_ToDb(x), Fab_ToDb(y)); }

void linkTail(SList* list, Link* node)
{
    // The node must not be in a list already: its old link is overwritten here, which would cut
    // off whatever followed it.
    node->next = nullptr;
    if (list->tail)
        static_cast<Link*>(list->tail)->next = node;
    else
        list->head = node;
    list->tail = node;
    ++list->count;
}

// A temporary polygon of the buffer with the width and the filled flag; null without a database.
DBD_GeomHdr* polyOf(const DB_PolyBuffer& b, int32_t width, int filled)
{
    if (!SDB::GetDefaultDB() || b.GetPointCount() == 0)
        return nullptr;
    DB_Poly* p = DB_Poly::CreateTemp(b);
    if (!p)
        return nullptr;
    // Width arrives in design units like the points, so callers must not convert it themselves.
    p->SetWidth(Fab_ToDb(width));
    p->SetFilledFlag(filled);
    return p;
}

} // namespace

// Unlinks without freeing, so the node belongs to the caller afterwards. The result is the number
// of nodes left, and -1 when the node is not in the list; removing the only node gives 0 and
// clears both head and tail.
int32_t Fab_SListRemove(SList* list, void* node)
{
    if (!list || !node)
        return -1;
    Link* before = nullptr;
    for (Link* n = static_cast<Link*>(list->head); n; before = n, n = n->next) {
        if (n != node)
            continue;
        if (before)
            before->next = n->next;
        else
            list->head = n->next;
        if (list->tail == n)
            list->tail = before;
        n->next = nullptr;
        return --list->count;
    }
    return -1;
}

void Fab_SListClear(SList* list)
{
    if (!list)
        return;
    for (Link* n = static_cast<Link*>(list->head); n;) {
        // The link is read before the node is freed, since it lies inside the node.
        Link* next = n->next;
        Mem_Free(n, kResultNodeSize);
        n = next;
    }
    list->head = list->tail = nullptr;
    list->count = 0;
}

void Fab_SListDelete(SList** list)
{
    if (!list || !*list)
        return;
    Fab_SListClear(*list);
    Mem_Free(*list, int(sizeof(SList)));
    *list = nullptr;
}

GeomNode* Fab_GeomNodeNew(DBD_GeomHdr* polygons)
{
    auto* node = newNode<GeomNode>();
    // The polygons are gathered into one group, so that the node holds a single geometry. If the
    // node cannot be allocated they are not touched and remain with the caller.
    if (node)
        node->geometry = ListToGroup(polygons);
    return node;
}

GeomNode* Fab_GeomListAppend(SList* list, DBD_GeomHdr* polygons)
{
    if (!list)
        return nullptr;
    // A null result, from a missing list or a failed allocation, means that the polygons were not
    // taken over.
    GeomNode* node = Fab_GeomNodeNew(polygons);
    if (node)
        linkTail(list, reinterpret_cast<Link*>(node));
    return node;
}

void Fab_GeomNodeFree(GeomNode* node)
{
    if (!node)
        return;
    Fab_DeleteGeom(node->geometry);
    Mem_Free(node, int(sizeof(GeomNode)));
}

void Fab_GeomListClear(SList* list)
{
    if (!list)
        return;
    for (auto* n = static_cast<GeomNode*>(list->head); n;) {
        GeomNode* next = n->next;
        Fab_GeomNodeFree(n);
        n = next;
    }
    list->head = list->tail = nullptr;
    list->count = 0;
}

void Fab_DeleteGeomList(SList** list)
{
    if (!list || !*list)
        return;
    Fab_GeomListClear(*list);
    Mem_Free(*list, int(sizeof(SList)));
    *list = nullptr;
}

// The order left, top, right, bottom is that of Box; a SYS_Box lists the bottom before the top.
BoxNode* Fab_BoxNodeNew(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    auto* node = newNode<BoxNode>();
    if (node)
        node->box = Box{xmin, ymax, xmax, ymin};
    return node;
}

BoxNode* Fab_BoxListAppend(SList* list, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    if (!list)
        return nullptr;
    BoxNode* node = Fab_BoxNodeNew(xmin, ymax, xmax, ymin);
    if (node)
        linkTail(list, reinterpret_cast<Link*>(node));
    return node;
}

void Fab_BoxNodeGetBox(Box* out, const BoxNode* node)
{
    if (out)
        *out = node ? node->box : Box{0, 0, 0, 0};
}

ThermalHit* Fab_ThermalHitNew(int32_t x, int32_t y, int32_t templateId)
{
    auto* node = newNode<ThermalHit>();
    if (node) {
        node->x = x;
        node->y = y;
        node->templateId = templateId;
    }
    return node;
}

// A hit matches only when both the position and the template agree, so two templates at one point
// are separate entries.
ThermalHit* Fab_ThermalListFind(const SList* list, int32_t x, int32_t y, int32_t templateId)
{
    for (auto* n = list ? static_cast<ThermalHit*>(list->head) : nullptr; n; n = n->next)
        if (n->templateId == templateId && Geom_PointsEqual(n->x, n->y, x, y))
            return n;
    return nullptr;
}

ThermalHit* Fab_ThermalListAddUnique(SList* list, int32_t x, int32_t y, int32_t templateId)
{
    if (!list)
        return nullptr;
    // The node returned may be one that was already in the list, so the caller must not free it or
    // take it for new. Each call searches the whole list.
    if (ThermalHit* found = Fab_ThermalListFind(list, x, y, templateId))
        return found;
    ThermalHit* node = Fab_ThermalHitNew(x, y, templateId);
    if (node)
        linkTail(list, reinterpret_cast<Link*>(node));
    return node;
}

int32_t Fab_ThermalHitGetTemplateId(const ThermalHit* node) { return node ? node->templateId : -1; }

SYS_Box Fab_BoxToDb(const Box& box)
{
    // The two y values change places besides being scaled: left 0, top 200, right 100, bottom 0
    // becomes (0, 0, 300, 600). Fab_BoxFromDb swaps them back.
    return SYS_Box(Fab_ToDb(box.xmin), Fab_ToDb(box.ymin), Fab_ToDb(box.xmax), Fab_ToDb(box.ymax));
}

Box Fab_BoxFromDb(const SYS_Box& box)
{
    return Box{Fab_FromDb(box.x0), Fab_FromDb(box.y1), Fab_FromDb(box.x1), Fab_FromDb(box.y0)};
}

DBD_GeomHdr* Fab_NewCircle(int32_t x, int32_t y, int32_t radius, int32_t width, int negative)
{
    if (!SDB::GetDefaultDB())
        return nullptr;
    DB_Circle* c = DB_Circle::CreateTemp(db(x, y), Fab_ToDb(radius));
    if (!c)
        return nullptr;
    c->SetWidth(Fab_ToDb(width));
    // Width 0 means a solid disc; any other width leaves the circle unfilled, drawn as a ring.
    c->SetFilledFlag(width == 0);
    c->SetClockwiseFlag(negative && radius > 0);
    return c;
}

DBD_GeomHdr* Fab_NewArc(int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t radius,
                        int direction, int32_t width)
{
    DB_PolyBuffer b;
    b.AddPoint(db(sx, sy));
    // The sign of the radius carries the direction, positive for counter-clockwise. Direction 1
    // therefore negates it: a radius of 100 design units is stored as -300.
    const int32_t r = direction == 1 ? -Fab_ToDb(radius) : Fab_ToDb(radius);
    b.AddArc(db(ex, ey), db(cx, cy), r);
    return polyOf(b, width, 0);
}

DBD_GeomHdr* Fab_NewSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width)
{
    DB_PolyBuffer b;
    b.AddPoint(db(x1, y1));
    b.AddPoint(db(x2, y2));
    return polyOf(b, width, 0);
}

DBD_GeomHdr* Fab_NewPolyFromVertices(const SList* vertices, int32_t width, int filled, int clockwise)
{
    const int n = Vtx_ListCount(vertices);
    if (n <= 0)
        return nullptr;
    DB_PolyBuffer b(n + 1, 1);
    // The vertices are taken as they stand, with no closing corner added; Fab_NewPolyFromPoints is
    // the one that adds it.
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        b.AddPoint(db(v->x, v->y));
    DBD_GeomHdr* g = polyOf(b, width, filled);
    if (g) {
        if (clockwise)
            DB_Poly::Of(g)->InvertCW();
        else
            DB_Poly::Of(g)->InvertCCW();
        // The flag is set last, so that it states the requested direction whatever the reordering
        // above did.
        g->SetClockwiseFlag(clockwise);
    }
    return g;
}

namespace {

// An open polygon of two corners, neither filled nor clockwise, whose half width is at least the
// area engine's thinnest; with or without its arc as asked.
bool twoCornerStroke(DBD_GeomHdr* g, bool arc)
{
    return g && g->node.kind == SGN_POLY && g->data && !g->IsFilled() && !g->IsClockwise() &&
           (g->HasArcs() != 0) == arc && g->GetPointCount() == 2 && g->GetWidth() / 2 >= kSasThinnestStroke;
}

// The buffer as a new temporary filled counter-clockwise polygon without width; null when it fails.
DBD_GeomHdr* filledOutline(const DB_PolyBuffer& buffer)
{
    DB_Poly* outline = DB_Poly::CreateTemp(buffer);
    if (!outline)
        return nullptr;
    // The stroke's width is already part of the outline, so a width here would grow the shape a
    // second time.
    outline->SetWidth(0);
    outline->SetFilledFlag(1);
    outline->SetClockwiseFlag(0);
    return outline;
}

} // namespace

int Fab_IsStraightStroke(DBD_GeomHdr* g)
{
    if (!twoCornerStroke(g, false))
        return 0;
    const DBD_GeomPoint* a = g->GetPoint(0);
    const DBD_GeomPoint* b = g->GetPoint(1);
    // Equal ends are refused because straightOffset divides by the distance between them.
    return a->x != b->x || a->y != b->y ? 1 : 0;
}

DBD_GeomHdr* Fab_StrokeOutline(DBD_GeomHdr* stroke, int capFirst, int capLast)
{
    FabStrokeCap first, last;
    first.round = capFirst;
    last.round = capLast;
    return Fab_StrokeOutlineCaps(stroke, first, last);
}

namespace {

// The offset of a straight stroke's outline corners from its ends: to the left of a -> b, the same
// at both ends.
SYS_Point straightOffset(DBD_GeomHdr* stroke)
{
    // The direction turned a quarter to the left and scaled to the half width: from (0, 0) to
    // (300, 400) with width 100 the length is 500 and the offset (-40, 30). Using one rounded
    // value at both ends keeps the two sides exactly parallel.
    const int32_t r = stroke->GetWidth() / 2;
    const DBD_GeomPoint* a = stroke->GetPoint(0);
    const DBD_GeomPoint* b = stroke->GetPoint(1);
    const double dx = double(b->x) - double(a->x), dy = double(b->y) - double(a->y);
    const double length = std::hypot(dx, dy);
    return SYS_Point(static_cast<int32_t>(std::llround(-dy / length * r)), static_cast<int32_t>(std::llround(dx / length * r)));
}

// The offset of an arc stroke's outline corner from its end p on the right side of travel: along
// the end's own radius, outward on a counter-clockwise arc.
SYS_Point arcOffset(DBD_GeomHdr* stroke, const DBD_GeomPoint* p)
{
    const DBD_GeomArc* arc = stroke->GetArc(0);
    // The vector from the centre is divided by its own length and not by the nominal radius, so
    // the offset has the half width even when the end was rounded off the circle. With the centre
    // at (0, 0), the end at (300, 0) and width 40 it is (20, 0) counter-clockwise and (-20, 0)
    // clockwise.
    const double ux = double(p->x) - arc->x, uy = double(p->y) - arc->y;
    const double s = double((arc->radius > 0 ? 1 : -1) * (stroke->GetWidth() / 2)) / std::hypot(ux, uy);
    return SYS_Point(static_cast<int32_t>(std::llround(ux * s)), static_cast<int32_t>(std::llround(uy * s)));
}

// The end about p of an outline that has come to the corner `from` and goes on from the corner
// `to` (counter-clockwise about p), as the cap says.
void addEnd(DB_PolyBuffer& buffer, const SYS_Point& from, const SYS_Point& p, const SYS_Point& to, int32_t r,
            const FabStrokeCap& cap)
{
    // A wedge takes precedence over a round cap. Its point q must lie on the circle of radius r
    // about p, as it ends an arc with that centre.
    if (cap.wedge) {
        const SYS_Point q(cap.toX, cap.toY);
        auto gap = [&](const SYS_Point& u) { return std::hypot(double(u.x) - q.x, double(u.y) - q.y); };
        // The chord from `to` across (or to `from`) adds the triangle between it and the centre,
        // which lies in the end's disc, covered anyway; it keeps the outline convex.
        if (gap(from) <= gap(to)) {
            // The arc covers the shorter gap and a straight line the longer one. With p at (0, 0),
            // r 50, `from` (0, -50), `to` (0, 50) and q (30, -40) the gaps are about 32 and 95, so
            // the arc runs to q and a line goes on to `to`.
            buffer.AddArc(q, p, r);
            buffer.AddPoint(to);
        } else {
            buffer.AddPoint(q);
            buffer.AddArc(to, p, r);
        }
    } else if (cap.round) {
        buffer.AddArc(to, p, r);
    } else {
        // A flat end goes straight across through p, so nothing of the outline lies beyond the
        // stroke's end.
        buffer.AddPoint(to);
    }
}

} // namespace

DBD_GeomHdr* Fab_StrokeOutlineCaps(DBD_GeomHdr* stroke, const FabStrokeCap& capFirst, const FabStrokeCap& capLast)
{
    if (!Fab_IsStraightStroke(stroke) || !SDB::GetDefaultDB())
        return nullptr;
    const int32_t r = stroke->GetWidth() / 2;
    const DBD_GeomPoint* a = stroke->GetPoint(0);
    const DBD_GeomPoint* b = stroke->GetPoint(1);
    // The outline, and the unit it is grown by, must stay inside the engine's coordinate range.
    const int64_t limit = int64_t{kSysNoCoord} - r - 1;
    // The comparison is done in 64 bits, so the lowest 32-bit coordinate can be negated without
    // overflow.
    for (const DBD_GeomPoint* p : {a, b})
        if (std::llabs(int64_t{p->x}) > limit || std::llabs(int64_t{p->y}) > limit)
            return nullptr;
    const SYS_Point o = straightOffset(stroke);
    auto at = [](const DBD_GeomPoint* p, int64_t sx, int64_t sy) {
        return SYS_Point(static_cast<int32_t>(p->x + sx), static_cast<int32_t>(p->y + sy));
    };
    // Counter-clockwise: the right side a -> b, the end at b, the left side back, the end at a.
    DB_PolyBuffer buffer(7, 2);
    // From (0, 0) to (300, 0) with width 100 the offset is (0, 50), and the corners run (0, -50),
    // (300, -50), (300, 50), (0, 50) and back to (0, -50). The end at a always finishes on the
    // first corner, which closes the outline. Wedges at both ends bring it to the seven points and
    // two arcs reserved.
    buffer.AddPoint(at(a, -o.x, -o.y));
    buffer.AddPoint(at(b, -o.x, -o.y));
    addEnd(buffer, at(b, -o.x, -o.y), at(b, 0, 0), at(b, o.x, o.y), r, capLast);
    buffer.AddPoint(at(a, o.x, o.y));
    addEnd(buffer, at(a, o.x, o.y), at(a, 0, 0), at(a, -o.x, -o.y), r, capFirst);
    return filledOutline(buffer);
}

bool Fab_IsPolylineStroke(DBD_GeomHdr* g)
{
    return g && g->node.kind == SGN_POLY && g->data && !g->IsFilled() && !g->IsClockwise() && !g->HasArcs() &&
           g->GetPointCount() >= 3 && g->GetWidth() / 2 >= kSasThinnestStroke;
}

std::vector<DBD_GeomHdr*> Fab_PolylinePieces(DBD_GeomHdr* g)
{
    // Each piece has two different corners and the stroke's own width, so it passes
    // Fab_IsStraightStroke and can be outlined by itself. Corners A, B, B, C give the two pieces
    // AB and BC. The caller owns the pieces; an empty result also stands for a stroke that does
    // not qualify.
    std::vector<DBD_GeomHdr*> pieces;
    if (!Fab_IsPolylineStroke(g) || !SDB::GetDefaultDB())
        return pieces;
    const int32_t n = g->GetPointCount();
    for (int32_t i = 0; i + 1 < n; ++i) {
        // A repeated corner draws only the disc the pieces on either side end in.
        if (g->GetPoint(i)->x == g->GetPoint(i + 1)->x && g->GetPoint(i)->y == g->GetPoint(i + 1)->y)
            continue;
        DB_PolyBuffer buffer(2, 0);
        buffer.AddPoint(SYS_Point(g->GetPoint(i)->x, g->GetPoint(i)->y));
        buffer.AddPoint(SYS_Point(g->GetPoint(i + 1)->x, g->GetPoint(i + 1)->y));
        DB_Poly* piece = DB_Poly::CreateTemp(buffer);
        if (!piece) {
            // The pieces made so far are deleted, so the caller gets the full set or nothing and
            // never a stroke with a gap.
            for (DBD_GeomHdr* made : pieces)
                Fab_DeleteGeom(made);
            return {};
        }
        piece->SetWidth(g->GetWidth());
        piece->SetFilledFlag(0);
        piece->SetClockwiseFlag(0);
        pieces.push_back(piece);
    }
    return pieces;
}

bool Fab_StrokeEndOffset(DBD_GeomHdr* stroke, int end, int32_t* ox, int32_t* oy)
{
    // The side depends on the kind of stroke: left of travel for a straight one, right of travel
    // for an arc. Only the arc needs `end`, since its offset turns with the radius. On false the
    // outputs are not written.
    SYS_Point o;
    if (Fab_IsStraightStroke(stroke))
        o = straightOffset(stroke);
    else if (Fab_IsOutlinedArcStroke(stroke))
        o = arcOffset(stroke, stroke->GetPoint(end ? 1 : 0));
    else
        return false;
    *ox = o.x;
    *oy = o.y;
    return true;
}

int Fab_IsOutlinedArcStroke(DBD_GeomHdr* g)
{
    if (!twoCornerStroke(g, true))
        return 0;
    const DBD_GeomArc* arc = g->GetArc(0);
    if (!arc || arc->radius == 0)
        return 0;
    const int64_t r = g->GetWidth() / 2;
    const DBD_GeomPoint* a = g->GetPoint(0);
    const DBD_GeomPoint* b = g->GetPoint(1);
    const int64_t radius = std::llabs(int64_t{arc->radius});
    // The inner side of the outline has the radius less the half width, and this too must not fall
    // below what the area engine can handle.
    if (radius - r < kSasThinnestStroke)
        return 0;
    // The ends' own distances from the centre may differ from the radius by the rounding, not more.
    for (const DBD_GeomPoint* p : {a, b}) {
        const double d = std::hypot(double(p->x) - arc->x, double(p->y) - arc->y);
        if (std::abs(d - double(radius)) > 2.0)
            return 0;
    }
    const double chordX = double(b->x) - a->x, chordY = double(b->y) - a->y;
    // The ends must be farther apart than the stroke is wide, plus 2 for rounding, so that the two
    // end discs do not overlap. A width of 100 needs a chord longer than 102.
    if (std::hypot(chordX, chordY) <= 2.0 * double(r) + 2.0)
        return 0;
    // At most half a circle: b lies on the arc's turning side of the chord from a, or on it.
    const double cross = chordX * (double(arc->y) - a->y) - chordY * (double(arc->x) - a->x);
    // With the centre at (0, 0), a counter-clockwise quarter from (300, 0) to (0, 300) gives a
    // cross product of 90000 and passes. The three-quarter arc from (300, 0) to (0, -300) gives
    // -90000 and is refused.
    return (arc->radius > 0 ? cross : -cross) >= 0 ? 1 : 0;
}

DBD_GeomHdr* Fab_ArcStrokeOutline(DBD_GeomHdr* stroke, int capFirst, int capLast)
{
    FabStrokeCap first, last;
    first.round = capFirst;
    last.round = capLast;
    return Fab_ArcStrokeOutlineCaps(stroke, first, last);
}

DBD_GeomHdr* Fab_ArcStrokeOutlineCaps(DBD_GeomHdr* stroke, const FabStrokeCap& capFirst, const FabStrokeCap& capLast)
{
    if (!Fab_IsOutlinedArcStroke(stroke) || !SDB::GetDefaultDB())
        return nullptr;
    const int32_t r = stroke->GetWidth() / 2;
    const DBD_GeomArc* arc = stroke->GetArc(0);
    const DBD_GeomPoint* a = stroke->GetPoint(0);
    const DBD_GeomPoint* b = stroke->GetPoint(1);
    const int64_t radius = std::llabs(int64_t{arc->radius});
    // The outline, and the unit it is grown by, must stay inside the engine's coordinate range.
    const int64_t limit = int64_t{kSysNoCoord} - 1;
    // The limit is tested against the whole circle, so an arc may be refused although its own part
    // would have fitted.
    if (std::llabs(int64_t{arc->x}) + radius + r > limit || std::llabs(int64_t{arc->y}) + radius + r > limit)
        return nullptr;
    const int sense = arc->radius > 0 ? 1 : -1;
    // The right side of travel lies outside the circle on a counter-clockwise arc, inside on a
    // clockwise one; each end's offset runs along its own radius.
    auto side = [&](const DBD_GeomPoint* p, int toRight) {
        const SYS_Point o = arcOffset(stroke, p);
        return SYS_Point(p->x + toRight * o.x, p->y + toRight * o.y);
    };
    const SYS_Point centre(arc->x, arc->y);
    // A radius of 300 with half width 20 gives 320 on the right and 280 on the left when
    // counter-clockwise, and the reverse when clockwise.
    const int32_t rightRadius = static_cast<int32_t>(radius + sense * r);
    const int32_t leftRadius = static_cast<int32_t>(radius - sense * r);
    auto at = [](const DBD_GeomPoint* p) { return SYS_Point(p->x, p->y); };
    // Counter-clockwise: the right side a -> b, the end at b, the left side back, the end at a.
    DB_PolyBuffer buffer(7, 4);
    buffer.AddPoint(side(a, 1));
    buffer.AddArc(side(b, 1), centre, sense * rightRadius);
    addEnd(buffer, side(b, 1), at(b), side(b, -1), r, capLast);
    // The left side is travelled backwards, from b to a, so its radius has the opposite sign. It
    // needs no starting point of its own, because the end at b has just finished there.
    buffer.AddArc(side(a, -1), centre, -sense * leftRadius);
    addEnd(buffer, side(a, -1), at(a), side(a, 1), r, capFirst);
    return filledOutline(buffer);
}

DBD_GeomHdr* Fab_NewRect(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, int32_t width, int filled,
                         int clockwise)
{
    DB_PolyBuffer b(5, 1);
    b.AddPoint(db(xmin, ymin));
    // The corner order must agree with the flag set below: up the left side first is clockwise,
    // along the bottom first is counter-clockwise. The first corner is repeated to close the
    // outline.
    if (clockwise) {
        b.AddPoint(db(xmin, ymax));
        b.AddPoint(db(xmax, ymax));
        b.AddPoint(db(xmax, ymin));
    } else {
        b.AddPoint(db(xmax, ymin));
        b.AddPoint(db(xmax, ymax));
        b.AddPoint(db(xmin, ymax));
    }
    b.AddPoint(db(xmin, ymin));
    DBD_GeomHdr* g = polyOf(b, width, filled);
    if (g)
        g->SetClockwiseFlag(clockwise);
    return g;
}

DBD_GeomHdr* Fab_NewArcCornerRect(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, int32_t r, int filled,
                                  int topLeft, int bottomLeft, int bottomRight, int topRight)
{
    struct Corner {
        int on;
        GeomPoint at, first, second, centre;
    };
    // The corners run top left, bottom left, bottom right, top right, which is counter-clockwise,
    // and each arc goes from `first` to `second` the same way. With xmin 0, ymax 100 and r 10 the
    // top left arc runs from (10, 100) to (0, 90) about (10, 90). A radius above half the shorter
    // side would make neighbouring arcs cross.
    const Corner corners[4] = {
        {topLeft, {xmin, ymax}, {xmin + r, ymax}, {xmin, ymax - r}, {xmin + r, ymax - r}},
        {bottomLeft, {xmin, ymin}, {xmin, ymin + r}, {xmin + r, ymin}, {xmin + r, ymin + r}},
        {bottomRight, {xmax, ymin}, {xmax - r, ymin}, {xmax, ymin + r}, {xmax - r, ymin + r}},
        {topRight, {xmax, ymax}, {xmax, ymax - r}, {xmax - r, ymax}, {xmax - r, ymax - r}},
    };
    DB_PolyBuffer b(9, 4);
    for (const Corner& c : corners) {
        if (!c.on) {
            b.AddPoint(db(c.at.x, c.at.y));
            continue;
        }
        b.AddPoint(db(c.first.x, c.first.y));
        b.AddArc(db(c.second.x, c.second.y), db(c.centre.x, c.centre.y), Fab_ToDb(r));
    }
    // The outline closes on its own first point, which is the start of the arc when the top left
    // corner is rounded.
    const GeomPoint start = corners[0].on ? corners[0].first : corners[0].at;
    b.AddPoint(db(start.x, start.y));
    return polyOf(b, 0, filled);
}

DBD_GeomHdr* Fab_NewBullet(int32_t w, int32_t h, int filled)
{
    // The shape is centred on the origin, flat on the left and a half circle on the right. A width
    // of 100 and a height of 40 give k 20, with the arc from (30, -20) to (30, 20) about (30, 0).
    // The width must be at least half the height, or the arc would begin left of the flat side.
    const int32_t k = h / 2, half = w / 2;
    DB_PolyBuffer b(5, 1);
    b.AddPoint(db(-half, -k));
    b.AddPoint(db(half - k, -k));
    b.AddArc(db(half - k, k), db(half - k, 0), Fab_ToDb(k));
    b.AddPoint(db(-half, k));
    b.AddPoint(db(-half, -k));
    return polyOf(b, 0, filled);
}

DBD_GeomHdr* Fab_NewQuarterDisc(int32_t r, int filled, int sign)
{
    DB_PolyBuffer b(4, 1);
    b.AddPoint(db(0, 0));
    // Sign 1 gives the quarter below and to the right of the origin, -1 the one above and to the
    // left. Both arcs run counter-clockwise, so the radius stays positive.
    b.AddPoint(db(0, -sign * r));
    b.AddArc(db(sign * r, 0), db(0, 0), Fab_ToDb(r));
    b.AddPoint(db(0, 0));
    return polyOf(b, 0, filled);
}

DBD_GeomHdr* Fab_NewPolyFromPoints(const GeomPoint* points, int32_t n, int filled)
{
    if (!points || n <= 0)
        return nullptr;
    DB_PolyBuffer b(n + 1, 1);
    for (int32_t i = 0; i < n; ++i)
        b.AddPoint(db(points[i].x, points[i].y));
    // The closing point is added only when the input is not closed already; the buffer reserves
    // one extra point for it.
    if (points[0].x != points[n - 1].x || points[0].y != points[n - 1].y)
        b.AddPoint(db(points[0].x, points[0].y));
    return polyOf(b, 0, filled);
}

void Fab_RotateGeomList(DBD_GeomHdr* list, int32_t x, int32_t y, double degrees)
{
    if (std::fabs(degrees) <= 0.001)
        return;
    // The angle passes through the database's whole-number unit and back, so the rotation has the
    // same rounding and limits as a stored angle.
    const double radians = double(Fab_AngleToDb(degrees)) / 1'800'000.0 * 3.14159265358979323846 / 180.0;
    SYS_Transform t;
    t.SetRotate(db(x, y), std::cos(radians), std::sin(radians));
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) {
        if (g->node.kind == SGN_CIRCLE) {
            DB_Circle* c = DB_Circle::Of(g);
            // Turning a circle leaves its radius as it is, so only the centre moves. The geometry
            // is changed in place.
            c->SetCenter(t.Transform(c->GetCenter()));
        } else if (g->node.kind == SGN_GROUP) {
            ODB_GeomGroupIter it(g->node);
            it.LinConvGeom(t);
        } else {
            ODB_PolyGeomIter it;
            it.SetParent(g);
            it.LinConvGeom(t);
        }
    }
}

void Fab_SubtractGeom(DBD_GeomHdr** a, DBD_GeomHdr** b)
{
    if (!a || !b)
        return;
    QUARN_Check check;
    // Both operands are handed over by address. Afterwards *b is null and *a holds the difference,
    // so the caller has one list left to delete.
    DBD_GeomHdr* result = check.Subtract(a, b);
    *a = result;
    *b = nullptr;
}

DBD_GeomHdr* Fab_CopyGeom(DBD_GeomHdr* g)
{
    if (!g)
        return nullptr;
    if (g->node.kind != SGN_CIRCLE)
        return g->Copy(nullptr);
    DB_Circle* c = DB_Circle::CreateTemp(*DB_Circle::Of(g));
    if (!c)
        return nullptr;
    c->SetWidth(g->GetWidth());
    // Of the three bits cleared, only 0x80 and 0x20 are taken from the source and 0x40 stays off:
    // source bits 0xE0 arrive as 0xA0. The copy keeps its other flags.
    c->flags = (c->flags & ~uint32_t(0xE0)) | (g->flags & 0xA0); // circles carry no arcs
    return c;
}

DBD_GeomHdr* Fab_CopyGeomList(DBD_GeomHdr* list)
{
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) {
        DBD_GeomHdr* copy = Fab_CopyGeom(g);
        // An element that cannot be copied is left out, so the new list can be shorter than the
        // source.
        if (!copy)
            continue;
        // The link is cleared before chaining, so the last copy ends the list. Links hold database
        // addresses, which is why the next copy is converted before it is stored.
        copy->next = 0;
        if (tail)
            tail->next = Db_ToAddr(copy);
        else
            head = copy;
        tail = copy;
    }
    return head;
}

void Fab_DeleteGeom(DBD_GeomHdr* g)
{
    if (g)
        SGU_ListDelete(g);
}

int32_t Fab_AngleToDb(double degrees)
{
    // One degree is 1,800,000 units and fractions are cut toward zero, so 45.5 degrees gives
    // 81,900,000. The 32-bit range ends near 1193 degrees either way; larger angles are clamped,
    // not wrapped.
    const double v = std::trunc(degrees * 1'800'000.0);
    if (!(v > -2147483648.0)) // NaN too
        return INT32_MIN;
    return v >= 2147483647.0 ? INT32_MAX : int32_t(v);
}
