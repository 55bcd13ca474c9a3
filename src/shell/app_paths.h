#pragma once
// The Paths set-up: the default folders of the path kinds (settings keys of section
// "Preferences") and the dialog "PATH_DLG" ("Setup Paths", command 163) that edits them together
// with the AutoCAD font folder ("AcadFontDir").
#include <cstdint>

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

// Every non-empty folder key becomes the default folder of its kind.
void AppPath_LoadFolderKeys();
// 1 when any folder key holds a value; once 1, it stays 1 for the run.
int AppPath_AnyFolderKeySet();
// Writes the nine default folders to their keys ("." for an empty one).
void AppPath_SaveFolderKeys();

int PathDlg_Dialog(Workspace* w, UiWindow* owner); // 1 OK, 0 cancelled
int32_t AppPath_Command(Workspace* w);
const UiDlgTemplate* PathDlg_Template();

// Registers command 163.
void PathDlg_Register();
void PathDlg_ResetForTests();

constexpr int kPathFieldFirst = 1001; // fields 1001 to 1009 by kind, 1010 the AutoCAD fonts
constexpr int kPathFieldAcad = 1010;
constexpr int kPathOk = 3001;
constexpr int kPathCancel = 3002;
constexpr int kPathApply = 3003;
