// Rotation, scaling and mirroring of single items about the origin, and the vertex counts of a
// polygon.
#include "edit/shape/xf_item_shape.h"

#include <cmath>
#include <utility>

#include "model/comp.h"
#include "model/item.h"
#include "model/vertex.h"

namespace {

// One change of every point of an item: the point map, the radius map and whether it mirrors
// (which reverses an arc's sense and a ring's orientation).
struct ShapeMap {
    virtual ~ShapeMap() = default;
    virtual GeomPoint point(GeomPoint p) const = 0;
    // Turning and mirroring keep lengths, so the radius passes through here and only ScaleMap
    // overrides it.
    virtual int32_t radius(int32_t r) const { return r; }
    virtual bool mirrors() const { return false; }
};

// With offset, centre and mirror type all zero, the shared point transform is left with a plain
// turn about the origin.
struct RotateMap : ShapeMap {
    double angle;
    explicit RotateMap(double a) : angle(a) {}
    GeomPoint point(GeomPoint p) const override
    {
        XfPoint_TransformPoint(0, 0, 0, 0, angle, 0, &p);
        return p;
    }
};

// v x f rounded half away from zero, held inside the coordinate range so that no factor can wrap
// a value or the boxes computed from it.
int32_t scaleValue(int32_t v, double factor)
{
    // The half is added on the side of the sign and the cast below cuts towards zero: 5 x 0.5 =
    // 2.5 becomes 3.0 and gives 3, -5 x 0.5 becomes -3.0 and gives -3.
    double r = static_cast<double>(v) * factor;
    r = r >= 0 ? r + 0.5 : r - 0.5;
    // Both limits are tested before the cast because converting a double outside the int32_t range
    // is undefined; infinite products end here too. A NaN fails both tests and reaches the last
    // line.
    if (r >= kGeomLimit)
        return kGeomLimit;
    if (r <= -kGeomLimit)
        return -kGeomLimit;
    return r == r ? static_cast<int32_t>(r) : 0; // a NaN factor gives 0
}

struct ScaleMap : ShapeMap {
    double factor;
    explicit ScaleMap(double f) : factor(f) {}
    GeomPoint point(GeomPoint p) const override { return GeomPoint{scaleValue(p.x, factor), scaleValue(p.y, factor)}; }
    int32_t radius(int32_t r) const override { return scaleValue(r, factor); }
};

// Type 1 negates y, type 2 negates x.
struct MirrorMap : ShapeMap {
    // Any value other than 1 takes the branch that negates x.
    int type;
    explicit MirrorMap(int t) : type(t) {}
    GeomPoint point(GeomPoint p) const override
    {
        // The negation runs in 64 bits because the negative of the lowest int32_t does not fit in
        // 32.
        if (type == 1)
            return GeomPoint{p.x, Geom_Narrow(-int64_t{p.y})};
        return GeomPoint{Geom_Narrow(-int64_t{p.x}), p.y};
    }
    bool mirrors() const override { return true; }
};

// Twice the signed area's sign: exact in 128 bits.
int orientation(const SList* ring)
{
    // Shoelace sum: (0,0), (4,0), (4,3) gives 0 + 12 + 0 = 12, so 1 for counter-clockwise. An
    // empty ring or one without area gives 0.
    __int128 sum = 0;
    for (const Vertex* v = Vtx_First(ring); v; v = Vtx_Next(v)) {
        // The last vertex pairs with the first. If the ring already repeats its first vertex at
        // the end, that pair adds x*y - x*y = 0, so open and closed lists give the same sign.
        const Vertex* n = Vtx_Next(v) ? Vtx_Next(v) : Vtx_First(ring);
        sum += static_cast<__int128>(v->x) * n->y - static_cast<__int128>(n->x) * v->y;
    }
    return sum > 0 ? 1 : (sum < 0 ? -1 : 0);
}

void mapRing(SList* ring, const ShapeMap& map)
{
    // Taken before the loop, which overwrites the vertices in place.
    int before = orientation(ring);
    for (Vertex* v = Vtx_First(ring); v; v = Vtx_Next(v)) {
        GeomPoint p = map.point(GeomPoint{v->x, v->y});
        Vtx_SetPoint(v, p.x, p.y);
    }
    // A counter-clockwise square goes from 1 to -1 when mirrored, and reversing the list brings it
    // back to 1. A ring without area stays at 0 and keeps its order.
    if (map.mirrors() && orientation(ring) != before)
        Vtx_Reverse(ring);
}

// Dispatches on the item kind and calls itself for the voids of a polygon, which are polygon items
// with outlines of their own. Kinds without a case, texts among them, are left unchanged.
void mapItem(Item* item, const ShapeMap& map)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        for (Vertex* v = Vtx_First(item->line.vertices); v; v = Vtx_Next(v)) {
            GeomPoint p = map.point(GeomPoint{v->x, v->y});
            Vtx_SetPoint(v, p.x, p.y);
        }
        // The vertices were moved in place behind the item's back, so it is given its own list
        // again to bring its stored extents up to date.
        Item_SetVertices(item, item->line.vertices);
        break;
    case kItemPolygon:
        mapRing(item->poly.outline, map);
        Item_SetVertices(item, item->poly.outline);
        for (Item* hole = Item_First(item->poly.voids); hole; hole = hole->next)
            mapItem(hole, map);
        break;
    case kItemRect: {
        // Two opposite corners are mapped and may change sides: a quarter turn takes (0,0)-(4,2)
        // to (0,0) and (-2,4), which is the rectangle x -2 to 0, y 0 to 4.
        GeomPoint a = map.point(GeomPoint{item->rect.rect.xmin, item->rect.rect.ymin});
        GeomPoint b = map.point(GeomPoint{item->rect.rect.xmax, item->rect.rect.ymax});
        Item_SetRect(item, a.x, a.y, b.x, b.y);
        break;
    }
    case kItemCircle: {
        GeomPoint c = map.point(GeomPoint{item->circle.cx, item->circle.cy});
        Item_SetCircle(item, c.x, c.y, map.radius(item->circle.radius));
        break;
    }
    case kItemArc: {
        const ItemArcTail a = item->arc;
        GeomPoint c = map.point(GeomPoint{a.cx, a.cy});
        GeomPoint s = map.point(GeomPoint{a.sx, a.sy});
        GeomPoint e = map.point(GeomPoint{a.ex, a.ey});
        // Arcs run counter-clockwise from start to end. The quarter from (1,0) to (0,1) with y
        // negated would run from (1,0) to (0,-1), three quarters of the circle; exchanging the
        // ends keeps it a quarter.
        if (map.mirrors())
            std::swap(s, e);
        Item_SetArc(item, c.x, c.y, map.radius(a.radius), s.x, s.y, e.x, e.y);
        break;
    }
    default:
        break;
    }
}

} // namespace

