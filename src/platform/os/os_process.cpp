/*
 * Starts child programs with posix_spawn and collects them with waitpid. Os_RunProgram fills the
 * options for Os_RunProgramWith, which starts the child through Os_StartProgram and blocks until
 * it ends. A caller that does not want to block keeps the pid and polls it until the answer is
 * nonzero, or hands it to Os_DetachProgram, whose process-wide list is swept on each detach and
 * each Os_ReapDetached. Blocking and polling share statusCode, so both report an ending alike. The
 * remaining functions concern the running process itself.
 */
#include "platform/os/os_process.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Owns the file actions of one start; destroyed on every path out of Os_RunProgram.
class SpawnActions {
public:
    SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions()
    {
        // Only actions whose init succeeded may be destroyed.
        if (ok_)
            posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
};

int statusCode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child killed by SIGKILL (9) gives 137, the number a shell would report.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int waitForChild(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal handled in this process can interrupt the wait while the child still runs, so
        // the wait is repeated. Any other error means there is no such child to wait for.
        if (errno != EINTR)
            return -1;
    }
    return statusCode(status);
}

// Process-wide: children are the process's own, whichever run started them.
std::vector<int>& detached()
{
    static std::vector<int> list;
    return list;
}

} // namespace

int Os_StartProgram(const char* const argv[], const OsStartOptions* options, int* pid)
{
    if (pid)
        *pid = -1;
    // A null pid is refused before anything starts, since the caller could then never wait for the
    // child.
    if (!argv || !argv[0] || !argv[0][0] || !pid)
        return EINVAL;
    OsStartOptions none;
    const OsStartOptions& o = options ? *options : none;
    SpawnActions actions;
    if (!actions.ok())
        return ENOMEM;
    // The child runs its file actions in the order they are added here: change folder, redirect
    // output, close the rest.
    if (o.workDir && o.workDir[0] && posix_spawn_file_actions_addchdir_np(actions.get(), o.workDir) != 0)
        return ENOMEM;

    int outFd = -1;
    if (o.stdoutPath) {
        // Opened here rather than in the child so that a file that cannot be made is seen as a
        // failure to start; dup2 in the child clears the close-on-exec flag on descriptor 1 only.
        int mode = O_WRONLY | O_CREAT | O_CLOEXEC | (o.appendOutput ? O_APPEND : O_TRUNC);
        outFd = open(o.stdoutPath, mode, 0666);
        if (outFd < 0)
            return errno;
        if (posix_spawn_file_actions_adddup2(actions.get(), outFd, STDOUT_FILENO) != 0 ||
            (o.errorsToo && posix_spawn_file_actions_adddup2(actions.get(), outFd, STDERR_FILENO) != 0)) {
            close(outFd);
            return ENOMEM;
        }
    }
    // Descriptors a library opened without close-on-exec (sockets, pipes, our own files) must not
    // leak into the other program.
    if (posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1) != 0) {
        if (outFd >= 0)
            close(outFd);
        return ENOMEM;
    }

    // posix_spawn takes char* const[] for historical reasons; it does not write the texts.
    char* const* args = const_cast<char* const*>(argv);
    pid_t child = 0;
    int rc = std::strchr(argv[0], '/') ? posix_spawn(&child, argv[0], actions.get(), nullptr, args, environ)
                                       : posix_spawnp(&child, argv[0], actions.get(), nullptr, args, environ);
    // The child has its own copy by now, so ours is closed whether or not the start succeeded.
    if (outFd >= 0)
        close(outFd);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0)
        return rc;
    *pid = child;
    return 0;
}

int Os_PollProgram(int pid, int* exitCode)
{
    if (pid <= 0)
        return -1;
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return -1;
    // With WNOHANG, 0 means that the child exists but has not ended.
    if (got == 0)
        return 0;
    if (exitCode)
        *exitCode = statusCode(status);
    return 1;
}

void Os_DetachProgram(int pid)
{
    if (pid > 0)
        detached().push_back(pid);
    Os_ReapDetached();
}

int Os_ReapDetached()
{
    std::vector<int>& list = detached();
    // Nonzero covers both 1 (ended and now reaped) and -1 (no such child), so an id already
    // collected elsewhere also leaves the list.
    std::erase_if(list, [](int pid) { return Os_PollProgram(pid, nullptr) != 0; });
    return static_cast<int>(list.size());
}

int Os_RunProgram(const char* const argv[], const char* workDir, const char* stdoutPath)
{
    OsStartOptions options;
    options.workDir = workDir;
    options.stdoutPath = stdoutPath;
    return Os_RunProgramWith(argv, options);
}

int Os_RunProgramWith(const char* const argv[], const OsStartOptions& options)
{
    int pid = -1;
    if (Os_StartProgram(argv, &options, &pid) != 0)
        return -1;
    return waitForChild(pid);
}

bool Os_ProgramFile(char* out, size_t size)
{
    if (!out || size == 0)
        return false;
    out[0] = '\0';
    ssize_t n = readlink("/proc/self/exe", out, size);
    // readlink adds no terminator and cuts silently, so a full buffer counts as too small: with
    // size 10, a path of 9 characters fits and one of 10 is refused.
    if (n <= 0 || static_cast<size_t>(n) >= size) {
        out[0] = '\0';
        return false;
    }
    out[n] = '\0';
    return true;
}

void Os_EndProcessNow(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

int Os_ProcessorsAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
    // Reached when the affinity call fails, for instance because the kernel's processor mask is
    // larger than cpu_set_t. hardware_concurrency may answer 0 for unknown, hence the 1.
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? static_cast<int>(machine) : 1;
}
