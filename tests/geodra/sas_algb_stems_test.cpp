// The layered map's stems: their slots on the stem layers and the vertices' stem lists, stems at
// given points, on a grid and from the stem sweep, their links to the layers' regions, and the
// via placement test, on small maps of rectangles with known answers.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <vector>

#include "geodra/sas/sas_algb_layers.h"
#include "geodra/sas/sas_scan.h"
#include "sas_algb_support.h"

namespace {

class AlgbStems : public AlgbMapTest {
protected:
    void TearDown() override
    {
        for (DBD_GeomHdr* g : made) g->Delete();
        AreaDbTest::TearDown();
    }
    // Layers of rectangles (x0, y0, x1, y1), each layer a stem layer unless told.
    void Layers(const std::vector<std::vector<std::array<int32_t, 4>>>& layers, std::vector<bool> stem = {})
    {
        map.SetLayerNumber(int(layers.size()));
        for (size_t i = 0; i < layers.size(); ++i) {
            if (stem.empty() || stem[i]) map.SetFlag(int(i), AlgbLayer::kStemLayer);
            for (const auto& r : layers[i]) map.AddGeom(Keep(DbRect(r[0], r[1], r[2], r[3])), 1, 0, 0);
            map.UpdateLayer(int(i));
        }
        map.UpdStemSize();
    }
    DBD_GeomHdr* Keep(DBD_GeomHdr* g)
    {
        made.push_back(g);
        return g;
    }
    std::vector<VertexList*> Chain(VertexList* s)
    {
        std::vector<VertexList*> out;
        for (; s && out.size() < 1000; s = s->next) out.push_back(s);
        return out;
    }
    std::vector<StemSlot*> ListOf(const AreaVertex* v)
    {
        std::vector<StemSlot*> out;
        for (StemSlot* s = v ? v->stems : nullptr; s && out.size() < 1000; s = s->next) out.push_back(s);
        return out;
    }
    int StemsWalked()
    {
        int n = 0;
        for (VertexList* s = map.GetFirstStem(); s; s = map.GetNextStem()) ++n;
        return n;
    }
};

TEST_F(AlgbStems, StemLayersAreNumberedInLayerOrder)
{
    Layers({{{0, 0, 10, 10}}, {{0, 0, 10, 10}}, {{0, 0, 10, 10}}}, {true, false, true});
    EXPECT_EQ(map.ScanCount(), 2);
    EXPECT_EQ(map.GetStemId(0), 1);
    EXPECT_EQ(map.GetStemId(1), 0);
    EXPECT_EQ(map.GetStemId(2), 2);
    EXPECT_EQ(map.GetStemId(AlgbMap::kStemAreaLayer), 0);
    EXPECT_EQ(map.GetStemId(9), -1);
    // Without stem layers the pool stays as it was: its stem too.
    AlgbMap plain;
    plain.SetLayerNumber(2);
    VertexList* kept = plain.NewStem();
    EXPECT_EQ(plain.UpdStemSize(), 0);
    EXPECT_EQ(plain.GetFirstStem(), kept);
    // Resized records cannot keep the old stems.
    map.NewStem();
    map.SetFlag(1, AlgbLayer::kStemLayer);
    EXPECT_EQ(map.UpdStemSize(), 3);
    EXPECT_EQ(map.StemCount(), 0);
    EXPECT_EQ(StemsWalked(), 0);
}

TEST_F(AlgbStems, SlotsAndStemListsNameEachOther)
{
    Layers({{{0, 0, 1000, 1000}}, {{0, 0, 400, 1000}, {600, 0, 1000, 1000}}});
    AreaVertex* a = map.GetVertex({200, 500}, 0);
    AreaVertex* b1 = map.GetVertex({200, 500}, 1);
    AreaVertex* b2 = map.GetVertex({800, 500}, 1);
    ASSERT_TRUE(a && b1 && b2 && b1 != b2);
    VertexList* s = map.NewStem();
    VertexList* t = map.NewStem();
    ASSERT_EQ(map.SetStemVertex(s, a, 0), 1);
    ASSERT_EQ(map.SetStemVertex(t, a, 0), 1);
    ASSERT_EQ(map.SetStemVertex(s, b1, 1), 1);
    EXPECT_EQ(map.SetStemVertex(s, b1, 7), 0) << "no such layer";
    EXPECT_EQ(map.GetStemVertex(s, 0), a);
    EXPECT_EQ(map.GetStemVertex(s, 1), b1);
    EXPECT_EQ(map.GetStemVertex(t, 1), nullptr);
    const std::vector<StemSlot*> onA = ListOf(a);
    ASSERT_EQ(onA.size(), 2u);
    EXPECT_EQ(map.GetTopStem(onA[0], 0), t) << "the last linked comes first";
    EXPECT_EQ(map.GetTopStem(onA[1], 0), s);
    EXPECT_EQ(map.GetTopStem(ListOf(b1)[0], 1), s);
    map.InvertStemList();
    EXPECT_EQ(map.GetTopStem(ListOf(a)[0], 0), s);
    // A slot set again leaves its old vertex's list; a stem given back leaves every list.
    map.SetStemVertex(s, b2, 1);
    EXPECT_TRUE(ListOf(b1).empty());
    EXPECT_EQ(ListOf(b2).size(), 1u);
    map.DeleteStem(s);
    EXPECT_TRUE(ListOf(b2).empty());
    EXPECT_EQ(ListOf(a).size(), 1u);
    // Freed pages take the stems off every list too, and the pool is ready again.
    map.SetStemVertex(s, a, 0);
    map.FreeAllStem();
    EXPECT_EQ(map.StemCount(), 0);
    EXPECT_TRUE(ListOf(a).empty());
    EXPECT_EQ(StemsWalked(), 0);
    t = map.NewStem();
    ASSERT_NE(t, nullptr);
    map.SetStemVertex(t, a, 0);
    // A layer swept again keeps no stem pointing at its old regions.
    map.Clear(0);
    EXPECT_EQ(map.GetStemVertex(t, 0), nullptr);
    map.DeleteStem(t);
    EXPECT_EQ(map.StemCount(), 0);
}

TEST_F(AlgbStems, StemsAtPointsKeepThoseOnMoreThanOneLayer)
{
    Layers({{{0, 0, 1000, 1000}}, {{0, 0, 400, 1000}, {600, 0, 1000, 1000}}});
    AreaVertex* a = map.GetVertex({200, 500}, 0);
    AreaVertex* b1 = map.GetVertex({200, 500}, 1);
    AreaVertex* b2 = map.GetVertex({800, 500}, 1);
    StemHead heads[] = {{800, 500, nullptr}, {500, 500, nullptr}, {1500, 500, nullptr}, {200, 500, nullptr}};
    const std::vector<VertexList*> kept = Chain(map.CreateStemsByPoints(heads, 4));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->position, SYS_Point(200, 500)) << "in head order, sorted by x";
    EXPECT_EQ(kept[1]->position, SYS_Point(800, 500));
    EXPECT_EQ(map.GetStemVertex(kept[0], 0), a);
    EXPECT_EQ(map.GetStemVertex(kept[0], 1), b1);
    EXPECT_EQ(map.GetStemVertex(kept[1], 1), b2);
    EXPECT_EQ(ListOf(a).size(), 2u);
    EXPECT_EQ(map.StemCount(), 2) << "the others went back";
    EXPECT_EQ(heads[0].x, 200);
    EXPECT_EQ(map.CreateStemsByPoints(nullptr, 3), nullptr);
    EXPECT_EQ(map.CreateStemsByPoints(heads, 0), nullptr);
}

