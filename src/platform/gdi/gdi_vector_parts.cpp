// Vector pages: bit-block transfers as images and glyphs as their outlines, and the playing of a
// page onto a DC of pixels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_vector.h"
#include "platform/gdi/internal/gdi_font.h"
#include "platform/gdi/internal/gdi_vector.h"
#include "platform/ui/ui_pdf.h"

using namespace gdi_core;

namespace {

// A picture of exactly 8192 by 8192 pixels (256 MiB at four bytes each) still passes; blit leaves
// a larger one off the page and reports success.
constexpr int64_t kMaxImagePixels = int64_t{1} << 26;

uint32_t rgbOf(GdiColor c) { return (Gdi_Red(c) << 16) | (Gdi_Green(c) << 8) | Gdi_Blue(c); }

// The clip is copied at the moment of drawing, so a later change of the DC's clip leaves figures
// already on the page as they are.
void clipOf(const GdiDC* dc, UiPdfFigure* f)
{
    if (dc->clipped) {
        f->clipped = true;
        f->clip[0] = dc->clip.left, f->clip[1] = dc->clip.top, f->clip[2] = dc->clip.right, f->clip[3] = dc->clip.bottom;
    }
}

// The corners carry no half-unit shift, because a box's edges lie on the borders between units.
// Appending may throw std::bad_alloc, so callers run this inside guarded.
void fillBox(GdiDC* dc, double l, double t, double r, double b, uint32_t rgb)
{
    UiPdfFigure f;
    f.rgb = rgb;
    f.verbs = {kUiPdfMove, kUiPdfLine, kUiPdfLine, kUiPdfLine, kUiPdfClose};
    f.xy = {l, t, r, t, r, b, l, b};
    clipOf(dc, &f);
    dc->vector->figures.push_back(std::move(f));
}

// Whether a source pixel is set: a monochrome bit 1 (white), or on colour the source DC's
// background colour, as a colour-to-monochrome transfer takes it.
bool maskBit(const GdiSurfaceInfo& s, GdiDC* source, int32_t x, int32_t y)
{
    const auto* row = static_cast<const uint8_t*>(s.bits) + size_t(y) * size_t(s.stride);
    // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, shifted right by 5.
    if (s.bitsPerPixel == 1)
        return (row[x / 8] >> (7 - x % 8)) & 1u;
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    return Gdi_PixelToColor(pixel) == Gdi_GetBkColor(source);
}

// A monochrome source takes its two colours from the destination DC: bit 1 the background colour,
// bit 0 the text colour. The top byte of a 32-bit pixel is dropped; blit adds its own alpha.
uint32_t sourceColor(const GdiSurfaceInfo& s, GdiDC* dc, int32_t x, int32_t y)
{
    const auto* row = static_cast<const uint8_t*>(s.bits) + size_t(y) * size_t(s.stride);
    if (s.bitsPerPixel == 1)
        return rgbOf(((row[x / 8] >> (7 - x % 8)) & 1u) ? dc->bkColor : dc->textColor);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
}

} // namespace

