// The origin, datum, grid-origin and anchor commands driven through the road. Space Origin on a
// point makes it (0, 0): every object keeps its position relative to the new origin (golden
// difference) and the panelization anchor moves with the design; the shift cannot be undone and
// replays from the recorded operation. The datum dialog's entered coordinate, a Cancel and a No
// leave or shift the design as they say; the anchor is stored per editor, and the Part editor asks
// before moving the anchor of a part that placed components use. The grid-origin marker is on the
// screen while its command runs; an anchor click moves the editor's own
// anchor marker point and draws the marker there in green.
#include "edit_ops_fixture.h"

#include <cstdio>

#include "picking/cur_cursor.h"
#include "model/design_data.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "model/part_def.h"
#include "model/units.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// 12700 units of 2 nm are 25400 nm, which is 0.0254 mm or one thousandth of an inch.
constexpr int32_t kMil = 12700; // internal units of 2 nm

class OrgCommandTest : public EditOpsTest {
protected:
    // Runs a command through one picked point. End is sent only if the command has not finished by
    // itself: the anchor command, for instance, stays active after a click.
    void click(int32_t command, int32_t x, int32_t y)
    {
        Cmd_Start(w_, command);
        Cmd_SendEvent(w_, x, y, kCmdEventPoint);
        if (!w_->command->done)
            Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    }
    // The text and the button are queued before the click, because the dialog comes up while the
    // click is being handled. A null text leaves the dialog's coordinate as it is.
    void datum(int32_t x, int32_t y, const char* entered, int button)
    {
        const int a = UiResponder_AnswerDialog("CHANGEORIGINDATUM_DLG");
        if (entered)
            UiResponder_SetText(a, 600, entered);
        UiResponder_Press(a, button);
        click(kCmdDatum, x, y);
    }
};

// The commands' markers drawn into a bitmap of the view's screen size.
class OrgMarkerTest : public OrgCommandTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the workspace whose drawing is redirected below
        // belongs to it.
        OrgCommandTest::SetUp();
        dc_ = Gdi_CreateMemoryDC(nullptr);
        bitmap_ = Gdi_CreateBitmap(kSide, kSide, 32);
        // Selecting returns the bitmap that was in the DC before; it is kept so that TearDown can
        // select it again.
        old_ = Gdi_SelectBitmap(dc_, bitmap_);
        Cur_SetTargetDC(w_, dc_);
    }
    void TearDown() override
    {
        // Taken apart in reverse: the workspace lets go of the DC first, then the old bitmap is
        // selected back, because a bitmap should not be deleted while a DC still holds it.
        Cur_SetTargetDC(w_, nullptr);
        Gdi_SelectBitmap(dc_, old_);
        Gdi_DeleteBitmap(bitmap_);
        Gdi_DeleteDC(dc_);
        OrgCommandTest::TearDown();
    }
    // Reads the whole bitmap row by row, 1000 x 1000 values, so comparing two results notices a
    // change of a single pixel.
    std::vector<uint32_t> pixels()
    {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                out.push_back(Gdi_GetPixel(dc_, x, y));
        return out;
    }
    uint32_t pixelAt(GeomPoint p)
    {
        int32_t x = 0, y = 0;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Cur_WorldToScreen(w_, p, &x, &y));
        return Gdi_GetPixel(dc_, x, y);
    }

    static constexpr int32_t kSide = 1000;
    GdiDC* dc_ = nullptr;
    GdiBitmap* bitmap_ = nullptr;
    GdiBitmap* old_ = nullptr;
};

TEST_F(OrgCommandTest, SpaceOriginMakesThePickedPointTheOriginAndMovesTheAnchorWithTheDesign)
{
    DesignData* d = Dsn_Of(w_);
    // A start other than zero tells a shift from a plain overwrite: the picked point is
    // subtracted, so 1000 - 10000 gives -9000 and 2000 - 5000 gives -3000.
    d->originX = 1000;
    d->originY = 2000;
    const std::string before = dump();
    // Queued before the click, since the question is asked while the click is handled.
    UiResponder_AnswerBox("*", kIdYes);
    click(kCmdSpaceOrigin, 10000, 5000);
    const std::string after = dump();
    EXPECT_EQ(d->originX, 1000 - 10000);
    EXPECT_EQ(d->originY, 2000 - 5000);
    const std::string diff = Dump_Diff(before, after);
    EXPECT_EQ(diff, golden("org_space_origin", diff)) << diff;
    EXPECT_TRUE(journalEmpty());
}

