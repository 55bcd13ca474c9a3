// The picking modes of the job set-up driven on the command road as the main window drives them:
// scan areas drawn, aligned and deleted with undo and redo, exclusion zones with their
// step-and-repeat copies, and the zones around a rectangle of a step-and-repeat image.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "aoi/aoi_batch.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_layerdlg.h"
#include "aoi/aoi_pick.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_zones.h"
#include "aoi_out_scene.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/geom_box.h"
#include "model/steprpt.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

// Texts of the message boxes shown so far, filled by the backend that answer() installs. Tests
// clear it just before the step they check, so its size counts the boxes of that step alone.
std::vector<std::string>& boxes()
{
    static std::vector<std::string> texts;
    return texts;
}

int32_t mil(int32_t v) { return v * kBoardMil; }
// Corners go in as lower left, then upper right, but Box lists xmin, ymax, xmax, ymin, so y2 comes
// second: milBox(10, 10, 100, 80) holds 10, 80, 100, 10 in mils.
Box milBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return Box {mil(x1), mil(y2), mil(x2), mil(y1)}; }

class AoiPickTest : public AoiOutScene {
protected:
    void SetUp() override
    {
        AoiOutScene::SetUp();
        answer(kIdOk);
        boxes().clear();
        UiResponder_Clear();
        stationFolders();
        // The flow works on its own context, so the one the base scene opened is ended before
        // f->ctx is begun on the same machine.
        AoiCtx_End(&ctx);
        Aoi_RegisterCommands();
        Aoi_RegisterOps();
        f = AoiFlow_Of(w);
        ASSERT_TRUE(AoiCtx_Begin(&f->ctx, machine));
        ASSERT_TRUE(AoiJob_NewFromDesign(&f->ctx, w, "board.job"));
        // layer1 is the set-up stored in the job and f->ctx.work the one being edited. The tests
        // compare the two to see when a change reaches the job.
        layer1 = f->ctx.job->layers.head->data;
        layer1->scanAreaDefined = 1;
        ASSERT_TRUE(AoiLayer_BeginEdit(&f->ctx, 1)) << "as the layer set-up dialog begins it";
        f->idle = 0;
        w->command->commandId = 670;
        w->command->done = 0;
    }
    // Undoes SetUp in reverse: the flow's context is ended and its state and mode fields put back
    // before the base scene goes. The settings file is removed so that nothing written by one test
    // is read by the next.
    void TearDown() override
    {
        StepRpt_FreeAll(w);
        AoiCtx_End(&f->ctx);
        AoiFlow_SetState(w, kAoiStateDialogs);
        f->mode = f->armed = f->idle = 0;
        UiResponder_Clear();
        unlink(AoiIni_DefaultPath().c_str());
        AoiOutScene::TearDown();
    }
    static void answer(int button)
    {
        static int b;
        // The button is static, so the lambda needs no capture and a later answer() also changes
        // what an installed backend returns. A null text is kept as an empty string, because a
        // std::string cannot be built from null.
        b = button;
        Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char*, uint32_t) {
            boxes().push_back(text ? text : "");
            return b;
        });
    }
    // The mode chosen as the layer set-up chooses it, then started as the flow starts it.
    void choose(int32_t mode)
    {
        // A failed ASSERT in a helper leaves only the helper; the test body carries on after it.
        ASSERT_TRUE(AoiPick_Choose(w, mode));
        Cmd_SendEvent(w, 0, 0, kCmdEventStart);
        ASSERT_EQ(AoiFlow_State(w), kAoiStateInteractive);
    }
    // Takes mils. Tests that need a distance of one board unit send the event themselves instead.
    void at(int32_t x, int32_t y) { Cmd_SendEvent(w, mil(x), mil(y), kCmdEventPoint); }
    void rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        at(x1, y1);
        at(x2, y2);
    }
    // A tool-bar operation, then the mode resumed after it.
    void op(int32_t value)
    {
        // Add, delete and align as well as undo and redo go through this one operation; only the
        // value tells them apart.
        Cmd_RunOp(w, 10552, value, 0, 0, 0, 0, nullptr);
        Cmd_SendEvent(w, 0, 0, kCmdEventResume);
    }
    // Back: "Define job" opens again (looked at while it is open), then closes and the job is saved.
    void back(const std::function<void()>& look = [] {})
    {
        // The answer and the look are queued first because the dialog opens while the Back event
        // is being handled. What a test wants to see of the reopened dialog must therefore be
        // checked inside look.
        UiResponder_Look(UiResponder_AnswerDialog("job_setup"), look);
        Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    }
    // Counts from 1 and looks at the flow's working shapes, not at those of the layer.
    AoiShape* working(int n) { return AoiList_At(&f->ctx.shapes, n); }
    // A master near the board's lower left corner repeated once to its right.
    void stepAndRepeat()
    {
        AoiSrSetup* sr = f->ctx.job->sr;
        // The master spans 10 to 110 mil both ways. The image's reference point at 210, 10 shifts
        // everything by 200 mil to the right, so a point at 30, 30 recurs at 230, 30 and the image
        // spans 210 to 310.
        sr->master = milBox(10, 10, 110, 110);
        sr->masterRef = GeomPoint {mil(10), mil(10)};
        ASSERT_NE(AoiSr_AddImage(sr, mil(210), mil(10), 0.0), nullptr);
    }

    AoiFlow* f = nullptr;
    // Borrowed from the job's layer list; it dangles once the flow's context has ended and freed
    // the job.
    AoiLayerSetup* layer1 = nullptr;
};

