// The Drill Create dialog (DRILL_CREATE_DLG) and the Assign Pad Stack Drill Table dialog: drill
// tools of the padstack drill table are given to padstacks on a working copy; OK records every
// changed padstack ("drill_assign@" or "drill_assign_upl@") and then runs the drill creation
// statements for the chosen plated and unplated layers.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/padstack.h"
#include "ncdata/nc_data.h"
#include "nctools/internal/nc_tools_kept.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int32_t kOpAssignPlated = 10110;
constexpr int32_t kOpAssignUnplated = 10494;
constexpr int32_t kOpCreatePlated = 10491;
constexpr int32_t kOpCreateUnplated = 10492;
constexpr int32_t kOpNewReport = 10495;
constexpr int kFileTypeDrill = 1002;
constexpr int kRows = 15;
// The first shown row counts from 1: with 15 rows on screen, 9986 puts number 10000 on the bottom
// row.
constexpr int32_t kLastFirstShown = 9986;

// The controls of a row have the id base plus the row number 1 to 15, so 5103 is the plating
// button of row 3. The bases lie 100 apart, and kRows has to stay below 100 or the id ranges
// tested in proc would overlap.
enum : int {
    kActiveTool = 5000, kToolList = 5001, kTableButton = 5002, kPlatedCombo = 5003, kUnplatedCombo = 5004,
    kScroll = 5005, kOk = 5006, kCancel = 5007,
    kPlating = 5100, kIndex = 5200, kName = 5300, kTool1Button = 5400, kTool1 = 5500, kTool2Button = 5600,
    kTool2 = 5700,
    kTableListBox = 6001, kTableOk = 6002, kTableCancel = 6003,
};

// The working copy of one padstack. Edits in the rows change only this until onOk runs, so Cancel
// drops them. A tool number of 0 means no tool.
struct Row {
    std::string name;
    bool used = false;
    bool nonPlated = false;
    int32_t tool1 = 0;
    int32_t tool2 = 0;
};

std::vector<UiDlgItem> makeItems()
{
    std::vector<UiDlgItem> items = {
        {kActiveTool, UiCtlKind::Edit, "", 8, 8, 200, 22, kUiDlgReadOnly},
        {kToolList, UiCtlKind::List, "", 8, 34, 200, 200, kUiDlgTabStop},
        {kTableButton, UiCtlKind::Button, "NC Tool Table...", 8, 240, 200, 24, kUiDlgTabStop},
        {0, UiCtlKind::Text, "Plated Drills on Layer", 8, 272, 200, 20},
        {kPlatedCombo, UiCtlKind::ComboList, "", 8, 294, 200, 160, kUiDlgTabStop},
        {0, UiCtlKind::Text, "Unplated Drill on Layer", 8, 322, 200, 20},
        {kUnplatedCombo, UiCtlKind::ComboList, "", 8, 344, 200, 160, kUiDlgTabStop},
        {kScroll, UiCtlKind::ScrollBar, "", 596, 8, 16, 15 * 24, kUiDlgVertical},
        {kOk, UiCtlKind::Button, "OK", 8, 380, 96, 24, kUiDlgTabStop},
        {kCancel, UiCtlKind::Button, "Cancel", 112, 380, 96, 24, kUiDlgTabStop},
    };
    for (int r = 1; r <= kRows; ++r) {
        // Rows lie 24 units apart from y = 8, so row 15 starts at 8 + 14 * 24 = 344. The scroll
        // bar above spells its height as 15 * 24 and has to follow a change of kRows.
        const int y = 8 + (r - 1) * 24;
        items.push_back({kPlating + r, UiCtlKind::Button, "P", 216, y, 24, 22, kUiDlgTabStop});
        items.push_back({kIndex + r, UiCtlKind::Text, "", 244, y, 50, 22});
        items.push_back({kName + r, UiCtlKind::Text, "", 298, y, 120, 22});
        items.push_back({kTool1Button + r, UiCtlKind::Button, "Tool 1", 422, y, 56, 22, kUiDlgTabStop});
        items.push_back({kTool1 + r, UiCtlKind::Edit, "", 480, y, 30, 22, kUiDlgReadOnly});
        items.push_back({kTool2Button + r, UiCtlKind::Button, "Tool 2", 514, y, 56, 22, kUiDlgTabStop});
        items.push_back({kTool2 + r, UiCtlKind::Edit, "", 572, y, 22, 22, kUiDlgReadOnly});
    }
    return items;
}

