#pragma once
// Settings > Unit: command 853 and its dialog "UNIT_DLG" (unit buttons 2201 mils, 2202 mm;
// resolution buttons 2203 "1" to 2207 "1/10000"; OK 2208, Cancel 2209). The setters themselves
// are units_display.h's operations 10003 and 10004.
#include <cstdint>

#include "platform/ui/ui_window.h"

struct UiDlgTemplate;
struct Workspace;

// Hides the cursor, shows the prompt, runs the dialog, repaints when the unit changed, marks the
// command done and shows the cursor at the view centre. 1 when the unit changed.
int32_t UnitsDlg_UnitsCommand(Workspace* w);
UiResult UnitsDlg_DialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);
// Checks the resolution button of a precision: 10, 100, 1000, 10000, else "1".
void UnitsDlg_ShowPrecision(UiWindow* dialog, int32_t precision);
// The command and the operations that bring the bars up to date after a change: 10061
// "update_dcodebar@" (the tool bar's D-code list) and 10482 "update_buttonbars@" (the status bar's
// unit, the tool bar's grid list and width).
void UnitsDlg_RegisterCommand();
const UiDlgTemplate* UnitsDlg_Template(); // "UNIT_DLG"