TEST_F(AoiPickTest, ScanAreaTwoPointsAndBackWithOkReplaceTheLayersShapes)
{
    // The layer starts with a shape of its own; without this clearing the new area would not be
    // the only one.
    AoiList_Clear(&f->ctx.work->shapes);
    f->ctx.work->scanAreaDefined = 0;
    choose(1);
    rect(10, 10, 100, 80);
    ASSERT_EQ(f->ctx.shapes.count, 1);
    EXPECT_TRUE(Geom_BoxContains(working(1)->box, milBox(10, 10, 100, 80))) << "the frames may grow the box";
    EXPECT_GT(working(1)->frames.count, 0);
    EXPECT_EQ(working(1)->alignColumn, 1) << "the only shape is aligned on its first frame";
    EXPECT_EQ(f->ctx.work->shapes.count, 0) << "nothing reaches the set-up before Back";
    // Shows that the look really ran; if the dialog never opened, the expectations in the lambda
    // would be skipped without a failure.
    bool looked = false;
    back([&] {
        looked = true;
        ASSERT_EQ(layer1->shapes.count, 1);
        EXPECT_EQ(layer1->scanAreaDefined, 1);
        EXPECT_TRUE(Geom_BoxContains(layer1->shapes.head->data->box, milBox(10, 10, 100, 80)));
        EXPECT_EQ(AoiFlow_State(w), kAoiStateDialogs);
        EXPECT_EQ(f->ctx.visits.layerSetupFirst, 1) << "Define job reopens with the layer set-up first";
        EXPECT_EQ(f->ctx.shapes.count, 0);
    });
    EXPECT_TRUE(looked);
}

TEST_F(AoiPickTest, BackWithoutChangesAsksNothing)
{
    choose(1);
    // SetUp emptied the list, so a text found here could only come from choosing the mode or from
    // Back.
    back([&] { EXPECT_TRUE(boxes().empty()) << "nothing changed: no question"; });
}

TEST_F(AoiPickTest, BackWithCancelKeepsTheLayer)
{
    // Kept by value, since the shape it comes from might be replaced on the way.
    const Box before = layer1->shapes.head->data->box;
    choose(1);
    op(kAoiActionDelete);
    // The point lies in the layer's existing shape, so the working list becomes empty while the
    // layer still has its shape.
    at(200, 200);
    EXPECT_EQ(f->ctx.shapes.count, 0);
    // Set only now, so that Cancel answers the question asked by Back.
    answer(kIdCancel);
    back([&] {
        ASSERT_EQ(layer1->shapes.count, 1);
        EXPECT_TRUE(Geom_BoxesEqual(layer1->shapes.head->data->box, before));
    });
}

