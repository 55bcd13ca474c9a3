#pragma once
// What the command road asks of the modules above it: the cursor and rubber band, the status
// line, the menus, the undo journal's menu items, view states, function-key macros, the tool bar
// and the help viewer. The road's one services table (platform/os/svc_table.h); every entry's comment
// says what its default does.
#include <cstdint>

#include "platform/os/svc_table.h"

struct Workspace;

struct CmdServices : SvcTable {
    CmdServices();

    // Cursor and rubber band (the display's input module). Defaults: nothing.
    Service<void(Workspace* w)> hideCursor;
    Service<void(Workspace* w)> showCursor;
    Service<void(Workspace* w)> cursorFollowMouse; // the cursor takes the mouse position
    // Hides the cursor, snaps its position to the nearest object, shows position and cursor.
    Service<void(Workspace* w)> snapCursorToObject;
    // The rubber band's end point for the shapes that constrain it; 1 when it gave one.
    Service<int(Workspace* w, int32_t* x, int32_t* y)> rubberBandEndPoint;
    Service<void(Workspace* w)> rubberBandOff;
    Service<void(Workspace* w)> toggleDragBox; // key B, between hide and show of the cursor
    Service<void(Workspace* w)> stepCrosshair; // key X
    Service<void(Workspace* w)> resetFindIteration; // of the standing pick filter
    // The last picked point, the previous one becoming the point before it (coordinate entry).
    Service<void(Workspace* w, int32_t x, int32_t y)> recordPickedPoint;

    // Status line. Defaults: the prompt's text (prompt N of module 2) is kept in the settings
    // block; the other two do nothing.
    Service<void(Workspace* w, int prompt)> showPrompt;
    Service<void(Workspace* w)> showMacroLine; // the last journal line
    Service<void(Workspace* w)> repeatPrompt;  // the current prompt again

    // Menus and the undo journal's items. Defaults: nothing.
    Service<void(Workspace* w, int32_t commandId, int enabled)> setMenuItemEnabled;
    Service<void(Workspace* w, int32_t commandId, int checked)> setMenuCheck;
    // After step undo (redo = 0) or redo (1) is withdrawn: enable or grey the item as the journal
    // can undo or redo.
    Service<void(Workspace* w, int redo)> refreshUndoItem;

    // View states. Defaults: 0.
    Service<int(Workspace* w)> dcodeHighlightOn;
    Service<int(Workspace* w)> activeLayerNegated;

    // Function-key macros: 1 when number n (1 to 47) has an assignment, its kind (1 a macro file)
    // in *kind; playing one. Defaults: no assignments.
    Service<int(Workspace* w, int n, int* kind)> functionKeyMacro;
    Service<void(Workspace* w, int n)> playFunctionKeyMacro;

    // The tool bar after a unit or precision change: the grid chooser, and in the custom aperture
    // editor the width field and its unit label. Defaults: nothing.
    Service<void(Workspace* w)> refreshGridList;
    Service<void(Workspace* w)> showToolBarWidth;
    Service<void(Workspace* w)> showUnits; // the status bar's unit label

    // The view's screen size and centre from the main window's client area (before a repaint).
    Service<void(Workspace* w)> recomputeViewSize;

    // Help: the topic path of a help id (1 found, 0 none); shows a topic or a command of the help
    // viewer (see app_ui.h). The shell's help pages provide both. Defaults: no topics; requests
    // are written to standard error.
    Service<int(int32_t id, char* out, int size)> helpTopicPath;
    Service<void(Workspace* w, const char* file, const char* topic)> showHelp;
};

// The road's table: filled at start-up.
CmdServices& Cmd_Services();
