#pragma once
// The Print command's run: its plot list and the dialog's state.
#include <cstdint>
#include <string>

#include "platform/gdi/gdi_types.h"
#include "reports/internal/prt_preview.h"
#include "reports/prt_plot_list.h"

struct UiDrawItem;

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
    UiWindow* dialog = nullptr;
    PrtPreview preview;    // recomputed on every paint and relayout
    int dragging = 0;      // 1 while a picture is moved with the mouse
    int32_t picked = -1;   // the entry being moved
    int32_t dragStartX = 0, dragStartY = 0; // database units of paper from the printable corner
    int32_t dragX = 0, dragY = 0;
    int waitCount = 0;     // nested hour-glass requests
    ~PrtDialogRun() { Prt_FreeEntries(&list); }
};

// A port name as the caption shows it: up to 46 characters whole; a longer one as its leading
// backslashes and first component, "\..." and its last component, at most 47 characters.
std::string Prt_ShortPortName(const std::string& port);
// 1 after PLOT! (the plot device's settings saved), 0 after Cancel.
int Prt_ShowPlotDialog(PrtDialogRun* r, UiWindow* owner);
void Prt_DialogListCommand(UiWindow* dialog, PrtDialogRun* r, uint32_t code);
// The pens of every entry by device class: the layer's colours (colour printer), black
// (monochrome) or the layer number modulo 8 (plotter).
void Prt_SetDefaultPens(PrtDialogRun* r);
// The Pen Color dialog: the pen chosen (0-15), or -1 after Cancel.
int Prt_ChoosePenColor(Workspace* w, UiWindow* owner);
// A pen button: filled with the colour and framed (black when enabled, light grey otherwise); an
// enabled one shows its pen's number (pen + 1), white on black and black on any other colour.
void Prt_DrawPenButton(const UiDrawItem* item, GdiColor colour, int pen, bool enabled);
// Builds the dialog's list from the design (1 when there is a layer to print), and records the
// plot after PLOT!.
int Prt_BuildDialogList(Workspace* w, PrtDialogRun* r);
void Prt_RecordPlot(Workspace* w, PrtDialogRun* r);