namespace gdi_vector {

// Answers 1 also when nothing is recorded, as for an empty box or a source without a surface; 0 is
// left for an unsupported mode, a dead source DC or memory running out. The figure is appended
// last, so a failed allocation leaves no half-made image on the page.
int blit(GdiDC* dc, int64_t x, int64_t y, int64_t width, int64_t height, GdiDC* source, int64_t xs, int64_t ys,
         uint32_t rop, const GdiBrush* brush)
{
    return guarded(0, [&] {
        if (!Gdi_IsRopSupported(rop))
            return 0;
        const GdiBrush* b = brush ? brush : dc->brush;
        const bool solid = b && b->brushKind != BrushKind::Null;
        if (!Gdi_RopUsesSource(rop)) {
            if (width <= 0 || height <= 0)
                return 1;
            const double l = double(x), t = double(y), r = double(x + width), btm = double(y + height);
            if (rop == kGdiRopWhiteness)
                fillBox(dc, l, t, r, btm, 0xFFFFFF);
            else if (rop == kGdiRopBlackness)
                fillBox(dc, l, t, r, btm, 0);
            else if (rop == kGdiRopPatCopy && solid)
                fillBox(dc, l, t, r, btm, rgbOf(b->color));
            return 1; // the inverting modes keep nothing on paper
        }
        source = live(source, Kind::DC);
        GdiSurfaceInfo s{};
        if (!source)
            return 0;
        if (!Gdi_GetSurface(source, &s))
            return 1;
        // Cut the source rectangle to the surface, so that the loops read only pixels that exist.
        // With xs = -3, width = 10 and a surface 100 wide, x0 = 0 and x1 = 7: seven columns
        // remain.
        const int64_t x0 = std::max<int64_t>(xs, 0), y0 = std::max<int64_t>(ys, 0);
        const int64_t x1 = std::min<int64_t>(xs + width, s.width), y1 = std::min<int64_t>(ys + height, s.height);
        if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) > kMaxImagePixels)
            return 1;
        // The mask modes paint the brush's colour where maskBit is set and leave alpha 0
        // elsewhere, which playImage skips; the other source modes are kept as opaque copies.
        const bool masked = rop == kGdiRopMaskBrush || rop == kGdiRopMaskXorBrush;
        if (masked && !solid)
            return 1;
        UiPdfFigure f;
        f.kind = UiPdfFigure::kImage;
        f.imageWidth = int32_t(x1 - x0), f.imageHeight = int32_t(y1 - y0);
        f.pixels.resize(size_t(f.imageWidth) * size_t(f.imageHeight));
        for (int64_t sy = y0; sy < y1; ++sy)
            for (int64_t sx = x0; sx < x1; ++sx) {
                uint32_t& out = f.pixels[size_t(sy - y0) * size_t(f.imageWidth) + size_t(sx - x0)];
                if (masked)
                    out = maskBit(s, source, int32_t(sx), int32_t(sy)) ? 0xFF000000u | rgbOf(b->color) : 0;
                else
                    out = 0xFF000000u | sourceColor(s, dc, int32_t(sx), int32_t(sy));
            }
        // Move the box by what was cut off at the left and top, so the remaining pixels keep their
        // places: with xs = -3 it starts at x + 3. One source pixel covers one page unit.
        f.box[0] = double(x + (x0 - xs)), f.box[1] = double(y + (y0 - ys));
        f.box[2] = f.box[0] + f.imageWidth, f.box[3] = f.box[1] + f.imageHeight;
        clipOf(dc, &f);
        dc->vector->figures.push_back(std::move(f));
        return 1;
    });
}

// Figures are played in the order they were appended, so a cell has to be recorded before the
// glyphs that are to show on it.
void textCell(GdiDC* dc, int64_t left, int64_t top, int64_t right, int64_t bottom, GdiColor color)
{
    guarded(0, [&] {
        fillBox(dc, double(left), double(top), double(right), double(bottom), rgbOf(color));
        return 1;
    });
}

