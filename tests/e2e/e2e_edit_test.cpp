// The editing session of support/edit_session.h recorded as a macro while a user's events travel the
// road, then played headless on a fresh copy of the fixture design: the replay records the same
// statements and leaves the design of every recorded step's golden file, the last one included.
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
#include "e2e/e2e_session.h"
#include "support/edit_session.h"
#include "support/macro_text.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

class EditMacroSession : public MacroSessionTest {
protected:
    void registerModules() override { EditSession_Register(); }
    void prepare(Workspace* w) override { EditSession_Prepare(w); }
};

// Each step is recorded into a macro of its own, so that the replay is compared step by step.
TEST_F(EditMacroSession, RecordedSessionReplaysHeadlessToTheSameDumps)
{
    designs_.reserve(2);
    Workspace* first = newDesign();
    std::vector<std::string> macros{dir_.file("step1.mac")};
    std::vector<std::string> dumps;
    ASSERT_EQ(Mac_OpenRecording(first, macros.back().c_str()), 1);
    const int steps = EditSession_Run(first, [&](const char*) {
        Mac_CloseRecording(first);
        dumps.push_back(EditSession_Dump(first));
        const std::string golden = EditSession_Golden(int(dumps.size()), dumps.back());
        EXPECT_TRUE(dumps.back() == golden) << "recording, step " << dumps.size() << "\n"
                                            << Dump_Diff(golden, dumps.back());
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
        EXPECT_EQ(Bas_LastError(), -1) << "step " << i + 1;
        EXPECT_EQ(MacroText_Statements(fileText(again)), MacroText_Statements(fileText(macros[i]))) << "step " << i + 1;
        EXPECT_TRUE(EditSession_Dump(second) == dumps[i]) << "replay, step " << i + 1 << "\n"
                                                          << Dump_Diff(dumps[i], EditSession_Dump(second));
    }
    EXPECT_EQ(Cmd_NotImplementedCount(), 0) << "the session uses only commands and operations that are built";
}

} // namespace
