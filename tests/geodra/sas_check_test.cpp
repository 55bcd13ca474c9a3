// The sweep's guards: the defect count of a geometry, the scan order check over random scans, and
// the engine's debug files, which go to its debug folder and nowhere without one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The debug folder for one test, cleared again after it.
struct DebugFolder {
    // The destructor sets the global folder back to empty and not to its former value, so two of
    // these must not be nested. Declared after the TempDir in a test, it is destroyed first, and
    // the global stops naming the folder before the TempDir goes.
    explicit DebugFolder(const std::string& path) { SAS_Globals::Get().debugFolder = path; }
    ~DebugFolder() { SAS_Globals::Get().debugFolder.clear(); }
};

SasGeom CheckPoly(std::vector<SYS_Point> pts)
{
    // Radius 0 and a cleared arc flag make every edge straight. The list is taken as given: a
    // caller who wants a closed outline repeats the first corner.
    SasGeom g;
    for (SYS_Point p : pts) g.corners.push_back(SasCorner{p, {}, 0, false});
    return g;
}

// One defect planted in a sound shape, and how many the count must find.
struct DefectCase {
    const char* name;
    SasGeom geom;
    int defects;
};

std::vector<DefectCase> defectCases()
{
    std::vector<DefectCase> out;
    // The last corner equals the first and is no defect; equal corners count where they are
    // neighbours, as in RepeatedCorner.
    out.push_back({"SoundSquare", CheckPoly({{0, 0}, {100, 0}, {100, 100}, {0, 0}}), 0});
    // The range excludes its limits: 1'066'800'000 of either sign counts, 1'066'799'999 does not.
    out.push_back({"FirstCornerOutOfRange", CheckPoly({{-1'066'800'000, 0}, {100, 0}, {100, 100}}), 1});
    out.push_back({"FirstCornerYOutOfRange", CheckPoly({{0, 1'066'800'000}, {100, 0}, {100, 100}}), 1});
    out.push_back({"FirstCornerJustInside", CheckPoly({{-1'066'799'999, 0}, {100, 0}, {100, 100}}), 0});
    out.push_back({"LaterCornerOutOfRange", CheckPoly({{0, 0}, {100, 0}, {100, -1'066'800'000}}), 1});
    out.push_back({"RepeatedCorner", CheckPoly({{0, 0}, {100, 0}, {100, 0}, {100, 100}}), 1});
    out.push_back({"TwoEqualCorners", CheckPoly({{7, 7}, {7, 7}}), 1});
    SasGeom arc = SasGeom::Arc({100, 0}, {0, 100}, {0, 0}, 100);
    out.push_back({"SoundArc", arc, 0});
    SasGeom startOff = arc;
    // 104 from the centre is 4 off the radius of 100 and counts; 103 is 3 off and passes.
    startOff.corners[0].p = {104, 0};
    out.push_back({"ArcStartFourOff", startOff, 1});
    SasGeom startNear = arc;
    startNear.corners[0].p = {103, 0};
    out.push_back({"ArcStartThreeOff", startNear, 0});
    SasGeom endOff = arc;
    endOff.corners[1].p = {0, 96};
    out.push_back({"ArcEndFourOff", endOff, 1});
    SasGeom zero = arc;
    zero.corners[0].radius = 0;
    // Radius 0 alone would leave a straight edge; with the arc flag set as well, the corner claims
    // an arc that has no circle.
    zero.corners[0].arc = true;
    out.push_back({"ArcOfRadiusZero", zero, 1});
    // Ends within 4 in X and on the centre's level: the direction cannot be told.
    SasGeom flat = SasGeom::Arc({1000, 2}, {1003, -1}, {0, 0}, 1000);
    out.push_back({"ShortArcAtCentreLevel", flat, 1});
    SasGeom tiny = SasGeom::Arc({0, 1000}, {3, 1000}, {0, 0}, 1000);
    out.push_back({"ArcWithNearEnds", tiny, 1});
    SasGeom last = CheckPoly({{0, 0}, {100, 0}});
    // An arc belongs to the corner it leaves and runs to the next one, so on the last corner it
    // has no edge to bend.
    last.corners[1].radius = 100;
    last.corners[1].centre = {0, 0};
    out.push_back({"ArcOnLastCorner", last, 1});
    // A circle is judged by its reach: 1'066'799'000 + 1000 meets the limit and counts, while
    // -1'066'798'999 - 1000 ends one unit inside.
    out.push_back({"CircleAtTheLimit", SasGeom::Circle({0, 1'066'799'000}, 1000), 1});
    out.push_back({"CircleBelowTheLimit", SasGeom::Circle({0, -1'066'798'999}, 1000), 0});
    SasGeom two = CheckPoly({{0, 0}, {0, 0}, {1'066'800'000, 5}});
    out.push_back({"DefectsAddUp", two, 2});
    return out;
}

class SasDefects : public ::testing::TestWithParam<DefectCase> {};

TEST_P(SasDefects, EachPlantedDefectIsCounted)
{
    EXPECT_EQ(CountGeomDefects(GetParam().geom), GetParam().defects);
}

INSTANTIATE_TEST_SUITE_P(Rows, SasDefects, ::testing::ValuesIn(defectCases()),
                         [](const ::testing::TestParamInfo<DefectCase>& i) { return std::string(i.param.name); });

// Random polygons with arcs, open paths and circles, crossing each other freely.
std::vector<SasGeom> randomGeometry(std::mt19937& rng, int count)
{
    std::uniform_int_distribution<int> coord(0, 2'000'000), step(-40'000, 40'000), radius(500, 30'000);
    std::vector<SasGeom> out;
    while (int(out.size()) < count) {
        SYS_Point c(coord(rng), coord(rng));
        if (rng() % 6 == 0) {
            out.push_back(SasGeom::Circle(c, radius(rng)));
            continue;
        }
        SasGeom g;
        const int n = 2 + int(rng() % 6);
        for (int i = 0; i < n; ++i) g.corners.push_back(SasCorner{{c.x + step(rng), c.y + step(rng)}, {}, 0, false});
        // Some edges become half circles over their chord.
        for (size_t i = 0; i + 1 < g.corners.size(); ++i) {
            SasCorner& a = g.corners[i];
            const SasCorner& b = g.corners[i + 1];
            // Both differences must be even so that the midpoint is a whole coordinate: 10 and 14
            // give 12, but 10 and 13 have no whole middle, and the two ends would lie at different
            // distances from the centre.
            if (rng() % 3 != 0 || (a.p.x - b.p.x) % 2 != 0 || (a.p.y - b.p.y) % 2 != 0) continue;
            a.centre = SYS_Point((a.p.x + b.p.x) / 2, (a.p.y + b.p.y) / 2);
            const double r = std::hypot(double(a.p.x) - a.centre.x, double(a.p.y) - a.centre.y);
            if (r < 10) continue;
            a.radius = int32_t(std::lround(r)) * ((rng() & 1) ? 1 : -1);
        }
        // The copy takes the first corner's arc along, which leaves an arc on the last corner.
        // That is a defect, so closed outlines that start with an arc are dropped by the next line
        // and another shape is drawn.
        if (rng() % 2) g.corners.push_back(g.corners.front());
        if (CountGeomDefects(g) == 0) out.push_back(std::move(g));
    }
    return out;
}

TEST(SasScanOrder, EveryRandomScanReplaysInOrderAndDumpsNothing)
{
    TempDir dir;
    // With a folder set, the missing ord.txt at the end says something; without one no path would
    // exist to write to.
    DebugFolder debug(dir.path());
    std::mt19937 rng(73);
    for (int round = 0; round < 25; ++round) {
        SAS_Scan scan;
        scan.Load(randomGeometry(rng, 40 + round * 20));
        ASSERT_GT(scan.Items().size(), 0u);
        EXPECT_EQ(CheckScanOrder(scan), 0) << "round " << round;
        SAS_Scan simple;
        simple.LoadSim(randomGeometry(rng, 50));
        EXPECT_EQ(CheckScanOrder(simple), 0) << "simple round " << round;
    }
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "ord.txt"));
}

TEST(SasDebugFiles, GoToTheDebugFolderOnly)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({0, 0}, {100, 100}), SasGeom::Segment({0, 100}, {100, 0})});
    ASSERT_TRUE(SAS_Globals::Get().debugFolder.empty()) << "off by default";
    EXPECT_EQ(SAS_Globals::DebugPath("ord.txt"), "");
    EXPECT_EQ(scan.OutPlines(0), 0);
    EXPECT_EQ(scan.OutPlines(1), 0);
    EXPECT_EQ(scan.OutPlines(3), 0);
    EXPECT_EQ(scan.OutPlines(2), 1) << "no such dump";
    // Bare names look in the working directory, where a dump with an empty folder would land.
    for (const char* name : {"poly.txt", "scan.txt", "scan.dat"}) EXPECT_FALSE(fs::exists(name)) << name;

    TempDir dir;
    // The folder is given with its slash here and without it at the end; both must give one slash
    // between folder and name.
    DebugFolder debug(dir.path() + "/");
    EXPECT_EQ(SAS_Globals::DebugPath("ord.txt"), dir.path() + "/ord.txt");
    EXPECT_EQ(SAS_Globals::DebugPath(""), "");
    // Dump 0 returns the number of loaded geometries, two segments, and dump 1 the number of scan
    // items.
    EXPECT_EQ(scan.OutPlines(0), 2);
    EXPECT_EQ(scan.OutPlines(1), int(scan.Items().size()));
    EXPECT_EQ(scan.OutPlines(3), 1);
    for (const char* name : {"poly.txt", "scan.txt", "scan.dat"})
        EXPECT_TRUE(fs::exists(fs::path(dir.path()) / name)) << name;
    SAS_Globals::Get().debugFolder = dir.path();
    EXPECT_EQ(SAS_Globals::DebugPath("ord.txt"), dir.path() + "/ord.txt");
}

} // namespace
