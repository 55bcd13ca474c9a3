// Drill Order and Mill Order (1233, 1234): a picked item moves directly before or after a second
// one (the tool bar's Before/After switch); Drill First/Last and Mill First/Last (1264, 1280): a
// picked item of the current tool becomes the first or the last of its tool (First/Last switch).
// Each move is one undo step; the commands cycle until ended.
#include <cstdint>

#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_order.h"
#include "ncdata/nc_query.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_state.h"
#include "nctools/internal/nc_order_state.h"
#include "nctools/nc_tools.h"

namespace {

constexpr int32_t kCmdDrillOrder = 1233, kCmdMillOrder = 1234, kCmdDrillFirstLast = 1264, kCmdMillFirstLast = 1280;
constexpr int32_t kOpInsertBefore = 10821, kOpFirstOrLast = 10893;
constexpr int kMill = 2, kDrill = 3;

// Drill: paths by their hits, texts, slots and circles whole (the first/last commands: hits only);
// mill: 46 to 48.
PickFilter* orderFilter(Workspace* w, int kind, bool hitsOnly)
{
    if (kind != kMill)
        return NcTools_DrillHitFilter(w, !hitsOnly);
    PickFilter* f = Filt_New(w);
    if (f) {
        Filt_SetAllKinds(w, f, 0);
        Filt_SetMillKinds(w, f, 1);
    }
    return f;
}

void buildToolBar(Workspace* w, int32_t first, int32_t second, int32_t op, int32_t value)
{
    const EditToolBarEntry bar[] = {{1, 10, 0}, {0, 1185, 0}, {0, 1104, 0}, {1, 10, 0}, {0, first, 0}, {0, second, 0}};
    Edit_Services().buildToolBar(w, bar, int(sizeof bar / sizeof bar[0]));
    Nc_Services().showToolBarSetting(w, op, value);
}

// The common start: the filter limited to the layer, the tool type filter, the moves drawn.
NcOrderState* start(Workspace* w, int kind, bool hitsOnly, Layer* layer)
{
    PickFilter* f = orderFilter(w, kind, hitsOnly);
    if (!f)
        return nullptr;
    NcOrderState* s = NcTools_NewOrderState(w, kind);
    s->filter = f;
    s->layer = layer;
    s->drawsMoves = true;
    NcTools_FilterToLayer(w, f, layer);
    w->command->done = 0;
    Nc_EnsureToolSuits(w, Nc_State(w), kind);
    NcTools_ToggleOrderMoves(w, s);
    return s;
}

bool partsCarry(Workspace* w, int kind)
{
    return kind == kMill ? NcEd_PartsHaveMillData(w) : NcEd_PartsHaveDrillData(w);
}

void startOrder(Workspace* w, int kind)
{
    w->command->done = 1;
    Layer* layer = NcTools_ActiveLayer(w);
    if (!layer || layer->type != kLayerTypeNc) {
        NcTools_OrderWarning(w, 8, 1);
        return;
    }
    if (!NcTools_MacroPlays(w) && partsCarry(w, kind))
        NcTools_OrderWarning(w, 19, 1);
    if (start(w, kind, false, layer))
        buildToolBar(w, 1200, 1201, kOpInsertBefore, Nc_State(w)->messagePosition);
}

int32_t currentTool(Workspace* w) { return Nc_State(w) ? Nc_State(w)->currentTool : 0; }

// The first pick is held; the second is the target of the move.
void orderPoint(Workspace* w, NcOrderState* s, int32_t x, int32_t y)
{
    SelItem* pick = NcTools_PickOrderItem(w, x, y, Snap_RangeWorldIfOn(w), NcTools_SelItemTool(s->held), s->filter);
    if (!pick)
        return;
    if (!s->held) {
        if (NcTools_SelItemTool(pick) != currentTool(w)) {
            NcTools_ToggleOrderMoves(w, s);
            Nc_SetCurrentTool(w, Nc_State(w), NcTools_SelItemTool(pick));
            NcTools_ToggleOrderMoves(w, s);
        }
        s->held = pick;
        return;
    }
    NcTools_ToggleOrderMoves(w, s);
    SelItem* held = s->held;
    s->held = nullptr;
    Sel_SetRecordHighlight(held, 0);
    Sel_SetRecordHighlight(pick, 0);
    if (Nc_State(w)->messagePosition)
        NcEd_MoveBefore(w, held, pick);
    else
        NcEd_MoveAfter(w, held, pick);
    NcTools_DropMovedPick(w, s->layer, pick);
    NcTools_DropMovedPick(w, s->layer, held);
    NcTools_ToggleOrderMoves(w, s);
    Filt_ResetIterator(w, s->filter);
}

int orderPrompt(const NcOrderState* s, Workspace* w)
{
    const bool mill = s->kind == kMill;
    if (!s->held)
        return mill ? 2 : 3;
    if (Nc_State(w)->messagePosition)
        return mill ? 5 : 7;
    return mill ? 4 : 6;
}

void orderCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    if (!w->command || !Nc_State(w))
        return;
    Cur_Hide(w);
    if (event == kCmdEventStart)
        startOrder(w, route.arg1 == kMill ? kMill : kDrill);
    NcOrderState* s = NcTools_OrderState(w);
    if (s && !w->command->done) {
        switch (event) {
        case kCmdEventPoint: orderPoint(w, s, x, y); break;
        case kCmdEventBack:
            if (s->held)
                NcTools_DropHeldPick(w, s);
            else
                NcTools_EndOrderCommand(w);
            break;
        case kCmdEventEnd: NcTools_EndOrderCommand(w); break;
        case kCmdEventSuspend:
            if (s->movesShown)
                NcTools_ToggleOrderMoves(w, s);
            break;
        case kCmdEventResume:
            NcTools_FollowLayer(w, s, 8);
            if (s->held)
                Sel_SetRecordHighlight(s->held, 1);
            break;
        default: break;
        }
        if (event != kCmdEventSuspend && !w->command->done)
            NcTools_OrderPrompt(w, orderPrompt(s, w));
    }
    Cur_Show(w);
}

