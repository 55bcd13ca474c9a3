#pragma once
// What every dialog procedure calls: command tables, control shortcuts, field readers with their
// error marking, text measuring, centring and placement, remembered positions.
#include <cstdint>

#include "dialogs/dlg_template.h"

struct GdiDC;
struct Workspace;

// A row of a dialog's command table (static data; a row with id 0 ends the table). Form 0 calls
// handler(dialog), form 1 handler(dialog, id), form 2 handler(dialog, id, control, notification).
using UiCmdFn0 = int (*)(UiWindow* dialog);
using UiCmdFn1 = int (*)(UiWindow* dialog, int id);
using UiCmdFn2 = int (*)(UiWindow* dialog, int id, UiWindow* control, uint32_t code);
struct UiCmdRow {
    int id;
    int form;
    UiCmdFn0 fn0;
    UiCmdFn1 fn1;
    UiCmdFn2 fn2;
};
constexpr UiCmdRow Ui_CmdRow(int id, UiCmdFn0 fn) { return UiCmdRow {id, 0, fn, nullptr, nullptr}; }
constexpr UiCmdRow Ui_CmdRow(int id, UiCmdFn1 fn) { return UiCmdRow {id, 1, nullptr, fn, nullptr}; }
constexpr UiCmdRow Ui_CmdRow(int id, UiCmdFn2 fn) { return UiCmdRow {id, 2, nullptr, nullptr, fn}; }

// Ready-made handlers for a table's Cancel and OK rows, for dialogs that stored their values as
// the user went (or store none): the modal loop ends with 0 (nothing chosen) or 1 (go on),
// whatever the button is labelled. Both answer 1, handled.
int Ui_EndDialogCancel(UiWindow* dialog);
int Ui_EndDialogOk(UiWindow* dialog);

// The first row with the id runs (its handler's result); no row, or an unknown form: 0.
int Ui_DispatchDlgCommand(const UiCmdRow* table, UiWindow* dialog, int id, UiWindow* control, uint32_t code);
// The same from a kWmCommand's parameters.
int Ui_DispatchDlgCommandMsg(const UiCmdRow* table, UiWindow* dialog, UiWParam wParam, UiLParam lParam);

// Control shortcuts: 0 (or kLbErr for the list ones) when the dialog has no such control.
UiResult Ui_SendDlgItem(UiWindow* dialog, int id, uint32_t message, UiWParam wParam, UiLParam lParam);
int Ui_SetDlgItemText(UiWindow* dialog, int id, const char* text);
int Ui_GetDlgItemText(UiWindow* dialog, int id, char* buffer, int size);
// The text of a list box's selected line into the buffer: the line's index, or -1 (the buffer
// emptied) when no line is selected or the line does not fit.
int Ui_GetListSelection(UiWindow* dialog, int id, char* buffer, int size);
int Ui_SetDlgItemInt(UiWindow* dialog, int id, int32_t value);
int Ui_CheckDlgButton(UiWindow* dialog, int id, int state);
int Ui_IsDlgButtonChecked(UiWindow* dialog, int id);
// Ticks `checked` and clears the others of first..last.
int Ui_CheckRadioButton(UiWindow* dialog, int first, int last, int checked);
int Ui_EnableDlgItem(UiWindow* dialog, int id, bool enable);
int Ui_ShowDlgItem(UiWindow* dialog, int id, bool show);

// A control's rectangle in the dialog's client coordinates; 0 without the control.
int Ui_GetCtlRect(UiWindow* dialog, int id, UiRect* rect);
int Ui_ScreenToClientRect(UiWindow* window, UiRect* rect);
// Size of a multi-line text in the DC: widest line, heights summed (an empty line counts the
// font's height plus external leading). {0, 0, width, height}.
void Ui_MeasureText(GdiDC* dc, const char* text, UiRect* rect);

// Field readers: 0 good, 1 out of range or bad form, 13 no number (or empty).
constexpr int kUiFieldOk = 0;
constexpr int kUiFieldBad = 1;
constexpr int kUiFieldNoNumber = 13;
// A real of 0.0 or more; otherwise the field is marked (625/1) and nothing stored.
int Ui_GetDlgReal(UiWindow* dialog, int id, double* value);
void Ui_MarkBadReal(UiWindow* dialog, int id);
// A coordinate in the user unit (0 mil, else mm) as internal units, limited to +-715,000,000;
// a text that holds no number is marked (625/2) and gives 13; an empty field reads as 0.
int Ui_GetDlgCoord(UiWindow* dialog, int id, int unit, int32_t* value);
void Ui_MarkBadCoord(UiWindow* dialog, int id);
// A signed 32-bit whole number with optional blanks and sign; no marking.
int Ui_GetDlgInt(UiWindow* dialog, int id, int32_t* value);
// The same rules on a text (tests and non-dialog callers).
int Ui_ParseDlgInt(const char* text, int32_t* value);
// The first number of a text in a user unit (0 mil, 1 mm) as internal units, rounded half away
// from zero and limited to +-715,000,000; a text without a number reads 0.
int32_t Ui_UnitsParseValue(const char* text, int unit);
// 0 when the name is non-blank and has no white space; else 1 after a warning box (625/3 blank,
// 625/4 white space; none while a macro runs).
int Ui_RejectBadName(Workspace* w, const char* name, const char* caption);

// Centring on the screen without resizing: x = ((W - w) / 2 + 4) rounded down to a multiple of 8.
void Ui_CenterWindow(UiWindow* window);
// The main window's client area less the tool bar (top), layer bar (left) and status bar (bottom).
void Ui_GetFreeClientRect(Workspace* w, UiRect* rect);
void Ui_ToScreenIfPopup(Workspace* w, UiWindow* window, int32_t* x, int32_t* y);
void Ui_PlaceTopLeft(Workspace* w, UiWindow* window);
void Ui_PlaceTopRight(Workspace* w, UiWindow* window);
void Ui_PlaceBottomLeft(Workspace* w, UiWindow* window);
void Ui_PlaceBottomRight(Workspace* w, UiWindow* window);
void Ui_PlaceCentred(Workspace* w, UiWindow* window);

struct UiSavedPos {
    int valid;
    int32_t dx;
    int32_t dy;
    UiRect mainRect;
};
void Ui_SavePosition(Workspace* w, UiWindow* dialog, UiSavedPos* pos);
int Ui_CheckSavedPosition(Workspace* w, UiWindow* dialog, UiSavedPos* pos);
void Ui_RestorePosition(Workspace* w, UiWindow* dialog, const UiSavedPos* pos);

// The filter rule of the file dialogs: the text's last character separates description and
// pattern pairs; the result is a double-zero-ended list in `out` (at most 259 characters kept).
// An empty text leaves `out` as it was; 1 when a filter was set.
int Ui_SetFileFilter(char* out, int size, const char* text);
