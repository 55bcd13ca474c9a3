// Lines, polygons, rectangles, ellipses, rounded rectangles, arcs and pixels on a DC: the pen's
// pixels and the brush's pixels of a figure are worked out as span lists first, the brush's
// without the pen's, and each is painted once through the DC's raster mode.
#include "platform/gdi/gdi_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/internal/gdi_core.h"
#include "platform/gdi/internal/gdi_vector.h"

using namespace gdi_core;
using gdi_raster::FPoint;
using gdi_raster::Region;
using gdi_raster::SpanList;

namespace {

// Every figure call turns its geometry into two span lists, the pen's and the brush's, clipped to
// the Target that beginDraw fills in; paintFigure then makes the lists disjoint and paints them.
// Line, polygon and arc calls build their lists themselves, while rectangles, ellipses and rounded
// boxes share drawRegion. When gdi_vector is active for the DC, the coordinates go there and no
// spans are built. Single pixels bypass the lists and read or write the surface directly. The
// target's clip and DC are usable once beginDraw has succeeded, and endDraw follows the painting.
const int kDash[] = {18, 6};
const int kDot[] = {3, 3};
const int kDashDot[] = {9, 6, 3, 6};
const int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// Null means a solid line: a pen wider than 1 gets no dashes whatever its style.
const gdi_raster::DashPattern* dashesOf(const GdiPen* pen)
{
    // The number beside each array is its entry count. The rows have to stay in the order of the
    // pen style constants, because the style minus kGdiPsDash is the row index.
    static const gdi_raster::DashPattern patterns[] = {
        {kDash, 2}, {kDot, 2}, {kDashDot, 4}, {kDashDotDot, 6}};
    if (pen->width > 1 || pen->style < kGdiPsDash || pen->style > kGdiPsDashDotDot)
        return nullptr;
    return &patterns[pen->style - kGdiPsDash];
}

// The lists may overlap while segments are being added; paintFigure normalizes both and lets `on`
// win over `off`.
struct PenSpans {
    SpanList on;
    SpanList off; // gaps of a dashed pen
};

// Accepts a null pen, so it has to be asked before isCosmetic or dashesOf, which both dereference
// the pen.
bool penDraws(const GdiPen* pen) { return pen && pen->style != kGdiPsNull; }
// Width 0 counts as one pixel; the bound matches the one in dashesOf, so a pen with dashes is also
// cosmetic.
bool isCosmetic(const GdiPen* pen) { return pen->width <= 1; }

// The count must not be negative, as the cast to size_t would turn it into a huge reservation;
// validCounts has ensured at least 2 for the callers.
std::vector<FPoint> pathOf(const GdiPoint* points, int32_t count)
{
    std::vector<FPoint> path;
    path.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        path.push_back(gdi_raster::toFixed(points[i].x, points[i].y));
    return path;
}

// The pen's pixels along a path: cosmetic lines between whole-pixel points, or a stroke.
void penPath(const Target& t, const GdiPen* pen, const std::vector<FPoint>& path, bool closed, PenSpans& out)
{
    if (!penDraws(pen) || path.empty())
        return;
    auto count = static_cast<int32_t>(path.size());
    // A wide pen adds to `on` alone, so it leaves no gaps for paintFigure to colour.
    if (!isCosmetic(pen)) {
        gdi_raster::stroke(path.data(), count, closed, pen->width, t.clip, out.on);
        return;
    }
    const gdi_raster::DashPattern* dashes = dashesOf(pen);
    // Carried from segment to segment, so the dashes run on around a corner instead of starting
    // again at each vertex. Each path starts at 0.
    int64_t phase = 0;
    // Four points give three segments when open and four when closed; the last one then runs from
    // point 3 to point (3 + 1) % 4 = 0.
    int32_t segments = closed ? count : count - 1;
    for (int32_t i = 0; i < segments; ++i) {
        const FPoint& a = path[static_cast<size_t>(i)];
        const FPoint& b = path[static_cast<size_t>((i + 1) % count)];
        // cosmeticLine takes whole pixels, so the scale of the fixed-point path is divided out
        // again. The gap list is passed along with a dash pattern and is null for a solid pen.
        phase = gdi_raster::cosmeticLine(a.x / gdi_raster::kFixOne, a.y / gdi_raster::kFixOne,
                                         b.x / gdi_raster::kFixOne, b.y / gdi_raster::kFixOne, false, dashes, phase,
                                         t.clip, out.on, dashes ? &out.off : nullptr);
    }
}

// Paints a figure: the brush where the fill leaves the pen's pixels, the gaps of a dashed pen in
// the background colour when the background is opaque, then the pen.
void paintFigure(Target& t, SpanList* fill, PenSpans& pen)
{
    GdiDC* dc = t.dc;
    bool opaque = dc->bkMode == kGdiOpaque;
    gdi_raster::normalize(pen.on);
    gdi_raster::normalize(pen.off);
    // Where a dashed path meets itself, one segment may draw a pixel that another skips. Such a
    // pixel counts as drawn, so it is not painted twice.
    gdi_raster::subtract(pen.off, pen.on);
    // Lines and arcs pass a null fill, as they have no interior.
    if (fill && !fill->empty()) {
        gdi_raster::normalize(*fill);
        // The outline's pixels leave the fill before anything is painted: under an XOR raster
        // mode, brush and pen on the same pixel would mix instead of the pen replacing the brush.
        gdi_raster::subtract(*fill, pen.on);
        // With a transparent background the gaps get no colour of their own, so they stay in the
        // fill and the brush shows between the dashes.
        if (opaque)
            gdi_raster::subtract(*fill, pen.off);
        Ink ink;
        // When brushInk gives no ink the interior is left as it is, but the gaps and the pen are
        // still painted.
        if (brushInk(t, dc->brush, dc->rop2, &ink))
            paint(t, *fill, ink);
    }
    if (opaque && !pen.off.empty())
        paint(t, pen.off, solidInk(t, dc->bkColor, dc->rop2));
    if (!pen.on.empty())
        paint(t, pen.on, solidInk(t, dc->pen->color, dc->rop2));
}

bool hasBrush(const GdiDC* dc) { return dc->brush && dc->brush->brushKind != BrushKind::Null; }

// A box from two corners in any order; false when it is empty.
bool boxOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Region::Shape shape, Region* region)
{
    region->shape = shape;
    region->left = std::min(x1, x2);
    region->right = std::max(x1, x2);
    region->top = std::min(y1, y2);
    region->bottom = std::max(y1, y2);
    // Sorting makes (10, 10) and (0, 0) the box 0..10 by 0..10. The region is filled in even when
    // the answer is false, as for x1 = x2 = 5, where the width is zero.
    return region->left < region->right && region->top < region->bottom;
}

