// The exact measure over pieces of centre geometry, for every pair that has no closed form of its
// own: arcs against anything, polygons with voids against anything, and any class pair left
// over.
//
// Glossary
//   piece     a point, a segment, or a counter-clockwise arc (centre, start, end; start equal to
//             end is the full circle)
//   shape     the pieces of one descriptor, the half width of its pen (or of a round flash), a
//             reference point lying on the geometry, and its filled area when it has one (a box,
//             or a polygon's outline less its voids)
//   apart     the least piece distance, less both half widths; the outlines touch or overlap when
//             it is not positive
//   inside    the reference point of one shape lies in the other's filled area while no pieces
//             meet: the whole shape lies inside, and the result is the negated gap (its depth)
//
// Every piece distance is exact on integers (64-bit products and an integer square root) through
// the model's geometry: point-segment, segment-segment, segment-arc and arc-arc.
#include "picking/meas_clear.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "picking/pick.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/geom_distance.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "picking/internal/meas_pieces.h"
#include "platform/kyvexpe/kyvexpe.h"

using namespace meas_pieces;

namespace {

void addPath(Shape& s, const SList* vertices)
{
    const Vertex* v = Vtx_First(vertices);
    if (!v)
        return;
    if (!Vtx_Next(v)) {
        s.pieces.push_back(Piece{kPiecePoint, {v->x, v->y}, {}, {}});
        return;
    }
    for (; v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        s.pieces.push_back(Piece{kPieceSegment, {v->x, v->y}, {n->x, n->y}, {}});
    }
}

void addBox(Shape& s, Box b)
{
    const GeomPoint ll{b.xmin, b.ymin}, ul{b.xmin, b.ymax}, ur{b.xmax, b.ymax}, lr{b.xmax, b.ymin};
    s.pieces.push_back(Piece{kPieceSegment, ll, ul, {}});
    s.pieces.push_back(Piece{kPieceSegment, ul, ur, {}});
    s.pieces.push_back(Piece{kPieceSegment, ur, lr, {}});
    s.pieces.push_back(Piece{kPieceSegment, lr, ll, {}});
    s.area = kAreaBox;
    s.box = b;
    s.ref = ll;
}

// The outline pieces of one engine chain (a polygon's outline or a void) moved to `at`: its
// straight segments and its true arcs, each arc turned counter-clockwise.
void addChain(Shape& s, PEGeom chain, GeomPoint at)
{
    PESegScan scan = KyvexPE_StartSegScan(chain);
    if (!scan)
        return;
    auto moved = [&](const cs_POINTREC& p) {
        return GeomPoint{Geom_Narrow(int64_t{p.x} + at.x), Geom_Narrow(int64_t{p.y} + at.y)};
    };
    cs_POINTREC a{}, b{}, c{};
    int32_t r = 0, cw = 0, kind = 0;
    while ((kind = KyvexPE_NextSegment(scan, &a, &b, &c, &r, &cw)) != 0) {
        if (kind == 2 && cw)
            s.pieces.push_back(Piece{kPieceArc, moved(b), moved(a), moved(c)});
        else if (kind == 2)
            s.pieces.push_back(Piece{kPieceArc, moved(a), moved(b), moved(c)});
        else
            s.pieces.push_back(Piece{kPieceSegment, moved(a), moved(b), {}});
    }
    KyvexPE_CloseSegScan(scan);
}

// Every member of the geometry is a solid area (a polygon, circle or rectangle running
// clockwise): then the least distance to the members' outlines and voids is the distance to
// their union, for every point outside it.
bool solidMembers(PEGeom g)
{
    constexpr int32_t kCircle = 3, kPolygon = 8, kRect = 9;
    PEListScan scan = KyvexPE_StartListScan(g);
    bool solid = scan != nullptr;
    for (PEGeom m = scan ? KyvexPE_NextListMember(scan) : nullptr; m && solid; m = KyvexPE_NextListMember(scan)) {
        const int32_t type = KyvexPE_GetGeomType(m);
        solid = type == kCircle || type == kRect || (type == kPolygon && KyvexPE_PolyDirection(m) == 1);
    }
    if (scan)
        KyvexPE_CloseListScan(scan);
    return solid;
}

// A non-round flash by its true outline: the aperture's own area with its curves as curves (its
// rotation, mirror and scale are the aperture's), folded first when it has reversed or stroked
// members. False when the aperture has no area.
bool addApertureOutline(Shape& s, const MeasDesc& d)
{
    PEGeom g = d.aperture ? d.aperture->GetTrueGeometry() : nullptr;
    if (!g)
        return false;
    if (!solidMembers(g)) {
        s.merged.reset(KyvexPE_Merge(KyvexPE_Copy(g), 1));
        g = s.merged.get();
        if (!g)
            return false;
    }
    PEListScan scan = KyvexPE_StartListScan(g);
    for (PEGeom m = scan ? KyvexPE_NextListMember(scan) : nullptr; m; m = KyvexPE_NextListMember(scan)) {
        addChain(s, m, d.at);
        for (PEGeom v = KyvexPE_FirstVoid(m); v; v = KyvexPE_NextVoid(v))
            addChain(s, v, d.at);
    }
    if (scan)
        KyvexPE_CloseListScan(scan);
    if (s.pieces.empty())
        return false;
    s.flash = g;
    s.at = d.at;
    s.area = kAreaAperture;
    s.ref = s.pieces.front().a;
    return true;
}

// The pieces of an outline polygon: its outline and every void's outline.
void addPolygon(Shape& s, const Item* polygon)
{
    addPath(s, polygon->poly.outline);
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        if ((v->kind & kItemKindMask) == kItemPolygon)
            addPath(s, v->poly.outline);
    s.area = kAreaPolygon;
    s.polygon = polygon;
    if (const Vertex* first = Vtx_First(polygon->poly.outline))
        s.ref = GeomPoint{first->x, first->y};
}

// The board outline placed through the step image; the area is the placed box.
void addPlacedOutline(Shape& s, const MeasDesc& d)
{
    const Vertex* v = Vtx_First(d.path);
    GeomPoint prev{};
    for (bool first = true; v; v = Vtx_Next(v), first = false) {
        GeomPoint p{v->x, v->y};
        Pnl_ImageMapPoint(d.w, d.image, &p);
        if (first)
            s.ref = p;
        else
            s.pieces.push_back(Piece{kPieceSegment, prev, p, {}});
        prev = p;
    }
    if (s.pieces.empty())
        s.pieces.push_back(Piece{kPiecePoint, s.ref, {}, {}});
}

// An NC element drawn with its tool: stops, messages and drilled text at their first point, drill
// paths and circles by their hits, mill paths by their segments and arcs, slots end to end.
bool addNcElement(Shape& s, const MeasDesc& d)
{
    const NcElement* e = d.element;
    const NcPoint* first = e ? Nc_GetElementFirstPoint(e) : nullptr;
    GeomPoint a{}, b{};
    int32_t r = 0;
    s.half = d.width / 2;
    if (e && (e->type == 5 || e->type == kNcDrillSlot) && Pick_NcSlotEnds(e, &a, &b)) {
        s.ref = a;
        s.pieces.push_back(Piece{kPieceSegment, a, b, {}});
        return true;
    }
    if (!first && Pick_NcCircle(e, &a, &r)) {
        GeomPoint start{Geom_Narrow(int64_t(a.x) + r), a.y};
        s.ref = start;
        s.pieces.push_back(Piece{kPieceArc, start, start, a});
        return true;
    }
    if (!first && Pick_NcElementPosition(e, &a)) {
        s.ref = a;
        s.pieces.push_back(Piece{kPiecePoint, a, {}, {}});
        return true;
    }
    if (!first)
        return false;
    s.ref = Nc_GetPointPos(first);
    switch (e->type) {
    case kNcMillPath:
    case 7:
        for (const NcPoint* p = first; p; p = p->next) {
            const NcPoint* n = Nc_GetNextNonTabPoint(p);
            GeomPoint from = Nc_GetPointPos(p), to{}, c{};
            if ((p->kind == kNcPoint || p->kind == kNcPlunge) && n)
                s.pieces.push_back(Piece{kPieceSegment, from, Nc_GetPointPos(n), {}});
            else if (Nc_GetArcGeometry(p, &from, &to, &c))
                s.pieces.push_back(Piece{kPieceArc, from, to, c});
        }
        if (s.pieces.empty())
            s.pieces.push_back(Piece{kPiecePoint, s.ref, {}, {}});
        return true;
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
    case kNcDrillCircle:
        for (const NcPoint* p = first; p; p = p->next)
            s.pieces.push_back(Piece{kPiecePoint, Nc_GetPointPos(p), {}, {}});
        return true;
    case kNcDrilledText:
    case kNcOptionalStop:
    case kNcOperatorMessage:
        s.pieces.push_back(Piece{kPiecePoint, s.ref, {}, {}});
        return true;
    default:
        return false;
    }
}

} // namespace

