#pragma once
// The pick filters of the edit commands. Each edit command holds two filters while it runs: the
// edit filter (what may be selected) and the snap filter (what its base and target points may
// snap to). Their kinds follow the editor, the sub-command (edit_select.h) and the edit options
// (edit_options.h); the kind numbers are the pick kinds of picking/pick.h.
//
// Snap defaults   every kind on but vertices and segments (15, 16, 18 to 21), components (22),
//                 nets (31), pads of parts (14, 24, 25), fixture kinds (36, 37, 40 to 44) and the
//                 symbol editor's drill kinds (69, 70).
// Range texts     applied to the edit filter; a text the filter rejects is cleared (every code
//                 accepted) and the user is told once.
#include <cstdint>

struct PickFilter;
struct Workspace;

// Sets up both filters for the current editor and the sub-command; a null filter is skipped.
void Edit_SetupFilters(Workspace* w, PickFilter* edit, PickFilter* snap, int subCommand);
// The filter of Edit_SnapToOtherObject for the current editor and command.
void Edit_SetupSnapFilter(Workspace* w, PickFilter* filter);
