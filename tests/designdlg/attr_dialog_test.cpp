// The Attributes dialog on a copy of a list, answered headless: leaving an entry checks its texts
// (an empty value, a category and key another entry has) and stores them; Add goes through the
// New Attribute dialog; Cancel leaves the list. In the padstack editor, attribute changes become
// the padstack attribute operations on OK, which alone redraw nothing.
#include <string>
#include <vector>

#include "model/design_test_fixture.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "model/design_data.h"
#include "model/attr.h"
#include "model/padstack.h"
#include "model/pstk_edit.h"
#include "designdlg/design_dialogs.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace attr_dialog_test {

constexpr int kCategory = 1001, kKey = 1002, kValue = 1003, kAdd = 1004, kDelete = 1005, kOk = 1998, kCancel = 1999;

class AttrDialogTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        list_ = Attr_NewList();
        Attr_Add(list_, "Fab", "Finish", "HASL");
        Attr_Add(list_, "Fab", "Colour", "green");
    }
    void TearDown() override
    {
        Attr_FreeList(list_);
        UiResponder_Clear();
        Cmd_ResetHandlers();
        Ui_Shutdown();
        Gdi_Shutdown();
        DesignTest::TearDown();
    }
    std::string texts(const AttrList* list)
    {
        std::string out;
        for (const AttrEntry* e = list ? list->first : nullptr; e; e = e->next)
            out += std::string(e->category) + "`" + e->key + "=" + e->value + ";";
        return out;
    }
    AttrList* list_ = nullptr;
};

// The first entry is current at opening. A key that the other entry has is refused (the user goes
// back), then a new value is stored; Add makes a third entry; Delete removes the current one.
TEST_F(AttrDialogTest, LeavingAnEntryChecksAndStoresItsTexts)
{
    const int a = UiResponder_AnswerDialog("AttributeDlg");
    UiResponder_SetText(a, kKey, "colour");
    UiResponder_Press(a, kOk); // refused: Fab`Colour is taken
    UiResponder_SetText(a, kKey, " Finish ");
    UiResponder_SetText(a, kValue, " ENIG ");
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kDelete); // the new entry, current after Add
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kOk);
    UiResponder_AnswerBox("Attributes", kIdOk);
    for (const char* value : {"", "1.6"}) { // an empty value is refused and the dialog stays
        const int n = UiResponder_AnswerDialog("AddAttribDlg");
        UiResponder_SetText(n, kCategory, "Board");
        UiResponder_SetText(n, kKey, "Thickness");
        UiResponder_SetText(n, kValue, value);
        UiResponder_Press(n, kOk);
        if (!*value)
            UiResponder_SetText(n, kValue, "1.6"), UiResponder_Press(n, kOk);
    }
    EXPECT_EQ(DesignDlg_AttrEditListDialog(w_, nullptr, list_, "Board"), 1);
    EXPECT_EQ(texts(list_), "Fab`Finish=ENIG;Fab`Colour=green;Board`Thickness=1.6;");
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "[Attributes] An attribute with category Fab and key colour exists already.");
    EXPECT_EQ(boxes[1], "[Attributes] The value must not be empty.");
}

TEST_F(AttrDialogTest, CancelLeavesTheList)
{
    const int a = UiResponder_AnswerDialog("AttributeDlg");
    UiResponder_SetText(a, kValue, "ENIG");
    UiResponder_Press(a, kDelete);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(DesignDlg_AttrEditListDialog(w_, nullptr, list_, "Board"), 0);
    EXPECT_EQ(texts(list_), "Fab`Finish=HASL;Fab`Colour=green;");
}

// The padstack editor's Attributes button edits the working padstack; OK runs the attribute
// operations (the entry reaches the real padstack) and, with nothing else changed, answers 0.
TEST_F(AttrDialogTest, PadstackAttributesReachTheTableThroughTheirOperations)
{
    Pstk_RegisterOps();
    Padstack* real = Pstk_GetByIndex(w_->padstacksA, 1);
    w_->view->currentPadstack = real;
    Attr_ClearList(real->attrs);
    Attr_Add(real->attrs, "Fab", "Old", "x");
    Attr_Add(real->attrs, "Fab", "Kept", "y");
    const int e = UiResponder_AnswerDialog("PADSTACK_EDIT_DLG");
    UiResponder_Press(e, 4025);
    UiResponder_Press(e, kOk);
    const int a = UiResponder_AnswerDialog("AttributeDlg");
    UiResponder_Press(a, kDelete); // Fab`Old
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kOk);
    const int n = UiResponder_AnswerDialog("AddAttribDlg");
    UiResponder_SetText(n, kCategory, "Drill");
    UiResponder_SetText(n, kKey, "Back`Drill");
    UiResponder_SetText(n, kValue, "yes");
    UiResponder_Press(n, kOk);
    EXPECT_EQ(DesignDlg_PstkEditDialog(w_), 0) << "attribute changes alone redraw nothing";
    EXPECT_EQ(texts(real->attrs), "Fab`Kept=y;Drill`Back`Drill=yes;");
    w_->view->currentPadstack = nullptr;
}

} // namespace attr_dialog_test

namespace attr_dialog_test {

// Process-wide for the captureless journal hook: the operations a dialog's OK ran.
std::vector<std::string>* g_ops = nullptr;

// On OK the dialog's differences run as the list operations on the running command's list, and
// only those: a category or key changed only in case is no difference (lookups ignore case), a
// changed value is selected and set, a new entry added and given its value.
TEST_F(AttrDialogTest, EditWithOpsRunsOnlyTheDifferences)
{
    Attr_RegisterOps();
    std::vector<std::string> ops;
    g_ops = &ops;
    MacJournal journal{};
    journal.recordOp = [](Workspace*, int32_t op, int32_t, int32_t, int32_t, int32_t, int32_t, const char* text) {
        g_ops->push_back(std::to_string(op) + " " + (text ? text : ""));
    };
    Cmd_MacSetJournal(&journal);
    w_->command->commandId = 711;
    AttrList* board = Dsn_Of(w_)->boardAttrs;
    Attr_Add(board, "Fab", "Colour", "green");
    const int a = UiResponder_AnswerDialog("AttributeDlg");
    UiResponder_SetText(a, kCategory, "board"); // BOARD`thickness in another case
    UiResponder_SetText(a, kKey, "THICKNESS");
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kOk);
    const int n = UiResponder_AnswerDialog("AddAttribDlg");
    UiResponder_SetText(n, kCategory, "Fab");
    UiResponder_SetText(n, kKey, "Finish");
    UiResponder_SetText(n, kValue, "ENIG");
    UiResponder_Press(n, kOk);
    const int b = UiResponder_AnswerDialog("AttributeDlg");
    UiResponder_SetText(b, kValue, "2.4"); // the first entry again
    UiResponder_Press(b, kOk);
    EXPECT_EQ(DesignDlg_AttrEditWithOps(w_, board, "the Board"), 1);
    EXPECT_EQ(texts(board), "BOARD`thickness=1.6;Fab`Colour=green;Fab`Finish=ENIG;");
    EXPECT_EQ(DesignDlg_AttrEditWithOps(w_, board, "the Board"), 1);
    Cmd_MacSetJournal(nullptr);
    g_ops = nullptr;
    EXPECT_EQ(texts(board), "BOARD`thickness=2.4;Fab`Colour=green;Fab`Finish=ENIG;");
    const std::vector<std::string> expected{"10848 Fab`Finish", "10851 ENIG", "10850 BOARD`thickness", "10851 2.4"};
    EXPECT_EQ(ops, expected);
    w_->command->commandId = 0;
}

} // namespace attr_dialog_test
