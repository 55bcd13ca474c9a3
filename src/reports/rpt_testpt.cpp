// The test point report.
#include "reports/rpt_testpt.h"

#include <cstdio>

#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/test_point.h"
#include "model/via.h"
#include "reports/rpt_grid.h"

namespace {

constexpr int32_t kCmdTestPoints = 542;
constexpr int32_t kOpPrint = 10637;
constexpr int32_t kOpSave = 10638;
constexpr int kModule = 714;

// Object codes of the test points: what they were made from.
constexpr int32_t kTpThroughPin = 1, kTpSurfacePin = 2, kTpVia = 3, kTpFlash = 4;

struct Counts {
    int32_t vias = 0, nodes = 0, pins = 0;
    int32_t testedVias = 0, testedNodes = 0, testedPins = 0;
};

Counts countNet(const Net* n)
{
    Counts c;
    c.vias = n->vias ? n->vias->count : 0;
    for (const NetNode* node = Node_First(n->nodes); node; node = Node_Next(node))
        ++c.nodes;
    for (const ListNode* p = n->pins ? n->pins->head : nullptr; p; p = p->next)
        ++c.pins;
    for (const TestPoint* t = Tp_First(n->testPoints); t; t = t->next) {
        c.testedVias += t->objCode == kTpVia;
        c.testedNodes += t->objCode == kTpFlash;
        c.testedPins += t->objCode == kTpThroughPin || t->objCode == kTpSurfacePin;
    }
    return c;
}

std::string line(const std::string& name, const std::string& a, const std::string& b, const std::string& c)
{
    char text[400];
    std::snprintf(text, sizeof text, Msg_GetText(kModule, 7), name.c_str(), a.c_str(), b.c_str(), c.c_str());
    return text;
}

} // namespace

std::string Rpt_TestedText(int32_t total, int32_t tested, bool mark)
{
    char text[40];
    std::snprintf(text, sizeof text, "%d - %d%s", total, tested, mark && total != tested ? "<-" : "");
    return text;
}

int Rpt_BuildTestPoints(Workspace* w, TestPointReport* out)
{
    *out = TestPointReport{};
    out->project = Rpt_ProjectName(w);
    out->date = Rpt_FormatNow();
    NetList* nets = Net_DesignList(w);
    if (!nets || !nets->head)
        return 0;
    Counts sum;
    for (const Net* n = nets->head; n; n = n->next) {
        const Counts c = countNet(n);
        out->rows.push_back(TestPointRow{std::string(n->name).substr(0, 20), Rpt_TestedText(c.vias, c.testedVias, true),
                                         Rpt_TestedText(c.nodes, c.testedNodes, true),
                                         Rpt_TestedText(c.pins, c.testedPins, true)});
        out->allTested = out->allTested && c.vias == c.testedVias && c.nodes == c.testedNodes && c.pins == c.testedPins;
        sum.vias += c.vias, sum.nodes += c.nodes, sum.pins += c.pins;
        sum.testedVias += c.testedVias, sum.testedNodes += c.testedNodes, sum.testedPins += c.testedPins;
    }
    out->totalVias = Rpt_TestedText(sum.vias, sum.testedVias, false);
    out->totalNodes = Rpt_TestedText(sum.nodes, sum.testedNodes, false);
    out->totalPins = Rpt_TestedText(sum.pins, sum.testedPins, false);
    const int32_t n = int32_t(out->rows.size());
    Rpt_SetRows(&out->window, n, n - 13);
    return 1;
}

void Rpt_TestPointLines(const TestPointReport& r, RptLines* lines)
{
    lines->add(std::string(Msg_GetText(kModule, 1)) + " " + r.project);
    char date[200];
    std::snprintf(date, sizeof date, Msg_GetText(kModule, 2), r.date.c_str());
    lines->add(date);
    lines->add(Msg_GetText(kModule, 5));
    lines->add(Msg_GetText(kModule, 6));
    for (const TestPointRow& row : r.rows)
        lines->add(line(row.net, row.vias, row.nodes, row.pins));
    lines->add(Msg_GetText(kModule, 6));
    lines->add(line(Msg_GetText(kModule, 11), r.totalVias, r.totalNodes, r.totalPins));
}

int Rpt_SaveTestPoints(Workspace* w, const char* path)
{
    TestPointReport r;
    if (!Rpt_BuildTestPoints(w, &r))
        return Rpt_NoReport(w, kModule, 8, 3);
    RptLines lines;
    Rpt_TestPointLines(r, &lines);
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_PrintTestPoints(Workspace* w)
{
    TestPointReport r;
    if (!Rpt_BuildTestPoints(w, &r))
        return Rpt_NoReport(w, kModule, 8, 3);
    RptLines lines;
    Rpt_TestPointLines(r, &lines);
    return Rpt_PrintLines(w, Rpt_MainWindow(w), Msg_GetText(kModule, 4), Msg_GetText(kModule, 5),
                          Msg_GetText(kModule, 6), lines);
}

int Rpt_TestPointDialog(Workspace* w)
{
    TestPointReport r;
    const bool built = Rpt_BuildTestPoints(w, &r) != 0;
    RptGridPreview p;
    p.w = w;
    p.layout.name = "REPORT_TESTPT_DLG";
    p.layout.caption = "Report Test Points";
    p.layout.scrollId = 1002, p.layout.saveId = 7002, p.layout.printId = 7003, p.layout.closeId = 7004;
    p.layout.header = {{1000, "Project:", r.project}, {1001, "Date:", r.date}};
    p.layout.columns = {{2001, "Net Name", 160},
                        {3001, "Plated Through Holes / Total - Tested", 150},
                        {4001, "Surface Pads / Total -Tested", 150},
                        {5001, "Component Pins / Total - Tested", 150}};
    p.layout.footer = {{6001, "Totals: holes", r.totalVias},
                       {6002, "pads", r.totalNodes},
                       {6003, "pins", r.totalPins},
                       {7001, "", Msg_GetText(kModule, r.allTested ? 9 : 10)}};
    for (const TestPointRow& row : r.rows)
        p.rows.push_back({row.net, row.vias, row.nodes, row.pins});
    p.rowWindow = r.window;
    p.onSave = [w](const std::string& path) { Cmd_RunOp(w, kOpSave, 0, 0, 0, 0, 0, path.c_str()); };
    p.onPrint = [w] { Cmd_RunOp(w, kOpPrint, 0, 0, 0, 0, 0, nullptr); };
    return Rpt_ShowGrid(w, &p, built, kModule, 8, 3);
}

namespace {

uint8_t saveOp(Workspace* w, const CmdOpCall& c)
{
    return uint8_t(Rpt_SaveTestPoints(w, c.text));
}

uint8_t printOp(Workspace* w, const CmdOpCall&)
{
    return uint8_t(Rpt_PrintTestPoints(w));
}

int32_t testPointCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return Rpt_RunCommand(w, 10, [w] { Rpt_TestPointDialog(w); });
}

} // namespace

void Rpt_RegisterTestPoints()
{
    Cmd_RegisterImmediate(kCmdTestPoints, testPointCommand);
    Cmd_RegisterOp(kOpPrint, printOp);
    Cmd_RegisterOp(kOpSave, saveOp);
}
