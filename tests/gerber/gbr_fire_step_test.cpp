// Fire 9XXX step files: a panel exported with the plotter's own repeat writes the board once into a
// step file per layer, which the layer's file names with a D-code per quarter turn and places at
// every image of that turn; the panel's own objects follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/ws_settings.h"
#include "gbr_test_env.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_fire_write.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_write_services.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/steprpt.h"
#include "model/vertex.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_replace.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/text_file.h"

namespace fire_step_test {

constexpr int32_t kInch = 12700000;
// The board: a draw of D10 and a flash of D11.
constexpr const char* kBoard = "%FSLAX26Y26*%\n%MOIN*%\n%ADD10C,0.010*%\n%ADD11R,0.020X0.040*%\nD10*\n"
                               "X0Y0D02*\nX100000Y0D01*\nD11*\nX200000Y100000D03*\nM02*\n";

bool reported(const char* words)
{
    for (const auto& box : UiResponder_Boxes())
        if (box.find(words) != std::string::npos)
            return true;
    return false;
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class GbrFireStepTest : public GbrDesignTest {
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
        UiResponder_Clear();
        ASSERT_TRUE(setConsolidation(true));
        ASSERT_EQ(readText(kBoard), 0);
        Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
        w->settings->includeGerberHeader = 0;
        w->settings->plotStepRepeatInEffect = 1;
    }
    void TearDown() override
    {
        Os_SetReplaceFaultHookForTests(nullptr);
        Pnl_Destroy(w);
        Model_Services().restore(saved_);
        GbrDesignTest::TearDown();
    }
    void addPanelLine()
    {
        const DrawAttr attr{layer, Dcode_NumberToIndex(10), 0, 0};
        SList* path = Node_NewList();
        Vtx_Append(path, -kInch, -kInch, 0);
        Vtx_Append(path, -kInch, 9 * kInch, 0);
        ASSERT_NE(Item_AddLine(panel_->items, path, &attr), nullptr);
    }
    int exportPanel(const std::string& out) { return Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 1); }

    TempDir dir_;
    SvcTable::Saved saved_;
    PanelContext* panel_ = nullptr;
};

// A 2 x 3 panel: the step file holds the board as a whole Fire file of its own, naming no next
// file; the panel's file declares it by a free D-code, flashes it at the six images and then
// writes the panel's own line. Both files are pinned byte for byte.
TEST_F(GbrFireStepTest, TwoByThreePanelMatchesTheGoldenFiles)
{
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i)
            Pnl_AddImage(panel_, i * 2 * kInch, j * 3 * kInch, 0.0);
    addPanelLine();
    const std::string out = dir_.file("panel.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    const std::string main = Test_ReadFile(out), step = Test_ReadFile(dir_.file("panel.s01"));
    EXPECT_EQ(main, Test_ReadFile(Test_DataPath("/gerber/export/fire_panel_2x3.gbr"))) << main;
    EXPECT_EQ(step, Test_ReadFile(Test_DataPath("/gerber/export/fire_panel_2x3.s01"))) << step;
    EXPECT_EQ(count(main, "D03"), 6u) << "one flash an image, the board not written out";
    EXPECT_EQ(count(step, "D03"), 1u);
    EXPECT_FALSE(reported("one by one")) << ::testing::PrintToString(UiResponder_Boxes());
    // The log beside the file names the step file.
    const std::string log = Test_ReadFile(dir_.file("panel.err"));
    EXPECT_NE(log.find(dir_.file("panel.s01")), std::string::npos) << log;
    EXPECT_NE(log.find(out), std::string::npos) << log;
}

