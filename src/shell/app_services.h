#pragma once
// The services the shell's start-up, main window and shut-down ask of subsystems that sit beside
// or above it (menus, tool bar, status bar, command routing, macros, fonts, printing, files,
// help, modeless dialogs). Each subsystem fills its entries when it registers at start-up.
//
// An entry left null is a STAND-IN: the shell does what the comment beside the entry says
// (usually nothing) and writes one line "[stand-in] ..." to standard error the first time, so a
// missing subsystem is never mistaken for one that did its work. Results that ask a question
// (may the window close? was the font loaded?) are answered by the stand-in as stated.
#include <cstdint>

#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

struct Box;
struct Workspace;

struct AppShellServices {
    // Start-up, in the order the start-up calls them.
    void (*resetQualityStats)();                       // database-quality statistics (design rules)
    int (*newMacroRequest)(Workspace* w);              // macro-play request slot: 1 made, 0 no memory.
                                                       // Null: no slot exists and none is needed.
    int (*loadEditorMenu)(Workspace* w, const char* name); // load, attach, make current; 1 done
    void (*setupPrinter)(Workspace* w);                // printer and plotter from the settings
    void (*createStatusBar)(Workspace* w);             // when its setting asks for it
    void (*loadRecentFiles)(Workspace* w);             // "MruFiles", "MacroMruFiles" into the menus
    void (*setMenuCheck)(Workspace* w, int commandId, int checked); // check mark of a menu command
    void (*refreshToolBarButton)(Workspace* w, int commandId);
    void (*loadMacroAssignments)(Workspace* w);        // macros of function keys and menus
    void (*showCursorPosition)(Workspace* w);          // in the status bar
    void (*setWindowTitle)(Workspace* w);              // null: the title "Trazel V <version>"
    void (*loadViewPreferences)(Workspace* w);         // view, backup, tab and colour settings
    void (*loadDesignDefaults)(Workspace* w);          // folder settings and new-design defaults
    void (*refillToolBarLists)(Workspace* w);          // the tool bar's D-code and layer lists
    // The default stroke font "SIMPLE.EFN" named "Simple", made current (a font current before
    // stays current when it loads): 1 loaded, 0 failed (start-up then reports and ends). Null:
    // there are no fonts yet; start-up goes on without a default font.
    int (*loadDefaultFont)(Workspace* w);
    // Shows a status-line prompt. Null: the text is kept in the settings block's prompt field
    // (79 characters) while draw-as-you-go is on, and nothing shows it.
    int (*setPrompt)(Workspace* w, const char* text);

    // The requests posted at the end of start-up.
    int (*queueMacroPlay)(Workspace* w, const char* path); // 1 queued; the request posts 20030.
                                                           // Null: the shell posts 20030 itself.
    void (*runMacroRequest)(Workspace* w);             // command 20030. Null: the macro is not
                                                       // played and a warning says so.
    int (*openDesignFile)(Workspace* w, const char* path); // File Open of a design. Null: a
                                                           // warning says the file is not opened.
    const char* (*designExtension)(Workspace* w);      // of file type 1000; null: "cam"

    // Main window.
    void (*viewResized)(Workspace* w, int32_t width, int32_t height); // every editor's world size
    void (*layoutToolWindows)(Workspace* w);           // tool bar, status bar, layer bar
    void (*paintView)(Workspace* w);                   // null: the class background shows
    void (*routeInput)(Workspace* w, uint32_t message, UiWParam wParam); // keys, buttons, commands
    void (*requestMacroInterrupt)(Workspace* w);       // Esc while a macro runs
    void (*textEntryChar)(Workspace* w, int commandId, uint32_t character); // text commands
    void (*moveCursorByArrowKey)(Workspace* w, uint32_t key, int repeat);
    void (*cursorFollowMouse)(Workspace* w, int32_t x, int32_t y);
    void (*ctrlSelect)(Workspace* w, int begin);       // begin (1) or end (0) the Ctrl selection
    void (*menuPopupState)(Workspace* w, uintptr_t menu); // grey and check a pop-up's items
    int (*modelessIsDialogMessage)(UiMsg* msg);        // the registered modeless dialogs; null: 0
    int (*destroyModeless)(Workspace* w, UiWindow* window); // null: the window stays
    int (*isMacroSuspended)();                         // null: 0
    void (*showHelp)(Workspace* w);                    // the help of the window block's context
    int (*autosaveDesign)(Workspace* w);               // the File menu's autosave path
    void (*rubberBandOff)(Workspace* w);
    void (*hideCursor)(Workspace* w);
    void (*showCursorAtViewCentre)(Workspace* w);

    // Close request and destruction.
    void (*stopMacroRecording)(Workspace* w);
    // Each asks whether to save what it owns (the library item being edited; the modified
    // design), with the caption given: 1 the close may go on, 0 refused (Cancel, failed save).
    // Null library question: 1. Null design question: the File menu's (File_AskSave, Exit kind).
    int (*confirmLibraryItem)(Workspace* w, const char* caption);
    int (*confirmDesign)(Workspace* w, const char* caption);
    void (*saveRecentFiles)(Workspace* w);
    void (*freeMacroKeys)(Workspace* w);
    void (*freePrinter)(Workspace* w);
    void (*freePanelContext)(Workspace* w);
    void (*destroyOtherMenus)(Workspace* w);           // every editor menu but the current one
    void (*helpQuit)(Workspace* w);
    void (*freeMacroRequest)(Workspace* w);

    // Info Status.
    const char* (*editorTitle)(Workspace* w);          // null: "CAM Editor" and the like
    int (*hasTestPoints)(Workspace* w);                // null: 0
};

void App_SetShellServices(const AppShellServices& services);
const AppShellServices& App_ShellServices();
void App_ClearShellServices(); // tests

// Writes "[stand-in] <text>" to standard error once per distinct text (the first time only).
void App_StandIn(const char* text);
// Texts reported so far by App_StandIn (tests), and forgetting them.
int App_StandInCount();
bool App_StandInReported(const char* text);
void App_ResetStandIns();
