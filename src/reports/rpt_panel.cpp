// The panel and symbol reports.
#include "reports/rpt_panel.h"

#include <algorithm>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/units.h"
#include "paneldata/pnl_data.h"
#include "reports/rpt_grid.h"

namespace {

constexpr int kMsgSymbolLayers = 460;
constexpr int kMsgSymbolDrills = 875;

constexpr int32_t kCmdSymbols = 574, kCmdPanel = 575;
constexpr int32_t kOpPanelPrint = 11084, kOpPanelSave = 11085, kOpSymbolPrint = 11089, kOpSymbolSave = 11090;
constexpr int kPanelModule = 368, kSymbolModule = 406;
constexpr int kGroupRows = 7;

std::string fixed(Workspace* w, int32_t v) { return Units_FormatCurrentFixed(w, v).text; }
std::string fixedPair(Workspace* w, int32_t x, int32_t y) { return Units_FormatPairCurrentFixed(w, x, y).text; }

std::string printed(const char* format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string formatted(int module, int number, const std::string& a)
{
    char text[400];
    std::snprintf(text, sizeof text, Msg_GetText(module, number), a.c_str());
    return text;
}

PanelReportRow boxRow(Workspace* w, const std::string& name, int32_t x, int32_t y, const Box& b, double rotation)
{
    return PanelReportRow{name, {fixed(w, x), fixed(w, y), fixed(w, b.xmin), fixed(w, b.ymax), fixed(w, b.xmax),
                                 fixed(w, b.ymin), printed("%lf", rotation)}};
}

std::string rowLine(const PanelReportRow& r)
{
    char text[400];
    std::snprintf(text, sizeof text, "%8s %10s %10s %10s %10s %10s %10s %12s", r.name.c_str(), r.texts[0].c_str(),
                  r.texts[1].c_str(), r.texts[2].c_str(), r.texts[3].c_str(), r.texts[4].c_str(), r.texts[5].c_str(),
                  r.texts[6].c_str());
    return text;
}

// Where the instance's drill data lies: the NC layer's label when one layer holds it.
std::string drillText(const SymbolInst* s)
{
    if (!s->ncFirst)
        return Msg_GetText(kMsgSymbolDrills, 1);
    if (!s->ncFirst->next) {
        char label[kLayerLabelSize] = "";
        Layer_FormatLabel(s->ncFirst->layer, label, sizeof label);
        return label;
    }
    return Msg_GetText(kMsgSymbolDrills, Layer_GetNcKind(s->ncFirst->layer) != 0 ? 3 : 2);
}

std::string symbolType(const SymbolInst* s)
{
    const int32_t type = s->symbol ? s->symbol->type : 0;
    return type >= 0 && type <= 4 ? Msg_GetText(kMsgSymbolLayers, 6 + type) : "";
}

} // namespace

void Rpt_BuildPanel(Workspace* w, PanelReport* out)
{
    *out = PanelReport{};
    out->project = Rpt_ProjectName(w);
    out->date = Rpt_FormatNow();
    const PanelContext* panel = Pnl_Of(w);
    const PanelSize size = Pnl_PanelSize(panel);
    out->panelSize = fixedPair(w, size.width, size.height);
    const PanelImage* first = panel ? Pnl_GetFirstImage(panel) : nullptr;
    out->imageSize = first ? fixedPair(w, first->bbox.xmax - first->bbox.xmin, first->bbox.ymax - first->bbox.ymin)
                           : fixedPair(w, 0, 0);
    for (const PanelImage* i = first; i; i = i->next)
        out->images.push_back(boxRow(w, std::to_string(i->id), i->x, i->y, i->panelBox, i->angle));
    for (const SymbolInst* s = panel ? Pnl_GetFirstSymbolInst(panel) : nullptr; s; s = s->next) {
        Box b{};
        PnlData_SymInstanceBox(&b, w, s);
        out->symbols.push_back(
            boxRow(w, s->symbol && s->symbol->name ? s->symbol->name : "", s->x, s->y, b, s->rotation));
    }
    const int32_t images = int32_t(out->images.size()), symbols = int32_t(out->symbols.size());
    Rpt_SetRows(&out->imageWindow, images, images - (kGroupRows - 1));
    Rpt_SetRows(&out->symbolWindow, symbols, symbols - (kGroupRows - 1));
}

void Rpt_PanelLines(Workspace* w, const PanelReport& r, RptLines* lines)
{
    lines->add(Msg_GetText(kPanelModule, 1));
    lines->add(formatted(kPanelModule, 2, r.project));
    lines->add(formatted(kPanelModule, 3, r.date));
    lines->add(formatted(kPanelModule, 4, Units_NameCurrent(w)));
    lines->add(formatted(kPanelModule, 5, r.panelSize));
    lines->add(formatted(kPanelModule, 6, std::to_string(r.images.size())));
    lines->add(formatted(kPanelModule, 7, r.imageSize));
    lines->add(formatted(kPanelModule, 8, std::to_string(r.symbols.size())));
    for (int m : {18, 18, 9, 18, 11, 12})
        lines->add(Msg_GetText(kPanelModule, m));
    for (const PanelReportRow& row : r.images)
        lines->add(rowLine(row));
    for (int m : {18, 18, 10, 18, 14, 15})
        lines->add(Msg_GetText(kPanelModule, m));
    for (const PanelReportRow& row : r.symbols)
        lines->add(rowLine(row));
}

int Rpt_SavePanel(Workspace* w, const char* path)
{
    PanelReport r;
    Rpt_BuildPanel(w, &r);
    RptLines lines;
    Rpt_PanelLines(w, r, &lines);
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_PrintPanel(Workspace* w)
{
    PanelReport r;
    Rpt_BuildPanel(w, &r);
    RptLines lines;
    Rpt_PanelLines(w, r, &lines);
    return Rpt_PrintLines(w, Rpt_MainWindow(w), Msg_GetText(kPanelModule, 1), Msg_GetText(kPanelModule, 1), "", lines);
}

int Rpt_BuildSymbols(Workspace* w, SymbolReport* out)
{
    *out = SymbolReport{};
    out->project = Rpt_ProjectName(w);
    out->date = Rpt_FormatNow();
    const PanelContext* panel = Pnl_Of(w);
    for (const SymbolInst* s = panel ? Pnl_GetFirstSymbolInst(panel) : nullptr; s; s = s->next)
        out->rows.push_back(SymbolReportRow{std::string(s->symbol && s->symbol->name ? s->symbol->name : "").substr(0, 31),
                                            symbolType(s), fixedPair(w, s->x, s->y), printed("%.2lf", s->rotation),
                                            drillText(s).substr(0, 15)});
    const int32_t n = int32_t(out->rows.size());
    Rpt_SetRows(&out->window, n, n - 14);
    return n > 0 ? 1 : 0;
}

void Rpt_SymbolLines(const SymbolReport& r, RptLines* lines)
{
    lines->add(std::string(Msg_GetText(kSymbolModule, 0)) + " " + r.project);
    lines->add(formatted(kSymbolModule, 1, r.date));
    lines->add(Msg_GetText(kSymbolModule, 4));
    lines->add(Msg_GetText(kSymbolModule, 5));
    for (const SymbolReportRow& row : r.rows) {
        char text[400];
        std::snprintf(text, sizeof text, Msg_GetText(kSymbolModule, 6), row.name.c_str(), row.type.c_str(),
                      row.location.c_str(), row.angle.c_str(), row.drill.c_str());
        lines->add(text);
    }
}

int Rpt_SaveSymbols(Workspace* w, const char* path)
{
    SymbolReport r;
    if (!Rpt_BuildSymbols(w, &r))
        return Rpt_NoReport(w, kSymbolModule, 7, 3);
    RptLines lines;
    Rpt_SymbolLines(r, &lines);
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_PrintSymbols(Workspace* w)
{
    SymbolReport r;
    if (!Rpt_BuildSymbols(w, &r))
        return Rpt_NoReport(w, kSymbolModule, 7, 3);
    RptLines lines;
    Rpt_SymbolLines(r, &lines);
    return Rpt_PrintLines(w, Rpt_MainWindow(w), Msg_GetText(kSymbolModule, 3), Msg_GetText(kSymbolModule, 4),
                          Msg_GetText(kSymbolModule, 5), lines);
}

int Rpt_SymbolDialog(Workspace* w)
{
    SymbolReport r;
    const bool built = Rpt_BuildSymbols(w, &r) != 0;
    RptGridPreview p;
    p.w = w;
    p.layout.name = "REPORT_SYMBOL_DLG";
    p.layout.caption = "Report Symbols";
    p.layout.scrollId = 1004, p.layout.saveId = 1001, p.layout.printId = 1002, p.layout.closeId = 1003;
    p.layout.header = {{1005, "Project:", r.project}, {1006, "Date:", r.date}};
    p.layout.columns = {
        {101, "Name", 140}, {301, "Type", 120}, {201, "Location", 160}, {401, "Angle", 70}, {501, "Drill Data", 120}};
    for (const SymbolReportRow& row : r.rows)
        p.rows.push_back({row.name, row.type, row.location, row.angle, row.drill});
    p.rowWindow = r.window;
    p.onSave = [w](const std::string& path) { Cmd_RunOp(w, kOpSymbolSave, 0, 0, 0, 0, 0, path.c_str()); };
    p.onPrint = [w] { Cmd_RunOp(w, kOpSymbolPrint, 0, 0, 0, 0, 0, nullptr); };
    return Rpt_ShowGrid(w, &p, built, kSymbolModule, 7, 2);
}

namespace {

void panelLayout(Workspace* w, const PanelReport& r, RptGridPreview* p)
{
    p->layout.name = "REPORT_PANEL_DLG";
    p->layout.caption = "Report Panel";
    p->layout.shown = kGroupRows;
    p->layout.scrollId = 1011, p->layout.saveId = 1031, p->layout.printId = 1032, p->layout.closeId = 1033;
    p->layout.header = {{1001, "Project:", r.project},
                        {1003, "Units:", Units_NameCurrent(w)},
                        {1002, "Date:", r.date},
                        {1004, "Panel Size:", r.panelSize},
                        {1005, "Images:", std::to_string(r.images.size())},
                        {1006, "Image Size:", r.imageSize},
                        {1007, "Symbols:", std::to_string(r.symbols.size())}};
    const char* captions[] = {"", "X", "Y", "Left", "Top", "Right", "Bottom", "Rotation"};
    p->layout.second = RptGridGroup{"Symbols", kGroupRows, 1012, {}};
    for (int c = 0; c < 8; ++c) {
        p->layout.columns.push_back({2101 + 100 * c, c == 0 ? "Images" : captions[c], 80});
        p->layout.second.columns.push_back({2901 + 100 * c, c == 0 ? "Name" : captions[c], 80});
    }
    auto cells = [](const PanelReportRow& row) {
        std::vector<std::string> out = {row.name};
        out.insert(out.end(), std::begin(row.texts), std::end(row.texts));
        return out;
    };
    for (const PanelReportRow& row : r.images)
        p->rows.push_back(cells(row));
    for (const PanelReportRow& row : r.symbols)
        p->secondRows.push_back(cells(row));
    p->rowWindow = r.imageWindow;
    p->secondWindow = r.symbolWindow;
    p->hideScroll = r.images.size() <= size_t(kGroupRows);
    p->hideSecondScroll = r.symbols.size() <= size_t(kGroupRows);
    p->onSave = [w](const std::string& path) { Cmd_RunOp(w, kOpPanelSave, 0, 0, 0, 0, 0, path.c_str()); };
    p->onPrint = [w] { Cmd_RunOp(w, kOpPanelPrint, 0, 0, 0, 0, 0, nullptr); };
}

} // namespace

int Rpt_PanelDialog(Workspace* w)
{
    PanelReport r;
    Rpt_BuildPanel(w, &r);
    RptGridPreview p;
    p.w = w;
    panelLayout(w, r, &p);
    return Rpt_ShowGrid(w, &p, true, kPanelModule, 36, 1);
}

namespace {

// A report that could not be written or had nothing to report fails its statement.
uint8_t panelSaveOp(Workspace* w, const CmdOpCall& c) { return Rpt_SavePanel(w, c.text) ? 1 : 0; }
uint8_t panelPrintOp(Workspace* w, const CmdOpCall&) { return Rpt_PrintPanel(w) ? 1 : 0; }
uint8_t symbolSaveOp(Workspace* w, const CmdOpCall& c) { return Rpt_SaveSymbols(w, c.text) ? 1 : 0; }
uint8_t symbolPrintOp(Workspace* w, const CmdOpCall&) { return Rpt_PrintSymbols(w) ? 1 : 0; }

int32_t panelCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return Rpt_RunCommand(w, 19, [w] { Rpt_PanelDialog(w); });
}

int32_t symbolCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return Rpt_RunCommand(w, 20, [w] { Rpt_SymbolDialog(w); });
}

} // namespace

void Rpt_RegisterPanelReports()
{
    Cmd_RegisterImmediate(kCmdPanel, panelCommand);
    Cmd_RegisterImmediate(kCmdSymbols, symbolCommand);
    Cmd_RegisterOp(kOpPanelPrint, panelPrintOp);
    Cmd_RegisterOp(kOpPanelSave, panelSaveOp);
    Cmd_RegisterOp(kOpSymbolPrint, symbolPrintOp);
    Cmd_RegisterOp(kOpSymbolSave, symbolSaveOp);
}
