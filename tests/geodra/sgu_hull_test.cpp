// The convex hull with arcs, the two debug drivers (hull and offset of a polygon text file) and the
// arc repair of offset polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "geodra/sas/sas_adjust.h"
#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_expand.h"
#include "geodra/sgu/sgu_hull.h"
#include "geodra_test_support.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

constexpr double kHullPi = 3.141592653589793;

class SguHull : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    // The hull of the outline in the orientation, read back.
    std::vector<TestArcCorner> hull(const std::vector<TestArcCorner>& outline, int orientation)
    {
        DB_Poly* source = Test_MakeArcPoly(outline);
        DB_Poly* target = DB_Poly::CreateTemp(0, 10);
        ODB_PolyGeomIter in;
        in.SetParent(source);
        SGU_AreaConvex(in, orientation, target);
        std::vector<TestArcCorner> out = read(target);
        source->Delete();
        target->Delete();
        return out;
    }
    static std::vector<TestArcCorner> read(DB_Poly* p)
    {
        std::vector<TestArcCorner> out;
        for (int32_t i = 0; i < p->GetPointCount(); ++i) {
            TestArcCorner c{p->GetCorner(i)};
            if (const DBD_GeomArc* a = p->GetArc(i))
                c.c = SYS_Point(a->x, a->y), c.r = a->radius;
            out.push_back(c);
        }
        return out;
    }
    static std::vector<SYS_Point> points(const std::vector<TestArcCorner>& cs)
    {
        std::vector<SYS_Point> out;
        for (const TestArcCorner& c : cs)
            out.push_back(c.p);
        return out;
    }
    static double area(const std::vector<TestArcCorner>& cs)
    {
        SasGeom g;
        for (const TestArcCorner& c : cs)
            g.corners.push_back({c.p, c.c, c.r, c.r != 0});
        return SasDoubleArea(g) / 2;
    }

    TestDatabase db{3, 3, 1};
};

// An L shape's hull leaves out its inner corner and a collinear corner; clockwise it runs the
// other way round.
TEST_F(SguHull, CornersOfTheHull)
{
    const std::vector<TestArcCorner> l = {{{0, 0}}, {{1000, 0}}, {{2000, 0}}, {{2000, 1000}}, {{1000, 1000}},
                                          {{1000, 2000}}, {{0, 2000}}, {{0, 0}}};
    const std::vector<SYS_Point> ccw = {{0, 0}, {2000, 0}, {2000, 1000}, {1000, 2000}, {0, 2000}, {0, 0}};
    EXPECT_EQ(points(hull(l, 1)), ccw);
    EXPECT_EQ(points(hull(l, -1)).size(), 6u);
    EXPECT_NEAR(area(hull(l, -1)), -(2000.0 * 2000 - 500.0 * 1000), 1.0);
}

// A bulge that turns the hull's way stays an arc of the source's circle; a dent is bridged.
TEST_F(SguHull, ArcsOnTheHull)
{
    // A square with a half-circle bulge on its right side and a dent in its left side.
    const std::vector<TestArcCorner> shape = {
        {{0, 0}}, {{1000, 0}}, {{1000, 400}, {1000, 700}, 300}, {{1000, 1000}}, {{0, 1000}},
        {{0, 700}, {0, 500}, -200}, {{0, 300}}, {{0, 0}}};
    const std::vector<TestArcCorner> h = hull(shape, 1);
    int arcs = 0;
    for (const TestArcCorner& c : h)
        if (c.r) {
            ++arcs;
            EXPECT_EQ(c.c, SYS_Point(1000, 700));
            EXPECT_EQ(c.r, 300);
        }
    EXPECT_GE(arcs, 1);
    // Right of the square: the triangle from (1000, 0) to its tangent point (1271.05, 571.43)
    // and the sector up to the top of the circle; the tangent point rounded to whole units
    // moves the area by a few dozen.
    const double tangent = std::sqrt(700.0 * 700 - 300.0 * 300), sector = kHullPi - std::acos(3.0 / 7);
    EXPECT_NEAR(area(h), 1000.0 * 1000 + 300 * tangent / 2 + 300.0 * 300 * sector / 2, 100.0);
    EXPECT_EQ(h[2].p, SYS_Point(1271, 571));
}

// The hull driver reads the file's polygon; without a file there is nothing.
TEST_F(SguHull, TheHullDriverReadsItsFile)
{
    TempDir dir;
    std::ofstream(dir.file("cnvin.txt")) << "[ 0,0,0\nP 0,0\nP 1000,0\nP 500,100\nP 1000,1000\nP 0,1000\nP 0,0\n]\n";
    ODB_PolyGeomIter h;
    SGU_AreaConvex::ConvexFile(dir.file("cnvin.txt").c_str(), &h);
    ASSERT_NE(h.GetParent(), nullptr);
    EXPECT_EQ(h.GetPointCount(), 5);
    h.GetParent()->Delete();
    ODB_PolyGeomIter none;
    SGU_AreaConvex::ConvexFile(dir.file("missing.txt").c_str(), &none);
    EXPECT_EQ(none.GetParent(), nullptr);
}

