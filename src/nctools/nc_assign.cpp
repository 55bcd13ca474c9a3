// Assign Tool Table to Layer (command 1241): links an NC tool table to an NC layer after checking
// that every NC element of the layer keeps a tool that can cut it; the link is the recorded
// operation "nc_assign_tool_table_to_layer@" (10748).
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_fit.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// A layer is linked to a tool table in two steps: NcAssign_CheckLayer decides, asking the user if
// the table does not fit, and NcAssign_Apply runs the recorded operation only when the answer is
// to link. The dialog holds no state but the workspace pointer; its choices are read back from the
// label text in the two combo boxes. OK and Apply both go through NcAssign_Apply and differ only
// in whether the dialog closes.
constexpr int32_t kOpAssignTable = 10748;
constexpr int kLayerCombo = 3001, kTableCombo = 3002, kOk = 3003, kApply = 3004, kCancel = 3005;

const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Layer:", 8, 10, 80, 20},
    {kLayerCombo, UiCtlKind::ComboList, "", 92, 8, 220, 160, kUiDlgTabStop | kUiDlgGroup},
    {0, UiCtlKind::Text, "Tool Table:", 8, 40, 80, 20},
    {kTableCombo, UiCtlKind::ComboList, "", 92, 38, 220, 160, kUiDlgTabStop | kUiDlgGroup},
    {kOk, UiCtlKind::Button, "OK", 68, 76, 76, 24, kUiDlgTabStop},
    {kApply, UiCtlKind::Button, "Apply", 150, 76, 76, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 232, 76, 76, 24, kUiDlgTabStop},
};
// The item count follows from the array, so items can be added without changing a number here.
const UiDlgTemplate kTemplate {"ASSIGN_TOOL_TBL_DLG", "Assign NC Tool Table to Layer", 320, 110, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Used both to fill the combo box and to select in it, so that the two texts agree.
std::string tableLabel(const NcToolTable* table)
{
    char label[300];
    NcTool_FormatTableLabel(table, label, sizeof label);
    return label;
}

std::vector<Layer*> ncLayers(Workspace* w)
{
    std::vector<Layer*> out;
    const LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->type == kLayerTypeNc)
            out.push_back(l);
    return out;
}

void selectLayerTable(UiWindow* dialog, const Layer* layer)
{
    // A layer with no table clears the selection, so the previous layer's table does not stay
    // shown.
    if (!layer || !layer->ncTable) {
        Ui_SendDlgItem(dialog, kTableCombo, kCbSetCurSel, static_cast<UiWParam>(-1), 0);
        return;
    }
    const std::string label = tableLabel(layer->ncTable);
    Ui_SendDlgItem(dialog, kTableCombo, kCbSelectString, static_cast<UiWParam>(-1),
                   reinterpret_cast<UiLParam>(label.c_str()));
}

// Null when the text holds no layer number or the current list has no such layer; number keeps its
// -1 if parsing sets nothing.
Layer* chosenLayer(UiWindow* dialog, Workspace* w)
{
    int32_t number = -1;
    Cmpst_ParseLabelNumber(nct::selectedText(dialog, kLayerCombo, true).c_str(), &number);
    return number >= 0 ? Layer_Find(Layer_CurrentList(w), number) : nullptr;
}

void init(UiWindow* dialog, Workspace* w)
{
    Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(w));
    Ui_CenterWindow(dialog);
    const std::vector<Layer*> layers = ncLayers(w);
    std::vector<std::string> labels;
    // The first layer stays selected when the active layer is not an NC layer.
    int selection = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        char label[kLayerLabelSize];
        labels.emplace_back(Layer_FormatLabelWithType(layers[i], label, sizeof label));
        if (layers[i] == NcTools_ActiveLayer(w))
            selection = static_cast<int>(i);
    }
    nct::fillList(dialog, kLayerCombo, true, labels, selection);
    std::vector<std::string> tables;
    if (const SList* list = NcTool_GetTableList(w))
        for (auto* t = static_cast<const NcToolTable*>(list->head); t; t = t->next)
            tables.push_back(tableLabel(t));
    // Filled without a selection; selectLayerTable then picks the table of the chosen layer.
    nct::fillList(dialog, kTableCombo, true, tables, -1);
    selectLayerTable(dialog, layers.empty() ? nullptr : layers[static_cast<size_t>(selection)]);
}

