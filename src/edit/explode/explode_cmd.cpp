// The interactive Explode engine and its Explode Part entry (commands 338 and 344).
#include "edit/explode/explode_cmd.h"

#include <algorithm>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "edit/command/edit_cmd.h"
#include "edit/edit_services.h"
#include "edit/explode/explode.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_toolbar.h"
#include "model/item.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Runs the explode commands as an event-driven step machine. A table row chosen by the routed
// command id supplies the prompt code and the explode kind, and the engine then hands the event to
// one handler. Between events the state lives in the workspace: the run record (filter, saved
// snap, mode bits, prompt code), the command's step, first corner and done flag, and the current
// selection. The start event has to come first, because it obtains the filter that picks and
// windows need; the end event frees it. Picks and windows only fill the selection, and the explode
// itself goes through one confirmation step.
constexpr int kMsg = 643;
constexpr int kMsgSingleMode = 32;
constexpr int kMsgConfirm = 41;
constexpr int kMsgCaption = 40;
constexpr int kMsgContinue = 50;
constexpr int kMsgNoUndo = 51;
constexpr int kMsgNets = 52;
constexpr int kMsgPolygons = 53;
constexpr int kMsgNetsAndPolygons = 54;
constexpr int kMsgPlainCaption = 55;
constexpr int kMsgCaptionOffset = 4; // 56 to 58: the captions of 52 to 54
constexpr int32_t kDefaultPrompt = 11;
constexpr int32_t kCmdExplodePart = 338;
constexpr int32_t kCmdExplodeMerged = 344;

ExplodeRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? &s->explode : nullptr;
}

bool macroPlays(const Workspace* w) { return w->interactive == 0; }

void setUpFilter(Workspace* w, ExplodeRun* r, int kind) { Explode_SetUpFilter(w, r->filter, kind); }

// The redraw has to come before the clear, because it works from the list that the clear empties.
void letGo(Workspace* w)
{
    Disp_DrawSelList(w, Sel_CurrentList(w), 0);
    EditSel_ClearCurrent(w, 1);
}

// What the selection holds that cannot be undone once exploded.
struct Loss {
    bool nets = false;
    bool polygons = false;
};

Loss lossOf(const SelList* sel)
{
    Loss loss;
    for (const SelItem* s = sel ? sel->first : nullptr; s; s = s->next) {
        loss.nets = loss.nets || s->kind == kSelNet;
        // The kind test must stay in front of the cast: data[1] is read as an Item only for object
        // entries.
        loss.polygons = loss.polygons ||
                        (s->kind == kSelObject && Item_GetKind(static_cast<const Item*>(s->data[1])) == kItemPolygon);
    }
    return loss;
}

// The question before the explode: a warning that names what cannot be undone, else a plain one
// (the component's own text for Explode Part).
int confirm(Workspace* w, const ExplodeRun* r)
{
    const Loss loss = lossOf(Sel_CurrentList(w));
    std::string text;
    int caption = 0;
    uint32_t icon = kMbIconExclamation;
    if (loss.nets || loss.polygons) {
        // With nets alone, lead is 52, the caption is 56 and the text joins 52, 51 and 50. With
        // nets and polygons, lead is 54 and the caption 58.
        const int lead = loss.nets && loss.polygons ? kMsgNetsAndPolygons : loss.nets ? kMsgNets : kMsgPolygons;
        caption = lead + kMsgCaptionOffset;
        text = std::string(Msg_GetText(kMsg, lead)) + Msg_GetText(kMsg, kMsgNoUndo) + Msg_GetText(kMsg, kMsgContinue);
    } else {
        // Prompt code 14 gives caption 40 and texts 41 and 50; any other code gives caption 55 and
        // text 50 alone.
        const bool part = r->promptCode == kExplodePartPrompt;
        caption = part ? kMsgCaption : kMsgPlainCaption;
        text = std::string(part ? Msg_GetText(kMsg, kMsgConfirm) : "") + Msg_GetText(kMsg, kMsgContinue);
        icon = kMbIconQuestion;
    }
    return Ui_MessageBoxFlags(w, text.c_str(), Msg_GetText(kMsg, caption), kMbOkCancel | icon);
}

// Confirms and runs the explode of the selection; a playing macro carries the operation itself.
void explodeSelection(Workspace* w, const ExplodeRun* r)
{
    if (macroPlays(w))
        return;
    // Any answer but OK drops the whole selection, including objects gathered by earlier picks.
    if (confirm(w, r) == kIdOk)
        Cmd_RunOp(w, kOpExplodeFill, 0, 0, 0, 0, 0, nullptr);
    else
        letGo(w);
}

