#pragma once
// The fixture of the end-to-end sessions of the editing commands: the catalogue, the test clock,
// the road with the macro commands and the edit session's registrations, default answers to every
// box; newDesign() builds a fresh fixture design (prepareDesign() lets a test add to it), so that
// a session recorded on one design replays on another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/workspace.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/mac_play.h"
#include "script/mac_record.h"
#include "script/script_services.h"
#include "shell/app_road.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/macro_text.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"


namespace e2e_edit {

inline int answerByDefault(UiWindow*, const char*, const char*, uint32_t type) { return Ui_MessageBoxDefaultAnswer(type); }

inline std::string fileText(const std::string& path)
{
    std::string text;
    Os_ReadFile(path.c_str(), text);
    return text;
}


class EditMacroSession : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Clock_SetTest(1700000000, 0);
        Ui_SetMessageBoxBackend(answerByDefault);
        App_InstallRoad();
        Mac_RegisterCommands();
        EditSession_Register();
        registerCommands();
        Script_Services().editorTitle = [](Workspace*) { return "CAM Editor"; };
        Bas_SetErrorFolder(dir_.path().c_str());
        Cmd_ResetNotImplementedCount();
    }
    virtual void registerCommands() {}
    void TearDown() override
    {
        for (FixtureDesign& d : designs_)
            Fixture_Destroy(&d);
        Mac_ResetRecorder();
        Mac_RemoveRecorder();
        Script_Services().resetAll();
        Edit_Services().resetAll();
        Bas_SetErrorFolder(nullptr);
        Cmd_ResetHandlers();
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
        Fixture_Build(&designs_.back());
        Workspace* w = designs_.back().w;
        EditSession_Prepare(w);
        w->command->macroSwitch808 = 0;
        prepareDesign(designs_.back());
        return w;
    }

    virtual void prepareDesign(FixtureDesign&) {}

    TempDir dir_;
    std::vector<FixtureDesign> designs_;
};

} // namespace e2e_edit
