// Database geometry back to design items, and items as database geometry.
#include "analysis/fab_items.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/fab_convert.h"
#include "analysis/fab_db.h"
#include "analysis/fab_geom.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_check.h"
#include "geodra/sgu/sgu_polylist.h"
#include "model/comp.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"

namespace {

// Turns database polygons into design items, with each hole placed among the voids of an outline,
// and turns items into temporary database geometry that can be sized, subtracted or chained. On
// the way in, Fab_PolyListToItems walks the polygon list and Fab_GeomToItem converts one polygon
// at a time, flattening its arcs through appendArc. On the way out, Fab_ItemGeomOf chooses a
// constructor by item kind and gatherItems chains the results. The expanding functions do both in
// one call and finish in toItems, which also deletes the geometry.
constexpr double kPi = 3.14159265358979323846;
// One inch is 25.4 mm, so a design unit is 2 nm.
constexpr double kUnitsPerInch = 12'700'000.0;
constexpr double kDefaultDeviation = 6350.0;

GeomPoint fromDb(const SYS_Point& p) { return GeomPoint{Fab_FromDb(p.x), Fab_FromDb(p.y)}; }

// The subtraction is done in double because the difference of two int32 coordinates can overflow.
double angleOf(GeomPoint p, GeomPoint c) { return std::atan2(double(p.y) - c.y, double(p.x) - c.x); }

// The counter-clockwise sweep from s to e about c in degrees; a closed arc sweeps 360.
double sweepDeg(GeomPoint s, GeomPoint e, GeomPoint c)
{
    // The raw difference lies between -360 and 360 degrees. From 350 to 10 degrees it is -340, and
    // one added turn gives the true sweep of 20; equal ends give 0 and become 360.
    double a = (angleOf(e, c) - angleOf(s, c)) * 180.0 / kPi;
    while (a <= 0)
        a += 360.0;
    return a;
}

void appendAll(SList* to, SList* from)
{
    for (const Vertex* v = Vtx_First(from); v; v = Vtx_Next(v))
        Vtx_Append(to, v->x, v->y, 0);
}

// The tangent polyline of the counter-clockwise arc s -> e about c: start, the crossings of the
// tangents of each part's ends, end.
void tangentPolyline(GeomPoint s, GeomPoint e, GeomPoint c, SList* out)
{
    const double sweep = sweepDeg(s, e, c);
    // Parts are kept to about 90 degrees because the tangents at the ends of a part run towards
    // parallel as it nears 180, and their crossing moves off to infinity. The limits sit one
    // degree above the quarter turns so that a rounded 90 degree arc still counts as one part.
    const int k = sweep < 91 ? 1 : sweep < 181 ? 2 : sweep < 271 ? 3 : 4;
    const double r = std::hypot(double(s.x) - c.x, double(s.y) - c.y);
    const double a0 = angleOf(s, c), step = sweep * kPi / 180.0 / k;
    Vtx_Append(out, s.x, s.y, 0);
    for (int i = 0; i < k; ++i) {
        // Tangent at angle t: cos t (x - cx) + sin t (y - cy) = r.
        const double t1 = a0 + i * step, t2 = a0 + (i + 1) * step;
        // The determinant is the sine of the part's angle. For radius 100 about the origin from 0
        // to 90 degrees it is 1, and the crossing comes out at (100, 100), the corner outside the
        // arc.
        const double det = std::cos(t1) * std::sin(t2) - std::sin(t1) * std::cos(t2);
        if (std::fabs(det) < 1e-12)
            continue; // parallel tangents
        const double x = (r * std::sin(t2) - r * std::sin(t1)) / det;
        const double y = (std::cos(t1) * r - std::cos(t2) * r) / det;
        Vtx_Append(out, int32_t(std::lround(c.x + x)), int32_t(std::lround(c.y + y)), 0);
    }
    Vtx_Append(out, e.x, e.y, 0);
}

// Appends the vertices of the arc from s to e (radius signed: negative clockwise), up to but not
// including e, by the arc mode.
void appendArc(SList* out, GeomPoint s, GeomPoint e, GeomPoint c, int32_t radius, int arcMode, double deviation)
{
    if (arcMode != 0 && arcMode != 1)
        return;
    SList* part = Node_NewList();
    if (!part)
        return;
    // Both flattening routines work counter-clockwise, so a clockwise arc is built from its end to
    // its start and then reversed to run in the outline's direction.
    const GeomPoint from = radius < 0 ? e : s, to = radius < 0 ? s : e;
    if (arcMode == 0)
        PolyEng_ArcToChords(from, to, c, Fab_SectorAngle(std::abs(radius), deviation), 0, part);
    else
        tangentPolyline(from, to, c, part);
    if (radius < 0)
        Vtx_Reverse(part);
    appendAll(out, part);
    Vtx_FreeList(part, 1);
}

// Removes every vertex within 1 unit of the segment between its neighbours (the closing vertex
// stays equal to the first).
void removeCollinear(SList* list)
{
    bool removed = true;
    // A closed triangle has four vertices, the last repeating the first, so the loop stops before
    // the outline can lose its area. The scan starts again after each removal, since v is gone and
    // its neighbours now form a new segment.
    while (removed && Vtx_ListCount(list) > 4) {
        removed = false;
        Vertex* first = Vtx_First(list);
        for (Vertex* v = Vtx_Next(first); v && Vtx_Next(v); v = Vtx_Next(v)) {
            Vertex* p = Vtx_Prev(v);
            Vertex* n = Vtx_Next(v);
            if (Geom_PointOnSegment(v->x, v->y, p->x, p->y, n->x, n->y)) {
                Vtx_Remove(list, v, 0);
                removed = true;
                break;
            }
        }
    }
}

// Lifts a small sizing distance to the least magnitude of kFabMinSizing and keeps its sign; zero
// stays zero.
int32_t raised(int32_t d)
{
    if (d > 0 && d < kFabMinSizing)
        return kFabMinSizing;
    if (d < 0 && d > -kFabMinSizing)
        return -kFabMinSizing;
    return d;
}

// Links the polygons of g (a group flattened) in front of the chain.
DBD_GeomHdr* joinFront(DBD_GeomHdr* g, DBD_GeomHdr* chain)
{
    if (!g)
        return chain;
    // A group has to be flattened before linking, because the chain is a plain list of polygons.
    // The flat list is taken before the group is deleted.
    if (g->node.kind == SGN_GROUP) {
        DBD_GeomHdr* flat = CreateGeomList(DB_GeomGroup::Of(g));
        DB_GeomGroup::Of(g)->Delete();
        g = flat;
    }
    return SGU_ListAppend(g, chain);
}

DBD_GeomHdr* gatherItems(const SList* items)
{
    DBD_GeomHdr* chain = nullptr;
    for (const Item* it = Item_First(items); it; it = it->next) {
        DBD_GeomHdr* g = Fab_ItemGeom(it);
        if (!g)
            continue;
        // An item with this bit cuts only what was gathered before it, so list order matters:
        // copper that follows it is left whole. The subtraction consumes g, so nothing is freed
        // here.
        if (it->fill & 0x02) {
            Fab_SubtractGeom(&chain, &g);
            continue;
        }
        chain = joinFront(g, chain);
    }
    return chain;
}

// Takes ownership of g and deletes it after the conversion, so a caller must not use it again.
SList* toItems(DBD_GeomHdr* g, Layer* layer, int arcMode)
{
    SList* items = Fab_GeomToItems(g, layer, arcMode, Fab_PrefArcDeviation());
    Fab_DeleteGeom(g);
    return items;
}

DBD_GeomHdr* filledPolygon(const SList* vertices)
{
    return Fab_NewPolyFromVertices(vertices, 0, 1, 0);
}

} // namespace