// Sub-states: 1 picking one object at a time, 2 and 3 the window's first and second corner.
constexpr int kStepPick = 1;
constexpr int kStepCorner1 = 2;
constexpr int kStepCorner2 = 3;
constexpr int kMsgMultipleMode = 31;
constexpr int kMsgGroupMode = 33;
constexpr int kMsgCorner1 = 21;
constexpr int kMsgCorner2 = 22;

// The crossing bit is masked out, so switching it does not count as a mode change in resume().
uint8_t modeBits(const Workspace* w) { return w->view->cursorMode & (kEditModeGroup | kEditModeMultiple); }
// Group mode wins when both mode bits are set.
int startStep(const Workspace* w) { return (w->view->cursorMode & kEditModeGroup) ? kStepCorner1 : kStepPick; }
int step(const Workspace* w) { return w->command->step; }

void resetEditState(Workspace* w)
{
    const int32_t none[4] = {};
    Edit_SetEditState(w, 0.0, 0, 0, 0, none, 0, 0);
}

void toolBar(Workspace* w)
{
    // The count passed below must match the number of entries here.
    const EditToolBarEntry entries[] = {
        {kEditTbIndent, 0, 7.0 / 12.0}, {kEditTbControl, 1128, 0.0}, {kEditTbControl, 1153, 0.0}};
    Edit_Services().buildToolBar(w, entries, 3);
}

void start(Workspace* w, ExplodeRun* r, int kind)
{
    w->command->done = 0;
    resetEditState(w);
    EditSel_ClearCurrent(w, 1);
    r->filter = Edit_BeginPicking(w, r->filter, &r->savedSnap);
    // Remembered so that resume() can tell whether the selection mode was switched in the
    // meantime.
    r->modeBits = modeBits(w);
    w->command->step = startStep(w);
    toolBar(w);
    setUpFilter(w, r, kind);
}

void end(Workspace* w, ExplodeRun* r)
{
    letGo(w);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    resetEditState(w);
    EditSel_MultipleModeOff(w);
    EditSel_GroupModeOff(w);
    Snap_Enable(w, r->savedSnap);
    Filt_Free(w, r->filter);
    // pick(), window() and resume() test this pointer, so it must not outlive the freed filter.
    r->filter = nullptr;
    w->command->done = 1;
    Edit_Services().restoreToolBar(w);
}

// A single pick explodes at once; with multiple selection the pick adds to the selection (what the
// pick marked for dropping goes).
void pick(Workspace* w, const ExplodeRun* r, int32_t x, int32_t y)
{
    SelList* sel = Sel_CurrentList(w);
    const SelItem* lastBefore = sel->last;
    Filt_ResetIterator(w, r->filter);
    // A miss leaves the selection and the step as they were, so the user can simply pick again.
    if (!r->filter || !Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, r->filter, sel))
        return;
    if (!(w->view->cursorMode & kEditModeMultiple)) {
        Disp_DrawSelList(w, sel, 4);
        explodeSelection(w, r);
        return;
    }
    EditSel_DropMarkedCurrent(w);
    for (const SelItem* s = lastBefore ? lastBefore->next : sel->first; s; s = s->next)
        Disp_DrawSelItem(w, s, 4);
}

// Adds what the window catches to the selection without exploding it; that waits for the back
// event. The step returns to the first corner even when nothing was caught, so windows can follow
// one another.
void window(Workspace* w, const ExplodeRun* r, int32_t x, int32_t y)
{
    const WsXY c = w->command->point1;
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    const int crossing = (w->view->cursorMode & kEditModeCross) ? 1 : 0;
    Filt_ResetIterator(w, r->filter);
    // The corners may be given in any order: (500, 200) and then (100, 900) make the window 100,
    // 200 to 500, 900.
    if (r->filter && Pick_AddInWindow(w, std::min(c.x, x), std::min(c.y, y), std::max(c.x, x), std::max(c.y, y),
                                      crossing, r->filter, Sel_CurrentList(w)))
        Disp_DrawSelList(w, Sel_CurrentList(w), 4);
    w->command->step = kStepCorner1;
}

void point(Workspace* w, const ExplodeRun* r, int32_t x, int32_t y)
{
    switch (step(w)) {
    case kStepCorner1: {
        // Kept in the command because window() needs it at the next point event and resume() needs
        // it to redraw the rubber band.
        w->command->point1 = WsXY{x, y};
        const GeomPoint at{x, y};
        Cur_SetRubberBand(w, &at, nullptr, 2);
        w->command->step = kStepCorner2;
        break;
    }
    case kStepCorner2: window(w, r, x, y); break;
    default: pick(w, r, x, y); break;
    }
}

