#pragma once
// A set-up dialog run as a command: the cursor hidden, the prompt on the status line, the dialog
// owned by the main window, the command done, the cursor shown again at the view centre.
#include <cstdint>

struct UiWindow;
struct Workspace;

using AppSetupDialogFn = int (*)(Workspace* w, UiWindow* owner);
// 0 without a workspace or command block, else 1.
int32_t App_RunSetupDialog(Workspace* w, const char* prompt, AppSetupDialogFn dialog);
