// Starting programs from scripts: an argument vector split with quotes honoured, never a shell;
// the exit code returned; missing programs reported.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/pref_settings.h"
#include "platform/os/os_process.h"
#include "platform/os/svc_table.h"
#include "script/internal/bas_state.h"
#include "script_fixture.h"

namespace {

class ProgramTest : public ScriptTest {
protected:
    // Collects the started programs' output in a file of the private folder.
    std::string collectOutput()
    {
        std::string path = folder_ + "/programs.out";
        options_.programOutput = path;
        return path;
    }

    // Waits (bounded) until the collected output holds the text; what it holds then.
    std::string awaitOutput(const std::string& text)
    {
        std::string got;
        for (int i = 0; i < 1000; ++i) {
            got = read("programs.out");
            if (got.find(text) != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return got;
    }
};

struct SplitCase {
    const char* line;
    std::vector<std::string> args;
};

TEST(CommandLineSplit, QuotesGroupAndJoin)
{
    const SplitCase cases[] = {
        {"/bin/echo a b",              {"/bin/echo", "a", "b"}},
        {"  /bin/echo\t a  ",          {"/bin/echo", "a"}},
        {"echo \"a  b\" c",            {"echo", "a  b", "c"}},
        {"echo \"\" x",                {"echo", "", "x"}},
        {"echo a\"b c\"d",             {"echo", "ab cd"}},
        {"echo \"unclosed  quote",     {"echo", "unclosed  quote"}},
        {"echo ;rm $HOME|*",           {"echo", ";rm", "$HOME|*"}},
        {"echo back\\slash",           {"echo", "back\\slash"}},
        {"",                           {}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(Bas_SplitCommandLine(c.line), c.args) << c.line;
}

TEST_F(ProgramTest, WinCallStoresTheExitCode)
{
    ScriptRun r = run("WINCALL \"/bin/sh -c \" + QUOTE! + \"exit 3\" + QUOTE!, HIDE, rc\nPRINT rc\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "3|");
}

// Quoted stretches keep their blanks, "" is an empty argument, and pieces next to each other join.
TEST_F(ProgramTest, CommandLinesSplitIntoArgumentsWithQuotesHonoured)
{
    const char* script = "[ $# -eq 3 ] || exit 1; case $1 in 'a b') ;; *) exit 2;; esac; "
                         "case $2 in '') ;; *) exit 3;; esac; case $3 in 'xy zw') exit 7;; esac; exit 4";
    std::string q = " + QUOTE! + ";
    std::string qq = " + QUOTE! + QUOTE! + ";
    ScriptRun r = run(std::string("WINCALL \"/bin/sh -c \"") + q + "\"" + script + "\"" + q + "\" name \"" + q +
                      "\"a b\"" + q + "\" \"" + qq + "\" x\"" + q + "\"y z\"" + q + "\"w\", 1, rc\nPRINT rc\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "7|");
}

TEST_F(ProgramTest, MissingProgramsRaiseFileNotFound)
{
    EXPECT_EQ(run("WINEXEC \"no_such_program_trazel_test\"\n").error, 45);
    EXPECT_EQ(run("WINCALL \"\"\n").error, 45);
    EXPECT_EQ(run("WINEXEC 5\n").error, 15);
    EXPECT_EQ(run("WINEXEC \"true\", NORMALNOFOCUS\nPRINT 1\n").out, "1|");
}

// WINEXEC goes on at once: the program waits for the test to write into a pipe, which it can only
// do after the script's run has returned. Its output, quoted arguments intact, is collected.
TEST_F(ProgramTest, WinExecGoesOnAndCollectsTheOutput)
{
    std::string out = collectOutput();
    std::string fifo = folder_ + "/go";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string q = " + QUOTE! + ";
    ScriptRun r = run("WINEXEC \"/usr/bin/timeout 20 /bin/sh -c \"" + q + "\"read x < " + fifo +
                      "; echo got $x\"" + q + "\"\", HIDE\nWINEXEC \"/bin/echo \"" + q + "\"a  b\"" + q +
                      "\" c\"\nPRINT 1\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "1|");
    EXPECT_NE(awaitOutput("a  b c\n").find("a  b c\n"), std::string::npos);
    int fd = -1;
    for (int i = 0; i < 1000 && fd < 0; ++i) {
        fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "go\n", 3), 3);
    close(fd);
    EXPECT_NE(awaitOutput("got go\n").find("got go\n"), std::string::npos);
}

// WINCALL waits: the program's late output is there when the script goes on, and its exit code
// and the quoted arguments are as it had them.
TEST_F(ProgramTest, WinCallWaitsForTheProgram)
{
    collectOutput();
    std::string q = " + QUOTE! + ";
    ScriptRun r = run("WINCALL \"/bin/sh -c \"" + q + "\"sleep 0.2; echo late; exit 5\"" + q + "\"\", HIDE, rc\n"
                      "OPEN \"" + folder_ + "/programs.out\" FOR INPUT AS #1\nLINE INPUT #1, t$\nCLOSE #1\n"
                      "WINCALL \"/bin/echo \"" + q + "\"x  y\"" + q + "\"\", 1, rc2\nPRINT rc; t$; rc2\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "5late0|");
    EXPECT_EQ(read("programs.out"), "late\nx  y\n");
}

// A program that ends with exit code 259 (seen as 259 & 255 here) is not taken for a running one.
TEST_F(ProgramTest, WinCallEndsForAnyExitCode)
{
    ScriptRun r = run("WINCALL \"/bin/sh -c \" + QUOTE! + \"exit 259\" + QUOTE!, HIDE, rc\nPRINT rc\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "3|");
}

// A file that is there but cannot be run is no missing program: error 60.
TEST_F(ProgramTest, ProgramThatCannotRunRaisesItsError)
{
    write("plain.txt", "not a program\n");
    EXPECT_EQ(run("WINEXEC \"" + folder_ + "/plain.txt\"\n").error, 60);
    EXPECT_EQ(run("WINCALL \"" + folder_ + "\"\n").error, 60);
}

// An agent missing from the program's folder: the script is told (error 45), never answered
// with a made-up exit code.
TEST_F(ProgramTest, MissingAgentIsReported)
{
    Pref_InitStartup((folder_ + "/trazel32").c_str());
    ScriptRun r = run("rc = 9\nPRICORA rc\nPRINT rc\n");
    EXPECT_EQ(r.error, 45);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(run("RULORA rc\n").error, 45);
    Pref_ResetStartup();
}

// The agent in the program's folder is started by its path alone, waited for, and its exit code
// lands in the variable.
TEST_F(ProgramTest, AgentRunsFromTheProgramFolderAndGivesItsExitCode)
{
    Pref_InitStartup((folder_ + "/trazel32").c_str());
    const std::string args = folder_ + "/agent.args";
    for (const char* agent : {"rulora", "pricora"}) {
        write(agent, "#!/bin/sh\necho \"$0|$#\" >> '" + args + "'\nexit 3\n");
        ASSERT_EQ(chmod((folder_ + "/" + agent).c_str(), 0755), 0);
    }
    ScriptRun r = run("rc = 0\nRULORA rc\nPRINT rc\nPRICORA rc\nPRINT rc\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "3|3|");
    EXPECT_EQ(read("agent.args"), folder_ + "/rulora|0\n" + folder_ + "/pricora|0\n");
    Pref_ResetStartup();
}

// While WINCALL waits the main window refuses input; afterwards it is enabled again and has the
// focus back when it had it.
TEST_F(ProgramTest, WinCallGivesTheMainWindowBack)
{
    TestWorkspace ws;
    ASSERT_NE(makeMainWindow(&ws), nullptr);
    Ui_SetFocus(ws.window.mainWindow);
    static UiWindow* main = nullptr;
    static int disabledSeen = 0;
    main = ws.window.mainWindow;
    disabledSeen = 0;
    Script_Services().pumpMessages = [](Workspace*) { disabledSeen += Ui_IsWindowEnabled(main) ? 0 : 1; };
    ScriptRun r = run("WINCALL \"/bin/sh -c \" + QUOTE! + \"sleep 0.1\" + QUOTE!, HIDE, rc\nPRINT rc\n", &ws.w);
    EXPECT_EQ(r.out, "0|");
    EXPECT_GT(disabledSeen, 0) << "input refused while the program runs";
    EXPECT_TRUE(Ui_IsWindowEnabled(main));
    EXPECT_EQ(Ui_GetFocus(), main);
    Ui_DestroyWindow(main);
}

// Scripts in the sandbox start nothing.
TEST_F(ProgramTest, SandboxStartsNoProgram)
{
    options_.sandbox = 1;
    EXPECT_EQ(run("WINEXEC \"/bin/true\"\n").error, 58);
    EXPECT_EQ(run("WINCALL \"/bin/true\"\n").error, 58);
}

} // namespace
