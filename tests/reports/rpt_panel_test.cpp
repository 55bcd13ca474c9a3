// The panel and symbol reports: the exact text each save writes for a small panel, an empty
// panel's report, rotations with their decimals, and the symbol report's empty-panel warning.
#include <gtest/gtest.h>

#include <fstream>

#include "dialogs/dlg_file.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/part_def.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "reports/rpt_panel.h"
#include "rpt_design_fixture.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

// Checks the panel and symbol reports against literal text for a panel with images and placed
// symbols, an empty one, and one sized through its settings. The fixture creates a panel and one
// coupon symbol definition; tests place images and instances of the coupon on the panel, then save
// by operation number, build the report directly, or drive the menu commands with queued dialog
// answers. Positions are given in units of 12700000 to the inch and come out in mils, so one inch
// prints as 1000.0.
constexpr int32_t kPanelInch = 12700000;

// The date is a literal here, so the comparison holds only while the program clock stands at
// exactly that time.
const std::string kHead = "Panel Report\nProject: board.cam\nDate: Tue Nov 14 22:13:20 2023\nUnits: mil\n";
const std::string kImagesHead =
    "\n\nImages\n\n"
    "    Image          X          Y       Left        Top      Right     Bottom     Rotation\n"
    "    =====          =          =       ====        ===      =====     ======     ========\n";
const std::string kSymbolsHead =
    "\n\nSymbols\n\n"
    "   Symbol          X          Y       Left        Top      Right     Bottom     Rotation\n"
    "   ======          =          =       ====        ===      =====     ======     ========\n";

class RptPanel : public RptDesignTest {
protected:
    void SetUp() override
    {
        RptDesignTest::SetUp();
        panel_ = Pnl_Create(w_);
        coupon_ = Sym_NewNamed("COUPON", 0, 0);
        // Box values go left, top, right, bottom with y growing upwards, so the coupon is 1000 mil
        // wide and 500 mil high with its origin at the lower left corner.
        coupon_->outline = Box{0, kPanelInch / 2, kPanelInch, 0};
        // Type 1 is what the symbol report prints as Coupon.
        coupon_->type = 1;
    }
    // The order matters: the placed instances refer to the coupon definition, so they go first,
    // then the definition, and the workspace both calls need is left to the base class at the end.
    void TearDown() override
    {
        Pnl_FreeSymbolInsts(w_, panel_);
        Sym_Destroy(w_, coupon_);
        RptDesignTest::TearDown();
    }
    std::string saved(int32_t op)
    {
        TempDir dir;
        const std::string path = dir.file("out.rpt");
        Cmd_RunOp(w_, op, 0, 0, 0, 0, 0, path.c_str());
        return Test_ReadFile(path);
    }
    PanelContext* panel_ = nullptr;
    SymbolDef* coupon_ = nullptr;
};

// An empty panel is still a valid report: both section heads are written with no rows below them,
// unlike the symbol report, which refuses to write.
TEST_F(RptPanel, EmptyPanelGivesHeadersAndBothSectionHeads)
{
    EXPECT_EQ(saved(11085), kHead + "Panel Size: 0.0:0.0\nNumber of Images: 0\nImage Size: 0.0:0.0\n"
                                    "Number of Symbols: 0\n" + kImagesHead + kSymbolsHead);
}

