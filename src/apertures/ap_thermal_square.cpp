// The square thermal (type 25: a square ring) and the square-round thermal (type 26: a square
// with a round hole), both broken by any number of gaps; and the gap channel that opens a
// square or rectangular ring square to its sides.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/ap_thermal.h"
#include "apertures/internal/ap_thermal_util.h"
#include "core/msg_catalog.h"
#include "model/aperture_params.h"
#include "model/units.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr int kSquareModule = 849;
constexpr int kSqRndModule = 850;

int32_t clampedCount(int32_t count) { return count > kApThermalMaxSpokes ? kApThermalMaxSpokes : count; }

// Straight bars of half width g from the centre past every corner of the square of half side H,
// subtracted from the shape at A0 + k x step.
PEGeom cutStraightBars(PEGeom shape, int32_t H, int32_t g, double first, int32_t count)
{
    // The square's corners lie H x sqrt(2) from the centre: 1.4143 H, a unit or more past them.
    const int32_t within = static_cast<int32_t>(std::ceil(H * 1.4143)) + 1;
    return ApThermal_SubtractSpokes(shape, H, within, 2 * H, g, first, ApThermal_Step(count), clampedCount(count));
}

// Where the two edges of a gap at the angle cross the inner square (p1 right of the gap's middle
// line, p2 left of it); false for a gap wider than the inner square, which has no crossings.
bool squareGapCrossings(int32_t h, int32_t g, double angle, GeomPoint* p1, GeomPoint* p2)
{
    double radians = angle * M_PI / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    GeomPoint end = {Geom_Trunc(2.0 * h * c), Geom_Trunc(2.0 * h * s)};
    GeomPoint left = {-Geom_Trunc(g * s), Geom_Trunc(g * c)};
    return ApThermal_FirstBoxCrossing(left, GeomPoint{end.x + left.x, end.y + left.y}, h, h, p2) &&
           ApThermal_FirstBoxCrossing(GeomPoint{-left.x, -left.y}, GeomPoint{end.x - left.x, end.y - left.y}, h, h,
                                      p1);
}

// A gap cut square to the sides it crosses: the channel between those crossings; null where
// there are none.
PEGeom squareGapChannel(int32_t h, int32_t H, int32_t g, double angle)
{
    GeomPoint p1;
    GeomPoint p2;
    if (!squareGapCrossings(h, g, angle, &p1, &p2))
        return nullptr;
    PEGeom channel = ApThermal_GapChannel(p1, p2, h, h, H, H);
    if (!KyvexPE_FirstVtx(channel)) {
        Poly_DeleteGeom(channel);
        return nullptr;
    }
    return channel;
}

bool gapChannelPoints(GeomPoint p1, GeomPoint p2, int32_t hx, int32_t hy, int32_t HX, int32_t HY,
                      std::vector<GeomPoint>& pts);

