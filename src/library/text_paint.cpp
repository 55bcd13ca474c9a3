// Text geometry painted into a device context.
#include "library/text_paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Fits world-coordinate items into a pixel rectangle and paints them with GDI. One Frame, worked
// out from the world box and the rectangle, turns every point into pixels. The helpers append
// converted points to vectors, which then go out as one filled polygon set or one stroked polyline
// per item. Each pen or brush selected for an item is swapped back out before the next item.
struct Frame {
    double scale;
    double x0; // pixel of world x 0
    double y0; // pixel of world y 0
    GdiPoint at(double x, double y) const
    {
        return GdiPoint{static_cast<int32_t>(std::lround(x0 + x * scale)), static_cast<int32_t>(std::lround(y0 - y * scale))};
    }
};

void ring(const Frame& f, const SList* vertices, std::vector<GdiPoint>* points, std::vector<int32_t>* counts)
{
    int32_t n = 0;
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v), ++n)
        points->push_back(f.at(v->x, v->y));
    // An empty outline adds no count, so the counts always add up to the number of points.
    if (n)
        counts->push_back(n);
}

void arcPoints(const Frame& f, const ItemArcTail& a, std::vector<GdiPoint>* points)
{
    const double s = std::atan2(double(a.sy) - a.cy, double(a.sx) - a.cx);
    double e = std::atan2(double(a.ey) - a.cy, double(a.ex) - a.cx);
    // Lifting the end above the start makes the sweep run towards growing angles: start 90 and end
    // 0 degrees sweep 270. Equal angles give a full circle.
    while (e <= s)
        e += 2 * M_PI;
    // Steps stay at or below 5 degrees: a 92 degree arc gets 18 + 1 = 19 steps, hence 20 points.
    const int steps = std::max(2, static_cast<int>((e - s) / (M_PI / 36)) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = s + (e - s) * i / steps;
        points->push_back(f.at(a.cx + a.radius * std::cos(t), a.cy + a.radius * std::sin(t)));
    }
}

} // namespace

void Library_TextPaintItems(GdiDC* dc, const SList* items, Box world, int32_t left, int32_t top, int32_t width, int32_t height,
                     GdiColor color)
{
    if (!dc || width <= 0 || height <= 0)
        return;
    // Widening before subtracting avoids int32 overflow, and the floor of 1 keeps a flat or empty
    // box from dividing by zero.
    const double ww = std::max<double>(1.0, double(world.xmax) - world.xmin);
    const double wh = std::max<double>(1.0, double(world.ymax) - world.ymin);
    Frame f;
    f.scale = std::min(width / ww, height / wh);
    f.x0 = left + (width - ww * f.scale) / 2 - world.xmin * f.scale;
    // Pixel y grows downwards, so this is the bottom edge of the centred picture. A 200 x 100
    // world at origin 0 in a 100 x 100 frame has scale 0.5 and y0 = top + 75; world y 100 lands on
    // top + 25.
    f.y0 = top + (height + wh * f.scale) / 2 + world.ymin * f.scale;
    GdiBrush* brush = Gdi_CreateSolidBrush(color);
    GdiPen* nullPen = Gdi_GetStockPen(kGdiNullPen);
    for (const Item* it = Item_First(items); it; it = it->next) {
        std::vector<GdiPoint> points;
        std::vector<int32_t> counts;
        const int kind = it->kind & kItemKindMask;
        if (kind == kItemPolygon) {
            ring(f, it->poly.outline, &points, &counts);
            for (const Item* v = Item_First(it->poly.voids); v; v = v->next)
                ring(f, v->poly.outline, &points, &counts);
            GdiPen* oldPen = Gdi_SelectPen(dc, nullPen);
            GdiBrush* oldBrush = Gdi_SelectBrush(dc, brush);
            // Alternate filling leaves the voids open whichever way their vertices run.
            Gdi_SetPolyFillMode(dc, kGdiAlternate);
            Gdi_PolyPolygon(dc, points.data(), counts.data(), static_cast<int32_t>(counts.size()));
            Gdi_SelectBrush(dc, oldBrush);
            Gdi_SelectPen(dc, oldPen);
            continue;
        }
        if (kind == kItemLine)
            ring(f, it->line.vertices, &points, &counts);
        else if (kind == kItemArc)
            arcPoints(f, it->arc, &points);
        else
            continue;
        const int32_t penWidth = std::max<int32_t>(1, static_cast<int32_t>(std::lround(std::abs(it->width) * f.scale)));
        GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, penWidth, color);
        GdiPen* oldPen = Gdi_SelectPen(dc, pen);
        Gdi_Polyline(dc, points.data(), static_cast<int32_t>(points.size()));
        // GDI does not delete a pen that is still selected, so the old one goes back first.
        Gdi_SelectPen(dc, oldPen);
        Gdi_DeletePen(pen);
    }
    Gdi_DeleteBrush(brush);
}
