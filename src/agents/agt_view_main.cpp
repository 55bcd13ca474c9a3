// The main job form as a dialog: a row of page buttons stands for the tab control, a File menu for
// the form's menu.
#include <algorithm>
#include <string>

#include "agents/agt_check_forms.h"
#include "agents/agt_config.h"
#include "agents/agt_layout.h"
#include "agents/agt_main_form.h"
#include "agents/agt_run.h"
#include "agents/agt_view.h"
#include "agents/internal/agt_view_build.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_menu.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

enum : int {
    kIdBrowse = kAgtIdBrowse, kIdAgentName = kAgtIdAgentName, kIdRun = kAgtIdRun, kIdConfig = kAgtIdConfig,
    kIdExit = kAgtIdExit, kIdNew = kAgtIdNew, kIdOpen = kAgtIdOpen, kIdSave = kAgtIdSave, kIdSaveAs = kAgtIdSaveAs,
    kIdDelete = kAgtIdDelete, kIdMenuExit = kAgtIdMenuExit, kIdAbout = kAgtIdAbout, kIdFirstTab = kAgtIdFirstTab,
    kIdReportGeneric = kAgtIdReportGeneric, kIdReportCustom = kAgtIdReportCustom,
    kIdFirstCheckButton = kAgtIdFirstCheckButton, kIdFirstField = 1000,
};

constexpr int32_t kWidth = 900, kHeight = 540, kRowHeight = 26, kRowsPerColumn = 14, kPageTop = 76;
constexpr int32_t kColumnWidth = 440, kLabelWidth = 170, kFieldWidth = 200;

struct MainView {
    AgtSession* s;
    AgtDialog d;
    int nextId = kIdFirstField;
    bool grown = false;
};

// Where the next row of a page stands: its column and its top.
struct Cursor {
    int row = 0;
    int32_t x() const { return 16 + (row / kRowsPerColumn) * kColumnWidth; }
    int32_t y() const { return kPageTop + (row % kRowsPerColumn) * kRowHeight; }
};

void addOptions(MainView& v, const AgtFieldRow& f, Cursor& c)
{
    const AgtOptionGroup* group = Agt_OptionGroup(f.control);
    const int lines = (group->count + 2) / 3;
    if (c.row % kRowsPerColumn + lines + 1 > kRowsPerColumn)
        c.row += kRowsPerColumn - c.row % kRowsPerColumn;
    const int32_t x = c.x(), y = c.y();
    v.d.add(v.nextId++, UiCtlKind::Group, f.label, x, y, kLabelWidth + kFieldWidth + 40, 22 + lines * kRowHeight, 0,
            f.tab);
    for (int i = 0; i < group->count; ++i) {
        int id = v.nextId++;
        v.d.add(id, UiCtlKind::Radio, group->captions[i], x + 8 + (i % 3) * 134, y + 18 + (i / 3) * kRowHeight, 130,
                22, (i == 0 ? kUiDlgGroup : 0) | kUiDlgTabStop, f.tab);
        v.d.bound.push_back({id, AgtField::Options, f.control, i, f.tab});
    }
    c.row += lines + 1;
}

// The four layer boxes in their frame, two a line.
void addLayers(MainView& v, const AgtFieldRow& f, Cursor& c)
{
    if (c.row % kRowsPerColumn + 3 > kRowsPerColumn)
        c.row += kRowsPerColumn - c.row % kRowsPerColumn;
    const int32_t x = c.x(), y = c.y();
    v.d.add(v.nextId++, UiCtlKind::Group, "Layers to Process", x, y, kLabelWidth + kFieldWidth + 40, 22 + 2 * kRowHeight,
            0, f.tab);
    for (int i = 0; i < kAgtLayerCount; ++i) {
        int id = v.nextId++;
        const AgtFieldRow& box = (&f)[i];
        v.d.add(id, UiCtlKind::Check, box.label, x + 8 + (i % 2) * 200, y + 18 + (i / 2) * kRowHeight, 190, 22,
                kUiDlgTabStop, f.tab);
        v.d.bound.push_back({id, AgtField::Check, box.control, -1, f.tab});
    }
    c.row += 3;
}

