// The error file "basic.err": the error, the file and line it came from (through includes), the
// line's text; and includes themselves: nesting, files not found, cycles.
#include <sys/stat.h>
#include <unistd.h>

#include "script_fixture.h"

namespace {

class ErrorFileTest : public ScriptTest {
protected:
    // How many times the text editor was asked to show the error file (headless it is not started
    // and the request goes to standard error).
    static size_t editorRequests(const std::string& log, const std::string& path)
    {
        size_t count = 0;
        for (size_t at = log.find("[editor] "); at != std::string::npos; at = log.find("[editor] ", at + 1)) {
            size_t end = log.find('\n', at);
            if (log.substr(at, end - at).find(path) != std::string::npos)
                ++count;
        }
        return count;
    }

    std::string report(int n, int line, const std::string& file, const std::string& text)
    {
        return "Macro error " + std::to_string(n) + " in line " + std::to_string(line) + " of " + file + "\n" +
               Bas_ErrorText(n) + "\n" + std::to_string(line) + ": " + text + "\n";
    }
};

TEST_F(ErrorFileTest, ErrorInTheMainFileNamesItsLine)
{
    std::string main = write("main.mac", "a = 1\n\nb = a / 0\nPRINT b\n");
    testing::internal::CaptureStderr();
    ScriptRun r = runFile(main);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.error, 66);
    EXPECT_EQ(read("basic.err"), report(66, 3, main, "b = a / 0"));
    EXPECT_EQ(editorRequests(log, Bas_ErrorFilePath(options_)), 1u) << "the report is shown once: " << log;
}

// An error in line 3 of an included file names that file and line 3, not a line of the script.
TEST_F(ErrorFileTest, ErrorInAnIncludedFileNamesThatFileAndLine)
{
    std::string inc = write("inc.mac", "x = 1\ny = 2\nz = y / 0\n");
    std::string main = write("main.mac", "PRINT 1\n!include \"inc.mac\"\nPRINT 2\n");
    ScriptRun r = runFile(main);
    EXPECT_EQ(r.error, 66);
    EXPECT_EQ(r.out, "1|");
    EXPECT_EQ(read("basic.err"), report(66, 3, inc, "z = y / 0"));
}

// Lines after an include keep their own numbers: the include line counts as one line.
TEST_F(ErrorFileTest, LinesAfterAnIncludeKeepTheirNumbers)
{
    write("inc.mac", "x = 1\ny = 2\n");
    std::string main = write("main.mac", "PRINT 1\n   !INCLUDE \"inc.mac\" ' any case\nPRINT x + y\nERROR\n");
    ScriptRun r = runFile(main);
    EXPECT_EQ(r.out, "1|3|");
    EXPECT_EQ(read("basic.err"), report(65, 4, main, "ERROR"));
}

TEST_F(ErrorFileTest, NestedIncludesRunAsOneTextAndReportTheInnermostFile)
{
    std::string b = write("b.mac", "PRINT \"b\"\nGOTO nowhere\n");
    write("a.mac", "PRINT \"a1\"\n!include \"b.mac\"\nPRINT \"a2\"\n");
    std::string main = write("main.mac", "!include \"a.mac\"\n");
    ScriptRun r = runFile(main);
    EXPECT_EQ(r.out, "a1|b|");
    EXPECT_EQ(read("basic.err"), report(7, 2, b, "GOTO nowhere"));
}

// An include whose file exists nowhere stays in the text and fails only when it is reached.
TEST_F(ErrorFileTest, MissingIncludeFailsWhenReached)
{
    std::string main = write("main.mac", "PRINT 1\n!include \"missing.mac\"\nPRINT 2\n");
    ScriptRun r = runFile(main);
    EXPECT_EQ(r.out, "1|");
    EXPECT_EQ(r.error, 45);
    EXPECT_EQ(read("basic.err"), report(45, 2, main, "!include \"missing.mac\""));
}

// A file that includes itself, directly or through another, is refused before anything runs,
// and the report names the include line that closes the cycle.
TEST_F(ErrorFileTest, IncludeCyclesAreReportedBeforeAnythingRuns)
{
    std::string self = write("self.mac", "PRINT 1\n!include \"self.mac\"\n");
    ScriptRun r = runFile(self);
    EXPECT_EQ(r.error, kBasErrIncludeCycle);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read("basic.err"), report(kBasErrIncludeCycle, 2, self, "!include \"self.mac\""));

    std::string b = write("b.mac", "y = 1\n!include \"a.mac\"\n");
    std::string a = write("a.mac", "PRINT 1\n!include \"b.mac\"\n");
    r = runFile(a);
    EXPECT_EQ(r.error, kBasErrIncludeCycle);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read("basic.err"), report(kBasErrIncludeCycle, 2, b, "!include \"a.mac\""));
}

