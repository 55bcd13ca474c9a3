/*
 * Runs openbox on the X display for as long as the object lives, so that a test gets real window
 * activation and focus. The constructor returns once openbox has run its start-up command, which
 * creates a marker file, or earlier with the reason in why_. A positive pid_ means a child that
 * stop() still has to end.
 */
#include "desktop/desk_wm.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "desktop/desk_session.h"

extern char** environ;

namespace {

constexpr const char* kProgram = "openbox";
constexpr long kPollNs = 10'000'000;

// Empty parts of PATH are skipped. With "/bin:/usr/bin" the parts start at 0 and 5, and the next
// start, 14, is past the length of 13 and ends the loop.
bool onPath(const std::string& program)
{
    const char* path = getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string file = folders.substr(start, end - start) + "/" + program;
        if (end > start && access(file.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool exists(const std::string& file)
{
    struct stat info {};
    return stat(file.c_str(), &info) == 0;
}

} // namespace

DeskWindowManager::DeskWindowManager()
{
    if (!getenv("DISPLAY")) {
        why_ = "no X display (DISPLAY is not set)";
        return;
    }
    if (!onPath(kProgram)) {
        why_ = "no window manager installed (tools/install-deps.sh installs openbox)";
        return;
    }
    // The folder's name holds no blank: openbox splits its start-up command at blanks.
    const std::string ready = folder_.file("managing");
    const std::string startup = "touch " + ready;
    std::vector<const char*> argv {kProgram, "--sm-disable", "--startup", startup.c_str(), nullptr};
    if (posix_spawnp(&pid_, kProgram, nullptr, nullptr, const_cast<char* const*>(argv.data()), environ) != 0) {
        pid_ = -1;
        why_ = "openbox could not be started";
        return;
    }
    // Waits on the window manager's own word that it manages the screen; the count only keeps a
    // broken installation from hanging the suite.
    for (int polls = 0; polls < kDeskGiveUpTicks && !exists(ready); ++polls) {
        int status = 0;
        // The child has been reaped here, so its number is dropped: stop() must not signal a
        // process that may since have been given it.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = "openbox ended at start (another window manager holds the screen?)";
            return;
        }
        timespec pause {0, kPollNs};
        nanosleep(&pause, nullptr);
    }
    if (!exists(ready)) {
        stop();
        why_ = "openbox did not start managing the screen";
    }
}

DeskWindowManager::~DeskWindowManager() { stop(); }

void DeskWindowManager::stop()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the end, so no zombie stays behind and the screen is free for the next window
    // manager.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}
