// Add > Optional Stop (1214) and Add > Operator Message (1215): the first point picks the NC
// element of the active layer the new mark goes next to, the second places the mark; the cycle
// then starts again until the command ends. The running command's state is the NC tools' mode
// slot (nc_tools_mode.h).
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
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_state.h"
#include "nctools/internal/nc_tools_mode.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_util.h"

namespace {

// Runs both mark commands through one handler, markCommand, whose state sits in the mode slot from
// start to endCommand. Whether picked is set decides what the next point does: pick looks for an
// element and hooks the rubber band to the cursor, place inserts the mark beside it and drops the
// pick for another round. The insert functions at the end build the element and link it into the
// layer's list.
constexpr int32_t kCmdOptionalStop = 1214;
constexpr int32_t kCmdOperatorMessage = 1215;
constexpr int kMsgMark = 775;
// The third miss in a row brings the warning and counting starts over; a hit also clears the
// count.
constexpr int kMissesBeforeWarning = 3;

// Owns filter and preview, which freeCmd releases; picked belongs to the layer's list. The layer
// is kept by number and looked up at each use, so no layer pointer is held between events.
struct MarkCmd {
    bool message = false;
    PickFilter* filter = nullptr;
    NcElement* picked = nullptr;
    int32_t pickedLayer = -1;
    int misses = 0;
    int32_t savedSnap = 0;
    int32_t suspendedLayer = -1;
    NcElement* preview = nullptr; // the rubber band: the mark at the cursor
    Workspace* w = nullptr;
};

MarkCmd* cmdOf(Workspace* w) { return static_cast<MarkCmd*>(NcTools_ModeState(w)); }

// Registered with the state in the mode slot. It receives nothing but the pointer, which is why
// the struct carries the workspace.
void freeCmd(void* running)
{
    auto* c = static_cast<MarkCmd*>(running);
    Nc_FreeElement(c->preview);
    Filt_Free(c->w, c->filter);
    delete c;
}

const char* text(int number) { return Msg_GetText(kMsgMark, number); }

// Warning boxes are held back while this is true.
bool macroPlays(const Workspace* w) { return w->command && w->command->busy; }

int32_t activeNumber(Workspace* w)
{
    const Layer* l = NcTools_ActiveLayer(w);
    return l ? l->number : -1;
}

// The filter picks every NC element kind on the active layer only.
void targetFilter(Workspace* w, MarkCmd* c)
{
    // Everything is switched off before the wanted layer and kinds are switched on; the other
    // order would clear them again.
    Filt_SetAllLayers(w, c->filter, 0);
    Filt_SetLayer(c->filter, NcTools_ActiveLayer(w), 1);
    Filt_SetAllKinds(w, c->filter, 0);
    for (int kind = 45; kind <= 55; ++kind)
        Filt_SetKind(w, c->filter, kind, 1);
    Filt_ResetIterator(w, c->filter);
}

Layer* pickedLayer(Workspace* w, const MarkCmd* c) { return Layer_Find(Layer_CurrentList(w), c->pickedLayer); }

// Cursor callback while an element is picked. The text is set on each call, so the preview follows
// a message edited after the pick.
void rubberBand(Workspace* w, void* data, int32_t x, int32_t y)
{
    auto* c = static_cast<MarkCmd*>(data);
    const Layer* layer = c ? pickedLayer(w, c) : nullptr;
    if (!layer || !c->preview)
        return;
    c->preview->values.body[0] = x;
    c->preview->values.body[1] = y;
    const NcState* s = Nc_State(w);
    if (c->message)
        Nc_SetElementText(c->preview, s ? s->messageText : nullptr);
    Disp_DrawNcElement(w, layer, c->preview, kModeDragUnclipped);
}

// The highlight is cleared before the redraw, so the element is drawn plain. Pick and callback go
// even when the layer is not found.
void dropPick(Workspace* w, MarkCmd* c)
{
    if (c->picked) {
        c->picked->highlight = 0;
        if (const Layer* layer = pickedLayer(w, c))
            Disp_DrawNcElement(w, layer, c->picked, kModeDraw);
    }
    c->picked = nullptr;
    Cur_SetCallback(w, nullptr, nullptr);
}

void endCommand(Workspace* w, MarkCmd* c)
{
    dropPick(w, c);
    Snap_SetObjectSnap(w, c->savedSnap);
    if (c->message) {
        Nc_EnsureToolSuits(w, Nc_State(w), 1);
        Edit_Services().restoreToolBar(w);
    }
    // Comes after the last use of c, since freeCmd was registered to release it.
    NcTools_SetModeState(w, nullptr, nullptr);
    w->command->done = 1;
}

void pick(Workspace* w, MarkCmd* c, int32_t x, int32_t y)
{
    SelItem* item = Pick_FindAtPoint(w, x, y, Snap_RangeWorldIfOn(w), c->filter);
    // Both pointers are taken from the item before it is released.
    auto* e = item && item->kind == kSelNcElement ? static_cast<NcElement*>(item->data[1]) : nullptr;
    auto* layer = item && item->kind == kSelNcElement ? static_cast<Layer*>(item->data[0]) : nullptr;
    SelList_ReleaseItem(item);
    Filt_ResetIterator(w, c->filter);
    if (!e || !layer) {
        if (++c->misses >= kMissesBeforeWarning) {
            c->misses = 0;
            if (!macroPlays(w))
                Ui_WarningBox(w, text(8), text(c->message ? 2 : 1));
        }
        return;
    }
    c->misses = 0;
    c->picked = e;
    c->pickedLayer = layer->number;
    e->highlight = 1;
    Disp_DrawNcElement(w, layer, e, kModeHighlight);
    Cur_SetCallback(w, rubberBand, c);
}

void place(Workspace* w, MarkCmd* c, int32_t x, int32_t y)
{
    Layer* layer = pickedLayer(w, c);
    const NcElement* made = c->message ? NcTools_InsertOperatorMessage(w, layer, c->picked, x, y)
                                       : NcTools_InsertOptionalStop(w, layer, c->picked, x, y);
    if (c->message && !made)
        return; // no text: the pick stays for the user to type one
    dropPick(w, c);
}

void start(Workspace* w, bool message)
{
    auto* c = new MarkCmd;
    c->w = w;
    c->message = message;
    // The slot takes the state before the filter is made, so a failure below can leave through
    // endCommand.
    NcTools_SetModeState(w, c, freeCmd);
    // Read before snap is forced on, or endCommand could not restore the earlier setting.
    c->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_SetObjectSnap(w, 1);
    c->filter = Filt_New(w);
    c->preview = Nc_NewElement(message ? kNcOperatorMessage : kNcOptionalStop, 0, 0);
    if (!c->filter) {
        endCommand(w, c);
        return;
    }
    targetFilter(w, c);
    if (message) {
        static const EditToolBarEntry kBar[] = {{1, 10, 0}, {0, 1185, 0}, {0, 1104, 0}, {1, 10, 0}, {0, 1200, 0},
                                                {0, 1201, 0}, {1, 10, 0}, {0, 1202, 0}, {0, 1203, 0}};
        Edit_Services().buildToolBar(w, kBar, int(sizeof kBar / sizeof kBar[0]));
    }
}

void prompt(Workspace* w, const MarkCmd* c)
{
    const NcState* s = Nc_State(w);
    // An optional stop uses text 3 before the pick and 4 after it; a message uses 5 or 6, by
    // messagePosition, and then 7.
    int number = c->picked ? 4 : 3;
    if (c->message)
        number = c->picked ? 7 : (s && s->messagePosition ? 5 : 6);
    Edit_Services().showPrompt(w, text(number));
}

void markCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    if (!w->command || !Nc_State(w))
        return;
    // Paired with Cur_Show at the end, so the switch must be left by break and not by return.
    Cur_Hide(w);
    if (event == kCmdEventStart) {
        w->command->done = 0;
        start(w, route.id == kCmdOperatorMessage);
    }
    MarkCmd* c = cmdOf(w);
    // When start found no filter it has already ended the command; -1 then passes over the cases
    // that use c.
    switch (c ? event : -1) {
    case kCmdEventPoint:
        if (c->picked)
            place(w, c, x, y);
        else
            pick(w, c, x, y);
        break;
    case kCmdEventBack:
        // The first step back gives up the pick, the next one ends the command.
        if (c->picked)
            dropPick(w, c);
        else
            endCommand(w, c);
        break;
    case kCmdEventEnd: endCommand(w, c); break;
    case kCmdEventSuspend:
        // The pick outlives a suspension; the rubber band stops until resume hooks it up again.
        c->suspendedLayer = activeNumber(w);
        Cur_SetCallback(w, nullptr, nullptr);
        break;
    case kCmdEventResume:
        // With another layer active, the pick and the filter no longer fit, so the pick is dropped
        // and the filter set anew.
        if (c->suspendedLayer != activeNumber(w)) {
            dropPick(w, c);
            targetFilter(w, c);
        }
        if (c->picked)
            Cur_SetCallback(w, rubberBand, c);
        break;
    default: break;
    }
    // The state is fetched again because endCommand may have released what c points to.
    if (!w->command->done && (c = cmdOf(w)) != nullptr)
        prompt(w, c);
    Cur_Show(w);
}

