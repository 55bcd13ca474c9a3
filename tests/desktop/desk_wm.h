#pragma once
// A window manager on the test's X server, for the tests that need the frame a desktop draws
// round its top-level windows (title bar and borders the program does not draw itself): openbox,
// started by the object when it is installed and ended with it.
#include <sys/types.h>

#include <string>

#include "support/temp_dir.h"

class DeskWindowManager {
public:
    // Starts openbox on $DISPLAY and waits until it manages the screen (it runs a start-up
    // command of ours once it does). Without openbox on PATH, or when it ends at once (another
    // window manager holds the screen), nothing runs and why() says so.
    DeskWindowManager();
    // Ends the window manager this object started.
    ~DeskWindowManager();
    DeskWindowManager(const DeskWindowManager&) = delete;
    DeskWindowManager& operator=(const DeskWindowManager&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& why() const { return why_; }

private:
    void stop();

    TempDir folder_;
    pid_t pid_ = -1;
    std::string why_;
};
