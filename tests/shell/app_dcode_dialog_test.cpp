#include <string>
#include <utility>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "shell/app_dcode_dialog.h"
#include "shell/app_dcode_queries.h"
#include "script/mac_query.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "app_test_support.h"
#include "model/aperture_base.h"
#include "model/padstack.h"
#include "platform/ui/ui_messages.h"
#include "support/test_paths.h"

namespace {

constexpr int kNumberBox = 2100;
constexpr int kList = 1997;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
constexpr int kRowHeight = 16; // the list's row pitch on the headless backend

// A workspace with round D10 (2 mil), D11 (5 mil) and D12 (12 mil) and the chooser registered.
class DcodeChooserTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        Ap_RegisterModule(); // before the workspace, so that it gets its D-code table
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        App_RegisterDcodeChooser();
        table_ = Dcode_TableOf(w_);
        ASSERT_NE(table_, nullptr);
        for (int32_t size : {50800, 127000, 304800}) {
            Aperture* ap = Ap_NewOfType(kApTypeRound);
            ASSERT_TRUE(ap->SetSizeX(size));
            EXPECT_GE(Dcode_Add(table_, ap), 0);
            Ap_Delete(ap);
        }
        Dcode_SetCurrent(w_, 1);
    }
    void TearDown() override
    {
        Ap_Services().resetAll();
        ShellWindowTest::TearDown();
    }

    // Queues an answer for the chooser; its steps are added by the caller.
    static int answer() { return UiResponder_AnswerDialog("DCODE_DLG"); }
    static void type(int answer, const char* text)
    {
        for (const char* c = text; *c; ++c)
            UiResponder_Send(answer, kNumberBox, kWmChar, static_cast<UiWParam>(*c), 0);
    }

    DcodeTable* table_ = nullptr;
};

TEST_F(DcodeChooserTest, OkAnswersTheCurrentDcodeThatOpensSelected)
{
    UiResponder_Press(answer(), kOk);
    EXPECT_EQ(Dcode_ChooseDialog(w_, main_, 0), 11);
}

TEST_F(DcodeChooserTest, APresetIndexWinsOverTheCurrentDcode)
{
    UiResponder_Press(answer(), kOk);
    EXPECT_EQ(Dcode_ChooseDialogWith(w_, main_, 0, 2), 12);
}

TEST_F(DcodeChooserTest, TypingANumberSelectsTheFirstDcodeThatBeginsWithIt)
{
    int a = answer();
    type(a, "12");
    UiResponder_Press(a, kOk);
    EXPECT_EQ(Dcode_ChooseDialog(w_, main_, 0), 12);
}

TEST_F(DcodeChooserTest, AClickOnARowChoosesItAtOnce)
{
    int a = answer();
    UiResponder_Send(a, kList, kWmLButtonDown, 0, Ui_MakeParam(4, 2 * kRowHeight + 2));
    EXPECT_EQ(Dcode_ChooseDialog(w_, main_, 0), 12);
}

TEST_F(DcodeChooserTest, NoneRowAnswersZeroAndCancelAnswersMinusOne)
{
    int a = answer();
    UiResponder_Send(a, kList, kWmLButtonDown, 0, Ui_MakeParam(4, 2));
    EXPECT_EQ(Dcode_ChooseDialogFrom(w_, main_), 0) << "the first row is [None]";
    UiResponder_Press(answer(), kCancel);
    EXPECT_EQ(Dcode_ChooseDialogFrom(w_, main_), -1);
}

// Command 850: the user's pick is made current through "setdcode@", so a macro records it.
TEST_F(DcodeChooserTest, ChooseCommandMakesThePickCurrent)
{
    int a = answer();
    type(a, "10");
    UiResponder_Press(a, kOk);
    Cmd_Start(w_, 850);
    EXPECT_EQ(Dcode_Current(w_), 0);
    EXPECT_EQ(w_->command->commandId, 0) << "the command is done";
}

// The script reads the current aperture and the table through its queries: mils by default,
// D-code numbers for apertures.
TEST_F(DcodeChooserTest, ScriptQueriesReadTheCurrentAperture)
{
    App_RegisterDcodeQueries();
    w_->settings->unit = 0;
    auto query = [this](const char* name) {
        BasValue v {};
        int type = Mac_CallQuery(w_, Mac_FindQuery(name), &v);
        return std::make_pair(type, v);
    };
    EXPECT_EQ(query("activedcode!").second.l, 11);
    EXPECT_EQ(query("dcodeshape!").second.l, kApTypeRound);
    EXPECT_DOUBLE_EQ(query("dcodesizex!").second.d, 10.0);
    EXPECT_DOUBLE_EQ(query("dcodeextentsy!").second.d, 10.0);
    EXPECT_EQ(query("highestdcode!").second.l, 12) << "only D10 to D12 defined: none of D70 to D73";
    EXPECT_EQ(query("blankdcode!").second.l, 10) << "no aperture is used yet";
    auto description = query("dcodedescript!");
    EXPECT_EQ(description.first, kBasString);
    EXPECT_NE(std::string(description.second.s).find("Round"), std::string::npos) << description.second.s;
    Dcode_SetCurrent(w_, 5); // an empty entry
    EXPECT_EQ(query("dcodeshape!").second.l, 0);
    EXPECT_DOUBLE_EQ(query("dcodesizex!").second.d, 0.0);
}

// The shell's own state: the version as a number, the cursor in mils, the padstack by number.
TEST_F(DcodeChooserTest, ScriptQueriesReadTheShellState)
{
    App_RegisterStateQueries();
    w_->settings->unit = 0;
    w_->view->cursorX = 127000;
    w_->view->cursorY = -25400;
    auto query = [this](const char* name) {
        BasValue v {};
        Mac_CallQuery(w_, Mac_FindQuery(name), &v);
        return v;
    };
    EXPECT_DOUBLE_EQ(query("version!").d, 7.0) << "the digits before the first dot of 7.5";
    EXPECT_DOUBLE_EQ(query("coordx!").d, 10.0);
    EXPECT_DOUBLE_EQ(query("coordy!").d, -2.0);
    Padstack* current = w_->view->currentPadstack;
    EXPECT_EQ(query("activepadstack!").l, current ? current->index + 1 : 0) << "numbers count from 1";
    w_->view->currentPadstack = nullptr;
    EXPECT_EQ(query("activepadstack!").l, 0);
    w_->view->currentPadstack = current;
}

} // namespace
