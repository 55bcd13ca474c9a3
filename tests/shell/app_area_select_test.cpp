// The area-selection mode as the shell wires it: the D-code text of the tool bar's filter dialog
// feeds the mode's filter, the tool bar shows only the Filter button while it runs, and group
// selection follows the mode.
#include "shell/app_area_select.h"

#include "dispatch/cmd_services.h"
#include "app_toolbar_test_support.h"
#include "picking/filt_area.h"
#include "picking/inp_services.h"
#include "model/workspace.h"
#include "shell/app_main.h"

namespace {

class AreaSelectShell : public ToolBarFixture {
protected:
    void SetUp() override
    {
        ToolBarFixture::SetUp();
        Svc_ForgetReports();
        saved_ = Inp_Services().save();
        App_RegisterAreaSelect();
    }
    void TearDown() override
    {
        Inp_Services().restore(saved_);
        Svc_ForgetReports();
        ToolBarFixture::TearDown();
    }
    int run(int event) { return Filt_AreaSelect(w_, 0, 0, event, "Teardrops: ", nullptr, nullptr); }
    SvcTable::Saved saved_;
};

TEST_F(AreaSelectShell, FilterTextsOperationsKeepTheTextsTheDialogShows)
{
    Cmd_RunOp(w_, kOpSetDcodeText, 0, 0, 0, 0, 0, "12:15, -14");
    Cmd_RunOp(w_, kOpSetToolRefText, 0, 0, 0, 0, 0, "3");
    Cmd_RunOp(w_, kOpSetTabIdText, 0, 0, 0, 0, 0, nullptr); // no text clears it
    EXPECT_STREQ(App_DcodeFilterText(w_), "12:15, -14");
    EXPECT_STREQ(App_ToolRefFilterText(w_), "3");
    EXPECT_STREQ(App_TabIdFilterText(w_), "");
    tbOps().clear();
    int answer = UiResponder_AnswerDialog("SELECTION_FILTER_DLG");
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(Tb_SelectionFilterDialog(w_), 1);
    ASSERT_GE(tbOps().size(), 3u);
    EXPECT_EQ(tbOps()[0], "10165 0 12:15, -14") << "the dialog opens with the kept texts";
    EXPECT_EQ(tbOps()[1], "10880 0 3");
    EXPECT_EQ(tbOps()[2], "10881 0 ");
}

TEST_F(AreaSelectShell, LongTextIsCutToTheField)
{
    std::string text(200, '1');
    Cmd_RunOp(w_, kOpSetDcodeText, 0, 0, 0, 0, 0, text.c_str());
    EXPECT_EQ(std::string(App_DcodeFilterText(w_)), text.substr(0, kFilterTextSize - 1));
}

TEST_F(AreaSelectShell, ModeRunsOnTheShellsServicesNotStandIns)
{
    Cmd_RunOp(w_, kOpSetDcodeText, 0, 0, 0, 0, 0, "12");
    w_->command->commandId = 0;
    run(kCmdEventStart);
    EXPECT_STREQ(App_DcodeFilterText(w_), "") << "the mode starts from every D-code";
    EXPECT_TRUE(w_->view->cursorMode & 0x80) << "group selection on";
    EXPECT_EQ(Tb_ListId(w_, 0), kAreaSelFilterButton);
    EXPECT_EQ(Tb_ListId(w_, 1), 0) << "only the Filter button";
    run(kCmdEventPoint);
    EXPECT_EQ(w_->view->rubberBand, kAreaSelBoxShape);
    EXPECT_EQ(run(kCmdEventEnd), kAreaSelEnded);
    EXPECT_FALSE(w_->view->cursorMode & 0x80) << "group selection off again";
    EXPECT_NE(Tb_ListId(w_, 0), kAreaSelFilterButton) << "the editor's own tool bar is back";
    for (const SvcEntry* entry : Inp_Services().entries())
        if (std::string(entry->name()).rfind("area", 0) == 0) {
            EXPECT_TRUE(entry->provided()) << entry->name();
        }
}

TEST_F(AreaSelectShell, NewDesignEmptiesTheTexts)
{
    Cmd_RunOp(w_, kOpSetDcodeText, 0, 0, 0, 0, 0, "12");
    Ws_NewDesign(w_);
    EXPECT_STREQ(App_DcodeFilterText(w_), "");
}

// The registration after the workspace registry was cleared (as the File menu's tests clear it)
// adds the new design's reset again: a flag of the module's own had kept it from doing so, and
// the texts then outlived a new design in whichever test ran after.
TEST(AreaSelectRegistration, NewDesignEmptiesTheTextsWhenRegisteredAgainAfterTheRegistryWasCleared)
{
    App_RegisterAreaSelect();
    Ws_ClearRegistry();
    App_RegisterAreaSelect();
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    Ws_CreateDesignData(w);
    w->editorMode = kEditorCam;
    Cmd_RunOp(w, kOpSetDcodeText, 0, 0, 0, 0, 0, "12");
    EXPECT_STREQ(App_DcodeFilterText(w), "12");
    Ws_NewDesign(w);
    EXPECT_STREQ(App_DcodeFilterText(w), "");
    App_FreeShellState(w); // as the shell's shut-down frees it
    Ws_Destroy(w);
    Cmd_ResetHandlers();
    Ws_ClearRegistry();
}

} // namespace
