// The check runners on small planted fixtures, through the analysis database as the check
// commands use it: copper and mask stored with Fab_StoreGeom, one runner, its result list read
// back in design units; and the thermal-template services that the starved-thermal run needs.
#include <cmath>
#include <vector>

#include "analysis/ana_board.h"
#include "analysis/fab_convert.h"
#include "analysis/fab_db.h"
#include "analysis/fab_geom.h"
#include "analysis/fab_results.h"
#include "chekra/chk_thermal.h"
#include "geodra/sdb/sdb_poly.h"
#include "model/list.h"

namespace {

// Builds small polygons in design units, stores them on numbered layers of the analysis database,
// runs one check over them and compares the returned count with the list the check hands back. The
// fixture opens the database before each test and frees the list and closes the database
// afterwards, so a test only plants shapes and reads results. Results also stay in the database by
// layer, which is why several tests query or delete them after the run. The thermal tests
// additionally need a template, planted copper and a thermal placed on a real layer.
constexpr int32_t kCopper = 1;
constexpr int32_t kMask = 2;
// Reaches 1000 mils to either side of the origin; the farthest planted corner lies at 300 mils, so
// the search area never cuts a fixture off.
const Box kEverywhere{-1000 * M, 1000 * M, 1000 * M, -1000 * M};

// A temporary filled polygon through the design corners (closed); clockwise corners make a void.
DBD_GeomHdr* poly(const std::vector<GeomPoint>& corners, bool isVoid = false)
{
    // Corners must not be empty, since the first one is added again at the end to close the
    // outline.
    DB_PolyBuffer b;
    for (const GeomPoint& c : corners) b.AddPoint(SYS_Point(Fab_ToDb(c.x), Fab_ToDb(c.y)));
    b.AddPoint(SYS_Point(Fab_ToDb(corners[0].x), Fab_ToDb(corners[0].y)));
    DB_Poly* p = DB_Poly::CreateTemp(b);
    p->flags |= DBD_GeomHdr::kFilled;
    // The flag only labels the polygon and does not reorder its points, so a void's corners must
    // already run clockwise, as squareCw lists them.
    if (isVoid) p->flags |= DBD_GeomHdr::kClockwise;
    return p;
}

std::vector<GeomPoint> square(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
std::vector<GeomPoint> squareCw(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; }

DBD_GeomHdr* list(const std::vector<DBD_GeomHdr*>& polys)
{
    // Linking from the back keeps the caller's order: each polygon points at the one linked just
    // before it, and the last one ends the chain. An empty vector gives null.
    DBD_GeomHdr* head = nullptr;
    for (auto it = polys.rbegin(); it != polys.rend(); ++it) {
        (*it)->next = Db_ToAddr(head);
        head = *it;
    }
    return head;
}

std::vector<Box> boxes(SList* l)
{
    // Copies the boxes, so the vector stays valid after the list is freed. A null list gives an
    // empty vector. The cast fits only lists of BoxNode; starved-thermal lists hold ThermalHit
    // nodes instead.
    std::vector<Box> out;
    for (auto* n = l ? static_cast<BoxNode*>(l->head) : nullptr; n; n = n->next) out.push_back(n->box);
    return out;
}

class FabResultsTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because opening the database needs the design w.
        AnaBoardTest::SetUp();
        Fab_OpenAnalysisDb(w);
        ASSERT_NE(Fab_DefaultDb(), nullptr);
    }
    void TearDown() override
    {
        // The list goes before the database closes, and the database closes until no user is left,
        // all while w still exists; the base tear-down therefore comes last.
        Fab_SListDelete(&out);
        while (Fab_AnalysisDbUsers(w) > 0) Fab_CloseAnalysisDb(w);
        AnaBoardTest::TearDown();
    }
    // Filled by the check under test and freed in TearDown. It starts null so that a test can tell
    // that a check without findings made no list.
    SList* out = nullptr;
};

