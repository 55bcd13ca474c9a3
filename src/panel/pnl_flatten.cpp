// Flattening the panel into plain design data.
#include "panel/pnl_flatten.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/explode/steprpt_flatten.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "model/via.h"
#include "nc/nc_upkeep.h"
#include "panel/pnl_vents.h"
#include "paneldata/pnl_data.h"
#include "picking/cur_cursor.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "walk/walk_flatten.h"

namespace {

constexpr int kMsgFlatten = 583;
constexpr int kMsgPanelLayout = 880;
constexpr int32_t kCmdCamEditor = 600;
constexpr int32_t kCmdViewAll = 405;

void deleteBoard(Workspace* w, DesignData* d)
{
    Comp_DeleteAll(w, &d->comps);
    Net_DeleteAll(w, &d->nets, 1);
    Item_DeleteAll(w, d->items, 1);
    SList* nodes = Node_DesignList(w);
    while (nodes && nodes->head)
        Node_Delete(w, nodes, static_cast<NetNode*>(nodes->head), 1);
    Pstk_DeleteAllVias(w, d->freeVias);
    d->itemIds = d->nodeIds = d->pinIds = 0;
    Pstk_ResetViaIds(w);
    Vtx_FreeList(d->border, 1);
    d->border = nullptr;
}

void startIfBuilt(Workspace* w, int32_t id)
{
    if (Cmd_CommandImplemented(id))
        Cmd_Start(w, id);
}

// Finished at once: the start event does the work.
void flattenCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (!w || event != kCmdEventStart)
        return;
    if (w->command)
        w->command->done = 1;
    if (w->editorMode != kEditorPanel) {
        Msg_ReportMessage(kSevError, kMsgPanelLayout, 3);
        return;
    }
    if (w->interactive) {
        Cur_Hide(w);
        int answer = Ui_MessageBoxFlags(w, Msg_GetText(kMsgFlatten, 64), Msg_GetText(kMsgFlatten, 49),
                                        kMbYesNo | kMbIconQuestion);
        Cur_Show(w);
        if (answer != kIdYes)
            return;
    }
    Ui_SetCursorShape(kUiCursorWait);
    // Step-and-repeat data left on the board is made real first, so every image repeats all of it.
    SrFlatten_FlattenPanel(w, 0);
    int flattened = PnlOps_Flatten(w, Pnl_Of(w));
    Ui_SetCursorShape(kUiCursorArrow);
    if (flattened) {
        startIfBuilt(w, kCmdCamEditor);
        startIfBuilt(w, kCmdViewAll);
    }
}

} // namespace

int PnlOps_Flatten(Workspace* w, PanelContext* panel)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !panel)
        return 0;
    Undo_ResetJournals(w);
    Undo_BeginNonUndoableAll(w);
    // Collected while the board and the images still stand: the walkers place them.
    SList* items = Walk_FlattenImages(w);
    SList* pads = Walk_CollectPadsImages(w);
    // A clear vent's areas come with the walk; what it clears out of them comes from its pattern.
    SList* cleared = PnlOps_VentClearingItems(w, panel);
    deleteBoard(w, d);
    NcUpkeep_FlattenPanelNcData(w);
    Item_SpliceList(cleared, items);
    Node_FreeListHeader(cleared);
    Item_SpliceListWithRefs(w, items, d->items);
    Node_FreeListHeader(items);
    Node_MoveListWithRefs(w, pads, Node_DesignList(w), nullptr);
    Node_FreeListHeader(pads);
    Pnl_Clear(w);
    Undo_PopTag(w);
    Undo_ResetJournals(w);
    App_SetModifiedOf(w, kEditorCam);
    return 1;
}

void PnlOps_RegisterFlattenCommand() { Cmd_RegisterInteractive(kCmdFlattenPanel, flattenCommand); }
