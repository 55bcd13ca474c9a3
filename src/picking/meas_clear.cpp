// Clearance primitives and the pair dispatcher over measure descriptors.
#include "picking/meas_clear.h"

#include <cmath>
#include <cstdlib>

#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/geom_distance.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/vertex.h"

namespace {


void put(GeomPoint* out, GeomPoint p)
{
    if (out)
        *out = p;
}

// A gap between centre geometries reduced by the two half widths, the points moved onto the
// outlines; 0 when the reduced gap is not positive.
int32_t reduced(int32_t d, GeomPoint q1, int32_t h1, GeomPoint q2, int32_t h2, GeomPoint* p1, GeomPoint* p2)
{
    int64_t c = int64_t(d) - h1 - h2;
    if (d <= 0 || c <= 0)
        return 0;
    put(p1, Meas_Towards(q1, q2, h1));
    put(p2, Meas_Towards(q2, q1, h2));
    return int32_t(c);
}

// Least distance between the segments of two paths (0 when they cross), with its points.
int32_t pathsDistance(const SList* a, const SList* b, GeomPoint* qa, GeomPoint* qb)
{
    int32_t best = kMeasFar;
    for (const Vertex* u = Vtx_First(a); u && Vtx_Next(u); u = Vtx_Next(u))
        for (const Vertex* v = Vtx_First(b); v && Vtx_Next(v); v = Vtx_Next(v)) {
            const Vertex* un = Vtx_Next(u);
            const Vertex* vn = Vtx_Next(v);
            GeomPoint o1{}, o2{};
            int32_t d = Geom_SegmentsDistance(GeomPoint{u->x, u->y}, GeomPoint{un->x, un->y}, GeomPoint{v->x, v->y},
                                              GeomPoint{vn->x, vn->y}, &o1, &o2);
            if (d <= 0)
                return 0;
            if (d < best) {
                best = d;
                *qa = o1;
                *qb = o2;
            }
        }
    return best;
}

int32_t swapped(int32_t r, GeomPoint* p1, GeomPoint* p2, GeomPoint q1, GeomPoint q2)
{
    if (r != 0 && r < kMeasFar) {
        put(p1, q2);
        put(p2, q1);
    }
    return r;
}

bool roundFlash(const MeasDesc& d) { return !d.boxFlash && (!d.aperture || d.aperture->GetType() == kApTypeRound); }
// A custom flash is measured over its true outline's pieces rather than by the apertures' own
// clearance, which measures the same outlines but rounds the engine's distance and answers 0 for
// a flash lying inside the other: the pieces give the exact gap and the depth.
bool customFlash(const MeasDesc& d) { return d.cls == kMeasFlash && d.aperture && d.aperture->GetType() == kApTypeCustom; }
bool isBox(const MeasDesc& d)
{
    return d.cls == kMeasRect || d.cls == kMeasTextBox || d.cls == kMeasPartBox || d.cls == kMeasSymbolBox ||
           (d.cls == kMeasImage && !d.path) || Meas_FlashIsBox(d);
}
// Round flashes, part pins, drills and NC hits: a point with a diameter.
bool isPoint(const MeasDesc& d)
{
    return (d.cls == kMeasFlash && roundFlash(d)) || d.cls == kMeasPartPin || d.cls == kMeasDrill ||
           d.cls == kMeasNcHit;
}

int32_t apertureFlashes(const MeasDesc& a, const MeasDesc& b, GeomPoint* p1, GeomPoint* p2)
{
    GeomPoint q1{}, q2{};
    int32_t r = b.aperture->ClearanceTo(a.aperture, a.at.x, a.at.y, b.at.x, b.at.y, &q1, &q2);
    if (r <= 0 || r >= kMeasFar)
        return r <= 0 ? 0 : r;
    put(p1, q1);
    put(p2, q2);
    return r;
}

int32_t pointWidth(const MeasDesc& d) { return d.cls == kMeasPartPin ? 0 : d.width; }

// The primitive for the pair in this order; false when there is none.
bool primitive(const MeasDesc& a, const MeasDesc& b, GeomPoint* p1, GeomPoint* p2, int32_t* r)
{
    if (a.cls == kMeasFlash && b.cls == kMeasFlash && a.aperture && b.aperture && !(roundFlash(a) && roundFlash(b)) &&
        !customFlash(a) && !customFlash(b))
        *r = apertureFlashes(a, b, p1, p2);
    else if (isBox(a) && isBox(b))
        *r = Meas_BoxBox(a.box, b.box, p1, p2);
    else if (isBox(a) && isPoint(b))
        *r = Meas_BoxFlash(a.box, b.at, pointWidth(b), p1, p2);
    else if (isBox(a) && b.cls == kMeasPath)
        *r = Meas_BoxPath(a.box, b.path, b.width, p1, p2);
    else if (a.cls == kMeasPath && b.cls == kMeasPath)
        *r = Meas_PathPath(a.path, a.width, b.path, b.width, p1, p2);
    else if (isPoint(a) && b.cls == kMeasPath)
        *r = Meas_FlashPath(a.at, pointWidth(a), b.path, b.width, p1, p2);
    else if (isPoint(a) && isPoint(b))
        *r = Meas_FlashFlash(a.at, pointWidth(a), b.at, pointWidth(b), p1, p2);
    else if (b.cls == kMeasArc && isPoint(a))
        *r = Meas_ArcFlash(b, a.at, pointWidth(a), p2, p1);
    else
        return false;
    return true;
}

bool oblongFlash(const MeasDesc& d)
{
    return d.cls == kMeasFlash && !d.boxFlash && d.aperture && d.aperture->GetType() == kApTypeOblong;
}

// An oblong flash as what it is, not its extents box: a round flash for equal sizes, else the
// segment between its end centres (its draw list's line) drawn with its smaller size. The path's
// vertices are the caller's (Vtx_FreeList); false when the draw list has no line.
bool oblongAsShape(const MeasDesc& d, MeasDesc* out, SList** vertices)
{
    *vertices = nullptr;
    if (d.aperture->GetSizeX() == d.aperture->GetSizeY()) {
        *out = Meas_FlashDesc(d.at, d.aperture->GetSizeX());
        return true;
    }
    const SList* draw = d.aperture->GetDrawList();
    const Item* line = draw ? Item_First(draw) : nullptr;
    const SList* ends = line && (line->kind & kItemKindMask) == kItemLine ? Item_GetVertices(line) : nullptr;
    if (!ends || !Vtx_First(ends))
        return false;
    *vertices = Node_NewList();
    for (const Vertex* v = Vtx_First(ends); v; v = Vtx_Next(v)) {
        const GeomPoint q = Vtx_GetPoint(v);
        Vtx_Append(*vertices, Geom_Narrow(int64_t{q.x} + d.at.x), Geom_Narrow(int64_t{q.y} + d.at.y), 0);
    }
    *out = Meas_PathDesc(*vertices, d.aperture->GetMinSize());
    return true;
}

// The clearance with an oblong flash on one side measured by its shape; false when neither side
// is one (or the other side is an aperture flash too, which the apertures measure themselves).
bool oblongClearance(const MeasDesc& a, const MeasDesc& b, GeomPoint* p1, GeomPoint* p2, int32_t* r)
{
    const bool flashes = a.cls == kMeasFlash && b.cls == kMeasFlash && a.aperture && b.aperture;
    const bool first = oblongFlash(a);
    if (flashes || (!first && !oblongFlash(b)))
        return false;
    MeasDesc shape{};
    SList* vertices = nullptr;
    if (!oblongAsShape(first ? a : b, &shape, &vertices))
        return false;
    *r = first ? Meas_Clearance(&shape, &b, p1, p2) : Meas_Clearance(&a, &shape, p1, p2);
    if (vertices)
        Vtx_FreeList(vertices, 1);
    return true;
}

bool byChildren(const MeasDesc& d)
{
    return d.cls == kMeasPolygon && d.item && d.item->poly.polyType == kPolyFilled;
}

// A polygon filled by lines and flashes is measured by its children, the least result kept; the
// search stops once it reaches 0 or less. A child without a usable pen or aperture is skipped.
int32_t childrenClearance(const MeasDesc& polygon, const MeasDesc& other, GeomPoint* p1, GeomPoint* p2)
{
    int32_t best = kMeasFar;
    auto keep = [&](const MeasDesc& child) {
        GeomPoint q1{}, q2{};
        int32_t r = Meas_Clearance(&child, &other, &q1, &q2);
        if (r >= best)
            return;
        best = r;
        if (r != 0) {
            put(p1, q1);
            put(p2, q2);
        }
    };
    for (const Item* line = Item_First(polygon.item->poly.fills); line && best > 0; line = line->next) {
        MeasDesc child{};
        if (Meas_DescribeItem(polygon.w, line, &child))
            keep(child);
    }
    for (const NetNode* n = Node_First(polygon.item->poly.nodes); n && best > 0; n = Node_Next(n)) {
        MeasDesc child = Meas_ApertureFlashDesc(polygon.w, GeomPoint{n->x, n->y}, n->aperture);
        if (child.cls != kMeasNone)
            keep(child);
    }
    return best;
}

} // namespace

