#pragma once
// The system message box: a text, a caption, a button set and an icon; answers with the
// identifier of the button pressed. The backend in force shows it (ui_backend.h): the desktop
// backend as a real box, the headless one through the responder, which answers from the answers
// queued by tests and macros, else with the default button, logged to standard error
// (headless/ui_responder.h). A function installed with Ui_SetMessageBoxBackend sees every box
// first and may answer it instead.
#include <cstdint>

struct UiWindow;

// Type flags. Bits 0-3 button set, 4-7 icon, 8-11 default button.
constexpr uint32_t kMbOk = 0;
constexpr uint32_t kMbOkCancel = 1;
constexpr uint32_t kMbAbortRetryIgnore = 2;
constexpr uint32_t kMbYesNoCancel = 3;
constexpr uint32_t kMbYesNo = 4;
constexpr uint32_t kMbRetryCancel = 5;
constexpr uint32_t kMbIconStop = 16;
constexpr uint32_t kMbIconQuestion = 32;
constexpr uint32_t kMbIconExclamation = 48;
constexpr uint32_t kMbIconInformation = 64;
constexpr uint32_t kMbDefButton2 = 0x100;
constexpr uint32_t kMbDefButton3 = 0x200;
constexpr uint32_t kMbTaskModal = 0x2000;

// Answers: the identifiers of the buttons.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// A box override. Returns the answer, or 0 to leave the box to the backend.
using UiMessageBoxFn = int (*)(UiWindow* owner, const char* text, const char* caption, uint32_t type);

// Shows a message box through the installed backend and returns the button pressed.
int Ui_SystemMessageBox(UiWindow* owner, const char* text, const char* caption, uint32_t type);

// Installs a box override (null removes it); returns the previous one.
UiMessageBoxFn Ui_SetMessageBoxBackend(UiMessageBoxFn backend);

// The buttons of a type's button set, in order (up to three); returns how many.
int Ui_MessageBoxButtons(uint32_t type, int buttons[3]);

// The answer of the default button of a type: the second or third button when the flags ask for
// it and the set has that many buttons, otherwise the first.
int Ui_MessageBoxDefaultAnswer(uint32_t type);

// What the system boxes of the run said, whoever answered them: how many were shown, how many of
// them carried the stop icon (errors), and the text of the last one ("" before the first). A batch
// run quotes the last text when a step fails, as the message the user would have read.
int Ui_MessageBoxesShown();
int Ui_ErrorBoxesShown();
const char* Ui_LastMessageBoxText();

// Unattended questions. The program installs a check that answers nonzero while nobody is there to
// answer (a macro playing); meanwhile every box the override leaves is answered by the responder
// (a queued answer, else the default button, logged), whatever the backend, so a playing macro
// never stops at a question on the desktop. Null removes the check; returns the previous one.
using UiUnattendedFn = int (*)();
UiUnattendedFn Ui_SetUnattendedCheck(UiUnattendedFn check);
// 1 while the installed check answers nonzero.
int Ui_IsUnattended();