// The panel's file read back with its step files shows what the panel shows: the board at every
// image, turned with it, the board's origin (the anchor) carried with the turn.
TEST_F(GbrFireStepTest, PanelFileReadsBackAsThePanelShowsIt)
{
    DesignData* d = Dsn_Of(w);
    d->originX = kInch / 2;
    d->originY = kInch / 4;
    d->anchorPresent = 1;
    Pnl_AddImage(panel_, 3 * kInch, kInch, 0.0);
    Pnl_AddImage(panel_, 6 * kInch, kInch, 90.0);
    Pnl_AddImage(panel_, 9 * kInch, kInch, 270.0);
    Pnl_AddImage(panel_, 3 * kInch, 5 * kInch, 180.0);
    const std::string out = dir_.file("turned.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    const std::string main = Test_ReadFile(out);
    EXPECT_EQ(count(main, "G04%SUBF=="), 4u) << main;
    for (const char* rotation : {",0,\"turned.s01\"", ",1,\"turned.s01\"", ",3,\"turned.s01\"", ",2,\"turned.s01\""})
        EXPECT_NE(main.find(rotation), std::string::npos) << rotation << "\n" << main;

    // Where the panel puts the board's flash.
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (const PanelImage* image = Pnl_GetFirstImage(panel_); image; image = image->next) {
        GeomPoint p{2 * kInch / 10, kInch / 10};
        Pnl_ImageMapPoint(w, image, &p);
        expected.push_back({p.x, p.y});
    }
    Layer* back = Layer_AppendNew(w->layers);
    w->drawAttr->layer = back;
    d->originX = d->originY = 0;
    StepRpt_FreeAll(w);
    ASSERT_EQ(Gbr_ImportFile(w, out.c_str(), 0, 0), kGbrReadOk);
    // Each step file is read once at its first flash; the flash of the sub-file's D-code places it.
    std::vector<std::pair<int32_t, int32_t>> flashes;
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
        if (n->layer == back) {
            flashes.push_back({n->x, n->y});
            int32_t dx = 0, dy = 0;
            for (int k = 0; n->image && StepRpt_GetOffset(w, n->image, &dx, &dy, k); ++k)
                flashes.push_back({n->x + dx, n->y + dy});
        }
    std::sort(expected.begin(), expected.end());
    std::sort(flashes.begin(), flashes.end());
    EXPECT_EQ(flashes, expected);
}

// Images turned by other than quarter turns cannot be repeated from step files: every image is
// written out and the export says so; no step file is written.
TEST_F(GbrFireStepTest, ImagesOffTheQuarterTurnsAreWrittenOutWithAWarning)
{
    Pnl_AddImage(panel_, 0, 0, 0.0);
    Pnl_AddImage(panel_, 2 * kInch, 0, 45.0);
    const std::string out = dir_.file("slant.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    EXPECT_TRUE(reported("one by one")) << ::testing::PrintToString(UiResponder_Boxes());
    EXPECT_FALSE(std::ifstream(dir_.file("slant.s01")).good());
    const std::string main = Test_ReadFile(out);
    EXPECT_EQ(main.find("SUBF"), std::string::npos) << main;
    EXPECT_EQ(count(main, "D03"), 2u) << main;
}

// A write that fails leaves the previous files as they were and is reported: the step file first
// (nothing further is written), or the panel's file after its step file.
int failAt = 0;
int replaced = 0;
OsReplaceFault failNth(OsReplaceStep step)
{
    return step == kOsReplaceRename && ++replaced == failAt ? OsReplaceFault::Fail : OsReplaceFault::None;
}

class GbrFireStepFailureTest : public GbrFireStepTest, public ::testing::WithParamInterface<int> {};

TEST_P(GbrFireStepFailureTest, AFailedWriteReportsAndKeepsThePreviousFile)
{
    Pnl_AddImage(panel_, 0, 0, 0.0);
    Pnl_AddImage(panel_, 2 * kInch, 0, 0.0);
    const std::string out = dir_.file("kept.gbr"), step = dir_.file("kept.s01");
    std::ofstream(out, std::ios::binary) << "previous";
    std::ofstream(step, std::ios::binary) << "previous step";
    failAt = GetParam();
    replaced = 0;
    Os_SetReplaceFaultHookForTests(failNth);
    EXPECT_NE(exportPanel(out), 0) << "a failed export answered success";
    Os_SetReplaceFaultHookForTests(nullptr);
    const std::string failed = GetParam() == 1 ? step : out;
    EXPECT_TRUE(reported(failed.c_str())) << ::testing::PrintToString(UiResponder_Boxes());
    EXPECT_EQ(Test_ReadFile(out), "previous");
    EXPECT_EQ(Test_ReadFile(step) == "previous step", GetParam() == 1);
}

INSTANTIATE_TEST_SUITE_P(StepOrPanelFile, GbrFireStepFailureTest, ::testing::Values(1, 2));

// Every index of the table holds an aperture: no D-code is left for a step file, which is
// reported, and nothing is written.
TEST_F(GbrFireStepTest, NoFreeDcodeReportsAndWritesNothing)
{
    Pnl_AddImage(panel_, 0, 0, 0.0);
    std::vector<GbrFireStep> steps;
    ASSERT_TRUE(Gbr_FirePlanSteps(w, "x.s01", &steps));
    ASSERT_EQ(steps.size(), 1u);
    const int32_t free = Dcode_NumberToIndex(steps[0].dcode);
    for (int32_t i = 0; i < table->capacity; ++i)
        if (table->IsUndefinedAt(i))
            table->MarkUsed(i); // used but undefined: not free either
    EXPECT_FALSE(Gbr_FirePlanSteps(w, "x.s01", &steps));
    table->ClearUsedAll();
    ASSERT_TRUE(Gbr_FirePlanSteps(w, "x.s01", &steps));
    EXPECT_EQ(Dcode_NumberToIndex(steps[0].dcode), free);
}

struct TurnRow {
    double angle;
    int quarter;
};

class GbrFireQuarterTurnTest : public ::testing::TestWithParam<TurnRow> {};

TEST_P(GbrFireQuarterTurnTest, AnglesWithinAThousandthOfADegreeOfAQuarterTurn)
{
    EXPECT_EQ(Gbr_FireQuarterTurn(GetParam().angle), GetParam().quarter) << GetParam().angle;
}

INSTANTIATE_TEST_SUITE_P(Rows, GbrFireQuarterTurnTest,
                         ::testing::Values(TurnRow{0.0, 0}, TurnRow{360.0, 0}, TurnRow{359.9995, 0},
                                           TurnRow{0.0011, -1}, TurnRow{90.0, 1}, TurnRow{-270.0, 1},
                                           TurnRow{180.0, 2}, TurnRow{-180.0, 2}, TurnRow{270.0, 3},
                                           TurnRow{-90.0, 3}, TurnRow{89.998, -1}, TurnRow{45.0, -1},
                                           TurnRow{720.0005, 0}, TurnRow{540.0, 2},
                                           TurnRow{std::numeric_limits<double>::quiet_NaN(), -1}));

TEST(GbrFireStepName, TwoDigitsAfterThePathWithoutItsExtension)
{
    EXPECT_EQ(Gbr_FireStepFileName("/a/b/top.gbr", 1), "/a/b/top.s01");
    EXPECT_EQ(Gbr_FireStepFileName("/a/b.d/top", 12), "/a/b.d/top.s12");
    EXPECT_EQ(Gbr_FireStepFileName("top.gbr", 100), "top.s100");
}

} // namespace fire_step_test
