// Program command lines through a fake command dispatch: what reaches the operations, commands
// and events, with units, relative placement, texts and obsolete commands.
#include "script_fixture.h"

#include <cstdlib>

#include "core/pref_settings.h"
#include "core/str_text.h"

namespace {

struct Call {
    std::string what; // "op 10001", "cmd 205", "event 1"
    int32_t args[5];
    std::string text;
    bool hasText;
};

struct TokenRow {
    const char* name;
    int token;
    int kind;
    int32_t id;
    const char* format;
    int obsolete;
};

const TokenRow kTokens[] = {
    {"setlayer@", 100, 1, 10001, "100000", 0},     {"hpgl_in@", 101, 1, 10999, "122001", 0},
    {"add_text@", 102, 0, 205, "000000", 0},       {"addtext@", 245, 1, 10050, "222201", 0},
    {"addnoteline@", 103, 1, 10434, "000001", 0},  {"old_cmd@", 104, 1, 10500, "100000", 1},
    {"gap@", 105, 1, 10600, "101001", 0},          {"axy@", 1328, -1, 0, "000000", 0},
    {"back@", 1329, -1, 0, "000000", 0},           {"cmd_undo@", 1330, -1, 0, "000000", 0},
    {"cmd_redo@", 1331, -1, 0, "000000", 0},       {"end@", 1332, -1, 0, "000000", 0},
};

std::vector<Call>& calls()
{
    static std::vector<Call> list;
    return list;
}

const TokenRow* rowOf(int token)
{
    for (const TokenRow& row : kTokens) {
        if (row.token == token)
            return &row;
    }
    return nullptr;
}

const BasCommandServices kFakeDispatch {
    [](const char* name) {
        for (const TokenRow& row : kTokens) {
            if (Str_CompareNoCase(row.name, name) == 0)
                return row.token;
        }
        return 0;
    },
    [](int token, int32_t* id) {
        const TokenRow* row = rowOf(token);
        *id = row ? row->id : 0;
        return row ? row->kind : -1;
    },
    [](int token) { return rowOf(token) ? rowOf(token)->format : "000000"; },
    [](int token) { return rowOf(token) ? rowOf(token)->name : ""; },
    [](int token) { return rowOf(token) ? rowOf(token)->obsolete : 0; },
    [](Workspace*, int32_t id) { calls().push_back(Call {"cmd " + std::to_string(id), {}, "", false}); },
    [](Workspace*, int32_t op, const int32_t args[5], const char* text) {
        Call call {"op " + std::to_string(op), {args[0], args[1], args[2], args[3], args[4]}, text ? text : "", text != nullptr};
        calls().push_back(call);
        return int32_t {1};
    },
    [](Workspace*, int32_t x, int32_t y, int32_t event) {
        calls().push_back(Call {"event " + std::to_string(event), {x, y, 0, 0, 0}, "", false});
    },
};

class CommandLineTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        calls().clear();
        Bas_SetCommandServices(&kFakeDispatch);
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

// An operation whose format skips an argument reads nothing for it and keeps 0 there.
TEST_F(CommandLineTest, SkippedArgumentPositionsStayZero)
{
    run("gap@ 4, 9, \"t\"\n");
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].args[0], 4);
    EXPECT_EQ(calls()[0].args[1], 0);
    EXPECT_EQ(calls()[0].args[2], 9);
    EXPECT_EQ(calls()[0].text, "t");
    EXPECT_EQ(run("hpgl_in@ 2\n").error, 0) << "a missing argument";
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
    std::string path = write("rel.mac", "axy@ 1, 1\naxy@ 3, 2\nhpgl_in@ 1, 1, 1, \"t\"\naddtext@ 1, 1, 2, 2, \"x\"\n");
    Bas_RunMacro(&ws.w, path.c_str(), 1, 1000, 2000, 0);
    ASSERT_EQ(calls().size(), 4u);
    EXPECT_EQ(calls()[0].args[0], 1000);
    EXPECT_EQ(calls()[0].args[1], 2000);
    EXPECT_EQ(calls()[1].args[0], 1000 + 2 * 12700);
    EXPECT_EQ(calls()[1].args[1], 2000 + 12700);
    EXPECT_EQ(calls()[2].args[1], 12700) << "not shifted";
    EXPECT_EQ(calls()[3].args[0], 1000);
    EXPECT_EQ(calls()[3].args[3], 2000 + 12700);

    calls().clear();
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

// Without a command dispatch a command line raises its own error instead of doing nothing.
TEST_F(CommandLineTest, WithoutADispatchCommandsRaiseCommandUnavailable)
{
    Bas_SetCommandServices(nullptr);
    ScriptRun r = run("PRINT 1\nsetlayer@ 3\nPRINT 2\n");
    EXPECT_EQ(r.error, kBasErrCommandUnavailable);
    EXPECT_EQ(r.out, "1|");
    EXPECT_EQ(run("ON 5\n").error, -1);
}

// An obsolete command never runs; the answer decides whether the macro goes on.
TEST_F(CommandLineTest, ObsoleteCommandsAreSkippedAndTheAnswerDecides)
{
    static int obsoleteAnswer = kIdYes;
    static std::vector<std::string> asked;
    asked.clear();
    shell_.noteBox = [](Workspace*, const char* text, const char*, uint32_t, int*) {
        asked.push_back(text);
        return asked.size() == 1 ? obsoleteAnswer : kIdOk;
    };
    Bas_SetShellServices(&shell_);
    ScriptRun r = run("old_cmd@ 1\nPRINT 1\n");
    EXPECT_EQ(r.out, "1|");
    EXPECT_TRUE(calls().empty());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("old_cmd@"), std::string::npos) << asked[0];

    obsoleteAnswer = kIdNo;
    asked.clear();
    r = run("old_cmd@ 1\nPRINT 1\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.aborted, 1);
    EXPECT_EQ(asked.size(), 2u) << "the obsolete question, then the stop question";
}

// With the warning switched off the remembered answer decides, silently.
TEST_F(CommandLineTest, ObsoleteCommandWithTheWarningOffFollowsTheRememberedAnswer)
{
    setenv("TRAZEL", folder_.c_str(), 1);
    Path_InitStartup((folder_ + "/trazel32").c_str());
    Pref_WriteString("Show Messages", "Obsolete_Macro_Warning", "No");
    Pref_WriteString("Show Messages", "Obsolete_Macro_Warning_Continue", "Yes");
    ScriptRun goesOn = run("old_cmd@ 1\nPRINT 1\n");
    Pref_WriteString("Show Messages", "Obsolete_Macro_Warning_Continue", "No");
    Pref_WriteString("Show Messages", "Macro Interrupt", "No");
    ScriptRun stops = run("old_cmd@ 1\nPRINT 1\n");
    Path_ResetStartup();
    unsetenv("TRAZEL");
    EXPECT_EQ(goesOn.out, "1|");
    EXPECT_EQ(stops.out, "");
    EXPECT_TRUE(calls().empty());
}

} // namespace