// A closed figure given as a region: the interior with the brush, the outline with the pen. A
// one-pixel pen draws an ellipse's or rounded box's edge pixels, and a box's path (which runs
// through its edge pixels and keeps dashes); a wider pen strokes the region's path.
int drawRegion(GdiDC* dc, const Region& region)
{
    // The callers have already checked the DC with live, which is why it can be used here ahead of
    // beginDraw.
    if (gdi_vector::active(dc))
        return gdi_vector::region(dc, region);
    return guarded(0, [&] {
        Target t;
        if (!beginDraw(dc, &t))
            return 0;
        SpanList fill;
        if (hasBrush(t.dc))
            gdi_raster::fillRegion(region, t.clip, fill);
        PenSpans pen;
        const GdiPen* p = t.dc->pen;
        if (penDraws(p)) {
            // A corner ellipse less than 2 wide or high rounds nothing off, so a rounded box with
            // corners of 20 by 1 is drawn as a plain box and keeps a dashed pen's dashes.
            bool squareCorners = region.cornerWidth < 2 || region.cornerHeight < 2;
            bool plainBox = region.shape == Region::Shape::Box ||
                            (region.shape == Region::Shape::RoundBox && squareCorners);
            // outlineRegion adds to `on` alone, so a dashed pen comes out solid on these shapes.
            if (isCosmetic(p) && !plainBox)
                gdi_raster::outlineRegion(region, t.clip, pen.on);
            else
                penPath(t, p, gdi_raster::regionPath(region, t.clip, p->width), true, pen);
        }
        paintFigure(t, &fill, pen);
        endDraw(t);
        return 1;
    });
}

// One bad count refuses the whole call before anything is drawn. The single-path calls arrive with
// one group, so their point count is checked here too.
bool validCounts(const GdiPoint* points, const int32_t* counts, int32_t groups)
{
    if (!points || !counts || groups <= 0)
        return false;
    for (int32_t i = 0; i < groups; ++i) {
        if (counts[i] < 2)
            return false;
    }
    return true;
}

