// The centroid report.
#include "reports/rpt_centroid.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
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
#include "model/item.h"
#include "model/pin.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Lists where each placed component sits on the board and shows the list as a text file, a
// printout or a preview. Rpt_BuildCentroids fills a CentroidReport from the design's component
// list, and Rpt_CentroidLines turns that into text for saving and printing, while the preview puts
// the rows straight into its controls. Save and Print in the preview do not pass on the rows on
// screen: they run registered operations, which build the report again from the workspace. The
// form, one-up or per panel image, travels along as `perImage`. Rpt_RegisterCentroids ties the
// command and operation numbers to these functions.
constexpr int kMsgCentroids = 367;

constexpr int32_t kCmdPlace = 536;
constexpr int32_t kCmdCentroid = 576;
constexpr int32_t kOpPlacePrint = 10593;
constexpr int32_t kOpPlaceSave = 10594;
constexpr int32_t kOpCentroidPrint = 11082;
constexpr int32_t kOpCentroidSave = 11083;
constexpr int32_t kOpCentroidLayer = 10623;
// The two scales agree: 12700000 / 25.4 = 500000 units per millimetre.
constexpr int32_t kDbPerInch = 12700000;
constexpr int32_t kDbPerMm = 500000;

// Null, empty and all-space texts count as blank. The cast matters because isspace is undefined
// for negative char values, which letters beyond ASCII can give.
bool blank(const char* s)
{
    for (; s && *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s)))
            return false;
    return true;
}

// Gives the substitute for a blank name, otherwise the name cut to 31 characters. Grouping
// compares these results, so two long names that differ after the 31st character fall into one
// group.
std::string named(const char* s, const char* instead)
{
    return blank(s) ? instead : std::string(s).substr(0, 31);
}

// Null both without a panel and for a panel with no images, so callers use it as a test as well as
// the start of the image loop.
PanelImage* firstImage(Workspace* w)
{
    const PanelContext* panel = Pnl_Of(w);
    return panel ? Pnl_GetFirstImage(panel) : nullptr;
}

// A component without pins or items has no extents: the box the model gives it then spans the
// whole plane, whose centre (0:0) is nowhere near the part. Its centroid is its placement point.
bool hasExtents(const PlacedComp* c) { return (c->pins && c->pins->first) || Item_First(c->items); }

// Adds one row for the component in the one-up form, or one row per panel image. `component` is
// its position in the design list and is the same in all its rows, which lets the preview tell
// where the next component begins.
void addRows(Workspace* w, CentroidReport* r, const PlacedComp* c, int32_t component, const std::string& device,
             const std::string& refdes)
{
    const GeomPoint at = Comp_GetPosition(c);
    Box box{};
    Comp_Extents(&box, w, c);
    // The placement point stands unless the component has extents and the box is not inverted. The
    // corners are added in 64 bits because their sum can pass the 32-bit limit: 1500000000 +
    // 1600000000 does, though the middle, 1550000000, fits.
    GeomPoint centre = at;
    if (hasExtents(c) && box.xmin <= box.xmax && box.ymin <= box.ymax)
        centre = GeomPoint{int32_t((int64_t(box.xmin) + box.xmax) / 2), int32_t((int64_t(box.ymin) + box.ymax) / 2)};
    char angle[16];
    // Truncation, not rounding: 89.9 degrees prints as "  89" and -0.5 as "   0".
    std::snprintf(angle, sizeof angle, "%4d", int(std::trunc(Comp_GetRotation(c))));
    const std::string side = Msg_GetText(kMsgCentroids, Comp_GetMirror(c) != 0 ? 702 : 703);
    auto row = [&](GeomPoint a, GeomPoint b, const std::string& image) {
        r->rows.push_back(CentroidRow{device, refdes, side, Rpt_CentroidPoint(w, a.x, a.y),
                                      Rpt_CentroidPoint(w, b.x, b.y), angle, image, component});
    };
    if (!r->perImage) {
        row(at, centre, "");
        return;
    }
    for (const PanelImage* i = firstImage(w); i; i = i->next) {
        // Fresh copies for each image, because the mapping rewrites the point in place. Mapping
        // `at` and `centre` themselves would carry one image's result into the next.
        GeomPoint a = at, b = centre;
        Pnl_ImageMapPoint(w, i, &a);
        Pnl_ImageMapPoint(w, i, &b);
        char id[16];
        std::snprintf(id, sizeof id, "%3d", i->id);
        row(a, b, id);
    }
}

} // namespace

