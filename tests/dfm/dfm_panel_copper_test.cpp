// Copper area in the panel editor: the panel's own copper measured apart from the board's, the
// board counted once per step image, the barrels of both, the report's five columns and
// copperarea!; and the board's drill sum taken from its padstacks when the NC data has no plated
// drill path.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dfm/dfm_copper.h"
#include "dfm/dfm_fixture.h"
#include "dispatch/cmd_command.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_tool_table.h"
#include "paneldata/pnl_data.h"
#include "platform/os/svc_table.h"
#include "reports/rpt_copper.h"

namespace dfm_panel_copper_test {

constexpr int32_t kOpPanelCopper = 10377;
constexpr int32_t kOpPanelCopperSave = 10395;
constexpr int32_t kCmdPanelCopper = 1029;

SList* outlineOf(const Box& b)
{
    SList* v = Node_NewList();
    Vtx_Append(v, b.xmin, b.ymin, 0);
    Vtx_Append(v, b.xmax, b.ymin, 0);
    Vtx_Append(v, b.xmax, b.ymax, 0);
    Vtx_Append(v, b.xmin, b.ymax, 0);
    Vtx_Append(v, b.xmin, b.ymin, 0);
    return v;
}

std::string trim(const std::string& t)
{
    const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

class DfmPanelCopperTest : public DfmBoardTest {
protected:
    void SetUp() override
    {
        DfmBoardTest::SetUp();
        saved_ = Model_Services().save();
        PnlData_AddModelServices();
        NcData_AddModelServices();
        NcData_RegisterServices();
        panel_ = Pnl_Create(w);
        w->editorMode = kEditorPanel;
        showOnly({top});
        // The board: a 100 x 100 mil square (10,000 pixels at 1 mil), three times on the panel.
        board_ = polygon("board", top, Box{0, 100 * M, 100 * M, 0}, Box{0, 0, 0, 0});
        for (int i = 0; i < 3; ++i)
            Pnl_AddImage(panel_, i * 2000 * M, 0, 0.0);
        // The panel's own copper: a 200 x 50 mil strip below the images (10,000 pixels).
        const DrawAttr attr{top, -1, kFillFilled, 0};
        ASSERT_NE(Item_AddPolygon(panel_->items, outlineOf(Box{-500 * M, -150 * M, -300 * M, -200 * M}), &attr, 0,
                                  kPolyPlain),
                  nullptr);
    }
    void TearDown() override
    {
        Pnl_Destroy(w);
        DfmBoardTest::TearDown(); // the NC lists go with the design, through the services
        Model_Services().restore(saved_);
    }
    // A plated hit of the size (mil, or the unit given) on an NC layer of its own, of the board or
    // of the panel.
    void hitAt(int32_t x, int32_t y, int32_t size, int panel, int32_t unit = M)
    {
        if (!drills_) {
            drills_ = Layer_GetOrCreate(w->layers, 20);
            Layer_SetType(drills_, kLayerTypeNc);
            Layer_SetNcTableQuiet(drills_, NcTool_AddTable(w, NcTool_GetTableList(w), 3));
            Layer_SetState(drills_, 1);
            if (!drills_->ncElements)
                drills_->ncElements = Node_NewList();
        }
        NcTool* tool = NcTool_FindToolBySize(drills_->ncTable, size * unit, 0);
        if (!tool) {
            tool = NcTool_AddToolNextNumber(drills_->ncTable);
            tool->size = size * unit;
        }
        NcElement* e = Nc_FindOrAddElementByTool(w, drills_->ncElements, kNcPlatedDrill, tool->number, panel);
        Nc_AddPoint(e, kNcHit, x * unit, y * unit);
    }
    // The report of a panelcopper@ run as saved: the rows by name (the totals as "Totals"), each
    // with its five columns, trimmed.
    using Rows = std::map<std::string, std::vector<std::string>>;
    Rows run(int32_t drill)
    {
        const std::string path = ::testing::TempDir() + "/dfm_panel_copper.txt";
        std::remove(path.c_str());
        EXPECT_EQ(Cmd_DispatchOp(w, kOpPanelCopperSave, M, 1000 * M, drill, 62 * M, 0, path.c_str()), 1);
        std::ifstream in(path);
        Rows rows;
        for (std::string line; std::getline(in, line);) {
            const std::string name = trim(line.substr(0, 20));
            if (line.size() < 21 + 13 * 5 - 1 || (name.find(':') == std::string::npos && name != "Totals"))
                continue;
            std::vector<std::string> cells;
            for (int i = 0; i < 5; ++i)
                cells.push_back(trim(line.substr(21 + 13 * i, 12)));
            rows[name] = cells;
        }
        return rows;
    }
    std::string name(const Layer* l) const { return "L" + std::to_string(l->number + 1) + ":" + l->name; }
    PanelContext* panel_ = nullptr;
    Item* board_ = nullptr;
    Layer* drills_ = nullptr;
    SvcTable::Saved saved_;
};

std::string text(double v) { return trim(CopArea_Format(v)); }

// Without drills: the board's square and the panel's strip, each 0.01 sq in; the total counts the
// board in each of the three images and the panel once.
TEST_F(DfmPanelCopperTest, ThePanelsOwnCopperIsMeasuredApartFromTheBoardsImages)
{
    const Rows rows = run(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(name(top)), (std::vector<std::string>{"0.0100", "", "0.0100", "", "0.0400"}));
    EXPECT_EQ(rows.at("Totals"), (std::vector<std::string>{"0.0100", "", "0.0100", "", "0.0400"}));
    EXPECT_DOUBLE_EQ(CopArea_LastTotal(w), 0.04) << "copperarea! is the total of the totals";
}

// A shown layer without copper gets a row of zeros; every column of the totals adds the rows.
TEST_F(DfmPanelCopperTest, EveryShownLayerGetsARow)
{
    const DrawAttr attr{bottom, -1, kFillFilled, 0};
    Item_AddPolygon(panel_->items, outlineOf(Box{-500 * M, -100 * M, -400 * M, -200 * M}), &attr, 0, kPolyPlain);
    showOnly({top, inner, bottom});
    const Rows rows = run(0);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.at(name(inner)), (std::vector<std::string>{"0.0000", "", "0.0000", "", "0.0000"}));
    EXPECT_EQ(rows.at(name(bottom)), (std::vector<std::string>{"0.0000", "", "0.0100", "", "0.0100"}))
        << "the panel's square on the bottom";
    EXPECT_EQ(rows.at("Totals"), (std::vector<std::string>{"0.0100", "", "0.0200", "", "0.0500"}));
}

// With drills: each side's holes are cleared from its own copper, and each outer-type row gets half
// of each side's barrel: a 20 mil hole gives a drill sum of 254, halved to 127.
TEST_F(DfmPanelCopperTest, TheBarrelsOfBoardAndPanelAreHalvedOnOuterLayers)
{
    hitAt(50, 50, 20, 0);
    hitAt(-400, -175, 20, 1);
    hitAt(-400, 100, 40, 1); // off the copper: only its barrel counts
    EXPECT_EQ(CopArea_DrillSum(w), 254);
    EXPECT_EQ(CopArea_PanelDrillSum(w), 254 + 508);
    showOnly({top, inner});
    const Rows rows = run(1);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string>& v = rows.at(name(top));
    const double boardBarrel = CopArea_Barrel(127, 62 * M, true);
    const double panelBarrel = CopArea_Barrel(381, 62 * M, true);
    EXPECT_EQ(v[1], text(boardBarrel));
    EXPECT_EQ(v[3], text(panelBarrel));
    const double board = std::stod(v[0]), panel = std::stod(v[2]);
    EXPECT_LT(board, 0.0100) << "the board's hole is cleared";
    EXPECT_GT(board, 0.0100 - 0.0004);
    EXPECT_LT(panel, 0.0100) << "the panel's hole is cleared";
    EXPECT_GT(panel, 0.0100 - 0.0004);
    EXPECT_EQ(rows.at(name(inner)), (std::vector<std::string>{"0.0000", "0.0000", "0.0000", "0.0000", "0.0000"}))
        << "no barrel on an inner layer";
    EXPECT_NEAR(CopArea_LastTotal(w), (board + boardBarrel) * 3 + panel + panelBarrel, 0.0004);
    EXPECT_EQ(rows.at("Totals"), (std::vector<std::string>{v[0], v[1], v[2], v[3], v[4]})) << "the inner row adds 0";
}

// A board without copper has no tiles: the panel's own copper is reported alone.
TEST_F(DfmPanelCopperTest, APanelOfAnEmptyBoardReportsItsOwnCopper)
{
    Item_Delete(w, Dsn_Items(w), board_, 1);
    const Rows rows = run(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(name(top)), (std::vector<std::string>{"0.0000", "", "0.0100", "", "0.0100"}));
}

// The board's part of a panel row is the board's layer as the CAM editor measures it.
TEST_F(DfmPanelCopperTest, TheBoardColumnIsTheCamFigure)
{
    hitAt(50, 50, 20, 0);
    run(1);
    const double panelTotal = CopArea_LastTotal(w);
    w->editorMode = 0;
    ASSERT_EQ(Cmd_DispatchOp(w, 10159, M, 1000 * M, 1, 62 * M, 0, nullptr), 1);
    const double cam = CopArea_LastTotal(w);
    EXPECT_NEAR(panelTotal, cam * 3 + 0.01, 1e-12) << "three boards with their barrels, and the panel's strip";
}

TEST_F(DfmPanelCopperTest, TheShowOperationFillsThePreview)
{
    UiResponder_AnswerDialog("REPORT_PANELCOPAREA_DLG");
    ASSERT_EQ(Cmd_DispatchOp(w, kOpPanelCopper, M, 1000 * M, 0, 62 * M, 0, nullptr), 1);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the panel's report was shown";
    EXPECT_DOUBLE_EQ(CopArea_LastTotal(w), 0.04);
}

// The command asks through the dialog captioned for the panel and runs panelcopper@.
TEST_F(DfmPanelCopperTest, TheCommandAsksThroughThePanelsDialog)
{
    const int a = UiResponder_AnswerDialog("Copper Area - Panel");
    UiResponder_SetText(a, 1000, "2");
    UiResponder_Press(a, 1998);
    UiResponder_AnswerDialog("REPORT_PANELCOPAREA_DLG");
    Cmd_Start(w, kCmdPanelCopper);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_NEAR(CopArea_LastTotal(w), 0.04, 0.001) << "the run at 2 mil";
}

// Without a plated drill path in the NC data the board's holes are its plated drilled padstack
// uses, each by the larger of its two tools; unplated ones and ones without a tool count nothing.
TEST_F(DfmPanelCopperTest, TheBoardsDrillSumFallsBackOnItsPadstacks)
{
    PadstackList* table = Pstk_Table(w);
    table->drillTable = NcTool_AddTable(w, NcTool_GetTableList(w), 3);
    Nc_AddTool(table->drillTable, 1, 20 * M);
    Nc_AddTool(table->drillTable, 2, 40 * M);
    thermalVia->tool1 = 1;
    thermalVia->tool2 = 2;
    Padstack* unplated = Pstk_GetByIndex(table, 3);
    Pstk_SetPad(unplated, top, pad);
    Pstk_SetUsed(unplated, 1);
    unplated->tool1 = 2;
    Pstk_SetNonPlated(unplated);
    via("v1", 0, 0, thermalVia);
    via("v2", 300 * M, 0, thermalVia);
    via("v3", 600 * M, 0, clearVia);
    via("v4", 900 * M, 0, unplated);
    EXPECT_EQ(CopArea_DrillSum(w), 2 * 508);
    hitAt(50, 50, 20, 1);
    EXPECT_EQ(CopArea_DrillSum(w), 2 * 508) << "the panel's hits are not the board's";
    hitAt(50, 50, 20, 0);
    EXPECT_EQ(CopArea_DrillSum(w), 254) << "with a plated drill path the padstacks are not looked at";
}

} // namespace dfm_panel_copper_test

