// The pick-and-dialog Change commands through the command road on the fixture design: a picked
// component or net opens its dialog preset from it, and the dialog's OK runs the rename or
// part-pin operation; refused names keep the dialog open; while a macro plays no dialog opens.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "picking/snap_obj.h"
#include "edit/change/chg_apply.h"
#include "edit/change/chg_part_pins.h"
#include "edit/change/chg_pick.h"
#include "edit/change/chg_rename.h"
#include "edit_road_fixture.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_drill_spec.h"
#include "picking/sel_current.h"
#include "model/design_data.h"
#include "support/undo_round_trip.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_dump.h"

namespace {

// These ids go to the UiResponder calls that script the dialogs, so they have to match the
// controls of CHGNAME_DLG and CHG_PARTPIN_DLG; 1998 is the OK button in both.
enum : int { kNewNameEdit = 1004, kPickOk = 1998, kPickCancel = 1999, kByComponent = 1056, kByFootprint = 1057 };

// A test scripts the dialog's answers first and clicks afterwards, because the dialog opens and is
// answered while the point event is handled. An answer queued after the click would come too late.
class ChgPickTest : public EditRoadTest {
protected:
    void registerCommands() override
    {
        Chg_RegisterApplyOps();
        Chg_RegisterPickCommands();
    }
    // The rename operations with their journal kind, after the design model's kinds.
    void prepare() override
    {
        Chg_RegisterRenameOps();
        Snap_SetPixelRange(w_, 4);
    }
    // Each call starts the command afresh and sends one pick at design coordinates. By the time it
    // returns, the dialog has closed and its operation has run.
    void click(int32_t command, int32_t x, int32_t y)
    {
        Cmd_Start(w_, command);
        Cmd_SendEvent(w_, x, y, kCmdEventPoint);
    }
    // Queues one text and one OK; the returned handle lets further steps be added to the same
    // dialog's script.
    int answerName(const char* text)
    {
        const int a = UiResponder_AnswerDialog("CHGNAME_DLG");
        UiResponder_SetText(a, kNewNameEdit, text);
        UiResponder_Press(a, kPickOk);
        return a;
    }
    // Counts from 0, so n = 1 gives the second pin; a component with n or fewer pins gives null.
    Pin* pinOf(PlacedComp* c, int n)
    {
        Pin* p = Comp_GetPins(c)->first;
        for (int i = 0; p && i < n; ++i)
            p = p->next;
        return p;
    }
};

TEST_F(ChgPickTest, NetRenamedByClickingOneOfItsPads)
{
    answerName("POWER");
    click(kChgCmdNetname, 0, -10000);
    EXPECT_EQ(UiResponder_Pending(), 0) << "CHGNAME_DLG was shown";
    EXPECT_EQ(Net_FindByName(w_, "GND"), nullptr);
    // Comparing with the stored pointer shows that the same net object carries the new name, not a
    // new net put in its place.
    EXPECT_EQ(Net_FindByName(w_, "POWER"), d_.gnd);
    EXPECT_EQ(w_->command->commandId, kChgCmdNetname) << "the command stays for the next pick";
}

TEST_F(ChgPickTest, ReferenceDesignatorWithABlankIsRefusedAndTheDialogStays)
{
    // Both attempts belong to one dialog answer. The first OK is refused, so the second text and
    // OK reach the dialog that is still open.
    const int a = UiResponder_AnswerDialog("CHGNAME_DLG");
    UiResponder_SetText(a, kNewNameEdit, "R 9");
    UiResponder_Press(a, kPickOk);
    UiResponder_SetText(a, kNewNameEdit, "R9");
    UiResponder_Press(a, kPickOk);
    click(kChgCmdRefdes, 100000, 0);
    EXPECT_STREQ(Comp_GetRefdes(w_, d_.r1), "R9");
    const std::vector<std::string> boxes = UiResponder_Boxes();
    // One box for two presses of OK: "R 9" raised it and "R9" was accepted silently.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(336, 7)), std::string::npos) << boxes[0];
}

TEST_F(ChgPickTest, EmptyNetNameIsRefused)
{
    const int a = UiResponder_AnswerDialog("CHGNAME_DLG");
    UiResponder_SetText(a, kNewNameEdit, "");
    UiResponder_Press(a, kPickOk);
    // The refused empty name leaves the dialog open, so the script needs Cancel to close it.
    UiResponder_Press(a, kPickCancel);
    click(kChgCmdNetname, 0, -10000);
    EXPECT_EQ(Net_FindByName(w_, "GND"), d_.gnd);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(336, 9)), std::string::npos) << boxes[0];
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_))) << "Cancel lets the pick go";
}

