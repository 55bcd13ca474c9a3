// The coordinate entry dialog: typed points for the running command.
#include "shell/app_coord_entry.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "shell/app_services.h"
#include "shell/app_status.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/units_display.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/snap_obj.h"
#include "model/units.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs a modeless dialog that turns typed X and Y values into cursor moves and point events for
// the running command. Messages enter at proc() and pass to command(): text changes go to typed(),
// Enter to acceptX() and then acceptPoint(), which reads both fields, pans if needed, sends the
// point and steps the reference. State lives in two places: a CoordEntry in the dialog's user
// data, freed with the window, and the reference points in the cursor state, which do not depend
// on the dialog. The mark must be erased before the reference or mode changes and drawn again
// afterwards.
constexpr int kMsgEntry = 991;
// With the factors of unitFactor() this is 1430 mm, or about 56.3 inches, either side.
constexpr double kCoordLimit = 715000000.0; // internal units either side of the origin
constexpr int32_t kCmdPan = 403;
// The edit fields stop at one character less, 79, so a full text and its terminator fit the
// buffers of this size.
constexpr int kTextSize = 80;

const UiDlgItem kItems[] = {
    {kCoordXLabel, UiCtlKind::Text, "X:", 8, 10, 28, 18},
    {kCoordX, UiCtlKind::Edit, "", 38, 8, 110, 20, kUiDlgTabStop | kUiDlgBorder, kTextSize - 1},
    {kCoordYLabel, UiCtlKind::Text, "Y:", 156, 10, 28, 18},
    {kCoordY, UiCtlKind::Edit, "", 186, 8, 110, 20, kUiDlgTabStop | kUiDlgBorder, kTextSize - 1},
    {kCoordAbs, UiCtlKind::Radio, "Abs", 8, 36, 50, 20, kUiDlgGroup | kUiDlgTabStop},
    {kCoordRel, UiCtlKind::Radio, "Rel", 62, 36, 50, 20},
    {kCoordAutoPan, UiCtlKind::Check, "AutoPan", 120, 36, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kCoordClose, UiCtlKind::Button, "Close", 224, 34, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"COORD_DLG", "<Enter> to Accept Coord. Type '@' first for Rel. Coord.", 304, 66,
                              kIdOk, kItems, static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The dialog's state, from its opening to its destruction, in the dialog's user data.
struct CoordEntry {
    Workspace* w;
    int mode;         // 0 absolute, 1 relative
    int autoRelative; // the labels are relative only because an '@' was typed
    uint8_t autoPan;
    char xText[kTextSize];
    char yText[kTextSize];
    int filling; // texts set by the dialog itself raise no typing notifications
};

CoordEntry* entryOf(UiWindow* d) { return d ? reinterpret_cast<CoordEntry*>(Ui_GetUserData(d)) : nullptr; }

// Null when there is no workspace, no main window record or no open dialog; entryOf() passes the
// null on, so callers can chain the two.
UiWindow* dialogOf(Workspace* w) { return w && w->window ? w->window->coordEntry : nullptr; }

GeomPoint currentRef(Workspace* w)
{
    CursorState* s = Cur_State(w);
    return s ? s->currentReference : GeomPoint{};
}

GeomPoint previousRef(Workspace* w)
{
    CursorState* s = Cur_State(w);
    return s ? s->previousReference : GeomPoint{};
}

// The reference mark, drawn (4) or erased (6), only while the dialog is open in relative mode.
void drawMark(Workspace* w, int mode)
{
    // The mark is placed from the reference as it stands at the call, so an erase has to come
    // before the reference is overwritten, and before the mode leaves 1 or the dialog is
    // unregistered.
    const CoordEntry* e = entryOf(dialogOf(w));
    if (e && e->mode == 1)
        Disp_DrawReferenceMark(w, currentRef(w), mode);
}

// Internal units per displayed unit: 500,000 to the millimetre, and 25.4 times that, 12,700,000,
// to the inch.
double unitFactor(Workspace* w) { return Cur_ReadoutUnit(w) == kUnitMm ? 500000.0 : 12700000.0; }

void setText(UiWindow* d, int id, const char* text)
{
    // A counter rather than a flag, so that nested calls would still leave it balanced. While it
    // is above 0, command() ignores change notifications; otherwise a text set here would run
    // typed() as if the user had entered it.
    CoordEntry* e = entryOf(d);
    if (e)
        ++e->filling;
    Ui_SetDlgItemText(d, id, text);
    if (e)
        --e->filling;
}

// The focus goes through the Close button first, so that the field's focus notification selects
// its whole text.
void focusField(UiWindow* d, int id)
{
    Ui_SetFocus(Ui_GetDlgItem(d, kCoordClose));
    Ui_SetFocus(Ui_GetDlgItem(d, id));
}

void showLabels(UiWindow* d, bool relative)
{
    setText(d, kCoordXLabel, relative ? "DX:" : "X:");
    setText(d, kCoordYLabel, relative ? "DY:" : "Y:");
    // The radio buttons are addressed as an id range, so kCoordAbs and kCoordRel must stay
    // neighbours with nothing else between them.
    Ui_CheckRadioButton(d, kCoordAbs, kCoordRel, relative ? kCoordRel : kCoordAbs);
}

// Labels, radio and texts for the dialog's mode: the current reference point, or its offset from
// the previous one.
void fillFields(Workspace* w, UiWindow* d)
{
    // With the dialog closed there is no entry and nothing happens, which is what lets
    // Coord_Refresh() be called at any time.
    CoordEntry* e = entryOf(d);
    if (!e)
        return;
    bool relative = e->mode == 1;
    showLabels(d, relative);
    GeomPoint p = currentRef(w), q = previousRef(w);
    // The difference of two 32-bit coordinates can exceed 32 bits, so it is taken in 64 bits and
    // narrowed afterwards.
    int64_t x = relative ? int64_t(p.x) - q.x : p.x, y = relative ? int64_t(p.y) - q.y : p.y;
    char text[32];
    Cur_FormatLength(w, Geom_Narrow(x), text, sizeof text);
    setText(d, kCoordX, text);
    Str_CopyN(e->xText, text, kTextSize);
    Cur_FormatLength(w, Geom_Narrow(y), text, sizeof text);
    setText(d, kCoordY, text);
    Str_CopyN(e->yText, text, kTextSize);
}

bool hasAt(UiWindow* d, int id)
{
    char text[kTextSize] = "";
    Ui_GetDlgItemText(d, id, text, sizeof text);
    return std::strchr(text, '@') != nullptr;
}

// A refused text: the beep of the desktop is a status-line message here, which says why.
void refuse(Workspace* w, int axis) { App_ShowStatusText(w, Msg_GetText(kMsgEntry, axis == 0 ? 1 : 2)); }

// The mode itself stays as it was; autoRelative records that the labels differ from it for the
// sake of the '@'. The other field gets "0", so "@5" in X alone means 5 to the side and no change
// in Y.
void switchToRelativeLabels(UiWindow* d, int otherField)
{
    showLabels(d, true);
    entryOf(d)->autoRelative = 1;
    setText(d, otherField, "0");
}

void backToMode(Workspace* w, UiWindow* d, int field)
{
    // fillFields() takes the labels from the mode and replaces both texts with the reference
    // values, so what was left in the field after the '@' went is dropped too.
    entryOf(d)->autoRelative = 0;
    fillFields(w, d);
    focusField(d, field);
}

// A change of a field's text: a valid text becomes its last accepted one; an '@' switches the
// labels to relative, and taking it away switches them back.
void typed(Workspace* w, UiWindow* d, int id)
{
    CoordEntry& e = *entryOf(d);
    int axis = id == kCoordX ? 0 : 1;
    char text[kTextSize] = "";
    Ui_GetDlgItemText(d, id, text, sizeof text);
    // Unfinished texts such as "-", "." or "@" pass here, because the syntax check does not ask
    // for a digit; Enter is stricter, through acceptable().
    if (!Coord_FieldValid(w, text, axis, e.mode)) {
        refuse(w, axis);
        Ui_SendDlgItem(d, id, kEmSetSel, 0, static_cast<UiLParam>(-1));
        return;
    }
    Str_CopyN(axis == 0 ? e.xText : e.yText, text, kTextSize);
    bool at = std::strchr(text, '@') != nullptr;
    int other = axis == 0 ? kCoordY : kCoordX;
    // An '@' in Y resets X only when X has none of its own, so "@5" already typed in X survives an
    // "@3" in Y. Likewise a plain "3" in Y keeps the relative labels as long as X still holds its
    // '@'.
    if (axis == 0 && at)
        switchToRelativeLabels(d, other);
    else if (axis == 1 && at && !hasAt(d, kCoordX))
        switchToRelativeLabels(d, other);
    else if (!at && !hasAt(d, other) && e.autoRelative)
        backToMode(w, d, id);
}

bool blankText(const char* text) { return !*text || Str_IsBlank(text); }

// A text Enter may take: valid, and holding a digit unless it is blank (which reads as 0).
bool acceptable(Workspace* w, const CoordEntry& e, const char* text, int axis)
{
    int at = 0, digits = 0;
    double v = 0;
    if (!Coord_FieldValid(w, text, axis, e.mode))
        return false;
    Coord_ParseField(text, &at, &digits, &v);
    // "@", "+" and "." parse without a digit and are not blank, so they are refused here, while an
    // empty field or plain spaces count as 0.
    return digits || blankText(text);
}

// A field read for the point: the internal value, and whether it was relative. 0 when refused.
int readField(Workspace* w, UiWindow* d, int id, int32_t* value, int* relative)
{
    char text[kTextSize] = "";
    Ui_GetDlgItemText(d, id, text, sizeof text);
    if (!acceptable(w, *entryOf(d), text, id == kCoordX ? 0 : 1))
        return 0;
    int at = 0, digits = 0;
    double v = 0;
    // The '@' is or-ed into the caller's flag, never cleared, so one '@' in either field makes
    // both values offsets.
    Coord_ParseField(text, &at, &digits, &v);
    *relative |= at;
    *value = Units_FromUser(v, Cur_ReadoutUnit(w));
    return 1;
}

bool outsideView(Workspace* w, GeomPoint p)
{
    // The low three bits of the editor mode choose which stored view is tested. With a centre of
    // 1000 and a size of 400, 800 to 1200 counts as inside, edges included; the 64-bit sums keep
    // views near the coordinate limits from overflowing.
    int m = w->editorMode & 7;
    const WsXY c = w->view->centre[m], s = w->view->worldSize[m];
    return p.x < int64_t(c.x) - s.x / 2 || p.x > int64_t(c.x) + s.x / 2 || p.y < int64_t(c.y) - s.y / 2 ||
           p.y > int64_t(c.y) + s.y / 2;
}

// The point goes to the running command with ortho, object snap and grid snap off, all three
// restored afterwards.
void sendPoint(Workspace* w, GeomPoint p)
{
    CursorState* s = Cur_State(w);
    // The slot is kept for the whole call, so the grid snap goes back where it was taken from even
    // if handling the point changes the editor mode.
    int m = w->editorMode & 7;
    int32_t constraint = s ? s->constraintMode : kCurFree;
    int32_t objectSnap = Snap_IsObjectSnapOn(w);
    int32_t gridSnap = w->settings->gridSnap[m];
    Cmd_Suspend(w);
    if (s)
        s->constraintMode = kCurFree;
    Cmd_RunOp(w, kOpSetObjectSnap, 0, 0, 0, 0, 0, nullptr);
    w->settings->gridSnap[m] = 0;
    Cmd_Resume(w);
    Cur_MoveTo(w, p);
    Cur_Show(w);
    Cur_ShowPosition(w);
    Cmd_SendEvent(w, p.x, p.y, kCmdEventPoint);
    // The cursor is put on the point a second time, since the command may have moved it while
    // handling the event.
    Cur_MoveTo(w, p);
    Cmd_Suspend(w);
    if (s)
        s->constraintMode = constraint;
    Cmd_RunOp(w, kOpSetObjectSnap, objectSnap, 0, 0, 0, 0, nullptr);
    w->settings->gridSnap[m] = gridSnap;
    Cmd_Resume(w);
    Cur_Show(w);
}

void autoPan(Workspace* w, const CoordEntry& e, GeomPoint p)
{
    // Skipped for a transparent command and for a point already in view. Otherwise pan runs from
    // start to end here, before acceptPoint() sends its point.
    if (!e.autoPan || Cmd_IsTransparent(w->command->commandId) || !outsideView(w, p))
        return;
    Cmd_Start(w, kCmdPan);
    Cmd_SendEvent(w, p.x, p.y, kCmdEventPoint);
    Cmd_SendEvent(w, p.x, p.y, kCmdEventEnd);
}

// Enter in the Y field: both values are read and the point sent.
void acceptPoint(Workspace* w, UiWindow* d)
{
    CoordEntry& e = *entryOf(d);
    int32_t x = 0, y = 0;
    // Starts from the mode; readField() can only turn it on.
    int relative = e.mode == 1;
    if (!readField(w, d, kCoordX, &x, &relative)) {
        // A refusal refills both fields from the references, so a good value in the other field is
        // lost as well; the focus then goes to the field that failed.
        refuse(w, 0);
        fillFields(w, d);
        focusField(d, kCoordX);
        return;
    }
    if (!readField(w, d, kCoordY, &y, &relative)) {
        refuse(w, 1);
        fillFields(w, d);
        focusField(d, kCoordY);
        return;
    }
    // The reference is read before panning and sending, as both run commands. With a reference of
    // (1000, 2000), offsets of 50 and 0 give (1050, 2000).
    GeomPoint ref = currentRef(w);
    GeomPoint p = relative ? GeomPoint{Geom_Narrow(int64_t(ref.x) + x), Geom_Narrow(int64_t(ref.y) + y)}
                           : GeomPoint{x, y};
    autoPan(w, e, p);
    sendPoint(w, p);
    // The point sent becomes the current reference and the old one the previous, so the next
    // relative entry is measured from here.
    Coord_StepReference(w, p);
    // An '@' holds for one point: the refill below returns the labels to the dialog's mode.
    e.autoRelative = 0;
    fillFields(w, d);
    focusField(d, kCoordX);
}

// Enter in the X field: a valid text (an empty one becomes "0") moves the focus to Y.
void acceptX(Workspace* w, UiWindow* d)
{
    char text[kTextSize] = "";
    Ui_GetDlgItemText(d, kCoordX, text, sizeof text);
    if (!acceptable(w, *entryOf(d), text, 0)) {
        refuse(w, 0);
        setText(d, kCoordX, entryOf(d)->xText);
        return;
    }
    if (blankText(text))
        setText(d, kCoordX, "0");
    focusField(d, kCoordY);
}

void setMode(Workspace* w, UiWindow* d, int mode)
{
    CoordEntry& e = *entryOf(d);
    if (mode == 1) {
        CursorState* s = Cur_State(w);
        // Both references become equal, so entering relative mode shows 0 in DX and DY.
        if (s)
            s->previousReference = s->currentReference;
    }
    // The erase runs while the old mode is still set and the draw after the new one is, because
    // drawMark() does nothing in absolute mode. Pressing Rel again skips the erase, as the mark
    // has not moved.
    if (mode != e.mode)
        drawMark(w, kModeErase);
    e.mode = mode;
    if (mode == 1)
        drawMark(w, kModeHighlight);
    e.autoRelative = 0;
    fillFields(w, d);
    focusField(d, kCoordX);
}

UiResult command(Workspace* w, UiWindow* d, CoordEntry& e, int id, uint32_t code)
{
    switch (id) {
    case kIdOk:
        // Enter arrives as kIdOk whichever control has the focus; anywhere but in Y it is treated
        // as Enter in X.
        if (Ui_GetFocus() == Ui_GetDlgItem(d, kCoordY))
            acceptPoint(w, d);
        else
            acceptX(w, d);
        return 1;
    case kIdCancel:
    case kCoordClose:
        Coord_Close(w);
        return 1;
    case kCoordAutoPan:
        e.autoPan = e.autoPan ? 0 : 1;
        Ui_CheckDlgButton(d, kCoordAutoPan, e.autoPan);
        // Switching AutoPan on pans at once if the current reference is out of view; switching it
        // off makes this call do nothing.
        autoPan(w, e, currentRef(w));
        focusField(d, kCoordX);
        return 1;
    case kCoordAbs:
    case kCoordRel:
        setMode(w, d, id == kCoordRel ? 1 : 0);
        return 1;
    case kCoordX:
    case kCoordY:
        if (code == kEnSetFocus)
            Ui_SendDlgItem(d, id, kEmSetSel, 0, static_cast<UiLParam>(-1));
        else if (code == kEnChange && !e.filling)
            typed(w, d, id);
        return 1;
    default:
        return 0;
    }
}

UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam)
{
    // During kWmInitDialog the entry is not attached yet, since Coord_Open() sets the user data
    // after the window has been created.
    CoordEntry* e = message == kWmInitDialog ? nullptr : entryOf(d);
    Workspace* w = e ? e->w : nullptr;
    if (message == kWmInitDialog) {
        // Matches the autoPan value of 1 that Coord_Open() gives a new entry; the two must change
        // together.
        Ui_CheckDlgButton(d, kCoordAutoPan, 1);
        return 1;
    }
    if (message == kWmDestroy) {
        // The window record is cleared only if it still names this dialog, and the user data is
        // zeroed before the entry is freed, so a later message finds no entry.
        if (w && w->window && w->window->coordEntry == d)
            w->window->coordEntry = nullptr;
        Ui_SetUserData(d, 0);
        delete e;
        return 0;
    }
    if (message != kWmCommand || !w)
        return 0;
    return command(w, d, *e, static_cast<int>(Ui_ParamLow(wParam)), Ui_HiWord(wParam));
}

// A clicked point advances the reference points; a click that object snap already moved there
// (Cur_SetPosition stepped them) only refills the fields.
void pickedPoint(Workspace* w, int32_t x, int32_t y)
{
    GeomPoint p{x, y}, current = currentRef(w);
    // Stepping twice would make the previous reference equal to the current one: after a move from
    // X 0 to X 10, DX would show 0 instead of 10.
    if (current.x == p.x && current.y == p.y)
        Coord_Refresh(w);
    else
        Coord_StepReference(w, p);
}

} // namespace

