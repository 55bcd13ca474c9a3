#pragma once
// Asking for a file to open or to save. The dialog "FILE_DLG" shows the folder it is in (1088; a
// macro or the responder may set it), that folder's sub-folders (1121; a double click enters one,
// ".." goes up), the files of the folder that pass the filter (1120; a click puts the name into
// the name field, a double click chooses it), the name field (1152) and the filter (1136: the
// caller's file type, then every file; Return there applies the filter and chooses nothing).
//
// The typed name is taken as a path, never as a pattern and never through a shell: a name without
// a folder is placed in the shown folder, a name of an existing folder enters it. Opening wants an
// existing file; a name that differs only in case from one file of the folder finds that file.
// Saving adds the type's first extension to a name without one and asks before replacing a file
// (kUiFileSave). Every refusal shows a box and keeps the dialog open.
#include "dialogs/dlg_template.h"

enum UiFileMode : int {
    kUiFileOpen = 0,
    kUiFileSave = 1,      // asks before an existing file is replaced
    kUiFileSaveNoAsk = 2, // replaces without asking
};

struct UiFileRequest {
    const char* caption = nullptr;     // null: "Open" or "Save As" (578/6, 578/7)
    const char* folder = nullptr;      // the folder shown first; null or "": the working folder
    const char* description = nullptr; // the filter's first entry ("Script (*.scr)"); null: none
    const char* extensions = nullptr;  // ';'-separated, without '.' ("scr;bas"); null, "" or "*": every file
    int mode = kUiFileOpen;
};

// 1 with the chosen full path in out (cut to size), 0 when cancelled or out is unusable.
int Ui_ChooseFile(UiWindow* owner, const UiFileRequest& request, char* out, int size);
// 1 when the name's extension is one of the list, compared without regard to case; every name
// passes an empty list or "*".
int Ui_FileMatchesExtensions(const char* name, const char* extensions);
const UiDlgTemplate* Ui_FileChooserTemplate();

constexpr int kFileName = 1152;
constexpr int kFileList = 1120;
constexpr int kFileFilter = 1136;
constexpr int kFileFolder = 1088;
constexpr int kFileFolders = 1121;
