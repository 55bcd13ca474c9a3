// The area engine's index on real copper: KiCad's demo board "video", its top copper written
// through KiCad's own Python module (tools/kicad-job.py) and read by "importgbrfile@" into a
// design, then turned into the engine's geometry (tests/support/copper_geometry.h). Timed side by
// side: building the index (the full load with its sweep, the simple load of X intervals, each
// with the sweep-line snapshots a layer scanner keeps) against
// Boost.Geometry's R-tree of the geometry's boxes, and 10,000 box queries answered as clipped runs
// by the index, by the R-tree's candidates clipped the same way, and by clipping every geometry.
// Own main; prints a table. Says why and ends with 0 when KiCad or its demos are missing.
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "apertures/ap_module.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "geodra/sas/sas_clip.h"
#include "geodra/sas/sas_scan.h"
#include "gerber/gbr_import.h"
#include "model/machine_format.h"
#include <unistd.h>
#include "polyengine/poly_items.h"
#include "support/copper_geometry.h"
#include "support/design_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace bg = boost::geometry;
using BPoint = bg::model::point<int64_t, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using RTree = bg::index::rtree<std::pair<BBox, int32_t>, bg::index::rstar<16>>;

constexpr int32_t kOpImportGerberFile = 10017;

// The clock is steady, so a change of the system time during a run can't bend the figures. Callers
// that time a loop divide the result by the number of passes themselves.
double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Box used for the R-tree's entries and for the extent the queries are drawn from. Apart from
// circles, the corner box is widened by half the stroke width: corners (0,0) and (100,0) with
// width 20 give (-10,-10) to (110,10).
SYS_Box extentOf(const SasGeom& g)
{
    SYS_Box b;
    const int32_t half = std::abs(g.width) / 2;
    if (g.kind == SasGeom::kCircle) {
        // A negative radius would swap the box's low and high sides, hence the absolute value.
        const int32_t r = std::abs(g.radius);
        return SYS_Box(g.centre.x - r, g.centre.y - r, g.centre.x + r, g.centre.y + r);
    }
    for (const SasCorner& c : g.corners) b.Increase(c.p.x, c.p.y);
    return SYS_Box(b.x0 - half, b.y0 - half, b.x1 + half, b.y1 + half);
}

} // namespace

