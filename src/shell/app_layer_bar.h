#pragma once
// The layer bar's geometry and actions: the rows of layers under the four buttons and the two
// arrows, which cell of a row a point hits, scrolling by a page, switching every layer on or off
// (operation 10154 "layer_alloff@") and adding layers (the "Add Lyr" button).
//
// Row r (from 0 at the top) covers y from listTop + r * rowHeight + 1 to listTop + (r + 1) *
// rowHeight - 1. Its number cell runs from x = 1 to numberWidth; its colour cell, one row height
// wide, is split by the diagonal from the lower-left to the upper-right corner into the draw
// triangle (area 2, upper left) and the flash triangle (area 3, lower right).
#include <cstdint>

struct Layer;
struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

constexpr int kLyrBarControlId = 21003;
constexpr int kCmdViewLayerBar = 413;
constexpr int32_t kLyrBarOpAllOff = 10154;

struct LyrBarLayout {
    int32_t rowHeight;    // font height + 3
    int32_t listTop;      // 5 button heights: four buttons and the arrows' band
    int32_t numberWidth;  // bar width - row height
    int32_t hitBoundary;  // bar width - row height + 2
    int32_t visibleRows;  // (bar height - list top) / row height, at least 0
    int32_t barWidth;
};

LyrBarLayout LyrBar_Layout(int32_t fontHeight, int32_t buttonHeight, int32_t barWidth, int32_t barHeight);

constexpr int kLyrBarAreaNone = 0;
constexpr int kLyrBarAreaNumber = 1;
constexpr int kLyrBarAreaDraw = 2;
constexpr int kLyrBarAreaFlash = 3;
// The area of a point (0 outside the list) and its row.
int LyrBar_HitTest(const LyrBarLayout& layout, int32_t x, int32_t y, int32_t* row);

// The first row after a page up or down over a list of `count` layers.
int32_t LyrBar_PageUp(int32_t firstRow, int32_t visibleRows);
int32_t LyrBar_PageDown(int32_t firstRow, int32_t visibleRows, int32_t count);

// The list index of a layer in the current layer list, -1 when absent.
int LyrBar_RowOf(Workspace* w, const Layer* layer);

// Operation 10154: off (1) hides every layer but the active one; on (0) shows every layer and its
// draws and flashes. Dim layers keep their state, with a message box for each (on: not for the
// active one).
void LyrBar_AllOnOff(Workspace* w, int32_t off);
// "Add Lyr": asks for a count ("ADDLAYER_DLG") and adds that many layers.
void LyrBar_AddLayers(Workspace* w);
// The count of "ADDLAYER_DLG" alone: 0 after Cancel.
int LyrBar_AskLayerCount(Workspace* w, UiWindow* owner);
// Adds n layers after the highest layer number d: numbers d + 1 ..., named "Layer_%d" of the number
// + 1, both colours number mod 14 + 2, type 4, shown, each through operation 10024; the active
// layer is selected again at the end. Returns the number added (a cancelled meter stops early).
int LyrBar_AddLayerCount(Workspace* w, int32_t n);
const UiDlgTemplate* LyrBar_AddTemplate();

void LyrBar_Register();
// The layer operations the bars run (set active, edit, set top, draws and flashes shown), which
// LyrBar_Register registers with the command road.
void LyrBar_RegisterLayerOps();
// The layer commands' operations and the services they ask of the shell (with the layer ops).
void LyrBar_RegisterLayerCommands();

// The window ("LYRBARDLG"): a modeless child of the main window at its left edge, between the
// tool bar and the status bar, kept in the window block's layer-bar slot. Command 413 toggles it
// (its menu item checked while open); interactive, the command is marked done.
void LyrBar_Toggle(Workspace* w, int interactive);
// Closes the bar when open: the check mark of 413 goes, the window is destroyed, the slot emptied.
void LyrBar_Close(Workspace* w);
void LyrBar_SyncMenu(Workspace* w);
int LyrBar_IsOpen(Workspace* w);
// The bar's window width + 1, 0 when closed (what the drawing area gives up to it).
int LyrBar_Width(Workspace* w);
void LyrBar_Invalidate(Workspace* w);
// Lays the open bar out again between the tool bar and the status bar after the main window's
// size changed, and repaints it; a bar in which no row fits closes.
void LyrBar_Place(Workspace* w);
// Posts the bar's repaint request unless one is pending, so a burst repaints once.
void LyrBar_PostRepaint(Workspace* w);
UiWindow* LyrBar_Window(Workspace* w);
// The list index shown in the top row and the bar's current layout (tests).
int32_t LyrBar_FirstRow(Workspace* w);
const LyrBarLayout& LyrBar_CurrentLayout(Workspace* w);
const UiDlgTemplate* LyrBar_Template();
// Command 413.
void LyrBar_RegisterWindow();
