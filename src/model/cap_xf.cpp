// Transforms of the items of custom aperture definitions about the origin.
#include <cmath>
#include <utility>

#include "model/capdef.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/vertex.h"

namespace {

constexpr double kAngleTolerance = 0.001;
constexpr double kFactorTolerance = 1e-6;
constexpr double kShrinkLimit = 0.999998; // below it tiny items are dropped
constexpr int32_t kTinyWidth = 127;
constexpr int32_t kTinyBox = 126;

// A scaled value rounded half away from zero, held inside the coordinate limit so that a large
// factor can never wrap a 32-bit value.
int32_t scaled(int32_t v, double factor)
{
    double r = v * factor;
    if (r >= kGeomLimit)
        return kGeomLimit;
    return r <= -kGeomLimit ? -kGeomLimit : Geom_Round(r);
}

// A point map: mirror (sx, sy of +1 or -1) or scale (factor).
struct PointMap {
    int sx = 1;
    int sy = 1;
    double factor = 1.0;
    GeomPoint operator()(int32_t x, int32_t y) const
    {
        if (factor != 1.0)
            return GeomPoint{scaled(x, factor), scaled(y, factor)};
        return GeomPoint{sx * x, sy * y};
    }
    int32_t length(int32_t r) const { return factor != 1.0 ? scaled(r, factor) : r; }
    bool reverses() const { return sx * sy < 0; }
};

void mapVertices(SList* vertices, const PointMap& map)
{
    for (Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
        GeomPoint p = map(v->x, v->y);
        Vtx_SetPoint(v, p.x, p.y);
    }
}

void mapItem(Item* item, const PointMap& map)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        mapVertices(item->line.vertices, map);
        Item_SetVertices(item, item->line.vertices);
        break;
    case kItemPolygon:
        mapVertices(item->poly.outline, map);
        Item_SetVertices(item, item->poly.outline);
        for (Item* hole = Item_First(item->poly.voids); hole; hole = hole->next)
            mapItem(hole, map);
        for (Item* fill = Item_First(item->poly.fills); fill; fill = fill->next)
            mapItem(fill, map);
        break;
    case kItemRect: {
        const Box b = item->rect.rect;
        GeomPoint a = map(b.xmin, b.ymin);
        GeomPoint c = map(b.xmax, b.ymax);
        Item_SetRect(item, a.x, a.y, c.x, c.y);
        break;
    }
    case kItemCircle: {
        GeomPoint c = map(item->circle.cx, item->circle.cy);
        Item_SetCircle(item, c.x, c.y, map.length(item->circle.radius));
        break;
    }
    case kItemArc: {
        const ItemArcTail a = item->arc;
        GeomPoint c = map(a.cx, a.cy);
        GeomPoint s = map(a.sx, a.sy);
        GeomPoint e = map(a.ex, a.ey);
        // A mirror turns the sense: the arc then runs counter-clockwise from the old end.
        if (map.reverses())
            std::swap(s, e);
        Item_SetArc(item, c.x, c.y, map.length(a.radius), s.x, s.y, e.x, e.y);
        break;
    }
    default:
        break;
    }
}

void mirrorItem(Item* item, int mode)
{
    PointMap map;
    map.sx = mode == 1 || mode == 3 ? -1 : 1;
    map.sy = mode == 2 || mode == 3 ? -1 : 1;
    if (map.sx != 1 || map.sy != 1)
        mapItem(item, map);
}

// Answers whether the item collapsed once its points were scaled, or was left tiny by shrinking,
// judged before its width is, so a halved line keeps its halved width.
bool scaleItem(Item* item, double factor, bool widths)
{
    PointMap map;
    map.factor = factor;
    mapItem(item, map);
    // Scaling down rounds nearby points onto one another, and scaling up clamps far points onto
    // the edge of the coordinate range.
    bool tiny = Item_DropRepeatedPoints(item) || (factor < kShrinkLimit && Obj_IsTinyItem(item));
    if (widths && item->width > 0) {
        double w = item->width * factor;
        item->width = w >= kGeomLimit ? kGeomLimit : static_cast<int32_t>(w);
        if (Item_GetKind(item) == kItemLine)
            Item_SetVertices(item, item->line.vertices);
    }
    return tiny;
}

bool nearOne(double factor) { return std::fabs(factor - 1.0) <= kFactorTolerance; }

// Drops the item when the shrinking left it tiny; answers the item that follows.
Item* dropIf(bool tiny, SList* items, Item* item, Item* next)
{
    if (tiny)
        Item_RemoveNoUndo(items, item);
    return next;
}

} // namespace

void Obj_TransformItems(SList* items, double rotation, int mirror, double factor)
{
    bool turn = std::fabs(rotation) > kAngleTolerance && std::fabs(rotation - 360.0) > kAngleTolerance;
    bool scale = !nearOne(factor);
    for (Item* item = Item_First(items); item;) {
        Item* next = item->next;
        mirrorItem(item, mirror);
        if (turn)
            Item_Rotate(item, 0, 0, rotation);
        const bool shrunkAway = scale && scaleItem(item, factor, false);
        item = dropIf(shrunkAway || (factor < kShrinkLimit && Obj_IsTinyItem(item)), items, item, next);
    }
}

void Obj_TransformOwnerItems(CapDef* def, double rotation, int mirror, double factor)
{
    if (def)
        Obj_TransformItems(def->items, rotation, mirror, factor);
}

void Obj_ScaleItems(SList* items, double factor)
{
    if (!(factor > kFactorTolerance) || nearOne(factor))
        return;
    for (Item* item = Item_First(items); item;) {
        Item* next = item->next;
        item = dropIf(scaleItem(item, factor, true), items, item, next);
    }
}

void Obj_ScaleCapDef(CapDef* def, double factor)
{
    if (def)
        Obj_ScaleItems(def->items, factor);
}

int Obj_IsTinyItem(const Item* item)
{
    if (!item)
        return 0;
    int kind = Item_GetKind(item);
    if ((kind == kItemLine || kind == kItemArc) && item->width < kTinyWidth)
        return 1;
    const Box& b = item->box;
    int64_t w = static_cast<int64_t>(b.xmax) - b.xmin;
    int64_t h = static_cast<int64_t>(b.ymax) - b.ymin;
    return w <= kTinyBox && h <= kTinyBox ? 1 : 0;
}
