// The polygon offsetter beside Clipper's round offset on the same outlines (8 to 16 straight
// corners: star-shaped ones, and convex ones), grown and shrunk by 2,000 units. The offsetter runs twice: its raw outlines
// alone (round joins as true arcs, crossings left in), and its regions (the raw outline united by
// the area engine, arcs kept, crossings moved onto the exact ones), which is what ExpandPolyGeom
// answers. Clipper runs at two chord tolerances and unites each result itself. Only the offset is
// timed ("offset"): the deviation, counts and area are measured on the kept results after the clock
// stops (Clipper's chords give it many more corners to measure). Each engine runs in a child
// process of its own, so its peak memory is its own; the load average is printed.
//
//   bench_sgu_expand [count] [case]   (default 100000; case, e.g. "star shrunk", runs that one alone)
#include <clipper.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_child.h"
#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_expand.h"

namespace {

constexpr int32_t kDistance = 2'000;

class BenchDatabase : public DBS_Database {
public:
    BenchDatabase() : DBS_Database(3, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
};

using Outline = std::vector<SYS_Point>;

// Counter-clockwise outlines, closed (the last corner repeats the first): stars with their corners
// at random radii, or convex ones with every corner on one circle.
std::vector<Outline> MakeOutlines(long count, bool convex)
{
    std::mt19937 rng(45);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Outline> out;
    out.reserve(size_t(count));
    for (long i = 0; i < count; ++i) {
        const int n = 8 + int(i % 9);
        const double cx = unit(rng) * 1e8, cy = unit(rng) * 1e8;
        Outline pts;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * 3.141592653589793 * (k + 0.8 * unit(rng)) / n;
            const double r = convex ? 30'000 : 5'000 + unit(rng) * 45'000;
            pts.emplace_back(int32_t(cx + r * std::cos(a)), int32_t(cy + r * std::sin(a)));
        }
        pts.push_back(pts.front());
        out.push_back(std::move(pts));
    }
    return out;
}

std::string Figures(long polygons, long corners, double area, double worst = -1)
{
    char buf[160];
    if (worst < 0)
        std::snprintf(buf, sizeof buf, "%ld polygons, %ld corners, area %.6e", polygons, corners, area);
    else
        std::snprintf(buf, sizeof buf, "%ld polygons, %ld corners, area %.6e, worst deviation %.2f", polygons, corners,
                      area, worst);
    return buf;
}

// How far a point of a result's boundary lies from the exact offset: every point of the exact
// offset's boundary lies |d| from the source outline, so the deviation is the point's distance to
// the outline less |d|.
double Deviation(const Outline& source, double x, double y, int32_t d)
{
    double best = 1e300;
    for (size_t k = 0; k + 1 < source.size(); ++k) {
        const double ax = source[k].x, ay = source[k].y;
        const double dx = double(source[k + 1].x) - ax, dy = double(source[k + 1].y) - ay;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return std::fabs(best - std::abs(d));
}

// The worst deviation along a result polygon: its corners, and points inside each piece (an arc's
// at eight angles, a straight piece's at its middle and quarters, where a chord sags most).
double WorstOf(const Outline& source, const SasGeom& g, int32_t d)
{
    double worst = 0;
    const auto& cs = g.corners;
    for (size_t i = 0; i < cs.size(); ++i) {
        const SasCorner& c = cs[i];
        worst = std::max(worst, Deviation(source, c.p.x, c.p.y, d));
        if (i + 1 >= cs.size())
            break;
        const SYS_Point& q = cs[i + 1].p;
        if (c.arc && c.radius != 0) {
            const double r = std::fabs(double(c.radius));
            const double a0 = std::atan2(double(c.p.y) - c.centre.y, double(c.p.x) - c.centre.x);
            double sweep = std::atan2(double(q.y) - c.centre.y, double(q.x) - c.centre.x) - a0;
            constexpr double kTwoPi = 6.283185307179586;
            if (c.radius > 0 && sweep <= 0)
                sweep += kTwoPi;
            if (c.radius < 0 && sweep >= 0)
                sweep -= kTwoPi;
            for (int k = 1; k < 9; ++k) {
                const double a = a0 + sweep * k / 9;
                worst = std::max(worst, Deviation(source, c.centre.x + r * std::cos(a), c.centre.y + r * std::sin(a), d));
            }
        } else {
            for (int k = 1; k < 4; ++k)
                worst = std::max(worst, Deviation(source, c.p.x + (double(q.x) - c.p.x) * k / 4,
                                                  c.p.y + (double(q.y) - c.p.y) * k / 4, d));
        }
    }
    return worst;
}

// What one engine answered for every outline, kept so that it is measured after the clock stops:
// the result polygons, each with the index of its source outline.
struct Answer {
    std::vector<SasGeom> polys;
    std::vector<uint32_t> source;
    double seconds = 0;
};

// Counts, area and (where asked) the worst deviation of an answer, outside the timed part.
std::string Measure(const std::vector<Outline>& outlines, const Answer& a, int32_t d, bool deviation)
{
    long corners = 0;
    double area = 0, worst = 0;
    for (size_t i = 0; i < a.polys.size(); ++i) {
        corners += long(a.polys[i].corners.size());
        area += SasDoubleArea(a.polys[i]) / 2;
        if (deviation)
            worst = std::max(worst, WorstOf(outlines[a.source[i]], a.polys[i], d));
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "offset %6.3f s, ", a.seconds);
    return buf + Figures(long(a.polys.size()), corners, area, deviation ? worst : -1);
}

double SecondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The offsetter on every outline by d: regions (ExpandPolyGeom) or the raw outlines alone. Only the
// offset and the copy of its results are timed.
std::string RunOffsetter(const std::vector<Outline>& outlines, int32_t d, bool regions)
{
    BenchDatabase db;
    SDB::SetDefaultDB(&db);
    DB_Poly* poly = DB_Poly::CreateTemp(0, 20);
    SGU_Expand expand;
    Answer a;
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < outlines.size(); ++i) {
        const Outline& o = outlines[i];
        if (regions) {
            poly->SetTemp(int32_t(o.size()), o.data());
            ODB_PolyGeomIter in;
            in.SetParent(poly);
            expand.ExpandPolyGeom(&in, d, SGU_ExpandMode(ExpandMode_Closed), nullptr, nullptr);
        } else {
            expand.Initiate(d, SGU_ExpandMode(ExpandMode_Closed), 0, nullptr, nullptr);
            for (const SYS_Point& p : o)
                expand.AddCorner(p);
            expand.Finish(0);
        }
        for (int k = 0; k < expand.GetPolyCount(0); ++k) {
            ODB_PolyGeomIter out;
            expand.GetPolyGeomIter(&out, 0, k);
            if (out.GetPointCount() == 0)
                continue;
            a.polys.push_back(SasGeomOf(out.GetParent()));
            a.source.push_back(uint32_t(i));
        }
    }
    a.seconds = SecondsSince(t0);
    poly->Delete();
    SDB::SetDefaultDB(nullptr);
    // The raw outline keeps its loops, whose points lie anywhere: only regions are measured.
    return Measure(outlines, a, d, regions);
}

std::string RunClipper(const std::vector<Outline>& outlines, int32_t d, double tolerance)
{
    std::vector<ClipperLib::Paths> results(outlines.size());
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < outlines.size(); ++i) {
        const Outline& o = outlines[i];
        ClipperLib::Path p;
        for (size_t k = 0; k + 1 < o.size(); ++k)
            p.emplace_back(o[k].x, o[k].y);
        ClipperLib::ClipperOffset off(2.0, tolerance);
        off.AddPath(p, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        off.Execute(results[i], -d);
    }
    Answer a;
    a.seconds = SecondsSince(t0);
    for (size_t i = 0; i < results.size(); ++i)
        for (const auto& r : results[i]) {
            SasGeom g;
            for (const auto& q : r)
                g.corners.push_back({SYS_Point(int32_t(q.X), int32_t(q.Y)), {}, 0, false});
            if (!r.empty())
                g.corners.push_back(g.corners.front());
            a.polys.push_back(std::move(g));
            a.source.push_back(uint32_t(i));
        }
    return Measure(outlines, a, d, true);
}

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 100'000;
    const std::string only = argc > 2 ? argv[2] : "";
    for (const bool convex : {false, true}) {
        const std::vector<Outline> outlines = MakeOutlines(count, convex);
        for (const int32_t d : {-kDistance, kDistance}) {
            const std::string name = std::string(convex ? "convex" : "star") + (d < 0 ? " grown" : " shrunk");
            if (!only.empty() && only != name)
                continue;
            double load[3] = {0, 0, 0};
            getloadavg(load, 3);
            std::printf("%ld %s by %d (load average %.1f):\n", count, name.c_str(), std::abs(d), load[0]);
            BenchRunChild("offsetter, raw", [&] { return RunOffsetter(outlines, d, false); });
            BenchRunChild("offsetter, regions", [&] { return RunOffsetter(outlines, d, true); });
            BenchRunChild("Clipper, chords 0.25", [&] { return RunClipper(outlines, d, 0.25); });
            BenchRunChild("Clipper, chords 2", [&] { return RunClipper(outlines, d, 2.0); });
        }
    }
    return 0;
}
