#pragma once
// What the polygon dialogs share: the pattern file chooser, the file name shown, the D-code checks.
#include <cstdint>
#include <string>

struct UiWindow;
struct Workspace;

namespace polydlg {

// The file chooser for a pattern file (kUiFileOpen or kUiFileSave); the path gets the extension
// ".pat". False when cancelled.
bool choosePatternFile(UiWindow* owner, int mode, std::string* path);
// The name of the path without its folders.
const char* baseName(const std::string& path);
// A D-code number of a defined aperture (above 0).
bool validDcode(Workspace* w, int32_t number);
// True for a round aperture and for an undefined D-code.
bool roundDcode(Workspace* w, int32_t number);

} // namespace polydlg
