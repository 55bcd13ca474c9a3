#pragma once
// The desktop backend (desktop/ui_qt_entry.h) is a library in the program's own folder,
// loaded the first time a run needs Qt: at start for the desktop, at the first PDF or printed text
// of a headless run. A headless run that prints nothing never maps Qt, which saves every batch
// run the time of loading and relocating Qt's libraries.
#include <string>

struct UiQtEntry;

// The backend's table, the library loaded on the first call; null, with the reason in *why, when
// the library cannot be loaded or is not of this program's build.
const UiQtEntry* Main_DesktopBackend(std::string* why);

// Whether this run has tried to map the backend (mapped it, or failed to).
bool Main_DesktopBackendTried();

// For a headless run: the window layer's PDF writer and its printing entries load the backend when
// first called and hand over to it. When it cannot be loaded, the first call says why on the
// error output and nothing is written.
void Main_InstallBackendOnDemand();
