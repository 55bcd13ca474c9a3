// The area fill's raster phase: cell packing, rounding, the bounded flood, a region past the
// memory limit refused, and border objects found around a click inside copper of another net.
#include <string>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "apertures/ap_shape.h"
#include "edit/add/afill_raster.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/vertex.h"
#include "edit_road_fixture.h"

namespace afill_test {

// A cell takes two bits, so 9 columns need 3 bytes and row 1 begins at bits[3]. The values 0, 1,
// 2, 3 pack as 00 01 10 11, which is 0x1B.
TEST(AFillRaster, CellsPackFourToAByteAndOutsideAddressesTheOrigin)
{
    AFillRaster r;
    ASSERT_EQ(AFill_Init(&r, 0, 9000, 0, 3000, 1000), 0);
    EXPECT_EQ(r.width, 9);
    EXPECT_EQ(r.height, 3);
    EXPECT_EQ(r.bytesPerRow, 3);
    for (int col = 0; col < 4; ++col)
        AFill_SetCell(&r, col, 1, col);
    EXPECT_EQ(r.bits[3], 0x1B); // slots 0..3 hold 0, 1, 2, 3 from the top bits down
    AFill_SetCell(&r, 10, 2, 3); // past column W: cell (0, 0)
    EXPECT_EQ(AFill_GetCell(&r, 0, 0), 3);
    EXPECT_EQ(AFill_GetCell(&r, -1, 0), 3);
    // Column 9 and row 3 equal the width and the height, yet this reads 0 and not the 3 now held
    // at the origin, so the redirect starts one past them.
    EXPECT_EQ(AFill_GetCell(&r, 9, 3), 0);
}

// std::lround takes halves away from zero (2.5 gives 3), so it can't stand in for this function.
TEST(AFillRaster, RoundingTakesHalvesTowardZero)
{
    EXPECT_EQ(AFill_Round(2.5), 2);
    EXPECT_EQ(AFill_Round(-2.5), -2);
    EXPECT_EQ(AFill_Round(2.51), 3);
    EXPECT_EQ(AFill_Round(-2.51), -3);
}

TEST(AFillRaster, AWindowWithoutSizeOrPastTheLimitIsRefusedWithoutAllocating)
{
    AFillRaster r;
    EXPECT_EQ(AFill_Init(&r, 5, 5, 0, 100, 1), kAFillFailed);
    // 1,400,000,000 cells a side make about 1.96e18 cells, a product far beyond 32 bits.
    EXPECT_EQ(AFill_Init(&r, -700000000, 700000000, -700000000, 700000000, 1), kAFillTooLarge);
    EXPECT_TRUE(r.bits.empty());
}

TEST(AFillRaster, FloodStaysInsideAClosedOutlineAndFailsThroughAGap)
{
    AFillRaster r;
    ASSERT_EQ(AFill_Init(&r, 0, 20, 0, 20, 1), 0);
    // Centre (10, 10) with half sizes of 5 puts the outline on cells 5 and 15. The flood turns the
    // 0 cells inside into 2 and leaves the outline at 1.
    AFill_PaintRect(&r, 10, 10, 5, 5, 1);
    EXPECT_EQ(AFill_Flood(&r, 10, 10), 1);
    EXPECT_EQ(AFill_GetCell(&r, 10, 10), 2);
    EXPECT_EQ(AFill_GetCell(&r, 6, 6), 2);
    EXPECT_EQ(AFill_GetCell(&r, 5, 5), 1);
    EXPECT_EQ(AFill_GetCell(&r, 2, 2), 0);
    // A circle outline is 8-connected: enough to hold the 4-connected flood.
    ASSERT_EQ(AFill_Init(&r, 0, 40, 0, 40, 1), 0);
    AFill_PaintCircle(&r, 20, 20, 9, 1);
    EXPECT_EQ(AFill_Flood(&r, 20, 20), 1);
    // A line's two edges leave the space between its ends open.
    ASSERT_EQ(AFill_Init(&r, 0, 40, 0, 40, 1), 0);
    // With a half width of 3 the edges lie on rows 17 and 23. The flood runs out between them past
    // the line's ends, so it returns 0.
    AFill_PaintLineEdges(&r, 5, 20, 35, 20, 3, 1);
    EXPECT_EQ(AFill_GetCell(&r, 20, 17), 1);
    EXPECT_EQ(AFill_GetCell(&r, 20, 23), 1);
    EXPECT_EQ(AFill_Flood(&r, 20, 20), 0);
}

// Four tracks of net WALL around a square, clicked inside.
class AFillDesignTest : public EditRoadTest {
protected:
    void prepare() override
    {
        layer_ = Layer_GetOrCreate(w_->layers, 40);
        Undo_PushTag(w_, 0);
        wall_ = Net_FindOrCreate(w_, "WALL");
        track({{0, 0}, {1000000, 0}});
        track({{1000000, 0}, {1000000, 1000000}});
        track({{1000000, 1000000}, {0, 1000000}});
        track({{0, 1000000}, {0, 0}});
        Undo_PopTag(w_);
    }
    void track(std::vector<GeomPoint> pts)
    {
        SList* v = Node_NewList();
        for (GeomPoint p : pts)
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr a{layer_, -1, 0, 20000};
        Item_CreateLine(w_, wall_->objects, v, &a, wall_, 1);
    }
    AFillRequest request(int32_t x, int32_t y, const char* net = "")
    {
        AFillRequest q{};
        q.x = x, q.y = y;
        q.clearance = 10000;
        // With -1 the cell size comes from the view: 4,000,000 / 800 is 5,000 units a pixel, and a
        // cell spans four pixels.
        q.resolution = -1;
        q.net = net;
        q.layer = layer_;
        q.centre = {500000, 500000};
        q.worldWidth = q.worldHeight = 4000000;
        q.screenWidth = q.screenHeight = 800; // 20,000 units a cell
        return q;
    }
    Layer* layer_ = nullptr;
    Net* wall_ = nullptr;
};

TEST_F(AFillDesignTest, AClickInsideFindsTheEnclosingTracksAsBorders)
{
    std::vector<AFillBorder> borders;
    EXPECT_EQ(AFill_FindBorders(w_, request(500000, 500000), &borders), kAFillFound);
    EXPECT_EQ(borders.size(), 4u);
    for (const AFillBorder& b : borders)
        EXPECT_EQ(b.net, wall_);
}

TEST_F(AFillDesignTest, OwnNetCopperIsNoObstacleAndOpenAreasFail)
{
    // One vector serves both calls, so the last check shows that neither failure left a border
    // behind. The second point is still inside the view, which reaches to x = 2,500,000.
    std::vector<AFillBorder> borders;
    EXPECT_EQ(AFill_FindBorders(w_, request(500000, 500000, "WALL"), &borders), kAFillFailed);
    EXPECT_EQ(AFill_FindBorders(w_, request(1500000, 500000), &borders), kAFillFailed); // outside: open
    EXPECT_TRUE(borders.empty());
}

TEST_F(AFillDesignTest, ZoomedInSoThatTheTracksLeaveTheViewTheAreaIsOpen)
{
    AFillRequest q = request(500000, 500000);
    // The view now spans 300,000 to 700,000 on both axes, while the tracks lie at 0 and 1,000,000.
    q.worldWidth = q.worldHeight = 400000;
    std::vector<AFillBorder> borders;
    EXPECT_EQ(AFill_FindBorders(w_, q, &borders), kAFillFailed);
}

TEST_F(AFillDesignTest, AnEnteredResolutionFinerThanTheLimitIsRefused)
{
    AFillRequest q = request(500000, 500000);
    q.worldWidth = q.worldHeight = 600000000;
    // 600,000,000 / 12,700 is about 47,244 cells a side, or some 2.2e9 cells; at four to a byte
    // that is about 558 MB.
    q.resolution = 12700;
    std::vector<AFillBorder> borders;
    EXPECT_EQ(AFill_FindBorders(w_, q, &borders), kAFillTooLarge);
}

} // namespace