TEST_F(RptPanel, ImagesAndSymbolsWithTheirBoxesAndRotations)
{
    Pnl_SetSize(panel_, 10 * kPanelInch, 8 * kPanelInch);
    PanelImage* a = Pnl_AddImage(panel_, kPanelInch, kPanelInch, 0.0);
    Pnl_ImageSetBBox(w_, a, Box{0, 2 * kPanelInch, 3 * kPanelInch, 0});
    // Turning by 90 degrees counterclockwise maps the 3000 by 2000 box to x from -2000 to 0 and y
    // from 0 to 3000. Added to the position 6000, 1000 this gives left 4000, top 4000, right 6000
    // and bottom 1000. The Image Size line keeps the unrotated 3000.0:2000.0.
    PanelImage* b = Pnl_AddImage(panel_, 6 * kPanelInch, kPanelInch, 90.0);
    Pnl_ImageSetBBox(w_, b, Box{0, 2 * kPanelInch, 3 * kPanelInch, 0});
    // An angle off the axes shows that all corners are turned before the limits are taken. At 45.5
    // degrees the sine is about 0.7133 and the cosine 0.7009: left is 5000 - 500 * 0.7133 =
    // 4643.4, right is 5000 + 700.9, and top is 7000 + 713.3 + 350.5 = 8063.7, rounded.
    Pnl_AddSymbolInst(panel_, coupon_, 5 * kPanelInch, 7 * kPanelInch, 45.5);
    EXPECT_EQ(saved(11085),
              kHead + "Panel Size: 10000.0:8000.0\nNumber of Images: 2\nImage Size: 3000.0:2000.0\n"
                      "Number of Symbols: 1\n" + kImagesHead +
                  "       1     1000.0     1000.0     1000.0     3000.0     4000.0     1000.0     0.000000\n"
                  "       2     6000.0     1000.0     4000.0     4000.0     6000.0     1000.0    90.000000\n" +
                  kSymbolsHead +
                  "  COUPON     5000.0     7000.0     4643.4     8063.7     5700.9     7000.0    45.500000\n");
    // The same instance prints its angle with two decimals here and with six in the panel report.
    EXPECT_EQ(saved(11090), "Symbol Report for board.cam\n" + dateLine() +
                                "Name                 Type             Location                    Angle  Drill Data\n"
                                "====                 ====             ========                    =====  ==========\n"
                                "COUPON               Coupon           5000.0:7000.0               45.50  No NC data\n");
}

// The size is the panel's set-up, as set_panel_dimensions@ and the Setup dialog give it: the report
// read a record nothing wrote and said 0.0:0.0 for every panel.
TEST_F(RptPanel, PanelSizeIsTheSizeOfTheSetUp)
{
    panel_->settings->width = 12 * kPanelInch;
    // The extra 127000 units are 10 mil, so the height must print as 9010.0; a size rounded to
    // whole inches would not pass.
    panel_->settings->height = 9 * kPanelInch + 127000;
    PanelReport r;
    Rpt_BuildPanel(w_, &r);
    EXPECT_EQ(r.panelSize, "12000.0:9010.0");
    EXPECT_EQ(Pnl_PanelSize(panel_).width, 12 * kPanelInch);
}

TEST_F(RptPanel, NoSymbolsWarnsAndWritesNothing)
{
    TempDir dir;
    const std::string path = dir.file("sym.rpt");
    EXPECT_EQ(Rpt_SaveSymbols(w_, path.c_str()), 0);
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(Rpt_PrintSymbols(w_), 0);
    EXPECT_EQ(Rpt_SymbolDialog(w_), 0);
    // The save, the print and the dialog each say there is nothing: a batch run that asks fails.
    ASSERT_EQ(UiResponder_Boxes().size(), 3u);
    for (const std::string& box : UiResponder_Boxes())
        EXPECT_NE(box.find("no symbols"), std::string::npos) << box;
}

// Info > Report > Panel and Symbol: each preview's Save asks for a file and runs its operation.
TEST_F(RptPanel, MenuCommandsSaveFromThePreviews)
{
    // The symbol command needs at least one placed symbol, or it would warn instead of opening its
    // preview and leave the queued answers unused.
    Pnl_AddSymbolInst(panel_, coupon_, 0, 0, 0.0);
    TempDir dir;
    struct Row {
        int32_t command;
        const char* dialog;
        int save, close;
        const char* first;
    } rows[] = {{575, "REPORT_PANEL_DLG", 1031, 1033, "Panel Report"},
                {574, "REPORT_SYMBOL_DLG", 1001, 1003, "Symbol Report for board.cam"}};
    for (const Row& r : rows) {
        // Each row saves to its own file, so the second command cannot pass on text left by the
        // first.
        const std::string path = dir.file(std::string(r.dialog) + ".rpt");
        const int preview = UiResponder_AnswerDialog(r.dialog);
        UiResponder_Press(preview, r.save);
        UiResponder_Press(preview, r.close);
        const int chooser = UiResponder_AnswerDialog("FILE_DLG");
        UiResponder_SetText(chooser, kFileName, path.c_str());
        UiResponder_Press(chooser, kIdOk);
        w_->command->commandId = r.command;
        Cmd_DispatchImmediate(w_, 0, 0);
        EXPECT_EQ(UiResponder_Pending(), 0) << r.dialog;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the file begins with the title as a complete first line.
        EXPECT_EQ(Test_ReadFile(path).rfind(std::string(r.first) + "\n", 0), 0u) << r.dialog;
    }
}

} // namespace
