#pragma once
// The job-file dialog: naming a new job or choosing an existing one in the job set-up folder. The
// chosen name and the mode are kept for the set-up flow.
#include <string>

#include "aoi/aoi_text.h"

struct UiWindow;
struct Workspace;

constexpr int kAoiJobCreate = 0;
constexpr int kAoiJobOpen = 1;

struct AoiJobDlg {
    char chosen[kAoiTextSize] = {}; // name and extension, without the folder
    std::string path;               // the full path chosen
    int mode = kAoiJobCreate;
};

// choice 0 create, 1 open, any other keeps the last mode; 1 when a file was chosen.
int AoiJobDlg_Run(AoiJobDlg* dlg, Workspace* w, UiWindow* owner, int choice);
int AoiJobDlg_Show(AoiJobDlg* dlg, Workspace* w, UiWindow* owner, int mode);
// The name a new job is proposed under: the design file's name without folder, cut at its first
// '.'; empty when the name has no '.'.
std::string AoiJobDlg_ProposedName(Workspace* w);
