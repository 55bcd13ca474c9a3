// The vent pattern dialog's preview tiles.
#include "panel/pnl_vent_preview.h"

#include <algorithm>
#include <cmath>

#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "paneldata/pnl_data.h"

namespace {

// Builds small sample lists of a vent pattern's hatch lines and dots. The hatch path makes a first
// pass over the drawn lines to fix one tile size, then a second that adds the lines at that size;
// slanted ones go through the clipper, the others straight to addSegment. The dot path lays out a
// grid per enabled row and gathers its box from the dots actually made. Both zero *box before
// testing the pattern, so a null pattern still leaves a defined box.
constexpr double kRoot2 = 1.414213562373;
constexpr double kPi = 3.14159265358979323846;
constexpr int kTileLines = 6;

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
int32_t roundAway(double v) { return static_cast<int32_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// The coordinates are narrowed to 32 bits without a check, so callers pass values that fit.
void addSegment(SList* items, const DrawAttr& attr, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    SList* vertices = Node_NewList();
    Vtx_Append(vertices, static_cast<int32_t>(x1), static_cast<int32_t>(y1), 0);
    Vtx_Append(vertices, static_cast<int32_t>(x2), static_cast<int32_t>(y2), 0);
    Item_AddLine(items, vertices, &attr);
}

// The segment clipped to the square (0, 0)-(size, size) (parametric clipping); nothing when it
// misses the square.
void addClipped(SList* items, const DrawAttr& attr, double x1, double y1, double x2, double y2, double size)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1, size - x1, y1, size - y1};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this pair of edges: a negative q means wholly outside, otherwise this edge
        // sets no limit.
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return;
            continue;
        }
        const double t = q[k] / p[k];
        // A negative p enters the square at t, a positive one leaves it. With size 50, (10, -20)
        // to (10, 80) enters at 0.2 and leaves at 0.7, which gives y 0 to 50.
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return;
    addSegment(items, attr, std::llround(x1 + t0 * dx), std::llround(y1 + t0 * dy), std::llround(x1 + t1 * dx),
               std::llround(y1 + t1 * dy));
}

} // namespace

SList* PnlVent_HatchPreview(const VentPattern* pattern, Box* box)
{
    if (box)
        *box = Box{0, 0, 0, 0};
    if (!pattern)
        return nullptr;
    int64_t size = 0;
    for (const VentHatchLine& l : pattern->hatch)
        if (Vent_HatchLineDrawn(l))
            size = std::max<int64_t>(size, 3 * int64_t{l.step} + l.width / 2 + 4 * int64_t{l.width});
    // Summed in 64 bits and capped here, so that the box and the tile edge fit 32-bit coordinates.
    size = std::min<int64_t>(size, INT32_MAX);
    SList* items = Node_NewList();
    if (box)
        *box = Box{0, static_cast<int32_t>(size), static_cast<int32_t>(size), 0};
    for (const VentHatchLine& l : pattern->hatch) {
        if (!Vent_HatchLineDrawn(l) || size == 0)
            continue;
        const DrawAttr attr{nullptr, -1, 1, l.width};
        // Half the width in from the edge, so a first line of width 10 runs at 5 and covers 0 to
        // 10.
        const int64_t h = l.width / 2;
        if (std::fabs(l.angle) <= 1e-6) {
            for (int k = 0; k < kTileLines; ++k)
                addSegment(items, attr, 0, h + k * int64_t{l.step}, size, h + k * int64_t{l.step});
        } else if (std::fabs(l.angle - 90.0) <= 0.000091) {
            for (int k = 0; k < kTileLines; ++k)
                addSegment(items, attr, h + k * int64_t{l.step}, 0, h + k * int64_t{l.step}, size);
        } else if (std::fabs(l.angle - 180.0) <= 0.000181) {
            for (int k = 0; k < kTileLines; ++k)
                addSegment(items, attr, size, h + k * int64_t{l.step}, 0, h + k * int64_t{l.step});
        } else {
            const double a = l.angle * kPi / 180.0;
            // About the tile's diagonal in length, enough to leave the square from a start inside
            // it; addClipped cuts the rest.
            const double dx = roundAway(static_cast<double>(size) * kRoot2 * std::cos(a));
            const double dy = roundAway(static_cast<double>(size) * kRoot2 * std::sin(a));
            const double s = static_cast<double>(size);
            for (int k = 1; k < kTileLines; ++k) {
                const double x = static_cast<double>(h), y = static_cast<double>(h + k * int64_t{l.step});
                addClipped(items, attr, x, y, x + dx, y + dy, s);
            }
            for (int k = 0; k < kTileLines; ++k) {
                const double x = static_cast<double>(h + k * int64_t{l.step}), y = static_cast<double>(h);
                addClipped(items, attr, x, y, x + dx, y + dy, s);
            }
        }
    }
    return items;
}

SList* PnlVent_DotPreview(const VentPattern* pattern, Box* box)
{
    if (box)
        *box = Box{0, 0, 0, 0};
    if (!pattern)
        return nullptr;
    SList* items = Node_NewList();
    Box all = kGeomEmptyBox;
    const DrawAttr attr{nullptr, -1, 1, 1};
    for (int r = 0; r < kVentDotRows; ++r) {
        const VentDotRow& row = pattern->dots[r];
        if (!row.enabled)
            continue;
        // e is rounded up and the square's far side is s - e: size 7 runs from x - 4 to x + 3,
        // still 7 wide.
        const int64_t s = row.size, e = (s + 1) / 2;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const int64_t x = row.offset + s / 2 + i * int64_t{row.step};
                // With rowStep 40 and size 10, row 0 has dots at y 5, 45, 85 and 125, and row 1
                // between them from 25.
                const int64_t y = (pattern->rowStep / 2) * int64_t{r} + s / 2 + j * int64_t{pattern->rowStep};
                // Adding the whole size covers either side of the dot, so the casts below can't
                // overflow.
                if (std::max({std::llabs(x), std::llabs(y)}) + s > INT32_MAX)
                    continue;
                Item* dot = row.apertureType == 1
                                ? Item_AddCircle(items, static_cast<int32_t>(x), static_cast<int32_t>(y),
                                                 static_cast<int32_t>(e), &attr)
                                : Item_NewRect(items, static_cast<int32_t>(x - e), static_cast<int32_t>(y - e),
                                               static_cast<int32_t>(x + s - e), static_cast<int32_t>(y + s - e), &attr);
                if (dot)
                    Geom_BoxUnion(&all, &dot->box);
            }
    }
    // Without a dot the union is still the empty box, and *box keeps its zeros.
    if (box && all.xmin <= all.xmax)
        *box = all;
    return items;
}
