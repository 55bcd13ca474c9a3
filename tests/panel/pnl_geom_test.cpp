// Picked objects, layers and composites as engine geometry.
#include <gtest/gtest.h>

#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "panel/pnl_geom.h"
#include "panel_ws_fixture.h"
#include "picking/pick.h"
#include "polyengine/poly_items.h"

namespace {

constexpr int32_t kGeomMil = 25400;

class PnlGeomTest : public PanelWsTest {
protected:
    void SetUp() override
    {
        setUpWorkspace(true);
        KyvexPE_StartKyvexPE();
    }
    void TearDown() override
    {
        Sel_Clear(&sel_);
        Sel_ReleasePool(); // the released items count as design data until the pool goes
        PanelWsTest::TearDown();
    }
    Item* line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Layer* layer = nullptr)
    {
        const DrawAttr attr{layer ? layer : top_, -1, 0, 10 * kGeomMil};
        SList* path = Node_NewList();
        Vtx_Append(path, x1, y1, 0);
        Vtx_Append(path, x2, y2, 0);
        return Item_CreateLine(w_, Dsn_Items(w_), path, &attr, nullptr, 1);
    }
    void pick(int32_t kind, void* object)
    {
        Sel_Append(&sel_, Sel_NewItem(kind, Dsn_Items(w_), object, nullptr, top_));
    }
    static Box bounds(PEGeom g)
    {
        Box b{0, 0, 0, 0};
        EXPECT_EQ(Poly_GetBounds(g, &b), 1);
        return b;
    }

    SelList sel_{nullptr, nullptr};
};

TEST_F(PnlGeomTest, BoxPolygonHasTheBoxsCorners)
{
    PEGeom g = PeGeom_BoxPolygon(Box{-5, 7, 9, -3});
    ASSERT_NE(g, nullptr);
    const Box b = bounds(g);
    EXPECT_EQ(b.xmin, -5);
    EXPECT_EQ(b.ymax, 7);
    EXPECT_EQ(b.xmax, 9);
    EXPECT_EQ(b.ymin, -3);
    KyvexPE_DeleteGeom(g);
}

TEST_F(PnlGeomTest, PointsBecomeACounterClockwisePolygon)
{
    const GeomPoint clockwise[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    PEGeom g = PeGeom_PolygonFromPoints(clockwise, 4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(KyvexPE_PolyDirection(g), 1);
    KyvexPE_DeleteGeom(g);
    EXPECT_EQ(PeGeom_PolygonFromPoints(clockwise, 2), nullptr);
}

struct KindRow {
    int32_t kind;
    bool setsError; // false: the error is left as it was
    int error;
};

class PnlGeomKindTest : public PnlGeomTest, public testing::WithParamInterface<KindRow> {};

TEST_P(PnlGeomKindTest, KindsWithoutConversion)
{
    const KindRow r = GetParam();
    SelItem* item = Sel_NewItem(r.kind, nullptr, nullptr, nullptr, nullptr);
    int error = 77;
    EXPECT_EQ(Pnl_ObjectToPeGeom(w_, item, &error), nullptr);
    EXPECT_EQ(error, r.setsError ? r.error : 77);
    Sel_ReleaseItem(item);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PnlGeomKindTest,
                         testing::Values(KindRow{41, false, 0}, KindRow{43, false, 0}, KindRow{44, false, 0},
                                         KindRow{47, false, 0}, KindRow{3, true, kPeGeomUnsupported},
                                         KindRow{45, true, kPeGeomUnsupported},
                                         // A via entry without its layer.
                                         KindRow{kSelVia, true, kPeGeomUnsupported},
                                         // An object entry whose object is missing gives no shape.
                                         KindRow{kSelObject, true, kPeGeomFailed}));

TEST_F(PnlGeomTest, SelectionMergesItsCopperAndKeepsTheWorstError)
{
    pick(kSelObject, line(0, 0, 1000 * kGeomMil, 0));
    pick(kSelObject, line(500 * kGeomMil, 0, 1500 * kGeomMil, 0));
    pick(kSelObject, line(0, 0, 300 * kGeomMil, 300 * kGeomMil)); // +45 degrees
    Sel_Append(&sel_, Sel_NewItem(3, nullptr, nullptr, nullptr, nullptr)); // a pin: not converted
    int worst = -1;
    PEGeom g = PeGeom_SelectionToGeom(w_, &sel_, &worst);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(worst, kPeGeomUnsupported);
    // Lines drawn by a width end square at their ends: the diagonal's corner reaches left of 0.
    const Box b = bounds(g);
    EXPECT_NEAR(b.xmin, -5 * kGeomMil * 0.70711, 2);
    EXPECT_NEAR(b.xmax, 1500 * kGeomMil, 2);
    EXPECT_TRUE(KyvexPE_PtInPolys(g, 750 * kGeomMil, 0));
    EXPECT_TRUE(KyvexPE_PtInPolys(g, 150 * kGeomMil, 150 * kGeomMil));
    EXPECT_FALSE(KyvexPE_PtInPolys(g, 1000 * kGeomMil, 100 * kGeomMil));
    KyvexPE_DeleteGeom(g);
}

TEST_F(PnlGeomTest, LayerAreaIsCutToTheBoxAndNullOnAnEmptyLayer)
{
    line(-1000 * kGeomMil, 0, 1000 * kGeomMil, 0);
    const Box box{0, 100 * kGeomMil, 200 * kGeomMil, -100 * kGeomMil};
    PEGeom g = PeGeom_LayerArea(w_, top_, box);
    ASSERT_NE(g, nullptr);
    const Box b = bounds(g);
    EXPECT_EQ(b.xmin, 0);
    EXPECT_EQ(b.xmax, 200 * kGeomMil);
    EXPECT_NEAR(b.ymax, 5 * kGeomMil, 2);
    KyvexPE_DeleteGeom(g);
    Layer* empty = Layer_GetOrCreate(w_->layers, 5);
    EXPECT_EQ(PeGeom_LayerArea(w_, empty, box), nullptr);
}

TEST_F(PnlGeomTest, CompositeStartsDarkAndClearEntriesCutOrAreSkipped)
{
    line(-1000 * kGeomMil, 0, 1000 * kGeomMil, 0);
    const Box box{0, 100 * kGeomMil, 200 * kGeomMil, -100 * kGeomMil};
    CompositeEntry entry{nullptr, top_, kCmpstClear, 0, 0};
    Composite c{};
    c.first = c.last = &entry;
    c.background = kCmpstDark;
    PEGeom cut = PeGeom_CompositeArea(w_, &c, box);
    ASSERT_NE(cut, nullptr);
    EXPECT_FALSE(KyvexPE_PtInPolys(cut, 100 * kGeomMil, 0)) << "the clear line is cut out";
    EXPECT_TRUE(KyvexPE_PtInPolys(cut, 100 * kGeomMil, 50 * kGeomMil));
    KyvexPE_DeleteGeom(cut);
    c.background = kCmpstClear;
    EXPECT_EQ(PeGeom_CompositeArea(w_, &c, box), nullptr) << "a clear first entry on a clear background";
    entry.polarity = kCmpstDark;
    PEGeom dark = PeGeom_CompositeArea(w_, &c, box);
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(KyvexPE_PtInPolys(dark, 100 * kGeomMil, 0));
    KyvexPE_DeleteGeom(dark);
}

} // namespace
