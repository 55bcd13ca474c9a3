// The vent pattern dialog's preview tiles and their picture.
#include <gtest/gtest.h>

#include <vector>

#include "core/mem_alloc.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "panel/pnl_preview.h"
#include "panel/pnl_vent_preview.h"
#include "paneldata/pnl_data.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"

namespace {

VentPattern pattern(int kind)
{
    VentPattern v{};
    v.kind = kind;
    for (VentHatchLine& l : v.hatch)
        l.enabled = 0;
    for (VentDotRow& r : v.dots)
        r.enabled = 0;
    return v;
}

struct Segment {
    int32_t x1, y1, x2, y2;
};

std::vector<Segment> segments(const SList* items)
{
    std::vector<Segment> out;
    for (const Item* it = Item_First(items); it; it = it->next) {
        EXPECT_EQ(Item_GetKind(it), kItemLine);
        const Vertex* a = Vtx_First(it->line.vertices);
        const Vertex* b = Vtx_Next(a);
        out.push_back({a->x, a->y, b->x, b->y});
    }
    return out;
}

TEST(VentPreview, HatchTileOfNoEnabledLineIsEmpty)
{
    VentPattern v = pattern(kVentHatch);
    Box box{1, 1, 1, 1};
    SList* tile = PnlVent_HatchPreview(&v, &box);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->count, 0);
    EXPECT_EQ(box.xmax, 0);
    EXPECT_EQ(box.ymax, 0);
    Item_FreeList(tile);
    EXPECT_EQ(PnlVent_HatchPreview(nullptr, &box), nullptr);
}

TEST(VentPreview, HatchTileHoldsSixLinesOfEachSquareFamily)
{
    struct Case {
        double angle;
        Segment first, last;
    } cases[] = {
        {0.0, {0, 50, 3450, 50}, {0, 5050, 3450, 5050}},
        {90.00009, {50, 0, 50, 3450}, {5050, 0, 5050, 3450}},
        {180.00018, {3450, 50, 0, 50}, {3450, 5050, 0, 5050}},
    };
    for (const Case& c : cases) {
        VentPattern v = pattern(kVentHatch);
        v.hatch[0] = VentHatchLine{1, 100, 1000, c.angle, -1};
        Box box{};
        SList* tile = PnlVent_HatchPreview(&v, &box);
        // 3 steps, half a width and four widths.
        EXPECT_EQ(box.xmax, 3450) << c.angle;
        EXPECT_EQ(box.ymax, 3450) << c.angle;
        const std::vector<Segment> s = segments(tile);
        ASSERT_EQ(s.size(), 6u) << c.angle;
        EXPECT_EQ(s.front().x1, c.first.x1) << c.angle;
        EXPECT_EQ(s.front().y1, c.first.y1) << c.angle;
        EXPECT_EQ(s.front().x2, c.first.x2) << c.angle;
        EXPECT_EQ(s.back().y2, c.last.y2) << c.angle;
        EXPECT_EQ(s.back().x2, c.last.x2) << c.angle;
        EXPECT_EQ(Item_First(tile)->width, 100);
        Item_FreeList(tile);
    }
}

TEST(VentPreview, SlantedHatchLinesAreClippedToTheTile)
{
    VentPattern v = pattern(kVentHatch);
    v.hatch[0] = VentHatchLine{1, 100, 1000, 45.0, -1};
    v.hatch[2] = VentHatchLine{1, 200, 500, 0.0, -1}; // a smaller family: the tile keeps the larger
    Box box{};
    SList* tile = PnlVent_HatchPreview(&v, &box);
    EXPECT_EQ(box.xmax, 3450);
    const std::vector<Segment> s = segments(tile);
    // Of five from the left edge and six from the bottom, those that reach into the tile (three and
    // four), clipped to it; the second family's six.
    int slanted = 0;
    for (const Segment& g : s) {
        for (int32_t c : {g.x1, g.y1, g.x2, g.y2}) {
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 3450);
        }
        if (g.y1 != g.y2)
            ++slanted;
    }
    EXPECT_EQ(slanted, 7);
    EXPECT_EQ(s.size(), 13u);
    // The first from the bottom starts at (h, h) and runs to the far corner.
    EXPECT_EQ(s[3].x1, 50);
    EXPECT_EQ(s[3].y1, 50);
    EXPECT_EQ(s[3].x2, 3450);
    EXPECT_EQ(s[3].y2, 3450);
    EXPECT_EQ(s[0].y1, 1050) << "the first from the left edge, a step up";
    Item_FreeList(tile);
}

