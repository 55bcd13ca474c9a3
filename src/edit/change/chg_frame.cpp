// The Change commands' selection frame and its commands 313, 315, 317, 1116 and 1117.
#include "edit/change/chg_frame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "apertures/dcode_number.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "edit/change/chg_apply.h"
#include "edit/command/edit_cmd.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_toolbar.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/padstack.h"

namespace {

// Runs the select-then-finish loop that several Change commands share. Chg_FrameEvent routes each
// event to a step function, and a table of hooks supplies what differs between commands. The
// command block's step holds the phase, while a ChgFrameRun record keeps the filter, the saved
// snap state and the last seen mode bits between events. Points add to the current selection; Back
// hands a filled selection to the finish hook and ends the command on an empty one. The later
// functions are one such set of hooks, which choose by command id and editor.
constexpr int kMsgChange = 338;
constexpr int32_t kPickOptions = kEditDraws | kEditFlashes;

ChgFrameRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? &s->change : nullptr;
}

// Only group and multiple selection count here, so switching the crossing option while suspended
// does not make resume restart the phase.
uint8_t modeBits(const Workspace* w) { return w->view->cursorMode & (kEditModeGroup | kEditModeMultiple); }
bool macroPlays(const Workspace* w) { return w->interactive == 0; }
int phase(const Workspace* w) { return w->command->step; }
SelList* selection(Workspace* w) { return Sel_CurrentList(w); }

void drawSelection(Workspace* w, int mode) { Disp_DrawSelList(w, selection(w), mode); }

void clearSelection(Workspace* w)
{
    drawSelection(w, 0);
    EditSel_ClearCurrent(w, 1);
}

void resetEditState(Workspace* w)
{
    const int32_t none[4] = {};
    Edit_SetEditState(w, 0.0, 0, 0, 0, none, 0, 0);
}

// The D-code range text emptied and draws and flashes pickable, at the start and at the end.
void resetPickOptions(Workspace* w)
{
    Edit_SetDcodeText(w, "");
    // The bits are only added, so the other options, such as stroked text, stay as the user left
    // them.
    Edit_SetKindMask(w, Edit_KindMask(w) | kPickOptions);
}

void start(Workspace* w, const ChgFrameHooks& hooks)
{
    ChgFrameRun* r = runOf(w);
    w->command->done = 0;
    Pstk_MarkUsed(w);
    resetEditState(w);
    // The snap state must be read before it is forced on; otherwise endSteps would always leave
    // snapping on.
    r->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_Enable(w, 1);
    clearSelection(w);
    r->modeBits = modeBits(w);
    w->command->step = Chg_StartPhase(w);
    resetPickOptions(w);
    // Releases a filter that an earlier run may have left in the record before a new one takes its
    // place.
    Filt_Free(w, r->filter);
    r->filter = Filt_New(w);
    // Has to follow resetPickOptions, because a hook may read the D-code text and the kind mask,
    // as this file's setUpFilter does.
    hooks.setUpFilter(w, r->filter);
    if (hooks.toolBar)
        hooks.toolBar(w);
    else
        Edit_Services().buildToolBar(w, nullptr, 0);
}

// Reached from End and from Back on an empty selection. Both selection modes are switched off, so
// without a new choice the next command starts by picking single objects. The ended hook runs
// last, when the filter is gone and the tool bar restored.
void endSteps(Workspace* w, const ChgFrameHooks& hooks)
{
    ChgFrameRun* r = runOf(w);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    resetEditState(w);
    EditSel_MultipleModeOff(w);
    EditSel_GroupModeOff(w);
    Snap_Enable(w, r->savedSnap);
    w->command->done = 1;
    Filt_Free(w, r->filter);
    r->filter = nullptr;
    resetPickOptions(w);
    Edit_Services().restoreToolBar(w);
    if (hooks.ended)
        hooks.ended(w);
}

void pickOne(Workspace* w, int32_t x, int32_t y)
{
    ChgFrameRun* r = runOf(w);
    const bool multiple = w->view->cursorMode & kEditModeMultiple;
    if (!multiple)
        clearSelection(w);
    SelList* sel = selection(w);
    // The tail before the pick marks where the new items begin. It is null for an empty list, and
    // the drawing then starts at the first item.
    const SelItem* lastBefore = sel->last;
    Filt_ResetIterator(w, r->filter);
    if (!Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, r->filter, sel))
        return;
    if (!multiple) {
        Disp_DrawSelItem(w, sel->last, 4);
        return;
    }
    EditSel_DropMarkedCurrent(w);
    for (const SelItem* s = lastBefore ? lastBefore->next : sel->first; s; s = s->next)
        Disp_DrawSelItem(w, s, 4);
}

