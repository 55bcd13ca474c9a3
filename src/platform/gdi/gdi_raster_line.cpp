// Cosmetic lines and wide strokes (the glossary is in internal/gdi_raster.h).
//
// A cosmetic line of n major steps puts pixel k (0 <= k < n, or <= n with its last pixel) at
// major coordinate a + k and minor coordinate a' + floor((2 k d + n) / 2n), d the minor
// difference: the exact line rounded half up. The first visible step is found by clipping the
// major axis; its minor coordinate is computed once in 128 bits, the following ones by the
// usual remainder stepping in 64 bits (the remainder stays below 2n <= 2^33).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/internal/gdi_raster.h"

namespace gdi_raster {

namespace {

struct Stepper {
    int64_t minor;     // minor coordinate at the current step
    int64_t remainder; // 0 <= remainder < 2n
    int64_t twoN;
    int64_t twoD;

    Stepper(int64_t start, int64_t k, int64_t d, int64_t n) : twoN(2 * n), twoD(2 * d)
    {
        __int128 num = static_cast<__int128>(2) * k * d + n;
        int64_t q = floorDiv(num, twoN);
        minor = start + q;
        remainder = static_cast<int64_t>(num - static_cast<__int128>(q) * twoN);
    }

    void step()
    {
        remainder += twoD;
        if (remainder >= twoN) {
            remainder -= twoN;
            ++minor;
        } else if (remainder < 0) {
            remainder += twoN;
            --minor;
        }
    }
};

// Collects pixels into spans, extending the last span of the same row in either direction.
void addPixel(SpanList& out, int64_t x, int64_t y)
{
    auto xi = static_cast<int32_t>(x);
    auto yi = static_cast<int32_t>(y);
    if (!out.empty() && out.back().y == yi) {
        if (out.back().x1 == xi) {
            ++out.back().x1;
            return;
        }
        if (out.back().x0 == xi + 1) {
            --out.back().x0;
            return;
        }
    }
    out.push_back(Span {yi, xi, xi + 1});
}

// The steps k of [0, last] whose major coordinate start + sign * k lies in [lo, hi).
bool clipSteps(int64_t start, int sign, int64_t last, int64_t lo, int64_t hi, int64_t* kFirst, int64_t* kLast)
{
    int64_t a = sign > 0 ? lo - start : start - (hi - 1);
    int64_t b = sign > 0 ? hi - 1 - start : start - lo;
    *kFirst = std::max<int64_t>(a, 0);
    *kLast = std::min(b, last);
    return *kFirst <= *kLast;
}

bool dashOn(const DashPattern* dashes, int64_t position)
{
    if (!dashes || dashes->count <= 0)
        return true;
    int period = 0;
    for (int i = 0; i < dashes->count; ++i)
        period += dashes->lengths[i];
    int64_t at = position % period;
    for (int i = 0; i < dashes->count; ++i) {
        if (at < dashes->lengths[i])
            return i % 2 == 0;
        at -= dashes->lengths[i];
    }
    return true;
}

} // namespace

int64_t cosmeticLine(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool withLast, const DashPattern* dashes,
                     int64_t phase, const IRect& clip, SpanList& on, SpanList* off)
{
    int64_t dx = bx - ax;
    int64_t dy = by - ay;
    int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) {
        if (withLast && ax >= clip.left && ax < clip.right && ay >= clip.top && ay < clip.bottom)
            addPixel(on, ax, ay);
        return phase;
    }
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    int64_t major = xMajor ? ax : ay;
    int sign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    int64_t minorStart = xMajor ? ay : ax;
    int64_t d = xMajor ? dy : dx;
    int64_t lo = xMajor ? clip.left : clip.top;
    int64_t hi = xMajor ? clip.right : clip.bottom;
    int64_t minorLo = xMajor ? clip.top : clip.left;
    int64_t minorHi = xMajor ? clip.bottom : clip.right;
    int64_t kFirst = 0;
    int64_t kLast = 0;
    if (!clipSteps(major, sign, withLast ? n : n - 1, lo, hi, &kFirst, &kLast))
        return phase + n;
    Stepper minor(minorStart, kFirst, d, n);
    for (int64_t k = kFirst; k <= kLast; ++k, minor.step()) {
        if (minor.minor < minorLo || minor.minor >= minorHi) {
            if ((d > 0 && minor.minor >= minorHi) || (d < 0 && minor.minor < minorLo))
                break; // moving away from the clip
            continue;
        }
        int64_t m = major + sign * k;
        SpanList* into = dashOn(dashes, phase + k) ? &on : off;
        if (into)
            addPixel(*into, xMajor ? m : minor.minor, xMajor ? minor.minor : m);
    }
    return phase + n;
}

void stroke(const FPoint* points, int32_t count, bool closed, int64_t width, const IRect& clip, SpanList& out)
{
    if (count <= 0 || width <= 0 || isEmpty(clip))
        return;
    const int64_t radius = width * kFixOne / 2;
    const int64_t left = int64_t {clip.left} * kFixOne - radius - kFixOne;
    const int64_t right = int64_t {clip.right} * kFixOne + radius + kFixOne;
    const int64_t top = int64_t {clip.top} * kFixOne - radius - kFixOne;
    const int64_t bottom = int64_t {clip.bottom} * kFixOne + radius + kFixOne;
    auto misses = [&](const FPoint& p, const FPoint& q) {
        return std::max(p.x, q.x) < left || std::min(p.x, q.x) > right || std::max(p.y, q.y) < top ||
               std::min(p.y, q.y) > bottom;
    };
    SpanList parts;
    int32_t segments = closed ? count : count - 1;
    for (int32_t i = 0; i < segments; ++i) {
        const FPoint& p = points[i];
        const FPoint& q = points[(i + 1) % count];
        if ((p.x == q.x && p.y == q.y) || misses(p, q))
            continue;
        double ux = static_cast<double>(q.x - p.x);
        double uy = static_cast<double>(q.y - p.y);
        double length = std::hypot(ux, uy);
        int64_t ox = std::llround(-uy / length * static_cast<double>(radius));
        int64_t oy = std::llround(ux / length * static_cast<double>(radius));
        FPoint body[4] = {{p.x + ox, p.y + oy}, {q.x + ox, q.y + oy}, {q.x - ox, q.y - oy}, {p.x - ox, p.y - oy}};
        int32_t four = 4;
        fillRings(body, &four, 1, FillRule::Alternate, clip, parts);
    }
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0 && points[i].x == points[i - 1].x && points[i].y == points[i - 1].y)
            continue;
        if (!misses(points[i], points[i]))
            fillDisc(points[i], radius, clip, parts);
    }
    normalize(parts);
    unite(out, parts);
}

} // namespace gdi_raster
