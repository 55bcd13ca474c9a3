// The dialogs of Utilities > Gerber to Drill (GERBER_TO_NCDRILL), Gerber to Mill (GERBER_TO_NCMILL)
// and NC Data to Gerber (NCDATA_TO_GERBER): they collect the layers, the tool table and the D-code
// filter and run the conversion as its statement, so that the macro recorder writes it.
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "nctools/internal/g2nc_common.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_convert.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs three modal dialogs that gather the choices for a conversion and hand them to Cmd_RunOp.
// Gerber to Drill and Gerber to Mill share conversionProc and a ConvState whose table type tells
// them apart, while NC Data to Gerber has its own procedure and gets the workspace directly. Lists
// are filled in the order sources, targets, tables, because the table list depends on the chosen
// target. On OK the controls are read first, then the dialog ends, the operation runs and the
// window is redrawn. The command handlers open the dialogs and mark the command done whether the
// user accepted or cancelled.
constexpr int32_t kCmdGerberToDrill = 1227;
constexpr int32_t kCmdGerberToMill = 1228;
constexpr int32_t kCmdNcDataToGerber = 1229;
constexpr int32_t kOpGerberToDrill = 10770;
constexpr int32_t kOpGerberToMill = 10771;
constexpr int32_t kOpUseDataTolerance = 11193;
constexpr int32_t kOpNcDataToGerber = 10772;
constexpr int32_t kLayerTypeComposite = 13;
// Longest D-code text read from the edit field; the buffers add one byte for the terminator.
constexpr size_t kDcodeTextMax = 79;

// The templates share these ids, so helpers such as chosenLayer and fillTables work on a dialog
// without knowing which one it is.
enum : int {
    kSource = 1000, kTarget = 1001, kTable = 1002, kToolTables = 1003, kDcodes = 1004, kRedundant = 1005,
    kConvertArcs = 1006, kDataTolerance = 1007, kPlated = 1011,
    kUnplated = 1012, kOk = 1020, kCancel = 1021,
};

// The rows the two Gerber to NC dialogs share: the layer and table lists and the D-code filter.
#define G2NC_FILTER_ITEMS                                                                          \
    {0, UiCtlKind::Text, "Source Layer:", 8, 10, 90, 16},                                          \
    {kSource, UiCtlKind::ComboList, "", 100, 8, 200, 160, kUiDlgTabStop},                          \
    {0, UiCtlKind::Text, "Target Layer:", 8, 38, 90, 16},                                          \
    {kTarget, UiCtlKind::ComboList, "", 100, 36, 200, 160, kUiDlgTabStop},                         \
    {0, UiCtlKind::Text, "Tool Table:", 8, 66, 90, 16},                                            \
    {kTable, UiCtlKind::ComboList, "", 100, 64, 200, 160, kUiDlgTabStop},                          \
    {0, UiCtlKind::Group, "Dcode Filter", 8, 94, 292, 132},                                        \
    {0, UiCtlKind::Text, "0 or BLANK = All", 16, 112, 276, 14},                                    \
    {0, UiCtlKind::Text, "#, #,...  Include", 16, 126, 276, 14},                                   \
    {0, UiCtlKind::Text, "#:#,...  Range", 16, 140, 276, 14},                                      \
    {0, UiCtlKind::Text, "-#, -#:#,...  Exclude", 16, 154, 276, 14},                               \
    {0, UiCtlKind::Text, "70, 11:20, -15, 22", 16, 168, 276, 14},                                  \
    {0, UiCtlKind::Text, "-20:30, 25", 16, 182, 276, 14},                                          \
    {0, UiCtlKind::Text, "Dcodes:", 16, 200, 60, 16},                                              \
    {kDcodes, UiCtlKind::Edit, "", 80, 198, 212, 20, kUiDlgTabStop}

