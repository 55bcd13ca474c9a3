// The silkscreen and solder-mask checks: the clearance rule at its edge, the D-code filter,
// repeated runs, a track into its own pad against one crossing another opening, and the dialogs.
#include <gtest/gtest.h>

#include <string>

#include "analysis/ana_board.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/silk_check.h"
#include "model/aperture_base.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"

namespace {

class SilkCheckTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        Silk_Register();
        silk = Layer_GetOrCreate(w->layers, 10);
        Layer_SetType(silk, 7);
        mask = Layer_GetOrCreate(w->layers, 11);
        Layer_SetType(mask, 11);
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Cmd_ResetHandlers();
        Ui_Shutdown();
        Gdi_Shutdown();
        AnaBoardTest::TearDown();
    }
    int silkResults() { return Err_CountLiveOn(w, kErrKindSilkToSolder, Err_OnLayer(mask)); }
    int solderResults() { return Err_CountLiveOn(w, kErrKindSolderToTrace, Err_OnLayer(mask)); }
    // A vertical silk line of 10 mil whose left edge lies `gap` units right of a 60 mil opening
    // at the origin.
    void silkBeside(int32_t gap, int32_t y = 0)
    {
        const int32_t x = 35 * M + gap;
        line("silk", silk, {{x, y - 50 * M}, {x, y + 50 * M}}, 10 * M);
    }

    Layer* silk = nullptr;
    Layer* mask = nullptr;
};

TEST_F(SilkCheckTest, SilkTouchingAnOpeningIsAnErrorAndOneUnitAwayIsNot)
{
    flash("open", mask, 0, 0, pad);
    silkBeside(1);
    EXPECT_EQ(Silk_CheckSilkOp(w, silk->number, mask->number, 0, 1, ""), 0);
    silkBeside(0, 0);
    EXPECT_EQ(Silk_CheckSilkOp(w, silk->number, mask->number, 0, 1, ""), 1);
    EXPECT_EQ(silkResults(), 1);
    EXPECT_EQ(Layer_Find(w->layers, 12), nullptr) << "the flattened copy is gone";
    EXPECT_NE(Layer_Find(w->layers, 10), nullptr);
}

TEST_F(SilkCheckTest, AClearanceReachesFartherAndRepeatedRunsShareTheirIdentifier)
{
    flash("open", mask, 0, 0, pad);
    silkBeside(5 * M);
    EXPECT_EQ(Silk_CheckSilkOp(w, silk->number, mask->number, 5 * M - 1, 1, ""), 0);
    EXPECT_EQ(Silk_CheckSilkOp(w, silk->number, mask->number, 5 * M, 1, ""), 1);
    EXPECT_EQ(Silk_CheckSilkOp(w, silk->number, mask->number, 5 * M, 0, ""), 0) << "merged into the first";
    EXPECT_EQ(silkResults(), 1);
    const AnalysisResult* r = Err_FirstLive(w, kErrKindSilkToSolder, Err_OnLayer(mask));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->parameter, Silk_CheckIdFor(w, silk->number, 5 * M));
    EXPECT_EQ(Silk_CheckIdLayer(w, r->parameter), silk->number);
    EXPECT_EQ(r->box.xmin, -35 * M) << "the opening grown by the clearance";
    EXPECT_EQ(r->box.ymax, 35 * M);
    EXPECT_EQ(Silk_CheckIdFor(w, silk->number, 5 * M - 1), 1);
    EXPECT_EQ(Silk_CheckIdFor(w, silk->number, 5 * M), 2);
    EXPECT_EQ(Silk_CheckIdFor(w, 3, 5 * M), 3);
}

TEST_F(SilkCheckTest, TheDcodeFilterChoosesTheOpenings)
{
    flash("open10", mask, 0, 0, pen); // D10
    line("s1", silk, {{-50 * M, 0}, {50 * M, 0}}, 10 * M);
    flash("open11", mask, 0, 500 * M, pad); // D11
    line("s2", silk, {{-50 * M, 500 * M}, {50 * M, 500 * M}}, 10 * M);
    ASSERT_EQ(Dcode_IndexToNumber(pen), 10);
    EXPECT_EQ(Silk_CheckSilkOp(w, silk->number, mask->number, 0, 1, "10"), 1);
    const AnalysisResult* r = Err_FirstLive(w, kErrKindSilkToSolder, Err_OnLayer(mask));
    ASSERT_NE(r, nullptr);
    EXPECT_LT(r->box.ymax, 100 * M);
    EXPECT_EQ(Silk_CheckSilkOp(w, silk->number, mask->number, 0, 1, ""), 2);
}

