// Layer compare: identical layers give nothing, a moved pad is found where it moved, slivers
// narrower than the error size are dropped, repeated finds merge, old results go with the flag,
// runs share keys by (second layer, pixel size), and the dialog and command drive the operations.
#include <gtest/gtest.h>

#include <string>

#include "analysis/ana_board.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "core/msg_catalog.h"
#include "edit/edit_services.h"
#include "drc/lyr_compare.h"
#include "dialogs/dlg_template.h"
#include "platform/gdi/gdi_dc.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/units.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "script/mac_query.h"

namespace {

constexpr int32_t kAccuracy = kMil; // 1 mil: pixels of half a mil

class LyrCompareTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        LyrCmp_Register();
        Err_SetPanelKind(w, kErrKindLayerCompare);
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Cmd_ResetHandlers();
        Mac_SetQueryHandler("comparelayersame!", nullptr);
        AnaBoardTest::TearDown();
    }
    // The same pads and track on both copper layers.
    void drawBoth(int32_t padShiftOnBottom = 0)
    {
        flash("p1", top, 0, 0, pad);
        flash("p2", top, 200 * M, 0, pad);
        flash("q1", bottom, padShiftOnBottom, 0, pad);
        flash("q2", bottom, 200 * M, 0, pad);
        line("t1", top, {{100 * M, 0}, {200 * M, 0}}, 10 * M);
        line("t2", bottom, {{100 * M, 0}, {200 * M, 0}}, 10 * M);
    }
    int compare(int32_t errorIndex = 0, int32_t deleteOld = 1)
    {
        LyrCmp_SetParamsOp(w, top->number, bottom->number, kAccuracy, deleteOld, errorIndex);
        return LyrCmp_CompareLayerOp(w);
    }
    int results() { return Err_CountLiveOn(w, kErrKindLayerCompare, Err_OnLayer(top)); }
};

TEST_F(LyrCompareTest, IdenticalLayersGiveNothing)
{
    drawBoth();
    EXPECT_EQ(compare(), 0);
    EXPECT_EQ(results(), 0);
    EXPECT_EQ(LyrCmp_LayersSame(w), 1);
}

// A pad moved by 10 mil leaves two crescents, both within the pads' joint box; the results are
// on the first layer with the run's key, and the layers are no longer the same.
TEST_F(LyrCompareTest, AMovedPadIsFoundWhereItMoved)
{
    drawBoth(10 * M);
    const int found = compare();
    EXPECT_EQ(found, 2);
    EXPECT_EQ(results(), 2);
    EXPECT_EQ(LyrCmp_LayersSame(w), 0);
    const int32_t key = LyrCmp_RunKey(w, bottom->number, kAccuracy / 2);
    for (AnalysisResult* r = Err_FirstLive(w, kErrKindLayerCompare, Err_OnLayer(top)); r;) {
        EXPECT_EQ(r->parameter, key);
        EXPECT_GE(r->box.xmin, -31 * M);
        EXPECT_LE(r->box.xmax, 41 * M);
        EXPECT_GE(r->box.ymin, -31 * M);
        EXPECT_LE(r->box.ymax, 31 * M);
        AnalysisResult* next = Err_NextLiveCircular(w, kErrKindLayerCompare, r);
        r = next == Err_FirstLive(w, kErrKindLayerCompare, Err_OnLayer(top)) ? nullptr : next;
    }
    EXPECT_EQ(LyrCmp_SecondLayer(w, key), bottom->number);
    // The same differences again, without deleting: merged, nothing new counted.
    EXPECT_EQ(compare(0, 0), 0);
    EXPECT_EQ(results(), 2);
}

// A 4 mil sliver is longer than any error size but narrower than 8 mil: only the smaller error
// sizes keep it.
TEST_F(LyrCompareTest, ASliverNarrowerThanTheErrorSizeIsDropped)
{
    drawBoth();
    line("sliver", bottom, {{50 * M, 100 * M}, {250 * M, 100 * M}}, 4 * M, false);
    struct Row {
        int32_t errorIndex;
        int found;
    };
    const Row rows[] = {{0, 1}, {1, 1}, {3, 0}}; // 1 mil, 2 mil, 8 mil
    for (const Row& r : rows)
        EXPECT_EQ(compare(r.errorIndex), r.found) << "error size index " << r.errorIndex;
}

TEST_F(LyrCompareTest, DeleteOldRemovesEarlierResultsAlsoOutsideTheWindow)
{
    drawBoth(10 * M);
    ASSERT_EQ(compare(), 2);
    LyrCmpState* s = LyrCmp_State(w);
    s->corner1 = GeomPoint{150 * M, -50 * M};
    s->corner2 = GeomPoint{250 * M, 50 * M};
    s->deleteOld = 0;
    EXPECT_EQ(LyrCmp_CompareWindowOp(w), 0);
    EXPECT_EQ(results(), 2) << "kept without the flag";
    s->deleteOld = 1;
    EXPECT_EQ(LyrCmp_CompareWindowOp(w), 0);
    EXPECT_EQ(results(), 0);
    EXPECT_EQ(LyrCmp_LayersSame(w), 1);
}

