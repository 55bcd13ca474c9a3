#pragma once
// The modeless dialog registry and the small dialogs built on it.
//
// Every modeless dialog that is not kept in a fixed slot of the window block is registered: the
// main-loop step offers each message to the registered dialogs (newest first), and a dialog that
// closes itself registers as "TEMPORARY" when it has no entry and posts command 20000 with its
// window to the main window, whose loop destroys it later (Ui_DestroyModeless), never from the
// dialog's own procedure.
#include <cstdint>

#include "dialogs/dlg_template.h"
#include "platform/ui/ui_queue.h"

struct Workspace;

constexpr int kUiCmdCloseModeless = 20000;

// Makes the template modeless (owned by `owner`), registers it under its name and shows it; null
// without a procedure or when it cannot be made or registered.
UiWindow* Ui_CreateModeless(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc);
// The same with the parameter that kWmInitDialog hands to the procedure.
UiWindow* Ui_CreateModelessParam(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc, UiLParam initParam);
int Ui_RegisterModeless(UiWindow* window, UiDlgProc proc, const char* name);
int Ui_RegisterTemporary(UiWindow* window, UiDlgProc proc);
// Removes the newest entry of the window; its procedure to *proc (may be null). 0 when none.
int Ui_UnregisterModeless(UiWindow* window, UiDlgProc* proc);
int Ui_ModelessIsDialogMessage(UiMsg* msg);
// Unregisters, empties the first window-block slot that holds it (panner, tool bar, status bar,
// meter, object information, layer bar, print abort), destroys it and focuses the main window.
// 0, and nothing done, for a window that is not registered.
int Ui_DestroyModeless(Workspace* w, UiWindow* window);
// Posts command 20000 for the window to the main window; without a main window the window is
// destroyed at once.
void Ui_PostCloseModeless(Workspace* w, UiWindow* window);
// Entries of a window, and of all windows (tests).
int Ui_ModelessCount(UiWindow* window);
int Ui_ModelessTotal();
int Ui_ModelessOpenWith(UiDlgProc proc); // entries registered with the procedure
const char* Ui_ModelessName(UiWindow* window); // newest entry; null when none
void Ui_ModelessClear();                       // forgets every entry (tests)

void Ui_RaiseModelessTopLeft(Workspace* w, UiWindow* window);
void Ui_RaiseModeless(Workspace* w, UiWindow* window); // top right
void Ui_RaiseModelessBottomLeft(Workspace* w, UiWindow* window);
void Ui_CloseResultPanels(Workspace* w);

// The one-line input box "INPUT_DLG": 1 for OK with the text (at most 511 characters, empty for
// an empty field) in `result` (at least 512 bytes); 0 for Escape, which also asks the running
// macro to stop.
int Ui_InputBox(Workspace* w, const char* prompt, char* result);
constexpr int kInputEdit = 1000;
constexpr int kInputPrompt = 1001;
constexpr int kInputIcon = 1002;

// The macro-suspended dialog "SuspendDlg": the whole program stays usable in its own loop until
// Resume (1) or End Macro (0). A quit request ends the wait with 0 and is posted again for the
// outer loop. When the dialog cannot be made the answer is 0 (the macro ends). Each dialog keeps
// its own wait: the buttons of an outer suspend dialog answer that dialog, not a newer one.
int Ui_SuspendMacro(Workspace* w, const char* message);
int Ui_IsMacroSuspended(); // 1 while any suspend dialog is open
constexpr int kSuspendText = 2000;
constexpr int kSuspendResume = 1998;
constexpr int kSuspendEnd = 1999;

// The "Graphics Off" indicator at the top-left corner of the view.
void Ui_ShowGraphicsOff(Workspace* w);
void Ui_HideGraphicsOff(Workspace* w);

// The help topic path of a help id; null for ids of 0 or less and for ids without a topic (which
// are logged as "Missing Help Id %d" in "trazelhlpid.log" beside the help file).
const char* Help_TopicOfId(int32_t id);