TEST_F(FabResultsTest, AThirtyDegreeWedgeGivesOneAcidTrapReadBackAsOneBox)
{
    // A pad of 100 x 60 mils with a 30-degree V notch from its top edge down to 20 mils.
    const int32_t half = int32_t(std::lround(40.0 * std::tan(15.0 * 3.141592653589793 / 180.0) * M));
    Fab_StoreGeom(poly({{0, 0}, {100 * M, 0}, {100 * M, 60 * M}, {50 * M + half, 60 * M}, {50 * M, 20 * M},
                        {50 * M - half, 60 * M}, {0, 60 * M}}),
                  kCopper, 1);
    EXPECT_EQ(Fab_FindAcidTraps(w, kCopper, kEverywhere, 5 * M, 45.0, &out, "L1"), 1);
    std::vector<Box> found = boxes(out);
    ASSERT_EQ(found.size(), 1u);
    // The box may overshoot the notch by one mil on each side.
    EXPECT_GE(found[0].xmin, 50 * M - half - M) << "inside the notch";
    EXPECT_LE(found[0].xmax, 50 * M + half + M);
    EXPECT_GE(found[0].ymin, 20 * M - M);
    EXPECT_LE(found[0].ymax, 60 * M + M);

    Fab_DeleteAcidTrapObjects(kCopper);
    EXPECT_EQ(Fab_AcidTrapResults(kCopper), nullptr) << "the results are gone";
}

