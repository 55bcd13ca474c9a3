// Deletes of the generic edit command: a single pick, the confirmation of a whole selection, the
// journalled delete operation that replays either answer, and the Select All operations.
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/filt_filter.h"
#include "picking/sel_current.h"
#include "edit/command/edit_cmd.h"
#include "edit/command/internal/edit_cmd_run.h"
#include "edit/select/edit_select.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/sel_item.h"
#include "model/via.h"
#include "walk/ext_design.h"

using namespace edit_cmd;

namespace {

constexpr int kMsg = 378;
// Half the side of the window that Edit_SelectAllRange opens around the origin. Its full width,
// 1430000000, still fits in 32 bits.
constexpr int32_t kWorldRange = 715000000;

// The highlight bit of every via, free and in nets: a delete leaves none marked.
void clearViaMarks(Workspace* w)
{
    auto clear = [](const SList* vias) {
        for (Via* v = Via_First(vias); v; v = v->next)
            v->flags = Edit_ClearHiliteBit(v->flags);
    };
    // Without a design there are no vias to visit.
    if (!w->design)
        return;
    clear(w->design->freeVias);
    for (Net* n = w->design->nets.head; n; n = n->next)
        clear(n->vias);
}

// The delete itself, inside the undo group the caller opened.
void deleteSelection(Workspace* w)
{
    // The objects are erased and deleted while the selection still names them. After that the
    // selection is cleared without unhighlighting, since there is nothing left to draw.
    Xf_EditSelection(w, Edit_CurrentTransform(w), kXfDrawErase, kXfDelete);
    drawVoids(w, kXfDrawNormal);
    clearViaMarks(w);
    EditSel_ClearCurrent(w, 0);
    forgetPrevious(w);
    resetEditFilter(w);
    App_SetModified(w);
}

bool askOk(Workspace* w, int text, int caption, int count = -1)
{
    char message[256];
    // A count of 0 is still put into the message; only the default of -1 selects the plain text
    // without a number.
    if (count >= 0)
        Str_FormatChecked(message, sizeof message, Msg_GetText(kMsg, text), count);
    else
        Str_CopyN(message, Msg_GetText(kMsg, text), sizeof message);
    return Ui_AskOkCancel(w, message, Msg_GetText(kMsg, caption)) == kUiOk;
}

uint8_t deleteEditsOp(Workspace* w, const CmdOpCall& call)
{
    return static_cast<uint8_t>(Edit_DeleteOp(w, call.a[0], call.a[1]));
}

uint8_t selectAllOp(Workspace* w, const CmdOpCall&)
{
    Edit_SelectAll(w);
    return 1;
}

// A selected placed component of a TYPE 1 part, whose delete the journal cannot take back.
bool selectsTypeOnePart(Workspace* w)
{
    const SelList* list = Sel_CurrentList(w);
    for (const SelItem* i = list ? list->first : nullptr; i; i = i->next) {
        const auto* comp = i->kind == kSelComponent ? static_cast<const PlacedComp*>(i->data[0]) : nullptr;
        if (comp && comp->part && comp->part->type == 1)
            return true;
    }
    return false;
}

bool isDelete(int subCommand) { return subCommand == kEditSubDelete; }

} // namespace

// The question matters only while undo records, so without a current undo tag the result is 0
// whatever is selected.
int Edit_HasNonUndoableParts(Workspace* w) { return w && Undo_CurrentTag(w) && selectsTypeOnePart(w) ? 1 : 0; }

void edit_cmd::deleteSingle(Workspace* w, int subCommand)
{
    EditCmdRun* r = runOf(w);
    // A selection built from several picks is confirmed as a whole, and Edit_ConfirmDelete then
    // runs the operation. While a macro plays nothing is done here, because the recorded operation
    // follows.
    if (r->accumulating) {
        if (!macroPlays(w))
            Edit_ConfirmDelete(w, r->editFilter, subCommand);
        return;
    }
    const bool nonUndoable = Edit_HasNonUndoableParts(w) != 0;
    if (nonUndoable && !macroPlays(w) && !askOk(w, 33, 34)) {
        // The refusal runs as an operation with do-it 0, so it goes through the command road like
        // a confirmed delete, and Edit_DeleteOp lets the selection go.
        Cmd_RunOp(w, kOpDeleteEdits, subCommand, 0, 0, 0, 0, nullptr);
        resetEditFilter(w);
        return;
    }
    // Either call opens a group that the single Undo_PopTag below closes. A part definition can
    // become unused only once its components are deleted, so the purge comes last.
    if (nonUndoable)
        Undo_BeginNonUndoable(w);
    else
        Undo_PushTag(w, Undo_CurrentTag(w));
    deleteSelection(w);
    Undo_PopTag(w);
    if (nonUndoable)
        Part_PurgeUnused(w);
}

