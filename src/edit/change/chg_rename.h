#pragma once
// The rename operations of the Change commands, over the first item of the current selection:
// 10073 "edit_refdes@" and 10074 "edit_devname@" name the selected component, 10075
// "edit_netname@" the selected net. Each is one undo step (the old name is kept by the journal and
// exchanged on undo and redo); the selection is drawn normal and emptied afterwards.
//
// A reference designator another component already has is refused (a box names it unless a macro
// plays) and nothing changes. A net name equal to the old one (case ignored) changes nothing; one
// that another net has asks whether to merge the selected net into that net; an empty net name
// changes nothing. Net names are cut to 15 characters.
#include <cstdint>

struct Workspace;

constexpr int32_t kOpRenameRefdes = 10073;
constexpr int32_t kOpRenameDevname = 10074;
constexpr int32_t kOpRenameNet = 10075;

// 1 when the name was given (or the nets merged), 0 when nothing changed.
int Chg_RenameRefdes(Workspace* w, const char* text);
int Chg_RenameDevname(Workspace* w, const char* text);
int Chg_RenameNet(Workspace* w, const char* text);

// Registers the three operations and the journal kind that keeps an old name (start-up, after the
// design model's journal kinds).
void Chg_RegisterRenameOps();
