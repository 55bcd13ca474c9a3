// Plotting points, the HP-GL polygon buffer (subpaths in file units), arcs as chords, edges and
// fills, and the encoded polylines of PE.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "gerber/gbr_file.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/hpgl_state.h"

namespace hpgl {

namespace {

constexpr double kTolerance = 0.00001;
constexpr double kChordStep = 6.0 * M_PI / 180.0;

bool same(const Vertex& a, double x, double y)
{
    return std::fabs(a.x - x) <= kTolerance && std::fabs(a.y - y) <= kTolerance;
}

GeomPoint rounded(const Vertex& v) { return GeomPoint{roundClamp(v.x), roundClamp(v.y)}; }

double angleOf(double dx, double dy)
{
    double a = std::atan2(dy, dx);
    return a < 0 ? a + 2 * M_PI : a;
}

// Twice the signed area in square file units. Each cross product fits 64 bits but their sum over
// an outline at the ends of the range does not: it is summed in 128 bits and saturated.
int64_t doubledArea(const std::vector<GeomPoint>& pts)
{
    __int128 sum = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const GeomPoint& a = pts[i];
        const GeomPoint& b = pts[(i + 1) % pts.size()];
        sum += static_cast<__int128>(a.x) * b.y - static_cast<__int128>(b.x) * a.y;
    }
    constexpr __int128 kMax = INT64_MAX;
    return static_cast<int64_t>(sum > kMax ? kMax : sum < -kMax ? -kMax : sum);
}

// Even-odd crossing test of a point against a closed outline.
bool inside(const std::vector<GeomPoint>& poly, GeomPoint p)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const GeomPoint& a = poly[i];
        const GeomPoint& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            // Differences in doubles: two coordinates at the ends of the range differ by more than an int.
            const double x = a.x + (double(b.x) - a.x) * (double(p.y) - a.y) / (double(b.y) - a.y);
            if (p.x < x)
                in = !in;
        }
    }
    return in;
}

} // namespace

void readPoints(Reader* r, const Params& p, std::vector<Point>* out)
{
    out->clear();
    double px = r->cx, py = r->cy;
    for (size_t i = 0; i < p.size(); i += 2) {
        double x = p[i].value, y = i + 1 < p.size() ? p[i + 1].value : (r->relative && !r->nextAbsolute ? 0 : py);
        if (r->relative && !r->nextAbsolute) {
            x += px;
            y += py;
        }
        r->nextAbsolute = 0;
        out->push_back({x, y, r->penDown});
        px = x;
        py = y;
    }
}

void plotPoints(Reader* r, const std::vector<Point>& pts)
{
    for (const Point& pt : pts) {
        if ((r->polygonMode || r->penDown) && !r->moveOnly) {
            selectPenAperture(r);
            if (r->newPath) {
                if (r->polygonMode) {
                    beginSubpath(r, r->cx, r->cy);
                } else {
                    const GeomPoint at = transformPoint(r, r->cx, r->cy);
                    if (!r->scanOnly)
                        Gbr_MoveTo(r->run, r->workspace, at, currentDcode(r), 0);
                }
                r->newPath = 0;
            }
            if (r->polygonMode) {
                addVertex(r, pt.x, pt.y);
            } else {
                const GeomPoint to = transformPoint(r, pt.x, pt.y);
                if (!r->scanOnly)
                    Gbr_DrawTo(r->run, r->workspace, to, currentDcode(r), 0);
            }
        }
        r->moveOnly = 0;
        r->cx = pt.x;
        r->cy = pt.y;
        r->coordinatesSeen = 1;
    }
}


void beginSubpath(Reader* r, double x, double y)
{
    const GeomPoint p = transformPoint(r, x, y);
    if (!r->open.empty()) {
        closeSubpath(r);
        commitSubpath(r);
    }
    r->open.push_back({static_cast<double>(p.x), static_cast<double>(p.y), r->penDown});
}

void addVertex(Reader* r, double x, double y)
{
    const GeomPoint p = transformPoint(r, x, y);
    if (!r->open.empty() && same(r->open.back(), p.x, p.y))
        return;
    r->open.push_back({static_cast<double>(p.x), static_cast<double>(p.y), r->penDown});
}