TEST_F(LyrCompareTest, AWindowOutsideTheLayersComparesNothing)
{
    drawBoth(10 * M);
    LyrCmp_SetParamsOp(w, top->number, bottom->number, kAccuracy, 1, 0);
    LyrCmpState* s = LyrCmp_State(w);
    s->corner1 = GeomPoint{1000 * M, 1000 * M};
    s->corner2 = GeomPoint{1100 * M, 1100 * M};
    EXPECT_EQ(LyrCmp_CompareWindowOp(w), 0);
    EXPECT_EQ(results(), 0);
}

TEST_F(LyrCompareTest, AMissingLayerDoesNothing)
{
    LyrCmp_SetParamsOp(w, top->number, 40, kAccuracy, 1, 0);
    EXPECT_EQ(LyrCmp_CompareLayerOp(w), -1);
    EXPECT_EQ(Err_Store(w)->runLists[kErrKindLayerCompare], "") << "no run entry made";
}

TEST_F(LyrCompareTest, RunsShareAKeyBySecondLayerAndPixelSize)
{
    EXPECT_EQ(LyrCmp_RunKey(w, 3, 6350), 1);
    EXPECT_EQ(LyrCmp_RunKey(w, 3, 3175), 2);
    EXPECT_EQ(LyrCmp_RunKey(w, 3, 6350), 1);
    EXPECT_EQ(LyrCmp_RunKey(w, 2, 6350), 3);
    EXPECT_EQ(Err_Store(w)->runLists[kErrKindLayerCompare],
              "*LYR_COMPARE_ERROR\nLYR_COMPARE_ERROR 3 2 6350\nLYR_COMPARE_ERROR 2 3 3175\n"
              "LYR_COMPARE_ERROR 1 3 6350\n*LYR_COMPARE_ERROR_END\n");
    EXPECT_EQ(LyrCmp_SecondLayer(w, 2), 3);
    EXPECT_EQ(LyrCmp_SecondLayer(w, 9), -1);
    LyrCmp_FreeRuns(w);
    EXPECT_EQ(LyrCmp_RunKey(w, 2, 6350), 1);
}

// A run list read from a file keeps its keys: the next key is above the highest one read.
TEST_F(LyrCompareTest, KeysFollowTheHighestOfAReadList)
{
    Err_Store(w)->runLists[kErrKindLayerCompare] =
        "*LYR_COMPARE_ERROR\nLYR_COMPARE_ERROR 7 1 100\nLYR_COMPARE_ERROR 4 2 100\n*LYR_COMPARE_ERROR_END\n";
    EXPECT_EQ(LyrCmp_RunKey(w, 2, 100), 4);
    EXPECT_EQ(LyrCmp_RunKey(w, 2, 200), 8);
}

TEST(LyrCompare, ParametersAndWindowClipping)
{
    struct Row {
        int32_t index, pixels;
    };
    for (Row r : {Row{0, 2}, Row{1, 4}, Row{2, 8}, Row{3, 16}, Row{4, 2}, Row{-1, 2}})
        EXPECT_EQ(LyrCmp_ErrorPixels(r.index), r.pixels) << r.index;
    const Box ext{0, 100, 100, 0};
    const Box in = LyrCmp_ClipToWindow(ext, GeomPoint{80, 10}, GeomPoint{20, 120});
    EXPECT_EQ(in.xmin, 20);
    EXPECT_EQ(in.ymax, 100);
    EXPECT_EQ(in.xmax, 80);
    EXPECT_EQ(in.ymin, 10);
    const Box out = LyrCmp_ClipToWindow(ext, GeomPoint{200, 200}, GeomPoint{300, 300});
    EXPECT_GT(out.xmin, out.xmax);
}

TEST_F(LyrCompareTest, ParametersComeFromTheOperations)
{
    Cmd_RunOp(w, kOpLayerCompareParams1, 1, 2, 2 * M + 1, 0, 3, nullptr);
    LyrCmpState* s = LyrCmp_State(w);
    EXPECT_EQ(s->first, 1);
    EXPECT_EQ(s->second, 2);
    EXPECT_EQ(s->pixelSize, M) << "integer half of the accuracy";
    EXPECT_EQ(s->deleteOld, 0);
    EXPECT_EQ(s->errorPixels, 16);
    Cmd_RunOp(w, kOpLayerCompareParams, 0, 3, 4, 1, 3, nullptr);
    EXPECT_EQ(s->errorPixels, 2) << "the short form takes error size index 0";
    EXPECT_EQ(s->pixelSize, 2);
    BasValue v{};
    ASSERT_EQ(Mac_CallQuery(w, Mac_FindQuery("comparelayersame!"), &v), kBasLong);
}