// The grid points inside the common area give one stem for each set of regions they lie in.
TEST_F(AlgbStems, GridStemsOnePerSetOfRegions)
{
    Layers({{{0, 0, 400, 1000}, {600, 0, 1000, 1000}}, {{0, 0, 1000, 400}, {0, 600, 1000, 1000}}});
    map.SetStemGrid(100, 50);
    map.SetVGrid(50, 100);
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    EXPECT_EQ(map.UpdateLayer(AlgbMap::kStemAreaLayer), 0);
    std::map<std::pair<AreaVertex*, AreaVertex*>, SYS_Point> stems;
    for (VertexList* s = map.GetFirstStem(); s; s = map.GetNextStem())
        EXPECT_TRUE(stems.insert({{map.GetStemVertex(s, 0), map.GetStemVertex(s, 1)}, s->position}).second);
    EXPECT_EQ(stems.size(), 9u) << "left, right or neither region, by bottom, top or neither";
    const auto lb = stems.find({map.GetVertex({50, 50}, 0), map.GetVertex({50, 50}, 1)});
    ASSERT_NE(lb, stems.end());
    EXPECT_EQ(lb->second, SYS_Point(50, 50)) << "the first grid point of its regions";
    const auto none = stems.find({nullptr, nullptr});
    ASSERT_NE(none, stems.end());
    EXPECT_EQ(none->second, SYS_Point(450, 450));
    // A stem layer without pieces stops it, unless it may be empty.
    map.Clear(1);
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    EXPECT_EQ(map.CreateStem1(nullptr), 0);
    map.SetFlag(1, AlgbLayer::kMayBeEmpty);
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    EXPECT_EQ(map.CreateStem1(nullptr), 3);
}

