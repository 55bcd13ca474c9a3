// Playing macros: the busy program state, chained and nested runs, and the end of the active
// command.
#include "script_fixture.h"

#include "dispatch/cmd_registry.h"
#include "script/mac_query.h"

namespace {

class RunTest : public ScriptTest {};

struct Seen {
    int busy = -1;
    int interactive = -1;
    int done = -1;
};

Seen& seen()
{
    static Seen s;
    return s;
}

// During the macro the program is busy and not interactive; afterwards the reverse, and the
// active command is done.
TEST_F(RunTest, MacroMarksTheProgramBusyWhileItRuns)
{
    TestWorkspace ws;
    ws.command.done = 1;
    Mac_SetQueryHandler("button!", [](Workspace* w, BasValue* v) {
        seen() = Seen {w->command->busy, w->interactive, w->command->done};
        Bas_SetLong(v, 0);
    });
    std::string path = write("m.mac", "x = button!\n");
    EXPECT_EQ(Bas_RunMacro(ready(ws), path.c_str(), 0, 0, 0, 0), 0);
    Mac_SetQueryHandler("button!", nullptr);
    EXPECT_EQ(seen().busy, 1);
    EXPECT_EQ(seen().interactive, 0);
    EXPECT_EQ(seen().done, 0);
    EXPECT_EQ(ws.command.busy, 0);
    EXPECT_EQ(ws.w.interactive, 1);
    EXPECT_EQ(ws.command.done, 1);
    EXPECT_EQ(Bas_RunMacro(&ws.w, nullptr, 0, 0, 0, 0), 0);
}

// MACRO_LINK ends its file; the chained file, sought in the script's folder like a played one,
// starts afresh, without the variables.
TEST_F(RunTest, ChainedMacroStartsWithoutVariables)
{
    write("b.mac", "PRINT \"b\"; x\n");
    std::string a = write("a.mac", "x = 5\nPRINT \"a\"; x\nMACRO_LINK \"b.mac\"\nPRINT \"not\"\n");
    boxes_.clear();
    BasRun run = newRun();
    Bas_RunMacroIn(&run, a.c_str(), 0, 0, 0, 0);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].text, "a5");
    EXPECT_EQ(boxes_[1].text, "b0");
    EXPECT_EQ(run.chained, "");
}

// MACRO_PLAY runs a file inside the statement and comes back; a MACRO_LINK in the played file
// ends only that file, and its chained file starts after the outermost one.
TEST_F(RunTest, PlayedMacroReturnsAndItsLinkWaitsForTheOuterFile)
{
    std::string c = write("c.mac", "PRINT \"c\"\n");
    write("sub.mac", "PRINT \"sub\"\nMACRO_LINK \"" + c + "\"\nPRINT \"not\"\n");
    std::string main = write("main.mac", "PRINT \"1\"\nMACRO_PLAY \"sub.mac\"\nPRINT \"2\"\n");
    boxes_.clear();
    BasRun run = newRun();
    Bas_RunMacroIn(&run, main.c_str(), 0, 0, 0, 0);
    std::string out;
    for (const ScriptBox& box : boxes_)
        out += box.text + "|";
    EXPECT_EQ(out, "1|sub|2|c|");
}

