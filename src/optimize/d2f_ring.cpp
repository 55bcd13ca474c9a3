// Rings at drill hits: a painted donut around a hole becomes a flash of a Donut D-code.
#include <algorithm>
#include <cstdlib>

#include "apertures/ap_donut.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "optimize/d2f_shape.h"
#include "raster/ras_bitmap.h"
#include "raster/ras_mask.h"

namespace d2f {
namespace {

// Decides whether a group of painted objects forms a ring and defines the Donut D-code for it.
// measureDonut draws the group, reads the ring's edges along the middle row and middle column,
// averages them into two diameters, then flashes an ideal donut and compares the two pictures.
// defineDonut takes such diameters and rounds them to whole mils for the table. ringCentred is a
// separate test of a hit against a bounding box. kLeave means the group is not taken as a ring,
// kStop that a bitmap or D-code could not be had.
constexpr int kMsgAuto = 637;
constexpr int kMsgCaption = 1;
constexpr int kMsgNoDcode = 13;
constexpr int32_t kRingPixel = 1587;
constexpr int32_t kRingMargin = 25400;
constexpr int32_t kRingOffCentre = 3175;
constexpr int32_t kMilUnits = 12700;

// The runs of set pixels along one row (or column) of the picture: first and last pixel of each.
struct Run {
    int32_t first, last;
};

std::vector<Run> runsAlong(const RasterBitmap* b, bool column, int32_t line)
{
    std::vector<Run> runs;
    const int32_t n = column ? b->height : b->width;
    for (int32_t i = 0; i < n;) {
        auto set = [&](int32_t k) { return column ? Ras_GetPixel(b, line, k) : Ras_GetPixel(b, k, line); };
        if (!set(i)) {
            ++i;
            continue;
        }
        int32_t j = i;
        // The run grows to its last set pixel, so the pixels 0110111 give the runs 1 to 2 and 4 to
        // 6.
        while (j + 1 < n && set(j + 1))
            ++j;
        runs.push_back(Run{i, j});
        i = j + 1;
    }
    return runs;
}

// The four edges of a ring across one axis in world coordinates: outer low, inner low, inner
// high, outer high. False unless the line crosses exactly two runs that stop short of the edge.
bool ringEdges(const RasterBitmap* b, bool column, int32_t edges[4])
{
    const int32_t n = column ? b->height : b->width;
    const std::vector<Run> runs = runsAlong(b, column, column ? (b->width - 1) / 2 : (b->height - 1) / 2);
    // A ring cut through its middle shows one wall on each side of the hole, while a filled pad
    // shows one run. A run that reaches the last pixel may continue outside the picture, so it is
    // refused.
    if (runs.size() != 2 || runs[1].last >= n - 1)
        return false;
    const int32_t origin = column ? b->ymin : b->xmin;
    auto world = [&](int32_t pixel) { return static_cast<int32_t>(origin + int64_t{pixel} * b->pixelSize); };
    // The far edge of a run is the start of the pixel after it, hence the + 1. With origin 0 and
    // pixel size 1587, runs 5 to 9 and 20 to 24 give 7935, 15870, 31740 and 39675.
    edges[0] = world(runs[0].first);
    edges[1] = world(runs[0].last + 1);
    edges[2] = world(runs[1].first);
    edges[3] = world(runs[1].last + 1);
    return true;
}

} // namespace

bool ringEdgesCentred(const int32_t e[4])
{
    // Each sum is twice a centre, so the second condition is the stricter one. Edges 0, 22000,
    // 62000, 80000 give sums 80000 and 84000: the centres differ by 2000, which passes the first
    // test, but the sums by 4000, which fails the second.
    const int64_t outer = int64_t{e[0]} + e[3], inner = int64_t{e[1]} + e[2];
    return std::llabs(outer / 2 - inner / 2) < kRingOffCentre && std::llabs(outer - inner) < kRingOffCentre;
}

// Rounds to the nearest multiple of 12700, halves upwards: 19049 becomes 12700 and 19050 becomes
// 25400. Meant for sizes that are not negative; below 6350 the result is 0.
int32_t toWholeMils(int32_t v) { return static_cast<int32_t>((int64_t{v} + kMilUnits / 2) / kMilUnits * kMilUnits); }

bool ringCentred(const Box& u, GeomPoint hit, int32_t tolerance)
{
    if (hit.x < u.xmin || hit.x > u.xmax || hit.y < u.ymin || hit.y > u.ymax)
        return false;
    const int64_t cx = (int64_t{u.xmin} + u.xmax + 1) / 2, cy = (int64_t{u.ymin} + u.ymax + 1) / 2;
    const double dx = double(hit.x - cx), dy = double(hit.y - cy);
    // Squared in double to avoid integer overflow. The comparison is strict, so tolerance 0
    // accepts no hit, not even an exact one.
    return dx * dx + dy * dy < double(tolerance) * double(tolerance);
}

int measureDonut(Workspace* w, const std::vector<D2fObj>& group, int32_t* outer, int32_t* inner)
{
    // The group must not be empty. The outputs are written only when kGoOn is returned.
    Box u = group.front().ext;
    for (const D2fObj& o : group)
        Geom_BoxUnion(&u, &o.ext);
    // The margin leaves 12700, about 8 pixels, on each side, so the outer edge of a ring stays
    // clear of the border that ringEdges refuses.
    const int32_t side = static_cast<int32_t>(std::min<int64_t>(std::max(widthOf(u), heightOf(u)) + int64_t{kRingMargin}, INT32_MAX / 2));
    Bitmap drawn = newSquare(kRingPixel, side);
    Bitmap ring = newSquare(kRingPixel, side);
    if (!drawn || !ring)
        return kStop;
    const int32_t cx = static_cast<int32_t>((int64_t{u.xmin} + u.xmax + 1) / 2);
    const int32_t cy = static_cast<int32_t>((int64_t{u.ymin} + u.ymax + 1) / 2);
    // Both pictures share size and centre, so the later Xor compares matching pixels.
    Ras_CentreAt(drawn.get(), cx, cy);
    Ras_CentreAt(ring.get(), cx, cy);
    Masks masks;
    for (const D2fObj& o : group)
        paint(w, o, drawn.get(), masks);
    int32_t h[4], v[4];
    if (!ringEdges(drawn.get(), false, h) || !ringEdges(drawn.get(), true, v) || !ringEdgesCentred(h) || !ringEdgesCentred(v))
        return kLeave;
    const int32_t od = static_cast<int32_t>((int64_t{h[3]} - h[0] + v[3] - v[0] + 1) / 2);
    const int32_t id = static_cast<int32_t>((int64_t{h[2]} - h[1] + v[2] - v[1] + 1) / 2);
    if (id <= 0 || od <= id)
        return kLeave;
    OwnedAperture donut(Dcode_NewAperture(kApTypeDonut, od, id, 0, nullptr, nullptr));
    if (!donut)
        return kLeave;
    {
        // The donut lives only in this function, so its mask gets a list of its own, freed at the
        // end of this block.
        Masks own;
        Ras_FlashAperture(w, ring.get(), own.list(), static_cast<int32_t>((int64_t{h[0]} + h[3]) / 2),
                          static_cast<int32_t>((int64_t{v[0]} + v[3]) / 2), donut.get(), 1);
    }
    Ras_Xor(ring.get(), drawn.get());
    // Differences thinner than 1 percent of the outer diameter pass, such as steps along the
    // edges. For 1270000 the limit is 12700, about 8 pixels.
    if (holdsBlock(ring.get(), std::max(1, Ras_WorldToPixels(ring.get(), od / 100))))
        return kLeave;
    *outer = od;
    *inner = id;
    return kGoOn;
}

int defineDonut(Workspace* w, int32_t outer, int32_t inner, D2fDefinition* def)
{
    // Rounding comes only here, after the comparison was made with the measured sizes.
    const int32_t index = Dcode_Define(Dcode_TableOf(w), kApTypeDonut, toWholeMils(outer), toWholeMils(inner), 0, nullptr, nullptr);
    if (index < 0) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgAuto, kMsgNoDcode), Msg_GetText(kMsgAuto, kMsgCaption), kMbOk | kMbIconExclamation);
        return kStop;
    }
    def->mode = 0;
    def->dcode = ApBase_DcodeIndexToNumber(index);
    return kGoOn;
}

} // namespace d2f
