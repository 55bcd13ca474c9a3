// Find Step Image in the Panel editor: the command shows the panel's step-image list alone in the
// tool bar, a choice in the list comes back to it and switches the highlight of that image on,
// and its end gives the editor's tool bar back with the highlight off.
#include "app_toolbar_test_support.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "model/model_services.h"
#include "paneldata/pnl_data.h"
#include "shell/app_find.h"
#include "shell/app_setting_ops.h"

namespace {

constexpr int32_t kCmdFindStepImage = 573;
constexpr int kLabel = 1226, kList = 1227;

class FindStepImage : public ToolBarFixture {
protected:
    void SetUp() override
    {
        PnlData_AddModelServices();
        PnlData_RegisterServices(); // the panel's slot, made with the workspace
        ToolBarFixture::SetUp();
        App_RegisterFindAndEntry();
        App_RegisterSettingOps(); // "change_stepImageId@", which the list runs
        ASSERT_NE(Pnl_Of(w_), nullptr);
        for (int32_t x : {0, 1000, 2000})
            Pnl_AddImage(Pnl_Of(w_), x, 0, 0.0);
        w_->editorMode = kEditorPanel;
        Tb_BuildForEditor(w_);
    }
    void TearDown() override
    {
        w_->editorMode = kEditorCam;
        ToolBarFixture::TearDown();
        Model_Services().resetAll();
        Ws_ClearRegistry();
    }
    int entries() { return static_cast<int>(Ui_SendDlgItem(bar_, kList, kCbGetCount, 0, 0)); }
};

// The fault: the command said its list was not built and ended at once.
TEST_F(FindStepImage, TheListOfImagesWaitsForAChoiceAndTheEndGivesTheEditorsBarBack)
{
    const int editorFirst = Tb_ListId(w_, 0);
    Cmd_Start(w_, kCmdFindStepImage);
    EXPECT_EQ(w_->command->done, 0) << "the command waits on the list";
    const int want[] = {kTbSpacer, kLabel, kTbSpacer, kList};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tb_ListId(w_, i), want[i]) << i;
    EXPECT_EQ(Tb_ListId(w_, 4), 0);
    EXPECT_EQ(entries(), 3);
    EXPECT_EQ(Find_HiliteDcodeIsOn(w_), 0);

    // The second image chosen in the list: the step image id is set and the command resumes.
    Ui_SendDlgItem(bar_, kList, kCbSetCurSel, 1, 0);
    command(kList, kCbnSelChange);
    EXPECT_EQ(Ws_StepImageId(w_), 2);
    EXPECT_EQ(Find_HiliteDcodeIsOn(w_), 1) << "the chosen image is drawn highlighted";

    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_EQ(Find_HiliteDcodeIsOn(w_), 0);
    EXPECT_EQ(Tb_ListId(w_, 0), editorFirst) << "the editor's bar is back";
}

} // namespace