void point(Workspace* w, int32_t x, int32_t y)
{
    switch (phase(w)) {
    case kChgPhasePick: pickOne(w, x, y); break;
    case kChgPhaseWindow1: {
        // The first corner stays in point1 until the second click, and the rubber band is anchored
        // on it.
        w->command->point1 = WsXY{x, y};
        const GeomPoint at{x, y};
        Cur_SetRubberBand(w, &at, nullptr, 2);
        w->command->step = kChgPhaseWindow2;
        break;
    }
    default: {
        const WsXY c = w->command->point1;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        const int crossing = (w->view->cursorMode & kEditModeCross) ? 1 : 0;
        // The corners may be clicked in any order: (50,10) followed by (20,40) gives the window
        // 20,10 to 50,40.
        if (Pick_AddInWindow(w, std::min(c.x, x), std::min(c.y, y), std::max(c.x, x), std::max(c.y, y), crossing,
                             runOf(w)->filter, selection(w)))
            drawSelection(w, 4);
        // The phase returns to the first corner whether or not anything was hit, so further
        // windows add to the same selection.
        w->command->step = kChgPhaseWindow1;
        break;
    }
    }
}

// Back undoes one level at a time: a pending first corner, then the collected selection, then the
// command itself. Dropping the corner leaves the objects already selected alone.
void back(Workspace* w, const ChgFrameHooks& hooks)
{
    if (phase(w) == kChgPhaseWindow2) {
        w->command->step = kChgPhaseWindow1;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        return;
    }
    if (SelList_IsEmpty(selection(w))) {
        endSteps(w, hooks);
        return;
    }
    // While a macro plays no dialog opens; the selection stays in place for the recorded operation
    // that follows.
    if (!macroPlays(w))
        hooks.finish(w);
    w->command->step = Chg_StartPhase(w);
    Filt_ResetIterator(w, runOf(w)->filter);
}

void resume(Workspace* w, const ChgFrameHooks& hooks)
{
    ChgFrameRun* r = runOf(w);
    // A changed mode restarts the phase, so a first corner set before the suspension is dropped
    // when group selection was switched off meanwhile. The filter is set up again in either case,
    // since the view or the options may have changed too.
    if (modeBits(w) != r->modeBits) {
        r->modeBits = modeBits(w);
        w->command->step = Chg_StartPhase(w);
    }
    hooks.setUpFilter(w, r->filter);
}

// The frame's own commands.

int32_t commandOf(const Workspace* w) { return w->command->commandId; }

// The layers are gathered first and switched off afterwards, so that the filter is not altered
// while its own layer lists are being walked. A layer found in both walks is listed twice, which
// merely repeats the same setting.
void layersWithoutNc(Workspace* w, PickFilter* f)
{
    Filt_LayersFromView(w, f);
    std::vector<Layer*> nc;
    for (Layer* l = Filt_FirstDrawLayer(f); l; l = Filt_NextDrawLayer(f, l))
        if (Layer_GetType(l) == kLayerTypeNc)
            nc.push_back(l);
    for (Layer* l = Filt_FirstFlashLayer(f); l; l = Filt_NextFlashLayer(f, l))
        if (Layer_GetType(l) == kLayerTypeNc)
            nc.push_back(l);
    for (Layer* l : nc)
        Filt_SetLayer(f, l, 0);
}

void applyDcodeText(Workspace* w, PickFilter* f)
{
    // A result of 0 empties the stored text, so the same text is not tried again at the next
    // set-up.
    if (Filt_SetDcodesFromText(w, f, Edit_DcodeText(w)) == 0)
        Edit_SetDcodeText(w, "");
}