TEST_F(ChgPickTest, PartPinsFromTheSelectedComponentReachTheOtherInstanceInOneUndoStep)
{
    // Only r1 is altered by hand; r2 keeps its own aperture, so a 9 found there later must have
    // come through the command.
    Pin_SetSingleAperture(pinOf(d_.r1, 0), 9);
    const int32_t before = pinOf(d_.r2, 0)->aperture;
    const int a = UiResponder_AnswerDialog("CHG_PARTPIN_DLG");
    UiResponder_Send(a, kByComponent, kBmClick, 0, 0);
    UiResponder_Press(a, kPickOk);
    click(kChgCmdPartPins, 100000, 0);
    EXPECT_EQ(UiResponder_Pending(), 0) << "CHG_PARTPIN_DLG was shown";
    EXPECT_EQ(pinOf(d_.r2, 0)->aperture, 9);
    Undo_UndoStep(w_);
    EXPECT_EQ(pinOf(d_.r2, 0)->aperture, before);
}

TEST_F(ChgPickTest, PartPinsFromTheFootprintReachEveryInstance)
{
    // Both instances start from 9, so the 5 expected at the end proves that the picked component
    // was rewritten as well as the other one.
    Pin_SetSingleAperture(pinOf(d_.r1, 1), 9);
    Pin_SetSingleAperture(pinOf(d_.r2, 1), 9);
    const int a = UiResponder_AnswerDialog("CHG_PARTPIN_DLG");
    UiResponder_Send(a, kByFootprint, kBmClick, 0, 0);
    UiResponder_Press(a, kPickOk);
    click(kChgCmdPartPins, 100000, 0);
    EXPECT_EQ(pinOf(d_.r1, 1)->aperture, 5);
    EXPECT_EQ(pinOf(d_.r2, 1)->aperture, 5);
}

TEST_F(ChgPickTest, WhileAMacroPlaysNoDialogOpensAndTheRecordedRenameApplies)
{
    w_->interactive = 0;
    click(kChgCmdDevname, 100000, 0);
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
    // The operation's arguments carry just the new name; the component it applies to is the one
    // picked by the click above.
    Cmd_RunOp(w_, kOpRenameDevname, 0, 0, 0, 0, 0, "RES10K");
    EXPECT_STREQ(Comp_GetDevname(w_, d_.r1), "RES10K");
}

} // namespace

namespace {

// "DrillSeqEditDo@" gives the first selected drill sequence the symbol editor's current rules in a
// step of its own (its link word kept) and lets the selection go; undo gives the old words back.
TEST_F(ChgPickTest, DrillSequenceEditTakesTheCurrentRulesWithUndo)
{
    NcData_AddModelServices();
    NcData_RegisterUndoKinds();
    SymbolDef* symbol = Dsn_Of(w_)->editSymbol;
    // Every word starts as 9, which makes a word the edit skips stand out from one it writes.
    int32_t words[15];
    for (int32_t& word : words)
        word = 9;
    NcDrillSequence* mark = DrillSeq_New(w_, symbol, 0, 0, 100, 0, words);
    int32_t expected[15];
    DrillSpec_SequenceWords(DrillSpec_Of(w_), expected);
    // The last word is the link word, which the edit must leave at the sequence's own 9 while
    // words 0 to 13 take the current rules.
    expected[14] = 9;
    // If the current rules also began with 9, the comparison could not show that this word was
    // written.
    ASSERT_NE(expected[0], 9);
    auto text = [](const int32_t* w) {
        std::string out;
        for (int i = 0; i < 15; ++i)
            out += std::to_string(w[i]) + " ";
        return out;
    };
    // Reads the words through the pointer at each call, so undo and redo have to restore them in
    // this same sequence.
    auto wordsOf = [&] { return text(mark->words); };
    Undo_ExpectRoundTrip(w_, wordsOf, [&] {
        SelList_Append(Sel_CurrentList(w_), SelList_NewItem(51, &symbol->drillSeqFirst, mark, nullptr, nullptr));
        EXPECT_EQ(Cmd_RunOp(w_, kOpDrillSeqEdit, 0, 0, 0, 0, 0, nullptr), 1);
        EXPECT_EQ(Sel_CurrentList(w_)->first, nullptr) << "the selection is let go";
        EXPECT_EQ(wordsOf(), text(expected));
    });
    EXPECT_EQ(Cmd_RunOp(w_, kOpDrillSeqEdit, 0, 0, 0, 0, 0, nullptr), 0) << "nothing selected";
}

} // namespace