// The stem sweep's stems linked to the regions they open into: a point just right of and above
// each stem (the borders are axis-parallel and far apart) lies in the region the stem names.
TEST_F(AlgbStems, SweptStemsAreLinkedToTheRegionsTheyOpenInto)
{
    Layers({{{0, 0, 400, 1000}, {600, 0, 1000, 1000}}, {{0, 0, 1000, 400}, {0, 600, 1000, 1000}}});
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    EXPECT_EQ(map.CreateStem0(), 1) << "the square opens at its lower left corner";
    VertexList* s = map.GetFirstStem();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->position, SYS_Point(0, 0));
    EXPECT_EQ(map.GetStemVertex(s, 0), map.GetVertex({200, 200}, 0));
    EXPECT_EQ(map.GetStemVertex(s, 1), map.GetVertex({200, 200}, 1));
    EXPECT_EQ(ListOf(map.GetVertex({200, 200}, 0)).size(), 1u);
    map.SetStemLink(1);
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    const int made = map.CreateStem0();
    EXPECT_GT(made, 1) << "the layers' borders divide the area";
    int n = 0;
    for (VertexList* t = map.GetFirstStem(); t; t = map.GetNextStem(), ++n) {
        const SYS_Point q(t->position.x + 1, t->position.y + 1);
        EXPECT_EQ(map.GetStemVertex(t, 0), map.GetVertex(q, 0)) << t->position.x << "," << t->position.y;
        EXPECT_EQ(map.GetStemVertex(t, 1), map.GetVertex(q, 1)) << t->position.x << "," << t->position.y;
    }
    EXPECT_EQ(n, made);
    // Linked again, every stem of the map, after the layer's slots were cleared.
    for (VertexList* t = map.GetFirstStem(); t; t = map.GetNextStem()) map.SetStemVertex(t, nullptr, 1);
    EXPECT_EQ(map.LinkStems0(1), made);
    for (VertexList* t = map.GetFirstStem(); t; t = map.GetNextStem())
        EXPECT_EQ(map.GetStemVertex(t, 1), map.GetVertex(SYS_Point(t->position.x + 1, t->position.y + 1), 1));
    // The link is for one run.
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    EXPECT_EQ(map.CreateStem0(), 1);
}

