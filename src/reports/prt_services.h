#pragma once
// What printing asks of the shell above it: the current editor's title and the program's version
// for the banner line.
#include "platform/os/svc_table.h"

struct Workspace;

struct PrtServices : SvcTable {
    PrtServices();
    // The current editor's title ("CAM Editor "). Default: "".
    Service<std::string(Workspace* w)> editorTitle;
    // The program's version text. Default: "".
    Service<std::string()> versionText;
    // The status line's prompt. Default: nothing is shown.
    Service<void(Workspace* w, const char* text)> showPrompt;
};

PrtServices& Prt_Services();
