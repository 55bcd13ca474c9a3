// Recognition of standard aperture shapes in custom aperture items.
#include "model/cap_shape.h"

#include <cmath>
#include <cstdlib>

#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/vertex.h"

namespace {

// Names the standard shape that a short list of items draws and reports its centre and two sizes.
// Obj_RecognizeShape picks a recogniser by the number of items and the kind of the first, and each
// recogniser answers kCapShapeNone as soon as one condition fails. Outlines are first brought to a
// common starting corner so they can be compared point by point; an octagon is compared with one
// freshly built by Obj_OctagonOutline. Sizes are outer measures, except that the second size of a
// donut or thermal is its inner diameter. Centre and sizes are written only on success.
constexpr double kRelTolerance = 1e-6;
constexpr double kOctagonCut = 0.29289321881346064; // 1 - 1/sqrt(2)

// The tolerance grows with v. At 0 it is a millionth, so whole numbers must be equal; from about a
// million units on, a difference of 1 passes.
bool agree(double u, double v) { return std::fabs(u - v) <= (std::fabs(v) + 1.0) * kRelTolerance; }
// u is smaller than v by more than the tolerance.
bool clearlyBelow(double u, double v) { return v - u > (std::fabs(v) + 1.0) * kRelTolerance; }

bool isKind(const Item* item, int kind) { return item && Item_GetKind(item) == kind; }
// Reads the item without a null test, as isRound does, so isKind has to be checked first.
bool isClear(const Item* item) { return (item->fill & kFillClear) != 0; }
bool isRound(const Item* item) { return (item->fill & kFillRoundEnds) != 0; }

// Takes 64-bit values so that the sum of two coordinates cannot overflow. The half is cut toward
// zero: -3 and 0 give -1.
int32_t half(int64_t a, int64_t b) { return static_cast<int32_t>((a + b) / 2); }

void put(GeomPoint* centre, int32_t sizes[2], GeomPoint c, int64_t a, int64_t b)
{
    *centre = c;
    sizes[0] = static_cast<int32_t>(a);
    sizes[1] = static_cast<int32_t>(b);
}

// Every corner of a and b, in canonical order, within one unit.
bool sameCorners(const GeomPoint* a, const GeomPoint* b, int n)
{
    // One unit of slack absorbs rounding. An octagon built with w = 41 spans only 40; its corner
    // offset e is 8, while a reference built from the measured 40 has 9.
    for (int i = 0; i < n; ++i)
        if (std::llabs(int64_t{a[i].x} - b[i].x) > 1 || std::llabs(int64_t{a[i].y} - b[i].y) > 1)
            return false;
    return true;
}

// The gap of one thermal line: 1 at 45 degrees, 2 at 135, 0 when it is none.
int gapOf(const Item* line, const int32_t donut[2])
{
    if (!isKind(line, kItemLine) || !isClear(line) || Vtx_ListCount(line->line.vertices) != 2)
        return 0;
    GeomPoint p = Vtx_GetPoint(Vtx_First(line->line.vertices));
    GeomPoint q = Vtx_GetPoint(Vtx_Last(line->line.vertices));
    double ring = std::trunc((static_cast<double>(donut[0]) - donut[1]) * 0.5);
    double length = Geom_Distance(p.x, p.y, q.x, q.y);
    // The line must be as wide as the ring (diameters 100 and 60 give 20) and at least as long as
    // the outer diameter, so that it can cut the ring on both sides.
    if (!agree(line->width, ring) || clearlyBelow(length, donut[0]))
        return 0;
    int g = static_cast<int>(std::trunc(Geom_DirectionDeg(&p, &q) * 100.0));
    // The opposite direction, since a line may be stored from either end. In hundredths of a
    // degree, g = 22500 gives h = 4500, so a line drawn at 225 degrees counts as one at 45.
    int h = g + 18000 > 36000 ? g - 18000 : g + 18000;
    if (g == 4500 || h == 4500)
        return 1;
    return g == 13500 || h == 13500 ? 2 : 0;
}

} // namespace