TEST(LyrCompareLabels, ErrorLabelsFollowTheAccuracy)
{
    EXPECT_STREQ(LyrCmp_AccuracyLabel(5012, 0), "0.5");
    EXPECT_STREQ(LyrCmp_AccuracyLabel(5014, 1), "0.00025");
    EXPECT_STREQ(LyrCmp_ErrorLabel(5013, 5024, 0), "> 8.0 x 8.0");
    EXPECT_STREQ(LyrCmp_ErrorLabel(5015, 5022, 1), "> 0.00125 x 0.00125");
    EXPECT_STREQ(LyrCmp_ErrorLabel(5011, 5021, 1), "> 0.0025 x 0.0025");
}

class LyrCompareCommand : public LyrCompareTest {
protected:
    void TearDown() override
    {
        Edit_Services().showPrompt = nullptr;
        Ui_Shutdown();
        Gdi_Shutdown();
        LyrCompareTest::TearDown();
    }
    void SetUp() override
    {
        LyrCompareTest::SetUp();
        prompt().clear();
        Edit_Services().showPrompt = [](Workspace*, const char* text) { prompt() = text ? text : ""; };
    }
    void run() { Cmd_Start(w, kCmdLayerCompare); }
    // The status prompt the command showed last (the service is a plain function).
    static std::string& prompt()
    {
        static std::string last;
        return last;
    }
};

// OK with the whole layer: the first opening takes the active layer and the first other one,
// 0.5 mil and the smallest error size, and the comparison runs through the operations.
TEST_F(LyrCompareCommand, OkComparesTheWholeLayers)
{
    drawBoth(10 * M);
    w->drawAttr->layer = top;
    const int a = UiResponder_AnswerDialog("LAYER_COMPARE_INIT");
    UiResponder_Press(a, kLyrCmpOk);
    run();
    LyrCmpState* s = LyrCmp_State(w);
    EXPECT_EQ(s->first, top->number);
    EXPECT_EQ(s->second, inner->number);
    EXPECT_EQ(s->pixelSize, Units_FromUser(0.5, 0) / 2);
    EXPECT_EQ(results(), 2) << "top against the empty inner layer: each copper island is one difference";
    EXPECT_EQ(w->command->done, 1);
}

// The second list leaves out the first layer; choosing bottom and the window area waits for two
// corners and compares inside them.
TEST_F(LyrCompareCommand, WindowAreaComparesBetweenTwoCorners)
{
    drawBoth(10 * M);
    w->drawAttr->layer = top;
    const int a = UiResponder_AnswerDialog("LAYER_COMPARE_INIT");
    UiResponder_Send(a, kLyrCmpSecondList, kCbSetCurSel, 2, 0); // inner, plane, bottom
    UiResponder_SetCheck(a, kLyrCmpWholeLayer, 0);
    UiResponder_SetCheck(a, kLyrCmpWindowArea, 1);
    UiResponder_SetCheck(a, kLyrCmpAccuracyFirst + 1, 0);
    UiResponder_SetCheck(a, kLyrCmpAccuracyFirst + 2, 1); // 1.0 mil
    UiResponder_Press(a, kLyrCmpAccuracyFirst + 2);
    UiResponder_Press(a, kLyrCmpOk);
    run();
    LyrCmpState* s = LyrCmp_State(w);
    EXPECT_EQ(s->second, bottom->number);
    EXPECT_EQ(s->pixelSize, kMil / 2);
    EXPECT_EQ(w->command->done, 0);
    EXPECT_EQ(w->view->cursorMode, 128);
    EXPECT_EQ(prompt(), Msg_GetText(709, 1)) << "the first corner";
    Cmd_SendEvent(w, -50 * M, -50 * M, kCmdEventPoint);
    EXPECT_EQ(s->step, 2);
    EXPECT_EQ(prompt(), Msg_GetText(709, 2)) << "the second corner";
    Cmd_SendEvent(w, 50 * M, 50 * M, kCmdEventPoint);
    EXPECT_EQ(s->step, 1);
    EXPECT_EQ(results(), 2);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    EXPECT_EQ(w->command->done, 1);
}

TEST_F(LyrCompareCommand, CancelEndsTheCommand)
{
    const int a = UiResponder_AnswerDialog("LAYER_COMPARE_INIT");
    UiResponder_Press(a, kLyrCmpCancel);
    run();
    EXPECT_EQ(w->command->done, 1);
    EXPECT_EQ(LyrCmp_State(w)->pixelSize, 0) << "nothing set";
}

} // namespace
