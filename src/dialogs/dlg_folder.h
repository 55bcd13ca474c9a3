#pragma once
// Asking for a folder. The dialog "WGetDirDlg" ("Browse") starts at the folder in the caller's
// buffer (at least 261 bytes), lists its sub-folders (1121; a double click enters one, ".."
// goes up), shows the current folder (1088; a macro or the responder may set it) and answers the
// folder it shows when OK is pressed. The window title, when given, replaces the caption.
#include "dialogs/dlg_template.h"

int Ui_ChooseFolder(UiWindow* owner, const char* title, const char* instruction, char* folder);
int Ui_ChooseFolderSimple(UiWindow* owner, char* folder);
int Ui_ChooseFolderOwn(UiWindow* owner, char* folder, const char* templateName);
// The path as it fits the status line: abbreviated (drive, "...", last folder and name) when it
// is wider in the window's font than a sample path of capital W letters.
void Ui_CompactPath(UiWindow* window, const char* path, char* result, int size);
// The same against a sample path of the caller's.
void Ui_FitPathToSample(UiWindow* window, const char* path, const char* sample, char* result, int size);

constexpr int kFolderCurrent = 1088;
constexpr int kFolderList = 1121;
constexpr int kFolderDrives = 1137;
constexpr int kFolderHelp = 1038;
