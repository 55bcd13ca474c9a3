// Sort Drill Hits and Sort Mill Paths, and the drill sort's operations: "drill_sort_set@" and
// "drill_firstlast@" store the settings the dialog chose, "drill_sort@" sorts the active layer's
// drill data with them, so that a macro that replays the three sorts as the user did. With "Pick
// First And Last Drill" Sort Drill Hits waits for two picked hits of one tool and sorts that tool
// between them ("drill_sort@" with their positions), then waits for the next pair.
#include <cstdint>
#include <string_view>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_query.h"
#include "ncdata/nc_sort.h"
#include "ncdata/nc_state.h"
#include "nctools/internal/nc_order_state.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_tools_services.h"

namespace {

constexpr int kMsgDrillSortRange = 781;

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
        Msg_ReportMessage(kSevError, kMsgDrillSortRange, r);
        return 0;
    }
    Nc_SetCurrentTool(w, Nc_State(w), tool);
    return 1;
}

uint8_t drillSortOp(Workspace* w, const CmdOpCall& c)
{
    Layer* layer = NcTools_ActiveLayer(w);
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

// Pick mode: hits of the command's layer, object snap on.
void startPicking(Workspace* w)
{
    Layer* layer = NcTools_ActiveLayer(w);
    PickFilter* f = isDrillLayer(layer) ? NcTools_DrillHitFilter(w, false) : nullptr;
    if (!f)
        return endCommand(w);
    NcOrderState* o = NcTools_NewOrderState(w, 3);
    o->filter = f;
    o->layer = layer;
    NcTools_FilterToLayer(w, f, layer);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
}

// The first pick is held; with the second the tool's hits are sorted between the two.
void pickHit(Workspace* w, NcOrderState* o, int32_t x, int32_t y)
{
    o->savedSnap = Snap_IsObjectSnapOn(w);
    SelItem* pick = NcTools_PickOrderItem(w, x, y, Snap_RangeWorldIfOn(w), NcTools_SelItemTool(o->held), o->filter);
    if (!pick)
        return;
    if (!o->held) {
        o->held = pick;
        return;
    }
    SelItem* first = o->held;
    o->held = nullptr;
    const auto* a = static_cast<const NcPoint*>(first->data[2]);
    const auto* b = static_cast<const NcPoint*>(pick->data[2]);
    Sel_SetRecordHighlight(first, 0);
    Sel_SetRecordHighlight(pick, 0);
    if (NcState::DrillSortSettings* s = settingsOf(w))
        s->tool = NcTools_SelItemTool(first);
    Cmd_RunOp(w, kOpDrillSort, a->x, a->y, b->x, b->y, 0, nullptr);
    // Both hits drawn normally in the elements that now hold them.
    NcTools_DropMovedPick(w, o->layer, first);
    NcTools_DropMovedPick(w, o->layer, pick);
    Filt_ResetIterator(w, o->filter);
}

// After the dialog: with the first/last switch the command waits for two picks, else it sorts.
void startSortDrill(Workspace* w)
{
    w->command->done = 0;
    if (macroPlaying(w))
        return; // the replayed operations set the parameters and sort
    if (NcEd_PartsHaveDrillData(w))
        warn(w, 19);
    if (DrillSortDlg_Run(w) != 1 || w->command->done)
        return endCommand(w);
    const NcState::DrillSortSettings* s = settingsOf(w);
    if (s && s->firstLast)
        return startPicking(w);
    Cmd_RunOp(w, kOpDrillSort, 0, 0, 0, 0, 0, nullptr);
    endCommand(w);
}

void pickEvent(Workspace* w, NcOrderState* o, int32_t x, int32_t y, int32_t event)
{
    switch (event) {
    case kCmdEventPoint: pickHit(w, o, x, y); break;
    case kCmdEventBack:
        if (o->held)
            NcTools_DropHeldPick(w, o);
        else
            NcTools_EndOrderCommand(w);
        break;
    case kCmdEventEnd: NcTools_EndOrderCommand(w); break;
    case kCmdEventSuspend:
        if (o->held)
            Disp_DrawSelItem(w, o->held, kModeDraw);
        break;
    case kCmdEventResume:
        NcTools_FollowLayer(w, o, 10);
        if (o->held)
            Disp_DrawSelItem(w, o->held, kModeHighlight);
        break;
    default: break;
    }
}

void sortDrillCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w->command)
        return;
    if (event == kCmdEventStart)
        startSortDrill(w);
    NcOrderState* o = NcTools_OrderState(w);
    if (!o || w->command->done)
        return;
    Cur_Hide(w);
    pickEvent(w, o, x, y, event);
    if (event != kCmdEventSuspend && !w->command->done)
        NcTools_OrderPrompt(w, NcTools_OrderState(w) && NcTools_OrderState(w)->held ? 12 : 11);
    Cur_Show(w);
}

void sortMillCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (event != kCmdEventStart || !w->command)
        return;
    Layer* layer = NcTools_ActiveLayer(w);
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

void NcTools_RegisterSortCommands()
{
    Cmd_RegisterInteractive(kCmdSortDrill, sortDrillCommand);
    Cmd_RegisterInteractive(kCmdSortMill, sortMillCommand);
    Cmd_RegisterOp(kOpDrillSort, drillSortOp);
    Cmd_RegisterOp(kOpDrillSortSet, drillSortSetOp);
    Cmd_RegisterOp(kOpDrillFirstLast, drillFirstLastOp);
}
