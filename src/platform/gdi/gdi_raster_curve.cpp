// Regions (boxes, ellipses, rounded boxes), their outlines, arcs of ellipses and the paths that
// wide pens follow along them (the glossary is in internal/gdi_raster.h).
//
// An ellipse row is solved exactly: in half-pixel units X = 2x - (left + right - 1) and
// Y = 2y - (top + bottom - 1), a sample is inside when X^2 B^2 + Y^2 A^2 < A^2 B^2 (A and B the
// box's width and height), and on the boundary it follows the top-left rule. A and B are below
// 2^32, so every product fits an unsigned 128-bit integer.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gdi/internal/gdi_raster.h"

namespace gdi_raster {

namespace {

using U128 = unsigned __int128;

constexpr double kPathTolerance = 0.125; // largest distance of a path chord from the curve, pixels
constexpr int kMaxPathDepth = 40;         // halvings of a quarter turn: far below a pixel on any ellipse

RowRange ellipseRow(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t y)
{
    if (y < top || y >= bottom || right <= left)
        return RowRange {0, 0};
    auto a = static_cast<uint64_t>(right - left);
    auto b = static_cast<uint64_t>(bottom - top);
    int64_t c = left + right - 1;
    int64_t yy = 2 * y - (top + bottom - 1);
    auto ay = static_cast<uint64_t>(yy < 0 ? -yy : yy);
    U128 m = static_cast<U128>(a) * a * (static_cast<U128>(b) * b - static_cast<U128>(ay) * ay);
    uint64_t u = isqrt(m) / b;
    while (static_cast<U128>(u + 1) * b * (static_cast<U128>(u + 1) * b) < m)
        ++u;
    while (u > 0 && static_cast<U128>(u) * b * (static_cast<U128>(u) * b) >= m)
        --u;
    U128 next = static_cast<U128>(u + 1) * b;
    uint64_t leftReach = next * next == m ? u + 1 : u; // a sample on the left edge is in
    return RowRange {ceilDiv(static_cast<__int128>(c) - static_cast<__int128>(leftReach), 2),
                     floorDiv(static_cast<__int128>(c) + static_cast<__int128>(u), 2) + 1};
}

struct Vec {
    __int128 x;
    __int128 y;
};

__int128 cross(const Vec& a, const Vec& b) { return a.x * b.y - a.y * b.x; }
__int128 dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y; }

// Whether p lies in the sweep counter-clockwise (y upwards) from s to e, both rays included.
bool inSweep(const Vec& s, const Vec& e, const Vec& p)
{
    __int128 turn = cross(s, e);
    if (turn > 0)
        return cross(s, p) >= 0 && cross(p, e) >= 0;
    if (turn < 0)
        return !(cross(e, p) > 0 && cross(p, s) > 0);
    if (dot(s, e) > 0)
        return true;
    return cross(s, p) >= 0;
}

// A direction from the ellipse's centre in half-pixel units with y upwards; (1, 0) for none.
Vec directionTo(const Region& e, int64_t x, int64_t y)
{
    Vec v {static_cast<__int128>(2) * x - (e.left + e.right - 1),
           -(static_cast<__int128>(2) * y - (e.top + e.bottom - 1))};
    if (v.x == 0 && v.y == 0)
        v.x = 1;
    return v;
}

// Points along an ellipse arc: pieces are halved until their chords stay within the tolerance
// of the curve, except pieces that lie wholly beyond the clip (grown by the pen), which keep one
// chord: a chord lies within the box of its arc, so it cannot reach the clip either. Pieces far
// from the surface so cost nothing however large the ellipse.
struct PathMaker {
    double cx = 0;
    double cy = 0;
    double a = 0;
    double b = 0;
    double radius = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    std::vector<FPoint> path;

    double x(double t) const { return cx + a * std::cos(t); }
    double y(double t) const { return cy - b * std::sin(t); }

