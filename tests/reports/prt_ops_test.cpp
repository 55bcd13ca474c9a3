// The plot operations' settings, and the sheets a drawing larger than the page is split over.
#include <gtest/gtest.h>

#include <cstdio>

#include "dispatch/cmd_registry.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "model/workspace.h"
#include "core/ws_blocks.h"
#include "reports/internal/prt_display.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_engine.h"
#include "reports/prt_module.h"
#include "support/settings_base.h"

namespace {

// One inch in database units, which makes a unit 2 nanometres. An int32 holds up to 169 inches of
// them, so the 20-inch drawings below fit.
constexpr int32_t kOpsInch = 12700000;

// Each test sends operations through the dispatcher to a workspace of its own, then reads back
// what they left in the current plot settings or the plot device.
class PrtOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Test_UseOwnSettings());
        Prt_RegisterOps();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    }
    void TearDown() override { Ws_Destroy(w_); }
    // Operations take their numbers in a and b and their word in text; the other three numbers
    // stay 0.
    void run(int32_t op, const char* text, int32_t a = 0, int32_t b = 0)
    {
        Cmd_DispatchOp(w_, op, a, b, 0, 0, 0, text);
    }
    PrtPlotSettings& current() { return Prt_State(w_)->current; }
    Workspace* w_ = nullptr;
};

TEST_F(PrtOps, ScaleTextsThatAreNoPositiveNumberPrintAtOne)
{
    const struct {
        const char* text;
        int32_t mode;
        double scale;
    } rows[] = {{"2.5", 2, 2.5}, {"0", 2, 1.0}, {"abc", 2, 1.0}, {"-3", 2, 1.0}};
    for (const auto& r : rows) {
        // 7.0 is neither expected result, so a scale of 1.0 afterwards was written by the
        // operation and not merely left alone.
        current().scale = 7.0;
        run(10337, r.text);
        EXPECT_EQ(current().scaleMode, r.mode) << r.text;
        EXPECT_EQ(current().scale, r.scale) << r.text;
    }
    // Fitting changes only the mode. The last explicit scale, 3.0, stays stored, and the word is
    // matched without regard to case.
    current().scale = 3.0;
    run(10337, "FIT");
    EXPECT_EQ(current().scaleMode, 1);
    EXPECT_EQ(current().scale, 3.0);
}

TEST_F(PrtOps, PensOutsideOneToSixteenStayAndAllBlackGivesPenZero)
{
    // Pens are numbered from 1 in the operation and from 0 in the settings, so 3 and 16 are stored
    // as 2 and 15.
    run(10338, nullptr, 3, 16);
    EXPECT_EQ(current().drawsPen, 2);
    EXPECT_EQ(current().flashesPen, 15);
    // 0 and 17 lie just outside the range on either side; each pen keeps its earlier value.
    run(10338, nullptr, 0, 17);
    EXPECT_EQ(current().drawsPen, 2);
    EXPECT_EQ(current().flashesPen, 15);
    // With all black on, the numbers given no longer matter: 5 and 6 would be stored as 4 and 5,
    // but both pens become 0.
    Prt_PlotDevice(w_)->allBlack = 1;
    run(10338, nullptr, 5, 6);
    EXPECT_EQ(current().drawsPen, 0);
    EXPECT_EQ(current().flashesPen, 0);
}

TEST_F(PrtOps, OffsetCenterAlsoAlignsUntilAlignOff)
{
    run(10340, nullptr);
    EXPECT_EQ(current().offsetMode, 1);
    EXPECT_EQ(current().align, 1);
    // Centring has just set align to 1, so the 2 here can come only from the "off".
    run(10606, "off");
    EXPECT_EQ(current().align, 2);
    run(10341, nullptr, 100, -200);
    EXPECT_EQ(current().offsetMode, 2);
    EXPECT_EQ(current().offsetX, 100);
    EXPECT_EQ(current().offsetY, -200);
    run(10339, "ON");
    EXPECT_EQ(current().rotate, 1);
    // "yes" does not count as on: mirror gets 2, the value that "off" gave align, while "ON" gave
    // rotate a 1.
    run(10906, "yes");
    EXPECT_EQ(current().mirror, 2);
}

