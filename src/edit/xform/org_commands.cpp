// The origin, datum, grid-origin and anchor commands, and the datum dialog.
#include "edit/xform/org_commands.h"

#include <cstring>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "edit/select/edit_sel_state.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/units.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Four click-driven commands set a design's reference points. Org_RegisterCommands binds them to
// their numbers, and each handler then receives start, point, end and back events. A start clears
// command->done, a later event sets it, and the prompt is shown while it is clear. The space
// origin and datum commands end at their first point, while the grid origin and anchor commands go
// on taking points until end or back. Origins are changed by running an operation, whereas the
// anchor is written straight into the edited definition by Org_SetAnchor.
constexpr int kMsgOrigin = 641;
constexpr int kMsgAnchor = 304;
constexpr int kMsgPrompts = 2; // prompt 12: the caption of the origin question
constexpr int32_t kOpChangeOrigin = 10081;
constexpr int32_t kOpChangeGridOrigin = 10082;

constexpr int32_t kShapeAnchor = 20; // the rubber band of the anchor marker
constexpr int kModeBackground = 6;
constexpr int kModeGreen = 12;

constexpr int kPairEdit = 600;
constexpr int kUnitLabel = 603;

const UiDlgItem kDatumItems[] = {
    {0, UiCtlKind::Text, "This change cannot be undone.", 10, 8, 260, 18},
    {0, UiCtlKind::Text, "New coordinate of the selected point:", 10, 30, 260, 18},
    {kPairEdit, UiCtlKind::Edit, "", 10, 52, 190, 20, kUiDlgTabStop, 40},
    {kUnitLabel, UiCtlKind::Text, "", 208, 54, 60, 18},
    {kIdOk, UiCtlKind::Button, "OK", 40, 84, 80, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 150, 84, 80, 26, kUiDlgTabStop},
};
// The item count is derived from the array, so a row can be added without touching a number here.
const UiDlgTemplate kDatumTemplate{"CHANGEORIGINDATUM_DLG", "Change Origin Datum", 280, 120, kIdOk, kDatumItems,
                                   static_cast<int>(sizeof kDatumItems / sizeof kDatumItems[0])};

// Lives on the stack of ChangeOriginDatumDlg while the dialog runs; the dialog holds just its
// address.
struct DatumRun {
    Workspace* w;
    GeomPoint point;
};

// Valid only once the init message has stored the address; before that the user data is null and
// must not be dereferenced.
DatumRun& datumOf(UiWindow* d) { return *reinterpret_cast<DatumRun*>(Ui_GetUserData(d)); }

void showPoint(UiWindow* d)
{
    const DatumRun& run = datumOf(d);
    Ui_SetDlgItemText(d, kPairEdit, Units_FormatPairCurrent(run.w, run.point.x, run.point.y).text);
}

// A text that does not read as a pair keeps the point it had.
void readPoint(UiWindow* d)
{
    DatumRun& run = datumOf(d);
    char text[80];
    Ui_GetDlgItemText(d, kPairEdit, text, sizeof text);
    // The parser gets local copies, so a failed parse cannot leave the stored point half changed.
    int32_t x = run.point.x;
    int32_t y = run.point.y;
    if (Units_ParsePairCurrent(run.w, text, &x, &y))
        run.point = GeomPoint{x, y};
}

