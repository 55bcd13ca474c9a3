#pragma once
// What the shell services of the core (memory accounting, workspace settings) ask of the modules
// above them: the core's one services table. The modules fill it at start-up (see
// platform/os/svc_table.h for the kinds of entries). Every entry's comment says what its default does.
#include "platform/os/svc_table.h"

struct Workspace;

struct CoreServices : SvcTable {
    CoreServices();

    // The out-of-memory path (required), run once memory is gone and before the process ends.
    // Clears the undo journals of editors 3, 4, 1, 7, 2, stops undo recording and clears the
    // current editor's journal (journal). Default: nothing.
    Service<void(Workspace* w)> clearUndoJournals;
    // Saves the current editor's design under the given plain file name; 1 on success (the File
    // menu). Default: 0, so the user is told that the design could not be saved.
    Service<int(Workspace* w, const char* fileName)> saveEmergency;
    // Destroys the main window before the process ends (the shell). Default: nothing.
    Service<void(Workspace* w)> destroyMainWindow;

    // Workspace settings (required): whether the NC editor works on the panel's NC data (the NC
    // data). Default: 0, so only the panel editor itself selects the panel's NC origins.
    Service<int(const Workspace* w)> panelNcMode;
};

// The core's table: filled at start-up, called by the core.
CoreServices& Core_Services();
