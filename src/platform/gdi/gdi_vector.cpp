// Vector pages: the page DC and the figures the drawing calls make on it.
#include "platform/gdi/gdi_vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/internal/gdi_font.h"
#include "platform/gdi/internal/gdi_vector.h"
#include "platform/ui/ui_pdf.h"

using namespace gdi_core;

namespace {

// Records drawing calls as figures on a page instead of setting pixels. A shape is first built as
// a path of verbs and coordinates, then fill or stroke resolves the DC's brush or pen and raster
// mode to one colour, and add appends the figure with a copy of the current clip. Shapes with both
// parts are filled before they are outlined, because figures are kept in drawing order. The page
// is created together with its DC and is reached through dc->vector by every figure.
constexpr double kKappa = 0.5522847498307936; // a quarter ellipse as one cubic
constexpr int32_t kMaxDpi = 100000;
constexpr double kDotsPerInch = 300.0; // dashes are counted in a printer's dots

void releasePage(void* context) { delete static_cast<UiPdfPage*>(context); }
// A vector page has no pixels to hand out.
int noPixels(void*, GdiSurfaceInfo*) { return 0; }

uint32_t rgbOf(GdiColor c) { return (Gdi_Red(c) << 16) | (Gdi_Green(c) << 8) | Gdi_Blue(c); }

// What a raster mode paints on paper: false when it paints nothing that can be kept.
bool inked(int rop2, GdiColor color, uint32_t* rgb)
{
    // Nop and Not yield no colour of their own, so the figure is dropped. The three inverted pen
    // modes take the complement: pure red, 0xFF0000 after rgbOf, becomes 0x00FFFF. Modes not
    // listed fall back to the plain colour, without regard to what lies beneath.
    switch (rop2) {
    case kGdiR2Nop:
    case kGdiR2Not:
        return false;
    case kGdiR2Black: *rgb = 0; return true;
    case kGdiR2White: *rgb = 0xFFFFFF; return true;
    case kGdiR2NotCopyPen:
    case kGdiR2NotMergePen:
    case kGdiR2NotMaskPen: *rgb = ~rgbOf(color) & 0xFFFFFF; return true;
    default: *rgb = rgbOf(color); return true;
    }
}

// Verbs and coordinates run in parallel: a move or line owns two numbers in xy, a cubic six and a
// close none. Anything that appends to one vector must keep the other in step.
struct Path {
    std::vector<uint8_t> verbs;
    std::vector<double> xy;
    void move(double x, double y) { verbs.push_back(kUiPdfMove), xy.insert(xy.end(), {x, y}); }
    void line(double x, double y) { verbs.push_back(kUiPdfLine), xy.insert(xy.end(), {x, y}); }
    void cubic(double ax, double ay, double bx, double by, double x, double y)
    {
        verbs.push_back(kUiPdfCubic);
        xy.insert(xy.end(), {ax, ay, bx, by, x, y});
    }
    void close() { verbs.push_back(kUiPdfClose); }
    bool empty() const { return verbs.empty(); }
};

// The elliptic arc from parameter angle t0 over sweep (counter-clockwise as the page shows it:
// y grows downwards), in pieces of at most a quarter turn; the start point must be current.
void arcTo(Path& p, double cx, double cy, double rx, double ry, double t0, double sweep)
{
    // The small subtraction stops rounding from splitting an exact quarter turn in two; the lower
    // bound of 1 keeps the division by pieces valid for a zero sweep.
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    // k scales the tangent at each end to place the control points; for a quarter turn it equals
    // kKappa. A negative sweep makes k negative as well, so the same formulas serve clockwise
    // arcs.
    const double step = sweep / pieces, k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double a = t0 + i * step, b = a + step;
        const double ax = cx + rx * std::cos(a), ay = cy - ry * std::sin(a);
        const double bx = cx + rx * std::cos(b), by = cy - ry * std::sin(b);
        p.cubic(ax - k * rx * std::sin(a), ay - k * ry * std::cos(a), bx + k * rx * std::sin(b),
                by + k * ry * std::cos(b), bx, by);
    }
}