    void emit(double t)
    {
        FPoint p {std::llround(x(t) * kFixOne), std::llround(y(t) * kFixOne)};
        if (path.empty() || path.back().x != p.x || path.back().y != p.y)
            path.push_back(p);
    }

    void refine(double t0, double t1, int depth)
    {
        double quarter = std::sin(std::fabs(t1 - t0) / 4.0);
        double sag = 2.0 * radius * quarter * quarter; // largest distance of the arc from its chord
        bool outside = std::max(x(t0), x(t1)) + sag < left || std::min(x(t0), x(t1)) - sag > right ||
                       std::max(y(t0), y(t1)) + sag < top || std::min(y(t0), y(t1)) - sag > bottom;
        if (sag <= kPathTolerance || outside || depth >= kMaxPathDepth) {
            emit(t1);
            return;
        }
        double mid = (t0 + t1) / 2.0;
        refine(t0, mid, depth + 1);
        refine(mid, t1, depth + 1);
    }
};

void appendPath(std::vector<FPoint>& path, const std::vector<FPoint>& part)
{
    for (const FPoint& p : part) {
        if (path.empty() || path.back().x != p.x || path.back().y != p.y)
            path.push_back(p);
    }
}

} // namespace

RowRange Region::row(int64_t y) const
{
    if (y < top || y >= bottom || right <= left)
        return RowRange {0, 0};
    if (shape == Shape::Box)
        return RowRange {left, right};
    if (shape == Shape::Ellipse)
        return ellipseRow(left, top, right, bottom, y);
    int64_t ew = std::min(cornerWidth, right - left);
    int64_t eh = std::min(cornerHeight, bottom - top);
    if (ew < 2 || eh < 2)
        return RowRange {left, right};
    if (y < top + eh / 2) {
        return RowRange {ellipseRow(left, top, left + ew, top + eh, y).a,
                         ellipseRow(right - ew, top, right, top + eh, y).b};
    }
    if (y >= bottom - eh / 2) {
        return RowRange {ellipseRow(left, bottom - eh, left + ew, bottom, y).a,
                         ellipseRow(right - ew, bottom - eh, right, bottom, y).b};
    }
    return RowRange {left, right};
}

void fillRegion(const Region& region, const IRect& clip, SpanList& out)
{
    int64_t first = std::max<int64_t>(region.top, clip.top);
    int64_t end = std::min<int64_t>(region.bottom, clip.bottom);
    for (int64_t y = first; y < end; ++y) {
        RowRange r = region.row(y);
        addSpan(out, y, r.a, r.b, clip);
    }
}

void outlineRegion(const Region& region, const IRect& clip, SpanList& out)
{
    int64_t first = std::max<int64_t>(region.top, clip.top);
    int64_t end = std::min<int64_t>(region.bottom, clip.bottom);
    for (int64_t y = first; y < end; ++y) {
        RowRange r = region.row(y);
        if (r.a >= r.b)
            continue;
        RowRange above = region.row(y - 1);
        RowRange below = region.row(y + 1);
        int64_t innerA = std::max({r.a + 1, above.a, below.a});
        int64_t innerB = std::min({r.b - 1, above.b, below.b});
        if (above.a >= above.b || below.a >= below.b || innerA >= innerB) {
            addSpan(out, y, r.a, r.b, clip);
            continue;
        }
        addSpan(out, y, r.a, innerA, clip);
        addSpan(out, y, innerB, r.b, clip);
    }
}

void outlineArc(const Region& ellipse, int64_t xs, int64_t ys, int64_t xe, int64_t ye, const IRect& clip,
                SpanList& out)
{
    SpanList ring;
    outlineRegion(ellipse, clip, ring);
    Vec s = directionTo(ellipse, xs, ys);
    Vec e = directionTo(ellipse, xe, ye);
    for (const Span& span : ring) {
        int64_t runStart = 0;
        bool inRun = false;
        for (int64_t x = span.x0; x <= span.x1; ++x) {
            bool in = x < span.x1 &&
                      inSweep(s, e, Vec {static_cast<__int128>(2) * x - (ellipse.left + ellipse.right - 1),
                                         -(static_cast<__int128>(2) * span.y - (ellipse.top + ellipse.bottom - 1))});
            if (in && !inRun)
                runStart = x;
            else if (!in && inRun)
                addSpan(out, span.y, runStart, x, clip);
            inRun = in;
        }
    }
}

