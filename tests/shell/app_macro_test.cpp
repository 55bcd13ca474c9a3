// The macro player's registration with the shell: the Macro menu's greying follows the recorder.
#include <string>

#include "script/script_services.h"
#include "shell/app_macro.h"
#include "shell/app_menus.h"
#include "shell/app_road.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_services.h"
#include "app_test_support.h"
#include "platform/ui/ui_menu.h"
#include "script/mac_record.h"
#include "support/test_paths.h"

namespace {

class MacroRegistrationTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        savedHooks_ = Cmd_Services().save();
        Mac_ResetRecorder();
    }
    void TearDown() override
    {
        Mac_ResetRecorder();
        Mac_RemoveRecorder();
        Script_Services().resetAll();
        Cmd_Services().restore(savedHooks_);
        for (int mode = 0; mode < kEditorCount; ++mode)
            App_DestroyMenu(w_, mode);
        ShellWindowTest::TearDown();
    }
    // Whether the item is greyed once the Macro pop-up of the CAM editor has opened.
    bool greyedInMacroMenu(int32_t id)
    {
        w_->editorMode = kEditorCam;
        App_SetEditorMenu(w_, App_EditorMenuName(kEditorCam));
        UiMenu* macro = App_MacroMenuOfEditor(w_, kEditorCam);
        EXPECT_NE(macro, nullptr);
        if (!macro)
            return false;
        Menu_UpdatePopup(w_, macro);
        uint32_t state = Ui_GetMenuState(macro, static_cast<uint32_t>(id), kMfByCommand);
        EXPECT_NE(state, kMfNotFound) << id;
        return state != kMfNotFound && (state & kMfGrayed);
    }

    SvcTable::Saved savedHooks_;
};

// Without the registration the menu cannot know a recording runs: Record stays available and the
// user could start a second recording over the open macro file.
TEST_F(MacroRegistrationTest, RecordAndStopGreyingFollowsTheRecording)
{
    App_RegisterMacroPlayer();
    EXPECT_FALSE(greyedInMacroMenu(kMacCmdRecord));
    EXPECT_TRUE(greyedInMacroMenu(kMacCmdStop));
    EXPECT_TRUE(greyedInMacroMenu(kMacCmdRecordComment));

    ASSERT_EQ(Mac_OpenRecording(w_, (root_.path() + "/r.mac").c_str()), 1);
    EXPECT_TRUE(greyedInMacroMenu(kMacCmdRecord));
    EXPECT_FALSE(greyedInMacroMenu(kMacCmdStop));
    EXPECT_FALSE(greyedInMacroMenu(kMacCmdRecordComment));

    Mac_CloseRecording(w_);
    EXPECT_FALSE(greyedInMacroMenu(kMacCmdRecord));
    EXPECT_TRUE(greyedInMacroMenu(kMacCmdStop));
}

} // namespace
