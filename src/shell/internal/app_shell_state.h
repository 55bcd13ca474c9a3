#pragma once
// The shell's record of one workspace: what the main window, its tool windows and the shell's
// commands and dialogs keep from one message to the next. The workspace points to it (its field
// `shell`); the shell makes it on first use and frees it with App_FreeShellState before the
// workspace goes.
#include <cstdint>

struct Workspace;

struct ShellState {
    // The main window.
    int arrowRepeat = 1;     // multiplier of the arrow-key step
    int autosavePending = 0; // command 960 posted and not yet handled
    int destroyed = 0;       // the destruction sequence has run
};

namespace app_shell {

// The workspace's record, made when it has none. The workspace must not be null.
ShellState& Of(Workspace* w);
// The record as it stands: null for a null workspace and while the shell has kept nothing for it.
ShellState* Find(const Workspace* w);

} // namespace app_shell
