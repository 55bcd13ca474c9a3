// Union of many mixed shapes (rectangles and 45-degree octagons of pad size, scattered over a board
// so that they overlap about twice) by the area calculator, beside Clipper and Boost.Polygon on the
// same input. Each engine runs in a child process of its own, so its peak memory is its own; the
// figures and the load average are printed. Engine m is the piece map of three operands (the shapes
// dealt to the first, second and third in turn) that the three-operand area builder works from.
// Engine r is the area calculator on the same shapes with true arcs: each octagon's cut corners
// become quarter arcs of the same size (a rounded pad); the line after it gives its wall and cpu
// time and its memory per shape beside the polygon mode's (engine a, which then runs too). Engine s is the same
// with every chord of the arcs swept on its own (the slow form, whose result the runs must match:
// compare the result digests). Engine d is the boundary map of the shapes' union (Area3, the shapes as
// database polygons) as it is and cut into strips with vertical sides (the decomposition mode);
// the line after it gives the cut's share of the time.
//
//   bench_sas_area [counts...] [-e engines: any of a c b m r s d]   (default 10000 100000 1000000, a c b r)
#include <boost/polygon/polygon.hpp>
#include <clipper.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_child.h"
#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

using Shape = std::vector<SYS_Point>;

// An octagon (eight corners) with its cut corners as quarter arcs about the centres of its
// bounding box's inset corners; a rectangle stays as it is.
SasGeom ArcShape(const Shape& s)
{
    SasGeom g;
    if (s.size() != 8) {
        for (const SYS_Point& p : s) g.corners.push_back({p, {}, 0, false});
        return g;
    }
    // Corners 1-2, 3-4, 5-6, 7-0 are the cut corners, counter-clockwise.
    const int32_t c = s[2].y - s[1].y;
    const SYS_Point centres[4] = {{s[1].x, s[2].y}, {s[4].x, s[3].y}, {s[5].x, s[6].y}, {s[0].x, s[7].y}};
    for (size_t i = 0; i < 8; ++i) {
        const bool arc = i % 2 == 1;
        g.corners.push_back({s[i], arc ? centres[i / 2] : SYS_Point(), arc ? c : 0, arc});
    }
    return g;
}