TEST_F(SilkCheckTest, AMissingLayerDoesNothing)
{
    EXPECT_EQ(Silk_CheckSilkOp(w, 40, mask->number, 0, 1, ""), -1);
    EXPECT_EQ(Silk_CheckSolderOp(w, top->number, 41, 0, 1, ""), -1);
    EXPECT_EQ(Err_Store(w)->runLists[kErrKindSilkToSolder], "") << "no identifier taken";
}

// Under a 80 mil opening, a track into its own 60 mil pad is no error; a thin track of another
// pad across the ring between pad and opening edge is, and so is copper within the clearance.
TEST_F(SilkCheckTest, SolderMaskErrorsAreCopperOfOtherPadsInOrNearTheOpening)
{
    flash("pad1", top, 0, 0, pad);
    flash("open1", mask, 0, 0, clearance);
    line("own", top, {{0, 0}, {200 * M, 0}}, 10 * M);
    EXPECT_EQ(Silk_CheckSolderOp(w, top->number, mask->number, 0, 1, ""), 0);

    flash("pad2", top, 0, 400 * M, pad);
    flash("open2", mask, 0, 400 * M, clearance);
    line("across", top, {{-100 * M, 435 * M}, {100 * M, 435 * M}}, 4 * M);
    EXPECT_EQ(Silk_CheckSolderOp(w, top->number, mask->number, 0, 1, ""), 1);

    flash("open3", mask, 0, 800 * M, clearance);
    line("near", top, {{-100 * M, 845 * M}, {100 * M, 845 * M}}, 2 * M); // 4 mil from the edge
    EXPECT_EQ(Silk_CheckSolderOp(w, top->number, mask->number, 3 * M, 1, ""), 1);
    EXPECT_EQ(Silk_CheckSolderOp(w, top->number, mask->number, 4 * M, 1, ""), 2);
    EXPECT_EQ(solderResults(), 2);
}

TEST_F(SilkCheckTest, TheOperationsTakeTheirArguments)
{
    flash("open", mask, 0, 0, pad);
    silkBeside(0);
    EXPECT_EQ(Cmd_RunOp(w, kOpCheckSilk, silk->number, mask->number, 0, 1, 0, ""), 1);
    EXPECT_EQ(silkResults(), 1);
    EXPECT_EQ(Cmd_RunOp(w, kOpCheckSilk, 40, mask->number, 0, 1, 0, ""), 0);
}

TEST(SilkCheckTypes, LayerTypes)
{
    for (int32_t t = -1; t < 20; ++t) {
        EXPECT_EQ(Silk_IsSilkType(t), t == 7 || t == 8 || t == 16 || t == 17) << t;
        EXPECT_EQ(Silk_IsMaskType(t), t == 11 || t == 12) << t;
        EXPECT_EQ(Silk_IsElectricalType(t), (t >= 0 && t <= 3) || t == 14) << t;
    }
}

// The first opening takes the first silkscreen and mask layers; OK stores the settings and runs
// the check with them.
TEST_F(SilkCheckTest, TheSilkDialogRunsTheCheckWithItsSettings)
{
    flash("open", mask, 0, 0, pad);
    silkBeside(2 * M);
    const int a = UiResponder_AnswerDialog("CHECK_SILK_DLG");
    UiResponder_SetText(a, 1004, "2");
    UiResponder_SetText(a, 1008, "");
    UiResponder_Press(a, 1998);
    Cmd_Start(w, kCmdCheckSilk);
    const SilkSettings* s = Silk_Settings(w);
    EXPECT_EQ(s->silkLayer, silk->number);
    EXPECT_EQ(s->maskLayer, mask->number);
    EXPECT_EQ(s->clearance, 2 * M);
    EXPECT_EQ(s->firstOpening, 0);
    EXPECT_EQ(silkResults(), 1);
    EXPECT_EQ(w->command->done, 1);
}

// Equal layers, a negative clearance and an empty first layer keep the dialog open; Cancel
// gives back the first-opening flag.
TEST_F(SilkCheckTest, TheSolderDialogRefusesBadChoices)
{
    flash("open", mask, 0, 0, pad);
    const int a = UiResponder_AnswerDialog("CHECK_SOLD_DLG");
    UiResponder_SetText(a, 1001, "L12:mask");
    UiResponder_Press(a, 1998); // the same layer twice
    UiResponder_SetText(a, 1001, "L2:inner");
    UiResponder_Press(a, 1998); // the inner layer is empty
    UiResponder_Press(a, 1999);
    Cmd_Start(w, kCmdCheckSolder);
    EXPECT_EQ(Silk_Settings(w)->firstOpening, 1);
    EXPECT_EQ(Err_CountResults(w, kErrKindSolderToTrace), 0);
}

} // namespace
