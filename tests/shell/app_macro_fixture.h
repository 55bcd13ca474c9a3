#pragma once
// A design driven by macros, as a recorded session replays it: the command road and the macro
// statements installed, boxes answered by their default button, one empty selection per editor,
// and macros played from a scratch folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app_main.h"
#include "shell/app_road.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/sel_item.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/mac_play.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

class MacroDesignTest : public testing::Test {
protected:
    static constexpr int32_t kInch = 12700000;

    // Registers what the test's commands need before the workspace is made.
    virtual void registerCommands() {}
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ui_SetMessageBoxBackend([](UiWindow*, const char*, const char*, uint32_t type) {
            return Ui_MessageBoxDefaultAnswer(type);
        });
        App_InstallRoad();
        Mac_RegisterCommands();
        registerCommands();
        Cmd_ResetNotImplementedCount(); // the run's count: what earlier tests ran does not count
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0x000000u, 0xFFFFFFu);
        Ws_CreateDesignData(w_);
        w_->command->macroSwitch808 = 0;
        for (SelList*& list : w_->view->selections)
            if (!list) {
                list = SelList_NewList();
                made_.push_back(&list);
            }
    }
    void TearDown() override
    {
        for (SelList** list : made_) {
            SelList_FreeList(*list);
            *list = nullptr;
        }
        App_FreeShellState(w_);
        Ws_Destroy(w_);
        Cmd_ResetHandlers();
        Cmd_ResetRoad();
        Ui_SetMessageBoxBackend(nullptr);
        SelList_ReleasePool();
        Msg_CloseCatalog();
        Gdi_Shutdown(); // the fonts the dialogs of a macro opened
    }
    void play(const char* name, const std::string& statements)
    {
        std::string path = dir_.file(name);
        std::string text = "' Tolvane Technologies Macro Revision: 1.0\r\n" + statements;
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        Bas_RunMacro(w_, path.c_str(), 0, 0, 0, 0);
        EXPECT_EQ(Bas_LastError(w_), -1) << name;
    }
    // A line 0.1 inch long and 0.01 inch wide from (0, y) on the current layer.
    void line(int32_t y)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, 0, y, 0);
        Vtx_Append(v, kInch / 10, y, 0);
        DrawAttr pen = *w_->drawAttr;
        pen.width = kInch / 100;
        ASSERT_NE(Item_CreateLine(w_, Dsn_Items(w_), v, &pen, nullptr, 1), nullptr);
    }

    TempDir dir_;
    std::vector<SelList**> made_;
    Workspace* w_ = nullptr;
};