// EXIT in a played file aborts the file that played it too.
TEST_F(RunTest, ExitInAPlayedMacroAbortsThePlayer)
{
    write("sub.mac", "EXIT MACRO\n");
    ScriptRun r = run("MACRO_PLAY \"sub.mac\"\nPRINT 1\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.aborted, 1);
    EXPECT_EQ(run("MACRO_PLAY \"missing.mac\"\n").error, 45);
}

// A macro that plays itself stops at the nesting limit with an error instead of exhausting the stack.
TEST_F(RunTest, MacroPlayingItselfStopsAtTheNestingLimit)
{
    ScriptRun r = run("n = n + 1\nMACRO_PLAY \"main.mac\"\n");
    EXPECT_EQ(r.error, kBasErrPlayTooDeep);
}

TEST_F(RunTest, FileThatCannotBeLoadedIsReported)
{
    int aborted = 5;
    BasRun run = newRun();
    EXPECT_EQ(Bas_RunFile(&run, (folder_ + "/missing.mac").c_str(), 0, 0, 0, &aborted, 0), 1);
    EXPECT_EQ(aborted, 0);
    EXPECT_EQ(Bas_RunFile(&run, folder_.c_str(), 0, 0, 0, &aborted, 0), 1) << "a folder is no script";
    EXPECT_EQ(Bas_RunFile(&run, nullptr, 0, 0, 0, &aborted, 0), 1);
    EXPECT_EQ(Bas_RunFile(nullptr, (folder_ + "/missing.mac").c_str(), 0, 0, 0, &aborted, 0), 1) << "no run";
}

// After a macro that was not aborted the active command gets its end event at the cursor.
TEST_F(RunTest, ActiveCommandEndsAfterTheMacroUnlessItWasAborted)
{
    static std::vector<int32_t> events;
    events.clear();
    ASSERT_EQ(Cmd_RegisterInteractive(205, [](Workspace*, int32_t x, int32_t, int32_t event, const CmdRoute&) {
                  events.push_back(event);
                  events.push_back(x);
              }),
              1);
    TestWorkspace ws;
    ws.command.commandId = 205;
    ws.view.cursorX = 42;
    std::string done = write("done.mac", "x = 1\n");
    std::string aborted = write("aborted.mac", "EXIT\n");
    Bas_RunMacro(ready(ws), done.c_str(), 0, 0, 0, 0);
    Bas_RunMacro(&ws.w, aborted.c_str(), 0, 0, 0, 0);
    Cmd_ResetHandlers();
    const std::vector<int32_t> expected {3, 42};
    EXPECT_EQ(events, expected);
}

TEST_F(RunTest, ChainedNameIsCutToItsField)
{
    BasRun run;
    Bas_ChainTo(&run, std::string(400, 'x').c_str());
    EXPECT_EQ(run.chained.size(), 263u);
    Bas_ChainTo(&run, nullptr);
    EXPECT_EQ(run.chained, "");
}

// Two workspaces each play a macro, the second inside a query of the first's run: a stop request
// reaches the run of its own workspace only, and each workspace keeps its own last error.
TEST_F(RunTest, TwoWorkspacesPlayTheirMacrosApart)
{
    static TestWorkspace* first = nullptr;
    static TestWorkspace* second = nullptr;
    static std::string inner;
    static std::vector<int> seen;
    TestWorkspace a;
    TestWorkspace b;
    first = &a;
    second = &b;
    seen.clear();
    ready(b);
    inner = write("b.mac", "PRINT \"b1\"\nx = markerX!\nPRINT \"b2\"\nz = 1 / 0\n");
    Mac_SetQueryHandler("button!", [](Workspace* w, BasValue* v) {
        Bas_SetStopRequest(&second->w); // nothing runs there yet: nothing to stop
        Bas_RunMacro(&second->w, inner.c_str(), 0, 0, 0, 0);
        seen.push_back(Bas_LastError(&second->w));
        seen.push_back(Bas_LastError(w));
        seen.push_back(Bas_IsRunning(&second->w));
        Bas_SetLong(v, 0);
    });
    Mac_SetQueryHandler("markerX!", [](Workspace* w, BasValue* v) {
        seen.push_back(Bas_IsRunning(&first->w));
        seen.push_back(Bas_IsRunning(w));
        Bas_SetStopRequest(&first->w);
        Bas_SetLong(v, 0);
    });
    UiResponder_AnswerBox(Msg_GetText(533, 2), kIdOk);
    std::string outer = write("a.mac", "PRINT \"a1\"\nx = button!\nPRINT \"a2\"\n");
    boxes_.clear();
    Bas_RunMacro(ready(a), outer.c_str(), 0, 0, 0, 0);
    Mac_SetQueryHandler("button!", nullptr);
    Mac_SetQueryHandler("markerX!", nullptr);
    std::string out;
    for (const ScriptBox& box : boxes_) {
        if (box.caption == Msg_GetText(557, 1))
            out += box.text + "|";
    }
    EXPECT_EQ(out, "a1|b1|b2|") << "the second run went on; the first stopped";
    const std::vector<int> expected {1, 1, 66, -1, 0};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Bas_LastError(&a.w), -1);
    EXPECT_EQ(Bas_LastError(&b.w), 66);
    TestWorkspace idle;
    EXPECT_EQ(Bas_LastError(&idle.w), -1) << "a workspace that ran nothing";
    EXPECT_EQ(Bas_LastError(nullptr), -1);
    EXPECT_EQ(Bas_IsRunning(&a.w), 0);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the first run was asked whether to stop";
}

} // namespace
