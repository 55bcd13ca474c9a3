#pragma once
// The status bar along the bottom of the main window: the coordinate read-out (1107; a click opens
// the coordinate entry), the unit name (1104), the status line (1106) and five indicators for the
// current editor's switches (1310 object snap, 1311 snap to grid, 1312 grid visible, 1313
// transparency, 1314 highlighting of the active D-code). An indicator click runs its numbered
// operation between Cmd_SuspendCurrent and Cmd_ResumeSuspended, so a running command goes on and
// the change is journaled like any other. Also the status/cancel dialog and the grid switches.
#include <cstdint>
#include <string>

struct UiWindow;
struct Workspace;

constexpr int kSbControlId = 21004;
constexpr int kSbCoordButton = 1107;
constexpr int kSbUnitText = 1104;
constexpr int kSbStatusLine = 1106;
constexpr int kSbObjectSnap = 1310;
constexpr int kSbGridSnap = 1311;
constexpr int kSbGridVisible = 1312;
constexpr int kSbTransparent = 1313;
constexpr int kSbHighlight = 1314;
constexpr int kSbCloseCommand = 1999;

constexpr int32_t kOpSetGridVis = 10005;
constexpr int32_t kOpSetGridSnap = 10006;
constexpr int32_t kOpSetGrid = 10007;
constexpr int32_t kOpSetSnap = 10008;
constexpr int32_t kOpSetTransparent = 10011;
constexpr int32_t kOpHiliteOn = 10420;
constexpr int32_t kOpHiliteOff = 10421;
constexpr int kCmdViewStatusBar = 410;
constexpr int kCmdViewToolBarHelp = 417;

void Sb_Toggle(Workspace* w, int interactive);
void Sb_Close(Workspace* w);
void Sb_SyncMenuCheck(Workspace* w);
void Sb_Layout(Workspace* w, UiWindow* bar);
int Sb_Height(Workspace* w);
int Sb_IsShown(Workspace* w);
void Sb_ShowUnits(Workspace* w);
// The cursor's read-out with the name of its unit beside it: whatever changed the unit (a macro's
// "setunit@", an import, an opened design), the name shown is the one the coordinates are in.
void Sb_ShowPosition(Workspace* w, const char* text);
int Sb_InvalidateItem(Workspace* w, int id);
void Sb_InvalidateIndicators(Workspace* w);
void Sb_HelpOn(Workspace* w);
void Sb_HelpOff(Workspace* w);
// The status line: with draw-as-you-go on, a non-null text becomes the prompt (79 characters)
// and the line is refreshed (step 0 the prompt, 2 the macro line, 1 the memory totals); a null
// text only refreshes. 0 and nothing done with draw-as-you-go off.
int Sb_SetPrompt(Workspace* w, const char* text);
void Sb_RefreshPromptField(Workspace* w);
// The memory line in the status line field: "Mem: <design> Fonts: <fonts> Temp Aps: <count>".
void Sb_ShowMemoryLine(Workspace* w);
// The text the status line shows now ("" without a bar).
std::string Sb_StatusLineText(Workspace* w);

// The status/cancel dialog ("StatusCancelDlg") of long operations without a percentage.
void Sb_OpenStatusCancel(Workspace* w, const char* caption);
int Sb_PollStatusCancel(Workspace* w); // 1 once after Cancel (the dialog is then closed)
void Sb_CloseStatusCancel(Workspace* w);

// The grid switches of the current editor.
int Grid_SetVisible(Workspace* w, int on);
int Grid_SetSnap(Workspace* w, int on);
int Grid_SetSpacing(Workspace* w, int preset, int32_t x, int32_t y); // 0 for a step of 0
int Grid_Reapply(Workspace* w);
// The current editor's grid origin (operation 10082): the grid is taken off the screen and drawn
// again around the new origin, with the cursor hidden meanwhile. 0 without a cursor record.
int Grid_SetOrigin(Workspace* w, int32_t x, int32_t y);

// The indicator buttons of the bar (owner-drawn): pressed when their switch is on.
int Sb_IndicatorState(Workspace* w, int id);

// Closes the tool window in a window-block slot: the check mark of its View command goes, the
// window is destroyed and the slot emptied. Nothing when the slot holds no window.
void App_CloseToolWindow(Workspace* w, UiWindow** slot, int menuCommand);
// A tool window's View command: closes the window in the slot, or opens it with `open`. As a
// command the cursor is hidden meanwhile and the command marked done; quietly (the design reader,
// the reset of the workspace) neither.
void App_ToggleToolWindow(Workspace* w, int asCommand, UiWindow** slot, int menuCommand, void (*open)(Workspace* w));

// The procedure of the bar (tests drive it with kWmCommand).
UiWindow* Sb_Window(Workspace* w);