int Obj_NormalizeShapeType(const int32_t sizes[2], int type)
{
    if (sizes[0] != sizes[1])
        return type;
    // Only rectangles and oblongs have a special name for equal sizes; other types pass through
    // unchanged.
    return type == kCapShapeRect ? kCapShapeSquare : type == kCapShapeOblong ? kCapShapeRound : type;
}

// Copies the first n points, starting from the one with the least x and, among equals, the least
// y. The walking direction is kept, so an outline run the other way gives a different order.
// Answers 0 and leaves `out` untouched when n is out of range or the list is too short; `out`
// needs room for n points.
int Obj_CanonicalPoints(const SList* vertices, int n, GeomPoint* out)
{
    constexpr int kMaxPoints = 16;
    if (n <= 0 || n > kMaxPoints || Vtx_ListCount(vertices) < n)
        return 0;
    const Vertex* v = Vtx_First(vertices);
    int least = 0;
    for (int i = 0; i < n; ++i, v = Vtx_Next(v)) {
        out[i] = Vtx_GetPoint(v);
        if (out[i].x < out[least].x || (out[i].x == out[least].x && out[i].y < out[least].y))
            least = i;
    }
    // A second array is needed because shifting within `out` would overwrite points not yet read.
    GeomPoint points[kMaxPoints];
    for (int i = 0; i < n; ++i)
        points[i] = out[(least + i) % n];
    for (int i = 0; i < n; ++i)
        out[i] = points[i];
    return n;
}

int Obj_RecognizeLine(Workspace*, const Item* line, GeomPoint* centre, int32_t sizes[2])
{
    GeomPoint pq[2];
    if (!isKind(line, kItemLine) || Vtx_ListCount(line->line.vertices) != 2 ||
        !Obj_CanonicalPoints(line->line.vertices, 2, pq))
        return kCapShapeNone;
    int64_t w = line->width;
    int64_t ends = isRound(line) ? w : 0;
    if (pq[0].x == pq[1].x)
        put(centre, sizes, GeomPoint{pq[0].x, half(pq[0].y, pq[1].y)}, w, int64_t{pq[1].y} - pq[0].y + ends);
    else if (pq[0].y == pq[1].y)
        put(centre, sizes, GeomPoint{half(pq[0].x, pq[1].x), pq[0].y}, int64_t{pq[1].x} - pq[0].x + ends, w);
    else
        return kCapShapeNone;
    // Both names may still change: a round line of no length has equal sizes and becomes
    // kCapShapeRound in Obj_NormalizeShapeType.
    return isRound(line) ? kCapShapeOblong : kCapShapeRect;
}

int Obj_RecognizeArc(Workspace*, const Item* arc, GeomPoint* centre, int32_t sizes[2])
{
    // Start and end must coincide, which makes the arc a full circle.
    if (!isKind(arc, kItemArc) || !agree(arc->arc.sx, arc->arc.ex) || !agree(arc->arc.sy, arc->arc.ey))
        return kCapShapeNone;
    int64_t w = arc->width;
    int64_t d = 2 * int64_t{arc->arc.radius};
    // A stroke wider than the circle's diameter covers the middle, so there is no hole to report.
    // Radius 40 and width 20 give 100 and 60, a donut; radius 5 and width 20 give 30 and 30, a
    // disc.
    bool round = clearlyBelow(static_cast<double>(d), static_cast<double>(w));
    put(centre, sizes, GeomPoint{arc->arc.cx, arc->arc.cy}, d + w, round ? d + w : d - w);
    return round ? kCapShapeRound : kCapShapeDonut;
}

