#pragma once
// The Change commands that pick one object and show a small dialog preset from it: Refdes (310),
// Device Name (311) and Netname (312) with CHGNAME_DLG, Update Part Pins (348) with
// CHG_PARTPIN_DLG, and the symbol editor's Symbol Drill (384) and Drill Sequence (383). The
// dialog's OK runs one numbered operation over the picked object, so that a macro replays it
// without the dialog. The commands stay after each change; End or Back ends them.
//
// Index of a pick command: 0 refdes, 1 device name, 2 net name, 3 part pins, 4 symbol drill,
// 5 drill sequence.
#include <cstdint>

struct Workspace;

constexpr int32_t kChgCmdRefdes = 310;
constexpr int32_t kChgCmdDevname = 311;
constexpr int32_t kChgCmdNetname = 312;
constexpr int32_t kChgCmdPartPins = 348;
constexpr int32_t kChgCmdSymbolDrill = 384;
constexpr int32_t kChgCmdDrillSeq = 383;

constexpr int32_t kOpSymDrillEdit = 11093;      // "SymDrillEditDo@"
constexpr int32_t kOpDrillSeqEdit = 11094;      // "DrillSeqEditDo@"
constexpr int32_t kOpSymDrillCancel = 11095;    // "SymDrillEditCancel@"
constexpr int32_t kOpDrillSeqCancel = 11096;    // "DrillSeqEditCancel@"

// The interactive handler of the pick commands (index as above).
void Chg_PickCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int index);

// CHGNAME_DLG for the first selected item (index 0 to 2): 1 after OK (the rename operation has
// run), 0 after Cancel or when the item has no name of that sort (reported as an error).
int Chg_NameDialog(Workspace* w, int index);
// CHG_PARTPIN_DLG for the first selected item, a placed component: kIdOk after OK (operation
// 10998 has run), 0 after Cancel or for any other item (reported as an error).
int Chg_PartPinDialog(Workspace* w);

// Registers the commands and operations 10998 and 11093 to 11096 with the road.
void Chg_RegisterPickCommands();
