// The drill map report.
#include "reports/rpt_drillmap.h"

#include <algorithm>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "model/units.h"
#include "platform/ui/ui_msgbox.h"
#include "reports/rpt_grid.h"

namespace {

constexpr int kModule = 531;
constexpr int kUnitMil = 0;

std::string toolText(int32_t number)
{
    char text[32];
    std::snprintf(text, sizeof text, "T%02d", number);
    return text;
}

// The size in the unit, rounded to the precision's decimals but never to fewer than three (a 0.4 mm
// drill was shown as 15.7480315 mil), with the trailing zeros of its decimals (and a bare point)
// taken off.
std::string sizeText(int32_t size, int unit, int32_t precision)
{
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.*f", std::max(Units_Decimals(precision), 3), Units_ToUser(size, unit));
    std::string text = rounded;
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string formatted(int number, const std::string& argument)
{
    char text[kMsgBufferSize];
    std::snprintf(text, sizeof text, Msg_GetText(kModule, number), argument.c_str());
    return text;
}

std::string rowLine(const DrillMapTexts& row)
{
    char text[kMsgBufferSize];
    std::snprintf(text, sizeof text, Msg_GetText(kModule, 304), row.oldTool.c_str(), row.size.c_str(),
                  row.newTool.c_str());
    return text;
}

// The dialog closes on Enter, as on Close.
UiResult drillMapProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmCommand && int(Ui_ParamLow(wParam)) == kIdOk) {
        Ui_EndDialog(dialog, 1);
        return 1;
    }
    return Rpt_GridProc(dialog, message, wParam, lParam);
}

} // namespace

void Rpt_BuildDrillMap(Workspace* w, const std::vector<NcDrillMapRow>& rows, const char* path, DrillMapReport* out)
{
    out->file = path ? path : "";
    out->date = Rpt_FormatNow();
    out->rows.clear();
    const int unit = w && w->settings ? w->settings->unit : kUnitMil;
    const int32_t precision = w && w->settings ? w->settings->precision : 10;
    for (const NcDrillMapRow& r : rows)
        out->rows.push_back(DrillMapTexts{toolText(r.fileNumber), sizeText(r.size, unit, precision), toolText(r.toolId)});
    const int32_t n = int32_t(out->rows.size());
    Rpt_SetRows(&out->window, n, n);
}

std::string Rpt_DrillMapUnits(Workspace* w)
{
    const bool mils = !w || !w->settings || w->settings->unit == kUnitMil;
    return formatted(303, std::string("(") + Units_NameCurrent(w) + (mils ? ")" : ")  "));
}

void Rpt_DrillMapLines(Workspace* w, const DrillMapReport& r, RptLines* lines)
{
    lines->add(Msg_GetText(kModule, 301));
    lines->add("");
    lines->add(formatted(300, r.file));
    lines->add(formatted(407, r.date));
    lines->add("");
    lines->add(Rpt_DrillMapUnits(w));
    for (const DrillMapTexts& row : r.rows)
        lines->add(rowLine(row));
}

std::vector<std::vector<std::string>> Rpt_DrillMapPages(Workspace* w, const DrillMapReport& r, int linesPerPage)
{
    // A page holds the units heading and a row at least, or the printout would never end.
    const size_t perPage = size_t(std::max(linesPerPage, 2));
    const std::string units = Rpt_DrillMapUnits(w);
    std::vector<std::vector<std::string>> pages(1);
    pages[0] = {Msg_GetText(kModule, 301), formatted(300, r.file), formatted(407, r.date), "", units};
    for (const DrillMapTexts& row : r.rows) {
        if (pages.back().size() >= perPage)
            pages.push_back({units});
        pages.back().push_back(rowLine(row));
    }
    return pages;
}

int Rpt_SaveDrillMap(Workspace* w, const DrillMapReport& r, const char* path)
{
    RptLines lines;
    Rpt_DrillMapLines(w, r, &lines);
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_PrintDrillMap(Workspace* w, const DrillMapReport& r)
{
    return Rpt_PrintPages(w, Rpt_MainWindow(w), Msg_GetText(kModule, 302),
                          [w, &r](int linesPerPage) { return Rpt_DrillMapPages(w, r, linesPerPage); });
}

int RptDrill_Open(Workspace* w, const std::vector<NcDrillMapRow>& rows, const char* path)
{
    if (rows.empty())
        return 0;
    DrillMapReport r;
    Rpt_BuildDrillMap(w, rows, path, &r);
    RptGridPreview p;
    p.w = w;
    p.layout.name = "REPORT_DRILLMAP_DLG";
    p.layout.caption = "Drill Map Report";
    p.layout.scrollId = 2002, p.layout.saveId = 1292, p.layout.printId = 1286, p.layout.closeId = 1991;
    p.layout.header = {{1285, "Drill File:", r.file}, {1284, "Date:", r.date}};
    p.layout.columns = {{7000, "Tool #", 90}, {1200, formatted(408, Units_NameCurrent(w)), 150}, {7100, "New Tool #", 90}};
    for (const DrillMapTexts& row : r.rows)
        p.rows.push_back({row.oldTool, row.size, row.newTool});
    p.rowWindow = r.window;
    p.onSave = [w, &r](const std::string& file) { Rpt_SaveDrillMap(w, r, file.c_str()); };
    p.onPrint = [w, &r] { Rpt_PrintDrillMap(w, r); };
    Ui_DialogBoxParam(&p.dialogTemplate(), Rpt_MainWindow(w), drillMapProc, reinterpret_cast<UiLParam>(&p));
    return 1;
}

void Rpt_RegisterDrillMap()
{
    Nc_Services().showDrillMap = [](Workspace* w, const std::vector<NcDrillMapRow>& rows, const char* path) {
        RptDrill_Open(w, rows, path);
    };
}