// Built at its first use: a start that shows no dialog makes none of its items.
const UiDlgTemplate& createTemplate()
{
    // The template keeps a bare pointer into this vector, so the vector is static as well, is
    // built first and must not change afterwards.
    static const std::vector<UiDlgItem> items = makeItems();
    static const UiDlgTemplate t {"DRILL_CREATE_DLG", "Drill Create", 620, 412, kOk,
                                  items.data(), static_cast<int>(items.size())};
    return t;
}

const UiDlgItem kTableItems[] = {
    {kTableListBox, UiCtlKind::List, "", 8, 8, 240, 160, kUiDlgTabStop},
    {kTableOk, UiCtlKind::Button, "OK", 48, 176, 76, 24, kUiDlgTabStop},
    {kTableCancel, UiCtlKind::Button, "Cancel", 132, 176, 76, 24, kUiDlgTabStop},
};
// The closing 3 is the number of entries in kTableItems and has to change with them.
const UiDlgTemplate kTableTemplate {"DRILL_ASSIGN_PSTBL_DLG", "Assign Pad Stack Drill Table", 256, 208, kTableOk,
                                    kTableItems, 3};

// Lives on the stack of DrillCreateDlg_Run while the dialog is open; proc reaches it through the
// window's user data.
struct State {
    Workspace* w;
    std::vector<Row> rows; // by padstack index
    int32_t newLayers = 0; // layers the new-layer entry has handed out on this OK
};

NcToolTable* drillTable(Workspace* w)
{
    const PadstackList* p = Pstk_Table(w);
    return p ? p->drillTable : nullptr;
}

bool hasDrill(const Row& r) { return r.tool1 != 0 || r.tool2 != 0; }

bool anyUsedWithDrill(const std::vector<Row>& rows, bool plated)
{
    // The last test is true when the row has the plating asked for: a plated row has nonPlated =
    // false, which differs from plated = true. Padstacks not in use are left out, so a tool given
    // to them alone neither enables a combo nor starts a creation.
    return std::any_of(rows.begin(), rows.end(),
                       [&](const Row& r) { return r.used && hasDrill(r) && r.nonPlated != plated; });
}

void showRow(UiWindow* dialog, const State& s, int r)
{
    // Both the first shown row and r count from 1, the vector from 0. With 3 as the first shown,
    // screen row 2 gives 3 - 1 + 1 = 3 and is labelled 4. Past the last padstack the empty Row is
    // shown, which clears the name and tools and disables the controls.
    const int32_t index = NcTools_Kept(s.w).drillCreateFirstShown - 1 + (r - 1);
    const Row none;
    const Row& row = index < static_cast<int32_t>(s.rows.size()) ? s.rows[static_cast<size_t>(index)] : none;
    char text[32];
    Ui_SetDlgItemText(dialog, kPlating + r, row.nonPlated ? "U" : "P");
    // The star marks a padstack that is in use.
    std::snprintf(text, sizeof text, row.used ? "*%d  " : "%d  ", index + 1);
    Ui_SetDlgItemText(dialog, kIndex + r, text);
    Ui_SetDlgItemText(dialog, kName + r, row.name.c_str());
    for (const auto& [field, value] : {std::pair{kTool1, row.tool1}, std::pair{kTool2, row.tool2}}) {
        std::snprintf(text, sizeof text, "%d", value);
        Ui_SetDlgItemText(dialog, field + r, value ? text : "");
    }
    const bool enable = row.used || !row.name.empty();
    for (const int base : {kPlating, kIndex, kName, kTool1Button, kTool1, kTool2Button, kTool2})
        Ui_EnableDlgItem(dialog, base + r, enable);
}

// Besides the rows, this sets the scroll position and enables each combo only while a used
// padstack of its plating has a drill. An edit of a tool or of the plating therefore has to end
// here; showRow alone would leave the combos as they were.
void showRows(UiWindow* dialog, State& s)
{
    for (int r = 1; r <= kRows; ++r)
        showRow(dialog, s, r);
    Ui_SendDlgItem(dialog, kScroll, kSbmSetPos, static_cast<UiWParam>(NcTools_Kept(s.w).drillCreateFirstShown), 1);
    Ui_EnableDlgItem(dialog, kPlatedCombo, anyUsedWithDrill(s.rows, true));
    Ui_EnableDlgItem(dialog, kUnplatedCombo, anyUsedWithDrill(s.rows, false));
}

