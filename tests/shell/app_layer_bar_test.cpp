#include <string>
#include <vector>

#include "shell/app_color_dlg.h"
#include "shell/app_layer_bar.h"
#include "shell/app_menus.h"
#include "shell/app_road.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_view_state.h"
#include "app_test_support.h"
#include "model/draw_attr.h"
#include "display/disp_palette.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "ncdata/nc_data.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_menu.h"
#include "support/test_paths.h"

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
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        LyrBar_Register();
        Cmd_RegisterOp(10024, editLayer);
        Cmd_RegisterOp(10001, setLayer);
        g_selected.clear();
    }
    void TearDown() override
    {
        app_view::State(w_).topLayer = nullptr;
        Cmd_ResetHandlers();
        ShellWindowTest::TearDown();
    }
    Layer* layer(int32_t number) { return Layer_GetOrCreate(Layer_CurrentList(w_), number); }
};

// A deleted layer that was the negated view's top layer would be left as a dangling pointer.
TEST_F(LayerBarTest, DeletedLayerStopsBeingTheTopLayer)
{
    SvcTable::Saved saved = Model_Services().save();
    Model_Services().layerDeleted = ViewCmd_ForgetLayer; // as the shell's start-up fills it
    layer(0);
    Layer* kept = layer(2);
    app_view::State(w_).topLayer = kept;
    Layer_Delete(w_, Layer_CurrentList(w_), layer(1));
    EXPECT_EQ(app_view::State(w_).topLayer, kept);
    Layer_Delete(w_, Layer_CurrentList(w_), kept);
    EXPECT_EQ(app_view::State(w_).topLayer, nullptr);
    LayerList* list = Layer_NewList(); // freed whole, as a new or an opened design frees its layers
    app_view::State(w_).topLayer = Layer_GetOrCreate(list, 3);
    Layer_FreeAll(w_, list);
    Layer_FreeListHeader(list);
    EXPECT_EQ(app_view::State(w_).topLayer, nullptr);
    Model_Services().restore(saved);
}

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
    EXPECT_EQ(seen, (std::vector<std::string> {"Layer_7 14/14 type 4", "Layer_8 3/3 type 4", "Layer_9 5/5 type 4"}));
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
    app_view::State(w_).topLayer = layer(0);
    UiResponder_AnswerBox("*", kIdOk);
    EXPECT_EQ(Cmd_RunOp(w_, 10154, 1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(layer(0)->state, kLayerHidden);
    EXPECT_EQ(layer(1)->state, kLayerShown);
    EXPECT_EQ(layer(2)->state, kLayerDim);
    EXPECT_EQ(app_view::State(w_).topLayer, nullptr);
    Layer_SetDrawsShown(layer(0), 0);
    UiResponder_AnswerBox("*", kIdOk);
    Cmd_RunOp(w_, 10154, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(layer(0)->state, kLayerShown);
    EXPECT_EQ(Layer_GetDrawsShown(layer(0)), 1);
    EXPECT_EQ(layer(2)->state, kLayerDim);
    EXPECT_EQ(UiResponder_Pending(), 0);
}

// The bar window, opened through command 413 as a user chooses View > Layer Bar.
class LayerBarWindowTest : public LayerBarTest {
protected:
    void SetUp() override
    {
        LayerBarTest::SetUp();
        App_InstallRoad();
        LyrBar_Register();
        Cmd_RegisterOp(10024, editLayer); // the road's own handlers give way to the test's
        Cmd_RegisterOp(10001, setLayer);
        App_SetEditorMenu(w_, "CAMEdMenu");
        for (int32_t n : {0, 1})
            ASSERT_NE(layer(n), nullptr);
        w_->drawAttr->layer = layer(0);
    }
    void TearDown() override
    {
        LyrBar_Close(w_);
        for (int mode = 0; mode < kEditorCount; ++mode)
            App_DestroyMenu(w_, mode);
        LayerBarTest::TearDown();
    }
    bool checked()
    {
        uint32_t state = Ui_GetMenuState(Ui_GetMenu(main_), kCmdViewLayerBar, kMfByCommand);
        return state != kMfNotFound && (state & kMfChecked);
    }
    UiWindow* open()
    {
        EXPECT_EQ(Ui_InputMenuCommand(main_, kCmdViewLayerBar), 1);
        pump();
        UiWindow* bar = LyrBar_Window(w_);
        if (bar)
            Ui_UpdateWindow(bar);
        return bar;
    }
    // The pixel of the bar at a client point, 0xFFRRGGBB.
    uint32_t pixel(int32_t x, int32_t y)
    {
        UiPixels p {};
        if (!Ui_GetPixels(LyrBar_Window(w_), &p) || x < 0 || y < 0 || x >= p.width || y >= p.height)
            return 0;
        return p.pixels[static_cast<size_t>(y) * p.stride + x];
    }
    static uint32_t screen(uint32_t colour)
    {
        return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
    }
    int32_t rowTop(int32_t row) { return LyrBar_CurrentLayout(w_).listTop + row * LyrBar_CurrentLayout(w_).rowHeight + 1; }
    // Points well inside the draw (upper-left) and flash (lower-right) triangles of a row.
    UiPoint drawPoint(int32_t row) { return {LyrBar_CurrentLayout(w_).numberWidth + 3, rowTop(row) + 2}; }
    UiPoint flashPoint(int32_t row)
    {
        return {LyrBar_CurrentLayout(w_).barWidth - 4, rowTop(row) + LyrBar_CurrentLayout(w_).rowHeight - 5};
    }
};

TEST_F(LayerBarWindowTest, Command413OpensAndClosesTheBarAndChecksItsMenuItem)
{
    UiWindow* bar = open();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(w_->window->layerBar, bar);
    EXPECT_TRUE(LyrBar_IsOpen(w_));
    EXPECT_TRUE(checked());
    EXPECT_GT(LyrBar_Width(w_), 1);
    EXPECT_GT(LyrBar_CurrentLayout(w_).visibleRows, 0);
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(w_->window->layerBar, nullptr) << "the slot is emptied";
    EXPECT_FALSE(checked());
    EXPECT_EQ(LyrBar_Width(w_), 0);
}

// The status bar and the tool bar close and reopen the layer bar around their own layout.
TEST_F(LayerBarWindowTest, StatusBarAndToolBarKeepAnOpenBarOpen)
{
    EXPECT_EQ(LyrBar_IsOpen(w_), 0);
    LyrBar_Toggle(w_, 0);
    ASSERT_EQ(LyrBar_IsOpen(w_), 1);
    Sb_Toggle(w_, 0);
    EXPECT_EQ(LyrBar_IsOpen(w_), 1);
    Tb_Toggle(w_, 0);
    EXPECT_EQ(LyrBar_IsOpen(w_), 1);
    LyrBar_Toggle(w_, 0);
    Sb_Toggle(w_, 0);
    EXPECT_EQ(LyrBar_IsOpen(w_), 0) << "a closed bar stays closed";
}

// The colour set-up repaints the open bar: a layer's cell shows what its entry holds now.
TEST_F(LayerBarWindowTest, ColourSetupRepaintsTheOpenBar)
{
    ASSERT_NE(open(), nullptr);
    int32_t row = LyrBar_RowOf(w_, layer(0));
    ASSERT_GE(row, 0);
    uint32_t custom[kPalColors];
    for (int i = 0; i < kPalColors; ++i)
        custom[i] = 0x204060u + static_cast<uint32_t>(i);
    UiResponder_AnswerColor(kIdOk, custom);
    EXPECT_EQ(ColorDlg_SetupCmd(w_), 1);
    Ui_UpdateWindow(LyrBar_Window(w_));
    UiPoint d = drawPoint(row);
    uint32_t shown = pixel(d.x, d.y);
    uint32_t now = screen(Disp_PaletteColor(w_, layer(0)->colour));
    EXPECT_EQ(shown, now);
}

TEST_F(LayerBarWindowTest, AddedLayerShowsItsNumberAndColours)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(LyrBar_AddLayerCount(w_, 1), 1);
    Layer* added = Layer_Find(Layer_CurrentList(w_), 2);
    ASSERT_NE(added, nullptr);
    Layer_SetAltColor(added, 5); // a flash colour unlike the draw colour
    LyrBar_Invalidate(w_);
    Ui_UpdateWindow(LyrBar_Window(w_));
    int32_t row = LyrBar_RowOf(w_, added);
    ASSERT_EQ(row, 2);
    UiPoint d = drawPoint(row);
    UiPoint f = flashPoint(row);
    EXPECT_EQ(pixel(d.x, d.y), screen(Disp_PaletteColor(w_, added->colour)));
    EXPECT_EQ(pixel(f.x, f.y), screen(Disp_PaletteColor(w_, 5)));
    int ink = 0; // the number "3" in black inside the number cell
    for (int32_t y = rowTop(row); y < rowTop(row) + LyrBar_CurrentLayout(w_).rowHeight - 2; ++y)
        for (int32_t x = 2; x < LyrBar_CurrentLayout(w_).numberWidth - 1; ++x)
            ink += (pixel(x, y) & 0x808080u) == 0; // dark: text, whatever its smoothing
    EXPECT_GT(ink, 0);
}

// A left click on a colour cell hides a shown layer (and the top mark leaves it); a second shows it.
TEST_F(LayerBarWindowTest, LeftClickOnColourCellSwitchesTheLayer)
{
    UiWindow* bar = open();
    ASSERT_NE(bar, nullptr);
    app_view::State(w_).topLayer = layer(1);
    UiPoint d = drawPoint(1);
    Ui_InputClick(bar, kVkLButton, d.x, d.y);
    pump();
    EXPECT_EQ(layer(1)->state, kLayerHidden);
    EXPECT_EQ(app_view::State(w_).topLayer, nullptr);
    int32_t middle = rowTop(1) + (LyrBar_CurrentLayout(w_).rowHeight - 2) / 2;
    EXPECT_EQ(pixel(LyrBar_CurrentLayout(w_).numberWidth + 2, middle), 0xFF000000u) << "a hidden layer's cell is black";
    UiPoint f = flashPoint(1);
    Ui_InputClick(bar, kVkLButton, f.x, f.y);
    pump();
    EXPECT_EQ(layer(1)->state, kLayerShown);
    layer(1)->state = kLayerDim;
    Ui_InputClick(bar, kVkLButton, d.x, d.y);
    pump();
    EXPECT_EQ(layer(1)->state, kLayerDim) << "a dim layer is left alone";
}

// A left click on a number cell selects the layer; a click below the last layer does nothing.
TEST_F(LayerBarWindowTest, LeftClickOnNumberCellSelectsTheLayer)
{
    UiWindow* bar = open();
    ASSERT_NE(bar, nullptr);
    Ui_InputClick(bar, kVkLButton, 5, rowTop(1) + 2);
    Ui_InputClick(bar, kVkLButton, 5, rowTop(4) + 2);
    pump();
    EXPECT_EQ(g_selected, std::vector<int32_t> {1});
}

// "edit_layer@", "view_LayerFlash@" and "view_LayerDraw@" as the colour picker runs them.
struct OpSeen {
    int32_t op, a0, a1, a2, a3, a4;
    bool operator==(const OpSeen&) const = default;
};
std::vector<OpSeen> g_colourOps;
uint8_t recordColourOp(Workspace*, const CmdOpCall& c)
{
    g_colourOps.push_back({c.op, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4]});
    return 1;
}