// The bands the gap channels take of the square ring of half sides H and h, merged: what each
// channel takes of the ring is the ring within its box (a channel spans the ring's width square to
// the sides; its one slanted edge, across an inner corner, cuts off a corner of its box that lies
// in the hole), and each box takes whole bands of the four strips along the outer sides (x >= h,
// y >= h, x <= -h, y <= -h), which merge there into few rectangles that meet only at the
// corners. The union of channels that overlap by the hundred was most of such a thermal's time;
// the bands take the same area, all on the grid. False where a box would take part of a strip's
// width, which no channel's does.
bool gapBands(int32_t h, int32_t H, int32_t g, double first, int32_t count,
              std::vector<std::vector<GeomPoint>>& bands)
{
    if (h < 1 || H <= h)
        return false;
    std::vector<std::pair<int32_t, int32_t>> taken[4]; // along each strip: y, x, y, x
    const double step = ApThermal_Step(count);
    std::vector<GeomPoint> pts;
    for (int32_t k = 0; k < clampedCount(count); ++k) {
        GeomPoint p1;
        GeomPoint p2;
        if (!squareGapCrossings(h, g, first + k * step, &p1, &p2) || !gapChannelPoints(p1, p2, h, h, H, H, pts))
            continue;
        int32_t x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
        for (const GeomPoint& p : pts) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        // Each strip across (from h to H outward) and along (from -H to H).
        const struct {
            int32_t acrossLo, acrossHi, alongLo, alongHi;
        } strips[4] = {{x0, x1, y0, y1}, {y0, y1, x0, x1}, {-x1, -x0, y0, y1}, {-y1, -y0, x0, x1}};
        for (int side = 0; side < 4; ++side) {
            const auto& st = strips[side];
            if (st.acrossHi <= h || st.alongHi <= -H || st.alongLo >= H || st.alongLo >= st.alongHi)
                continue; // nothing of the strip with an area
            if (st.acrossLo > h || st.acrossHi < H)
                return false;
            taken[side].emplace_back(std::max(st.alongLo, -H), std::min(st.alongHi, H));
        }
    }
    bands.clear();
    for (int side = 0; side < 4; ++side) {
        std::sort(taken[side].begin(), taken[side].end());
        for (size_t i = 0; i < taken[side].size();) {
            int32_t lo = taken[side][i].first;
            int32_t hi = taken[side][i].second;
            for (++i; i < taken[side].size() && taken[side][i].first <= hi; ++i)
                hi = std::max(hi, taken[side][i].second);
            // The band, with a lip a unit into the hole along the stretch of the hole's edge it
            // takes: an inner edge on the hole's would leave the pieces either side of it joined
            // along that edge in the engine's outlines. Across (outward) and along the strip first.
            const int32_t bottom = std::max(lo, -h);
            const int32_t top = std::min(hi, h);
            std::vector<GeomPoint> outline = {{H, lo}, {H, hi}, {h, hi}};
            if (bottom < top)
                outline.insert(outline.end(), {{h, top}, {h - 1, top}, {h - 1, bottom}, {h, bottom}});
            outline.push_back(GeomPoint{h, lo});
            std::vector<GeomPoint> turned;
            for (const GeomPoint& p : outline) {
                const GeomPoint q = side == 0   ? p
                                    : side == 1 ? GeomPoint{p.y, p.x}
                                    : side == 2 ? GeomPoint{-p.x, p.y}
                                                : GeomPoint{p.y, -p.x};
                if (turned.empty() || turned.back().x != q.x || turned.back().y != q.y)
                    turned.push_back(q);
            }
            bands.push_back(std::move(turned));
        }
    }
    return true;
}

// Takes over the square ring and subtracts the gap channels at A0 + k x step all in one
// subtraction (one at a time, each pass took the whole ring, cut into more pieces by every gap,
// again: 360 gaps took half a second), as the merged bands they take where gapBands finds them.
// The channels' edges run square to the sides, but for the one across an inner corner, which
// lies in the hole, so their crossings with the ring and each other where the ring is are grid
// points, and the one pass leaves what the passes one by one left.
PEGeom cutSquareGaps(PEGeom shape, int32_t h, int32_t H, int32_t g, double first, int32_t count)
{
    PEGeom channels = KyvexPE_NewPEList();
    if (!channels) {
        Poly_DeleteGeom(shape);
        return nullptr;
    }
    bool any = false;
    std::vector<std::vector<GeomPoint>> bands;
    if (gapBands(h, H, g, first, count, bands)) {
        for (const std::vector<GeomPoint>& b : bands) {
            ApThermal_AddSolid(channels, Ap_GeomFromPoints(b.data(), static_cast<int>(b.size()) - 1));
            any = true;
        }
    } else {
        const double step = ApThermal_Step(count);
        for (int32_t k = 0; k < clampedCount(count); ++k) {
            PEGeom channel = squareGapChannel(h, H, g, first + k * step);
            if (!channel)
                continue;
            ApThermal_AddSolid(channels, channel);
            any = true;
        }
    }
    if (any)
        shape = ApThermal_SubtractCut(shape, channels);
    Poly_DeleteGeom(channels);
    return shape;
}

