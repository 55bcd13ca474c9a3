#pragma once
// The agents' forms as dialogs of the dialog framework, which the window system shows on the
// desktop (or answers headless). The main form and the configuration form take turns, one at a
// time, as the main form hides while the configuration form is up.
#include "agents/agt_session.h"

// The command ids of the forms' buttons and menu items (a page button is kAgtIdFirstTab + its tab).
enum : int {
    kAgtIdBrowse = 10, kAgtIdAgentName, kAgtIdRun, kAgtIdConfig, kAgtIdExit,
    kAgtIdNew = 100, kAgtIdOpen, kAgtIdSave, kAgtIdSaveAs, kAgtIdDelete, kAgtIdMenuExit, kAgtIdAbout,
    kAgtIdReportGeneric, kAgtIdReportCustom,
    kAgtIdFirstTab = 200,
    kAgtIdFirstCheckButton = 300, // + the check's row on the checks page
    kAgtIdCheckFormOk = 10, kAgtIdCheckFormCancel,
    kAgtIdConfigOk = 10, kAgtIdConfigCancel, kAgtIdConfigRestore,
};
// The dialogs' template names: "RULORA_MAIN", "RULORA_CONFIG", "PRICORA_MAIN", "PRICORA_CONFIG",
// "RULORA_CHECK_FORM".

// Message boxes and file dialogs through the window system.
AgtUi Agt_WindowUi();
// Shows the session's forms until the agent ends.
void Agt_RunView(AgtSession& s);
