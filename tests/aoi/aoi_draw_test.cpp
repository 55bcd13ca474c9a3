// The job set-up's figures drawn into the scene's window bitmap: scan shapes and frames in the
// highlight colour and taken away again, hatched zones, the pin mark by exclusive or, the scan-area
// mode's outlines and rubber band on the command road, the figures again after a repaint, and the
// view turned as the station sees the layer.
#include <gtest/gtest.h>

#include <unistd.h>

#include "aoi/aoi_batch.h"
#include "aoi/aoi_draw.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_layerdlg.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_zones.h"
#include "aoi_out_scene.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

// Drives the drawing calls and command events against the scene's bitmap and judges them by its
// pixels. SetUp puts a picking flow in f and blanks the bitmap last, so lit() counts just what the
// test itself drew, and a figure that is taken away must bring the count back to 0. Tests place
// figures with px() and find their pixels with sx() and sy().
class AoiDrawTest : public AoiOutScene {
public:
    // Public because the turnView hook of the pin test holds only an AoiDrawTest pointer and must
    // blank the bitmap through it.
    void repaint() { clear(); }

protected:
    void SetUp() override
    {
        AoiOutScene::SetUp();
        UiResponder_Clear();
        beginPickingFlow(&f);
        clear();
    }
    void TearDown() override
    {
        AoiCtx_End(&f->ctx);
        AoiFlow_SetState(w, kAoiStateDialogs);
        f->mode = f->armed = f->idle = 0;
        // The services outlive one test. A hook left here would still run in the next one, and the
        // pin test's hook would then reach a test object that is gone.
        Aoi_Services().turnView = nullptr;
        UiResponder_Clear();
        unlink(AoiIni_DefaultPath().c_str());
        AoiOutScene::TearDown();
    }
    // The screen pixel of a world point of the scene's view (1 pixel per 10,000 units about 0).
    static int sx(int32_t x) { return kSceneWidth / 2 + x / kUnitsPerPixel; }
    // World y grows upwards and bitmap rows downwards, hence the minus: at 10,000 units a pixel, y
    // = 50,000 lies 5 rows above the middle. The division cuts towards zero, so a point between
    // two pixels falls on the one nearer the middle.
    static int sy(int32_t y) { return kSceneHeight / 2 - y / kUnitsPerPixel; }
    int lit()
    {
        // The top byte of a pixel is masked off, so only its colour decides whether it differs
        // from the background.
        int n = 0;
        for (uint32_t p : pixels())
            n += (p & 0xFFFFFF) != kSceneBackground;
        return n;
    }
    // A half-drawn rectangle: its band goes while the mode is suspended (a tool-bar operation),
    // comes back when it resumes, and goes with the mode's end.
    void suspendResumeEnd()
    {
        Cmd_SendEvent(w, 0, 0, kCmdEventSuspend);
        EXPECT_EQ(w->view->rubberBand, 0);
        Cmd_SendEvent(w, 0, 0, kCmdEventResume);
        EXPECT_EQ(w->view->rubberBand, 2);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
        EXPECT_EQ(w->view->rubberBand, 0);
    }
    // Box takes left, top, right, bottom, so the origin set here is the lower left corner. The
    // shape is made with new and meant to be pushed on a list; the tests clear the list and do not
    // delete the shape themselves.
    AoiShape* shapeAt(const Box& box)
    {
        AoiShape* s = new AoiShape;
        s->box = box;
        s->origin = GeomPoint {box.xmin, box.ymin};
        return s;
    }

    AoiFlow* f = nullptr;
    AoiList<AoiShape> list;
};

