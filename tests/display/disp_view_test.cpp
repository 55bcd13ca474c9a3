// The view transform and the view window: rounding, clamping of far-off points, quarter turns and
// mirrors, the world-size rule, the pan limit and the zoom history.
#include "display/disp_scene.h"

namespace {

using DispViewTest = DispScene;

TEST(DispScale, RoundsHalfAwayFromZeroAndWidensTwoPixelWidthsToThree)
{
    // The widening in min3 goes by the product before rounding: 2.2 and 1.9999 both round to 2,
    // but only 2.2 becomes 3. A product of 1.4 stays a one-pixel pen.
    struct Row {
        int32_t value;
        double scale;
        int32_t len, clip, min3;
    } rows[] = {
        {1, 2.2, 2, 2, 3},   // 2.2: a pen of two pixels is drawn three wide
        {1, 1.4, 1, 1, 1},
        {-1, 2.5, -3, -3, -3}, // -2.5 rounds away from zero
        {1, 2.5, 3, 3, 3},
        {1, 1.9999, 2, 2, 2},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Disp_ScaleLen(r.value, r.scale), r.len) << r.value << " x " << r.scale;
        // Without a transform the clamp falls back to the 32-bit range, which none of these small
        // values reach, so clip must equal len.
        EXPECT_EQ(Disp_ScaleLenClip(r.value, r.scale, nullptr), r.clip) << r.value << " x " << r.scale;
        EXPECT_EQ(Disp_ScaleLenMin3(r.value, r.scale, nullptr), r.min3) << r.value << " x " << r.scale;
    }
}

TEST(DispScale, ClampsToTheDrawingRange)
{
    // Range 0 limits coordinates to plus or minus 32767, the same size on both sides, so -32768
    // never comes out of the sum below. Range 1 opens the limits to 32 bits.
    ViewXform small {};
    Disp_SetCoordRange(&small, 0);
    EXPECT_EQ(Disp_ScaleLenClip(715000000, 1.0, &small), 32767);
    // The product is 7,150,000,000, more than an int32_t holds. The plain scaling must stop at the
    // largest value instead of wrapping to a wrong sign.
    EXPECT_EQ(Disp_ScaleLen(715000000, 10.0), 2147483647);
    EXPECT_EQ(Disp_AddClip(32000, 32000, &small), 32767);
    EXPECT_EQ(Disp_AddClip(-32000, -32000, &small), -32767);
    EXPECT_EQ(Disp_AddClip(32000, 32000, nullptr), 64000) << "without a transform: the 32-bit range";
    Disp_SetCoordRange(&small, 1);
    EXPECT_EQ(Disp_AddClip(2147483647, 1, &small), 2147483647);
}

TEST_F(DispViewTest, ViewCentreMapsToScreenCentreInEveryRotationAndMirror)
{
    for (int rotation : {0, 90, 180, 270}) {
        for (int mirror : {0, 1}) {
            w->settings->viewRotation = rotation;
            w->settings->backSideShown = mirror;
            int32_t sx = 0, sy = 0;
            // The world origin is the centre of the scene's view, so neither a turn nor a mirror
            // may move it off pixel (100, 75).
            Disp_PointToScreen(w, 0, 0, &sx, &sy);
            EXPECT_EQ(sx, kSceneWidth / 2) << rotation << " " << mirror;
            EXPECT_EQ(sy, kSceneHeight / 2) << rotation << " " << mirror;
        }
    }
}

TEST_F(DispViewTest, QuarterTurnsPutAPointRightOfCentreAboveOrBelowIt)
{
    // The world point lies 10 pixels right of the centre. Screen y grows downwards, so a turn of
    // 90 degrees puts it at y = 65, above the centre, and 270 degrees puts it at y = 85. The
    // mirror flips x: 100 - 10 = 90.
    struct Row {
        int rotation;
        int mirror;
        int32_t sx, sy;
    } rows[] = {
        {0, 0, 110, 75}, {90, 0, 100, 65}, {180, 0, 90, 75}, {270, 0, 100, 85}, {0, 1, 90, 75},
    };
    for (const Row& r : rows) {
        w->settings->viewRotation = r.rotation;
        w->settings->backSideShown = r.mirror;
        int32_t sx = 0, sy = 0;
        Disp_PointToScreen(w, px(10), 0, &sx, &sy);
        EXPECT_EQ(sx, r.sx) << "rotation " << r.rotation << " mirror " << r.mirror;
        EXPECT_EQ(sy, r.sy) << "rotation " << r.rotation << " mirror " << r.mirror;
        int32_t x = 0, y = 0;
        // The inverse has to undo the same rotation and mirror, so it is fed the pixel just
        // computed. One world unit of rounding is allowed.
        View_ScreenToWorld(w, sx, sy, &x, &y);
        EXPECT_NEAR(x, px(10), 1) << "round trip, rotation " << r.rotation;
        EXPECT_NEAR(y, 0, 1) << "round trip, rotation " << r.rotation;
    }
}

