#pragma once
// The data log and the summary log: two plain-text files that macros switch on and off for
// scripted inspection runs. The data log takes what the query window shows (one record per filled
// box) and any line a macro writes; the summary log takes time-stamped lines: the starts and ends
// of data logging, the bitmap comparisons and any line a macro writes. A summary log switched on
// over an existing file keeps the older content below the lines of the new logging period.
//
// Files   both are opened anew (appending) for every write and closed at once; starting a log
//         makes its file afresh with a two-line header ("' ..." lines).
// Stamp   a summary line starts with the local time "%Y/%m/%d %H:%M:%S" and one blank.
// State   the paths and on flags are kept in the workspace for the whole run (a new design leaves
//         them); they are driven only by the macro operations 10974-10979.
// Faults  every failure is a warning box of catalogue module 804; none stops the macro.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ws_records.h"
#include "platform/os/svc_table.h"

struct Workspace;

constexpr int kLogMsg = 804;

struct LogWsState {
    std::string dataPath;
    bool dataOn = false;
    std::string summaryPath;
    std::string savedPath; // the summary log's older content, kept aside while it runs
    bool savedContent = false;
    bool summaryOn = false;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotLogs{"log files"};

struct GeomPoint;
struct PolyFillParams;
struct SelList;
struct UiWindow;

// What the polygon module asks of the modules above it (its one services table).
struct LogServices : SvcTable {
    LogServices();
    // The logs (required): the version stamp of the headers' second line ("CAM Editor V7.5
    // (Build 195) Date:  Tue Dec 15 17:56:23 2026"). Default: empty.
    Service<std::string(Workspace* w)> versionStamp;
    // The polygon dialogs' pattern files (required, the design files): the file read over a
    // partial reset of the block, 0 when it cannot be opened; the block written, 0 on failure.
    // Defaults: 0, so a pattern file reads as the reset block and is never written.
    Service<int(Workspace* w, const char* path, PolyFillParams* block)> readPattern;
    Service<int(Workspace* w, const char* path, const PolyFillParams* block)> writePattern;
    // The polygon dialogs' layer list (required, the layers): 0 for the new-layer entry, n for
    // layer number n - 1, -2 when cancelled. Default: -2.
    Service<int(Workspace* w, UiWindow* owner)> chooseLayer;
    // The status line's text (required, the shell). Default: nothing.
    Service<void(Workspace* w, const char* text)> showStatus;
    // The line join of the editing commands (required, the edit module): the LINE items of the
    // selection (kind 1) and the lines of their layer and aperture whose ends meet within the
    // tolerance become polylines, with undo records. Default: nothing is joined.
    Service<void(Workspace* w, SelList* seeds, int32_t tolerance)> joinLines;
    // The polygon commands' tool bar (required, the shell): the bar cleared, an indent of that
    // fraction of its width, the controls in order, laid out; no controls: the editor's own bar
    // again. checkToolBarBox checks or unchecks one of its check boxes. Defaults: the bar stays.
    Service<void(Workspace* w, double indent, const int32_t* ids, int count)> commandToolBar;
    Service<void(Workspace* w, int32_t id, int checked)> checkToolBarBox;
    // The view's D-code text of the selection filter (required, the shell): the D-codes that may
    // be picked ("" for all); clearDcodeFilterText empties it. Defaults: "", nothing.
    Service<const char*(Workspace* w)> dcodeFilterText;
    Service<void(Workspace* w)> clearDcodeFilterText;
    // The rubber-band box of a window's first corner (required, the cursor): from the anchor, or
    // off for none. Default: nothing shown.
    Service<void(Workspace* w, const GeomPoint* anchor)> rubberBox;
};
LogServices& Log_Services();

LogWsState* Log_State(Workspace* w); // null without a workspace

// datalogging_on@: the file is made with its header and logging is on; a path that is empty or cannot
// be created leaves logging off (warning 804/3). 1 when on.
int Log_DataOn(Workspace* w, const char* path);
void Log_DataOff(Workspace* w); // datalogging_off@
bool Log_DataIsOn(Workspace* w);
// write_datalog@: the text and a line feed; nothing while off or for an empty text.
void Log_WriteData(Workspace* w, const char* text);
// One filled box as its record ("title\n", "label value\n" rows, an empty line), written only
// while the data log is on.
void Log_WriteDataRecord(Workspace* w, const std::string& record);

// summarylogging_on@: an existing file of the path is kept aside (path + ".tmp") for the stop to
// put back below the new lines. A start while the log runs ends the running period first. 1 when on.
int Log_SummaryOn(Workspace* w, const char* path);
void Log_SummaryOff(Workspace* w); // summarylogging_off@
bool Log_SummaryIsOn(Workspace* w);
// A time-stamped line of the texts that are not blank, joined without separators; nothing while
// off. A write that fails switches the summary log off.
void Log_WriteSummary(Workspace* w, const std::vector<std::string>& texts);
// "%Y/%m/%d %H:%M:%S" of the local time now (the program clock).
std::string Log_TimeStamp();

// Registers the six macro operations (start-up).
void Log_RegisterOps();
