#pragma once
// The shell's one services table: the steps of start-up, of the main window and of its close
// that call into the shell's other parts (menus, tool bar, status bar, command routing, macros,
// files) or into subsystems not built yet (fonts, printing, help, test points).
//
// The shell is the top tier, so nothing above it fills this table: the shell's own parts fill
// the entries they provide at start-up (App_RegisterProgram, App_RegisterShellUi), and the
// table exists so that a test can put its own function in place of a step (the start-up order,
// the main window's reactions). Required entries report "[unregistered] shell.<entry>" while
// unfilled and then do what the comment beside them says; stand-ins report what is missing.
#include <cstdint>

#include "model/geom_types.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

struct Workspace;

struct AppShellServices : SvcTable {
    AppShellServices();

    // Start-up, in the order the start-up calls them.
    // Macro-play request slot: 1 made, 0 no memory (start-up then ends). Unfilled: 1.
    Service<int(Workspace* w)> newMacroRequest;
    Service<int(Workspace* w, const char* name)> loadEditorMenu; // load, attach, make current; 1 done
    Service<void(Workspace* w)> setupPrinter;     // the plot device and report printer from the settings
    Service<void(Workspace* w)> createStatusBar;  // when its setting asks for it
    Service<void(Workspace* w)> loadRecentFiles;  // "MruFiles", "MacroMruFiles" into the menus
    Service<void(Workspace* w, int commandId, int checked)> setMenuCheck; // check mark of a menu command
    // The tool bar's look of a menu command; the tool bar shows no menu command's button, so by
    // default nothing changes.
    Service<void(Workspace* w, int commandId)> refreshToolBarButton;
    Service<void(Workspace* w)> loadMacroAssignments; // macros of function keys and menus
    Service<void(Workspace* w)> showCursorPosition;   // in the status bar
    Service<void(Workspace* w)> setWindowTitle;       // unfilled: the title "Trazel V <version>"
    Service<void(Workspace* w)> loadViewPreferences;  // view, backup, tab and colour settings
    Service<void(Workspace* w)> loadDesignDefaults;   // folder settings and new-design defaults
    Service<void(Workspace* w)> refillToolBarLists;   // the tool bar's D-code and layer lists
    // The default stroke font "SIMPLE.EFN" named "Simple", made current (a font current before
    // stays current when it loads): 1 loaded, 0 failed (start-up then reports and ends).
    // Unfilled: 1, start-up goes on without a default font.
    Service<int(Workspace* w)> loadDefaultFont;
    // Shows a status-line prompt. Unfilled: the text is kept in the settings block's prompt field
    // (79 characters) while draw-as-you-go is on, and nothing shows it.
    Service<int(Workspace* w, const char* text)> setPrompt;

    // The requests posted at the end of start-up.
    // 1 queued; the request posts 20030. Unfilled: 0, and the shell posts 20030 itself.
    Service<int(Workspace* w, const char* path)> queueMacroPlay;
    // Command 20030. Unfilled: the macro is not played and a warning says so.
    Service<void(Workspace* w)> runMacroRequest;
    // File Open of a design. Unfilled: a warning says the file is not opened.
    Service<int(Workspace* w, const char* path)> openDesignFile;

    // Main window.
    Service<void(Workspace* w, uint32_t message, UiWParam wParam)> routeInput; // keys, buttons, commands
    Service<void(Workspace* w)> requestMacroInterrupt; // Esc while a macro runs
    Service<void(Workspace* w, int commandId, uint32_t character)> textEntryChar; // the text commands' typed keys
    Service<void(Workspace* w, uint32_t key, int repeat)> moveCursorByArrowKey;
    // A mouse move at client point (x, y), already stored in the workspace's mouse record.
    Service<void(Workspace* w, int32_t x, int32_t y)> cursorFollowMouse;
    Service<int(Workspace* w, UiWindow* window)> destroyModeless; // unfilled: the window stays
    Service<void(Workspace* w)> showHelp;         // the help of the window block's context
    Service<int(Workspace* w)> autosaveDesign;    // the File menu's autosave path
    Service<void(Workspace* w)> rubberBandOff;
    Service<void(Workspace* w)> hideCursor;
    Service<void(Workspace* w)> showCursorAtViewCentre;

