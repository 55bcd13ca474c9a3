// The two questions of the HP-GL reader: "Enter Scale" (a drawing too large for the design) and
// "Sheet size" (a file that scales without giving its plot size).
#include <cstdio>

#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "gerber/hpgl_read.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Both templates use the same kOk and kCancel ids, so the two dialog procedures can test for them
// alike.
enum : int { kFactor = 503, kSheetList = 8001, kOk = 1998, kCancel = 1999, kCancelAll = 1992 };

const UiDlgItem kScaleItems[] = {
    {100, UiCtlKind::Text, "The HPGL data will not fit within the database boundaries", 12, 10, 380, 18},
    {101, UiCtlKind::Text, "Please enter scale factor:", 12, 36, 200, 18},
    {kFactor, UiCtlKind::Edit, "", 216, 32, 170, 22, kUiDlgTabStop, 29},
    {kOk, UiCtlKind::Button, "OK", 232, 70, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 314, 70, 72, 24, kUiDlgTabStop},
};
// The item count comes from the array itself, so a control added to kScaleItems needs no second
// edit here.
const UiDlgTemplate kScaleTemplate{"hpglScaleDlg", "Enter Scale", 398, 104, kOk, kScaleItems,
                                   static_cast<int>(sizeof kScaleItems / sizeof kScaleItems[0])};

const UiDlgItem kSheetItems[] = {
    {100, UiCtlKind::Text, "The file you have selected does not contain information about plot size.", 12, 10, 440,
     18},
    {101, UiCtlKind::Text, "Please choose plot sheet size", 12, 34, 300, 18},
    {kSheetList, UiCtlKind::List, "", 12, 58, 280, 100, kUiDlgTabStop | kUiDlgBorder},
    {kOk, UiCtlKind::Button, "OK", 304, 58, 90, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 304, 88, 90, 24, kUiDlgTabStop},
    {kCancelAll, UiCtlKind::Button, "Cancel All", 304, 118, 90, 24, kUiDlgTabStop},
};
const UiDlgTemplate kSheetTemplate{"HpglSizeDlg", "Sheet size", 460, 170, kOk, kSheetItems,
                                   static_cast<int>(sizeof kSheetItems / sizeof kSheetItems[0])};

// The position in this array is the list row and also the number returned to the caller: "C Size"
// is 2. Reordering changes what callers receive, and a sixth entry would also need the limits in
// selectedSheet and Hpgl_SheetSizeDialog raised.
const char* const kSheetNames[5] = {"A Size (11 x 8.5)", "B Size (17 x 11)", "C Size (22 x 17)",
                                    "D Size (34 x 22)", "E Size (44 x 34)"};

// Ends the dialog with 1 on acceptance and 0 on cancel. The new factor does not travel in that
// result but is written through the pointer passed at creation.
UiResult scaleProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The factor being edited, kept in the dialog's user data from kWmInitDialog on.
    auto* factor = reinterpret_cast<double*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        char text[64];
        // Six decimals are shown, so accepting an untouched 0.12345678 stores 0.123457.
        std::snprintf(text, sizeof text, "%lf", factor ? *factor : 1.0);
        Ui_SetDlgItemText(dialog, kFactor, text);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        char text[30] = "";
        Ui_GetDlgItemText(dialog, kFactor, text, sizeof text);
        if (!text[0])
            return 1; // an empty edit keeps the dialog open
        double v = 0;
        // Only the leading number counts, so "2.5x" gives 2.5. Zero, negative values and anything
        // from 1e9 up leave the factor as it was, yet the dialog still closes as accepted.
        if (factor && std::sscanf(text, "%lf", &v) == 1 && v > 0 && v < 1e9)
            *factor = v; // a text that does not read keeps the proposed factor
        Ui_EndDialog(dialog, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

int selectedSheet(UiWindow* dialog)
{
    const int i = static_cast<int>(Ui_SendDlgItem(dialog, kSheetList, kLbGetCurSel, 0, 0));
    // A row outside 0 to 4, such as a negative result for no selection, counts as the first sheet.
    return i >= 0 && i < 5 ? i : 0;
}

UiResult sheetProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam)
{
    if (message == kWmInitDialog) {
        Ui_CenterWindow(dialog);
        for (const char* name : kSheetNames)
            Ui_SendDlgItem(dialog, kSheetList, kLbAddString, 0, reinterpret_cast<UiLParam>(name));
        // With the first row preselected, OK without a choice returns 0.
        Ui_SendDlgItem(dialog, kSheetList, kLbSetCurSel, 0, 0);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    // The list sends commands for other events too, so the notification code in the high half must
    // be a double click before it counts as OK.
    if (id == kOk || id == kIdOk || (id == kSheetList && Ui_ParamHigh(wParam) == kLbnDblClk))
        Ui_EndDialog(dialog, selectedSheet(dialog));
    else if (id == kCancel || id == kIdCancel)
        Ui_EndDialog(dialog, -1);
    else if (id == kCancelAll)
        Ui_EndDialog(dialog, -2);
    // Results share one number: rows are 0 and up, -1 cancels, -2 is Cancel All.
    return 1;
}

} // namespace

int Hpgl_ScaleDialog(UiWindow* owner, double* factor)
{
    if (!factor)
        return 0;
    double value = *factor;
    // The procedure edits a local copy, so the caller's factor changes only when the result is 1.
    const UiResult r = Ui_QuestionBoxParam(&kScaleTemplate, owner, scaleProc, reinterpret_cast<UiLParam>(&value));
    if (r != 1)
        return 0;
    *factor = value;
    return 1;
}

int Hpgl_SheetSizeDialog(UiWindow* owner)
{
    const UiResult r = Ui_QuestionBoxParam(&kSheetTemplate, owner, sheetProc, 0);
    // Any result outside -2 to 4 is reported as a plain cancel.
    return r >= -2 && r <= 4 ? static_cast<int>(r) : -1;
}

const UiDlgTemplate* Hpgl_ScaleDialogTemplate() { return &kScaleTemplate; }
const UiDlgTemplate* Hpgl_SheetSizeDialogTemplate() { return &kSheetTemplate; }
