#pragma once
// Registers the dialog framework, the status bar and the tool bar with the modules below the shell
// at start-up: the framework's shell services, the entries of the shell services, the command
// road's hooks and the script's boxes that these parts provide, and the grid operations. An entry
// another part has registered already is left as it is.
void App_RegisterShellUi();

// 1 while a macro of the current workspace plays and is not suspended: nobody is there to answer,
// so the questions asked meanwhile take the responder's answer (registered with the window layer).
int App_MacroIsPlaying();

// The operations of the grid switches: 10005 "setgridvis@", 10006 "setgridsnap@", 10007
// "setgrid@" (preset, x step, y step).
void Grid_RegisterOperations();

// The templates of the status bar, the status/cancel dialog, the tool bar and the selection
// filter dialog, index 0 up; null past the last.
struct UiDlgTemplate;
const UiDlgTemplate* App_ShellTemplate(int index);
const UiDlgTemplate* Sb_Template();
const UiDlgTemplate* Sb_StatusCancelTemplate();
const UiDlgTemplate* Tb_Template();
const UiDlgTemplate* Tb_FilterTemplate();
