// Sectorize and Break at Vertex on the fixture design. Sectorize replaces the selected circle and
// arcs by chord lines (golden difference, one undo step, replayed from its operation on a fresh
// design), a circle's line starts and ends at its rightmost point, an arc whose stored end lies
// off the circle ends on the circle, a text in the selection stays. The interactive command asks
// the sector angle at a single pick and after multiple picks (an object picked again leaves the
// selection; an angle of a half turn or more is refused, Cancel drops the
// pick) and puts the old angle back at its end; the arc style operations store degrees, and the
// Arc/Circle Style settings run only the operations of values that changed; an operation that
// restates a value leaves the data unmodified. Break at Vertex splits a line
// at an inner vertex into two lines sharing it (golden, undo and redo, replayed from the command's
// recorded events), refuses a line's end vertices with its warning, and while it shows the line it
// keeps handling the program's messages. With group selection the command picks the arcs and
// circles of a window; its prompt names the selection mode and what the phase waits for.
#include "edit_ops_fixture.h"

#include "core/ws_blocks.h"
#include "picking/sel_access.h"
#include "edit/select/edit_select.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "platform/os/os_clock.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "support/undo_round_trip.h"

namespace {

constexpr int32_t kObject = 1;
constexpr int kArcStyleOk = 1998;
constexpr int kArcStyleCancel = 2;

class ChgSectorTest : public EditOpsTest {
protected:
    void selectObject(SList* list, Item* item)
    {
        SelList_Append(Sel_CurrentList(w_), SelList_NewItem(kObject, list, item, nullptr, item->layer));
    }
    void selectCurves()
    {
        selectObject(Dsn_Items(w_), d_.circle);
        selectObject(Dsn_Items(w_), d_.arc);
        selectObject(d_.sig->objects, Item_First(d_.sig->objects));
        selectObject(Dsn_Items(w_), d_.text);
    }
    Item* lastItem(SList* list) { return Item_Last(list); }
    SelItem* vertexItem(Item* line, int index)
    {
        Vertex* v = Vtx_First(line->line.vertices);
        for (int i = 0; i < index; ++i)
            v = Vtx_Next(v);
        return SelList_NewItem(9, Dsn_Items(w_), line, v, nullptr);
    }
};

TEST_F(ChgSectorTest, SectorizeReplacesTheSelectedCurvesByChordLinesAsOneStep)
{
    w_->settings->sectorAngle = 30.0;
    selectCurves();
    const std::string before = dump();
    std::string after;
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        EXPECT_EQ(runOp(kOpSectorize), 1);
        after = dump();
    });
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    const std::string diff = Dump_Diff(before, after);
    EXPECT_EQ(diff, golden("chg_sectorize_curves", diff)) << diff;
}

TEST_F(ChgSectorTest, SectorizeReplaysFromItsOperationOnAFreshDesign)
{
    w_->settings->sectorAngle = 30.0;
    selectCurves();
    runOp(kOpSectorize);
    const std::string done = dump();
    EditOps_RecordedOps().clear();
    Cmd_RunOp(w_, kOpSectorize, 0, 0, 0, 0, 0, nullptr);
    const std::vector<EditRecordedOp> ops = EditOps_RecordedOps();
    rebuild();
    w_->settings->sectorAngle = 30.0;
    selectCurves();
    for (const EditRecordedOp& r : ops)
        Cmd_DispatchOp(w_, r.op, r.a[0], r.a[1], r.a[2], r.a[3], r.a[4], nullptr);
    EXPECT_EQ(dump(), done);
}

