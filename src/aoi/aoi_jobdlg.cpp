// The job-file dialog.
#include "aoi/aoi_jobdlg.h"

#include <cstdio>

#include "aoi/aoi_pref.h"
#include "core/app_workspace.h"
#include "dialogs/dlg_file.h"

// Picks the job file for the set-up flow. AoiJobDlg_Run settles the mode and hands over to
// AoiJobDlg_Show, which proposes a name for a new job, runs the file chooser and stores the result
// in the AoiJobDlg record. The mode stays in that record, so a later run can repeat it.
std::string AoiJobDlg_ProposedName(Workspace* w)
{
    if (!w)
        return "";
    std::string name = w->fileNames[w->editorMode];
    const size_t slash = name.find_last_of('/');
    name = name.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? "" : name.substr(0, dot);
}

int AoiJobDlg_Show(AoiJobDlg* dlg, Workspace* w, UiWindow* owner, int mode)
{
    // Cleared before the chooser opens, so a cancelled dialog leaves both fields empty and not at
    // the previous choice.
    dlg->path.clear();
    dlg->chosen[0] = '\0';
    // Held in a local, as the proposed name is, so the characters passed to the request live until
    // Ui_ChooseFile returns.
    const std::string folder = AoiPref_JobSetupDir();
    UiFileRequest request;
    request.caption = mode == kAoiJobCreate ? "Create a job" : "Open a job";
    request.folder = folder.c_str();
    request.description = "Camtek Job Files(*.job)";
    request.extensions = "job";
    // Creating names a file that need not exist (the type's extension is added); opening wants one.
    request.mode = mode == kAoiJobCreate ? kUiFileSaveNoAsk : kUiFileOpen;
    // A new job is proposed under the design's base name.
    const std::string proposed = mode == kAoiJobCreate ? AoiJobDlg_ProposedName(w) : std::string();
    request.name = proposed.c_str();
    char out[kAoiPathSize] = {};
    if (!Ui_ChooseFile(owner, request, out, sizeof out))
        return 0;
    dlg->path = out;
    const size_t slash = dlg->path.find_last_of('/');
    AoiStr_Copy(dlg->chosen, dlg->path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    return 1;
}

int AoiJobDlg_Run(AoiJobDlg* dlg, Workspace* w, UiWindow* owner, int choice)
{
    if (!dlg)
        return 0;
    if (choice == kAoiJobCreate || choice == kAoiJobOpen)
        dlg->mode = choice;
    return AoiJobDlg_Show(dlg, w, owner, dlg->mode);
}