TEST_F(DispViewTest, FarPointComesBackOnTheBorderTowardsTheOrigin)
{
    ViewXform xf;
    Disp_ViewXform(w, &xf);
    Disp_SetCoordRange(&xf, 0);
    // The scale is overwritten after the transform is filled, because the scene's own scale would
    // not bring these points past the border.
    xf.xScale = xf.yScale = 1000.0; // a point 10^9 pixels to the right
    GdiPoint p;
    Disp_WorldToScreen(1000000, 500, &p, &xf);
    EXPECT_EQ(p.x, 32767);
    // On the line from the screen origin to (10^9 + 100, 75 - 500,000): y keeps its proportion.
    double expected = (75.0 - 500000.0) * 32767.0 / (1e9 + 100.0);
    // The value is about -16.4: the unclamped y of -499,925 shrinks by the same factor as x.
    // Clamping each axis by itself would give -32767 and change the line's direction.
    EXPECT_NEAR(p.y, expected, 1.0);
    Disp_SetCoordRange(&xf, 1);
    // Both offsets are 7.15 x 10^11 pixels, so the point lies almost on the diagonal and both
    // coordinates end near the 32-bit maximum. The checks leave 47 pixels for rounding.
    Disp_WorldToScreen(715000000, -715000000, &p, &xf);
    EXPECT_GE(p.x, 2147483600) << "no wrap-around in the 32-bit range";
    EXPECT_GE(p.y, 2147483600) << "world y down is screen y down";
}

TEST_F(DispViewTest, WorldSizeFollowsTheAspectRatioAndTheMinimum)
{
    for (int e = 0; e < kEditorCount; ++e)
        w->view->screenSize[e] = WsXY {0, 0}; // no window size known: 640 x 480
    ASSERT_EQ(View_SetWorldSize(w, 100, 100, 0), 1);
    // The requested 100 x 100 is below the minimum height of 31750, and the width follows from the
    // 640 x 480 shape: 31750 x 4 / 3 = 42333, fraction dropped. The custom aperture editor has a
    // smaller minimum height, 12700.
    EXPECT_EQ(w->view->worldSize[0].x, 42333);
    EXPECT_EQ(w->view->worldSize[0].y, 31750);
    ASSERT_EQ(View_SetWorldSize(w, 100, 100, kEditorCustomAperture), 1);
    EXPECT_EQ(w->view->worldSize[kEditorCustomAperture].y, 12700);
    EXPECT_EQ(View_SetWorldSize(w, 3000000000.0, 10, 0), 0) << "too large: refused";
    EXPECT_EQ(w->view->worldSize[0].x, 42333) << "the old size stays";
}

TEST_F(DispViewTest, PanLimitPutsAWideViewsCentreAtHalfWidthMinusLimit)
{
    w->view->worldSize[0] = WsXY {1500000000, 1000};
    View_SetCentre(w, 0, 0);
    // The view is wider than the whole range of 2 x 715,000,000, so both edges cannot stay inside.
    // The centre goes to 35,000,000, which puts the left edge exactly at -715,000,000.
    EXPECT_EQ(w->view->centre[0].x, 750000000 - 715000000);
    w->view->worldSize[0] = WsXY {1000, 1000};
    View_SetCentre(w, 714999800, 0);
    // The right edge would lie at 714,999,800 + 500, which is 300 past the limit, so the centre
    // moves back by 300.
    EXPECT_EQ(w->view->centre[0].x, 715000000 - 500);
}

TEST_F(DispViewTest, SixteenPushesThenBacksRestoreFifteenViews)
{
    View_ResetViews(w);
    for (int i = 1; i <= 16; ++i) {
        w->view->centre[0] = WsXY {i, -i};
        View_PushHistory(w);
    }
    // A result of 0 means a view was restored, 1 that none was left. The newest push comes back
    // first, and view 1, the oldest, is the one that was lost.
    for (int i = 16; i >= 2; --i) {
        ASSERT_EQ(View_ZoomBack(w), 0) << i;
        EXPECT_EQ(w->view->centre[0].x, i);
    }
    EXPECT_EQ(View_ZoomBack(w), 1) << "the sixteenth back finds the history empty";
}

// A new design empties the view block's zoom slots; history positions kept from the old design led
// Zoom Back to an emptied slot, a view of zero size.
TEST_F(DispViewTest, ZoomBackAfterANewDesignFindsNoHistory)
{
    View_ResetViews(w);
    for (int i = 1; i <= 3; ++i) {
        w->view->centre[0] = WsXY {i, -i};
        View_PushHistory(w);
    }
    ASSERT_EQ(Ws_NewDesign(w), 1);
    // The size is read after the new design is made, so the checks below show that a refused Zoom
    // Back leaves the current view alone.
    WsXY size = w->view->worldSize[0];
    ASSERT_GT(size.x, 0);
    EXPECT_EQ(View_ZoomBack(w), 1) << "the new design's history is empty";
    EXPECT_EQ(w->view->worldSize[0].x, size.x);
    EXPECT_EQ(w->view->worldSize[0].y, size.y);
}