void setUpFilter(Workspace* w, PickFilter* f)
{
    layersWithoutNc(w, f);
    Filt_SetAllKinds(w, f, 0);
    const int32_t id = commandOf(w);
    // The low three bits of the mode name the editor; the higher bits must not take part in the
    // comparisons.
    const int editor = w->editorMode & 7;
    auto on = [&](std::initializer_list<int> kinds) {
        for (int k : kinds)
            Filt_SetKind(w, f, k, 1);
    };
    // Padstacks and the two fixture commands return early, so neither the D-code text nor the draw
    // and flash options affect them. In an editor not named here, nothing becomes pickable.
    if (id == kChgCmdPadstack) {
        if (editor == kEditorCam)
            on({23, 13, 33});
        return;
    }
    if (id == kChgCmdProbeDef || id == kChgCmdStiffener) {
        if (editor == kEditorBedOfNails)
            on({id == kChgCmdProbeDef ? 41 : 44});
        return;
    }
    applyDcodeText(w, f);
    if (id == kChgCmdDcode) {
        if (editor == kEditorCam)
            on({32, 24, 14, 34, 35, 12, 11});
        else if (editor == kEditorPanel)
            on({12, 11});
        else if (editor == kEditorPart || editor == kEditorSymbol)
            on({11});
        Filt_SetKind(w, f, 6, 0);
        Filt_SetKind(w, f, 7, 0);
    } else {
        on({12, 11});
        Filt_SetKind(w, f, 6, 0);
    }
    // The options only take kinds away and therefore come last. For the D-code command in the CAM
    // editor with flashes off, 32, 24, 14, 34 and 12 are removed again and 35 and 11 remain.
    const int32_t options = Edit_KindMask(w);
    if (!(options & kEditDraws))
        Filt_SetLayerObjectKinds(w, f, 0);
    if (!(options & kEditFlashes))
        for (int k : {12, 13, 14, 23, 24, 25, 26, 32, 33, 34})
            Filt_SetKind(w, f, k, 0);
    if (!(options & kEditStrokedText))
        Filt_SetKind(w, f, 5, 0);
}

// The smallest span kind among the selection, starting from 4.
int32_t presetSpan(Workspace* w)
{
    // Spans of 3 and 2 in the selection give 2. Items without a span count for nothing, so a
    // selection made only of those gives 4.
    int32_t kind = 4;
    for (const SelItem* s = selection(w)->first; s; s = s->next) {
        if (s->kind == kSelObject && s->data[1])
            kind = std::min<int32_t>(kind, static_cast<const Item*>(s->data[1])->spanMode);
        else if (s->kind == kSelNode && s->data[0])
            kind = std::min<int32_t>(kind, static_cast<const NetNode*>(s->data[0])->spanKind);
    }
    return kind;
}

void finish(Workspace* w)
{
    const int32_t id = commandOf(w);
    // The layer dialog runs its own OK and Cancel operations, so this command has no row in the
    // table below.
    if (id == kChgCmdDestLayer) {
        Chg_DestLayerDialog(w, presetSpan(w));
        return;
    }
    struct Ops {
        int32_t command, ok, cancel;
    };
    constexpr Ops kOps[] = {{kChgCmdPadstack, kOpChgPadstack, 10289},
                            {kChgCmdDcode, kOpChgDcode, 10290},
                            {kChgCmdProbeDef, kOpChgProbeDef, 10641},
                            {kChgCmdStiffener, kOpChgStiffenerDef, 10643}};
    for (const Ops& o : kOps) {
        if (o.command != id)
            continue;
        const int32_t chosen = Chg_DcodeDialog(w, id);
        // Zero is a valid choice; only a negative number means Cancel, and Cancel too runs an
        // operation of its own.
        if (chosen >= 0)
            Cmd_RunOp(w, o.ok, chosen, 0, 0, 0, 0, nullptr);
        else
            Cmd_RunOp(w, o.cancel, 0, 0, 0, 0, 0, nullptr);
    }
}

void prompt(Workspace* w)
{
    const int32_t id = commandOf(w);
    // The last alternative takes any id not tested before it; among the five commands that is only
    // the stiffener.
    const int command = id == kChgCmdPadstack ? 2 : id == kChgCmdDcode ? 1 : id == kChgCmdDestLayer ? 16
                        : id == kChgCmdProbeDef ? 13 : 14;
    const uint8_t bits = modeBits(w);
    // The line is joined from catalog pieces: command, selection mode, then phase. Changing
    // D-codes with multiple selection while picking single objects joins texts 1, 4, 6 and 7.
    std::string text = Msg_GetText(kMsgChange, command);
    text += Msg_GetText(kMsgChange, (bits & kEditModeGroup) ? 3 : (bits & kEditModeMultiple) ? 4 : 5);
    switch (phase(w)) {
    case kChgPhasePick:
        text += Msg_GetText(kMsgChange, 6);
        if (id != kChgCmdDestLayer)
            text += Msg_GetText(kMsgChange, 7);
        break;
    case kChgPhaseWindow1: text += Msg_GetText(kMsgChange, 8); break;
    default: text += Msg_GetText(kMsgChange, 9); break;
    }
    char line[128];
    // The joined text has no fixed length, so it is cut to fit the line buffer.
    Str_CopyN(line, text.c_str(), sizeof line);
    Edit_Services().showPrompt(w, line);
}

