// The Import CAM Data command: the interactive handler over the layer copy, the plot-file branch
// of the import, the unit question and the multi-selection buffers.
#include "gerber/imp_cam_cmd.h"

#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/units_display.h"
#include "gerber/hpgl_read.h"
#include "gerber/imp_cam.h"
#include "gerber/internal/gbr_workspace.h"
#include "model/layer.h"
#include "model/machine_format.h"

namespace {

// Runs the import commands as an event-driven handler that keeps its progress in the workspace's
// camCommand record between events. The start event copies the layers, runs the dialog over the
// copy and either imports at once or, for a merge, leaves the command open until a point event
// supplies the origin. Both paths go through importNow, then cleanup, then viewAll; cleanup must
// come after the import because it wipes the rows and puts the photoplotter type back. The
// plot-file, unit and multi-selection functions further down also serve callers outside this
// handler.
constexpr int kMsgImportCam = 431;

constexpr int32_t kOpImportHpgl = 10036;
constexpr int32_t kCmdViewAll = 405;

bool isPlotCommand(int32_t id) { return id == 120 || id == 121; }

void showPrompt(Workspace* w, int number)
{
    const char* text = Msg_GetText(kMsgImportCam, number);
    if (w->settings && text) {
        std::strncpy(w->settings->prompt, text, sizeof w->settings->prompt - 1);
        w->settings->prompt[sizeof w->settings->prompt - 1] = '\0';
    }
}

void cleanup(Workspace* w, ImpCamCommandState& cmd, int32_t id)
{
    // The saved type must be put back before the record is reset, since the reset discards
    // savedType. Every way out of a plot command has to pass here, or the photoplotter slot would
    // stay at 8 or 10.
    if (isPlotCommand(id) && cmd.savedType >= 0 && w->settings)
        w->settings->machineType[kMachinePhotoplotter] = cmd.savedType;
    cmd = ImpCamCommandState{};
    w->command->done = 1;
}

std::vector<ImpCamRow> rowsOf(const std::vector<ImpCamCopy>& copy)
{
    std::vector<ImpCamRow> rows;
    // Only rows given a file in the dialog count; state 2 marks layers that already had a file
    // name, so they are not imported again.
    for (const ImpCamCopy& c : copy)
        if (c.state == 1 && !c.fileName.empty())
            rows.push_back({c.number, c.fileName, c.type, c.name});
    return rows;
}

void importNow(Workspace* w, const ImpCamCommandState& cmd, int kind)
{
    Imp_CamImport(w, rowsOf(cmd.copy), kind, cmd.originX, cmd.originY, cmd.apertureFile.c_str(), cmd.mergeList);
    Imp_AskUnitChange(w, kMachinePhotoplotter);
}

// After the command has finished: the view shows all of the design.
void viewAll(Workspace* w)
{
    if (Cmd_CommandImplemented(kCmdViewAll))
        Cmd_Start(w, kCmdViewAll);
}

void start(Workspace* w, ImpCamCommandState& cmd, int32_t id)
{
    w->command->done = 0;
    cmd = ImpCamCommandState{};
    if (isPlotCommand(id) && w->settings) {
        cmd.savedType = w->settings->machineType[kMachinePhotoplotter];
        // Set before the dialog opens, because the dialog and the import both read the format from
        // this slot: 120 gives 8, 121 gives 10.
        w->settings->machineType[kMachinePhotoplotter] = id == 120 ? 8 : 10;
    }
    cmd.copy = Imp_CopyLayers(w);
    if (!Imp_CamDialog(w, &cmd.copy, &cmd.apertureFile, &cmd.mergeList)) {
        cleanup(w, cmd, id);
        return;
    }
    std::vector<ImpCamRow> rows = rowsOf(cmd.copy);
    const int kind = rows.empty() ? kImpCancel : Imp_AskLayerMerge(w, rows);
    if (kind == kImpCancel) {
        cleanup(w, cmd, id);
        return;
    }
    if (kind == kImpMerge) {
        // Returning without cleanup keeps done at 0 and the chosen rows in cmd, where the point
        // event finds them.
        showPrompt(w, isPlotCommand(id) ? 1 : 2); // wait for the origin point
        return;
    }
    importNow(w, cmd, kind);
    cleanup(w, cmd, id);
    viewAll(w);
}

void camCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    if (!g || !w->command)
        return;
    ImpCamCommandState& cmd = g->camCommand;
    const int32_t id = route.id;
    if (event != kCmdEventSuspend)
        showPrompt(w, id == 120 ? 4 : 7);
    switch (event) {
    case kCmdEventStart: start(w, cmd, id); break;
    case kCmdEventPoint:
        cmd.originX = x;
        cmd.originY = y;
        if (w->settings)
            Units_SetEditorUnit(w, w->settings->machineUnit[kMachinePhotoplotter] == 1 ? 1 : 0);
        importNow(w, cmd, kImpMerge);
        cleanup(w, cmd, id);
        viewAll(w);
        break;
    case kCmdEventResume: showPrompt(w, isPlotCommand(id) ? 1 : 2); break;
    case kCmdEventEnd:
    case kCmdEventBack: cleanup(w, cmd, id); break;
    default: break;
    }
}

} // namespace

