#include <string>
#include <vector>

#include "app/app_layer_bar.h"
#include "app/dispatch/cmd_command.h"
#include "app/dispatch/cmd_registry.h"
#include "app/internal/app_view_state.h"
#include "app_test_support.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

// "edit_layer@" as the layers subsystem runs it: creates or changes the numbered layer.
uint8_t editLayer(Workspace* w, const CmdOpCall& call)
{
    Layer* layer = Layer_GetOrCreate(Layer_CurrentList(w), call.a[0]);
    if (!layer)
        return 0;
    Layer_SetName(layer, call.text ? call.text : "");
    Layer_SetColor(layer, call.a[1]);
    Layer_SetAltColor(layer, call.a[2]);
    Layer_SetType(layer, call.a[3]);
    Layer_SetState(layer, call.a[4]);
    return 1;
}

std::vector<int32_t> g_selected;
uint8_t setLayer(Workspace*, const CmdOpCall& call)
{
    g_selected.push_back(call.a[0]);
    return 1;
}

class LayerBarTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision), 0);
        LyrBar_Register();
        Cmd_RegisterOp(10024, editLayer);
        Cmd_RegisterOp(10001, setLayer);
        g_selected.clear();
    }
    void TearDown() override
    {
        app_view::State().topLayer = nullptr;
        Cmd_ResetHandlers();
        ShellWindowTest::TearDown();
    }
    Layer* layer(int32_t number) { return Layer_GetOrCreate(Layer_CurrentList(w_), number); }
};

// Font height 13: rows 16 high; buttons 20 high: the list starts at 100; bar 60 wide.
const LyrBarLayout kLayout = LyrBar_Layout(13, 20, 60, 260);

TEST(LayerBarLayout, RowsColumnsAndVisibleRows)
{
    EXPECT_EQ(kLayout.rowHeight, 16);
    EXPECT_EQ(kLayout.listTop, 100);
    EXPECT_EQ(kLayout.numberWidth, 44);
    EXPECT_EQ(kLayout.hitBoundary, 46);
    EXPECT_EQ(kLayout.visibleRows, 10);
    EXPECT_EQ(LyrBar_Layout(13, 20, 60, 90).visibleRows, 0) << "no room for a row";
}

struct HitCase {
    int32_t x, y;
    int area;
    int32_t row;
};
class LayerBarHitTest : public testing::TestWithParam<HitCase> {};

TEST_P(LayerBarHitTest, AreaAndRow)
{
    int32_t row = -1;
    EXPECT_EQ(LyrBar_HitTest(kLayout, GetParam().x, GetParam().y, &row), GetParam().area);
    if (GetParam().area) {
        EXPECT_EQ(row, GetParam().row);
    }
}
// On the diagonal of a colour cell (v = rowHeight + hitBoundary - x - 1) the flash triangle wins.
INSTANTIATE_TEST_SUITE_P(Points, LayerBarHitTest,
                         testing::Values(HitCase {10, 100, 1, 0},  HitCase {45, 117, 1, 1},  HitCase {47, 101, 2, 0},
                                         HitCase {50, 100 + 11, 3, 0}, HitCase {50, 100 + 10, 2, 0},
                                         HitCase {59, 100 + 15, 3, 0}, HitCase {10, 99, 0, 0},
                                         HitCase {61, 120, 0, 0},  HitCase {10, 259, 1, 9},
                                         HitCase {10, 260, 0, 0})); // below the last row: no row 10

TEST(LayerBarPaging, ArrowsScrollByAPage)
{
    EXPECT_EQ(LyrBar_PageDown(0, 10, 3), 0);
    int32_t first = 0;
    std::vector<int32_t> seen;
    for (int i = 0; i < 3; ++i)
        seen.push_back(first = LyrBar_PageDown(first, 10, 25));
    EXPECT_EQ(seen, (std::vector<int32_t> {10, 15, 15}));
    EXPECT_EQ(LyrBar_PageUp(first, 10), 5);
    EXPECT_EQ(LyrBar_PageUp(5, 10), 0);
}

// Adding 3 layers after layer number 5 makes 6, 7 and 8, named Layer_7 to Layer_9, coloured 8 to 10.
TEST_F(LayerBarTest, AddedLayersTakeNamesAndColoursFromTheirNumbers)
{
    for (int32_t n : {0, 5})
        ASSERT_NE(layer(n), nullptr);
    w_->drawAttr->layer = layer(0);
    EXPECT_EQ(LyrBar_AddLayerCount(w_, 3), 3);
    std::vector<std::string> seen;
    for (int32_t n : {6, 7, 8}) {
        Layer* l = Layer_Find(Layer_CurrentList(w_), n);
        ASSERT_NE(l, nullptr) << n;
        seen.push_back(std::string(Layer_GetName(l)) + " " + std::to_string(l->colour) + "/" +
                       std::to_string(l->altColour) + " type " + std::to_string(l->type));
        EXPECT_EQ(LyrBar_RowOf(w_, l), n - 4);
    }
    EXPECT_EQ(seen, (std::vector<std::string> {"Layer_7 8/8 type 4", "Layer_8 9/9 type 4", "Layer_9 10/10 type 4"}));
    EXPECT_EQ(g_selected, std::vector<int32_t> {0}) << "the active layer is selected again";
}

TEST_F(LayerBarTest, AddLayersDialogCountAndFlyingProbeRefusal)
{
    int before = Layer_Count(Layer_CurrentList(w_));
    int a = UiResponder_AnswerDialog("ADDLAYER_DLG");
    UiResponder_SetText(a, 1000, "2");
    UiResponder_Press(a, kIdOk);
    LyrBar_AddLayers(w_);
    EXPECT_EQ(Layer_Count(Layer_CurrentList(w_)), before + 2);
    w_->editorMode = kEditorFlyingProbe;
    UiResponder_AnswerBox("*", kIdOk);
    LyrBar_AddLayers(w_);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the refusal box was shown";
    EXPECT_EQ(Layer_Count(Layer_CurrentList(w_)), before + 2);
}

// "All Off" keeps the active layer and dim layers; the top-layer mark leaves a hidden layer.
TEST_F(LayerBarTest, AllOffLeavesTheActiveLayerVisible)
{
    for (int32_t n : {0, 1, 2})
        ASSERT_NE(layer(n), nullptr);
    layer(2)->state = kLayerDim;
    w_->drawAttr->layer = layer(1);
    app_view::State().topLayer = layer(0);
    UiResponder_AnswerBox("*", kIdOk);
    EXPECT_EQ(Cmd_RunOp(w_, 10154, 1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(layer(0)->state, kLayerHidden);
    EXPECT_EQ(layer(1)->state, kLayerShown);
    EXPECT_EQ(layer(2)->state, kLayerDim);
    EXPECT_EQ(app_view::State().topLayer, nullptr);
    Layer_SetDrawsShown(layer(0), 0);
    UiResponder_AnswerBox("*", kIdOk);
    Cmd_RunOp(w_, 10154, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(layer(0)->state, kLayerShown);
    EXPECT_EQ(Layer_GetDrawsShown(layer(0)), 1);
    EXPECT_EQ(layer(2)->state, kLayerDim);
    EXPECT_EQ(UiResponder_Pending(), 0);
}

} // namespace
