// The bill of materials report.
#include "reports/rpt_bom.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "model/part_def.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Groups the design's components by device and footprint into numbered items with a quantity and
// sorted designators, and shows, saves or prints the list. Rpt_BuildBom produces one flat list of
// rows: the first row of an item carries its texts, the others only their designator. Rpt_BomLines
// folds each item into wrapped text lines, while the preview shows the rows one by one. The
// preview's save and print run operations that build the list again from the design.
constexpr int kMsgBom = 691;

constexpr int32_t kCmdBom = 534;
constexpr int32_t kOpPrint = 10589;
constexpr int32_t kOpSave = 10590;
constexpr size_t kLineLimit = 78;

std::string cut(const char* s, size_t n) { return std::string(s ? s : "").substr(0, n); }

// Grouping compares these cut names, so with equal footprints, devices that differ only after 31
// characters share an item, as do components without a device name.
std::string deviceOf(Workspace* w, const PlacedComp* c)
{
    const std::string name = cut(Comp_GetDevname(w, c), 31);
    return name.empty() ? "nodevname" : name;
}

std::string footprintOf(const PlacedComp* c)
{
    // The part's whole name (a GenCAD shape's is longer than the part's name field).
    const PartDef* p = Comp_GetPartDef(c);
    return p ? Part_FullName(p) : "";
}

// "R12" gives "R" and 12. Without digits after the letters strtol gives 0, and text behind the
// digits is ignored. The cast is needed because isalpha is undefined for negative char values.
void splitRefdes(const std::string& s, std::string* letters, long* number)
{
    size_t i = 0;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])))
        ++i;
    *letters = s.substr(0, i);
    *number = std::strtol(s.c_str() + i, nullptr, 10);
}

std::string formatted(int module, int number, const char* a)
{
    char text[400];
    std::snprintf(text, sizeof text, Msg_GetText(module, number), a);
    return text;
}

void clearMarks(CompList* list)
{
    for (PlacedComp* c = list ? list->head : nullptr; c; c = c->next)
        Comp_Unmark(c);
}

} // namespace

// Letters are compared without case, then numbers by value: "R2" comes before "R10", and "C9"
// before "R1". "R1A" and "r1B" tie, and the sort in Rpt_BuildBom, which swaps only when this is
// true, leaves them in their order.
bool Rpt_RefdesBefore(const std::string& a, const std::string& b)
{
    std::string la, lb;
    long na = 0, nb = 0;
    splitRefdes(a, &la, &na);
    splitRefdes(b, &lb, &nb);
    const int order = strcasecmp(la.c_str(), lb.c_str());
    return order < 0 || (order == 0 && na < nb);
}

// Returns 0 for a design without components, with project and date already filled in; save and
// print then answer through Rpt_NoReport.
int Rpt_BuildBom(Workspace* w, BomReport* out)
{
    CompList* list = Comp_DesignList(w);
    *out = BomReport{};
    out->project = Rpt_ProjectName(w);
    out->date = Rpt_FormatNow();
    if (!list || !list->head)
        return 0;
    // A mark records that a component already belongs to an item. One left from elsewhere would
    // keep its component out of the list, so marks are cleared before and after; marks set for
    // another purpose do not survive this call.
    clearMarks(list);
    int32_t item = 0;
    // With R10, C1 and R2 in the list, and R10 and R2 alike, item 1 starts at R10, picks up R2,
    // gets quantity 2 and is sorted to R2, R10; C1 becomes item 2.
    for (PlacedComp* c = list->head; c; c = c->next) {
        if (Comp_IsMarked(c))
            continue;
        Comp_Mark(c);
        const std::string device = deviceOf(w, c), footprint = footprintOf(c);
        char number[16];
        std::snprintf(number, sizeof number, "%4d", ++item);
        // An index, not a pointer, because the push_back calls below may move the rows.
        const size_t first = out->rows.size();
        out->rows.push_back(BomRow{item, number, "", device, footprint, cut(Comp_GetRefdes(w, c), 31)});
        for (PlacedComp* o = c->next; o; o = o->next) {
            if (Comp_IsMarked(o) || strcasecmp(deviceOf(w, o).c_str(), device.c_str()) != 0 ||
                strcasecmp(footprintOf(o).c_str(), footprint.c_str()) != 0)
                continue;
            Comp_Mark(o);
            BomRow row;
            row.item = item;
            row.refdes = cut(Comp_GetRefdes(w, o), 31);
            out->rows.push_back(row);
        }
        std::snprintf(number, sizeof number, "%5d", int(out->rows.size() - first));
        out->rows[first].quantityText = number;
        // Only the designators move: the first row keeps the group's texts.
        for (size_t pass = first; pass + 1 < out->rows.size(); ++pass)
            for (size_t i = first; i + 1 < out->rows.size(); ++i)
                if (Rpt_RefdesBefore(out->rows[i + 1].refdes, out->rows[i].refdes))
                    std::swap(out->rows[i].refdes, out->rows[i + 1].refdes);
    }
    clearMarks(list);
    // With fewer rows than the dialog shows, the last argument is negative; init clamps the scroll
    // range to 0.
    Rpt_SetRows(&out->window, int32_t(out->rows.size()), int32_t(out->rows.size()) - kBomRowsShown);
    return 1;
}

