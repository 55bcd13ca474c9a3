// The analysis result reports.
#include "reports/rpt_analysis.h"

#include <algorithm>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "reports/rpt_grid.h"

namespace {

// Turns the results that one analysis check left in the store into a filtered table, shown in a
// preview, saved to a file or printed. A row's position in kKinds is the kind number used with the
// store and the functions below. Rpt_BuildAnalysis takes a snapshot of the results,
// Rpt_SelectAnalysis picks entries from it by filter mode, and Rpt_AnalysisLines writes those as
// text. The preview's save and print pass mode and number through Cmd_RunOp, whose handlers build
// the report afresh from the store.
constexpr int kModule = 531;

struct KindRow {
    int32_t command;
    int prompt;
    int title; // document name, count format: title + 1, title + 2
    int32_t printOp, saveOp;
};
// The row order is the kind number, not the command order: command 543 is kind 4 and 546 is kind
// 9. Moving a row would pair a kind's results with another kind's titles and operations.
constexpr KindRow kKinds[kRptAnalysisKinds] = {
    {538, 6, 1000, 10595, 10596},  {539, 7, 1010, 10597, 10598},  {540, 8, 1020, 10626, 10627},
    {541, 9, 1040, 10630, 10631},  {543, 11, 1050, 10690, 10691}, {544, 12, 1060, 10882, 10883},
    {545, 13, 1070, 10903, 10904}, {547, 14, 1090, 11001, 11002}, {548, 15, 1100, 11003, 11004},
    {546, 16, 1080, 10999, 11000}, {549, 17, 1110, 11066, 11067},
};

// The divisors are the internal units in an inch and in a millimetre. The point 12700000, 6350000
// reads "1.0000:0.5000" with unit 0 and "25.40:12.70" otherwise; a workspace without settings
// takes the second form.
std::string pointText(Workspace* w, int32_t x, int32_t y)
{
    const bool inches = w->settings && w->settings->unit == 0;
    char text[80];
    if (inches)
        std::snprintf(text, sizeof text, "%.4f:%.4f", x / 12700000.0, y / 12700000.0);
    else
        std::snprintf(text, sizeof text, "%.2f:%.2f", x / 500000.0, y / 500000.0);
    return text;
}

// A layer or composite that is not found leaves the label empty; the result still gets its row.
std::string labelOf(Workspace* w, const ErrPlace& place)
{
    char label[200] = "";
    if (place.composite) {
        const Composite* c = w->design ? Cmpst_Find(w->design->composites, place.number) : nullptr;
        if (c)
            Cmpst_FormatLabel(c, label, sizeof label);
    } else if (const Layer* l = Layer_Find(Layer_CurrentList(w), place.number)) {
        Layer_FormatLabel(l, label, sizeof label);
    }
    return label;
}

// Modes 1, 2 and 4 reject composites, 3 and 5 reject layers, and an unknown mode selects nothing.
// The number counts only in modes 4 and 5.
bool chosen(Workspace* w, const AnalysisReportEntry& e, int mode, int32_t number)
{
    switch (mode) {
    case 0: return true;
    case 1: return !e.composite;
    case 2: {
        const Layer* l = e.composite ? nullptr : Layer_Find(Layer_CurrentList(w), e.number);
        return l && Layer_GetState(l) == kLayerShown;
    }
    case 3: return e.composite != 0;
    case 4: return !e.composite && e.number == number;
    case 5: return e.composite && e.number == number;
    default: return false;
    }
}

std::string countLine(int kind, size_t n)
{
    char text[200];
    std::snprintf(text, sizeof text, Msg_GetText(kModule, kKinds[kind].title + 2), int(n));
    return text;
}

} // namespace

void Rpt_BuildAnalysis(Workspace* w, int kind, AnalysisReport* out)
{
    *out = AnalysisReport{};
    out->kind = kind;
    out->project = Rpt_ProjectName(w);
    out->date = Rpt_FormatNow();
    Err_SetPanelKind(w, kind);
    const ResultList* list = Err_List(w, kind);
    // The conditional yields a temporary copy of the list, or an empty one when the store has none
    // for the kind. The temporary lives until the loop ends.
    for (const AnalysisResult& r : list ? list->records : std::list<AnalysisResult>{}) {
        if (r.deleted)
            continue;
        out->entries.push_back(AnalysisReportEntry{r.place.number, r.place.composite, labelOf(w, r.place),
                                                   std::to_string(r.number), pointText(w, r.box.xmin, r.box.ymin),
                                                   pointText(w, r.box.xmax, r.box.ymax)});
    }
}

// The returned pointers lead into r->entries, so r must outlive them and its entries must not be
// rebuilt meanwhile. Each call sets the selected flags anew, so one report can be filtered
// repeatedly. The composite field has to be exactly 0 or 1, since the two passes compare it for
// equality.
std::vector<const AnalysisReportEntry*> Rpt_SelectAnalysis(Workspace* w, AnalysisReport* r, int mode, int32_t number)
{
    std::vector<const AnalysisReportEntry*> out;
    for (AnalysisReportEntry& e : r->entries)
        e.selected = chosen(w, e, mode, number);
    // Layer results go first, composite results after them, each in the store's order.
    for (int composite = 0; composite <= 1; ++composite)
        for (const AnalysisReportEntry& e : r->entries)
            if (e.selected && e.composite == composite)
                out.push_back(&e);
    const int32_t n = int32_t(out.size());
    // With nothing selected the last argument is -1, which is why command clamps the scroll range
    // to 0.
    Rpt_SetRows(&r->window, n, n - 1);
    return out;
}

