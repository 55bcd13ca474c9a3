// Program command lines through the command road with the real token table: what reaches the
// operations, commands and events (captured by handlers registered for the test), with units,
// relative placement, texts and obsolete commands.
#include "script_fixture.h"

#include <cstdlib>

#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"

namespace {

struct Call {
    std::string what; // "op 10001", "cmd 205", "event 1"
    int32_t args[5];
    std::string text;
    bool hasText;
};

// Operations of the tests' statements: setlayer@, hpgl_in@, addtext@, addnoteline@, read_gapfile@.
constexpr int32_t kCapturedOps[] = {10001, 10036, 10050, 10434, 10028};
constexpr int32_t kAddTextCommand = 205; // add_text@
constexpr const char* kObsoleteStatement = "drill_setup@"; // an obsolete row of the token table

std::vector<Call>& calls()
{
    static std::vector<Call> list;
    return list;
}

uint8_t captureOp(Workspace*, const CmdOpCall& call)
{
    calls().push_back(Call {"op " + std::to_string(call.op), {call.a[0], call.a[1], call.a[2], call.a[3], call.a[4]},
                            call.text ? call.text : "", call.text != nullptr});
    return 1;
}

// The command's start and its events; the end event finishes it.
void captureCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    if (event == kCmdEventStart) {
        calls().push_back(Call {"cmd " + std::to_string(route.id), {}, "", false});
        w->command->done = 0;
        return;
    }
    calls().push_back(Call {"event " + std::to_string(event), {x, y, 0, 0, 0}, "", false});
    if (event == kCmdEventEnd)
        w->command->done = 1;
}

class CommandLineTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        calls().clear();
        for (int32_t op : kCapturedOps)
            ASSERT_EQ(Cmd_RegisterOp(op, captureOp), 1) << op;
        ASSERT_EQ(Cmd_RegisterInteractive(kAddTextCommand, captureCommand), 1);
    }

    void TearDown() override
    {
        Cmd_ResetHandlers();
        ScriptTest::TearDown();
    }
};

TEST_F(CommandLineTest, RecordedOperationLineRunsItsOperation)
{
    ScriptRun r = run("setlayer@ 3\nn = 2\nSETLAYER@ n * 2 + 1\n");
    EXPECT_EQ(r.error, -1);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].what, "op 10001");
    EXPECT_EQ(calls()[0].args[0], 3);
    EXPECT_FALSE(calls()[0].hasText);
    EXPECT_EQ(calls()[1].args[0], 5);
}

// Lengths are read in the user unit: 1.0000 inch is 12,700,000 internal units; a text ends at its
// first line break for every operation but the four text operations.
TEST_F(CommandLineTest, LengthsConvertFromTheUserUnitAndTextsArrive)
{
    TestWorkspace ws;
    ws.settings.unit = 2;
    ScriptRun r = run("hpgl_in@ 2,1.0000,0.0020,\"Top\"\nhpgl_in@ 1, 0.5, 1, \"a\" + CR! + \"b\"\n", &ws.w);
    EXPECT_EQ(r.error, -1);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].args[0], 2);
    EXPECT_EQ(calls()[0].args[1], 12700000);
    EXPECT_EQ(calls()[0].args[2], 25400);
    EXPECT_EQ(calls()[0].text, "Top");
    EXPECT_EQ(calls()[1].args[1], 6350000);
    EXPECT_EQ(calls()[1].text, "a");
}

// A command line ends at a comment or at ':' (the statements after ':' run); a recorded line never
// holds either, but a hand-written one may.
TEST_F(CommandLineTest, CommandLineEndsAtACommentOrColon)
{
    ScriptRun r = run("setlayer@ 4 ' the top layer\nsetlayer@ 5: PRINT 1\n");
    EXPECT_EQ(r.error, -1);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].args[0], 4);
    EXPECT_EQ(calls()[1].args[0], 5);
    EXPECT_EQ(r.out, "1|");
}

// An operation whose format skips argument positions reads nothing for them and keeps 0 there.
TEST_F(CommandLineTest, SkippedArgumentPositionsStayZero)
{
    run("read_gapfile@ 4, \"t\"\n");
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].args[0], 4);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(calls()[0].args[i], 0) << i;
    EXPECT_EQ(calls()[0].text, "t");
    EXPECT_EQ(run("hpgl_in@ 2\n").error, 0) << "a missing argument";
}