// A polygon filled by children is measured by them before it gets here.
bool meas_pieces::shapeOf(const MeasDesc& d, Shape* s)
{
    switch (d.cls) {
    case kMeasPartPin:
        s->pieces.push_back(Piece{kPiecePoint, d.at, {}, {}});
        s->ref = d.at;
        return true;
    case kMeasFlash:
        if (Meas_FlashIsBox(d)) {
            addBox(*s, d.box);
            return true;
        }
        if (d.aperture && d.aperture->GetType() != kApTypeRound) {
            if (!addApertureOutline(*s, d))
                addBox(*s, d.box);
            return true;
        }
        s->pieces.push_back(Piece{kPiecePoint, d.at, {}, {}});
        s->ref = d.at;
        s->half = d.width / 2;
        return true;
    case kMeasRect:
    case kMeasTextBox:
    case kMeasPartBox:
        addBox(*s, d.box);
        return true;
    case kMeasPath:
        addPath(*s, d.path);
        s->half = d.width / 2;
        if (const Vertex* v = Vtx_First(d.path))
            s->ref = GeomPoint{v->x, v->y};
        return true;
    case kMeasArc:
        s->pieces.push_back(Piece{kPieceArc, d.start, d.end, d.centre});
        s->half = d.width / 2;
        s->ref = d.start;
        return true;
    case kMeasPolygon:
        if (!d.item || (d.item->kind & kItemKindMask) != kItemPolygon || d.item->poly.polyType == kPolyFilled)
            return false;
        addPolygon(*s, d.item);
        s->half = d.width / 2;
        return true;
    case kMeasDrill:
    case kMeasNcHit:
        s->pieces.push_back(Piece{kPiecePoint, d.at, {}, {}});
        s->ref = d.at;
        s->half = d.width / 2;
        return true;
    case kMeasDrillSeq:
        // Both drills at the larger size, so that a gap is never over-stated.
        s->pieces.push_back(Piece{kPiecePoint, d.start, {}, {}});
        s->pieces.push_back(Piece{kPiecePoint, d.end, {}, {}});
        s->ref = d.start;
        s->half = std::max(d.width, d.width2) / 2;
        return true;
    case kMeasSymbolBox:
        addBox(*s, d.box);
        return true;
    case kMeasImage:
        if (!d.path || !d.image) {
            addBox(*s, d.box);
            return true;
        }
        addPlacedOutline(*s, d);
        return true;
    case kMeasNcElement:
        return addNcElement(*s, d);
    default:
        return false;
    }
}

