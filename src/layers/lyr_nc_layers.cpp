// Add NC Data Layers (the NC editor's Edit > Layers, command 1250): a count of new NC layers with
// one tool table and NC kind, each made by recorded operations so that a macro replays them.
#include "layers/lyr_nc_layers.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_table.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Collects the answers of a modal dialog in one AddRun on the caller's stack and then turns them
// into operations, three per new layer. The run's address goes in as the dialog's start parameter
// and is kept as the window's user data, through which the procedure writes count, table and kind
// back. The table list has to be read before the dialog opens, since the combo rows are filled
// from it and the picked row is an index into it. After OK the picked table is looked up again by
// number before a layer is made.
constexpr int kMsgTable = 440;
constexpr int kLabel = 1001;
constexpr int kCount = 1002;
constexpr int kTables = 1005;
constexpr int kPrimary = 1006;
constexpr int kSecondary = 1007;
constexpr int kOk = 1008;
constexpr int kCancel = 1009;
constexpr int32_t kOpAddNcTable = 10744;
constexpr int32_t kOpAssignTable = 10748;
constexpr int32_t kOpLayerRank = 11091;

const UiDlgItem kItems[] = {
    {kLabel, UiCtlKind::Text, "", 10, 10, 280, 18},
    {kTables, UiCtlKind::ComboList, "", 10, 32, 280, 160, kUiDlgTabStop},
    {2, UiCtlKind::Text, "Count", 10, 66, 60, 18},
    {kCount, UiCtlKind::Edit, "1", 74, 64, 60, 22, kUiDlgTabStop, 8},
    {kPrimary, UiCtlKind::Radio, "Primary", 150, 64, 70, 20, kUiDlgGroup | kUiDlgTabStop},
    {kSecondary, UiCtlKind::Radio, "Secondary", 224, 64, 80, 20},
    {kOk, UiCtlKind::Button, "OK", 60, 100, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 160, 100, 80, 26, kUiDlgTabStop},
};
// The last field is the number of entries in kItems and has to follow when a control is added or
// removed.
const UiDlgTemplate kTemplate{"ADD_NCDATA_LYR_DLG", "Add NC Data Layers", 310, 136, kOk, kItems, 8};

struct AddRun {
    Workspace* w;
    std::vector<NcToolTable*> tables;
    int32_t count = 1;
    // Stays -1 when no row is selected.
    int32_t table = -1; // number
    int32_t kind = 0;
};


// A whole number: white space, an optional sign, digits, white space.
bool wholeNumber(const char* text, int32_t* value)
{
    char* end = nullptr;
    // strtol skips the leading white space and takes the sign; end stays at text when no digit
    // follows, as with an empty field.
    const long v = std::strtol(text, &end, 10);
    if (end == text || v < INT32_MIN || v > INT32_MAX)
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    *value = static_cast<int32_t>(v);
    // By now the value is written even if the answer is false: "12a" leaves 12 in the caller's
    // variable, "12 " is accepted.
    return *end == '\0';
}

UiResult addProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Has to come first: later messages find the run through the user data alone, and until it
        // is set they are answered with 0.
        Ui_SetUserData(d, lParam);
        auto& r = *reinterpret_cast<AddRun*>(lParam);
        Ui_SetDlgItemText(d, kLabel, Msg_GetText(kMsgTable, 16));
        for (const NcToolTable* t : r.tables) {
            // The 16 extra characters cover the longest 32-bit number (11 with its sign), the
            // colon and space, and the terminator.
            char label[kNcTableNameSize + 16];
            std::snprintf(label, sizeof label, "%d: %s", static_cast<int>(t->number), t->name);
            Ui_SendDlgItem(d, kTables, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
        }
        Ui_SendDlgItem(d, kTables, kCbSetCurSel, 0, 0);
        Ui_CheckRadioButton(d, kPrimary, kSecondary, kPrimary);
        return 1;
    }
    auto* r = reinterpret_cast<AddRun*>(Ui_GetUserData(d));
    if (message != kWmCommand || !r)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        char typed[32] = "";
        Ui_GetDlgItemText(d, kCount, typed, sizeof typed);
        if (!wholeNumber(typed, &r->count)) {
            // A refused count leaves the dialog open with the focus on the field, so the next OK
            // reads it afresh.
            Ui_WarningBox(r->w, Msg_GetText(kMsgTable, 17), Msg_GetText(kMsgTable, 8));
            Ui_SetFocus(Ui_GetDlgItem(d, kCount));
            return 1;
        }
        const UiResult at = Ui_SendDlgItem(d, kTables, kCbGetCurSel, 0, 0);
        r->table = at >= 0 && static_cast<size_t>(at) < r->tables.size() ? r->tables[static_cast<size_t>(at)]->number : -1;
        r->kind = Ui_IsDlgButtonChecked(d, kSecondary) ? 1 : 0;
        // A count of 0 ends the dialog as Cancel does. A negative count passes as OK, and the loop
        // over the layers then makes no pass.
        Ui_EndDialog(d, r->count == 0 ? 0 : kIdOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

} // namespace

int NcLyr_AddDataLayers(Workspace* w)
{
    if (!w)
        return 0;
    AddRun run{w, LyrTbl_ToolTables(w)};
    if (run.tables.empty()) {
        // Runs before the dialog because the combo is filled when it opens; the list is then read
        // again to pick up the new table.
        Cmd_RunOp(w, kOpAddNcTable, 1, 0, 0, 0, 0, nullptr);
        run.tables = LyrTbl_ToolTables(w);
    }
    if (run.tables.empty()) {
        Ui_WarningBox(w, Msg_GetText(kMsgTable, 18), Msg_GetText(kMsgTable, 8));
        return 0;
    }
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    if (Ui_DialogBoxParam(&kTemplate, owner, addProc, reinterpret_cast<UiLParam>(&run)) != kIdOk)
        return 0;
    // The list is fetched anew and compared by number, so a table that has gone in the meantime
    // adds nothing.
    bool found = false;
    for (const NcToolTable* t : LyrTbl_ToolTables(w))
        found = found || t->number == run.table;
    if (!found)
        return 0;
    LayerList* list = Layer_CurrentList(w);
    // Numbering goes on from the last layer: with a tail numbered 4 and a count of 3 the new
    // layers are 5, 6 and 7. An empty list starts at 0.
    const int32_t first = list && list->tail ? list->tail->number + 1 : 0;
    for (int32_t i = 0; i < run.count; ++i) {
        const int32_t n = first + i;
        Cmd_RunOp(w, kOpEditLayer, n, -2, -2, kLayerTypeNc, 0, nullptr);
        // Success is read from the list, not from the operation's answer. Without this stop the
        // two operations below would name a layer that does not exist.
        if (!Layer_Find(Layer_CurrentList(w), n))
            break; // refused (out of range) or out of memory: no more layers
        Cmd_RunOp(w, kOpAssignTable, n, run.table, 0, 0, 0, nullptr);
        Cmd_RunOp(w, kOpLayerRank, n, run.kind, 0, 0, 0, nullptr);
    }
    return 1;
}

int NcLyr_Command(Workspace* w)
{
    // Set ahead of the interactive test, so the command also counts as done during playback.
    if (w && w->command)
        w->command->done = 1;
    if (!w || !w->interactive)
        return 0; // a played macro replays the operations that made the layers
    return NcLyr_AddDataLayers(w);
}
