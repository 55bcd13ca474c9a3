// Command tables, control shortcuts, text measuring and the field readers.
#include "dialogs/dlg_support.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

namespace {

// Gives dialog procedures access to their controls by id: commands run through static tables, and
// shortcuts skip a control that is missing. The field readers copy a control's text into a fixed
// buffer and parse it. Those for reals and coordinates report an unusable entry and select the
// field, while the integer reader leaves that to its caller. Integer and unit parsing work on
// plain text, apart from any control. Nothing is remembered between calls; results go out through
// the caller's pointers.
constexpr int kMsgDialogFields = 625;

constexpr int kRealFieldSize = 42;  // 41 characters and the terminator
constexpr int kCoordFieldSize = 80; // 79 characters
// This is 1430 mm, or about 56299 mil. It lies well inside int32_t, which lets Ui_UnitsParseValue
// cast once the value is limited.
constexpr double kCoordLimit = 715000000.0;
// Internal units (2 nm) in one mil and one millimetre.
constexpr double kPerMil = 12700.0;
constexpr double kPerMm = 500000.0;

// Compares directly, so the locale plays no part and negative char values are allowed, which
// std::isspace does not accept.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reports first and touches the field afterwards, so the focus ends up there. Selecting the whole
// text lets the next keystroke replace it.
void markField(UiWindow* dialog, int id, int number)
{
    Msg_ReportMessage(kSevError, kMsgDialogFields, number);
    UiWindow* field = Ui_GetDlgItem(dialog, id);
    if (!field)
        return;
    Ui_SendMessage(field, kEmSetSel, 0, -1);
    Ui_SetFocus(field);
}

} // namespace

int Ui_EndDialogCancel(UiWindow* dialog)
{
    Ui_EndDialog(dialog, 0);
    return 1;
}

int Ui_EndDialogOk(UiWindow* dialog)
{
    Ui_EndDialog(dialog, 1);
    return 1;
}

int Ui_DispatchDlgCommand(const UiCmdRow* table, UiWindow* dialog, int id, UiWindow* control, uint32_t code)
{
    // An id of 0 ends the table, so a control with id 0 cannot have a row. A null table simply
    // finds nothing.
    for (const UiCmdRow* row = table; row && row->id != 0; ++row) {
        if (row->id != id)
            continue;
        if (row->form == 0 && row->fn0)
            return row->fn0(dialog);
        if (row->form == 1 && row->fn1)
            return row->fn1(dialog, id);
        if (row->form == 2 && row->fn2)
            return row->fn2(dialog, id, control, code);
        // The first row with the id decides. If its form is unknown or its handler null, later
        // rows with the same id are not tried.
        return 0;
    }
    return 0;
}

// The low half of wParam is the control's id, the high half its notification code, and lParam the
// control's window.
int Ui_DispatchDlgCommandMsg(const UiCmdRow* table, UiWindow* dialog, UiWParam wParam, UiLParam lParam)
{
    return Ui_DispatchDlgCommand(table, dialog, static_cast<int>(Ui_ParamLow(wParam)),
                                 reinterpret_cast<UiWindow*>(lParam), Ui_ParamHigh(wParam));
}

UiResult Ui_SendDlgItem(UiWindow* dialog, int id, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    UiWindow* item = Ui_GetDlgItem(dialog, id);
    return item ? Ui_SendMessage(item, message, wParam, lParam) : 0;
}

int Ui_SetDlgItemText(UiWindow* dialog, int id, const char* text)
{
    UiWindow* item = Ui_GetDlgItem(dialog, id);
    if (!item)
        return 0;
    Ui_SetWindowText(item, text ? text : "");
    Ui_InvalidateRect(item, nullptr, true);
    return 1;
}

