// The layered area map: its regions (area vertices), their rings and islands, and where a point
// lies, on small fixtures with known answers.
#include <gtest/gtest.h>

#include <map>

#include "geodra/sas/sas_algb_layers.h"
#include "geodra/sas/sas_scan.h"
#include "sas_algb_support.h"

namespace {

class AlgbLayers : public AlgbMapTest {
protected:
    void SetUp() override
    {
        AlgbMapTest::SetUp();
        map.SetLayerNumber(2);
    }
};

TEST_F(AlgbLayers, ANegativeLayerAddressesAnExtraRecord)
{
    AlgbMap four;
    four.SetLayerNumber(4);
    EXPECT_EQ(four.RecordCount(), 7);
    ASSERT_TRUE(four.SetCurrentLayer(-1));
    EXPECT_EQ(four.GetCurrentLayer(), 5);
    EXPECT_EQ(four.GetCurrentLayPtr()->index, 5);
    ASSERT_NE(four.Layer(-2), nullptr);
    EXPECT_EQ(four.Layer(-2)->index, 6);
    EXPECT_EQ(four.Layer(-3), nullptr); // record 7: past the last
    EXPECT_EQ(four.Layer(4)->index, 4);
    EXPECT_EQ(four.Layer(7), nullptr);
}

TEST_F(AlgbLayers, OneSquareIsOneRegionInsideTheOuterOne)
{
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    EXPECT_EQ(map.GeomCount(), 1);
    map.AddGeom(Keep(DbRect(0, 0, 10, 10)), 0, 1, 0);
    EXPECT_EQ(map.GeomCount(), 1) << "only first-operand geometry counts";
    ASSERT_GT(map.UpdateLayer(0), 0);
    const std::vector<AreaVertex*> v = Vertices(0);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]->GetLayerNumber(), 0);
    AreaVertexIter it;
    ASSERT_TRUE(it.SetVertex(v[0]));
    EXPECT_EQ(it.PointIsInOutline({500, 500}, 0), 1);
    EXPECT_EQ(it.PointIsInOutline({1500, 500}, 0), 0);
    EXPECT_EQ(it.PointIsInOutline({1000, 500}, 0), 2);
    SYS_Box box;
    it.GetBox(&box);
    EXPECT_EQ(box, SYS_Box(0, 0, 1000, 1000));
    EXPECT_EQ(map.GetVertex({500, 500}, 0), v[0]);
    EXPECT_EQ(map.GetVertex({1500, 500}, 0), nullptr) << "outside everything";
    EXPECT_EQ(map.GetLayerBox(0, &box), 1);
    EXPECT_EQ(v[0]->CheckIslandsIn(), 1);
    // The caller's square is still its own.
    EXPECT_EQ(made[0]->GetPointCount(), 5);
}

// A square with a hole and an island in the hole: the copper ring, the hole (free) and the island.
TEST_F(AlgbLayers, AHoleAndAnIslandInItAreRegionsOfTheirOwn)
{
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    map.AddGeom(Keep(DbRectCw(200, 200, 800, 800)), 1, 0, 0);
    map.AddGeom(Keep(DbRect(400, 400, 600, 600)), 1, 0, 0);
    ASSERT_GT(map.UpdateLayer(1), 0);
    const std::vector<AreaVertex*> v = Vertices(1);
    ASSERT_EQ(v.size(), 3u);
    AreaVertex* ring = map.GetVertex({100, 500}, 1);
    AreaVertex* hole = map.GetVertex({300, 500}, 1);
    AreaVertex* island = map.GetVertex({500, 500}, 1);
    ASSERT_TRUE(ring && hole && island);
    EXPECT_NE(ring, hole);
    EXPECT_NE(hole, island);
    EXPECT_NE(ring, island);
    EXPECT_EQ(ring->GetVertexType(), island->GetVertexType());
    EXPECT_NE(ring->GetVertexType(), hole->GetVertexType());
    // The ring's island is the hole's outline; the hole's island the island's outline.
    ASSERT_NE(ring->GetIsland(), nullptr);
    EXPECT_EQ(ring->GetIsland()->next, nullptr);
    AreaVertexIter it;
    it.SetVertex(ring);
    EXPECT_EQ(it.PointIsInArea({100, 500}, 0), 1);
    EXPECT_EQ(it.PointIsInArea({300, 500}, 0), 0);
    EXPECT_EQ(it.PointIsInArea({200, 500}, 0), 2);
    it.SetVertex(hole);
    EXPECT_EQ(it.PointIsInArea({300, 500}, 0), 1);
    EXPECT_EQ(it.PointIsInArea({500, 500}, 0), 0);
    for (AreaVertex* a : v) EXPECT_EQ(a->CheckIslandsIn(), 1);
}

