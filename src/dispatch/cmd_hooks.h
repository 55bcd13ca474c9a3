#pragma once
// What the command road asks of the modules above it: the cursor and rubber band, the status line,
// the menus, the undo journal, view states, function-key macros, the tool bar and the help viewer.
// The program registers the table at start-up (the lower module declares, the higher provides).
//
// An entry left null is a STAND-IN: the road does what the comment says (usually nothing) and
// writes "[stand-in] <text>" to standard error the first time, so that a missing subsystem is
// never mistaken for one that did its work. Queries answer as stated.
#include <cstdint>

struct Workspace;

struct CmdShellHooks {
    // Cursor and rubber band (the display).
    void (*hideCursor)(Workspace* w);
    void (*showCursor)(Workspace* w);
    void (*cursorFollowMouse)(Workspace* w);  // the cursor takes the mouse position
    // Hides the cursor, snaps its position to the nearest object, shows position and cursor.
    void (*snapCursorToObject)(Workspace* w);
    // The rubber band's end point for the shapes that constrain it; 1 when it gave one.
    int (*rubberBandEndPoint)(Workspace* w, int32_t* x, int32_t* y);
    void (*rubberBandOff)(Workspace* w);
    void (*toggleDragBox)(Workspace* w);      // key B, between hide and show of the cursor
    void (*stepCrosshair)(Workspace* w);      // key X
    void (*resetFindIteration)(Workspace* w); // of the standing pick filter
    // The last picked point, the previous one becoming the point before it (coordinate entry).
    void (*recordPickedPoint)(Workspace* w, int32_t x, int32_t y);
    // Status line. Null prompt: the text of prompt N (module 2) is kept in the settings block.
    void (*showPrompt)(Workspace* w, int prompt);
    void (*showMacroLine)(Workspace* w);      // the last journal line; null: nothing
    void (*repeatPrompt)(Workspace* w);       // the current prompt again; null: nothing
    // Menus and the undo journal. Null: nothing (no menu bar yet).
    void (*setMenuItemEnabled)(Workspace* w, int32_t commandId, int enabled);
    void (*setMenuCheck)(Workspace* w, int32_t commandId, int checked);
    // After step undo (redo = 0) or redo (1) is withdrawn: enable or grey the item as the journal
    // can undo or redo.
    void (*refreshUndoItem)(Workspace* w, int redo);
    // View states. Null: 0.
    int (*dcodeHighlightOn)(Workspace* w);
    int (*activeLayerNegated)(Workspace* w);
    // Function-key macros: 1 when number n (1 to 47) has an assignment, its kind (1 a macro file)
    // in *kind; playing one. Null: no assignments.
    int (*functionKeyMacro)(Workspace* w, int n, int* kind);
    void (*playFunctionKeyMacro)(Workspace* w, int n);
    // The tool bar after a unit or precision change: the grid chooser, and in the custom aperture
    // editor the width field and its unit label. Null: nothing.
    void (*refreshGridList)(Workspace* w);
    void (*showToolBarWidth)(Workspace* w);
    // The view's screen size and centre from the main window's client area (before a repaint).
    void (*recomputeViewSize)(Workspace* w);
    // Help: the topic path of a help id (1 found, 0 none); shows a topic or a command of the help
    // viewer (see app_ui.h). Null: no topics; requests are written to standard error.
    int (*helpTopicPath)(int32_t id, char* out, int size);
    void (*showHelp)(Workspace* w, const char* file, const char* topic);
};

void Cmd_SetShellHooks(const CmdShellHooks& hooks);
const CmdShellHooks& Cmd_ShellHooks();
void Cmd_ClearShellHooks(); // tests

// Writes "[stand-in] <text>" to standard error once per distinct text.
void Cmd_StandIn(const char* text);
bool Cmd_StandInReported(const char* text);
void Cmd_ResetStandIns();
