#pragma once
// Menus: menu bars and their pop-ups, items with command ids, enabled/greyed and check state.
//
// Menu     a handle (UiMenu*) to an ordered list of items; a menu bar is set on a top-level
//          window, a pop-up hangs under an item of another menu. Every call checks that the handle
//          names a live menu, so a stale handle is harmless (the call fails).
// Item     text, command id and state, or a separator, or a pop-up (an item that opens a menu; its
//          id reads as -1). An item is found by command id (the first in position order, searching
//          pop-ups depth first) or by position (kMfByPosition).
// Presenter what shows the menu bar: the desktop backend registers one; headless nothing is shown
//          and the state stays queryable. The window system tells the presenter when a window's menu
//          bar was set or must be drawn again; the presenter reports what the user did through
//          Ui_NativeMenuPopup and Ui_NativeMenuCommand.
#include <cstdint>

#include "platform/ui/ui_window.h"

struct UiMenu;

constexpr uint32_t kMfByCommand = 0x0000;
constexpr uint32_t kMfEnabled = 0x0000;
constexpr uint32_t kMfGrayed = 0x0001;
constexpr uint32_t kMfDisabled = 0x0002;
constexpr uint32_t kMfUnchecked = 0x0000;
constexpr uint32_t kMfChecked = 0x0008;
constexpr uint32_t kMfPopup = 0x0010;
constexpr uint32_t kMfByPosition = 0x0400;
constexpr uint32_t kMfSeparator = 0x0800;
constexpr uint32_t kMfNotFound = 0xFFFFFFFFu;

UiMenu* Ui_CreateMenu();      // an empty menu bar
UiMenu* Ui_CreatePopupMenu(); // an empty pop-up
// Destroys a menu and the pop-ups under it; a window whose bar it was keeps no menu. 1/0.
int Ui_DestroyMenu(UiMenu* menu);
bool Ui_IsMenu(UiMenu* menu);

// Appends an item: a separator (kMfSeparator), a pop-up (kMfPopup; `idOrPopup` is the UiMenu*,
// which the menu then owns) or a command item (`idOrPopup` its command id), with the state flags
// given. The text is copied. 1/0.
int Ui_AppendMenu(UiMenu* menu, uint32_t flags, uintptr_t idOrPopup, const char* text);
// Inserts a command item or a separator in front of the item `before` (by command id, found at
// any depth, or by position with kMfByPosition) in the menu that holds it. 1, or 0 when there is
// no such item or a pop-up is asked for.
int Ui_InsertMenu(UiMenu* menu, uint32_t before, uint32_t flags, uintptr_t id, const char* text);
// Deletes an item (a pop-up item destroys its pop-up). 1, or 0 when there is none.
int Ui_DeleteMenu(UiMenu* menu, uint32_t item, uint32_t flags);

int Ui_GetMenuItemCount(UiMenu* menu); // -1 for a bad handle
// The command id at a position; -1 for a pop-up item or a bad position; 0 for a separator.
int32_t Ui_GetMenuItemId(UiMenu* menu, int position);
UiMenu* Ui_GetSubMenu(UiMenu* menu, int position); // null when the item opens none
// The item's text (with its "&" and "\t"): copies at most size - 1 bytes; the length, -1 for none.
int Ui_GetMenuString(UiMenu* menu, uint32_t item, char* buffer, int size, uint32_t flags);
// The item's state flags (kMfGrayed, kMfDisabled, kMfChecked, kMfPopup, kMfSeparator) or
// kMfNotFound.
uint32_t Ui_GetMenuState(UiMenu* menu, uint32_t item, uint32_t flags);
// Set the item's enabled state (kMfEnabled, kMfGrayed, kMfDisabled, or both of the last) or its
// check mark; the previous state flags, or kMfNotFound.
uint32_t Ui_EnableMenuItem(UiMenu* menu, uint32_t item, uint32_t flags);
uint32_t Ui_CheckMenuItem(UiMenu* menu, uint32_t item, uint32_t flags);

// The window's menu bar (null removes it); the previous one is not destroyed. 1/0.
int Ui_SetMenu(UiWindow* window, UiMenu* menu);
UiMenu* Ui_GetMenu(UiWindow* window);
// Shows the bar again after its items changed.
int Ui_DrawMenuBar(UiWindow* window);

struct UiMenuPresenter {
    void (*attach)(UiWindow* window, UiMenu* menu); // a bar was set (null: removed)
    void (*redraw)(UiWindow* window, UiMenu* menu); // the bar's items or states changed
};
// Registers the presenter (copied); null: none (headless).
void Ui_SetMenuPresenter(const UiMenuPresenter* presenter);

// What the presenter reports. A pop-up is about to open: kWmInitMenuPopup is sent to the window
// (wParam the pop-up, lParam its position in the menu above). An item was chosen: kWmCommand with
// its id is posted, unless the item is greyed or disabled.
void Ui_NativeMenuPopup(UiWindow* window, UiMenu* popup, int position);
int Ui_NativeMenuCommand(UiWindow* window, int32_t id);

// A user choosing an item headless: every pop-up on the way to the item is opened (so the window
// brings its items into line first), then the item is chosen. 1 when kWmCommand was posted; 0 when
// the window has no menu, the bar holds no such item or it is greyed.
int Ui_InputMenuCommand(UiWindow* window, int32_t id);