void addField(MainView& v, const AgtFieldRow& f, Cursor& c)
{
    if (f.kind == AgtField::Options)
        return addOptions(v, f, c);
    // The layer boxes follow each other in the table; the first places all four.
    if (std::string(f.control) == Agt_LayerBox(0))
        return addLayers(v, f, c);
    if (std::string(f.control).rfind("Layers", 0) == 0)
        return;
    const int32_t x = c.x(), y = c.y();
    int id = v.nextId++;
    if (f.kind == AgtField::Check) {
        v.d.add(id, UiCtlKind::Check, f.label, x, y, kLabelWidth + kFieldWidth, 22, kUiDlgTabStop, f.tab);
    } else {
        v.d.add(v.nextId++, UiCtlKind::Text, f.label, x, y + 3, kLabelWidth, 18, 0, f.tab);
        v.d.add(id, f.kind == AgtField::Combo ? UiCtlKind::Combo : UiCtlKind::Edit, "", x + kLabelWidth, y, kFieldWidth,
                22, kUiDlgTabStop | kUiDlgBorder, f.tab);
    }
    v.d.bound.push_back({id, f.kind, f.control, -1, f.tab});
    if (f.unitLabel) {
        int label = v.nextId++;
        v.d.add(label, UiCtlKind::Text, "", x + kLabelWidth + kFieldWidth + 6, y + 3, 56, 18, 0, f.tab);
        v.d.bound.push_back({label, AgtField::Label, f.unitLabel, -1, f.tab});
    }
    ++c.row;
}

void addChecksPage(MainView& v)
{
    v.d.add(v.nextId++, UiCtlKind::Text, "Select all Checks to be run and set defaults to desired settings", 16,
            kPageTop, 600, 18, 0, kAgtTabChecks);
    v.d.add(v.nextId++, UiCtlKind::Text, "Set Defaults:", 44, kPageTop + 22, 200, 18, 0, kAgtTabChecks);
    int row = 0;
    for (const AgtCheckRow& check : Agt_CheckRows()) {
        const int32_t y = kPageTop + 44 + row * kRowHeight;
        int box = v.nextId++;
        v.d.add(box, UiCtlKind::Check, "", 16, y, 22, 22, kUiDlgTabStop, kAgtTabChecks);
        v.d.bound.push_back({box, AgtField::Check, check.checkBox, -1, kAgtTabChecks});
        if (check.button)
            v.d.add(kIdFirstCheckButton + row, UiCtlKind::Button, check.caption, 44, y, 260, 22, kUiDlgTabStop,
                    kAgtTabChecks);
        else
            v.d.add(v.nextId++, UiCtlKind::Text, check.caption, 44, y + 3, 260, 18, 0, kAgtTabChecks);
        ++row;
    }
}

