// The input router of the main window, the point, back and repeat actions it runs, and the
// temporary selection modes of the Ctrl key.
#include "dispatch/cmd_router.h"

#include "core/app_workspace.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/internal/cmd_finish.h"
#include "platform/ui/ui_queue.h"

namespace {

// Bits of the view's cursor-mode byte.
constexpr uint8_t kModeGroup = 0x80;
// Marks the multiple mode, which Cmd_BeginCtrlSelect turns on while Ctrl is held. It is a single
// bit, so it can be tested and compared apart from the group bit: a mode byte of 0xC1 holds group,
// multiple and the low bit together.
constexpr uint8_t kModeMultiple = 0x40;
// Cmd_ResetSelectMode writes this as the whole mode byte, so the group and multiple bits are both
// clear after a reset.
constexpr uint8_t kModeSingle = 1;

// The rubber-band shapes that constrain the end point of the next pick.
constexpr int32_t kConstrainingShapes[] = {1, 6, 11, 32, 35, 36};

// What must be remembered between a press and its release, so that an action runs only when both
// came through the router. All zeros means that nothing is pressed, which is also the state after
// Cmd_ResetRouter.
struct RouterState {
    uint32_t lastKey;    // 16-bit key code of the last key-down through the router; 0 none
    // Set by the key-down of Ctrl, read afresh from the keyboard when another key is released, and
    // cleared by the release of Ctrl.
    int ctrlDown;
    uint32_t lastButton; // the last button-down message; 0 none
};

// Process-wide: the command router of the program's one main window.
RouterState g_router = {};

// The table is looked up on each call, so whatever is registered in it at that moment is what
// runs.
CmdServices& hooks() { return Cmd_Services(); }

// The guard at the head of the public functions that take a workspace. The code after it reads the
// command, view and settings blocks without further null checks.
bool usable(Workspace* w) { return w && w->command && w->view && w->settings; }

// Linear search through the short shape list. A shape that is not in it leaves the picked point
// where the cursor is.
bool constrainsEndPoint(int32_t shape)
{
    // The values have gaps (11 is followed by 32), so a range test would take in shapes that do
    // not constrain the point.
    for (int32_t s : kConstrainingShapes) {
        if (s == shape)
            return true;
    }
    return false;
}

// Decides whether a release counts and runs the key's action once. Example with Ctrl+T: Ctrl down
// sets ctrlDown, T down makes T the last key, T up runs T with ctrl true, and Ctrl up then runs
// the Ctrl key itself because ctrlDown is still set. Auto-repeated key-downs only rewrite the last
// key, so a key held down still acts once, on its release.
void onKeyUp(Workspace* w, uint32_t key)
{
    // Ctrl is judged by its own flag and the other keys by lastKey, because a key pressed while
    // Ctrl is held replaces Ctrl as the last key.
    bool counts;
    if (key == kVkControl) {
        // After Ctrl+T the last key is already 0 when Ctrl comes up. Comparing with lastKey here
        // would drop the release of Ctrl and with it the action bound to that release.
        counts = g_router.ctrlDown != 0;
    } else {
        // The keyboard is asked again because Ctrl may have gone down or up while another window
        // had the focus, and then no message told the router. This is done even for a release that
        // turns out not to count.
        g_router.ctrlDown = Ui_IsKeyDown(kVkControl) ? 1 : 0;
        // With two keys pressed in turn only the later one acts: A down, B down, A up does
        // nothing, B up runs B.
        counts = key == g_router.lastKey;
    }
    // An ignored release leaves lastKey as it is, so the key that is really pending can still act
    // on its own release.
    if (!counts)
        return;
    // Taken before the flag is cleared below, so the handler for the release of Ctrl itself is
    // also told that Ctrl was held.
    bool ctrl = g_router.ctrlDown != 0;
    if (key == kVkControl)
        g_router.ctrlDown = 0;
    // The Ctrl flag is already up to date at this point, while lastKey still holds the key and is
    // cleared only after the action.
    cmd_keys::RunKey(w, key, ctrl);
    // A second key-up without a new key-down then matches nothing.
    g_router.lastKey = 0;
}

// Turns a press and release of the same button into one action: left gives a point, right goes
// back, middle repeats the last command. If left is pressed and then right before either is let
// go, only the right button is remembered, so the left release is ignored and the right one acts.
void onButtonUp(Workspace* w, uint32_t message)
{
    // Works because the button messages are numbered in pairs, so one subtraction serves the three
    // buttons and no lookup is needed.
    uint32_t down = message - 1; // each button's down message precedes its up message
    // Covers a release whose press went elsewhere, and one whose press was dropped by a change of
    // capture, which leaves 0 here.
    if (g_router.lastButton != down)
        return;
    // Cleared before the action runs, so the press is used up even if the action leads to further
    // input being handled.
    g_router.lastButton = 0;
    // The caller passes only the three button-up messages, so the last branch stands for the
    // middle button.
    if (message == kWmLButtonUp)
        Cmd_Point(w);
    else if (message == kWmRButtonUp)
        Cmd_Back(w);
    else
        Cmd_RepeatLast(w);
}

} // namespace

