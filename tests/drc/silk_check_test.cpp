// The silkscreen and solder-mask checks: the clearance rule at its edge, the D-code filter,
// repeated runs, a track into its own pad against one crossing another opening, and the dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/silk_check.h"
#include "model/aperture_base.h"
#include "model/err_store.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/vertex.h"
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
    ASSERT_EQ(ApBase_DcodeIndexToNumber(pen), 10);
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

// The defaults the first opening finds are switched on, so that the user sees the layers the
// check is given; a layer of a type not asked for stays as it was.
TEST_F(SilkCheckTest, TheDefaultLayersOfTheFirstOpeningAreSwitchedOn)
{
    flash("open", mask, 0, 0, pad);
    silkBeside(2 * M);
    for (Layer* l : {silk, mask, top})
        Layer_SetState(l, kLayerHidden);
    UiResponder_Press(UiResponder_AnswerDialog("CHECK_SILK_DLG"), 1999);
    Cmd_Start(w, kCmdCheckSilk);
    EXPECT_EQ(Layer_GetState(silk), kLayerShown);
    EXPECT_EQ(Layer_GetState(mask), kLayerShown);
    EXPECT_EQ(Layer_GetState(top), kLayerHidden);
    Layer_SetState(mask, kLayerHidden);
    UiResponder_Press(UiResponder_AnswerDialog("CHECK_SOLD_DLG"), 1999);
    Cmd_Start(w, kCmdCheckSolder);
    EXPECT_EQ(Layer_GetState(top), kLayerShown) << "the first layer of type 0";
    EXPECT_EQ(Layer_GetState(mask), kLayerShown);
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
    EXPECT_EQ(Err_Store(w)->runLists[kErrKindSilkToSolder], "") << "Cancel runs no check";
}

// Clear Silkscreen: the lines of the "silk.gbr" layers as "x1,y1-x2,y2" in whole mils, sorted.
class ClearSilkTest : public SilkCheckTest {
protected:
    std::vector<std::string> workLines()
    {
        std::vector<std::string> out;
        for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next) {
            if (!i->layer || std::string(i->layer->name) != "silk.gbr" || Item_GetKind(i) != kItemLine)
                continue;
            std::string text;
            for (const Vertex* v = Vtx_First(Item_GetVertices(i)); v; v = Vtx_Next(v)) {
                text += text.empty() ? "" : " ";
                text += std::to_string(int(std::lround(double(v->x) / M))) + "," +
                        std::to_string(int(std::lround(double(v->y) / M)));
            }
            out.push_back(text);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    int silkItems()
    {
        int n = 0;
        for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
            n += i->layer == silk ? 1 : 0;
        return n;
    }
};

// A 10 mil line across a 60 mil pad with 5 mil clearance: both pieces end 40 mil from the
// centre; the silkscreen layer keeps its line.
TEST_F(ClearSilkTest, ALineAcrossAPadLeavesTwoPiecesClearOfIt)
{
    flash("open", mask, 0, 0, pad);
    line("s", silk, {{-100 * M, 0}, {100 * M, 0}}, 10 * M);
    EXPECT_EQ(Silk_ClearSilkOp(w, silk->number, mask->number, 5 * M, 0, ""), 1);
    EXPECT_EQ(workLines(), (std::vector<std::string>{"-100,0 -40,0", "40,0 100,0"}));
    EXPECT_EQ(silkItems(), 1);
    Layer* work = Layer_FindByName(w->layers, "silk.gbr");
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->type, 4);
}

TEST_F(ClearSilkTest, AStubAndAnEndOnThePadCentre)
{
    flash("open", mask, 0, 0, pad);
    line("stub", silk, {{-50 * M, 0}, {100 * M, 0}}, 10 * M); // 10 mil left of the cut
    line("end", silk, {{0, 0}, {0, 100 * M}}, 10 * M);         // ends on the centre
    // The grown circle is cut on chords, so the stub is a little over 10 mil.
    EXPECT_EQ(Silk_ClearSilkOp(w, silk->number, mask->number, 5 * M, 10 * M + M / 2, ""), 1);
    EXPECT_EQ(workLines(), (std::vector<std::string>{"0,40 0,100", "40,0 100,0"}));
}

// A polyline keeps its uncut run as one line; the D-code filter passes over other openings.
TEST_F(ClearSilkTest, UncutRunsStayLinesAndTheFilterChoosesOpenings)
{
    flash("open", mask, 0, 0, pad); // D11
    line("l", silk, {{-100 * M, 200 * M}, {-100 * M, 0}, {100 * M, 0}}, 10 * M);
    EXPECT_EQ(Silk_ClearSilkOp(w, silk->number, mask->number, 5 * M, 0, "12"), 1);
    EXPECT_EQ(workLines(), (std::vector<std::string>{"-100,200 -100,0 100,0"}));
    Cmd_RunOp(w, kOpSetSilk1, silk->number, mask->number, 5 * M, 0, 0, "11");
    EXPECT_STREQ(Silk_Settings(w)->clearFilter, "11");
    EXPECT_EQ(Cmd_RunOp(w, kOpClearSilk1, silk->number, mask->number, 5 * M, 0, 0, "11"), 1);
    EXPECT_EQ(workLines(), (std::vector<std::string>{"-100,0 -40,0", "-100,200 -100,0", "-100,200 -100,0 100,0",
                                                     "40,0 100,0"}))
        << "the second run cuts its own copy on a new work layer";
    EXPECT_NE(Layer_FindByName(w->layers, "silk.gbr")->number, silk->number);
}

// Command 642: the dialog's clearance and stub go to the parameters and the cut runs with them.
TEST_F(ClearSilkTest, TheCommandRunsTheCutWithTheDialogsParameters)
{
    flash("open", mask, 0, 0, pad);
    line("s", silk, {{-100 * M, 0}, {100 * M, 0}}, 10 * M);
    const int a = UiResponder_AnswerDialog("CLEAR_SILK_DLG");
    UiResponder_SetText(a, 1004, "5");
    UiResponder_SetText(a, 1006, "70");
    UiResponder_Press(a, 1998);
    Cmd_Start(w, 642);
    const SilkSettings* s = Silk_Settings(w);
    EXPECT_EQ(s->clearClearance, 5 * M);
    EXPECT_EQ(s->clearStub, 70 * M);
    EXPECT_EQ(s->clearSilk, silk->number);
    EXPECT_EQ(workLines(), std::vector<std::string>{}) << "both 60 mil pieces are stubs";
    EXPECT_EQ(w->command->done, 1);
}

} // namespace
