#pragma once
// Message boxes: thin wrappers over the system box that fix style and answer, the own box with
// the check box "Show this message again" ("OwnMessageBox"), the timed box that answers its
// default button by itself when its seconds have run out ("tMessageBox", timer 1006, one tick a
// second) and the script language's box ("SBMessageBox", the own box without the check box).
// Headless the system box is answered by the responder; the own, the timed and the script box
// are dialogs, answered by the responder under their template names (unanswered: the default
// button).
#include <cstdint>

#include "platform/ui/ui_msgbox.h"

struct UiWindow;
struct Workspace;

// Answers of the wrappers.
constexpr int kUiYes = 10;
constexpr int kUiNo = 11;
constexpr int kUiCancel = 12;
constexpr int kUiOk = 0;
constexpr int kUiOkCancelled = 1;

// Task-modal system boxes without an owner.
int Ui_WarningBox(Workspace* w, const char* text, const char* caption);        // the answer
int Ui_AskYesNo(Workspace* w, const char* text, const char* caption);          // 10 Yes, 11 else
int Ui_AskYesNoCancel(Workspace* w, const char* text, const char* caption);    // 10, 11, 12
int Ui_AskOkCancel(Workspace* w, const char* text, const char* caption);       // 0 OK, 1 else
int Ui_MessageBoxFlags(Workspace* w, const char* text, const char* caption, uint32_t type);

// Timed boxes; seconds of 0 or less answer the default at once. -1 when the box cannot be made.
int Ui_RunTimedBox(UiWindow* owner, const char* text, const char* caption, uint32_t type, int seconds);
int Ui_TimedMessageBox(Workspace* w, const char* text, const char* caption, uint32_t type, int seconds);
int Ui_TimedWarning(Workspace* w, const char* text, const char* caption, int seconds);
// While a macro runs a 15-second timed warning, otherwise the warning box.
int Ui_Warn(Workspace* w, const char* text, const char* caption);

// The own box. A null flag pointer shows the system box instead; otherwise *showAgain receives
// the check box (1 ticked, it opens ticked).
int Ui_ShowAgainBox(UiWindow* owner, const char* text, const char* caption, uint32_t type, int* showAgain);
// The own box owned by the main window, task-modal: Yes/No (10 Yes, 11 else), OK/Cancel (0 OK,
// 1 else), and OK only returning the check box.
int Ui_YesNoBox(Workspace* w, const char* text, const char* caption, int* showAgain);
int Ui_OkCancelBox(Workspace* w, const char* text, const char* caption, int* showAgain);
int Ui_NoteBox(Workspace* w, const char* text, const char* caption);
// The note box of a key of the settings' "Show Messages" section (default "YES", written back so
// that the key always exists): shown only while the key is exactly "YES"; unticking its check box
// sets the key to "NO".
void Ui_NoteBoxUnlessOff(Workspace* w, const char* key, const char* text, const char* caption);

// The script language's own message box "SBMessageBox": the layout, icon,
// button sets, default button and answers of the own box, without the check box, with the button
// captions 793/1 to 793/7 (OK, Cancel, Yes, No, Abort, Retry, Ignore). Escape answers as in the
// own box (the first button of a one-button box, the third of the three-button sets, else the
// second); *escaped (may be null) receives 1 when the box was left with Escape, 0 otherwise, so
// that the script can set its stop request. -1 when the dialog cannot be made.
int Bas_ScriptMessageBox(UiWindow* owner, const char* text, const char* caption, uint32_t type,
                         int* escaped = nullptr);
// The same owned by the workspace's main window (none without one).
int Ui_ScriptMessageBox(Workspace* w, const char* text, const char* caption, uint32_t type, int* escaped = nullptr);

// Control ids of the templates (for answers queued with the responder).
constexpr int kOwnBoxText = 1000;
constexpr int kOwnBoxShowAgain = 1001;
constexpr int kBoxButton1 = 1002; // always the default push button
constexpr int kBoxButton2 = 1003;
constexpr int kBoxButton3 = 1004;
constexpr int kOwnBoxIcon = 1005;
constexpr int kTimedBoxIcon = 1000;
constexpr int kTimedBoxText = 1001;
constexpr int kTimedBoxCountdown = 1005;
constexpr uintptr_t kTimedBoxTimer = 1006;