namespace dfm_panel_copper_test {

// The fault: a panel whose only copper is its images', placed for a board without an outline
// (images without a box), measured nothing and passed for done. The images' copper is reported.
TEST_F(DfmPanelCopperTest, APanelOfImagesWithoutABoxStillReportsTheirCopper)
{
    while (Item* strip = Item_First(panel_->items)) {
        Item_Unlink(panel_->items, strip, nullptr, nullptr);
        Item_Free(strip);
    }
    const Rows rows = run(0);
    ASSERT_EQ(rows.count("Totals"), 1u);
    EXPECT_EQ(rows.at("Totals"), (std::vector<std::string>{"0.0100", "", "0.0000", "", "0.0300"}));
    EXPECT_DOUBLE_EQ(CopArea_LastTotal(w), 0.03);
}

} // namespace dfm_panel_copper_test

namespace dfm_panel_copper_test {

constexpr double kPi = 3.141592653589793;

// A hole of 20.5 mil at 1 mil pixels clears pi r^2 within half its radius in pixels; its mask
// rounded the diameter to whole pixels and cleared 357 pixels where the disc has 330.
TEST_F(DfmPanelCopperTest, AHoleOfNoWholeNumberOfPixelsClearsItsArea)
{
    hitAt(503, 497, 205, 0, M / 10);
    w->editorMode = 0;
    ASSERT_EQ(Cmd_DispatchOp(w, 10159, M, 1000 * M, 1, 62 * M, 0, nullptr), 1);
    const double barrel = CopArea_Barrel(CopArea_DrillSum(w) / 2, 62 * M, true);
    const double copper = CopArea_LastTotal(w) - barrel, r = 10.25; // mil
    EXPECT_NEAR(copper, (10000 - kPi * r * r) * 1e-6, r / 2 * 1e-6);
}

// A vent of 50.5 x 19.75 mil off the grid adds its area to the panel's copper: 1,000 pixels where it
// has 997.4 (its mask rounded it to 1,040); the second list's stand-in reports itself.
TEST_F(DfmPanelCopperTest, AVentAddsItsAreaToThePanelsCopper)
{
    VentPattern* v = Pnl_AddVentPattern(panel_);
    Vent_AddLayer(v, top);
    const DrawAttr attr{top, -1, kFillFilled, 0};
    Item_NewRect(Pnl_VentItems(panel_, v), -290 * M - 3 * M / 4, -190 * M - M / 2, -240 * M - M / 4, -170 * M - 3 * M / 4,
                 &attr);
    run(0);
    const double vent = 50.5 * 19.75 * 1e-6;
    EXPECT_NEAR(CopArea_LastTotal(w) - 0.03, 0.01 + vent, vent * 0.01) << "three boards and the panel's strip and vent";
    EXPECT_TRUE(Svc_StandInReported("the second item list of vent patterns (no vent generation yet)"));
}

} // namespace dfm_panel_copper_test

