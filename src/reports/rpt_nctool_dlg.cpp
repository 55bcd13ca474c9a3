// The NC tool usage preview: its display order (sorting every table through nc_sort_table@), its
// table and layer boxes, and the drill and mill tables with their totals.
#include <algorithm>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/units.h"
#include "ncdata/nc_tool_table.h"
#include "platform/ui/ui_messages.h"
#include "reports/rpt_grid.h"
#include "reports/rpt_nctool.h"

namespace {

// Runs the NC tool preview and keeps the sort order, the table and layer boxes and the shown
// report in step. A choice arrives in command, which sorts the tables or refills the layer box
// where needed and then has rebuild count again. Rows take the tables' own order, so sorting must
// come before building. Box positions become numbers through tableNumbers and layerNumbers. Save
// and Print hand the shown report's layer and table to the ops.
constexpr int32_t kOpPrint = 10587, kOpSave = 10588, kOpSortTable = 11110;
constexpr int kModule = 692;
constexpr int kShown = 6;

// The ids 1041 to 1045 must stay consecutive: addItems adds an index to kByNumber, command
// subtracts it again, and the radio buttons are checked by range.
enum : int {
    kByNumber = 1041, kBySize = 1042, kByExport = 1043, kAscending = 1044, kDescending = 1045,
    kDrillScroll = 1011, kPlated = 1012, kUnplated = 1013, kHits = 1014,
    kMillScroll = 1021, kPlunges = 1022, kLength = 1023, kInchesCut = 1003, kMetersCut = 1004,
    kTables = 1031, kLayers = 1032,
};

int32_t keyValue(const NcTool* t, int key) { return key == 0 ? t->number : key == 1 ? t->size : t->exportOrder; }

// Compares neighbours, and equal keys fit both directions. Sizes 10, 20, 20 are ascending but not
// descending; a table with one tool or none is in order for any key.
bool inOrder(const NcToolTable* table, int key, int ascending)
{
    for (const NcTool* t = table->first; t && t->next; t = t->next) {
        const int32_t a = keyValue(t, key), b = keyValue(t->next, key);
        if (ascending ? a > b : a < b)
            return false;
    }
    return true;
}

struct NcToolPreview : RptGridPreview {
    NcToolReport report;
    int key = 0, ascending = 1;
    std::vector<int32_t> tableNumbers, layerNumbers; // of the boxes' entries after "all"

