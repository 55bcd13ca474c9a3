#pragma once
// The fixture of the end-to-end tests that record steps as macros on one fixture design and play
// them headless on a fresh one: the program's own registration, boxes answered by their default
// button, a test clock, and a folder for the macros and the error file. A test adds its own stubs
// in registerModules().
#include <gtest/gtest.h>

#include <vector>

#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "picking/sel_current.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "layers/lyr_services.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "script/bas_run.h"
#include "script/mac_play.h"
#include "script/mac_record.h"
#include "script/script_services.h"
#include "shell/app_main.h"
#include "shell/app_road.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/program_registration.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "dispatch/cmd_registry.h"

class E2eMacroSession : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Clock_SetTest(1700000000, 0);
        Ui_SetMessageBoxBackend(
            [](UiWindow*, const char*, const char*, uint32_t type) { return Ui_MessageBoxDefaultAnswer(type); });
        E2e_RegisterProgram();
        registerModules();
        Script_Services().editorTitle = [](Workspace*) { return "CAM Editor"; };
    }
    void TearDown() override
    {
        // A command may have reached the shell's view state of a design: the shell frees it.
        for (FixtureDesign& d : designs_) {
            App_FreeShellState(d.w);
            Fixture_Destroy(&d);
        }
        Mac_ResetRecorder();
        Mac_RemoveRecorder();
        Script_Services().resetAll();
        Edit_Services().resetAll();
        LyrCmd_Services().resetAll();
        SelList_ReleasePool();
        E2e_UnregisterProgram();
        Cmd_ResetRoad();
        Ui_SetMessageBoxBackend(nullptr);
        UiResponder_Clear();
        // Dialogs made windows and measured text: both back ends let their caches go.
        Ui_Shutdown();
        Gdi_Shutdown();
        Clock_UseSystem();
        Msg_CloseCatalog();
    }
    virtual void registerModules() {}
    FixtureDesign& newDesign()
    {
        if (!designs_.empty())
            Undo_ResetJournals(designs_.back().w);
        designs_.emplace_back();
        Fixture_BuildKeepingKinds(&designs_.back());
        EditSession_Prepare(designs_.back().w);
        Bas_OptionsOf(designs_.back().w)->errorFolder = dir_.path();
        designs_.back().w->command->macroSwitch808 = 0;
        return designs_.back();
    }

    TempDir dir_;
    std::vector<FixtureDesign> designs_;
};