TEST_F(AoiPickTest, ScanAreaTouchingAnotherIsRefusedOneUnitAwayIsTaken)
{
    AoiList_Clear(&f->ctx.work->shapes);
    choose(1);
    rect(10, 10, 100, 100);
    // Read from the shape and not taken as 100 mil, because the frames may have grown the box. The
    // events below are sent directly as edge is already in board units.
    const int32_t edge = working(1)->box.xmax;
    boxes().clear();
    Cmd_SendEvent(w, edge, mil(10), kCmdEventPoint);
    Cmd_SendEvent(w, edge + mil(50), mil(50), kCmdEventPoint);
    EXPECT_EQ(f->ctx.shapes.count, 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], Msg_GetText(630, 17));
    // A left side equal to the first shape's right side was refused with one message; a single
    // board unit further is enough to be accepted.
    Cmd_SendEvent(w, edge + 1, mil(10), kCmdEventPoint);
    Cmd_SendEvent(w, edge + mil(50), mil(50), kCmdEventPoint);
    EXPECT_EQ(f->ctx.shapes.count, 2);
    EXPECT_EQ(working(2)->number, 2);
}

TEST_F(AoiPickTest, DeletingTheAlignedShapeAlignsTheFirstLeftAndUndoBringsItBack)
{
    AoiList_Clear(&f->ctx.work->shapes);
    choose(1);
    rect(10, 10, 60, 60);
    rect(200, 10, 260, 60);
    op(kAoiActionAlign);
    // 210, 20 lies in the second rectangle, which spans 200 to 260 by 10 to 60 mil, so the align
    // frame moves from shape 1 to shape 2.
    at(210, 20);
    EXPECT_EQ(working(1)->alignColumn, 0);
    EXPECT_NE(working(2)->alignColumn, 0);
    op(kAoiActionDelete);
    at(210, 20);
    ASSERT_EQ(f->ctx.shapes.count, 1);
    EXPECT_EQ(working(1)->alignColumn, 1) << "the first shape left takes the align frame";
    // Undo has to restore two things: the deleted shape at its old place as number 2, and the
    // align frame, which must leave shape 1 again.
    op(kAoiHistoryUndo);
    ASSERT_EQ(f->ctx.shapes.count, 2);
    EXPECT_EQ(working(1)->alignColumn, 0) << "only the restored shape keeps its align frame";
    EXPECT_EQ(working(2)->number, 2);
    op(kAoiHistoryRedo);
    EXPECT_EQ(f->ctx.shapes.count, 1);
    // Switching from delete to add forgets what was deleted.
    op(kAoiActionAdd);
    op(kAoiHistoryUndo);
    op(kAoiHistoryRedo);
    EXPECT_EQ(f->ctx.shapes.count, 1);
}

TEST_F(AoiPickTest, UndoAndRedoOfAddedScanAreas)
{
    AoiList_Clear(&f->ctx.work->shapes);
    choose(1);
    rect(10, 10, 60, 60);
    rect(200, 10, 260, 60);
    op(kAoiHistoryUndo);
    EXPECT_EQ(f->ctx.shapes.count, 1);
    op(kAoiHistoryUndo);
    // The third undo finds nothing left to take back and must do no harm; the third redo below
    // tests the other end of the history.
    op(kAoiHistoryUndo);
    EXPECT_EQ(f->ctx.shapes.count, 0) << "no more than was done";
    op(kAoiHistoryRedo);
    op(kAoiHistoryRedo);
    op(kAoiHistoryRedo);
    ASSERT_EQ(f->ctx.shapes.count, 2);
    EXPECT_TRUE(Geom_BoxContains(working(2)->box, milBox(200, 10, 260, 60)));
}

TEST_F(AoiPickTest, ZoneInTheMasterIsCopiedIntoEveryImageAndUndoRedoFollowIt)
{
    stepAndRepeat();
    choose(2);
    rect(20, 20, 40, 40);
    AoiShape* s = working(1);
    ASSERT_EQ(s->zones.count, 2) << "the zone and its copy in the image";
    // The copy stands at the head of the list with srFlag 1, the drawn zone at the tail with 0.
    // The copy's box is the drawn one moved by 200 mil: 20 to 40 becomes 220 to 240.
    EXPECT_EQ(s->zones.head->data->srFlag, 1);
    EXPECT_TRUE(Geom_BoxesEqual(s->zones.head->data->box, milBox(220, 20, 240, 40)));
    EXPECT_EQ(s->zones.tail->data->srFlag, 0);
    op(kAoiHistoryUndo);
    EXPECT_EQ(s->zones.count, 0);
    op(kAoiHistoryRedo);
    EXPECT_EQ(s->zones.count, 2);
    // The copy cannot be deleted by itself; the original takes its copies along.
    op(kAoiActionDelete);
    boxes().clear();
    // This point hits the copy, which only brings a message. 30, 30 hits the drawn zone and
    // removes both.
    at(230, 30);
    EXPECT_EQ(s->zones.count, 2);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], Msg_GetText(630, 24));
    at(30, 30);
    EXPECT_EQ(s->zones.count, 0);
    op(kAoiHistoryUndo);
    EXPECT_EQ(s->zones.count, 2) << "undo of the delete puts the zone and its copy back";
    back([&] { EXPECT_EQ(layer1->shapes.head->data->zones.count, 2); });
}