const UiDlgItem kDrillItems[] = {
    G2NC_FILTER_ITEMS,
    {kRedundant, UiCtlKind::Check, "Remove Redundant Data", 8, 234, 200, 20, kUiDlgTabStop},
    {kPlated, UiCtlKind::Radio, "Plated", 8, 258, 90, 20, kUiDlgGroup | kUiDlgTabStop},
    {kUnplated, UiCtlKind::Radio, "Unplated", 100, 258, 90, 20},
    {kOk, UiCtlKind::Button, "OK", 60, 288, 80, 24, kUiDlgGroup | kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 160, 288, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kDrillTemplate {"GERBER_TO_NCDRILL", "Gerber to NC Drill", 308, 320, kOk, kDrillItems,
                                    static_cast<int>(sizeof kDrillItems / sizeof kDrillItems[0])};

// Only this dialog has the Tool Tables button and the two arc options; conversionProc handles
// those ids only when the state's table type is mill.
const UiDlgItem kMillItems[] = {
    G2NC_FILTER_ITEMS,
    {kToolTables, UiCtlKind::Button, "Tool Tables", 308, 64, 84, 22, kUiDlgTabStop},
    {kRedundant, UiCtlKind::Check, "Remove Redundant Data", 8, 234, 300, 20, kUiDlgTabStop},
    {kConvertArcs, UiCtlKind::Check, "Convert Sectorized Arcs to True Arcs", 8, 256, 300, 20, kUiDlgTabStop},
    {kDataTolerance, UiCtlKind::Check, "Use data aperture size as tolerance for arc conversion", 24, 278, 370, 20,
     kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 100, 308, 80, 24, kUiDlgGroup | kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 200, 308, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kMillTemplate {"GERBER_TO_NCMILL", "Gerber to NC Mill", 400, 340, kOk, kMillItems,
                                   static_cast<int>(sizeof kMillItems / sizeof kMillItems[0])};

#undef G2NC_FILTER_ITEMS

const UiDlgItem kToGerberItems[] = {
    {0, UiCtlKind::Text, "Source Layer:", 8, 10, 90, 16},
    {kSource, UiCtlKind::ComboList, "", 100, 8, 200, 160, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Target Layer:", 8, 38, 90, 16},
    {kTarget, UiCtlKind::ComboList, "", 100, 36, 200, 160, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 60, 70, 80, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 160, 70, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kToGerberTemplate {"NCDATA_TO_GERBER", "NC Data To Gerber", 308, 102, kOk, kToGerberItems,
                                       static_cast<int>(sizeof kToGerberItems / sizeof kToGerberItems[0])};

// The label is formatted in a local buffer and copied into the returned string, so it outlives the
// call.
std::string labelOf(const Layer* layer)
{
    char label[kLayerLabelSize];
    return Layer_FormatLabel(layer, label, sizeof label);
}

// The layer number of a combo's chosen label; -1 for the new-layer entry or an unreadable label.
int32_t chosenLayer(UiWindow* dialog, int id)
{
    int32_t number = -1;
    // Row 0 of the target list is the new-layer entry, so a row of 0 or below means no existing
    // layer. The source list has no such entry and its row 0 is a real layer, hence the test on
    // the id.
    if (nct::selectedIndex(dialog, id, true) <= 0 && id == kTarget)
        return -1;
    return Cmpst_ParseLabelNumber(nct::selectedText(dialog, id, true).c_str(), &number) < 0 ? -1 : number;
}

// State of one run of a Gerber to NC dialog. It lives on the stack of the function that opens the
// dialog; the dialog keeps just its address, which is valid because the call is modal.
struct ConvState {
    Workspace* w;
    std::string tableLabel; // the table chosen last, kept over rebuilds of the list
    int32_t tableType = kNcTypeDrill; // the tables listed: this type and Either
};

// Rebuilds the tool table list for the target chosen now. It must run after each change of the
// target list or its selection, and after the tables themselves may have changed.
void fillTables(UiWindow* dialog, ConvState& s)
{
    const LayerList* list = Layer_CurrentList(s.w);
    const Layer* target = Layer_Find(list, chosenLayer(dialog, kTarget));
    std::vector<std::string> labels;
    char label[kNcTableNameSize + 16];
    // A target that already has a tool table keeps it, so the list shows that one table and is
    // disabled. The remembered tableLabel is left alone, so the user's own choice can return once
    // a target without a table is picked.
    if (target && target->ncTable) {
        NcTool_FormatTableLabel(target->ncTable, label, sizeof label);
        nct::fillList(dialog, kTable, true, {label}, 0);
        Ui_EnableDlgItem(dialog, kTable, false);
        return;
    }
    labels.push_back(nct::text(770, 5));
    int selection = 0;
    const SList* tables = NcTool_GetTableList(s.w);
    for (const NcToolTable* t = tables ? static_cast<const NcToolTable*>(tables->head) : nullptr; t; t = t->next) {
        // The mill dialog, for example, lists mill and Either tables and skips drill tables.
        if (t->type != s.tableType && t->type != kNcTypeEither)
            continue;
        NcTool_FormatTableLabel(t, label, sizeof label);
        // The size before the append is the row of this table: with the fixed first entry and one
        // table already listed, a match selects row 2. If the remembered table is no longer
        // listed, row 0 is selected.
        if (strcasecmp(label, s.tableLabel.c_str()) == 0)
            selection = static_cast<int>(labels.size());
        labels.emplace_back(label);
    }
    nct::fillList(dialog, kTable, true, labels, selection);
    // Undoes the disabling done for an earlier target that had its own table.
    Ui_EnableDlgItem(dialog, kTable, true);
}

// Rebuilds the target list and selects its first row, the new-layer entry, so an earlier target
// choice is dropped. The tables are refilled at the end because they follow the target.
void fillTargets(UiWindow* dialog, ConvState& s)
{
    std::vector<std::string> labels {nct::text(770, 4)};
    const LayerList* list = Layer_CurrentList(s.w);
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->type == kLayerTypeNc)
            labels.push_back(labelOf(l));
    nct::fillList(dialog, kTarget, true, labels, 0);
    fillTables(dialog, s);
}

// The layers with photoplot data; false when there is none.
bool fillSources(UiWindow* dialog, Workspace* w)
{
    std::vector<std::string> labels;
    // Both start at -1 because 0 is a valid row.
    int selection = -1, shown = -1;
    const LayerList* list = Layer_CurrentList(w);
    const Layer* active = w->drawAttr ? w->drawAttr->layer : nullptr;
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next) {
        // NC and composite layers cannot be a source here, and layers that count as unused are
        // left out.
        if (l->type == kLayerTypeNc || l->type == kLayerTypeComposite || Layer_IsUnused(w, l))
            continue;
        if (l == active)
            selection = static_cast<int>(labels.size());
        // Remembers only the first shown layer in list order.
        if (shown < 0 && l->state == kLayerShown)
            shown = static_cast<int>(labels.size());
        labels.push_back(labelOf(l));
    }
    if (labels.empty())
        return false;
    // The active layer is preferred, then the first shown one, then row 0. If the active layer is
    // not listed and the third row is the first shown one, row 2 is selected.
    nct::fillList(dialog, kSource, true, labels, selection >= 0 ? selection : shown >= 0 ? shown : 0);
    return true;
}

void runDrill(UiWindow* dialog, ConvState& s)
{
    // All controls are read before Ui_EndDialog, while the dialog still exists.
    const int32_t source = chosenLayer(dialog, kSource), target = chosenLayer(dialog, kTarget);
    const int32_t table = NcTool_ParseTableLabel(nct::selectedText(dialog, kTable, true).c_str());
    char text[kDcodeTextMax + 1] = {};
    Ui_GetDlgItemText(dialog, kDcodes, text, sizeof text);
    const int plated = Ui_IsDlgButtonChecked(dialog, kPlated) ? 1 : 0;
    const int redundant = Ui_IsDlgButtonChecked(dialog, kRedundant) ? 1 : 0;
    Ui_EndDialog(dialog, kOk);
    // The order of the arguments must match gerberToDrillOp, which takes plated before redundant.
    // A table label without a positive number is sent as 0.
    Cmd_RunOp(s.w, kOpGerberToDrill, source, target, table > 0 ? table : 0, plated, redundant, text);
    App_Redraw(s.w);
}


// The table the conversion will use: the existing target layer's, else the chosen one.
NcToolTable* millTable(UiWindow* dialog, ConvState& s, int32_t* number)
{
    const Layer* target = Layer_Find(Layer_CurrentList(s.w), chosenLayer(dialog, kTarget));
    *number = NcTool_ParseTableLabel(nct::selectedText(dialog, kTable, true).c_str());
    // The target's own table overrides whatever number was parsed from the list.
    if (target && target->ncTable)
        *number = target->ncTable->number;
    // The number is set on every path, but the result is null when it is not positive or when no
    // such table is found. Callers must therefore test the pointer and not just the number.
    return *number > 0 ? NcTool_FindTable(NcTool_GetTableList(s.w), *number) : nullptr;
}

// Checks for a usable mill tool before anything else, so that the user can go back to the dialog
// with the entries intact.
void runMill(UiWindow* dialog, ConvState& s)
{
    int32_t table = 0;
    const NcToolTable* chosen = millTable(dialog, s, &table);
    // G2Nc_HasMillTool is false for a null table too, so this covers both a missing table and one
    // without a mill or Either tool. The first text differs: 11 without a table, 13 with one.
    if (!G2Nc_HasMillTool(chosen)) {
        char text[1024];
        std::snprintf(text, sizeof text, "%s\n\n%s", nct::text(770, chosen ? 13 : 11).c_str(), nct::text(770, 12).c_str());
        // A result of 0 goes on with the conversion as chosen. Any other result leaves the dialog
        // open and puts the focus on the Tool Tables button.
        if (Ui_AskOkCancel(s.w, text, nct::text(770, 2).c_str()) != 0) {
            Ui_SetFocus(Ui_GetDlgItem(dialog, kToolTables));
            return;
        }
    }
    const int32_t source = chosenLayer(dialog, kSource), target = chosenLayer(dialog, kTarget);
    char text[kDcodeTextMax + 1] = {};
    Ui_GetDlgItemText(dialog, kDcodes, text, sizeof text);
    const int redundant = Ui_IsDlgButtonChecked(dialog, kRedundant) ? 1 : 0;
    const int arcs = Ui_IsDlgButtonChecked(dialog, kConvertArcs) ? 1 : 0;
    // The tolerance option counts only together with arc conversion; without arcs it is sent as 0.
    const int dataTolerance = arcs && Ui_IsDlgButtonChecked(dialog, kDataTolerance) ? 1 : 0;
    Ui_EndDialog(dialog, kOk);
    // The conversion call already uses its five numbers for source, target, table, redundant and
    // arcs, so this switch travels as an operation of its own. It has to run first, so that the
    // setting is in place when the conversion starts.
    Cmd_RunOp(s.w, kOpUseDataTolerance, dataTolerance, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(s.w, kOpGerberToMill, source, target, table > 0 ? table : 0, redundant, arcs, text);
    App_Redraw(s.w);
}

// The dialog of either conversion: the table type of its state says which.
UiResult conversionProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // The parameter is the address of the ConvState built by G2Nc_DrillDialog or
        // G2Nc_MillDialog.
        auto* s = reinterpret_cast<ConvState*>(lParam);
        const bool mill = s->tableType == kNcTypeMill;
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        // With no source layer there is nothing to convert: the dialog is ended with kCancel, so
        // the opening function returns 0, and then a message is shown.
        if (!fillSources(dialog, s->w)) {
            Ui_EndDialog(dialog, kCancel);
            if (mill)
                Ui_WarningBox(s->w, nct::text(770, 3).c_str(), nct::text(770, 2).c_str());
            else
                Ui_MessageBoxFlags(s->w, nct::text(770, 3).c_str(), nct::text(770, 1).c_str(), 0);
            return 1;
        }
        if (mill) {
            // Mill starts with arc conversion on and the data tolerance off; drill starts as
            // plated.
            Ui_CheckDlgButton(dialog, kConvertArcs, 1);
            Ui_CheckDlgButton(dialog, kDataTolerance, 0);
        } else {
            Ui_CheckRadioButton(dialog, kPlated, kUnplated, kPlated);
        }
        Ui_CheckDlgButton(dialog, kRedundant, 1);
        Ui_SetDlgItemText(dialog, kDcodes, "");
        // Fills the table list as well, through fillTables, so no separate call is needed.
        fillTargets(dialog, *s);
        return 1;
    }
    auto* s = reinterpret_cast<ConvState*>(Ui_GetUserData(dialog));
    if (!s || message != kWmCommand)
        return 0;
    const bool mill = s->tableType == kNcTypeMill;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    // Only a change of selection matters; other notifications from the list fall through without
    // effect.
    if (id == kTarget && code == kCbnSelChange) {
        fillTables(dialog, *s);
    } else if (id == kTable && code == kCbnSelChange) {
        // Kept so that fillTables can select the same table again after a rebuild.
        s->tableLabel = nct::selectedText(dialog, kTable, true);
    } else if (!mill && (id == kPlated || id == kUnplated)) {
        Ui_CheckRadioButton(dialog, kPlated, kUnplated, id);
        // Switching between plated and unplated also resets the target to the new-layer entry and
        // refills the tables.
        fillTargets(dialog, *s);
    } else if (mill && id == kToolTables) {
        int32_t number = 0;
        const NcToolTable* chosen = millTable(dialog, *s, &number);
        const SList* tables = NcTool_GetTableList(s->w);
        const NcToolTable* first = tables ? static_cast<const NcToolTable*>(tables->head) : nullptr;
        // Opens on the table the conversion would use, else on the first table in the workspace,
        // whatever its type. With no tables at all nothing opens.
        if (chosen || first)
            NcTblDlg_Run(s->w, dialog, chosen ? chosen->number : first->number);
        // The table dialog may have changed the tables, so the list is built again.
        fillTables(dialog, *s);
    } else if (mill && id == kConvertArcs) {
        const bool on = Ui_IsDlgButtonChecked(dialog, kConvertArcs) != 0;
        // Switching arc conversion off also clears the tolerance box, which is then disabled.
        // Switching it on again enables the box but leaves it unchecked.
        if (!on)
            Ui_CheckDlgButton(dialog, kDataTolerance, 0);
        Ui_EnableDlgItem(dialog, kDataTolerance, on);
    } else if (id == kOk || id == kIdOk) {
        (mill ? runMill : runDrill)(dialog, *s);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, kCancel);
    }
    return 1;
}

// The reverse of conversionProc: NC layers are the sources and all other layers the targets. There
// is no table or filter, so the workspace alone is enough as user data.
UiResult toGerberProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* w = reinterpret_cast<Workspace*>(lParam);
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        // The targets start with the new-layer entry at row 0, the row that chosenLayer turns into
        // -1.
        std::vector<std::string> sources, targets {nct::text(771, 3)};
        int selection = 0;
        const LayerList* list = Layer_CurrentList(w);
        const Layer* active = w->drawAttr ? w->drawAttr->layer : nullptr;
        for (const Layer* l = list ? list->head : nullptr; l; l = l->next) {
            if (l->type != kLayerTypeNc) {
                targets.push_back(labelOf(l));
            } else if (!Layer_IsUnused(w, l)) {
                // Unused NC layers are skipped, while the branch above accepts any layer of
                // another type as a target, used or not. If the active layer is not among the
                // sources, the first one is selected.
                if (l == active)
                    selection = static_cast<int>(sources.size());
                sources.push_back(labelOf(l));
            }
        }
        // Without a usable NC layer the dialog ends as cancelled before either list is filled.
        if (sources.empty()) {
            Ui_EndDialog(dialog, kCancel);
            Ui_WarningBox(w, nct::text(771, 2).c_str(), nct::text(771, 1).c_str());
            return 1;
        }
        nct::fillList(dialog, kSource, true, sources, selection);
        nct::fillList(dialog, kTarget, true, targets, 0);
        return 1;
    }
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(dialog));
    if (!w || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        const int32_t source = chosenLayer(dialog, kSource), target = chosenLayer(dialog, kTarget);
        Ui_EndDialog(dialog, kOk);
        // Only source and target carry information; a target of -1 stands for the new-layer entry.
        Cmd_RunOp(w, kOpNcDataToGerber, source, target, 0, 0, 0, nullptr);
        App_Redraw(w);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, kCancel);
    }
    return 1;
}