double Fab_PrefArcDeviation()
{
    char buffer[80] = "0.0005"; // kept when there is no settings file to read
    Pref_ReadString("Preferences", "Arc_Deviation", "0.0005", buffer, sizeof buffer);
    char* end = nullptr;
    const double inches = std::strtod(buffer, &end);
    // Text that is not a number, zero, negative values and NaN all fall back to the default. That
    // equals the default text: 0.0005 inch times 12,700,000 is 6350 units.
    if (end == buffer || !(inches > 0))
        return kDefaultDeviation;
    return inches * kUnitsPerInch;
}

DrawAttr Fab_DefaultItemAttr(Layer* layer) { return DrawAttr{layer, -1, 129, 0}; }

double Fab_SectorAngle(double radius, double deviation)
{
    const double r = std::fabs(radius);
    if (r <= deviation || r <= 0)
        return 90.0;
    return 2.0 * std::acos((r - deviation) / r) * 180.0 / kPi;
}

// The orientation is 1 for an outline and -1 for a hole. A circle becomes a circle item whatever
// the orientation, and a polygon that shrinks to nothing gives null, which callers must expect.
Item* Fab_GeomToItem(DBD_GeomHdr* g, const DrawAttr* attr, int orientation, int32_t polyType, int arcMode,
                     double deviation)
{
    if (!g)
        return nullptr;
    if (g->node.kind == SGN_CIRCLE) {
        DB_Circle* c = DB_Circle::Of(g);
        const int32_t r = std::abs(Fab_FromDb(c->GetRadius()));
        if (r == 0)
            return nullptr;
        const GeomPoint centre = fromDb(c->GetCenter());
        return Item_NewCircle(centre.x, centre.y, r, attr);
    }
    DB_Poly* poly = DB_Poly::Of(g);
    SList* list = Node_NewList();
    if (!list)
        return nullptr;
    const int32_t n = poly->GetPointCount();
    for (int32_t i = 0; i < n; ++i) {
        const GeomPoint p = fromDb(poly->GetCorner(i));
        Vtx_Append(list, p.x, p.y, 0);
        const DBD_GeomArc* arc = poly->GetArc(i);
        if (arc && i + 1 < n) {
            const GeomPoint e = fromDb(poly->GetCorner(i + 1));
            const GeomPoint c = fromDb(SYS_Point(arc->x, arc->y));
            // The sign of the radius carries the arc's direction, so it is put back explicitly
            // after the unit conversion.
            appendArc(list, p, e, c, arc->radius < 0 ? -std::abs(Fab_FromDb(arc->radius)) : Fab_FromDb(arc->radius),
                      arcMode, deviation);
        }
    }
    if (!PolyEng_CloseVertexList(list)) {
        Vtx_FreeList(list, 1);
        return nullptr;
    }
    for (Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        v->flag = 0;
    removeCollinear(list);
    // Three vertices with the closing one included are only a line there and back, which encloses
    // nothing.
    if (Vtx_ListCount(list) <= 3) {
        Vtx_FreeList(list, 1);
        return nullptr;
    }
    if (PolyEng_GetOrientation(list) != orientation)
        PolyEng_ReverseVertices(list);
    return Item_NewPolygon(list, attr, orientation, polyType);
}

// Returns 0 only when the progress meter reports a cancel; the items converted so far then stay in
// the list for the caller to free. Outlines go first, because a hole can only be given to an
// outline that is already an item.
int Fab_PolyListToItems(DBD_GeomHdr* list, Layer* layer, SList* items, int32_t polyType, const char* title,
                        int arcMode, double deviation)
{
    const DrawAttr attr = Fab_DefaultItemAttr(layer);
    const bool meter = title && !Str_IsBlank(title);
    PolyListIter it(list);
    int32_t count = 0;
    if (meter)
        for (DBD_GeomHdr* p = it.GetFirstPoly(); p; p = it.GetNextPoly())
            ++count;
    int32_t done = 0;
    auto step = [&]() {
        ++done;
        // Each polygon is stepped once over the two passes, so with four outlines and one hole the
        // meter goes 20, 40, 60, 80, 100. The product is 64-bit so that a long list cannot
        // overflow it.
        return !meter || Meter_Update(nullptr, int(int64_t(done) * 100 / (count ? count : 1))) != 0;
    };
    for (DBD_GeomHdr* p = it.GetFirstPoly(); p; p = it.GetNextPoly()) {
        if (p->IsClockwise())
            continue;
        if (Item* item = Fab_GeomToItem(p, &attr, 1, polyType, arcMode, deviation))
            Item_Append(items, item);
        if (!step())
            return 0;
    }
    for (DBD_GeomHdr* p = it.GetFirstPoly(); p; p = it.GetNextPoly()) {
        if (!p->IsClockwise())
            continue;
        Item* hole = Fab_GeomToItem(p, &attr, -1, 0, arcMode, deviation);
        GeomPoint snap{};
        Item* owner = nullptr;
        if (hole && Item_SnapPoint(hole, &snap))
            for (Item* o = Item_First(items); o && !owner; o = o->next)
                if (Item_GetKind(o) == kItemPolygon && PolyEng_IsPointInPolygonItem(snap.x, snap.y, o))
                    owner = o;
        if (owner)
            Item_Append(Item_GetPolyVoids(owner, 0), hole);
        else if (hole)
            Item_Free(hole);
        if (!step())
            return 0;
    }
    return 1;
}

SList* Fab_GeomToItems(DBD_GeomHdr* g, Layer* layer, int arcMode, double deviation)
{
    SList* items = Node_NewList();
    if (!items)
        return nullptr;
    // Without a title there is no meter and so no cancel, which is why the result is not checked.
    Fab_PolyListToItems(g, layer, items, 0, nullptr, arcMode, deviation);
    if (items->count == 0) {
        Item_FreeList(items);
        return nullptr;
    }
    return items;
}

int Fab_DbLayerToItems(Layer* layer, int32_t dbLayer, SList* items, int32_t polyType, const char* title,
                       double deviation)
{
    FabSection* section = Fab_DefaultSection();
    // A missing section counts as an empty layer and not as a cancel, so it answers 1.
    if (!section)
        return 1;
    return Fab_PolyListToItems(section->GetFirstGeom(dbLayer, 1), layer, items, polyType, title, 0, deviation);
}

// An empty layer gives an empty list here, while null means out of memory or cancelled;
// Fab_GeomToItems answers null for both empty and failed.
SList* Fab_LayerToItems(Workspace*, Layer* layer, const char* title)
{
    SList* items = Node_NewList();
    if (!items)
        return nullptr;
    if (!Fab_DbLayerToItems(layer, Fab_LayerNumber(layer), items, 0, title, Fab_PrefArcDeviation())) {
        Item_FreeList(items);
        return nullptr;
    }
    return items;
}

// Builds the rectangle about the origin along the x axis, turns it to the segment's direction and
// moves it to the midpoint. From (0, 0) to (100, 0) with width 20 the corners are (0, 10), (0,
// -10), (100, -10) and (100, 10), so the ends are square and flush with the end points.
DBD_GeomHdr* Fab_SegmentRectGeom(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w)
{
    const int32_t length = Geom_Distance(x1, y1, x2, y2);
    const int32_t h = w / 2, l = -length / 2, l2 = length / 2;
    const GeomPoint a{x1, y1}, b{x2, y2};
    const double dir = Geom_DirectionDeg(&a, &b);
    const int32_t mx = int32_t((int64_t(x1) + x2) / 2), my = int32_t((int64_t(y1) + y2) / 2);
    const GeomPoint local[4] = {{l, h}, {l, -h}, {l2, -h}, {l2, h}};
    GeomPoint pts[5];
    for (int i = 0; i < 4; ++i) {
        GeomPoint p = Geom_RotatePointAbout(0, 0, local[i].x, local[i].y, dir);
        pts[i] = GeomPoint{p.x + mx, p.y + my};
    }
    pts[4] = pts[0];
    return Fab_NewPolyFromPoints(pts, 5, 1);
}

// The vertices are placed first and the winding is set afterwards, so a placement that mirrors the
// polygon cannot leave it running the wrong way. Voids get the opposite winding to the outline,
// and the chain starts with the outline before it is made a group.
DBD_GeomHdr* Fab_PolygonGroup(const Item* item, const PlacedComp* placement, int orientation)
{
    if (Item_GetKind(item) != kItemPolygon)
        return nullptr;
    auto placed = [&](const SList* vertices) {
        SList* copy = Node_NewList();
        for (const Vertex* v = Vtx_First(vertices); copy && v; v = Vtx_Next(v)) {
            GeomPoint p{v->x, v->y};
            if (placement)
                XfPoint_ComponentPointToWorld(placement, &p);
            Vtx_Append(copy, p.x, p.y, 0);
        }
        return copy;
    };
    SList* outline = placed(item->poly.outline);
    DBD_GeomHdr* head = Fab_NewPolyFromVertices(outline, 0, 1, orientation);
    Vtx_FreeList(outline, 1);
    if (!head)
        return nullptr;
    DBD_GeomHdr* tail = head;
    for (const Item* v = Item_First(item->poly.voids); v; v = v->next) {
        SList* hole = placed(v->poly.outline);
        DBD_GeomHdr* g = Fab_NewPolyFromVertices(hole, 0, 1, !orientation);
        Vtx_FreeList(hole, 1);
        if (!g)
            continue;
        tail->next = Db_ToAddr(g);
        tail = g;
    }
    return ListToGroup(head);
}

// The width is passed in because the item's own may be negative, which Fab_ItemGeomSized replaces
// by the aperture's size. The result may be a single geometry, a chain or a group.
DBD_GeomHdr* Fab_ItemGeomOf(const Item* item, int32_t w, int roundEnds, int fill)
{
    switch (Item_GetKind(item)) {
    case kItemLine: {
        const SList* v = item->line.vertices;
        if (roundEnds)
            return Fab_NewPolyFromVertices(v, w, 0, 0);
        const int n = Vtx_ListCount(v);
        if (n < 2)
            return nullptr;
        DBD_GeomHdr* chain = nullptr;
        DBD_GeomHdr* last = nullptr;
        // Without round ends each segment becomes its own rectangle, so the result is a chain
        // whose members may overlap at the bends.
        for (const Vertex* p = Vtx_First(v); p && Vtx_Next(p); p = Vtx_Next(p)) {
            const Vertex* q = Vtx_Next(p);
            DBD_GeomHdr* r = Fab_SegmentRectGeom(p->x, p->y, q->x, q->y, w);
            if (!r)
                continue;
            if (last)
                last->next = Db_ToAddr(r);
            else
                chain = r;
            last = r;
        }
        return chain;
    }
    case kItemRect: {
        const Box& b = item->rect.rect;
        return Fab_NewRect(b.xmin, b.ymax, b.xmax, b.ymin, w, fill, 0);
    }
    case kItemCircle: {
        const int32_t r = item->circle.radius;
        // A stroke as wide as the diameter leaves no opening, so the ring becomes a solid disc out
        // to its outer edge: radius 50 with width 100 gives a disc of radius 100.
        if (fill || w >= 2 * r)
            return Fab_NewCircle(item->circle.cx, item->circle.cy, r + w / 2, 0, 0);
        return Fab_NewCircle(item->circle.cx, item->circle.cy, r, w, 0);
    }
    case kItemArc: {
        const ItemArcTail& a = item->arc;
        return Fab_NewArc(a.cx, a.cy, a.sx, a.sy, a.ex, a.ey, a.radius, 0, w);
    }
    case kItemPolygon:
        return Item_GetPolyType(item) == kPolyFilled ? nullptr : Fab_PolygonGroup(item, nullptr, 0);
    default:
        return nullptr;
    }
}

DBD_GeomHdr* Fab_ItemGeom(const Item* item)
{
    return item ? Fab_ItemGeomOf(item, item->width, item->fill & 0x80, item->fill & 0x01) : nullptr;
}

DBD_GeomHdr* Fab_ItemGeomSized(Workspace* w, const Item* item)
{
    if (!item)
        return nullptr;
    if (Item_GetKind(item) == kItemLine)
        if (const Vertex* dot = Fab_PathDot(item->line.vertices))
            return Fab_DotGeom(dot, item->aperture, item->fill, item->width, Dcode_TableOf(w), 0);
    const int32_t width = item->width < 0 ? Dcode_GetSizeX(Dcode_TableOf(w), item->aperture) : item->width;
    return Fab_ItemGeomOf(item, width, item->fill & 0x80, item->fill & 0x01);
}

DBD_GeomHdr* Fab_ItemListArea(const SList* items)
{
    DBD_GeomHdr* chain = gatherItems(items);
    if (!chain)
        return nullptr;
    QUARN_Check check;
    // The engine is called directly because Fab_ExpandGeom returns early for a distance of 0.
    return check.Expand(&chain, 0, 0, 1);
}

SList* Fab_ItemListAnalysisGeom(const SList* items)
{
    SList* list = SList_New();
    if (!list)
        return nullptr;
    // When no item gives geometry the append answers null, and the empty list is dropped so that
    // the caller gets null.
    if (!Fab_GeomListAppend(list, gatherItems(items)))
        Fab_DeleteGeomList(&list);
    return list;
}

void Fab_ExpandGeom(DBD_GeomHdr** g, int32_t d, int32_t d2)
{
    if (!g || !*g || d == 0)
        return;
    // The half-width flag is set so that a stroked path is sized with its stroke (the engine
    // leaves the width out otherwise, and a sized line would lose it); filled shapes have none.
    QUARN_Check check;
    *g = check.Expand(g, Fab_ToDb(raised(d)), Fab_ToDb(d2), 1);
}

SList* Fab_ExpandItemGroup(Workspace* w, const Item* item, int32_t distance, int arcMode)
{
    DBD_GeomHdr* g = Fab_ItemGeomSized(w, item);
    if (!g)
        return nullptr;
    Fab_ExpandGeom(&g, distance, 0);
    return toItems(g, Item_GetLayer(item), arcMode);
}

SList* Fab_ExpandPolygon(const SList* vertices, int32_t distance, int arcMode)
{
    DBD_GeomHdr* g = filledPolygon(vertices);
    if (!g)
        return nullptr;
    Fab_ExpandGeom(&g, distance, 0);
    return toItems(g, nullptr, arcMode);
}

// Growing and then shrinking by the same distance closes slits and notches narrower than twice
// that distance, while the outer edges come back to about where they were. Both steps pass through
// the same minimum, so they stay equal in size.
SList* Fab_CleanPolygon(const SList* vertices)
{
    DBD_GeomHdr* g = filledPolygon(vertices);
    if (!g)
        return nullptr;
    Fab_ExpandGeom(&g, 5, 0);
    Fab_ExpandGeom(&g, -5, 0);
    return toItems(g, nullptr, 0);
}