// The part of the segment from a to b (t from 0 to 1) that lies within margin of the bar turned
// to (c, s): along it from -margin to length + margin, across it within half + margin. False when
// the segment misses that grown bar.
bool barCover(const double a[2], const double b[2], double c, double s, double length, double half, double margin,
              double* t0, double* t1)
{
    double lo = 0.0;
    double hi = 1.0;
    auto clip = [&lo, &hi](double at, double slope, double least, double most) {
        if (slope == 0.0) {
            if (at < least || at > most)
                hi = -1.0;
            return;
        }
        double u = (least - at) / slope;
        double v = (most - at) / slope;
        lo = std::max(lo, std::min(u, v));
        hi = std::min(hi, std::max(u, v));
    };
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    clip(a[0] * c + a[1] * s, dx * c + dy * s, -margin, length + margin);
    clip(-a[0] * s + a[1] * c, -dx * s + dy * c, -half - margin, half + margin);
    *t0 = lo;
    *t1 = hi;
    return lo <= hi;
}

// What the straight bars of a square thermal leave of one side of its square, from corner a to
// corner b: whether a point of it (the first corner alone when cornerOnly) stays margin clear of
// every bar.
bool sideKeepsPoint(const double a[2], const double b[2], const std::vector<double>& turns, double length,
                    double half, double margin, bool cornerOnly)
{
    std::vector<std::pair<double, double>> covered;
    for (size_t k = 0; k + 1 < turns.size(); k += 2) {
        double t0 = 0.0;
        double t1 = 0.0;
        if (!barCover(a, b, turns[k], turns[k + 1], length, half, margin, &t0, &t1))
            continue;
        if (cornerOnly && t0 <= 0.0)
            return false;
        covered.emplace_back(t0, t1);
    }
    if (cornerOnly)
        return true;
    std::sort(covered.begin(), covered.end());
    double reached = 0.0;
    for (const auto& [t0, t1] : covered) {
        if (t0 > reached)
            return true;
        reached = std::max(reached, t1);
    }
    return reached < 1.0;
}

// The rotation as a definition writes it: trimmed fixed digits, or, for an angle whose fixed
// digits would not fit the text (a far angle read from a damaged file), an exact exponent form,
// so that the definition reads back to the same rotation.
UnitsText rotationText(double rotation)
{
    return std::fabs(rotation) < 1e15 ? Units_FormatTrimmed(rotation, 2) : ApThermal_ExactRotationText(rotation);
}

Aperture* newPlainSquare(int32_t side)
{
    ApSquare* pad = Ap_Make<ApSquare>();
    if (pad) {
        pad->side = side;
        pad->UpdateShape();
    }
    return pad;
}

} // namespace

namespace {

// The outline of the gap channel ApThermal_GapChannel makes, into pts; false where the crossings
// make none.
bool gapChannelPoints(GeomPoint p1, GeomPoint p2, int32_t hx, int32_t hy, int32_t HX, int32_t HY,
                      std::vector<GeomPoint>& pts)
{
    const int32_t x1 = p1.x;
    const int32_t y1 = p1.y;
    const int32_t x2 = p2.x;
    const int32_t y2 = p2.y;
    pts.assign({p1, p2});
    auto add = [&pts](int32_t x, int32_t y) { pts.push_back(GeomPoint{x, y}); };
    if (x1 == x2 && x2 > 0) { // right side
        y2 == hy ? (add(x2, HY), add(HX, HY)) : add(HX, y2);
        y1 == -hy ? (add(HX, -HY), add(x1, -HY)) : add(HX, y1);
    } else if (y1 == y2 && y1 > 0) { // top side
        x2 == -hx ? (add(-HX, y2), add(-HX, HY)) : add(x2, HY);
        x1 == hx ? (add(HX, HY), add(HX, y1)) : add(x1, HY);
    } else if (x1 == x2 && x1 < 0) { // left side
        y2 == -hy ? (add(x2, -HY), add(-HX, -HY)) : add(-HX, y2);
        y1 == hy ? (add(-HX, HY), add(x1, HY)) : add(-HX, y1);
    } else if (y1 == y2 && y1 < 0) { // bottom side
        x2 == hx ? (add(HX, y2), add(HX, -HY)) : add(x2, -HY);
        x1 == -hx ? (add(-HX, -HY), add(-HX, y1)) : add(x1, -HY);
    } else if (x1 == hx && y2 == hy) { // upper right corner
        add(x2, HY), add(HX, HY), add(HX, y1);
    } else if (y1 == hy && x2 == -hx) { // upper left corner
        add(-HX, y2), add(-HX, HY), add(x1, HY);
    } else if (x1 == -hx && y2 == -hy) { // lower left corner
        add(x2, -HY), add(-HX, -HY), add(-HX, y1);
    } else if (y1 == -hy && x2 == hx) { // lower right corner
        add(HX, y2), add(HX, -HY), add(x1, -HY);
    } else {
        return false;
    }
    return true;
}

} // namespace

