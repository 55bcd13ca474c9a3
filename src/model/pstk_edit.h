#pragma once
// The padstack editor's working copy and its commit.
//
// The editor works on the workspace's second padstack table: opening gives each working record
// the contents of the real record of the same index, closing clears the working table. OK turns
// every difference into the padstack operations (10002 current padstack, 10025 pad, 10110 tools,
// 10026 name), so the changes reach the macro journal like any other command.
#include <cstdint>

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

constexpr int kPstkEditLineSize = 32;

// Marks the used padstacks and fills the working copy; 0 without a workspace.
int Pstk_EditBegin(Workspace* w);
// Clears the working copy (OK or Cancel).
void Pstk_EditEnd(Workspace* w);
// 1 when the index has a line in the editor's list: the current one, one with pads or one used.
int Pstk_EditIsShown(Workspace* w, int32_t index, int32_t current);
// The list line "%c %d: %s" ('*' for a used padstack, the index + 1, the name or "[Undefined]").
void Pstk_EditListLine(Workspace* w, int32_t index, char* out, int size);
// The lowest index without a line; -1 when every index has one.
int32_t Pstk_EditAdd(Workspace* w, int32_t current);
// Deletes the working padstack at the index: a used one keeps its line with no pads (only when
// usedConfirmed), an unused one is cleared and the current index moves to the next index above
// with a line, else the nearest below (0 at the least). The new current index.
int32_t Pstk_EditDelete(Workspace* w, int32_t index, int usedConfirmed);
// Clears every working padstack that is neither used nor empty; the new current index (the first
// used one when the current one is not used, 0 when none is).
int32_t Pstk_EditDeleteUnused(Workspace* w, int32_t current);
// Runs the operations for every difference between the real and the working records; 1 when a
// pad, tool or name changed (the view is to be redrawn), else 0.
int Pstk_EditCommit(Workspace* w, int32_t current);


// Registers the padstack operations of the macro language (10002, 10025, 10026, 10110, 10468,
// 10494).
void Pstk_RegisterOps();
