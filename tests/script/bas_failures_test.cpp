// Failed statements told to the shell (the script's statementFailed service), one line each:
// "<file>, line <n>: <statement>: <message>", the message being what the user read. Operations of
// the tests' statements are handlers registered here with the answer and report each case needs.
#include "script_fixture.h"

#include "core/pref_settings.h"
#include "dispatch/cmd_registry.h"
#include "support/settings_base.h"

#include <memory>

namespace {

std::vector<std::string>& told()
{
    static std::vector<std::string> lines;
    return lines;
}

uint8_t answerZero(Workspace*, const CmdOpCall&) { return 0; }
uint8_t answerOne(Workspace*, const CmdOpCall&) { return 1; }
uint8_t reportAnError(Workspace*, const CmdOpCall&)
{
    Msg_Report("The test's file could not be\nwritten.", kSevError, 0);
    return 1;
}
uint8_t warnOnly(Workspace*, const CmdOpCall&)
{
    Msg_Report("A warning that is no failure.", kSevWarning, 0);
    return 1;
}
uint8_t showStopBox(Workspace*, const CmdOpCall&)
{
    Ui_SystemMessageBox(nullptr, "Stopped.", "Test", kMbOk | kMbIconStop);
    return 1;
}
uint8_t lackAReader(Workspace*, const CmdOpCall&)
{
    Cmd_ReportMissingPart("the test's reader is not built");
    return 1;
}

struct FailureCase {
    const char* name;
    CmdOpFn setlayer; // the handler of "setlayer@" (10001); null leaves it a stand-in
    bool ownAnswer;
    std::string source;
    std::vector<std::string> lines; // "$F" is the script's path
};

std::vector<FailureCase> cases()
{
    return {
        {"AnswerOneTellsNothing", answerOne, false, "x = 1\nsetlayer@ 3\n", {}},
        {"AnswerZeroFails", answerZero, false, "x = 1\nsetlayer@ 3\n",
         {"$F, line 2: setlayer@ 3: The statement did not succeed."}},
        {"AnswerOfItsOwnIsNoFailure", answerZero, true, "setlayer@ 3\n", {}},
        {"ErrorReportFailsWithItsText", reportAnError, false, "setlayer@ 3\n",
         {"$F, line 1: setlayer@ 3: The test's file could not be written."}},
        {"WarningAloneIsNoFailure", warnOnly, false, "setlayer@ 3\n", {}},
        {"StopBoxFails", showStopBox, false, "setlayer@ 3 ' a comment\n",
         {"$F, line 1: setlayer@ 3 ' a comment: Stopped."}},
        {"MissingReaderFails", lackAReader, false, "setlayer@ 3\n",
         {"$F, line 1: setlayer@ 3: The macro statement setlayer@ is not available in this version."}},
        {"StandInFails", nullptr, false, "\n\nsetlayer@ 3\n",
         {"$F, line 3: setlayer@ 3: The macro statement setlayer@ is not available in this version."}},
        {"EachFailedStatementIsTold", answerZero, false, "setlayer@ 1\nsetlayer@ 2\n",
         {"$F, line 1: setlayer@ 1: The statement did not succeed.",
          "$F, line 2: setlayer@ 2: The statement did not succeed."}},
        {"ObsoleteStatementIsNotRun", answerOne, false, "drill_setup@ 1,2,3\n",
         {"$F, line 1: drill_setup@ 1,2,3: The statement is obsolete and was not run."}},
        {"KeywordWithoutStatementTellsNothing", answerOne, false, "ON 1\n", {}},
        {"ScriptErrorIsTold", answerOne, false, "a = 1\nb = (a + 2\n", {"$F, line 2: b = (a + 2: \")\" expected (macro error 1)"}},
        {"AssignmentToANameEndingInAtIsNoUnknownStatement", answerOne, false, "frobnicate@ = 1\n", {}},
        {"UnknownStatementIsSaidSo", answerOne, false, "frobnicate@ 1,2\n",
         {"$F, line 1: frobnicate@ 1,2: Unknown statement: no statement has this name (macro error 3)"}},
    };
}

class StatementFailures : public ScriptTest, public testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        told().clear();
        Script_Services().statementFailed = [](Workspace*, const char* line) { told().push_back(line); };
        // Obsolete statements are skipped without their question, the macro going on.
        base_ = std::make_unique<ScopedSettingsBase>(folder_);
        Pref_InitStartup((folder_ + "/trazel32").c_str());
        Pref_WriteString("Show Messages", "Obsolete_Macro_Warning", "No");
    }
    void TearDown() override
    {
        Pref_ResetStartup();
        Cmd_ResetHandlers();
        ScriptTest::TearDown();
    }
    std::unique_ptr<ScopedSettingsBase> base_;
};

TEST_P(StatementFailures, FailedStatementsAreToldWithFileLineAndMessage)
{
    const FailureCase& c = GetParam();
    if (c.setlayer) {
        ASSERT_EQ(c.ownAnswer ? Cmd_RegisterOpOwnAnswer(10001, c.setlayer) : Cmd_RegisterOp(10001, c.setlayer), 1);
    }
    TestWorkspace ws;
    std::string path = write("main.mac", c.source);
    testing::internal::CaptureStderr();
    runFile(path, &ws.w);
    testing::internal::GetCapturedStderr();
    std::vector<std::string> expected;
    for (std::string line : c.lines)
        expected.push_back(line.replace(0, 2, path));
    EXPECT_EQ(told(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatementFailures, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

void startQuietly(Workspace* w, int32_t, int32_t, int32_t, const CmdRoute&)
{
    w->command->done = 1;
}

// Starting a menu command is no failure by itself (its own reports and stand-ins are).
TEST_F(StatementFailures, MenuCommandStartIsNoFailure)
{
    ASSERT_EQ(Cmd_RegisterInteractive(205, startQuietly), 1); // add_text@
    TestWorkspace ws;
    runFile(write("main.mac", "add_text@\n"), &ws.w);
    EXPECT_TRUE(told().empty());
    Cmd_ResetHandlers();
    runFile(write("main.mac", "add_text@\n"), &ws.w);
    EXPECT_EQ(told().size(), 1u) << "a stand-in is";
}

// A macro file that cannot be read is an error the user sees and a failure the shell is told of;
// one that MACRO_PLAY names and that is no file is the statement's error 45.
TEST_F(StatementFailures, UnreadableMacroIsAnErrorAndAFailure)
{
    const std::string absent = folder_ + "/absent.mac";
    ScriptRun r = runFile(absent);
    EXPECT_EQ(r.rc, 1);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0], absent + ": The macro file " + absent + " cannot be read.");
    EXPECT_EQ(boxes_.size(), 1u) << "the error box";
    const std::string folder = folder_ + "/sub.mac";
    ASSERT_EQ(Path_MakeDirectory(folder.c_str()), 1);
    const std::string main = write("main.mac", "MACRO_PLAY \"" + folder + "\"\n");
    runFile(main);
    ASSERT_EQ(told().size(), 2u);
    EXPECT_EQ(told()[1], main + ", line 1: MACRO_PLAY \"" + folder + "\": File not found (macro error 45)");
}

} // namespace