PEGeom ApThermal_GapChannel(GeomPoint p1, GeomPoint p2, int32_t hx, int32_t hy, int32_t HX, int32_t HY)
{
    std::vector<GeomPoint> pts;
    if (!gapChannelPoints(p1, p2, hx, hy, HX, HY, pts))
        return KyvexPE_NewPEPoly();
    return Ap_GeomFromPoints(pts.data(), static_cast<int>(pts.size()) - 1);
}

bool ApThermal_FirstBoxCrossing(GeomPoint s, GeomPoint e, int32_t hx, int32_t hy, GeomPoint* out)
{
    if (s.x <= -hx || s.x >= hx || s.y <= -hy || s.y >= hy)
        return false;
    double dx = static_cast<double>(e.x) - s.x;
    double dy = static_cast<double>(e.y) - s.y;
    double tx = dx > 0 ? (hx - s.x) / dx : dx < 0 ? (-hx - s.x) / dx : HUGE_VAL;
    double ty = dy > 0 ? (hy - s.y) / dy : dy < 0 ? (-hy - s.y) / dy : HUGE_VAL;
    double t = tx < ty ? tx : ty;
    if (t > 1.0)
        return false;
    GeomPoint p = {Geom_Round(s.x + t * dx), Geom_Round(s.y + t * dy)};
    if (tx <= ty)
        p.x = dx > 0 ? hx : -hx;
    if (ty <= tx)
        p.y = dy > 0 ? hy : -hy;
    p.x = p.x > hx ? hx : p.x < -hx ? -hx : p.x;
    p.y = p.y > hy ? hy : p.y < -hy ? -hy : p.y;
    *out = p;
    return true;
}

void ApThermal_RectCorners(int32_t hx, int32_t hy, double rotation, GeomPoint* corners)
{
    corners[0] = GeomPoint{-hx, hy};
    corners[1] = GeomPoint{hx, hy};
    corners[2] = GeomPoint{hx, -hy};
    corners[3] = GeomPoint{-hx, -hy};
    Ap_RotatePoints(corners, 4, rotation);
    corners[4] = corners[0];
}

namespace {

// The box of the square of half side H turned by the rotation, as the engine's bounds of what the
// cuts leave of it: kept[i] tells that corner i (clockwise from the upper right) comes through
// the cuts as it was, sideKept(i) that some point of side i (from corner i to the next) does.
// Each side of the box is the farthest corner when that corner is kept; on a square the rotation
// keeps upright, the farthest side when a point of it is kept. False where neither holds.
template <class SideKept>
bool keptSquareBox(int32_t H, double rotation, const bool kept[4], SideKept sideKept, Box* box)
{
    const double corner[4][2] = {{1.0 * H, 1.0 * H}, {1.0 * H, -1.0 * H}, {-1.0 * H, -1.0 * H}, {-1.0 * H, 1.0 * H}};
    GeomPoint turned[4];
    bool square = true; // the rotation keeps the sides upright (none, or whole quarter turns)
    for (int i = 0; i < 4; ++i) {
        turned[i] = GeomPoint{Geom_Trunc(corner[i][0]), Geom_Trunc(corner[i][1])};
        if (std::fabs(rotation) > kApAngleTolerance)
            KyvexPE_RotatePoint(rotation, &turned[i].x, &turned[i].y);
        square = square && std::abs(turned[i].x) == H && std::abs(turned[i].y) == H;
    }
    int32_t found[4] = {0, 0, 0, 0}; // xmin, ymax, xmax, ymin
    for (int side = 0; side < 4; ++side) {
        const int sign = side == 0 || side == 3 ? -1 : 1;
        auto along = [&turned, side, sign](int i) { return sign * (side % 2 == 0 ? turned[i].x : turned[i].y); };
        int32_t best = along(0);
        for (int i = 1; i < 4; ++i)
            best = std::max(best, along(i));
        bool held = false;
        for (int i = 0; i < 4 && !held; ++i) {
            if (along(i) != best)
                continue;
            const int next = (i + 1) % 4;
            held = kept[i] || (square && along(next) == best && sideKept(i));
        }
        if (!held)
            return false;
        found[side] = sign * best;
    }
    *box = Box{found[0], found[1], found[2], found[3]};
    return true;
}

} // namespace

