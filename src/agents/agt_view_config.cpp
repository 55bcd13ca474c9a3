// The configuration form as a dialog.
#include <algorithm>

#include "agents/agt_config.h"
#include "agents/agt_view.h"
#include "agents/internal/agt_view_build.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

enum : int {
    kIdOkButton = kAgtIdConfigOk, kIdCancelButton = kAgtIdConfigCancel, kIdRestore = kAgtIdConfigRestore,
    kIdFirstAdd = 20, kIdFirstRemove = 30, kIdInstructions = 40, kIdFirstField = 100,
};

// A static text shows at most 255 characters: the instructions stand in two, split before their
// last sentence.
void showInstructions(UiWindow* dialog, const AgtForm& form)
{
    auto it = form.labels.find("Label1");
    const std::string text = it == form.labels.end() ? std::string() : it->second;
    size_t split = text.find("Click 'OK'");
    if (split == std::string::npos)
        split = text.size();
    Ui_SetDlgItemText(dialog, kIdInstructions, text.substr(0, split).c_str());
    Ui_SetDlgItemText(dialog, kIdInstructions + 1, text.substr(split).c_str());
}

void push(UiWindow* dialog, const AgtDialog& d, const AgtForm& form)
{
    Agt_PushForm(dialog, d, form);
    showInstructions(dialog, form);
}

constexpr int32_t kWidth = 700, kHeight = 450;

struct ListRow {
    const char* label;
    const char* combo;
};
constexpr ListRow kLists[] = {
    {"Panel Size        X:", "PanelSizeX1"}, {"Y:", "PanelSizeY1"}, {"Silkscreen Color:", "ssColor1"},
    {"Laminate Type:", "LaminateType1"}};

struct ConfigView {
    AgtSession* s;
    AgtDialog d;
    int nextId = kIdFirstField;
};

// A path field; Rulora's have a Browse button beside them (which does nothing), Pricora's none.
void addPath(ConfigView& v, const char* label, const std::string& field, int32_t y)
{
    v.d.add(v.nextId++, UiCtlKind::Text, label, 12, y + 3, 150, 18, 0, -1);
    int id = v.nextId++;
    v.d.add(id, UiCtlKind::Edit, "", 166, y, 360, 22, kUiDlgTabStop | kUiDlgBorder, -1);
    v.d.bound.push_back({id, AgtField::Text, field, -1, -1});
    if (v.s->profile->hasChecks)
        v.d.add(v.nextId++, UiCtlKind::Button, "Browse...", 532, y, 80, 22, kUiDlgTabStop, -1);
}

void build(ConfigView& v)
{
    const AgtProfile& p = *v.s->profile;
    v.d.caption = p.configCaption;
    v.d.texts.reserve(128);
    v.d.add(v.nextId++, UiCtlKind::Group, "Instructions:", 8, 4, 560, 136, 0, -1);
    v.d.add(kIdInstructions, UiCtlKind::Text, "", 16, 22, 544, 64, 0, -1);
    v.d.add(kIdInstructions + 1, UiCtlKind::Text, "", 16, 90, 544, 44, 0, -1);
    int32_t y = 150;
    int row = 0;
    for (const ListRow& list : kLists) {
        v.d.add(v.nextId++, UiCtlKind::Text, list.label, 12, y + 3, 150, 18, 0, -1);
        int id = v.nextId++;
        v.d.add(id, UiCtlKind::Combo, "", 166, y, 240, 22, kUiDlgTabStop | kUiDlgBorder, -1);
        v.d.bound.push_back({id, AgtField::Combo, list.combo, -1, -1});
        v.d.add(kIdFirstAdd + row, UiCtlKind::Button, "Add", 412, y, 60, 22, kUiDlgTabStop, -1);
        v.d.add(kIdFirstRemove + row, UiCtlKind::Button, "Remove", 478, y, 70, 22, kUiDlgTabStop, -1);
        y += 28, ++row;
    }
    addPath(v, "Trazel Family *.exe", "CAMexeFile", y);
    if (p.hasChecks)
        addPath(v, "Cam File to Quote:", "CAMJobFile", y += 28);
    addPath(v, "Generated Script:", "GeneratedScriptFile", y += 28);
    addPath(v, "Exec. Script:", "ExecScriptFile", y += 28);
    addPath(v, "INI File:", p.iniField, y += 28);
    v.d.add(kIdOkButton, UiCtlKind::Button, "&OK", 580, 8, 110, 26, kUiDlgTabStop, -1);
    v.d.add(kIdCancelButton, UiCtlKind::Button, "&Cancel", 580, 40, 110, 26, kUiDlgTabStop, -1);
    v.d.add(kIdRestore, UiCtlKind::Button, "&Restore Defaults", 580, 72, 110, 26, kUiDlgTabStop, -1);
    v.d.finish(p.hasChecks ? "RULORA_CONFIG" : "PRICORA_CONFIG", kWidth, kHeight, kIdOkButton);
}

void pull(UiWindow* dialog, ConfigView& v)
{
    for (const AgtPulled& c : Agt_PullChanges(dialog, v.d, v.s->config)) {
        if (c.bound->kind == AgtField::Combo)
            v.s->config.combos[c.bound->control].text = c.text;
        else if (c.bound->kind == AgtField::Text)
            Agt_SetConfigText(*v.s, c.bound->control, c.text);
    }
}

void command(UiWindow* dialog, ConfigView& v, int id)
{
    AgtSession& s = *v.s;
    if (id >= kIdFirstAdd && id < kIdFirstAdd + 4)
        Agt_ConfigAdd(s, kLists[id - kIdFirstAdd].combo);
    else if (id >= kIdFirstRemove && id < kIdFirstRemove + 4)
        Agt_ConfigRemove(s, kLists[id - kIdFirstRemove].combo);
    else if (id == kIdOkButton)
        Agt_ConfigOk(s);
    else if (id == kIdCancelButton || id == kIdCancel)
        Agt_ConfigCancel(s);
    else if (id == kIdRestore)
        Agt_ConfigRestore(s);
    if (s.ended || s.shown != AgtWindow::Config)
        Ui_EndDialog(dialog, 0);
    else
        push(dialog, v.d, s.config);
}

UiResult configProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* v = reinterpret_cast<ConfigView*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!v)
        return 0;
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        push(dialog, v->d, v->s->config);
        return 1;
    }
    if (message == kWmClose) {
        command(dialog, *v, kIdCancelButton);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const uint32_t code = Ui_ParamHigh(wParam);
    if (code != kBnClicked)
        return 0;
    pull(dialog, *v);
    command(dialog, *v, static_cast<int>(Ui_ParamLow(wParam)));
    return 1;
}

} // namespace

void Agt_RunConfigView(AgtSession& s)
{
    ConfigView v{&s, {}};
    build(v);
    if (Ui_DialogBoxParam(&v.d.templ, nullptr, configProc, reinterpret_cast<UiLParam>(&v)) < 0)
        return Agt_Fail(s, "The configuration form could not be shown.");
    if (s.shown == AgtWindow::Config)
        s.shown = AgtWindow::Main; // closed by the window system: as Cancel
}