UiResult datumProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // The address must be stored first, because showPoint and the unit label below read it
        // back through datumOf.
        Ui_SetUserData(d, lParam);
        showPoint(d);
        Ui_SetDlgItemText(d, kUnitLabel, Units_NameCurrent(datumOf(d).w));
        Ui_CenterWindow(d);
        return 1;
    }
    // A command message can come in before the init message has stored the run; it is left
    // unhandled.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kPairEdit && Ui_ParamHigh(wParam) == kEnKillFocus) {
        // Leaving the field rewrites it from the stored point: accepted text returns in the
        // standard format, and rejected text gives way to the last good pair.
        readPoint(d);
        showPoint(d);
    } else if (id == kIdOk) {
        // The field is read again because OK may come without a focus loss before it. Unreadable
        // text still closes the dialog, with the last good point.
        readPoint(d);
        Ui_EndDialog(d, kIdOk);
    } else if (id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// One slot per workspace, shared by the space origin and datum commands. It is filled at their
// start event and read back by finish, so finish must not run without a start.
int32_t& savedSnap(Workspace* w) { return Edit_SelState(w)->savedSnap; }

void prompt(Workspace* w, int module, int number)
{
    if (!w->command->done)
        Edit_Services().showPrompt(w, Msg_GetText(module, number));
}

// Setting done here also silences the prompt call that closes each handler.
void finish(Workspace* w)
{
    w->command->done = 1;
    Snap_Enable(w, savedSnap(w));
}

// Use is decided by the part definition's name, not by its address.
bool partInUse(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    return d && d->editPart && Comp_FindByPartDefName(Comp_DesignList(w), d->editPart->name);
}

// The Part editor asks before moving the anchor of a part that placed components use; a playing
// macro gets a box that answers itself.
bool anchorMayMove(Workspace* w)
{
    if (w->editorMode != kEditorPart || !partInUse(w))
        return true;
    const char* text = Msg_GetText(kMsgAnchor, 3);
    const char* caption = Msg_GetText(kMsgAnchor, 2);
    const uint32_t type = kMbOkCancel | kMbIconExclamation;
    const int answer = w->interactive ? Ui_MessageBoxFlags(w, text, caption, type)
                                      : Ui_TimedMessageBox(w, text, caption, type, 10);
    return answer == kIdOk;
}

// Gives the point where the marker starts. The Symbol editor takes it from the cursor's target
// point rather than from the symbol, and a missing design, part or cursor state yields 0,0.
GeomPoint currentAnchor(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    if (!d)
        return {0, 0};
    if (w->editorMode == kEditorCam)
        return {d->originX, d->originY};
    if (w->editorMode == kEditorPart && d->editPart)
        return Part_GetAnchor(d->editPart);
    if (w->editorMode == kEditorSymbol)
        if (const CursorState* s = Cur_State(w))
            return s->targetPoint[w->editorMode & 7];
    return {0, 0};
}

// point1 holds the latest anchor through the whole command, so that a resume can rebuild the
// marker at the right place after a suspend.
void anchorEvent(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (event == kCmdEventStart) {
        // The question comes before any marker or state is set up, so a refusal has nothing to
        // undo and leaves without a prompt.
        if (!anchorMayMove(w)) {
            w->command->done = 1;
            return;
        }
        const GeomPoint at = currentAnchor(w);
        w->command->point1 = WsXY{at.x, at.y};
        w->command->done = 0;
        Cur_SetRubberBand(w, &at, nullptr, kShapeAnchor);
    } else if (event == kCmdEventPoint) {
        const GeomPoint at{x, y};
        w->command->point1 = WsXY{x, y};
        // Shape 20 outside exclusive-or mode draws the marker at the editor's anchor marker point:
        // in the background colour it goes from the old point, in green it shows the new one.
        Cur_DrawRubberBand(w, kModeBackground);
        // Both updates must stay between the two draws, as the first needs the old point and the
        // second the new one. The target point is also what currentAnchor reads in the Symbol
        // editor at the next start.
        Cur_SetTargetPoint(w, w->editorMode, at);
        Org_SetAnchor(w, x, y);
        Cur_DrawRubberBand(w, kModeGreen);
    } else if (event == kCmdEventEnd || event == kCmdEventBack) {
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        w->command->done = 1;
    } else if (event == kCmdEventSuspend) {
        Cmd_ResetSelectMode(w);
    } else if (event == kCmdEventResume) {
        const GeomPoint at{w->command->point1.x, w->command->point1.y};
        Cur_SetRubberBand(w, &at, nullptr, kShapeAnchor);
    }
    // A suspended command leaves the prompt alone; the resume event passes through here and shows
    // it again.
    if (event != kCmdEventSuspend)
        prompt(w, kMsgAnchor, 1);
}

} // namespace

int Org_SetAnchor(Workspace* w, int32_t x, int32_t y)
{
    DesignData* d = w ? Dsn_Of(w) : nullptr;
    if (!d)
        return 0;
    if (w->editorMode == kEditorCam) {
        d->originX = x;
        d->originY = y;
        d->anchorPresent = 1;
    } else if (w->editorMode == kEditorPart && d->editPart) {
        Part_SetAnchor(d->editPart, x, y);
    } else if (w->editorMode == kEditorSymbol && d->editSymbol) {
        d->editSymbol->anchorX = x;
        d->editSymbol->anchorY = y;
    } else {
        // Leaving here skips App_SetModified, so a call that stored nothing does not mark the
        // design.
        return 0;
    }
    App_SetModified(w);
    return 1;
}