TEST_F(PrtOps, HeaderOffOnlyForOffAndPendingValuesTakeTheNumber)
{
    run(10347, "off");
    EXPECT_EQ(Prt_PlotDevice(w_)->header, 0);
    run(10347, "No");
    EXPECT_EQ(Prt_PlotDevice(w_)->header, 1);
    run(10334, nullptr, 2);
    run(10335, nullptr, 9);
    run(10336, nullptr, -32768);
    EXPECT_EQ(Prt_PlotDevice(w_)->pendingOrientation, 2);
    EXPECT_EQ(Prt_PlotDevice(w_)->pendingPaperSize, 9);
    EXPECT_EQ(Prt_PlotDevice(w_)->pendingPaperBin, kPrtUnset);
    // A port is put in first so that its clearing by the change of device can be seen.
    std::snprintf(Prt_PlotDevice(w_)->record.port, kPrtNameSize, "plot.pdf");
    run(10333, "Office");
    EXPECT_STREQ(Prt_PlotDevice(w_)->record.device, "Office");
    EXPECT_STREQ(Prt_PlotDevice(w_)->record.port, ""); // the old device's port does not follow
    // Naming the device already in use is no change, so its port is kept.
    std::snprintf(Prt_PlotDevice(w_)->record.port, kPrtNameSize, "first");
    run(10333, "Office");
    EXPECT_STREQ(Prt_PlotDevice(w_)->record.port, "first");
}

TEST_F(PrtOps, PrintingAlwaysEmptiesTheMacroList)
{
    // The entry is added directly, since an empty list would pass without the operation doing
    // anything.
    Prt_AddEntry(&Prt_State(w_)->macroList, 0, "L", 1, kOpsInch, kOpsInch, kOpsInch, kOpsInch);
    run(10333, "Nowhere"); // not listed: no device context
    // The list has to be emptied even when no page can be made, or its entries would still be
    // there when the next print's are added.
    run(10346, "fill");
    EXPECT_EQ(Prt_State(w_)->macroList.first, nullptr);
}

// Case is ignored, and an unknown word or no text at all means filled.
TEST(PrtFill, ModeFromText)
{
    EXPECT_EQ(Prt_FillMode("CenterLine"), 0);
    EXPECT_EQ(Prt_FillMode("fill"), 1);
    EXPECT_EQ(Prt_FillMode("Outline"), 2);
    EXPECT_EQ(Prt_FillMode("other"), 1);
    EXPECT_EQ(Prt_FillMode(nullptr), 1);
}

// Sets just the three measures that the tile arithmetic needs; a test that draws must add the
// device context itself.
PageInfo page(int32_t upi, int32_t width, int32_t height)
{
    PageInfo p;
    p.unitsPerInch = upi;
    p.pageWidth = width;
    p.pageHeight = height;
    return p;
}

TEST(PrtTiles, TwentyInchesOnAnEightInchPageTakeThreeColumns)
{
    int32_t columns = 0, rows = 0;
    // Neighbouring sheets overlap by half an inch, so the 8 by 10.5 inch page advances 7.5 by 10.
    // The count is the truncated quotient plus one: 5 / 10 gives 0, hence one row.
    EXPECT_EQ(Prt_TileCount(page(100, 800, 1050), 20 * kOpsInch, 5 * kOpsInch, &columns, &rows), 3);
    EXPECT_EQ(columns, 3); // step 7.5 in: 20 / 7.5 gives 2
    EXPECT_EQ(rows, 1);
    // A page without width yields 0 sheets instead of a count.
    EXPECT_EQ(Prt_TileCount(page(100, 0, 1050), kOpsInch, kOpsInch, &columns, &rows), 0);
}

TEST(PrtTiles, TableCentresTheDrawingAndFlagsOnlyEdgesWithNeighbours)
{
    // Down the page 20 / 10 is exactly 2 and still takes a third row, which makes nine cells. They
    // are stored row by row: cell 1 is the next column, cell 3 the next row.
    const std::vector<TileCell> cells = Prt_MakeTileTable(page(100, 800, 1050), 20 * kOpsInch, 20 * kOpsInch);
    ASSERT_EQ(cells.size(), 9u);
    // x0 = (3 x 7.5 + 0.5 - 20) / 2 = 1.5 in; y0 = (3 x 10 + 0.5 - 20) / 2 = 5.25 in.
    EXPECT_EQ(cells[0].offsetX, 3 * kOpsInch / 2);
    EXPECT_EQ(cells[0].offsetY, 21 * kOpsInch / 4);
    // Each further column shifts the drawing back by one step: 1.5 - 7.5 = -6 inches. The next row
    // gives 5.25 - 10 = -4.75.
    EXPECT_EQ(cells[1].offsetX, 3 * kOpsInch / 2 - 15 * kOpsInch / 2);
    EXPECT_EQ(cells[3].offsetY, 21 * kOpsInch / 4 - 10 * kOpsInch);
    // Bits 1, 2, 4 and 8 mark a neighbour to the left, above, to the right and below. The first
    // cell has 4 + 8 = 12, the middle one all four, 15.
    const int32_t flags[9] = {12, 13, 9, 14, 15, 11, 6, 7, 3};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(cells[k].flags, flags[k]) << k;
    EXPECT_EQ(Prt_MakeTileTable(page(100, 800, 1050), kOpsInch, kOpsInch).front().flags, 0);
}