TEST_F(AoiDrawTest, ShapeOutlineIsHighlightedAndTakenAwayAgain)
{
    ASSERT_TRUE(AoiList_Push(&list, shapeAt(Box {px(-40), px(20), px(40), px(-20)})));
    AoiShape_Draw(w, &list, 1, 0, nullptr);
    EXPECT_EQ(at(sx(px(-40)), sy(0)) & 0xFFFFFF, kSceneHighlight) << "the left edge";
    EXPECT_EQ(at(sx(px(10)), sy(px(20))) & 0xFFFFFF, kSceneHighlight) << "the top edge";
    EXPECT_EQ(at(sx(px(10)), sy(px(5))) & 0xFFFFFF, kSceneBackground) << "the inside stays";
    // The four points 3 pixels off the corner in both directions lie on the two diagonals, two for
    // each arm of the cross. None of them is on the outline, so the outline cannot make this check
    // pass.
    const int ox = sx(px(-40)), oy = sy(px(-20));
    for (int dx : {-3, 3})
        for (int dy : {-3, 3})
            EXPECT_EQ(at(ox + dx, oy + dy) & 0xFFFFFF, kSceneHighlight) << "both arms of the origin's cross " << dx << "," << dy;
    // Drawing again must leave the figure standing. By exclusive or the second call would wipe out
    // the first, which the count above 0 rules out.
    AoiShape_Draw(w, &list, 1, 0, nullptr);
    const int once = lit();
    EXPECT_GT(once, 0);
    AoiShape_Draw(w, &list, 0, 0, nullptr);
    EXPECT_EQ(lit(), 0) << "drawn twice and taken away once: nothing is left";
    AoiList_Clear(&list);
}

// The box runs from -60 to 60 and its one frame from -60 to 0, so the frame's right edge passes
// through the middle pixel, where the shape's own outline never comes. That single pixel tells
// whether frames are drawn and in which colour.
TEST_F(AoiDrawTest, FramesAndTheAlignFrameAreDrawnWithTheShape)
{
    AoiShape* s = shapeAt(Box {px(-60), px(30), px(60), px(-30)});
    ASSERT_TRUE(AoiList_Push(&list, s));
    AoiFrame* left = new AoiFrame;
    left->column = left->row = 1;
    left->box = Box {px(-60), px(30), px(0), px(-30)};
    ASSERT_TRUE(AoiList_Push(&s->frames, left));
    // The list holds a pointer to the shape, so changes made to it after the push show in the next
    // draw. Column 1 and row 1 name the frame pushed above as the align frame.
    s->alignColumn = s->alignRow = 1;
    AoiShape_Draw(w, &list, 1, 0, nullptr);
    EXPECT_EQ(at(sx(0), sy(0)) & 0xFFFFFF, kSceneBackground) << "without frames";
    AoiShape_Draw(w, &list, 1, 1, f->ctx.work);
    EXPECT_NE(at(sx(0), sy(0)) & 0xFFFFFF, kSceneBackground) << "the frame's right edge";
    const GdiColor aligned = at(sx(0), sy(0)) & 0xFFFFFF;
    EXPECT_NE(aligned, kSceneHighlight) << "the align frame in the colour of the layer after the set-up's";
    s->alignColumn = s->alignRow = 0;
    AoiShape_Draw(w, &list, 1, 1, f->ctx.work);
    EXPECT_EQ(at(sx(0), sy(0)) & 0xFFFFFF, kSceneHighlight) << "no align frame: all in the highlight colour";
    // The align frame is set again before the removal, so that taking away is tested with an align
    // frame present as well.
    s->alignColumn = s->alignRow = 1;
    AoiShape_Draw(w, &list, 0, 1, f->ctx.work);
    EXPECT_EQ(lit(), 0);
    AoiList_Clear(&list);
}

TEST_F(AoiDrawTest, ZonesAreHatchedInsideTheirBoxOnly)
{
    AoiList<AoiExclZone> zones;
    ASSERT_NE(AoiZone_Add(&zones, Box {px(-20), px(20), px(20), px(-20)}), nullptr);
    AoiZone_Draw(w, &zones, 1);
    int inside = 0;
    // Rows run from the zone's top edge to its bottom edge, since sy() gives the top the smaller
    // row, and both ends are included so that an outline would count as inside. When this count
    // equals lit(), no pixel outside the box was touched.
    for (int y = sy(px(20)); y <= sy(px(-20)); y++)
        for (int x = sx(px(-20)); x <= sx(px(20)); x++)
            inside += (at(x, y) & 0xFFFFFF) != kSceneBackground;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(lit(), inside) << "nothing outside the zone";
    AoiZone_Draw(w, &zones, 0);
    EXPECT_EQ(lit(), 0);
    AoiList_Clear(&zones);
}

