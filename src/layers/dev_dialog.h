#pragma once
// Tables > GenCAD Devices (command 710): the device table edited in "DeviceDlg" on a working copy
// (a table without devices offers "Device_1"); OK records every difference as the device
// operations through the apply step, Cancel drops the copy.
#include <cstdint>

struct Device;
struct UiWindow;
struct Workspace;

constexpr int32_t kCmdDevices = 710;

// 1 after OK, 0 after Cancel or when the copy cannot be made.
int DevDlg_Run(Workspace* w);
// "DevPinsDlg": the device's pins edited on a working copy; OK replaces the device's pins. A pin
// needs a name (779/2), and no two pins share one (779/3). 1 after OK.
int DevDlg_EditPins(Workspace* w, UiWindow* owner, Device* device);
// Command 710 (nothing while a macro plays: the operations it issued are recorded).
int DevDlg_Command(Workspace* w);
