// Vector pages played onto a DC of pixels: paths flattened into polygons and polylines at the
// target's scale, images sampled at its pixels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_vector.h"
#include "platform/ui/ui_pdf.h"

namespace {

GdiColor colorOf(uint32_t rgb) { return Gdi_Rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The runs lie one after another in points, and counts holds their lengths, so a reader walks both
// with a running offset.
struct Flat {
    std::vector<GdiPoint> points;
    std::vector<int32_t> counts;
};

// A page point as the target's pixel centre.
GdiPoint toTarget(double x, double y, double scale)
{
    // floor and not a plain cast, so that -0.3 falls on pixel -1 instead of 0; at scale 1 the page
    // point 10.5 gives back 10. The clamp keeps the value inside int32_t.
    auto c = [](double v) { return int32_t(std::clamp(std::floor(v), -2.0e9, 2.0e9)); };
    return GdiPoint{c(x * scale), c(y * scale)};
}

// The subpaths as point runs; a cubic in as many pieces as it is long in target pixels.
Flat flatten(const UiPdfFigure& f, double scale)
{
    Flat out;
    // k walks xy in step with the verbs: two numbers for a move or a line, six for a cubic, none
    // for a close. x and y stay in unrounded page units, so rounding to pixels does not add up
    // along a path.
    size_t k = 0;
    double x = 0, y = 0;
    int32_t run = 0;
    auto end = [&] {
        if (run > 0)
            out.counts.push_back(run);
        run = 0;
    };
    auto put = [&](double px, double py) {
        out.points.push_back(toTarget(px, py, scale));
        ++run;
        x = px, y = py;
    };
    for (uint8_t verb : f.verbs) {
        if (verb == kUiPdfMove) {
            end();
            put(f.xy[k], f.xy[k + 1]);
            k += 2;
        } else if (verb == kUiPdfLine) {
            put(f.xy[k], f.xy[k + 1]);
            k += 2;
        } else if (verb == kUiPdfCubic) {
            const double* c = &f.xy[k];
            const double length = (std::hypot(c[0] - x, c[1] - y) + std::hypot(c[2] - c[0], c[3] - c[1]) +
                                   std::hypot(c[4] - c[2], c[5] - c[3])) * scale;
            // About one piece for every two target pixels of the control polygon: 40 pixels give
            // 22 pieces, and from 124 pixels on the limit of 64 holds.
            const int pieces = std::clamp(int(length / 2) + 2, 2, 64);
            // put overwrites x and y, while each piece is worked out from the curve's own start.
            const double x0 = x, y0 = y;
            for (int i = 1; i <= pieces; ++i) {
                const double t = double(i) / pieces, u = 1 - t;
                put(u * u * u * x0 + 3 * u * u * t * c[0] + 3 * u * t * t * c[2] + t * t * t * c[4],
                    u * u * u * y0 + 3 * u * u * t * c[1] + 3 * u * t * t * c[3] + t * t * t * c[5]);
            }
            k += 6;
        }
    }
    // Otherwise only a following move ends a run, so without this the last one would have no
    // count.
    end();
    return out;
}

// Goes over the target's pixels and looks up each one's centre in the image, so enlarging leaves
// no gaps. With an image 100 pixels wide on a box from 0 to 100 and scale 0.25, tx = 10 reads
// column 10.5 / 0.25 = 42.
void playImage(const UiPdfFigure& f, GdiDC* target, double scale)
{
    const GdiPoint a = toTarget(f.box[0], f.box[1], scale), b = toTarget(f.box[2], f.box[3], scale);
    const double w = f.box[2] - f.box[0], h = f.box[3] - f.box[1];
    if (w <= 0 || h <= 0 || f.imageWidth <= 0 || f.imageHeight <= 0)
        return;
    for (int32_t ty = a.y; ty < b.y; ++ty)
        for (int32_t tx = a.x; tx < b.x; ++tx) {
            // The box's edge was floored, so the first centre can lie just outside the image; the
            // clamp keeps the index in range.
            const int32_t sx = std::clamp(int32_t(((tx + 0.5) / scale - f.box[0]) / w * f.imageWidth), 0, f.imageWidth - 1);
            const int32_t sy = std::clamp(int32_t(((ty + 0.5) / scale - f.box[1]) / h * f.imageHeight), 0, f.imageHeight - 1);
            const uint32_t p = f.pixels[size_t(sy) * size_t(f.imageWidth) + size_t(sx)];
            if (p >> 24)
                Gdi_SetPixel(target, tx, ty, colorOf(p & 0xFFFFFF));
        }
}

void playFigure(const UiPdfFigure& f, GdiDC* target, double scale)
{
    // Set anew for each figure, since the clip of the one before is still on the target.
    if (f.clipped) {
        const GdiPoint a = toTarget(f.clip[0], f.clip[1], scale), b = toTarget(f.clip[2], f.clip[3], scale);
        const GdiRect clip{a.x, a.y, b.x, b.y};
        Gdi_SetClipRect(target, &clip);
    } else {
        Gdi_SetClipRect(target, nullptr);
    }
    if (f.kind == UiPdfFigure::kImage)
        return playImage(f, target, scale);
    const Flat flat = flatten(f, scale);
    if (flat.counts.empty())
        return;
    if (f.kind == UiPdfFigure::kFill) {
        GdiBrush* brush = Gdi_CreateSolidBrush(colorOf(f.rgb));
        GdiBrush* oldBrush = Gdi_SelectBrush(target, brush);
        // With a visible pen selected, an outline would widen the fill.
        GdiPen* oldPen = Gdi_SelectPen(target, Gdi_GetStockPen(kGdiNullPen));
        const int oldMode = Gdi_SetPolyFillMode(target, f.evenOdd ? kGdiAlternate : kGdiWinding);
        // Rings of fewer than three points enclose nothing.
        Flat rings;
        size_t at = 0;
        for (int32_t c : flat.counts) {
            if (c >= 3) {
                rings.points.insert(rings.points.end(), flat.points.begin() + long(at), flat.points.begin() + long(at + size_t(c)));
                rings.counts.push_back(c);
            }
            at += size_t(c);
        }
        // One call for the whole figure lets the fill rule cut inner rings out of outer ones; a
        // call for each ring would fill the holes.
        if (!rings.counts.empty())
            Gdi_PolyPolygon(target, rings.points.data(), rings.counts.data(), int32_t(rings.counts.size()));
        Gdi_SetPolyFillMode(target, oldMode);
        Gdi_SelectPen(target, oldPen);
        Gdi_SelectBrush(target, oldBrush);
        Gdi_DeleteBrush(brush);
        return;
    }
    // A width that rounds to 0 still draws one pixel wide; 5 units at scale 0.5 give 3.
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, std::max<int32_t>(1, int32_t(std::lround(f.width * scale))), colorOf(f.rgb));
    GdiPen* oldPen = Gdi_SelectPen(target, pen);
    size_t at = 0;
    for (int32_t c : flat.counts) {
        if (c >= 2)
            Gdi_Polyline(target, flat.points.data() + at, c);
        else
            Gdi_SetPixel(target, flat.points[at].x, flat.points[at].y, colorOf(f.rgb));
        at += size_t(c);
    }
    Gdi_SelectPen(target, oldPen);
    Gdi_DeletePen(pen);
}

} // namespace

int Gdi_PlayVectorPage(const UiPdfPage& page, GdiDC* target, double scale)
{
    // The form !(scale > 0.0) refuses NaN as well.
    if (!target || !(scale > 0.0) || !Gdi_GetCurrentPen(target))
        return 0;
    // The figures hold final colours, so they are painted in copy mode. The caller's mode comes
    // back at the end, while the clip rectangle is left cleared.
    const int oldRop = Gdi_SetRop2(target, kGdiR2CopyPen);
    for (const UiPdfFigure& f : page.figures)
        playFigure(f, target, scale);
    Gdi_SetClipRect(target, nullptr);
    Gdi_SetRop2(target, oldRop);
    return 1;
}