void closeSubpath(Reader* r)
{
    if (r->open.empty())
        return;
    const Vertex first = r->open.front();
    if (!same(r->open.back(), first.x, first.y))
        r->open.push_back({first.x, first.y, 0});
}

void commitSubpath(Reader* r)
{
    if (r->open.empty())
        return;
    r->committed.push_back(std::move(r->open));
    r->open.clear();
}

void clearBuffer(Reader* r)
{
    r->open.clear();
    r->committed.clear();
}

void addArcChords(Reader* r, double cx, double cy, double sx, double sy, double ex, double ey, int direction)
{
    const double radius = (std::hypot(sx - cx, sy - cy) + std::hypot(ex - cx, ey - cy)) / 2;
    const double a = angleOf(sx - cx, sy - cy);
    double b = angleOf(ex - cx, ey - cy);
    if (r->newPath) {
        beginSubpath(r, sx, sy);
        r->newPath = 0;
    }
    if (direction == 4) {
        while (b <= a)
            b += 2 * M_PI;
        for (double t = a; t < b; t += kChordStep)
            addVertex(r, cx + radius * std::cos(t), cy + radius * std::sin(t));
    } else {
        // Clockwise chords keep their fractions as counter-clockwise ones do: rounded to whole
        // user units, a clockwise arc in a window of few units would fold onto its chord.
        while (b >= a)
            b -= 2 * M_PI;
        for (double t = a; t > b; t -= kChordStep)
            addVertex(r, cx + radius * std::cos(t), cy + radius * std::sin(t));
    }
    addVertex(r, ex, ey);
}

void strokeBuffer(Reader* r)
{
    if (r->scanOnly)
        return;
    selectPenAperture(r);
    const int32_t dcode = currentDcode(r);
    for (const Subpath& s : r->committed)
        for (size_t i = 0; i < s.size(); ++i) {
            if (i == 0 || s[i].pen == 0)
                Gbr_MoveTo(r->run, r->workspace, rounded(s[i]), dcode, 0);
            else
                Gbr_DrawTo(r->run, r->workspace, rounded(s[i]), dcode, 0);
        }
    Gbr_Flush(r->run, r->workspace, 0);
}

namespace {

struct Outline {
    std::vector<GeomPoint> points; // counter-clockwise, whole file units
    int64_t area;                  // doubled
};

// The committed subpaths as counter-clockwise outlines; those without orientation are dropped.
std::vector<Outline> outlinesOf(const Reader* r)
{
    std::vector<Outline> out;
    for (const Subpath& s : r->committed) {
        std::vector<GeomPoint> pts;
        for (const Vertex& v : s) {
            const GeomPoint p = rounded(v);
            if (pts.empty() || pts.back().x != p.x || pts.back().y != p.y)
                pts.push_back(p);
        }
        while (pts.size() > 1 && pts.back().x == pts.front().x && pts.back().y == pts.front().y)
            pts.pop_back();
        if (pts.size() < 3)
            continue;
        int64_t area = doubledArea(pts);
        if (area >= -2 && area <= 2)
            continue; // a signed area of at most 1 square file unit has no orientation
        if (area < 0) {
            std::vector<GeomPoint> rev(pts.rbegin(), pts.rend());
            pts.swap(rev);
            area = -area;
        }
        out.push_back({std::move(pts), area});
    }
    return out;
}

void emitArea(Reader* r, const std::vector<GeomPoint>& pts, int polarity)
{
    Gbr_BeginArea(r->run, r->workspace, pts[0], 0, polarity);
    for (size_t k = 1; k < pts.size(); ++k)
        Gbr_AreaPointAt(r->run, r->workspace, pts[k]);
}

} // namespace

// Outlines lying inside others at odd depth become voids of the smallest outline around them.
void fillBuffer(Reader* r)
{
    if (r->scanOnly)
        return;
    const std::vector<Outline> polys = outlinesOf(r);
    const size_t n = polys.size();
    std::vector<int> parent(n, -1), depth(n, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (i != j && polys[j].area > polys[i].area && inside(polys[j].points, polys[i].points[0])) {
                ++depth[i];
                if (parent[i] < 0 || polys[j].area < polys[static_cast<size_t>(parent[i])].area)
                    parent[i] = static_cast<int>(j);
            }
    selectPenAperture(r);
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 != 0)
            continue;
        emitArea(r, polys[i].points, 1);
        for (size_t v = 0; v < n; ++v)
            if (parent[v] == static_cast<int>(i) && depth[v] % 2 != 0)
                emitArea(r, polys[v].points, -1);
        Gbr_Flush(r->run, r->workspace, 0);
    }
}

