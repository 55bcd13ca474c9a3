// Regions: the geometry seen directly above and below a band, and the near query.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "geodra/sas/sas_region.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra_test_support.h"
#include "platform/kerlib/ker_draw.h"
#include "sas_region_support.h"

namespace {

std::set<int32_t> Geoms(const NodeList* list)
{
    std::set<int32_t> out;
    for (; list; list = list->next) out.insert(list->geom);
    return out;
}

// A region over one scan, after its crossing query.
struct Queried {
    Queried(const SAS_Scan& scan, SYS_Point ll, SYS_Point ur, int32_t visMin = -1'066'800'000,
            int32_t visMax = 1'066'800'000)
    {
        sl.Init(&scan);
        BoxToReg(ll, ur, 0, reg);
        reg.SetVisYMinMax(visMin, visMax);
        reg.SetSld(&sl);
        reg.Cross();
    }
    SAS_YSlider sl;
    SAS_Reg reg;
};

// Above a box: A the nearest, B behind it, C beside the box; below: D and E, F behind both but
// seen between them, G crossing the box, and H one unit long, seen only between its two events.
TEST(SasRegion, VisibleListsHoldTheNearestGeometryOnEachSide)
{
    const std::vector<SasGeom> geoms{
        SasGeom::Segment({-100, 1200}, {1100, 1200}), SasGeom::Segment({200, 1500}, {800, 1500}),
        SasGeom::Segment({1200, 1300}, {1500, 1300}), SasGeom::Segment({100, -200}, {400, -200}),
        SasGeom::Segment({600, -100}, {1400, -100}),  SasGeom::Segment({-200, -300}, {1200, -300}),
        SasGeom::Segment({500, 500}, {600, 600}),     SasGeom::Segment({500, -50}, {501, -50}),
    };
    struct Row {
        int32_t visMin, visMax;
        std::set<int32_t> upper, lower;
    } rows[] = {
        {-1'066'800'000, 1'066'800'000, {0}, {3, 4, 5, 7}},
        {-250, 1'066'800'000, {0}, {3, 4, 7}}, // F lies wholly below the window
        {-1'066'800'000, 1200, {}, {3, 4, 5, 7}}, // A's lowest point is the window's top
    };
    for (const Row& row : rows) {
        SAS_Scan scan;
        scan.Load(geoms);
        Queried q(scan, SYS_Point(0, 0), SYS_Point(1000, 1000), row.visMin, row.visMax);
        SAS_Reg& reg = q.reg;
        EXPECT_EQ(Geoms(reg.CrossList()), std::set<int32_t>{6});
        reg.GetVisible();
        EXPECT_EQ(Geoms(reg.UpperList()), row.upper) << row.visMin << " " << row.visMax;
        EXPECT_EQ(Geoms(reg.LowerList()), row.lower) << row.visMin << " " << row.visMax;
        reg.CloseOut();
        EXPECT_EQ(reg.Marks(&scan, 0) & SAS_Reg::kQueryMarks, 0u);
    }
}

// The near query lists what meets the band, each geometry on one of its two lists.
TEST(SasRegion, NearQueryListsWhatMeetsTheBandOnce)
{
    RegionScene scene(17, 150, 200000);
    Queried q(scene.scan, SYS_Point(50000, 50000), SYS_Point(150000, 120000));
    SAS_Reg& reg = q.reg;
    const std::set<int32_t> crossing = Geoms(reg.CrossList());
    reg.CloseOut();
    reg.DelOut();
    reg.SetSld(&q.sl);
    reg.NeaCross();
    std::set<int32_t> near = Geoms(reg.NearAboveList());
    for (int32_t g : Geoms(reg.NearBelowList())) EXPECT_TRUE(near.insert(g).second) << "on both near lists: " << g;
    EXPECT_EQ(near, crossing);
    EXPECT_EQ(reg.CrossList(), nullptr);
}

// On columns across the band the nearest geometry below and above that does not meet it (a plain
// look at every piece) is on the lower and upper lists.
TEST(SasRegion, VisibleListsHoldWhatAPlainLookSeesOnEveryColumn)
{
    for (unsigned seed : {31u, 32u, 33u}) {
        RegionScene scene(seed, 200, 200000);
        Queried q(scene.scan, SYS_Point(40000, 80000), SYS_Point(160000, 110000));
        SAS_Reg& reg = q.reg;
        reg.GetVisible();
        const std::set<int32_t> crossing = Geoms(reg.CrossList());
        const std::set<int32_t> upper = Geoms(reg.UpperList()), lower = Geoms(reg.LowerList());
        std::vector<GeomSeg> pieces;
        for (size_t g = 0; g < scene.geoms.size(); ++g) SasCutPieces(scene.geoms[g], int32_t(g), pieces);
        int seen = 0;
        for (double x = 40000.5; x < 160000; x += 97) {
            struct Near {
                double gap = 1e300, second = 1e300;
                int32_t geom = -1;
                void Take(double d, int32_t g)
                {
                    if (d < gap) {
                        second = gap;
                        gap = d;
                        geom = g;
                    } else if (d < second) {
                        second = d;
                    }
                }
            } below, above;
            for (const GeomSeg& p : pieces) {
                if (p.kind == GeomSeg::kVertical || x < p.x1 || x > p.x2 || crossing.count(p.geom)) continue;
                const double y = p.YAt(x);
                if (y < 80000) below.Take(80000 - y, p.geom);
                if (y > 110000) above.Take(y - 110000, p.geom);
            }
            // A tie within a few units is left out: either may be the nearest.
            for (auto [near, list] : {std::pair{below, &lower}, std::pair{above, &upper}}) {
                if (near.geom < 0 || near.gap < 4 || near.second - near.gap < 4) continue;
                ++seen;
                EXPECT_TRUE(list->count(near.geom)) << "seed " << seed << " x " << x << ": geometry " << near.geom
                                                    << " is nearest but not listed";
            }
        }
        EXPECT_GT(seen, 500);
    }
}

} // namespace

namespace {

// The region as text: its box, then each geometry of the crossing list as a block.
TEST(SasRegion, PrintOutWritesTheBoxAndTheCrossingGeometry)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({-50, 50}, {50, 60}), SasGeom::Circle({500, 500}, 100), SasGeom::Circle({90, 90}, 20)});
    Queried q(scan, SYS_Point(0, 0), SYS_Point(100, 100));
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    q.reg.PrintOut(f);
    std::rewind(f);
    char buf[512] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), ";ll 0,-4\n;ur 96,100\n[\nP -50,50\nP 50,60\n]\n[\nC 90,90,20\n]\n");
}