// A cycle is found whatever names the include lines give the file: through "." and "..", through a
// link to it, and from a script started by a relative name. A folder of the name is not a script.
TEST_F(ErrorFileTest, IncludeCyclesAreFoundThroughOtherNamesOfTheFile)
{
    ASSERT_EQ(::mkdir((folder_ + "/sub").c_str(), 0700), 0);
    std::string a = write("a.mac", "PRINT 1\n!include \"./sub/../a.mac\"\n");
    ScriptRun r = runFile(a);
    EXPECT_EQ(r.error, kBasErrIncludeCycle);
    EXPECT_EQ(read("basic.err"), report(kBasErrIncludeCycle, 2, a, "!include \"./sub/../a.mac\""));

    std::string b = write("b.mac", "PRINT 1\n!include \"link.mac\"\n");
    ASSERT_EQ(::symlink(b.c_str(), (folder_ + "/link.mac").c_str()), 0);
    r = runFile(b);
    EXPECT_EQ(r.error, kBasErrIncludeCycle);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read("basic.err"), report(kBasErrIncludeCycle, 2, b, "!include \"link.mac\""));

    std::string c = write("c.mac", "PRINT 1\n!include \"c.mac\"\n");
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(::chdir(folder_.c_str()), 0);
    r = runFile("c.mac");
    EXPECT_EQ(::chdir(here), 0);
    EXPECT_EQ(r.error, kBasErrIncludeCycle);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read("basic.err"), report(kBasErrIncludeCycle, 2, "c.mac", "!include \"c.mac\""));

    ASSERT_EQ(::mkdir((folder_ + "/dir.mac").c_str(), 0700), 0);
    std::string d = write("d.mac", "PRINT 1\n!include \"dir.mac\"\nPRINT 2\n");
    r = runFile(d);
    EXPECT_EQ(r.error, 45);
    EXPECT_EQ(r.out, "1|");
    EXPECT_EQ(runFile(folder_ + "/dir.mac").rc, 1) << "a folder is not loaded as a script";
}

// Including one file twice (not a cycle) expands it twice.
TEST_F(ErrorFileTest, RepeatedIncludeIsNoCycle)
{
    write("inc.mac", "n = n + 1\n");
    ScriptRun r = run("!include \"inc.mac\"\n!include \"inc.mac\"\nPRINT n\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "2|");
}

// Every report replaces the file; an unclosed block is reported at the END that closes the text.
TEST_F(ErrorFileTest, SecondErrorReplacesTheFirstReport)
{
    std::string main = write("main.mac", "ERROR\n");
    runFile(main);
    main = write("main.mac", "PRINT 1\nIF 1 THEN\n");
    ScriptRun r = runFile(main);
    EXPECT_EQ(r.error, 76);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read("basic.err"), report(76, 3, main, "end"));
}

// The report is handed to the text editor even where none can be started (headless), so that it is
// never lost silently: the request names the error file, which holds the report.
TEST_F(ErrorFileTest, ReportIsHandedToTheTextEditor)
{
    testing::internal::CaptureStderr();
    run("ERROR\n");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(editorRequests(log, Bas_ErrorFilePath(options_)), 1u) << log;
    EXPECT_NE(read("basic.err").find("Macro error 65 in line 1"), std::string::npos);
}

TEST_F(ErrorFileTest, ErrorTextsComeFromTheCatalogue)
{
    EXPECT_STREQ(Bas_ErrorText(66), Msg_GetText(494, 76));
    EXPECT_STREQ(Bas_ErrorText(0), Msg_GetText(494, 10));
    EXPECT_STREQ(Bas_ErrorText(kBasErrCommandUnavailable), Msg_GetText(910, 1));
    EXPECT_STREQ(Bas_ErrorText(kBasErrorCount), kMsgNotAvailable);
    for (int n = 0; n < kBasErrorCount; ++n)
        EXPECT_STRNE(Bas_ErrorText(n), kMsgNotAvailable) << "error " << n << " has a text";
}

} // namespace
