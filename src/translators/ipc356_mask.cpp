// The solder-mask openings and copper points of the IPC-D-356 export.
#include "translators/ipc356_mask.h"

#include <algorithm>
#include <cmath>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/layer.h"
#include "walk/walk_pad.h"

namespace {

constexpr int kApRound = 1, kApThermal = 5, kApCustom = 6, kApDonut = 7, kApDonutSquare = 13, kApButterfly = 14,
              kApEllipse = 17, kApThermalRound = 24;

} // namespace

Ipc356MaskIndex::Ipc356MaskIndex(Workspace* w)
{
    const DcodeTable* table = Dcode_TableOf(w);
    const int32_t types[2] = {kIpc356TopMaskType, kIpc356BottomMaskType};
    for (int which = 0; which < 2; ++which) {
        Layer* layer = w ? Layer_FindByType(Layer_CurrentList(w), types[which]) : nullptr;
        Side& s = sides_[which];
        // Set before the flashes are read: a mask layer without a usable flash counts as closed
        // everywhere, while a missing layer counts as open.
        s.present = layer != nullptr;
        PadWalk* pads = nullptr;
        PadHit hit {};
        for (int r = layer ? Walk_PadFirst(w, layer, &pads, &hit) : kWalkEnd; r == kWalkFound;
             r = Walk_PadNext(w, pads, &hit)) {
            Box e {};
            if (!table || !Dcode_GetExtents(table, hit.aperture, &e))
                continue;
            const Box box {int32_t(int64_t {hit.x} + e.xmin), int32_t(int64_t {hit.y} + e.ymax),
                           int32_t(int64_t {hit.x} + e.xmax), int32_t(int64_t {hit.y} + e.ymin)};
            s.maxExtent = std::max({s.maxExtent, box.xmax - box.xmin, box.ymax - box.ymin});
            s.byLeft.push_back({box});
        }
        // openOn searches by binary search on xmin and stops at the first opening right of x, so
        // both need this order.
        std::sort(s.byLeft.begin(), s.byLeft.end(),
                  [](const Opening& a, const Opening& b) { return a.box.xmin < b.box.xmin; });
    }
}

bool Ipc356MaskIndex::openOn(const Side& s, int32_t x, int32_t y) const
{
    if (!s.present)
        return true;
    // Every opening that holds x starts at most the widest opening to its left.
    const int64_t from = int64_t {x} - s.maxExtent;
    // With maxExtent 100 and x 500 the scan starts at xmin 400, since an opening from 399 ends at
    // 499 or before. The 64-bit start keeps the subtraction from overflowing near the lowest x.
    auto it = std::lower_bound(s.byLeft.begin(), s.byLeft.end(), from,
                               [](const Opening& o, int64_t v) { return o.box.xmin < v; });
    for (; it != s.byLeft.end() && it->box.xmin <= x; ++it)
        if (x <= it->box.xmax && y >= it->box.ymin && y <= it->box.ymax)
            return true;
    return false;
}

// Only the sides named by *side are looked up. When both are closed the code stays at both and the
// answer is false; a code of none also gives false.
bool Ipc356MaskIndex::padOpen(int32_t x, int32_t y, int* side) const
{
    const bool top = (*side == kIpc356SideTop || *side == kIpc356SideBoth) && openOn(sides_[0], x, y);
    const bool bottom = (*side == kIpc356SideBottom || *side == kIpc356SideBoth) && openOn(sides_[1], x, y);
    if (*side == kIpc356SideBoth && top != bottom)
        *side = top ? kIpc356SideTop : kIpc356SideBottom;
    return top || bottom;
}

GeomPoint Ipc356_CopperPoint(const Aperture* ap, GeomPoint at)
{
    const int type = ApBase_GetType(ap);
    if (type != kApDonut && type != kApDonutSquare)
        return at;
    // This is the middle of the ring: sizes 1000 and 600 mean radii 500 and 300, and 1600 / 4 =
    // 400 lies halfway. At a rotation of 90 degrees the point is 400 above the centre in y.
    // Summing as double avoids integer overflow.
    const double r = (double(ap->GetSizeX()) + ap->GetMinSize2()) / 4.0;
    const double a = ap->GetRotation() * M_PI / 180.0;
    return {int32_t(std::lround(at.x + r * std::cos(a))), int32_t(std::lround(at.y + r * std::sin(a)))};
}

// The conductor records leave out the Y size for these classes. The square donut is not among
// them, although Ipc356_CopperPoint treats both donuts alike.
bool Ipc356_HasRoundBody(const Aperture* ap)
{
    switch (ApBase_GetType(ap)) {
    case kApRound:
    case kApThermal:
    case kApCustom:
    case kApDonut:
    case kApButterfly:
    case kApEllipse:
    case kApThermalRound: return true;
    default: return false;
    }
}