// The dialog is modal, so the conversion has already run or been cancelled when it returns; the
// command is finished either way and the dialog's result is not needed.
int32_t drillCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    G2Nc_DrillDialog(w);
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

// Same flow as drillCommand, with the mill dialog.
int32_t millCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    G2Nc_MillDialog(w);
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

int32_t toGerberCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    NcTools_NcDataToGerberDialog(w);
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

// Returns 1 only when the dialog ended with OK, and 0 for a cancel, a missing source layer or a
// null workspace.
int G2Nc_DrillDialog(Workspace* w)
{
    if (!w)
        return 0;
    // The table type keeps its default, kNcTypeDrill, which makes conversionProc act as the drill
    // dialog.
    ConvState s {w, {}};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    return Ui_DialogBoxParam(&kDrillTemplate, owner, conversionProc, reinterpret_cast<UiLParam>(&s)) == kOk ? 1 : 0;
}

int G2Nc_MillDialog(Workspace* w)
{
    if (!w)
        return 0;
    // The mill type must be given here: it selects the mill branches in conversionProc and the
    // tables that are listed. It has to agree with the template used below.
    ConvState s {w, {}, kNcTypeMill};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    return Ui_DialogBoxParam(&kMillTemplate, owner, conversionProc, reinterpret_cast<UiLParam>(&s)) == kOk ? 1 : 0;
}

// Passes the workspace itself as the dialog parameter, since toGerberProc expects no ConvState.
int NcTools_NcDataToGerberDialog(Workspace* w)
{
    if (!w)
        return 0;
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    return Ui_DialogBoxParam(&kToGerberTemplate, owner, toGerberProc, reinterpret_cast<UiLParam>(w)) == kOk ? 1 : 0;
}

// Registers the commands that open the dialogs. The operations the dialogs then run have numbers
// of their own and are registered separately, the drill one in G2Nc_RegisterOps.
void G2Nc_RegisterCommands()
{
    Cmd_RegisterImmediate(kCmdGerberToDrill, drillCommand);
    Cmd_RegisterImmediate(kCmdGerberToMill, millCommand);
    Cmd_RegisterImmediate(kCmdNcDataToGerber, toGerberCommand);
}

// Adds pointers to static templates; the receiver does not own them.
void G2Nc_Templates(std::vector<const UiDlgTemplate*>& out)
{
    out.push_back(&kDrillTemplate);
    out.push_back(&kMillTemplate);
    out.push_back(&kToGerberTemplate);
}
