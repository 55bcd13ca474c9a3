#pragma once
// What the design file module asks of the modules above it: the design file's one services table.
// The shell fills it at start-up (see platform/os/svc_table.h for the kinds of entries and how an entry
// that nobody filled reports itself). Every entry's comment says what its default does; the
// defaults leave a setting with the design, so a save writes what the last read or the defaults
// gave, and nothing is shown or set.
#include <cstdint>

#include "platform/os/svc_table.h"

struct Workspace;

struct DsnServices : SvcTable {
    DsnServices();

    // The shell's bars (required; bars as DsnBar, designfile/dsn_shell.h): 1 shown, 0 hidden, and
    // the toggle that shows a hidden bar and hides a shown one. Defaults: the state the design
    // keeps, and no toggle.
    Service<int(Workspace* w, int bar)> barShown;
    Service<void(Workspace* w, int bar)> toggleBar;
    // The File Extensions settings (required): a file type's (1000 to 1045) extension, "" for
    // none, and its setter. Defaults: the extension the design keeps, and nothing set.
    Service<const char*(Workspace* w, int fileType)> extension;
    Service<void(int fileType, const char* extension)> setExtension;
    // The default folders (required): nonzero when the preferences hold any default folder, and
    // the setter of path kinds 1001 to 1009. Defaults: none held, nothing set.
    Service<int()> prefsDefinePaths;
    Service<void(int kind, const char* folder)> setDefaultPath;
    // The current editor's view (required): its centre, and its world size (1 set, 0 refused).
    // Defaults: the values are written into the workspace's view block.
    Service<void(Workspace* w, int32_t x, int32_t y)> setViewCentre;
    Service<int(Workspace* w, double width, double height, int editor)> setWorldSize;
    // The tool bar's and status bar's indicators after grid changes (required). Default: nothing.
    Service<void(Workspace* w)> syncIndicators;

    // The progress meter of an open (required): a title and 0 opens it, a null title and a
    // percentage reports (answering 0 when the user pressed Cancel), -1 closes it. Default: nothing
    // is shown and the open goes on.
    Service<int(const char* title, int percent)> meter;
    // The status line of a save (required): each step of a save shows its catalogue text there,
    // and the end of the save the ready prompt. Default: nothing is shown.
    Service<void(Workspace* w, const char* text)> showPrompt;
};

// The design file's table: filled at start-up, called by this module.
DsnServices& Dsn_Services();