void Edit_ConfirmDelete(Workspace* w, PickFilter* filter, int subCommand)
{
    if (!w)
        return;
    bool ok;
    if (Edit_HasNonUndoableParts(w)) {
        ok = askOk(w, 33, 34);
        // The group is opened before the operation runs and closed after it, so everything the
        // operation records falls inside. A refused question opens none, and so closes none.
        if (ok)
            Undo_BeginNonUndoable(w);
    } else {
        ok = askOk(w, 4, 5, SelList_Count(Sel_CurrentList(w)));
        if (ok)
            Undo_PushTag(w, Undo_CurrentTag(w));
    }
    // Run for both answers, with the do-it flag carrying the choice.
    Cmd_RunOp(w, kOpDeleteEdits, subCommand, ok ? 1 : 0, 0, 0, 0, nullptr);
    if (ok) {
        Undo_PopTag(w);
        Filt_ResetIterator(w, filter);
    }
}

int Edit_DeleteOp(Workspace* w, int subCommand, int doIt)
{
    if (!w || !w->command || !w->view)
        return 0;
    // Forgotten in every case; a refused delete sets a new previous selection further down.
    forgetPrevious(w);
    if (doIt && isDelete(subCommand)) {
        // The interactive answer opened the undo group around this operation; a playing macro has
        // no such answer, so the operation opens it itself.
        const bool group = macroPlays(w);
        // Found out before the delete, as the selection it looks at is empty afterwards.
        const bool nonUndoable = selectsTypeOnePart(w);
        if (group && nonUndoable)
            Undo_BeginNonUndoable(w);
        else if (group)
            Undo_PushTag(w, Undo_CurrentTag(w));
        Xf_EditSelection(w, Edit_CurrentTransform(w), kXfDrawErase, kXfDelete);
        drawVoids(w, kXfDrawNormal);
        clearViaMarks(w);
        EditSel_ClearCurrent(w, 0);
        if (nonUndoable)
            Part_PurgeUnused(w);
        if (group)
            Undo_PopTag(w);
        App_SetModified(w);
    } else if (doIt && subCommand == kEditSubDeleteVertex) {
        Xf_EditSelection(w, Edit_CurrentTransform(w), kXfDrawErase, kXfDeleteVertex);
        EditSel_ClearCurrent(w, 1);
        App_SetModified(w);
    } else if (!doIt && (isDelete(subCommand) || subCommand == kEditSubDeleteVertex)) {
        // The selection is copied aside before the clear below, so that it can be brought back
        // with the previous-selection option.
        if (isDelete(subCommand) && !selectionEmpty(w))
            EditSel_RememberSelection(subCommand, Sel_CurrentList(w), Edit_PreviousList(w));
        if (transparencyOff(w))
            draw(w, kXfDrawNormal);
        EditSel_ClearCurrent(w, 1);
    }
    return 1;
}

void Edit_SelectAll(Workspace* w)
{
    if (!w || !w->command || !w->view || w->editorMode == kEditorCustomAperture ||
        !Cmd_IsSelectionCommand(w->command->commandId))
        return;
    EditSel_ClearCurrent(w, 1);
    // Puts the command into the window state so that the two points sent below are taken as the
    // corners.
    w->command->step = kEditStateWindow1;
    if (macroPlays(w))
        return; // the recorded point and back events that follow replay the window
    Box b{};
    if (!Ext_OfDesign(w, &b))
        return;
    // With the outside mode on, a window around the whole design would leave nothing to select.
    // The mode is therefore switched to inside for the window and switched back afterwards.
    const bool outside = (w->view->cursorMode & kEditModeOutside) != 0;
    if (outside)
        Cmd_Start(w, kEditCmdInside);
    Cmd_SendEvent(w, b.xmin, b.ymin, kCmdEventPoint);
    Cmd_SendEvent(w, b.xmax, b.ymax, kCmdEventPoint);
    // The back event tells the command that the selection is complete, so it moves on to its next
    // state.
    Cmd_SendEvent(w, b.xmin, b.ymin, kCmdEventBack);
    if (outside)
        Cmd_Start(w, kEditCmdOutside);
}

void Edit_SelectAllRange(Workspace* w)
{
    if (!w || !w->command || !w->view || w->editorMode == kEditorCustomAperture ||
        !Cmd_IsSelectionCommand(w->command->commandId))
        return;
    // A window with only its first corner set is given up first, so the next point is not taken as
    // its second corner and the step saved below is a settled one.
    if (w->command->step == kEditStateWindow2)
        Cmd_DeliverEvent(w, 0, 0, kCmdEventBack);
    const int32_t old = w->command->step;
    w->command->step = kEditStateWindow1;
    Cmd_DeliverEvent(w, -kWorldRange, -kWorldRange, kCmdEventPoint);
    Cmd_DeliverEvent(w, kWorldRange, kWorldRange, kCmdEventPoint);
    // If the window caught something, the selection is finished with a back event. If not, a back
    // event would end the command, so the earlier step is put back and the command resumed.
    if (!selectionEmpty(w)) {
        Cmd_DeliverEvent(w, -kWorldRange, -kWorldRange, kCmdEventBack);
    } else {
        w->command->step = old;
        Cmd_DeliverEvent(w, 0, 0, kCmdEventResume);
    }
}

namespace edit_cmd {

void registerDeleteOps()
{
    // Edit_RegisterGenericCommand calls this after registering the interactive commands, so one
    // call there sets up both.
    Cmd_RegisterOp(kOpDeleteEdits, deleteEditsOp);
    Cmd_RegisterOp(kOpEditSelectAll, selectAllOp);
}

} // namespace edit_cmd
