// The own message box ("OwnMessageBox"), the timed message box ("tMessageBox") and the script's
// message box ("SBMessageBox", the own box without its check box and with the captions of module
// 793): the box is fitted to its text, the buttons laid out in a row with the default one on
// control 1002.
#include "dialogs/internal/dlg_box.h"

#include <cstdio>
#include <cstring>

#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

// Turns a text, a caption and message box type bits into a Record and runs one of three modal
// dialogs on it, all served by boxProc. The Record lives on the stack of the run function; the
// init message brings its address, and the window's user data keeps it for later messages. On init
// the buttons are assigned to controls, then the window is measured, resized and filled; later
// messages end the dialog with an answer taken from the Record. That answer is the dialog's
// result, while the check box state and the Escape mark come back in the Record.
constexpr int kMsgOwnBoxButtons = 754;
constexpr int kMsgScriptBoxButtons = 793;

namespace dlg_box {

namespace {

// The three button ids are the same in all the templates, so the layout and command code serves
// every box. The icon control stays hidden: it only marks the place where paintIcon draws.
constexpr UiDlgItem kOwnItems[] = {
    {kOwnBoxIcon, UiCtlKind::Picture, "", 15, 15, 32, 32, kUiDlgHidden, 0},
    {kOwnBoxText, UiCtlKind::Text, "", 60, 15, 484, 16, 0, 0},
    {kBoxButton1, UiCtlKind::Button, "", 120, 44, 82, 23, kUiDlgTabStop | kUiDlgGroup, 0},
    {kBoxButton2, UiCtlKind::Button, "", 220, 44, 82, 23, kUiDlgTabStop, 0},
    {kBoxButton3, UiCtlKind::Button, "", 320, 44, 82, 23, kUiDlgTabStop, 0},
    {kOwnBoxShowAgain, UiCtlKind::Check, "Show this message again", 10, 76, 220, 16, kUiDlgTabStop, 0},
};
// The script's box has the own box's controls but its last, the check box.
constexpr int kScriptItemCount = static_cast<int>(sizeof kOwnItems / sizeof kOwnItems[0]) - 1;

// The countdown text takes the part the check box has in the own box: the one extra control that
// fitBox keeps at its distance from the bottom edge.
constexpr UiDlgItem kTimedItems[] = {
    {kTimedBoxIcon, UiCtlKind::Picture, "", 15, 12, 32, 32, kUiDlgHidden, 0},
    {kTimedBoxText, UiCtlKind::Text, "", 60, 12, 484, 16, 0, 0},
    {kBoxButton1, UiCtlKind::Button, "", 150, 40, 45, 23, kUiDlgTabStop | kUiDlgGroup, 0},
    {kBoxButton2, UiCtlKind::Button, "", 250, 40, 45, 23, kUiDlgTabStop, 0},
    {kBoxButton3, UiCtlKind::Button, "", 350, 40, 45, 23, kUiDlgTabStop, 0},
    {kTimedBoxCountdown, UiCtlKind::Text, "", 10, 50, 40, 16, 0, 0},
};

// Indexed by answer - 1, so the order must follow the answer numbers 1 (OK) to 7 (No).
const char* const kFixedCaptions[] = {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};

// Buttons of each set as answers; the numbers of 754/n (own box) and 793/n (script box) follow
// OK 1, Cancel 2, Yes 3, No 4, Abort 5, Retry 6, Ignore 7.
int catalogueNumber(int answer)
{
    // Indexed by the answer itself, entry 0 being a filler. Yes is answer 6 and gives catalogue
    // number 3; an answer outside 1 to 7 falls back to the number of OK.
    static const int kNumbers[] = {0, 1, 2, 5, 6, 7, 3, 4};
    return answer >= 1 && answer <= 7 ? kNumbers[answer] : 1;
}

UiRect rectOf(UiWindow* dialog, int id)
{
    UiRect r {};
    Ui_GetCtlRect(dialog, id, &r);
    return r;
}

UiRect clientOf(UiWindow* dialog)
{
    UiRect r {};
    Ui_GetClientRect(dialog, &r);
    return r;
}

void moveItem(UiWindow* dialog, int id, int32_t x, int32_t y, int32_t w, int32_t h)
{
    Ui_MoveWindow(Ui_GetDlgItem(dialog, id), x, y, w, h, true);
}

// Without an icon the text takes over the icon's room: its left edge moves to the distance its
// right edge has from the client's right edge.
void textWithoutIcon(UiWindow* dialog, int textId)
{
    // The right edge stays where it is: the left edge moves to rightGap, and the width becomes the
    // old right edge less rightGap.
    UiRect t = rectOf(dialog, textId);
    int32_t rightGap = clientOf(dialog).right - t.right;
    moveItem(dialog, textId, rightGap, t.top, t.right - rightGap, t.bottom - t.top);
}

// The row of controls the records go to, so that the default record lands on control 1002.
void assignControls(Record* r)
{
    // Row = which record is the default, column = record index, value = the control it goes to. In
    // the last row record 2 lands on kBoxButton1 and records 0 and 1 move on to the next two
    // controls.
    static const int kOrder[3][3] = {{kBoxButton1, kBoxButton2, kBoxButton3},
                                     {kBoxButton2, kBoxButton1, kBoxButton3},
                                     {kBoxButton2, kBoxButton3, kBoxButton1}};
    // A default button the set does not have leaves row 0, so the first button is the default; an
    // OK box asked for its second button still defaults to OK.
    int row = 0;
    if ((r->type & kMbDefButton2) && r->count >= 2)
        row = 1;
    if ((r->type & 0xF00) == kMbDefButton3 && r->count == 3)
        row = 2;
    for (int i = 0; i < r->count; ++i) {
        // Both directions are kept: the record knows its control for the layout, and the control's
        // slot knows its answer for the command handler. The slot index relies on consecutive
        // button ids.
        r->buttons[i].controlId = kOrder[row][i];
        r->controlAnswer[kOrder[row][i] - kBoxButton1] = r->buttons[i].answer;
    }
}

// The distances that must survive the resize. bottom and keep run from the top of the button and
// of the extra control down to the client's bottom edge, so they include the control's own height;
// frameW and frameH are what the window has beyond its client area.
struct Measures {
    int32_t left, right, top, gap, bottom, keep, frameW, frameH;
};

// Must run while the controls still stand as the template placed them, since fitBox rebuilds the
// box from these distances. In the own box's template the gap is 44 - (15 + 16) = 13.
Measures measure(UiWindow* dialog, int textId, int keepId)
{
    UiRect client = clientOf(dialog);
    UiRect text = rectOf(dialog, textId);
    UiRect button = rectOf(dialog, kBoxButton1);
    UiRect keep = rectOf(dialog, keepId);
    UiRect outer {};
    Ui_GetWindowRect(dialog, &outer);
    return Measures {text.left, client.right - text.right, text.top, button.top - text.bottom,
                     client.bottom - button.top, client.bottom - keep.top,
                     (outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
}

// Measures with the text control's own device context. Without one the size stays zero, and fitBox
// falls back to its minimum width.
UiRect measureText(UiWindow* dialog, int textId, const char* text)
{
    UiRect size {};
    UiWindow* control = Ui_GetDlgItem(dialog, textId);
    GdiDC* dc = Gdi_GetDC(control);
    if (dc) {
        Ui_MeasureText(dc, text, &size);
        Gdi_ReleaseDC(control, dc);
    }
    return size;
}

void layOutButtons(UiWindow* dialog, const Record* r, int32_t gap, int32_t bottomGap)
{
    // The button size is read before the loop below moves the buttons away.
    UiRect b = rectOf(dialog, kBoxButton1);
    int32_t c = b.right - b.left;
    int32_t h = b.bottom - b.top;
    // All three buttons are first put out of sight and disabled, so a control the set does not use
    // can neither be seen nor pressed.
    for (int id = kBoxButton1; id <= kBoxButton3; ++id) {
        moveItem(dialog, id, -1000, -1000, c, h);
        Ui_ShowDlgItem(dialog, id, false);
        Ui_EnableDlgItem(dialog, id, false);
    }
    UiRect client = clientOf(dialog);
    // Two buttons 82 wide with a gap of 8 make a row of 172; in a client 200 wide it starts at
    // (200 - 172 + 1) / 2 = 14.
    int32_t row = r->count * c + (r->count - 1) * gap;
    int32_t x = (client.right - row + 1) / 2;
    // Goes by record, not by control id, so the buttons keep the order of their set on screen
    // whichever of them is the default.
    for (int i = 0; i < r->count; ++i) {
        int id = r->buttons[i].controlId;
        moveItem(dialog, id, x, client.bottom - bottomGap, c, h);
        Ui_SetDlgItemText(dialog, id, r->buttons[i].caption);
        Ui_ShowDlgItem(dialog, id, true);
        Ui_EnableDlgItem(dialog, id, true);
        x += c + gap;
    }
}

void fitBox(UiWindow* dialog, Record* r)
{
    int textId = r->timed ? kTimedBoxText : kOwnBoxText;
    int iconId = r->timed ? kTimedBoxIcon : kOwnBoxIcon;
    int keepId = r->timed ? kTimedBoxCountdown : r->script ? 0 : kOwnBoxShowAgain; // 0: none kept
    Ui_ShowDlgItem(dialog, iconId, false);
    if (!r->icon)
        textWithoutIcon(dialog, textId);
    // Taken after the text may have moved into the icon's room, so that the left margin is the
    // final one, and before the window changes size.
    Measures m = measure(dialog, textId, keepId);
    UiRect t = rectOf(dialog, textId);
    UiRect size = measureText(dialog, textId, r->text);
    int32_t c = rectOf(dialog, kBoxButton1).right - rectOf(dialog, kBoxButton1).left;
    // For a button 82 wide the own box's gap is 83 / 10 = 8, and two buttons need at least 2 * 82
    // + 3 * 8 = 188. The timed box reserves room for three buttons whatever its set: 45 wide gives
    // a gap of 23 and a minimum of 227.
    int32_t gap = r->timed ? (c + 1) / 2 : (c + 1) / 10;
    int32_t minimum = r->timed ? 3 * c + 4 * gap : r->count * c + (r->count + 1) * gap;
    // The text may narrow the box but not widen it beyond the template's text control; the minimum
    // for the buttons wins over both.
    int32_t width = size.right < t.right - t.left ? size.right : t.right - t.left;
    width = width < minimum ? minimum : width;
    int32_t height = size.bottom;
    UiRect outer {};
    Ui_GetWindowRect(dialog, &outer);
    Ui_MoveWindow(dialog, outer.left, outer.top, width + m.left + m.right + m.frameW,
                  height + m.top + m.gap + m.bottom + m.frameH, false);
    moveItem(dialog, textId, t.left, t.top, width, height);
    // A text taller than the icon centres the icon beside it: height 60 against 32 moves it down
    // by 29 / 2 = 14.
    UiRect icon = rectOf(dialog, iconId);
    if (height > icon.bottom - icon.top)
        moveItem(dialog, iconId, icon.left, icon.top + (height - (icon.bottom - icon.top) + 1) / 2,
                 icon.right - icon.left, icon.bottom - icon.top);
    // Needs the window's new size, because the row is centred in the client area and placed from
    // its bottom edge.
    layOutButtons(dialog, r, gap, m.bottom);
    if (r->script)
        return; // no control below the text but the buttons
    UiRect keep = rectOf(dialog, keepId);
    moveItem(dialog, keepId, keep.left, clientOf(dialog).bottom - m.keep, keep.right - keep.left,
             keep.bottom - keep.top);
}

void showCountdown(UiWindow* dialog, int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", seconds);
    Ui_SetDlgItemText(dialog, kTimedBoxCountdown, text);
}

UiResult initBox(UiWindow* dialog, Record* r)
{
    Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(r));
    // Has to come before fitBox, whose button layout reads the control ids set here.
    assignControls(r);
    fitBox(dialog, r);
    Ui_CenterWindow(dialog);
    Ui_SetWindowText(dialog, r->caption);
    Ui_SetDlgItemText(dialog, r->timed ? kTimedBoxText : kOwnBoxText, r->text);
    if (r->script)
        return 1; // neither check box nor countdown
    if (!r->timed) {
        r->showAgain = 1;
        Ui_CheckDlgButton(dialog, kOwnBoxShowAgain, 1);
    } else if (r->seconds <= 0) {
        // With no time to wait the box ends during its own init with the default button's answer.
        Ui_SetDlgItemText(dialog, kTimedBoxCountdown, "");
        Ui_EndDialog(dialog, r->controlAnswer[0]);
    } else if (Ui_SetTimer(dialog, kTimedBoxTimer, 1000, nullptr)) {
        showCountdown(dialog, r->seconds);
    } else {
        // Without a timer the box shows no countdown and stays until the user answers.
        Ui_SetDlgItemText(dialog, kTimedBoxCountdown, "");
    }
    return 1;
}

// Escape: the first answer for OK, the second (Cancel, No) for the two-button sets, the third
// (Ignore, Cancel) for the three-button sets.
int escapeAnswer(const Record* r)
{
    // Slot 0 belongs to kBoxButton1, the default button, so Escape gives the same answer as a
    // countdown that runs out.
    if (r->timed)
        return r->controlAnswer[0];
    // Uses the order of the set, not of the controls, so the choice of default button does not
    // change what Escape answers.
    int index = r->count - 1;
    return r->buttons[index].answer;
}

void endBox(UiWindow* dialog, Record* r, int answer)
{
    if (r->timed)
        Ui_KillTimer(dialog, kTimedBoxTimer);
    Ui_EndDialog(dialog, answer);
}

UiResult commandBox(UiWindow* dialog, Record* r, int id)
{
    if (id >= kBoxButton1 && id <= kBoxButton3) {
        endBox(dialog, r, r->controlAnswer[id - kBoxButton1]);
        return 1;
    }
    if (id == kIdCancel) {
        // Kept apart from the answer, because Escape can give the same number as a pressed button;
        // runScript passes the mark on.
        r->escaped = true;
        endBox(dialog, r, escapeAnswer(r));
        return 1;
    }
    if (id == kOwnBoxShowAgain && !r->timed && !r->script) {
        // Read at every click, since the control is gone by the time runOwn looks at the record.
        r->showAgain = Ui_IsDlgButtonChecked(dialog, kOwnBoxShowAgain);
        return 1;
    }
    return 0;
}

void paintIcon(UiWindow* dialog, const Record* r)
{
    UiPaint paint {};
    GdiDC* dc = Gdi_BeginPaint(dialog, &paint);
    if (!dc)
        return;
    // Painted even where the place is small: the square is always 32 by 32 from the hidden
    // control's corner. Stop is red and the other icons blue; any icon but question and
    // information shows an exclamation mark.
    if (r->icon) {
        UiRect place = rectOf(dialog, r->timed ? kTimedBoxIcon : kOwnBoxIcon);
        GdiColor color = r->icon == kMbIconStop ? Gdi_Rgb(0xC0, 0, 0) : Gdi_Rgb(0x20, 0x50, 0xC0);
        GdiRect area {place.left, place.top, place.left + 32, place.top + 32};
        GdiBrush* brush = Gdi_CreateSolidBrush(color);
        Gdi_FillRect(dc, &area, brush);
        Gdi_DeleteBrush(brush);
        const char* mark = r->icon == kMbIconQuestion ? "?" : r->icon == kMbIconInformation ? "i" : "!";
        Gdi_SetBkMode(dc, kGdiTransparent);
        Gdi_SetTextColor(dc, Gdi_Rgb(0xFF, 0xFF, 0xFF));
        Gdi_TextOut(dc, place.left + 12, place.top + 8, mark, 1);
    }
    Gdi_EndPaint(dialog, &paint, dc);
}

UiResult tick(UiWindow* dialog, Record* r, UiWParam id)
{
    if (id != kTimedBoxTimer || !r->timed)
        return 0;
    // Counts down before it tests: with 3 seconds the box opens on 3, shows 2 and 1, and the third
    // tick ends it with the default answer.
    if (--r->seconds <= 0)
        endBox(dialog, r, r->controlAnswer[0]);
    else
        showCountdown(dialog, r->seconds);
    return 1;
}

} // namespace

const UiDlgTemplate kOwnBoxTemplate {"OwnMessageBox", "", 537, 99, kBoxButton1, kOwnItems,
                                     static_cast<int>(sizeof kOwnItems / sizeof kOwnItems[0])};
const UiDlgTemplate kTimedBoxTemplate {"tMessageBox", "", 537, 73, kBoxButton1, kTimedItems,
                                       static_cast<int>(sizeof kTimedItems / sizeof kTimedItems[0])};
const UiDlgTemplate kScriptBoxTemplate {"SBMessageBox", "", 537, 75, kBoxButton1, kOwnItems, kScriptItemCount};

// Text and caption are kept as pointers, so the caller's strings must last until the box closes;
// null becomes an empty string. Button captions are copied and cut to the size of their field.
void initRecord(Record* r, const char* text, const char* caption, uint32_t type, bool timed, int seconds)
{
    *r = Record {};
    r->text = text ? text : "";
    r->caption = caption ? caption : "";
    r->type = type;
    r->timed = timed;
    r->seconds = seconds;
    // The low four bits choose the button set; a value above 5 becomes set 0.
    r->set = static_cast<int>(type & 0xF) <= 5 ? static_cast<int>(type & 0xF) : 0;
    int icon = static_cast<int>(type & 0xF0);
    // Just these four values count as an icon; any other combination of the icon bits gives a box
    // without one.
    r->icon = icon == 16 || icon == 32 || icon == 48 || icon == 64 ? icon : 0;
    int answers[3] = {};
    r->count = Ui_MessageBoxButtons(static_cast<uint32_t>(r->set), answers);
    for (int i = 0; i < r->count; ++i) {
        r->buttons[i].answer = answers[i];
        const char* label = timed ? kFixedCaptions[answers[i] - 1] : Msg_GetText(kMsgOwnBoxButtons, catalogueNumber(answers[i]));
        std::snprintf(r->buttons[i].caption, sizeof r->buttons[i].caption, "%s", label ? label : "");
    }
}

// Builds the record as for the own box, then replaces the captions. The script mark is what keeps
// the shared code away from the check box that its template lacks.
void initScriptRecord(Record* r, const char* text, const char* caption, uint32_t type)
{
    initRecord(r, text, caption, type, false, 0);
    r->script = true;
    for (int i = 0; i < r->count; ++i) {
        const char* label = Msg_GetText(kMsgScriptBoxButtons, catalogueNumber(r->buttons[i].answer));
        std::snprintf(r->buttons[i].caption, sizeof r->buttons[i].caption, "%s", label ? label : "");
    }
}

UiResult boxProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The init message carries the record itself; afterwards it comes from the user data initBox
    // stored. A message that arrives before then finds no record and is left unhandled.
    auto* r = reinterpret_cast<Record*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!r)
        return 0;
    switch (message) {
    case kWmInitDialog:
        return initBox(dialog, r);
    case kWmCommand:
        return commandBox(dialog, r, static_cast<int>(Ui_ParamLow(wParam)));
    case kWmTimer:
        return tick(dialog, r, wParam);
    case kWmPaint:
        paintIcon(dialog, r);
        return 1;
    default:
        return 0;
    }
}

