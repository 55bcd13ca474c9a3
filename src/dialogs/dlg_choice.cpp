// The choice box, the edit-control selection and the percentage meter.
#include "dialogs/dlg_choice.h"

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs a modal question with three captioned buttons, and drives a progress meter by percentage.
// For the question, Ui_ChoiceBox packs its arguments into a ChoiceState on its stack, choiceProc
// fills the dialog from it on init, and a button command ends the dialog with 1, 2 or 3. The meter
// functions share only the caller's MeterPercent: Meter_StartPercent must set it before
// Meter_StepPercent compares against it.
constexpr uint16_t kChoiceAll = kChoiceBit1 | kChoiceBit2 | kChoiceBit3;

// The button captions here are placeholders: initChoice overwrites all three, with an empty text
// where the caller passed null.
constexpr UiDlgItem kChoiceItems[] = {
    {kChoiceText, UiCtlKind::Text, "", 12, 12, 300, 48, 0, 0},
    {kChoiceFirst, UiCtlKind::Button, "OK", 24, 72, 80, 23, kUiDlgTabStop, 0},
    {kChoiceSecond, UiCtlKind::Button, "Ignore", 122, 72, 80, 23, kUiDlgTabStop, 0},
    {kChoiceThird, UiCtlKind::Button, "Cancel", 220, 72, 80, 23, kUiDlgTabStop, 0},
};
const UiDlgTemplate kChoiceTemplate {"DEV_OKIGNORECANCEL_DLG", "", 324, 106, kChoiceFirst, kChoiceItems, 4};

// Borrows the caller's strings without copying them; they are read once, while the dialog is set
// up.
struct ChoiceState {
    const char* caption;
    const char* text;
    const char* labels[3];
    uint16_t enabled;
    uint16_t defaultButton;
};

constexpr int kButtonIds[3] = {kChoiceFirst, kChoiceSecond, kChoiceThird};

// A set of 0 still leaves the first button: a box without any button could not be answered.
bool buttonEnabled(uint16_t set, int index)
{
    if (index == 0)
        return set == 0 || (set & kChoiceBit1);
    return (set & (1u << index)) != 0;
}

// Tries the default first, then the others in a fixed order; a default other than 2 or 3 counts as
// 1. With only the second button enabled and default 3, the third and the first are passed over
// and index 1 comes back.
int focusIndex(uint16_t set, uint16_t defaultButton)
{
    static constexpr int kOrder2[3] = {1, 0, 2};
    static constexpr int kOrder3[3] = {2, 0, 1};
    static constexpr int kOrder1[3] = {0, 1, 2};
    const int* order = defaultButton == 2 ? kOrder2 : defaultButton == 3 ? kOrder3 : kOrder1;
    for (int i = 0; i < 3; ++i) {
        if (buttonEnabled(set, order[i]))
            return order[i];
    }
    return order[2];
}

void initChoice(UiWindow* dialog, const ChoiceState& s)
{
    Ui_SetWindowText(dialog, s.caption ? s.caption : "");
    Ui_SetDlgItemText(dialog, kChoiceText, s.text ? s.text : "");
    for (int i = 0; i < 3; ++i) {
        Ui_SetDlgItemText(dialog, kButtonIds[i], s.labels[i] ? s.labels[i] : "");
        Ui_EnableDlgItem(dialog, kButtonIds[i], buttonEnabled(s.enabled, i));
    }
    Ui_CenterWindow(dialog);
    // The default button is the one Enter and an unanswered headless run press, not only the focus.
    const int id = kButtonIds[focusIndex(s.enabled, s.defaultButton)];
    Ui_SetDialogDefaultId(dialog, id);
    Ui_SetFocus(Ui_GetDlgItem(dialog, id));
}

// Besides the buttons' own ids, kIdOk counts as the first button and kIdCancel as the third. 0
// means the command is no answer.
int answerOf(int id)
{
    switch (id) {
    case kChoiceFirst:
    case kIdOk:
        return 1;
    case kChoiceSecond:
        return 2;
    case kChoiceThird:
    case kIdCancel:
        return 3;
    default:
        return 0;
    }
}