// Without a workspace or settings the point is in millimetres with precision 10. For unit 0 and
// precision 10, x = 6350000 and y = 12700000 give "0.5000:1.0000". The result is cut to 23
// characters.
std::string Rpt_CentroidPoint(Workspace* w, int32_t x, int32_t y)
{
    const WsSettings* s = w ? w->settings : nullptr;
    const bool inches = s && s->unit == 0;
    int decimals = 3;
    // Counts how often the precision divides by ten: 10 gives 4 decimals and 1000 gives 6.
    // Anything below 10, zero included, leaves 3.
    for (int32_t p = s ? s->precision : 10; p >= 10; p /= 10)
        ++decimals;
    const double per = inches ? kDbPerInch : kDbPerMm;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f:%.*f", decimals, x / per, decimals, y / per);
    return std::string(text).substr(0, 23);
}

// Groups by device in the order each name first turns up: every unmarked component opens a group,
// and the rest of the list is searched for the same name. With U1 "74LS00", R1 "RES", U2 "74ls00"
// the rows are U1, U2, R1, with component numbers 0, 2, 1. When it returns 0 the project, date and
// form are set but there are no rows.
int Rpt_BuildCentroids(Workspace* w, int perImage, CentroidReport* out)
{
    *out = CentroidReport{};
    out->project = Rpt_ProjectName(w);
    out->date = Rpt_FormatNow();
    out->perImage = perImage ? 1 : 0;
    CompList* list = Comp_DesignList(w);
    if (!list || !list->head || (out->perImage && !firstImage(w)))
        return 0;
    // Marks are kept on the components themselves, so any left over from earlier use must go
    // first, or those components would be missing from the report.
    for (PlacedComp* c = list->head; c; c = c->next)
        Comp_Unmark(c);
    int32_t index = 0;
    for (PlacedComp* c = list->head; c; c = c->next, ++index) {
        if (Comp_IsMarked(c))
            continue;
        Comp_Mark(c);
        const std::string device = named(Comp_GetDevname(w, c), "NODEVNAME");
        addRows(w, out, c, index, device, named(Comp_GetRefdes(w, c), "NOREFDES"));
        // Runs in step with `o` so that a row found ahead of its turn still carries its own list
        // position.
        int32_t later = index + 1;
        for (PlacedComp* o = c->next; o; o = o->next, ++later) {
            // Both names go through the same substitution and cut, so components with blank names
            // form one group. Case is ignored, yet each row keeps its own spelling.
            if (Comp_IsMarked(o) || strcasecmp(named(Comp_GetDevname(w, o), "NODEVNAME").c_str(), device.c_str()) != 0)
                continue;
            Comp_Mark(o);
            addRows(w, out, o, later, named(Comp_GetDevname(w, o), "NODEVNAME"),
                    named(Comp_GetRefdes(w, o), "NOREFDES"));
        }
    }
    // Leaves no marks behind for other code that uses them.
    for (PlacedComp* c = list->head; c; c = c->next)
        Comp_Unmark(c);
    // The last argument is negative when all rows fit: 5 rows give -9, while 20 rows give 6.
    Rpt_SetRows(&out->window, int32_t(out->rows.size()), int32_t(out->rows.size()) - kCentroidRowsShown);
    return 1;
}