void fillTools(UiWindow* dialog, State& s)
{
    const NcToolTable* table = drillTable(s.w);
    std::vector<const NcTool*> tools;
    for (const NcTool* t = table ? table->first : nullptr; t; t = t->next)
        tools.push_back(t);
    // Pointers are sorted, so the table's own chain keeps its order. Tools with an equal
    // exportOrder stay in the order of that chain.
    std::stable_sort(tools.begin(), tools.end(),
                     [](const NcTool* a, const NcTool* b) { return a->exportOrder < b->exportOrder; });
    std::vector<std::string> labels {nct::text(747, 8)};
    for (const NcTool* t : tools) {
        char label[128];
        NcTool_FormatToolLabel(s.w, table, t->number, label, sizeof label);
        labels.emplace_back(label);
    }
    // Entry 0 is the fixed text, so the first real tool is selected when there is one. Its label
    // also goes into the active field, because setTool reads the tool from there and not from the
    // list.
    const int selection = labels.size() > 1 ? 1 : 0;
    nct::fillList(dialog, kToolList, false, labels, selection);
    Ui_SetDlgItemText(dialog, kActiveTool, labels[static_cast<size_t>(selection)].c_str());
}

void fillLayers(UiWindow* dialog, Workspace* w)
{
    // This entry has to stay first: targetOf takes index 0 as a new layer and parses the later
    // entries as layer labels.
    std::vector<std::string> labels {nct::text(747, 6)};
    const LayerList* list = Layer_CurrentList(w);
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->type == kLayerTypeNc) {
            char label[kLayerLabelSize];
            labels.emplace_back(Layer_FormatLabel(l, label, sizeof label));
        }
    nct::fillList(dialog, kPlatedCombo, true, labels, 0);
    nct::fillList(dialog, kUnplatedCombo, true, labels, 0);
}

void init(UiWindow* dialog, State& s)
{
    // Set before the controls are filled, because proc answers 0 to other messages until it finds
    // the State here.
    Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(&s));
    Ui_CenterWindow(dialog);
    Ui_SendDlgItem(dialog, kScroll, kSbmSetRange, 1, kLastFirstShown);
    fillTools(dialog, s);
    fillLayers(dialog, s.w);
    showRows(dialog, s);
}

// The target layer of a combo: its number and name; the new-layer entry hands out the next number
// above the highest (one further for a second new layer).
bool targetOf(UiWindow* dialog, State& s, int combo, int32_t* number, std::string* name)
{
    const int entry = nct::selectedIndex(dialog, combo, true);
    const LayerList* list = Layer_CurrentList(s.w);
    if (entry <= 0) {
        // Starting at -1 gives number 0 when there are no layers. The counter is needed because a
        // new layer does not exist before createOn runs: with 4 as the highest number, a new
        // plated layer gets 5 and a new unplated one then gets 6.
        int32_t highest = -1;
        for (const Layer* l = list ? list->head : nullptr; l; l = l->next)
            highest = std::max(highest, l->number);
        *number = highest + 1 + s.newLayers++;
        // Names count from 1, so layer number 5 is called "drill_6" plus the extension.
        char text[64];
        const std::string ext = nct::extension(s.w, kFileTypeDrill, "drl");
        std::snprintf(text, sizeof text, "drill_%d.%s", *number + 1, ext.c_str());
        *name = text;
        return true;
    }
    // The layer number is read back out of the label. A label that does not parse makes onOk fail
    // and leaves the dialog open.
    if (Cmpst_ParseLabelNumber(nct::selectedText(dialog, combo, true).c_str(), number) < 0)
        return false;
    const Layer* layer = Layer_Find(list, *number);
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "drill_%d", *number + 1);
    *name = layer && layer->name[0] ? layer->name : fallback;
    return true;
}

// Runs the creation for one layer; false when the user cancelled the question.
bool createOn(Workspace* w, int32_t op, int32_t number, const std::string& name)
{
    // A layer that does not exist yet or is unused is filled without a question. For another one
    // the user is asked first, since the run replaces its NC data.
    const Layer* layer = Layer_Find(Layer_CurrentList(w), number);
    if (layer && !Layer_IsUnused(w, layer)) {
        const std::string question = nct::format(747, 3, name.c_str());
        if (Ui_AskOkCancel(w, question.c_str(), nct::text(747, 4).c_str()) != kUiOk)
            return false;
    }
    // createOp takes the number as its first argument and the name as its text, and turns the
    // layer into a shown NC layer before filling it.
    Cmd_RunOp(w, op, number, 0, 0, 0, 0, name.c_str());
    return true;
}

