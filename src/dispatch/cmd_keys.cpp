// The keyboard shortcuts: what a key does on its key-up once the router let it take effect. "Starts"
// is Cmd_Start; "runs" is Cmd_RunOp with the value as its first argument and every other argument 0.
#include "core/app_workspace.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_router.h"
#include "dispatch/internal/cmd_finish.h"
#include "platform/ui/ui_queue.h"

namespace {

// Operations the keys run.
constexpr int32_t kOpSetGridVisible = 10005;
constexpr int32_t kOpSetGridSnap = 10006;
constexpr int32_t kOpSetObjectSnap = 10008;
constexpr int32_t kOpSetSnapDistance = 10009;
constexpr int32_t kOpSetFillMode = 10010;
constexpr int32_t kOpLayerSet = 10056;
constexpr int32_t kOpLayerKill = 10057;
constexpr int32_t kOpSetOrtho = 10058;
constexpr int32_t kOpSuppressGraphics = 10350;
constexpr int32_t kOpNegateActiveLayer = 10351;
constexpr int32_t kOpHighlightDcodeOn = 10420;
constexpr int32_t kOpHighlightDcodeOff = 10421;
constexpr int32_t kOpLayerSetView = 10575;
constexpr int32_t kOpSelectAll = 10751;

// Commands the keys start.
constexpr int32_t kCmdZoomIn = 401;
constexpr int32_t kCmdZoomOut = 402;
constexpr int32_t kCmdPan = 403;
constexpr int32_t kCmdViewAll = 405;
constexpr int32_t kCmdViewPrevious = 414;
constexpr int32_t kCmdCloseUp = 415;
constexpr int32_t kCmdCrossingToggle = 352;
constexpr int32_t kCmdOutsideToggle = 353;
constexpr int32_t kCmdInsideToggle = 354;
constexpr int32_t kCmdQueryAll = 505;
constexpr int32_t kCmdApertures = 700;
constexpr int32_t kCmdLayers = 703;
constexpr int32_t kCmdDcodeStyle = 850;

// Bits of the view block's cursorMode, each tested on its own: 0x90 has both set and means a group
// selection that takes what lies outside.
constexpr uint8_t kModeGroup = 0x80;
constexpr uint8_t kModeOutside = 0x10;
constexpr int32_t kSnapDistanceMax = 100; // pixels; Page Up grows it only up to here
constexpr int32_t kSnapDistanceMin = 4;   // Page Down shrinks it only down to here

CmdServices& hooks() { return Cmd_Services(); }

// Callers pass the new state rather than a request to flip, so the journal entry that Cmd_RunOp
// writes sets the same state on replay whatever was set before.
void run(Workspace* w, int32_t op, int32_t value) { Cmd_RunOp(w, op, value, 0, 0, 0, 0, nullptr); }

void hideCursor(Workspace* w)
{
    hooks().hideCursor(w);
}

void showCursor(Workspace* w)
{
    hooks().showCursor(w);
}

// Index for the per-editor arrays of the settings block. A mode outside 0 to kEditorCount - 1
// falls back to editor 0, so the result can be used as a subscript without another check.
int editor(const Workspace* w) { return w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : 0; }

bool groupSelecting(const Workspace* w)
{
    return Cmd_IsSelectionCommand(w->command->commandId) && (w->view->cursorMode & kModeGroup);
}

// Zoom and pan keys: the command, then its point and end at the cursor.
void startWithPoint(Workspace* w, int32_t id)
{
    // Cmd_Start has already sent the start event at the cursor, so the point and the end complete
    // the command without a mouse click. The ids used here, 401 to 403, lie in the transparent
    // range 400 to 405: a command that was running is parked, not ended.
    Cmd_Start(w, id);
    Cmd_SendEvent(w, w->view->cursorX, w->view->cursorY, kCmdEventPoint);
    Cmd_SendEvent(w, w->view->cursorX, w->view->cursorY, kCmdEventEnd);
}

void changeSnapDistance(Workspace* w, int32_t step)
{
    WsSettings* s = w->settings;
    int e = editor(w);
    // With object snap off in this editor the distance stays as it is. Each editor has its own
    // distance.
    if (!s->objectSnap[e])
        return;
    if (step > 0 ? s->snapDistance[e] > kSnapDistanceMax : s->snapDistance[e] < kSnapDistanceMin)
        return;
    hideCursor(w);
    // The operation takes the resulting distance, not the step: Page Up at 10 runs it with 12.
    run(w, kOpSetSnapDistance, s->snapDistance[e] + step);
    showCursor(w);
}

void layerSetView(Workspace* w, int32_t set)
{
    // The set is chosen first so that the redraw shows it. Redraw (400) is transparent, so
    // changing the layer set in the middle of a command does not end that command.
    run(w, kOpLayerSetView, set);
    Cmd_Start(w, kCmdRedraw);
}

// K and L: the layer operation runs with the current command parked.
void layerOperation(Workspace* w, int32_t op)
{
    if (w->editorMode == kEditorCustomAperture)
        return;
    // The command gets the suspend event before the layers change and the resume event afterwards.
    // Unlike Cmd_SuspendCurrent, used by the O key, Cmd_Suspend leaves commandId in place while
    // the operation runs.
    Cmd_Suspend(w);
    run(w, op, 0);
    Cmd_Resume(w);
}

void keyA(Workspace* w)
{
    // Class 2 does nothing at all: during command 225, a selection command without select all, the
    // key has no effect. During 302 (class 1) it selects all, and during 201 (class 0) it asks for
    // the apertures table, which is not transparent and so ends the running command.
    int cls = Cmd_KeyAClass(w->command->commandId);
    if (cls == 1)
        run(w, kOpSelectAll, 0);
    else if (cls == 0 && w->editorMode != kEditorCustomAperture)
        Cmd_StartUnlocked(w, kCmdApertures);
}

void keyO(Workspace* w)
{
    hideCursor(w);
    // Cycles 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 gives 0.
    int32_t mode = (w->view->orthoMode + 1) % 3;
    // The operation belongs to no command, so the current one is parked and its id cleared
    // meanwhile. The resume must follow, or the parked command would stay in the slot with nothing
    // current.
    Cmd_SuspendCurrent(w);
    run(w, kOpSetOrtho, mode);
    Cmd_ResumeSuspended(w);
    showCursor(w);
}

void keyS(Workspace* w)
{
    hideCursor(w);
    // The flag holds 0 or 1, so 1 minus it is the opposite state.
    run(w, kOpSetGridSnap, 1 - w->settings->gridSnap[editor(w)]);
    // The cursor takes the mouse position again after the snap setting has changed and before it
    // is shown.
    hooks().cursorFollowMouse(w);
    showCursor(w);
}

void keyF(Workspace* w)
{
    // Three fill modes in a ring: 0, 1, 2, then 0 again. The redraw follows because the operation
    // must have set the mode before the view is painted.
    run(w, kOpSetFillMode, (w->settings->fillMode + 1) % 3);
    Cmd_Start(w, kCmdRedraw);
}

void keyN(Workspace* w)
{
    run(w, kOpNegateActiveLayer, 1 - hooks().activeLayerNegated(w));
    Cmd_Start(w, kCmdRedraw);
}

void keyU(Workspace* w, bool ctrl);

// Ctrl+Z and Ctrl+Y undo and redo as on every other desktop; plain Z keeps the object snap.
void keyZ(Workspace* w, bool ctrl)
{
    if (ctrl) {
        // False here although Ctrl is held: in keyU the flag means redo, and Ctrl+Z must undo.
        keyU(w, false);
        return;
    }
    hideCursor(w);
    run(w, kOpSetObjectSnap, 1 - w->settings->objectSnap[editor(w)]);
    showCursor(w);
}

void keyU(Workspace* w, bool ctrl)
{
    // The running command's own step comes first. If it has offered a step undo or redo, it
    // receives the event and stays current; otherwise the Undo or Redo command starts. Both are
    // transparent (300 and 301), so even then a running command is parked rather than ended.
    const WsCommandState* c = w->command;
    if (ctrl) {
        if (c->stepRedoOffered)
            Cmd_SendEvent(w, w->view->cursorX, w->view->cursorY, kCmdEventRedo);
        else
            Cmd_Start(w, kCmdRedo);
    } else if (c->stepUndoOffered) {
        Cmd_SendEvent(w, w->view->cursorX, w->view->cursorY, kCmdEventUndo);
    } else {
        Cmd_Start(w, kCmdUndo);
    }
}

void keyW(Workspace* w)
{
    // In a selection command the toggle (350) is transparent, so the selection goes on afterwards.
    // Elsewhere a second W while zoom window is still running is ignored; starting it again would
    // end the zoom in progress and begin a new one.
    if (Cmd_IsSelectionCommand(w->command->commandId))
        Cmd_Start(w, kCmdGroupToggle);
    else if (!(w->command->commandId == kCmdZoomWindow && w->command->done == 0))
        Cmd_Start(w, kCmdZoomWindow);
}

// For view toggles that must happen while the cursor is hidden; the service is called between the
// hide and the show.
void keyWithView(Workspace* w, const Service<void(Workspace*)>& toggle)
{
    hideCursor(w);
    toggle(w);
    showCursor(w);
}

// F1 to F12: plain F1 is help; the others (and every shifted or Ctrl one) play the macro assigned
// to number n = key - F1, + 12 with Shift, + 24 with Ctrl.
void functionKey(Workspace* w, uint32_t key, bool ctrl)
{
    // Shift is read from the keyboard state, while Ctrl comes from the caller. F3 gives 2,
    // Shift+F1 gives 12, Ctrl+F1 gives 24, and Ctrl+Shift+F12 gives 11 + 12 + 24 = 47, the highest
    // number. Only plain F1 gives 0.
    int n = static_cast<int>(key - kVkF1) + (Ui_IsKeyDown(kVkShift) ? 12 : 0) + (ctrl ? 24 : 0);
    if (n == 0) {
        Cmd_HelpOfContext(w);
        return;
    }
    int kind = 0;
    // A key without an assignment does nothing and leaves the stored key number unchanged.
    if (!hooks().functionKeyMacro(w, n, &kind))
        return;
    // Stored before the branch because Cmd_Start passes on only a command id, so the key number
    // has to travel in the command block.
    w->command->fkey = n;
    // Only a macro file (kind 1) can go through the macro origin command, and only when the
    // command block asks for it. That command, 820, is not transparent, so it ends whatever was
    // running.
    if (kind == 1 && w->command->fkeyStartsCommand)
        Cmd_Start(w, kCmdMacroOrigin);
    else
        hooks().playFunctionKeyMacro(w, n);
}

// C, H, T and X do nothing while both modifiers are down. One modifier alone does not stop them
// here.
bool ctrlAndShift() { return Ui_IsKeyDown(kVkControl) && Ui_IsKeyDown(kVkShift); }

void keyC(Workspace* w)
{
    // Both possible commands, 352 and 415, are transparent, so the running command survives either
    // one.
    if (!ctrlAndShift())
        Cmd_Start(w, groupSelecting(w) ? kCmdCrossingToggle : kCmdCloseUp);
}

void keyH(Workspace* w)
{
    // The current state picks one of two operations, so a recorded macro holds a definite on or
    // off.
    if (!ctrlAndShift())
        run(w, hooks().dcodeHighlightOn(w) ? kOpHighlightDcodeOff : kOpHighlightDcodeOn, 0);
}

void keyI(Workspace* w)
{
    // The two selection modes alternate: with the outside bit set the key starts the inside toggle
    // (354), otherwise the outside toggle (353). Without a group selection it does nothing.
    if (groupSelecting(w))
        Cmd_Start(w, (w->view->cursorMode & kModeOutside) ? kCmdInsideToggle : kCmdOutsideToggle);
}

void keyY(Workspace* w, bool ctrl)
{
    // Ctrl+Y shares keyU's redo path, including a step redo that the running command offers. Plain
    // Y does nothing in the custom aperture editor.
    if (ctrl)
        keyU(w, true);
    else if (w->editorMode != kEditorCustomAperture)
        Cmd_StartUnlocked(w, kCmdLayers);
}

// The key table. A handler takes (w, key, ctrl); most need the workspace alone.
#define ON_W(call) [](Workspace* w, uint32_t, bool) { call; }

// Each row covers the keys from first to last inclusive, and RunKey takes the first row that
// matches, so a new row must not overlap an earlier one. ON_W drops the key and the Ctrl flag;
// rows that need either write out their own lambda.
const CmdHotKey kHotKeys[] = {
    {'A', 'A', "A", "Apertures table; in a selection command, select all", ON_W(keyA(w))},
    {'B', 'B', "B", "Drag box on or off", ON_W(keyWithView(w, hooks().toggleDragBox))},
    {'C', 'C', "C", "Close-up view at the cursor; in a group selection, crossing selection on or off",
     ON_W(keyC(w))},
    {'D', 'D', "D", "D-code style", ON_W(Cmd_StartUnlocked(w, kCmdDcodeStyle))},
    {'F', 'F', "F", "Next fill mode of the view, and redraw", ON_W(keyF(w))},
    {'G', 'G', "G", "Graphics off or on while commands run",
     ON_W(run(w, kOpSuppressGraphics, 1 - w->settings->suppressGraphics))},
    {'H', 'H', "H", "Highlight the current D-code on or off", ON_W(keyH(w))},
    {'I', 'I', "I", "In a group selection: inside or outside selection", ON_W(keyI(w))},
    {'K', 'K', "K", "Kill Layer: switch layers off by number", ON_W(layerOperation(w, kOpLayerKill))},
    {'L', 'L', "L", "Set Layer: choose the active layer by number", ON_W(layerOperation(w, kOpLayerSet))},
    {'M', 'M', "M", "Mirror while placing; otherwise the next status line display", ON_W(Cmd_KeyM(w))},
    {'N', 'N', "N", "Show the active layer negative or positive, and redraw", ON_W(keyN(w))},
    {'O', 'O', "O", "Next ortho angle lock: 45, 90 or off", ON_W(keyO(w))},
    {'P', 'P', "P", "Previous view", ON_W(Cmd_Start(w, kCmdViewPrevious))},
    {'Q', 'Q', "Q", "Query all", ON_W(Cmd_StartUnlocked(w, kCmdQueryAll))},
    {'R', 'R', "R", "Redraw", ON_W(Cmd_Start(w, kCmdRedraw))},
    {'S', 'S', "S", "Snap to grid on or off", ON_W(keyS(w))},
    {'T', 'T', "T", "Turn while placing; otherwise transparent view on or off", ON_W(if (!ctrlAndShift()) Cmd_KeyT(w))},
    {'U', 'U', "U", "Undo; with Ctrl, redo", [](Workspace* w, uint32_t, bool ctrl) { keyU(w, ctrl); }},
    {'V', 'V', "V", "Grid visible or hidden",
     ON_W(run(w, kOpSetGridVisible, 1 - w->settings->gridVisible[editor(w)]))},
    {'W', 'W', "W", "Zoom window; in a selection command, group selection on or off", ON_W(keyW(w))},
    {'X', 'X', "X", "Next crosshair style", ON_W(if (!ctrlAndShift()) keyWithView(w, hooks().stepCrosshair))},
    {'Y', 'Y', "Y", "Layers table; with Ctrl, redo", [](Workspace* w, uint32_t, bool ctrl) { keyY(w, ctrl); }},
    {'Z', 'Z', "Z", "Object snap on or off; with Ctrl, undo", [](Workspace* w, uint32_t, bool ctrl) { keyZ(w, ctrl); }},
    {'1', '9', "1 to 9", "Show layer set 1 to 9",
     [](Workspace* w, uint32_t key, bool) { layerSetView(w, static_cast<int32_t>(key - '0')); }},
    {'0', '0', "0", "Show layer set 10", ON_W(layerSetView(w, 10))},
    {kVkF1, kVkF12, "F1 to F12",
     "F1: help for what you are doing; F2 to F12, and with Shift or Ctrl all twelve: play the macro assigned to the key",
     [](Workspace* w, uint32_t key, bool ctrl) { functionKey(w, key, ctrl); }},
    {kVkReturn, kVkReturn, "Enter", "Back: end or step back in the current command", ON_W(Cmd_Back(w))},
    {kVkEscape, kVkEscape, "Esc", "Back: end or step back in the current command", ON_W(Cmd_Back(w))},
    {kVkControl, kVkControl, "Ctrl", "Held in a selection command: select several at once",
     ON_W(Cmd_EndCtrlSelect(w))},
    {kVkSpace, kVkSpace, "Space", "Pick the point at the cursor, as a click does", ON_W(Cmd_Point(w))},
    {kVkPageUp, kVkPageUp, "Page Up", "Object snap distance larger", ON_W(changeSnapDistance(w, 2))},
    {kVkPageDown, kVkPageDown, "Page Down", "Object snap distance smaller", ON_W(changeSnapDistance(w, -2))},
    {kVkHome, kVkHome, "Home", "View all", ON_W(Cmd_Start(w, kCmdViewAll))},
    {kVkInsert, kVkInsert, "Insert", "Pan to the cursor", ON_W(startWithPoint(w, kCmdPan))},
    {kVkAdd, kVkAdd, "+ (keypad)", "Zoom in at the cursor", ON_W(startWithPoint(w, kCmdZoomIn))},
    {kVkEquals, kVkEquals, "+ (= key)", "Zoom in at the cursor", ON_W(startWithPoint(w, kCmdZoomIn))},
    {kVkSubtract, kVkSubtract, "- (keypad)", "Zoom out at the cursor", ON_W(startWithPoint(w, kCmdZoomOut))},
    {kVkMinus, kVkMinus, "-", "Zoom out at the cursor", ON_W(startWithPoint(w, kCmdZoomOut))},
    {kVkComma, kVkComma, ",", "Repeat the last command", ON_W(Cmd_RepeatLast(w))},
};

#undef ON_W

} // namespace

// Hands out the table itself, which lives as long as the program and must not be freed. The count
// may be null; it is computed from the array, so it follows when rows are added.
const CmdHotKey* Cmd_HotKeys(int* count)
{
    if (count)
        *count = static_cast<int>(sizeof kHotKeys / sizeof kHotKeys[0]);
    return kHotKeys;
}

namespace cmd_keys {

void RunKey(Workspace* w, uint32_t key, bool ctrl)
{
    // Key '5' falls in the row '1' to '9', whose handler computes '5' - '0' and shows layer set 5.
    // A key without a row is ignored.
    for (const CmdHotKey& binding : kHotKeys) {
        if (key >= binding.first && key <= binding.last) {
            binding.run(w, key, ctrl);
            return;
        }
    }
}

void Wheel(Workspace* w, int32_t delta)
{
    // Only the sign of delta counts: 120 and 240 both zoom in once, and 0 does nothing.
    if (delta == 0)
        return;
    // Must come first: the zoom events carry the cursor position, so this makes the view zoom
    // where the mouse is.
    hooks().cursorFollowMouse(w);
    startWithPoint(w, delta > 0 ? kCmdZoomIn : kCmdZoomOut);
}

} // namespace cmd_keys
