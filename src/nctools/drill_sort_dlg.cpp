// The Drill Sort dialog (DRILL_SORT_DLG): the options of the NC editor's Sort Drill Hits command,
// kept between runs; OK records them as "drill_firstlast@" and "drill_sort_set@".
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "nctools/internal/nc_tools_kept.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Shows one modal dialog over the drillSort options that NcTools_Kept holds for the workspace.
// DrillSortDlg_Run first checks that some NC layer has drill data, then passes the workspace as
// the dialog parameter; init fills the controls from the kept options and proc reads them back on
// OK. OK updates the kept options before it runs its two operations, so both get the values just
// stored. The width is kept in internal units and shown in the user's unit, so it goes through
// Units_PerUserUnit both ways.
constexpr int kMsgDrillSort = 791;

constexpr int32_t kOpFirstLast = 10146, kOpSortSet = 10093;
// The three radio ids must stay consecutive: the scheme is the id minus kScanX, so 0 is ScanX, 1
// is ScanY and 2 is Closest.
enum : int { kScanX = 1000, kScanY = 1001, kClosest = 1002, kWidth = 1005, kUnitCaption = 1104, kLayers = 8003,
             kFirstLast = 10000, kOk = 1998, kCancel = 1999 };

const UiDlgItem kItems[] = {
    {kLayers, UiCtlKind::ComboList, "", 8, 8, 220, 160, kUiDlgTabStop},
    {kScanX, UiCtlKind::Radio, "ScanX", 8, 40, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kScanY, UiCtlKind::Radio, "ScanY", 8, 62, 80, 20},
    {kClosest, UiCtlKind::Radio, "Closest", 8, 84, 80, 20},
    {0, UiCtlKind::Text, "Scan Width", 100, 42, 70, 20},
    {kWidth, UiCtlKind::Edit, "", 100, 62, 70, 22, kUiDlgTabStop},
    {kUnitCaption, UiCtlKind::Text, "", 174, 64, 50, 20},
    {kFirstLast, UiCtlKind::Check, "Pick First And Last Drill", 8, 112, 220, 20, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 40, 142, 76, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 124, 142, 76, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"DRILL_SORT_DLG", "Drill Sort", 236, 174, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Without a workspace or settings the unit counts as 0.
int unitOf(Workspace* w) { return w && w->settings ? w->settings->unit : 0; }

void init(UiWindow* dialog, Workspace* w)
{
    // proc reads this pointer back for each later message and ignores commands while it is null.
    Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(w));
    Ui_CenterWindow(dialog);
    std::vector<std::string> labels;
    int selection = 0;
    const LayerList* list = Layer_CurrentList(w);
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->type == kLayerTypeNc && Nc_LayerHasDrillData(l)) {
            // The size before the append is the row this layer will get. If the active layer is
            // not listed, row 0 stays selected.
            if (l == NcTools_ActiveLayer(w))
                selection = static_cast<int>(labels.size());
            char label[kLayerLabelSize];
            labels.emplace_back(Layer_FormatLabel(l, label, sizeof label));
        }
    nct::fillList(dialog, kLayers, true, labels, selection);
    const DrillSortOptions& options = NcTools_Kept(w).drillSort;
    Ui_CheckRadioButton(dialog, kScanX, kClosest, kScanX + options.scheme);
    char width[64];
    // OK parses this text again, so the width it stores is the one rounded to two decimals here.
    std::snprintf(width, sizeof width, "%.2lf", options.width / Units_PerUserUnit(unitOf(w)));
    Ui_SetDlgItemText(dialog, kWidth, width);
    // Closest greys the width field, yet OK still reads its text.
    Ui_EnableDlgItem(dialog, kWidth, options.scheme != 2);
    const char* caption = Msg_GetPrompt(unitOf(w) == 0 ? 11 : 10);
    Ui_SetDlgItemText(dialog, kUnitCaption, caption ? caption : "");
    Ui_CheckDlgButton(dialog, kFirstLast, options.firstLast);
}

UiResult proc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        init(dialog, reinterpret_cast<Workspace*>(lParam));
        return 1;
    }
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(dialog));
    if (!w || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kScanX && id <= kClosest) {
        Ui_CheckRadioButton(dialog, kScanX, kClosest, id);
        Ui_EnableDlgItem(dialog, kWidth, id != kClosest);
    } else if (id == kOk || id == kIdOk) {
        // The choices are kept on OK only: Cancel leaves the options as they were.
        DrillSortOptions& options = NcTools_Kept(w).drillSort;
        options.firstLast = Ui_IsDlgButtonChecked(dialog, kFirstLast) ? 1 : 0;
        char text[64] = "";
        Ui_GetDlgItemText(dialog, kWidth, text, sizeof text);
        double width = 0;
        // The kept width changes only if the text starts with a positive number; "2.5x" gives 2.5,
        // while blank, 0 or -1 keep the old width and the dialog still closes. The upper bound
        // keeps the cast within int32_t.
        if (std::sscanf(text, "%lf", &width) == 1 && width > 0 && width * Units_PerUserUnit(unitOf(w)) < 715000000.0)
            options.width = static_cast<int32_t>(width * Units_PerUserUnit(unitOf(w)));
        for (int r = kScanX; r <= kClosest; ++r)
            if (Ui_IsDlgButtonChecked(dialog, r))
                options.scheme = r - kScanX;
        int32_t layer = -1;
        Cmpst_ParseLabelNumber(nct::selectedText(dialog, kLayers, true).c_str(), &layer);
        // Both operations run while the dialog is still open; it ends after them.
        Cmd_RunOp(w, kOpFirstLast, options.firstLast, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, kOpSortSet, options.scheme, 0, options.width, layer, 0, nullptr);
        Ui_EndDialog(dialog, kIdOk);
    } else if (id == kCancel || id == kIdCancel) {
        w->command->done = 1;
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

} // namespace

// Returns a copy, so callers cannot change the kept options through it.
DrillSortOptions DrillSortDlg_Options(Workspace* w) { return w ? NcTools_Kept(w).drillSort : DrillSortOptions{}; }

// Returns kIdOk after OK and also when there is nothing to sort; 0 means a null workspace or a
// dialog that did not end with OK.
int DrillSortDlg_Run(Workspace* w)
{
    if (!w)
        return 0;
    bool any = false;
    const LayerList* list = Layer_CurrentList(w);
    for (const Layer* l = list ? list->head : nullptr; l && !any; l = l->next)
        any = l->type == kLayerTypeNc && Nc_LayerHasDrillData(l);
    if (!any) {
        Msg_ReportMessage(kSevWarning, kMsgDrillSort, 23);
        return kIdOk;
    }
    return Ui_DialogBoxParam(&kTemplate, nullptr, proc, reinterpret_cast<UiLParam>(w)) == kIdOk ? kIdOk : 0;
}

// The pointer refers to a static template, so the receiver must not free it.
void DrillSortDlg_Templates(std::vector<const UiDlgTemplate*>& out)
{
    out.push_back(&kTemplate);
}