    // The cells must follow the column order set in layout: five shared columns, then three for
    // drills or two for mills. The windows are copied from the report again, so both tables start
    // from its row positions after a rebuild.
    void fill()
    {
        rows.clear(), secondRows.clear();
        auto base = [this](const NcToolRow& r) {
            return std::vector<std::string>{std::to_string(r.table), std::to_string(r.number), std::to_string(r.id),
                                            Rpt_SizeText(w, r.size),
                                            std::to_string(r.exportOrder)};
        };
        for (const NcToolRow& r : report.drills) {
            std::vector<std::string> cells = base(r);
            for (int64_t v : {r.plated, r.unplated, r.total})
                cells.push_back(std::to_string(v));
            rows.push_back(cells);
        }
        for (const NcToolRow& r : report.mills) {
            std::vector<std::string> cells = base(r);
            cells.push_back(std::to_string(r.total));
            cells.push_back(Rpt_NcLengthText(w, r.length));
            secondRows.push_back(cells);
        }
        rowWindow = report.drillWindow, secondWindow = report.millWindow;
        hideScroll = report.drills.size() <= 5, hideSecondScroll = report.mills.size() <= 5;
    }
    // Works on the tables and not on the rows, so a report built earlier keeps the old order until
    // it is rebuilt. t->next is read after the op has run, so the op must leave the table in
    // place.
    void sortTables(bool all)
    {
        SList* tables = NcTool_GetTableList(w);
        for (NcToolTable* t = tables ? static_cast<NcToolTable*>(tables->head) : nullptr; t; t = t->next)
            if (all || !inOrder(t, key, ascending))
                Cmd_RunOp(w, kOpSortTable, t->number, key, ascending, 0, 0, nullptr);
    }
    // Adopts the order the first table already has, trying number, size and export order, each
    // ascending first. With numbers 3, 1, 2 and sizes 10, 20, 30 both number orders fail and
    // ascending size is taken. If nothing fits, ascending number stays. The tables that differ
    // from the result are then sorted.
    void chooseStartOrder()
    {
        SList* tables = NcTool_GetTableList(w);
        const NcToolTable* first = tables ? static_cast<const NcToolTable*>(tables->head) : nullptr;
        key = 0, ascending = 1;
        for (int k = 0; first && k < 3; ++k)
            for (int up = 1; up >= 0; --up)
                if (inOrder(first, k, up)) {
                    key = k, ascending = up;
                    sortTables(false);
                    return;
                }
        sortTables(false);
    }
    void addItems(std::vector<UiDlgItem>* items, int32_t* y) override
    {
        const char* radios[] = {"Tool Num", "Size", "Export Order", "Ascending", "Descending"};
        // The group flag on the first and fourth button makes two separate radio sets, three keys
        // and two directions, so choosing one leaves the other set alone.
        for (int i = 0; i < 5; ++i)
            items->push_back({kByNumber + i, UiCtlKind::Radio, radios[i], 10 + 110 * i, *y, 104, 18,
                              uint32_t(kUiDlgTabStop | (i == 0 || i == 3 ? kUiDlgGroup : 0))});
        *y += 26;
        items->push_back({9960, UiCtlKind::Text, "Tables:", 10, *y + 4, 60, 18});
        items->push_back({kTables, UiCtlKind::Combo, "", 74, *y + 2, 220, 22, kUiDlgTabStop});
        items->push_back({9961, UiCtlKind::Text, "Layers:", 310, *y + 4, 60, 18});
        items->push_back({kLayers, UiCtlKind::Combo, "", 374, *y + 2, 220, 22, kUiDlgTabStop});
        items->push_back({kInchesCut, UiCtlKind::Text, "Inches Cut", 610, *y + 4, 90, 18});
        items->push_back({kMetersCut, UiCtlKind::Text, "Meters Cut", 610, *y + 4, 90, 18});
        *y += 30;
    }
    // A null table lists the layers of all tables. The first entry means all layers and has no
    // number, so box entry i belongs to layerNumbers[i - 1].
    void fillLayers(UiWindow* dialog, const NcToolTable* table)
    {
        Ui_SendDlgItem(dialog, kLayers, kCbResetContent, 0, 0);
        layerNumbers.clear();
        Ui_SendDlgItem(dialog, kLayers, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kModule, 8)));
        LayerList* list = Layer_CurrentList(w);
        for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
            if (!l->ncTable || (table && l->ncTable != table))
                continue;
            char label[kLayerLabelSize] = "";
            Layer_FormatLabel(l, label, sizeof label);
            Ui_SendDlgItem(dialog, kLayers, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
            layerNumbers.push_back(Layer_GetNumber(l));
        }
        Ui_SendDlgItem(dialog, kLayers, kCbSetCurSel, 0, 0);
    }
    void init(UiWindow* dialog) override
    {
        RptGridPreview::init(dialog);
        SList* tables = NcTool_GetTableList(w);
        // A single table gets no entry for "all" and the box is disabled. chosenTable shifts its
        // index by the same rule, so the two must agree.
        const bool one = tables && tables->count == 1;
        if (!one)
            Ui_SendDlgItem(dialog, kTables, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kModule, 9)));
        for (const NcToolTable* t = tables ? static_cast<const NcToolTable*>(tables->head) : nullptr; t; t = t->next) {
            char label[300] = "";
            NcTool_FormatTableLabel(t, label, sizeof label);
            Ui_SendDlgItem(dialog, kTables, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
            tableNumbers.push_back(t->number);
        }
        Ui_SendDlgItem(dialog, kTables, kCbSetCurSel, 0, 0);
        Ui_EnableDlgItem(dialog, kTables, !one);
        fillLayers(dialog, one ? static_cast<const NcToolTable*>(tables->head) : nullptr);
        Ui_CheckRadioButton(dialog, kByNumber, kByExport, kByNumber + key);
        Ui_CheckRadioButton(dialog, kAscending, kDescending, ascending ? kAscending : kDescending);
        // Must match Rpt_NcLengthText, which gives metres for unit 1 and inches for any other.
        const bool metres = w->settings->unit == 1;
        Ui_ShowDlgItem(dialog, kInchesCut, !metres);
        Ui_ShowDlgItem(dialog, kMetersCut, metres);
        showTotals(dialog);
    }
    void showTotals(UiWindow* dialog)
    {
        Ui_SetDlgItemText(dialog, kPlated, std::to_string(report.plated).c_str());
        Ui_SetDlgItemText(dialog, kUnplated, std::to_string(report.unplated).c_str());
        Ui_SetDlgItemText(dialog, kHits, std::to_string(report.hits).c_str());
        Ui_SetDlgItemText(dialog, kPlunges, std::to_string(report.plunges).c_str());
        Ui_SetDlgItemText(dialog, kLength, Rpt_NcLengthText(w, report.length).c_str());
    }
    // A build that fails leaves a report without rows, shown as empty tables and zero totals. fill
    // has to run before the scroll ranges and rows are set, as they use the windows and cells it
    // makes.
    void rebuild(UiWindow* dialog, int32_t layer, int32_t table)
    {
        Rpt_BuildNcTools(w, layer, table, &report);
        fill();
        Ui_SetDlgItemText(dialog, 1002, report.date.c_str());
        Ui_SendDlgItem(dialog, kDrillScroll, kSbmSetRange, 0, UiLParam(std::max(rowWindow.maxTop, 0)));
        Ui_SendDlgItem(dialog, kMillScroll, kSbmSetRange, 0, UiLParam(std::max(secondWindow.maxTop, 0)));
        showRows(dialog);
        showSecondRows(dialog);
        showTotals(dialog);
    }
    // With three tables, entry 0 becomes -1 and returns 0 for all tables, while entry 2 becomes 1,
    // the second table. A box without a selection also ends at 0.
    int32_t chosenTable(UiWindow* dialog) const
    {
        const int i = int(Ui_SendDlgItem(dialog, kTables, kCbGetCurSel, 0, 0)) - (tableNumbers.size() == 1 ? 0 : 1);
        return i >= 0 && size_t(i) < tableNumbers.size() ? tableNumbers[size_t(i)] : 0;
    }
    int32_t chosenLayer(UiWindow* dialog) const
    {
        const int i = int(Ui_SendDlgItem(dialog, kLayers, kCbGetCurSel, 0, 0)) - 1;
        return i >= 0 && size_t(i) < layerNumbers.size() ? layerNumbers[size_t(i)] : -1;
    }
    int command(UiWindow* dialog, int id) override
    {
        if (id >= kByNumber && id <= kDescending) {
            if (id <= kByExport)
                key = id - kByNumber;
            else
                ascending = id == kAscending ? 1 : 0;
            sortTables(true);
        } else if (id == kTables) {
            SList* tables = NcTool_GetTableList(w);
            // Refilling puts the layer box back on its first entry, so chosenLayer gives -1 below.
            // A layer left selected would win over the new table in Rpt_BuildNcTools.
            fillLayers(dialog, NcTool_FindTable(tables, chosenTable(dialog)));
        } else if (id != kLayers) {
            return 0;
        }
        rebuild(dialog, chosenLayer(dialog), chosenTable(dialog));
        return 1;
    }
};

