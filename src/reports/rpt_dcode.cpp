// The D-code report. Flashes are the pads the pad walker returns, each counted once for its own
// place and once for every offset of its step-and-repeat index; draws are the objects of the
// object walker: a line its segments, a rectangle 4, every other object 1. In the Panel editor
// the walkers give the panel's own data and the board once for every step image, as the panel's
// films hold them.
#include "reports/rpt_dcode.h"

#include <cstdio>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/steprpt.h"
#include "model/units.h"
#include "platform/ui/ui_messages.h"
#include "reports/rpt_grid.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"

namespace {

// Counts how often D-codes are flashed and drawn and turns the counts into a report that is
// previewed, saved or printed. Rpt_BuildDcodes refreshes the usage marks, adds up one Counter per
// aperture index through countLayer, then formats the rows and totals. Save and print build a
// fresh report from a layer, a filter and an undefined flag. The preview holds one DcodeReport,
// rebuilds it when a control changes, and its buttons send the same three values through the
// registered operations.
constexpr int32_t kCmdDcode = 533;
constexpr int32_t kOpPrint = 10585, kOpSave = 10586;
constexpr int kModule = 693;
constexpr int32_t kMaxIndexes = 9990;
constexpr uint8_t kKindLine = 1, kKindRect = 2;

struct Counter {
    int64_t flashes = 0, draws = 0;
};

// The index comes from the net node's image, or from the placed component when the walker has no
// node; with neither it stays 0 and the pad counts once. Three offsets under a valid index give 1
// + 3 = 4. The walker must stand on a hit, as it does inside countLayer's loop.
int64_t placesOfPad(const Workspace* w, const PadWalk* walker)
{
    int index = 0;
    if (const NetNode* node = Walk_PadGetNode(walker))
        index = node->image;
    else if (const PlacedComp* comp = Walk_PadGetComp(walker))
        index = Comp_GetStepRepeat(comp);
    return index > 0 && index < kStepRptIndexes ? 1 + StepRpt_CountOffsets(w, index) : 1;
}

// Adds to the counters, so calls for several layers accumulate. The vector's size sets the
// accepted aperture indexes; hits outside it are dropped, since they would write past its end.
void countLayer(Workspace* w, Layer* layer, std::vector<Counter>* counts)
{
    PadWalk* pads = nullptr;
    PadHit pad{};
    for (int r = Walk_PadFirstImagesByMode(w, layer, &pads, &pad); r == kWalkFound;
         r = Walk_PadNextImagesByMode(w, pads, &pad))
        if (pad.aperture >= 0 && size_t(pad.aperture) < counts->size())
            (*counts)[size_t(pad.aperture)].flashes += placesOfPad(w, pads);
    ObjWalk* objects = nullptr;
    ObjHit hit{};
    for (int r = Walk_ObjFirstImagesByMode(w, layer, &objects, &hit); r == kWalkFound;
         r = Walk_ObjNextImagesByMode(w, objects, &hit)) {
        if (hit.aperture < 0 || size_t(hit.aperture) >= counts->size())
            continue;
        // A line of 5 vertices is 4 draws. The max keeps a line without vertices at 0 instead of
        // -1.
        const int64_t draws = hit.kind == kKindLine ? std::max(hit.vertexCount - 1, 0) : hit.kind == kKindRect ? 4 : 1;
        (*counts)[size_t(hit.aperture)].draws += draws;
    }
}

// The format must hold a single long long conversion, hence the cast: int64_t is another type on
// some platforms.
std::string number(const char* format, int64_t v)
{
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<long long>(v));
    return text;
}

