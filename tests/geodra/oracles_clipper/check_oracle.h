#pragma once
// What the fabrication checks' Clipper oracles share: the engine's lists as Clipper paths by
// group (an outline, then its voids), Clipper's round offset at the tolerance of the engine's
// chords, and the pieces of a result counted and measured alike on both sides.
#include <clipper.hpp>

#include <cmath>
#include <vector>

#include "geodra/sgu_check_support.h"

using ClipperLib::Path;
using ClipperLib::Paths;

// Pieces below this area (square units) are rounding dust on either side.
constexpr double kDust = 1e6;
constexpr double kArcTolerance = 2.0;
// Half of it (less the engine's 4 units) is no whole number of mils, so that no copper width or
// gap of the mil grid sits on the threshold, where a few units decide.
constexpr int32_t kOracleSize = 11 * kMil / 2;

inline Path pathOf(DBD_GeomHdr* g)
{
    Path p;
    for (int32_t i = 0; i + 1 < g->GetPointCount(); ++i) p.push_back({g->GetPoint(i)->x, g->GetPoint(i)->y});
    return p;
}

// The list's groups: each outline with the voids that follow it.
inline std::vector<Paths> groupsOf(DBD_GeomHdr* list)
{
    std::vector<Paths> groups;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) {
        if (!g->IsClockwise() || groups.empty()) groups.emplace_back();
        groups.back().push_back(pathOf(g));
    }
    return groups;
}

inline Paths offset(const Paths& in, double delta, double tolerance = kArcTolerance)
{
    ClipperLib::ClipperOffset co;
    co.ArcTolerance = tolerance;
    co.AddPaths(in, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    Paths out;
    co.Execute(out, delta);
    return out;
}

inline Paths difference(const Paths& a, const Paths& b)
{
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    Paths out;
    c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

struct Pieces {
    int count = 0;
    double area = 0;
    double boundary = 0; // length of the pieces' outlines: where the 20-unit band lies
};

inline Pieces measure(const Paths& paths)
{
    Pieces p;
    for (const Path& q : paths) {
        const double a = ClipperLib::Area(q);
        if (std::fabs(a) < kDust) continue;
        if (a > 0) ++p.count;
        p.area += a;
        for (size_t i = 0; i < q.size(); ++i) {
            const auto& u = q[i];
            const auto& v = q[(i + 1) % q.size()];
            p.boundary += std::hypot(double(v.X - u.X), double(v.Y - u.Y));
        }
    }
    return p;
}

inline Pieces measure(const std::vector<SasGeom>& results)
{
    Pieces p;
    for (const SasGeom& g : results) {
        const double a = SasDoubleArea(g) / 2;
        if (std::fabs(a) < kDust) continue;
        p.count += a > 0 ? 1 : 0;
        p.area += a;
    }
    return p;
}