void build(MainView& v)
{
    const AgtProfile& p = *v.s->profile;
    v.d.caption = p.caption;
    v.d.texts.reserve(512);
    v.d.add(kIdBrowse, UiCtlKind::Button, "&Browse...", 8, 8, 90, 24, kUiDlgTabStop, -1);
    v.d.add(kIdAgentName, UiCtlKind::Edit, "", 104, 8, 660, 24, kUiDlgTabStop | kUiDlgBorder, -1);
    v.d.bound.push_back({kIdAgentName, AgtField::Text, "AgentName", -1, -1});
    v.d.add(kIdRun, UiCtlKind::Button, "&Run", 772, 8, 110, 24, kUiDlgTabStop, -1);
    int i = 0;
    for (int tab : Agt_MainTabs(p))
        v.d.add(kIdFirstTab + tab, UiCtlKind::Button, Agt_TabCaption(tab), 8 + 176 * i++, 40, 170, 24, kUiDlgTabStop, -1);
    Cursor cursor;
    int tab = -1;
    for (const AgtFieldRow& f : Agt_MainFields()) {
        if (f.tab != tab)
            cursor = Cursor{}, tab = f.tab;
        addField(v, f, cursor);
    }
    if (p.hasChecks)
        addChecksPage(v);
    v.d.add(kIdConfig, UiCtlKind::Button, "&Configure", 8, kHeight - 34, 110, 26, kUiDlgTabStop, -1);
    v.d.add(kIdExit, UiCtlKind::Button, "E&xit", kWidth - 118, kHeight - 34, 110, 26, kUiDlgTabStop, -1);
    v.d.finish(p.hasChecks ? "RULORA_MAIN" : "PRICORA_MAIN", kWidth, kHeight, kIdExit);
}

void setMenu(UiWindow* dialog, const AgtSession& s)
{
    UiMenu* bar = Ui_CreateMenu();
    UiMenu* file = Ui_CreatePopupMenu();
    Ui_AppendMenu(file, 0, kIdNew, "&New");
    Ui_AppendMenu(file, 0, kIdOpen, "&Open...");
    Ui_AppendMenu(file, 0, kIdSave, "&Save");
    Ui_AppendMenu(file, 0, kIdSaveAs, "Save &As...");
    Ui_AppendMenu(file, kMfSeparator, 0, nullptr);
    Ui_AppendMenu(file, 0, kIdDelete, "&Delete");
    Ui_AppendMenu(file, kMfSeparator, 0, nullptr);
    Ui_AppendMenu(file, 0, kIdMenuExit, "E&xit");
    UiMenu* help = Ui_CreatePopupMenu();
    Ui_AppendMenu(help, 0, kIdAbout, "&About");
    Ui_AppendMenu(bar, kMfPopup, reinterpret_cast<uintptr_t>(file), "&File");
    if (!s.profile->hasChecks) {
        UiMenu* report = Ui_CreatePopupMenu();
        Ui_AppendMenu(report, 0, kIdReportGeneric, "&Generic");
        Ui_AppendMenu(report, 0, kIdReportCustom, "&Custom...");
        Ui_AppendMenu(bar, kMfPopup, reinterpret_cast<uintptr_t>(report), "&Report");
    }
    Ui_AppendMenu(bar, kMfPopup, reinterpret_cast<uintptr_t>(help), "&Help");
    Ui_SetMenu(dialog, bar);
}

// The report items carry the check mark of the last report command.
void markReport(UiWindow* dialog, const AgtSession& s)
{
    UiMenu* bar = Ui_GetMenu(dialog);
    if (!bar || s.profile->hasChecks)
        return;
    for (auto [id, item] : {std::pair{kIdReportGeneric, "mnuReportGeneric"}, std::pair{kIdReportCustom, "mnuReportCustom"}}) {
        auto at = s.main.checks.find(item);
        Ui_CheckMenuItem(bar, id, at != s.main.checks.end() && at->second ? kMfChecked : kMfUnchecked);
    }
}

void show(UiWindow* dialog, MainView& v)
{
    markReport(dialog, *v.s);
    Agt_PushForm(dialog, v.d, v.s->main);
    Agt_ShowPage(dialog, v.d, Agt_MainTabs(*v.s->profile)[std::clamp(v.s->frontTab, 0, 3)]);
}

// The user's edits into the session, each with its control's reaction.
void pull(UiWindow* dialog, MainView& v)
{
    for (const AgtPulled& c : Agt_PullChanges(dialog, v.d, v.s->main)) {
        if (c.bound->kind == AgtField::Text)
            Agt_SetMainText(*v.s, c.bound->control, c.text);
        else if (c.bound->kind == AgtField::Combo)
            Agt_SetMainComboText(*v.s, c.bound->control, c.text);
        else
            Agt_SetMainCheck(*v.s, c.bound->control, c.state);
    }
}

