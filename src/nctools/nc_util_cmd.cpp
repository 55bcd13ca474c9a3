// Add Drill Hit (1206): each point adds one hit to the active NC layer's drill path of the current
// tool, plated or unplated as the tool bar says, every hit its own undo step; a circle of the
// tool's size follows the cursor. The mill annotation switch (1217) is a view switch: neither
// journaled nor marking the design modified.
//
// Add Drill Hit keeps the object-snap setting found at its start in the command block (point3.x).
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_state.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_util.h"

namespace {

constexpr int32_t kCmdAddDrillHit = 1206;
constexpr int32_t kCmdMillAnnotation = 1217;
constexpr int kMsgHit = 752;
constexpr int32_t kMissingToolRadius = 635000; // 25 mil
constexpr int32_t kDrillFilter = 3;
constexpr int32_t kAnyToolFilter = 1;

void drillHitRubberBand(Workspace* w, void*, int32_t x, int32_t y)
{
    const int32_t r = NcTools_DrillHitRadius(w);
    const GeomPoint left {static_cast<int32_t>(int64_t {x} - r), y};
    Cur_XorArc(w, left, left, GeomPoint {x, y}, r);
}

void endDrillHit(Workspace* w)
{
    WsCommandState& c = *w->command;
    Snap_SetObjectSnap(w, c.point3.x);
    Cur_SetCallback(w, nullptr, nullptr);
    Nc_EnsureToolSuits(w, Nc_State(w), kAnyToolFilter);
    Edit_Services().restoreToolBar(w);
    c.done = 1;
}

void drillHitCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w->command)
        return;
    WsCommandState& c = *w->command;
    NcState* s = Nc_State(w);
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart: {
        static const EditToolBarEntry kBar[] = {{1, 10, 0}, {0, 1185, 0}, {0, 1104, 0},
                                                {1, 10, 0}, {0, 1204, 0}, {0, 1205, 0}};
        Edit_Services().buildToolBar(w, kBar, int(sizeof kBar / sizeof kBar[0]));
        Nc_EnsureToolSuits(w, s, kDrillFilter);
        Cur_SetCallback(w, drillHitRubberBand, nullptr);
        c.point3.x = Snap_IsObjectSnapOn(w);
        Snap_SetObjectSnap(w, 1);
        c.done = 0;
        break;
    }
    case kCmdEventPoint: NcTools_AddDrillHitAt(w, x, y, s ? s->currentTool : 0, Nc_IsPanelNcMode(w)); break;
    case kCmdEventEnd:
    case kCmdEventBack: c.done = 1; break;
    case kCmdEventSuspend: Cur_SetCallback(w, nullptr, nullptr); break;
    case kCmdEventResume: Cur_SetCallback(w, drillHitRubberBand, nullptr); break;
    default: break;
    }
    if (c.done)
        endDrillHit(w);
    else
        Edit_Services().showPrompt(w, Msg_GetText(kMsgHit, 2));
    Cur_Show(w);
}

int32_t toggleMillAnnotation(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (!w)
        return 0;
    Ws_SetNcMillAnnotate(w, Ws_NcMillAnnotate(w) ? 0 : 1);
    App_Redraw(w);
    if (w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

int32_t NcTools_DrillHitRadius(Workspace* w)
{
    const NcState* s = Nc_State(w);
    const int32_t size = Nc_GetLayerToolSize(NcTools_ActiveLayer(w), s ? s->currentTool : 0);
    return size ? size / 2 : kMissingToolRadius;
}

NcElement* NcTools_AddDrillHitAt(Workspace* w, int32_t x, int32_t y, int32_t tool, int panel)
{
    Layer* layer = NcTools_ActiveNcLayer(w);
    if (!layer)
        return nullptr;
    if (!layer->ncTable) {
        Ui_WarningBox(w, Msg_GetText(kMsgHit, 4), Msg_GetText(kMsgHit, 1));
        return nullptr;
    }
    if (tool == 0) {
        char table[128], label[128];
        NcTool_FormatTableLabel(layer->ncTable, table, sizeof table);
        Layer_FormatLabel(layer, label, sizeof label);
        Ui_WarningBox(w, nct::format(kMsgHit, 3, table, label).c_str(), Msg_GetText(kMsgHit, 1));
        return nullptr;
    }
    Undo_EndStep(w); // every hit its own step
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();
    const int32_t type = Nc_GetPlated(Nc_State(w)) ? kNcPlatedDrill : kNcUnplatedDrill;
    NcElement* path = Nc_FindOrAddElementByTool(w, layer->ncElements, type, tool, panel);
    if (!path)
        return nullptr;
    if (!path->points)
        path->points = Node_NewList();
    Nc_InsertPointAfter(w, path->points, static_cast<NcPoint*>(path->points->tail), kNcHit, x, y);
    Disp_DrawNcElement(w, layer, path, kModeDraw);
    App_SetModified(w);
    return path;
}

void NcTools_RegisterUtilityCommands()
{
    Cmd_RegisterInteractive(kCmdAddDrillHit, drillHitCommand);
    Cmd_RegisterImmediate(kCmdMillAnnotation, toggleMillAnnotation);
}