DcodeRow rowOf(Workspace* w, const DcodeTable* t, int32_t index, const Counter& c)
{
    DcodeRow row;
    row.index = index;
    row.dcode = number("%4lld", ApBase_DcodeIndexToNumber(index));
    const Aperture* ap = Dcode_GetAperture(t, index);
    row.type = std::string(ap ? Ap_GetTypeText(ap) : "").substr(0, 31);
    // The width, and the height behind it when the aperture is not as high as it is wide.
    if (ap) {
        row.size = Rpt_ExactSizeText(w, ap->GetSizeX());
        if (ap->GetSizeY() > 0 && ap->GetSizeY() != ap->GetSizeX())
            row.size += " x " + Rpt_ExactSizeText(w, ap->GetSizeY());
    }
    row.angle = Units_FormatFixed(ap ? ap->GetRotation() : 0.0, w->settings->precision).text;
    row.flashes = number("%7lld", c.flashes);
    row.draws = number("%7lld", c.draws);
    return row;
}

} // namespace

// Returns 1 with a finished report, which may have no rows when the chosen layers hold nothing. On
// 0 the project, date and selection are still set, so the preview's header has its texts even
// then.
int Rpt_BuildDcodes(Workspace* w, int32_t layer, int filter, int undefinedOnly, DcodeReport* out)
{
    *out = DcodeReport{};
    out->project = Rpt_ProjectName(w);
    out->date = Rpt_FormatNow();
    out->layer = layer, out->filter = filter, out->undefinedOnly = undefinedOnly;
    DcodeTable* t = Dcode_TableOf(w);
    if (!t)
        return 0;
    // Usage marks are brought up to date first, because the Dcode_IsUsed tests below decide
    // whether there is a report and which indexes get a row.
    Dcode_RecomputeUsage(w, t);
    const int32_t highest = std::min(Dcode_HighestIndex(t), kMaxIndexes - 1);
    bool used = false;
    for (int32_t i = 0; i <= highest && !used; ++i)
        used = Dcode_IsUsed(t, i);
    // Also covers a highest index of -1: the loop does not run, and the function leaves before
    // sizing the counters.
    if (!used)
        return 0;
    std::vector<Counter> counts(size_t(highest + 1));
    LayerList* list = Layer_CurrentList(w);
    // A layer number takes precedence: the filter is then stored in the report but not applied.
    if (layer >= 0) {
        Layer* l = Layer_GetOrCreate(list, layer);
        out->scope = Layer_GetName(l);
        if (l)
            countLayer(w, l, &counts);
    } else {
        for (Layer* l = list ? list->head : nullptr; l; l = l->next)
            if (filter != 1 || Layer_GetState(l) != kLayerHidden)
                countLayer(w, l, &counts);
    }
    for (int32_t i = 0; i <= highest; ++i) {
        // The undefined flag narrows rows and totals alike, as both are taken after this test.
        // With 10 flashes on a defined index and 3 on an undefined one, the total is 3 when the
        // flag is set.
        if (!Dcode_IsUsed(t, i) || (undefinedOnly && !Dcode_IsUndefined(t, i)))
            continue;
        const Counter& c = counts[size_t(i)];
        out->totalFlashes += c.flashes;
        out->totalDraws += c.draws;
        // A used index without flashes or draws on the counted layers gets no row.
        if (c.flashes != 0 || c.draws != 0)
            out->rows.push_back(rowOf(w, t, i, c));
    }
    const int32_t n = int32_t(out->rows.size());
    // Short lists make the last argument negative: 20 rows pass 6, 5 rows pass -9. The preview
    // raises maxTop to 0 before it sets the scroll range.
    Rpt_SetRows(&out->window, n, n - 14);
    return 1;
}

void Rpt_DcodeLines(const DcodeReport& r, RptLines* lines)
{
    // Catalog texts serve as formats here, so their conversions must match the arguments in number
    // and order; the counts go in as strings. snprintf cuts a line at 599 characters.
    char text[600];
    lines->add(std::string(Msg_GetText(kModule, 100)) + " " + r.project);
    std::snprintf(text, sizeof text, Msg_GetText(kModule, 101), r.date.c_str());
    lines->add(text);
    if (r.layer >= 0) {
        std::snprintf(text, sizeof text, Msg_GetText(kModule, 204), r.scope.c_str());
        lines->add(text);
    } else {
        lines->add(Msg_GetText(kModule, r.filter == 1 ? 205 : 206));
    }
    lines->add(Msg_GetText(kModule, 202));
    lines->add(Msg_GetText(kModule, 208));
    for (const DcodeRow& row : r.rows) {
        std::snprintf(text, sizeof text, Msg_GetText(kModule, 203), row.dcode.c_str(), row.type.c_str(),
                      row.size.c_str(), row.angle.c_str(), row.flashes.c_str(), row.draws.c_str());
        lines->add(text);
    }
    lines->add(Msg_GetText(kModule, 209));
    std::snprintf(text, sizeof text, Msg_GetText(kModule, 207), number("%lld", r.totalFlashes).c_str(),
                  number("%lld", r.totalDraws).c_str());
    lines->add(text);
}

