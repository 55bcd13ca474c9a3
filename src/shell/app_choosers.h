#pragma once
// The small open and save choosers of a few dialogs (the colour picker's palette files, the
// preferences' editor program): a description and a pattern such as "*.pal" make the filter
// "<description> (<pattern>)" followed by every file; the chosen path goes into `out`.
#include <cstddef>

struct Workspace;

// Open: the file must exist. 1 with the path in out, 0 when cancelled or refused: a workspace, an
// out buffer of more than 3 bytes, a description and a pattern holding a point are required.
int Ui_ChooseOpenFile(Workspace* w, char* out, size_t size, const char* description, const char* pattern);
// Save: asks before an existing file is replaced; otherwise as Ui_ChooseOpenFile.
int Ui_ChooseSaveFile(Workspace* w, char* out, size_t size, const char* description, const char* pattern);
// The extensions of a pattern ("*.exe;*.pif" gives "exe;pif"), for the file chooser's filter.
void App_PatternExtensions(const char* pattern, char* out, size_t size);