namespace {

// The distance between two pieces, never negative; 0 when they meet (points then unwritten).
// o1 lies on p, o2 on q.
int32_t pieceDistance(const Piece& p, const Piece& q, GeomPoint* o1, GeomPoint* o2)
{
    if (p.kind > q.kind)
        return pieceDistance(q, p, o2, o1);
    GeomPoint near{};
    int32_t d = kMeasFar;
    switch (p.kind * 3 + q.kind) {
    case kPiecePoint * 3 + kPiecePoint:
        d = Geom_Distance(p.a.x, p.a.y, q.a.x, q.a.y);
        near = q.a;
        break;
    case kPiecePoint * 3 + kPieceSegment:
        d = Geom_PointSegmentDistance(p.a.x, p.a.y, q.a.x, q.a.y, q.b.x, q.b.y, 1, &near);
        break;
    case kPiecePoint * 3 + kPieceArc:
        d = std::abs(Geom_PointArcDistance(p.a, q.c, q.a, q.b, &near));
        break;
    case kPieceSegment * 3 + kPieceSegment:
        return Geom_SegmentsDistance(p.a, p.b, q.a, q.b, o1, o2);
    case kPieceSegment * 3 + kPieceArc:
        return Geom_SegmentArcDistance(p.a, p.b, q.c, q.a, q.b, o1, o2);
    default:
        return std::abs(Geom_ArcsDistance(p.c, p.a, p.b, q.c, q.a, q.b, o1, o2));
    }
    if (d > 0) {
        *o1 = p.a;
        *o2 = near;
    }
    return d;
}

struct Closest {
    int32_t d = kMeasFar;
    GeomPoint a{}, b{};
};

// One operand of the pair walk: its pieces with their boxes, and the grid of a prepared shape.
struct Side {
    const Shape* shape = nullptr;
    const std::vector<PieceBox>* boxes = nullptr;
    PieceBox all{};
    const PieceGrid* grid = nullptr; // null: every piece is walked
    std::vector<PieceBox> own;       // the boxes of a shape made for this measure
};

void sideOf(const Shape& s, Side* side)
{
    side->shape = &s;
    side->own.reserve(s.pieces.size());
    for (const Piece& p : s.pieces)
        side->own.push_back(boxOf(p));
    side->all = side->own.front();
    for (const PieceBox& b : side->own)
        side->all = unite(side->all, b);
    side->boxes = &side->own;
}

void sideOf(const MeasPrepared& p, Side* side)
{
    side->shape = &p.shape;
    side->boxes = &p.boxes;
    side->all = p.all;
    side->grid = p.grid.get();
}

// The pieces of the side that may lie within the reach of the box, in ascending order.
void candidates(const Side& side, const PieceBox& box, int64_t reach, std::vector<uint32_t>* out)
{
    if (side.grid) {
        side.grid->near(box, reach, out);
        return;
    }
    out->resize(side.boxes->size());
    for (uint32_t i = 0; i < out->size(); ++i)
        (*out)[i] = i;
}

// The piece of s nearest to t's box by box gap (the first of equals): with a grid, among the
// pieces the grid finds first.
size_t seedOf(const Side& s, const Side& t, std::vector<uint32_t>* scratch)
{
    if (s.grid)
        s.grid->near(t.all, s.grid->firstReach(t.all), scratch);
    else
        candidates(s, t.all, 0, scratch);
    size_t seed = (*scratch)[0];
    for (uint32_t i : *scratch)
        if (boxGap((*s.boxes)[i], t.all) < boxGap((*s.boxes)[seed], t.all))
            seed = i;
    return seed;
}

// A distance some pair reaches, so never below the least: the seed piece of s against the pieces
// of t near it.
int64_t boundOf(const Side& s, const Side& t, std::vector<uint32_t>* scratch)
{
    const size_t seed = seedOf(s, t, scratch);
    const PieceBox& box = (*s.boxes)[seed];
    if (t.grid)
        t.grid->near(box, t.grid->firstReach(box), scratch);
    else
        candidates(t, box, 0, scratch);
    int64_t bound = kMeasFar;
    for (uint32_t j : *scratch) {
        GeomPoint o1{}, o2{};
        bound = std::min<int64_t>(bound, pieceDistance(s.shape->pieces[seed], t.shape->pieces[j], &o1, &o2));
    }
    return bound;
}

// The least distance over all piece pairs; stops at the first pair that meets. A candidate
// replaces the best only when strictly smaller. A pour's outline has thousands of pieces and
// most pairs lie far apart, so the pairs are walked in the same order but a pair is measured
// only when its boxes' gap could still beat the best (a distance is the truncated true one, so
// never below the boxes' gap) and is no more than a distance some pair reaches: the same pair
// wins as when every pair is measured. A prepared side offers only the pieces its grid finds
// within that reach, which are all a full walk would measure.
Closest closest(const Side& s, const Side& t)
{
    Closest best;
    if (s.shape->pieces.empty() || t.shape->pieces.empty())
        return best;
    std::vector<uint32_t> outer, inner;
    const int64_t bound = boundOf(s, t, &outer);
    candidates(s, t.all, bound, &outer);
    for (uint32_t i : outer) {
        const PieceBox& box = (*s.boxes)[i];
        const int64_t gap = boxGap(box, t.all);
        if (gap > bound || gap >= best.d)
            continue;
        candidates(t, box, std::min<int64_t>(bound, best.d), &inner);
        for (uint32_t j : inner) {
            const int64_t pairGap = boxGap(box, (*t.boxes)[j]);
            if (pairGap > bound || pairGap >= best.d)
                continue;
            GeomPoint o1{}, o2{};
            const int32_t d = pieceDistance(s.shape->pieces[i], t.shape->pieces[j], &o1, &o2);
            if (d <= 0) {
                best.d = 0;
                return best;
            }
            if (d < best.d) {
                best.d = d;
                best.a = o1;
                best.b = o2;
            }
        }
    }
    return best;
}

bool insideArea(const Shape& s, GeomPoint p)
{
    switch (s.area) {
    case kAreaBox:
        return p.x >= s.box.xmin && p.x <= s.box.xmax && p.y >= s.box.ymin && p.y <= s.box.ymax;
    case kAreaPolygon:
        if (s.rings) {
            const std::vector<GeomRingIndex>& r = *s.rings;
            return !r.empty() && r[0].contains(p.x, p.y) &&
                   std::none_of(r.begin() + 1, r.end(), [&](const GeomRingIndex& v) { return v.contains(p.x, p.y); });
        }
        if (!Geom_PointInPolygon(p.x, p.y, s.polygon->poly.outline))
            return false;
        for (const Item* v = Item_First(s.polygon->poly.voids); v; v = v->next)
            if ((v->kind & kItemKindMask) == kItemPolygon && Geom_PointInPolygon(p.x, p.y, v->poly.outline))
                return false;
        return true;
    case kAreaAperture:
        return KyvexPE_PtInPolys(s.flash, Geom_Narrow(int64_t{p.x} - s.at.x), Geom_Narrow(int64_t{p.y} - s.at.y)) != 0;
    default:
        return false;
    }
}

// A fixed order of the two operands, so that ties between equal candidates fall the same way
// whichever operand comes first.
bool comesFirst(const MeasDesc& a, const MeasDesc& b)
{
    const int32_t ka[] = {a.cls, a.box.xmin, a.box.ymin, a.box.xmax, a.box.ymax, a.width};
    const int32_t kb[] = {b.cls, b.box.xmin, b.box.ymin, b.box.xmax, b.box.ymax, b.width};
    for (int i = 0; i < 6; ++i)
        if (ka[i] != kb[i])
            return ka[i] > kb[i];
    return true;
}

} // namespace