void ellipse(Path& p, double left, double top, double right, double bottom)
{
    const double cx = (left + right) / 2, cy = (top + bottom) / 2, rx = (right - left) / 2, ry = (bottom - top) / 2;
    // Starts at the rightmost point and passes through the top, left and bottom, one cubic for
    // each quarter.
    p.move(cx + rx, cy);
    p.cubic(cx + rx, cy - kKappa * ry, cx + kKappa * rx, cy - ry, cx, cy - ry);
    p.cubic(cx - kKappa * rx, cy - ry, cx - rx, cy - kKappa * ry, cx - rx, cy);
    p.cubic(cx - rx, cy + kKappa * ry, cx - kKappa * rx, cy + ry, cx, cy + ry);
    p.cubic(cx + kKappa * rx, cy + ry, cx + rx, cy + kKappa * ry, cx + rx, cy);
    p.close();
}

void box(Path& p, double left, double top, double right, double bottom)
{
    p.move(left, top), p.line(right, top), p.line(right, bottom), p.line(left, bottom), p.close();
}

void roundBox(Path& p, double l, double t, double r, double b, double cw, double ch)
{
    // cw and ch are full corner diameters, limited to the box: a width of 10 with cw = 16 gives rx
    // = 5, and the straight top and bottom edges shrink to nothing.
    const double rx = std::min(cw, r - l) / 2, ry = std::min(ch, b - t) / 2;
    if (rx <= 0 || ry <= 0)
        return box(p, l, t, r, b);
    // Runs clockwise from the right end of the top edge. Each arc starts where the preceding move
    // or line ended, as arcTo requires, and the final close draws the top edge.
    p.move(r - rx, t);
    arcTo(p, r - rx, t + ry, rx, ry, std::numbers::pi / 2, -std::numbers::pi / 2);
    p.line(r, b - ry);
    arcTo(p, r - rx, b - ry, rx, ry, 0, -std::numbers::pi / 2);
    p.line(l + rx, b);
    arcTo(p, l + rx, b - ry, rx, ry, -std::numbers::pi / 2, -std::numbers::pi / 2);
    p.line(l, t + ry);
    arcTo(p, l + rx, t + ry, rx, ry, std::numbers::pi, -std::numbers::pi / 2);
    p.close();
}

UiPdfFigure& add(GdiDC* dc, UiPdfFigure::Kind kind, uint32_t rgb, Path&& path)
{
    UiPdfFigure f;
    f.kind = kind;
    f.rgb = rgb;
    f.verbs = std::move(path.verbs);
    f.xy = std::move(path.xy);
    // The clip is copied into the figure, so changing the DC's clip later leaves figures already
    // recorded as they are.
    if (dc->clipped) {
        f.clipped = true;
        f.clip[0] = dc->clip.left, f.clip[1] = dc->clip.top, f.clip[2] = dc->clip.right, f.clip[3] = dc->clip.bottom;
    }
    dc->vector->figures.push_back(std::move(f));
    // Callers use the reference at once to set evenOdd or width, before another figure is
    // appended.
    return dc->vector->figures.back();
}

void fill(GdiDC* dc, Path&& path, bool evenOdd)
{
    const GdiBrush* b = dc->brush;
    uint32_t rgb = 0;
    // inked comes last because it reads the brush's colour, which needs the null check before it.
    if (path.empty() || !b || b->brushKind == BrushKind::Null || !inked(dc->rop2, b->color, &rgb))
        return;
    add(dc, UiPdfFigure::kFill, rgb, std::move(path)).evenOdd = evenOdd;
}

bool penDraws(const GdiDC* dc) { return dc->pen && dc->pen->style != kGdiPsNull; }