// The glyph's contours (font units, y up) at the font's size: TrueType's quadratic parts become
// cubics, with the on-curve points between two control points that the format leaves implied.
void glyph(GdiDC* dc, GdiFont* font, uint32_t character, int64_t penX, int64_t baseline, GdiColor color)
{
    guarded(0, [&] {
        GdiFontDesign design{};
        GdiGlyphInfo info{};
        // This first outline call only asks for the counts that size the buffers; the second one
        // fills them. A character without points adds no figure.
        if (!Gdi_GetFontDesign(font, &design) || design.unitsPerEm <= 0 ||
            !Gdi_GetGlyphOutline(font, character, &info, nullptr, 0, nullptr, 0) || info.pointCount <= 0)
            return 0;
        std::vector<GdiOutlinePoint> points(size_t(info.pointCount));
        std::vector<int32_t> ends(size_t(info.contourCount));
        if (!Gdi_GetGlyphOutline(font, character, &info, points.data(), info.pointCount, ends.data(), info.contourCount))
            return 0;
        // Font units to page units: with 1024 units per em and em = 32, k is 1/32 and fx = 512
        // lands 16 units right of the pen. py subtracts because font y grows upwards and page y
        // downwards.
        const double k = double(font->em) / design.unitsPerEm;
        auto px = [&](double fx) { return double(penX) + fx * k; };
        auto py = [&](double fy) { return double(baseline) - fy * k; };
        UiPdfFigure f;
        f.rgb = rgbOf(color);
        // Under the winding rule, contours of one glyph that overlap in the same direction stay
        // filled; even-odd would punch a hole there.
        f.evenOdd = false;
        auto put = [&](uint8_t verb, std::initializer_list<double> xy) {
            f.verbs.push_back(verb);
            f.xy.insert(f.xy.end(), xy);
        };
        int32_t first = 0;
        for (int32_t end : ends) {
            const int32_t n = end - first + 1;
            // A single point encloses nothing, and an end past the point count would read outside
            // the points. first still has to move on, or the next contour would begin at the wrong
            // point.
            if (n < 2 || end >= info.pointCount) {
                first = end + 1;
                continue;
            }
            auto at = [&](int32_t i) { return points[size_t(first + ((i % n) + n) % n)]; };
            // Start on an on-curve point (or the middle of two control points).
            int32_t start = 0;
            while (start < n && at(start).kind != kGdiOnCurve)
                ++start;
            double sx, sy;
            if (start == n) {
                sx = (at(0).x + at(1).x) / 2.0, sy = (at(0).y + at(1).y) / 2.0, start = 0;
            } else {
                sx = at(start).x, sy = at(start).y;
            }
            put(kUiPdfMove, {px(sx), py(sy)});
            double cx = sx, cy = sy;
            for (int32_t i = 1; i <= n; ++i) {
                const GdiOutlinePoint p = at(start + i);
                if (p.kind == kGdiOnCurve || i == n) {
                    const double ex = i == n ? sx : p.x, ey = i == n ? sy : p.y;
                    if (p.kind == kGdiOnCurve || i == n)
                        put(kUiPdfLine, {px(ex), py(ey)});
                    cx = ex, cy = ey;
                } else if (p.kind == kGdiQuadratic) {
                    const GdiOutlinePoint q = at(start + i + 1);
                    double ex = q.x, ey = q.y;
                    // Two control points in a row imply an end halfway: p = (100, 0) and q = (200,
                    // 100) end at (150, 50). q is not used up and becomes the next round's control
                    // point.
                    if (q.kind == kGdiQuadratic)
                        ex = (p.x + q.x) / 2.0, ey = (p.y + q.y) / 2.0;
                    else if (i + 1 == n)
                        ex = sx, ey = sy;
                    // The same curve as a cubic has its controls two thirds of the way from each
                    // end to p: ends 0 and 60 with p = 30 give 20 and 40.
                    put(kUiPdfCubic, {px(cx + 2.0 / 3 * (p.x - cx)), py(cy + 2.0 / 3 * (p.y - cy)),
                                      px(ex + 2.0 / 3 * (p.x - ex)), py(ey + 2.0 / 3 * (p.y - ey)), px(ex), py(ey)});
                    cx = ex, cy = ey;
                    if (q.kind != kGdiQuadratic)
                        ++i; // the on-curve end is taken
                } else { // two cubic control points, then the end
                    const GdiOutlinePoint q = at(start + i + 1), e = at(start + i + 2);
                    const bool closes = i + 2 >= n;
                    const double ex = closes ? sx : e.x, ey = closes ? sy : e.y;
                    put(kUiPdfCubic, {px(p.x), py(p.y), px(q.x), py(q.y), px(ex), py(ey)});
                    cx = ex, cy = ey;
                    // With the loop's own step this passes three points: both controls and the
                    // end.
                    i += 2;
                }
            }
            f.verbs.push_back(kUiPdfClose);
            first = end + 1;
        }
        clipOf(dc, &f);
        if (!f.verbs.empty())
            dc->vector->figures.push_back(std::move(f));
        return 1;
    });
}

} // namespace gdi_vector
