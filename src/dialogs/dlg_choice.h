#pragma once
// The three-button choice box, the edit-control selection and the percentage meter that sits on
// top of the progress meter.
#include <cstdint>

struct UiWindow;
struct Workspace;

// Control ids of the choice box's template ("DEV_OKIGNORECANCEL_DLG").
constexpr int kChoiceText = 2006;
constexpr int kChoiceFirst = 1998;
constexpr int kChoiceSecond = 1992;
constexpr int kChoiceThird = 1999;

// Enabled-button bits of Ui_ChoiceBox. A set of 0 leaves the first button enabled and disables the
// other two.
constexpr uint16_t kChoiceBit1 = 0x1;
constexpr uint16_t kChoiceBit2 = 0x2;
constexpr uint16_t kChoiceBit3 = 0x4;

// Modal, owned by the main window, centred. The focus goes to the default button (1, 2 or 3) or,
// when that one is disabled, to the next enabled one in a fixed order. Answers 1, 2 or 3 for the
// button pressed; Enter (and an unanswered headless run) answers the button with the focus,
// Escape 3. -1 when the dialog cannot be made.
int Ui_ChoiceBox(Workspace* w, const char* caption, const char* text, const char* first, const char* second,
                 const char* third, uint16_t enabled, uint16_t defaultButton);
int Ui_ChoiceBox3(Workspace* w, const char* caption, const char* text, const char* first, const char* second,
                  const char* third);
// A question with three captioned buttons, all enabled, the first the default: 1, 2 or 3 for the
// button pressed, 3 also when the box is closed or cannot be made.
inline int Ui_AskThreeButtons(Workspace* w, const char* title, const char* text, const char* first,
                              const char* second, const char* third)
{
    const int answer = Ui_ChoiceBox3(w, title, text, first, second, third);
    return answer == 1 || answer == 2 ? answer : 3;
}
// The button (1 to 3) that gets the focus for an enabled set and a default.
int Ui_ChoiceFocusButton(uint16_t enabled, uint16_t defaultButton);
// "OK", "Ignore All", "Cancel": 0, 14 and 12 (Escape and a failed dialog count as "Cancel").
constexpr int kUiIgnoreAll = 14;
// The default button (1 to 3) is the first unless told.
int Ui_OkIgnoreAllCancel(Workspace* w, const char* caption, const char* text, uint16_t defaultButton = 1);

// Selects the characters first..last of an edit control of a dialog.
void Ui_SetEditSelection(UiWindow* dialog, int control, int32_t first, int32_t last);

// The percentage meter of one long operation, which owns the run record. Start remembers the
// start percentage as the last one shown and opens the progress meter with the text at 0 %. Step
// shows done * 100 / total (at most 100) when it has grown by at least step since the last one
// shown or has reached 100; nothing when total is 0. Step answers 1 once the user cancelled the
// meter (the meter is then closed), 0 otherwise.
struct MeterPercent {
    int32_t last = 0; // the last percentage shown
};
void Meter_StartPercent(MeterPercent* run, int32_t start, const char* text);
int Meter_StepPercent(MeterPercent* run, int32_t done, int32_t total, int32_t step);