bool ApThermal_StraightCutSquareBox(int32_t H, int32_t hole, int32_t g, double first, int32_t count, double rotation,
                                    Box* box)
{
    // The square and the bars are straight: the engine snaps their crossings to the grid, and
    // the bars were turned with rounding, so a corner or side point a few units clear of every
    // bar comes through the cuts as it was. The hole is cut on chords and its arcs carried back,
    // so it must keep twice the deviation from the sides.
    const int64_t apart = 2 * int64_t{KyvexPE_GetDeviation()};
    const double margin = 4.0;
    const bool cuts = count > 0 && g > 0;
    // Bars that meet all round leave nothing, as the engine finds where the hole's circle is of
    // more than a few chords of the deviation (it carries arcs back onto what they leave).
    if (H >= 16 && H >= 4 * (apart + 2) && H <= kGeomLimit / 2 && cuts &&
        ApThermal_BarsCoverDisc(H * M_SQRT2, g, first, count)) {
        *box = Box{0, 0, 0, 0};
        return true;
    }
    if (H < 16 || H > kGeomLimit / 2 || (hole >= 1 && static_cast<int64_t>(H) - hole <= apart + 2) ||
        !std::isfinite(first) || !std::isfinite(rotation))
        return false;
    std::vector<double> turns;
    if (cuts) {
        const double step = ApThermal_Step(count);
        for (int32_t k = 0; k < clampedCount(count); ++k) {
            const double radians = (first + k * step) * M_PI / 180.0;
            turns.push_back(std::cos(radians));
            turns.push_back(std::sin(radians));
        }
    }
    // Corners clockwise from the upper right, each side from its corner to the next.
    const double corner[4][2] = {{1.0 * H, 1.0 * H}, {1.0 * H, -1.0 * H}, {-1.0 * H, -1.0 * H}, {-1.0 * H, 1.0 * H}};
    const double length = 2.0 * H;
    bool kept[4];
    for (int i = 0; i < 4; ++i)
        kept[i] = sideKeepsPoint(corner[i], corner[(i + 1) % 4], turns, length, g, margin, true);
    return keptSquareBox(H, rotation, kept, [&](int i) {
        return sideKeepsPoint(corner[i], corner[(i + 1) % 4], turns, length, g, margin, false);
    }, box);
}