std::vector<Shape> MakeInput(long count)
{
    std::mt19937_64 rng(20261218);
    // Pads of 100,000 to 700,000 units (2.6 to 18 mil); the board grows with the count.
    const int32_t board = int32_t(std::min(1.0e9, 400'000.0 * std::sqrt(double(count))));
    std::uniform_int_distribution<int32_t> at(0, board), size(100'000, 700'000);
    std::vector<Shape> shapes;
    shapes.reserve(size_t(count));
    for (long i = 0; i < count; ++i) {
        int32_t x = at(rng), y = at(rng), w = size(rng), h = size(rng);
        if (i % 2) {
            shapes.push_back({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
        } else {
            int32_t c = std::min(w, h) / 3;
            shapes.push_back({{x + c, y}, {x + w - c, y}, {x + w, y + c}, {x + w, y + h - c}, {x + w - c, y + h},
                              {x + c, y + h}, {x, y + h - c}, {x, y + c}});
        }
    }
    return shapes;
}

std::string Figures(size_t polygons, double area)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%zu polygons, area %.6e", polygons, area);
    return buf;
}

std::string RunArea(const std::vector<Shape>& in, bool arcs, bool runs = true)
{
    AreaData area;
    area.SetChordRuns(runs);
    for (const Shape& s : in) {
        SasGeom g;
        if (arcs) {
            g = ArcShape(s);
        } else {
            g.corners.reserve(s.size());
            for (const SYS_Point& p : s) g.corners.push_back({p, {}, 0, false});
        }
        area.AddPolygon(g);
    }
    area.UniteArea();
    double a = 0;
    // Every corner of the result, in order, hashed: a faster engine must give the very same result.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](int64_t v) { hash = (hash ^ uint64_t(v)) * 1099511628211ull; };
    for (const SasGeom& g : area.Result()) {
        a += SasDoubleArea(g) / 2;
        mix(g.flags);
        for (const SasCorner& c : g.corners) mix(c.p.x), mix(c.p.y), mix(c.radius);
    }
    char digest[40];
    std::snprintf(digest, sizeof digest, ", result %016llx", static_cast<unsigned long long>(hash));
    return Figures(area.Result().size(), a) + ", " + std::to_string(area.Stats().inputEdges) + " edges in, " +
           std::to_string(area.Stats().crossings) + " crossings" + digest;
}

std::string RunMap(const std::vector<Shape>& in)
{
    AreaData area;
    for (size_t i = 0; i < in.size(); ++i) {
        SasGeom g;
        for (const SYS_Point& p : in[i]) g.corners.push_back({p, {}, 0, false});
        area.SetInput(int(i % 3));
        area.AddPolygon(g);
    }
    std::vector<SasPiece> pieces;
    const int ok = area.CoverPieces(pieces);
    return std::to_string(pieces.size()) + " pieces, " + std::to_string(area.Stats().crossings) + " crossings" +
           (ok ? "" : ", defects");
}

class BenchDatabase : public DBS_Database {
public:
    BenchDatabase() : DBS_Database(3, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
};

// The boundary map of the union, cut into strips when mode != 0.
std::string RunStrips(const std::vector<Shape>& in, int mode)
{
    BenchDatabase db;
    SDB::SetDefaultDB(&db);
    SAS_Scan out;
    long chains = 0, splits = 0;
    int events = 0;
    {
        AreaData area;
        area.outScan = &out;
        for (const Shape& s : in) {
            DB_PolyBuffer b;
            for (const SYS_Point& p : s) b.AddPoint(p);
            b.AddPoint(s[0]);
            area.AddGeom(DB_Poly::CreateTemp(b), 0, -1, 0);
        }
        area.decMode = mode;
        events = area.CalculateArea3();
        for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g))
            ++((g->data->dataFlags & 0x600000u) == 0x600000u ? splits : chains);
        area.ClearLists();
        area.outScan = nullptr;
    }
    SDB::SetDefaultDB(nullptr);
    return std::to_string(chains) + " boundary pieces, " + std::to_string(splits) + " splits, " +
           std::to_string(events) + " events";
}

std::string RunClipper(const std::vector<Shape>& in)
{
    ClipperLib::Paths paths;
    paths.reserve(in.size());
    for (const Shape& s : in) {
        ClipperLib::Path p;
        for (const SYS_Point& q : s) p.push_back({q.x, q.y});
        paths.push_back(std::move(p));
    }
    ClipperLib::Clipper clip;
    clip.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths out;
    clip.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double a = 0;
    for (const auto& p : out) a += ClipperLib::Area(p);
    return Figures(out.size(), a);
}

std::string RunBoost(const std::vector<Shape>& in)
{
    namespace bp = boost::polygon;
    using Pt = bp::point_data<int>;
    bp::polygon_set_data<int> set;
    for (const Shape& s : in) {
        std::vector<Pt> pts;
        for (const SYS_Point& q : s) pts.emplace_back(q.x, q.y);
        bp::polygon_data<int> poly;
        poly.set(pts.begin(), pts.end());
        set.insert(poly);
    }
    std::vector<bp::polygon_with_holes_data<int>> out;
    set.get(out);
    double a = 0;
    for (const auto& p : out) a += double(bp::area(p));
    return Figures(out.size(), a);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<long> counts;
    const char* engines = "acbr";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-e") == 0 && i + 1 < argc) engines = argv[++i];
        else counts.push_back(std::atol(argv[i]));
    }
    if (counts.empty()) counts = {10'000, 100'000, 1'000'000};
    for (long count : counts) {
        double load[3] = {0, 0, 0};
        getloadavg(load, 3);
        std::printf("union of %ld shapes (load average %.1f):\n", count, load[0]);
        std::vector<Shape> in = MakeInput(count);
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("  (input held by every engine's process: %.1f MB peak before the engines run)\n", double(ru.ru_maxrss) / 1024.0);
        BenchFigures poly;
        if (std::strchr(engines, 'a') || std::strchr(engines, 'r'))
            poly = BenchRunChild("area calculator", [&] { return RunArea(in, false); });
        if (std::strchr(engines, 'c')) BenchRunChild("Clipper 6", [&] { return RunClipper(in); });
        if (std::strchr(engines, 'b')) BenchRunChild("Boost.Polygon", [&] { return RunBoost(in); });
        if (std::strchr(engines, 'm')) BenchRunChild("three-operand piece map", [&] { return RunMap(in); });
        if (std::strchr(engines, 's'))
            BenchRunChild("arcs, every chord", [&] { return RunArea(in, true, false); });
        if (std::strchr(engines, 'd')) {
            const BenchFigures map = BenchRunChild("boundary map", [&] { return RunStrips(in, 0); });
            const BenchFigures strips = BenchRunChild("boundary map cut into strips", [&] { return RunStrips(in, 2); });
            if (map.cpu > 0) std::printf("  cutting into strips: %.2fx the map's cpu time\n", strips.cpu / map.cpu);
        }
        if (std::strchr(engines, 'r')) {
            const BenchFigures arcs = BenchRunChild("area calculator, arcs", [&] { return RunArea(in, true); });
            if (arcs.peakMB > 0 && poly.peakMB > 0)
                std::printf("  arcs beside polygons: %.2fx the wall time, %.2fx the cpu time (both run on several threads), "
                            "%.0f bytes more a shape at the peak\n",
                            arcs.wall / std::max(poly.wall, 1e-9), arcs.cpu / std::max(poly.cpu, 1e-9),
                            (arcs.peakMB - poly.peakMB) * 1048576.0 / double(count));
        }
    }
    return 0;
}
