#pragma once
// Clipper as a test-only oracle for the mill compensation: point lists sampled into polylines,
// Clipper's round offsets and booleans of them, and the distances and areas the tests compare.
#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "model/list.h"
#include "ncdata/nc_data.h"

namespace nc_oracle {

constexpr double kPi = 3.141592653589793;
constexpr double kSagitta = 0.05; // chords of the sampled arcs stay this close to them, by default
constexpr double kScale = 16;     // the oracle works in 1/16 units

struct Pt {
    double x, y;
};
using Poly = std::vector<Pt>;

// Samples a point list (its non-tab points in order) into a polyline: arcs cut into chords within
// the sagitta, straight segments kept.
inline Poly sample(const SList* list, double sagitta = kSagitta)
{
    std::vector<const NcPoint*> pts;
    for (const NcPoint* p = list ? static_cast<const NcPoint*>(list->head) : nullptr; p; p = p->next)
        if (p->kind != kNcTab && p->kind != kNcTabCopy)
            pts.push_back(p);
    Poly out;
    for (size_t i = 0; i < pts.size(); ++i) {
        const NcPoint* p = pts[i];
        out.push_back({double(p->x), double(p->y)});
        if ((p->kind != kNcArc && p->kind != kNcPlungeArc) || i + 1 >= pts.size())
            continue;
        const NcPoint* e = pts[i + 1];
        double r = std::hypot(p->x - double(p->cx), p->y - double(p->cy));
        double a0 = std::atan2(p->y - double(p->cy), p->x - double(p->cx));
        double a1 = std::atan2(e->y - double(p->cy), e->x - double(p->cx));
        double sw = p->clockwise ? a0 - a1 : a1 - a0;
        while (sw <= 1e-12)
            sw += 2 * kPi;
        int n = std::max(1, int(std::ceil(sw / (2 * std::acos(1 - std::min(sagitta / r, 1.0))))));
        for (int k = 1; k < n; ++k) {
            double a = a0 + (p->clockwise ? -1 : 1) * sw * k / n;
            out.push_back({p->cx + r * std::cos(a), p->cy + r * std::sin(a)});
        }
    }
    return out;
}

// A closed list sampled: its last point (the first again) left out.
inline Poly sampleClosed(const SList* list, double sagitta = kSagitta)
{
    Poly p = sample(list, sagitta);
    if (p.size() > 1)
        p.pop_back();
    return p;
}

inline double area(const Poly& p)
{
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        s += a.x * b.y - a.y * b.x;
    }
    return std::fabs(s) / 2;
}

inline double segDist(Pt q, Pt a, Pt b)
{
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

// The distance from each point of `from` (and points every 2,000 units between) to the closed
// polyline `to`; the largest, and where it is. Segments are bucketed on a grid, so only nearby
// ones are measured.
inline double oneWay(const Poly& from, const Poly& to, Pt* where = nullptr)
{
    constexpr double cell = 20000;
    std::unordered_map<long, std::vector<size_t>> grid;
    for (size_t i = 0; i < to.size(); ++i) {
        const Pt& a = to[i];
        const Pt& b = to[(i + 1) % to.size()];
        for (long x = long(std::floor(std::min(a.x, b.x) / cell)); x <= long(std::floor(std::max(a.x, b.x) / cell)); ++x)
            for (long y = long(std::floor(std::min(a.y, b.y) / cell)); y <= long(std::floor(std::max(a.y, b.y) / cell));
                 ++y)
                grid[x * 100003 + y].push_back(i);
    }
    auto nearest = [&](Pt q) {
        double best = 1e18;
        long cx = long(std::floor(q.x / cell)), cy = long(std::floor(q.y / cell));
        for (long x = cx - 1; x <= cx + 1; ++x)
            for (long y = cy - 1; y <= cy + 1; ++y) {
                auto it = grid.find(x * 100003 + y);
                if (it == grid.end())
                    continue;
                for (size_t i : it->second)
                    best = std::min(best, segDist(q, to[i], to[(i + 1) % to.size()]));
            }
        // Farther than the grid reaches: measure every segment.
        if (best > cell)
            for (size_t i = 0; i < to.size(); ++i)
                best = std::min(best, segDist(q, to[i], to[(i + 1) % to.size()]));
        return best;
    };
    double worst = 0;
    Pt at{0, 0};
    for (size_t i = 0; i < from.size(); ++i) {
        const Pt& a = from[i];
        const Pt& b = from[(i + 1) % from.size()];
        int n = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 2000));
        for (int k = 0; k < n; ++k) {
            Pt q{a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n};
            double d = nearest(q);
            if (d > worst)
                worst = d, at = q;
        }
    }
    if (where)
        *where = at;
    return worst;
}

// The Hausdorff distance of two closed polylines; `where` the point farthest from the other.
inline double hausdorff(const Poly& a, const Poly& b, Pt* where = nullptr)
{
    Pt wa{0, 0}, wb{0, 0};
    double da = oneWay(a, b, &wa), db = oneWay(b, a, &wb);
    if (where)
        *where = da >= db ? wa : wb;
    return std::max(da, db);
}

inline ClipperLib::Path toClipper(const Poly& p)
{
    ClipperLib::Path path;
    for (const Pt& q : p)
        path.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(q.x * kScale)),
                                            ClipperLib::cInt(std::llround(q.y * kScale))));
    return path;
}

inline Poly fromClipper(const ClipperLib::Path& path)
{
    Poly p;
    for (const ClipperLib::IntPoint& q : path)
        p.push_back({q.X / kScale, q.Y / kScale});
    return p;
}

// Clipper's round offset of closed polygons by d (positive grows the outer loop).
inline ClipperLib::Paths offsetAreas(const ClipperLib::Paths& in, double d, double sagitta = kSagitta)
{
    ClipperLib::ClipperOffset off(2.0, sagitta * kScale);
    off.AddPaths(in, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    off.Execute(out, d * kScale);
    return out;
}

// The offset of one closed polygon as one polygon; empty when Clipper makes other than one.
inline Poly clipperOffset(const Poly& nominal, double d, double sagitta = kSagitta)
{
    ClipperLib::Paths out = offsetAreas({toClipper(nominal)}, d, sagitta);
    return out.size() == 1 ? fromClipper(out[0]) : Poly{};
}

inline double pathsArea(const ClipperLib::Paths& paths)
{
    double a = 0;
    for (const ClipperLib::Path& p : paths)
        a += ClipperLib::Area(p);
    return std::fabs(a) / (kScale * kScale);
}

// The area a round tool of radius r, its centre on the closed path `centre`, cuts out of the
// part: the nominal polygon when the tool runs outside it, else everything outside the polygon.
// What the tool leaves of the part is the centre path's polygon shrunk by r (grown by r when it
// runs inside); the part's edge is moved `slack` away from the tool first, so that rounding alone
// cuts nothing.
inline double cutIntoPart(const Poly& nominal, bool toolOutside, const Poly& centre, double r, double slack,
                          double sagitta)
{
    ClipperLib::Paths left = offsetAreas({toClipper(centre)}, toolOutside ? -r : r, sagitta);
    ClipperLib::Paths part = offsetAreas({toClipper(nominal)}, toolOutside ? -slack : slack, sagitta), cut;
    ClipperLib::Clipper c;
    c.AddPaths(toolOutside ? part : left, ClipperLib::ptSubject, true);
    c.AddPaths(toolOutside ? left : part, ClipperLib::ptClip, true);
    c.Execute(ClipperLib::ctDifference, cut, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return pathsArea(cut);
}

} // namespace nc_oracle
