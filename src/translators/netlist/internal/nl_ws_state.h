#pragma once
// The netlist commands' record of the workspace. Everything in it is the run's: a new design keeps
// it.

#include "core/app_workspace.h"
#include "core/ws_records.h"
#include "platform/os/os_path.h"
#include "translators/netlist/netlist.h"
#include "translators/netlist/nl_commands.h"
#include "translators/netlist/internal/nl_userfmt.h"

constexpr int kUserFormatNameSize = 36; // a user format name with its terminator

// The options that one "export_nl_setparms@" statement sets for the write that follows it.
constexpr int kNlExportFilterTextSize = 81;
struct NlExportParams {
    int format = kNlExportRefdesPin; // until the first write; each write leaves kNlExportBoard
    int endsOnly = 0;
    int assignUnused = 0;
    int side = 0;
    char filter[kNlExportFilterTextSize] = "";
};

struct NlWsState {
    NlExportParams exportParams;
    char userFormat[kUserFormatNameSize] = ""; // the user format a macro statement names for the imports that follow
    char formatFile[kPathMax] = "";            // where the user format file is read ("" the program folder's)
    char reportFolder[kPathMax] = "";          // where report files are written ("" the working folder)
    char exportFilter[kNlExportFilterSize + 1] = ""; // the export dialog's D-code filter, kept from one export to the next
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotNetlistImport{"netlist import"};

// The record, made on first use; null without a workspace.
NlWsState* Nl_WsState(Workspace* w);