int Obj_RecognizeRectOutline(Workspace*, const SList* outline, GeomPoint* centre, int32_t sizes[2])
{
    GeomPoint p[4];
    // Fits the order lower left, upper left, upper right, lower right, which is a clockwise walk.
    // The sides must be exactly parallel to the axes.
    if (!Obj_CanonicalPoints(outline, 4, p) || p[0].x != p[1].x || p[2].x != p[3].x || p[0].y != p[3].y ||
        p[1].y != p[2].y)
        return kCapShapeNone;
    put(centre, sizes, GeomPoint{half(p[0].x, p[2].x), half(p[0].y, p[1].y)}, int64_t{p[2].x} - p[0].x,
        int64_t{p[1].y} - p[0].y);
    return sizes[0] != sizes[1] ? kCapShapeRect : kCapShapeSquare;
}

int Obj_RecognizeOctagon(Workspace*, const SList* outline, GeomPoint* centre, int32_t sizes[2])
{
    GeomPoint p[8];
    if (!Obj_CanonicalPoints(outline, 8, p))
        return kCapShapeNone;
    int64_t width = int64_t{p[4].x} - p[0].x;
    // Corners 2 and 6 are the left ends of the top and bottom edges in a clockwise walk from the
    // lower left corner. A counter-clockwise outline makes this negative and fails the test below.
    int64_t height = int64_t{p[2].y} - p[6].y;
    if (width != height || width <= 0 || width >= kGeomLimit)
        return kCapShapeNone;
    // Corners 0 and 4 lie opposite each other, so their midpoint is the centre.
    GeomPoint c{half(p[4].x, p[0].x), half(p[0].y, p[4].y)};
    SList* reference = Node_NewList();
    Obj_OctagonOutline(static_cast<int32_t>(width), c.x, c.y, reference);
    // The corners are compared in order, so the reference has to run the same way round as the
    // candidate.
    if (Item_OutlineOrientation(reference) == -1)
        Vtx_Reverse(reference);
    GeomPoint r[8];
    bool match = Obj_CanonicalPoints(reference, 8, r) && sameCorners(p, r, 8);
    // The reference list belongs to this function and is freed before the result is looked at, so
    // both outcomes release it.
    Vtx_FreeList(reference, 1);
    if (!match)
        return kCapShapeNone;
    put(centre, sizes, c, width, width);
    return kCapShapeOctagon;
}

int Obj_RecognizePolygon(Workspace* w, const Item* polygon, GeomPoint* centre, int32_t sizes[2])
{
    if (!isKind(polygon, kItemPolygon) || (polygon->poly.voids && polygon->poly.voids->count > 0))
        return kCapShapeNone;
    int count = Vtx_ListCount(polygon->poly.outline);
    // The counts include the repeated closing point: 5 means four corners, 9 means eight. A
    // polygon with voids is refused before this.
    if (count == 5)
        return Obj_RecognizeRectOutline(w, polygon->poly.outline, centre, sizes);
    return count == 9 ? Obj_RecognizeOctagon(w, polygon->poly.outline, centre, sizes) : kCapShapeNone;
}

int Obj_RecognizeTwoCircles(Workspace*, const Item* first, GeomPoint* centre, int32_t sizes[2])
{
    const Item* second = first ? first->next : nullptr;
    // The order matters: the dark disc has to come first and the clear one after it. Equal radii
    // are still accepted.
    if (!isKind(first, kItemCircle) || !isKind(second, kItemCircle) || isClear(first) || !isClear(second))
        return kCapShapeNone;
    const ItemCircleTail& a = first->circle;
    const ItemCircleTail& b = second->circle;
    if (!agree(a.cx, b.cx) || !agree(a.cy, b.cy) || clearlyBelow(a.radius, b.radius))
        return kCapShapeNone;
    // Reported as diameters: radii 50 and 30 give 100 and 60.
    put(centre, sizes, GeomPoint{a.cx, a.cy}, 2 * int64_t{a.radius}, 2 * int64_t{b.radius});
    return kCapShapeDonut;
}

int Obj_RecognizeThermalLines(Workspace*, const Item* first, const int32_t donut[2])
{
    int gaps = 0;
    const Item* item = first;
    for (int i = 0; i < 2; ++i) {
        int gap = item ? gapOf(item, donut) : 0;
        if (gap == 0)
            return kCapShapeNone;
        gaps |= gap;
        item = item->next;
    }
    // The flags 1 and 2 combine to 3 only when the two lines lie on different diagonals, in either
    // order; two lines on the same diagonal fail.
    return gaps == 3 ? kCapShapeThermal : kCapShapeNone;
}

