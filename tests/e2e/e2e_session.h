#pragma once
// The road of the end-to-end macro sessions: the catalogue, a fixed clock, boxes answered by their
// default, the program's own registration, and fixture designs made one after another (a
// recording on the first, its replay on the next). A session adds its own stubs in
// registerModules and prepares each design in prepare.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/workspace.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/mac_record.h"
#include "script/script_services.h"
#include "shell/app_main.h"
#include "shell/app_road.h"
#include "support/design_fixture.h"
#include "support/program_registration.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

class MacroSessionTest : public testing::Test {
protected:
    static int answerByDefault(UiWindow*, const char*, const char*, uint32_t type)
    {
        return Ui_MessageBoxDefaultAnswer(type);
    }
    static std::string fileText(const std::string& path)
    {
        std::string text;
        Os_ReadFile(path.c_str(), text);
        return text;
    }
    virtual void registerModules() {}
    virtual void prepare(Workspace*) {}

    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Clock_SetTest(1700000000, 0);
        Ui_SetMessageBoxBackend(answerByDefault);
        E2e_RegisterProgram();
        registerModules();
        Script_Services().editorTitle = [](Workspace*) { return "CAM Editor"; };
        Cmd_ResetNotImplementedCount();
    }
    void TearDown() override
    {
        // A command may have reached the shell's state of a design: the shell frees it.
        for (FixtureDesign& d : designs_) {
            App_FreeShellState(d.w);
            Fixture_Destroy(&d);
        }
        Mac_ResetRecorder();
        Mac_RemoveRecorder();
        Script_Services().resetAll();
        Edit_Services().resetAll();
        E2e_UnregisterProgram();
        Cmd_ResetRoad();
        Ui_SetMessageBoxBackend(nullptr);
        Clock_UseSystem();
        Msg_CloseCatalog();
    }
    Workspace* newDesign()
    {
        // The journals are the program's; the kinds that free their entries are registered again
        // after the next design is built, so the entries go first.
        if (!designs_.empty())
            Undo_ResetJournals(designs_.back().w);
        designs_.emplace_back();
        Fixture_BuildKeepingKinds(&designs_.back());
        Workspace* w = designs_.back().w;
        Bas_OptionsOf(w)->errorFolder = dir_.path();
        prepare(w);
        w->command->macroSwitch808 = 0;
        return w;
    }

    TempDir dir_;
    std::vector<FixtureDesign> designs_;
};
