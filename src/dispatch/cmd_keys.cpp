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
constexpr int32_t kOpSetTransparent = 10011;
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

constexpr uint8_t kModeGroup = 0x80;
constexpr uint8_t kModeOutside = 0x10;
constexpr int32_t kSnapDistanceMax = 100; // pixels; Page Up grows it only up to here
constexpr int32_t kSnapDistanceMin = 4;   // Page Down shrinks it only down to here

CmdServices& hooks() { return Cmd_Services(); }

void run(Workspace* w, int32_t op, int32_t value) { Cmd_RunOp(w, op, value, 0, 0, 0, 0, nullptr); }

void hideCursor(Workspace* w)
{
    hooks().hideCursor(w);
}

void showCursor(Workspace* w)
{
    hooks().showCursor(w);
}

int editor(const Workspace* w) { return w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : 0; }

bool groupSelecting(const Workspace* w)
{
    return Cmd_IsSelectionCommand(w->command->commandId) && (w->view->cursorMode & kModeGroup);
}

// Zoom and pan keys: the command, then its point and end at the cursor.
void startWithPoint(Workspace* w, int32_t id)
{
    Cmd_Start(w, id);
    Cmd_SendEvent(w, w->view->cursorX, w->view->cursorY, kCmdEventPoint);
    Cmd_SendEvent(w, w->view->cursorX, w->view->cursorY, kCmdEventEnd);
}

void changeSnapDistance(Workspace* w, int32_t step)
{
    WsSettings* s = w->settings;
    int e = editor(w);
    if (!s->objectSnap[e])
        return;
    if (step > 0 ? s->snapDistance[e] > kSnapDistanceMax : s->snapDistance[e] < kSnapDistanceMin)
        return;
    hideCursor(w);
    run(w, kOpSetSnapDistance, s->snapDistance[e] + step);
    showCursor(w);
}

void layerSetView(Workspace* w, int32_t set)
{
    run(w, kOpLayerSetView, set);
    Cmd_Start(w, kCmdRedraw);
}

// K and L: the layer operation runs with the current command parked.
void layerOperation(Workspace* w, int32_t op)
{
    if (w->editorMode == kEditorCustomAperture)
        return;
    Cmd_Suspend(w);
    run(w, op, 0);
    Cmd_Resume(w);
}

void keyA(Workspace* w)
{
    int cls = Cmd_KeyAClass(w->command->commandId);
    if (cls == 1)
        run(w, kOpSelectAll, 0);
    else if (cls == 0 && w->editorMode != kEditorCustomAperture)
        Cmd_StartUnlocked(w, kCmdApertures);
}

void keyO(Workspace* w)
{
    hideCursor(w);
    int32_t mode = (w->view->orthoMode + 1) % 3;
    Cmd_SuspendCurrent(w);
    run(w, kOpSetOrtho, mode);
    Cmd_ResumeSuspended(w);
    showCursor(w);
}

void keyS(Workspace* w)
{
    hideCursor(w);
    run(w, kOpSetGridSnap, 1 - w->settings->gridSnap[editor(w)]);
    hooks().cursorFollowMouse(w);
    showCursor(w);
}

void keyF(Workspace* w)
{
    run(w, kOpSetFillMode, (w->settings->fillMode + 1) % 3);
    Cmd_Start(w, kCmdRedraw);
}

void keyN(Workspace* w)
{
    run(w, kOpNegateActiveLayer, 1 - hooks().activeLayerNegated(w));
    Cmd_Start(w, kCmdRedraw);
}

void keyZ(Workspace* w)
{
    hideCursor(w);
    run(w, kOpSetObjectSnap, 1 - w->settings->objectSnap[editor(w)]);
    showCursor(w);
}

void keyU(Workspace* w, bool ctrl)
{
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
    if (Cmd_IsSelectionCommand(w->command->commandId))
        Cmd_Start(w, kCmdGroupToggle);
    else if (!(w->command->commandId == kCmdZoomWindow && w->command->done == 0))
        Cmd_Start(w, kCmdZoomWindow);
}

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
    int n = static_cast<int>(key - kVkF1) + (Ui_IsKeyDown(kVkShift) ? 12 : 0) + (ctrl ? 24 : 0);
    if (n == 0) {
        App_HelpForId(w, App_HelpId(w));
        return;
    }
    int kind = 0;
    if (!hooks().functionKeyMacro(w, n, &kind))
        return;
    w->command->fkey = n;
    if (kind == 1 && w->command->fkeyStartsCommand)
        Cmd_Start(w, kCmdMacroOrigin);
    else
        hooks().playFunctionKeyMacro(w, n);
}

