#pragma once
// The NC machine set-up: File > Setup > Drill Machine... (command 170) and Mill Machine... (command
// 169) choose the machine type of the drill (slot 1) or the mill (slot 2) through "setup_fmtype@",
// so a macro replays the choice, and lead to the NC header, data and tools set-up. Also the small
// "Select report form" dialog with which report commands choose between the one-up data and the
// data of each step-and-repeat image.
#include <cstdint>

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

// "Setup NC-Drill Machine" and "Setup NC-Mill Machine": 1 for OK (the machine type issued), 0 for
// Cancel. OK without a machine chosen keeps the dialog open.
int Gbr_SetupDrillDialog(Workspace* w, UiWindow* owner);
int Gbr_SetupRouterDialog(Workspace* w, UiWindow* owner);
const UiDlgTemplate* Gbr_SetupDrillTemplate();
const UiDlgTemplate* Gbr_SetupRouterTemplate();

// "Select report form" for a report kind: 1 for OK with the choice in *form (kind 1: 1 for the
// data of each step-and-repeat image, 0 for the one-up data; other kinds: 2 and 1), 0 for Cancel
// (*form untouched).
int Gbr_SelectReportForm(UiWindow* owner, int kind, int* form);
const UiDlgTemplate* Gbr_SelectReportTemplate();

// Registers commands 169 and 170.
void Gbr_RegisterMachineSetup();
