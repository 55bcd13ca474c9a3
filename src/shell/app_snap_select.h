#pragma once
// The Snap Style dialog (command 855) and the two select-all operations, which select by
// simulating a window pick over the current command.
#include <cstdint>

struct Workspace;
struct UiDlgTemplate;

constexpr int32_t kCmdSnapStyle = 855;
constexpr int32_t kOpSelectAllByWindow = 10751;   // "edit_selectall2@"
constexpr int32_t kOpSelectExtentsByWindow = 10610; // "gen_selectall@"
constexpr int kSnapObject = 1000;
constexpr int kSnapSize = 1001;
constexpr int kSnapOk = 1998;
constexpr int kSnapCancel = 1999;

// "SNAP_DLG": the current editor's object-snap switch and pixel range; OK runs "setsnapdist@" and
// "setsnap@" for what changed, so that a macro records them.
void SnapSelect_Dialog(Workspace* w);
const UiDlgTemplate* SnapSelect_Template();

// Sends the current command a window pick over the whole coordinate range, with group (window)
// selection on for it and the macro playing and recording flags cleared meanwhile: neither the
// events nor the mode toggles reach a macro.
void SnapSelect_SelectAllByWindow(Workspace* w);
// Empties the current selection; outside macro playback sends the window pick over the extents of
// the current editor's design (recorded when recording, so a macro replays the pick itself).
void SnapSelect_SelectExtentsByWindow(Workspace* w);

void SnapSelect_Register();
