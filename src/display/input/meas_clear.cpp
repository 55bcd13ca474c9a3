// Clearance primitives and the pair dispatcher over measure descriptors.
#include "display/input/meas_clear.h"

#include <cstdlib>

#include "display/input/pick.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/geom_distance.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/via.h"
#include "model/vertex.h"

namespace {

// The point at distance r from `from` towards `to`.
GeomPoint towards(GeomPoint from, GeomPoint to, int32_t r)
{
    GeomPoint out = from;
    if (r > 0 && (from.x != to.x || from.y != to.y))
        Geom_PointTowards(to.x, to.y, from.x, from.y, r, &out);
    return out;
}

void put(GeomPoint* out, GeomPoint p)
{
    if (out)
        *out = p;
}

// A gap between centre geometries reduced by the two half widths, the points moved onto the
// outlines; 0 when the reduced gap is not positive.
int32_t reduced(int32_t d, GeomPoint q1, int32_t h1, GeomPoint q2, int32_t h2, GeomPoint* p1, GeomPoint* p2)
{
    // The subtraction is done in 64 bits so that large widths cannot overflow. A distance of 100
    // with half widths 20 and 30 leaves 50; a distance of 50 leaves 0, and then p1 and p2 are not
    // written.
    int64_t c = int64_t(d) - h1 - h2;
    if (d <= 0 || c <= 0)
        return 0;
    put(p1, towards(q1, q2, h1));
    put(p2, towards(q2, q1, h2));
    return int32_t(c);
}

// Least distance between the segments of two paths (0 when they cross), with its points.
int32_t pathsDistance(const SList* a, const SList* b, GeomPoint* qa, GeomPoint* qb)
{
    // A path with fewer than two vertices has no segment, so the result stays kMeasFar. Callers
    // must test for that before taking off widths, since the points are then unset.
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
    // The call was made with the descriptors exchanged, so q1 belongs to the caller's second item
    // and q2 to its first.
    if (r != 0 && r < kMeasFar) {
        put(p1, q2);
        put(p2, q1);
    }
    return r;
}

// A flash without an aperture, as Meas_FlashDesc makes it, counts as round and is measured by its
// width.
bool roundFlash(const MeasDesc& d) { return !d.aperture || d.aperture->GetType() == kApTypeRound; }
bool isBox(const MeasDesc& d)
{
    return d.cls == kMeasRect || d.cls == kMeasTextBox || d.cls == kMeasPartBox ||
           (d.cls == kMeasFlash && !roundFlash(d));
}
bool isPoint(const MeasDesc& d) { return (d.cls == kMeasFlash && roundFlash(d)) || d.cls == kMeasPartPin; }

int32_t apertureFlashes(const MeasDesc& a, const MeasDesc& b, GeomPoint* p1, GeomPoint* p2)
{
    GeomPoint q1{}, q2{};
    int32_t r = b.aperture->ClearanceTo(a.aperture, a.at.x, a.at.y, b.at.x, b.at.y, &q1, &q2);
    // An overlap is flattened to 0 and a far result is passed on; in both cases the points stay
    // unwritten.
    if (r <= 0 || r >= kMeasFar)
        return r <= 0 ? 0 : r;
    put(p1, q1);
    put(p2, q2);
    return r;
}

// A part pin is measured as a bare point, whatever width its descriptor holds.
int32_t pointWidth(const MeasDesc& d) { return d.cls == kMeasPartPin ? 0 : d.width; }

// The primitive for the pair in this order; false when there is none.
bool primitive(const MeasDesc& a, const MeasDesc& b, GeomPoint* p1, GeomPoint* p2, int32_t* r)
{
    // The order of the tests matters. Two flashes with apertures, at least one not round, must be
    // caught first, or isBox would reduce the shape to its extents. Most mixed pairs are listed in
    // one order only: box before path is here, path before box returns false and is tried again
    // exchanged. An arc is accepted only as b, and its points are passed crosswise because
    // Meas_ArcFlash puts the arc's point first.
    if (a.cls == kMeasFlash && b.cls == kMeasFlash && a.aperture && b.aperture && !(roundFlash(a) && roundFlash(b)))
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

} // namespace

MeasDesc Meas_FlashDesc(GeomPoint at, int32_t diameter)
{
    MeasDesc d{};
    d.cls = kMeasFlash;
    d.at = at;
    d.width = diameter;
    Geom_BoxAroundPoint(&d.box, at.x, at.y, diameter / 2);
    return d;
}

MeasDesc Meas_ApertureFlashDesc(Workspace* w, GeomPoint at, int32_t index)
{
    auto lookup = Model_Services().getAperture;
    // A missing service, a negative index and an unknown aperture all end as kMeasNone, which
    // Meas_Clearance answers with kMeasFar.
    const Aperture* ap = lookup && index >= 0 ? lookup(w, index) : nullptr;
    if (!ap) {
        MeasDesc none{};
        none.cls = kMeasNone;
        return none;
    }
    MeasDesc d = Meas_FlashDesc(at, ap->GetType() == kApTypeRound ? ap->GetSizeX() : ap->GetMinSize());
    d.aperture = ap;
    Box e = ap->GetExtents();
    // The box around the diameter is replaced by the aperture's own extents moved to the flash
    // point; flashes that are not round are measured by this box.
    d.box = *Geom_OffsetBox(&e, at.x, at.y);
    return d;
}

MeasDesc Meas_BoxDesc(Box box, int32_t cls)
{
    MeasDesc d{};
    d.cls = cls;
    d.box = box;
    return d;
}

MeasDesc Meas_PathDesc(const SList* vertices, int32_t width)
{
    MeasDesc d{};
    d.cls = kMeasPath;
    // The vertex list is borrowed, not copied, so the descriptor must not outlive the item it came
    // from.
    d.path = vertices;
    d.width = width;
    if (Item_VertexBox(vertices, &d.box))
        Geom_InflateBox(&d.box, width / 2, width / 2);
    return d;
}

int Meas_DescribeItem(Workspace* w, const Item* item, MeasDesc* out)
{
    if (!out)
        return 0;
    *out = MeasDesc{};
    out->cls = kMeasNone;
    if (!item)
        return 0;
    int32_t width = item->width;
    // This test comes before the kind is looked at, so rectangles and texts with a negative width
    // also need a round pen, though their boxes do not use the width.
    if (width < 0) {
        // Drawn with its aperture: measurable with a round pen only.
        auto lookup = Model_Services().getAperture;
        const Aperture* pen = lookup ? lookup(w, item->aperture) : nullptr;
        if (!pen || pen->GetType() != kApTypeRound)
            return 0;
        width = pen->GetSizeX();
    }
    switch (item->kind & kItemKindMask) {
    case kItemLine:
        *out = Meas_PathDesc(item->line.vertices, width);
        return 1;
    case kItemRect:
        *out = Meas_BoxDesc(item->rect.rect, kMeasRect);
        return 1;
    case kItemText:
        *out = Meas_BoxDesc(*Item_Extents(&out->box, w, item), kMeasTextBox);
        return 1;
    case kItemArc:
    case kItemCircle: {
        bool arc = (item->kind & kItemKindMask) == kItemArc;
        out->cls = kMeasArc;
        out->width = width;
        out->centre = arc ? GeomPoint{item->arc.cx, item->arc.cy} : GeomPoint{item->circle.cx, item->circle.cy};
        // A circle is the full arc starting on the horizontal through its centre, towards x = 0.
        int32_t r = item->circle.radius;
        // Equal start and end points stand for the full circle. Centre (500, 0) with radius 100
        // starts at (400, 0), centre (-500, 0) at (-400, 0); a centre at x = 0 starts to the
        // right.
        GeomPoint s{out->centre.x + (out->centre.x > 0 ? -r : r), out->centre.y};
        out->start = arc ? GeomPoint{item->arc.sx, item->arc.sy} : s;
        out->end = arc ? GeomPoint{item->arc.ex, item->arc.ey} : s;
        Item_Extents(&out->box, w, item);
        return 1;
    }
    default:
        return 0;
    }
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
    // With flash diameter 40 and path width 100 the half widths are 20 and 50. At distance 0 the
    // result is -30; at distance 10 the flash is still inside and gives 10 + 20 - 50 = -20. A
    // flash that only partly overlaps goes to reduced() and gives 0. The points are written only
    // for a positive gap.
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
    // A centre in or on the box ends here with 0. Otherwise only the flash has a half width to
    // take off, as the box outline is already its edge.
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
        // Either test is enough: a segment that meets the box gives 0 even when the distance
        // reported for it is positive.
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
    // Only the size of the distance counts, so a flash on the inner side of the curve is measured
    // like one on the outer side.
    int32_t dist = std::abs(Geom_PointArcDistance(c, arc.centre, arc.start, arc.end, &q));
    return reduced(dist, q, arc.width / 2, c, d / 2, p1, p2);
}

int32_t Meas_Clearance(const MeasDesc* a, const MeasDesc* b, GeomPoint* p1, GeomPoint* p2)
{
    if (!a || !b || a->cls == kMeasNone || b->cls == kMeasNone)
        return kMeasFar;
    int32_t r = 0;
    if (primitive(*a, *b, p1, p2, &r))
        return r;
    GeomPoint q1{}, q2{};
    // The points go into locals first, because in this order they belong to the opposite items.
    // Pairs with no primitive either way, such as two arcs or an arc and a path, drop to the box
    // gap below.
    if (primitive(*b, *a, &q1, &q2, &r))
        return swapped(r, p1, p2, q1, q2);
    // No primitive of its own: the gap between the extents, never a silent "touching".
    return Meas_BoxBox(a->box, b->box, p1, p2);
}

int Meas_Describe(Workspace* w, const SelItem* item, MeasDesc* out)
{
    if (!out)
        return 0;
    MeasDesc none{};
    none.cls = kMeasNone;
    *out = none;
    if (!item)
        return 0;
    // The slots depend on the kind: nodes and components are in d[0], objects and vias in d[1],
    // and a via has its layer in d[2].
    void* const* d = item->data;
    switch (item->kind) {
    case kSelObject:
        return Meas_DescribeItem(w, static_cast<const Item*>(d[1]), out);
    case kSelNode: {
        const NetNode* n = static_cast<const NetNode*>(d[0]);
        *out = Meas_ApertureFlashDesc(w, GeomPoint{n->x, n->y}, n->aperture);
        break;
    }
    case kSelVia: {
        const Via* v = static_cast<const Via*>(d[1]);
        // Without a layer there is no pad to choose, and index -1 makes the descriptor kMeasNone.
        const Layer* layer = static_cast<const Layer*>(d[2]);
        *out = Meas_ApertureFlashDesc(w, GeomPoint{v->x, v->y}, layer ? Pstk_PadAperture(v->padstack, layer) : -1);
        break;
    }
    case kSelComponent: {
        *out = Meas_BoxDesc(Pick_ComponentExtents(w, static_cast<const PlacedComp*>(d[0])), kMeasPartBox);
        break;
    }
    default:
        break;
    }
    // A node or via whose aperture was not found reports 0 here, just like an unsupported kind.
    return out->cls != kMeasNone ? 1 : 0;
}