bool ctrlAndShift() { return Ui_IsKeyDown(kVkControl) && Ui_IsKeyDown(kVkShift); }

// The letters; false when the key is no letter of the table.
bool letterKey(Workspace* w, uint32_t key, bool ctrl)
{
    WsSettings* s = w->settings;
    int e = editor(w);
    switch (key) {
    case 'A': keyA(w); break;
    case 'B': keyWithView(w, hooks().toggleDragBox); break;
    case 'C':
        if (!ctrlAndShift())
            Cmd_Start(w, groupSelecting(w) ? kCmdCrossingToggle : kCmdCloseUp);
        break;
    case 'D': Cmd_StartUnlocked(w, kCmdDcodeStyle); break;
    case 'F': keyF(w); break;
    case 'G': run(w, kOpSuppressGraphics, 1 - s->suppressGraphics); break;
    case 'H':
        if (!ctrlAndShift())
            run(w, hooks().dcodeHighlightOn(w) ? kOpHighlightDcodeOff : kOpHighlightDcodeOn, 0);
        break;
    case 'I':
        if (groupSelecting(w))
            Cmd_Start(w, (w->view->cursorMode & kModeOutside) ? kCmdInsideToggle : kCmdOutsideToggle);
        break;
    case 'K': layerOperation(w, kOpLayerKill); break;
    case 'L': layerOperation(w, kOpLayerSet); break;
    case 'M': Cmd_KeyM(w); break;
    case 'N': keyN(w); break;
    case 'O': keyO(w); break;
    case 'P': Cmd_Start(w, kCmdViewPrevious); break;
    case 'Q': Cmd_StartUnlocked(w, kCmdQueryAll); break;
    case 'R': Cmd_Start(w, kCmdRedraw); break;
    case 'S': keyS(w); break;
    case 'T':
        if (!ctrlAndShift())
            Cmd_KeyT(w);
        break;
    case 'U': keyU(w, ctrl); break;
    case 'V': run(w, kOpSetGridVisible, 1 - s->gridVisible[e]); break;
    case 'W': keyW(w); break;
    case 'X':
        if (!ctrlAndShift())
            keyWithView(w, hooks().stepCrosshair);
        break;
    case 'Y':
        if (w->editorMode != kEditorCustomAperture)
            Cmd_StartUnlocked(w, kCmdLayers);
        break;
    case 'Z': keyZ(w); break;
    default: return false;
    }
    return true;
}

} // namespace

namespace cmd_keys {

void RunKey(Workspace* w, uint32_t key, bool ctrl)
{
    if (letterKey(w, key, ctrl))
        return;
    if (key >= '1' && key <= '9') {
        layerSetView(w, static_cast<int32_t>(key - '0'));
        return;
    }
    if (key >= kVkF1 && key <= kVkF12) {
        functionKey(w, key, ctrl);
        return;
    }
    switch (key) {
    case kVkReturn:
    case kVkEscape: Cmd_Back(w); break;
    case kVkControl: Cmd_EndCtrlSelect(w); break;
    case kVkSpace: Cmd_Point(w); break;
    case kVkPageUp: changeSnapDistance(w, 2); break;
    case kVkPageDown: changeSnapDistance(w, -2); break;
    case kVkHome: Cmd_Start(w, kCmdViewAll); break;
    case kVkInsert: startWithPoint(w, kCmdPan); break;
    case kVkAdd:
    case kVkEquals: startWithPoint(w, kCmdZoomIn); break; // the main keyboard's + is shifted =
    case kVkSubtract:
    case kVkMinus: startWithPoint(w, kCmdZoomOut); break;
    case '0': layerSetView(w, 10); break;
    case kVkComma: Cmd_RepeatLast(w); break;
    default: break;
    }
}

void Wheel(Workspace* w, int32_t delta)
{
    if (delta == 0)
        return;
    hooks().cursorFollowMouse(w);
    startWithPoint(w, delta > 0 ? kCmdZoomIn : kCmdZoomOut);
}

} // namespace cmd_keys
