// The padstack editor's dialog answered headless: the D-code buttons of the layer rows, the name
// field, Add, Delete of a used padstack, Cancel and OK.
#include <string>

#include "core/msg_catalog.h"
#include "model/design_test_fixture.h"
#include "dispatch/cmd_registry.h"
#include "model/aperture_base.h"
#include "model/padstack.h"
#include "model/pstk_edit.h"
#include "designdlg/design_dialogs.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace pstk_edit_dialog_test {

constexpr int kNameField = 4017, kNumberFirst = 2630, kAddButton = 4020, kDeleteButton = 4018;
constexpr int kOkButton = 1998, kCancelButton = 1999;

int32_t g_chosen = 0; // what the D-code chooser answers

class PstkEditDialogTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        Pstk_RegisterOps();
        Model_Services().chooseDcode = [](Workspace*, UiWindow*, int, int32_t) { return g_chosen; };
        w_->view->currentPadstack = real(1); // the editor opens on padstack 2, "VIA20"
    }
    void TearDown() override
    {
        w_->view->currentPadstack = nullptr;
        UiResponder_Clear();
        Cmd_ResetHandlers();
        Ui_Shutdown();
        Gdi_Shutdown();
        DesignTest::TearDown();
    }
    Padstack* real(int32_t i) { return Pstk_GetByIndex(w_->padstacksA, i); }
    int rowOf(const Layer* layer) { return Layer_IndexOf(Layer_CurrentList(w_), layer); }
};

// A D-code picked on a row's button becomes the pad on that layer once OK commits it.
TEST_F(PstkEditDialogTest, NumberButtonSetsThePadAndOkCommits)
{
    g_chosen = ApBase_DcodeIndexToNumber(12);
    const int a = UiResponder_AnswerDialog("PADSTACK_EDIT_DLG");
    UiResponder_Press(a, kNumberFirst + rowOf(f_.top));
    UiResponder_Press(a, kOkButton);
    EXPECT_EQ(DesignDlg_PstkEditDialog(w_), 1);
    EXPECT_EQ(Pstk_PadAperture(real(1), f_.top), 12);
}

// "[None]" removes the pad; Cancel leaves the real padstack as it was.
TEST_F(PstkEditDialogTest, CancelLeavesTheRealPadstack)
{
    g_chosen = 0;
    const int a = UiResponder_AnswerDialog("PADSTACK_EDIT_DLG");
    UiResponder_Press(a, kNumberFirst + rowOf(f_.top));
    UiResponder_Press(a, kCancelButton);
    EXPECT_EQ(DesignDlg_PstkEditDialog(w_), 0);
    EXPECT_EQ(Pstk_PadAperture(real(1), f_.top), 10);
    EXPECT_EQ(Pstk_GetByIndex(w_->padstacksB, 1)->firstPad, nullptr) << "the working table is cleared";
}

// The name field keeps 15 characters; Add makes the lowest index without a line current and it
// takes the name.
TEST_F(PstkEditDialogTest, AddAndNameANewPadstack)
{
    const int a = UiResponder_AnswerDialog("PADSTACK_EDIT_DLG");
    UiResponder_Press(a, kAddButton);
    UiResponder_SetText(a, kNameField, "PAD_NAME_OF_20_CHARS");
    UiResponder_Send(a, kNameField, kWmKillFocus, 0, 0);
    UiResponder_Press(a, kOkButton);
    EXPECT_EQ(DesignDlg_PstkEditDialog(w_), 1);
    EXPECT_STREQ(real(0)->name, "PAD_NAME_OF_20_") << "index 0 is the lowest without a line";
}

// Deleting a used padstack asks first; Yes leaves it without pads, and OK commits that.
TEST_F(PstkEditDialogTest, DeleteOfAUsedPadstackAsks)
{
    for (int answer : {kIdNo, kIdYes}) {
        SCOPED_TRACE(answer == kIdYes ? "Yes" : "No");
        UiResponder_AnswerBox(Msg_GetText(489, 2), answer);
        const int a = UiResponder_AnswerDialog("PADSTACK_EDIT_DLG");
        UiResponder_Press(a, kDeleteButton);
        UiResponder_Press(a, kOkButton);
        EXPECT_EQ(DesignDlg_PstkEditDialog(w_), answer == kIdYes ? 1 : 0);
        EXPECT_EQ(Pstk_PadAperture(real(1), f_.top), answer == kIdYes ? -1 : 10);
        EXPECT_TRUE(Pstk_IsUsed(real(1)));
    }
}

} // namespace pstk_edit_dialog_test
