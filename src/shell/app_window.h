#pragma once
// The main window procedure and the message loop of the workstation.
//
// Private commands the program posts to its own main window (kWmCommand, id in the low 16 bits):
//   960    autosave now (posted by the autosave tick)
//   20000  close a modeless dialog; lParam: its window
//   20020  show the start-up banner, then route the command as any other
//   20030  run the queued macro-play request
//   20040  open the design file named on the command line
// While a macro runs (the command state's busy flag) menu commands, key-ups, mouse clicks and
// mouse movement are dropped; Esc asks the macro to stop.
#include <cstdint>

#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

struct Workspace;

constexpr int kAppCmdAutosave = 960;
constexpr int kAppCmdCloseModeless = 20000;
constexpr int kAppCmdBanner = 20020;
constexpr int kAppCmdPlayMacro = 20030;
constexpr int kAppCmdOpenFile = 20040;
constexpr int kAppCmdRender = 20050; // the command line's batch picture
constexpr uintptr_t kAppAutosaveTimer = 100;
constexpr int32_t kAppAutosavePeriodMs = 1000;

UiResult App_MainWndProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam);

// The main-loop step: the message is offered to the modeless windows of the window block (panner,
// tool bar, status bar, progress meter, object information, query window, layer bar, print abort;
// every one that exists, even after an earlier one took it) and to the registered modeless
// dialogs; when none took it, it is translated and dispatched.
void App_DispatchMessage(Workspace* w, UiMsg* msg);
// Handles every waiting message without waiting for new ones; 0. Long operations call it.
int App_PumpMessages(Workspace* w);
// Removes every waiting message without handling it.
void App_FlushMessages();
// Runs the loop until the quit request; returns its exit code.
int App_RunMessageLoop(Workspace* w);

// F1 inside dialogs, message boxes and menus: once per key press, not per repeat.
UiResult App_MsgFilterHook(int code, UiWParam wParam, UiMsg* msg);

// 1 when the timer was the autosave timer (it is then consumed).
int App_OnTimer(UiWindow* window, uintptr_t timerId, Workspace* w);
// Once a second: counts while autosave is on; at the set minutes, posts 960 (once while one is
// pending) when the current editor's data is modified, else starts counting again.
void App_AutosaveTick(UiWindow* window, Workspace* w, int* pending);
// Command 960: waits while a command is current (the tick posts again a second later); saves
// when any editor but the Panel editor is modified; then restarts the count.
void App_AutosaveNow(Workspace* w);
// Once a second too: when the [devices] section of the settings file changed since the last look
// (the first look only takes note), posts the settings-change message naming "devices" to the
// window and to every open dialog; 1 when it was posted.
int App_DevicesTick(UiWindow* window, Workspace* w);
// The modified flags in the order CAM, Custom Aperture, Part, Symbol, Flying Probe, Bed of
// Nails, NC; the Panel editor's flag is not among them.
int App_AnyEditorModified(const Workspace* w);

void App_OpenCommandLineFile(UiWindow* window);
int App_OnInitMenuPopup(UiWindow* window, uintptr_t menu, int position, int isWindowMenu);
int App_OnMouseMove(UiWindow* window, int32_t x, int32_t y, uint32_t keyFlags);
void App_MoveCursorByArrowKey(Workspace* w, uint32_t key);
void App_HelpForContext(Workspace* w);

// The workspace of the main window that a window belongs to (as a child, or owned by it at any
// depth, as dialogs are); null when it belongs to none.
Workspace* App_WorkspaceOfWindow(UiWindow* window);
// Shows a text in the status line's prompt field; App_ShowPrompt a status-line prompt (module 2).
void App_ShowStatusText(Workspace* w, const char* text);
void App_ShowPrompt(Workspace* w, int prompt);