// Whether the rays from the ellipse's centre towards two points point the same way (a point on
// the centre counts as the direction to the right).
bool sameDirection(const Region& e, int64_t xs, int64_t ys, int64_t xe, int64_t ye)
{
    // Doubled coordinates keep the centre a whole number: a box from 0 to 10 holds pixels 0 to 9
    // with its centre at 4.5, and x = 7 gives 14 - 9 = 5, twice the distance.
    auto towards = [&](int64_t x, int64_t y, __int128* vx, __int128* vy) {
        *vx = 2 * static_cast<__int128>(x) - (e.left + e.right - 1);
        *vy = 2 * static_cast<__int128>(y) - (e.top + e.bottom - 1);
        if (*vx == 0 && *vy == 0)
            *vx = 1;
    };
    // Doubled differences of 32-bit coordinates need up to about 33 bits, so their products would
    // not fit 64 bits.
    __int128 sx, sy, ex, ey;
    towards(xs, ys, &sx, &sy);
    towards(xe, ye, &ex, &ey);
    // A zero cross product means parallel and a positive dot product rules out opposite: (1, 2)
    // and (2, 4) give 0 and 10, while (1, 2) and (-1, -2) give 0 and -5.
    return sx * ey - sy * ex == 0 && sx * ex + sy * ey > 0;
}

} // namespace

int Gdi_MoveTo(GdiDC* dc, int32_t x, int32_t y, GdiPoint* previous)
{
    dc = live(dc, Kind::DC);
    if (!dc)
        return 0;
    if (previous)
        *previous = dc->position;
    dc->position = GdiPoint {x, y};
    return 1;
}

int Gdi_GetCurrentPosition(GdiDC* dc, GdiPoint* position)
{
    dc = live(dc, Kind::DC);
    if (!dc || !position)
        return 0;
    *position = dc->position;
    return 1;
}

int Gdi_LineTo(GdiDC* dc, int32_t x, int32_t y)
{
    dc = live(dc, Kind::DC);
    if (!dc)
        return 0;
    GdiPoint line[2] = {dc->position, GdiPoint {x, y}};
    // The position moves before the line is drawn and stays moved whatever Gdi_Polyline answers.
    dc->position = line[1];
    return Gdi_Polyline(dc, line, 2);
}

int Gdi_Polyline(GdiDC* dc, const GdiPoint* points, int32_t count)
{
    // The address of the count serves as a counts array with one entry.
    return Gdi_PolyPolyline(dc, points, &count, 1);
}

int Gdi_PolyPolyline(GdiDC* dc, const GdiPoint* points, const int32_t* counts, int32_t polylines)
{
    return guarded(0, [&] {
        Target t;
        if (!validCounts(points, counts, polylines) || !beginDraw(dc, &t))
            return 0;
        if (gdi_vector::active(t.dc))
            return gdi_vector::polylines(t.dc, points, counts, polylines);
        const GdiPoint* at = points;
        // `at` advances by counts[i] before i does; the order matters. Counts of 3 and 2 start the
        // paths at points 0 and 3.
        for (int32_t i = 0; i < polylines; at += counts[i], ++i) {
            // Fresh lists for each polyline: overlaps are resolved within one polyline, while two
            // that cross both paint the shared pixel.
            PenSpans pen;
            penPath(t, t.dc->pen, pathOf(at, counts[i]), false, pen);
            paintFigure(t, nullptr, pen);
        }
        endDraw(t);
        return 1;
    });
}

int Gdi_Polygon(GdiDC* dc, const GdiPoint* points, int32_t count)
{
    return Gdi_PolyPolygon(dc, points, &count, 1);
}

int Gdi_PolyPolygon(GdiDC* dc, const GdiPoint* points, const int32_t* counts, int32_t rings)
{
    return guarded(0, [&] {
        Target t;
        if (!validCounts(points, counts, rings) || !beginDraw(dc, &t))
            return 0;
        if (gdi_vector::active(t.dc))
            return gdi_vector::polygons(t.dc, points, counts, rings);
        int64_t total = 0;
        for (int32_t i = 0; i < rings; ++i)
            total += counts[i];
        std::vector<FPoint> all = pathOf(points, static_cast<int32_t>(total));
        SpanList fill;
        if (hasBrush(t.dc)) {
            auto rule = t.dc->polyFillMode == kGdiWinding ? gdi_raster::FillRule::Winding
                                                          : gdi_raster::FillRule::Alternate;
            // All rings go in together, because the fill rule needs to see them at once to decide
            // which areas are holes.
            gdi_raster::fillRings(all.data(), counts, rings, rule, t.clip, fill);
        }
        // One list collects the outlines of all rings, so an edge shared by two rings is painted
        // once.
        PenSpans pen;
        const GdiPoint* at = points;
        for (int32_t i = 0; i < rings; at += counts[i], ++i)
            penPath(t, t.dc->pen, pathOf(at, counts[i]), true, pen);
        paintFigure(t, &fill, pen);
        endDraw(t);
        return 1;
    });
}

int Gdi_Rectangle(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Region box;
    if (!live(dc, Kind::DC))
        return 0;
    // An empty box is a valid call that draws nothing, hence 1.
    return boxOf(left, top, right, bottom, Region::Shape::Box, &box) ? drawRegion(dc, box) : 1;
}