class LayerBarColourTest : public LayerBarWindowTest {
protected:
    void SetUp() override
    {
        LayerBarWindowTest::SetUp();
        for (int32_t op : {10024, 10352, 10353})
            Cmd_RegisterOp(op, recordColourOp);
        g_colourOps.clear();
        UiResponder_Clear();
        Layer_SetColor(layer(1), 3);
        Layer_SetAltColor(layer(1), 7);
    }
    void TearDown() override
    {
        UiResponder_Clear();
        LayerBarWindowTest::TearDown();
    }
    // Queues the picker's answer: a press of one of its controls.
    void answerPicker(int control)
    {
        int answer = UiResponder_AnswerDialog("COLOR_DLG");
        ASSERT_GT(answer, 0);
        UiResponder_Press(answer, control);
    }
    void rightClick(UiWindow* bar, UiPoint p)
    {
        Ui_InputClick(bar, kVkRButton, p.x, p.y);
        pump();
    }
};

// A right click on the draw triangle picks the draw colour, on the flash triangle the flash colour;
// the other colour goes along unchanged and type and state are left as they are (-2).
TEST_F(LayerBarColourTest, PickedSwatchBecomesTheLayersDrawOrFlashColour)
{
    UiWindow* bar = open();
    ASSERT_NE(bar, nullptr);
    answerPicker(kColorDlgSwatch + 12);
    rightClick(bar, drawPoint(1));
    answerPicker(kColorDlgSwatch + 5);
    rightClick(bar, flashPoint(1));
    EXPECT_EQ(g_colourOps, (std::vector<OpSeen>{{10024, 1, 12, 7, -2, -2}, {10024, 1, 3, 5, -2, -2}}));
    EXPECT_EQ(UiResponder_Pending(), 0);
}