int ChangeOriginDatumDlg(Workspace* w, GeomPoint* point)
{
    if (!w || !point)
        return 0;
    // The dialog edits a copy, so Cancel leaves the caller's point as it was. The address stays
    // good because this call does not return before the dialog has ended.
    DatumRun run{w, *point};
    if (Ui_DialogBoxParam(&kDatumTemplate, ownerOf(w), datumProc, reinterpret_cast<UiLParam>(&run)) != kIdOk)
        return 0;
    *point = run.point;
    return kIdOk;
}

const UiDlgTemplate* Org_DatumTemplate() { return &kDatumTemplate; }

void Org_SpaceOriginCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (event == kCmdEventStart) {
        w->command->done = 0;
        savedSnap(w) = Snap_IsObjectSnapOn(w);
    } else if (event == kCmdEventPoint) {
        // Testing interactive first keeps a playing macro from opening the question; its click
        // then ends the command without running the operation.
        if (w->interactive && Ui_MessageBoxFlags(w, Msg_GetText(kMsgOrigin, 3), Msg_GetText(kMsgPrompts, 12),
                                                 kMbYesNo | kMbIconQuestion) == kIdYes)
            Cmd_RunOp(w, kOpChangeOrigin, x, y, 0, 0, 0, nullptr);
        finish(w);
    } else if (event == kCmdEventEnd || event == kCmdEventBack) {
        finish(w);
    }
    prompt(w, kMsgOrigin, 4);
}

void Org_DatumCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (event == kCmdEventStart) {
        w->command->done = 0;
        // The snap setting is saved before it is forced on; in the other order finish would
        // restore the forced value.
        savedSnap(w) = Snap_IsObjectSnapOn(w);
        Snap_Enable(w, 1);
    } else if (event == kCmdEventPoint) {
        // Accepting the initial 0,0 unchanged makes the clicked point itself the new origin.
        GeomPoint entered{0, 0};
        if (w->interactive && ChangeOriginDatumDlg(w, &entered) == kIdOk)
            Cmd_RunOp(w, kOpChangeOrigin, Geom_Narrow(int64_t{x} - entered.x), Geom_Narrow(int64_t{y} - entered.y), 0, 0,
                      0, nullptr);
        finish(w);
    } else if (event == kCmdEventEnd || event == kCmdEventBack) {
        finish(w);
    }
    prompt(w, kMsgOrigin, 25);
}

void Org_GridOriginCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    CursorState* cursor = Cur_State(w);
    if (event == kCmdEventStart) {
        w->command->done = 0;
        if (cursor && !cursor->gridOriginShown) {
            // The flag is raised before this draw and lowered after the one at the end, so it is
            // set during both. It also keeps a repeated start from drawing the crosshair twice.
            cursor->gridOriginShown = 1;
            Cur_DrawOriginCrosshair(w);
        }
    } else if (event == kCmdEventPoint) {
        if (w->interactive)
            Cmd_RunOp(w, kOpChangeGridOrigin, x, y, 0, 0, 0, nullptr);
    } else if (event == kCmdEventEnd || event == kCmdEventBack) {
        w->command->done = 1;
        if (cursor && cursor->gridOriginShown) {
            Cur_DrawOriginCrosshair(w);
            cursor->gridOriginShown = 0;
        }
    }
    prompt(w, kMsgOrigin, 14);
}

void Org_AnchorCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (w->editorMode != kEditorCam && w->editorMode != kEditorPart && w->editorMode != kEditorSymbol)
        return;
    // The markers change under a hidden cursor; it is shown again only when it was shown before.
    const CursorState* cursor = Cur_State(w);
    // Sampled before Cur_Hide, which may change the flag.
    const bool shown = cursor && cursor->shown;
    Cur_Hide(w);
    anchorEvent(w, x, y, event);
    if (shown)
        Cur_Show(w);
}

void Org_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdSpaceOrigin, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        Org_SpaceOriginCommand(w, x, y, e);
    });
    Cmd_RegisterInteractive(kCmdDatum, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        Org_DatumCommand(w, x, y, e);
    });
    Cmd_RegisterInteractive(kCmdGridOrigin, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        Org_GridOriginCommand(w, x, y, e);
    });
    Cmd_RegisterInteractive(kCmdAnchor, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        Org_AnchorCommand(w, x, y, e);
    });
}