TEST(VentPreview, DotTileHoldsFourByFourDotsOfEachRow)
{
    VentPattern v = pattern(kVentDots);
    v.rowStep = 2000;
    v.dots[0] = VentDotRow{1, 1, 100, 1000, 0, -1};
    v.dots[1] = VentDotRow{1, 2, 200, 500, 100, -1};
    Box box{};
    SList* tile = PnlVent_DotPreview(&v, &box);
    ASSERT_EQ(tile->count, 32);
    const Item* first = Item_First(tile);
    ASSERT_EQ(Item_GetKind(first), kItemCircle);
    EXPECT_EQ(first->circle.cx, 50);
    EXPECT_EQ(first->circle.cy, 50);
    EXPECT_EQ(first->circle.radius, 50);
    const Item* square = first;
    for (int k = 0; k < 16; ++k)
        square = square->next;
    ASSERT_EQ(Item_GetKind(square), kItemRect);
    // x = offset + s/2 = 200, y = rowStep/2 + s/2 = 1100; from (x - e, y - e) to (x + s - e, y + s - e).
    EXPECT_EQ(square->rect.rect.xmin, 100);
    EXPECT_EQ(square->rect.rect.ymin, 1000);
    EXPECT_EQ(square->rect.rect.xmax, 300);
    EXPECT_EQ(square->rect.rect.ymax, 1200);
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.ymin, 0);
    EXPECT_EQ(box.xmax, 3100);  // the last round dot: 50 + 3 * 1000 + 50
    EXPECT_EQ(box.ymax, 7200);  // 1100 + 3 * 2000 + 100
    Item_FreeList(tile);
}

// The tile fills the control from its lower left corner: the hatch's lines light some pixels,
// the frame's inside between them stays dark.
TEST(VentPreview, HatchPreviewLightsItsLines)
{
    Mem_Init();
    GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
    GdiBitmap* bitmap = Gdi_CreateBitmap(100, 100, 32);
    GdiBitmap* old = Gdi_SelectBitmap(dc, bitmap);
    constexpr int32_t kMil = 12700;
    VentPattern v = pattern(kVentHatch);
    v.hatch[0] = VentHatchLine{1, 20 * kMil, 200 * kMil, 0.0, -1}; // 0.02 inch lines every 0.2 inch
    {
        PanelPreview preview(dc, 0, 0, 99, 99);
        preview.DrawHatchPattern(&v);
        ASSERT_TRUE(preview.Mapped());
        // The tile is 0.69 inch: its first line lies at 10 mils from the bottom.
        const int32_t lineY = preview.DeviceY(preview.LogicalY(10 * kMil));
        const int32_t between = preview.DeviceY(preview.LogicalY(110 * kMil));
        const int32_t x = preview.DeviceX(preview.LogicalX(300 * kMil));
        EXPECT_EQ(Gdi_GetPixel(dc, x, lineY) & 0xFFFFFF, kGdiWhite & 0xFFFFFF);
        EXPECT_EQ(Gdi_GetPixel(dc, x, between) & 0xFFFFFF, kGdiBlack & 0xFFFFFF);
        preview.Restore();
    }
    Gdi_SelectBitmap(dc, old);
    Gdi_DeleteBitmap(bitmap);
    Gdi_DeleteDC(dc);
}

} // namespace