// What the debug drawing gets: the lower chain and the upper chain (a box of radius 0 has no left
// wall), and the pieces of every listed geometry.
class CountingArea : public UI_DrawArea {
public:
    void StartXORDraw() override { ++open; }
    void EndXORDraw() override { --open; }
    void XORLineTo(const SYS_Point&) override { ++lines; }
    void XORFrameArc(const SYS_Point&, const SYS_Point&, const SYS_Point&, int32_t) override { ++arcs; }
    int open = 0, lines = 0, arcs = 0;
};

class RegionDrawDatabase : public TestDatabase {
public:
    RegionDrawDatabase() : TestDatabase(3, 3, 1) {}
    UI_DrawArea* GetDrawArea() override { return &area; }
    CountingArea area;
};

TEST(SasRegion, DrawingShowsTheChainsAndTheListedGeometry)
{
    RegionDrawDatabase db;
    SDB::SetDefaultDB(&db);
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({-50, 50}, {50, 60}), SasGeom::Circle({90, 90}, 20)});
    Queried q(scan, SYS_Point(0, 0), SYS_Point(100, 100));
    q.reg.DrawBnd();
    EXPECT_EQ(db.area.lines, 4);
    q.reg.DrawOut();
    EXPECT_EQ(db.area.lines, 5);
    EXPECT_EQ(db.area.arcs, 2); // the circle's two halves
    EXPECT_EQ(db.area.open, 0);
    SDB::SetDefaultDB(nullptr);
}

} // namespace

namespace {

// A scan loaded the simple way holds each geometry as one interval: the query tests the whole
// geometry, and finds what the full scan finds.
TEST(SasRegion, SimpleScanListsWhatTheFullScanLists)
{
    RegionScene scene(23, 150, 200000);
    SAS_Scan simple;
    ASSERT_GT(simple.LoadSim(scene.geoms), 0);
    Queried full(scene.scan, SYS_Point(60000, 40000), SYS_Point(150000, 90000));
    Queried sim(simple, SYS_Point(60000, 40000), SYS_Point(150000, 90000));
    EXPECT_FALSE(Geoms(full.reg.CrossList()).empty());
    EXPECT_EQ(Geoms(sim.reg.CrossList()), Geoms(full.reg.CrossList()));
}

} // namespace

namespace {

// Under the box's left part a segment that rises into the box is the nearest piece below it; the
// band sees past it to the next one, and not to the one behind that.
TEST(SasRegion, GeometryMeetingTheBandDoesNotHideWhatLiesBehindIt)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({-100, -200}, {700, 500}), SasGeom::Segment({-100, -300}, {1100, -300}),
               SasGeom::Segment({-100, -600}, {1100, -600}), SasGeom::Segment({-100, 1200}, {700, 500}),
               SasGeom::Segment({-100, 1300}, {1100, 1300}), SasGeom::Segment({-100, 1600}, {1100, 1600})});
    Queried q(scan, SYS_Point(0, 0), SYS_Point(1000, 1000));
    EXPECT_EQ(Geoms(q.reg.CrossList()), (std::set<int32_t>{0, 3}));
    q.reg.GetVisible();
    EXPECT_EQ(Geoms(q.reg.LowerList()), std::set<int32_t>{1});
    EXPECT_EQ(Geoms(q.reg.UpperList()), std::set<int32_t>{4});
}

} // namespace

namespace {

// A reach beyond the coordinate range is cut to it: every point of the band stays inside.
TEST(SasRegion, ReachBeyondTheCoordinateRangeIsCutToIt)
{
    const int32_t huge = 2'000'000'000;
    const SYS_Point p(1'000'000'000, -1'000'000'000);
    SasGeom line;
    line.corners = {{p, {}, 0, false}, {SYS_Point(p.x + 10, p.y + 10), {}, 0, false}};
    for (int k = 0; k < 5; ++k) {
        SAS_Reg reg;
        switch (k) {
        case 0: BoxToReg(p, SYS_Point(p.x + 10, p.y + 10), huge, reg); break;
        case 1: reg.Initiate(p, huge); break;
        case 2: reg.Initiate(p, -huge); break;
        case 3: reg.Initiate(SasGeom::Circle(p, 60'000'000), huge, 0); break;
        default: reg.Initiate(line, huge, k == 4); break;
        }
        ASSERT_NE(reg.Dn(), nullptr) << k;
        for (const Bnd_Seg* chain : {reg.Dn(), reg.Up()})
            for (const Bnd_Seg* s = chain; s; s = s->next)
                for (int32_t v : {s->x1, s->x2, s->y1, s->y2}) EXPECT_LT(std::abs(int64_t(v)), kSysNoCoord) << k;
    }
}

} // namespace
