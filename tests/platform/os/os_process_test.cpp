#include "platform/os/os_process.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/archive_fixtures.h"

namespace {

using archive_test::readFile;
using archive_test::ScratchFolder;

// Arguments reach the program byte for byte: no shell splits blanks, strips quotes, runs
// after ';' or expands '$' and '*'.
TEST(OsProcess, ArgumentsPassUnchanged)
{
    ScratchFolder work;
    std::string out = work / "out.txt";
    const char* const argv[] = {"/usr/bin/printf", "[%s]", "a b", "it's", "\"q\"", "x;y", "$HOME", "*", "", nullptr};
    EXPECT_EQ(Os_RunProgram(argv, nullptr, out.c_str()), 0);
    EXPECT_EQ(readFile(out), "[a b][it's][\"q\"][x;y][$HOME][*][]");
}

TEST(OsProcess, ExitStatusIsReturned)
{
    const char* const ok[] = {"/bin/true", nullptr};
    const char* const failing[] = {"/bin/false", nullptr};
    EXPECT_EQ(Os_RunProgram(ok, nullptr, nullptr), 0);
    EXPECT_EQ(Os_RunProgram(failing, nullptr, nullptr), 1);
}

TEST(OsProcess, BareNameIsSoughtAlongPath)
{
    ScratchFolder work;
    std::string out = work / "out.txt";
    const char* const argv[] = {"printf", "found", nullptr};
    EXPECT_EQ(Os_RunProgram(argv, nullptr, out.c_str()), 0);
    EXPECT_EQ(readFile(out), "found");
}

// A program that cannot start is -1, not an exit status a caller could take for the program's.
TEST(OsProcess, ProgramThatCannotStartGivesMinusOne)
{
    ScratchFolder work;
    const char* const missing[] = {"/nonexistent/trazel_program", nullptr};
    const char* const unknown[] = {"trazel_no_such_program", nullptr};
    const char* const pwd[] = {"/bin/pwd", nullptr};
    const char* const empty[] = {nullptr};
    EXPECT_EQ(Os_RunProgram(missing, nullptr, nullptr), -1);
    EXPECT_EQ(Os_RunProgram(unknown, nullptr, nullptr), -1);
    EXPECT_EQ(Os_RunProgram(empty, nullptr, nullptr), -1);
    EXPECT_EQ(Os_RunProgram(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(Os_RunProgram(pwd, (work / "missing").c_str(), nullptr), -1);
    EXPECT_EQ(Os_RunProgram(pwd, nullptr, (work / "missing/out.txt").c_str()), -1);
}

// The program runs in the folder given, while the caller's own working folder stays as it was.
TEST(OsProcess, WorkingFolderIsHonoured)
{
    ScratchFolder work;
    char real[PATH_MAX];
    ASSERT_NE(realpath(work.path().c_str(), real), nullptr);
    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    std::string out = work / "pwd.txt";
    const char* const argv[] = {"/bin/pwd", "-P", nullptr};
    EXPECT_EQ(Os_RunProgram(argv, work.path().c_str(), out.c_str()), 0);
    EXPECT_EQ(readFile(out), std::string(real) + "\n");
    char after[PATH_MAX];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
}

// An existing output file is replaced, not appended to or partly overwritten.
TEST(OsProcess, OutputFileIsTruncated)
{
    ScratchFolder work;
    std::string out = work / "out.txt";
    ASSERT_TRUE(archive_test::writeFile(out, "a much longer previous content\n"));
    const char* const argv[] = {"/bin/echo", "new", nullptr};
    EXPECT_EQ(Os_RunProgram(argv, nullptr, out.c_str()), 0);
    EXPECT_EQ(readFile(out), "new\n");
}

TEST(OsProcess, ProgramFileIsThisTest)
{
    char path[PATH_MAX];
    ASSERT_TRUE(Os_ProgramFile(path, sizeof path));
    std::string text = path;
    EXPECT_EQ(text.substr(text.rfind('/') + 1), "test_platform_os");
    char small[4] = "xyz";
    EXPECT_FALSE(Os_ProgramFile(small, sizeof small));
    EXPECT_STREQ(small, "");
}

} // namespace