bool ApThermal_GapChannelSquareBox(int32_t H, int32_t hole, int32_t g, double first, int32_t count, double rotation,
                                   Box* box)
{
    // The ring and the channels are straight, on the grid, and the channels run square to the
    // sides across the whole width of the ring (their one slanted edge lies in the hole): every
    // corner they reach on the outline is a grid point, and what is left of the ring against a
    // side is whole strips of its width. No rounding margin is needed.
    if (H < 16 || H > kGeomLimit / 2 || hole >= H || !std::isfinite(first) || !std::isfinite(rotation))
        return false;
    // The stretches each channel takes of each outer side: side 0 is x = H, then clockwise; the
    // coordinate along a side is y on the upright ones, x on the others.
    std::vector<std::pair<int32_t, int32_t>> covered[4];
    if (g > 0 && hole >= 1) {
        const double step = ApThermal_Step(count);
        std::vector<GeomPoint> pts;
        for (int32_t k = 0; k < clampedCount(count); ++k) {
            GeomPoint p1;
            GeomPoint p2;
            if (!squareGapCrossings(hole, g, first + k * step, &p1, &p2) ||
                !gapChannelPoints(p1, p2, hole, hole, H, H, pts))
                continue;
            for (int side = 0; side < 4; ++side) {
                const int32_t at = side == 0 || side == 3 ? H : -H;
                int32_t lo = INT32_MAX;
                int32_t hi = INT32_MIN;
                for (const GeomPoint& p : pts) {
                    if ((side % 2 == 0 ? p.x : p.y) != at)
                        continue;
                    const int32_t along = side % 2 == 0 ? p.y : p.x;
                    lo = std::min(lo, along);
                    hi = std::max(hi, along);
                }
                if (lo <= hi)
                    covered[side].emplace_back(lo, hi);
            }
        }
    }
    auto takes = [&covered](int side, int32_t along) {
        for (const auto& [lo, hi] : covered[side])
            if (lo <= along && along <= hi)
                return true;
        return false;
    };
    // A corner is kept when no channel reaches it along either of its sides.
    const int32_t corner[4][2] = {{H, H}, {H, -H}, {-H, -H}, {-H, H}};
    bool kept[4];
    for (int i = 0; i < 4; ++i) {
        const int before = (i + 3) % 4;
        kept[i] = !takes(i, i % 2 == 0 ? corner[i][1] : corner[i][0]) &&
                  !takes(before, before % 2 == 0 ? corner[i][1] : corner[i][0]);
    }
    // A side is kept where the channels leave a stretch of it of some length.
    return keptSquareBox(H, rotation, kept, [&covered, H](int side) {
        std::sort(covered[side].begin(), covered[side].end());
        int32_t reached = -H;
        for (const auto& [lo, hi] : covered[side]) {
            if (lo > reached)
                return true;
            reached = std::max(reached, hi);
        }
        return reached < H;
    }, box);
}

PEGeom ApThermalRound::NewOuterGeometryAt(int32_t x, int32_t y) const
{
    GeomPoint corners[5];
    ApThermal_RectCorners(GetSizeX() / 2, GetSizeY() / 2, rotation, corners);
    return Ap_GeomFromPointsAt(corners, 4, x, y);
}

bool ApThermalRound::OuterTouchesBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    GeomPoint corners[5];
    ApThermal_RectCorners(GetSizeX() / 2, GetSizeY() / 2, rotation, corners);
    return Ap_ConvexTouchesBoxOutline(corners, 4, px, py, x1, y1, x2, y2);
}

PEGeom ApThermalSquare::GetGeometry() const
{
    if (geometry)
        return geometry;
    int32_t H = outerSize / 2;
    int32_t h = innerSize / 2;
    int32_t g = gapWidth / 2;
    PEGeom shape = ApThermal_NewFrame(H, H, h, h);
    if (spokeStyle == 0) {
        shape = cutStraightBars(shape, H, g, GetSpokeAngle(), spokeCount);
    } else if (g > 0 && shape) {
        shape = cutSquareGaps(shape, h, H, g, GetSpokeAngle(), spokeCount);
    }
    ApThermal_Rotate(shape, rotation);
    geometry = shape;
    return geometry;
}

Box ApThermalSquare::GetExtents() const
{
    Box box;
    if (extents.xmin > extents.xmax && !geometry &&
        (spokeStyle == 0 ? ApThermal_StraightCutSquareBox(outerSize / 2, innerSize / 2, gapWidth / 2,
                                                          GetSpokeAngle(), spokeCount, rotation, &box)
                         : ApThermal_GapChannelSquareBox(outerSize / 2, innerSize / 2, gapWidth / 2, GetSpokeAngle(),
                                                         spokeCount, rotation, &box)))
        extents = box;
    return Aperture::GetExtents();
}