int Ui_GetDlgItemText(UiWindow* dialog, int id, char* buffer, int size)
{
    UiWindow* item = Ui_GetDlgItem(dialog, id);
    if (!item) {
        // Emptied so that the field readers parse an empty text instead of whatever the buffer
        // held.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return Ui_GetWindowText(item, buffer, size);
}

int Ui_GetListSelection(UiWindow* dialog, int id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return -1;
    buffer[0] = '\0';
    const UiResult line = Ui_SendDlgItem(dialog, id, kLbGetCurSel, 0, 0);
    // The terminator needs a place too: a line of 10 characters fits only if size is 11 or more.
    // The buffer is already empty when -1 is returned here.
    if (line < 0 || Ui_SendDlgItem(dialog, id, kLbGetTextLen, static_cast<UiWParam>(line), 0) >= size)
        return -1;
    Ui_SendDlgItem(dialog, id, kLbGetText, static_cast<UiWParam>(line), reinterpret_cast<UiLParam>(buffer));
    return static_cast<int>(line);
}

int Ui_SetDlgItemInt(UiWindow* dialog, int id, int32_t value)
{
    // The longest value, -2147483648, takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return Ui_SetDlgItemText(dialog, id, text);
}

int Ui_CheckDlgButton(UiWindow* dialog, int id, int state)
{
    UiWindow* item = Ui_GetDlgItem(dialog, id);
    if (!item)
        return 0;
    Ui_SendMessage(item, kBmSetCheck, static_cast<UiWParam>(state), 0);
    return 1;
}

int Ui_IsDlgButtonChecked(UiWindow* dialog, int id)
{
    return static_cast<int>(Ui_SendDlgItem(dialog, id, kBmGetCheck, 0, 0));
}

// Walks every id from first to last, so the group's ids must be consecutive. A checked id outside
// the range clears the whole group.
int Ui_CheckRadioButton(UiWindow* dialog, int first, int last, int checked)
{
    for (int id = first; id <= last; ++id)
        Ui_CheckDlgButton(dialog, id, id == checked ? 1 : 0);
    return 1;
}

int Ui_EnableDlgItem(UiWindow* dialog, int id, bool enable)
{
    UiWindow* item = Ui_GetDlgItem(dialog, id);
    if (!item)
        return 0;
    Ui_SetWindowEnabled(item, enable);
    return 1;
}

int Ui_ShowDlgItem(UiWindow* dialog, int id, bool show)
{
    UiWindow* item = Ui_GetDlgItem(dialog, id);
    if (!item)
        return 0;
    Ui_ShowWindow(item, show ? kSwShow : kSwHide);
    return 1;
}

// Converts the two corners separately. The rectangle is overwritten even when a conversion fails,
// so the result must be checked.
int Ui_ScreenToClientRect(UiWindow* window, UiRect* rect)
{
    UiPoint a {rect->left, rect->top};
    UiPoint b {rect->right, rect->bottom};
    int ok = Ui_ScreenToClient(window, &a) && Ui_ScreenToClient(window, &b);
    *rect = UiRect {a.x, a.y, b.x, b.y};
    return ok;
}

// Without the control the rectangle is not written, so callers that ignore the result should zero
// it first.
int Ui_GetCtlRect(UiWindow* dialog, int id, UiRect* rect)
{
    UiWindow* item = Ui_GetDlgItem(dialog, id);
    if (!item || !Ui_GetWindowRect(item, rect))
        return 0;
    return Ui_ScreenToClientRect(dialog, rect);
}

void Ui_MeasureText(GdiDC* dc, const char* text, UiRect* rect)
{
    *rect = UiRect {0, 0, 0, 0};
    if (!text)
        return;
    GdiTextMetrics metrics {};
    Gdi_GetTextMetrics(dc, &metrics);
    std::string line;
    int32_t width = 0;
    int32_t height = 0;
    for (const char* p = text;; ++p) {
        // Skipping the carriage return makes CR LF count as one line break.
        if (*p == '\r')
            continue;
        if (*p != '\n' && *p != '\0') {
            line.push_back(*p);
            continue;
        }
        GdiSize size {};
        Gdi_GetTabbedTextExtent(dc, line.c_str(), line.size(), &size);
        width = size.cx > width ? size.cx : width;
        height += line.empty() || size.cy == 0 ? metrics.height + metrics.externalLeading : size.cy;
        line.clear();
        if (*p == '\0')
            break;
    }
    *rect = UiRect {0, 0, width, height};
}

int Ui_GetDlgReal(UiWindow* dialog, int id, double* value)
{
    char text[kRealFieldSize] = {};
    Ui_GetDlgItemText(dialog, id, text, sizeof text);
    double v = 0.0;
    // Blank or non-numeric text gives 13, and -2 gives 1. Text after the number is ignored, so
    // 3.5x reads as 3.5. The comparison also turns NaN away.
    int code = std::sscanf(text, "%lf", &v) == 1 ? (v >= 0.0 ? kUiFieldOk : kUiFieldBad) : kUiFieldNoNumber;
    if (code != kUiFieldOk) {
        Ui_MarkBadReal(dialog, id);
        return code;
    }
    *value = v;
    return kUiFieldOk;
}

void Ui_MarkBadReal(UiWindow* dialog, int id) { markField(dialog, id, 1); }

void Ui_MarkBadCoord(UiWindow* dialog, int id) { markField(dialog, id, 2); }

int32_t Ui_UnitsParseValue(const char* text, int unit)
{
    double v = 0.0;
    // Null, text without a number, infinity and NaN all become 0.
    if (!text || std::sscanf(text, "%lf", &v) != 1 || !std::isfinite(v))
        v = 0.0;
    double internal = v * (unit == 0 ? kPerMil : kPerMm);
    // Rounding works on the magnitude, so halves go away from zero: -0.5 becomes -1, where a plain
    // floor(x + 0.5) would give 0. A text of 1.5 in mil gives 19050.
    internal = internal < 0 ? -std::floor(-internal + 0.5) : std::floor(internal + 0.5);
    // Limiting must come before the cast, because converting a double outside the int32_t range is
    // undefined.
    if (internal > kCoordLimit)
        internal = kCoordLimit;
    if (internal < -kCoordLimit)
        internal = -kCoordLimit;
    return static_cast<int32_t>(internal);
}

int Ui_GetDlgCoord(UiWindow* dialog, int id, int unit, int32_t* value)
{
    char text[kCoordFieldSize] = {};
    Ui_GetDlgItemText(dialog, id, text, sizeof text);
    // The probe only shows whether a number is there; Ui_UnitsParseValue reads the text again for
    // the value.
    double probe = 0.0;
    if (std::sscanf(text, "%lf", &probe) == 0) { // EOF on a blank field reads as 0
        Ui_MarkBadCoord(dialog, id);
        return kUiFieldNoNumber;
    }
    *value = Ui_UnitsParseValue(text, unit);
    return kUiFieldOk;
}

// Clears the value first, so a failure leaves 0, whereas the real and coordinate readers leave the
// caller's value alone.
int Ui_ParseDlgInt(const char* text, int32_t* value)
{
    *value = 0;
    if (!text || !*text)
        return kUiFieldNoNumber;
    const char* p = text;
    while (isBlank(*p))
        ++p;
    bool negative = false;
    bool sign = *p == '+' || *p == '-';
    if (sign) {
        negative = *p == '-';
        ++p;
        // Blanks may follow the sign, so "- 5" reads as -5, but a sign with nothing after it is
        // refused.
        while (isBlank(*p))
            ++p;
        if (*p == '\0')
            return kUiFieldBad;
    }
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Checked after every digit, so the 64-bit sum cannot overflow however long the text is.
        // The accepted range is -2147483647 to 2147483647.
        if (magnitude > 2147483647)
            return kUiFieldBad;
    }
    while (isBlank(*p))
        ++p;
    // Anything left after the trailing blanks, as in 12a or 1.5, makes the whole text bad.
    if (*p != '\0')
        return kUiFieldBad;
    *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return kUiFieldOk;
}