std::vector<FPoint> ellipsePath(const Region& ellipse, double from, double sweep, const IRect& clip, int64_t margin)
{
    PathMaker maker;
    maker.cx = static_cast<double>(ellipse.left + ellipse.right - 1) / 2.0;
    maker.cy = static_cast<double>(ellipse.top + ellipse.bottom - 1) / 2.0;
    maker.a = static_cast<double>(ellipse.right - ellipse.left - 1) / 2.0;
    maker.b = static_cast<double>(ellipse.bottom - ellipse.top - 1) / 2.0;
    maker.radius = std::max(maker.a, maker.b);
    double reach = static_cast<double>(margin) + 1.0;
    maker.left = clip.left - reach;
    maker.top = clip.top - reach;
    maker.right = clip.right + reach;
    maker.bottom = clip.bottom + reach;
    auto pieces = static_cast<int>(std::clamp(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2.0)), 1.0, 4.0));
    maker.emit(from);
    for (int i = 0; i < pieces; ++i)
        maker.refine(from + sweep * i / pieces, from + sweep * (i + 1) / pieces, 0);
    return std::move(maker.path);
}

double ellipseAngle(const Region& ellipse, int64_t x, int64_t y)
{
    double dx = static_cast<double>(x) - static_cast<double>(ellipse.left + ellipse.right - 1) / 2.0;
    double dy = static_cast<double>(y) - static_cast<double>(ellipse.top + ellipse.bottom - 1) / 2.0;
    double a = std::max(static_cast<double>(ellipse.right - ellipse.left - 1) / 2.0, 0.5);
    double b = std::max(static_cast<double>(ellipse.bottom - ellipse.top - 1) / 2.0, 0.5);
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    return std::atan2(-dy * a, dx * b);
}

std::vector<FPoint> regionPath(const Region& region, const IRect& clip, int64_t margin)
{
    constexpr double kQuarter = std::numbers::pi / 2.0;
    const int64_t l = region.left;
    const int64_t t = region.top;
    const int64_t r = region.right;
    const int64_t b = region.bottom;
    int64_t ew = std::min(region.cornerWidth, r - l);
    int64_t eh = std::min(region.cornerHeight, b - t);
    if (region.shape == Region::Shape::Ellipse) {
        std::vector<FPoint> path = ellipsePath(region, 0.0, 4.0 * kQuarter, clip, margin);
        if (path.size() > 1)
            path.pop_back(); // the closed path comes back to its start by itself
        return path;
    }
    if (region.shape == Region::Shape::Box || ew < 2 || eh < 2)
        return {toFixed(l, t), toFixed(r - 1, t), toFixed(r - 1, b - 1), toFixed(l, b - 1)};
    auto corner = [](int64_t cl, int64_t ct, int64_t cw, int64_t ch) {
        Region e;
        e.shape = Region::Shape::Ellipse;
        e.left = cl;
        e.top = ct;
        e.right = cl + cw;
        e.bottom = ct + ch;
        return e;
    };
    std::vector<FPoint> path;
    appendPath(path, ellipsePath(corner(r - ew, t, ew, eh), 0.0, kQuarter, clip, margin));
    appendPath(path, ellipsePath(corner(l, t, ew, eh), kQuarter, kQuarter, clip, margin));
    appendPath(path, ellipsePath(corner(l, b - eh, ew, eh), 2.0 * kQuarter, kQuarter, clip, margin));
    appendPath(path, ellipsePath(corner(r - ew, b - eh, ew, eh), 3.0 * kQuarter, kQuarter, clip, margin));
    return path;
}

} // namespace gdi_raster
