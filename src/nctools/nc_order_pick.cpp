// What Sort Drill Hits and the order and first/last commands share: their state in the mode
// slot, the pick that passes over the held (highlighted) item, the cleanup and the following of
// the active layer on resume.
#include "nctools/internal/nc_order_state.h"

#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_state.h"
#include "nctools/internal/nc_tools_mode.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_util.h"
#include "nctools/nc_tools_services.h"

namespace {

constexpr int kMsg = 782;

void freeState(void* state)
{
    auto* s = static_cast<NcOrderState*>(state);
    Filt_Free(s->w, s->filter);
    if (s->held) {
        Sel_SetRecordHighlight(s->held, 0);
        SelList_ReleaseItem(s->held);
    }
    delete s;
}

bool lit(const SelItem* item)
{
    if (item->kind == kSelNcElement)
        return static_cast<const NcElement*>(item->data[1])->highlight != 0;
    return item->kind == kSelNcPoint && static_cast<const NcPoint*>(item->data[2])->flag != 0;
}

void draw(Workspace* w, const SelItem* item, int mode)
{
    if (item)
        Disp_DrawSelItem(w, item, mode);
}

} // namespace

NcOrderState* NcTools_OrderState(Workspace* w) { return static_cast<NcOrderState*>(NcTools_ModeState(w)); }

NcOrderState* NcTools_NewOrderState(Workspace* w, int kind)
{
    auto* s = new NcOrderState;
    s->w = w;
    s->kind = kind;
    NcTools_SetModeState(w, s, freeState);
    s->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_SetObjectSnap(w, 1);
    return s;
}

bool NcTools_MacroPlays(const Workspace* w) { return w->command && w->command->busy; }

PickFilter* NcTools_DrillHitFilter(Workspace* w, bool wholeElements)
{
    PickFilter* f = Filt_New(w);
    if (!f)
        return nullptr;
    Filt_SetAllKinds(w, f, 0);
    if (wholeElements)
        Filt_SetDrillKinds(w, f, 1);
    Filt_SetKind(w, f, 49, 0);
    Filt_SetKind(w, f, 50, 0);
    Filt_SetKinds56And66(w, f, 1);
    Filt_SetKind(w, f, 64, 1);
    Filt_SetKind(w, f, 65, 1);
    return f;
}

void NcTools_FilterToLayer(Workspace* w, PickFilter* f, Layer* layer)
{
    Filt_SetAllLayers(w, f, 0);
    Filt_SetLayer(f, layer, 1);
    Filt_ResetIterator(w, f);
}

int32_t NcTools_SelItemTool(const SelItem* item)
{
    const auto* e = item && (item->kind == kSelNcElement || item->kind == kSelNcPoint)
                        ? static_cast<const NcElement*>(item->data[1])
                        : nullptr;
    return e ? e->tool : 0;
}

SelItem* NcTools_PickOrderItem(Workspace* w, int32_t x, int32_t y, int32_t range, int32_t requiredTool, PickFilter* f)
{
    SelItem* passed = nullptr; // the first highlighted object passed over
    SelItem* item = nullptr;
    while ((item = Pick_FindAtPoint(w, x, y, range, f)) && lit(item)) {
        const bool round = passed && SelList_ItemsEqual(passed, item);
        if (passed)
            SelList_ReleaseItem(item);
        else
            passed = item;
        if (round) {
            item = nullptr;
            break;
        }
    }
    SelList_ReleaseItem(passed);
    if (!item)
        return nullptr;
    const int32_t tool = NcTools_SelItemTool(item);
    if (requiredTool && tool != requiredTool) {
        char text[256];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsg, 9), tool, requiredTool);
        if (!NcTools_MacroPlays(w))
            Ui_WarningBox(w, text, Msg_GetText(kMsg, 1));
        SelList_ReleaseItem(item);
        return nullptr;
    }
    Sel_SetRecordHighlight(item, 1);
    draw(w, item, kModeHighlight);
    return item;
}

void NcTools_DropPick(Workspace* w, SelItem* item)
{
    if (!item)
        return;
    Sel_SetRecordHighlight(item, 0);
    draw(w, item, kModeDraw);
    SelList_ReleaseItem(item);
}

void NcTools_DropMovedPick(Workspace* w, const Layer* layer, SelItem* item)
{
    if (!item)
        return;
    Sel_SetRecordHighlight(item, 0);
    if (item->kind == kSelNcPoint) {
        item->data[1] = nullptr;
        for (NcElement* e = layer ? Nc_FirstElement(layer->ncElements) : nullptr; e && !item->data[1]; e = e->next)
            for (auto* p = static_cast<NcPoint*>(e->points->head); p; p = p->next)
                if (p == item->data[2])
                    item->data[1] = e;
    }
    if (item->data[1])
        draw(w, item, kModeDraw);
    SelList_ReleaseItem(item);
}

void NcTools_DropHeldPick(Workspace* w, NcOrderState* s)
{
    if (!s)
        return;
    NcTools_DropPick(w, s->held);
    s->held = nullptr;
}

void NcTools_ToggleOrderMoves(Workspace* w, NcOrderState* s)
{
    if (!s)
        return;
    if (s->movesShown) {
        // Drawn in exclusive-or: drawing the same moves again erases them.
        NcTools_DrawMachineMoves(w, s->movesLayer, s->kind, s->movesTool);
        s->movesShown = false;
        return;
    }
    if (!s->layer)
        return;
    const NcState* nc = Nc_State(w);
    s->movesLayer = s->layer;
    s->movesTool = nc ? nc->currentTool : 0;
    NcTools_DrawMachineMoves(w, s->movesLayer, s->kind, s->movesTool);
    s->movesShown = true;
}

void NcTools_EndOrderCommand(Workspace* w)
{
    if (w->command)
        w->command->done = 1;
    NcOrderState* s = NcTools_OrderState(w);
    if (!s)
        return;
    if (s->movesShown)
        NcTools_ToggleOrderMoves(w, s);
    Snap_SetObjectSnap(w, s->savedSnap);
    NcTools_DropHeldPick(w, s);
    NcTools_SetModeState(w, nullptr, nullptr);
    Nc_EnsureToolSuits(w, Nc_State(w), 1);
    Edit_Services().restoreToolBar(w);
}

void NcTools_FollowLayer(Workspace* w, NcOrderState* s, int warning)
{
    Layer* active = NcTools_ActiveLayer(w);
    if (active != s->layer) {
        if (active && active->type == kLayerTypeNc) {
            NcTools_DropHeldPick(w, s);
            s->layer = active;
            NcTools_FilterToLayer(w, s->filter, active);
        } else {
            NcTools_OrderWarning(w, warning, 1);
            if (s->layer)
                NcTools_Services().activateLayer(w, s->layer->number);
        }
    }
    if (s->drawsMoves && !s->movesShown)
        NcTools_ToggleOrderMoves(w, s);
}

void NcTools_OrderPrompt(Workspace* w, int number) { Edit_Services().showPrompt(w, Msg_GetText(kMsg, number)); }

void NcTools_OrderWarning(Workspace* w, int number, int title)
{
    if (!NcTools_MacroPlays(w))
        Ui_WarningBox(w, Msg_GetText(kMsg, number), Msg_GetText(kMsg, title));
}