// Picking the colour the layer has, or Cancel (the picker's default), runs nothing.
TEST_F(LayerBarColourTest, SameColourOrCancelChangesNothing)
{
    UiWindow* bar = open();
    ASSERT_NE(bar, nullptr);
    answerPicker(kColorDlgSwatch + 3);
    rightClick(bar, drawPoint(1));
    rightClick(bar, flashPoint(1)); // not answered: Cancel
    EXPECT_TRUE(g_colourOps.empty());
}

// Hide switches the draws or flashes of the layer off when they are shown and on when they are not.
TEST_F(LayerBarColourTest, HideSwitchesDrawsOrFlashes)
{
    UiWindow* bar = open();
    ASSERT_NE(bar, nullptr);
    Layer_SetDrawsShown(layer(1), 1);
    Layer_SetFlashesShown(layer(1), 0);
    answerPicker(kColorDlgHide);
    rightClick(bar, drawPoint(1));
    answerPicker(kColorDlgHide);
    rightClick(bar, flashPoint(1));
    EXPECT_EQ(g_colourOps, (std::vector<OpSeen>{{10353, 1, 0, 0, 0, 0}, {10352, 1, 1, 0, 0, 0}}));
}

TEST(ColorDlgCaption, NamesTheColourAndTheLayer)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    char caption[64];
    ColorDlg_LayerCaption(3, 1, caption, sizeof caption);
    EXPECT_STREQ(caption, "Draw Color of Layer 3");
    ColorDlg_LayerCaption(12, 0, caption, sizeof caption);
    EXPECT_STREQ(caption, "Flash Color of Layer 12");
    Msg_CloseCatalog();
}

} // namespace

