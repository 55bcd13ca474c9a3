// The layers pass: order and switches of layers, composites, NC mill paths, components, the grid
// and the repaint, and a render of the fixture design that holds every kind of record.
#include "display/disp_scene.h"
#include "model/cmpst.h"
#include "walk/ext_design.h"
#include "ncdata/nc_data.h"
#include "support/design_fixture.h"
#include "support/gdi_golden.h"

namespace {

constexpr GdiColor kGreen = 0x00FF00;
constexpr GdiColor kBlue = 0xFF0000; // palette entry 4

using DispLayers = DispScene;

TEST_F(DispLayers, ActiveLayerIsDrawnLastOnTop)
{
    Layer* other = Layer_GetOrCreate(w->layers, 1);
    Layer_SetAltColor(other, 4);
    // The two layers hold the same line, so the colour at its centre tells which layer was painted
    // last.
    line({{px(-50), 0}, {px(50), 0}}, px(5), 0);
    line({{px(-50), 0}, {px(50), 0}}, px(5), 0, other);
    render();
    EXPECT_EQ(at(100, 75), kGreen) << "layer 0 is active";
    // The layer in the drawing attributes is the active one. Changing it is enough to turn the
    // order round, with no change to the records.
    w->drawAttr->layer = other;
    render();
    EXPECT_EQ(at(100, 75), kBlue);
    Layer_SetState(other, kLayerHidden);
    render();
    EXPECT_EQ(at(100, 75), kGreen) << "a hidden layer is not drawn even when active";
    Layer_SetState(other, kLayerShown);
    // The layer is shown and active again, so only its own switch for draws can bring the other
    // colour back.
    Layer_SetDrawsShown(other, 0);
    render();
    EXPECT_EQ(at(100, 75), kGreen) << "its draws are switched off";
}

TEST_F(DispLayers, CompositeWithDarkBackgroundFillsTheViewAndClearMembersErase)
{
    Layer* base = Layer_GetOrCreate(w->layers, 1);
    Layer_SetAltColor(base, 4);
    Composite* c = Cmpst_GetOrCreate(w->design->composites, 0);
    ASSERT_NE(c, nullptr);
    c->background = kCmpstDark;
    // The dark base comes first and the clear member second, so the clear line has something to
    // cut. The base layer holds no items, so any blue on screen comes from the background.
    Cmpst_AppendEntry(c, base, kCmpstDark, 0);
    Cmpst_AppendEntry(c, layer, kCmpstClear, 0);
    w->settings->compositeView = 1;
    w->settings->compositeId = 0;
    line({{px(-50), 0}, {px(50), 0}}, px(5), 0);
    render();
    // Pixel (5, 5) is far from the line, which runs through row 75 between columns 50 and 150.
    EXPECT_EQ(at(5, 5), kBlue) << "the background layer fills the view in its draw colour";
    EXPECT_EQ(at(100, 75), kSceneBackground) << "the clear member cuts through the dark background";
}

TEST_F(DispLayers, MillPathShowsArrowsInCentreLineMode)
{
    Layer_SetType(layer, kLayerTypeNc);
    NcToolTable* table = Nc_NewToolTable(w, 1);
    // Tool 1 is 8 pixels wide. The path and the drill below both refer to it by that number.
    Nc_AddTool(table, 1, px(8));
    Layer_SetNcTableQuiet(layer, table);
    NcElement* e = Nc_NewElement(kNcMillPath, 1, 0);
    // The path plunges at the first point, mills through the next three and is extracted at the
    // last. Its first stretch runs along row 125.
    Nc_AddPoint(e, kNcPlunge, px(-80), px(-50));
    Nc_AddPoint(e, kNcPoint, px(-20), px(-50));
    Nc_AddPoint(e, kNcPoint, px(-20), px(40));
    Nc_AddPoint(e, kNcPoint, px(70), px(40));
    Nc_AddPoint(e, kNcExtract, px(80), px(50));
    Nc_AppendElement(layer, e);
    NcElement* drill = Nc_NewElement(kNcPlatedDrill, 1, 0);
    Nc_AddPoint(drill, kNcHit, px(50), px(-40));
    Nc_AppendElement(layer, drill);
    SceneNcCleanup freeNc {w, layer};
    w->settings->fillMode = 0;
    render();
    EXPECT_TRUE(MatchesGolden(dc, "disp_millpath"));
    w->settings->fillMode = 1;
    render();
    // The probe (50, 122) is 3 pixels above the centre line at row 125. With half the tool's width
    // being 4, it is covered only if the path has its full width.
    EXPECT_EQ(at(100 - 50, 75 + 50 - 3), kGreen) << "a filled path is as wide as its tool";
    EXPECT_EQ(at(100 + 50, 75 + 40), 0x0000FFu) << "drill hits take the flash colour";
}

TEST_F(DispLayers, GridOfEightPixelsIsDrawnAndOfSevenIsNot)
{
    w->settings->unit = 0;
    for (int32_t step : {8, 7}) {
        // All presets get the same step, so the result does not depend on which one is selected.
        for (int p = 0; p < kWsGridPresetCount; ++p)
            w->settings->gridPresets[0][p] = WsGridPreset {px(step), px(step), px(step), px(step)};
        clear();
        Disp_DrawGrid(w, kModeGridHighlight);
        int64_t dots = countColor(kSceneHighlight);
        if (step == 8) {
            EXPECT_EQ(at(100, 75), kSceneHighlight) << "a dot on the grid point at the origin";
            // One step of 8 to the right and up from the origin. Pixel (104, 75) below is halfway
            // between two dots.
            EXPECT_EQ(at(108, 67), kSceneHighlight);
            EXPECT_NE(at(104, 75), kSceneHighlight);
            // (196 - 4) / 8 + 1 = 25 columns and (147 - 3) / 8 + 1 = 19 rows make 475 dots.
            EXPECT_EQ(dots, 25 * 19) << "columns 4 to 196 and rows 3 to 147";
            Disp_DrawGrid(w, kModeErase);
            EXPECT_EQ(countColor(kSceneHighlight), 0) << "erasing restores the background";
        } else {
            EXPECT_EQ(dots, 0);
        }
    }
}

TEST_F(DispLayers, GridDotsFallOnGridPointsInARotatedView)
{
    w->settings->unit = 0;
    w->settings->viewRotation = 90;
    for (int p = 0; p < kWsGridPresetCount; ++p)
        w->settings->gridPresets[0][p] = WsGridPreset {px(10), px(20), px(10), px(20)};
    clear();
    Disp_DrawGrid(w, kModeGridHighlight);
    int32_t sx = 0, sy = 0;
    // The expected pixel comes from the view's own transform and needs no numbers for the rotated
    // screen. The second point, at x = 5, is halfway between two grid columns and must be free.
    Disp_PointToScreen(w, px(10), px(20), &sx, &sy);
    EXPECT_EQ(at(sx, sy), kSceneHighlight);
    Disp_PointToScreen(w, px(5), px(20), &sx, &sy);
    EXPECT_NE(at(sx, sy), kSceneHighlight);
}

TEST_F(DispLayers, FixtureDesignRendersEveryKindOfRecord)
{
    // Sixteen sizes from 1,500 to 4,500 units. Every third aperture, starting with i = 2, is
    // square.
    for (int i = 0; i < 16; ++i)
        addAperture(i % 3 == 2 ? kApTypeSquare : kApTypeRound, 1500 + 200 * i, 1500 + 200 * i);
    FixtureDesign f;
    Fixture_Build(&f);
    // Shows every layer, so that no kind of record is left out because its layer was off.
    for (Layer* l = f.w->layers->head; l; l = l->next)
        Layer_SetState(l, kLayerShown);
    Workspace* fixtureWs = f.w;
    // The fixture's workspace draws into this test's device context, so the pixel helpers see the
    // result. It only borrows the context, which is why it is taken away again before
    // Fixture_Destroy.
    fixtureWs->window->deviceContext = dc;
    fixtureWs->window->background = kSceneBackground;
    fixtureWs->window->foreground = kSceneHighlight;
    // Size and centre are kept per editor. Filling them all makes the render independent of the
    // editor the design is in.
    for (int e = 0; e < kEditorCount; ++e) {
        fixtureWs->view->screenSize[e] = WsXY {kSceneWidth, kSceneHeight};
        fixtureWs->view->screenCentre[e] = WsXY {kSceneWidth / 2, kSceneHeight / 2};
    }
    fixtureWs->settings->fillMode = 1;
    // The board items, nets and components lie within x -10,000 to 170,000 and y -60,000 to 60,000.
    ASSERT_EQ(View_SetWorldSize(fixtureWs, 190000, 130000, 0), 1);
    // A view of 190,000 by 130,000 about (80,000, 0) spans x -15,000 to 175,000 and y -65,000 to
    // 65,000, which leaves a margin of 5,000 around the records.
    View_SetCentre(fixtureWs, 80000, 0);
    View_SetVisibleBox(fixtureWs);
    for (int fill : {0, 1, 2}) {
        fixtureWs->settings->fillMode = fill;
        clear();
        EXPECT_EQ(Disp_DrawLayersOn(fixtureWs, dc, 0), 0);
        // The check is only that the pass succeeds and leaves more than 50 pixels of something
        // other than background in each fill mode. Exact pixels are left to the other tests.
        EXPECT_GT(int64_t {kSceneWidth} * kSceneHeight - countColor(kSceneBackground), 50) << "fill mode " << fill;
    }
    fixtureWs->window->deviceContext = nullptr;
    Fixture_Destroy(&f);
}

TEST_F(DispLayers, NoShownLayerDrawsNothingAndAnswersZero)
{
    line({{px(-50), 0}, {px(50), 0}}, px(5), 0);
    // The line lies in the middle of the view, so the hidden layer is the only reason for an empty
    // picture. The pass still answers 0, the same as after drawing.
    Layer_SetState(layer, kLayerHidden);
    EXPECT_EQ(render(), 0);
    EXPECT_EQ(countColor(kSceneBackground), int64_t {kSceneWidth} * kSceneHeight);
}

} // namespace