TEST_F(ChgSectorTest, CircleLineStartsAndEndsAtItsRightmostPoint)
{
    w_->settings->sectorAngle = 0.5; // below 1 degree: 10 degrees
    selectObject(Dsn_Items(w_), d_.circle);
    ASSERT_EQ(Chg_SectorizeOp(w_), 1);
    Item* line = lastItem(Dsn_Items(w_));
    ASSERT_EQ(Item_GetKind(line), kItemLine);
    const Vertex* first = Vtx_First(line->line.vertices);
    const Vertex* last = Vtx_Last(line->line.vertices);
    EXPECT_EQ(first->x, 43000);
    EXPECT_EQ(first->y, 0);
    EXPECT_EQ(last->x, 43000);
    EXPECT_EQ(last->y, 0);
    EXPECT_EQ(line->line.vertices->count, 37) << "36 chords of 10 degrees";
    EXPECT_EQ(line->layer, d_.top);
    EXPECT_NE(line->refLink, nullptr) << "the line is entered in its layer's references";
}

TEST_F(ChgSectorTest, ArcWhoseEndLiesOffTheCircleEndsOnTheCircle)
{
    w_->settings->sectorAngle = 45.0;
    d_.arc->arc.ex = 50000;
    d_.arc->arc.ey = 9000; // four units of the radius beyond the circle, straight up
    selectObject(Dsn_Items(w_), d_.arc);
    ASSERT_EQ(Chg_SectorizeOp(w_), 1);
    const Vertex* last = Vtx_Last(lastItem(Dsn_Items(w_))->line.vertices);
    EXPECT_EQ(last->x, 50000);
    EXPECT_EQ(last->y, 5000);
}

TEST_F(ChgSectorTest, SectorizeLeavesOtherSelectedObjectsAsTheyWere)
{
    selectObject(Dsn_Items(w_), d_.text);
    selectObject(Dsn_Items(w_), d_.line);
    const std::string before = dump();
    EXPECT_EQ(Chg_SectorizeOp(w_), 0);
    EXPECT_EQ(dump(), before);
}

TEST_F(ChgSectorTest, SinglePickAsksTheAngleAndSectorizesTheCircleWithItForThisCommandOnly)
{
    w_->settings->sectorAngle = 30.0;
    const int a = UiResponder_AnswerDialog("SECTORIZE_DLG");
    UiResponder_SetText(a, 1003, "15");
    UiResponder_Press(a, kArcStyleOk);
    Cmd_Start(w_, kCmdSectorize);
    Cmd_SendEvent(w_, 40000, 3000, kCmdEventPoint);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the dialog opened at the pick";
    Item* line = lastItem(Dsn_Items(w_));
    ASSERT_EQ(Item_GetKind(line), kItemLine);
    EXPECT_EQ(line->line.vertices->count, 25) << "24 chords of 15 degrees";
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    EXPECT_EQ(w_->settings->sectorAngle, 15.0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->settings->sectorAngle, 30.0) << "the angle typed for the command does not outlast it";
    std::vector<std::vector<int32_t>> ops;
    for (const EditRecordedOp& r : EditOps_RecordedOps())
        if (r.op == kOpSetSectorize || r.op == kOpSetVoidSectorAngle || r.op == kOpSectorize)
            ops.push_back({r.op, r.a[0], r.a[1]});
    EXPECT_EQ(ops, (std::vector<std::vector<int32_t>>{{kOpSetSectorize, 1, 1500}, {kOpSectorize, 0, 0}}));
    const std::string after = dump();
    EXPECT_EQ(replayOnFreshDesign(), after);
}