// ---- First/Last ----

void startFirstLast(Workspace* w, int kind)
{
    w->command->done = 1;
    const int warning = kind == kMill ? 20 : 10, title = kind == kMill ? 21 : 18;
    Layer* layer = NcTools_ActiveLayer(w);
    if (!layer || layer->type != kLayerTypeNc || !NcEd_LayerHasKindData(layer, kind)) {
        NcTools_OrderWarning(w, warning, title);
        return;
    }
    if (!NcTools_MacroPlays(w) && partsCarry(w, kind))
        NcTools_OrderWarning(w, 19, title);
    if (start(w, kind, true, layer))
        buildToolBar(w, 1206, 1207, kOpFirstOrLast, Nc_State(w)->firstOrLast);
}

void firstLastPoint(Workspace* w, NcOrderState* s, int32_t x, int32_t y)
{
    SelItem* pick = NcTools_PickOrderItem(w, x, y, Snap_RangeWorldIfOn(w), currentTool(w), s->filter);
    if (!pick)
        return;
    NcTools_ToggleOrderMoves(w, s);
    Sel_SetRecordHighlight(pick, 0);
    NcEd_MoveToFirstOrLast(w, pick, Nc_State(w)->firstOrLast, s->kind);
    NcTools_DropMovedPick(w, s->layer, pick);
    NcTools_ToggleOrderMoves(w, s);
    Filt_ResetIterator(w, s->filter);
}

void firstLastCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int kind)
{
    if (!w->command || !Nc_State(w))
        return;
    Cur_Hide(w);
    if (event == kCmdEventStart)
        startFirstLast(w, kind);
    NcOrderState* s = NcTools_OrderState(w);
    if (s && !w->command->done) {
        switch (event) {
        case kCmdEventPoint: firstLastPoint(w, s, x, y); break;
        case kCmdEventBack:
        case kCmdEventEnd: NcTools_EndOrderCommand(w); break;
        case kCmdEventSuspend:
            if (s->movesShown)
                NcTools_ToggleOrderMoves(w, s);
            break;
        case kCmdEventResume: NcTools_FollowLayer(w, s, 8); break;
        default: break;
        }
        const bool first = Nc_State(w)->firstOrLast != 0;
        if (event != kCmdEventSuspend && !w->command->done)
            NcTools_OrderPrompt(w, kind == kMill ? (first ? 22 : 23) : (first ? 15 : 16));
    }
    Cur_Show(w);
}

void drillFirstLastCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    firstLastCommand(w, x, y, event, kDrill);
}

void millFirstLastCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    firstLastCommand(w, x, y, event, kMill);
}

} // namespace

void NcTools_RegisterOrderCommands()
{
    Cmd_RegisterInteractive(kCmdDrillOrder, orderCommand);
    Cmd_RegisterInteractive(kCmdMillOrder, orderCommand);
    Cmd_RegisterInteractive(kCmdDrillFirstLast, drillFirstLastCommand);
    Cmd_RegisterInteractive(kCmdMillFirstLast, millFirstLastCommand);
}
