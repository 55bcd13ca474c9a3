// The netlist report.
#include "reports/rpt_netlist.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/via.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Lists the design's nets in rows of four cells, as component pins (mode 1) or as coordinates
// (mode 2). Rpt_BuildNetlist settles the mode and collects the rows, which Rpt_NetlistLines
// formats for file and printer and NetlistPreview shows on screen. Rpt_NetlistDialog asks for the
// mode when the design has both nets and components. Its Save and Print buttons run the registered
// ops with the report's mode, and these build the report from the design again.
constexpr int kMsgNetlist = 695;

constexpr int32_t kCmdNetlist = 535;
constexpr int32_t kOpPrint = 10591;
constexpr int32_t kOpSave = 10592;
// Limits the joining of designators. The comma that closes a continued line comes on top, so a
// line grown to 78 characters is written with 79.
constexpr size_t kLineLimit = 78;

// A component without a device name or designator gives an empty text.
const char* textOf(const char* s) { return s ? s : ""; }

// Mode 1 is granted only when this holds; componentLines depends on that, as it follows list->head
// without a check.
bool hasComponents(Workspace* w)
{
    CompList* list = Comp_DesignList(w);
    return list && list->head;
}

// Internal units become inches with four decimals or millimetres with two; without settings it is
// millimetres. The point 6350000, 1000000 reads "0.5000:0.0787" or "12.70:2.00". Text beyond 15
// characters is cut to fit the column.
std::string point(Workspace* w, int32_t x, int32_t y)
{
    const bool inches = w->settings && w->settings->unit == 0;
    const double per = inches ? 12700000.0 : 500000.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f:%.*f", inches ? 4 : 2, x / per, inches ? 4 : 2, y / per);
    return std::string(text).substr(0, 15);
}

// Mode 1 names the pins alone, since nodes and vias have no designator. Otherwise the order is
// pins, nodes, vias. A net with none of these gives an empty list, which Rpt_BuildNetlist turns
// into one row with just the name.
std::vector<std::string> cellsOf(Workspace* w, const Net* n, int mode)
{
    std::vector<std::string> cells;
    for (const ListNode* e = List_GetHead(n->pins); e; e = List_GetNext(e)) {
        const Pin* pin = static_cast<const Pin*>(List_GetData(e));
        const PlacedComp* c = static_cast<const PlacedComp*>(List_GetAux(e));
        if (!pin)
            continue;
        if (mode == 1) {
            cells.push_back((std::string(c ? textOf(Comp_GetRefdes(w, c)) : "") + ":" + pin->name).substr(0, 15));
        } else {
            GeomPoint p{pin->x, pin->y};
            // A pin's own coordinates are relative to its component and must be transformed to the
            // component's place. A pin without a component is used as it stands.
            if (c)
                XfPoint_ComponentPointToWorld(c, &p);
            cells.push_back(point(w, p.x, p.y));
        }
    }
    if (mode != 1) {
        for (const NetNode* node = Node_First(n->nodes); node; node = Node_Next(node))
            cells.push_back(point(w, node->x, node->y));
        for (const Via* v = Via_First(n->vias); v; v = v->next)
            cells.push_back(point(w, v->x, v->y));
    }
    return cells;
}

// The component block of mode 1: designators grouped by device name.
void componentLines(Workspace* w, RptLines* lines)
{
    CompList* list = Comp_DesignList(w);
    lines->add(Msg_GetText(kMsgNetlist, 602));
    // The marks sit on the components themselves, so one left set would drop its component from
    // the list. They are cleared before the grouping and again after it.
    for (PlacedComp* c = list->head; c; c = c->next)
        Comp_Unmark(c);
    char text[400];
    for (PlacedComp* c = list->head; c; c = c->next) {
        if (Comp_IsMarked(c))
            continue;
        Comp_Mark(c);
        // The first unmarked component opens a line, and the inner loop gathers the later ones
        // with the same device name, ignoring case. Components without a device name compare as
        // empty text and so form one group.
        const char* device = textOf(Comp_GetDevname(w, c));
        std::snprintf(text, sizeof text, "%7s   %s", device, textOf(Comp_GetRefdes(w, c)));
        std::string line = text;
        for (PlacedComp* o = c->next; o; o = o->next) {
            if (Comp_IsMarked(o) || strcasecmp(textOf(Comp_GetDevname(w, o)), device) != 0)
                continue;
            Comp_Mark(o);
            const std::string next = std::string(",") + textOf(Comp_GetRefdes(w, o));
            // A line of 76 characters cannot take ",U12", as that makes 80. It is written with a
            // closing comma, and U12 opens the next line through message 603.
            if (line.size() + next.size() <= kLineLimit) {
                line += next;
                continue;
            }
            lines->add(line + ",");
            std::snprintf(text, sizeof text, Msg_GetText(kMsgNetlist, 603), textOf(Comp_GetRefdes(w, o)));
            line = text;
        }
        lines->add(line);
    }
    for (PlacedComp* c = list->head; c; c = c->next)
        Comp_Unmark(c);
}

} // namespace