void Rpt_BomLines(const BomReport& r, RptLines* lines)
{
    lines->add(std::string(Msg_GetText(kMsgBom, 100)) + " " + r.project);
    lines->add(formatted(691, 101, r.date.c_str()));
    lines->add(Msg_GetText(kMsgBom, 502));
    lines->add(Msg_GetText(kMsgBom, 505));
    // The outer loop has no step of its own: the inner loop moves i past the head and over the
    // rows with the same item number.
    for (size_t i = 0; i < r.rows.size();) {
        const BomRow& head = r.rows[i];
        char text[400];
        std::snprintf(text, sizeof text, Msg_GetText(kMsgBom, 504), head.itemText.c_str(), head.quantityText.c_str(),
                      head.device.c_str(), head.footprint.c_str(), head.refdes.c_str());
        std::string line = text;
        for (++i; i < r.rows.size() && r.rows[i].item == head.item; ++i) {
            const std::string next = ", " + r.rows[i].refdes;
            // With 75 characters in the line, ", R12" would make 80, so the line goes out with a
            // closing comma and R12 opens the next one through message 503. The test does not
            // count that comma, so a wrapped line can reach 79.
            if (line.size() + next.size() <= kLineLimit) {
                line += next;
                continue;
            }
            lines->add(line + ",");
            line = formatted(691, 503, r.rows[i].refdes.c_str());
        }
        lines->add(line);
    }
}