int Rpt_SaveDcodes(Workspace* w, int32_t layer, int filter, int undefinedOnly, const char* path)
{
    DcodeReport r;
    // With no D-code in use no lines are made; the result is then what Rpt_NoReport returns.
    if (!Rpt_BuildDcodes(w, layer, filter, undefinedOnly, &r))
        return Rpt_NoReport(w, kModule, 900, 200);
    RptLines lines;
    Rpt_DcodeLines(r, &lines);
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_PrintDcodes(Workspace* w, int32_t layer, int filter, int undefinedOnly)
{
    DcodeReport r;
    if (!Rpt_BuildDcodes(w, layer, filter, undefinedOnly, &r))
        return Rpt_NoReport(w, kModule, 900, 200);
    RptLines lines;
    Rpt_DcodeLines(r, &lines);
    return Rpt_PrintLines(w, Rpt_MainWindow(w), Msg_GetText(kModule, 201), Msg_GetText(kModule, 202),
                          Msg_GetText(kModule, 208), lines);
}

namespace {

enum : int { kScroll = 1003, kLayers = 1004, kUndefined = 1005, kFlashTotal = 1006, kDrawTotal = 1007 };

// The preview: its layer box (all, visible, then every shown layer) and "Undefined Only" recount.
struct DcodePreview : RptGridPreview {
    // Also remembers the current selection: command() reads undefinedOnly from it, and Save and
    // Print read layer, filter and undefinedOnly.
    DcodeReport report;
    std::vector<int32_t> layerNumbers; // of the layer box's entries after the two filters

    // Must follow a build, since rows holds copies of the report's texts. The cell order matches
    // the six columns set in Rpt_DcodeDialog.
    void fill()
    {
        rows.clear();
        for (const DcodeRow& row : report.rows)
            rows.push_back({row.dcode, row.type, row.size, row.angle, row.flashes, row.draws});
        rowWindow = report.window;
    }
    void init(UiWindow* dialog) override
    {
        RptGridPreview::init(dialog);
        // command() relies on the order of the entries: position 0 is all layers, position 1 the
        // visible ones, and single layers start at 2.
        Ui_SendDlgItem(dialog, kLayers, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kModule, 103)));
        Ui_SendDlgItem(dialog, kLayers, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kModule, 102)));
        LayerList* list = Layer_CurrentList(w);
        for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
            if (Layer_GetState(l) != kLayerShown)
                continue;
            char label[kLayerLabelSize] = "";
            Layer_FormatLabel(l, label, sizeof label);
            Ui_SendDlgItem(dialog, kLayers, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
            // Pushed together with the box entry, so that entry 4 is layerNumbers[2].
            layerNumbers.push_back(Layer_GetNumber(l));
        }
        Ui_SendDlgItem(dialog, kLayers, kCbSetCurSel, 0, 0);
        showTotals(dialog);
    }
    void addItems(std::vector<UiDlgItem>* items, int32_t* y) override
    {
        items->push_back({9950, UiCtlKind::Text, "Layers:", 10, *y + 4, 60, 18});
        items->push_back({kLayers, UiCtlKind::Combo, "", 74, *y + 2, 220, 22, kUiDlgTabStop});
        items->push_back({kUndefined, UiCtlKind::Check, "Undefined Only", 310, *y + 4, 140, 18, kUiDlgTabStop});
        *y += 30;
    }
    void showTotals(UiWindow* dialog)
    {
        Ui_SetDlgItemText(dialog, kFlashTotal, number("%lld", report.totalFlashes).c_str());
        Ui_SetDlgItemText(dialog, kDrawTotal, number("%lld", report.totalDraws).c_str());
    }
    int command(UiWindow* dialog, int id) override
    {
        if (id != kLayers && id != kUndefined)
            return 0;
        const int choice = int(Ui_SendDlgItem(dialog, kLayers, kCbGetCurSel, 0, 0));
        const int32_t layer = choice >= 2 && size_t(choice - 2) < layerNumbers.size() ? layerNumbers[size_t(choice - 2)] : -1;
        // A click toggles the flag; the mark is set from it, whatever the box did itself.
        const int undefinedOnly = id == kUndefined ? !report.undefinedOnly : report.undefinedOnly;
        Ui_CheckDlgButton(dialog, kUndefined, undefinedOnly);
        // The build clears the report first, so the flag had to be read from it before. When the
        // build returns 0, the report has no rows and zero totals, and those are shown.
        Rpt_BuildDcodes(w, layer, choice == 1 ? 1 : 0, undefinedOnly, &report);
        fill();
        Ui_SetDlgItemText(dialog, 1002, report.date.c_str());
        Ui_SendDlgItem(dialog, kScroll, kSbmSetRange, 0, UiLParam(std::max(rowWindow.maxTop, 0)));
        showRows(dialog);
        showTotals(dialog);
        return 1;
    }
};

} // namespace

