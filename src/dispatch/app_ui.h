#pragma once
// Small services of the main window that many modules share: finding the workspace of any window,
// repainting the main window and bracketing its paint, the wait and arrow cursors, probing the
// message queue (nothing is removed from it), the help context and help requests, the external
// text editor and temporary file names. Every function takes a null workspace (or one without a
// main window) and then does nothing or answers 0.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/ui_window.h"

struct Workspace;

// The class of the main window; slot 0 of its extra data holds the workspace.
constexpr const char* kAppMainWindowClass = "TRAZEL";

// The workspace of the main window that a window belongs to (as a child, or owned by it at any
// depth, as dialogs are); null when it belongs to none.
Workspace* App_WorkspaceOfWindow(UiWindow* window);

// Repaints the whole main window at once: the view's screen size and centre are worked out again,
// the full-redraw flag is set, the client area is invalidated with erasing and updated. Nothing
// while graphics are switched off and a macro runs.
void App_Redraw(Workspace* w);
void App_FocusMain(Workspace* w);
int32_t App_ClientWidth(Workspace* w);  // pixels; 0 without a main window
int32_t App_ClientHeight(Workspace* w);

// The main window's paint bracket: Begin takes the area to repaint into one module-wide paint
// record and hands it out (1, or 0 when there is no main window or a paint is open already); End
// closes the record.
int App_BeginMainPaint(Workspace* w, UiRect* rect);
void App_EndMainPaint(Workspace* w);

void Ui_WaitCursor();
void Ui_ArrowCursor();

// Waiting messages of the main window: of one kind; a key-down or system-key-down; a left, right
// or middle button-down; either of the last two (the drawing engine asks it during long repaints
// so that a waiting click or key press cuts the repaint short). The messages stay queued.
int Ui_MessagePending(Workspace* w, uint32_t message);
int Ui_KeyDownPending(Workspace* w);
int Ui_MouseDownPending(Workspace* w);
int Ui_InputPending(Workspace* w);

// The help context: the id of the help topic of what the user is doing, in the window block
// (negative values are stored as 0; 0 for a null workspace).
void App_SetHelpId(Workspace* w, int32_t id);
int32_t App_HelpId(Workspace* w);
// Help requests. The viewer is a registered service (cmd_services.h); without it the request goes to
// standard error. With compiled HTML help a help id is shown by its topic path, and an id without
// a topic shows an error box (catalogue message 356/9, caption 356/8).
void App_HelpForId(Workspace* w, int32_t id);
void App_HelpContents(Workspace* w); // command 900: the contents at the topic of id 900
// F1: the topic of the help context (the running command's), the contents when there is none.
void Cmd_HelpOfContext(Workspace* w);
void App_HelpSearch(Workspace* w);   // command 902 with nothing suspended: the index
void App_HelpQuit(Workspace* w);     // at shut-down
void App_HtmlHelp(Workspace* w, const char* file, const char* topic);

// Opens a text file in the editor program of the preferences ("Preferences" "Editor"; when empty
// $VISUAL, else $EDITOR, else the desktop's handler "xdg-open"; Cmd_SetTextEditor overrides it). A path without a "." gets one appended. The editor is
// started with the argument vector {editor, path}, never through a shell, after a search along
// PATH that also asks for the executable bit; the call returns when the editor ends. When the
// program cannot be found or started, a task-modal error box (catalogue message 356/3 with the
// editor's name, caption "Editor!") says so and the answer is 0. Headless nothing is started (the
// request goes to standard error) and the answer is 0. 1 when the editor ran.
int App_EditTextFile(const char* path);
void Cmd_SetTextEditor(const char* name); // null or "": back to the preference
std::string Cmd_TextEditor();

// Runs `program` on one file with the argument vector {program, file}, never through a shell,
// after a search along PATH that also asks for the executable bit, and waits until it ends. 1 when
// it ran, 0 when it could not be found or started (nothing is shown: the caller says so).
int Cmd_RunOnFile(const char* program, const char* file);
// The desktop's handler that opens a file with the program the desktop chose for its type
// ("xdg-open"; Cmd_SetDesktopOpener names another for the whole run, null or "" goes back).
const char* Cmd_DesktopOpener();
void Cmd_SetDesktopOpener(const char* program);

// The operating system's version (the kernel's major and minor release numbers; 0 when unknown)
// and whether it is of the family with long file names, security and preemptive tasks (always 1
// here). The folders that hold the system's own settings and its shared libraries ("/etc",
// "/usr/lib"); 1 written, 0 for a missing buffer.
void Ui_OsVersion(int* major, int* minor);
int Ui_IsWindowsNT();
int Ui_WindowsFolder(char* out, size_t size);
int Ui_SystemFolder(char* out, size_t size);

// A new, empty file "<temporary folder>/<prefix>XXXXXX" made for the caller; its path goes to out.
// 1, or 0 when it could not be made (out is then "").
int Ui_TempFileName(const char* prefix, char* out, size_t size);

// Moves the mouse pointer to a point of the main window's client area (pixels).
void Ui_SetCursorClientPos(Workspace* w, int32_t x, int32_t y);
// Enables (any nonzero flag) or disables a window.
void Ui_EnableWindow(UiWindow* window, int flag);
// The upper 16 bits of a message parameter: the notification code of a command message.
uint32_t Ui_HiWord(uintptr_t param);
// True while the key is held down (a virtual key such as kVkShift).
int Ui_KeyDown(uint32_t key);
int Ui_CtrlDown();
int Ui_ShiftDown();
// Waits until that many milliseconds have passed on the program clock, handling no messages.
// On the test clock the clock is moved on instead, so that no test waits.
void Ui_Delay(int32_t milliseconds);