TEST_F(ChgSectorTest, AngleOfAHalfTurnIsRefusedAndCancelDropsThePick)
{
    const int a = UiResponder_AnswerDialog("SECTORIZE_DLG");
    UiResponder_SetText(a, 1003, "180");
    UiResponder_Press(a, kArcStyleOk);
    UiResponder_Press(a, kArcStyleCancel);
    UiResponder_AnswerBox("*", kIdOk);
    const std::string before = dump();
    Cmd_Start(w_, kCmdSectorize);
    Cmd_SendEvent(w_, 40000, 3000, kCmdEventPoint);
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_EQ(UiResponder_Boxes()[0], std::string("[") + Msg_GetText(535, 1) + "] " + Msg_GetText(535, 2));
    for (const EditRecordedOp& r : EditOps_RecordedOps())
        EXPECT_TRUE(r.op != kOpSetSectorize && r.op != kOpSectorize) << "no arc style operation ran";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

// An object picked again in multiple mode was left in the selection, marked, and was sectorized
// with the rest.
TEST_F(ChgSectorTest, ObjectPickedAgainInMultipleModeLeavesTheSelectionAndStays)
{
    w_->view->cursorMode |= kEditModeMultiple;
    Cmd_Start(w_, kCmdSectorize);
    Cmd_SendEvent(w_, 40000, 3000, kCmdEventPoint);  // the circle
    Cmd_SendEvent(w_, 53536, 3536, kCmdEventPoint);  // the arc, halfway along
    Cmd_SendEvent(w_, 40000, 3000, kCmdEventPoint);  // the circle again
    ASSERT_EQ(SelList_Count(Sel_CurrentList(w_)), 1);
    EXPECT_EQ(Sel_ItemObject(Sel_CurrentList(w_)->first), d_.arc);
    const int a = UiResponder_AnswerDialog("SECTORIZE_DLG");
    UiResponder_SetText(a, 1003, "15");
    UiResponder_Press(a, kArcStyleOk);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(Item_GetKind(d_.circle), kItemCircle) << "the dropped circle stays a circle";
    EXPECT_EQ(Item_GetKind(lastItem(Dsn_Items(w_))), kItemLine) << "the arc became chords";
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 1);
    w_->view->cursorMode &= static_cast<uint8_t>(~kEditModeMultiple);
}

// Group selection took a single pick at each click: no window was ever asked for, and the arcs and
// circles inside one were never picked.
TEST_F(ChgSectorTest, WindowPickTakesTheArcsAndCirclesInsideAndBackSectorizesThem)
{
    w_->settings->sectorAngle = 30.0;
    w_->view->cursorMode |= kEditModeGroup;
    Cmd_Start(w_, kCmdSectorize);
    Cmd_SendEvent(w_, 34000, -4000, kCmdEventPoint);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_))) << "the first corner picks nothing";
    Cmd_SendEvent(w_, 56000, 6000, kCmdEventPoint);
    std::vector<const void*> picked;
    for (const SelItem* s = Sel_CurrentList(w_)->first; s; s = s->next)
        picked.push_back(Sel_ItemObject(s));
    EXPECT_EQ(picked, (std::vector<const void*>{d_.circle, d_.arc})) << "the line and texts nearby are filtered";
    const int a = UiResponder_AnswerDialog("SECTORIZE_DLG");
    UiResponder_SetText(a, 1003, "15");
    UiResponder_Press(a, kArcStyleOk);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(UiResponder_Pending(), 0) << "Back asked the angle";
    int lines = 0;
    for (Item* i = Item_First(Dsn_Items(w_)); i; i = i->next)
        lines += Item_GetKind(i) == kItemLine && i->line.vertices->count == 25;
    EXPECT_EQ(lines, 1) << "the circle as 24 chords of 15 degrees";
    EXPECT_EQ(Item_GetKind(lastItem(Dsn_Items(w_))), kItemLine);
    EXPECT_EQ(w_->command->step, 2) << "the next window's first corner";
    EXPECT_EQ(w_->command->done, 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->done, 1) << "Back with an empty selection ends the command";
    EXPECT_EQ(w_->view->cursorMode & kEditModeGroup, 0) << "group selection off at the end";
}

std::string gSectorPrompt;