TEST_F(AoiPickTest, ZoneWithTheSwitchOffStaysInItsShapeAndOutsideEveryShapeIsRefused)
{
    stepAndRepeat();
    choose(2);
    // Run after the mode has started; the same rectangle that gave two zones in the test above now
    // gives one.
    Cmd_RunOp(w, 10554, 0, 0, 0, 0, 0, nullptr);
    rect(20, 20, 40, 40);
    EXPECT_EQ(working(1)->zones.count, 1);
    boxes().clear();
    // Reaches to 500, 400 mil, beyond the 400 by 300 mil board, so the zone is refused with one
    // message and the earlier one stays.
    rect(300, 200, 500, 400);
    EXPECT_EQ(working(1)->zones.count, 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], Msg_GetText(630, 19));
}

TEST_F(AoiPickTest, SwitchingBetweenAddAndDeleteEmptiesTheHistory)
{
    choose(2);
    rect(20, 20, 40, 40);
    op(kAoiActionDelete);
    op(kAoiActionAdd);
    // The added zone would go if the history had survived the two switches.
    op(kAoiHistoryUndo);
    EXPECT_EQ(working(1)->zones.count, 1);
}

// A rectangle in mils, drawn inside the master of 10 to 110 mil, and the number of strips
// expected: one for each side where the rectangle stops short of the master's edge.
struct SurroundRow {
    int32_t x1, y1, x2, y2;
    int zones;
};

class AoiPickSurroundTest : public AoiPickTest, public ::testing::WithParamInterface<SurroundRow> {};

TEST_P(AoiPickSurroundTest, RectangleInTheMasterGivesTheStripsAroundIt)
{
    stepAndRepeat();
    Cmd_RunOp(w, 10554, 0, 0, 0, 0, 0, nullptr);
    choose(6);
    Cmd_RunOp(w, 10554, 0, 0, 0, 0, 0, nullptr);
    const SurroundRow r = GetParam();
    rect(r.x1, r.y1, r.x2, r.y2);
    ASSERT_EQ(working(1)->zones.count, r.zones);
    // Summed in square mils, hence the two divisions. A gap between the strips would make the sum
    // too small and an overlap too large: for 30 to 90 both ways it must be 10000 - 3600 = 6400.
    int64_t area = 0;
    for (AoiNode<AoiExclZone>* z = working(1)->zones.head; z; z = z->next)
        area += Geom_BoxWidth(z->data->box) * Geom_BoxHeight(z->data->box) / kBoardMil / kBoardMil;
    EXPECT_EQ(area, 100 * 100 - int64_t {r.x2 - r.x1} * (r.y2 - r.y1)) << "the strips cover the rest exactly";
    boxes().clear();
    at(50, 50);
    ASSERT_EQ(boxes().size(), 1u) << "one zone each activation";
    EXPECT_EQ(boxes()[0], Msg_GetText(630, 33));
}

// From 11 to 109 the strips are one mil wide and cover 10000 - 98 * 98 = 396 square mils. In the
// last row only the left side lies on the master's edge, which leaves three strips.
INSTANTIATE_TEST_SUITE_P(Rows, AoiPickSurroundTest,
                         ::testing::Values(SurroundRow {30, 30, 90, 90, 4}, SurroundRow {10, 10, 90, 90, 2},
                                           SurroundRow {10, 30, 110, 90, 2}, SurroundRow {30, 10, 90, 110, 2},
                                           SurroundRow {11, 11, 109, 109, 4}, SurroundRow {10, 30, 90, 90, 3}));

