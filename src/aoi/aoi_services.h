#pragma once
// What the AOI job export asks of the shell above it: the AOI module's one services table.
#include "platform/os/svc_table.h"

struct Workspace;

struct AoiServices : SvcTable {
    AoiServices();

    // Shows the text on the status line (the shell). Default: nothing.
    Service<void(Workspace* w, const char* text)> showStatus;
    // The program's version text, the VERSION of a layer's information file when the machine
    // description has none (the shell). Default: "0".
    Service<const char*()> versionText;
    // Opens the design file in the current editor; 1 done (the shell's File Open). Default: 0.
    Service<int(Workspace* w, const char* path)> openDesign;
    // Saves the current editor's design under the path; 1 done (the shell's Save As). Default: 0.
    Service<int(Workspace* w, const char* path)> saveDesign;
    // Builds the current editor's tool bar again after a set-up's own (the shell). Default: nothing.
    Service<void(Workspace* w)> rebuildToolbar;
    // Grays (1) every top-level menu of the main window but the view menu while a picking mode
    // draws on the design, or enables them again (0) (the shell). Default: nothing.
    Service<void(Workspace* w, int gray)> grayMenus;
};

AoiServices& Aoi_Services();