// A statement that left its number out ran with 0 and its text taken for the number, and so read
// nothing without a word: it is reported as malformed and not run.
TEST_F(CommandLineTest, NumberLeftOutIsReportedAndNotRun)
{
    EXPECT_EQ(run("read_gapfile@ \"t.gap\"\n").error, 0);
    EXPECT_EQ(run("hpgl_in@ 2, \"Top\", 0.5\n").error, 0) << "a text where a length belongs";
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(run("hpgl_in@ -2, -.5, 0, \"Top\"\n").error, -1) << "signs and a bare decimal point are numbers";
}

// addtext@ gets its lines joined by carriage returns; addnoteline@ gets the text as it is.
TEST_F(CommandLineTest, MultiLineTextsKeepTheirBreaks)
{
    run("addtext@ 1, 2, 3, 4, \"a, b\" + CR! + \"c\" + QUOTE!\naddnoteline@ \"x\" + CR! + \"y\"\n");
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].what, "op 10050");
    EXPECT_EQ(calls()[0].text, "a, b\rc\"");
    EXPECT_EQ(calls()[0].args[3], 4 * 12700);
    EXPECT_EQ(calls()[1].text, "x\ny");
}

TEST_F(CommandLineTest, CommandStartsAndEventLines)
{
    TestWorkspace ws;
    run("add_text@\naxy@ 1.25, 0.5\nback@\ncmd_undo@\ncmd_redo@\nend@\n", &ws.w);
    std::vector<std::string> seen;
    for (const Call& c : calls())
        seen.push_back(c.what);
    const std::vector<std::string> expected {"cmd 205", "event 1", "event 4", "event 7", "event 8", "event 3"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(calls()[1].args[0], 15875);
    EXPECT_EQ(calls()[1].args[1], 6350);
    EXPECT_EQ(ws.view.cursorX, 15875);
    EXPECT_EQ(ws.view.cursorY, 6350);
}

// While Macro Play itself (802) is the current command a point only moves the cursor.
TEST_F(CommandLineTest, PointWhileMacroPlayIsCurrentOnlyMovesTheCursor)
{
    TestWorkspace ws;
    ws.command.commandId = 802;
    run("axy@ 1, 2\n", &ws.w);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(ws.view.cursorY, 2 * 12700);
}

// Played relative to an origin, the first point lands on the origin and every later point moves
// by the same offset; other operations' points do not move, except addtext@'s two points.
TEST_F(CommandLineTest, RelativePlayShiftsPointsByTheFirstPointsOffset)
{
    TestWorkspace ws;
    ws.command.commandId = kAddTextCommand; // the points go to the running command
    std::string path = write("rel.mac", "axy@ 1, 1\naxy@ 3, 2\nhpgl_in@ 1, 1, 1, \"t\"\naddtext@ 1, 1, 2, 2, \"x\"\n");
    Bas_RunMacro(ready(ws), path.c_str(), 1, 1000, 2000, 0);
    ASSERT_EQ(calls().size(), 5u) << "four lines and the command's end when the run ends";
    EXPECT_EQ(calls()[0].args[0], 1000);
    EXPECT_EQ(calls()[0].args[1], 2000);
    EXPECT_EQ(calls()[1].args[0], 1000 + 2 * 12700);
    EXPECT_EQ(calls()[1].args[1], 2000 + 12700);
    EXPECT_EQ(calls()[2].args[1], 12700) << "not shifted";
    EXPECT_EQ(calls()[3].args[0], 1000);
    EXPECT_EQ(calls()[3].args[3], 2000 + 12700);

    calls().clear();
    ws.command.commandId = kAddTextCommand;
    Bas_RunMacro(&ws.w, path.c_str(), 0, 1000, 2000, 0);
    EXPECT_EQ(calls()[0].args[0], 12700) << "absolute play: no offset";
}

// A misspelt command is a name (an assignment without "="); a keyword without a statement makes
// a command line that does nothing.
TEST_F(CommandLineTest, UnknownWordsAreNamesAndStatementlessKeywordsDoNothing)
{
    EXPECT_EQ(run("setlayr@ 3\n").error, 3);
    ScriptRun r = run("ON 5\nCPRINT 1 + 2, \"x\"\nPRINT 1\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "1|");
    EXPECT_TRUE(calls().empty());
}

// An operation whose handler is not registered reaches the road's stand-in, which reports itself;
// it never passes for one that ran.
TEST_F(CommandLineTest, UnregisteredOperationReportsItsStandIn)
{
    ASSERT_EQ(Cmd_RegisterOp(10001, nullptr), 1);
    Cmd_ResetNotImplementedCount();
    run("PRINT 1\nsetlayer@ 3\nPRINT 2\n");
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(Cmd_NotImplementedCount(), 1);
    EXPECT_EQ(run("ON 5\n").error, -1);
}

// An obsolete command never runs; the answer decides whether the macro goes on.
TEST_F(CommandLineTest, ObsoleteCommandsAreSkippedAndTheAnswerDecides)
{
    static int obsoleteAnswer;
    static std::vector<std::string> asked;
    obsoleteAnswer = kIdYes; // a repeated run starts from Yes again
    asked.clear();
    Script_Services().noteBox = [](Workspace*, const char* text, const char*, uint32_t, int*) {
        asked.push_back(text);
        return asked.size() == 1 ? obsoleteAnswer : kIdOk;
    };
    ScriptRun r = run("drill_setup@ 1\nPRINT 1\n");
    EXPECT_EQ(r.out, "1|");
    EXPECT_TRUE(calls().empty());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(kObsoleteStatement), std::string::npos) << asked[0];

    obsoleteAnswer = kIdNo;
    asked.clear();
    r = run("drill_setup@ 1\nPRINT 1\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.aborted, 1);
    EXPECT_EQ(asked.size(), 2u) << "the obsolete question, then the stop question";
}

// With the warning switched off the remembered answer decides, silently.
TEST_F(CommandLineTest, ObsoleteCommandWithTheWarningOffFollowsTheRememberedAnswer)
{
    setenv("TRAZEL", folder_.c_str(), 1);
    Pref_InitStartup((folder_ + "/trazel32").c_str());
    Pref_WriteString("Show Messages", "Obsolete_Macro_Warning", "No");
    Pref_WriteString("Show Messages", "Obsolete_Macro_Warning_Continue", "Yes");
    ScriptRun goesOn = run("drill_setup@ 1\nPRINT 1\n");
    Pref_WriteString("Show Messages", "Obsolete_Macro_Warning_Continue", "No");
    Pref_WriteString("Show Messages", "Macro Interrupt", "No");
    ScriptRun stops = run("drill_setup@ 1\nPRINT 1\n");
    Pref_ResetStartup();
    unsetenv("TRAZEL");
    EXPECT_EQ(goesOn.out, "1|");
    EXPECT_EQ(stops.out, "");
    EXPECT_TRUE(calls().empty());
}

// The text-height statement a macro of the workspace ran last is the workspace's, for the text
// module's scaling: later runs keep it, another workspace has none.
TEST_F(CommandLineTest, TextHeightStatementIsRememberedByItsWorkspace)
{
    ASSERT_EQ(Cmd_RegisterOp(10031, captureOp), 1);
    TestWorkspace ws;
    TestWorkspace other;
    EXPECT_EQ(Bas_LastTextHeightToken(&ws.w), 0);
    EXPECT_EQ(run("textheight@ 0.5\n", &ws.w).error, -1);
    EXPECT_EQ(Bas_LastTextHeightToken(&ws.w), 233);
    run("setlayer@ 3\n", &ws.w);
    EXPECT_EQ(Bas_LastTextHeightToken(&ws.w), 233) << "other statements leave it";
    run("textfullheight@ 0.5\n", &ws.w);
    EXPECT_EQ(Bas_LastTextHeightToken(&ws.w), 231);
    EXPECT_EQ(Bas_LastTextHeightToken(&other.w), 0);
    EXPECT_EQ(Bas_LastTextHeightToken(nullptr), 0);
}

} // namespace
