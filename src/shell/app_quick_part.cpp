// Quick Part (command 660): the pads or vias of one component, picked in pin order (whole rows at
// a time), become a pattern part; the first component is placed on those very pads, and further
// picks place more components of the pattern wherever its pins meet pads or vias. Every step runs
// an operation, so a recorded macro replays the command without the dialog.
//
// States  100 no pin picked yet, 101 picking pins, 102 placing the pattern.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "picking/cur_cursor.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/add/add_part.h"
#include "edit/select/edit_options.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "shell/app_part_build.h"
#include "shell/app_pin_labels.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/internal/app_shell_state.h"

using app_shell::QuickPart;
using app_shell::kQPartNew;
using app_shell::kQPartPicking;
using app_shell::kQPartPlacing;

namespace {

constexpr int32_t kCmdQuickPart = 660;
constexpr int32_t kOpNewPattern = 10442;    // "quickpart_NewPattern@" (name)
constexpr int32_t kOpUsePattern = 10443;    // "quickpart_SetPatternName@" (name)
constexpr int32_t kOpRenamePattern = 10444; // "quickpart_ChangePatternName@" (name)
constexpr int32_t kOpPlace = 10445;         // "quickpart_MatchPattern@" (x, y, rotation, mirror, refdes)
constexpr int32_t kOpPinName = 10446;       // "quickpart_SetPinName@" (text)
constexpr int32_t kOpPinInLine = 10447;     // "quickpart_SetPinInLine@" (0 or 1)
constexpr int32_t kOpTurn = 10448;          // "quickpart_Turn@"
constexpr int32_t kOpMirror = 10449;        // "quickpart_Mirror@"
constexpr int32_t kOpRefdes = 10450;        // "quickpart_SetRefDes@" (text)

constexpr int kMsg = 621;
// The two rubber band kinds used here: resetPattern sets the first for a new pattern, pickPin the
// second for a line from the last pin.
constexpr int32_t kBandPins = 40;
constexpr int32_t kBandLine = 1;
constexpr int kRefdesField = 2001;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;

// The state sits in the workspace's shell record and is returned by reference, so the command, the
// dialog and the operations all work on one copy, and assigning a fresh QuickPart clears it for
// all of them.
QuickPart& stateOf(Workspace* w) { return app_shell::Of(w).quickPart; }
bool macroPlays(const Workspace* w) { return w->interactive == 0; }
// Patterns are looked up and kept in the design's first part library; without a design the result
// is null.
PartLib* projectParts(Workspace* w) { return Dsn_Of(w) ? Dsn_Of(w)->partLibs[0] : nullptr; }

void setSnap(Workspace* w, int32_t on) { BPart_SetObjectSnap(w, on); }
int32_t snapNow(const Workspace* w) { return BPart_ObjectSnap(w); }

void showPinName(Workspace* w, const char* name) { Tb_ShowPinNumber(w, name); }

// Chooses among three texts: one while pins are picked, one when the pattern's part is not in the
// library, and one for placing that shows the turn and mirror. The part is looked up by name each
// time, so the prompt follows the library as it is now.
void prompt(Workspace* w)
{
    const QuickPart& s = stateOf(w);
    if (s.state != kQPartPlacing) {
        Sb_SetPrompt(w, Msg_GetText(kMsg, 12));
        return;
    }
    if (!Part_Find(projectParts(w), s.pattern)) {
        Sb_SetPrompt(w, Msg_GetText(kMsg, 13));
        return;
    }
    char line[256];
    // Catalog text 14 is the format string, so it must take an integer and then a string, in that
    // order.
    std::snprintf(line, sizeof line, Msg_GetText(kMsg, 14), int(s.rotation), s.mirror ? Msg_GetText(kMsg, 15) : "");
    Sb_SetPrompt(w, line);
}

void pinToolBar(Workspace* w)
{
    // The lists are emptied before the controls are added, and the layout follows once all of them
    // are there.
    Tb_ResetLists(w);
    for (int id : {1120, 1121, 1124, 1140, 1146})
        Tb_AddControl(w, id);
    Tb_Layout(w);
    Tb_SetInlineCheck(w, stateOf(w).pinInLine);
    char name[kPinLblTextSize];
    Str_CopyN(name, w->settings->pinName, sizeof name); // the field and the setting are refreshed from it
    showPinName(w, name);
    Tb_ShowRefdes(w, stateOf(w).refdes);
}

// Drops the labels and the pattern and goes back to picking the first pin. The designator, the
// in-line switch and the saved snap are kept, so the next pattern goes on with them. start, the
// back event while placing and an unknown pattern name all come through here.
void resetPattern(Workspace* w)
{
    QuickPart& s = stateOf(w);
    PinLbl_ShowOff(w);
    PinLbl_FreeAll(w);
    showPinName(w, "1");
    s.pattern[0] = '\0';
    s.anchor = GeomPoint{};
    s.previous = s.anchor;
    s.rotation = 0;
    s.thru = 1;
    s.mirror = 0;
    s.state = kQPartNew;
    Cur_SetRubberBand(w, nullptr, nullptr, kBandPins);
}

// The next free reference designator from the text (itself when free).
void freeRefdes(Workspace* w, char* text, int size)
{
    AddPart_AdvanceRefdes(w, text, size);
}

void pickPin(Workspace* w, GeomPoint p)
{
    QuickPart& s = stateOf(w);
    char name[kPinLblTextSize];
    Str_CopyN(name, w->settings->pinName, sizeof name);
    // An empty label list also counts as a first pick, so the anchor and the pin kind are taken
    // again even if the state already says picking.
    const bool first = s.state == kQPartNew || !PinLbl_First(w);
    GeomPoint at{};
    // The previous pin is passed only for a later pick with the in-line switch on; otherwise null
    // makes the pick stand alone. The name buffer goes in with the current setting and afterwards
    // holds what the tool bar shows for the next pin. A failed pick returns before any state has
    // changed.
    if (!BPart_PickAndName(w, p, BPart_PickRange(w), !first && s.pinInLine ? &s.previous : nullptr, name, sizeof name,
                           QPart_NextPinName, &at))
        return;
    // Kept up to date even with the in-line switch off, so that switching it on midway continues
    // from the last pin taken.
    s.previous = at;
    if (first)
        s.anchor = at;
    PinLbl_ShowOn(w);
    showPinName(w, name);
    if (first) {
        const PinLabel* label = PinLbl_First(w);
        // The first label decides for the whole pattern: a via gives 1, a node gives 0. refdesOk
        // passes this on when it asks for a default name.
        s.thru = label && label->kind == kPinLblVia ? 1 : 0;
        s.state = kQPartPicking;
    }
    if (s.pinInLine)
        Cur_SetRubberBand(w, &at, nullptr, kBandLine);
}

// Ends the command from whichever state it is in: the end event, the back event with no pin picked
// and the dialog's Cancel all lead here.
void end(Workspace* w)
{
    QuickPart& s = stateOf(w);
    // Only a running command has labels to drop and a snap setting to give back. This must come
    // before the state is cleared, or savedSnap would be lost and the user's own setting not
    // restored.
    if (s.running) {
        PinLbl_ShowOff(w);
        PinLbl_FreeAll(w);
        setSnap(w, s.savedSnap);
    }
    s = QuickPart{};
    Sb_SetPrompt(w, "");
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Tb_BuildForEditor(w);
    w->command->done = 1;
}

UiWindow* ownerOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

void refdesOk(UiWindow* d, Workspace* w)
{
    char typed[32] = {};
    Ui_GetDlgItemText(d, kRefdesField, typed, sizeof typed);
    // A rejected name returns without ending the dialog, so the user can correct the text.
    if (Ui_RejectBadName(w, typed, Msg_GetText(kMsg, 8)))
        return;
    if (AddPart_RefdesTaken(w, typed)) {
        // A designator in use is replaced by the next free one in the field, and the dialog stays
        // open: nothing is built until the user accepts the proposal with another OK.
        freeRefdes(w, typed, sizeof typed);
        Ui_SetDlgItemText(d, kRefdesField, typed);
        char line[160];
        Str_FormatChecked(line, sizeof line, Msg_GetText(kMsg, 9), typed);
        Ui_Warn(w, line, Msg_GetText(kMsg, 1));
        return;
    }
    Ui_EndDialog(d, kOk);
    char name[kPartNameSize];
    QPart_DefaultPatternName(w, stateOf(w).thru, name, sizeof name);
    const GeomPoint at = stateOf(w).anchor;
    // The order matters: the first operation builds the pattern from the labels, the second makes
    // it current and switches to placing, and the third looks that pattern up. The first component
    // goes on the anchor with turn 0 and no mirror, which puts its pins on the pads they were
    // taken from.
    Cmd_RunOp(w, kOpNewPattern, 0, 0, 0, 0, 0, name);
    Cmd_RunOp(w, kOpUsePattern, 0, 0, 0, 0, 0, name);
    Cmd_RunOp(w, kOpPlace, at.x, at.y, 0, 0, 0, typed);
}

UiResult refdesProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* w = reinterpret_cast<Workspace*>(lParam);
        Ui_SetUserData(d, static_cast<intptr_t>(lParam));
        Ui_CenterWindow(d);
        Ui_SetDlgItemText(d, kRefdesField, stateOf(w).refdes);
        // The range 0 to -1 selects the whole text, so typing replaces the proposed designator.
        Ui_SendDlgItem(d, kRefdesField, kEmSetSel, 0, static_cast<UiLParam>(-1));
        Ui_SetFocus(Ui_GetDlgItem(d, kRefdesField));
        return 1;
    }
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    if (!w || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    // The Enter key's id counts as OK here, unlike in the Preferences dialog.
    if (id == kOk || id == kIdOk) {
        refdesOk(d, w);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
        // The end is journalled as its own event: a replay, which shows no dialog, ends there too.
        Mac_RecordEvent(w, w->command->point1.x, w->command->point1.y, kCmdEventEnd);
        end(w);
    }
    return 1;
}