std::vector<ImpCamCopy> Imp_CopyLayers(Workspace* w)
{
    std::vector<ImpCamCopy> copy;
    if (!w || !w->layers)
        return copy;
    for (Layer* l = w->layers->head; l; l = l->next) {
        // The state is 2 when the layer has a file name, otherwise 0; inUse is separate, so a
        // layer holding data but no file name gets 0 and true.
        ImpCamCopy c{l->number, l->type, l->fileName, l->name, l->fileName[0] ? 2 : 0, !Layer_IsUnused(w, l)};
        copy.push_back(c);
    }
    return copy;
}

int Imp_CamImportHpgl(Workspace* w, int32_t formatType, int32_t layer, const char* path, int32_t originX,
                      int32_t originY)
{
    HpglProbeResult probe{};
    Hpgl_Probe(w, path, &probe);
    if (w->window && w->window->mainWindow)
        Meter_Close();
    int question = 0;
    // The format asked for is compared with what the probe found. Types other than 8 are treated
    // alike, so type 12 with probe kind 1 asks question 16, while type 8 with kind 1 asks nothing.
    if (probe.kind == 0)
        question = 14;
    else if (formatType == 8 && probe.kind == 2)
        question = 15;
    else if (formatType != 8 && probe.kind == 1)
        question = 16;
    if (question) {
        const int answer = Ui_AskYesNoCancel(w, Msg_GetText(kMsgImportCam, question), path);
        // No skips just this file: 1 lets the caller's loop go on to the next row, whereas 0 ends
        // the whole import.
        if (answer == kUiNo)
            return 1;
        if (answer != kUiYes)
            return 0;
    }
    // The sheet size question takes precedence: the scale mode is set only for an out-of-range
    // plot that needs no sheet size. Here -1 cancels the import and -2 skips the file.
    if (probe.needsSheetSize) {
        const int sheet = Hpgl_SheetSizeDialog(w->window ? w->window->mainWindow : nullptr);
        if (sheet == -1)
            return 0;
        if (sheet == -2)
            return 1;
        Hpgl_SelectSheetSize(w, sheet);
    } else if (probe.outOfRange) {
        Hpgl_SetScaleMode(w);
    }
    Cmd_RunOp(w, kOpImportHpgl, layer, originX, originY, 0, 0, path);
    return 1;
}

void Imp_AskUnitChange(Workspace* w, int slot)
{
    if (!w || !w->settings || !w->command || w->command->busy || slot < 0 || slot > 2)
        return;
    const int32_t unit = w->settings->machineUnit[slot] == 1 ? 1 : 0; // mil 0, mm 1
    if (w->settings->unit == unit)
        return;
    if (Ui_AskYesNo(w, Msg_GetText(kMsgImportCam, 10), Msg_GetText(kMsgImportCam, 11)) != kUiYes)
        return;
    Cmd_RunOp(w, kOpSetUnit, unit, 0, 0, 0, 0, nullptr);
    // The resolution follows the unit just set: 10 for mil, 100 for mm.
    Cmd_RunOp(w, kOpSetResolution, unit == 0 ? 10 : 100, 0, 0, 0, 0, nullptr);
}

int Imp_MultiFileCount(const char* buffer)
{
    if (!buffer || !*buffer)
        return 0;
    int n = 0;
    for (const char* p = buffer; *p; p += std::strlen(p) + 1)
        ++n;
    // With several texts the first is the folder and is not counted: "/d", "a", "b" gives 3 - 1 =
    // 2. A single text is a full path and counts as 1.
    return n > 1 ? n - 1 : n;
}

int Imp_MultiFilePath(const char* buffer, int n, char* out, int size)
{
    if (!out || size <= 0 || n < 0 || n >= Imp_MultiFileCount(buffer))
        return 0;
    std::string path;
    // A count of 1 can also mean a folder with one name, so the byte after the first terminator
    // decides: zero there means the buffer ends and the text is itself the path.
    if (Imp_MultiFileCount(buffer) == 1 && !buffer[std::strlen(buffer) + 1]) {
        path = buffer;
    } else {
        const char* p = buffer;
        // Runs n + 1 times to step over the folder as well: for "/d", "a", "b" and n = 1 it passes
        // "/d" and "a", and the result is "/d/b".
        for (int i = 0; i <= n; ++i)
            p += std::strlen(p) + 1;
        path = buffer;
        if (path.empty() || path.back() != '/')
            path += '/';
        path += p;
    }
    // An equal length is refused too, because the terminator needs a byte; out is left untouched
    // then.
    if (static_cast<int>(path.size()) >= size)
        return 0;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return 1;
}

void Imp_RegisterCamCommand()
{
    for (int32_t id : {112, 120, 121})
        Cmd_RegisterInteractive(id, camCommand);
    Hpgl_RegisterOps();
}

