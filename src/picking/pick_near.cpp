// Whether a pick lands on an object's drawn shape: a find's box is the pick point grown by the
// pick distance, and an object counts when the point lies inside what it draws or within that
// distance of its edge (a flash by its aperture's shape, a track by its width).
#include <cstdint>
#include <cstdlib>

#include "core/app_workspace.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/model_services.h"
#include "model/vertex.h"

namespace {

// The point's distance to the edge of the box of half size `reach` around the shape's extents:
// beyond the reach nothing of the shape can be near.
bool withinExtents(Box e, int32_t reach, GeomPoint p)
{
    return int64_t{p.x} >= int64_t{e.xmin} - reach && int64_t{p.x} <= int64_t{e.xmax} + reach &&
           int64_t{p.y} >= int64_t{e.ymin} - reach && int64_t{p.y} <= int64_t{e.ymax} + reach;
}

const Aperture* apertureOf(Workspace* w, int32_t index)
{
    return index >= 0 ? Model_Services().getAperture(w, index) : nullptr;
}

// Half the width a LINE, ARC or CIRCLE is drawn with: its aperture's draw width, else its own.
int32_t halfWidth(Workspace* w, const Item* item)
{
    if (const Aperture* ap = apertureOf(w, item->aperture))
        return ap->GetMinSize() / 2;
    return std::abs(item->width) / 2;
}

// The nearest segment of the path within `reach`; its ends go to the hit.
bool pathNear(const SList* vertices, GeomPoint p, int32_t reach, PickHit* hit)
{
    const Vertex* v = Vtx_First(vertices);
    bool found = false;
    int32_t best = 0;
    for (const Vertex* n = v ? Vtx_Next(v) : nullptr; n; v = n, n = Vtx_Next(n)) {
        const int32_t d = Geom_PointSegmentDistance(p.x, p.y, v->x, v->y, n->x, n->y, 1, nullptr);
        if (d > reach || (found && d >= best))
            continue;
        found = true;
        best = d;
        Pick_SetHit(hit, GeomPoint{v->x, v->y}, GeomPoint{n->x, n->y});
    }
    return found;
}

bool circleNear(const Item* item, GeomPoint p, int32_t half, int32_t reach)
{
    const ItemCircleTail& c = item->circle;
    const int64_t d = Geom_Distance(p.x, p.y, c.cx, c.cy);
    if (item->fill)
        return d <= int64_t{c.radius} + half + reach;
    return std::llabs(d - c.radius) <= int64_t{half} + reach;
}

} // namespace

int32_t Pick_BoxReach(Box box)
{
    const int64_t w = int64_t{box.xmax} - box.xmin, h = int64_t{box.ymax} - box.ymin;
    return int32_t((w < h ? w : h) / 2);
}

int Pick_FlashNear(Workspace* w, const PickFilter* f, int32_t aperture, int32_t x, int32_t y, Box box)
{
    if (Geom_PointInBox(x, y, box))
        return 1;
    if (!f || !f->byShape)
        return 0;
    const Aperture* ap = apertureOf(w, aperture);
    if (!ap)
        return 0;
    const GeomPoint p = Geom_BoxCenter(&box);
    const int32_t reach = Pick_BoxReach(box);
    Box e = ap->GetExtents();
    Geom_OffsetBox(&e, x, y);
    if (!withinExtents(e, reach, p))
        return 0;
    return ap->DistanceTo(p.x, p.y, x, y, nullptr) <= reach ? 1 : 0;
}

int Pick_ItemNear(Workspace* w, const PickFilter* f, const Item* item, Box box)
{
    if (!item || !f || !f->byShape)
        return 0;
    const GeomPoint p = Geom_BoxCenter(&box);
    const int32_t reach = Pick_BoxReach(box);
    const int kind = item->kind & kItemKindMask;
    if (kind != kItemLine && kind != kItemArc && kind != kItemCircle)
        return 0;
    const int32_t half = halfWidth(w, item);
    const int64_t sum = int64_t{half} + reach;
    const int32_t within = sum > INT32_MAX ? INT32_MAX : int32_t(sum);
    Box e{};
    Item_Extents(&e, w, item);
    if (!withinExtents(e, within, p))
        return 0;
    switch (kind) {
    case kItemLine:
        return pathNear(item->line.vertices, p, within, Pick_HitOf(w)) ? 1 : 0;
    case kItemArc: {
        const ItemArcTail& a = item->arc;
        GeomPoint on{};
        if (Geom_PointArcDistance(p, GeomPoint{a.cx, a.cy}, GeomPoint{a.sx, a.sy}, GeomPoint{a.ex, a.ey}, &on) > within)
            return 0;
        Pick_SetHit(Pick_HitOf(w), on, on);
        return 1;
    }
    default:
        return circleNear(item, p, half, reach) ? 1 : 0;
    }
}
