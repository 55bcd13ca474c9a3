#pragma once
// Hover help of the tool windows: while the mouse is over a control (and no button is down) the
// main window's caption shows the control's help string; leaving it or pressing a button puts the
// caption back. Each tool window keeps its own list of cells; a control's own procedure still
// gets every message. A subclassed control's user data names its list; the capture, the button
// and the replaced caption are the workspace's (shared by every list of its tool windows).
#include <cstdint>
#include <vector>

struct UiWindow;
struct Workspace;

struct HoverCell {
    int stringId;
    UiWindow* control;
    void* ownProc;
};

struct HoverList {
    std::vector<HoverCell> cells;
    Workspace* w = nullptr; // the workspace of the installed cells
};

// Subclasses the control for the help string (a missing control is recorded all the same); 0
// when the cell could not be made.
int Hover_Install(HoverList* list, Workspace* w, UiWindow* control, int stringId);
// Gives every control its own procedure back and forgets the cells, and the workspace's capture
// and button.
void Hover_RemoveAll(HoverList* list, Workspace* w);
// The help strings of the tool bar and status bar controls (string-table ids); "" when unknown.
const char* Hover_String(int stringId);
