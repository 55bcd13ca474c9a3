// The shared touch tests and distances.
#include "drc/drc_touch.h"

#include <cstdlib>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "picking/meas_clear.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/via.h"

namespace {

// The round flash a bare point stands for in the point tests, and the least width
// Drc_RoundTouchesFlash uses. Taken as a diameter, it reaches 5 units from the point.
constexpr int32_t kPointFlash = 10;

// Compares edge to edge: 0 and negative results touch, a gap of exactly 1 does not.
int touches(const MeasDesc& a, const MeasDesc& b)
{
    // A description of class kMeasNone has no shape to measure, so it is answered here and never
    // reaches Meas_Clearance.
    if (a.cls == kMeasNone || b.cls == kMeasNone)
        return 0;
    GeomPoint p1{}, p2{};
    return Meas_Clearance(&a, &b, &p1, &p2) < 1 ? 1 : 0;
}

bool measurable(const Item* item)
{
    if (!item)
        return false;
    // Masked because kind is compared by its kind bits alone; other bits set in the field must not
    // change the answer.
    const int kind = item->kind & kItemKindMask;
    return kind == kItemLine || kind == kItemCircle || kind == kItemArc || kind == kItemPolygon;
}

int flashTouches(Workspace* w, const MeasDesc& flash, const Item* item)
{
    MeasDesc d{};
    // The kind test comes first: it also catches a null item before Meas_DescribeItem is called.
    if (!measurable(item) || !Meas_DescribeItem(w, item, &d))
        return 0;
    return touches(flash, d);
}

} // namespace

Box Drc_FlashExtents(Workspace* w, int32_t x, int32_t y, int32_t aperture)
{
    // Starts as a box without size at the point; the call below grows it in place.
    Box b{x, y, x, y};
    Item_AddApertureExtentsAt(w, aperture, &b);
    return b;
}

Box Drc_PadExtents(Workspace* w, const NetNode* node)
{
    // Without a node the result is a point box at the origin, which looks the same as a real one
    // there, so callers that care must check the node first.
    return node ? Drc_FlashExtents(w, node->x, node->y, node->aperture) : Box{0, 0, 0, 0};
}

Box Drc_PadstackExtents(Workspace* w, const Padstack* padstack, int32_t x, int32_t y)
{
    // The point is a fallback for a padstack without real pads. The first real pad replaces it
    // instead of being joined to it, so (x, y) does not widen the union when a pad's extents leave
    // it out.
    Box all{x, y, x, y};
    bool any = false;
    for (const PadstackPad* pad = padstack ? padstack->firstPad : nullptr; pad; pad = pad->next) {
        if (!Drc_IsRealDcode(w, pad->aperture))
            continue;
        const Box e = Drc_FlashExtents(w, x, y, pad->aperture);
        if (any)
            Geom_BoxUnion(&all, &e);
        else
            all = e;
        any = true;
    }
    return all;
}

void Drc_OctagonRing(int32_t x, int32_t y, int32_t width, GeomPoint out[9])
{
    // Width 100 gives h = 50 and k = 20 (20.71 truncated), so the ring starts at (x - 20, y - 50)
    // and its ninth point repeats the first to close it. Width 101 gives the same ring, as the
    // half is an integer.
    const int32_t h = width / 2;
    const auto k = static_cast<int32_t>(h * 0.41428571428571426);
    const GeomPoint ring[9] = {{x - k, y - h}, {x - h, y - k}, {x - h, y + k}, {x - k, y + h}, {x + k, y + h},
                               {x + h, y + k}, {x + h, y - k}, {x + k, y - h}, {x - k, y - h}};
    for (int i = 0; i < 9; ++i)
        out[i] = ring[i];
}

int Drc_KeepNearest(int32_t candidate, GeomPoint a, GeomPoint b, int32_t* best, GeomPoint* bestA, GeomPoint* bestB)
{
    // Widened to 64 bits because the absolute value of the lowest int32 does not fit in 32. Ties
    // keep the earlier find: with a best of -5, a candidate of 5 changes nothing and -3 replaces
    // it.
    if (!best || std::llabs(int64_t{candidate}) >= std::llabs(int64_t{*best}))
        return 0;
    *best = candidate;
    if (bestA)
        *bestA = a;
    if (bestB)
        *bestB = b;
    return 1;
}

