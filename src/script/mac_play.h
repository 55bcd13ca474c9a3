#pragma once
// Macro play requests. Every way of playing a macro (Play, the macro and recent-macro items of the
// Macro menu, the function keys, the command line) ends in the workspace's one request slot: the
// request is stored and WM_COMMAND kMacPlayRequestCommand is posted to the main window, whose
// handler (Mac_RunRequest) hands the macro to the interpreter. A macro is therefore never played
// from inside the handler that asked for it.
//
// Request slot  {command (0 none, 802 play), size of the data in bytes, the data}; a second
//               request before the first has run replaces it.
// Play request  the 276-byte data of command 802: the path (at most 263 characters and a
//               terminator), origin x and y (internal units) and the relative flag.
#include <cstdint>

#include "core/ws_records.h"

struct Workspace;

// The request slot's place in the workspace's records.
inline constexpr WsSlot kWsSlotMacroRequest{"macro request"};

constexpr int32_t kMacPlayRequestCommand = 20030;
constexpr int32_t kMacCmdPlay = 802;
constexpr int32_t kMacCmdMenuMacro1 = 811;
constexpr int32_t kMacCmdMenuMacroMore = 817;
constexpr int32_t kMacCmdRecent1 = 825;
constexpr int32_t kMacCmdRecent5 = 829;
constexpr int32_t kMacCmdEdit = 809;
constexpr int kMacPlayPathSize = 264;
constexpr int kMacRecentCount = 5;

struct MacroPlayRequest {
    char path[kMacPlayPathSize];
    int32_t originX;
    int32_t originY;
    int32_t relative;
};
static_assert(sizeof(MacroPlayRequest) == 276, "the play request is a 276-byte block");

// The request slot of the workspace. New: 1 made (command 0, no data), 0 on failure or without a
// workspace. Free: the data and the slot (shut-down).
int Mac_NewRequestSlot(Workspace* w);
void Mac_FreeRequestSlot(Workspace* w);
// Frees any previous data and allocates `size` bytes of design memory; null for size 0, without a
// slot or when the allocation fails.
void* Mac_AllocRequestData(Workspace* w, int size);
void Mac_FreeRequestData(Workspace* w);
void Mac_SetRequestCommand(Workspace* w, int32_t command); // negative values are ignored
int32_t Mac_RequestCommand(const Workspace* w);             // 0 without a slot
// Posts WM_COMMAND kMacPlayRequestCommand to the main window; 0 when there is none.
int Mac_PostRequest(Workspace* w);
// The main window's handler: command 802 plays, any other is dropped; the slot is idle after.
void Mac_RunRequest(Workspace* w);
// Queues a macro: nothing without a workspace, a slot or a non-empty path; the path joins the
// recent macros. 1 when the request was stored and posted.
int Mac_RequestPlay(Workspace* w, const char* path, int relative, int32_t originX, int32_t originY);
// Runs the stored request (Bas_RunMacro with the debug switch) and frees its data.
void Mac_PlayRequest(Workspace* w);

// The recent macros, newest first (at most kMacRecentCount, a path at most once; names compare
// exactly). Index 0 to kMacRecentCount - 1; "" when there is none.
void Mac_AddRecentMacro(const char* path);
const char* Mac_RecentMacro(int index);
void Mac_ClearRecentMacros();

// What the play commands ask of the shell are entries of the script module's services
// (script/script_services.h).

// Registers the Macro menu's commands with the command road: Record, Stop, Record Comment, Play,
// the menu and recent macros, Edit. Mac_InstallRecorder and the script's command dispatch are
// installed with them.
void Mac_RegisterCommands();
