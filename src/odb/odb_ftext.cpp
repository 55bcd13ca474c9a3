// Text features as strokes of the job's standard font.
#include <cmath>

#include "odb/odb_fimport.h"
#include "odb/odb_font.h"

std::vector<OdbTextStroke> Odb_TextStrokes(const OdbFontHeader& font, const OdbFeature& f, const std::string& text,
                                           double toInch)
{
    std::vector<OdbTextStroke> out;
    // The font sizes are divisors below, so zero or negative ones give no strokes.
    if (font.xSize <= 0 || font.ySize <= 0 || !std::isfinite(f.xsize) || !std::isfinite(f.ysize))
        return out;
    // A text 0.1 inch wide in a font of 0.2 has kx 0.5. With a font offset of 0.02 each character
    // then advances (0.2 + 0.02) * 0.5 = 0.11 inch.
    const double kx = f.xsize * toInch / font.xSize, ky = f.ysize * toInch / font.ySize;
    const double advance = (font.xSize + font.offset) * kx;
    const OdbOrientation o = Odb_OrientationAngle(f.orient, f.angle);
    const double a = o.angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const double x0 = f.x * toInch, y0 = f.y * toInch;
    auto place = [&](double lx, double ly, double* x, double* y) {
        // The mirror comes before the turn, the order Odb_OrientationAngle's angles are meant for.
        if (o.mirrored)
            lx = -lx;
        *x = x0 + lx * c - ly * s, *y = y0 + lx * s + ly * c;
    };
    double pen = 0;
    for (unsigned char code : text) {
        for (const OdbFontChar& ch : font.chars) {
            if (ch.code != code)
                continue;
            for (const OdbFontLine& l : ch.lines) {
                OdbTextStroke t;
                place(pen + l.x1 * kx, l.y1 * ky, &t.x1, &t.y1);
                place(pen + l.x2 * kx, l.y2 * ky, &t.x2, &t.y2);
                out.push_back(t);
            }
            // The first character with the code wins.
            break;
        }
        // A character the font lacks still advances the pen and leaves a gap.
        pen += advance;
    }
    return out;
}