int Drc_IsRealDcode(Workspace* w, int32_t aperture)
{
    // Negative indices are stopped here, before the table lookup.
    const Aperture* ap = aperture >= 0 ? Dcode_GetAperture(Dcode_TableOf(w), aperture) : nullptr;
    if (!ap)
        return 0;
    const int type = ApBase_GetType(ap);
    return type != kApTypeNone && type != kApTypeNull ? 1 : 0;
}

int Drc_IsNoPadOrCustom(const DcodeTable* t, int32_t aperture)
{
    const Aperture* ap = aperture >= 0 ? Dcode_GetAperture(t, aperture) : nullptr;
    if (!ap)
        return 1;
    // Not the reverse of Drc_IsRealDcode: a custom aperture answers 1 to both, and one of type
    // kApTypeNone answers 0 to both.
    const int type = ApBase_GetType(ap);
    return type == kApTypeNull || type == kApTypeCustom ? 1 : 0;
}

int Drc_IsPadBelowSize(const DcodeTable* t, int32_t aperture, int32_t limit)
{
    // Also guards the lookup below, which relies on the index giving an aperture. A width equal to
    // the limit is not below it.
    if (Drc_IsNoPadOrCustom(t, aperture))
        return 1;
    return Ap_GetWidth(Dcode_GetAperture(t, aperture)) < limit ? 1 : 0;
}

int Drc_FlashesTouch(const Aperture* a, int32_t ax, int32_t ay, const Aperture* b, int32_t bx, int32_t by)
{
    if (!a || !b)
        return 0;
    return Ap_ClearanceTo(a, b, ax, ay, bx, by, nullptr, nullptr) < 1 ? 1 : 0;
}

int Drc_RoundTouchesFlash(Workspace* w, int32_t x, int32_t y, int32_t width, int32_t x2, int32_t y2,
                          int32_t aperture)
{
    // Widths under 10 are raised to 10, so a zero width still has a body to measure.
    return touches(Meas_FlashDesc(GeomPoint{x, y}, width < kPointFlash ? kPointFlash : width),
                   Meas_ApertureFlashDesc(w, GeomPoint{x2, y2}, aperture));
}

int Drc_FlashTouchesItem(Workspace* w, int32_t x, int32_t y, int32_t aperture, const Item* item)
{
    return flashTouches(w, Meas_ApertureFlashDesc(w, GeomPoint{x, y}, aperture), item);
}

int Drc_RoundTouchesItem(Workspace* w, int32_t x, int32_t y, int32_t width, const Item* item)
{
    // The width goes in as given, without the 10-unit minimum of Drc_RoundTouchesFlash.
    return flashTouches(w, Meas_FlashDesc(GeomPoint{x, y}, width), item);
}

int Drc_PointTouchesItem(Workspace* w, int32_t x, int32_t y, const Item* item)
{
    return Drc_RoundTouchesItem(w, x, y, kPointFlash, item);
}

int Drc_PointTouchesNode(Workspace* w, int32_t x, int32_t y, const NetNode* node)
{
    return node ? Drc_RoundTouchesFlash(w, x, y, kPointFlash, node->x, node->y, node->aperture) : 0;
}

int Drc_PointTouchesViaPad(Workspace* w, const Layer* layer, int32_t x, int32_t y, const Via* via)
{
    if (!via || !layer)
        return 0;
    // The aperture depends on the layer, so the same via can touch on one layer and not on
    // another.
    return Drc_RoundTouchesFlash(w, x, y, kPointFlash, via->x, via->y, Pstk_PadAperture(via->padstack, layer));
}

int Drc_CirclesTouch(GeomPoint c1, int32_t r1, int32_t w1, GeomPoint c2, int32_t r2, int32_t w2, int crossingOnly)
{
    const int64_t d = Geom_Distance(c1.x, c1.y, c2.x, c2.y);
    if (d == 0)
        return 1;
    if (crossingOnly)
        return 0;
    const int64_t gap = d < r1 ? r1 - d - r2 : d < r2 ? r2 - d - r1 : d - r1 - r2;
    return gap < (int64_t{w1} + w2) / 2 ? 1 : 0;
}

int32_t Drc_BoxesDistance(Box a, Box b)
{
    if (Geom_BoxesOverlap(a, b))
        return 0;
    GeomPoint p1{}, p2{};
    return Meas_BoxBox(a, b, &p1, &p2);
}
