// The copper area reports' stores, lines, saves, printouts and previews.
#include "reports/rpt_copper.h"

#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_records.h"
#include "dispatch/mac_journal.h"
#include "model/workspace.h"
#include "reports/rpt_frame.h"
#include "reports/rpt_grid.h"

// Holds finished copper area results as text, one store for CAM and one for the panel in each
// workspace, and writes them to a file, a printer or a grid preview. A caller starts with a Begin
// function, which empties the store, then adds rows, totals and parameters, and ends with Open,
// Print or Save. These three lay out the stored texts and empty the store again. The public
// functions are thin wrappers that pick a store and share the same internal code. The store's own
// `panel` flag selects the text layout, so it has to survive each emptying.
struct RptCopperState {
    RptCopperStore cam;
    // The braces set the first field, `panel`, so that field must stay first in RptCopperStore.
    RptCopperStore panel{true};
};
// Its slot in the workspace's records.
constexpr WsSlot kWsSlotCopperReports{"copper area reports"};

namespace {

// Message catalog modules of the two reports.
constexpr int kCam = 531, kPanel = 368;
constexpr int32_t kOpCamSave = 10160, kOpCamPrint = 10161, kOpPanelSave = 10395, kOpPanelPrint = 10396;

// Null without a workspace or its record; the callers test for that before touching the store.
RptCopperStore* storeOf(Workspace* w, bool panel)
{
    RptCopperState* s = w ? WsRecord<RptCopperState>(w, kWsSlotCopperReports) : nullptr;
    return s ? (panel ? &s->panel : &s->cam) : nullptr;
}

// A fresh store has `panel` false, so the flag is put back. Without this the panel store would be
// laid out as a CAM report after its first use.
void empty(RptCopperStore* s)
{
    const bool panel = s->panel;
    *s = RptCopperStore{};
    s->panel = panel;
}

// Null becomes an empty text, and values are cut to 19 characters.
std::string text(const char* s) { return std::string(s ? s : "").substr(0, 19); }

// Six strings are passed whatever the format uses: missing ones are empty, and printf ignores
// surplus ones. A format may therefore hold up to six "%s" and no other conversion.
std::string printed(const char* format, const std::vector<std::string>& a)
{
    char out[600];
    auto at = [&](size_t i) { return i < a.size() ? a[i].c_str() : ""; };
    std::snprintf(out, sizeof out, format, at(0), at(1), at(2), at(3), at(4), at(5));
    return out;
}

std::string msg(int module, int number) { return Msg_GetText(module, number); }

// For messages with a single "%s".
std::string formatted(int module, int number, const std::string& a)
{
    char out[400];
    std::snprintf(out, sizeof out, Msg_GetText(module, number), a.c_str());
    return out;
}

// CAM lines: the first heading, the second, and the rows between their separators.
std::string camTitle(const RptCopperStore& s) { return msg(kCam, s.perComposite ? 803 : 802); }
// `printing` makes a difference just without the extra columns: the first cell is then message 808
// instead of the title, which the text lines already carry one line higher.
std::string camHeading2(const RptCopperStore& s, bool printing)
{
    const std::string first = printing ? msg(kCam, 808) : camTitle(s);
    return s.extra ? printed("%-21s  %11s  %11s  %12s", {msg(kCam, 808), msg(kCam, 805), msg(kCam, 806), msg(kCam, 807)})
                   : printed("%-21s  %11s", {first, msg(kCam, 805)});
}

void camLines(Workspace* w, const RptCopperStore& s, RptLines* lines)
{
    lines->add(msg(kCam, 100) + " " + Rpt_ProjectName(w));
    lines->add(formatted(kCam, 101, Rpt_FormatNow()));
    lines->add(formatted(kCam, 102, s.units));
    lines->add(s.extra ? printed("%-21s %11s %11s", {camTitle(s), msg(kCam, 804), msg(kCam, 804)})
                       : printed("%-21s %11s", {camTitle(s), msg(kCam, 804)}));
    lines->add(camHeading2(s, false));
    lines->add(msg(kCam, s.extra ? 810 : 809));
    // Reads three values without checking, so each CAM row must have three; RptCopper_AddRow sees
    // to that.
    for (const RptCopperRow& r : s.rows)
        lines->add(printed("%-21s  %11s  %11s  %12s", {r.name, r.values[0], r.values[1], r.values[2]}));
    lines->add(msg(kCam, s.extra ? 813 : 812));
    // Totals that were never set print as blanks.
    lines->add(printed(Msg_GetText(kCam, 811), s.totals));
}

// A name and five values. The widths pad but do not cut, so a 19-character value pushes the cells
// after it to the right.
const char* const kRowForm = "%-20s %12s %12s %12s %12s %12s";

void panelLines(Workspace* w, const RptCopperStore& s, RptLines* lines)
{
    lines->add(formatted(kPanel, 2, Rpt_ProjectName(w)));
    lines->add(formatted(kPanel, 3, Rpt_FormatNow()));
    lines->add(formatted(kPanel, 4, s.units));
    lines->add(msg(kPanel, 18));
    // Message numbers by form and column. The two forms differ in the third and sixth-last but one
    // cells, that is indexes 2 and 4, the hole columns.
    const int h1[2][6] = {{18, 22, 18, 22, 18, 18}, {18, 22, 21, 22, 21, 18}};
    const int h2[2][6] = {{28, 23, 18, 24, 18, 27}, {28, 23, 25, 24, 26, 27}};
    std::vector<std::string> a, b;
    for (int i = 0; i < 6; ++i)
        a.push_back(msg(kPanel, h1[s.extra ? 1 : 0][i])), b.push_back(msg(kPanel, h2[s.extra ? 1 : 0][i]));
    lines->add(printed(kRowForm, a));
    lines->add(printed("%-20s %12s %12s %13s %12s %13s", b));
    lines->add(msg(kPanel, s.extra ? 30 : 29));
    for (const RptCopperRow& r : s.rows) {
        std::vector<std::string> cells = {r.name};
        cells.insert(cells.end(), r.values.begin(), r.values.end());
        lines->add(printed(kRowForm, cells));
    }
    lines->add(msg(kPanel, s.extra ? 33 : 32));
    // The label takes the name column, so the five totals line up under the values.
    std::vector<std::string> totals = {msg(kPanel, 31)};
    totals.insert(totals.end(), s.totals.begin(), s.totals.end());
    lines->add(printed(kRowForm, totals));
}

void buildLines(Workspace* w, const RptCopperStore& s, RptLines* lines)
{
    if (s.panel)
        panelLines(w, s, lines);
    else
        camLines(w, s, lines);
}

// The lines are built before the store is emptied, and the result of the save is kept over the
// emptying. Returns 0 without a store.
int save(Workspace* w, bool panel, const char* path)
{
    RptCopperStore* s = storeOf(w, panel);
    if (!s)
        return 0;
    RptLines lines;
    buildLines(w, *s, &lines);
    const int saved = Rpt_SaveLines(w, path, lines);
    empty(s);
    return saved;
}

int print(Workspace* w, bool panel)
{
    RptCopperStore* s = storeOf(w, panel);
    if (!s)
        return 0;
    RptLines lines;
    buildLines(w, *s, &lines);
    const std::string heading1 =
        panel ? printed(kRowForm, {msg(kPanel, 28), msg(kPanel, 23), msg(kPanel, 25), msg(kPanel, 24), msg(kPanel, 26),
                                   msg(kPanel, 27)})
              : camHeading2(*s, true);
    const std::string heading2 = panel ? msg(kPanel, s->extra ? 30 : 29) : msg(kCam, s->extra ? 810 : 809);
    // From here on this variable hides the function `printed`, so any text formatted with it has
    // to be made above.
    const int printed = Rpt_PrintLines(w, Rpt_MainWindow(w), panel ? Msg_GetText(kPanel, 17) : Msg_GetText(kCam, 801),
                                       heading1, heading2, lines);
    empty(s);
    return printed;
}

// Returns 0 for success and 2 without a store, unlike save and print, where 0 means there was no
// store. Names are cut to 79 characters.
int addRow(Workspace* w, bool panel, const char* name, const std::vector<std::string>& values)
{
    RptCopperStore* s = storeOf(w, panel);
    if (!s)
        return 2;
    s->rows.push_back(RptCopperRow{std::string(name ? name : "").substr(0, 79), values});
    return 0;
}

// The preview: Save and Print write their operation into the macro being recorded as a comment
// line (a replay does not run it: the copper area command recomputes before it saves), then save
// or print the store; Close empties it.
struct CopperPreview : RptGridPreview {
    bool panel = false;
    // Points into the workspace's record, not to a copy, so it sees the store being emptied.
    RptCopperStore* store = nullptr;
    void comment(int32_t op, const char* path)
    {
        Mac_RecordComment(w, op, store->params[0], store->params[1], store->params[2], store->params[3], 0, path);
    }
};

// Copies the store's rows into a grid, shows it and empties the store afterwards. The CAM grid has
// three or four columns, the panel grid six.
int open(Workspace* w, bool panel)
{
    RptCopperStore* s = storeOf(w, panel);
    if (!s)
        return 0;
    // While another command is busy nothing is shown, and the waiting report is dropped.
    if (w->command && w->command->busy) {
        empty(s);
        return 0;
    }
    CopperPreview p;
    p.w = w, p.panel = panel, p.store = s;
    p.layout.name = panel ? "REPORT_PANELCOPAREA_DLG" : "REPORT_COPAREA_DLG";
    p.layout.caption = panel ? "Report Copper Area - Panel" : "Report Copper Area - CAM";
    p.layout.scrollId = 1001, p.layout.saveId = 1005, p.layout.printId = 1006, p.layout.closeId = 1007;
    p.layout.header = {{1002, "Project:", Rpt_ProjectName(w)}, {1003, "Date:", Rpt_FormatTime(std::time(nullptr))},
                       {1004, "Units:", s->units}};
    const std::string first = panel ? msg(kPanel, 28) : camTitle(*s) + " / " + msg(kCam, 808);
    p.layout.columns = {{1101, first, 160}, {1201, panel ? "Copper on CAM Layer" : "Copper on Layer", 110}};
    if (s->extra || panel)
        p.layout.columns.push_back({1301, panel ? "Copper in CAM Holes" : "Copper in Holes", 110});
    if (panel) {
        p.layout.columns.push_back({1601, "Copper on Panel Layer", 110});
        p.layout.columns.push_back({1701, "Copper in Panel Holes", 110});
    }
    p.layout.columns.push_back({1501, "Total Copper", 110});
    const int32_t n = int32_t(s->rows.size());
    for (const RptCopperRow& r : s->rows) {
        std::vector<std::string> cells = {r.name};
        // The columns in the order the layout shows them.
        const std::vector<size_t> order = panel ? std::vector<size_t>{0, 1, 2, 3, 4}
                                          : s->extra ? std::vector<size_t>{0, 1, 2} : std::vector<size_t>{0, 2};
        for (size_t i : order)
            cells.push_back(i < r.values.size() ? r.values[i] : "");
        p.rows.push_back(cells);
    }
    Rpt_SetRows(&p.rowWindow, n, n - (panel ? 13 : 14));
    p.hideScroll = n <= 14;
    // The third CAM total takes the last id, 1025, as the fifth panel total does, so CAM uses
    // 1021, 1022 and 1025. `ids` has five entries, which is also the most totals the setters
    // store.
    const int ids[5] = {1021, 1022, 1023, 1024, 1025};
    for (size_t i = 0; i < s->totals.size(); ++i)
        p.layout.footer.push_back({panel ? ids[i] : (i == 2 ? 1025 : ids[i]), i == 0 ? "Totals:" : "", s->totals[i]});
    // The comment has to come before the save, which empties the store and with it the parameters
    // the comment records. The lambda refers to the local `p`, so it must not be called after this
    // function returns.
    p.onSave = [&p](const std::string& path) {
        p.comment(p.panel ? kOpPanelSave : kOpCamSave, path.c_str());
        save(p.w, p.panel, path.c_str());
    };
    p.onPrint = [&p] {
        p.comment(p.panel ? kOpPanelPrint : kOpCamPrint, nullptr);
        print(p.w, p.panel);
    };
    const int shown = Rpt_ShowGrid(w, &p, n > 0, panel ? kPanel : kCam, panel ? 34 : 903, panel ? 16 : 800);
    // Covers closing without saving or printing; after either of those, emptying again changes
    // nothing.
    empty(s);
    return shown;
}

} // namespace

