#pragma once
// The editor menus: one menu bar per editor mode, loaded from its resource the first time it is
// needed and kept in the window block's slot of that mode for the life of the main window; the
// current editor's bar is set on the main window. Marks (check, grey) are set by command id. The
// state of every item of a pop-up is brought into line just before it opens (Menu_UpdatePopup);
// the menu bar can be locked while an outside job dialog is open. The window title names the
// editor, the version, the library being edited and the design file.
//
// Every function takes a null workspace (or one without a window block) and then does nothing or
// answers 0/null. Menus are UiMenu handles (platform/ui/ui_menu.h).
#include <cstdint>
#include <functional>

struct UiMenu;
struct Workspace;

constexpr int kMenuViewPosition = 3; // "&View" in every editor menu; the lock leaves it open

// A run nobody watches (Ui_IsUnseen when the window's menus are first changed) builds no menu
// until one is needed: the changes asked of the menus meanwhile (loads, the bar set on the window,
// marks, recent files, pop-ups added, menus freed) are kept in order and made then, so the menus
// stand as a watched window's would after the same steps. App_DeferMenuStep keeps a change and
// answers true while the menus wait (false: the caller makes it now); App_SettleMenus makes the
// kept changes; whatever reads a menu settles first (App_MenuOfEditor, App_MacroMenuOfEditor and
// App_LoadAllEditorMenus do).
bool App_DeferMenuStep(Workspace* w, std::function<void(Workspace*)> step);
void App_SettleMenus(Workspace* w);

// Loading and switching. Names are the resource names ("CAMEdMenu" ... "SymbolEdMenu"), matched
// exactly; an unknown name does nothing.
void App_EnsureEditorMenu(Workspace* w, const char* name);
UiMenu* App_LoadEditorMenu(const char* name); // a new, reset bar; null for an unknown name
void Menu_ResetItems(UiMenu* menu);           // every item enabled and unchecked, at every depth
UiMenu* App_LoadAllEditorMenus(Workspace* w); // returns the Symbol editor's
// Ensures the menu and sets it on the main window. 1 when set.
int App_SetEditorMenu(Workspace* w, const char* name);
UiMenu* App_MenuOfEditor(Workspace* w, int editorMode); // null for a mode outside 0 to 7
const char* App_EditorMenuName(int editorMode);        // "" outside 0 to 7
void App_FreeOtherEditorMenus(Workspace* w);
void App_DestroyMenu(Workspace* w, int editorMode);
UiMenu* App_MacroMenuOfEditor(Workspace* w, int editorMode);

// Marks by command id in one editor's menu (loaded first) or in the current editor's.
void App_CheckEditorMenuItem(Workspace* w, int editorMode, int32_t id);
void App_UncheckEditorMenuItem(Workspace* w, int editorMode, int32_t id);
void App_EnableEditorMenuItem(Workspace* w, int editorMode, int32_t id);
void App_DisableEditorMenuItem(Workspace* w, int editorMode, int32_t id);
void App_CheckMenuItem(Workspace* w, int32_t id);
void App_UncheckMenuItem(Workspace* w, int32_t id);
void App_EnableMenuItem(Workspace* w, int32_t id);
void App_DisableMenuItem(Workspace* w, int32_t id);
void App_CheckMenuItemAll(Workspace* w, int32_t id);
void App_UncheckMenuItemAll(Workspace* w, int32_t id);
bool Menu_HasCommand(UiMenu* menu, int32_t id);
bool Menu_DeleteCommand(UiMenu* menu, int32_t id);

// Popup state and lock.
void Menu_UpdatePopup(Workspace* w, UiMenu* popup);
bool Menu_CommandGreyed(Workspace* w, int32_t id);
// 1 checked, 0 unchecked, -1 no check rule for the id.
int Menu_CommandCheckState(Workspace* w, int32_t id);
// False only while the bar is locked and the id (command or operation) is not on the lock list.
bool Menu_IsCommandAvailable(Workspace* w, int32_t id);
// False for a command of the road whose handler is not built in this version (its item greys).
bool Menu_CommandBuilt(int32_t id);
void Menu_LockMenuBar(Workspace* w);
void Menu_UnlockMenuBar(Workspace* w);
bool Menu_IsLocked(Workspace* w);
// In the CAM editor, once: the AOI pop-up at the end of the Utilities pop-up.
void App_AddAoiSubmenu(Workspace* w);

// Title. The editor's title ends with a blank ("Part Editor "); App_EditorTitle gives the constant
// text itself, App_GetEditorTitle copies it (at most size - 1 characters).
const char* App_EditorTitle(const Workspace* w);
void App_GetEditorTitle(Workspace* w, char* out, int size);
void App_TitleLibraryPart(Workspace* w, char* out, int size);
void App_TitleFilePart(Workspace* w, char* out, int size);
void App_UpdateTitle(Workspace* w);
void App_UpdateTitlePercent(Workspace* w, int percent);