const UiDlgItem kRefdesItems[] = {
    {900, UiCtlKind::Text, "Ref. Des. :", 8, 10, 80, 18},
    {kRefdesField, UiCtlKind::Edit, "", 92, 8, 120, 22, kUiDlgTabStop, 31},
    {kOk, UiCtlKind::Button, "OK", 60, 40, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 140, 40, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kRefdesTemplate{"QPART_REFDES_DLG", "Quick Part", 220, 72, kOk, kRefdesItems,
                                    static_cast<int>(sizeof kRefdesItems / sizeof kRefdesItems[0])};

// Prepares a run: the state is cleared first, then filled. On refusal it returns false before
// touching anything, and command marks itself done.
bool start(Workspace* w)
{
    if (!BPart_CanStart(w, kMsg, 10, 11, 1))
        return false;
    // Placed components take their pads without undo records: the journal cannot span them.
    Undo_ClearJournal(w, w->editorMode);
    QuickPart& s = stateOf(w);
    s = QuickPart{};
    s.running = 1;
    // The user's snap setting has to be read before it is forced on in the next line, since end
    // and suspend put this value back.
    s.savedSnap = snapNow(w);
    setSnap(w, 1);
    const char* last = app_shell::Of(w).toolBar.lastRefdes;
    // The last designator used is proposed as it stands. Without one, "U0" is the seed and moves
    // on to the next free designator if it is taken.
    Str_CopyN(s.refdes, last[0] ? last : "U0", sizeof s.refdes);
    if (!last[0])
        freeRefdes(w, s.refdes, sizeof s.refdes);
    s.pinInLine = 1;
    // Runs before the tool bar is built, because it sets the pin name back to "1" and pinToolBar
    // shows the name found in the settings.
    resetPattern(w);
    pinToolBar(w);
    w->command->done = 0;
    return true;
}

// Each back event goes one step: with no pin picked it ends the command, while picking it asks for
// the designator, and while placing it starts a new pattern. Leaving from the placing state
// therefore takes two.
void backEvent(Workspace* w)
{
    QuickPart& s = stateOf(w);
    if (s.state == kQPartNew) {
        end(w);
    } else if (s.state == kQPartPicking) {
        // In a macro this event does nothing: the operations recorded after the dialog carry its
        // result.
        if (!macroPlays(w))
            Ui_DialogBoxParam(&kRefdesTemplate, ownerOf(w), refdesProc, reinterpret_cast<UiLParam>(w));
    } else {
        resetPattern(w);
    }
}

void command(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command || !w->settings)
        return;
    QuickPart& s = stateOf(w);
    switch (event) {
    case kCmdEventStart:
        if (!start(w))
            w->command->done = 1;
        break;
    case kCmdEventPoint:
        if (!s.running)
            break;
        if (s.state == kQPartPlacing) {
            // A replayed point is skipped while placing, because the recorded place operation
            // follows by itself and the component would otherwise be placed twice.
            if (!macroPlays(w))
                Cmd_RunOp(w, kOpPlace, x, y, s.rotation, s.mirror, 0, s.refdes);
        } else {
            pickPin(w, GeomPoint{x, y});
        }
        break;
    case kCmdEventBack:
        if (s.running)
            backEvent(w);
        break;
    case kCmdEventEnd: end(w); break;
    case kCmdEventSuspend:
        // Another command may take over now, so it gets the user's own snap setting and no labels
        // on screen; the pins picked so far stay in the list.
        PinLbl_ShowOff(w);
        setSnap(w, s.savedSnap);
        break;
    case kCmdEventResume:
        // The snap may have been changed during the suspension, so the value to restore later is
        // read again before snapping is forced on.
        s.savedSnap = snapNow(w);
        setSnap(w, 1);
        if (s.state == kQPartPicking)
            PinLbl_ShowOn(w);
        pinToolBar(w);
        break;
    default: break;
    }
    // After end the running flag is 0, so a finished command does not overwrite the prompt that
    // end has emptied. A suspended one also leaves the prompt line alone.
    if (s.running && !w->command->done && event != kCmdEventSuspend)
        prompt(w);
}

uint8_t newPatternOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || !call.text || !call.text[0])
        return 0;
    char name[kPartNameSize];
    Str_CopyN(name, call.text, sizeof name);
    // A name already in the library brings a warning but does not stop the operation; whether a
    // pattern is made is up to QPart_NewPattern.
    if (Part_Find(projectParts(w), name))
        Ui_Warn(w, Msg_GetText(kMsg, 2), Msg_GetText(kMsg, 1));
    if (!QPart_NewPattern(w, name, stateOf(w).anchor))
        return 0;
    App_SetModified(w);
    return 1;
}

