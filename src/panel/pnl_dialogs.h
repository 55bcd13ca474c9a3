#pragma once
// The panel editor's dialogs and the commands that start them: Panelization > Setup (1400),
// Create (1401) and Venting (1402). Each dialog edits copies of the panel's records and, on OK,
// hands the result to the panel's operations (pnl_dlg_ops.h).
#include <vector>

#include "dialogs/dlg_template.h"

struct Workspace;

// The commands (one-shot); 1 when the dialog ended with OK.
int PnlOps_SetupCommand(Workspace* w);
int PnlOps_CreateCommand(Workspace* w);
int PnlOps_VentCommand(Workspace* w);
// Registers the three commands.
void PnlOps_RegisterDialogCommands();
// The dialogs' templates (tests that check every template).
void PnlOps_DialogTemplates(std::vector<const UiDlgTemplate*>& out);

// The name the vent dialog's Add gives: "Vent_%03d" from the count + 1, skipping numbers whose
// name the list (linked by next from first) already holds.
struct VentPattern;
void PnlOps_NextVentName(const VentPattern* first, int count, char* out, int size);