namespace {

// The digits of one encoded number, lowest first.
struct DigitStack {
    int depth = 0;
    int digits[10] = {};
};

struct PeState {
    int fractionalBits = 0;
    int decimals = -1; // none
    bool sevenBit = false;
    std::vector<Point> pending;
    Params params;
};

bool isFlag(int c)
{
    const int low = c & 0x7f;
    return c >= 0 && (low == 55 || (low >= 58 && low <= 62));
}

// One encoded number; the value is 0 when the file ends before its terminator.
double decodeNumber(Reader* r, int first, PeState* pe)
{
    DigitStack digits;
    const int digitLow = 63, digitHigh = pe->sevenBit ? 94 : 126;
    const int termLow = pe->sevenBit ? 95 : 191, termHigh = pe->sevenBit ? 126 : 255;
    const double base = pe->sevenBit ? 32 : 64;
    for (int c = first; c != kGbrEof; c = get(r)) {
        if (c >= digitLow && c <= digitHigh) {
            if (digits.depth < 10)
                digits.digits[digits.depth++] = c;
            continue;
        }
        if (c >= termLow && c <= termHigh) {
            // Ten digits of base 64 exceed 64 bits: the value is taken in double, its sign from the
            // lowest bit, which the last digit pushed (or the terminator alone) holds.
            double value = c - termLow;
            int lowest = c - termLow;
            for (int i = digits.depth - 1; i >= 0; --i) {
                value = value * base + (digits.digits[i] - digitLow);
                lowest = digits.digits[i] - digitLow;
            }
            const double magnitude = std::floor(value / 2);
            return (lowest & 1) ? -magnitude : magnitude;
        }
    }
    r->truncated = 1;
    return 0;
}

void plotPending(Reader* r, PeState* pe)
{
    if (pe->params.empty())
        return;
    std::vector<Point> pts;
    readPoints(r, pe->params, &pts);
    if (pe->params.size() >= 2)
        r->drew = 1;
    pe->params.clear();
    plotPoints(r, pts);
    if (!r->polygonMode)
        r->newPath = 1;
}

void appendValue(PeState* pe, double v)
{
    v /= std::ldexp(1.0, pe->fractionalBits);
    if (pe->decimals >= 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%0.*f", pe->decimals, v);
        std::sscanf(text, "%lf", &v);
    } else {
        v = std::trunc(v);
    }
    Param p;
    p.value = v < kParamMin ? kParamMin : (v > kParamMax ? kParamMax : v);
    pe->params.push_back(p);
}

// The value after a flag that takes one (":" and ">"), or 0.
double flagValue(Reader* r, PeState* pe)
{
    int c = get(r);
    while (c != kGbrEof && c != ';' && !((c >= 63 && c <= 126) || c >= 191))
        c = get(r);
    if (c == kGbrEof || c == ';') {
        unget(r, c);
        return 0;
    }
    return decodeNumber(r, c, pe);
}

} // namespace

void decodePE(Reader* r)
{
    PeState pe;
    int c;
    while ((c = get(r)) != kGbrEof && c != ';') {
        if (isFlag(c)) {
            plotPending(r, &pe);
            switch (c & 0x7f) {
            case 55: pe.sevenBit = true; break;
            case 58: flagValue(r, &pe); break;
            case 60:
                r->moved = 1;
                r->moveOnly = 1;
                break;
            case 61: r->nextAbsolute = 1; break;
            case 62: {
                const double f = flagValue(r, &pe);
                if (f >= -31 && f <= 31) {
                    pe.fractionalBits = static_cast<int>(f);
                    if (f >= 0)
                        pe.decimals = static_cast<int>(std::floor(f * 0.3003003003 + 0.5));
                }
                break;
            }
            default: break;
            }
            continue;
        }
        if ((c >= 63 && c <= 126) || c >= 191)
            appendValue(&pe, decodeNumber(r, c, &pe));
    }
    plotPending(r, &pe);
}

} // namespace hpgl
