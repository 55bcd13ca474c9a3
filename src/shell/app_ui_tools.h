#pragma once
// The shell's utilities that wait for the user or report to him: the statement "getmousepos@"
// (wait for a click and take the cursor there), the last mouse button it saw, the report of the
// run-time library's last error number and the status bar's coordinate and unit fields.
#include <cstdint>

struct GdiDC;
struct GdiLogFont;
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
// The button of the workspace's last wait for a click (kMouseNone before any).
int32_t App_LastMouseButton(const Workspace* w);
void App_SetLastMouseButton(Workspace* w, int32_t button); // tests and the script's own replay

// When errno is not 0: a warning with the number and its system text under the caption.
void App_ReportErrno(Workspace* w, const char* caption);

// The status bar's coordinate readout and unit label; nothing while the bar is hidden.
void Sb_SetCoordText(Workspace* w, const char* text);
void Sb_SetUnitText(Workspace* w, const char* text);

// A font description of the point size for the device context: height -(points x its vertical
// pixels per inch / 72, rounded), the face of catalogue text 356/6, the weight only when that face
// is "MS Sans Serif" (otherwise the face's default weight).
void Ui_MakeLogFont(GdiDC* dc, GdiLogFont* out, int points, int weight);
// The path as it fits a field of the main window: abbreviated (drive, "...", last folder and file
// name) when it is wider in the main window's font than the sample "w:\...\wwwwwwww\wwwwwwww.www",
// else the path itself.
void App_FitPathForDisplay(Workspace* w, const char* path, char* out, int size);

// Registers the numbered operations of these utilities with the command road.
void App_RegisterUiOps();
