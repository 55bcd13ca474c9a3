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
#include "platform/kyvexpe/kyvexpe.h"

namespace {

enum PieceKind : uint8_t {
    kPiecePoint = 0,
    kPieceSegment = 1,
    kPieceArc = 2,
};

struct Piece {
    PieceKind kind;
    GeomPoint a; // the point; a segment's first end; an arc's start
    GeomPoint b; // a segment's second end; an arc's end
    GeomPoint c; // an arc's centre
};

enum AreaKind : uint8_t {
    kAreaNone = 0,
    kAreaBox = 1,
    kAreaPolygon = 2,
    kAreaAperture = 3,
};

struct GeomFree {
    void operator()(PEGeomRec* g) const { KyvexPE_DeleteGeom(g); }
};

struct Shape {
    std::vector<Piece> pieces;
    int32_t half = 0;
    GeomPoint ref{};
    AreaKind area = kAreaNone;
    Box box{};
    const Item* polygon = nullptr;
    PEGeom flash = nullptr;                  // an aperture's area at the origin, placed at `at`
    std::unique_ptr<PEGeomRec, GeomFree> merged; // the fold of an aperture that needed one
    GeomPoint at{};
};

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

// A non-round flash by its true outline: the aperture's own area (its rotation, mirror and scale
// are the aperture's), folded first when it has reversed or stroked members. False when the
// aperture has no area.
bool addApertureOutline(Shape& s, const MeasDesc& d)
{
    PEGeom g = d.aperture ? d.aperture->GetGeometry() : nullptr;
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

// False for a class without centre geometry here (a polygon filled by children is measured by
// them before it gets here).
bool shapeOf(const MeasDesc& d, Shape* s)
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

// A box round a piece (an arc's whole circle), in 64 bits: the gap between two such boxes is a
// lower bound of the pieces' distance.
struct PieceBox {
    int64_t xmin, ymin, xmax, ymax;
};

PieceBox boxOf(const Piece& p)
{
    if (p.kind == kPieceArc) {
        const int64_t r = Geom_Distance(p.c.x, p.c.y, p.a.x, p.a.y) + 1;
        return PieceBox{p.c.x - r, p.c.y - r, p.c.x + r, p.c.y + r};
    }
    const GeomPoint b = p.kind == kPieceSegment ? p.b : p.a;
    return PieceBox{std::min<int64_t>(p.a.x, b.x), std::min<int64_t>(p.a.y, b.y), std::max<int64_t>(p.a.x, b.x),
                    std::max<int64_t>(p.a.y, b.y)};
}

PieceBox unite(PieceBox a, const PieceBox& b)
{
    return PieceBox{std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax),
                    std::max(a.ymax, b.ymax)};
}

// The larger of the gaps along x and along y (0 when the boxes meet): never more than the
// Euclidean distance of anything in one box to anything in the other.
int64_t boxGap(const PieceBox& a, const PieceBox& b)
{
    const int64_t dx = std::max<int64_t>({0, a.xmin - b.xmax, b.xmin - a.xmax});
    const int64_t dy = std::max<int64_t>({0, a.ymin - b.ymax, b.ymin - a.ymax});
    return std::max(dx, dy);
}

// The least distance over all piece pairs; stops at the first pair that meets. A candidate
// replaces the best only when strictly smaller. A pour's outline has thousands of pieces and
// most pairs lie far apart, so the pairs are walked in the same order but a pair is measured
// only when its boxes' gap could still beat the best (a distance is the truncated true one, so
// never below the boxes' gap) and is no more than the distance of the piece of s nearest by box,
// found first: the same pair wins as when every pair is measured.
Closest closest(const Shape& s, const Shape& t)
{
    Closest best;
    if (s.pieces.empty() || t.pieces.empty())
        return best;
    std::vector<PieceBox> tBoxes;
    tBoxes.reserve(t.pieces.size());
    for (const Piece& q : t.pieces)
        tBoxes.push_back(boxOf(q));
    PieceBox tBox = tBoxes.front();
    for (const PieceBox& b : tBoxes)
        tBox = unite(tBox, b);
    std::vector<PieceBox> sBoxes;
    sBoxes.reserve(s.pieces.size());
    size_t seed = 0;
    for (size_t i = 0; i < s.pieces.size(); ++i) {
        sBoxes.push_back(boxOf(s.pieces[i]));
        if (boxGap(sBoxes[i], tBox) < boxGap(sBoxes[seed], tBox))
            seed = i;
    }
    int64_t bound = kMeasFar;
    for (const Piece& q : t.pieces) {
        GeomPoint o1{}, o2{};
        bound = std::min<int64_t>(bound, pieceDistance(s.pieces[seed], q, &o1, &o2));
    }
    for (size_t i = 0; i < s.pieces.size(); ++i) {
        const int64_t gap = boxGap(sBoxes[i], tBox);
        if (gap > bound || gap >= best.d)
            continue;
        for (size_t j = 0; j < t.pieces.size(); ++j) {
            const int64_t pairGap = boxGap(sBoxes[i], tBoxes[j]);
            if (pairGap > bound || pairGap >= best.d)
                continue;
            GeomPoint o1{}, o2{};
            const int32_t d = pieceDistance(s.pieces[i], t.pieces[j], &o1, &o2);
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

int32_t Meas_ShapeClearance(const MeasDesc* a, const MeasDesc* b, GeomPoint* p1, GeomPoint* p2)
{
    if (a && b && !comesFirst(*a, *b))
        return Meas_ShapeClearance(b, a, p2, p1);
    Shape s, t;
    if (!a || !b || !shapeOf(*a, &s) || !shapeOf(*b, &t) || s.pieces.empty() || t.pieces.empty())
        return kMeasFar;
    Closest c = closest(s, t);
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