void command(UiWindow* dialog, MainView& v, int id)
{
    AgtSession& s = *v.s;
    const auto tabs = Agt_MainTabs(*s.profile);
    if (id >= kIdFirstTab && id < kIdFirstTab + 5) {
        auto at = std::find(tabs.begin(), tabs.end(), id - kIdFirstTab);
        s.frontTab = static_cast<int>(at - tabs.begin());
    } else if (id >= kIdFirstCheckButton && id < kIdFirstCheckButton + 13) {
        const auto rows = Agt_CheckRows();
        const size_t row = static_cast<size_t>(id - kIdFirstCheckButton);
        if (row < rows.size() && rows[row].button)
            Agt_OpenCheckForm(s, rows[row].button);
    } else {
        switch (id) {
        case kIdBrowse: case kIdOpen: Agt_CmdOpen(s); break;
        case kIdNew: Agt_CmdNew(s); break;
        case kIdSave: Agt_CmdSave(s); break;
        case kIdSaveAs: Agt_CmdSaveAs(s); break;
        case kIdDelete: Agt_CmdDelete(s); break;
        case kIdExit: case kIdMenuExit: case kIdCancel: Agt_CmdExit(s); break;
        case kIdConfig: Agt_CmdConfigure(s); break;
        case kIdRun: Agt_CmdRun(s); break;
        case kIdReportGeneric: Agt_CmdReportGeneric(s); break;
        case kIdReportCustom: Agt_CmdReportCustom(s); break;
        default: {
            auto radio = std::find_if(v.d.bound.begin(), v.d.bound.end(), [id](const AgtBound& b) { return b.id == id; });
            if (radio != v.d.bound.end() && radio->kind == AgtField::Options)
                Agt_ClickMainOption(s, radio->control, radio->option);
            break;
        }
        }
    }
    if (s.ended || s.shown != AgtWindow::Main)
        Ui_EndDialog(dialog, 0);
    else
        show(dialog, v);
}

UiResult mainProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* v = reinterpret_cast<MainView*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!v)
        return 0;
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        setMenu(dialog, *v->s);
        show(dialog, *v);
        return 1;
    }
    if (message == kWmShowWindow && wParam && !v->grown) {
        // The menu bar takes its room above the client area: the window grows by it once.
        v->grown = true;
        UiRect outer {};
        Ui_GetWindowRect(dialog, &outer);
        Ui_MoveWindow(dialog, outer.left, outer.top, outer.right - outer.left,
                      outer.bottom - outer.top + Ui_GetSystemMetrics(kSmCyMenu), true);
        return 0;
    }
    if (message == kWmClose) {
        command(dialog, *v, kIdExit);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    // Typing goes into the session when the user acts; only the copper weight is checked as
    // its field is left.
    if (code == kEnKillFocus) {
        auto field = std::find_if(v->d.bound.begin(), v->d.bound.end(), [id](const AgtBound& b) { return b.id == id; });
        if (field != v->d.bound.end() && field->control == "CopperWeight") {
            pull(dialog, *v);
            Agt_CopperWeightLostFocus(*v->s);
            show(dialog, *v);
        }
        return 0;
    }
    if (code != kBnClicked)
        return 0;
    pull(dialog, *v);
    command(dialog, *v, id);
    return 1;
}

} // namespace

void Agt_RunMainView(AgtSession& s)
{
    MainView v{&s, {}};
    build(v);
    if (Ui_DialogBoxParam(&v.d.templ, nullptr, mainProc, reinterpret_cast<UiLParam>(&v)) < 0)
        return Agt_Fail(s, "The job form could not be shown.");
    if (s.shown == AgtWindow::Main && !s.ended)
        s.ended = true; // the dialog went without a command of ours (the window system closed it)
}