TEST_F(AoiPickTest, StepAndRepeatZoneOutsideTheImagesIsRefused)
{
    stepAndRepeat();
    choose(6);
    boxes().clear();
    // Lies in the gap between the master, which ends at 110, and its image, which starts at 210.
    at(150, 50);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], Msg_GetText(630, 39));
    at(20, 20);
    // The first corner was inside the master, but x = 120 is past its right side at 110, so the
    // second message comes and no zone is made.
    at(120, 50);
    EXPECT_EQ(boxes().size(), 2u) << "the rectangle reaches out of the master";
    EXPECT_EQ(working(1)->zones.count, 0);
}

TEST_F(AoiPickTest, EndingTheCommandInAModeAbandonsTheSetUp)
{
    choose(1);
    rect(300, 250, 390, 290);
    // layer1 is invalid from here on. TearDown ends the same context once more, so AoiCtx_End has
    // to accept one whose job is already gone.
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    EXPECT_EQ(f->ctx.job, nullptr) << "the set-up ended and freed its job";
    EXPECT_EQ(f->idle, 1);
}

} // namespace

namespace {

// Data everywhere on the board but right of x = 390 mil.
int pickOnData(Workspace*, int32_t x, int32_t y, int, GeomPoint* at)
{
    *at = GeomPoint {x, y};
    // 390 mil itself still counts as data. The point is handed back in both cases, so only the
    // return value tells a miss.
    return x <= mil(390) ? 1 : 0;
}

class AoiPickSrTest : public AoiPickTest {
protected:
    void SetUp() override
    {
        AoiPickTest::SetUp();
        Aoi_Services().pickAt = pickOnData;
    }
    void TearDown() override
    {
        // The services outlive the test, so the stub is taken out again before the scene is torn
        // down.
        Aoi_Services().pickAt = nullptr;
        AoiPickTest::TearDown();
    }
    // Sets state and mode directly instead of going through AoiPick_Choose as choose() does.
    void startSr(int32_t mode)
    {
        AoiFlow_SetState(w, kAoiStateInteractive);
        AoiFlow_SetMode(w, mode);
        Cmd_SendEvent(w, 0, 0, kCmdEventStart);
    }
    // Master 10..60 mil square with its reference point at its lower left corner.
    void master()
    {
        // The two corners bring the command to step 2 and the reference point to step 3, where
        // images are picked.
        rect(10, 10, 60, 60);
        at(10, 10);
    }
    // The step-and-repeat set-up being drawn, apart from f->ctx.job->sr until Back is answered
    // with OK.
    AoiSrSetup* drawn() { return f->pick.sr; }
};

TEST_F(AoiPickSrTest, ImagesPickedByHandReachTheJobOnBackWithOk)
{
    startSr(5);
    master();
    EXPECT_EQ(w->command->step, 3);
    // An image is placed by where the master's reference point lands: 110, 10 puts the 50 mil
    // square at 110 to 160 across and 10 to 60 up.
    at(110, 10);
    at(10, 110);
    ASSERT_EQ(drawn()->images.count, 2);
    EXPECT_EQ(f->ctx.job->sr->images.count, 0) << "nothing reaches the job before Back";
    back([&] {
        const AoiSrSetup* sr = f->ctx.job->sr;
        EXPECT_TRUE(Geom_BoxesEqual(sr->master, milBox(10, 10, 60, 60)));
        EXPECT_EQ(sr->masterRef.x, mil(10));
        EXPECT_EQ(sr->images.count, 2);
        EXPECT_EQ(f->pending, 0) << "Define job reopened in its first form";
    });
}

TEST_F(AoiPickSrTest, PicksThatMissTheirStepAreRefusedAndTheStepStays)
{
    startSr(5);
    rect(10, 10, 60, 60);
    boxes().clear();
    at(100, 100);
    EXPECT_EQ(w->command->step, 2) << "the reference point lies outside the master";
    at(395, 30);
    EXPECT_EQ(w->command->step, 2) << "no data under the point";
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0], Msg_GetText(631, 27));
    EXPECT_EQ(boxes()[1], Msg_GetText(631, 33));
    at(10, 10);
    at(40, 40);
    EXPECT_EQ(drawn()->images.count, 0) << "an image on the master is refused";
    // With the reference at x = 60 the image's left side falls on the master's right side, which
    // counts as touching. At 61 there is a gap of one mil.
    at(60, 10);
    EXPECT_EQ(drawn()->images.count, 0) << "one that touches it too";
    at(61, 10);
    EXPECT_EQ(drawn()->images.count, 1) << "one unit away is taken";
}

