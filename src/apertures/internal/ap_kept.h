#pragma once
// The apertures module's record of the workspace (its aperture table slot): what the Apertures
// dialog keeps between openings and the aperture-list template the imports use.
#include <string>

#include "apertures/internal/ap_table_state.h"
#include "core/ws_records.h"

struct Workspace;

struct ApTableKept {
    int filter = aptable::kUsedOrDefined; // the dialog's list filter, as users expect it back
    std::string currentTemplate;          // the template "set_arlfile@" named for the imports after it
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotApertureTable{"aperture table dialog"};

// The workspace's record, made on first use; null without a workspace.
ApTableKept* Ap_KeptRecord(Workspace* w);
