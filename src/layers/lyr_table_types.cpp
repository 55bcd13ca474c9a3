// A layer's type changed in the Layer Table's working copy, and the NC tool table a layer takes
// when it becomes an NC layer.
#include <cstdio>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "layers/lyr_table.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Changes the type of one layer in a working list and finds the NC tool table that an NC layer
// needs. LyrTbl_ChangeType makes its checks against the design's layer of the same number, because
// that one tells whether data is present, and writes to the working layer only when they pass. For
// a layer becoming NC it calls LyrTbl_ChooseToolTable, which asks the user, takes the only table
// or has one made. If no table results, the layer stays as it was.
constexpr int kMsgTable = 440;
constexpr int32_t kOpAddNcTable = 10744;

// "GET_NC_TOOL_TBL_DLG": the tables by their labels, the first selected.
struct TableChoice {
    // Line n of the combo box stands for tables[n]. The tables belong to the design.
    std::vector<NcToolTable*> tables;
    NcToolTable* chosen = nullptr;
};

// Handles the table chooser. The choice is written only on OK, so after Cancel chosen is still
// null.
UiResult chooseTableProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        for (const NcToolTable* t : reinterpret_cast<TableChoice*>(lParam)->tables) {
            // The 16 extra characters hold the number and the colon: at most 11 for a 32-bit
            // value, 2 for the separator and 1 for the terminating zero.
            char label[kNcTableNameSize + 16];
            std::snprintf(label, sizeof label, "%d: %s", static_cast<int>(t->number), t->name);
            Ui_SendDlgItem(d, 1001, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
        }
        // With the first line selected, pressing OK at once takes the first table.
        Ui_SendDlgItem(d, 1001, kCbSetCurSel, 0, 0);
        return 1;
    }
    auto* choice = reinterpret_cast<TableChoice*>(Ui_GetUserData(d));
    if (message != kWmCommand || !choice)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == 1002 || id == kIdOk) {
        const UiResult at = Ui_SendDlgItem(d, 1001, kCbGetCurSel, 0, 0);
        if (at >= 0 && static_cast<size_t>(at) < choice->tables.size())
            choice->chosen = choice->tables[static_cast<size_t>(at)];
        Ui_EndDialog(d, 1);
    } else if (id == 1003 || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

const UiDlgItem kChooseTableItems[] = {
    {1001, UiCtlKind::ComboList, "", 10, 10, 240, 160, kUiDlgTabStop},
    {1002, UiCtlKind::Button, "OK", 40, 44, 80, 26, kUiDlgTabStop},
    {1003, UiCtlKind::Button, "Cancel", 140, 44, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kChooseTableTemplate{"GET_NC_TOOL_TBL_DLG", "Assign NC Tool Table", 260, 80, 1002,
                                         kChooseTableItems, 3};


// The message text must take two strings, the table's name and then the layer's. Both pointers
// must be valid.
void tellTable(Workspace* w, int message, const NcToolTable* table, const Layer* layer)
{
    char text[256];
    std::snprintf(text, sizeof text, Msg_GetText(kMsgTable, message), table->name, layer->name);
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgTable, 2), kMbOk | kMbIconInformation);
}

} // namespace

std::vector<NcToolTable*> LyrTbl_ToolTables(Workspace* w)
{
    std::vector<NcToolTable*> tables;
    const DesignData* d = Dsn_Of(w);
    // Without design data or a table list the walk starts at null and the result is empty.
    for (auto* t = static_cast<NcToolTable*>(d && d->ncToolTables ? d->ncToolTables->head : nullptr); t; t = t->next)
        tables.push_back(t);
    return tables;
}

NcToolTable* LyrTbl_ChooseToolTable(Workspace* w, UiWindow* owner, const Layer* layer)
{
    TableChoice choice{LyrTbl_ToolTables(w)};
    if (choice.tables.size() >= 2) {
        Ui_DialogBoxParam(&kChooseTableTemplate, owner, chooseTableProc, reinterpret_cast<UiLParam>(&choice));
        // Null after Cancel, which LyrTbl_ChangeType treats as nothing to change.
        return choice.chosen;
    }
    if (choice.tables.size() == 1) {
        tellTable(w, 14, choice.tables.front(), layer);
        return choice.tables.front();
    }
    // Issued as an operation while the Layer Table is still open, so the table is made in the
    // design and not in the working copy.
    Cmd_RunOp(w, kOpAddNcTable, 1, 0, 0, 0, 0, nullptr);
    // Read again because the vector was filled before the operation ran. It was empty then, so the
    // last entry is a table made just now.
    choice.tables = LyrTbl_ToolTables(w);
    if (choice.tables.empty())
        return nullptr;
    tellTable(w, 13, choice.tables.back(), layer);
    return choice.tables.back();
}

int LyrTbl_ChangeType(Workspace* w, LayerList* work, Layer* layer, int32_t type, int32_t ncKind)
{
    if (!layer || type < 0 || type >= kLayerTypeCount)
        return 13;
    // A layer added in the dialog has no design layer yet and therefore counts as empty.
    const Layer* design = Layer_Find(Layer_CurrentList(w), layer->number);
    const bool holdsData = design && !Layer_IsUnusedInEditor(w, design);
    // Must come before the test for equal types below, which would otherwise end a change between
    // two NC kinds with 13. Such a change keeps the table and is allowed even when the layer holds
    // data.
    if (layer->type == kLayerTypeNc && type == kLayerTypeNc) {
        if (layer->ncKind == ncKind)
            return 13;
        layer->ncKind = ncKind;
        return 0;
    }
    // An NC layer with data cannot become another type, and the data test below keeps a layer with
    // data from becoming NC.
    if (layer->type == kLayerTypeNc && holdsData) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgTable, 1), Msg_GetText(kMsgTable, 2), kMbOk | kMbIconExclamation);
        return 1;
    }
    if (layer->type == type)
        return 13;
    if (type == kLayerTypeTop || type == kLayerTypeBottom)
        for (Layer* l = work->head; l; l = l->next)
            if (l != layer && l->type == type) {
                l->type = kLayerTypeNew;
                // One is enough: each change to top or bottom demotes the previous holder, so a
                // list that starts with one of each keeps to that.
                break;
            }
    if (type == kLayerTypeNc) {
        if (holdsData) {
            Ui_MessageBoxFlags(w, Msg_GetText(kMsgTable, 20), Msg_GetText(kMsgTable, 2), kMbOk);
            return 1;
        }
        if (design && design->ncTable)
            return 13; // an empty layer that still names a table keeps its type
        NcToolTable* table = LyrTbl_ChooseToolTable(w, nullptr, layer);
        // Nothing has been written to the layer at this point, so giving up leaves it unchanged.
        if (!table)
            return 13;
        layer->ncTable = table;
        layer->ncKind = ncKind;
    }
    layer->type = type;
    if (w && w->editorMode == kEditorSymbol) {
        // In the symbol editor layers are numbered within their type. The layer takes one more
        // than the highest ordinal of the others: 0 and 2 give 3, and starting from -1 gives the
        // first layer of a type 0.
        int32_t highest = -1;
        for (const Layer* l = work->head; l; l = l->next)
            if (l != layer && l->type == type && l->ordinal > highest)
                highest = l->ordinal;
        layer->ordinal = highest + 1;
        // Comes after the type and ordinal are set, so that the automatic name is made from the
        // layer's new state.
        Layer_AutoName(layer);
    }
    return 0;
}

