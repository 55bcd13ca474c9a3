#pragma once
// The responder: the headless stand-in for the user at message boxes and dialogs.
//
// Tests and macros queue answers. An answer is matched against a box by the box's caption or its
// text, against a dialog by its template name or its caption, ignoring case; the key "*" matches
// any box (or any dialog). The first queued answer that matches is used and removed.
// - A box takes the queued button id; without an answer it takes its default button.
// - A modal dialog plays the queued answer's steps in order (set a control's text, tick it, send
//   it a message, press a button), letting the messages they cause run after each step. When the
//   dialog is still open after that, or had no answer, its default button is pressed; when even
//   that leaves it open, kIdCancel; and when that fails too, it is ended with -1.
// - A modeless dialog plays a queued answer when a message loop runs out of work; without one it
//   is left alone.
// - The colour chooser (ui_color.h) takes the first queued colour answer: OK, with the custom
//   colours it names (or as they were when it names none), or Cancel. Without one it cancels.
// Every box and dialog left to its default is written to standard error, one line each, but for a
// dialog whose default the program expects of an unattended run (Ui_SetDialogDefaultExpected),
// which is only counted:
//   [<caption>] <text> (answered <id>)
//   [dialog <name> "<caption>"] not answered: pressed <id>
//   [colour chooser <initial colour>] not answered: cancelled
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_color.h"
#include "platform/ui/ui_window.h"

// Queues a box answer (a button id such as kIdYes); returns the answer's number (> 0), 0 on failure.
int UiResponder_AnswerBox(const char* key, int button);
// Queues a dialog answer without steps; returns its number (> 0), 0 on failure.
int UiResponder_AnswerDialog(const char* key);
// Steps of a queued dialog answer, played in the order they were added; 0 when the number is no
// queued dialog answer.
int UiResponder_SetText(int answer, int controlId, const char* text);
int UiResponder_SetCheck(int answer, int controlId, int state);
int UiResponder_Send(int answer, int controlId, uint32_t message, UiWParam wParam, UiLParam lParam);
int UiResponder_Press(int answer, int controlId);
// A look at the program while the dialog is up (tests: what the desktop could paint then).
int UiResponder_Look(int answer, std::function<void()> look);
// Queues a colour chooser answer: kIdOk or kIdCancel, and for OK the 16 custom colours the user
// leaves (null: as they were shown) and the colour picked (null: the one it opened with). Returns
// the answer's number (> 0), 0 on failure.
int UiResponder_AnswerColor(int button, const uint32_t custom[kUiCustomColors], const uint32_t* picked = nullptr);

// What the colour chooser was last shown: its initial colour and custom colours. 0 when it was not
// asked since the last clear. Its caption ("" for none or when it was not asked).
int UiResponder_LastColorRequest(uint32_t* initial, uint32_t custom[kUiCustomColors]);
std::string UiResponder_LastColorCaption();

// Answers queued and not yet used; dropping all of them.
int UiResponder_Pending();
void UiResponder_Clear();
// Boxes and dialogs answered by default since the last clear (also written to standard error, but
// for the expected defaults).
int UiResponder_DefaultCount();
// Every box shown since the last clear, answered or not, as "[<caption>] <text>" (tests).
std::vector<std::string> UiResponder_Boxes();

// The headless backend's side: answer a box; run a modal dialog to its end; play waiting answers
// for open modeless dialogs (1 when one was played); answer the colour chooser (1 OK, 0 Cancel).
int UiResponder_MessageBox(const char* text, const char* caption, uint32_t type);
UiResult UiResponder_RunDialog(UiWindow* dialog);
int UiResponder_ServeModeless();
int UiResponder_ChooseColor(uint32_t initial, uint32_t custom[kUiCustomColors], const char* caption, uint32_t* chosen);
