#include "platform/os/os_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
constexpr int kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// Process-wide: signals are delivered to the process, and a handler can reach only globals.
volatile std::sig_atomic_t g_stopSignal = 0;
// Process-wide: the wake-up pipe the handler writes to (read end, write end).
int g_pipe[2] = {-1, -1};
// Process-wide: the handling each stop signal had before ours, put back on removal.
struct sigaction g_previous[kStopSignalCount];
// Process-wide: whether our handler is in force for each stop signal.
bool g_installed[kStopSignalCount] = {};

void onStopSignal(int signal)
{
    if (g_stopSignal != 0) {
        // The second stop: the default action, taken as soon as this handler returns (the signal
        // is blocked while its handler runs).
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        raise(signal);
        return;
    }
    g_stopSignal = signal;
    int saved = errno;
    if (g_pipe[1] >= 0) {
        char byte = 1;
        // A full pipe already wakes its reader; the byte is only a wake-up.
        ssize_t written = write(g_pipe[1], &byte, 1);
        (void)written;
    }
    errno = saved;
}

bool openPipe()
{
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0)
        return true;
    g_pipe[0] = g_pipe[1] = -1;
    return false;
}

void closePipe()
{
    for (int& fd : g_pipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

} // namespace

bool Os_InstallStopSignals()
{
    Os_RemoveStopSignals();
    g_stopSignal = 0;
    if (!openPipe())
        return false;
    struct sigaction handler {};
    handler.sa_handler = onStopSignal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    for (int i = 0; i < kStopSignalCount; ++i) {
        struct sigaction previous {};
        if (sigaction(kStopSignals[i], nullptr, &previous) != 0) {
            Os_RemoveStopSignals();
            return false;
        }
        if (previous.sa_handler == SIG_IGN)
            continue;
        if (sigaction(kStopSignals[i], &handler, &g_previous[i]) != 0) {
            Os_RemoveStopSignals();
            return false;
        }
        g_installed[i] = true;
    }
    return true;
}

void Os_RemoveStopSignals()
{
    for (int i = 0; i < kStopSignalCount; ++i) {
        if (g_installed[i])
            sigaction(kStopSignals[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
    closePipe();
}

int Os_StopSignal() { return g_stopSignal; }

int Os_StopSignalPipe() { return g_pipe[0]; }

void Os_DrainStopSignalPipe()
{
    if (g_pipe[0] < 0)
        return;
    char bytes[64];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

void Os_ClearStopSignal() { g_stopSignal = 0; }