void toolBar(Workspace* w)
{
    const int32_t id = commandOf(w);
    const int editor = w->editorMode & 7;
    const double indent = 7.0 / 12.0;
    if (id == kChgCmdPadstack && (editor == kEditorCam || editor == kEditorPart)) {
        const EditToolBarEntry entries[] = {{kEditTbSpace, 10, 0.0}, {kEditTbControl, 1134, 0.0},
                                            {kEditTbIndent, 0, indent}, {kEditTbControl, 1153, 0.0}};
        Edit_Services().buildToolBar(w, entries, 4);
        return;
    }
    const bool dcodes = id == kChgCmdDcode || id == kChgCmdDestLayer;
    // Any other command or editor gets an empty tool bar, built explicitly with no entries.
    if (!dcodes || !(editor == kEditorCam || editor == kEditorPart || editor == kEditorPanel || editor == kEditorSymbol)) {
        Edit_Services().buildToolBar(w, nullptr, 0);
        return;
    }
    const EditToolBarEntry entries[] = {{kEditTbSpace, 10, 0.0},     {kEditTbControl, 1105, 0.0},
                                        {kEditTbIndent, 0, indent},  {kEditTbControl, 1125, 0.0},
                                        {kEditTbControl, 1126, 0.0}, {kEditTbControl, 1128, 0.0},
                                        {kEditTbControl, 1153, 0.0}};
    Edit_Services().buildToolBar(w, entries, 7);
    const int32_t options = Edit_KindMask(w);
    // The boxes mirror the kind mask. start resets the pick options before it calls this hook, so
    // both boxes begin checked.
    Edit_Services().checkToolBarBox(w, 1125, (options & kEditDraws) ? 1 : 0);
    Edit_Services().checkToolBarBox(w, 1126, (options & kEditFlashes) ? 1 : 0);
}

constexpr ChgFrameHooks kFrameHooks{setUpFilter, finish, prompt, toolBar, nullptr};

} // namespace

int Chg_StartPhase(Workspace* w) { return (w->view->cursorMode & kEditModeGroup) ? kChgPhaseWindow1 : kChgPhasePick; }

void Chg_FrameEvent(Workspace* w, int32_t x, int32_t y, int32_t event, const ChgFrameHooks& hooks)
{
    // The step functions use the command block, view, selection and record without testing them;
    // this check is what allows that.
    if (!w || !w->command || !w->view || !selection(w) || !runOf(w))
        return;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart: start(w, hooks); break;
    case kCmdEventPoint: point(w, x, y); break;
    case kCmdEventEnd:
        // endSteps does not touch the selection, so End has to clear it first; Back gets there
        // only with an empty one.
        clearSelection(w);
        endSteps(w, hooks);
        break;
    case kCmdEventBack: back(w, hooks); break;
    // Suspend takes away just the rubber band. Filter, phase and selection stay for Resume.
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    case kCmdEventResume: resume(w, hooks); break;
    default: break;
    }
    Cur_Show(w);
    if (event != kCmdEventSuspend && !w->command->done)
        hooks.prompt(w);
}

// The command id argument is not used: the hooks read the id from the command block, which must
// therefore already name the running command.
void Chg_SelectionCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int32_t)
{
    Chg_FrameEvent(w, x, y, event, kFrameHooks);
}

void Chg_RegisterSelectionCommands()
{
    for (int32_t id : {kChgCmdPadstack, kChgCmdDcode, kChgCmdDestLayer, kChgCmdProbeDef, kChgCmdStiffener})
        Cmd_RegisterInteractive(id, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route) {
            Chg_SelectionCommand(w, x, y, event, route.id);
        });
}