namespace {

// The bar's own layer operations: "edit_layer@" leaves the fields given as -2, never hides the
// active layer and takes the top-layer mark from a layer it hides; "settoplayer@" and
// "setlayer@" mark the numbered layer; the draws and flashes switches follow their operation.
// The Layer Table's NC links: a table found by its number (none for a number no table has) and
// the NC kind, on existing layers only.
TEST_F(LayerBarTest, NcLinksOfALayerFollowTheirOperations)
{
    LyrBar_RegisterLayerOps();
    Layer* two = layer(1);
    Layer_SetType(two, kLayerTypeNc);
    NcToolTable* table = Nc_NewToolTable(w_, 3);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Cmd_RunOp(w_, 10748, 1, 3, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(two->ncTable, table);
    EXPECT_EQ(Cmd_RunOp(w_, 10748, 1, 9, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(two->ncTable, nullptr) << "no table has that number";
    EXPECT_EQ(Cmd_RunOp(w_, 11091, 1, 1, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Layer_GetNcKind(two), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 11091, 40, 1, 0, 0, 0, nullptr), 0) << "a missing layer is not made";
    EXPECT_EQ(Layer_Find(Layer_CurrentList(w_), 40), nullptr);
    Layer_SetNcTableQuiet(two, nullptr);
    Nc_FreeToolTables(w_);
}

TEST_F(LayerBarTest, LayerOperationsChangeOnlyWhatTheyName)
{
    LyrBar_RegisterLayerOps();
    Layer* one = layer(0);
    Layer* two = layer(1);
    Layer_SetName(two, "Bottom");
    w_->drawAttr->layer = one;
    EXPECT_EQ(Cmd_RunOp(w_, 10024, 1, 9, -2, -2, -2, nullptr), 1);
    EXPECT_EQ(two->colour, 9);
    EXPECT_EQ(two->altColour, Layer_DefaultColour(1)) << "-2 keeps the flash colour";
    EXPECT_STREQ(Layer_GetName(two), "Bottom") << "no name keeps the name";
    EXPECT_EQ(Cmd_RunOp(w_, 10152, 1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(app_view::State(w_).topLayer, two);
    EXPECT_EQ(Cmd_RunOp(w_, 10024, 1, -2, -2, -2, kLayerHidden, nullptr), 1);
    EXPECT_EQ(Layer_GetState(two), kLayerHidden);
    EXPECT_EQ(app_view::State(w_).topLayer, nullptr) << "a hidden layer is no top layer";
    EXPECT_EQ(Cmd_RunOp(w_, 10024, 0, -2, -2, -2, kLayerHidden, nullptr), 1) << "no name: 1";
    EXPECT_EQ(Layer_GetState(one), kLayerShown) << "the active layer stays shown";
    EXPECT_EQ(Cmd_RunOp(w_, 10001, 1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(w_->drawAttr->layer, two);
    EXPECT_EQ(Cmd_RunOp(w_, 10353, 1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Layer_GetDrawsShown(two), 0);
    EXPECT_EQ(Layer_GetFlashesShown(two), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 10024, 7, -2, -2, -2, -2, "New"), 0) << "a name given: 0";
    ASSERT_NE(Layer_Find(Layer_CurrentList(w_), 7), nullptr) << "a missing layer is made";
    EXPECT_STREQ(Layer_GetName(Layer_Find(Layer_CurrentList(w_), 7)), "New");
}

} // namespace
