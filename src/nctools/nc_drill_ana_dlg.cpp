// Check Drill: the Drill Analysis dialog (NC_DRILL_ANALYSIS) chooses the tests, the delete options,
// the clearance and the layers, and runs "nc_analysis_drill_errors@" layer by layer. The check
// itself, its delete options and run totals are the drill hit check's (nc/files/nc_hit_check.h);
// its repair and the check of a repair are the Error Control Panel's drill-error lookups.
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "nc/files/nc_hit_check.h"
#include "nctools/internal/nc_ana_layers.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/nc_analysis.h"
#include "nctools/nc_tools_services.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"

namespace {

// Collects the drill hit tests to make and runs them as numbered operations on each ticked layer.
// NcAna_OpenDrillAnalysis gives init and command to the shared dialog runner, and command leads to
// ok, which does the work. The choices live in two places: the tests and the clearance in the
// workspace's settings, reached through kept, and the two delete options in NcHit_Program, which
// ok changes through an operation. The totals in NcHit_Program are reset before the layers are run
// and read by summarise after the last one.
constexpr int kMsg = 790;
constexpr int32_t kCmdCheckDrill = 1237;
constexpr int32_t kOpDeleteErrors = 10890, kOpSetFix = 10969, kOpAnalyse = 10884;
// The five layer boxes use kRow0 to kRow0 + 4, that is 1010 to 1014, so kScroll at 1015 is the
// next free id.
enum : int { kOverlapped = 1000, kCoincident = 1001, kDeleteSmaller = 1002, kDeleteRedundant = 1003,
             kRedundant = 1004, kClearanceOn = 1005, kClearance = 1006, kUnitName = 1007, kRow0 = 1010,
             kScroll = 1015, kSelectAll = 1016, kClearAll = 1017, kDeleteExisting = 1020, kOk = 1021,
             kCancel = 1022, kControlPanel = 1023 };
constexpr NcAnaRows kRows {kRow0, kScroll, kSelectAll, kClearAll, kCancel, kControlPanel, kErrKindDrillErrors};

using State = NcAnaDialog;

// The dialog's choices, kept for the workspace's run as the user last left them with OK; the
// design does not hold them.
NcDrillAnalysisSettings& kept(const State& s) { return NcAna_DrillSettings(s.w); }

const UiDlgItem kItems[] = {
    {kDeleteExisting, UiCtlKind::Check, "Delete Existing Drill Errors", 8, 8, 260, 20, kUiDlgTabStop},
    {kOverlapped, UiCtlKind::Check, "Overlapped Drill Hits", 8, 32, 260, 20, kUiDlgTabStop},
    {kCoincident, UiCtlKind::Check, "Coincident Drill Hits (Different Sizes)", 8, 56, 260, 20, kUiDlgTabStop},
    {kDeleteSmaller, UiCtlKind::Check, "Delete Smaller Tool", 28, 78, 240, 20, kUiDlgTabStop},
    {kRedundant, UiCtlKind::Check, "Redundant Drill Hits (Same Sizes)", 8, 102, 260, 20, kUiDlgTabStop},
    {kDeleteRedundant, UiCtlKind::Check, "Delete Redundant Drill Hit", 28, 124, 240, 20, kUiDlgTabStop},
    {kClearanceOn, UiCtlKind::Check, "Drill Hole to Drill Hole Clearance:", 8, 148, 220, 20, kUiDlgTabStop},
    {kClearance, UiCtlKind::Edit, "", 28, 170, 100, 22, kUiDlgTabStop},
    {kUnitName, UiCtlKind::Text, "", 134, 172, 60, 20},
    {kRow0, UiCtlKind::Check, "", 280, 8, 180, 20, kUiDlgTabStop},
    {kRow0 + 1, UiCtlKind::Check, "", 280, 30, 180, 20, kUiDlgTabStop},
    {kRow0 + 2, UiCtlKind::Check, "", 280, 52, 180, 20, kUiDlgTabStop},
    {kRow0 + 3, UiCtlKind::Check, "", 280, 74, 180, 20, kUiDlgTabStop},
    {kRow0 + 4, UiCtlKind::Check, "", 280, 96, 180, 20, kUiDlgTabStop},
    {kScroll, UiCtlKind::ScrollBar, "", 464, 8, 16, 108, kUiDlgVertical},
    {kSelectAll, UiCtlKind::Button, "Select All", 280, 124, 96, 24, kUiDlgTabStop},
    {kClearAll, UiCtlKind::Button, "Clear All", 384, 124, 96, 24, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 120, 204, 86, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 214, 204, 86, 24, kUiDlgTabStop},
    {kControlPanel, UiCtlKind::Button, "Control Panel", 308, 204, 110, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"NC_DRILL_ANALYSIS", "Drill Analysis", 488, 236, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The layer test handed to NcAna_RunDialog; the comparison turns the int answer into a bool.
bool hasDrillHits(const Layer* layer) { return Nc_LayerHasDrillPoints(layer) != 0; }

// A delete option's box follows its test's box: enabled and showing the kept option while the
// test is ticked, disabled and unticked otherwise.
void followTest(UiWindow* dialog, int test, int option, int kept)
{
    // The state is read from the test's box, so that box must be set before this is called. The
    // parameter kept hides the function of the same name here. Unticking and reticking a test
    // shows the stored option again: with a stored 1, an option box the user had cleared comes
    // back ticked.
    const bool on = Ui_IsDlgButtonChecked(dialog, test) != 0;
    Ui_EnableDlgItem(dialog, option, on);
    Ui_CheckDlgButton(dialog, option, on ? kept : 0);
}

void enableClearance(UiWindow* dialog)
{
    const bool on = Ui_IsDlgButtonChecked(dialog, kClearanceOn) != 0;
    Ui_EnableDlgItem(dialog, kClearance, on);
    Ui_EnableDlgItem(dialog, kUnitName, on);
}

// The order matters: followTest and enableClearance read the test boxes, so they come after the
// boxes have been set from the kept choices.
void init(UiWindow* dialog, State& s)
{
    Ui_CheckDlgButton(dialog, kOverlapped, kept(s).overlapped);
    Ui_CheckDlgButton(dialog, kCoincident, kept(s).coincident);
    Ui_CheckDlgButton(dialog, kRedundant, kept(s).redundant);
    Ui_CheckDlgButton(dialog, kClearanceOn, kept(s).clearanceOn);
    Ui_CheckDlgButton(dialog, kDeleteExisting, kept(s).deleteExisting);
    followTest(dialog, kCoincident, kDeleteSmaller, NcHit_Program().deleteSmaller);
    followTest(dialog, kRedundant, kDeleteRedundant, NcHit_Program().deleteRedundant);
    Ui_SetDlgItemText(dialog, kClearance, Units_FormatCurrent(s.w, kept(s).clearance).text);
    Ui_SetDlgItemText(dialog, kUnitName, Units_NameCurrent(s.w));
    enableClearance(dialog);
    // The Control Panel button is of use only when drill errors are already stored.
    Ui_EnableDlgItem(dialog, kControlPanel, Err_CountResults(s.w, kErrKindDrillErrors) > 0);
}

// The clearance field read as a length in the current unit: above 0 it is kept and shown again;
// 0 or less, or no length, returns the focus to the field (with the warning for a bad value).
bool readClearance(UiWindow* dialog, State& s)
{
    // Raised for as long as the message box and Ui_SetFocus below can cause new focus
    // notifications for this field.
    s.busy = true;
    int32_t value = 0;
    // The text is read in the current unit but the value arrives in database units, 12,700 to the
    // mil: a field of 5 in mils gives 63,500.
    const int read = Ui_GetDlgCoord(dialog, kClearance, Units_CurrentUnit(s.w), &value);
    bool good = read == kUiFieldOk && value > 0;
    if (good) {
        kept(s).clearance = value;
        Ui_SetDlgItemText(dialog, kClearance, Units_FormatCurrent(s.w, value).text);
    } else {
        // Text that is not a number only gets the focus back; a number of 0 or less also brings
        // the message.
        if (read != kUiFieldNoNumber)
            Ui_MessageBoxFlags(s.w, nct::text(kMsg, 2).c_str(), nct::text(kMsg, 1).c_str(),
                               kMbOk | kMbIconExclamation);
        Ui_SetFocus(Ui_GetDlgItem(dialog, kClearance));
    }
    s.busy = false;
    return good;
}

void summarise(Workspace* w, bool deleting)
{
    // The figures cover the whole run, since ok resets them once ahead of its layer loop. The text
    // with the deleted count is used when a delete option was on.
    const NcHitProgram& p = NcHit_Program();
    const std::string text = deleting ? nct::format(kMsg, 6, int(p.deleted), int(p.errors))
                                      : nct::format(kMsg, 5, int(p.errors));
    Ui_MessageBoxFlags(w, text.c_str(), nct::text(kMsg, 1).c_str(), kMbOk | kMbIconExclamation);
    if (p.errors != 0)
        NcTools_Services().openErrorPanel(w, kErrKindDrillErrors);
}

// Stores the choices first and checks the layers afterwards, so the choices are kept even when no
// layer is ticked and the dialog stays open.
void ok(UiWindow* dialog, State& s)
{
    kept(s).deleteExisting = Ui_IsDlgButtonChecked(dialog, kDeleteExisting) ? 1 : 0;
    kept(s).overlapped = Ui_IsDlgButtonChecked(dialog, kOverlapped) ? 1 : 0;
    kept(s).coincident = Ui_IsDlgButtonChecked(dialog, kCoincident) ? 1 : 0;
    kept(s).redundant = Ui_IsDlgButtonChecked(dialog, kRedundant) ? 1 : 0;
    kept(s).clearanceOn = Ui_IsDlgButtonChecked(dialog, kClearanceOn) ? 1 : 0;
    readClearance(dialog, s);
    NcHitProgram& program = NcHit_Program();
    // While its test is unticked, a delete option's box is disabled and cleared, so reading it
    // would lose the stored option. The stored value is taken instead: with Coincident off and
    // deleteSmaller 1, smaller stays 1.
    const int smaller = kept(s).coincident ? (Ui_IsDlgButtonChecked(dialog, kDeleteSmaller) ? 1 : 0)
                                              : program.deleteSmaller;
    const int redundant = kept(s).redundant ? (Ui_IsDlgButtonChecked(dialog, kDeleteRedundant) ? 1 : 0)
                                               : program.deleteRedundant;
    // The operation runs only when an option really changes. It takes the redundant option first
    // and the smaller-tool option second.
    if (smaller != program.deleteSmaller || redundant != program.deleteRedundant)
        Cmd_RunOp(s.w, kOpSetFix, redundant, smaller, 0, 0, 0, nullptr);
    // Must come before the layer loop and not inside it, or the summary would tell only of the
    // last layer.
    NcHit_ResetTotals();
    const std::vector<int32_t> layers = NcAna_TickedLayers(s.layers);
    if (layers.empty()) {
        Ui_MessageBoxFlags(s.w, nct::text(kMsg, 4).c_str(), nct::text(kMsg, 1).c_str(), kMbOk | kMbIconExclamation);
        return;
    }
    // From here on the controls are not read again; the loop works from the kept settings and the
    // list of layers, both complete by now.
    Ui_EndDialog(dialog, kOk);
    for (int32_t layer : layers) {
        // Old errors go before the layer is analysed; the other way round, the errors just found
        // would be deleted with them.
        if (kept(s).deleteExisting)
            Cmd_RunOp(s.w, kOpDeleteErrors, kErrKindDrillErrors, layer, 0, 0, 0, nullptr);
        // An unticked clearance test is passed as 0. readClearance stores only values above 0, so
        // an entered clearance is never mistaken for it.
        Cmd_RunOp(s.w, kOpAnalyse, layer, kept(s).overlapped, kept(s).coincident, kept(s).redundant,
                  kept(s).clearanceOn ? kept(s).clearance : 0, nullptr);
    }
    summarise(s.w, smaller || redundant);
}

// The ids listed in kRows, such as Cancel and the layer boxes, are left to the default case,
// because NcAna_RunDialog was given them through the dialog object.
void command(UiWindow* dialog, State& s, int id, uint32_t code)
{
    switch (id) {
    case kCoincident: followTest(dialog, kCoincident, kDeleteSmaller, NcHit_Program().deleteSmaller); break;
    case kRedundant: followTest(dialog, kRedundant, kDeleteRedundant, NcHit_Program().deleteRedundant); break;
    case kClearanceOn: enableClearance(dialog); break;
    case kClearance:
        // The field is read when it loses the focus, not at each keystroke, so a half-typed number
        // is not refused.
        if (code == kEnKillFocus)
            readClearance(dialog, s);
        break;
    case kOk:
    case kIdOk: ok(dialog, s); break;
    default: break;
    }
}

int32_t checkDrillCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return NcAna_OpenDrillAnalysis(w); }

} // namespace

int32_t NcAna_OpenDrillAnalysis(Workspace* w)
{
    // A local object: init and command receive it by reference and must not hold on to it after
    // the dialog has ended.
    NcAnaDialog d {w, kRows, init, command};
    return NcAna_RunDialog(d, &kTemplate, hasDrillHits, kMsg, 1, 3);
}

void NcAna_RegisterDrillCommand() { Cmd_RegisterImmediate(kCmdCheckDrill, checkDrillCommand); }

void NcAna_DrillTemplates(std::vector<const UiDlgTemplate*>& out) { out.push_back(&kTemplate); }