// The outputs may be null and are written only on success. "@-2.5 " gives relative 1, digits 1 and
// -2.5; "1.2.3" stops at the second point and "@ 5" at the blank after the '@', so both are
// refused.
int Coord_ParseField(const char* text, int* relative, int* digits, double* value)
{
    int at = 0, digitCount = 0, points = 0;
    const char* p = text ? text : "";
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '@')
        at = 1, ++p;
    const char* number = p;
    if (*p == '+' || *p == '-')
        ++p;
    for (; *p; ++p) {
        if (std::isdigit(static_cast<unsigned char>(*p)))
            ++digitCount;
        else if (*p == '.' && ++points <= 1)
            continue;
        else
            break;
    }
    // Trailing blanks need a digit before them, so "- " is refused although "-" alone parses.
    if (digitCount)
        while (*p == ' ' || *p == '\t')
            ++p;
    if (*p)
        return 0;
    if (relative)
        *relative = at;
    if (digits)
        *digits = digitCount ? 1 : 0;
    if (value)
        *value = digitCount ? std::strtod(number, nullptr) : 0.0;
    return 1;
}

int Coord_FieldValid(Workspace* w, const char* text, int axis, int relativeMode)
{
    int at = 0, digits = 0;
    double v = 0;
    if (!w || !Coord_ParseField(text, &at, &digits, &v))
        return 0;
    // Worked in double, so a long run of digits cannot overflow before the range test. In
    // millimetres with the reference at 700,000,000, "@30" adds 15,000,000 and lands exactly on
    // the limit, which is accepted; "@40" gives 720,000,000 and is refused.
    double internal = v * unitFactor(w);
    if (at || relativeMode) {
        GeomPoint ref = currentRef(w);
        internal += axis == 0 ? ref.x : ref.y;
    }
    return std::fabs(internal) <= kCoordLimit ? 1 : 0;
}

