#pragma once
// The project symbol library's place in the File menu's questions: whether it was written to the
// symbol library file since its last change, the question that guards it, and the writing of the
// file. The symbol library file has a fixed place: "Symbols" with the symbol library type's
// extension, in the folder of the settings key "Panel_Settings_Lib_Path" (section "Preferences").
//
// The saved flag is the workspace's; it starts set (nothing to save); the symbol editor's saves
// into the project library clear it (Lib_MarkSymbolsChanged) and a written file sets it again.
#include <cstddef>

struct UiWindow;
struct Workspace;

constexpr int kLibAskCancelled = 12;

// Lib_WriteSymbolFile's results.
constexpr int kLibWritten = 0;
constexpr int kLibNoPath = 1;
constexpr int kLibWriteFailed = 2;

int Lib_SymbolsSaved(const Workspace* w);
void Lib_MarkSymbolsChanged(Workspace* w);
// When the project symbol library is not saved: Yes/No/Cancel (446/38, caption 446/39; Cancel is
// the default, so an unanswered question neither writes nor drops work); Yes writes the file.
// kLibAskCancelled for Cancel and for a Yes whose write did not happen; 0 to go on.
int Lib_AskSaveSymbolLibrary(Workspace* w);
// Writes the project symbol list (library 0) with its settings, text styles, custom apertures and
// D-code table as the symbol library file, replacing it whole. A write error is reported (446/4,
// caption 446/5) and the file left as it was.
int Lib_WriteSymbolFile(Workspace* w);
// The symbol library file at path read into the project symbol list (replace: same-named symbols
// take the file's contents in place, else they are kept) and its layers into the alternate layer
// list; a refused file is reported with its line. 1 when read.
int Lib_ReadSymbolFile(Workspace* w, const char* path, int replace);
// The first time in a workspace, the symbol library file read into the project symbol list
// (same-named symbols kept) and its layers into the alternate layer list; nothing, and no question,
// when no folder is set or the file is not there. 1 when read.
int Lib_LoadSymbolFileOnce(Workspace* w);
// The symbol library file's path; 0 when no folder is set or chosen.
int Lib_SymbolFilePath(Workspace* w, char* out, size_t size);

// The symbol libraries' folder (path kind 1008, the settings key) into buffer. When the key is
// empty: an information box (389/71, OK and Cancel, owned by the window) and on OK the folder
// chooser, whose choice is written to the key. Null when no folder results.
char* AppPath_PanelSettingsLibrary(UiWindow* window, char* buffer, size_t size);