// A stem on a border belongs above it when its own direction rises at least as steeply.
TEST_F(AlgbStems, AStemOnABorderIsAboveItWhenItRisesAsSteeply)
{
    map.SetLayerNumber(1);
    map.SetFlag(0, AlgbLayer::kStemLayer);
    map.AddGeom(Keep(DbPoly({{{0, 0}}, {{1000, 500}}, {{0, 1000}}})), 1, 0, 0);
    map.UpdateLayer(0);
    map.UpdStemSize();
    AreaVertex* inside = map.GetVertex({200, 500}, 0);
    ASSERT_NE(inside, nullptr);
    const struct {
        SYS_Point extent;
        bool above;
    } rows[] = {{{2, 1}, true}, {{1000, 501}, true}, {{1000, 499}, false}, {{0, 5}, true}, {{0, -5}, false}};
    for (const auto& r : rows) {
        VertexList* s = map.NewStem();
        s->position = SYS_Point(400, 200); // on the lower border, of slope 1/2
        s->extent = r.extent;
        ASSERT_EQ(map.LinkStems1(0, s), 1);
        EXPECT_EQ(map.GetStemVertex(s, 0), r.above ? inside : nullptr) << r.extent.x << "," << r.extent.y;
        map.DeleteStem(s);
    }
}

TEST_F(AlgbStems, ViasStandOnGridColumnsInEveryRegionOfAStem)
{
    Layers({{{0, 0, 1000, 1000}}, {{0, 0, 400, 1000}, {600, 0, 1000, 1000}}});
    map.SetStemGrid(100, 0);
    StemHead heads[] = {{200, 500, nullptr}, {800, 500, nullptr}};
    ASSERT_EQ(Chain(map.CreateStemsByPoints(heads, 2)).size(), 2u);
    AreaVertex* a = map.GetVertex({200, 500}, 0);
    AreaVertex* b2 = map.GetVertex({800, 500}, 1);
    const SYS_Point points[] = {{200, 200}, {250, 200}, {500, 500}, {800, 800}, {400, 300}};
    int placed[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(map.ViasCanBePlaced(a, nullptr, points, placed, 5), 3);
    EXPECT_EQ(std::vector<int>(placed, placed + 5), (std::vector<int>{1, 0, 0, 1, 1}))
        << "off a column, or outside the other layer's regions, no via; a border counts";
    EXPECT_EQ(map.ViasCanBePlaced(a, b2, points, placed, 5), 1);
    EXPECT_EQ(std::vector<int>(placed, placed + 5), (std::vector<int>{0, 0, 0, 1, 0}));
    EXPECT_EQ(map.ViasCanBePlaced(nullptr, nullptr, points, placed, 5), 0);
    map.SetStemGrid(0, 0);
    EXPECT_EQ(map.ViasCanBePlaced(a, nullptr, points, placed, 5), 0);
}

} // namespace

namespace {

class AlgbCheck : public AlgbStems {};

// Maps the map builds itself are sound on every layer; a ring broken by hand is found, and the
// current layer stays.
TEST_F(AlgbCheck, BuiltMapsAreSoundAndABrokenRingIsFound)
{
    Layers({{{0, 0, 1000, 1000}, {200, 200, 400, 400}}, {{0, 0, 400, 1000}, {400, 0, 1000, 300}, {600, 600, 900, 900}}});
    EXPECT_EQ(map.IntegrityTest(), 1);
    EXPECT_EQ(map.IsValid(1), 1);
    EXPECT_EQ(map.IntegrityTest(AlgbMap::kStemAreaLayer), 1) << "no scan";
    map.SetCurrentLayer(0);
    AlgbLayer* l = map.Layer(1);
    ASSERT_FALSE(l->polys.empty());
    AlgbPoly* p = l->polys.front().get();
    AreaSector* keep = p->left.next;
    p->left.next = nullptr;
    EXPECT_EQ(map.IntegrityTest(1), 0) << "a ring that ends before closing";
    EXPECT_EQ(map.GetCurrentLayer(), 0);
    p->left.next = keep;
    AreaVertex* v = nullptr;
    for (auto& q : l->polys)
        if (!v && q->left.vertex) v = q->left.vertex;
    ASSERT_NE(v, nullptr);
    const uint32_t type = v->flag;
    v->flag = type == AreaVertex::kWind ? AreaVertex::kArea : AreaVertex::kWind;
    EXPECT_EQ(map.IntegrityTest(1), 0) << "a region of the wrong type";
    EXPECT_EQ(map.IntegrityTest(), 0);
    v->flag = type;
    EXPECT_EQ(map.IntegrityTest(), 1);
}

} // namespace