TEST(PrtPage, ConversionsTruncate)
{
    // 12,700,000 / 300 is 42,333.33. The lost third makes the way back fall just short of one
    // device unit, so it truncates to 0: a round trip can lose a unit.
    EXPECT_EQ(Prt_DeviceToDb(1, 300), 42333);
    EXPECT_EQ(Prt_DbToDevice(42333, 300), 0);
    EXPECT_EQ(Prt_DbToDevice(kOpsInch, 300), 300);
    // A resolution of 0 gives 0 and is not divided by.
    EXPECT_EQ(Prt_DeviceToDb(5, 0), 0);
}

} // namespace

namespace {

int darkInColumn(GdiDC* dc, int32_t x, int32_t height)
{
    int dark = 0;
    for (int32_t y = 0; y < height; ++y)
        dark += Gdi_GetPixel(dc, x, y) == kGdiBlack;
    return dark;
}

int darkInRow(GdiDC* dc, int32_t y, int32_t width)
{
    int dark = 0;
    for (int32_t x = 0; x < width; ++x)
        dark += Gdi_GetPixel(dc, x, y) == kGdiBlack;
    return dark;
}

TEST(PrtCutMarks, OnlyFlaggedEdgesGetADottedLineAQuarterInchInside)
{
    // The page is 200 by 300 pixels at 100 per inch, so a quarter inch is 25 pixels and the lines
    // lie at columns 25 and 175 and rows 25 and 275. The PageInfo below must carry the same
    // numbers.
    const GdiPageFormat format{200, 300, 100, 100, 32, 0};
    PrtPrinter printer;
    printer.dc = Gdi_CreatePageDC(&format);
    ASSERT_NE(printer.dc, nullptr);
    PageInfo p = page(100, 200, 300);
    p.dc = &printer;
    // Right and bottom only; columns and rows at 25 must stay empty but for a crossing dot.
    Prt_DrawCutMarks(p, 4 | 8);
    EXPECT_LE(darkInColumn(printer.dc, 25, 300), 1); // where the bottom line crosses it
    EXPECT_LE(darkInRow(printer.dc, 25, 200), 1);
    EXPECT_GT(darkInColumn(printer.dc, 175, 300), 100); // dotted: about half the column
    EXPECT_LT(darkInColumn(printer.dc, 175, 300), 200);
    EXPECT_GT(darkInRow(printer.dc, 275, 200), 60);
    Prt_DrawCutMarks(p, 1 | 2);
    EXPECT_GT(darkInColumn(printer.dc, 25, 300), 100);
    EXPECT_GT(darkInRow(printer.dc, 25, 200), 60);
    Gdi_DeleteDC(printer.dc);
}

} // namespace

namespace {

// Print Display's default scale: the view fitted to the page, truncated to hundredths; int32 page
// sizes, so pages above 32,767 device units keep their size.
TEST(PrtDisplayScale, FitsTheViewTruncatedToHundredths)
{
    ASSERT_TRUE(Test_UseOwnSettings());
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    // The view keeps a world size for each editor mode, so the test has to fill the one for the
    // current mode.
    const int editor = w->editorMode;
    w->view->worldSize[editor].x = 3 * kOpsInch;
    w->view->worldSize[editor].y = 3 * kOpsInch;
    // Down the page 10.5 / 3 would allow 3.5; the smaller ratio wins, and 2.666 is cut, not
    // rounded, to 2.66.
    EXPECT_EQ(Prt_DisplayScale(w, 2400, 3150, 300), 2.66); // 8 / 3 across
    EXPECT_EQ(Prt_DisplayScale(w, 40000, 40000, 1000), 13.33); // 40 in over 3 in
    // One missing side is enough for 1:1, though the height is still 3 inches.
    w->view->worldSize[editor].x = 0;
    EXPECT_EQ(Prt_DisplayScale(w, 2400, 3150, 300), 1.0); // no view: 1:1
    Ws_Destroy(w);
}

} // namespace
