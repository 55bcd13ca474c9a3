// The plot device's Print Setup dialog (our own template: device, port, paper, orientation and
// resolution), the set-up check before printing, and the recording of the device's settings.
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_devmode.h"
#include "reports/prt_paper.h"

namespace {

// Shows and applies the Print Setup dialog, and makes sure a device is set up before printing.
// setupDevice hands the dialog a working copy of the device's block; OK writes the controls
// through that copy into the device, and Cancel drops it. The same path serves the plot device
// and, through a temporary device, any other printer record. Prt_CheckPrinter first lets
// Prt_EnsureSetUp open the dialog and save the answer when needed, then insists on a device name.
constexpr int kDevice = 1001;
constexpr int kPort = 1002;
constexpr int kPaper = 1003;
constexpr int kPortrait = 1004;
constexpr int kLandscape = 1005;
constexpr int kResolution = 1006;

const UiDlgItem kItems[] = {
    {1100, UiCtlKind::Text, "Printer:", 10, 12, 90, 18},
    {kDevice, UiCtlKind::Edit, "", 104, 10, 220, 20, kUiDlgTabStop | kUiDlgBorder, 255},
    {1101, UiCtlKind::Text, "Port or file:", 10, 40, 90, 18},
    {kPort, UiCtlKind::Edit, "", 104, 38, 220, 20, kUiDlgTabStop | kUiDlgBorder, 255},
    {1102, UiCtlKind::Text, "Paper code:", 10, 68, 90, 18},
    {kPaper, UiCtlKind::Edit, "", 104, 66, 60, 20, kUiDlgTabStop | kUiDlgBorder, 6},
    {kPortrait, UiCtlKind::Radio, "Portrait", 10, 96, 100, 18, kUiDlgTabStop | kUiDlgGroup},
    {kLandscape, UiCtlKind::Radio, "Landscape", 120, 96, 100, 18},
    {1103, UiCtlKind::Text, "Dots per inch:", 10, 124, 90, 18},
    {kResolution, UiCtlKind::Edit, "", 104, 122, 60, 20, kUiDlgTabStop | kUiDlgBorder, 6},
    {kIdOk, UiCtlKind::Button, "OK", 80, 156, 80, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 180, 156, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"PrintSetupDlg", "Print Setup", 340, 192, kIdOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Lives on the stack of setupDevice while the dialog runs. d is the caller's device and is written
// only on OK; block is a private copy, so Cancel leaves the device untouched.
struct SetupRun {
    PrtDevice* d;
    std::vector<uint8_t> block;
};

void showNumber(UiWindow* dlg, int id, int32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    Ui_SetDlgItemText(dlg, id, text);
}

// Empty or non-numeric text gives 0, and "600x" gives 600; the range is not checked here.
int32_t readNumber(UiWindow* dlg, int id)
{
    char text[16] = "";
    Ui_GetDlgItemText(dlg, id, text, sizeof text);
    return int32_t(std::atol(text));
}

// The dialog's answer taken as a print dialog's result is: the names, then the block.
void take(UiWindow* dlg, SetupRun* run)
{
    PrtDevice* d = run->d;
    Ui_GetDlgItemText(dlg, kDevice, d->record.device, kPrtNameSize);
    Ui_GetDlgItemText(dlg, kPort, d->record.port, kPrtNameSize);
    // The driver is not typed in but looked up: "trazel-pdf,plot.pdf,FILE:" gives "trazel-pdf".
    // For an unlisted name the profile is empty, and so is the driver.
    const std::string profile = Prt_DeviceProfile(d->record.device);
    std::snprintf(d->record.driver, kPrtNameSize, "%s", profile.substr(0, profile.find(',')).c_str());
    std::vector<uint8_t>& dm = run->block;
    Prt_DmSet16(dm, kDmPaperSize, readNumber(dlg, kPaper));
    // In the block 2 stands for landscape and 1 for portrait; setupProc reads it back the same
    // way.
    Prt_DmSet16(dm, kDmOrientation, Ui_IsDlgButtonChecked(dlg, kLandscape) ? 2 : 1);
    int32_t dpi = readNumber(dlg, kResolution);
    // A draft quality is kept as low.
    if (dpi == -1)
        dpi = -2;
    Prt_DmSet16(dm, kDmPrintQuality, dpi);
    // A positive number is a real resolution and goes into both fields, so 600 is stored twice. A
    // negative quality code is no resolution, so the second field gets 0.
    Prt_DmSet16(dm, kDmYResolution, dpi > 0 ? dpi : 0);
    // The two bits are added to the mask, so fields the block already named stay valid.
    Prt_DmSet32(dm, kDmFields, Prt_DmGet32(dm, kDmFields) | kDmFieldOrientation | kDmFieldPaperSize);
    // The block is sealed before it is copied and summed; otherwise the stored checksum might not
    // match the stored bytes.
    Prt_SealDevMode(dm);
    d->record.block = dm;
    d->record.length = int32_t(dm.size());
    d->record.checksum = Prt_Checksum(dm);
    // The dialog's choices are now in the block, so older pending values must not overwrite them
    // later. Orientation alone is then set again, from the block.
    d->pendingOrientation = d->pendingPaperSize = d->pendingPaperBin = kPrtUnset;
    d->pendingOrientation = Prt_DmGet16(dm, kDmOrientation);
}

// The run's address arrives as lParam with the init message and is kept as the window's user data,
// where later messages find it.
UiResult setupProc(UiWindow* dlg, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dlg, lParam);
        auto* run = reinterpret_cast<SetupRun*>(lParam);
        Ui_SetDlgItemText(dlg, kDevice, run->d->record.device);
        Ui_SetDlgItemText(dlg, kPort, run->d->record.port);
        showNumber(dlg, kPaper, Prt_DmGet16(run->block, kDmPaperSize));
        Ui_CheckDlgButton(dlg, Prt_DmGet16(run->block, kDmOrientation) == 2 ? kLandscape : kPortrait, 1);
        showNumber(dlg, kResolution, Prt_DmGet16(run->block, kDmPrintQuality));
        Ui_CenterWindow(dlg);
        return 1;
    }
    // A command that arrives before the init message has stored the run is ignored, as there would
    // be nothing to work on.
    if (message != kWmCommand || !Ui_GetUserData(dlg))
        return 0;
    auto* run = reinterpret_cast<SetupRun*>(Ui_GetUserData(dlg));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kIdOk) {
        // The controls are read before the dialog is ended.
        take(dlg, run);
        Ui_EndDialog(dlg, 1);
    } else if (id == kIdCancel) {
        Ui_EndDialog(dlg, 0);
    }
    return 1;
}