bool Meas_FlashIsBox(const MeasDesc& d)
{
    if (d.cls != kMeasFlash || (!d.boxFlash && !d.aperture))
        return false;
    if (d.boxFlash)
        return true;
    const int type = d.aperture->GetType();
    const double quarters = d.aperture->GetRotation() / 90.0;
    return (type == kApTypeSquare || type == kApTypeRectangle) &&
           std::fabs(quarters - std::round(quarters)) * 90.0 <= kApAngleTolerance;
}

GeomPoint Meas_Towards(GeomPoint from, GeomPoint to, int32_t r)
{
    GeomPoint out = from;
    if (r > 0 && (from.x != to.x || from.y != to.y))
        Geom_PointTowards(to.x, to.y, from.x, from.y, r, &out);
    return out;
}

int32_t Meas_FlashFlash(GeomPoint c1, int32_t d1, GeomPoint c2, int32_t d2, GeomPoint* p1, GeomPoint* p2)
{
    return reduced(Geom_Distance(c1.x, c1.y, c2.x, c2.y), c1, d1 / 2, c2, d2 / 2, p1, p2);
}

// The flash inside the stroke gives the (not positive) depth; a centre on the path the difference
// of the half widths.
int32_t Meas_FlashPath(GeomPoint c, int32_t d, const SList* path, int32_t width, GeomPoint* p1, GeomPoint* p2)
{
    GeomPoint q{};
    int32_t dist = Geom_PointPathDistance(c.x, c.y, path, &q);
    if (dist >= kMeasFar)
        return kMeasFar;
    int32_t h1 = d / 2, h2 = width / 2;
    if (dist == 0)
        return -std::abs(h1 - h2);
    if (int64_t(h2) >= int64_t(dist) + h1)
        return dist + h1 - h2;
    return reduced(dist, c, h1, q, h2, p1, p2);
}

