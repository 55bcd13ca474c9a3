#pragma once
// The network set-up dialog: the AOI server's address (chosen among those of the machine
// description, or typed) and port, stored in the settings. An empty field keeps what was stored.
struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

enum AoiNetDlgId { kAoiNetOk = 601, kAoiNetCancel = 602, kAoiNetAddress = 603, kAoiNetPortField = 604 };

// The command of the menu item: runs the dialog over the main window and ends.
void AoiNet_SetupCommand(Workspace* w);
// The combo box gets the machine description's server addresses and the stored one (when not
// among them), which is shown.
void AoiNet_FillAddresses(UiWindow* dialog, int control);
const UiDlgTemplate* AoiNet_SetupTemplate();