TEST_F(OrgCommandTest, SpaceOriginReplaysFromItsRecordedOperation)
{
    UiResponder_AnswerBox("*", kIdYes);
    click(kCmdSpaceOrigin, 10000, 5000);
    const std::string moved = dump();
    EXPECT_EQ(replayOnFreshDesign(), moved);
}

TEST_F(OrgCommandTest, AnsweringNoLeavesTheDesignAndEndsTheCommand)
{
    const std::string before = dump();
    UiResponder_AnswerBox("*", kIdNo);
    click(kCmdSpaceOrigin, 10000, 5000);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(w_->command->done, 1);
}

TEST_F(OrgCommandTest, DatumAtZeroIsTheSpaceOriginAndAnEnteredPointShiftsByTheDifference)
{
    // Formatting the coordinate with the design's current units gives a text the dialog reads back
    // as the same point, whatever those units are.
    datum(100 * kMil, 200 * kMil, Units_FormatPairCurrent(w_, 0, 0).text, kIdOk);
    const std::string atZero = dump();
    // The same point is picked again on a fresh design, this time with Space Origin, and both
    // dumps must be equal. The workspace is set interactive again after each rebuild so that the
    // command asks its questions.
    rebuild();
    w_->interactive = 1;
    UiResponder_AnswerBox("*", kIdYes);
    click(kCmdSpaceOrigin, 100 * kMil, 200 * kMil);
    EXPECT_EQ(dump(), atZero);

    rebuild();
    w_->interactive = 1;
    // Emptied so that the search below finds just the operation this datum records.
    EditOps_RecordedOps().clear();
    datum(100 * kMil, 200 * kMil, Units_FormatPairCurrent(w_, 10 * kMil, 10 * kMil).text, kIdOk);
    const EditRecordedOp* shift = nullptr;
    for (const EditRecordedOp& r : EditOps_RecordedOps())
        if (r.op == 10081)
            shift = &r;
    ASSERT_NE(shift, nullptr);
    // The recorded shift is the picked point minus the entered one: 100 - 10 = 90 mils (1143000
    // units) in x and 200 - 10 = 190 mils (2413000 units) in y.
    EXPECT_EQ(shift->a[0], 90 * kMil);
    EXPECT_EQ(shift->a[1], 190 * kMil);
}

TEST_F(OrgCommandTest, CancelledDatumLeavesTheDesign)
{
    const std::string before = dump();
    datum(100 * kMil, 200 * kMil, nullptr, kIdCancel);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(w_->command->done, 1);
}

