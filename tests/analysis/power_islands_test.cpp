// A plane layer's polygons rebuilt into copper islands: the polygons of one net that overlap or
// touch become one island of that net, separate ones stay separate, voids stay open, the copper of
// two nets stays apart and a layer without polygons is left alone.
#include <algorithm>
#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "analysis/power_islands.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_move.h"
#include "model/model_services.h"
#include "model/net.h"
#include "ncdata/nc_data.h"

namespace {

class PowerIslands : public AnaBoardTest {
protected:
    void SetUp() override
    {
        NcData_AddModelServices();
        AnaBoardTest::SetUp();
    }
    void TearDown() override
    {
        Nc_FreeToolTables(w);
        AnaBoardTest::TearDown();
        Model_Services().resetAll();
    }
    Item* owned(Net* net, Box outer, Box hole = Box {0, 0, 0, 0})
    {
        Item* item = polygon("p", inner, outer, hole);
        if (net)
            Item_MoveUndo(w, item, Dsn_Items(w), net->objects, net);
        return item;
    }
    // The layer's polygons as "net box voids", in whole mils, sorted.
    std::vector<std::string> islands()
    {
        std::vector<std::string> rows;
        for (ItemRef* r = inner->itemRefs ? inner->itemRefs->head : nullptr; r; r = r->next) {
            const Item* i = r->item;
            if (!i || Item_GetKind(i) != kItemPolygon)
                continue;
            int voids = 0;
            for (const Item* v = Item_First(i->poly.voids); v; v = v->next)
                ++voids;
            const Box& b = i->box;
            rows.push_back(std::string(r->owner ? r->owner->name : "-") + " " + std::to_string(b.xmin / M) + "," +
                           std::to_string(b.ymin / M) + " " + std::to_string(b.xmax / M) + "," +
                           std::to_string(b.ymax / M) + " voids " + std::to_string(voids));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_F(PowerIslands, OverlappingPolygonsOfANetBecomeOneIslandOfThatNet)
{
    Net* gnd = Net_Create(w, Net_DesignList(w), "GND");
    Net* vcc = Net_Create(w, Net_DesignList(w), "VCC");
    // Box: xmin, ymax, xmax, ymin (mils).
    owned(gnd, Box {0, 1000 * M, 1000 * M, 0}, Box {400 * M, 600 * M, 600 * M, 400 * M});
    owned(gnd, Box {900 * M, 800 * M, 1500 * M, 200 * M});  // overlaps the first
    owned(gnd, Box {1500 * M, 800 * M, 1700 * M, 200 * M}); // touches the second along an edge
    owned(gnd, Box {3000 * M, 1000 * M, 3500 * M, 0});      // apart
    owned(vcc, Box {1600 * M, 2000 * M, 2000 * M, 700 * M}); // over GND's copper, another net
    owned(nullptr, Box {5000 * M, 500 * M, 5500 * M, 0});
    ASSERT_EQ(NetEx_RebuildPowerIslands(w, inner), 1);
    const std::vector<std::string> expected = {
        "- 5000,0 5500,500 voids 0",
        "GND 0,0 1700,1000 voids 1",
        "GND 3000,0 3500,1000 voids 0",
        "VCC 1600,700 2000,2000 voids 0",
    };
    EXPECT_EQ(islands(), expected);
    int gndItems = 0;
    for (const Item* i = Item_First(gnd->objects); i; i = i->next)
        gndItems += Item_GetKind(i) == kItemPolygon;
    EXPECT_EQ(gndItems, 2) << "the net holds its islands in place of its polygons";
}

TEST_F(PowerIslands, LayerWithoutPolygonsIsLeftAlone)
{
    line("L", inner, {{0, 0}, {100 * M, 0}}, 10 * M);
    EXPECT_EQ(NetEx_RebuildPowerIslands(w, inner), 1);
    EXPECT_TRUE(islands().empty());
    EXPECT_EQ(NetEx_RebuildPowerIslands(w, nullptr), 0);
}

} // namespace