UiResult proc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        init(dialog, reinterpret_cast<Workspace*>(lParam));
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(dialog));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kLayerCombo && Ui_ParamHigh(wParam) == kCbnSelChange) {
        selectLayerTable(dialog, chosenLayer(dialog, w));
    } else if (id == kOk || id == kApply || id == kIdOk) {
        const Layer* layer = chosenLayer(dialog, w);
        const int32_t table = NcTool_ParseTableLabel(nct::selectedText(dialog, kTableCombo, true).c_str());
        // No chosen layer counts as a refusal, so OK then leaves the dialog open.
        const int answer = layer ? NcAssign_Apply(w, layer->number, table) : kNcAssignRefused;
        // OK also closes when the layer already had that table. Answering No to the question keeps
        // the dialog open for another choice, and Apply never closes it.
        if (id != kApply && answer != kNcAssignRefused)
            Ui_EndDialog(dialog, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

int32_t assignCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    NcAssignDlg_Run(w);
    return 0;
}

} // namespace

// Only decides and changes no link. The order matters: an unchanged link and a fitting table are
// settled without a question.
int NcAssign_CheckLayer(Workspace* w, Layer* layer, NcToolTable* table)
{
    if (layer && layer->ncTable == table)
        return kNcAssignSame;
    if (NcTool_LayerFitsTable(w, table, layer))
        return kNcAssignLinked;
    const char* tableName = table ? table->name : "";
    const char* layerName = layer ? layer->name : "";
    const std::string question = nct::format(738, 3, layerName, tableName, tableName, layerName);
    // Yes overrides the failed fit, and the caller then links as if the table had fitted.
    return Ui_AskYesNo(w, question.c_str(), nct::text(738, 1).c_str()) == kUiYes ? kNcAssignLinked
                                                                                  : kNcAssignRefused;
}

// Takes numbers rather than pointers, as the recorded operation does. An unknown layer is refused
// before anything is asked.
int NcAssign_Apply(Workspace* w, int32_t layerNumber, int32_t tableNumber)
{
    Layer* layer = Layer_Find(Layer_CurrentList(w), layerNumber);
    if (!layer)
        return kNcAssignRefused;
    // An unknown table number gives a null table. For a layer that has none either, the two nulls
    // compare equal, the answer is kNcAssignSame and no operation runs.
    NcToolTable* table = NcTool_FindTable(NcTool_GetTableList(w), tableNumber);
    const int answer = NcAssign_CheckLayer(w, layer, table);
    if (answer == kNcAssignLinked)
        Cmd_RunOp(w, kOpAssignTable, layerNumber, tableNumber, 0, 0, 0, nullptr);
    // The answer is that of the check; the operation's own result is not looked at.
    return answer;
}

// Returns 1 when the dialog was closed by OK and 0 otherwise. Links made with Apply stay even if
// Cancel follows.
int NcAssignDlg_Run(Workspace* w)
{
    if (!w)
        return 0;
    // Without an NC layer there is nothing to choose, so a message takes the dialog's place.
    if (ncLayers(w).empty()) {
        Ui_MessageBoxFlags(w, nct::text(738, 2).c_str(), nct::text(738, 1).c_str(), 48);
        return 0;
    }
    return Ui_DialogBoxParam(&kTemplate, nullptr, proc, reinterpret_cast<UiLParam>(w)) == 1 ? 1 : 0;
}

void NcAssign_RegisterCommand() { Cmd_RegisterImmediate(1241, assignCommand); }

void NcAssign_Templates(std::vector<const UiDlgTemplate*>& out)
{
    // The pointer refers to a static template and stays valid for the whole run.
    out.push_back(&kTemplate);
}
