// The layered area map against Clipper (test-only oracle): random squares, some with a square
// hole, touching and overlapping, and the copper of KiCad demo board layers. The map's regions
// are Clipper's union polygons (its outlines and its holes, each one region, with the same boxes;
// areas that touch along an edge are one, at a corner two), and a point lies in a copper region
// exactly where it lies inside Clipper's union.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <array>
#include <random>
#include <set>

#include "geodra/sas/sas_algb_layers.h"
#include "geodra/sas_area_db_support.h"
#include "kicad_copper_list.h"

namespace {

class AlgbAgainstClipper : public AreaDbTest {
protected:
    // Adds the shape to the map and to the Clipper paths.
    void Add(DB_Poly* shape)
    {
        ClipperLib::Path path;
        for (int i = 0; i + 1 < shape->GetPointCount(); ++i) path.push_back({shape->GetPoint(i)->x, shape->GetPoint(i)->y});
        paths.push_back(path);
        map.AddGeom(shape, 1, 0, 0);
        shape->Delete();
    }
    // The map's regions against the union, sampled at points off every boundary.
    void Compare(std::mt19937& rng, const SYS_Box& within, int samples, int32_t grid = 1)
    {
        ASSERT_GT(map.UpdateLayer(0), 0);
        EXPECT_EQ(map.IntegrityTest(0), 1) << "rings closed, regions of their pieces' types";
        ClipperLib::Clipper clip;
        clip.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        clip.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        ClipperLib::Paths united;
        ClipperLib::PolyTreeToPaths(tree, united);
        // Region by region: the outline boxes of the map's regions are those of the union's paths.
        std::set<AreaVertex*> vertices;
        std::multiset<std::array<long long, 4>> ours, theirs;
        for (AreaVertex* v = map.GetFirstVertex(0); v; v = map.GetNextVertex()) {
            vertices.insert(v);
            AreaVertexIter it;
            it.SetVertex(v);
            SYS_Box b;
            it.GetBox(&b);
            ours.insert({b.x0, b.y0, b.x1, b.y1});
        }
        for (const auto& path : united) {
            std::array<long long, 4> b{path[0].X, path[0].Y, path[0].X, path[0].Y};
            for (const auto& c : path) b = {std::min<long long>(b[0], c.X), std::min<long long>(b[1], c.Y), std::max<long long>(b[2], c.X), std::max<long long>(b[3], c.Y)};
            theirs.insert(b);
        }
        EXPECT_EQ(vertices.size(), united.size()) << "one region per union outline and hole";
        EXPECT_TRUE(ours == theirs);
        std::uniform_int_distribution<int32_t> atX(within.x0, within.x1), atY(within.y0, within.y1);
        int inside = 0;
        for (int k = 0; k < samples; ++k) {
            const SYS_Point p(atX(rng) / grid * grid + grid / 2, atY(rng) / grid * grid + grid / 2);
            // Winding of the union's oriented paths: 1 inside, 0 outside; skip points on a boundary.
            int winding = 0;
            bool onBoundary = false;
            for (const auto& path : united) {
                const int in = ClipperLib::PointInPolygon({p.x, p.y}, path);
                if (in < 0) onBoundary = true;
                else if (in) winding += ClipperLib::Orientation(path) ? 1 : -1;
            }
            if (onBoundary) continue;
            AreaVertex* v = map.GetVertex(p, 0);
            const bool copper = v && v->GetVertexType() == copperType(v);
            EXPECT_EQ(copper, winding > 0) << p.x << "," << p.y;
            inside += winding > 0;
            if (v) {
                EXPECT_TRUE(vertices.count(v)) << "a region of the map";
            }
        }
        EXPECT_GT(inside, 0);
    }
    // The type copper regions have: the type of the region above the lowest outline piece.
    uint32_t copperType(AreaVertex*)
    {
        if (!copper_) {
            for (AreaVertex* v = map.GetFirstVertex(0); v && !copper_; v = map.GetNextVertex())
                if (!v->GetPoly()->GetRightVertex()) copper_ = v->GetVertexType(); // faces the outside
        }
        return copper_;
    }
    AlgbMap map;
    ClipperLib::Paths paths;
    uint32_t copper_ = 0;
    void SetUp() override
    {
        AreaDbTest::SetUp();
        map.SetLayerNumber(1);
        map.SetMFlag(AlgbLayer::kKeepSingleSided); // every region, with islands or without
    }
};

TEST_F(AlgbAgainstClipper, RegionsOfRandomSquaresAreTheUnionsPolygons)
{
    std::mt19937 rng(214);
    for (int round = 0; round < 40; ++round) {
        paths.clear();
        copper_ = 0;
        std::uniform_int_distribution<int> at(0, 20), size(1, 6);
        const int n = 2 + round % 9;
        for (int k = 0; k < n; ++k) {
            const int32_t x = 100 * at(rng), y = 100 * at(rng), w = 100 * size(rng) + 200, h = 100 * size(rng) + 200;
            Add(DbRect(x, y, x + w, y + h));
            if (k % 3 == 1) Add(DbRectCw(x + 100, y + 100, x + w - 100, y + h - 100));
        }
        Compare(rng, SYS_Box(-200, -200, 2800, 2800), 400);
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

class AlgbOnKicadCopper : public AlgbAgainstClipper, public ::testing::WithParamInterface<KicadLayer> {};

TEST_P(AlgbOnKicadCopper, CopperRegionsAreTheUnionsPolygons)
{
    std::string skip;
    DBD_GeomHdr* shapes = Kicad_CopperList(GetParam(), &skip);
    if (!shapes) GTEST_SKIP() << skip;
    SYS_Box box;
    for (DBD_GeomHdr* g = shapes; g;) {
        DBD_GeomHdr* next = SGU_ListNext(g);
        g->next = 0;
        for (int i = 0; i < g->GetPointCount(); ++i) box.Increase(g->GetPoint(i)->x, g->GetPoint(i)->y);
        Add(DB_Poly::Of(g));
        g = next;
    }
    std::mt19937 rng(5213);
    // Sample on a coarse grid offset by half a step (points rarely on a boundary).
    Compare(rng, box, 3000, 1001);
}

INSTANTIATE_TEST_SUITE_P(Boards, AlgbOnKicadCopper,
                         ::testing::Values(KicadLayer{"pic_programmer/pic_programmer", "F.Cu"},
                                           KicadLayer{"pic_programmer/pic_programmer", "B.Cu"},
                                           KicadLayer{"kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213", "B.Cu"}),
                         Kicad_LayerName);

} // namespace
