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
//
// Opening several files (kUiFileOpenSeveral) lets the file list hold several rows; the name field
// then shows them quoted ("a.gbr" "b.gbr") and takes typed names so, each from the shown folder.
// A request the desktop's own chooser takes (platform/ui/ui_file.h) is shown there instead.
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_file.h"

// 1 with the chosen full path in out (cut to size), 0 when cancelled or out is unusable. For
// kUiFileOpenSeveral out holds a selection: zero-ended texts ended by an empty one, either the one
// full path or the folder followed by the names; 0 when it does not fit.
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