int Rpt_DcodeDialog(Workspace* w)
{
    // The two callbacks hold a reference to this local, so they must not outlive the call.
    DcodePreview p;
    p.w = w;
    const bool built = Rpt_BuildDcodes(w, -1, 0, 0, &p.report) != 0;
    p.layout.name = "REPORT_DCODE_DLG";
    p.layout.caption = "Report Dcode";
    p.layout.scrollId = kScroll, p.layout.saveId = 1008, p.layout.printId = 1009, p.layout.closeId = 1010;
    p.layout.header = {{1001, "Project:", p.report.project}, {1002, "Date:", p.report.date}};
    p.layout.columns = {{1101, "Dcode", 50}, {1201, "Type", 110}, {1301, "Size", 200},
                        {1401, "Angle", 60}, {1501, "# Flashes", 70}, {1601, "# Draws", 70}};
    p.layout.footer = {{kFlashTotal, "Total flashes:", ""}, {kDrawTotal, "Total draws:", ""}};
    p.fill();
    // The operation builds the report again from the selection at the time of the click; the rows
    // on screen are not passed on.
    p.onSave = [&p](const std::string& path) {
        Cmd_RunOp(p.w, kOpSave, p.report.layer, p.report.filter, p.report.undefinedOnly, 0, 0, path.c_str());
    };
    p.onPrint = [&p] { Cmd_RunOp(p.w, kOpPrint, p.report.layer, p.report.filter, p.report.undefinedOnly, 0, 0, nullptr); };
    return Rpt_ShowGrid(w, &p, built, kModule, 900, 200);
}

namespace {

// Arguments arrive as the preview sends them: layer, filter, undefined flag, and the path as text.
uint8_t saveOp(Workspace* w, const CmdOpCall& c) { return uint8_t(Rpt_SaveDcodes(w, c.a[0], c.a[1], c.a[2], c.text)); }
uint8_t printOp(Workspace* w, const CmdOpCall& c) { return uint8_t(Rpt_PrintDcodes(w, c.a[0], c.a[1], c.a[2])); }

int32_t dcodeCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return Rpt_RunCommand(w, 1, [w] { Rpt_DcodeDialog(w); });
}

} // namespace

void Rpt_RegisterDcodes()
{
    Cmd_RegisterImmediate(kCmdDcode, dcodeCommand);
    Cmd_RegisterOp(kOpPrint, printOp);
    Cmd_RegisterOp(kOpSave, saveOp);
}