// Two squares that touch along an edge are one region; apart they are two.
TEST_F(AlgbLayers, TouchingSquaresAreOneRegion)
{
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    map.AddGeom(Keep(DbRect(1000, 0, 2000, 1000)), 1, 0, 0);
    map.AddGeom(Keep(DbRect(3000, 0, 4000, 1000)), 1, 0, 0);
    ASSERT_GT(map.UpdateLayer(0), 0);
    EXPECT_EQ(Vertices(0).size(), 2u);
    EXPECT_EQ(map.GetVertex({500, 500}, 0), map.GetVertex({1500, 500}, 0));
    EXPECT_NE(map.GetVertex({500, 500}, 0), map.GetVertex({3500, 500}, 0));
}

// Squares that touch at a corner only are two regions: the chains that pass the corner are cut
// there, so the rings part.
TEST_F(AlgbLayers, SquaresTouchingAtACornerAreTwoRegions)
{
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    map.AddGeom(Keep(DbRect(1000, 1000, 2000, 2000)), 1, 0, 0);
    ASSERT_GT(map.UpdateLayer(0), 0);
    EXPECT_EQ(Vertices(0).size(), 2u);
    EXPECT_NE(map.GetVertex({500, 500}, 0), map.GetVertex({1500, 1500}, 0));
    EXPECT_EQ(map.GetVertex({1500, 500}, 0), nullptr);
}

TEST_F(AlgbLayers, UpdatingALayerAgainReplacesItsRegions)
{
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    map.AddGeom(Keep(DbRect(3000, 0, 4000, 1000)), 1, 0, 0);
    ASSERT_GT(map.UpdateLayer(0), 0);
    EXPECT_EQ(Vertices(0).size(), 2u);
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    ASSERT_GT(map.UpdateLayer(0), 0);
    EXPECT_EQ(Vertices(0).size(), 1u);
    EXPECT_EQ(map.Layer(0)->islands.size(), 1u) << "the old islands are gone, not kept growing";
    EXPECT_EQ(map.Layer(0)->vertices.size(), 1u);
    map.Clear(0);
    EXPECT_EQ(map.GetFirstVertex(0), nullptr);
    EXPECT_EQ(map.GetVertex({500, 500}, 0), nullptr);
}

// The second operand's base covers everything: its geometry leaves the layer's area as it is.
TEST_F(AlgbLayers, SecondOperandGeometryLeavesTheAreaAsItIs)
{
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    map.AddGeom(Keep(DbRect(500, 0, 1500, 1000)), 0, 1, 0);
    ASSERT_GT(map.UpdateLayer(0), 0);
    EXPECT_NE(map.GetVertex({250, 500}, 0), nullptr);
    EXPECT_EQ(map.GetVertex({250, 500}, 0), map.GetVertex({750, 500}, 0));
    EXPECT_EQ(map.GetVertex({1250, 500}, 0), nullptr);
}

TEST_F(AlgbLayers, AnOpenPolylineOffsetBelow100IsOffsetBy100)
{
    DB_Poly* line = Keep(DbPoly({{{0, 0}}, {{1000, 0}}}, false, false)) ? static_cast<DB_Poly*>(made.back()) : nullptr;
    map.AddGeom(line, 1, 0, 0, 10);
    ASSERT_GT(map.UpdateLayer(0), 0);
    EXPECT_NE(map.GetVertex({500, 90}, 0), nullptr);
    EXPECT_EQ(map.GetVertex({500, 110}, 0), nullptr);
}

TEST_F(AlgbLayers, DumpsGoToTheDebugFolderOnlyAndNameTheType)
{
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    ASSERT_GT(map.UpdateLayer(0), 0);
    AreaVertex* v = map.GetFirstVertex(0);
    ASSERT_NE(v, nullptr);
    const std::string text = AlgbMap::VertexText(*v);
    EXPECT_EQ(text.substr(0, 2), "L ");
    EXPECT_NE(text.find("[\nP "), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'P'), 5) << text; // every corner once, closed
    AreaVertex stranger = *v;
    stranger.flag = 3;
    EXPECT_EQ(AlgbMap::VertexText(stranger).substr(0, 12), "L STRANGER0\n");
    EXPECT_EQ(AlgbMap::VertexText(*v, "mine").substr(0, 7), "L mine\n");
    EXPECT_EQ(AlgbMap::F_Vtx(v, "e:\\vtx.txt", "w"), 0) << "no debug folder";
    EXPECT_EQ(map.F_Level(0, "d://level.txt"), 0);
}

} // namespace
