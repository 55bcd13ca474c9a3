// The origin, datum, grid-origin and anchor commands driven through the road. Space Origin on a
// point makes it (0, 0): every object keeps its position relative to the new origin (golden
// difference) and the panelization anchor moves with the design; the shift cannot be undone and
// replays from the recorded operation. The datum dialog's entered coordinate, a Cancel and a No
// leave or shift the design as they say; the anchor is stored per editor, and the Part editor asks
// before moving the anchor of a part that placed components use.
#include "lyr_fixture.h"

#include <cstdio>

#include "model/design_data.h"
#include "model/part_def.h"
#include "model/units.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int32_t kMil = 12700; // internal units of 2 nm

class OrgCommandTest : public LayerOpsTest {
protected:
    void click(int32_t command, int32_t x, int32_t y)
    {
        Cmd_Start(w_, command);
        Cmd_SendEvent(w_, x, y, kCmdEventPoint);
        if (!w_->command->done)
            Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    }
    void datum(int32_t x, int32_t y, const char* entered, int button)
    {
        const int a = UiResponder_AnswerDialog("CHANGEORIGINDATUM_DLG");
        if (entered)
            UiResponder_SetText(a, 600, entered);
        UiResponder_Press(a, button);
        click(kCmdDatum, x, y);
    }
};

TEST_F(OrgCommandTest, SpaceOriginMakesThePickedPointTheOriginAndMovesTheAnchorWithTheDesign)
{
    DesignData* d = Dsn_Of(w_);
    d->originX = 1000;
    d->originY = 2000;
    const std::string before = dump();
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
    datum(100 * kMil, 200 * kMil, Units_FormatPairCurrent(w_, 0, 0).text, kIdOk);
    const std::string atZero = dump();
    rebuild();
    w_->interactive = 1;
    UiResponder_AnswerBox("*", kIdYes);
    click(kCmdSpaceOrigin, 100 * kMil, 200 * kMil);
    EXPECT_EQ(dump(), atZero);

    rebuild();
    w_->interactive = 1;
    Lyr_RecordedOps().clear();
    datum(100 * kMil, 200 * kMil, Units_FormatPairCurrent(w_, 10 * kMil, 10 * kMil).text, kIdOk);
    const LyrRecordedOp* shift = nullptr;
    for (const LyrRecordedOp& r : Lyr_RecordedOps())
        if (r.op == 10081)
            shift = &r;
    ASSERT_NE(shift, nullptr);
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
    EXPECT_EQ(d->originX, 5000);
    EXPECT_EQ(d->originY, 6000);
    EXPECT_EQ(d->anchorPresent, 1);
}

TEST_F(OrgCommandTest, PartAnchorOfAPartInUseAsksFirstAndCancelLeavesIt)
{
    DesignData* d = Dsn_Of(w_);
    ASSERT_NE(d->editPart, nullptr);
    std::snprintf(d->editPart->name, sizeof d->editPart->name, "%s", d_.resistor->name);
    w_->editorMode = kEditorPart;
    UiResponder_AnswerBox("Part Anchor", kIdCancel);
    Cmd_Start(w_, kCmdAnchor);
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
    UiResponder_AnswerBox("Part Anchor", kIdOk);
    click(kCmdAnchor, 700, 800);
    EXPECT_EQ(Part_GetAnchor(d->editPart).x, 700);
    EXPECT_EQ(Part_GetAnchor(d->editPart).y, 800);
    w_->editorMode = kEditorCam;
}

} // namespace