namespace dfm_panel_copper_test {

// A composite clears the board's holes with the drill flag only.
TEST_F(DfmPanelCopperTest, ACompositeClearsItsHolesWithTheDrillFlagOnly)
{
    hitAt(503, 497, 205, 0, M / 10);
    w->editorMode = 0;
    Composite* c = Cmpst_GetOrCreate(Cmpst_DesignList(w), w->settings->compositeId);
    ASSERT_NE(c, nullptr);
    Cmpst_GetOrCreateEntry(c, 0)->layer = top;
    w->settings->compositeView = 1;
    ASSERT_EQ(Cmd_DispatchOp(w, 10159, M, 1000 * M, 0, 62 * M, 0, nullptr), 1);
    EXPECT_DOUBLE_EQ(CopArea_LastTotal(w), 0.01) << "no drill flag: the square whole";
    ASSERT_EQ(Cmd_DispatchOp(w, 10159, M, 1000 * M, 1, 62 * M, 0, nullptr), 1);
    const double barrel = CopArea_Barrel(CopArea_DrillSum(w) / 2, 62 * M, true), r = 10.25;
    EXPECT_NEAR(CopArea_LastTotal(w) - barrel, (10000 - kPi * r * r) * 1e-6, r / 2 * 1e-6);
}

} // namespace dfm_panel_copper_test
