#pragma once
// Tables > GenCAD Devices (command 710): the device table edited in "DeviceDlg" on a working copy
// (a table without devices offers "Device_1"); OK records every difference as the device
// operations through the apply step, Cancel drops the copy.
#include <cstdint>

struct Workspace;

constexpr int32_t kCmdDevices = 710;

// 1 after OK, 0 after Cancel or when the copy cannot be made.
int DevDlg_Run(Workspace* w);
// Command 710 (nothing while a macro plays: the operations it issued are recorded).
int DevDlg_Command(Workspace* w);
