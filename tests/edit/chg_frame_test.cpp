// The Change commands' selection frame through the command road on the fixture design: a picked
// selection finished with Back opens the list dialog, whose answer runs the apply operation (or
// the cancel operation); while a macro plays no dialog opens and the recorded operation applies.
#include <gtest/gtest.h>

#include <string>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "picking/snap_obj.h"
#include "edit/change/chg_apply.h"
#include "edit/change/chg_frame.h"
#include "edit/select/edit_select.h"
#include "edit_road_fixture.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/padstack.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_dump.h"

namespace {

// The tests send start, point, Back and end events to a workspace, then judge the outcome from the
// design's text dump, the selection list and the last prompt. The class's hooks supply what the
// events need: the apply operations and selection commands are registered, and a round D-code is
// defined for the tests to assign. Dialog answers come from the UI responder, so no test waits for
// a user.
constexpr int32_t kFrameRound = 621;
enum : int { kDcodeEntry = 2100, kListOk = 1998, kListCancel = 1999, kSpanCombo = 1070 };

// The prompt hook in SetUp is a lambda without captures, so it reaches the running test's string
// through this pointer. It is null while no test is set up, and the hook then drops the text.
std::string* gPrompt = nullptr;

class ChgFrameTest : public EditRoadTest {
protected:
    void SetUp() override
    {
        // Must come before the base SetUp: the design made there gets its D-code table from this
        // module's services, and prepare() adds an entry to that table.
        Ap_RegisterModule();
        EditRoadTest::SetUp();
        gPrompt = &prompt_;
        Edit_Services().showPrompt = [](Workspace*, const char* text) {
            if (gPrompt)
                *gPrompt = text;
        };
    }
    void TearDown() override
    {
        // Cleared first, so that a prompt shown during the rest of the teardown or later is not
        // written into a string that is about to be destroyed.
        gPrompt = nullptr;
        EditRoadTest::TearDown();
    }
    void registerCommands() override
    {
        Chg_RegisterApplyOps();
        Chg_RegisterSelectionCommands();
    }
    void prepare() override
    {
        Dcode_RegisterUndoKinds();
        Snap_SetPixelRange(w_, 4);
        ASSERT_GE(Dcode_DefineAt(Dcode_TableOf(w_), ApBase_DcodeNumberToIndex(kFrameRound), kApTypeRound, 200000, 200000,
                                 0.0, nullptr, Obj_DesignCapDefs(w_, 0)),
                  0);
    }
    void pickLine(int32_t command)
    {
        Cmd_Start(w_, command);
        Cmd_SendEvent(w_, 5000, 0, kCmdEventPoint);
    }
    void back() { Cmd_SendEvent(w_, 0, 0, kCmdEventBack); }
    // The field must be the text that directly follows the item's name in the dump, so a search
    // for "ap=1 L0" matches only if the first item is a line with that aperture.
    std::string lineWith(const char* field)
    {
        std::string line = "items[0] LINE ";
        line += field;
        return line;
    }

    std::string prompt_;
};

TEST_F(ChgFrameTest, DcodeChosenInTheListGoesToThePickedLineInOneUndoStep)
{
    // Starting the command marks the used padstacks as well. Marking them before the first dump
    // keeps that change out of the comparison after undo.
    Pstk_MarkUsed(w_);
    const std::string before = Dump_Design(w_);
    pickLine(kChgCmdDcode);
    EXPECT_EQ(prompt_, "CHANGE Dcode: [single] Pick objects; Back opens the list");
    // The answer is queued before Back, because the dialog opens and closes inside that event.
    const int a = UiResponder_AnswerDialog("DCODE_DLG");
    UiResponder_SetText(a, kDcodeEntry, "621");
    UiResponder_Press(a, kListOk);
    back();
    EXPECT_EQ(UiResponder_Pending(), 0) << "the list dialog was shown";
    const std::string index = "ap=" + std::to_string(ApBase_DcodeNumberToIndex(kFrameRound));
    EXPECT_NE(Dump_Design(w_).find(lineWith(index.c_str())), std::string::npos) << Dump_Diff(before, Dump_Design(w_));
    EXPECT_EQ(w_->command->commandId, kChgCmdDcode) << "the command stays for the next selection";
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    Undo_UndoStep(w_);
    EXPECT_EQ(Dump_Design(w_), before) << Dump_Diff(before, Dump_Design(w_));
}

TEST_F(ChgFrameTest, CancelOfTheListOnlyLetsTheSelectionGo)
{
    Pstk_MarkUsed(w_);
    const std::string before = Dump_Design(w_);
    pickLine(kChgCmdDcode);
    // Shows that the click hit something; otherwise the empty selection after Cancel would prove
    // nothing.
    EXPECT_FALSE(SelList_IsEmpty(Sel_CurrentList(w_)));
    UiResponder_Press(UiResponder_AnswerDialog("DCODE_DLG"), kListCancel);
    back();
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    EXPECT_EQ(Dump_Design(w_), before) << Dump_Diff(before, Dump_Design(w_));
    back();
    EXPECT_EQ(w_->command->commandId, 0) << "Back with an empty selection ends the command";
}

TEST_F(ChgFrameTest, WhileAMacroPlaysBackOpensNoDialogAndTheRecordedOperationApplies)
{
    w_->interactive = 0;
    pickLine(kChgCmdDcode);
    back();
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << "no dialog was shown";
    // The operation carries only the D-code number and works on the current selection, so Back
    // must have left the picked line selected.
    Cmd_RunOp(w_, kOpChgDcode, kFrameRound, 0, 0, 0, 0, nullptr);
    const std::string index = "ap=" + std::to_string(ApBase_DcodeNumberToIndex(kFrameRound));
    EXPECT_NE(Dump_Design(w_).find(lineWith(index.c_str())), std::string::npos);
}

TEST_F(ChgFrameTest, DestinationLayerDialogGivesTheChosenSpanKind)
{
    pickLine(kChgCmdDestLayer);
    const int a = UiResponder_AnswerDialog("CHGDESLYR_DLG");
    // List positions count from zero: position 1 is the second entry, which the dump shows as
    // span=2. The slash in the expected text keeps 2 from matching a longer number.
    UiResponder_Send(a, kSpanCombo, kCbSetCurSel, 1, 0);
    UiResponder_Press(a, kListOk);
    back();
    EXPECT_NE(Dump_Design(w_).find(lineWith("ap=1 L0 fill=0 span=2/")), std::string::npos);
}

TEST_F(ChgFrameTest, WithMultipleSelectionASecondClickDropsTheObject)
{
    Cmd_Start(w_, kChgCmdDcode);
    // Started on top of the Change command, this switches the picking mode. The two points then
    // select two objects, and repeating the first point brings the count from 2 to 1.
    Cmd_Start(w_, kEditCmdMultiple);
    Cmd_SendEvent(w_, 5000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 40000, 3000, kCmdEventPoint);
    EXPECT_EQ(SelList_Count(Sel_CurrentList(w_)), 2);
    Cmd_SendEvent(w_, 5000, 0, kCmdEventPoint);
    EXPECT_EQ(SelList_Count(Sel_CurrentList(w_)), 1);
    EXPECT_NE(prompt_.find("[multiple]"), std::string::npos) << prompt_;
}

} // namespace