// The offset driver (distance -3: side 1 grows a counter-clockwise outline) writes side 2 to its
// first file and side 1 to its second; without an input it writes nothing.
TEST_F(SguHull, TheOffsetDriverWritesBothSides)
{
    TempDir dir;
    std::ofstream(dir.file("file.txt")) << "[ 0,0,0\nP 0,0\nP 1000,0\nP 1000,1000\nP 0,1000\nP 0,0\n]\n";
    SGU_Expand::ExpandFile(dir.file("file.txt").c_str(), dir.file("out1.txt").c_str(), dir.file("out2.txt").c_str());
    const std::string shrunk = Test_ReadFile(dir.file("out1.txt")), grown = Test_ReadFile(dir.file("out2.txt"));
    EXPECT_NE(shrunk.find("997,997,0"), std::string::npos) << shrunk;
    EXPECT_NE(grown.find("1003,1000,0"), std::string::npos) << grown;
    SGU_Expand::ExpandFile(dir.file("none.txt").c_str(), dir.file("a.txt").c_str(), dir.file("b.txt").c_str());
    EXPECT_TRUE(Test_ReadFile(dir.file("a.txt")).empty());
}

// The driver's own drive-letter names are files of the engine's debug folder: without a folder
// nothing is read or written, and no file named after a drive letter appears anywhere.
TEST_F(SguHull, TheOffsetDriversDriveLetterPathsGoToTheDebugFolder)
{
    struct Row { const char* path; const char* want; };
    SAS_Globals::Get().debugFolder = "/dbg";
    for (const Row& r : {Row{"e:\\out1.txt", "/dbg/out1.txt"}, Row{"d://file.txt", "/dbg/file.txt"},
                         Row{"E:ord", "/dbg/ord"}, Row{"c:\\a/b\\c.txt", "/dbg/c.txt"},
                         Row{"rel/e:x.txt", "rel/e:x.txt"}, Row{"/tmp/x.txt", "/tmp/x.txt"}, Row{"e", "e"}})
        EXPECT_EQ(SAS_Globals::SafeDebugPath(r.path), r.want) << r.path;
    EXPECT_EQ(SAS_Globals::SafeDebugPath(nullptr), "");
    SAS_Globals::Get().debugFolder.clear();
    EXPECT_EQ(SAS_Globals::SafeDebugPath("e:\\out1.txt"), "") << "no folder: no file";

    TempDir dir;
    std::ofstream(dir.file("file.txt")) << "[ 0,0,0\nP 0,0\nP 1000,0\nP 1000,1000\nP 0,1000\nP 0,0\n]\n";
    std::ofstream(dir.file("out1.txt")) << std::string(5000, 'x'); // replaced whole
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.path());
    SGU_Expand::ExpandFile(); // no debug folder: nothing
    EXPECT_EQ(Test_ReadFile(dir.file("out1.txt")), std::string(5000, 'x'));
    SAS_Globals::Get().debugFolder = dir.path();
    SGU_Expand::ExpandFile();
    SAS_Globals::Get().debugFolder.clear();
    std::filesystem::current_path(cwd);
    const std::string shrunk = Test_ReadFile(dir.file("out1.txt")), grown = Test_ReadFile(dir.file("out2.txt"));
    EXPECT_NE(shrunk.find("997,997,0"), std::string::npos) << shrunk;
    EXPECT_EQ(shrunk.find('x'), std::string::npos);
    EXPECT_NE(grown.find("1003,1000,0"), std::string::npos) << grown;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(':'), std::string::npos) << entry.path();
}

// Arc repair: a polygon without defects is left alone; a repeated corner goes; an arc whose centre
// is not equidistant from its ends gets one that is.
TEST_F(SguHull, ArcRepairOfOffsetPolygons)
{
    DB_Poly* good = Test_MakeArcPoly({{{-1000, 0}, {0, 0}, 1000}, {{1000, 0}}, {{-1000, 0}}});
    EXPECT_EQ(AdjustArcs(good, "test"), 0);
    DB_Poly* twice = Test_MakeArcPoly({{{0, 0}}, {{1000, 0}}, {{1000, 0}}, {{1000, 1000}}, {{0, 0}}});
    EXPECT_EQ(AdjustArcs(twice, "test"), 1);
    EXPECT_EQ(twice->GetPointCount(), 4);
    DB_Poly* off = Test_MakeArcPoly({{{-1000, 0}, {100, 0}, 1000}, {{1000, 0}}, {{-1000, 0}}});
    EXPECT_EQ(AdjustArcs(off, "test"), 1);
    ASSERT_NE(off->GetArc(0), nullptr);
    EXPECT_EQ(SYS_Point(off->GetArc(0)->x, off->GetArc(0)->y), SYS_Point(0, 0));
    EXPECT_EQ(off->GetArc(0)->radius, 1000);
    EXPECT_EQ(AdjustArcs(nullptr, "test"), 0);
}

} // namespace