NcElement* newMark(Workspace* w, int32_t type, const NcElement* picked, int32_t x, int32_t y)
{
    NcElement* e = Nc_NewElement(type, 0, Nc_IsPanelNcMode(w));
    if (!e)
        return nullptr;
    e->values.step = picked->values.step;
    e->values.body[0] = x;
    e->values.body[1] = y;
    return e;
}

// In a list A, B, C this gives A for B and null for A. For an element not in the list the loop
// runs out and gives the last one.
NcElement* predecessor(const SList* list, const NcElement* element)
{
    NcElement* before = nullptr;
    for (NcElement* e = Nc_FirstElement(list); e && e != element; e = e->next)
        before = e;
    return before;
}

void link(Workspace* w, Layer* layer, NcElement* after, NcElement* e)
{
    // Closes the step before, so the insertion does not join earlier work.
    Undo_EndStep(w);
    Nc_InsertElement(w, layer->ncElements, after, e);
    Disp_DrawNcElement(w, layer, e, kModeDraw);
    App_SetModified(w);
}

} // namespace

NcElement* NcTools_InsertOptionalStop(Workspace* w, Layer* layer, NcElement* picked, int32_t x, int32_t y)
{
    if (!layer || !layer->ncElements || !picked)
        return nullptr;
    NcElement* e = newMark(w, kNcOptionalStop, picked, x, y);
    if (e)
        link(w, layer, picked, e);
    return e;
}

NcElement* NcTools_InsertOperatorMessage(Workspace* w, Layer* layer, NcElement* picked, int32_t x, int32_t y)
{
    if (!layer || !layer->ncElements || !picked)
        return nullptr;
    const NcState* s = Nc_State(w);
    // Checked before an element is made, so a missing text leaves nothing to free.
    if (!s || !s->messageText || !*s->messageText) {
        if (!macroPlays(w))
            Ui_WarningBox(w, text(9), text(2));
        return nullptr;
    }
    NcElement* e = newMark(w, kNcOperatorMessage, picked, x, y);
    if (!e)
        return nullptr;
    Nc_SetElementText(e, s->messageText);
    // A nonzero messagePosition puts the message before the picked element, zero puts it after.
    link(w, layer, s->messagePosition ? predecessor(layer->ncElements, picked) : picked, e);
    return e;
}

void NcTools_RegisterMarkCommands()
{
    Cmd_RegisterInteractive(kCmdOptionalStop, markCommand);
    Cmd_RegisterInteractive(kCmdOperatorMessage, markCommand);
}
