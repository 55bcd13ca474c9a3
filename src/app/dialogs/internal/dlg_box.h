#pragma once
// The own message box and the timed message box (dialogs of the message-box module).
#include <cstdint>

#include "app/dialogs/dlg_template.h"

namespace dlg_box {

struct Button {
    char caption[80];
    int controlId;
    int answer;
};

// The state of one box for the length of its dialog.
struct Record {
    const char* caption;
    const char* text;
    uint32_t type;
    int set;                 // button set 0 to 5
    int icon;                // 16, 32, 48, 64 or 0
    int controlAnswer[3];    // answers of controls 1002, 1003, 1004
    int showAgain;
    int count;               // buttons, 1 to 3
    Button buttons[3];
    bool timed;
    int seconds;             // timed: seconds left
};

int runOwn(UiWindow* owner, const char* text, const char* caption, uint32_t type, int* showAgain);
int runTimed(UiWindow* owner, const char* text, const char* caption, uint32_t type, int seconds);

// The templates and the procedure (tests drive the procedure through Ui_CreateDialogFrom).
extern const UiDlgTemplate kOwnBoxTemplate;
extern const UiDlgTemplate kTimedBoxTemplate;
UiResult boxProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);
void initRecord(Record* r, const char* text, const char* caption, uint32_t type, bool timed, int seconds);

} // namespace dlg_box
