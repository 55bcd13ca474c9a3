// Check Mill: the Mill Analysis dialog (NC_MILL_ANALYSIS) chooses the checks and the layers and
// runs "nc_analysis_mill_errors@" layer by layer (nctools/nc_mill_ana.h does the checking).
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "nctools/internal/nc_ana_layers.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/nc_analysis.h"
#include "nctools/nc_mill_ana.h"
#include "nctools/nc_tools_services.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"

namespace {

// Seeds the dialog from settings kept for the workspace; OK writes the ticks back, runs the
// analysis operation once for each ticked layer and reports the total. The shared NcAna dialog
// runner gets the template, the row ids and the callbacks init and command, and the layer filter
// that asks for at least one compensated mill path. The total travels through the workspace's mill
// count, not a return value, so it has to be reset before the first layer runs and read after the
// last.
constexpr int kMsg = 797;
constexpr int32_t kCmdCheckMill = 1236;
constexpr int32_t kOpDeleteErrors = 10890, kOpAnalyse = 10902;
enum : int { kArcs = 1001, kPath = 1002, kTabs = 1003, kRow0 = 1004, kScroll = 1009, kSelectAll = 1010,
             kClearAll = 1011, kDeleteExisting = 1012, kOk = 1013, kCancel = 1014, kControlPanel = 1015 };
constexpr NcAnaRows kRows {kRow0, kScroll, kSelectAll, kClearAll, kCancel, kControlPanel, kErrKindMillErrors};

using State = NcAnaDialog;

// The dialog's choices, kept for the workspace's run as the user last left them with OK.
NcMillAnalysisSettings& kept(const State& s) { return NcAna_MillSettings(s.w); }

// The five row checks must keep consecutive ids from kRow0, 1004 to 1008, directly below kScroll
// at 1009. They carry no text here. The scroll bar spans the rows exactly: it runs from 116 to 116
// + 108 = 224, where the last row (204 + 20) ends.
const UiDlgItem kItems[] = {
    {kArcs, UiCtlKind::Check, "Imploded Arcs - arc radius less than compensation.", 8, 8, 380, 20, kUiDlgTabStop},
    {kPath, UiCtlKind::Check, "Imploded Path - compensation causes path to cross itself.", 8, 32, 380, 20,
     kUiDlgTabStop},
    {kTabs, UiCtlKind::Check, "Mill Tab Error - segment(s) length less than tab size.", 8, 56, 380, 20,
     kUiDlgTabStop},
    {kDeleteExisting, UiCtlKind::Check, "Delete Existing Mill Errors", 8, 84, 380, 20, kUiDlgTabStop},
    {kRow0, UiCtlKind::Check, "", 8, 116, 200, 20, kUiDlgTabStop},
    {kRow0 + 1, UiCtlKind::Check, "", 8, 138, 200, 20, kUiDlgTabStop},
    {kRow0 + 2, UiCtlKind::Check, "", 8, 160, 200, 20, kUiDlgTabStop},
    {kRow0 + 3, UiCtlKind::Check, "", 8, 182, 200, 20, kUiDlgTabStop},
    {kRow0 + 4, UiCtlKind::Check, "", 8, 204, 200, 20, kUiDlgTabStop},
    {kScroll, UiCtlKind::ScrollBar, "", 212, 116, 16, 108, kUiDlgVertical},
    {kSelectAll, UiCtlKind::Button, "Select All", 240, 116, 96, 24, kUiDlgTabStop},
    {kClearAll, UiCtlKind::Button, "Clear All", 240, 148, 96, 24, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 40, 236, 86, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 134, 236, 86, 24, kUiDlgTabStop},
    {kControlPanel, UiCtlKind::Button, "Control Panel", 228, 236, 110, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"NC_MILL_ANALYSIS", "Mill Analysis", 396, 268, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Handed to NcAna_RunDialog as the layer filter. One mill path with a compensation side is enough,
// so the scan stops at the first; paths with side 0 do not count.
bool hasCompensatedPath(const Layer* layer)
{
    for (const NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next)
        if (e->type == kNcMillPath && e->values.compSide != 0)
            return true;
    return false;
}

void init(UiWindow* dialog, State& s)
{
    Ui_CheckDlgButton(dialog, kArcs, kept(s).arcs);
    Ui_CheckDlgButton(dialog, kPath, kept(s).path);
    Ui_CheckDlgButton(dialog, kTabs, kept(s).tabs);
    Ui_CheckDlgButton(dialog, kDeleteExisting, kept(s).deleteExisting);
    // Decided once from the results stored at opening; nothing in this callback is run again when
    // results change later.
    Ui_EnableDlgItem(dialog, kControlPanel, Err_CountResults(s.w, kErrKindMillErrors) > 0);
}

void ok(UiWindow* dialog, State& s)
{
    // The choices are stored before the layers are looked at, so an OK refused for want of a layer
    // still keeps them.
    kept(s).arcs = Ui_IsDlgButtonChecked(dialog, kArcs) ? 1 : 0;
    kept(s).path = Ui_IsDlgButtonChecked(dialog, kPath) ? 1 : 0;
    kept(s).tabs = Ui_IsDlgButtonChecked(dialog, kTabs) ? 1 : 0;
    kept(s).deleteExisting = Ui_IsDlgButtonChecked(dialog, kDeleteExisting) ? 1 : 0;
    NcTools_ResetMillCount(s.w);
    const std::vector<int32_t> layers = NcAna_TickedLayers(s.layers);
    if (layers.empty()) {
        Ui_WarningBox(s.w, nct::text(kMsg, 3).c_str(), nct::text(kMsg, 1).c_str());
        return;
    }
    // The dialog ends before the checks run, yet s is still read below; it stays valid because the
    // state is a local of NcAna_OpenMillAnalysis, which outlives this call.
    Ui_EndDialog(dialog, kOk);
    for (int32_t layer : layers) {
        // Deleting comes before the analysis of the same layer, or the new findings would go with
        // the old ones. Layers left unticked keep their errors.
        if (kept(s).deleteExisting)
            Cmd_RunOp(s.w, kOpDeleteErrors, kErrKindMillErrors, layer, 0, 0, 0, nullptr);
        Cmd_RunOp(s.w, kOpAnalyse, layer, kept(s).arcs, kept(s).path, kept(s).tabs, 0, nullptr);
    }
    // The sum over the layers just run: 2 errors on one and 3 on another are reported as 5. Zero
    // is reported too, but then no error panel opens.
    const int32_t count = NcTools_GetMillCount(s.w);
    Ui_WarningBox(s.w, nct::format(kMsg, 4, int(count)).c_str(), nct::text(kMsg, 1).c_str());
    if (count != 0)
        NcTools_Services().openErrorPanel(s.w, kErrKindMillErrors);
}

void command(UiWindow* dialog, State& s, int id, uint32_t)
{
    switch (id) {
    case kOk:
    case kIdOk: ok(dialog, s); break;
    default: break;
    }
}

int32_t checkMillCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return NcAna_OpenMillAnalysis(w); }

} // namespace

int32_t NcAna_OpenMillAnalysis(Workspace* w)
{
    NcAnaDialog d {w, kRows, init, command};
    return NcAna_RunDialog(d, &kTemplate, hasCompensatedPath, kMsg, 1, 2);
}

void NcAna_RegisterMillCommand() { Cmd_RegisterImmediate(kCmdCheckMill, checkMillCommand); }

// Adds a pointer to the static template, so the receiver must not free it.
void NcAna_MillTemplates(std::vector<const UiDlgTemplate*>& out) { out.push_back(&kTemplate); }
