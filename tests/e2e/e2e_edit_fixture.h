#pragma once
// The fixture of the end-to-end sessions of the editing commands: the catalogue, the test clock,
// the program's own registration, default answers to every box; newDesign() builds a fresh fixture design (prepareDesign() lets a test add to it), so that
// a session recorded on one design replays on another.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/mac_play.h"
#include "script/mac_record.h"
#include "script/script_services.h"
#include "shell/app_main.h"
#include "shell/app_road.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/macro_text.h"
#include "support/program_registration.h"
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
        E2e_RegisterProgram();
        // The fixture design is not one the program made: its texts carry no font, so their
        // boxes keep the model's own rule.
        Model_Services().textExtents = nullptr;
        registerCommands();
        Script_Services().editorTitle = [](Workspace*) { return "CAM Editor"; };
        Cmd_ResetNotImplementedCount();
    }
    virtual void registerCommands() {}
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
        EditSession_Prepare(w);
        Bas_OptionsOf(w)->errorFolder = dir_.path();
        defineFixtureApertures(w);
        w->command->macroSwitch808 = 0;
        prepareDesign(designs_.back());
        return w;
    }

    virtual void prepareDesign(FixtureDesign&) {}

    // The fixture's objects name D-codes 0 to 15 without defining them; in the program's aperture
    // table an undefined D-code is no pad, so each becomes a round of (index + 1) mil.
    static void defineFixtureApertures(Workspace* w)
    {
        if (!Dcode_TableOf(w))
            return;
        Undo_PushTag(w, 0); // part of the design as built, not an edit
        for (int32_t index = 0; index < 16; ++index) {
            if (!Dcode_IsUndefined(Dcode_TableOf(w), index))
                continue;
            Aperture* ap = Ap_NewOfType(kApTypeRound);
            ap->SetSizeX((index + 1) * 12700);
            Dcode_PutAt(Dcode_TableOf(w), index, &ap);
        }
        Undo_PopTag(w);
    }

    // Records a session step by step (each step a macro of its own, compared with the golden dumps
    // of tests/data/edit/<stem>_<n>.txt), then plays each macro on a fresh design: the replay
    // records the same statements and leaves the same dump. `session` runs the steps, calling its
    // second argument after each one; `interactive` keeps the first design's dialogs (else it plays
    // as a recorded session does, without them).
    using Session = std::function<int(Workspace*, const std::function<void()>&)>;
    using DumpFn = std::function<std::string(Workspace*)>;
    void recordAndReplay(const std::string& stem, const Session& session, const DumpFn& dump, bool interactive = false)
    {
        designs_.reserve(2);
        Workspace* first = newDesign();
        if (!interactive)
            first->interactive = 0;
        std::vector<std::string> macros{dir_.file("step1.mac")};
        std::vector<std::string> dumps;
        ASSERT_EQ(Mac_OpenRecording(first, macros.back().c_str()), 1);
        const int steps = session(first, [&] {
            Mac_CloseRecording(first);
            dumps.push_back(dump(first));
            const std::string expected = EditSession_GoldenOf(stem, int(dumps.size()), dumps.back());
            EXPECT_TRUE(dumps.back() == expected) << "recording, step " << dumps.size() << "\n"
                                                  << Dump_Diff(expected, dumps.back());
            macros.push_back(dir_.file("step" + std::to_string(macros.size() + 1) + ".mac"));
            Mac_OpenRecording(first, macros.back().c_str());
        });
        Mac_CloseRecording(first);
        ASSERT_EQ(int(dumps.size()), steps);
        Workspace* second = newDesign();
        for (int i = 0; i < steps; ++i) {
            const std::string again = dir_.file("replay" + std::to_string(i + 1) + ".mac");
            ASSERT_EQ(Mac_OpenRecording(second, again.c_str()), 1);
            Bas_RunMacro(second, macros[i].c_str(), 0, 0, 0, 0);
            Mac_CloseRecording(second);
            EXPECT_EQ(Bas_LastError(second), -1) << "step " << i + 1;
            EXPECT_EQ(MacroText_Statements(fileText(again)), MacroText_Statements(fileText(macros[i])))
                << "step " << i + 1;
            EXPECT_TRUE(dump(second) == dumps[i]) << "replay, step " << i + 1 << "\n" << Dump_Diff(dumps[i], dump(second));
        }
    }

    TempDir dir_;
    std::vector<FixtureDesign> designs_;
};

} // namespace e2e_edit