// Call this before the rows, totals and parameters, since it clears all of them. Units are cut to
// 259 characters.
void RptCopper_Begin(Workspace* w, int perComposite, int extra, const char* units)
{
    if (RptCopperStore* s = storeOf(w, false)) {
        empty(s);
        s->perComposite = perComposite, s->extra = extra;
        s->units = std::string(units ? units : "").substr(0, 259);
    }
}

int RptCopper_AddRow(Workspace* w, const char* name, const char* v1, const char* v2, const char* v3)
{
    return addRow(w, false, name, {text(v1), text(v2), text(v3)});
}

// Replaces earlier totals rather than adding to them. Returns 2 without a store.
int RptCopper_SetTotals(Workspace* w, const char* t1, const char* t2, const char* t3)
{
    RptCopperStore* s = storeOf(w, false);
    if (!s)
        return 2;
    s->totals = {text(t1), text(t2), text(t3)};
    return 0;
}

// Reads four numbers, so the caller's array must hold at least that many. Without a store they are
// dropped silently.
void RptCopper_SetParams(Workspace* w, const int32_t params[4])
{
    if (RptCopperStore* s = storeOf(w, false))
        std::copy(params, params + 4, s->params);
}

int RptCopper_Open(Workspace* w) { return open(w, false); }
int RptCopper_Print(Workspace* w) { return print(w, false); }
int RptCopper_Save(Workspace* w, const char* path) { return save(w, false, path); }

