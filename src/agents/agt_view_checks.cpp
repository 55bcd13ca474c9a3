// A check option form as a dialog: its controls in one column in the form's order, OK and Cancel.
#include <string>

#include "agents/agt_check_forms.h"
#include "agents/agt_keys.h"
#include "agents/agt_view.h"
#include "agents/internal/agt_view_build.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_window.h"

namespace {

// The buttons have the ids 10 and 11, and the controls count up from 100, so the two cannot meet.
enum : int { kIdOkButton = kAgtIdCheckFormOk, kIdCancelButton = kAgtIdCheckFormCancel, kIdFirstControl = 100 };

// Fields beside a check box start at 262 and 370 and their unit at 478; with its width of 120 it
// ends at 598, inside the 620 of the form.
constexpr int32_t kWidth = 620, kRow = 26, kLabel = 250, kField = 150, kBeside = 100, kBesideLabel = 120;

// The layout's running state: nextId hands out ids and y is the top of the next free row. The same
// object later serves checkProc as the dialog's user data.
struct CheckView {
    AgtSession* s;
    const AgtCheckForm* form;
    AgtDialog d;
    int nextId = kIdFirstControl;
    int32_t y = 12;
    int32_t x = 0; // where a field beside the last control goes
};

void addGroup(CheckView& v, const AgtCheckControl& c, const char* control)
{
    // Two options share a row, rounded up: 5 options take (5 + 1) / 2 = 3 rows, a box 22 + 3 * 26
    // = 100 high, and y moves on by 108.
    const int lines = static_cast<int>((c.options.size() + 1) / 2);
    v.d.add(v.nextId++, UiCtlKind::Group, c.caption, 12, v.y, kWidth - 24, 22 + lines * kRow, 0, -1);
    int i = 0;
    for (const char* option : c.options) {
        const int id = v.nextId++;
        // Option 3 lands in the second column and second row, at x 280 and 44 below y. Only the
        // first button carries kUiDlgGroup, which starts the radio group.
        v.d.add(id, UiCtlKind::Radio, option, 20 + (i % 2) * 260, v.y + 18 + (i / 2) * kRow, 250, 22,
                (i == 0 ? kUiDlgGroup : 0) | kUiDlgTabStop, -1);
        // The position in the list is the index held in the form's options, so reordering the
        // options changes the meaning of held values.
        v.d.bound.push_back({id, AgtField::Options, control, i, -1});
        ++i;
    }
    v.y += 30 + lines * kRow;
}

// Added with an empty text, since Agt_PushForm fills it from the form's labels; addText is for
// fixed words and binds nothing.
void addLabel(CheckView& v, const char* label, int32_t x, int32_t width)
{
    const int id = v.nextId++;
    v.d.add(id, UiCtlKind::Text, "", x, v.y + 3, width, 18, 0, -1);
    v.d.bound.push_back({id, AgtField::Label, label, -1, -1});
}

void addText(CheckView& v, const char* text, int32_t x, int32_t width)
{
    v.d.add(v.nextId++, UiCtlKind::Text, text, x, v.y + 3, width, 18, 0, -1);
}

// The headings stand over the columns the fields beside a check box take.
void addHeads(CheckView& v, const AgtColumnHeads& h)
{
    // These come to 262 and 370, the places addControl gives to the first and second field beside
    // a check box; the two must change together.
    constexpr int32_t kTitle = 110, kValueX = 12 + kLabel, kFilterX = kValueX + kBeside + 8;
    if (h.title)
        addText(v, h.title, 12, kTitle);
    // After a title the unit label starts at 122 and gets the remaining 140 of the label column;
    // without one it takes all 250.
    if (h.unitLabel)
        addLabel(v, h.unitLabel, h.title ? 12 + kTitle : 12, h.title ? kLabel - kTitle : kLabel);
    if (h.valueHead)
        addText(v, h.valueHead, kValueX, kBeside);
    if (h.filterHead)
        addText(v, h.filterHead, kFilterX, kBeside + 20);
    v.y += kRow;
}

void addControl(CheckView& v, const AgtCheckControl& c)
{
    for (const AgtColumnHeads& h : v.form->heads)
        if (std::string(h.beforeKey) == c.key)
            addHeads(v, h);
    // The result is used at once, so each key in a check form must have a row that Agt_FindKey
    // finds.
    const AgtKeyRow& row = *Agt_FindKey(c.key, true);
    // Leaves before an id is taken, because addGroup draws its own ids for the box and each
    // button.
    if (row.kind == AgtKeyKind::HeldChoice)
        return addGroup(v, c, row.control);
    const int id = v.nextId++;
    // y already stands below the line the field belongs to, so it goes back one row and forward
    // again afterwards. Each such field moves x on by 108 for the next one.
    if (c.beside) {
        // Right of the control before it: the line it opened, no label of its own.
        v.y -= kRow;
        v.d.add(id, UiCtlKind::Edit, "", v.x, v.y, kBeside, 22, kUiDlgTabStop | kUiDlgBorder, -1);
        v.d.bound.push_back({id, AgtField::Text, row.control, -1, -1});
        v.x += kBeside + 8;
        // Its unit stands after the line's fields, so that the fields of all lines align.
        if (c.unitLabel)
            addLabel(v, c.unitLabel, 12 + kLabel + 2 * (kBeside + 8), kBesideLabel);
        v.y += kRow;
        return;
    }
    // A control that opens a line sets x back to 262, where the first field beside it goes.
    v.x = 12 + kLabel;
    if (row.kind == AgtKeyKind::HeldCheck) {
        v.d.add(id, UiCtlKind::Check, c.caption, 12, v.y, kLabel + kField, 22, kUiDlgTabStop, -1);
        v.d.bound.push_back({id, AgtField::Check, row.control, -1, -1});
    } else {
        // Any kind other than a choice, a check or a list becomes a plain edit field.
        const AgtField kind = row.kind == AgtKeyKind::HeldList ? AgtField::Combo : AgtField::Text;
        v.d.add(v.nextId++, UiCtlKind::Text, c.caption, 12, v.y + 3, kLabel, 18, 0, -1);
        v.d.add(id, kind == AgtField::Combo ? UiCtlKind::Combo : UiCtlKind::Edit, "", 12 + kLabel, v.y, kField, 22,
                kUiDlgTabStop | kUiDlgBorder, -1);
        v.d.bound.push_back({id, kind, row.control, -1, -1});
    }
    // Starts at 418, 6 to the right of the field, and is 190 wide, which ends it at 608 and leaves
    // a margin of 12.
    if (c.unitLabel)
        addLabel(v, c.unitLabel, 18 + kLabel + kField, kWidth - 30 - kLabel - kField);
    v.y += kRow;
}

void build(CheckView& v)
{
    v.d.caption = v.form->caption;
    // Only saves reallocations: finish takes the text pointers after the last add, so more than
    // 256 texts would work too.
    v.d.texts.reserve(256);
    // The order matters, because a field beside another takes its x and y from the control before
    // it.
    for (const AgtCheckControl& c : v.form->controls)
        addControl(v, c);
    if (v.form->note) {
        v.d.add(v.nextId++, UiCtlKind::Text, v.form->note, 12, v.y + 4, kWidth - 24, 36, 0, -1);
        v.y += 44;
    }
    v.d.add(kIdOkButton, UiCtlKind::Button, "&OK", kWidth - 236, v.y + 6, 106, 26, kUiDlgTabStop, -1);
    v.d.add(kIdCancelButton, UiCtlKind::Button, "&Cancel", kWidth - 118, v.y + 6, 106, 26, kUiDlgTabStop, -1);
    // The buttons end at y + 32, so a height of y + 44 leaves 12 below them. This must follow the
    // last add.
    v.d.finish("RULORA_CHECK_FORM", kWidth, v.y + 44, kIdOkButton);
}

// The user's edits into the form's controls: texts, lists, boxes and the chosen options.
void pull(UiWindow* dialog, CheckView& v)
{
    AgtForm& form = v.s->checks;
    // For a combo only the text is replaced; its list of entries stays as it was.
    for (const AgtPulled& c : Agt_PullChanges(dialog, v.d, form)) {
        if (c.bound->kind == AgtField::Text)
            form.texts[c.bound->control] = c.text;
        else if (c.bound->kind == AgtField::Combo)
            form.combos[c.bound->control].text = c.text;
        else
            form.checks[c.bound->control] = c.state;
    }
    // Agt_PullChanges leaves option groups out, so they are read here: the set button writes its
    // index, and a group with none set keeps the index it had.
    for (const AgtBound& b : v.d.bound) {
        if (b.kind == AgtField::Options && Ui_IsDlgButtonChecked(dialog, b.id))
            form.options[b.control] = b.option;
    }
}

UiResult checkProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The view arrives in lParam with kWmInitDialog and is read from the user data afterwards. A
    // message that comes before it is stored finds null and goes unhandled.
    auto* v = reinterpret_cast<CheckView*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!v)
        return 0;
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Agt_PushForm(dialog, v->d, v->s->checks);
        return 1;
    }
    // Closing the window is treated as a press of Cancel.
    const int id = message == kWmClose ? kIdCancelButton : static_cast<int>(Ui_ParamLow(wParam));
    if (message != kWmClose && (message != kWmCommand || Ui_ParamHigh(wParam) != kBnClicked))
        return 0;
    if (id != kIdOkButton && id != kIdCancelButton && id != kIdCancel)
        return 0;
    // The edits are pulled for Cancel as well, so both handlers find the form's controls as the
    // user left them.
    pull(dialog, *v);
    if (id == kIdOkButton)
        Agt_CheckFormOk(*v->s);
    else
        Agt_CheckFormCancel(*v->s);
    // The result must not be negative, since Agt_RunCheckFormView takes that for a failure to show
    // the dialog.
    Ui_EndDialog(dialog, 0);
    return 1;
}

} // namespace

void Agt_RunCheckFormView(AgtSession& s)
{
    const AgtCheckForm* form = Agt_CheckFormNamed(s.checkForm);
    // An unknown name goes back to the main form; with shown left at CheckForm, Agt_RunView would
    // come straight back here without end.
    if (!form) {
        s.shown = AgtWindow::Main;
        return;
    }
    // Stays on this stack frame while the dialog runs. After build it must not be copied, because
    // its template points into its own vectors.
    CheckView v{&s, form, {}};
    build(v);
    if (Ui_DialogBoxParam(&v.d.templ, nullptr, checkProc, reinterpret_cast<UiLParam>(&v)) < 0)
        return Agt_Fail(s, "The check's option form could not be shown.");
    // Reached with shown unchanged when the dialog ended without OK or Cancel; without this call
    // Agt_RunView would open the same form again.
    if (s.shown == AgtWindow::CheckForm)
        Agt_CheckFormCancel(s); // closed by the window system
}