int Ui_GetDlgInt(UiWindow* dialog, int id, int32_t* value)
{
    char text[kCoordFieldSize] = {};
    Ui_GetDlgItemText(dialog, id, text, sizeof text);
    return Ui_ParseDlgInt(text, value);
}

int Ui_RejectBadName(Workspace* w, const char* name, const char* caption)
{
    bool blank = true;
    bool white = false;
    // A null name is treated as empty. Blank takes precedence over white space: two spaces give
    // text 3, while "a b" gives text 4.
    for (const char* p = name ? name : ""; *p; ++p) {
        if (isBlank(*p))
            white = true;
        else
            blank = false;
    }
    if (!blank && !white)
        return 0;
    // A running macro only suppresses the box; the name is refused all the same.
    bool macro = w && w->command && w->command->busy;
    if (!macro)
        Ui_WarningBox(w, Msg_GetText(kMsgDialogFields, blank ? 3 : 4), caption);
    return 1;
}

int Ui_SetFileFilter(char* out, int size, const char* text)
{
    if (!out || size < 2 || !text || !*text)
        return 0;
    // Two places are kept for the closing zeros: a size of 100 keeps at most 98 characters.
    int keep = size - 2 < 259 ? size - 2 : 259;
    int n = 0;
    for (; text[n] && n < keep; ++n)
        out[n] = text[n];
    out[n] = '\0';
    out[n + 1] = '\0';
    char separator = out[n - 1];
    // With "Text|*.txt|" both bars become zeros, leaving the entries "Text" and "*.txt" ahead of
    // the closing zeros.
    for (int i = 0; i < n; ++i) {
        if (out[i] == separator)
            out[i] = '\0';
    }
    return 1;
}
