#pragma once
// The tool bar's test fixture: the shell's main window with the tool bar shown, the catalogue
// open, no operation handlers, and every operation the controls run recorded through the macro
// journal as "op a1[ text]".
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/ap_services.h"
#include "shell/app_services.h"
#include "shell/app_toolbar.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "app_test_support.h"
#include "support/test_paths.h"

using TbOps = std::vector<std::string>;

inline TbOps& tbOps()
{
    static TbOps lines;
    return lines;
}

inline void tbRecordOp(Workspace*, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char* text)
{
    tbOps().push_back(std::to_string(op) + " " + std::to_string(a1) + (text ? std::string(" ") + text : ""));
}

class ToolBarFixture : public ShellWindowTest {
protected:
    void SetUp() override
    {
        Ap_RegisterModule(); // before the workspace, so that it gets its D-code table
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Cmd_ResetRoad();
        Cmd_ResetHandlers();
        tbOps().clear();
        MacJournal journal {};
        journal.recordOp = tbRecordOp;
        Cmd_MacSetJournal(&journal);
        App_ShellServices().resetAll();
        Tb_Toggle(w_, 0);
        bar_ = Tb_Window(w_);
        ASSERT_NE(bar_, nullptr);
        // The toggling buttons step from what they last showed; start every test from 0.
        Tb_ShowArcType(w_, 0);
        Tb_ShowPinType(w_, 0);
        Tb_ShowCircleSide(w_, 0);
        Tb_ShowCircleDir(w_, 0);
        Tb_ShowTextOrientation(w_, 0);
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        Cmd_ResetHandlers();
        Cmd_ResetRoad();
        App_ShellServices().resetAll();
        Ap_Services().resetAll();
        ShellWindowTest::TearDown();
    }
    static TbOps& ops() { return tbOps(); }
    void command(int id, uint32_t code)
    {
        Ui_SendMessage(bar_, kWmCommand, static_cast<UiWParam>(Ui_MakeParam(static_cast<uint32_t>(id), code)),
                       reinterpret_cast<UiLParam>(Ui_GetDlgItem(bar_, id)));
    }

    UiWindow* bar_ = nullptr;
};