void Xf_RotateItem(Item* item, double angle) { mapItem(item, RotateMap(angle)); }

void Xf_ScaleItem(Item* item, double factor) { mapItem(item, ScaleMap(factor)); }

void Xf_MirrorItemY(Item* item) { mapItem(item, MirrorMap(1)); }

void Xf_MirrorItemX(Item* item) { mapItem(item, MirrorMap(2)); }

void Xf_PolygonCounts(const Item* polygon, int32_t* total, int32_t* rings, int32_t* largest)
{
    // Counted in locals and written at the end, so callers get zeros for other kinds and may leave
    // out any output.
    int32_t t = 0, r = 0, l = 0;
    if (Item_GetKind(polygon) == kItemPolygon) {
        // A missing list adds no vertices but still counts as a ring. An outline of 5 with voids
        // of 4 and 7 gives total 16, rings 3, largest 7.
        auto count = [&](const SList* list) {
            int32_t n = list ? list->count : 0;
            t += n;
            r += 1;
            l = n > l ? n : l;
        };
        count(polygon->poly.outline);
        for (const Item* hole = Item_First(polygon->poly.voids); hole; hole = hole->next)
            count(hole->poly.outline);
    }
    if (total)
        *total = t;
    if (rings)
        *rings = r;
    if (largest)
        *largest = l;
}
