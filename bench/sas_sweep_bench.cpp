// The area engine's sweep over a million mixed segments and arcs, beside CGAL's arrangement (segments
// and circular arcs, exact) and Boost.Polygon's segment intersection on the same input. Each engine
// runs in a child process of its own, so its peak memory is its own; the figures are printed.
//
//   bench_sas_sweep [pieces] [engines: any of s c b]     (default 1000000, all three)
//
// Boost.Polygon has no arcs: it gets each arc as the chords of its X-monotonic parts.
#include <CGAL/Arr_circle_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <boost/polygon/polygon.hpp>
#include <boost/polygon/segment_utils.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_child.h"
#include "geodra/sas/sas_scan.h"

namespace {

struct Input {
    std::vector<SasGeom> geoms;
};

Input MakeInput(long count)
{
    Input in;
    std::mt19937_64 rng(20261218);
    std::uniform_int_distribution<int> coord(0, 10'000'000);
    std::uniform_int_distribution<int> len(-20'000, 20'000);
    std::uniform_int_distribution<int> rad(200, 10'000);
    in.geoms.reserve(size_t(count));
    while (long(in.geoms.size()) < count) {
        SYS_Point a(coord(rng), coord(rng));
        if (rng() % 10 < 7) {
            SYS_Point b(a.x + len(rng), a.y + len(rng));
            if (b == a) continue;
            in.geoms.push_back(SasGeom::Segment(a, b));
        } else {
            int r = rad(rng);
            double t0 = double(rng() % 6283) / 1000.0, t1 = t0 + 0.3 + double(rng() % 2500) / 1000.0;
            SYS_Point s(a.x + int(std::lround(r * std::cos(t0))), a.y + int(std::lround(r * std::sin(t0))));
            SYS_Point e(a.x + int(std::lround(r * std::cos(t1))), a.y + int(std::lround(r * std::sin(t1))));
            if (s == e) continue;
            in.geoms.push_back(SasGeom::Arc(s, e, a, r));
        }
    }
    return in;
}

// Runs in its own process: the scan takes that process's copy of the input over (it keeps the
// geometry it loads) instead of holding a second copy.
std::string RunSas(Input& in)
{
    SAS_Scan scan;
    scan.Load(std::move(in.geoms));
    const SasSweepStats& st = scan.Stats();
    return std::to_string(scan.Pieces().size()) + " pieces, " + std::to_string(st.swaps) + " swaps, depth " +
           std::to_string(scan.Depth()) + ", " + std::to_string(st.loopDefects) + " defects";
}

std::string RunCgal(const Input& in)
{
    using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
    using Traits = CGAL::Arr_circle_segment_traits_2<Kernel>;
    using Curve = Traits::Curve_2;
    using Arrangement = CGAL::Arrangement_2<Traits>;
    using KPoint = Kernel::Point_2;
    std::vector<Curve> curves;
    curves.reserve(in.geoms.size());
    for (const SasGeom& g : in.geoms) {
        const SasCorner& c0 = g.corners[0];
        const SYS_Point& b = g.corners[1].p;
        if (c0.radius == 0) {
            curves.emplace_back(Kernel::Segment_2(KPoint(c0.p.x, c0.p.y), KPoint(b.x, b.y)));
            continue;
        }
        // The arc through its ends and its middle point (counter-clockwise from start to end).
        double t0 = std::atan2(double(c0.p.y) - c0.centre.y, double(c0.p.x) - c0.centre.x);
        double t1 = std::atan2(double(b.y) - c0.centre.y, double(b.x) - c0.centre.x);
        if (t1 < t0) t1 += 2 * M_PI;
        double tm = (t0 + t1) / 2;
        KPoint mid(std::lround(c0.centre.x + c0.radius * std::cos(tm)), std::lround(c0.centre.y + c0.radius * std::sin(tm)));
        curves.emplace_back(KPoint(c0.p.x, c0.p.y), mid, KPoint(b.x, b.y));
    }
    Arrangement arr;
    CGAL::insert(arr, curves.begin(), curves.end());
    return std::to_string(arr.number_of_vertices()) + " vertices, " + std::to_string(arr.number_of_edges()) + " edges";
}

std::string RunBoost(const Input& in)
{
    namespace bp = boost::polygon;
    using Seg = bp::segment_data<int64_t>;
    using Pt = bp::point_data<int64_t>;
    std::vector<GeomSeg> pieces;
    for (size_t i = 0; i < in.geoms.size(); ++i) SasCutPieces(in.geoms[i], int32_t(i), pieces);
    std::vector<Seg> segs;
    segs.reserve(pieces.size());
    for (const GeomSeg& p : pieces) segs.emplace_back(Pt(p.x1, p.y1), Pt(p.x2, p.y2));
    std::vector<std::pair<size_t, Seg>> out;
    bp::intersect_segments(out, segs.begin(), segs.end());
    return std::to_string(segs.size()) + " segments in, " + std::to_string(out.size()) + " split segments out";
}

} // namespace

int main(int argc, char** argv)
{
    long count = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const char* engines = argc > 2 ? argv[2] : "scb";
    std::printf("building %ld mixed segments and arcs...\n", count);
    Input in = MakeInput(count);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("input held by every engine's process: %.1f MB peak before the engines run\n", double(ru.ru_maxrss) / 1024.0);
    if (std::strchr(engines, 's')) BenchRunChild("area engine sweep", [&] { return RunSas(in); });
    if (std::strchr(engines, 'c')) BenchRunChild("CGAL arrangement", [&] { return RunCgal(in); });
    if (std::strchr(engines, 'b')) BenchRunChild("Boost.Polygon", [&] { return RunBoost(in); });
    return 0;
}
