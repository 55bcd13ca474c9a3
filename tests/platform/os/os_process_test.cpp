#include "platform/os/os_process.h"

#include <sched.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// Polls until the child ends; the code, or -2 when it did not end in time.
int pollUntilEnded(int pid)
{
    for (int i = 0; i < 2000; ++i) {
        int code = -1;
        int state = Os_PollProgram(pid, &code);
        if (state != 0)
            return state == 1 ? code : -3;
        usleep(5000);
    }
    return -2;
}

// A started child is polled without blocking: its output and exit code are there once it ended,
// and a reaped child is no longer known.
TEST(OsProcess, StartedProgramIsPolledToItsEnd)
{
    ScratchFolder work;
    std::string out = work / "out.txt";
    OsStartOptions options;
    options.stdoutPath = out.c_str();
    const char* const argv[] = {"/bin/echo", "a  b", "c", nullptr};
    int pid = -1;
    ASSERT_EQ(Os_StartProgram(argv, &options, &pid), 0);
    EXPECT_EQ(pollUntilEnded(pid), 0);
    EXPECT_EQ(readFile(out), "a  b c\n");
    EXPECT_EQ(Os_PollProgram(pid, nullptr), -1);

    const char* const failing[] = {"/bin/false", nullptr};
    ASSERT_EQ(Os_StartProgram(failing, nullptr, &pid), 0);
    EXPECT_EQ(pollUntilEnded(pid), 1);
}

// The reason a start failed is told apart, so that a missing program is not reported as another fault.
TEST(OsProcess, StartFailuresGiveTheirReason)
{
    int pid = 7;
    const char* const missing[] = {"/nonexistent/trazel_program", nullptr};
    const char* const unknown[] = {"trazel_no_such_program", nullptr};
    const char* const empty[] = {nullptr};
    EXPECT_EQ(Os_StartProgram(missing, nullptr, &pid), ENOENT);
    EXPECT_EQ(pid, -1);
    EXPECT_EQ(Os_StartProgram(unknown, nullptr, &pid), ENOENT);
    EXPECT_EQ(Os_StartProgram(empty, nullptr, &pid), EINVAL);
}

// Output is appended when asked, so that several programs' output can be collected in one file.
TEST(OsProcess, OutputCanBeAppended)
{
    ScratchFolder work;
    std::string out = work / "out.txt";
    ASSERT_TRUE(archive_test::writeFile(out, "old\n"));
    OsStartOptions options;
    options.stdoutPath = out.c_str();
    options.appendOutput = true;
    const char* const argv[] = {"/bin/echo", "new", nullptr};
    int pid = -1;
    ASSERT_EQ(Os_StartProgram(argv, &options, &pid), 0);
    EXPECT_EQ(pollUntilEnded(pid), 0);
    EXPECT_EQ(readFile(out), "old\nnew\n");
}

// Standard error joins the output file when asked (a batch run's failures are said there), and
// stays the caller's otherwise.
TEST(OsProcess, StandardErrorJoinsTheOutputWhenAsked)
{
    ScratchFolder work;
    std::string out = work / "out.txt";
    const char* const argv[] = {"/bin/sh", "-c", "echo out; echo err >&2", nullptr};
    OsStartOptions options;
    options.stdoutPath = out.c_str();
    options.errorsToo = true;
    EXPECT_EQ(Os_RunProgramWith(argv, options), 0);
    EXPECT_EQ(readFile(out), "out\nerr\n");
    options.errorsToo = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Os_RunProgramWith(argv, options), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(out), "out\n");
}

// A descriptor of ours opened without close-on-exec does not reach the child: ls of the child's
// own descriptor folder lists only 0, 1, 2 and the one ls opens to read it.
TEST(OsProcess, ChildGetsOnlyTheStandardDescriptors)
{
    ScratchFolder work;
    std::string out = work / "fds.txt";
    int leaked = open("/dev/null", O_RDONLY); // no O_CLOEXEC on purpose
    ASSERT_GE(leaked, 3);
    const char* const argv[] = {"/bin/ls", "/proc/self/fd", nullptr};
    int code = Os_RunProgram(argv, nullptr, out.c_str());
    close(leaked);
    EXPECT_EQ(code, 0);
    std::string listed = readFile(out);
    int lines = 0;
    for (char c : listed)
        lines += c == '\n';
    EXPECT_LE(lines, 4) << listed;
}

// A child let go is reaped once it ended instead of lingering as a zombie.
TEST(OsProcess, DetachedChildrenAreReaped)
{
    const char* const argv[] = {"/bin/true", nullptr};
    int pid = -1;
    ASSERT_EQ(Os_StartProgram(argv, nullptr, &pid), 0);
    Os_DetachProgram(pid);
    int running = 1;
    for (int i = 0; i < 2000 && running > 0; ++i) {
        running = Os_ReapDetached();
        if (running)
            usleep(5000);
    }
    EXPECT_EQ(running, 0);
    EXPECT_EQ(Os_PollProgram(pid, nullptr), -1);
}

// A process ended at once keeps its exit code and writes what its streams still buffered, but
// runs no exit handler.
TEST(OsProcess, EndingNowWritesTheBuffersKeepsTheCodeAndSkipsTheHandlers)
{
    ScratchFolder work;
    const std::string kept = work / "kept.txt", out = work / "out.txt", handler = work / "handler.txt";
    static std::string handlerPath;
    handlerPath = handler;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::atexit([] {
            if (std::FILE* f = std::fopen(handlerPath.c_str(), "w"))
                std::fclose(f);
        });
        std::FILE* file = std::fopen(kept.c_str(), "w");
        if (!file || !std::freopen(out.c_str(), "w", stdout))
            std::_Exit(99);
        std::fputs("left in the buffer", file);
        std::fputs("standard output", stdout);
        Os_EndProcessNow(7);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(readFile(kept), "left in the buffer");
    EXPECT_EQ(readFile(out), "standard output");
    EXPECT_NE(access(handler.c_str(), F_OK), 0) << "an exit handler ran";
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

// The processors counted are those the process may run on: held to one, the answer is 1; free
// again, those of its affinity.
TEST(OsProcess, ProcessorsAvailableFollowTheAffinity)
{
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(Os_ProcessorsAvailable(), CPU_COUNT(&before));
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(Os_ProcessorsAvailable(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(Os_ProcessorsAvailable(), CPU_COUNT(&before));
}