int main()
{
    const char* board = "/usr/share/kicad/demos/video/video.kicad_pcb";
    if (!fs::is_regular_file(board) || !fs::is_regular_file("/usr/bin/python3")) {
        std::printf("sas_copper: KiCad's demo board %s is not installed\n", board);
        return 0;
    }
    // The process id keeps two benches running at once out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("trazel_sas_copper_" + std::to_string(getpid()));
    const std::string command = std::string("/usr/bin/python3 ") + TRAZEL_SOURCE_DIR + "/tools/kicad-job.py " + board +
                                " " + (dir / "video").string() + " > /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::printf("sas_copper: KiCad's pcbnew module could not write the board\n");
        return 0;
    }
    std::string copper;
    // If several names match, the last one visited wins, and directory order is unspecified.
    for (const auto& e : fs::directory_iterator(dir / "video"))
        if (e.path().filename().string().find("-top_copper.") != std::string::npos) copper = e.path().string();
    // Unlike the exits above for a missing KiCad, this one reports failure to the caller.
    if (Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision) != 0) {
        std::printf("sas_copper: no message catalogue in %s\n", TRAZEL_BIN_DIR);
        return 1;
    }
    PolyEng_RegisterApertureServices();
    Ap_RegisterModule();
    FixtureDesign f;
    Fixture_Build(&f);
    Dcode_RegisterUndoKinds();
    // The import operation has to be registered before Cmd_RunOp below asks for it by number.
    Gbr_RegisterImportOps();
    Fmt_SetType(f.w, kMachinePhotoplotter, kPlotRs274X);
    // Layer 70 ties three steps together: it is named here, the import is given the same number,
    // and Copper_LayerGeometry reads it back.
    Layer_SetName(Layer_GetOrCreate(f.w->layers, 70), "top copper");
    Cmd_RunOp(f.w, kOpImportGerberFile, 70, 0, 0, 0, 0, copper.c_str());
    const std::vector<SasGeom> geoms = Copper_LayerGeometry(f.w, 70);
    // The geometry is in memory by now, so the exported files can go, before the empty check so
    // that both ways out remove them.
    fs::remove_all(dir);
    if (geoms.empty()) {
        std::printf("sas_copper: %s read nothing\n", copper.c_str());
        return 1;
    }
    SYS_Box extent;
    for (const SasGeom& g : geoms) {
        const SYS_Box b = extentOf(g);
        extent.Increase(b.x0, b.y0), extent.Increase(b.x1, b.y1);
    }
    std::printf("top copper of the KiCad demo board video: %zu geometries\n\n", geoms.size());

    // Build times are means over this many passes. The index is a local of the loop body, so its
    // destruction is timed too.
    constexpr int kBuilds = 20;
    auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < kBuilds; ++i) {
        SAS_Scan s;
        s.Load(geoms);
        // Depth is read from the loaded index, so this must follow the load. The argument is at
        // least 256: a depth of 100 gives 256, a depth of 300 gives 600.
        s.MakeSnapshots(std::max(256, 2 * int(s.Depth())));
    }
    const double fullBuild = seconds(t) / kBuilds;
    t = std::chrono::steady_clock::now();
    for (int i = 0; i < kBuilds; ++i) {
        SAS_Scan s;
        s.LoadSim(geoms);
        s.MakeSnapshots(std::max(256, 2 * int(s.Depth())));
    }
    const double simpleBuild = seconds(t) / kBuilds;
    // Boxes are computed before the clock starts, so the tree isn't charged for them. The second
    // member is the geometry's position in geoms, which the query uses to find it again.
    std::vector<std::pair<BBox, int32_t>> entries;
    for (size_t i = 0; i < geoms.size(); ++i) {
        const SYS_Box b = extentOf(geoms[i]);
        entries.push_back({BBox(BPoint(b.x0, b.y0), BPoint(b.x1, b.y1)), int32_t(i)});
    }
    t = std::chrono::steady_clock::now();
    for (int i = 0; i < kBuilds; ++i) {
        RTree tree(entries.begin(), entries.end());
        // Reading the size keeps the tree in use, and a tree that lost entries ends the bench.
        if (tree.size() != entries.size()) return 1;
    }
    const double treeBuild = seconds(t) / kBuilds;

    // Untimed copies for the queries, built the same way as the timed ones.
    SAS_Scan full, simple;
    full.Load(geoms);
    full.MakeSnapshots(std::max(256, 2 * int(full.Depth())));
    simple.LoadSim(geoms);
    simple.MakeSnapshots(std::max(256, 2 * int(simple.Depth())));
    const RTree tree(entries.begin(), entries.end());
    // A fixed seed with plain remainders, not a library distribution, repeats the same boxes for
    // the same extent.
    std::mt19937 rng(73);
    // Returns lo up to hi - 1: for 100 and 350, a draw of 1010 leaves 10 and gives 110. The floor
    // of 1 avoids a remainder by zero when the extent is flat.
    auto within = [&](int32_t lo, int32_t hi) { return lo + int32_t(rng() % uint32_t(std::max(hi - lo, 1))); };
    std::vector<SYS_Box> boxes;
    for (int q = 0; q < 10'000; ++q) {
        const int32_t x = within(extent.x0, extent.x1), y = within(extent.y0, extent.y1);
        const int32_t side = 1 + int32_t(rng() % 4'000'000); // up to about 2.6 mm
        boxes.emplace_back(x, y, x + side, y + side);
    }
    std::vector<SasClipRun> runs;
    // Runs one query form over the current boxes and prints its row. The run vector is shared and
    // cleared per box, so its capacity is reused. 10,000 boxes in 0.5 s print as 20000 boxes/s.
    auto rate = [&](const char* name, double build, auto query) {
        size_t found = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const SYS_Box& b : boxes) {
            runs.clear();
            query(b);
            found += runs.size();
        }
        const double s = seconds(start);
        std::printf("%-34s %12.2f %14.0f %10zu\n", name, build * 1e3, double(boxes.size()) / s, found);
    };
    std::printf("%-34s %12s %14s %10s\n", "", "build ms", "boxes/s", "runs");
    rate("index, full load (sweep)", fullBuild, [&](const SYS_Box& b) { full.CrossLoc(b, runs); });
    rate("index, simple load (intervals)", simpleBuild, [&](const SYS_Box& b) { simple.CrossLoc(b, runs); });
    // The tree yields candidates whose boxes meet or touch the query, and the exact clip then
    // decides what counts as a run. The hit vector and the sort are part of the measured time.
    rate("Boost.Geometry R-tree + clipping", treeBuild, [&](const SYS_Box& b) {
        std::vector<std::pair<BBox, int32_t>> hits;
        tree.query(bg::index::intersects(BBox(BPoint(b.x0, b.y0), BPoint(b.x1, b.y1))), std::back_inserter(hits));
        // Restores the order of geoms, the order in which the brute-force row visits them.
        std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& c) { return a.second < c.second; });
        for (const auto& h : hits) SasClipGeom(geoms[size_t(h.second)], h.second, b, false, kSasClipFilledWhole, 1, runs);
    });
    // The rate still compares, since it divides by the current number of boxes, but the last row's
    // run total covers just these first 1,000.
    boxes.resize(1'000); // brute force is slow: a tenth of the boxes
    rate("clipping every geometry", 0.0, [&](const SYS_Box& b) {
        for (size_t i = 0; i < geoms.size(); ++i) SasClipGeom(geoms[i], int32_t(i), b, false, kSasClipFilledWhole, 1, runs);
    });
    Fixture_Destroy(&f);
    return 0;
}
