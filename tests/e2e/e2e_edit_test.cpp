// The editing session of support/edit_session.h recorded as a macro while a user's events travel the
// road, then played headless on a fresh copy of the fixture design: the replay records the same
// statements and leaves the design of every recorded step's golden file, the last one included.
#include "e2e/e2e_edit_fixture.h"

namespace {

// Each step is recorded into a macro of its own, so that the replay is compared step by step.
using e2e_edit::EditMacroSession;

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
        EXPECT_EQ(MacroText_Statements(e2e_edit::fileText(again)), MacroText_Statements(e2e_edit::fileText(macros[i]))) << "step " << i + 1;
        EXPECT_TRUE(EditSession_Dump(second) == dumps[i]) << "replay, step " << i + 1 << "\n"
                                                          << Dump_Diff(dumps[i], EditSession_Dump(second));
    }
    EXPECT_EQ(Cmd_NotImplementedCount(), 0) << "the session uses only commands and operations that are built";
}

} // namespace