int32_t Meas_PathPath(const SList* a, int32_t wa, const SList* b, int32_t wb, GeomPoint* p1, GeomPoint* p2)
{
    GeomPoint qa{}, qb{};
    int32_t d = pathsDistance(a, b, &qa, &qb);
    if (d >= kMeasFar)
        return kMeasFar;
    return reduced(d, qa, wa / 2, qb, wb / 2, p1, p2);
}

// Overlapping or touching boxes give 0; apart, the gap between their outlines.
int32_t Meas_BoxBox(Box a, Box b, GeomPoint* p1, GeomPoint* p2)
{
    if (Geom_BoxesOverlap(a, b))
        return 0;
    GeomPoint q1{}, q2{};
    int32_t d = Geom_BoxesDistance(a, b, &q1, &q2);
    if (d <= 0)
        return 0;
    put(p1, q1);
    put(p2, q2);
    return d;
}

int32_t Meas_BoxFlash(Box a, GeomPoint c, int32_t d, GeomPoint* p1, GeomPoint* p2)
{
    GeomPoint q{};
    int32_t dist = Geom_PointBoxDistance(c.x, c.y, a, &q);
    if (dist <= 0)
        return 0;
    return reduced(dist, q, 0, c, d / 2, p1, p2);
}

int32_t Meas_BoxPath(Box a, const SList* path, int32_t width, GeomPoint* p1, GeomPoint* p2)
{
    int32_t best = kMeasFar;
    GeomPoint bq1{}, bq2{};
    for (const Vertex* v = Vtx_First(path); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        GeomPoint q1{}, q2{};
        int32_t d = Geom_SegmentBoxDistance(v->x, v->y, n->x, n->y, a, &q1, &q2);
        if (d <= 0 || Geom_SegmentMeetsBox(v->x, v->y, n->x, n->y, a))
            return 0;
        if (d < best) {
            best = d;
            bq1 = q1;
            bq2 = q2;
        }
    }
    if (best >= kMeasFar)
        return kMeasFar;
    return reduced(best, bq1, 0, bq2, width / 2, p1, p2);
}

int32_t Meas_ArcFlash(const MeasDesc& arc, GeomPoint c, int32_t d, GeomPoint* p1, GeomPoint* p2)
{
    GeomPoint q{};
    int32_t dist = std::abs(Geom_PointArcDistance(c, arc.centre, arc.start, arc.end, &q));
    return reduced(dist, q, arc.width / 2, c, d / 2, p1, p2);
}

int32_t Meas_Clearance(const MeasDesc* a, const MeasDesc* b, GeomPoint* p1, GeomPoint* p2)
{
    if (!a || !b || a->cls == kMeasNone || b->cls == kMeasNone)
        return kMeasFar;
    int32_t r = 0;
    GeomPoint q1{}, q2{};
    if (byChildren(*a))
        return childrenClearance(*a, *b, p1, p2);
    if (byChildren(*b)) {
        r = childrenClearance(*b, *a, &q1, &q2);
        return swapped(r, p1, p2, q1, q2);
    }
    if (oblongClearance(*a, *b, p1, p2, &r))
        return r;
    if (primitive(*a, *b, p1, p2, &r))
        return r;
    if (primitive(*b, *a, &q1, &q2, &r))
        return swapped(r, p1, p2, q1, q2);
    // No closed form of its own: measured exactly over the pieces, never a silent "touching".
    return Meas_ShapeClearance(a, b, p1, p2);
}

