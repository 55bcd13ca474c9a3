#pragma once
// The own message box, the timed message box and the script's message box (dialogs of the
// message-box module).
#include <cstdint>

#include "dialogs/dlg_template.h"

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
    bool script;             // the script's box: no check box, captions 793/n
    bool escaped;            // the box was left with Escape
};

int runOwn(UiWindow* owner, const char* text, const char* caption, uint32_t type, int* showAgain);
int runTimed(UiWindow* owner, const char* text, const char* caption, uint32_t type, int seconds);
int runScript(UiWindow* owner, const char* text, const char* caption, uint32_t type, int* escaped);

// The templates and the procedure (tests drive the procedure through Ui_CreateDialogFrom).
extern const UiDlgTemplate kOwnBoxTemplate;
extern const UiDlgTemplate kTimedBoxTemplate;
extern const UiDlgTemplate kScriptBoxTemplate;
UiResult boxProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);
void initRecord(Record* r, const char* text, const char* caption, uint32_t type, bool timed, int seconds);
void initScriptRecord(Record* r, const char* text, const char* caption, uint32_t type);

} // namespace dlg_box