// Returns false to keep the dialog open. The assignments run before the checks, so they have
// already been carried out when a later check fails.
bool onOk(UiWindow* dialog, State& s)
{
    Workspace* w = s.w;
    const PadstackList* table = Pstk_Table(w);
    for (int32_t i = 0; i < static_cast<int32_t>(s.rows.size()); ++i) {
        const Row& r = s.rows[static_cast<size_t>(i)];
        const Padstack* p = Pstk_GetByIndex(table, i);
        // A row equal to its padstack runs no operation. The plating travels as the choice of
        // operation, since the arguments hold just the index and the two tool numbers.
        if (p && (p->tool1 != r.tool1 || p->tool2 != r.tool2 || (p->nonPlated != 0) != r.nonPlated))
            Cmd_RunOp(w, r.nonPlated ? kOpAssignUnplated : kOpAssignPlated, i, r.tool1, r.tool2, 0, 0, nullptr);
    }
    // This asks the padstacks and not the rows, so it has to follow the loop that hands the rows
    // over to them.
    if (!Pstk_AnyPlatedDrill(table) && !Pstk_AnyNonPlatedDrill(table)) {
        Ui_WarningBox(w, nct::text(747, 2).c_str(), nct::text(747, 1).c_str());
        return false;
    }
    // An earlier OK may have failed after targetOf had counted up; without the reset the next try
    // would skip a layer number.
    s.newLayers = 0;
    const bool plated = anyUsedWithDrill(s.rows, true), unplated = anyUsedWithDrill(s.rows, false);
    int32_t platedLayer = -1, unplatedLayer = -2;
    std::string platedName, unplatedName;
    if (plated && !targetOf(dialog, s, kPlatedCombo, &platedLayer, &platedName))
        return false;
    if (unplated && !targetOf(dialog, s, kUnplatedCombo, &unplatedLayer, &unplatedName))
        return false;
    // One layer cannot take both runs: NcTools_CreateDrillOnLayer empties its layer first, so the
    // unplated run would wipe out the plated hits.
    if (plated && unplated && platedLayer == unplatedLayer) {
        Ui_WarningBox(w, nct::text(747, 7).c_str(), nct::text(747, 1).c_str());
        return false;
    }
    // The old report goes once, ahead of both runs, and each run then appends its section. Between
    // the two it would delete the plated section.
    Cmd_RunOp(w, kOpNewReport, 0, 0, 0, 0, 0, nullptr);
    if (plated)
        createOn(w, kOpCreatePlated, platedLayer, platedName);
    if (unplated)
        createOn(w, kOpCreateUnplated, unplatedLayer, unplatedName);
    return true;
}

void setTool(UiWindow* dialog, State& s, int r, bool second)
{
    const size_t index = static_cast<size_t>(NcTools_Kept(s.w).drillCreateFirstShown - 1 + (r - 1));
    // A screen row below the last padstack has no entry to change.
    if (index >= s.rows.size())
        return;
    char text[160] = "";
    Ui_GetDlgItemText(dialog, kActiveTool, text, sizeof text);
    (second ? s.rows[index].tool2 : s.rows[index].tool1) = NcTool_ParseToolLabel(text);
    showRow(dialog, s, r);
}