UiResult choiceProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        if (auto* s = reinterpret_cast<ChoiceState*>(lParam))
            initChoice(dialog, *s);
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    int answer = answerOf(id);
    // A macro or a replayed journal can send a disabled button's command; it must not answer.
    UiWindow* button = Ui_GetDlgItem(dialog, id);
    // The enabled test applies only to ids that have a control. kIdCancel has none in this
    // template, so Escape still answers 3 when the third button is disabled.
    if (answer == 0 || (button && !Ui_IsWindowEnabled(button)))
        return 0;
    Ui_EndDialog(dialog, answer);
    return 1;
}

// Null when the workspace or its window block is missing; the box is then run without an owner.
UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

} // namespace

int Ui_ChoiceBox(Workspace* w, const char* caption, const char* text, const char* first, const char* second,
                 const char* third, uint16_t enabled, uint16_t defaultButton)
{
    ChoiceState s {caption, text, {first, second, third}, enabled, defaultButton};
    UiResult r = Ui_QuestionBoxParam(&kChoiceTemplate, mainOf(w), choiceProc, reinterpret_cast<UiLParam>(&s));
    // Any result outside 1 to 3 is a dialog that gave no answer, and becomes -1.
    return r >= 1 && r <= 3 ? static_cast<int>(r) : -1;
}

// Uses the same choice as the dialog itself, so the two cannot disagree; the index 0 to 2 becomes
// a button number 1 to 3.
int Ui_ChoiceFocusButton(uint16_t enabled, uint16_t defaultButton) { return focusIndex(enabled, defaultButton) + 1; }

int Ui_ChoiceBox3(Workspace* w, const char* caption, const char* text, const char* first, const char* second,
                  const char* third)
{
    return Ui_ChoiceBox(w, caption, text, first, second, third, kChoiceAll, 1);
}

int Ui_OkIgnoreAllCancel(Workspace* w, const char* caption, const char* text, uint16_t defaultButton)
{
    switch (Ui_ChoiceBox(w, caption, text, "OK", "Ignore All", "Cancel", kChoiceAll, defaultButton)) {
    case 1:
        return kUiOk;
    case 2:
        return kUiIgnoreAll;
    default:
        return kUiCancel;
    }
}

void Ui_SetEditSelection(UiWindow* dialog, int control, int32_t first, int32_t last)
{
    Ui_SendDlgItem(dialog, control, kEmSetSel, static_cast<UiWParam>(first), static_cast<UiLParam>(last));
}

// A start below 0 makes the first step show sooner: with start -5 and step 5 even 0 % is shown. A
// null run still opens the meter.
void Meter_StartPercent(MeterPercent* run, int32_t start, const char* text)
{
    if (run)
        run->last = start;
    Meter_Update(text, 0);
}

int Meter_StepPercent(MeterPercent* run, int32_t done, int32_t total, int32_t step)
{
    // A total of 0 would divide by zero. Such a call neither draws nor notices a cancel.
    if (!run || total == 0)
        return 0;
    // Widened before the multiplication, because done * 100 leaves 32 bits once done passes about
    // 21 million. 37 of 150 gives 24, rounded down.
    int64_t percent = static_cast<int64_t>(done) * 100 / total;
    if (percent > 100)
        percent = 100;
    // After 20 was shown with step 5, 24 is skipped and 25 is drawn; 100 is drawn at each call
    // that reaches it. A skipped step does not ask the meter, so a cancel is noticed only at the
    // next drawn one.
    if (percent - run->last < step && percent < 100)
        return 0;
    run->last = static_cast<int32_t>(percent);
    // A nonzero answer means the operation goes on; zero is the user's cancel, and the meter is
    // closed here before the caller is told to stop.
    if (Meter_Update(nullptr, run->last))
        return 0;
    Meter_Close();
    return 1;
}