// The entry point for the main window's input. Key and button presses are only noted here, and
// their actions run on the release; menu commands and the wheel act at once. After the switch a
// command that has set its done flag is finished or gives way to the suspended one, so handlers
// need only set the flag.
void Cmd_OnInputEvent(Workspace* w, uint32_t message, UiWParam wParam)
{
    // Without a complete workspace the message is dropped before any router state changes, so a
    // press made then cannot give an action later.
    if (!usable(w))
        return;
    // Messages with no case fall through to the done check below, so a finished command is also
    // cleaned up on those.
    switch (message) {
    case kWmKeyDown:
        // Ctrl acts on its press as well as on its release, since the selection mode has to be in
        // force while the key is down.
        if (wParam == kVkControl) {
            g_router.ctrlDown = 1;
            // Auto-repeat brings this call again and again. The ctrlHeld flag in the view makes
            // the repeats do nothing, so the saved mode is not overwritten by the temporary one.
            Cmd_BeginCtrlSelect(w);
        }
        // Ctrl is recorded here too and displaces an earlier key: T down, Ctrl down, T up runs
        // nothing, because the last key is then Ctrl. The mask gives the same 16-bit form that the
        // key-up case compares with.
        g_router.lastKey = static_cast<uint32_t>(wParam & 0xFFFFu);
        break;
    case kWmKeyUp:
        // Masked like the key-down, so that both sides of the comparison in onKeyUp have the same
        // width.
        onKeyUp(w, static_cast<uint32_t>(wParam & 0xFFFFu));
        break;
    case kWmCommand:
        // Only the low word is the command id; the high word of a command message carries other
        // information and must not reach Cmd_Start.
        Cmd_Start(w, static_cast<int32_t>(Ui_ParamLow(wParam)));
        break;
    case kWmLButtonDown:
    case kWmRButtonDown:
    case kWmMButtonDown:
        // Only the latest press is kept, and nothing runs until the matching release arrives.
        g_router.lastButton = message;
        break;
    case kWmLButtonUp:
    case kWmRButtonUp:
    case kWmMButtonUp:
        // The workspace was checked above, so the action called from here finds it complete unless
        // something it calls changes that.
        onButtonUp(w, message);
        break;
    case kWmCaptureChanged: // a press taken over (a pan drag): its release is no click
        g_router.lastButton = 0;
        break;
    case kWmMouseWheel:
        // The high word is a signed amount. One notch towards the user is -120, which arrives as
        // 0xFF88; without the cast to 16 bits it would be read as 65416 and zoom in instead of
        // out.
        cmd_keys::Wheel(w, static_cast<int16_t>(Ui_ParamHigh(wParam)));
        break;
    default:
        break;
    }
    // Runs after the switch, so a command that finished during this very message is closed in the
    // same call and the next message meets a settled command block. Other values of done leave the
    // command running.
    if (w->command->done == 1)
        cmd_finish::FinishOrResume(w);
}

// Drops only the pending key; the Ctrl flag and the pending button stay. A key whose press led to
// a started command therefore does not also run its shortcut when it is let go.
void Cmd_ForgetLastKey() { g_router.lastKey = 0; }

// With everything at zero, the release of a letter key, of Ctrl or of a button that was down at
// this moment has no effect; only a new press starts a pair again.
void Cmd_ResetRouter() { g_router = RouterState {}; }

// Delivers a picked point to the current command. The position passes through three stages in a
// fixed order: the mouse position, the snap to an object, and the constraint of the rubber band.
// Each stage starts from the result of the one before, so changing the order changes which point
// the command gets.
void Cmd_Point(Workspace* w)
{
    if (!usable(w))
        return;
    // The view's cursor may lag behind the mouse, so it is brought up to date before its position
    // is used for the snap or the point.
    hooks().cursorFollowMouse(w);
    // The command decides whether its picks are drawn to objects; for others the free cursor
    // position is kept.
    if (Cmd_SnapsToObject(w)) {
        hooks().snapCursorToObject(w);
    }
    // Read only now, since both calls above may move the cursor.
    int32_t x = w->view->cursorX;
    int32_t y = w->view->cursorY;
    // For the shapes listed above, the command should get the point where the band ends, which can
    // differ from the cursor position.
    if (constrainsEndPoint(w->view->rubberBand)) {
        // The service works on copies, so a call that returns 0 leaves x and y at the cursor
        // position whatever it wrote. Example: cursor (100, 7) and a returned end point (100, 0)
        // with result 1 give the command (100, 0).
        int32_t ex = x;
        int32_t ey = y;
        // Only the local point changes; the cursor in the view keeps its own position.
        if (hooks().rubberBandEndPoint(w, &ex, &ey))
            x = ex, y = ey;
    }
    // A transparent command runs over a suspended one, and its picks must not become the last
    // point from which the suspended command's coordinate entry goes on. The test comes before the
    // event because the event may end the command and change its id.
    if (!Cmd_IsTransparent(w->command->commandId))
        hooks().recordPickedPoint(w, x, y);
    // The command receives the constrained point, the same one that was recorded above.
    Cmd_SendEvent(w, x, y, kCmdEventPoint);
    // The keyboard focus goes back to the main window after the pick, so that the next key reaches
    // the router.
    App_FocusMain(w);
}

