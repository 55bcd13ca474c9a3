#pragma once
// The Import DRILL Data and Import MILL Data dialogs (commands 113 and 114): files assigned to
// layers, the number format of the files and the tool table that collects their tools. The
// dialog changes nothing itself: OK runs the format statements for what changed, then one
// import statement per row with a file, so that a macro replays the import without the dialog.
#include <cstdint>

#include "dialogs/dlg_template.h"

struct UiWindow;
struct Workspace;

constexpr int kNcImportRows = 16;

// kind 3 drill, 2 mill. 1 after OK, 0 after Cancel (or when the dialog cannot be made).
int NcImport_Dialog(Workspace* w, int kind, UiWindow* parent);
const UiDlgTemplate* NcImport_DialogTemplate(int kind);
// Registers the two commands.
void NcImport_RegisterCommands();
