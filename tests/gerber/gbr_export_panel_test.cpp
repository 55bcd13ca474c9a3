// The panel editor's export: every layer written as the panel shows it, the board in every image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gbr_test_env.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_write_services.h"
#include "model/model_services.h"
#include "paneldata/pnl_data.h"
#include "support/text_file.h"

namespace export_panel_test {

constexpr int32_t kInch = 12700000;

class GbrExportPanelTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        saved_ = Model_Services().save();
        PnlData_AddModelServices();
        Gbr_RegisterApertureWriters();
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
        panel_ = Pnl_Create(w);
    }
    void TearDown() override
    {
        Pnl_Destroy(w);
        Model_Services().restore(saved_);
        GbrDesignTest::TearDown();
    }
    // The layer exported from the panel editor and read back onto a layer of its own.
    std::vector<std::string> exportedAndReadBack(int panelFlag)
    {
        const std::string out = dir_.file("panel.gbr");
        EXPECT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), panelFlag), 0);
        Layer* back = Layer_AppendNew(w->layers);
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
    ASSERT_EQ(board.size(), 2u);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i)
            Pnl_AddImage(panel_, i * kInch, j * kInch, 0.0);
    const std::vector<std::string> back = exportedAndReadBack(1);
    EXPECT_EQ(back.size(), 6 * board.size());
    int flashes = 0;
    for (const std::string& o : back)
        flashes += o.rfind("FLASH", 0) == 0;
    EXPECT_EQ(flashes, 6);
    bool lastImageFlash = false;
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
    EXPECT_EQ(exportedAndReadBack(1).size(), board.size()) << "no images: the layer as it is";
    Pnl_AddImage(panel_, 0, 0, 90.0);
    const std::string out = dir_.file("turned.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 1), 0);
    const std::string text = Test_ReadFile(out);
    EXPECT_NE(text.find("R,0.04000X0.02000"), std::string::npos) << text;
    EXPECT_NE(text.find("X-100000Y200000D03"), std::string::npos) << text;
}

TEST_F(GbrExportPanelTest, DesignExportLeavesThePanelOut)
{
    ASSERT_TRUE(setConsolidation(true));
    ASSERT_EQ(readText("%FSLAX26Y26*%\n%MOIN*%\n%ADD10C,0.010*%\nD10*\nX0Y0D02*\nX100000Y0D01*\nM02*\n"), 0);
    Pnl_AddImage(panel_, 0, 0, 0.0);
    Pnl_AddImage(panel_, kInch, 0, 0.0);
    EXPECT_EQ(exportedAndReadBack(0).size(), 1u);
}

} // namespace export_panel_test