TEST_F(AoiPickSrTest, UndoStepsBackThroughImagesThenTheReferenceThenTheMaster)
{
    startSr(5);
    master();
    at(110, 10);
    // Each undo takes back one stage: the image, then the reference point (step 3 to 2), then both
    // master corners together (step 2 to 0).
    Cmd_RunOp(w, 10557, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(drawn()->images.count, 0);
    Cmd_RunOp(w, 10557, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(w->command->step, 2);
    EXPECT_EQ(drawn()->masterRef.x, 0);
    Cmd_RunOp(w, 10557, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(w->command->step, 0);
    EXPECT_FALSE(Geom_BoxHasArea(drawn()->master));
}

TEST_F(AoiPickSrTest, MatrixPlacesTheGridOverTheDesignAndAThirdImageByHandIsRefused)
{
    startSr(4);
    master();
    // One image beside and one above the master set the pitch of the grid, 100 mil each way.
    at(110, 10);
    at(10, 110);
    boxes().clear();
    at(110, 110);
    EXPECT_EQ(drawn()->images.count, 2);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], Msg_GetText(631, 29));
    // Columns at 10, 110, 210 and 310 mil, rows at 10, 110 and 210: the board is 400 by 300.
    Cmd_RunOp(w, 10550, 0, 0, 0, 0, 0, nullptr);
    // Four columns by three rows make 12 places, one of them the master's own. A fifth column at
    // 410 would start off the board. The undo below removes the nine added images in one go.
    EXPECT_EQ(drawn()->images.count, 11);
    EXPECT_EQ(boxes().size(), 1u) << "every image of the grid landed";
    Cmd_RunOp(w, 10557, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(drawn()->images.count, 2) << "undo goes back to the two placed by hand";
}

TEST_F(AoiPickSrTest, AMasterAlreadyDefinedStartsAtTheImagesModeFourDropsTheOldOnes)
{
    AoiSrSetup* sr = f->ctx.job->sr;
    sr->master = milBox(10, 10, 60, 60);
    sr->masterRef = GeomPoint {mil(10), mil(10)};
    ASSERT_NE(AoiSr_AddImage(sr, mil(110), mil(10), 0.0), nullptr);
    startSr(5);
    // The job already holds a master with its reference point, so the first steps are skipped and
    // its image is taken over.
    EXPECT_EQ(w->command->step, 3);
    EXPECT_EQ(drawn()->images.count, 1);
    Cmd_RunOp(w, 10551, 0, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, 10557, 0, 0, 0, 0, 0, nullptr);
    f->pick.srModified = 0;
    // Called directly, because an End event sent through the command would end the whole set-up
    // and free the job that the next start needs.
    AoiPick_SrEvent(w, kCmdEventEnd, 0, 0);
    startSr(4);
    EXPECT_EQ(w->command->step, 3);
    EXPECT_EQ(drawn()->images.count, 0);
}

TEST_F(AoiPickSrTest, RotatingTheLastImageStaysWithinAFullTurn)
{
    startSr(5);
    master();
    at(110, 10);
    // Each run turns the image by 90 degrees; the fourth must wrap to 0 and not reach 360.
    for (int i = 0; i < 3; i++)
        Cmd_RunOp(w, 10549, 0, 0, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(AoiSr_LastImage(drawn())->angle, 270.0);
    Cmd_RunOp(w, 10549, 0, 0, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(AoiSr_LastImage(drawn())->angle, 0.0);
    // Erase All drops the master along with the images, so picking begins again at step 0.
    Cmd_RunOp(w, 10551, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(drawn()->images.count, 0) << "Erase All";
    EXPECT_EQ(w->command->step, 0);
}

TEST_F(AoiPickSrTest, BackWithoutAPickLeavesTheJobWithoutAsking)
{
    startSr(5);
    back([&] { EXPECT_TRUE(boxes().empty()); });
}

} // namespace
