// The small list dialogs around the NC Tool Table dialog: Delete NC Tool (on the working copy),
// NC Tool Tables (the list of further tables, command 1248) and Delete NC Tool Table (command
// 1240, through "nc_delete_table@"); and Tables > Fixture Drills (command 1120), the dialog on the
// test fixture's drill table.
#include <algorithm>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/padstack.h"
#include "ncdata/nc_data.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_tools_services.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs the modal list dialogs that remove tools or tables, or pick a table to open. Tool deletion
// changes only the caller's working copy, while table deletion goes straight to the design through
// a numbered operation. Each dialog gets a state struct from its caller's stack as the init
// parameter, keeps the pointer as user data and refills its list after each deletion. Whether
// something is in use is decided by walking the layers of the current list and comparing table and
// tool numbers.
constexpr int32_t kOpDeleteTable = 10745;
constexpr int32_t kCmdFixtureDrills = 1120;
constexpr const char* kFixtureDrillTable = "Test Fixture Drill Tools";
// kList, kDelete and kDone are shared by the two delete dialogs; the table picker has ids of its
// own, so tableListProc must know its mode before it fills or reads a list.
enum : int { kList = 1000, kDelete = 1002, kDeleteUnused = 1003, kDone = 1004,
             kTables = 2000, kTablesOk = 2001, kTablesCancel = 2002 };

const UiDlgItem kToolItems[] = {
    {kList, UiCtlKind::List, "", 8, 8, 260, 200, kUiDlgTabStop | kUiDlgMultiSel},
    {kDelete, UiCtlKind::Button, "Delete", 8, 216, 80, 24, kUiDlgTabStop},
    {kDeleteUnused, UiCtlKind::Button, "Delete Unused", 96, 216, 100, 24, kUiDlgTabStop},
    {kDone, UiCtlKind::Button, "Done", 204, 216, 64, 24, kUiDlgTabStop},
};
// The closing 4 is the number of entries in kToolItems and has to change with that array; the
// other two templates end in 3 for the same reason.
const UiDlgTemplate kToolTemplate {"NC_TOOL_DELETE_DLG", "Delete NC Tool", 276, 248, kDone, kToolItems, 4};

const UiDlgItem kTableItems[] = {
    {kList, UiCtlKind::List, "", 8, 8, 260, 200, kUiDlgTabStop},
    {kDelete, UiCtlKind::Button, "Delete", 8, 216, 80, 24, kUiDlgTabStop},
    {kDone, UiCtlKind::Button, "Done", 204, 216, 64, 24, kUiDlgTabStop},
};
const UiDlgTemplate kDeleteTableTemplate {"NC_TBL_DELETE_DLG", "Delete NC Tool Table", 276, 248, kDone, kTableItems,
                                          3};