// An open window is dropped first and the selection kept, so with objects selected and a window
// begun it takes two back events to reach the explode. Only with no window open and nothing
// selected does the command end.
void back(Workspace* w, ExplodeRun* r)
{
    if (step(w) == kStepCorner2) {
        w->command->step = startStep(w);
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
    } else if (Sel_CurrentList(w)->first) {
        explodeSelection(w, r);
        w->command->step = startStep(w);
    } else {
        end(w, r);
    }
}

void resume(Workspace* w, ExplodeRun* r, int kind)
{
    // A changed mode restarts at that mode's first step, which also abandons a half-drawn window;
    // with the mode unchanged, the step survives the suspension.
    if (modeBits(w) != r->modeBits) {
        r->modeBits = modeBits(w);
        w->command->step = startStep(w);
    }
    // The suspend event removed the rubber band, so a window still waiting for its second corner
    // gets it back from the stored first one.
    if (step(w) == kStepCorner2) {
        const GeomPoint at{w->command->point1.x, w->command->point1.y};
        Cur_SetRubberBand(w, &at, nullptr, 2);
    }
    toolBar(w);
    if (r->filter)
        setUpFilter(w, r, kind);
}

void showPrompt(Workspace* w, const ExplodeRun* r)
{
    const uint8_t bits = modeBits(w);
    std::string text = Msg_GetText(kMsg, (bits & kEditModeGroup)      ? kMsgGroupMode
                                         : (bits & kEditModeMultiple) ? kMsgMultipleMode
                                                                      : kMsgSingleMode);
    // A prompt code of 0 counts as unset and falls back to 11. For command 335 in single mode the
    // line is text 32 followed by 13; in group mode at the first corner it is 33 followed by 21.
    const int32_t code = r->promptCode ? r->promptCode : kDefaultPrompt;
    text += Msg_GetText(kMsg, step(w) == kStepCorner1 ? kMsgCorner1 : step(w) == kStepCorner2 ? kMsgCorner2 : code);
    Edit_Services().showPrompt(w, text.c_str());
}

} // namespace

void Edit_ExplodeEngine(Workspace* w, int32_t x, int32_t y, int32_t event, int kind)
{
    ExplodeRun* r = w ? runOf(w) : nullptr;
    // The handlers use the command, the view and the selection list without testing them again, so
    // this check has to cover every event.
    if (!r || !w->command || !w->view || !Sel_CurrentList(w))
        return;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart: start(w, r, kind); break;
    case kCmdEventPoint: point(w, r, x, y); break;
    case kCmdEventBack: back(w, r); break;
    case kCmdEventEnd: end(w, r); break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    case kCmdEventResume: resume(w, r, kind); break;
    default: break;
    }
    Cur_Show(w);
    // No prompt is written while suspended or once the command is done, which includes a back
    // event that ended it.
    if (event != kCmdEventSuspend && !w->command->done)
        showPrompt(w, r);
}

// Sets the prompt code on each event, before the engine runs, since confirm() and showPrompt()
// read it from the run record that the other explode commands also write.
void Edit_ExplodePartCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (ExplodeRun* r = w ? runOf(w) : nullptr)
        r->promptCode = kExplodePartPrompt;
    Edit_ExplodeEngine(w, x, y, event, kExplodeSelectComponents);
}

namespace {

struct ExplodeEntry {
    int32_t command;
    int kind;
    int32_t prompt; // 643/prompt follows the selection mode's text
};

// Serves both registration and lookup, so a new row is enough to add a command.
constexpr ExplodeEntry kEntries[] = {
    {333, kExplodeAll, 11},           {334, kExplodeCustomFlashes, 16},        {335, kExplodeNets, 13},
    {336, kExplodeVias, 15},          {kCmdExplodePart, kExplodeComponents, 14}, {kCmdExplodeMerged, kExplodeComponents, 14},
    {339, kExplodePolygons, 17},      {340, kExplodeTexts, 12},        {387, kExplodeSymbols, 18},
};

void runEntry(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    // The loop does not stop at a match, so command ids must be unique in the table; a repeated id
    // would run the engine twice for one event.
    for (const ExplodeEntry& e : kEntries)
        if (e.command == route.id) {
            if (ExplodeRun* r = w ? runOf(w) : nullptr)
                r->promptCode = e.prompt;
            Edit_ExplodeEngine(w, x, y, event, e.kind);
        }
}

} // namespace

void Explode_RegisterPartCommands()
{
    // All ids share one handler, which tells them apart by the route's id.
    for (const ExplodeEntry& e : kEntries)
        Cmd_RegisterInteractive(e.command, runEntry);
}