    // Close request and destruction.
    Service<void(Workspace* w)> stopMacroRecording;
    // Each asks whether to save what it owns (the library item being edited; the modified
    // design), with the caption given: 1 the close may go on, 0 refused (Cancel, failed save).
    // Unfilled: the item question answers 1; the design question is the File menu's
    // (File_AskSaveDesign, Exit kind).
    Service<int(Workspace* w, const char* caption)> confirmLibraryItem;
    Service<int(Workspace* w, const char* caption)> confirmDesign;
    Service<void(Workspace* w)> saveRecentFiles;
    Service<void(Workspace* w)> freeMacroKeys;
    Service<void(Workspace* w)> freePrinter;      // the report printer freed at shut-down
    Service<void(Workspace* w)> freePanelContext; // the panel editor's data, at the window's close
    Service<void(Workspace* w)> destroyOtherMenus; // every editor menu but the current one
    Service<void(Workspace* w)> freeMacroRequest;

    // Info Status.
    Service<int(Workspace* w)> hasTestPoints; // whether a net of the design has test points

    // What the menus' greying asks of other modules.
    Service<int(Workspace* w)> panelSymbolCount;
    Service<int(Workspace* w)> stepRepeatInUse;
    Service<int(Workspace* w)> ncEnteredFromPanel;
    Service<int(Workspace* w)> aoiFlagFilePresent;
    Service<int(Workspace* w)> ncToolTableCount;

    // The display's answers the view commands and the grid switches use; tests put fixed ones in
    // their place. The extents of the shown layers of the current editor: 1 with a box, 0 none.
    Service<int(Workspace* w, Box* box)> visibleExtents;
    Service<void(Workspace* w, int mode)> drawGrid; // 10 draw, 6 take off the screen

    // What the view commands ask of the display and the indicator window.
    Service<void(Workspace* w)> setCloseSize; // the close-up's world size; unfilled: the size kept
    Service<void(Workspace* w, int shown)> showGraphicsOffIndicator;
    Service<void(Workspace* w, int shape, int32_t x, int32_t y)> setRubberBand; // shape 0: off

    // What the tool bar's controls open or ask of other modules. Unfilled, the dialogs answer 0
    // (not confirmed) and show nothing.
    Service<int(Workspace* w)> toolBarCopies;                // the copy count; the stand-in shows 1
    Service<int(Workspace* w)> layerCopyToDialog;            // "LAYERCOPYTO_DLG"; 1 when confirmed
    Service<int(Workspace* w, int* choice)> layerListDialog; // 1 chosen: 0 the current layer, n layer n - 1
    Service<int(Workspace* w, const char* text)> refdesInUse; // 1 in use (it reports that itself)
    Service<int(int32_t command)> isPickEditCommand; // the commands that work on a selection
    Service<void(Workspace* w)> renamePatternDialog; // "QPART_RENAME_PATTERN_DLG"
    Service<int(Workspace* w)> probeFilterDialog;    // "FILTER_DIALOG"; 1 when confirmed
    // The probe and fixture editors' buttons (create, export, configure, drop pins, check, drill,
    // visibility), by control id.
    Service<void(Workspace* w, int control)> fixtureButton;

    // What the editor switches ask of other modules: the fixture module prepares and finishes
    // its editors' data.
    Service<int(Workspace* w, int editor)> prepareFixture; // bed of nails or flying probe data; 1
    Service<void(Workspace* w, int editor)> finishFixture;
    Service<void(Workspace* w)> closeErrorPanels;  // error control panel, DRC results window
    Service<void(Workspace* w)> refreshPanel;      // panel data and its NC display
    Service<void(Workspace* w, int fromPanel)> setNcEnteredFromPanel;
};

AppShellServices& App_ShellServices();