const UiDlgItem kListItems[] = {
    {kTables, UiCtlKind::List, "", 8, 8, 260, 200, kUiDlgTabStop},
    {kTablesOk, UiCtlKind::Button, "OK", 8, 216, 80, 24, kUiDlgTabStop},
    {kTablesCancel, UiCtlKind::Button, "Cancel", 96, 216, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kListTemplate {"NC_TBL_LIST_DLG", "NC Tool Tables", 276, 248, kTablesOk, kListItems, 3};

std::string tableLabel(const NcToolTable* t)
{
    char label[300];
    NcTool_FormatTableLabel(t, label, sizeof label);
    return label;
}

// Compares numbers, not pointers, so the test also works for a working copy that carries the
// number of the design's table. A layer without a table uses none.
bool layerUsesTable(const Layer* l, int32_t table) { return l->ncTable && l->ncTable->number == table; }

bool toolInUse(Workspace* w, int32_t table, int32_t tool) { return NcTblDlg_ToolInUse(w, table, tool); }

bool tableInUse(Workspace* w, int32_t table);

} // namespace

// A tool number means something only within its table, so elements are searched only on layers
// linked to this one: tool 3 on a layer with another table does not count. The first match ends
// the search, and a missing layer list gives 0.
int NcTblDlg_ToolInUse(Workspace* w, int32_t table, int32_t tool)
{
    const LayerList* layers = Layer_CurrentList(w);
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (layerUsesTable(l, table))
            for (const NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
                if (e->tool == tool)
                    return 1;
    return 0;
}

namespace {

bool tableInUse(Workspace* w, int32_t table)
{
    const LayerList* layers = Layer_CurrentList(w);
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (layerUsesTable(l, table))
            return true;
    return false;
}

// Borrows the working copy. Entry i of numbers belongs to row i of the list box, which is how a
// selected row is turned back into a tool.
struct ToolState {
    Workspace* w;
    NcToolTable* copy;
    std::vector<int32_t> numbers; // the list's tools in list order
};

// Rebuilds rows and numbers together so that their indexes stay aligned. The selection is clamped
// to the rows left: with 5 tools, deleting rows 3 and 4 asks for row 3 and gets row 2; -1, when
// nothing was deleted, becomes row 0.
void fillTools(UiWindow* dialog, ToolState& s, int selection)
{
    std::vector<std::string> labels;
    s.numbers.clear();
    for (const NcTool* t = s.copy->first; t; t = t->next) {
        char label[128];
        NcTool_FormatToolLabel(s.w, s.copy, t->number, label, sizeof label);
        std::string text = label;
        // The mark only informs: Delete also takes marked tools, while Delete Unused passes over
        // them.
        if (toolInUse(s.w, s.copy->number, t->number))
            text += "  ->  " + nct::text(736, 40);
        labels.push_back(text);
        s.numbers.push_back(t->number);
    }
    // No row is selected here (-1); the multiple-selection list gets its selection from the
    // kLbSetSel message below.
    nct::fillList(dialog, kList, false, labels, -1);
    if (!labels.empty())
        Ui_SendDlgItem(dialog, kList, kLbSetSel, 1,
                       std::clamp(selection, 0, static_cast<int>(labels.size()) - 1));
}

void deleteTools(UiWindow* dialog, ToolState& s, bool unused)
{
    // The numbers are collected before anything is deleted, because the row indexes match the list
    // only until the copy changes.
    std::vector<int32_t> gone;
    int first = -1;
    for (size_t i = 0; i < s.numbers.size(); ++i) {
        const bool chosen = unused ? !toolInUse(s.w, s.copy->number, s.numbers[i])
                                   : Ui_SendDlgItem(dialog, kList, kLbGetSel, i, 0) > 0;
        if (chosen) {
            gone.push_back(s.numbers[i]);
            if (first < 0)
                first = static_cast<int>(i);
        }
    }
    for (const int32_t n : gone) {
        NcTool* t = NcTool_FindTool(s.copy, n);
        NcTool_DeleteTool(s.copy, &t);
    }
    // An emptied copy closes the dialog, matching NcTblDlg_DeleteTools, which does not open it on
    // an empty one.
    if (!s.copy->first) {
        Ui_EndDialog(dialog, 1);
        return;
    }
    fillTools(dialog, s, first);
}

// Deletions reach the copy at once, so Cancel closes exactly as Done does and restores nothing. A
// double click acts as Delete on the whole selection, not just the row clicked.
UiResult toolProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        fillTools(dialog, *reinterpret_cast<ToolState*>(lParam), 0);
        return 1;
    }
    // Until kWmInitDialog has stored the state the pointer is null, and such messages are left
    // unhandled.
    auto* s = reinterpret_cast<ToolState*>(Ui_GetUserData(dialog));
    if (!s || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kDelete || (id == kList && Ui_ParamHigh(wParam) == kLbnDblClk))
        deleteTools(dialog, *s, false);
    else if (id == kDeleteUnused)
        deleteTools(dialog, *s, true);
    else if (id == kDone || id == kIdOk || id == kIdCancel)
        Ui_EndDialog(dialog, 1);
    return 1;
}

// One procedure serves both table dialogs; deleting selects the list's control id, the tables
// shown and the meaning of the buttons.
struct TableListState {
    Workspace* w;
    bool deleting;
};

// The tables the dialog lists: for deletion only those no layer of the current list uses.
std::vector<std::string> tableLabels(Workspace* w, bool deleting)
{
    std::vector<std::string> labels;
    const SList* list = NcTool_GetTableList(w);
    for (auto* t = static_cast<const NcToolTable*>(list ? list->head : nullptr); t; t = t->next)
        if (!deleting || !tableInUse(w, t->number))
            labels.push_back(tableLabel(t));
    return labels;
}

// The padstack list refers to its drill table by pointer, so the argument must be the design's own
// table and not a copy. Only a used padstack with tool1 or tool2 set counts.
bool padstacksDrillWith(Workspace* w, const NcToolTable* table)
{
    const PadstackList* p = Pstk_Table(w);
    if (!p || !table || p->drillTable != table)
        return false;
    for (const Padstack* ps = p->first; ps; ps = ps->next)
        if (Pstk_IsUsed(ps) && (ps->tool1 || ps->tool2))
            return true;
    return false;
}

void deleteChosenTable(UiWindow* dialog, TableListState& s)
{
    const int at = nct::selectedIndex(dialog, kList, false);
    // The row's text is the only link back to the table, so labels must stay in the form that
    // NcTool_ParseTableLabel reads. Text that leads to no table ends the call without a change.
    const int32_t number = NcTool_ParseTableLabel(nct::selectedText(dialog, kList, false).c_str());
    const NcToolTable* table = NcTool_FindTable(NcTool_GetTableList(s.w), number);
    if (!table)
        return;
    if (padstacksDrillWith(s.w, table) &&
        Ui_AskYesNo(s.w, nct::text(736, 29).c_str(), nct::text(736, 30).c_str()) != kUiYes)
        return;
    // The operation takes the number; the table pointer found above must not be used after this
    // call.
    Cmd_RunOp(s.w, kOpDeleteTable, number, 0, 0, 0, 0, nullptr);
    NcTools_Services().rebuildTableMenu(s.w);
    const std::vector<std::string> labels = tableLabels(s.w, true);
    if (labels.empty()) {
        Ui_EndDialog(dialog, 1);
        return;
    }
    // Keeps the selection at the same place: deleting row 3 of 4 leaves 3 rows and selects row 2.
    nct::fillList(dialog, kList, false, labels, std::min(at, static_cast<int>(labels.size()) - 1));
}

UiResult tableListProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* s = reinterpret_cast<TableListState*>(lParam);
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        nct::fillList(dialog, s->deleting ? kList : kTables, false, tableLabels(s->w, s->deleting), 0);
        return 1;
    }
    auto* s = reinterpret_cast<TableListState*>(Ui_GetUserData(dialog));
    if (!s || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const bool doubleClick = Ui_ParamHigh(wParam) == kLbnDblClk;
    if (s->deleting) {
        if (id == kDelete || (id == kList && doubleClick))
            deleteChosenTable(dialog, *s);
        else if (id == kDone || id == kIdOk || id == kIdCancel)
            Ui_EndDialog(dialog, 1);
        return 1;
    }
    if (id == kTablesOk || id == kIdOk || (id == kTables && doubleClick)) {
        const int32_t number = NcTool_ParseTableLabel(nct::selectedText(dialog, kTables, false).c_str());
        // The dialog's result is the table number itself, with 0 shared by Cancel and by a row
        // that gives no positive number.
        Ui_EndDialog(dialog, number > 0 ? number : 0);
    } else if (id == kTablesCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

int32_t deleteTableCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    NcTblDlg_DeleteTables(w, nullptr);
    return 0;
}

int32_t listCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    TableListState s {w, false};
    const UiResult number = Ui_DialogBoxParam(&kListTemplate, nullptr, tableListProc, reinterpret_cast<UiLParam>(&s));
    // The picker has already closed when the tool table dialog opens; a result of 0 or less opens
    // nothing.
    if (number > 0)
        NcTblDlg_Run(w, nullptr, static_cast<int32_t>(number));
    return 0;
}