int Rpt_SaveBom(Workspace* w, const char* path)
{
    BomReport r;
    if (!Rpt_BuildBom(w, &r))
        return Rpt_NoReport(w, 691, 901, 500);
    RptLines lines;
    Rpt_BomLines(r, &lines);
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_PrintBom(Workspace* w)
{
    BomReport r;
    if (!Rpt_BuildBom(w, &r))
        return Rpt_NoReport(w, 691, 901, 500);
    RptLines lines;
    Rpt_BomLines(r, &lines);
    return Rpt_PrintLines(w, Rpt_MainWindow(w), Msg_GetText(kMsgBom, 501), Msg_GetText(kMsgBom, 502), Msg_GetText(kMsgBom, 505),
                          lines);
}

namespace {

// Row controls take their column's base id plus the row index. kQuantity, kDevice and kRefdes are
// 16 apart, so kBomRowsShown must not exceed 16, or the ids of two columns would overlap.
enum : int {
    kGoto = 500, kItem = 1000, kFootprint = 1200, kQuantity = 1220, kDevice = 1236, kRefdes = 1252,
    kDate = 1284, kProject = 1285, kPrint = 1286, kSave = 1292, kClose = 1991, kScroll = 2002,
};

std::vector<UiDlgItem> makeItems()
{
    std::vector<UiDlgItem> items = {
        {1280, UiCtlKind::Text, "Project:", 10, 8, 60, 18},
        {kProject, UiCtlKind::Text, "", 74, 8, 300, 18},
        {1281, UiCtlKind::Text, "Date:", 390, 8, 40, 18},
        {kDate, UiCtlKind::Text, "", 434, 8, 200, 18},
        {1282, UiCtlKind::Text, "Goto Refdes:", 10, 34, 90, 18},
        {kGoto, UiCtlKind::Combo, "", 104, 32, 160, 22, kUiDlgTabStop},
        {1290, UiCtlKind::Text, "Item #", 10, 62, 50, 18},
        {1291, UiCtlKind::Text, "Qty", 64, 62, 40, 18},
        {1293, UiCtlKind::Text, "Devname", 110, 62, 200, 18},
        {1294, UiCtlKind::Text, "Fp", 316, 62, 120, 18},
        {1295, UiCtlKind::Text, "Refdes", 442, 62, 200, 18},
    };
    for (int i = 0; i < kBomRowsShown; ++i) {
        const int y = 84 + 20 * i;
        items.push_back({kItem + i, UiCtlKind::Text, "", 10, y, 50, 18});
        items.push_back({kQuantity + i, UiCtlKind::Text, "", 64, y, 40, 18});
        items.push_back({kDevice + i, UiCtlKind::Text, "", 110, y, 200, 18});
        items.push_back({kFootprint + i, UiCtlKind::Text, "", 316, y, 120, 18});
        items.push_back({kRefdes + i, UiCtlKind::Text, "", 442, y, 200, 18});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 648, 84, 16, 20 * kBomRowsShown});
    const int y = 96 + 20 * kBomRowsShown;
    items.push_back({kSave, UiCtlKind::Button, "Save", 300, y, 80, 26, kUiDlgTabStop});
    items.push_back({kPrint, UiCtlKind::Button, "Print...", 390, y, 80, 26, kUiDlgTabStop});
    items.push_back({kClose, UiCtlKind::Button, "Close", 480, y, 80, 26, kUiDlgTabStop});
    return items;
}

const std::vector<UiDlgItem>& items()
{
    // The dialog template keeps a pointer into this vector, so it has to be static; it is built
    // once, on first use.
    static const std::vector<UiDlgItem> kItems = makeItems();
    return kItems;
}

const UiDlgTemplate& dialogTemplate()
{
    static const UiDlgTemplate kTemplate{"REPORT_BOM_DLG", "Report BOM", 676, 136 + 20 * kBomRowsShown, kClose,
                                         items().data(), int(items().size())};
    return kTemplate;
}

struct BomPreview : RptPreview {
    BomReport report;
    BomPreview(Workspace* ws)
    {
        w = ws;
        gotoId = kGoto, saveId = kSave, printId = kPrint, closeId = kClose, pageStep = kBomRowsShown;
    }
    RptRowWindow& window() override { return report.window; }
    void init(UiWindow* dlg) override
    {
        Ui_SetDlgItemText(dlg, kProject, report.project.c_str());
        Ui_SetDlgItemText(dlg, kDate, report.date.c_str());
        // Entries go in row by row, the same order as in keys, so an entry's index is also its
        // row's index.
        for (const BomRow& row : report.rows)
            Ui_SendDlgItem(dlg, kGoto, kCbAddString, 0, reinterpret_cast<UiLParam>(row.refdes.c_str()));
        Ui_SendDlgItem(dlg, kGoto, kCbSetCurSel, 0, 0);
        Ui_SendDlgItem(dlg, kScroll, kSbmSetRange, 0, UiLParam(std::max(report.window.maxTop, 0)));
        showRows(dlg);
    }
    // Places beyond the last row get empty texts, which wipes what stood there before scrolling.
    // window.last must stay below rows.size(), as it is the only upper check before the index.
    void showRows(UiWindow* dlg) override
    {
        for (int i = 0; i < kBomRowsShown; ++i) {
            const int32_t k = report.window.top + i;
            const BomRow* row = k >= 0 && k <= report.window.last ? &report.rows[size_t(k)] : nullptr;
            Ui_SetDlgItemText(dlg, kItem + i, row ? row->itemText.c_str() : "");
            Ui_SetDlgItemText(dlg, kQuantity + i, row ? row->quantityText.c_str() : "");
            Ui_SetDlgItemText(dlg, kDevice + i, row ? row->device.c_str() : "");
            Ui_SetDlgItemText(dlg, kFootprint + i, row ? row->footprint.c_str() : "");
            Ui_SetDlgItemText(dlg, kRefdes + i, row ? row->refdes.c_str() : "");
        }
        Ui_SendDlgItem(dlg, kScroll, kSbmSetPos, UiWParam(std::max(report.window.top, 0)), 1);
    }
    std::vector<std::string> keys() const override
    {
        std::vector<std::string> out;
        for (const BomRow& row : report.rows)
            out.push_back(row.refdes);
        return out;
    }
    void save(const std::string& path) override { Cmd_RunOp(w, kOpSave, 0, 0, 0, 0, 0, path.c_str()); }
    void print() override { Cmd_RunOp(w, kOpPrint, 0, 0, 0, 0, 0, nullptr); }
};

uint8_t saveOp(Workspace* w, const CmdOpCall& c)
{
    return uint8_t(Rpt_SaveBom(w, c.text));
}

uint8_t printOp(Workspace* w, const CmdOpCall&)
{
    return uint8_t(Rpt_PrintBom(w));
}

int32_t bomCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return Rpt_RunCommand(w, 2, [w] { Rpt_BomDialog(w); });
}

} // namespace

int Rpt_BomDialog(Workspace* w)
{
    BomPreview preview(w);
    // The report is built before the dialog opens, since init and showRows read it; the flag tells
    // Rpt_ShowPreview whether there is anything to list.
    const bool built = Rpt_BuildBom(w, &preview.report) != 0;
    return Rpt_ShowPreview(w, dialogTemplate(), &preview, built, 691, 901, 500);
}

void Rpt_RegisterBom()
{
    Cmd_RegisterImmediate(kCmdBom, bomCommand);
    Cmd_RegisterOp(kOpPrint, printOp);
    Cmd_RegisterOp(kOpSave, saveOp);
}