UiResult proc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        init(dialog, *reinterpret_cast<State*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<State*>(Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message == kWmVScroll) {
        // A reference into the kept settings and not into State, so the position outlasts the
        // dialog and the next opening starts at the same row.
        int32_t& first = NcTools_Kept(s->w).drillCreateFirstShown;
        first = nct::scrolled(wParam, first, kRows, 1, kLastFirstShown);
        showRows(dialog, *s);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (nct::enterKey(dialog, createTemplate(), id))
        return 1;
    if (id == kToolList && Ui_ParamHigh(wParam) == kLbnSelChange) {
        Ui_SetDlgItemText(dialog, kActiveTool, nct::selectedText(dialog, kToolList, false).c_str());
    } else if (id > kPlating && id <= kPlating + kRows) {
        // With 16 as the first shown row, button 5102 gives 16 - 1 + 1 = 16, the seventeenth
        // padstack.
        const size_t index = static_cast<size_t>(NcTools_Kept(s->w).drillCreateFirstShown - 1 + (id - kPlating - 1));
        if (index < s->rows.size()) {
            s->rows[index].nonPlated = !s->rows[index].nonPlated;
            showRows(dialog, *s);
        }
    } else if (id > kTool1Button && id <= kTool1Button + kRows) {
        setTool(dialog, *s, id - kTool1Button, false);
        showRows(dialog, *s);
    } else if (id > kTool2Button && id <= kTool2Button + kRows) {
        setTool(dialog, *s, id - kTool2Button, true);
        showRows(dialog, *s);
    } else if (id == kTableButton) {
        if (const NcToolTable* t = drillTable(s->w))
            NcTblDlg_Run(s->w, dialog, t->number);
        // The tools may have changed in the table dialog, so the list is built again, which also
        // sets the active tool back to the first one. The rows keep the tool numbers they had.
        fillTools(dialog, *s);
    } else if (id == kOk || id == kIdOk) {
        // After a failed onOk the dialog stays open with the rows as edited, so the user can
        // choose another layer or tool.
        if (onOk(dialog, *s))
            Ui_EndDialog(dialog, kIdOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

UiResult tableProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* labels = reinterpret_cast<std::vector<std::string>*>(lParam);
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        nct::fillList(dialog, kTableListBox, false, *labels, 0);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    // The dialog's result is the table number itself, which leaves 0 to mean cancelled. A double
    // click on a list entry counts as OK.
    if (id == kTableOk || id == kIdOk || (id == kTableListBox && Ui_ParamHigh(wParam) == kLbnDblClk))
        Ui_EndDialog(dialog, NcTool_ParseTableLabel(nct::selectedText(dialog, kTableListBox, false).c_str()));
    else if (id == kTableCancel || id == kIdCancel)
        Ui_EndDialog(dialog, 0);
    return 1;
}

} // namespace

int32_t DrillAssignTblDlg_Run(Workspace* w, UiWindow* parent)
{
    SList* list = NcTool_GetTableList(w);
    if (!list)
        return 0;
    std::vector<std::string> labels;
    auto offer = [&labels](const NcToolTable* t) {
        char label[300];
        NcTool_FormatTableLabel(t, label, sizeof label);
        labels.emplace_back(label);
    };
    // Offers the tables of the drill or either type that hold at least one tool. When none
    // qualifies, a new drill table is added below and offered without the tool check.
    for (auto* t = static_cast<const NcToolTable*>(list->head); t; t = t->next)
        if ((t->type == kNcTypeEither || t->type == kNcTypeDrill) && t->first)
            offer(t);
    if (labels.empty()) {
        const NcToolTable* made = NcTool_AddTable(w, list, kNcTypeDrill);
        if (!made) {
            Ui_WarningBox(w, nct::text(747, 5).c_str(), nct::text(747, 1).c_str());
            return 0;
        }
        offer(made);
    }
    // The labels are passed by address, which works because they outlive this call. A result of 0
    // or less is returned as 0, the caller's sign that there is no table.
    const UiResult r = Ui_DialogBoxParam(&kTableTemplate, parent, tableProc, reinterpret_cast<UiLParam>(&labels));
    return r > 0 ? static_cast<int32_t>(r) : 0;
}

int DrillCreateDlg_Run(Workspace* w, UiWindow* parent)
{
    PadstackList* padstacks = w ? Pstk_Table(w) : nullptr;
    if (!padstacks)
        return 0;
    if (!padstacks->drillTable) {
        const int32_t number = DrillAssignTblDlg_Run(w, parent);
        // This sets the table for the padstacks themselves and not for a working copy, so the
        // choice stays when the Drill Create dialog is cancelled afterwards.
        padstacks->drillTable = number ? NcTool_FindTable(NcTool_GetTableList(w), number) : nullptr;
        if (!padstacks->drillTable)
            return 0;
    }
    // Has to come before the loop, which copies the used state of each padstack into its row.
    Pstk_MarkUsed(w);
    State s {w, {}};
    // Rows are added in list order without gaps, because a row's position serves as the padstack
    // index in onOk, both for Pstk_GetByIndex and for the assign operations.
    for (const Padstack* p = padstacks->first; p; p = p->next)
        s.rows.push_back(Row {p->name, Pstk_IsUsed(p) != 0, p->nonPlated != 0, p->tool1, p->tool2});
    const UiResult r = Ui_DialogBoxParam(&createTemplate(), parent, proc, reinterpret_cast<UiLParam>(&s));
    return r == kIdOk ? 1 : 0;
}

void DrillCreateDlg_Templates(std::vector<const UiDlgTemplate*>& out)
{
    // Asking for the templates counts as a first use and builds the items of the create dialog.
    out.push_back(&createTemplate());
    out.push_back(&kTableTemplate);
}