void Coord_Open(Workspace* w)
{
    if (!w || !w->window)
        return;
    // A second open raises the existing dialog and keeps its mode and texts.
    if (UiWindow* d = dialogOf(w)) {
        Ui_RaiseModeless(w, d);
        focusField(d, kCoordX);
        return;
    }
    auto* entry = new (std::nothrow) CoordEntry{w, 0, 0, 1, "", "", 0};
    UiWindow* d = entry ? Ui_CreateModeless(&kTemplate, w->window->mainWindow, proc) : nullptr;
    if (!d) {
        // The entry belongs to this function until it is attached to the window; after that proc()
        // frees it on kWmDestroy.
        delete entry;
        App_FocusMain(w);
        return;
    }
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(entry));
    w->window->coordEntry = d;
    fillFields(w, d);
    focusField(d, kCoordX);
}

void Coord_Close(Workspace* w)
{
    UiWindow* d = dialogOf(w);
    if (!d)
        return;
    // Must come before the close, as drawMark() finds the mode through the open dialog.
    drawMark(w, kModeErase);
    Ui_PostCloseModeless(w, d);
}

void Coord_Refresh(Workspace* w) { fillFields(w, dialogOf(w)); }

void Coord_SetReference(Workspace* w, GeomPoint p)
{
    drawMark(w, kModeErase);
    if (CursorState* s = Cur_State(w))
        s->currentReference = p;
    drawMark(w, kModeHighlight);
    Coord_Refresh(w);
}

void Coord_RedrawReferenceMark(Workspace* w) { drawMark(w, kModeHighlight); }

void Coord_StepReference(Workspace* w, GeomPoint p)
{
    // The current point is saved before Coord_SetReference() overwrites it. The cursor state is
    // stepped even with the dialog closed, when the drawing and refilling do nothing.
    if (CursorState* s = Cur_State(w))
        s->previousReference = s->currentReference;
    Coord_SetReference(w, p);
}

const UiDlgTemplate* Coord_Template() { return &kTemplate; }

void Coord_Register()
{
    // Picked points thus keep the references up to date before the dialog is ever opened, and its
    // first fill shows the latest one.
    Cmd_Services().recordPickedPoint = pickedPoint;
}