// The prompt was one fixed text whatever the selection mode and the phase.
TEST_F(ChgSectorTest, PromptNamesTheSelectionModeAndWhatThePhaseWaitsFor)
{
    Edit_Services().showPrompt = [](Workspace*, const char* text) { gSectorPrompt = text; };
    auto text = [](int mode, int request) { return std::string(Msg_GetText(341, mode)) + Msg_GetText(341, request); };
    const struct {
        uint8_t modes;
        int mode;
    } cases[] = {{0, 3}, {kEditModeMultiple, 2}, {kEditModeGroup, 1}, {kEditModeGroup | kEditModeMultiple, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        w_->view->cursorMode = static_cast<uint8_t>((w_->view->cursorMode & ~(kEditModeGroup | kEditModeMultiple)) | c.modes);
        Cmd_Start(w_, kCmdSectorize);
        const bool window = c.modes & kEditModeGroup;
        EXPECT_EQ(gSectorPrompt, text(c.mode, window ? 5 : 4));
        if (window) {
            Cmd_SendEvent(w_, 0, 0, kCmdEventPoint);
            EXPECT_EQ(gSectorPrompt, text(c.mode, 6));
            Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
            EXPECT_EQ(gSectorPrompt, text(c.mode, 5)) << "Back at the second corner returns to the first";
            EXPECT_EQ(w_->command->done, 0);
        }
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        EXPECT_EQ(w_->command->done, 1);
    }
    w_->view->cursorMode &= static_cast<uint8_t>(~(kEditModeGroup | kEditModeMultiple));
    Cmd_Start(w_, kCmdSectorize);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    w_->view->cursorMode |= kEditModeGroup;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    EXPECT_EQ(gSectorPrompt, text(1, 5)) << "a mode changed while suspended sets the phase again";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

TEST_F(ChgSectorTest, ArcStyleOperationsStoreTheirAnglesInDegreesAndMarkOnlyChanges)
{
    const struct {
        int32_t op;
        int32_t a1;
        int32_t a2;
        int32_t sectorize;
        double angle;
        double voidAngle;
    } cases[] = {
        {kOpSetSectorize, 0, 1250, 0, 12.5, 30.0},
        {kOpSetSectorize, 1, 17999, 1, 179.99, 30.0},
        {kOpSetVoidSectorAngle, -3000, 0, 1, 179.99, 330.0},
        {kOpSetVoidSectorAngle, 76500, 0, 1, 179.99, 45.0},
    };
    w_->settings->secondAngle = 30.0;
    for (const auto& c : cases) {
        w_->settings->modified[w_->editorMode] = 0;
        EXPECT_EQ(runOp(c.op, c.a1, c.a2), 1);
        EXPECT_EQ(w_->settings->sectorize, c.sectorize);
        EXPECT_NEAR(w_->settings->sectorAngle, c.angle, 1e-9);
        EXPECT_NEAR(w_->settings->secondAngle, c.voidAngle, 1e-9);
        EXPECT_EQ(w_->settings->modified[w_->editorMode], 1);
    }
    w_->settings->modified[w_->editorMode] = 0;
    EXPECT_EQ(runOp(kOpSetVoidSectorAngle, 4500), 1);
    EXPECT_EQ(runOp(kOpSetSectorize, 1, 17999), 1);
    EXPECT_EQ(w_->settings->modified[w_->editorMode], 0) << "values restated unchanged (as a macro's start does)";
}

TEST_F(ChgSectorTest, ArcStyleSettingsRunOnlyTheOperationsOfChangedValues)
{
    w_->settings->sectorize = 0;
    w_->settings->sectorAngle = 10.0;
    w_->settings->secondAngle = 30.0;
    const int a = UiResponder_AnswerDialog("SECTORIZE_DLG");
    UiResponder_SetCheck(a, 1002, 1);
    UiResponder_SetText(a, 1003, "10");
    UiResponder_Press(a, kArcStyleOk);
    Cmd_Start(w_, kCmdArcStyle);
    std::vector<std::vector<int32_t>> ops;
    for (const EditRecordedOp& r : EditOps_RecordedOps())
        if (r.op == kOpSetSectorize || r.op == kOpSetVoidSectorAngle || r.op == kOpSectorize)
            ops.push_back({r.op, r.a[0], r.a[1]});
    EXPECT_EQ(ops, (std::vector<std::vector<int32_t>>{{kOpSetSectorize, 1, 1000}, {kOpSectorize, 0, 0}}))
        << "the switch changed; the voids' angle did not";
    EXPECT_EQ(w_->settings->sectorize, 1);
    EXPECT_EQ(w_->command->done, 1);
}

// Hundredths are typed and compared without binary noise: 0.57 times 100 is 56.999..., which a
// plain truncation takes for 56, storing less than was typed or running an unchanged value again.
TEST_F(ChgSectorTest, ArcStyleTakesTypedHundredthsExactlyAndSkipsTheStoredOnes)
{
    w_->settings->sectorize = 1;
    w_->settings->sectorAngle = 10.0;
    w_->settings->secondAngle = 57 / 100.0;
    const int a = UiResponder_AnswerDialog("SECTORIZE_DLG");
    UiResponder_SetCheck(a, 1002, 1);
    UiResponder_SetText(a, 1003, "0.57");
    UiResponder_SetText(a, 1004, "0.57");
    UiResponder_Press(a, kArcStyleOk);
    Cmd_Start(w_, kCmdArcStyle);
    std::vector<std::vector<int32_t>> ops;
    for (const EditRecordedOp& r : EditOps_RecordedOps())
        if (r.op == kOpSetSectorize || r.op == kOpSetVoidSectorAngle)
            ops.push_back({r.op, r.a[0], r.a[1]});
    EXPECT_EQ(ops, (std::vector<std::vector<int32_t>>{{kOpSetSectorize, 1, 57}})) << "the voids' angle is unchanged";
}

TEST_F(ChgSectorTest, BreakAtAnInnerVertexGivesTwoLinesSharingItAsOneStep)
{
    const std::string before = dump();
    std::string after;
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        EXPECT_EQ(Chg_BreakLineAtVertex(w_, vertexItem(d_.line, 1)), 0);
        after = dump();
    });
    const std::string diff = Dump_Diff(before, after);
    EXPECT_EQ(diff, golden("chg_break_line_middle", diff)) << diff;
}