// The view state is the workspace's: a second workspace has its own history.
TEST_F(DispViewTest, AnotherWorkspaceKeepsItsOwnHistory)
{
    View_ResetViews(w);
    View_PushHistory(w);
    Workspace* other = Ws_Create(nullptr, nullptr, nullptr, kSceneBackground, kSceneHighlight);
    EXPECT_EQ(View_ZoomBack(other), 1);
    Ws_Destroy(other);
    // The single push is still there after the other workspace's failed Zoom Back and its
    // destruction.
    EXPECT_EQ(View_ZoomBack(w), 0);
}

TEST_F(DispViewTest, ResizeKeepsEveryEditorsScale)
{
    // The resize works from the previous client size, so it is set to the scene's size first.
    // Doubling the window then doubles the world size, and a pixel keeps its worth.
    Disp_ViewState(w)->clientWidth = kSceneWidth;
    Disp_ViewState(w)->clientHeight = kSceneHeight;
    View_OnResize(w, 2 * kSceneWidth, 2 * kSceneHeight);
    EXPECT_EQ(w->view->screenSize[3].x, 2 * kSceneWidth);
    EXPECT_EQ(w->view->worldSize[3].x, 2 * kSceneWidth * kUnitsPerPixel);
    EXPECT_EQ(w->view->worldSize[3].y, 2 * kSceneHeight * kUnitsPerPixel);
    EXPECT_EQ(View_WorldToPixels(w, px(7)), 7);
    EXPECT_EQ(View_PixelsToWorld(w, 7), px(7));
}

// A view area that changes shape without a window resize (a bar widened, shown or hidden) keeps
// the scale of both axes; one never laid out counts as the default 640 x 480 screen.
TEST_F(DispViewTest, AViewAreaThatChangesShapeKeepsTheScale)
{
    struct Row {
        const char* name;
        WsXY before;
        WsXY after;
        WsXY worldAfter; // the world size that keeps kUnitsPerPixel on both axes
    };
    const Row rows[] = {
        {"only narrower", {kSceneWidth, kSceneHeight}, {kSceneWidth - 50, kSceneHeight},
         {(kSceneWidth - 50) * kUnitsPerPixel, kSceneHeight * kUnitsPerPixel}},
        {"only lower", {kSceneWidth, kSceneHeight}, {kSceneWidth, kSceneHeight - 40},
         {kSceneWidth * kUnitsPerPixel, (kSceneHeight - 40) * kUnitsPerPixel}},
        {"never laid out", {0, 0}, {320, 240}, {320 * kUnitsPerPixel, 240 * kUnitsPerPixel}},
    };
    for (const Row& r : rows) {
        const int e = w->editorMode;
        for (int k = 0; k < kWsEditors; ++k)
            w->view->screenSize[k] = r.before;
        const double width = r.before.x ? r.before.x : 640, height = r.before.y ? r.before.y : 480;
        // Each row starts at kUnitsPerPixel on both axes, with 640 x 480 standing in for a zero
        // size. Any other world size after the layout would mean a changed scale.
        w->view->worldSize[e] = WsXY{static_cast<int32_t>(width * kUnitsPerPixel), static_cast<int32_t>(height * kUnitsPerPixel)};
        View_LayoutScreen(w, r.after.x, r.after.y);
        EXPECT_EQ(w->view->screenSize[e].x, r.after.x) << r.name;
        EXPECT_EQ(w->view->worldSize[e].x, r.worldAfter.x) << r.name;
        EXPECT_EQ(w->view->worldSize[e].y, r.worldAfter.y) << r.name;
    }
}

TEST_F(DispViewTest, DroppedRepeatsStartFromTheThirdPoint)
{
    SList* list = Node_NewList();
    // The first three points fall on one pixel and the fourth lies 5 pixels away. Since dropping
    // starts at the third point, a line too short to see still gives two points.
    for (GeomPoint p : {GeomPoint {0, 0}, GeomPoint {1, 0}, GeomPoint {2, 0}, GeomPoint {px(5), 0}})
        Vtx_Append(list, p.x, p.y, 1);
    ViewXform xf;
    Disp_ViewXform(w, &xf);
    GdiPoint buffer[8];
    int32_t n = 0;
    Disp_ListToScreenPoints(list, &n, buffer, 8, &xf);
    EXPECT_EQ(n, 3) << "the second point stays although it equals the first on screen; the third goes";
    // With room for two points the count must stop at 2, since a caller reads that many entries
    // from its buffer.
    Disp_ListToScreenPoints(list, &n, buffer, 2, &xf);
    EXPECT_EQ(n, 2) << "vertices beyond the capacity are skipped";
    Vtx_FreeList(list, 1);
}

} // namespace