const char* onOff(int on) { return on ? "On" : "Off"; }

// Returns 0 both on Cancel and when the device has no complete entry in the device list; in the
// second case no dialog appears.
int setupDevice(PrtDevice* d, UiWindow* owner)
{
    std::string driver, port;
    if (!d || !Prt_RecordDriverPort(d->record, &driver, &port))
        return 0;
    // A missing or foreign block is replaced by the driver's default, but only in the working
    // copy, so the device keeps its own until OK.
    SetupRun run{d, Prt_DevModeIsOurs(d->record.block) ? d->record.block : Prt_DefaultDevMode(d->record.device)};
    return Ui_DialogBoxParam(&kTemplate, owner, setupProc, reinterpret_cast<UiLParam>(&run)) == 1 ? 1 : 0;
}

} // namespace

int Prt_SetupDialog(Workspace* w, UiWindow* owner) { return setupDevice(Prt_PlotDevice(w), owner); }

int Prt_SetupRecordDialog(PrinterSettings* r, UiWindow* owner)
{
    if (!r)
        return 0;
    // The dialog works on a PrtDevice, so the record is wrapped in a temporary one. It is copied
    // back only after OK, and the temporary pending values are lost with it.
    PrtDevice device;
    device.record = *r;
    if (!setupDevice(&device, owner))
        return 0;
    *r = device.record;
    return 1;
}

int Prt_EnsureSetUp(Workspace* w, UiWindow* owner)
{
    PrtDevice* d = Prt_PlotDevice(w);
    if (!d || d->neverSetUp != 1)
        return 1;
    if (!Prt_SetupDialog(w, owner))
        return 0;
    // Saving also resets neverSetUp, so later calls return 1 without asking again.
    Prt_SaveSettings(w);
    return 1;
}

int Prt_CheckPrinter(Workspace* w, UiWindow* owner)
{
    if (!Prt_EnsureSetUp(w, owner))
        return 0;
    PrtDevice* d = Prt_PlotDevice(w);
    // Checked again because Prt_EnsureSetUp also returns 1 when there is no plot device at all.
    if (!d || !d->record.device[0]) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgPrint, 1), Msg_GetText(kMsgPrint, 2), kMbOk | kMbIconStop);
        return 0;
    }
    return 1;
}

void Prt_RecordSettings(Workspace* w)
{
    PrtDevice* d = Prt_PlotDevice(w);
    if (!d)
        return;
    // A copy of the name keeps the text valid even if a command run below changes the record.
    const std::string device = d->record.device;
    Cmd_RunOp(w, 10333, 0, 0, 0, 0, 0, device.c_str());
    // Pending values are passed on as they are, so an unset one goes out as kPrtUnset.
    Cmd_RunOp(w, 10334, d->pendingOrientation, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, 10335, d->pendingPaperSize, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, 10336, d->pendingPaperBin, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, 10347, 0, 0, 0, 0, 0, onOff(d->header));
}
