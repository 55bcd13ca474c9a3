#pragma once
// File > Export > Drill Data (command 137) and Mill Data (command 138), and the Bed of Nails
// editor's Plate Drills (command 1111, a drill export recorded as plate_drill_out@): the dialog EXPDRL_DLG
// ("Export Drill Data") chooses the NC layers to write, their files and the NC number format of
// the drill (slot 1) or mill (slot 2) output. The dialog changes nothing itself: OK runs the format
// statements for what changed, then one export statement per chosen layer, so that a macro
// replays the export without the dialog.
#include <cstdint>

struct UiDlgTemplate;
struct Workspace;

constexpr int32_t kGbrCmdExportDrill = 137;
constexpr int32_t kGbrCmdExportMill = 138;
constexpr int32_t kGbrCmdExportPlateDrills = 1111;
constexpr int kDrlExpRows = 16;

// The whole export of the command; 1 when it ran to its end (also after Cancel), 0 when it
// stopped on a failure or a refusal (the workspace's status code is then 1).
int32_t DrlExp_Command(Workspace* w, int32_t command);
const UiDlgTemplate* DrlExp_Template();
// Registers commands 137 and 138 and the mill export statements mill_out@ and millPCB_out@.
void DrlExp_Register();