// Messages 706 and 709 serve as printf formats and must take six and seven strings in the order
// passed here; 709 has the image id third. A line longer than 399 characters is cut.
void Rpt_CentroidLines(const CentroidReport& r, RptLines* lines)
{
    char text[400];
    lines->add(std::string(Msg_GetText(kMsgCentroids, 100)) + " " + r.project);
    std::snprintf(text, sizeof text, Msg_GetText(kMsgCentroids, 101), r.date.c_str());
    lines->add(text);
    lines->add(Msg_GetText(kMsgCentroids, r.perImage ? 707 : 704));
    lines->add(Msg_GetText(kMsgCentroids, r.perImage ? 708 : 705));
    for (const CentroidRow& row : r.rows) {
        if (r.perImage)
            std::snprintf(text, sizeof text, Msg_GetText(kMsgCentroids, 709), row.device.c_str(), row.refdes.c_str(),
                          row.imageId.c_str(), row.side.c_str(), row.location.c_str(), row.centroid.c_str(),
                          row.angle.c_str());
        else
            std::snprintf(text, sizeof text, Msg_GetText(kMsgCentroids, 706), row.device.c_str(), row.refdes.c_str(),
                          row.side.c_str(), row.location.c_str(), row.centroid.c_str(), row.angle.c_str());
        lines->add(text);
    }
}