// Sends the back event with the position the view already has. It does not fetch the mouse
// position, snap or record a point, because the event takes a step back and picks nothing.
void Cmd_Back(Workspace* w)
{
    if (!usable(w))
        return;
    Cmd_SendEvent(w, w->view->cursorX, w->view->cursorY, kCmdEventBack);
    App_FocusMain(w);
}

// Starts the last repeatable command again, but only while no command is running. In the middle of
// a command the click just returns the focus to the main window.
void Cmd_RepeatLast(Workspace* w)
{
    if (!usable(w))
        return;
    // An id of 0 or below means no current command, and a lastRepeatable of 0 means there is
    // nothing to repeat yet.
    if (w->command->commandId <= 0 && w->command->lastRepeatable)
        Cmd_Start(w, w->command->lastRepeatable);
    App_FocusMain(w);
}

// Starts a command unless the editor is locked. The result is 0 when the lock or an incomplete
// workspace stops it, otherwise what Cmd_Start returns.
int32_t Cmd_StartUnlocked(Workspace* w, int32_t id)
{
    // The order of the two tests matters: usable proves that the settings block exists before its
    // lock is read.
    if (!usable(w) || w->settings->editorLock)
        return 0;
    return Cmd_Start(w, id);
}

// Puts selection into multiple mode, with group mode off, for as long as Ctrl is held. Example, if
// each toggle flips just its own bit: mode 0x81 is saved, the group toggle gives 0x01 and the
// multiple toggle 0x41. Cmd_EndCtrlSelect later brings back 0x81.
void Cmd_BeginCtrlSelect(Workspace* w)
{
    // The ctrlHeld test lets the first call alone save the mode. A repeated call would save the
    // temporary mode, and the release of Ctrl could then not restore the user's own.
    if (!usable(w) || w->view->ctrlHeld)
        return;
    // Saved before either toggle can run, since both change the byte.
    w->view->savedCursorMode = w->view->cursorMode;
    // Set even if the current command selects nothing, so that the matching end call still clears
    // the flag.
    w->view->ctrlHeld = 1;
    if (!Cmd_IsSelectionCommand(w->command->commandId))
        return;
    // Modes are changed through their toggle commands and not by writing the byte. A toggle only
    // flips, so the bit is tested first and the command started only when it is set.
    if (w->view->cursorMode & kModeGroup)
        Cmd_Start(w, kCmdGroupToggle);
    // The mode is read again from the view, so a change made by the group toggle just before is
    // taken into account.
    if (!(w->view->cursorMode & kModeMultiple))
        Cmd_Start(w, kCmdMultipleToggle);
}

// Undoes Cmd_BeginCtrlSelect by comparing the mode now with the saved one and starting the toggle
// for each bit that differs. A mode that already matches the saved one starts nothing.
void Cmd_EndCtrlSelect(Workspace* w)
{
    // Without a begin call, or after Cmd_ResetSelectMode, the saved mode is not valid for this
    // release and must not be restored.
    if (!usable(w) || !w->view->ctrlHeld)
        return;
    // Cleared before the command test, so the next press of Ctrl starts afresh even when nothing
    // is restored.
    w->view->ctrlHeld = 0;
    // When the current command is no longer a selection command, the mode is left as it stands and
    // the saved one is dropped.
    if (!Cmd_IsSelectionCommand(w->command->commandId))
        return;
    // The exclusive or leaves a 1 where the two modes differ: 0x41 against a saved 0x81 gives
    // 0xC0, so both the group and the multiple bit have changed.
    uint8_t changed = static_cast<uint8_t>(w->view->cursorMode ^ w->view->savedCursorMode);
    if (changed & kModeGroup)
        Cmd_Start(w, kCmdGroupToggle);
    // Worked out again because the group toggle may have changed the multiple bit as well. With
    // the old difference the second toggle could then flip a bit that is already right.
    changed = static_cast<uint8_t>(w->view->cursorMode ^ w->view->savedCursorMode);
    if (changed & kModeMultiple)
        Cmd_Start(w, kCmdMultipleToggle);
}

// Returns to plain single selection by writing the byte directly, without starting toggle
// commands. With ctrlHeld cleared as well, a later release of Ctrl restores nothing and this mode
// stays.
void Cmd_ResetSelectMode(Workspace* w)
{
    if (!usable(w))
        return;
    w->view->cursorMode = kModeSingle;
    w->view->ctrlHeld = 0;
}
