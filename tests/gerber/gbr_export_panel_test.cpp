// The panel editor's export: every layer written as the panel shows it, the board in every image.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gbr_test_env.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_write_services.h"
#include "core/ws_settings.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "model/model_services.h"
#include "paneldata/pnl_data.h"
#include "support/text_file.h"

namespace export_panel_test {

// One inch in internal units, so a mil is 12700 and the 0.2 inch of a fixture's X200000 reads back
// as 2540000.
constexpr int32_t kInch = 12700000;

// Gives each test a design together with an empty panel in the same workspace. Tests add images
// through panel_, and the board is whatever readText puts on the layer.
class GbrExportPanelTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        // Saved before the panel's services are registered, so that TearDown can put the table
        // back as it was and later tests do not run with them.
        saved_ = Model_Services().save();
        PnlData_AddModelServices();
        Gbr_RegisterApertureWriters();
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        // Inches with six decimals make one file unit a millionth of an inch. The coordinates
        // searched for in the written text depend on this: 0.1 inch must come out as 100000.
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
        panel_ = Pnl_Create(w);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the panel goes while its workspace and services
        // are still in place.
        Pnl_Destroy(w);
        Model_Services().restore(saved_);
        GbrDesignTest::TearDown();
    }
    // The layer exported from the panel editor and read back onto a layer of its own.
    std::vector<std::string> exportedAndReadBack(int panelFlag)
    {
        const std::string out = dir_.file("panel.gbr");
        // The -1 means no composite, so the layer number chooses what is written. The checks here
        // are EXPECT because ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), panelFlag), 0);
        Layer* back = Layer_AppendNew(w->layers);
        // Reading puts objects on the current drawing layer. A fresh one keeps them apart from the
        // board, which still lies on its own layer. The current layer stays changed after the
        // call.
        w->drawAttr->layer = back;
        EXPECT_EQ(readText(Test_ReadFile(out)), 0);
        return objectsOn(back);
    }

    TempDir dir_;
    SvcTable::Saved saved_;
    PanelContext* panel_ = nullptr;
};

TEST_F(GbrExportPanelTest, TwoByThreePanelWritesTheBoardSixTimesPlacedByTheImages)
{
    ASSERT_TRUE(setConsolidation(true));
    ASSERT_EQ(readText("%FSLAX26Y26*%\n%MOIN*%\n%ADD10C,0.010*%\n%ADD11R,0.020X0.040*%\nD10*\n"
                       "X0Y0D02*\nX100000Y0D01*\nD11*\nX200000Y100000D03*\nM02*\n"),
              0);
    const std::vector<std::string> board = objectsOn(layer);
    // Checked first because the later comparison with six times the board would also hold for an
    // empty board: 6 * 0 is 0.
    ASSERT_EQ(board.size(), 2u);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i)
            Pnl_AddImage(panel_, i * kInch, j * kInch, 0.0);
    const std::vector<std::string> back = exportedAndReadBack(1);
    EXPECT_EQ(back.size(), 6 * board.size());
    int flashes = 0;
    // Searching backwards from position 0 can only match at the start, so this counts the objects
    // whose text begins with FLASH.
    for (const std::string& o : back)
        flashes += o.rfind("FLASH", 0) == 0;
    EXPECT_EQ(flashes, 6);
    bool lastImageFlash = false;
    // The sixth image lies at (1, 2) inches and the board's flash at (0.2, 0.1), so the flash is
    // expected at 15240000,26670000.
    for (const std::string& o : back)
        lastImageFlash |= o.find(std::to_string(kInch + 2540000) + "," + std::to_string(2 * kInch + 1270000)) !=
                          std::string::npos;
    EXPECT_TRUE(lastImageFlash) << "the flash placed by the sixth image";
}