// Builds its own report, so it needs no open preview. With nothing to list, the result is that of
// Rpt_NoReport.
int Rpt_SaveCentroids(Workspace* w, int perImage, const char* path)
{
    CentroidReport r;
    if (!Rpt_BuildCentroids(w, perImage, &r))
        return Rpt_NoReport(w, 367, 901, 700);
    RptLines lines;
    Rpt_CentroidLines(r, &lines);
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_PrintCentroids(Workspace* w, int perImage)
{
    CentroidReport r;
    if (!Rpt_BuildCentroids(w, perImage, &r))
        return Rpt_NoReport(w, 367, 901, 700);
    RptLines lines;
    Rpt_CentroidLines(r, &lines);
    // The two column headings are handed over separately although `lines` holds them too.
    return Rpt_PrintLines(w, Rpt_MainWindow(w), Msg_GetText(kMsgCentroids, 701), Msg_GetText(kMsgCentroids, r.perImage ? 707 : 704),
                          Msg_GetText(kMsgCentroids, r.perImage ? 708 : 705), lines);
}

namespace {

// Each column's cells take consecutive ids from its base, such as 1101 to 1114 for the device. The
// bases are 100 apart, so more than 100 visible rows would run into the next column.
enum : int {
    kForm = 1000, kSave = 1001, kPrint = 1002, kClose = 1003, kScroll = 1004, kProject = 1005, kDate = 1006,
    kGoto = 1007, kImageCaption = 1008, kLayerButton = 1009, kDevice = 1101, kRefdes = 1201, kImage = 1301,
    kSide = 1401, kLocation = 1501, kCentroid = 1601, kAngle = 1701,
};

struct Column {
    int first;
    const char* caption;
    int captionId;
    int x, width;
};
// showRows fills the columns by position, so its `texts` array must keep this order. The image
// caption has a named id because it is hidden along with its cells.
const Column kColumns[] = {
    {kDevice, "Dev", 1010, 10, 150},        {kRefdes, "Refdes", 1011, 164, 90},
    {kImage, "Image Id", kImageCaption, 258, 60}, {kSide, "Side", 1012, 322, 50},
    {kLocation, "Loc", 1013, 376, 150},     {kCentroid, "Centroid", 1014, 530, 150},
    {kAngle, "Angle", 1015, 684, 50},
};

std::vector<UiDlgItem> makeItems()
{
    std::vector<UiDlgItem> items = {
        {1020, UiCtlKind::Text, "Project:", 10, 8, 60, 18},
        {kProject, UiCtlKind::Text, "", 74, 8, 300, 18},
        {1021, UiCtlKind::Text, "Date:", 390, 8, 40, 18},
        {kDate, UiCtlKind::Text, "", 434, 8, 200, 18},
        {1022, UiCtlKind::Text, "Goto Refdes:", 10, 34, 90, 18},
        {kGoto, UiCtlKind::Combo, "", 104, 32, 160, 22, kUiDlgTabStop},
        {kForm, UiCtlKind::Button, "One Up", 300, 30, 100, 26, kUiDlgTabStop},
        {kLayerButton, UiCtlKind::Button, "", 410, 30, 160, 26, kUiDlgTabStop},
    };
    for (const Column& c : kColumns) {
        items.push_back({c.captionId, UiCtlKind::Text, c.caption, c.x, 62, c.width, 18});
        // Row i sits at 84 + 20 * i, so the last of 14 rows is at 344.
        for (int i = 0; i < kCentroidRowsShown; ++i)
            items.push_back({c.first + i, UiCtlKind::Text, "", c.x, 84 + 20 * i, c.width, 18});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 740, 84, 16, 20 * kCentroidRowsShown});
    const int y = 96 + 20 * kCentroidRowsShown;
    items.push_back({kSave, UiCtlKind::Button, "Save", 400, y, 80, 26, kUiDlgTabStop});
    items.push_back({kPrint, UiCtlKind::Button, "Print...", 490, y, 80, 26, kUiDlgTabStop});
    items.push_back({kClose, UiCtlKind::Button, "Close", 580, y, 80, 26, kUiDlgTabStop});
    return items;
}

const UiDlgTemplate& dialogTemplate()
{
    // Both objects are static because the template keeps a raw pointer to the vector's data. The
    // vector must be built first and never grow afterwards.
    static const std::vector<UiDlgItem> kItems = makeItems();
    static const UiDlgTemplate kTemplate{"REPORT_CENTROID_DLG", "Report Centroids", 766, 136 + 20 * kCentroidRowsShown,
                                         kClose, kItems.data(), int(kItems.size())};
    return kTemplate;
}

// The preview's own part on top of RptPreview: the constructor gives the base the control ids and
// page step, and the overrides supply rows, keys and actions.
struct CentroidPreview : RptPreview {
    int perImage = 0;
    CentroidReport report;
    CentroidPreview(Workspace* ws, int form) : perImage(form)
    {
        w = ws;
        gotoId = kGoto, saveId = kSave, printId = kPrint, closeId = kClose, pageStep = kCentroidRowsShown;
    }
    RptRowWindow& window() override { return report.window; }
    void init(UiWindow* dlg) override
    {
        Ui_SetDlgItemText(dlg, kProject, report.project.c_str());
        Ui_SetDlgItemText(dlg, kDate, report.date.c_str());
        Ui_SetDlgItemText(dlg, kLayerButton, Msg_GetText(kMsgCentroids, 710));
        // Outside the panel editor the preview opens one-up, and the form button is shown if there
        // is an image to switch to. In the panel editor the button keeps the template's caption.
        if (w->editorMode != kEditorPanel) {
            Ui_SetDlgItemText(dlg, kForm, Msg_GetText(kMsgCentroids, 712));
            Ui_ShowDlgItem(dlg, kForm, firstImage(w) != nullptr);
        }
        rebuild(dlg);
    }
    // The rows of the form chosen, the scroll position and the go-to box anew.
    void rebuild(UiWindow* dlg)
    {
        Rpt_BuildCentroids(w, perImage, &report);
        Ui_SendDlgItem(dlg, kGoto, kCbResetContent, 0, 0);
        // One entry per component, not per row: two components on three images give six rows but
        // two entries. Comparing component numbers rather than designators keeps neighbouring
        // "NOREFDES" parts apart, and -1 matches no component.
        int32_t last = -1;
        for (const CentroidRow& row : report.rows)
            if (row.component != last) {
                last = row.component;
                Ui_SendDlgItem(dlg, kGoto, kCbAddString, 0, reinterpret_cast<UiLParam>(row.refdes.c_str()));
            }
        Ui_SendDlgItem(dlg, kGoto, kCbSetCurSel, 0, 0);
        // A list shorter than the page has a negative top limit, which the scroll bar gets as 0.
        Ui_SendDlgItem(dlg, kScroll, kSbmSetRange, 0, UiLParam(std::max(report.window.maxTop, 0)));
        Ui_ShowDlgItem(dlg, kImageCaption, perImage != 0);
        for (int i = 0; i < kCentroidRowsShown; ++i)
            Ui_ShowDlgItem(dlg, kImage + i, perImage != 0);
        showRows(dlg);
    }
    void showRows(UiWindow* dlg) override
    {
        for (int i = 0; i < kCentroidRowsShown; ++i) {
            const int32_t k = report.window.top + i;
            // Lines past the last row get empty texts, which wipes what an earlier scroll position
            // or form left there.
            const CentroidRow* row = k >= 0 && k <= report.window.last ? &report.rows[size_t(k)] : nullptr;
            const std::string* texts[] = {row ? &row->device : nullptr,   row ? &row->refdes : nullptr,
                                          row ? &row->imageId : nullptr,  row ? &row->side : nullptr,
                                          row ? &row->location : nullptr, row ? &row->centroid : nullptr,
                                          row ? &row->angle : nullptr};
            for (size_t c = 0; c < sizeof kColumns / sizeof kColumns[0]; ++c)
                Ui_SetDlgItemText(dlg, kColumns[c].first + i, texts[c] ? texts[c]->c_str() : "");
        }
        Ui_SendDlgItem(dlg, kScroll, kSbmSetPos, UiWParam(std::max(report.window.top, 0)), 1);
    }
    // One key per row, repeats included, so that a key's index is also its row index.
    std::vector<std::string> keys() const override
    {
        std::vector<std::string> out;
        for (const CentroidRow& row : report.rows)
            out.push_back(row.refdes);
        return out;
    }
    void save(const std::string& path) override
    {
        // Goes through the operation rather than calling the save directly; saveOp takes the form
        // from its first argument and the path from its text.
        Cmd_RunOp(w, kOpCentroidSave, perImage, 0, 0, 0, 0, path.c_str());
    }
    void print() override { Cmd_RunOp(w, kOpCentroidPrint, perImage, 0, 0, 0, 0, nullptr); }
    int command(UiWindow* dlg, int id) override
    {
        if (id == kForm) {
            // The form must flip before the rebuild, which reads it to choose the rows and to show
            // or hide the image column.
            perImage = !perImage;
            Ui_SetDlgItemText(dlg, kForm, Msg_GetText(kMsgCentroids, perImage ? 711 : 712));
            rebuild(dlg);
            return 1;
        }
        if (id == kLayerButton) {
            Cmd_RunOp(w, kOpCentroidLayer, perImage, 0, 0, 0, 0, nullptr);
            return 1;
        }
        return 0;
    }
};

uint8_t saveOp(Workspace* w, const CmdOpCall& c)
{
    return uint8_t(Rpt_SaveCentroids(w, c.a[0], c.text));
}

uint8_t printOp(Workspace* w, const CmdOpCall& c)
{
    return uint8_t(Rpt_PrintCentroids(w, c.a[0]));
}

int32_t centroidCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return Rpt_RunCommand(w, 18, [w] { Rpt_CentroidDialog(w); });
}

} // namespace

// Starts per image in the panel editor and one-up elsewhere. This first build decides whether
// there is anything to show; init builds the rows again once the dialog exists.
int Rpt_CentroidDialog(Workspace* w)
{
    CentroidPreview preview(w, w->editorMode == kEditorPanel ? 1 : 0);
    const bool built = Rpt_BuildCentroids(w, preview.perImage, &preview.report) != 0;
    return Rpt_ShowPreview(w, dialogTemplate(), &preview, built, 367, 901, 700);
}

// The place and centroid numbers share the same handlers, so either pair gives the same report.
void Rpt_RegisterCentroids()
{
    Cmd_RegisterImmediate(kCmdPlace, centroidCommand);
    Cmd_RegisterImmediate(kCmdCentroid, centroidCommand);
    Cmd_RegisterOp(kOpPlacePrint, printOp);
    Cmd_RegisterOp(kOpCentroidPrint, printOp);
    Cmd_RegisterOp(kOpPlaceSave, saveOp);
    Cmd_RegisterOp(kOpCentroidSave, saveOp);
}
