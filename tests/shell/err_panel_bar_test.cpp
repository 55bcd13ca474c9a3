// The Error Control Panel's bar on the shell's main window, headless: an Info > Find command opens
// it on its kind, its buttons walk and delete the results and show the buttons of the mode, and
// Close purges and closes it.
#include <string>

#include "app_test_support.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_ops.h"
#include "drc/err_panel.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "shell/app_road.h"
#include "shell/app_window.h"
#include "platform/ui/ui_window.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

enum : int { kPlaces = 2001, kFirst, kLast, kNext, kPrev, kAll, kEntries, kFix, kDeleteFix, kUnfixable,
             kDelCurrent, kDeleteAll, kUndelCurrent, kUndeleteAll, kClose };

class ErrPanelBarTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        App_ShellServices().destroyModeless = Ui_DestroyModeless;
        Ui_SetMessageBoxBackend([](UiWindow*, const char*, const char*, uint32_t type) {
            return Ui_MessageBoxDefaultAnswer(type);
        });
        main_ = App_TestFixtureWindow(&d_);
        ASSERT_NE(main_, nullptr);
        w_ = d_.w;
        App_InstallRoad();
        DrcOps_Register();
    }
    void TearDown() override
    {
        ErrPanel_Close(w_);
        Cmd_ResetHandlers();
        Cmd_ResetRoad();
        Ui_SetMessageBoxBackend(nullptr);
        Ui_DestroyWindow(main_);
        App_FreeShellState(w_);
        Fixture_Destroy(&d_);
        AppTest::TearDown();
    }
    void click(int id) { Ui_SendMessage(bar(), kWmCommand, Ui_MakeParam(static_cast<uint32_t>(id), 0), 0); }
    UiWindow* bar() { return ErrPanel_Of(w_)->window; }
    bool shown(int id) { return Ui_IsWindowVisible(Ui_GetDlgItem(bar(), id)) != 0; }
    bool enabled(int id) { return Ui_IsWindowEnabled(Ui_GetDlgItem(bar(), id)) != 0; }
    UiWindow* main_ = nullptr;
    FixtureDesign d_;
    Workspace* w_ = nullptr;
};

TEST_F(ErrPanelBarTest, FindCommandOpensTheBarAndItsButtonsWalkTheResults)
{
    Err_SetPanelKind(w_, kErrKindSlivers);
    for (int32_t x : {0, 1000})
        Err_AddResult(w_, Err_OnLayer(d_.top), 0, kErrFixPossible, 0, x, x + 10, x + 10, x, 0, 0, -1);
    Cmd_Start(w_, 517);
    ASSERT_NE(bar(), nullptr);
    EXPECT_STREQ(Ui_ModelessName(bar()), "ErrorControlPanel");
    EXPECT_EQ(Ui_SendDlgItem(bar(), kEntries, kCbGetCount, 0, 0), 3) << "the whole-layer entry and two results";
    EXPECT_TRUE(shown(kFirst));
    EXPECT_FALSE(shown(kNext));
    EXPECT_TRUE(shown(kDeleteAll));
    click(kFirst);
    EXPECT_TRUE(shown(kNext));
    EXPECT_TRUE(enabled(kNext));
    EXPECT_TRUE(shown(kFix)) << "a fixable result";
    EXPECT_TRUE(shown(kDelCurrent));
    click(kDelCurrent);
    EXPECT_TRUE(shown(kUndelCurrent));
    click(kUndelCurrent);
    EXPECT_TRUE(shown(kDelCurrent));
    click(kDelCurrent);
    click(kClose);
    EXPECT_EQ(bar(), nullptr);
    App_PumpMessages(w_);
    EXPECT_EQ(Err_CountStored(w_, kErrKindSlivers), 1) << "closing purged the deleted result";
    EXPECT_EQ(Ui_ModelessOpenWith(nullptr), 0);
}

} // namespace
