#pragma once
// The life of the workstation from its entry to its exit: the start-up in its fixed order, the
// main window's placement, the close request and the order of shut-down.
//
// One process, one thread, one main window and one workspace. What start-up makes (the parsed
// command line, the main window, the workspace with the shell's record of it) belongs to the run
// of App_Main: the workspace sits in slot 0 of the main window's extra data, and both are found
// through App_CurrentWorkspace and App_MainWindow while App_Main runs. Shut-down frees the
// workspace, its design container and the shell's record of it.
#include <cstdint>

struct UiWindow;
struct Workspace;

// What the entry point hands to App_Main.
struct AppStart {
    int argc;
    const char* const* argv;
    const char* programFile; // the program file's full path; null: the running program's own
    // Tests: called with the number of each start-up step as the step begins (1 to 32, in the
    // order they run: 31 the message loop, 32 the closing of the services). The product gives none.
    void (*probe)(int step) = nullptr;
    // The product: the process ends once App_Main returns, so the shut-down leaves the design's
    // vertex lists to the exit instead of giving their nodes back one by one (Mem_LeaveNodesToExit).
    // Tests that run the program more than once in a process leave it off.
    bool endsProcess = false;
};

// Start-up, message loop, shut-down; returns the exit code of the quit request, 1 instead of 0
// for a headless run in which a step failed or the picture could not be made. 0 at once when
// the window class or the main window cannot be made. A command line that answers itself ends at
// the fourth step: 2 for an unknown switch, 0 after --help or --version (app_cmdline.h). The
// window backend must be chosen first.
// While it runs, SIGINT and SIGTERM stop the program (platform/os/os_signal.h): a running macro
// ends unasked, the loops unwind as for a quit request, and the whole shut-down runs without
// questions (no design is saved); the exit code is then 128 + the signal's number.
int App_Main(const AppStart& start);
// A headless run is a batch job: a step that failed (a statement of the macro, a file named to
// the program or to a statement that could not be read or written) makes its exit code 1 and is
// written to standard error as "trazel32: <line>". On the desktop, whose user saw the message,
// and outside App_Main nothing happens.
void App_NoteBatchFailure(const char* line);
// The out-of-memory path's steps of the journal and the main window (the core's services).
void App_RegisterOutOfMemory();
// Headless there is nobody to close the main window: the main loop, once idle, asks it to close
// (the window layer's idle service).
void App_RegisterHeadlessClose();

// The workspace and main window of the program App_Main is running; null outside it.
Workspace* App_CurrentWorkspace();
UiWindow* App_MainWindow();

// Frees what the shell kept for a workspace (the state of its main window, tool windows, commands
// and dialogs). Shut-down does it before the workspace is freed, and so must anyone else who
// frees a workspace the shell has worked on.
void App_FreeShellState(Workspace* w);

// Ends the process at once with exit code 0 and runs no clean-up (the out-of-memory path).
[[noreturn]] void App_Exit();

// A copy of the program folder in system memory; App_CopyProgramDir copies it out (at most
// size - 1 characters, always terminated) and copies nothing when no copy was kept.
void App_KeepProgramDir(const char* directory);
void App_CopyProgramDir(char* destination, int size);

// The main window class "TRAZEL" (App_MainWndProc, one extra slot for the workspace, black
// background) and the notice window class "MessageFlash" (Meter_RegisterNoticeClass: white
// background, a procedure that frees the notice's kept text with the window).
constexpr const char* kAppMainClass = "TRAZEL";
constexpr const char* kAppNoticeClass = "MessageFlash";
int App_RegisterMainClass(); // 0 when the main class cannot be registered
void App_RegisterNoticeClass();

// Placement of the main window at start, from "TRAZEL" "WindowExtents" ("%d, %d, %d, %d": left,
// top, width, height) and "Maximized" (any value but "No" maximizes; default "Yes"). A saved
// placement is taken only when left and top lie on the screen, top lies below frame and menu
// height, and width and height are positive and no larger than a full-screen window; otherwise
// left 0, top 0 and the full-screen size stay.
void App_LoadWindowExtents(int32_t* x, int32_t* y, int32_t* width, int32_t* height, int* maximized);
// At close: a maximized window writes "Maximized" = "Yes" only (the last normal extents stay);
// a normal one writes its screen rectangle as "WindowExtents" and "Maximized" = "No".
void App_SaveWindowExtents(UiWindow* window);
void App_WriteWindowExtents(int32_t left, int32_t top, int32_t width, int32_t height, int maximized);

// Asks, with catalogue message 333/6 as the caption, whether the library item being edited and
// then the modified design are to be saved; 1 when both agree to the close.
int App_ConfirmClose(Workspace* w);
