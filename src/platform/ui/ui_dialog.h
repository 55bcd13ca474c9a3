#pragma once
// Dialog windows at the message level: a dialog window made from a template, driven by a dialog
// procedure, modal (a nested loop until Ui_EndDialog) or modeless (its messages reach it through
// Ui_IsDialogMessage in the caller's loop).
//
// The template is opaque here. The dialog framework describes it through the window layer's
// services table (ui_services.h): the template's name (which the responder matches answers
// against), caption, client size, default button, and the building of its controls as child
// windows. Without the framework a dialog window has a default size, no controls and the default
// button kIdOk.
//
// A dialog procedure answers nonzero for a message it handled and 0 to leave it to the default
// handling: kWmClose becomes the command kIdCancel, Enter the default button's command, Escape
// kIdCancel. For kWmInitDialog its answer only says whether it set the focus itself (0).
#include <cstdint>

#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

struct UiDialogTemplate;

using UiDlgProc = UiResult (*)(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);

// Makes a dialog window owned by `owner` (hidden), builds its controls and sends kWmInitDialog
// with `initParam` to `proc`. Null when there is no procedure or the window could not be made.
UiWindow* Ui_CreateDialogWindow(const UiDialogTemplate* dialogTemplate, UiWindow* owner, UiDlgProc proc,
                                UiLParam initParam);
// Runs a modal dialog: makes it, disables the owner, shows it and runs the backend's modal loop
// until Ui_EndDialog; then enables the owner (when it was enabled), destroys the dialog and
// returns the result. -1 when the dialog could not be made or the loop saw kWmQuit (which it
// passes on to the outer loop). Headless the responder answers the dialog.
UiResult Ui_RunModalDialog(const UiDialogTemplate* dialogTemplate, UiWindow* owner, UiDlgProc proc,
                           UiLParam initParam);
// The same for a dialog that asks a question: while unattended (ui_msgbox.h) it is not shown and
// the responder answers it, whatever the backend.
UiResult Ui_RunModalQuestion(const UiDialogTemplate* dialogTemplate, UiWindow* owner, UiDlgProc proc,
                             UiLParam initParam);
// Ends a modal dialog with a result (its loop returns once the current message is handled); a
// modeless dialog is hidden and marked ended. 0 for a window that is no dialog.
int Ui_EndDialog(UiWindow* dialog, UiResult result);
// Ui_EndDialog was called, and with what.
bool Ui_DialogEnded(UiWindow* dialog);
UiResult Ui_DialogResult(UiWindow* dialog);
// Whether a window is a dialog window; its template name ("" when none), template and procedure.
bool Ui_IsDialogWindow(UiWindow* window);
const char* Ui_DialogName(UiWindow* dialog);
const UiDialogTemplate* Ui_DialogTemplate(UiWindow* dialog);
// The default button's id; changing it (the framework, or a procedure that moves the default).
int Ui_GetDialogDefaultId(UiWindow* dialog);
int Ui_SetDialogDefaultId(UiWindow* dialog, int id);
// The command Enter sends when it is not the default button's: an edit dialog whose Enter moves to
// the next field (command 1) keeps OK as its default, which a headless run presses unanswered.
int Ui_SetDialogEnterId(UiWindow* dialog, int id);
// A dialog whose default button is the answer the program means an unattended run to give (the
// start banner, which closes by itself): left unanswered, the responder presses it without a line
// on standard error, which a batch run keeps for failures and losses. 0 for a window that is no
// dialog.
int Ui_SetDialogDefaultExpected(UiWindow* dialog, bool expected);
bool Ui_DialogDefaultExpected(UiWindow* dialog);
// The dialog windows that exist, topmost first (the newest, unless another was brought to the
// top): Ui_NextDialogWindow(null) gives the first, Ui_NextDialogWindow(d) the one after d.
UiWindow* Ui_NextDialogWindow(UiWindow* after);

// Offers a message to a dialog: when it is for the dialog or one of its controls, the dialog
// handles it (Tab and Shift+Tab move the focus between tab-stop controls, Enter presses the
// default button, Escape kIdCancel, unless the focus control asks for those keys with
// kWmGetDlgCode; everything else is translated and dispatched) and the answer is 1; otherwise 0.
int Ui_IsDialogMessage(UiWindow* dialog, UiMsg* msg);

// The modal loop every backend may use: takes messages (offering each to the message-filter
// hooks with kMsgfDialogBox, then to Ui_IsDialogMessage) until the dialog has ended or gone.
// Returns the dialog's result, or -1 after kWmQuit (posted again for the outer loop) or when
// nothing can arrive any more.
UiResult Ui_RunModalLoop(UiWindow* dialog);

// The default handling of the dialog windows (what a dialog procedure leaves alone).
UiResult Ui_DefDialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);
// Moves the focus to the dialog's next tab stop (the next-control message); 1. The edit dialogs
// whose Enter goes to the next field route command 1 to it.
int Ui_NextDlgCtl(UiWindow* dialog);