// There is no composite choice here; `perComposite` stays 0.
void RptPanelCopper_Begin(Workspace* w, int extra, const char* units)
{
    if (RptCopperStore* s = storeOf(w, true)) {
        empty(s);
        s->extra = extra;
        s->units = std::string(units ? units : "").substr(0, 259);
    }
}

// The array must hold five pointers; a null one becomes an empty cell.
int RptPanelCopper_AddRow(Workspace* w, const char* name, const char* const values[kRptPanelCopperValues])
{
    std::vector<std::string> v;
    for (int i = 0; i < kRptPanelCopperValues; ++i)
        v.push_back(text(values[i]));
    return addRow(w, true, name, v);
}

int RptPanelCopper_SetTotals(Workspace* w, const char* const totals[kRptPanelCopperValues])
{
    RptCopperStore* s = storeOf(w, true);
    if (!s)
        return 2;
    // Clearing first keeps a second call from growing the list past five, the number of footer ids
    // the preview has.
    s->totals.clear();
    for (int i = 0; i < kRptPanelCopperValues; ++i)
        s->totals.push_back(text(totals[i]));
    return 0;
}

void RptPanelCopper_SetParams(Workspace* w, const int32_t params[4])
{
    if (RptCopperStore* s = storeOf(w, true))
        std::copy(params, params + 4, s->params);
}

int RptPanelCopper_Open(Workspace* w) { return open(w, true); }
int RptPanelCopper_Print(Workspace* w) { return print(w, true); }
int RptPanelCopper_Save(Workspace* w, const char* path) { return save(w, true, path); }

// The live store, or null without one. Its contents change with the next Begin, save, print or
// closed preview.
const RptCopperStore* RptCopper_Store(Workspace* w, bool panel) { return storeOf(w, panel); }