// A one-unit outline in the brush's colour adds only a hairline to the figure.
bool outlineAddsNothing(const GdiDC* dc)
{
    // Reads dc->pen without a null check, so penDraws must have answered true first, as in
    // polygons and region.
    const GdiBrush* b = dc->brush;
    return dc->pen->width <= 1 && dc->pen->style == kGdiPsSolid && b && b->brushKind != BrushKind::Null &&
           b->color == dc->pen->color;
}

const std::vector<int>& dashesOf(int style)
{
    // Lengths alternate drawn and blank, starting with drawn. The order of the rows must follow
    // the consecutive style values from kGdiPsDash to kGdiPsDashDotDot, since the style is the
    // index. The tables are static, so the returned reference stays valid.
    static const std::vector<int> patterns[] = {{18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    static const std::vector<int> none;
    return style >= kGdiPsDash && style <= kGdiPsDashDotDot ? patterns[style - kGdiPsDash] : none;
}

// A cosmetic dashed line as the path of its dashes; the phase runs on along the polyline.
void dashed(Path& out, const std::vector<double>& xy, const std::vector<int>& pattern, double dot)
{
    // piece, left and on live outside the segment loop, which carries the phase round corners.
    // With pattern {18, 6} and dot 2, a segment of length 100 draws 0-36, 48-84 and 96-100, and
    // the next segment begins with the remaining 32 of that dash.
    size_t piece = 0;
    double left = pattern[0] * dot;
    bool on = true;
    for (size_t i = 2; i + 1 < xy.size(); i += 2) {
        double ax = xy[i - 2], ay = xy[i - 1];
        const double bx = xy[i], by = xy[i + 1];
        double length = std::hypot(bx - ax, by - ay);
        while (length > 0) {
            const double step = std::min(left, length), f = step / length;
            const double cx = ax + (bx - ax) * f, cy = ay + (by - ay) * f;
            if (on)
                out.move(ax, ay), out.line(cx, cy);
            ax = cx, ay = cy, length -= step, left -= step;
            if (left <= 0) {
                // on flips with every piece and is never reset, so a pattern needs an even number
                // of entries to keep dashes and gaps in their places when it wraps.
                piece = (piece + 1) % pattern.size();
                left = pattern[piece] * dot, on = !on;
            }
        }
    }
}

void stroke(GdiDC* dc, Path&& path, const std::vector<double>* polyline)
{
    uint32_t rgb = 0;
    if (path.empty() || !penDraws(dc) || !inked(dc->rop2, dc->pen->color, &rgb))
        return;
    const std::vector<int>& pattern = dashesOf(dc->pen->style);
    // Dashes are cut only for pens of width 0 or 1 and only when the caller supplies a polyline;
    // wide pens and curved outlines keep their continuous path.
    if (dc->pen->width <= 1 && !pattern.empty() && polyline) {
        Path cut;
        // The dash unit follows the resolution but never drops below one page unit: 600 dots per
        // inch gives 2, 96 gives 1.
        dashed(cut, *polyline, pattern, std::max(1.0, dc->dpiX / kDotsPerInch));
        path = std::move(cut);
        if (path.empty())
            return;
    }
    add(dc, UiPdfFigure::kStroke, rgb, std::move(path)).width = dc->pen->width <= 1 ? 0.0 : dc->pen->width;
}

// The points as a page path (unit centres), closed or open, with its polyline for dashes.
Path pathOf(const GdiPoint* points, int32_t count, bool closed, std::vector<double>* polyline)
{
    Path p;
    for (int32_t i = 0; i < count; ++i) {
        // An integer point names a pixel's centre, while page units begin at their edges, so (3,
        // 4) becomes (3.5, 4.5).
        const double x = points[i].x + 0.5, y = points[i].y + 0.5;
        i == 0 ? p.move(x, y) : p.line(x, y);
        polyline->insert(polyline->end(), {x, y});
    }
    if (closed && count > 0) {
        p.close();
        // The first point is repeated so that dashes also cover the closing edge, which the path
        // itself expresses only as a close verb.
        polyline->insert(polyline->end(), {points[0].x + 0.5, points[0].y + 0.5});
    }
    return p;
}

} // namespace

GdiDC* Gdi_CreateVectorPageDC(const GdiPageFormat* format)
{
    if (!format || format->width <= 0 || format->height <= 0 || format->dotsPerInchX < 1 ||
        format->dotsPerInchX > kMaxDpi || format->dotsPerInchY < 1 || format->dotsPerInchY > kMaxDpi)
        return nullptr;
    return guarded(static_cast<GdiDC*>(nullptr), [&]() -> GdiDC* {
        auto* page = new UiPdfPage;
        page->width = format->width, page->height = format->height, page->unitsPerInch = format->dotsPerInchX;
        // The page travels as the device's context with releasePage as its deleter, and a
        // technology of 0 selects kGdiTechRasterPrinter.
        GdiDevice device{page,    noPixels, nullptr, releasePage, format->technology ? format->technology : kGdiTechRasterPrinter,
                         format->dotsPerInchX, format->dotsPerInchY};
        GdiDC* dc = Gdi_CreateDeviceDC(&device);
        if (!dc) {
            // Without a DC nothing else takes charge of the page, so it is deleted here.
            delete page;
            return nullptr;
        }
        dc->vector = page;
        return dc;
    });
}

const UiPdfPage* Gdi_GetVectorPage(GdiDC* dc)
{
    dc = live(dc, Kind::DC);
    // The page still belongs to the DC's device, so the caller must not delete it; a handle that
    // is not a live DC gives null.
    return dc ? dc->vector : nullptr;
}

namespace gdi_vector {

int polylines(GdiDC* dc, const GdiPoint* points, const int32_t* counts, int32_t lines)
{
    return guarded(0, [&] {
        const GdiPoint* at = points;
        // The step adds counts[i] before i moves on; swapping the two would skip by the wrong
        // line's length. Each line has its own polyline, so the dash phase starts anew with it.
        for (int32_t i = 0; i < lines; at += counts[i], ++i) {
            std::vector<double> polyline;
            Path p = pathOf(at, counts[i], false, &polyline);
            stroke(dc, std::move(p), &polyline);
        }
        return 1;
    });
}

int polygons(GdiDC* dc, const GdiPoint* points, const int32_t* counts, int32_t rings)
{
    return guarded(0, [&] {
        Path all;
        std::vector<double> unused;
        const GdiPoint* at = points;
        for (int32_t i = 0; i < rings; at += counts[i], ++i) {
            Path ring = pathOf(at, counts[i], true, &unused);
            all.verbs.insert(all.verbs.end(), ring.verbs.begin(), ring.verbs.end());
            all.xy.insert(all.xy.end(), ring.xy.begin(), ring.xy.end());
        }
        // All rings go into one figure so that the fill rule works across them; under even-odd, a
        // ring inside another leaves a hole.
        fill(dc, Path(all), dc->polyFillMode != kGdiWinding);
        if (penDraws(dc) && !outlineAddsNothing(dc)) {
            at = points;
            // Outlines are stroked ring by ring, after the fill, each with a fresh dash phase.
            for (int32_t i = 0; i < rings; at += counts[i], ++i) {
                std::vector<double> polyline;
                Path p = pathOf(at, counts[i], true, &polyline);
                stroke(dc, std::move(p), &polyline);
            }
        }
        return 1;
    });
}

int region(GdiDC* dc, const gdi_raster::Region& r)
{
    return guarded(0, [&] {
        const double l = double(r.left), t = double(r.top), rt = double(r.right), b = double(r.bottom);
        // One builder serves both passes: inset 0 gives the filled area, 0.5 the outline. A box
        // from 10 to 20 is filled over 10..20 and outlined along 10.5..19.5.
        auto shape = [&](Path& p, double inset) {
            if (r.shape == gdi_raster::Region::Shape::Ellipse)
                ellipse(p, l + inset, t + inset, rt - inset, b - inset);
            else if (r.shape == gdi_raster::Region::Shape::RoundBox)
                roundBox(p, l + inset, t + inset, rt - inset, b - inset, double(r.cornerWidth), double(r.cornerHeight));
            else
                box(p, l + inset, t + inset, rt - inset, b - inset);
        };
        Path inside;
        shape(inside, 0.0);
        fill(dc, std::move(inside), true);
        if (penDraws(dc) && !outlineAddsNothing(dc)) {
            // The outline runs through the centres of the figure's edge units.
            Path outline;
            shape(outline, 0.5);
            // The box's corners, with the first repeated, let a thin pen be dashed; the other
            // shapes pass null and stay continuous.
            std::vector<double> corners = {l + 0.5, t + 0.5, rt - 0.5, t + 0.5, rt - 0.5, b - 0.5, l + 0.5, b - 0.5, l + 0.5, t + 0.5};
            stroke(dc, std::move(outline), r.shape == gdi_raster::Region::Shape::Box ? &corners : nullptr);
        }
        return 1;
    });
}

int arc(GdiDC* dc, const gdi_raster::Region& e, int32_t xs, int32_t ys, int32_t xe, int32_t ye)
{
    return guarded(0, [&] {
        if (!penDraws(dc))
            return 1;
        // Through the centres of the ellipse's edge units, as on pixels.
        const double cx = (double(e.left) + e.right) / 2, cy = (double(e.top) + e.bottom) / 2;
        // Radii are half a unit short of the bounds: a box from 0 to 10 gives centre 5 and radius
        // 4.5, so the curve spans 0.5 to 9.5. A box one unit wide gives radius 0.
        const double rx = std::max(0.0, (double(e.right) - e.left - 1) / 2), ry = std::max(0.0, (double(e.bottom) - e.top - 1) / 2);
        // The parameter angle where the ray from the centre towards the point meets the ellipse.
        auto angle = [&](int32_t x, int32_t y) {
            const double dx = x + 0.5 - cx, dy = cy - (y + 0.5);
            if (dx == 0 && dy == 0)
                return 0.0;
            // The offsets are scaled by the opposite radii because the parameter angle differs
            // from the ray's angle unless the radii are equal. With rx = 20, ry = 10 and offset
            // (10, 10), the angle is about 63.4 degrees, which puts the point near (8.9, 8.9), on
            // the ray. The tiny minimum keeps the direction's signs when a radius is 0.
            const double u = dy * std::max(rx, 1e-9), v = dx * std::max(ry, 1e-9);
            return std::atan2(u, v);
        };
        const double from = angle(xs, ys);
        double sweep = angle(xe, ye) - from;
        // The arc always runs counter-clockwise: from 90 to 0 degrees the sweep of -90 becomes
        // 270. Equal angles give a full turn, not an empty arc.
        while (sweep <= 1e-12)
            sweep += 2 * std::numbers::pi;
        Path p;
        p.move(cx + rx * std::cos(from), cy - ry * std::sin(from));
        arcTo(p, cx, cy, rx, ry, from, sweep);
        stroke(dc, std::move(p), nullptr);
        return 1;
    });
}

int pixel(GdiDC* dc, int32_t x, int32_t y, GdiColor color)
{
    return guarded(0, [&] {
        Path p;
        // The pixel becomes a filled unit square from (x, y) to (x + 1, y + 1) in the given
        // colour; pen, brush and raster mode play no part.
        box(p, x, y, x + 1.0, y + 1.0);
        add(dc, UiPdfFigure::kFill, rgbOf(color), std::move(p));
        return 1;
    });
}

} // namespace gdi_vector