TEST_F(OrgCommandTest, AnchorIsStoredForTheCamEditorAndStaysActive)
{
    DesignData* d = Dsn_Of(w_);
    Cmd_Start(w_, kCmdAnchor);
    Cmd_SendEvent(w_, 3000, 4000, kCmdEventPoint);
    EXPECT_EQ(w_->command->done, 0) << "the command stays for further clicks";
    Cmd_SendEvent(w_, 5000, 6000, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    // The second click replaces the first. In this editor the anchor lives in the same originX and
    // originY that Space Origin shifts.
    EXPECT_EQ(d->originX, 5000);
    EXPECT_EQ(d->originY, 6000);
    EXPECT_EQ(d->anchorPresent, 1);
}

TEST_F(OrgCommandTest, PartAnchorOfAPartInUseAsksFirstAndCancelLeavesIt)
{
    DesignData* d = Dsn_Of(w_);
    ASSERT_NE(d->editPart, nullptr);
    // Giving the edited part the name of the fixture's resistor makes it count as a part that
    // placed components use, which is what brings up the question.
    std::snprintf(d->editPart->name, sizeof d->editPart->name, "%s", d_.resistor->name);
    w_->editorMode = kEditorPart;
    UiResponder_AnswerBox("Part Anchor", kIdCancel);
    Cmd_Start(w_, kCmdAnchor);
    // The question comes at the start, before a point is picked, so Cancel already ends the
    // command here.
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
    UiResponder_AnswerBox("Part Anchor", kIdOk);
    click(kCmdAnchor, 700, 800);
    EXPECT_EQ(Part_GetAnchor(d->editPart).x, 700);
    EXPECT_EQ(Part_GetAnchor(d->editPart).y, 800);
    // The mode is put back so that the base fixture takes down the design in the editor it was set
    // up with.
    w_->editorMode = kEditorCam;
}

TEST_F(OrgMarkerTest, GridOriginMarkerShowsWhileTheCommandRuns)
{
    // Taken before the command starts; the final comparison with it shows that erasing the marker
    // restores the pixels beneath it.
    const std::vector<uint32_t> blank = pixels();
    Cmd_Start(w_, kCmdGridOrigin);
    EXPECT_EQ(Cur_State(w_)->gridOriginShown, 1);
    const std::vector<uint32_t> atZero = pixels();
    EXPECT_NE(atZero, blank) << "the marker is drawn at the start";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(Cur_State(w_)->gridOriginShown, 0);
    EXPECT_EQ(pixels(), blank) << "the marker is erased at the end";
}

TEST_F(OrgMarkerTest, AnchorClickMovesTheEditorsMarkerPointAndDrawsItInGreen)
{
    Cmd_Start(w_, kCmdAnchor);
    // The view's rubber band is switched on for as long as the command runs and is back to 0 after
    // End.
    EXPECT_EQ(w_->view->rubberBand, 20);
    Cmd_SendEvent(w_, 30000, 20000, kCmdEventPoint);
    const GeomPoint first{30000, 20000};
    EXPECT_EQ(Cur_State(w_)->targetPoint[kEditorCam].x, first.x);
    EXPECT_EQ(Cur_State(w_)->targetPoint[kEditorCam].y, first.y);
    EXPECT_EQ(pixelAt(first), Gdi_Rgb(0, 255, 0));
    Cmd_SendEvent(w_, 60000, -10000, kCmdEventPoint);
    // The second click lies well away from the first, so this pixel can lose its green only by the
    // old marker being erased.
    EXPECT_NE(pixelAt(first), Gdi_Rgb(0, 255, 0)) << "the old marker is erased";
    EXPECT_EQ(pixelAt(GeomPoint{60000, -10000}), Gdi_Rgb(0, 255, 0));
    EXPECT_EQ(Cur_State(w_)->targetPoint[kEditorCam].x, 60000);
    // Marker points are kept in one slot per editor mode, and the clicks above wrote to the CAM
    // slot alone.
    EXPECT_EQ(Cur_State(w_)->targetPoint[kEditorPanel].x, 0) << "the marker point is the editor's own";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->view->rubberBand, 0);
    EXPECT_EQ(w_->command->done, 1);
}

TEST_F(OrgCommandTest, SymbolAnchorStartsFromTheViewsMarkerPoint)
{
    DesignData* d = Dsn_Of(w_);
    ASSERT_NE(d->editSymbol, nullptr);
    w_->editorMode = kEditorSymbol;
    // Set before the command starts, because the start copies the marker point into point1. The
    // click then updates both the symbol's stored anchor and the marker point.
    Cur_SetTargetPoint(w_, kEditorSymbol, GeomPoint{1500, 2500});
    Cmd_Start(w_, kCmdAnchor);
    EXPECT_EQ(w_->command->point1.x, 1500);
    EXPECT_EQ(w_->command->point1.y, 2500);
    Cmd_SendEvent(w_, 400, 500, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(d->editSymbol->anchorX, 400);
    EXPECT_EQ(d->editSymbol->anchorY, 500);
    EXPECT_EQ(Cur_State(w_)->targetPoint[kEditorSymbol].x, 400);
    w_->editorMode = kEditorCam;
}

} // namespace