// The fixture's drills are the tools of one table of that name; the first use makes it.
int32_t fixtureDrillsCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    const NcToolTable* table = NcTool_FindTableByName(NcTool_GetTableList(w), kFixtureDrillTable);
    const int32_t number = table ? table->number : NcTblDlg_CreateTable(w, kFixtureDrillTable, kNcTypeEither);
    // 0 means the table could not be made. It must not be passed on, since NcTblDlg_Run takes
    // number 0 as a request for a new table.
    if (number)
        NcTblDlg_Run(w, nullptr, number);
    return 0;
}

} // namespace

void NcTblDlg_DeleteTools(Workspace* w, UiWindow* parent, NcToolTable* copy)
{
    if (!copy || !copy->first)
        return;
    ToolState s {w, copy, {}};
    Ui_DialogBoxParam(&kToolTemplate, parent, toolProc, reinterpret_cast<UiLParam>(&s));
}

void NcTblDlg_DeleteTables(Workspace* w, UiWindow* parent)
{
    // Uses the same filter that fills the dialog, so it never opens with an empty list.
    if (tableLabels(w, true).empty())
        return;
    TableListState s {w, true};
    Ui_DialogBoxParam(&kDeleteTableTemplate, parent, tableListProc, reinterpret_cast<UiLParam>(&s));
}

void NcTblDlg_RegisterListCommands()
{
    Cmd_RegisterImmediate(kCmdFixtureDrills, fixtureDrillsCommand);
    Cmd_RegisterImmediate(1240, deleteTableCommand);
    Cmd_RegisterImmediate(1248, listCommand);
}

// Appends to out without clearing it; the pointers stay valid because the templates are static
// objects.
void NcTblDlg_Templates(std::vector<const UiDlgTemplate*>& out)
{
    out.push_back(&kToolTemplate);
    out.push_back(&kDeleteTableTemplate);
    out.push_back(&kListTemplate);
}