uint8_t usePatternOp(Workspace* w, const CmdOpCall& call)
{
    if (!w)
        return 0;
    QuickPart& s = stateOf(w);
    const PartDef* part = Part_Find(projectParts(w), call.text ? call.text : "");
    if (!part) {
        char line[160];
        Str_FormatChecked(line, sizeof line, Msg_GetText(kMsg, 3), call.text ? call.text : "");
        Ui_Warn(w, line, Msg_GetText(kMsg, 4));
        // An unknown name drops the picked pins too, so the command starts again at the first pin.
        resetPattern(w);
        return 0;
    }
    // The name is taken from the part found, not from the call, so later lookups use the library's
    // own form of it.
    Str_CopyN(s.pattern, part->name, sizeof s.pattern);
    s.state = kQPartPlacing;
    // The first pin speaks for the whole part: kind 2 means a via pin, as in placeOp.
    s.thru = part->pins && part->pins->first && part->pins->first->kind == 2 ? 1 : 0;
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    return 1;
}

uint8_t renamePatternOp(Workspace* w, const CmdOpCall& call)
{
    QuickPart& s = stateOf(w);
    PartDef* part = w ? Part_Find(projectParts(w), s.pattern) : nullptr;
    if (!part || !call.text || !call.text[0])
        return 0;
    Str_CopyN(part->name, call.text, sizeof part->name);
    // The pattern is found by name, so the state must follow the part. Copying from the part
    // rather than from the call keeps the two equal even if a long name was cut.
    Str_CopyN(s.pattern, part->name, sizeof s.pattern);
    App_SetModified(w);
    return 1;
}