TEST_F(AoiDrawTest, PinMarkTogglesByExclusiveOrAndIsNotDrawnTwice)
{
    f->pick.pin = AoiRegPin {px(10), px(-10), 3};
    AoiPick_ShowPin(w, 1);
    const int shown = lit();
    EXPECT_GT(shown, 0);
    // An exclusive or drawn twice cancels itself, so the call has to know that the mark is already
    // up. The count stays the same here, and the one call with 0 then removes the mark completely.
    AoiPick_ShowPin(w, 1);
    EXPECT_EQ(lit(), shown) << "shown already: not drawn again (which would remove it)";
    AoiPick_ShowPin(w, 0);
    EXPECT_EQ(lit(), 0);
}

TEST_F(AoiDrawTest, ScanAreaModeShowsTheRubberBandWhileDrawingAndTheOutlineAfterARepaint)
{
    // The layer's own shapes go before the mode is chosen; the mode would otherwise start with
    // them, and neither the empty bitmap nor the count of one shape below would hold.
    AoiList_Clear(&f->ctx.work->shapes);
    ASSERT_TRUE(AoiPick_Choose(w, 1));
    Cmd_SendEvent(w, 0, 0, kCmdEventStart);
    ASSERT_EQ(AoiFlow_Mode(w), 1);
    EXPECT_EQ(lit(), 0) << "no shape yet";
    Cmd_SendEvent(w, px(-50), px(-30), kCmdEventPoint);
    EXPECT_EQ(w->view->rubberBand, 2) << "a box from the first corner follows the cursor";
    Cmd_SendEvent(w, px(-20), px(-10), kCmdEventPoint);
    EXPECT_EQ(w->view->rubberBand, 0);
    ASSERT_EQ(f->ctx.shapes.count, 1);
    // The left edge is looked up in the shape and not taken from the first corner, because the box
    // kept for a scan area may be larger than the rectangle drawn.
    const Box b = f->ctx.shapes.head->data->box;
    EXPECT_EQ(at(sx(b.xmin), sy(px(-20))) & 0xFFFFFF, kSceneHighlight) << "the new shape's left edge";
    const int drawn = lit();
    clear(); // a repaint: the layers are drawn, then the overlays
    AoiPick_DrawOverlay(w);
    EXPECT_EQ(lit(), drawn) << "the repaint draws the mode's figures again";
    // A third point starts a second rectangle, which gives the helper the half-drawn band it
    // needs. The finished first shape is still on the screen and has to go with the mode's end
    // too.
    Cmd_SendEvent(w, px(30), px(30), kCmdEventPoint);
    suspendResumeEnd();
    EXPECT_EQ(lit(), 0) << "ending the mode takes its figures away";
}

