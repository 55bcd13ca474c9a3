#pragma once
// The Print command's run: its plot list and the dialog's state.
#include <cstdint>

#include "reports/prt_plot_list.h"

struct UiWindow;
struct Workspace;

struct PrtDialogRun {
    Workspace* w = nullptr;
    PlotList list;
    int32_t shown = -1;
    int all = 1;
    int tile = 0;
    int separate = 0;
    int filled = 1;
    int multiple = 0;
    ~PrtDialogRun() { Prt_FreeEntries(&list); }
};

// 1 after PLOT! (the plot device's settings saved), 0 after Cancel.
int Prt_ShowPlotDialog(PrtDialogRun* r, UiWindow* owner);
void Prt_DialogListCommand(UiWindow* dialog, PrtDialogRun* r, uint32_t code);
// The pens of every entry by device class: the layer's colours (colour printer), black
// (monochrome) or the layer number modulo 8 (plotter).
void Prt_SetDefaultPens(PrtDialogRun* r);
// Builds the dialog's list from the design (1 when there is a layer to print), and records the
// plot after PLOT!.
int Prt_BuildDialogList(Workspace* w, PrtDialogRun* r);
void Prt_RecordPlot(Workspace* w, PrtDialogRun* r);