// r.kind indexes kKinds unchecked, so callers test its range first. Messages 101 and 2002 serve as
// printf formats: their texts must take one string and four strings, in the order passed.
void Rpt_AnalysisLines(const AnalysisReport& r, const std::vector<const AnalysisReportEntry*>& shown, RptLines* lines)
{
    char text[600];
    lines->add(Msg_GetText(kModule, kKinds[r.kind].title + 1));
    lines->add(std::string(Msg_GetText(kModule, 100)) + " " + r.project);
    std::snprintf(text, sizeof text, Msg_GetText(kModule, 101), r.date.c_str());
    lines->add(text);
    lines->add("");
    lines->add(Msg_GetText(kModule, 2000));
    lines->add(Msg_GetText(kModule, 2001));
    for (const AnalysisReportEntry* e : shown) {
        std::snprintf(text, sizeof text, Msg_GetText(kModule, 2002), e->location.c_str(), e->id.c_str(),
                      e->lowerLeft.c_str(), e->upperRight.c_str());
        lines->add(text);
    }
    lines->add("");
    lines->add(countLine(r.kind, shown.size()));
}

int RptAnalysis_SaveOp(Workspace* w, int mode, int32_t number, int kind, const char* path)
{
    // This also catches the -1 that kindOfOp gives for an operation number not in kKinds.
    if (kind < 0 || kind >= kRptAnalysisKinds)
        return 0;
    AnalysisReport r;
    Rpt_BuildAnalysis(w, kind, &r);
    RptLines lines;
    Rpt_AnalysisLines(r, Rpt_SelectAnalysis(w, &r, mode, number), &lines);
    return Rpt_SaveLines(w, path, lines);
}

int RptAnalysis_PrintOp(Workspace* w, int mode, int32_t number, int kind)
{
    if (kind < 0 || kind >= kRptAnalysisKinds)
        return 0;
    AnalysisReport r;
    Rpt_BuildAnalysis(w, kind, &r);
    RptLines lines;
    Rpt_AnalysisLines(r, Rpt_SelectAnalysis(w, &r, mode, number), &lines);
    return Rpt_PrintLines(w, Rpt_MainWindow(w), Msg_GetText(kModule, kKinds[kind].title + 1),
                          Msg_GetText(kModule, 2000), Msg_GetText(kModule, 2001), lines);
}

namespace {

enum : int { kFilter = 1000, kScroll = 1004, kCount = 1007 };

// The preview: its filter box (the modes that have results, then every layer and composite with
// results) and the count text.
struct AnalysisPreview : RptGridPreview {
    AnalysisReport report;
    std::vector<std::pair<int, int32_t>> choices; // mode and number of each filter entry
    int mode = 0;
    int32_t number = 0;

    // Copies the chosen entries into the grid's rows, so the pointers are not needed after the
    // call. layout.footer must already hold its entry, because the count text goes into element 0.
    void select()
    {
        rows.clear();
        const auto shown = Rpt_SelectAnalysis(w, &report, mode, number);
        for (const AnalysisReportEntry* e : shown)
            rows.push_back({e->location, e->id, e->lowerLeft, e->upperRight});
        rowWindow = report.window;
        layout.footer[0].value = countLine(report.kind, shown.size());
    }
    // Two results on layer 3 and one on composite 2 give {0,0}, {1,0}, {2,0}, {3,0}, {4,3}, {5,2}.
    // With layer results alone the list starts at {1,0}, and so does the mode; without results the
    // list is empty and the mode is 0.
    void addChoices()
    {
        const bool layers = std::any_of(report.entries.begin(), report.entries.end(), [](auto& e) { return !e.composite; });
        const bool composites = std::any_of(report.entries.begin(), report.entries.end(), [](auto& e) { return e.composite != 0; });
        if (layers && composites)
            choices.push_back({0, 0});
        if (layers)
            choices.push_back({1, 0}), choices.push_back({2, 0});
        if (composites)
            choices.push_back({3, 0});
        for (int composite = 0; composite <= 1; ++composite)
            for (const AnalysisReportEntry& e : report.entries)
                if (e.composite == composite &&
                    std::find(choices.begin(), choices.end(), std::make_pair(4 + composite, e.number)) == choices.end())
                    choices.push_back({4 + composite, e.number});
        mode = choices.empty() ? 0 : choices[0].first;
    }
    // kMessages is indexed by mode, so its order is that of modes 0 to 3. For 4 and 5 the text is
    // the label of the first entry with that number.
    std::string choiceText(const std::pair<int, int32_t>& c) const
    {
        static const int kMessages[4] = {105, 104, 103, 106};
        if (c.first < 4)
            return Msg_GetText(kModule, kMessages[c.first]);
        for (const AnalysisReportEntry& e : report.entries)
            if (e.composite == c.first - 4 && e.number == c.second)
                return e.location;
        return "";
    }
    void addItems(std::vector<UiDlgItem>* items, int32_t* y) override
    {
        items->push_back({9980, UiCtlKind::Text, "Show:", 10, *y + 4, 50, 18});
        items->push_back({kFilter, UiCtlKind::Combo, "", 64, *y + 2, 300, 22, kUiDlgTabStop});
        *y += 30;
    }
    void init(UiWindow* dialog) override
    {
        RptGridPreview::init(dialog);
        // Entries are added in the order of choices, because command uses the combo's index
        // directly on that vector. The temporary string lasts until the send returns.
        for (const auto& c : choices)
            Ui_SendDlgItem(dialog, kFilter, kCbAddString, 0, reinterpret_cast<UiLParam>(choiceText(c).c_str()));
        Ui_SendDlgItem(dialog, kFilter, kCbSetCurSel, 0, 0);
    }
    int command(UiWindow* dialog, int id) override
    {
        if (id != kFilter)
            return 0;
        const int i = int(Ui_SendDlgItem(dialog, kFilter, kCbGetCurSel, 0, 0));
        // Without a valid selection the previous mode and number stay.
        if (i >= 0 && size_t(i) < choices.size())
            mode = choices[size_t(i)].first, number = choices[size_t(i)].second;
        select();
        Ui_SendDlgItem(dialog, kScroll, kSbmSetRange, 0, UiLParam(std::max(rowWindow.maxTop, 0)));
        showRows(dialog);
        Ui_SetDlgItemText(dialog, kCount, layout.footer[0].value.c_str());
        return 1;
    }
};

} // namespace

