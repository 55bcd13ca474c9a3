// The report printer's device: the Print dialog "NewPrintDlgBox" (printer, print quality, copies,
// print to file, Setup) that reports and library printouts open their printer through, or the
// saved printer at once while a macro plays.
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_devmode.h"
#include "reports/prt_engine.h"
#include "reports/prt_services.h"
#include "reports/prt_settings.h"

namespace {

// Lets the user choose the printer settings for reports and opens the printer from them. The
// dialog works on a copy of the record: show fills the controls from it, Setup changes it, and
// take reads the controls back into it on OK. Only then does Prt_ReportPrinterDC put the copy in
// place of the workspace's record and save it, so Cancel drops the choices. Without an interactive
// user the stored record is used directly.
enum : int {
    kToFile = 1040, kSetup = 1024, kPrinterName = 1088, kQuality = 1136, kCopies = 1154,
};

// clang-format off
const UiDlgItem kItems[] = {
    {1093, UiCtlKind::Text, "Printer:", 10, 12, 70, 18},
    {kPrinterName, UiCtlKind::Text, "System Default", 84, 12, 260, 18},
    {1072, UiCtlKind::Group, "Print Range", 10, 38, 334, 70, kUiDlgHidden | kUiDlgDisabled},
    {1056, UiCtlKind::Radio, "&All", 20, 56, 60, 18, kUiDlgHidden | kUiDlgDisabled},
    {1057, UiCtlKind::Radio, "S&election", 20, 76, 80, 18, kUiDlgHidden | kUiDlgDisabled},
    {1058, UiCtlKind::Radio, "&Pages", 110, 56, 60, 18, kUiDlgHidden | kUiDlgDisabled},
    {1089, UiCtlKind::Text, "&From:", 180, 58, 40, 18, kUiDlgHidden | kUiDlgDisabled},
    {1152, UiCtlKind::Edit, "", 222, 56, 40, 20, kUiDlgHidden | kUiDlgDisabled, 5},
    {1090, UiCtlKind::Text, "&To:", 268, 58, 30, 18, kUiDlgHidden | kUiDlgDisabled},
    {1153, UiCtlKind::Edit, "", 298, 56, 40, 20, kUiDlgHidden | kUiDlgDisabled, 5},
    {1091, UiCtlKind::Text, "Print &Quality:", 10, 42, 100, 18},
    {kQuality, UiCtlKind::ComboList, "", 114, 40, 120, 20, kUiDlgTabStop},
    {1092, UiCtlKind::Text, "&Copies:", 244, 42, 50, 18},
    {kCopies, UiCtlKind::Edit, "1", 296, 40, 48, 20, kUiDlgTabStop | kUiDlgBorder, 5},
    {kToFile, UiCtlKind::Check, "Print to Fi&le", 10, 70, 120, 18, kUiDlgTabStop},
    {1041, UiCtlKind::Check, "Collate Cop&ies", 140, 70, 120, 18, kUiDlgHidden | kUiDlgDisabled},
    {kIdOk, UiCtlKind::Button, "OK", 354, 10, 80, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 354, 42, 80, 26, kUiDlgTabStop},
    {kSetup, UiCtlKind::Button, "&Setup...", 354, 74, 80, 26, kUiDlgTabStop},
    {1038, UiCtlKind::Button, "&Help", 354, 106, 80, 26, kUiDlgHidden | kUiDlgDisabled},
};
// clang-format on
const UiDlgTemplate kTemplate{"NewPrintDlgBox", "Print", 444, 140, kIdOk, kItems,
                              int(sizeof kItems / sizeof kItems[0])};

// The qualities the list offers, as the block stores them.
struct Quality {
    const char* name;
    // Negative for a named level; a positive quality in the block is a resolution in dpi.
    int32_t value;
};
// The order is also the row order in the list, and take turns a row back into a value by its
// index.
const Quality kQualities[] = {{"High", -4}, {"Medium", -3}, {"Low", -2}, {"Draft", -1}};

// Lives in Prt_ReportPrinterDC while the modal dialog runs; the dialog's user data points to it.
struct PrintRun {
    PrinterSettings record; // the dialog's copy; the printer's own only after OK
};

// Gives a copy, with the device's default block in place of one that is not recognised. The record
// itself is not changed here.
std::vector<uint8_t> blockOf(const PrinterSettings& r)
{
    return Prt_DevModeIsOurs(r.block) ? r.block : Prt_DefaultDevMode(r.device);
}

// Fills the controls from nothing but the record, so it serves both the opening and the return
// from Setup.
void show(UiWindow* dlg, PrintRun* run)
{
    const std::vector<uint8_t> dm = blockOf(run->record);
    Ui_SetDlgItemText(dlg, kPrinterName, run->record.device[0] ? run->record.device : "System Default");
    // Emptied first, or each return from Setup would add the rows again.
    Ui_SendDlgItem(dlg, kQuality, kCbResetContent, 0, 0);
    const int32_t quality = Prt_DmGet16(dm, kDmPrintQuality);
    // Row 0 stays chosen when no named level matches, which is also the dpi row when there is one.
    int row = 0, chosen = 0;
    // A resolution gets a row of its own ahead of the named ones: 600 gives "600 dpi" at row 0 and
    // High to Draft at rows 1 to 4.
    if (quality > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%d dpi", quality);
        Ui_SendDlgItem(dlg, kQuality, kCbAddString, 0, reinterpret_cast<UiLParam>(text));
        ++row;
    }
    for (const Quality& q : kQualities) {
        Ui_SendDlgItem(dlg, kQuality, kCbAddString, 0, reinterpret_cast<UiLParam>(q.name));
        if (q.value == quality)
            chosen = row;
        ++row;
    }
    Ui_SendDlgItem(dlg, kQuality, kCbSetCurSel, UiWParam(chosen), 0);
    char copies[16];
    std::snprintf(copies, sizeof copies, "%d", Prt_DmGet16(dm, kDmCopies) > 0 ? Prt_DmGet16(dm, kDmCopies) : 1);
    Ui_SetDlgItemText(dlg, kCopies, copies);
    // Printing to a file has no flag of its own; the port name "FILE:" stands for it.
    Ui_CheckDlgButton(dlg, kToFile, strcasecmp(run->record.port, "FILE:") == 0);
}

// OK: the quality, copies and print-to-file choice go into the dialog's copy of the record.
void take(UiWindow* dlg, PrintRun* run)
{
    PrinterSettings& r = run->record;
    std::vector<uint8_t> dm = blockOf(r);
    const int row = int(Ui_SendDlgItem(dlg, kQuality, kCbGetCurSel, 0, 0));
    // Must match the way show built the list. With a dpi row, row 2 is kQualities[1], Medium.
    const int first = Prt_DmGet16(dm, kDmPrintQuality) > 0 ? 1 : 0;
    // The dpi row, or no chosen row, leaves the block's quality as it is.
    if (row >= first && row - first < int(sizeof kQualities / sizeof kQualities[0])) {
        // A draft quality is kept as low, as every block taken from a print dialog.
        const int32_t q = kQualities[row - first].value;
        Prt_DmSet16(dm, kDmPrintQuality, q == -1 ? -2 : q);
        // The field mask says which members of the block count, so the quality bit is added to
        // those already set.
        Prt_DmSet32(dm, kDmFields, Prt_DmGet32(dm, kDmFields) | kDmFieldPrintQuality);
    }
    char text[16] = "";
    Ui_GetDlgItemText(dlg, kCopies, text, sizeof text);
    const long copies = std::strtol(text, nullptr, 10);
    // Text that is no number reads as 0. Anything outside 1 to kPrtMaxCopies becomes 1; a count
    // that is too high is not cut to the maximum.
    Prt_DmSet16(dm, kDmCopies, int32_t(copies >= 1 && copies <= kPrtMaxCopies ? copies : 1));
    // Sealed after the last change to the block and before it is stored in the record.
    Prt_SealDevMode(dm);
    r.block = dm;
    const bool toFile = Ui_IsDlgButtonChecked(dlg, kToFile) != 0;
    if (toFile) {
        std::snprintf(r.port, kPrtNameSize, "%s", "FILE:");
    } else if (strcasecmp(r.port, "FILE:") == 0) {
        r.port[0] = '\0';
        Prt_CheckDevice(&r); // back to the device's own port
    }
}

UiResult printProc(UiWindow* dlg, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dlg, lParam);
        show(dlg, reinterpret_cast<PrintRun*>(lParam));
        Ui_CenterWindow(dlg);
        return 1;
    }
    // Null until the init message has stored the run, so earlier messages fall through unhandled.
    auto* run = reinterpret_cast<PrintRun*>(Ui_GetUserData(dlg));
    if (message != kWmCommand || !run)
        return 0;
    switch (int(Ui_ParamLow(wParam))) {
    case kIdOk:
        take(dlg, run);
        Ui_EndDialog(dlg, 1);
        return 1;
    case kIdCancel:
        Ui_EndDialog(dlg, 0);
        return 1;
    case kSetup:
        // Setup works on the same copy, so its changes too are dropped by a later Cancel.
        if (Prt_SetupRecordDialog(&run->record, dlg))
            show(dlg, run);
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Null when there is no printer record or the dialog does not end with OK, so callers must expect
// it.
PrtPrinter* Prt_ReportPrinterDC(Workspace* w, UiWindow* owner)
{
    PrinterSettings* r = Prt_ReportPrinter(w);
    if (!r)
        return nullptr;
    // Checked before the copy is made, so both the dialog and the direct path start from the
    // checked record.
    Prt_CheckDevice(r);
    if (!w->interactive)
        return Prt_CreateRecordDC(*r);
    PrintRun run{*r};
    if (Ui_DialogBoxParam(&kTemplate, owner, printProc, reinterpret_cast<UiLParam>(&run)) != 1)
        return nullptr;
    *r = run.record;
    // Takes only the workspace, so the record must already hold the new settings at this point.
    Prt_SavePrinterFile(w);
    return Prt_CreateRecordDC(*r);
}
