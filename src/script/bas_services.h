#pragma once
// What the script interpreter needs of the modules above it, registered by them at start-up.
//
// The interpreter sits below the application shell, so it declares the services it calls and the
// program registers them (the lower module declares, the higher one provides). Every table is copied at registration; a null table, or a null entry, means "not
// registered". What happens without a registration is said at each entry: program commands and
// queries never succeed silently, they raise a script error of their own.
#include <cstdint>

struct Workspace;

// The shell's windows, boxes and viewers.
struct BasShellServices {
    // Handles every waiting window message of the main loop. Without it the interpreter takes and
    // dispatches the queued messages itself.
    void (*pumpMessages)(Workspace* w);
    // Shows (1) or hides (0) the drawing cursor around a macro run. Without it: nothing.
    void (*showCursor)(Workspace* w, int shown);
    // The progress notice of PRINT_MSG and CLOSE_MSG. Without it the text is kept for
    // Bas_NoticeText.
    void (*showNotice)(Workspace* w, const char* text);
    void (*hideNotice)(Workspace* w);
    // The modal input box "INPUT_DLG": the prompt; the answer (at most size - 1 characters).
    // 1 for OK, 0 for Cancel. Without it a plain input dialog of the window system is shown, which
    // the headless responder answers (bas_dialogs.h).
    int (*inputBox)(Workspace* w, const char* prompt, char* answer, int size);
    // The suspend box "SuspendDlg": lets the user work until Resume (1) or End Macro (0). Without
    // it a plain modeless dialog of the window system is shown (bas_dialogs.h).
    int (*suspendBox)(Workspace* w, const char* text);
    // The script's own message box "SBMessageBox" of PRINT, OK_CANCEL and MESSAGEBOX:
    // the button pressed, *escaped set to 1 when the box was left with Escape. Without it the
    // system message box is shown and a box closed without one of its buttons counts as Escape.
    int (*messageBox)(Workspace* w, const char* text, const char* caption, uint32_t type, int* escaped);
    // A message box with the check box "Show this message again": *showAgain in and out (1
    // ticked). Returns the button pressed. Without it a system message box is shown and the check
    // box is taken as left ticked.
    int (*noteBox)(Workspace* w, const char* text, const char* caption, uint32_t type, int* showAgain);
    // Shows a text file (the error file "basic.err") in the text editor. Without it the file's
    // lines are written to standard error.
    void (*editTextFile)(Workspace* w, const char* path);
    // Shows a topic of a compiled help file. Without it the request is written to standard error.
    void (*showHelp)(Workspace* w, const char* file, const char* topic);
};
void Bas_SetShellServices(const BasShellServices* services);
const BasShellServices* Bas_ShellServices(); // never null: the empty table when none is registered

// The notice text shown by PRINT_MSG while no shell notice is registered ("" when hidden).
const char* Bas_NoticeText();
