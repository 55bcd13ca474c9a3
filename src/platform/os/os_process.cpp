#include "platform/os/os_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

// Owns the file actions of one start; destroyed on every path out of Os_RunProgram.
class SpawnActions {
public:
    SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions()
    {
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

int waitForChild(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

int Os_RunProgram(const char* const argv[], const char* workDir, const char* stdoutPath)
{
    if (!argv || !argv[0] || !argv[0][0])
        return -1;
    SpawnActions actions;
    if (!actions.ok())
        return -1;
    if (workDir && workDir[0] && posix_spawn_file_actions_addchdir_np(actions.get(), workDir) != 0)
        return -1;

    int outFd = -1;
    if (stdoutPath) {
        // Opened here rather than in the child so that a file that cannot be made is seen as a
        // failure to start; dup2 in the child clears the close-on-exec flag on descriptor 1 only.
        outFd = open(stdoutPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (outFd < 0)
            return -1;
        if (posix_spawn_file_actions_adddup2(actions.get(), outFd, STDOUT_FILENO) != 0) {
            close(outFd);
            return -1;
        }
    }

    // posix_spawn takes char* const[] for historical reasons; it does not write the texts.
    char* const* args = const_cast<char* const*>(argv);
    pid_t pid = 0;
    int rc = std::strchr(argv[0], '/') ? posix_spawn(&pid, argv[0], actions.get(), nullptr, args, environ)
                                       : posix_spawnp(&pid, argv[0], actions.get(), nullptr, args, environ);
    if (outFd >= 0)
        close(outFd);
    if (rc != 0)
        return -1;
    return waitForChild(pid);
}

bool Os_ProgramFile(char* out, size_t size)
{
    if (!out || size == 0)
        return false;
    out[0] = '\0';
    ssize_t n = readlink("/proc/self/exe", out, size);
    if (n <= 0 || static_cast<size_t>(n) >= size) {
        out[0] = '\0';
        return false;
    }
    out[n] = '\0';
    return true;
}
