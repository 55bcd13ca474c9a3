// The job report's text, print and dialog.
#include "aoi/aoi_report.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_setup.h"
#include "aoi/internal/aoi_dlg_proc.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_template.h"
#include "model/units.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kModuleFiles = 668; // the AOI files' texts: the report's status line

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string format(const char* f, double v)
{
    char text[64];
    // Longer results are cut at 63 characters by snprintf; f must hold exactly one conversion for
    // a double.
    snprintf(text, sizeof text, f, v);
    return text;
}

std::string number(int32_t v) { return std::to_string(v); }

// The basic parameters of a set-up, as key and text, in the report's order.
Pairs basics(Workspace* w, const AoiMachine& m, const AoiLayerSetup* l)
{
    const UnitsText pin = Units_FormatPairTrimmed(l->pin.x, l->pin.y, Units_CurrentUnit(w), 10);
    // The report joins key and text in this order. layerLines compares the key "layer pair" by its
    // spelling, so the two must change together. Rotation 1 is -90 and 2 is 90; every other code
    // prints as 0 Rot.
    return {{"Lay-up", l->layup ? "CORE" : "FOIL"},
            {"Machine Type", l->machine ? "PANEL" : "ART"},
            {"Layer View", l->view},
            {"Polarity", l->polarity ? "Negative" : "Positive"},
            {"Orientation", l->rotation == 1 ? "-90 Rot" : l->rotation == 2 ? "90 Rot" : "0 Rot"},
            {"Mirror", l->mirror == 1 ? "X Mirror" : l->mirror == 2 ? "Y Mirror" : "Normal"},
            {"NC Data Layer", l->drill},
            {"layer pair", number(l->pair)},
            {"Thick", number(l->thick)},
            {"Resolution", AoiLayer_MagText(m, l)},
            {"Calibration", AoiLayer_CalibText(m, l)},
            {"Etch factor", format("%f", l->etch)},
            {"Xstretch", format("%f", l->xStretch)},
            {"Ystretch", format("%f", l->yStretch)},
            {"Tolerance", number(l->tolerance)},
            {"Registration Pin", pin.text}};
}

std::string shapeRow(const char* f, int32_t n, const AoiShape* s)
{
    char row[160];
    // f must take five integers: the row number, then frames and overlaps, each X before Y.
    snprintf(row, sizeof row, f, n, s->xFrames, s->yFrames, s->xOverlap, s->yOverlap);
    return row;
}

const char kShapeHeader[] = "Shape Frames(X) Frames(Y) Overlap(X) Overlap(Y)";
// Each width equals the length of its heading, so rows line up under kShapeHeader in a fixed-width
// font: "Shape" has 5 characters, "Frames(X)" 9 and "Overlap(X)" 10.
const char kShapeFormat[] = "%-5d %-9d %-9d %-10d %-10d";

// The lines of one layer: print 1 the printed form, else the file's (with its blank lines).
void layerLines(Workspace* w, const AoiMachine& m, const AoiLayerSetup* l, bool print, std::vector<std::string>* out)
{
    out->push_back("----------LAYER - " + number(l->number) + "----------");
    if (!print)
        out->insert(out->end(), {"", "------Basic Setup------"});
    // The printed form spells one key with a capital; the saved file keeps "layer pair".
    for (auto [key, value] : basics(w, m, l))
        out->push_back((print && key == "layer pair" ? "Layer pair" : key) + ": " + value);
    if (!print)
        out->push_back("");
    // The file always carries the learn-type title, even with nothing under it; on paper an empty
    // section is left out. Scan geometry is left out of both when the layer has no shapes.
    if (l->learn.head || !print) {
        out->push_back("------LEARN TYPE PARAMETERS------");
        for (const AoiNode<AoiLearnParam>* n = l->learn.head; n; n = n->next)
            out->push_back(std::string(n->data->name) + ":" + n->data->value);
        if (!print)
            out->push_back("");
    }
    if (l->shapes.head) {
        out->insert(out->end(), {"------SCAN GEOMETRY------", kShapeHeader});
        int32_t k = 0;
        for (const AoiNode<AoiShape>* n = l->shapes.head; n; n = n->next)
            out->push_back(shapeRow(kShapeFormat, ++k, n->data));
        if (!print)
            out->push_back("");
    }
}