TEST_F(FabResultsTest, ACleanPadGivesNoAcidTrapAndNoList)
{
    Fab_StoreGeom(poly(square(0, 0, 100 * M, 60 * M)), kCopper, 1);
    EXPECT_EQ(Fab_FindAcidTraps(w, kCopper, kEverywhere, 5 * M, 45.0, &out, "L1"), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(FabResultsTest, ATwoMilSpurIsOneSliver)
{
    // The spur is 2 mils high and 40 long, on a 60 mil square body; 2 is under the 5 mils given to
    // the check.
    const int32_t wd = 2 * M;
    Fab_StoreGeom(poly({{0, 0}, {60 * M, 0}, {60 * M, 30 * M}, {100 * M, 30 * M}, {100 * M, 30 * M + wd},
                        {60 * M, 30 * M + wd}, {60 * M, 60 * M}, {0, 60 * M}}),
                  kCopper, 1);
    EXPECT_EQ(Fab_FindSlivers(w, kCopper, kEverywhere, 5 * M, &out, "L1"), 1);
    EXPECT_EQ(boxes(out).size(), 1u);
    Fab_DeleteSliverObjects(kCopper);
    EXPECT_EQ(Fab_SliverResults(kCopper), nullptr);
}

TEST_F(FabResultsTest, ATwoMilGapInOneMaskOpeningIsABridgeOnTheCopperLayer)
{
    // Two 20 mil pads with the gap from x = 20 to 22; the single opening below spans both.
    Fab_StoreGeom(list({poly(square(0, 0, 20 * M, 20 * M)), poly(square(22 * M, 0, 42 * M, 20 * M))}), kCopper, 1);
    Fab_StoreGeom(poly(square(-5 * M, -5 * M, 60 * M, 25 * M)), kMask, 0);
    EXPECT_EQ(Fab_FindSolderBridges(w, kMask, kCopper, kEverywhere, 5 * M, &out, "L1"), 1);
    std::vector<Box> found = boxes(out);
    ASSERT_EQ(found.size(), 1u);
    // With the one mil of slack both limits come to 21 mils, so the box has to reach the middle of
    // the gap.
    EXPECT_LE(found[0].xmin, 20 * M + M) << "the gap lies in the box";
    EXPECT_GE(found[0].xmax, 22 * M - M);
    EXPECT_EQ(Fab_SolderBridgeResults(kMask), nullptr) << "nothing on the mask layer";
}

TEST_F(FabResultsTest, PadsInSeparateOpeningsMakeNoBridge)
{
    Fab_StoreGeom(list({poly(square(0, 0, 20 * M, 20 * M)), poly(square(22 * M, 0, 42 * M, 20 * M))}), kCopper, 1);
    // The openings end at 20.5 and start again at 21.5 mils, which leaves a 1 mil web of mask
    // inside the 2 mil gap between the pads.
    Fab_StoreGeom(list({poly(square(-5 * M, -5 * M, 20 * M + M / 2, 25 * M)), poly(square(21 * M + M / 2, -5 * M, 60 * M, 25 * M))}),
                  kMask, 0);
    EXPECT_EQ(Fab_FindSolderBridges(w, kMask, kCopper, kEverywhere, 5 * M, &out, "L1"), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(FabResultsTest, AFourMilVoidIsAPinHoleAboveTheMinimumSize)
{
    // The outer outline precedes its voids. The voids measure 4 and 8 mils, one on each side of
    // the 5 mil limit.
    Fab_StoreGeom(list({poly(square(0, 0, 100 * M, 100 * M)), poly(squareCw(20 * M, 20 * M, 24 * M, 24 * M), true),
                        poly(squareCw(50 * M, 50 * M, 58 * M, 58 * M), true)}),
                  kCopper, 1);
    EXPECT_EQ(Fab_FindPinHoles(w, kCopper, kEverywhere, 5 * M, &out, "L1"), 1);
    std::vector<Box> found = boxes(out);
    ASSERT_EQ(found.size(), 1u) << "the 8-mil void is no pin hole";
    EXPECT_NEAR(found[0].xmin, 20 * M, M);
    EXPECT_NEAR(found[0].xmax, 24 * M, M);
    EXPECT_EQ(Fab_PinHoleResults(kCopper, 5 * M), nullptr) << "a 4-mil hole is below a 5-mil minimum";
}

// A thermal of four 16-mil ties, 10 mils long from radius 20 mils, at (0, 0) on the copper layer,
// in a plane with a clearance ring from 20 to 40 mils bridged by spokes along the axes; the first
// `cut` spokes are missing.
int32_t plantThermal(int cut, int32_t layer)
{
    // Only the template and the copper are made here; the caller places the thermal itself with
    // Fab_AddThermal.
    const int32_t id = Fab_NewThermalTemplate(7, 16 * M, 10 * M, 0, 20 * M, 0.0, 4);
    std::vector<DBD_GeomHdr*> polys{poly(square(-100 * M, -100 * M, 100 * M, 100 * M)),
                                    poly(squareCw(-40 * M, -40 * M, 40 * M, 40 * M), true)};
    // Each spoke is 20 mils wide and runs from 15 to 45 mils out, overlapping both the pad edge at
    // 20 and the plane edge at 40 by 5 mils. The order is right, top, left, bottom, so cut = 1
    // drops the right one and cut = 2 the top one as well.
    const std::vector<std::vector<GeomPoint>> spokes{square(15 * M, -10 * M, 45 * M, 10 * M), square(-10 * M, 15 * M, 10 * M, 45 * M),
                                                      square(-45 * M, -10 * M, -15 * M, 10 * M), square(-10 * M, -45 * M, 10 * M, -15 * M)};
    for (int k = cut; k < 4; ++k) polys.push_back(poly(spokes[size_t(k)]));
    Fab_StoreGeom(list(polys), layer, 1);
    Fab_StoreGeom(poly(square(-20 * M, -20 * M, 20 * M, 20 * M)), layer, 1);
    return id;
}

TEST_F(FabResultsTest, ATemplateGetsItsTiesAndExtents)
{
    const int32_t id = Fab_NewThermalTemplate(7, 16 * M, 10 * M, 0, 20 * M, 0.0, 4);
    EXPECT_EQ(id, 7);
    Box extents;
    Fab_ThermalTemplateExtents(&extents, id);
    EXPECT_NEAR(extents.xmax, 30 * M, M) << "radius plus the tie length";
    EXPECT_NEAR(extents.xmin, -30 * M, M);
    EXPECT_NEAR(extents.ymax, 30 * M, M);
    EXPECT_NEAR(extents.ymin, -30 * M, M);
    ODB_QUARN_ThermalTemplate t;
    ASSERT_TRUE(t.GetById(7));
    EXPECT_EQ(t.GetGroup()->GetItmCount(), 4);
    t.Release();

    EXPECT_EQ(Fab_NewThermalTemplate(8, 16 * M, 10 * M, 0, 20 * M, 0.0, 0), 8) << "no ties: still a template";
    Fab_ThermalTemplateExtents(&extents, 8);
    EXPECT_EQ(extents.xmin, 715000000) << "empty extents";
    // Passed by address because a successful delete overwrites the id with -1.
    int32_t gone = 8;
    Fab_DeleteThermalTemplate(&gone);
    EXPECT_EQ(gone, -1);
    ODB_QUARN_ThermalTemplate again;
    EXPECT_FALSE(again.GetById(8));
    again.Release();
}

TEST_F(FabResultsTest, ACutSpokeThermalIsOneStarvedThermalAtItsPosition)
{
    // The copper is stored by layer number but the thermal is placed by Layer pointer; both must
    // mean the same layer for the check to match them.
    const int32_t n = Fab_LayerNumber(top);
    const int32_t id = plantThermal(1, n);
    Fab_AddThermal(id, top, 0, 0);
    EXPECT_EQ(Fab_FindStarvedThermals(w, n, kEverywhere, 4, &out, "L1"), 1);
    ASSERT_NE(out, nullptr);
    auto* hit = static_cast<ThermalHit*>(out->head);
    EXPECT_EQ(hit->x, 0);
    EXPECT_EQ(hit->y, 0);
    EXPECT_EQ(hit->templateId, id);
}

TEST_F(FabResultsTest, EveryBadTieOfOneThermalGivesOneNode)
{
    const int32_t n = Fab_LayerNumber(top);
    // Right and top spokes are missing, yet the count returned is per thermal, not per tie.
    const int32_t id = plantThermal(2, n);
    Fab_AddThermal(id, top, 0, 0);
    EXPECT_EQ(Fab_FindStarvedThermals(w, n, kEverywhere, 0, &out, nullptr), 1) << "two starved objects, one node";
}

TEST_F(FabResultsTest, AWholeThermalIsNotStarved)
{
    const int32_t n = Fab_LayerNumber(top);
    const int32_t id = plantThermal(0, n);
    Fab_AddThermal(id, top, 0, 0);
    EXPECT_EQ(Fab_FindStarvedThermals(w, n, kEverywhere, 4, &out, "L1"), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(FabResultsTest, DeletingALayersObjectsTakesItsThermalsAndLeavesTheTemplate)
{
    const int32_t n = Fab_LayerNumber(top);
    const int32_t id = plantThermal(1, n);
    Fab_AddThermal(id, top, 0, 0);
    // Held open across the deletion so that the same object shows its thermal count fall from 1 to
    // 0.
    ODB_QUARN_ThermalTemplate t;
    ASSERT_TRUE(t.GetById(id));
    EXPECT_EQ(t.GetQUARN_ThermalCount(), 1);
    Fab_DeleteLayerObjects(top);
    EXPECT_EQ(t.GetQUARN_ThermalCount(), 0) << "the thermal went with its layer";
    t.Release();
    EXPECT_EQ(Fab_FindStarvedThermals(w, n, kEverywhere, 4, &out, nullptr), 0);
}

// On a layer other than the first (whose deletion takes every layer's objects and the templates
// with their thermals), the thermals go by their own type and the template stays.
TEST_F(FabResultsTest, DeletingAnInnerLayersObjectsTakesItsThermals)
{
    const int32_t n = Fab_LayerNumber(inner);
    ASSERT_GT(n, 0);
    const int32_t id = plantThermal(1, n);
    Fab_AddThermal(id, inner, 0, 0);
    // Shares the template but not the layer, so the count of 2 must drop by exactly one.
    Fab_AddThermal(id, top, 0, 0);
    ODB_QUARN_ThermalTemplate t;
    ASSERT_TRUE(t.GetById(id));
    EXPECT_EQ(t.GetQUARN_ThermalCount(), 2);
    Fab_DeleteLayerObjects(inner);
    EXPECT_EQ(t.GetQUARN_ThermalCount(), 1) << "the inner layer's thermal went, the top one stayed";
    t.Release();
    // A fresh lookup by id, made after the first handle is released, reads the template from the
    // database again.
    ODB_QUARN_ThermalTemplate again;
    EXPECT_TRUE(again.GetById(id)) << "the template stays";
    again.Release();
}

// A layer's objects go before it is copied in again; the pin holes found on it stay, for the
// error records that name them.
TEST_F(FabResultsTest, DeletingALayersObjectsLeavesItsPinHoles)
{
    Fab_StoreGeom(list({poly(square(0, 0, 100 * M, 100 * M)), poly(squareCw(20 * M, 20 * M, 24 * M, 24 * M), true)}),
                  kCopper, 1);
    ASSERT_EQ(Fab_FindPinHoles(w, kCopper, kEverywhere, 5 * M, &out, "L1"), 1);
    // Frees the pin-hole list before the sliver check fills the same variable.
    Fab_SListDelete(&out);
    // A sliver of the same layer: a 2-mil neck.
    const int32_t wd = 2 * M;
    // Starts at x = 200, clear of the plate that ends at 100, so the two shapes do not merge.
    Fab_StoreGeom(poly({{200 * M, 0}, {260 * M, 0}, {260 * M, 30 * M}, {300 * M, 30 * M}, {300 * M, 30 * M + wd},
                        {260 * M, 30 * M + wd}, {260 * M, 60 * M}, {200 * M, 60 * M}}),
                  kCopper, 1);
    ASSERT_EQ(Fab_FindSlivers(w, kCopper, kEverywhere, 5 * M, &out, "L1"), 1);
    Fab_DefaultSection()->DeleteAll(kCopper);
    // Asks with the same 1 that the copper was stored with.
    EXPECT_EQ(Fab_DefaultSection()->GetFirstGeom(kCopper, 1), nullptr) << "the copper went";
    EXPECT_EQ(Fab_SliverResults(kCopper), nullptr) << "the slivers went";
    // A 3 mil minimum lets the 4 mil hole through, where 5 would filter it out. TearDown frees
    // only out, so this list is freed here.
    SList* kept = Fab_PinHoleResults(kCopper, 3 * M);
    EXPECT_EQ(boxes(kept).size(), 1u) << "the pin hole stayed";
    Fab_SListDelete(&kept);
}

TEST_F(FabResultsTest, ACompositeLayerReadsItsResultPolygons)
{
    // Composite layers get negative numbers, and the check accepts such a number like that of an
    // ordinary layer.
    const int32_t layer = Fab_DefaultSection()->CreateCompositeLayer(3);
    ASSERT_LT(layer, 0);
    Fab_DefaultSection()->WriteObjects(layer, 1,
                                       list({poly(square(0, 0, 100 * M, 100 * M)), poly(squareCw(20 * M, 20 * M, 24 * M, 24 * M), true)}));
    EXPECT_EQ(Fab_FindPinHoles(w, layer, kEverywhere, 5 * M, &out, "C"), 1);
    EXPECT_EQ(boxes(out).size(), 1u);
}

TEST_F(FabResultsTest, ThermalServicesOnNoTemplateDoNothing)
{
    Fab_AddThermalRegion(-1, 16 * M, 10 * M, 0, 0, 0, 0);
    Fab_AddThermal(42, top, 0, 0);
    int32_t none = 42;
    Fab_DeleteThermalTemplate(&none);
    // The id keeps its value when nothing was deleted, unlike the -1 after a successful delete.
    EXPECT_EQ(none, 42) << "no such template";
    Fab_DeleteThermalTemplate(nullptr);
    EXPECT_EQ(Fab_FindStarvedThermals(w, kCopper, kEverywhere, 4, &out, nullptr), 0);
}

} // namespace
