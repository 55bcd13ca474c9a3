// The plane areas of a negative plane as the analysis database computes them, and the copper
// shapes of a layer as the polygon engine sees them.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/ana_board.h"
#include "analysis/fab_db.h"
#include "analysis/fab_regions.h"
#include "analysis/net_extract.h"
#include "analysis/internal/fab_shapes.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/model_services.h"
#include "model/net.h"
#include "ncdata/nc_data.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

using Boxes = std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>>; // xmin, ymin, xmax, ymax

class FabPlaneTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        NcData_AddModelServices(); // the design frees its NC data through them
        AnaBoardTest::SetUp();
    }
    void TearDown() override
    {
        Nc_FreeToolTables(w);
        AnaBoardTest::TearDown();
        Model_Services().resetAll();
    }
    // An NC layer with a plated and an unplated drill element of a 100 mil tool.
    Layer* drills(std::initializer_list<GeomPoint> plated, std::initializer_list<GeomPoint> unplated)
    {
        Layer* nc = Layer_GetOrCreate(w->layers, 10);
        Layer_SetType(nc, kLayerTypeNc);
        NcToolTable* t = Nc_NewToolTable(w, 1);
        Nc_AddTool(t, 1, 100 * M);
        Layer_SetNcTableQuiet(nc, t);
        for (auto [type, hits] : {std::pair{kNcPlatedDrill, plated}, std::pair{kNcUnplatedDrill, unplated}}) {
            NcElement* e = Nc_NewElement(type, 1, 0);
            for (GeomPoint p : hits)
                Nc_AddPoint(e, kNcHit, p.x, p.y);
            Nc_AppendElement(nc, e);
        }
        return nc;
    }
    // The areas' boxes in whole mils (rounded down), sorted, and that every area is a plane-area
    // polygon of the plane.
    Boxes areas(Layer* thru, Layer* span)
    {
        FabDb* db = Fab_OpenRegionDb(w);
        SList* made = Fab_PlaneAreas(db, plane, thru, span, nullptr);
        Boxes out;
        for (Item* a = Item_First(made); a; a = a->next) {
            EXPECT_EQ(Item_GetPolyType(a), kPolyType2);
            EXPECT_EQ(a->layer, plane);
            out.emplace_back(floorMil(a->box.xmin), floorMil(a->box.ymin), floorMil(a->box.xmax), floorMil(a->box.ymax));
        }
        Item_FreeList(made);
        Fab_CloseRegionDb(db);
        std::sort(out.begin(), out.end());
        return out;
    }
    static int32_t floorMil(int32_t v) { return v >= 0 ? v / M : -((-v + M - 1) / M); }
};

TEST_F(FabPlaneTest, ThePlaneIsInvertedWithinItsOwnAndItsDrillLayersExtents)
{
    EXPECT_TRUE(areas(nullptr, nullptr).empty()) << "nothing drawn: no extents, no area";

    // Two drawn clearances side by side: between them the plane, 3 units short of each.
    rect("R1", plane, 0, 0, 1000 * M, 1000 * M, 0, true);
    rect("R2", plane, 2000 * M, 0, 3000 * M, 1000 * M, 0, true);
    line("far", top, {{-9000 * M, -9000 * M}, {9000 * M, 9000 * M}}, 10 * M); // not the plane's
    EXPECT_EQ(areas(nullptr, nullptr), (Boxes{{1000, 0, 1999, 1000}}));
    FabDb* db = Fab_OpenRegionDb(w);
    SList* one = Fab_PlaneAreas(db, plane, nullptr, nullptr, nullptr);
    ASSERT_NE(one, nullptr);
    Item* gap = Item_First(one);
    EXPECT_EQ(gap->box.xmin, 1000 * M + 3) << "the drawn data grew by 3 units";
    EXPECT_EQ(gap->box.xmax, 2000 * M - 3);
    SList* again = Fab_PlaneAreas(db, plane, nullptr, nullptr, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->count, 1) << "the same areas within one database";
    Item_FreeList(again);
    Item_FreeList(one);
    // Changed in the same database: computed afresh from the plane's data alone.
    Item* middle = rect("R3", plane, 1400 * M, 0, 1600 * M, 1000 * M, 0, true);
    SList* split = Fab_PlaneAreas(db, plane, nullptr, nullptr, nullptr);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->count, 2) << "R3 parts the gap";
    Item_FreeList(split);
    Fab_CloseRegionDb(db);
    Item_Delete(w, Dsn_Items(w), middle, 1);

    // A drill layer widens the extents, and its plated hits are copper: the hit inside R2 is an
    // area of its own; the unplated one inside R1 is not.
    Layer* nc = drills({{4000 * M, 500 * M}, {2500 * M, 500 * M}}, {{500 * M, 500 * M}});
    const Boxes withDrills{{1000, 0, 1999, 1000}, {2450, 450, 2550, 550}, {3000, 0, 4050, 1000}};
    EXPECT_EQ(areas(nc, nullptr), withDrills) << "through-hole drill layer";
    EXPECT_EQ(areas(nullptr, nc), withDrills) << "the plane's set's drill layer";
}

// The extraction takes the drill layers of the design: the through-hole drill layer, and the
// drill layer of the blind and buried set that holds the plane.
TEST_F(FabPlaneTest, SplittingThePlaneTakesTheDesignsDrillLayers)
{
    rect("R1", plane, 0, 0, 1000 * M, 1000 * M, 0, true);
    Layer* nc = drills({{2000 * M, 500 * M}}, {});
    auto split = [&]() {
        FabDb* db = Fab_OpenRegionDb(w);
        EXPECT_EQ(Plane_SplitArea(w, db, plane), 0);
        Fab_CloseRegionDb(db);
        int n = 0;
        for (Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
            n += Net_IsPlaneArea(i) ? 1 : 0;
        return n;
    };
    FabDb* open = Fab_OpenRegionDb(w);
    EXPECT_EQ(Plane_SplitArea(w, nullptr, plane), 1) << "no database of the run: a failure";
    Fab_CloseRegionDb(open);
    EXPECT_EQ(split(), 0) << "the clearance covers the plane's extents: no area, and no failure";
    LSet_DesignList(w)->thruDrill = nc;
    EXPECT_EQ(split(), 1);
    LSet_DesignList(w)->thruDrill = nullptr;
    LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w), 1);
    set->type = kLSetBlindBuried;
    LSet_SetMember(set, 1, plane);
    set->drillLayer = nc;
    EXPECT_EQ(split(), 2);
}

// The engine's view of a layer hands each shape over with its record and whether it cuts the
// shapes before it: pads of vias first, then flashes, then items; a clear item is marked so.
TEST_F(FabPlaneTest, CollectedShapesNameTheirRecordAndTheirPolarity)
{
    Via* v = via("V", 0, 0, clearVia);
    NetNode* f = flash("F", top, 500 * M, 0, pad);
    Item* dark = line("D", top, {{0, 0}, {1000 * M, 0}}, 10 * M);
    Item* clear = line("C", top, {{500 * M, -100 * M}, {500 * M, 100 * M}}, 10 * M);
    clear->fill |= kFillClear;
    std::vector<std::pair<std::string, bool>> seen;
    Fab_CollectShapes(w, top, [&](PEGeom g, const void* record, bool isClear) {
        seen.emplace_back(labelOf(record), isClear);
        KyvexPE_DeleteGeom(g);
    });
    (void)v, (void)f, (void)dark;
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"V", false}, {"F", false}, {"D", false}, {"C", true}}));
}

} // namespace