// Needs the report built, as project and date are copied from it. Row ids of neighbouring columns
// lie ten apart, so kShown above 10 would make them overlap.
void layout(NcToolPreview* p)
{
    p->layout.name = "REPORT_NCTOOL_DLG";
    p->layout.caption = "Report NC Tool Usage";
    p->layout.shown = kShown;
    p->layout.scrollId = kDrillScroll, p->layout.saveId = 1033, p->layout.printId = 1034, p->layout.closeId = 1035;
    p->layout.header = {{1001, "Project:", p->report.project}, {1002, "Date:", p->report.date}};
    const char* captions[] = {"Table", "Tool Ref", "Tool Num", "Size", "Export Order"};
    for (int c = 0; c < 5; ++c) {
        p->layout.columns.push_back({2001 + 10 * c, captions[c], 70});
        p->layout.second.columns.push_back({3001 + 10 * c, captions[c], 70});
    }
    p->layout.columns.push_back({2051, "Plated", 70});
    p->layout.columns.push_back({2061, "Unplated", 70});
    p->layout.columns.push_back({2071, "Total", 70});
    p->layout.second.caption = "Mill Tool Usage";
    p->layout.second.shown = kShown;
    p->layout.second.scrollId = kMillScroll;
    p->layout.second.columns.push_back({3051, "# Plunges", 70});
    p->layout.second.columns.push_back({3061, "Length", 90});
    p->layout.footer = {{kPlated, "Plated hits:", ""}, {kUnplated, "Unplated hits:", ""}, {kHits, "Total hits:", ""},
                        {kPlunges, "Plunges:", ""}, {kLength, "Length cut:", ""}};
}

} // namespace

int Rpt_NcToolDialog(Workspace* w)
{
    NcToolPreview p;
    p.w = w;
    NcToolReport probe;
    // The probe only tells whether there is anything to report. Its rows are not used, because
    // chooseStartOrder may still reorder the tables.
    if (!Rpt_BuildNcTools(w, -1, 0, &probe))
        return Rpt_ShowGrid(w, &p, false, kModule, 21, 3);
    p.chooseStartOrder();
    SList* tables = NcTool_GetTableList(w);
    // A lone table is asked for by its number instead of 0, so the report carries its name and
    // agrees with the box's one entry.
    const int32_t only = tables && tables->count == 1 ? static_cast<NcToolTable*>(tables->head)->number : 0;
    Rpt_BuildNcTools(w, -1, only, &p.report);
    layout(&p);
    p.fill();
    // The report is read when the button is pressed, so the layer and table chosen last are saved.
    // The lambdas refer to p, which must outlive the preview run by Rpt_ShowGrid.
    p.onSave = [&p](const std::string& path) {
        Cmd_RunOp(p.w, kOpSave, p.report.layer, p.report.table, 0, 0, 0, path.c_str());
    };
    p.onPrint = [&p] { Cmd_RunOp(p.w, kOpPrint, p.report.layer, p.report.table, 0, 0, 0, nullptr); };
    return Rpt_ShowGrid(w, &p, true, kModule, 21, 3);
}
