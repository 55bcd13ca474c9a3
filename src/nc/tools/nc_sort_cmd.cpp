// Sort Drill Hits and Sort Mill Paths, and the drill sort's operations: "drill_sort_set@" and
// "drill_firstlast@" store the settings the dialog chose, "drill_sort@" sorts the active layer's
// drill data with them, so that a macro that replays the three sorts as the user did.
#include <cstdint>
#include <string_view>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "nc/data/nc_data.h"
#include "nc/data/nc_query.h"
#include "nc/data/nc_sort.h"
#include "nc/data/nc_state.h"
#include "nc/tools/internal/nct_register.h"
#include "nc/tools/nc_tools.h"
#include "nc/tools/nc_tools_services.h"
#include "platform/os/svc_table.h"

namespace {

constexpr int32_t kCmdSortDrill = 1231, kCmdSortMill = 1232;
constexpr int32_t kOpDrillSort = 10092, kOpDrillSortSet = 10093, kOpDrillFirstLast = 10146;
constexpr int kMsg = 782;
constexpr int32_t kNcLayerType = 21;

bool macroPlaying(const Workspace* w) { return !w->interactive; }

NcState::DrillSortSettings* settingsOf(Workspace* w)
{
    NcState* s = Nc_State(w);
    return s ? &s->drillSort : nullptr;
}

// The dialog's scheme (0 ScanX, 1 ScanY, 2 Closest) as the walk's method.
int methodOf(int32_t scheme)
{
    return scheme == 0 ? kNcSortScanX : scheme == 1 ? kNcSortScanY : kNcSortClosest;
}

void warn(Workspace* w, int number) { Ui_WarningBox(w, Msg_GetText(kMsg, number), Msg_GetText(kMsg, 1)); }

bool isDrillLayer(const Layer* layer) { return layer && layer->type == kNcLayerType && Nc_LayerHasDrillData(layer); }

void endCommand(Workspace* w)
{
    if (w->command)
        w->command->done = 1;
}

// The completion note, unless a macro plays or the user turned it off in the note itself.
void showSortCompleted(Workspace* w, int number)
{
    if (macroPlaying(w))
        return;
    const char* key = "NC_Sort_Completed_Message";
    char value[81] = "";
    Pref_ReadString("Show Messages", key, "YES", value, sizeof value);
    Pref_WriteString("Show Messages", key, value);
    if (std::string_view(value) == "YES" && !Ui_NoteBox(w, Msg_GetText(kMsg, number), Msg_GetText(kMsg, 1)))
        Pref_WriteString("Show Messages", key, "NO");
}

uint8_t drillSortSetOp(Workspace* w, const CmdOpCall& c)
{
    NcState::DrillSortSettings* s = settingsOf(w);
    if (!s)
        return 0;
    s->scheme = c.a[0];
    s->width = c.a[2];
    s->layer = c.a[3];
    const Layer* layer = Layer_Find(Layer_CurrentList(w), c.a[3]);
    if (isDrillLayer(layer))
        NcTools_Services().activateLayer(w, c.a[3]);
    else
        endCommand(w);
    return 1;
}

uint8_t drillFirstLastOp(Workspace* w, const CmdOpCall& c)
{
    NcState::DrillSortSettings* s = settingsOf(w);
    if (!s)
        return 0;
    s->firstLast = c.a[0] ? 1 : 0;
    return 1;
}

// Sorts between the picked first and last hit: the remembered tool, else (a macro replaying
// the operation) the tool of the hit nearest the first position. 0 after a reported failure.
uint8_t sortFirstLast(Workspace* w, Layer* layer, const CmdOpCall& c, GeomPoint start)
{
    NcState::DrillSortSettings* s = settingsOf(w);
    const int32_t tool = s->tool ? s->tool : NcEd_ToolOfNearestHit(layer, c.a[0], c.a[1]);
    s->tool = 0;
    if (!tool)
        return 1;
    const int r = NcEd_SortDrillFirstLast(w, layer, tool, Nc_GetLayerToolSize(layer, tool), c.a[0], c.a[1], c.a[2],
                                          c.a[3], start.x, start.y, methodOf(s->scheme), s->width);
    if (r) {
        Msg_ReportMessage(kSevError, 781, r);
        return 0;
    }
    Nc_SetCurrentTool(w, Nc_State(w), tool);
    return 1;
}

uint8_t drillSortOp(Workspace* w, const CmdOpCall& c)
{
    Layer* layer = NcEd_ActiveLayer(w);
    NcState::DrillSortSettings* s = settingsOf(w);
    if (!s || !isDrillLayer(layer))
        return 1; // nothing to sort, and nothing to say
    const GeomPoint start = NcEd_GetParkPosition(w, Nc_IsPanelNcMode(w), 0);
    uint8_t ok = 1;
    if (s->firstLast)
        ok = sortFirstLast(w, layer, c, start);
    else
        NcEd_SortDrillElements(w, layer, start.x, start.y, methodOf(s->scheme), s->width);
    showSortCompleted(w, 13);
    App_SetModified(w);
    // The drill machine moves (command 1257) would follow here on the desktop; that display is
    // not built, so the sorted order shows in the view alone.
    return ok;
}

void sortDrillCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (event != kCmdEventStart || !w->command)
        return;
    w->command->done = 0;
    if (macroPlaying(w))
        return; // the replayed operations set the parameters and sort
    if (NcEd_PartsHaveDrillData(w))
        warn(w, 19);
    if (DrillSortDlg_Run(w) != 1 || w->command->done)
        return endCommand(w);
    const NcState::DrillSortSettings* s = settingsOf(w);
    if (s && s->firstLast) {
        // STAND-IN: picking the first and the last hit on the view is not built; the operation
        // "drill_sort@" with the two positions sorts between them.
        Svc_StandIn("Sort Drill Hits: picking the first and the last hit is not built");
        warn(w, 24);
        return endCommand(w);
    }
    Cmd_RunOp(w, kOpDrillSort, 0, 0, 0, 0, 0, nullptr);
    endCommand(w);
}

void sortMillCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (event != kCmdEventStart || !w->command)
        return;
    Layer* layer = NcEd_ActiveLayer(w);
    if (!layer || layer->type != kNcLayerType) {
        warn(w, 8);
        return endCommand(w);
    }
    if (!macroPlaying(w) && NcEd_PartsHaveMillData(w))
        warn(w, 19);
    const GeomPoint start = NcEd_GetParkPosition(w, Nc_IsPanelNcMode(w), 2);
    NcEd_SortMillElements(w, layer, start.x, start.y);
    showSortCompleted(w, 14);
    App_SetModified(w);
    endCommand(w);
}

} // namespace

void NcEd_RegisterSortCommands()
{
    Cmd_RegisterInteractive(kCmdSortDrill, sortDrillCommand);
    Cmd_RegisterInteractive(kCmdSortMill, sortMillCommand);
    Cmd_RegisterOp(kOpDrillSort, drillSortOp);
    Cmd_RegisterOp(kOpDrillSortSet, drillSortSetOp);
    Cmd_RegisterOp(kOpDrillFirstLast, drillFirstLastOp);
}
