#pragma once
// The printing subsystem's record in the workspace: the plot device and the report printer, the
// Print dialog's kept copy, the pen tables, the current plot settings and the macro plot list,
// the print job going on and the last Print Display scale. Made on first use, kept for the run.
#include <cstdint>
#include <string>

#include "core/ws_records.h"
#include "platform/gdi/gdi_types.h"
#include "reports/prt_plot_list.h"
#include "reports/prt_settings.h"

constexpr int kMsgPrint = 421;
constexpr int kMsgPlot = 422;

struct PrtPlotSettings {
    int32_t scaleMode = 2; // 1 fit, 2 fixed
    double scale = 1.0;
    int32_t rotate = 2;
    int32_t mirror = 2;
    int32_t align = 2;
    int32_t offsetMode = 2; // 1 centred, 2 explicit
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t drawsPen = 0;
    int32_t flashesPen = 0;
};

struct PrtJobState {
    int abort = 0;
    std::string documentName; // at most 179 characters
    std::string progressText;
    int jobs = 0;             // jobs started in this printing operation (numbers the files)
    std::string chosenPath;   // the file the desktop's question chose for this operation
};

struct PrtState {
    PrtDevice plot;
    PrinterSettings report;
    bool keptValid = false;
    PrtDevice kept; // the Print dialog's copy for Cancel
    GdiColor pens[3][16] = {};
    PrtPlotSettings current;
    PlotList macroList;
    PrtJobState job;
    double printScale = 1.0;
    int32_t lastPicked = -1;
    ~PrtState() { Prt_FreeEntries(&macroList); }
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotPrint{"printing"};

PrtState* Prt_State(Workspace* w);