int Rpt_BuildNetlist(Workspace* w, int mode, NetlistReport* out)
{
    *out = NetlistReport{};
    out->project = Rpt_ProjectName(w);
    out->date = Rpt_FormatNow();
    // Mode 1 without components and any unknown mode become 2, so later steps must use out->mode
    // and not the argument.
    out->mode = hasComponents(w) && mode == 1 ? 1 : 2;
    NetList* nets = Net_DesignList(w);
    if (!nets || !nets->head)
        return 0;
    for (const Net* n = nets->head; n; n = n->next) {
        const std::vector<std::string> cells = cellsOf(w, n, out->mode);
        // Rounds up to full rows of four: 5 cells need (5 + 3) / 4 = 2 rows and 8 cells also 2.
        // The minimum of 1 keeps a net without cells in the report.
        const size_t rows = std::max<size_t>(1, (cells.size() + 3) / 4);
        for (size_t r = 0; r < rows; ++r) {
            NetlistRow row;
            // Only a net's first row carries its name. The empty name on the rows after it marks
            // them as continuations, which the GoTo box skips.
            if (r == 0)
                row.net = std::string(n->name).substr(0, 15);
            for (size_t k = 0; k < 4 && r * 4 + k < cells.size(); ++k)
                row.cells[k] = cells[r * 4 + k];
            out->rows.push_back(row);
        }
    }
    Rpt_SetRows(&out->window, int32_t(out->rows.size()), int32_t(out->rows.size()) - kNetlistRowsShown);
    return 1;
}

void Rpt_NetlistLines(Workspace* w, const NetlistReport& r, RptLines* lines)
{
    char text[400];
    lines->add(std::string(Msg_GetText(kMsgNetlist, 100)) + " " + r.project);
    std::snprintf(text, sizeof text, Msg_GetText(kMsgNetlist, 101), r.date.c_str());
    lines->add(text);
    // componentLines reads the components from the design and not from the report, so the lines
    // must be made while the components the report was built with are still there.
    if (r.mode == 1)
        componentLines(w, lines);
    lines->add(Msg_GetText(kMsgNetlist, r.mode == 1 ? 604 : 605));
    lines->add(Msg_GetText(kMsgNetlist, r.mode == 1 ? 608 : 609));
    for (const NetlistRow& row : r.rows) {
        std::snprintf(text, sizeof text, Msg_GetText(kMsgNetlist, r.mode == 1 ? 606 : 607), row.net.c_str(),
                      row.cells[0].c_str(), row.cells[1].c_str(), row.cells[2].c_str(), row.cells[3].c_str());
        lines->add(text);
    }
}