// The pattern's part placed with its first pin on the via or pad nearest to (x, y); its pins
// take the pads or vias under them.
uint8_t placeOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || !w->view)
        return 0;
    QuickPart& s = stateOf(w);
    // Set here as well, so that placing counts as the current step even when the operation is run
    // on its own.
    s.state = kQPartPlacing;
    PartDef* part = Part_Find(projectParts(w), s.pattern);
    const Pin* first = part && part->pins ? part->pins->first : nullptr;
    if (!first)
        return 0;
    GeomPoint at{};
    const bool via = first->kind == 2;
    // Finds the pad or via that the first pin is to meet, of the pin's own kind and side and
    // within the pick range. The component is then placed at that target's location, not at the
    // point clicked.
    if (!QPart_FindTarget(w, call.a[0], call.a[1], BPart_PickRange(w), via ? 1 : 0, first->side, &at)) {
        Ui_Warn(w, Msg_GetText(kMsg, 6), Msg_GetText(kMsg, 1));
        return 0;
    }
    // The argument is only a yes or no; the axis comes from the view's edit state, and 0 means not
    // mirrored.
    const int32_t mirror = call.a[3] ? w->view->editState.mirrorAxis : 0;
    // A temporary component that only serves as the model for AddPart_CreateComponent. It is
    // destroyed before the result is looked at, so success and failure both release it.
    PlacedComp* ghost = Comp_New(w, part, at.x, at.y, double(call.a[2]), mirror, part->pins, nullptr);
    if (!ghost)
        return 0;
    char refdes[32];
    // A local copy, because the point event passes the state's own text in the call; the copy is
    // advanced below and only then written back.
    Str_CopyN(refdes, call.text ? call.text : s.refdes, sizeof refdes);
    const int placed = AddPart_CreateComponent(w, ghost, refdes, s.pattern, w->interactive);
    Comp_Destroy(w, ghost);
    Sel_EmptyCurrent(w);
    if (!placed) {
        if (!macroPlays(w))
            Ui_Warn(w, Msg_GetText(kMsg, 7), Msg_GetText(kMsg, 1));
        return 0;
    }
    App_SetModified(w);
    // Reached only after a successful placement, so a failed one keeps its designator for the next
    // try.
    freeRefdes(w, refdes, sizeof refdes);
    Str_CopyN(s.refdes, refdes, sizeof s.refdes);
    Tb_ShowRefdes(w, s.refdes);
    return 1;
}

