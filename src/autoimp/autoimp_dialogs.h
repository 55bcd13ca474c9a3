#pragma once
// The AutoImport wizard's pages (dialog templates "AIGetDirectory", "AIMainDlg", "AIGerberFmtDlg"
// and "AutoImportAsgnDlg"). On the desktop the folder is browsed with the folder chooser; headless
// the responder answers, and the operations run the whole job without pages.
#include "autoimp/autoimp_job.h"

struct UiDlgTemplate;
struct UiWindow;

constexpr int kAiDirectorySize = 261;

struct AutoImpDirRecord {
    char directory[kAiDirectorySize] = {};
    int32_t scanEachGerber = 0;
    int32_t english = 0;
    int32_t button = 0; // 1 Next, 2 Finish
};

// 0 closed without a choice; 1 with the record filled.
int AutoImp_DirectoryDialog(UiWindow* parent, AutoImpDirRecord* record);
// 2 back, 1 next, 4 finish, 3 cancel.
int AutoImp_MainDialog(UiWindow* parent, AutoImpJob* job);
// 1 OK (the entry's format set, valid), 0 Cancel.
int AutoImp_GerberFormatDialog(UiWindow* parent, AutoImpFile* file);
// 1 finish (the job's Gerber files take the pairing), 2 back, 3 cancel.
int AutoImp_AssignDialog(UiWindow* parent, AutoImpJob* job);
// The pages' templates in order (directory, files, Gerber format, pairing); null past the last.
const UiDlgTemplate* AutoImp_DialogTemplate(int index);
// The whole wizard; 0.
int AutoImp_Run(Workspace* w, int ncOnly);