int Gdi_Ellipse(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Region ellipse;
    if (!live(dc, Kind::DC))
        return 0;
    return boxOf(left, top, right, bottom, Region::Shape::Ellipse, &ellipse) ? drawRegion(dc, ellipse) : 1;
}

int Gdi_RoundRect(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t ellipseWidth,
                  int32_t ellipseHeight)
{
    Region box;
    if (!live(dc, Kind::DC))
        return 0;
    if (!boxOf(left, top, right, bottom, Region::Shape::RoundBox, &box))
        return 1;
    // The absolute value is taken in 64 bits, since that of the smallest int32_t does not fit 32.
    // A width of -30 in a box 20 wide becomes 20.
    box.cornerWidth = std::min<int64_t>(std::abs(int64_t {ellipseWidth}), box.right - box.left);
    box.cornerHeight = std::min<int64_t>(std::abs(int64_t {ellipseHeight}), box.bottom - box.top);
    return drawRegion(dc, box);
}

int Gdi_Arc(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart,
            int32_t xEnd, int32_t yEnd)
{
    return guarded(0, [&] {
        Target t;
        if (!beginDraw(dc, &t))
            return 0;
        Region e;
        const GdiPen* p = t.dc->pen;
        if (!boxOf(left, top, right, bottom, Region::Shape::Ellipse, &e) || !penDraws(p))
            return 1;
        if (gdi_vector::active(t.dc))
            return gdi_vector::arc(t.dc, e, xStart, yStart, xEnd, yEnd);
        PenSpans pen;
        if (isCosmetic(p)) {
            gdi_raster::outlineArc(e, xStart, yStart, xEnd, yEnd, t.clip, pen.on);
        } else {
            constexpr double kTurn = 2.0 * std::numbers::pi;
            double from = gdi_raster::ellipseAngle(e, xStart, yStart);
            double sweep = gdi_raster::ellipseAngle(e, xEnd, yEnd) - from;
            // Rounded angles of equal directions could differ by a hair either way and give almost
            // no arc or almost a full one, so the exact integer test decides.
            if (sameDirection(e, xStart, yStart, xEnd, yEnd))
                sweep = kTurn;
            // Brings the sweep above zero: from 5.5 to 1.0 is -4.5, and one turn more makes it
            // about 1.78.
            while (sweep <= 0.0)
                sweep += kTurn;
            penPath(t, p, gdi_raster::ellipsePath(e, from, sweep, t.clip, p->width), false, pen);
        }
        paintFigure(t, nullptr, pen);
        endDraw(t);
        return 1;
    });
}

int Gdi_SetPixel(GdiDC* dc, int32_t x, int32_t y, GdiColor color)
{
    Target t;
    if (!beginDraw(dc, &t))
        return 0;
    if (gdi_vector::active(t.dc))
        return gdi_vector::pixel(t.dc, x, y, color);
    const gdi_raster::IRect& c = t.clip;
    // The right and bottom edges of the clip are exclusive, as in the one-pixel rectangle passed
    // to markChanged below.
    if (x < c.left || x >= c.right || y < c.top || y >= c.bottom)
        return 0;
    writeValue(t.surface, x, y, valueOf(t.surface, color));
    markChanged(t, gdi_raster::IRect {x, y, x + 1, y + 1});
    endDraw(t);
    return 1;
}

GdiColor Gdi_GetPixel(GdiDC* dc, int32_t x, int32_t y)
{
    Target t;
    if (!beginDraw(dc, &t))
        return kGdiInvalidColor;
    const gdi_raster::IRect& c = t.clip;
    if (x < c.left || x >= c.right || y < c.top || y >= c.bottom)
        return kGdiInvalidColor;
    // Nothing on the surface changes, so there is no markChanged or endDraw here.
    return colorOfValue(t.surface, readValue(t.surface, x, y));
}

int Gdi_FrameRectangle(GdiDC* dc, GdiColor color, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, color);
    GdiPen* oldPen = Gdi_SelectPen(dc, pen);
    // A null old pen means the selection failed; the DC's brush has not been touched yet, so the
    // new pen is all there is to undo.
    if (!oldPen) {
        Gdi_DeletePen(pen);
        return 0;
    }
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, Gdi_GetStockBrush(kGdiNullBrush));
    int drawn = Gdi_Rectangle(dc, left, top, right, bottom);
    Gdi_SelectBrush(dc, oldBrush);
    // The old pen goes back before the temporary one is deleted, so the DC is not left holding a
    // deleted pen.
    Gdi_SelectPen(dc, oldPen);
    Gdi_DeletePen(pen);
    return drawn;
}