TEST_F(ChgSectorTest, BreakAtEitherEndIsRefusedWithItsWarning)
{
    const std::string before = dump();
    for (int index : {0, 2}) {
        UiResponder_Clear();
        EXPECT_EQ(Chg_BreakLineAtVertex(w_, vertexItem(d_.line, index)), 1) << index;
        EXPECT_EQ(dump(), before) << index;
        ASSERT_EQ(UiResponder_Boxes().size(), 1u) << index;
        EXPECT_EQ(UiResponder_Boxes()[0], std::string("[Break at Vertex] ") + Msg_GetText(690, 2));
    }
}

TEST_F(ChgSectorTest, BreakReplaysFromTheCommandsRecordedEvents)
{
    Cmd_Start(w_, kCmdBreakAtVertex);
    Cmd_SendEvent(w_, 10000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    const std::string broken = dump();
    ASSERT_NE(broken, (rebuild(), dump())) << "the click broke the line";
    EXPECT_EQ(replayOnFreshDesign(), broken);
}

// The line is shown for half a second by a timer wait: messages that arrive meanwhile are handled.
int g_handled = 0;
UiResult countingProc(UiWindow*, uint32_t message, UiWParam, UiLParam)
{
    if (message == kWmUser)
        ++g_handled;
    return 0;
}

TEST_F(ChgSectorTest, BreakWaitHandlesMessagesInsteadOfSpinning)
{
    Clock_SetTest(1700000000, 0);
    const UiClass counting{"layers-test", countingProc, 0, 0, kUiNoBackground};
    Ui_RegisterClass(&counting);
    UiWindow* window = Ui_CreateWindow("layers-test", "", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
    g_handled = 0;
    Ui_PostMessage(window, kWmUser, 0, 0);
    EXPECT_EQ(Chg_BreakLineAtVertex(w_, vertexItem(d_.line, 1)), 0);
    EXPECT_EQ(g_handled, 1);
    Ui_DestroyWindow(window);
    Ui_UnregisterClass("layers-test");
    Clock_UseSystem();
}

} // namespace