int runOwn(UiWindow* owner, const char* text, const char* caption, uint32_t type, int* showAgain)
{
    Record r;
    initRecord(&r, text, caption, type, false, 0);
    int answer = static_cast<int>(Ui_DialogBoxParam(&kOwnBoxTemplate, owner, boxProc, reinterpret_cast<UiLParam>(&r)));
    // When the dialog fails with -1 the caller's value stays as it was. showAgain must not be
    // null, whereas runScript accepts a null escaped.
    if (answer != -1)
        *showAgain = r.showAgain;
    return answer;
}

int runScript(UiWindow* owner, const char* text, const char* caption, uint32_t type, int* escaped)
{
    Record r;
    initScriptRecord(&r, text, caption, type);
    int answer = static_cast<int>(Ui_DialogBoxParam(&kScriptBoxTemplate, owner, boxProc, reinterpret_cast<UiLParam>(&r)));
    if (escaped)
        *escaped = r.escaped ? 1 : 0;
    return answer;
}

int runTimed(UiWindow* owner, const char* text, const char* caption, uint32_t type, int seconds)
{
    Record r;
    initRecord(&r, text, caption, type, true, seconds);
    return static_cast<int>(Ui_DialogBoxParam(&kTimedBoxTemplate, owner, boxProc, reinterpret_cast<UiLParam>(&r)));
}

} // namespace dlg_box
