// Add NC circle: commands 1211 (mill circle, element type 7) and 1207 (drill circle, type 8). The
// user picks the centre, then a point on the circle; each second point adds one circle to the
// current NC layer and the command waits for the next centre until it is ended.
//
// The command's state lives in the command block: step 1 once a centre is picked (point1), the
// tool the circle is made with (point2.x), the layer current at suspension (point2.y) and the
// object-snap setting found at the start (point3.x).
#include <cmath>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "ncdata/nc_circle_points.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"

namespace {

constexpr int kMsgAddNcCircle = 745;

constexpr int32_t kCmdMillCircle = 1211;
constexpr int32_t kCmdDrillCircle = 1207;
constexpr int32_t kCircleToolSize = 1270000; // a tool the layer's table lacks is drawn at 100 mil
constexpr int32_t kRubberCircle = 3;         // a circle about the anchor through the pointer

int32_t currentTool(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->currentTool : 0;
}

int32_t toolSize(Workspace* w, int32_t tool)
{
    const Layer* layer = NcTools_ActiveLayer(w);
    const NcTool* t = layer ? NcTool_FindTool(layer->ncTable, tool) : nullptr;
    return t ? t->size : kCircleToolSize;
}

int32_t layerNumber(Workspace* w)
{
    const Layer* layer = NcTools_ActiveLayer(w);
    return layer ? layer->number : -1;
}

void rubberBand(Workspace* w)
{
    const WsCommandState& c = *w->command;
    const GeomPoint centre {c.point1.x, c.point1.y};
    Cur_SetRubberBand(w, c.step == 1 ? &centre : nullptr, nullptr, c.step == 1 ? kRubberCircle : 0);
}

// The centre is taken only on an NC layer with a tool table and with a tool to cut.
bool takeCentre(Workspace* w, int type, int32_t x, int32_t y)
{
    WsCommandState& c = *w->command;
    const int32_t tool = c.point2.x;
    if (!(type == kNcMillCircle ? NcTools_MillTargetLayer(w, tool) : NcTools_DrillTargetLayer(w, tool)))
        return false;
    c.point1 = WsXY {x, y};
    c.step = 1;
    return true;
}

void addCircle(Workspace* w, int type, int32_t x, int32_t y)
{
    WsCommandState& c = *w->command;
    Layer* layer = NcTools_ActiveNcLayer(w);
    if (!layer)
        return;
    const double radius = std::hypot(double(x) - c.point1.x, double(y) - c.point1.y);
    NcElement* e = Nc_NewElement(type, c.point2.x, Nc_IsPanelNcMode(w));
    if (!e)
        return;
    e->values.body[0] = c.point1.x;
    e->values.body[1] = c.point1.y;
    e->values.body[2] = static_cast<int32_t>(std::lround(std::fmin(radius, 715000000.0)));
    Undo_EndStep(w);
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();
    Nc_InsertElementSorted(w, layer->ncElements, e);
    NcEd_RegenerateCircleOrSlot(w, e, toolSize(w, e->tool));
    App_SetModified(w);
    App_Redraw(w);
    c.step = 0;
}

void endCommand(Workspace* w)
{
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Edit_Services().restoreToolBar(w);
    Snap_SetObjectSnap(w, w->command->point3.x);
    w->command->done = 1;
}

void circleCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    const int type = route.id == kCmdMillCircle ? kNcMillCircle : kNcDrillCircle;
    WsCommandState& c = *w->command;
    switch (event) {
    case kCmdEventStart:
        c.done = 0;
        c.step = 0;
        c.point2 = WsXY {currentTool(w), layerNumber(w)};
        c.point3.x = Snap_IsObjectSnapOn(w);
        Snap_SetObjectSnap(w, 1);
        rubberBand(w);
        break;
    case kCmdEventPoint:
        if (c.step == 0)
            takeCentre(w, type, x, y);
        else
            addCircle(w, type, x, y);
        rubberBand(w);
        break;
    case kCmdEventBack:
        if (c.step == 1) {
            c.step = 0;
            rubberBand(w);
        } else {
            endCommand(w);
        }
        break;
    case kCmdEventEnd: endCommand(w); break;
    case kCmdEventSuspend:
        c.point2.y = layerNumber(w);
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        break;
    case kCmdEventResume:
        // The tool bar may have changed the tool, and another layer drops the centre.
        c.point2.x = currentTool(w);
        if (c.point2.y != layerNumber(w))
            c.step = 0;
        rubberBand(w);
        break;
    default: break;
    }
    if (!c.done && event != kCmdEventSuspend)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgAddNcCircle, c.step == 1 ? 3 : 2));
}

} // namespace

void NcCircle_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdMillCircle, circleCommand);
    Cmd_RegisterInteractive(kCmdDrillCircle, circleCommand);
}
