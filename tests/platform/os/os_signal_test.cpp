#include "platform/os/os_signal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

class StopSignalTest : public testing::Test {
protected:
    void TearDown() override
    {
        Os_RemoveStopSignals();
        Os_ClearStopSignal();
    }
};

bool pipeReadable()
{
    pollfd fd {Os_StopSignalPipe(), POLLIN, 0};
    return poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN);
}

// A stop signal is noted, not acted on: the process goes on, the signal's number is readable,
// and the wake-up pipe has a byte for a loop that blocks on descriptors.
TEST_F(StopSignalTest, FirstSignalIsNotedAndWakesThePipe)
{
    for (int signal : {SIGTERM, SIGINT}) {
        ASSERT_TRUE(Os_InstallStopSignals());
        EXPECT_EQ(Os_StopSignal(), 0);
        EXPECT_FALSE(pipeReadable());
        raise(signal);
        EXPECT_EQ(Os_StopSignal(), signal);
        EXPECT_TRUE(pipeReadable());
        Os_DrainStopSignalPipe();
        EXPECT_FALSE(pipeReadable());
    }
}

// Installing again forgets the old stop; removing keeps it readable and gives the pipe up.
TEST_F(StopSignalTest, InstallForgetsAnEarlierStopAndRemoveKeepsIt)
{
    ASSERT_TRUE(Os_InstallStopSignals());
    raise(SIGTERM);
    Os_RemoveStopSignals();
    EXPECT_EQ(Os_StopSignal(), SIGTERM);
    EXPECT_EQ(Os_StopSignalPipe(), -1);
    ASSERT_TRUE(Os_InstallStopSignals());
    EXPECT_EQ(Os_StopSignal(), 0);
}

// A second stop signal, while the first is being honoured, ends the process by its default
// action: a shut-down that hangs can still be ended from the terminal.
TEST_F(StopSignalTest, SecondSignalEndsTheProcessAtOnce)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Os_InstallStopSignals();
        raise(SIGINT);
        if (Os_StopSignal() != SIGINT)
            _exit(1);
        raise(SIGTERM);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

// The handlers that were in force before come back on removal; a signal ignored at installation
// stays ignored (a background job's SIGINT).
TEST_F(StopSignalTest, RemovalRestoresAndIgnoredSignalsStayIgnored)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGINT, &ignore, &saved), 0);
    ASSERT_TRUE(Os_InstallStopSignals());
    raise(SIGINT);
    EXPECT_EQ(Os_StopSignal(), 0);
    Os_RemoveStopSignals();
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGINT, &saved, nullptr);

    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    ASSERT_TRUE(Os_InstallStopSignals());
    Os_RemoveStopSignals();
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, before.sa_handler);
}

} // namespace