TEST_F(AoiDrawTest, StepAndRepeatMasterIsDrawnWithItsBandAndUndoTakesItAway)
{
    AoiFlow_SetState(w, kAoiStateInteractive);
    AoiFlow_SetMode(w, 5);
    Cmd_SendEvent(w, 0, 0, kCmdEventStart);
    Cmd_SendEvent(w, px(-30), px(-20), kCmdEventPoint);
    EXPECT_EQ(w->view->rubberBand, 2);
    Cmd_SendEvent(w, px(30), px(20), kCmdEventPoint);
    EXPECT_EQ(w->view->rubberBand, 0);
    EXPECT_NE(at(sx(px(-30)), sy(0)) & 0xFFFFFF, kSceneBackground) << "the master rectangle's left edge";
    Cmd_RunOp(w, 10557, 0, 0, 0, 0, 0, nullptr); // Undo: the master goes
    EXPECT_EQ(lit(), 0);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

// An image is the master moved by the difference of the two reference points. From -60 to 20 is 80
// to the right and nothing up or down, so the master's -60 to -20 becomes 20 to 60, and 0 stays
// free between them.
TEST_F(AoiDrawTest, StepAndRepeatImagesAreTheMasterCarriedToTheirReferencePoints)
{
    AoiSrSetup sr;
    sr.master = Box {px(-60), px(20), px(-20), px(-20)};
    sr.masterRef = GeomPoint {px(-60), px(-20)};
    ASSERT_NE(AoiSr_AddImage(&sr, px(20), px(-20), 0.0), nullptr);
    AoiSr_Draw(w, &sr, 1);
    EXPECT_NE(at(sx(px(-60)), sy(0)) & 0xFFFFFF, kSceneBackground) << "the master's left edge";
    EXPECT_NE(at(sx(px(20)), sy(0)) & 0xFFFFFF, kSceneBackground) << "the image's left edge";
    EXPECT_NE(at(sx(px(60)), sy(0)) & 0xFFFFFF, kSceneBackground) << "the image's right edge";
    EXPECT_EQ(at(sx(px(0)), sy(0)) & 0xFFFFFF, kSceneBackground) << "between them";
    AoiSr_Draw(w, &sr, 0);
    EXPECT_EQ(lit(), 0);
}

class AoiDrawZoneModes : public AoiDrawTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(AoiDrawZoneModes, BandComesBackAfterASuspensionWhileARectangleIsHalfDrawn)
{
    const int32_t mode = GetParam();
    ASSERT_TRUE(AoiPick_Choose(w, mode));
    Cmd_SendEvent(w, 0, 0, kCmdEventStart);
    ASSERT_EQ(AoiFlow_Mode(w), mode);
    const AoiShape* s = f->ctx.shapes.head ? f->ctx.shapes.head->data : nullptr;
    ASSERT_NE(s, nullptr) << "the layer's default scan area";
    // The master is laid over the whole scan area, so the corner sent below, 10 units inside the
    // shape's lower left, is inside the master as well.
    if (mode == 6) { // the first corner must lie in the master or an image
        f->ctx.job->sr->master = s->box;
        f->ctx.job->sr->masterRef = GeomPoint {s->box.xmin, s->box.ymin};
    }
    Cmd_SendEvent(w, s->box.xmin + 10, s->box.ymin + 10, kCmdEventPoint);
    EXPECT_EQ(w->view->rubberBand, 2);
    suspendResumeEnd();
}

INSTANTIATE_TEST_SUITE_P(Modes, AoiDrawZoneModes, ::testing::Values(2, 6));

TEST_F(AoiDrawTest, DeletingAScanAreaLeavesTheOtherDrawn)
{
    AoiList_Clear(&f->ctx.work->shapes);
    ASSERT_TRUE(AoiPick_Choose(w, 1));
    Cmd_SendEvent(w, 0, 0, kCmdEventStart);
    // Both shapes are put straight into the mode's working list without drawing corners. The point
    // sent later, -60 across, is inside the first (-80 to -40) and outside the second (20 to 60),
    // so only one can be meant.
    ASSERT_TRUE(AoiList_Push(&f->ctx.shapes, shapeAt(Box {px(-80), px(20), px(-40), px(-20)})));
    ASSERT_TRUE(AoiList_Push(&f->ctx.shapes, shapeAt(Box {px(20), px(20), px(60), px(-20)})));
    AoiFlow_SetAction(w, kAoiActionDelete);
    Cmd_SendEvent(w, 0, 0, kCmdEventResume);
    Cmd_SendEvent(w, px(-60), 0, kCmdEventPoint);
    ASSERT_EQ(f->ctx.shapes.count, 1);
    EXPECT_EQ(at(sx(px(-80)), sy(0)) & 0xFFFFFF, kSceneBackground) << "the deleted one is taken away";
    EXPECT_EQ(at(sx(px(20)), sy(0)) & 0xFFFFFF, kSceneHighlight) << "the other is drawn again";
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

TEST_F(AoiDrawTest, OverlayDrawsNothingWithoutARunningMode)
{
    ASSERT_TRUE(AoiList_Push(&f->ctx.shapes, shapeAt(Box {px(-40), px(20), px(40), px(-20)})));
    // A mode number and a shape are both present, yet the flow is in its dialog state; that alone
    // must keep the overlay empty.
    AoiFlow_SetState(w, kAoiStateDialogs);
    f->mode = 1;
    AoiPick_DrawOverlay(w);
    EXPECT_EQ(lit(), 0);
    AoiList_Clear(&f->ctx.shapes);
}

// The first two fields are the layer's settings, the next two the expected turn and side, and
// known is the expected return value.
struct TurnCase {
    int32_t mirror, rotation, degrees, backSide;
    bool known;
};

class AoiMachineTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(AoiMachineTurn, ViewTurnsAndShowsTheBackSideAsTheStationSeesTheLayer)
{
    const TurnCase& c = GetParam();
    AoiLayerSetup l;
    l.mirror = c.mirror;
    l.rotation = c.rotation;
    // Both start at -1, so the rows with an unknown setting also prove that 0 is written to each
    // result although the call returns false.
    int32_t degrees = -1, back = -1;
    EXPECT_EQ(AoiView_MachineTurn(&l, &degrees, &back), c.known);
    EXPECT_EQ(degrees, c.degrees) << c.mirror << "/" << c.rotation;
    EXPECT_EQ(back, c.backSide) << c.mirror << "/" << c.rotation;
}

// Rotations 0, 1 and 2 give 0, 270 and 90 degrees. Mirror 1 adds half a turn, as in 270 + 180 =
// 450, which is 90, and mirror 2 adds none; both show the back side. A 3 in either field is
// unknown.
INSTANTIATE_TEST_SUITE_P(Rows, AoiMachineTurn,
                         ::testing::Values(TurnCase {0, 0, 0, 0, true}, TurnCase {0, 1, 270, 0, true},
                                           TurnCase {0, 2, 90, 0, true}, TurnCase {1, 0, 180, 1, true},
                                           TurnCase {1, 1, 90, 1, true}, TurnCase {1, 2, 270, 1, true},
                                           TurnCase {2, 0, 0, 1, true}, TurnCase {2, 1, 270, 1, true},
                                           TurnCase {2, 2, 90, 1, true}, TurnCase {0, 3, 0, 0, false},
                                           TurnCase {3, 0, 0, 0, false}));

// Holds what the turnView hook was last told; the hook captures nothing and so needs a place
// outside the test.
int32_t& turned()
{
    static int32_t value;
    return value;
}

TEST_F(AoiDrawTest, ModeTurnsTheViewAtItsStartAndPutsItBackAtItsEnd)
{
    turned() = -1;
    // Degrees and side are packed in one number: 270 degrees with the back side gives 2701, and
    // the plain view gives 0. Starting from -1, neither value can be there without a call.
    Aoi_Services().turnView = [](Workspace*, int32_t degrees, int32_t back) { turned() = degrees * 10 + back; };
    f->ctx.work->mirror = kAoiMirX;
    f->ctx.work->rotation = kAoiRotPlus90;
    ASSERT_TRUE(AoiPick_Choose(w, 3));
    Cmd_SendEvent(w, 0, 0, kCmdEventStart);
    EXPECT_EQ(turned(), 2701);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    EXPECT_EQ(turned(), 0);
}

// The view turned and repainted as the desktop does it: the layers, then the overlays.
AoiDrawTest*& current()
{
    static AoiDrawTest* test;
    return test;
}

TEST_F(AoiDrawTest, PinMarkIsGoneWhenTheModeEndsAndTheViewTurnsBack)
{
    current() = this;
    // The hook redraws the overlays in the middle of the turn. At the mode's end the pin must
    // therefore stop counting as shown before the view turns back, or this redraw would put the
    // mark on the fresh bitmap again.
    Aoi_Services().turnView = [](Workspace* ws, int32_t, int32_t) {
        current()->repaint();
        AoiPick_DrawOverlay(ws);
    };
    f->ctx.work->mirror = kAoiMirX;
    f->ctx.work->pin = AoiRegPin {px(10), px(-10), 2};
    ASSERT_TRUE(AoiPick_Choose(w, 3));
    Cmd_SendEvent(w, 0, 0, kCmdEventStart);
    EXPECT_GT(lit(), 0) << "the pin's mark after the view turned";
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    EXPECT_EQ(lit(), 0) << "the view turned back without the mark";
}

} // namespace
