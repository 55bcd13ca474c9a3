#pragma once
// Macro assignments: macros and menu commands on the function keys, and macros as numbered items
// of the Macro menu, kept in the settings file.
//
// Key index   the F-key number minus 1, plus 12 with Shift, plus 24 with Ctrl (0 to 35).
// Live list   what the keys and the menus use and what is saved; the edit list is the copy a
//             dialog changes, committed on OK and dropped on Cancel. Each list holds at most one
//             entry per key index, in insertion order.
// Settings    section "MacroFKeys": key "F1".."F12", "ShiftF1".., "CtrlF1".., value the macro
//             path or "IDM_(<id>),<menu item name>"; section "MacroMenus": key the menu text,
//             value the macro path, in menu order.
// assign.mac  the older assignment file in the program folder, imported once at start-up and
//             then deleted ("*fkeys" pairs of key index and path; "*menu" pairs of text and path
//             lines).
#include <cstdint>
#include <string>
#include <vector>

struct Workspace;

constexpr int kFKeyCount = 36;
constexpr size_t kFKeyPathMax = 260;
constexpr size_t kFKeyNameMax = 79;
constexpr size_t kMenuMacroTextMax = 79;
constexpr size_t kMenuMacroPathMax = 263;
constexpr int kMacMenuMacroItems = 6; // items 811 to 816; more go behind More... (817)

enum FKeyKind : int32_t {
    kFKeyMenuCommand = 0,
    kFKeyMacro = 1,
};

struct FKeyAssign {
    int32_t kind = kFKeyMacro;
    int32_t key = 0;
    int32_t commandId = 0;
    std::string path; // macros
    std::string name; // menu commands: the menu item's name
};

enum FKeyList : int {
    kFKeyLive = 0,
    kFKeyEdit = 1,
};

// The settings name of a key index ("F1", "ShiftF12", "CtrlF5"); "" outside 0 to 35.
const char* FKey_KeyName(int key);

// Looks a key up: 1 found with *out filled; 0 with *out the empty macro entry. A macro path
// without a folder is completed with the macro folder ("Script_Path") or the program folder.
int FKey_Lookup(FKeyList list, int key, FKeyAssign* out);
// Replaces the key's entry or appends one; the path is cut to 260 and the name to 79 characters.
void FKey_Set(FKeyList list, int key, int32_t kind, const char* path, int32_t commandId, const char* name);
void FKey_Remove(FKeyList list, int key);
void FKey_BeginEdits();
void FKey_CommitEdits();
void FKey_Clear(); // both lists
// A macro path as FKey_Lookup completes it: a path without a folder goes into the macro folder.
std::string FKey_CompletePath(const char* path);

// The live menu macros.
int Mac_MenuMacroCount();
const char* Mac_MenuMacroText(int index); // "" outside the list
const char* Mac_MenuMacroPath(int index);
// The edit list of menu macros: appended to, then made live by Mac_RebuildMacroMenus.
void Mac_AddMenuMacroEdit(const char* text, const char* path);
void Mac_DropMenuMacroEdits(); // the edit list only (a dialog was cancelled)
void Mac_ClearMenuMacros(); // both lists

// Start-up: the older file when there is one (imported, deleted, saved), else the settings.
void Mac_LoadAssignments(Workspace* w);
// Rewrites both settings sections from the live lists.
void Mac_SaveAssignments();
// Reads the older assignment file's text into the live lists (existing macro files only).
void Mac_ImportAssignText(const std::string& text);
// The edit list of menu macros becomes the live one; the Macro menus show it (the menus are the
// shell's: without them only the lists change).
void Mac_RebuildMacroMenus(Workspace* w);

// Runs the pending function key's assignment (nothing while recording): a macro is requested, a
// menu command is posted to the main window in the CAM editor.
void Mac_RunFunctionKey(Workspace* w);
// For the command road's key router: 1 when the key has a live assignment, its kind in *kind.
int Mac_FunctionKeyAssigned(Workspace* w, int key, int* kind);
void Mac_PlayFunctionKey(Workspace* w, int key);

// The key names of a section of a settings file's text, in file order; a section named twice gives
// the keys of both. Names and sections compare without regard to case.
std::vector<std::string> Mac_SectionKeys(const std::string& iniText, const char* section);