uint8_t pinNameOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || !w->settings)
        return 0;
    char name[kPinLblTextSize];
    // The buffer holds 7 characters and the end mark, so "CATHODE1" becomes "CATHODE".
    Str_CopyN(name, call.text ? call.text : "", sizeof name);
    showPinName(w, name);
    return 1;
}

uint8_t pinInLineOp(Workspace* w, const CmdOpCall& call)
{
    if (!w)
        return 0;
    // Takes effect with the next pick, where pickPin reads it; pins already labelled stay as they
    // are.
    stateOf(w).pinInLine = call.a[0] ? 1 : 0;
    Tb_SetInlineCheck(w, stateOf(w).pinInLine);
    return 1;
}

// Serves both the turn and the mirror operation, told apart by the call's number, and refuses both
// unless a pattern is being placed.
uint8_t turnOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || stateOf(w).state != kQPartPlacing)
        return 0;
    QuickPart& s = stateOf(w);
    if (call.op == kOpMirror) {
        s.mirror = !s.mirror;
    } else {
        const int32_t step = static_cast<int32_t>(std::trunc(Edit_TurnAngle(w)));
        // Keeps the turn within 0 to 359 for steps of either sign: 315 and a step of 90 give 405
        // and so 45, while 0 and a step of -90 give -90, then 270. Adding 360 is needed because %
        // keeps the sign of a negative value.
        s.rotation = ((s.rotation + step) % 360 + 360) % 360;
    }
    prompt(w);
    return 1;
}

// Sets the designator for the next component and shows it in the tool bar; nothing is placed.
uint8_t refdesOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || Ui_RejectBadName(w, call.text ? call.text : "", Msg_GetText(kMsg, 8)))
        return 0;
    Str_CopyN(stateOf(w).refdes, call.text, sizeof stateOf(w).refdes);
    Tb_ShowRefdes(w, stateOf(w).refdes);
    return 1;
}

} // namespace

void QPart_Register()
{
    Cmd_RegisterInteractive(kCmdQuickPart, command);
    Cmd_RegisterOp(kOpNewPattern, newPatternOp);
    Cmd_RegisterOp(kOpUsePattern, usePatternOp);
    Cmd_RegisterOp(kOpRenamePattern, renamePatternOp);
    Cmd_RegisterOp(kOpPlace, placeOp);
    Cmd_RegisterOp(kOpPinName, pinNameOp);
    Cmd_RegisterOp(kOpPinInLine, pinInLineOp);
    Cmd_RegisterOp(kOpTurn, turnOp);
    // The same handler as for the turn; it looks at the operation number to know which of the two
    // was asked for.
    Cmd_RegisterOp(kOpMirror, turnOp);
    Cmd_RegisterOp(kOpRefdes, refdesOp);
    QPart_RegisterRenameDialog();
}