PEGeom ApThermalSquare::NewGeometryAt(int32_t x, int32_t y) const { return NewOuterGeometryAt(x, y); }

void ApThermalSquare::DescribeParameters(ApParamDesc* table) const
{
    DescribeRoundRows(table, kSquareModule);
    ApParamDesc_SetHasChecks(table, 1);
    ApParamDesc_SetCheckCount(table, 1);
    ApParamDesc_SetCheckLabel(table, 0, Msg_GetText(kSquareModule, 17));
    ApParamDesc_SetCheckState(table, 0, spokeStyle);
}

bool ApThermalSquare::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    int number = outerSize <= 0                                ? 7
                 : innerSize <= 0                              ? 6
                 : outerSize <= innerSize                      ? 8
                 : outerSize >= kGeomLimit                     ? 18
                 : innerSize >= kGeomLimit                     ? 19
                 : spokeAngle <= -36000 || spokeAngle >= 36000 ? 9
                 : gapWidth < 0                                ? 10
                 : spokeCount < 1                              ? 11
                 : spokeCount > kApThermalMaxSpokes            ? 21
                 : gapWidth >= kGeomLimit                      ? 22
                                                               : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, kSquareModule, number);
    return false;
}

Aperture* ApThermalSquare::Clone() const { return Ap_Make<ApThermalSquare>(*this); }

ApThermalRound* ApThermalSquare::NewSameKind() const { return Ap_Make<ApThermalSquare>(*this); }

Aperture* ApThermalSquare::NewPlainPad(int32_t size) const { return newPlainSquare(size); }

void ApThermalSquare::DefinitionText(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s os:%s is:%s sa:%s n:%d g:%s oc:%d a:%s", Ap_GetBaseShapeName(this),
               Ap_GetModifierName(this), Units_FormatValue(outerSize, unit, precision).text,
               Units_FormatValue(innerSize, unit, precision).text, Units_FormatTrimmed(GetSpokeAngle(), 2).text,
               spokeCount, Units_FormatValue(gapWidth, unit, precision).text, spokeStyle ? 1 : 0,
               rotationText(rotation).text);
}

bool ApThermalSquare::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    if (CountRefused(definition, kSquareModule, 11, 21, error, size) ||
        !ReadSizes(definition, kApLabelOs, kApLabelIs, kSquareModule, 20, 12, error, size))
        return false;
    ReadCountStyleGap(definition, kApLabelOc);
    rotation = ApText_GetReal(definition, kApLabelA);
    return ApBase_RebuildValid(this, error, size);
}

int ApThermalSquare::ShortName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s%sx%sx%.fx%dx%s", spokeStyle ? "s_tho" : "s_ths",
               Units_FormatValue(outerSize, unit, precision).text, Units_FormatValue(innerSize, unit, precision).text,
               GetSpokeAngle(), spokeCount, Units_FormatValue(gapWidth, unit, precision).text);
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

bool ApThermalSquare::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    return OuterTouchesBox(x1, y1, x2, y2, px, py);
}

PEGeom ApThermalSqRnd::GetGeometry() const
{
    if (geometry)
        return geometry;
    int32_t H = outerSize / 2;
    PEGeom ring = ApThermal_NewQuad(GeomPoint{H, H}, GeomPoint{H, -H}, GeomPoint{-H, -H}, GeomPoint{-H, H});
    PEGeom shape = KyvexPE_NewPEList();
    if (ring && innerSize / 2 >= 1)
        Poly_AddVoidCircle(ring, 0, 0, innerSize / 2);
    if (!ring || !shape) {
        Poly_DeleteGeom(ring);
        Poly_DeleteGeom(shape);
        return nullptr;
    }
    Poly_AddGeom(shape, ring);
    if (spokeCount > 0)
        shape = cutStraightBars(shape, H, gapWidth / 2, GetSpokeAngle(), spokeCount);
    ApThermal_Rotate(shape, rotation);
    geometry = shape;
    return geometry;
}