int Obj_RecognizeThermal(Workspace* w, const SList* items, GeomPoint* centre, int32_t sizes[2])
{
    const Item* first = Item_First(items);
    GeomPoint c{};
    int32_t donut[2] = {};
    // With three items the ring is one arc, with four it is a dark and a clear circle, and two
    // lines follow in both cases. The results go to locals, so the caller's values stay untouched
    // if the lines do not fit.
    int ring = items->count == 3 ? Obj_RecognizeArc(w, first, &c, donut) : Obj_RecognizeTwoCircles(w, first, &c, donut);
    if (ring != kCapShapeDonut)
        return kCapShapeNone;
    // A recognised ring proves that its own items exist, so these steps do not follow a null
    // pointer.
    const Item* lines = items->count == 3 ? first->next : first->next->next;
    if (Obj_RecognizeThermalLines(w, lines, donut) != kCapShapeThermal)
        return kCapShapeNone;
    put(centre, sizes, c, donut[0], donut[1]);
    return kCapShapeThermal;
}

int Obj_RecognizeShape(Workspace* w, const SList* items, GeomPoint* centre, int32_t sizes[2])
{
    int count = items ? items->count : 0;
    const Item* item = Item_First(items);
    GeomPoint c{};
    int32_t s[2] = {};
    int type = kCapShapeNone;
    if (count == 1) {
        switch (Item_GetKind(item)) {
        case kItemLine: type = Obj_RecognizeLine(w, item, &c, s); break;
        case kItemRect: {
            const Box& b = item->rect.rect;
            put(&c, s, GeomPoint{half(b.xmin, b.xmax), half(b.ymin, b.ymax)}, int64_t{b.xmax} - b.xmin,
                int64_t{b.ymax} - b.ymin);
            // A square is also named a rectangle at first; the normalising step at the end renames
            // it when both sizes are equal.
            type = kCapShapeRect;
            break;
        }
        case kItemCircle:
            put(&c, s, GeomPoint{item->circle.cx, item->circle.cy}, 2 * int64_t{item->circle.radius},
                2 * int64_t{item->circle.radius});
            type = kCapShapeRound;
            break;
        case kItemArc: type = Obj_RecognizeArc(w, item, &c, s); break;
        case kItemPolygon: type = Obj_RecognizePolygon(w, item, &c, s); break;
        default: break;
        }
    } else if (count == 2) {
        type = Obj_RecognizeTwoCircles(w, item, &c, s);
    } else if (count == 3 || count == 4) {
        type = Obj_RecognizeThermal(w, items, &c, s);
    }
    // Returning before the copy keeps the caller's centre and sizes as they were when nothing is
    // recognised.
    if (type == kCapShapeNone)
        return kCapShapeNone;
    put(centre, sizes, c, s[0], s[1]);
    return Obj_NormalizeShapeType(sizes, type);
}

void Obj_OctagonOutline(int32_t w, int32_t cx, int32_t cy, SList* vertices)
{
    int32_t d = w / 2;
    // Cuts each corner so that the eight sides come out nearly equal. For w = 100, d is 50 and e
    // is 50 - 29 = 21: straight sides are 42 long and slanted ones about 41.
    int32_t e = d - static_cast<int32_t>(std::trunc(w * kOctagonCut));
    const GeomPoint corners[8] = {{d, e}, {e, d}, {-e, d}, {-d, e}, {-d, -e}, {-e, -d}, {e, -d}, {d, -e}};
    // Obj_AddOctagon and Obj_RecognizeOctagon both rely on these corners, so a change here also
    // changes which existing octagons are recognised.
    for (const GeomPoint& p : corners)
        Vtx_Append(vertices, cx + p.x, cy + p.y, 0);
    Item_CloseVertexList(vertices);
}