MeasDesc Meas_ArcDesc(GeomPoint centre, GeomPoint start, GeomPoint end, int32_t width)
{
    MeasDesc d{};
    d.cls = kMeasArc;
    d.centre = centre;
    d.start = start;
    d.end = end;
    d.width = width;
    int32_t r = Geom_Distance(centre.x, centre.y, start.x, start.y);
    int32_t h = width / 2;
    // The circle's box holds the arc's: enough for the extents tests that read it.
    int64_t reach = int64_t(r) + h;
    d.box = Box{Geom_Narrow(centre.x - reach), Geom_Narrow(centre.y + reach), Geom_Narrow(centre.x + reach),
                Geom_Narrow(centre.y - reach)};
    return d;
}

MeasDesc Meas_PolygonDesc(Workspace* w, const Item* polygon, int32_t width)
{
    MeasDesc d{};
    d.cls = kMeasNone;
    if (!polygon || (polygon->kind & kItemKindMask) != kItemPolygon)
        return d;
    d.cls = kMeasPolygon;
    d.item = polygon;
    d.w = w;
    d.width = width;
    d.path = polygon->poly.outline;
    d.box = polygon->box;
    Geom_InflateBox(&d.box, width / 2, width / 2);
    return d;
}

namespace {

// The descriptor's prepared shape when it was made for it, else its own pieces in `own`; false
// when it has none.
bool sideFor(const MeasDesc& d, Shape* own, Side* side)
{
    const MeasPrepared* p = d.prepared;
    if (p && p->item == d.item && p->width == d.width && d.cls == kMeasPolygon) {
        sideOf(*p, side);
        return true;
    }
    if (!shapeOf(d, own) || own->pieces.empty())
        return false;
    sideOf(*own, side);
    return true;
}

} // namespace

int32_t Meas_ShapeClearance(const MeasDesc* a, const MeasDesc* b, GeomPoint* p1, GeomPoint* p2)
{
    if (a && b && !comesFirst(*a, *b))
        return Meas_ShapeClearance(b, a, p2, p1);
    Shape ownS, ownT;
    Side sideS, sideT;
    if (!a || !b || !sideFor(*a, &ownS, &sideS) || !sideFor(*b, &ownT, &sideT))
        return kMeasFar;
    const Shape& s = *sideS.shape;
    const Shape& t = *sideT.shape;
    Closest c = closest(sideS, sideT);
    if (c.d >= kMeasFar)
        return kMeasFar;
    int64_t gap = int64_t(c.d) - s.half - t.half;
    if (c.d <= 0 || gap <= 0)
        return 0;
    bool inside = insideArea(t, s.ref) || insideArea(s, t.ref);
    if (p1)
        *p1 = Meas_Towards(c.a, c.b, s.half);
    if (p2)
        *p2 = Meas_Towards(c.b, c.a, t.half);
    return int32_t(inside ? -gap : gap);
}
