#pragma once
// What the ODB++ commands ask of the modules above them: the file and folder choosers, the
// status prompt, the save-changes question and the remembered import and export folders. The
// module's one services table (platform/os/svc_table.h); every entry's comment says what its
// default does.
#include <string>

#include "platform/os/svc_table.h"

struct Workspace;

struct OdbServices : SvcTable {
    OdbServices();

    // The shell's open and save dialog of a file type and mode (required): the chosen path, ""
    // when cancelled. Default: "".
    Service<std::string(Workspace* w, int fileType, int mode)> chooseFile;
    // A folder chooser started in `start` (own: the dialogs' folder chooser with the caption and
    // title): the chosen folder, "" when cancelled.
    Service<std::string(Workspace* w, const char* caption, const char* title, const std::string& start)> chooseFolder;
    // The status-line prompt (required). Default: nothing is shown.
    Service<void(Workspace* w, const char* text)> showPrompt;
    // Offers to save the modified design before an import replaces it (required): 1 go on, 0
    // cancelled. Default: 1.
    Service<int(Workspace* w, const char* caption)> askSaveChanges;
    // The folder remembered for a path kind (1003 import, 1004 export) (required). Default: "".
    Service<std::string(Workspace* w, int kind)> rememberedFolder;
    // Remembers the folder for the kind and saves the remembered folders to the settings file
    // (required). Default: nothing is remembered.
    Service<void(Workspace* w, int kind, const std::string& folder)> rememberFolder;
};

// The module's table: filled at start-up.
OdbServices& Odb_Services();