Box ApThermalSqRnd::GetExtents() const
{
    Box box;
    const int32_t count = spokeCount > 0 ? spokeCount : 0;
    if (extents.xmin > extents.xmax && !geometry &&
        ApThermal_StraightCutSquareBox(outerSize / 2, innerSize / 2, gapWidth / 2, GetSpokeAngle(), count, rotation,
                                       &box))
        extents = box;
    return Aperture::GetExtents();
}

PEGeom ApThermalSqRnd::NewGeometryAt(int32_t x, int32_t y) const { return NewOuterGeometryAt(x, y); }

void ApThermalSqRnd::DescribeParameters(ApParamDesc* table) const { DescribeRoundRows(table, kSqRndModule); }

bool ApThermalSqRnd::ApplyParameters(const ApParamDesc* table) { return ApplyRoundValues(table, false, true); }

bool ApThermalSqRnd::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    int number = outerSize <= 0                                ? 6
                 : innerSize <= 0                              ? 7
                 : outerSize <= innerSize                      ? 8
                 : spokeAngle <= -36000 || spokeAngle >= 36000 ? 9
                 : spokeCount < 1                              ? 10
                 : spokeCount > kApThermalMaxSpokes            ? 22
                 : gapWidth < 0                                ? 11
                 : outerSize >= kGeomLimit                     ? 17
                 : innerSize >= kGeomLimit                     ? 18
                 : gapWidth >= kGeomLimit                      ? 19
                                                               : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, kSqRndModule, number);
    return false;
}

bool ApThermalSqRnd::IsEqualTo(const Aperture* other) const
{
    if (!ApThermal::IsEqualTo(other))
        return false;
    const ApThermalRound* round = static_cast<const ApThermalRound*>(other);
    return round->GetSpokeCount() == spokeCount && round->GetGapWidth() == gapWidth;
}

Aperture* ApThermalSqRnd::Clone() const { return Ap_Make<ApThermalSqRnd>(*this); }

ApThermalRound* ApThermalSqRnd::NewSameKind() const { return Ap_Make<ApThermalSqRnd>(*this); }

Aperture* ApThermalSqRnd::NewPlainPad(int32_t size) const { return newPlainSquare(size); }

void ApThermalSqRnd::DefinitionText(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s os:%s id:%s sa:%s n:%d g:%s a:%s", Ap_GetBaseShapeName(this),
               Ap_GetModifierName(this), Units_FormatValue(outerSize, unit, precision).text,
               Units_FormatValue(innerSize, unit, precision).text, Units_FormatTrimmed(GetSpokeAngle(), 2).text,
               spokeCount, Units_FormatValue(gapWidth, unit, precision).text, rotationText(rotation).text);
}

// The spoke style is not part of this shape's text; a parsed one ("oc") is ignored.
bool ApThermalSqRnd::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    if (CountRefused(definition, kSqRndModule, 10, 22, error, size) ||
        !ReadSizes(definition, kApLabelOs, kApLabelId, kSqRndModule, 20, 12, error, size))
        return false;
    ReadCountStyleGap(definition, -1);
    rotation = ApText_GetReal(definition, kApLabelA);
    if (ApBase_RebuildValid(this, error, size))
        return true;
    Ap_AppendError(error, size, kSqRndModule, 21);
    return false;
}

int ApThermalSqRnd::ShortName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "sr_ths%sx%sx%.fx%dx%s", Units_FormatValue(outerSize, unit, precision).text,
               Units_FormatValue(innerSize, unit, precision).text, GetSpokeAngle(), spokeCount,
               Units_FormatValue(gapWidth, unit, precision).text);
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

int ApThermalSqRnd::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s:%s:%.f:%d:%s", Ap_GetTypeLabel(this),
               Units_FormatValue(outerSize, unit, precision).text, Units_FormatValue(innerSize, unit, precision).text, GetSpokeAngle(), spokeCount,
               Units_FormatValue(gapWidth, unit, precision).text);
    ApThermal_AppendAngle(out, size, "a", rotation);
    return 0;
}

bool ApThermalSqRnd::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    return OuterTouchesBox(x1, y1, x2, y2, px, py);
}