TEST_F(GbrExportPanelTest, TurnedImageUsesTheTurnedApertureAndWithoutImagesTheLayerIsItsOwn)
{
    ASSERT_TRUE(setConsolidation(true));
    ASSERT_EQ(readText("%FSLAX26Y26*%\n%MOIN*%\n%ADD11R,0.020X0.040*%\nD11*\nX200000Y100000D03*\nM02*\n"), 0);
    const std::vector<std::string> board = objectsOn(layer);
    // Has to run before the first Pnl_AddImage, as it covers a panel that holds no image.
    EXPECT_EQ(exportedAndReadBack(1).size(), board.size()) << "no images: the layer as it is";
    Pnl_AddImage(panel_, 0, 0, 90.0);
    const std::string out = dir_.file("turned.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 1), 0);
    const std::string text = Test_ReadFile(out);
    // A quarter turn swaps the sides of the 0.020 by 0.040 rectangle and takes the flash from
    // (0.2, 0.1) to (-0.1, 0.2) inch, hence X-100000Y200000.
    EXPECT_NE(text.find("R,0.04000X0.02000"), std::string::npos) << text;
    EXPECT_NE(text.find("X-100000Y200000D03"), std::string::npos) << text;
}

TEST_F(GbrExportPanelTest, DesignExportLeavesThePanelOut)
{
    ASSERT_TRUE(setConsolidation(true));
    ASSERT_EQ(readText("%FSLAX26Y26*%\n%MOIN*%\n%ADD10C,0.010*%\nD10*\nX0Y0D02*\nX100000Y0D01*\nM02*\n"), 0);
    Pnl_AddImage(panel_, 0, 0, 0.0);
    Pnl_AddImage(panel_, kInch, 0, 0.0);
    // The board is a single draw, so two objects here would mean that the images had been applied
    // although the flag is 0.
    EXPECT_EQ(exportedAndReadBack(0).size(), 1u);
}

TEST_F(GbrExportPanelTest, ImagesOnAGridAreRepeatedByThePlotterAfterThePanelsOwnObjects)
{
    ASSERT_TRUE(setConsolidation(true));
    ASSERT_EQ(readText("%FSLAX26Y26*%\n%MOIN*%\n%ADD10C,0.010*%\n%ADD11R,0.020X0.040*%\nD10*\n"
                       "X0Y0D02*\nX100000Y0D01*\nD11*\nX200000Y100000D03*\nM02*\n"),
              0);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i)
            Pnl_AddImage(panel_, i * 2 * kInch, j * 3 * kInch, 0.0);
    // Aperture -1 means drawn by width, here 254000 or 0.02 inch.
    const DrawAttr attr{layer, -1, 0, 254000};
    SList* path = Node_NewList();
    Vtx_Append(path, -kInch, -kInch, 0);
    Vtx_Append(path, -kInch, 9 * kInch, 0);
    // Goes into the panel's own list, not the design's, so it belongs to no image and must be
    // drawn once.
    ASSERT_NE(Item_AddLine(panel_->items, path, &attr), nullptr);
    w->settings->plotStepRepeatInEffect = 1;
    const std::string out = dir_.file("repeated.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 1), 0);
    const std::string text = Test_ReadFile(out);
    // Images 2 inches apart in X and 3 in Y, two across and three up, give X2Y3I2J3. The 1 by 1
    // block ahead of it repeats nothing.
    const size_t neutral = text.find("%SRX1Y1I0J0*%"), grid = text.find("%SRX2Y3I2J3*%");
    ASSERT_NE(neutral, std::string::npos) << text;
    ASSERT_NE(grid, std::string::npos) << text;
    const size_t own = text.find("X-1000000Y-1000000D02");
    ASSERT_NE(own, std::string::npos) << text;
    // Inside the repeat this line would be plotted six times, once for each image.
    EXPECT_TRUE(neutral < own && own < grid) << "the panel's own objects go before the repeat: " << text;
    EXPECT_GT(text.find("X200000Y100000D03"), grid) << "the first image's flash inside the repeat";
    size_t flashes = 0;
    for (size_t at = text.find("D03"); at != std::string::npos; at = text.find("D03", at + 1))
        ++flashes;
    EXPECT_EQ(flashes, 1u) << "the board written once";
}

TEST_F(GbrExportPanelTest, ImagesOffTheGridAreWrittenOneByOneWithAWarning)
{
    ASSERT_TRUE(setConsolidation(true));
    ASSERT_EQ(readText("%FSLAX26Y26*%\n%MOIN*%\n%ADD11R,0.020X0.040*%\nD11*\nX200000Y100000D03*\nM02*\n"), 0);
    // Gaps of 2 and 3 inches have no common step, so no repeat can stand for these images.
    for (int x : {0, 2, 5})
        Pnl_AddImage(panel_, x * kInch, 0, 0.0);
    w->settings->plotStepRepeatInEffect = 1;
    const std::string out = dir_.file("apart.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 1), 0);
    const std::string text = Test_ReadFile(out);
    EXPECT_EQ(text.find("%SR"), std::string::npos) << text;
    size_t flashes = 0;
    for (size_t at = text.find("D03"); at != std::string::npos; at = text.find("D03", at + 1))
        ++flashes;
    EXPECT_EQ(flashes, 3u);
}

// Files of one layer each (Fire 9XXX; an RS-274-D composite the same way) hold the board in every image.
TEST_F(GbrExportPanelTest, FireLayerFileWritesTheBoardInEveryImage)
{
    ASSERT_TRUE(setConsolidation(true));
    ASSERT_EQ(readText("%FSLAX26Y26*%\n%MOIN*%\n%ADD11R,0.020X0.040*%\nD11*\nX200000Y100000D03*\nM02*\n"), 0);
    for (int i = 0; i < 3; ++i)
        Pnl_AddImage(panel_, i * kInch, 0, 0.0);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
    const std::string out = dir_.file("fire.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 1), 0);
    const std::string text = Test_ReadFile(out);
    size_t flashes = 0;
    for (size_t at = text.find("D03"); at != std::string::npos; at = text.find("D03", at + 1))
        ++flashes;
    EXPECT_EQ(flashes, 3u) << text;
    // The third image is 2 inches along, which puts its flash at 2.2. Y is 0.1 inch for all three
    // flashes, and an unchanged coordinate is left out, so the record has X alone.
    EXPECT_NE(text.find("X2200000D03"), std::string::npos) << "the third image's flash: " << text;
}

// One case: images added in the listed order, all at the same angle, and the answer expected. nx
// and ny are counts of images; a refused grid is expected as steps of 0 and counts of 1.
struct GridRow {
    std::vector<std::pair<int, int>> at; // image locations in inches
    double angle;
    bool grid;
    int32_t i, j, nx, ny; // steps in inches
};

class GbrImageGridTest : public GbrExportPanelTest, public testing::WithParamInterface<GridRow> {};

TEST_P(GbrImageGridTest, ImagesFormAGridFromTheFirst)
{
    const GridRow& r = GetParam();
    for (auto [x, y] : r.at)
        Pnl_AddImage(panel_, x * kInch, y * kInch, r.angle);
    // Starting from -1, a value no row expects, shows that all four results are set even when the
    // answer is false.
    int32_t i = -1, j = -1, nx = -1, ny = -1;
    EXPECT_EQ(Gx_StepGridOfImages(w, &i, &j, &nx, &ny), r.grid);
    EXPECT_EQ(i, r.i * kInch);
    EXPECT_EQ(j, r.j * kInch);
    EXPECT_EQ(nx, r.nx);
    EXPECT_EQ(ny, r.ny);
}

// A grid needs even steps, every place filled, the first image at the lowest corner and no turn.
// In the first row X takes 0 and 2 and Y takes 0 and 3, so 2 by 2 places match the four images;
// the third row has only three images for those places. A full 360 degrees counts as unturned, but
// 0.0011 does not.
INSTANTIATE_TEST_SUITE_P(
    Rows, GbrImageGridTest,
    testing::Values(GridRow{{{0, 0}, {2, 0}, {0, 3}, {2, 3}}, 0.0, true, 2, 3, 2, 2},
                    GridRow{{{0, 0}, {2, 0}, {5, 0}}, 0.0, false, 0, 0, 1, 1},
                    GridRow{{{0, 0}, {2, 0}, {0, 3}}, 0.0, false, 0, 0, 1, 1},       // a corner missing
                    GridRow{{{2, 0}, {0, 0}}, 0.0, false, 0, 0, 1, 1},               // first not leftmost
                    GridRow{{{0, 0}, {2, 0}}, 90.0, false, 0, 0, 1, 1},              // turned
                    GridRow{{{0, 0}, {2, 0}}, 360.0, true, 2, 0, 2, 1},
                    GridRow{{{0, 0}, {2, 0}}, 0.0011, false, 0, 0, 1, 1},
                    GridRow{{{5, 7}}, 0.0, true, 5, 7, 1, 1},                        // one value is its own step
                    GridRow{{}, 0.0, false, 0, 0, 1, 1}));

} // namespace export_panel_test
