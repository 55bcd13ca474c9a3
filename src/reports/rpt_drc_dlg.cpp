// The DRC violation dialog: its kind and layer boxes, the 13 row lines of the chosen kind's
// selected entries, the count text, and its four operations; and the registration.
#include <algorithm>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "reports/rpt_drc.h"
#include "reports/rpt_grid.h"

namespace {

// Shows the violations of one kind at a time in a scrolling grid and runs the save and print
// operations. Rpt_DrcDialog builds the report once, picks the kinds that have entries and lays out
// the grid; after that the boxes change just kind, filter and layer. Such a change goes through
// refresh(), which selects again and updates the rows, scroll range and count. The buttons pass
// the current choice to the registered operations, whose functions build their own report.
constexpr int32_t kCmdDrc = 537;
constexpr int32_t kOpSave = 11073, kOpPrint = 11074, kOpSaveAll = 11075, kOpPrintAll = 11076;
constexpr int kModule = 870;
constexpr int kShown = 13;

enum : int { kScroll = 1003, kKinds = 1004, kLayers = 1005, kCount = 1006, kSaveAll = 1007, kPrintAll = 1010 };

struct DrcPreview : RptGridPreview {
    DrcViolationReport report;
    std::vector<int> kinds;       // of the kind box's entries
    std::vector<int32_t> layers;  // of the layer box's entries after the two filters
    int kind = 0, filter = 0;
    int32_t layer = -1;

    void select()
    {
        const int n = Rpt_SelectDrc(w, &report, kind, filter, layer);
        rows.clear();
        for (const DrcReportEntry& e : report.entries)
            if (e.selected)
                rows.push_back(std::vector<std::string>(std::begin(e.texts), std::end(e.texts)));
        // 20 entries pass 19 and an empty selection passes -1; refresh() raises a negative maxTop
        // to 0 for the scroll range.
        Rpt_SetRows(&rowWindow, n, n - 1);
    }
    // Rpt_DrcKindLines ends with the count line even when nothing is selected, so back() has an
    // element.
    std::string countText() const
    {
        std::vector<std::string> lines;
        Rpt_DrcKindLines(report, kind, &lines);
        return lines.back();
    }
    void addItems(std::vector<UiDlgItem>* items, int32_t* y) override
    {
        items->push_back({9970, UiCtlKind::Text, "Kind:", 10, *y + 4, 50, 18});
        items->push_back({kKinds, UiCtlKind::Combo, "", 64, *y + 2, 240, 22, kUiDlgTabStop});
        items->push_back({9971, UiCtlKind::Text, "Layers:", 320, *y + 4, 60, 18});
        items->push_back({kLayers, UiCtlKind::Combo, "", 384, *y + 2, 220, 22, kUiDlgTabStop});
        items->push_back({kCount, UiCtlKind::Text, "", 620, *y + 4, 300, 18});
        *y += 30;
        items->push_back({kSaveAll, UiCtlKind::Button, "Save All", 10, *y, 80, 26, kUiDlgTabStop});
        items->push_back({kPrintAll, UiCtlKind::Button, "Print All...", 100, *y, 90, 26, kUiDlgTabStop});
    }
    // The box offers the layers that this kind's entries name, with or without a mark. Must run
    // again after the kind changes and before select(), because it also resets filter and layer to
    // match the box's first entry.
    void fillLayers(UiWindow* dialog)
    {
        Ui_SendDlgItem(dialog, kLayers, kCbResetContent, 0, 0);
        Ui_SendDlgItem(dialog, kLayers, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kModule, 4)));
        Ui_SendDlgItem(dialog, kLayers, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kModule, 3)));
        layers.clear();
        LayerList* list = Layer_CurrentList(w);
        for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
            const int32_t n = Layer_GetNumber(l);
            const bool named = std::any_of(report.entries.begin(), report.entries.end(), [&](const DrcReportEntry& e) {
                return e.kind == kind && (e.layer1 == n || e.layer2 == n);
            });
            if (!named)
                continue;
            char label[kLayerLabelSize] = "";
            Layer_FormatLabel(l, label, sizeof label);
            Ui_SendDlgItem(dialog, kLayers, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
            // Same order as the box, where entry 3 is layers[1].
            layers.push_back(n);
        }
        Ui_SendDlgItem(dialog, kLayers, kCbSetCurSel, 0, 0);
        filter = 0, layer = -1;
    }
    void refresh(UiWindow* dialog)
    {
        select();
        Ui_SendDlgItem(dialog, kScroll, kSbmSetRange, 0, UiLParam(std::max(rowWindow.maxTop, 0)));
        showRows(dialog);
        Ui_SetDlgItemText(dialog, kCount, countText().c_str());
    }
    void init(UiWindow* dialog) override
    {
        Ui_SetWindowText(dialog, Msg_GetText(kModule, 7));
        for (int k : kinds)
            Ui_SendDlgItem(dialog, kKinds, kCbAddString, 0,
                           reinterpret_cast<UiLParam>(report.kinds[size_t(k)].name.c_str()));
        // Entry 0 is the kind that Rpt_DrcDialog put into kind, so box and report start in step.
        Ui_SendDlgItem(dialog, kKinds, kCbSetCurSel, 0, 0);
        fillLayers(dialog);
        select();
        RptGridPreview::init(dialog);
        Ui_SetDlgItemText(dialog, kCount, countText().c_str());
    }
    int command(UiWindow* dialog, int id) override
    {
        if (id == kKinds) {
            const int i = int(Ui_SendDlgItem(dialog, kKinds, kCbGetCurSel, 0, 0));
            // A box without a choice leaves the kind as it was.
            kind = i >= 0 && size_t(i) < kinds.size() ? kinds[size_t(i)] : kind;
            fillLayers(dialog);
        } else if (id == kLayers) {
            const int i = int(Ui_SendDlgItem(dialog, kLayers, kCbGetCurSel, 0, 0));
            // Filter 2 goes with a layer number; if the position has none, layer is -1 and
            // Rpt_SelectDrc selects nothing.
            filter = i <= 0 ? 0 : i == 1 ? 1 : 2;
            layer = i >= 2 && size_t(i - 2) < layers.size() ? layers[size_t(i - 2)] : -1;
        } else if (id == kSaveAll) {
            const std::string path = Rpt_AskSavePath(dialog);
            // An empty path runs no operation, but the button still counts as handled.
            if (!path.empty())
                Cmd_RunOp(w, kOpSaveAll, filter, layer, 0, 0, 0, path.c_str());
            return 1;
        } else if (id == kPrintAll) {
            Cmd_RunOp(w, kOpPrintAll, filter, layer, 0, 0, 0, nullptr);
            return 1;
        } else {
            return 0;
        }
        refresh(dialog);
        return 1;
    }
};

