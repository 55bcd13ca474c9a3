// The editing session of support/edit_session.h recorded as a macro while a user's events travel the
// road, then played headless on a fresh copy of the fixture design: the replay records the same
// statements and leaves the design of every recorded step's golden file, the last one included.
#include "e2e/e2e_edit_fixture.h"

namespace {

// Each step is recorded into a macro of its own, so that the replay is compared step by step.
using e2e_edit::EditMacroSession;

TEST_F(EditMacroSession, RecordedSessionReplaysHeadlessToTheSameDumps)
{
    recordAndReplay(
        "session",
        [](Workspace* w, const std::function<void()>& done) { return EditSession_Run(w, [&](const char*) { done(); }); },
        EditSession_Dump, true);
    EXPECT_EQ(Cmd_NotImplementedCount(), 0) << "the session uses only commands and operations that are built";
}

} // namespace