// Returns through Rpt_NoReport when the design has no nets; otherwise the result is that of
// writing the file. Rpt_PrintNetlist follows the same path.
int Rpt_SaveNetlist(Workspace* w, int mode, const char* path)
{
    NetlistReport r;
    if (!Rpt_BuildNetlist(w, mode, &r))
        return Rpt_NoReport(w, 695, 904, 600);
    RptLines lines;
    Rpt_NetlistLines(w, r, &lines);
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_PrintNetlist(Workspace* w, int mode)
{
    NetlistReport r;
    if (!Rpt_BuildNetlist(w, mode, &r))
        return Rpt_NoReport(w, 695, 904, 600);
    RptLines lines;
    Rpt_NetlistLines(w, r, &lines);
    // The headings for continuation pages are picked by r.mode, as in Rpt_NetlistLines, because
    // the build may have changed a requested mode 1 to 2.
    return Rpt_PrintLines(w, Rpt_MainWindow(w), Msg_GetText(kMsgNetlist, 601), Msg_GetText(kMsgNetlist, r.mode == 1 ? 604 : 605),
                          Msg_GetText(kMsgNetlist, r.mode == 1 ? 608 : 609), lines);
}

namespace {

// kNet and the kCell values are the first ids of blocks with one id per shown row. The blocks at
// 1220, 1236 and 1252 lie 16 apart, so kNetlistRowsShown above 16 would make ids collide.
enum : int {
    kGoto = 500, kNet = 1000, kCell3 = 1200, kCell1 = 1220, kCell2 = 1236, kCell4 = 1252, kDate = 1284,
    kProject = 1285, kPrint = 1286, kSave = 1292, kClose = 1991, kScroll = 2002,
};
// Maps the columns from left to right to their id blocks, which are not in numeric order: the
// third column has the lowest ids.
const int kCellColumns[4] = {kCell1, kCell2, kCell3, kCell4};

std::vector<UiDlgItem> makeItems()
{
    std::vector<UiDlgItem> items = {
        {1280, UiCtlKind::Text, "Project:", 10, 8, 60, 18},
        {kProject, UiCtlKind::Text, "", 74, 8, 300, 18},
        {1281, UiCtlKind::Text, "Date:", 390, 8, 40, 18},
        {kDate, UiCtlKind::Text, "", 434, 8, 200, 18},
        {1282, UiCtlKind::Text, "GoTo:", 10, 34, 50, 18},
        {kGoto, UiCtlKind::Combo, "", 64, 32, 160, 22, kUiDlgTabStop},
        {1283, UiCtlKind::Text, "Net", 10, 62, 120, 18},
    };
    for (int i = 0; i < kNetlistRowsShown; ++i)
        items.push_back({kNet + i, UiCtlKind::Text, "", 10, 84 + 20 * i, 120, 18});
    for (int c = 0; c < 4; ++c) {
        items.push_back({100 + c, UiCtlKind::Text, "", 134 + 126 * c, 62, 122, 18});
        for (int i = 0; i < kNetlistRowsShown; ++i)
            items.push_back({kCellColumns[c] + i, UiCtlKind::Text, "", 134 + 126 * c, 84 + 20 * i, 122, 18});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 640, 84, 16, 20 * kNetlistRowsShown});
    const int y = 96 + 20 * kNetlistRowsShown;
    items.push_back({kSave, UiCtlKind::Button, "Save", 300, y, 80, 26, kUiDlgTabStop});
    items.push_back({kPrint, UiCtlKind::Button, "Print...", 390, y, 80, 26, kUiDlgTabStop});
    items.push_back({kClose, UiCtlKind::Button, "Close", 480, y, 80, 26, kUiDlgTabStop});
    return items;
}

const UiDlgTemplate& dialogTemplate()
{
    // The template keeps a pointer into kItems, so the vector must live as long as the template
    // and never change. Both are static and made on the first call, the items first.
    static const std::vector<UiDlgItem> kItems = makeItems();
    static const UiDlgTemplate kTemplate{"REPORT_NETLIST_DLG", "Report Netlist", 668, 136 + 20 * kNetlistRowsShown,
                                         kClose, kItems.data(), int(kItems.size())};
    return kTemplate;
}

// "SELECT_REPORT_DLG": the mode, 1 or 2; 0 after Cancel.
const UiDlgItem kSelectItems[] = {
    {1001, UiCtlKind::Radio, "", 20, 16, 240, 18, kUiDlgTabStop | kUiDlgGroup},
    {1002, UiCtlKind::Radio, "", 20, 40, 240, 18},
    {1003, UiCtlKind::Button, "OK", 40, 72, 80, 26, kUiDlgTabStop},
    {1004, UiCtlKind::Button, "Cancel", 140, 72, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kSelectTemplate{"SELECT_REPORT_DLG", "Select report form", 270, 110, 1003, kSelectItems, 4};

// Ends with 1 or 2 for the chosen form and 0 for Cancel. The first form is checked at the start,
// so OK without a choice gives 1. kIdOk and kIdCancel are accepted beside the buttons' own ids.
UiResult selectProc(UiWindow* dlg, uint32_t message, UiWParam wParam, UiLParam)
{
    if (message == kWmInitDialog) {
        Ui_CenterWindow(dlg);
        // The report-form texts 697/3 and 697/4 speak of one-up data and step images, which
        // another dialog shows; the netlist names its own two forms.
        Ui_SetDlgItemText(dlg, 1001, Msg_GetText(kMsgNetlist, 701));
        Ui_SetDlgItemText(dlg, 1002, Msg_GetText(kMsgNetlist, 702));
        Ui_CheckDlgButton(dlg, 1001, 1);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = int(Ui_ParamLow(wParam));
    if (id == 1003 || id == kIdOk)
        Ui_EndDialog(dlg, Ui_IsDlgButtonChecked(dlg, 1002) ? 2 : 1);
    else if (id == 1004 || id == kIdCancel)
        Ui_EndDialog(dlg, 0);
    return 1;
}

struct NetlistPreview : RptPreview {
    NetlistReport report;
    explicit NetlistPreview(Workspace* ws)
    {
        w = ws;
        // These base class fields tell the shared preview code which controls are its own, and
        // must be set before the dialog opens.
        gotoId = kGoto, saveId = kSave, printId = kPrint, closeId = kClose, pageStep = kNetlistRowsShown;
    }
    RptRowWindow& window() override { return report.window; }
    void init(UiWindow* dlg) override
    {
        Ui_SetDlgItemText(dlg, kProject, report.project.c_str());
        Ui_SetDlgItemText(dlg, kDate, report.date.c_str());
        for (int c = 0; c < 4; ++c)
            Ui_SetDlgItemText(dlg, 100 + c, report.mode == 1 ? "Refdes:Pin" : "X:Y");
        for (const NetlistRow& row : report.rows)
            if (!row.net.empty())
                Ui_SendDlgItem(dlg, kGoto, kCbAddString, 0, reinterpret_cast<UiLParam>(row.net.c_str()));
        Ui_SendDlgItem(dlg, kGoto, kCbSetCurSel, 0, 0);
        Ui_SendDlgItem(dlg, kScroll, kSbmSetRange, 0, UiLParam(std::max(report.window.maxTop, 0)));
        showRows(dlg);
    }
    void showRows(UiWindow* dlg) override
    {
        for (int i = 0; i < kNetlistRowsShown; ++i) {
            const int32_t k = report.window.top + i;
            // Positions past the last row get empty text, which also wipes what an earlier scroll
            // position had left there.
            const NetlistRow* row = k >= 0 && k <= report.window.last ? &report.rows[size_t(k)] : nullptr;
            Ui_SetDlgItemText(dlg, kNet + i, row ? row->net.c_str() : "");
            for (int c = 0; c < 4; ++c)
                Ui_SetDlgItemText(dlg, kCellColumns[c] + i, row ? row->cells[c].c_str() : "");
        }
        Ui_SendDlgItem(dlg, kScroll, kSbmSetPos, UiWParam(std::max(report.window.top, 0)), 1);
    }
    // Gives one key per row, with empty ones for continuation rows, so that a key's index is also
    // its row's index. Leaving out the empty keys would shift the rows behind them.
    std::vector<std::string> keys() const override
    {
        std::vector<std::string> out;
        for (const NetlistRow& row : report.rows)
            out.push_back(row.net);
        return out;
    }
    // Passes the mode the build settled on, which saveOp and printOp read from a[0].
    void save(const std::string& path) override { Cmd_RunOp(w, kOpSave, report.mode, 0, 0, 0, 0, path.c_str()); }
    void print() override { Cmd_RunOp(w, kOpPrint, report.mode, 0, 0, 0, 0, nullptr); }
};

uint8_t saveOp(Workspace* w, const CmdOpCall& c)
{
    return uint8_t(Rpt_SaveNetlist(w, c.a[0], c.text));
}

uint8_t printOp(Workspace* w, const CmdOpCall& c)
{
    return uint8_t(Rpt_PrintNetlist(w, c.a[0]));
}

int32_t netlistCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return Rpt_RunCommand(w, 3, [w] { Rpt_NetlistDialog(w); });
}

} // namespace

int Rpt_NetlistDialog(Workspace* w)
{
    NetlistPreview preview(w);
    int mode = 2;
    // The first build, in mode 2, finds out whether there are nets and already serves a design
    // without components. Only when there are both is the user asked, and the report is then built
    // anew in the chosen mode.
    if (Rpt_BuildNetlist(w, mode, &preview.report) && hasComponents(w)) {
        mode = int(Ui_DialogBoxParam(&kSelectTemplate, Rpt_MainWindow(w), selectProc, 0));
        if (mode != 1 && mode != 2)
            return 0;
        Rpt_BuildNetlist(w, mode, &preview.report);
    }
    // Each net adds at least one row, so an empty list means there were no nets, and
    // Rpt_ShowPreview is told that nothing was built.
    const bool built = !preview.report.rows.empty();
    return Rpt_ShowPreview(w, dialogTemplate(), &preview, built, 695, 904, 600);
}

// The preview's buttons reach saving and printing through these op numbers, so the registration
// must have run before they are used.
void Rpt_RegisterNetlist()
{
    Cmd_RegisterImmediate(kCmdNetlist, netlistCommand);
    Cmd_RegisterOp(kOpPrint, printOp);
    Cmd_RegisterOp(kOpSave, saveOp);
}