void layout(DrcPreview* p)
{
    p->layout.name = "REPORT_DRC_DLG";
    p->layout.caption = Msg_GetText(kModule, 7);
    p->layout.shown = kShown;
    p->layout.scrollId = kScroll, p->layout.saveId = 1008, p->layout.printId = 1009, p->layout.closeId = 1011;
    p->layout.header = {{1001, "Project:", p->report.project}, {1002, "Date:", p->report.date}};
    const int widths[9] = {50, 70, 70, 50, 150, 110, 110, 150, 50};
    const DrcReportKind& first = p->report.kinds[size_t(p->kind)];
    // Control ids run from 2103 to 2903 in steps of 100; captions and widths count from 0, hence c
    // - 1.
    for (int c = 1; c <= 9; ++c)
        p->layout.columns.push_back({2000 + 100 * c + 3, Rpt_DrcCaption(first, c - 1), widths[c - 1]});
    // The callbacks keep the pointer and read kind, filter and layer when they run, so the preview
    // must outlive them.
    p->onSave = [p](const std::string& path) {
        Cmd_RunOp(p->w, kOpSave, p->kind, p->filter, p->layer, 0, 0, path.c_str());
    };
    p->onPrint = [p] { Cmd_RunOp(p->w, kOpPrint, p->kind, p->filter, p->layer, 0, 0, nullptr); };
}

uint8_t saveOp(Workspace* w, const CmdOpCall& c) { return Rpt_SaveDrc(w, c.a[0], c.a[1], c.a[2], c.text), 1; }
uint8_t printOp(Workspace* w, const CmdOpCall& c) { return Rpt_PrintDrc(w, c.a[0], c.a[1], c.a[2]), 1; }
// The two operations for all kinds take the filter first, as there is no kind to pass; command()
// sends them in this order.
uint8_t saveAllOp(Workspace* w, const CmdOpCall& c) { return Rpt_SaveDrcAll(w, c.a[0], c.a[1], c.text), 1; }
uint8_t printAllOp(Workspace* w, const CmdOpCall& c) { return Rpt_PrintDrcAll(w, c.a[0], c.a[1]), 1; }

// Info > Report > DRC Violations opens its dialog directly, without the report wrapper.
int32_t drcCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Rpt_DrcDialog(w);
    // Marks the command done even when there was nothing to show; the pointer can be null.
    if (w->command)
        w->command->done = 1;
    return 0;
}

} // namespace

int Rpt_DrcDialog(Workspace* w)
{
    DrcPreview p;
    p.w = w;
    if (!Rpt_BuildDrc(w, &p.report)) {
        // Without results there is nothing to show: said as such, not as a shortage of memory.
        Ui_WarningBox(w, Msg_GetText(kModule, 5), Msg_GetText(kModule, 7));
        return 0;
    }
    // Tested without a filter, so the kind box offers exactly the kinds that have entries.
    for (int k = 0; k < kDrcReportKinds; ++k)
        if (std::any_of(p.report.entries.begin(), p.report.entries.end(), [k](const DrcReportEntry& e) { return e.kind == k; }))
            p.kinds.push_back(k);
    // No kind is listed when none of the violations' types is in the report's table; kind 0 then
    // keeps the index into report.kinds valid.
    p.kind = p.kinds.empty() ? 0 : p.kinds[0];
    // Needs p.kind to be set, since that kind's captions head the columns.
    layout(&p);
    return Rpt_ShowGrid(w, &p, true, kModule, 7, 7);
}

void Rpt_RegisterDrc()
{
    Cmd_RegisterImmediate(kCmdDrc, drcCommand);
    Cmd_RegisterOp(kOpSave, saveOp);
    Cmd_RegisterOp(kOpPrint, printOp);
    Cmd_RegisterOp(kOpSaveAll, saveAllOp);
    Cmd_RegisterOp(kOpPrintAll, printAllOp);
}
