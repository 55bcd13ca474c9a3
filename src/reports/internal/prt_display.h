#pragma once
// Print Display: the view of the current editor printed on one page of the plot device.
#include <cstdint>

struct PrtDialogRun;
struct Workspace;

// 0 printed (or cancelled in the scale dialog), 1 when the printer or the page failed.
int Prt_PrintDisplay(Workspace* w);
// The fitting scale of the current view on a page of that many device units (int32: pages above
// 32,767 units keep their size), truncated to hundredths.
double Prt_DisplayScale(Workspace* w, int32_t pageWidth, int32_t pageHeight, int32_t unitsPerInch);
int Prt_RunPlotDialog(Workspace* w, PrtDialogRun* r);
void Prt_RegisterDisplayCommands();
