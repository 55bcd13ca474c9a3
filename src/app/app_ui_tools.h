#pragma once
// The shell's utilities that wait for the user or report to him: the statement "getmousepos@"
// (wait for a click and take the cursor there), the last mouse button it saw, the report of the
// run-time library's last error number and the status bar's coordinate and unit fields.
#include <cstdint>

struct Workspace;

// Mouse buttons as "getmousepos@" records them (and the query "button!" reads them).
constexpr int32_t kMouseNone = 0;
constexpr int32_t kMouseLeft = 1;
constexpr int32_t kMouseRight = 2;
constexpr int32_t kMouseMiddle = 3;

// Shows the prompt (when not empty) in the status line, throws away every waiting message, waits
// until a key or a mouse button message waits for the main window, records its button (the first
// button message of the main window, kMouseNone for a key), moves the cursor to the mouse pointer
// (world coordinates, snapped by the cursor's owner) and waits half a second. Headless, a wait
// that nothing can ever end returns at once with kMouseNone. Answers the button.
int32_t Ui_WaitForClick(Workspace* w, const char* prompt);
int32_t App_LastMouseButton();
void App_SetLastMouseButton(int32_t button); // tests and the script's own replay

// When errno is not 0: a warning with the number and its system text under the caption.
void App_ReportErrno(Workspace* w, const char* caption);

// The status bar's coordinate readout and unit label; nothing while the bar is hidden.
void Sb_SetCoordText(Workspace* w, const char* text);
void Sb_SetUnitText(Workspace* w, const char* text);

// Registers the numbered operations of these utilities with the command road.
void App_RegisterUiOps();