int RptAnalysis_Open(Workspace* w, int kind)
{
    if (kind < 0 || kind >= kRptAnalysisKinds)
        return 0;
    AnalysisPreview p;
    p.w = w;
    Rpt_BuildAnalysis(w, kind, &p.report);
    p.layout.name = "REPORT_ATSLIV_DLG";
    p.layout.caption = Msg_GetText(kModule, kKinds[kind].title);
    p.layout.scrollId = kScroll, p.layout.saveId = 1001, p.layout.printId = 1002, p.layout.closeId = 1003;
    p.layout.header = {{1005, "Project:", p.report.project}, {1006, "Date:", p.report.date}};
    p.layout.columns = {{2001, "Location", 220}, {3001, "Id #", 60}, {4001, "Lower Left (X:Y)", 170},
                        {5001, "Upper Right (X:Y)", 170}};
    p.layout.footer = {{kCount, "", ""}};
    // The mode set by addChoices steers select, which also needs the built report and the footer,
    // so these two calls come after both.
    p.addChoices();
    p.select();
    // p is captured by reference: mode and number are read when the callback runs, giving the
    // filter then in force, and the callbacks must not run after this function returns.
    p.onSave = [&p, kind](const std::string& path) {
        Cmd_RunOp(p.w, kKinds[kind].saveOp, p.mode, p.number, 0, 0, 0, path.c_str());
    };
    p.onPrint = [&p, kind] { Cmd_RunOp(p.w, kKinds[kind].printOp, p.mode, p.number, 0, 0, 0, nullptr); };
    return Rpt_ShowGrid(w, &p, true, kModule, kKinds[kind].title, kKinds[kind].title);
}

namespace {

int kindOfOp(int32_t op)
{
    for (int k = 0; k < kRptAnalysisKinds; ++k)
        if (kKinds[k].printOp == op || kKinds[k].saveOp == op)
            return k;
    return -1;
}

int kindOfCommand(int32_t command)
{
    for (int k = 0; k < kRptAnalysisKinds; ++k)
        if (kKinds[k].command == command)
            return k;
    return -1;
}

uint8_t saveOp(Workspace* w, const CmdOpCall& c)
{
    return RptAnalysis_SaveOp(w, c.a[0], c.a[1], kindOfOp(c.op), c.text), 1;
}

uint8_t printOp(Workspace* w, const CmdOpCall& c) { return RptAnalysis_PrintOp(w, c.a[0], c.a[1], kindOfOp(c.op)), 1; }

// One handler serves the commands of kKinds and tells them apart by route.id. The lambda holds w
// and kind by value, so it does not depend on this call's locals.
int32_t analysisCommand(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    const int kind = kindOfCommand(route.id);
    if (kind < 0)
        return 0;
    return Rpt_RunCommand(w, kKinds[kind].prompt, [w, kind] { RptAnalysis_Open(w, kind); });
}

} // namespace

void Rpt_RegisterAnalysis()
{
    // The kinds share two operation handlers, which find the kind again from the operation number,
    // so the numbers in kKinds have to be unique.
    for (const KindRow& k : kKinds) {
        Cmd_RegisterImmediate(k.command, analysisCommand);
        Cmd_RegisterOp(k.printOp, printOp);
        Cmd_RegisterOp(k.saveOp, saveOp);
    }
}
