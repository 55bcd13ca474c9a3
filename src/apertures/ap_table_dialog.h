#pragma once
// The Apertures dialog "IDD_APDIALOG" (command 700): the D-code table browsed and edited on a
// working copy; OK (or Compress) carries the changes into the workspace's table through the
// statements "set_aperture@" and "del_aperture@", so a macro records them.
//
// Definition texts are committed at full precision (seven decimals of the workspace's unit, which
// names every internal unit exactly), never at the display precision of the dialog: a value the
// user did not touch reaches the table unchanged.
#include <cstdint>

struct Workspace;
struct UiDlgTemplate;

// Runs the dialog; 1 when it closed with OK, 0 for Cancel (the table is then unchanged), -1 when
// it could not run (no workspace or table, memory short).
int Ap_TableDialog(Workspace* w);
// Command 700 and operation 10061 "update_dcodebar@" (the tool bar's D-code list refilled).
void Ap_RegisterTableCommand();
// The templates of the dialog and of its Find Custom box (tests and template checks).
const UiDlgTemplate* Ap_TableDialogTemplate();
const UiDlgTemplate* Ap_FindCustomTemplate();

// Precision of committed definition texts: 10^7, the finest the unit conversions offer.
constexpr int kApTableCommitPrecision = 10000000;