void everyLayer(Workspace* w, const AoiMachine& m, const AoiJob& job, bool print, std::vector<std::string>* out)
{
    // Goes by layer number from 1 to layerCount, not by the order of the list, and passes over a
    // number that has no set-up.
    for (int32_t number = 1; number <= job.layerCount; number++)
        if (const AoiLayerSetup* l = AoiJob_LayerByNumber(&job, number))
            layerLines(w, m, l, print, out);
}

// The dialog's user data must be the workspace that AoiRpt_ShowDialog passes as the dialog
// parameter.
Workspace* workspaceOf(UiWindow* d) { return reinterpret_cast<Workspace*>(Ui_GetUserData(d)); }
// No null check: AoiRpt_ShowDialog opens the dialog only when the flow and its job exist, and both
// have to last until it closes.
AoiCtx* ctxOf(UiWindow* d) { return &AoiFlow_Of(workspaceOf(d))->ctx; }

// Plain captions have id 0, as no code here addresses them; the others use AoiReportId, which
// init, showLayer and kCommands rely on.
constexpr UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Report layer:", 10, 10, 100, 18, 0, 0},
    {kAoiReportLayer, UiCtlKind::ComboList, "", 110, 8, 200, 160, kUiDlgTabStop, 0},
    {0, UiCtlKind::Text, "Job name:", 330, 10, 90, 18, 0, 0},
    {kAoiReportName, UiCtlKind::Text, "", 420, 10, 160, 18, 0, 0},
    {0, UiCtlKind::Text, "Number of layers :", 330, 32, 130, 18, 0, 0},
    {kAoiReportCount, UiCtlKind::Text, "", 470, 32, 60, 18, 0, 0},
    {0, UiCtlKind::Text, "Learn Type definitions:", 10, 60, 280, 18, 0, 0},
    {kAoiReportLearn, UiCtlKind::List, "", 10, 80, 280, 150, kUiDlgBorder, 0},
    {0, UiCtlKind::Text, "Scan Geometry:", 300, 60, 280, 18, 0, 0},
    {kAoiReportShapes, UiCtlKind::List, "", 300, 80, 370, 150, kUiDlgBorder, 0},
    {kAoiReportPrint, UiCtlKind::Button, "Print", 150, 244, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiReportSave, UiCtlKind::Button, "Save", 250, 244, 80, 26, kUiDlgTabStop, 0},
    {kAoiReportClose, UiCtlKind::Button, "Close", 350, 244, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kTemplate {"report_layer", "Job Report", 680, 280, kAoiReportClose, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

void showLayer(UiWindow* d, const AoiLayerSetup* l)
{
    if (!l)
        return;
    if (l->learn.head) {
        Ui_SendDlgItem(d, kAoiReportLearn, kLbResetContent, 0, 0);
        for (const AoiNode<AoiLearnParam>* n = l->learn.head; n; n = n->next) {
            const std::string line = std::string(n->data->name) + ":" + n->data->value;
            Ui_SendDlgItem(d, kAoiReportLearn, kLbAddString, 0, reinterpret_cast<UiLParam>(line.c_str()));
        }
        Ui_SendDlgItem(d, kAoiReportLearn, kLbSetCurSel, 0, 0);
    }
    if (l->shapes.head) {
        Ui_SendDlgItem(d, kAoiReportShapes, kLbResetContent, 0, 0);
        // The header is an ordinary row of the list box, so the first shape stands at index 1.
        Ui_SendDlgItem(d, kAoiReportShapes, kLbAddString, 0, reinterpret_cast<UiLParam>(kShapeHeader));
        int32_t k = 0;
        for (const AoiNode<AoiShape>* n = l->shapes.head; n; n = n->next) {
            // The dialog's columns are wider than those of the saved report, so kShapeFormat is
            // not used.
            const std::string row = shapeRow("%-8d %-13d %-13d %-14d %-14d", ++k, n->data);
            Ui_SendDlgItem(d, kAoiReportShapes, kLbAddString, 0, reinterpret_cast<UiLParam>(row.c_str()));
        }
        Ui_SendDlgItem(d, kAoiReportShapes, kLbSetCurSel, 0, 0);
    }
}

void init(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    Ui_CenterWindow(d);
    Ui_SetDlgItemText(d, kAoiReportName, ctx->job->name);
    Ui_SetDlgItemText(d, kAoiReportCount, number(ctx->job->layerCount).c_str());
    int32_t k = 0;
    // The rows are numbered by their place in the list and pickLayer takes row + 1 as the layer
    // number. This holds as long as the set-ups are stored in number order from 1, as
    // AoiJob_BuildLayers and AoiJob_SyncLayers do.
    for (const AoiNode<AoiLayerSetup>* n = ctx->job->layers.head; n; n = n->next) {
        const std::string row = number(++k) + " -> " + n->data->name;
        Ui_SendDlgItem(d, kAoiReportLayer, kCbAddString, 0, reinterpret_cast<UiLParam>(row.c_str()));
    }
    Ui_SendDlgItem(d, kAoiReportLayer, kCbSetCurSel, 0, 0);
    showLayer(d, AoiJob_LayerByNumber(ctx->job, 1));
}

int pickLayer(UiWindow* d, int, UiWindow*, uint32_t code)
{
    // Leaving the box refreshes the lists as well as a new selection does. Rows count from 0 and
    // layers from 1: row 2 shows layer 3.
    if (code == kCbnSelChange || code == kCbnKillFocus) {
        const auto row = Ui_SendDlgItem(d, kAoiReportLayer, kCbGetCurSel, 0, 0);
        showLayer(d, AoiJob_LayerByNumber(ctxOf(d)->job, static_cast<int32_t>(row) + 1));
    }
    return 1;
}

std::string now()
{
    const time_t t = time(nullptr);
    char text[64] = {};
    // ctime_r ends its text with a newline, and the fallback is a bare newline so that callers can
    // count on one.
    return ctime_r(&t, text) ? text : "\n";
}

int pressSave(UiWindow* d)
{
    UiFileRequest request;
    request.caption = "Save the job report";
    request.description = "Text Files(*.txt)";
    request.extensions = "txt";
    request.mode = kUiFileSave;
    char out[kAoiPathSize] = {};
    AoiCtx* ctx = ctxOf(d);
    if (Ui_ChooseFile(d, request, out, sizeof out))
        AoiRpt_SaveText(workspaceOf(d), ctx->machine, *ctx->job, out);
    return 1;
}

int pressPrint(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    std::string date = now();
    // The date becomes one heading line, so the newline of ctime_r has to go.
    if (!date.empty() && date.back() == '\n')
        date.pop_back();
    Aoi_Services().printLines(workspaceOf(d), "Camtek Job Report", std::string("Project file name: ") + ctx->job->name,
                              "Date:              " + date, AoiRpt_PrintedLines(workspaceOf(d), ctx->machine, *ctx->job));
    return 1;
}

// Cancel ends the dialog just as Close does. The row of zeros marks the end of the table.
const UiCmdRow kCommands[] = {
    Ui_CmdRow(kAoiReportLayer, pickLayer), Ui_CmdRow(kAoiReportSave, pressSave),
    Ui_CmdRow(kAoiReportPrint, pressPrint), Ui_CmdRow(kAoiReportClose, Ui_EndDialogOk),
    Ui_CmdRow(kIdCancel, Ui_EndDialogOk),   UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

} // namespace

const UiDlgTemplate* AoiRpt_Template() { return &kTemplate; }

std::string AoiRpt_Text(Workspace* w, const AoiMachine& m, const AoiJob& job, const std::string& date)
{
    // date brings its own newline; with the one added here a blank line separates the heading from
    // the first layer.
    std::string text = std::string("Job name:         ") + job.name + "\nNumber of layers: " + number(job.layerCount) +
                       "\nDate:             " + date + "\n";
    std::vector<std::string> lines;
    everyLayer(w, m, job, false, &lines);
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::vector<std::string> AoiRpt_PrintedLines(Workspace* w, const AoiMachine& m, const AoiJob& job)
{
    std::vector<std::string> lines;
    everyLayer(w, m, job, true, &lines);
    return lines;
}

bool AoiRpt_SaveText(Workspace* w, const AoiMachine& m, const AoiJob& job, const std::string& path)
{
    const std::string text = AoiRpt_Text(w, m, job, now());
    // The whole text is built in memory first and handed over in a single atomic write, so a
    // failure does not leave half a report at the path.
    return Os_WriteFileAtomic(path.c_str(), text.data(), text.size());
}

int AoiRpt_ShowDialog(Workspace* w, UiWindow* owner)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f || !f->ctx.job)
        return 0;
    Aoi_Services().showStatus(w, Msg_GetText(kModuleFiles, 1));
    Ui_DialogBoxParam(&kTemplate, owner, AoiDlg_Proc<kCommands, init>, reinterpret_cast<UiLParam>(w));
    // 1 means that the dialog was shown, not that a report was saved or printed.
    return 1;
}
