#pragma once
// What the macro player and recorder ask of the shell above them: its macro dialogs, menus and
// recent-macro list, and the version stamp of a recording's header. The script module's one
// services table (see platform/os/svc_table.h for the kinds of entries); every entry's comment says what
// its default does.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/svc_table.h"

struct Layer;
struct Workspace;

// What the debugger shows when it stops: its listing (the lines listed so far, newest last), the
// watches as "expression = value", the listing number of the line it stopped at, and whether the
// program is at its end; the interpreter, for the window's own dialogs (opaque here).
struct BasInterp;
struct ScriptDebugStop {
    const std::vector<std::string>* listing;
    const std::vector<std::string>* watches;
    int32_t line;
    int atEnd;
    BasInterp* interp;
};

struct ScriptServices : SvcTable {
    ScriptServices();

    // Play commands. The macro file dialog (file type 1008): save 0 open, 1 save with an overwrite
    // question; 1 with the chosen path in out, 0 cancelled. Default: nothing is chosen (the command
    // ends).
    Service<int(Workspace* w, int save, char* out, int size)> chooseMacroFile;
    // The origin pick's rubber band (shape 33 anchored at the point); arm 0 takes it away. Default:
    // nothing.
    Service<void(Workspace* w, int arm, int32_t x, int32_t y)> originRubberBand;
    // The "MacroCommentDlg" box: 1 with the typed text (lines separated by line feeds), 0 cancelled.
    // Default: cancelled.
    Service<int(Workspace* w, char* out, int size)> commentBox;
    // The "macrolist_dlg" list: the index chosen from count texts, `selected` highlighted first; -1
    // when cancelled. Default: cancelled.
    Service<int(Workspace* w, const char* const* items, int count, int selected)> chooseFromList;
    // Shows the live menu macros as the items of every editor's Macro menu. Default: the lists
    // change but no menu shows them.
    Service<void(Workspace* w)> showMenuMacros;
    // A macro was asked to play: the shell's recent-macro list takes it to its head. Default: only
    // the script module's own list keeps it.
    Service<void(Workspace* w, const char* path)> recentMacroAdded;

    // A recording's header: the current editor's title ("CAM Editor"), the version text ("7.5") and
    // the build number. Defaults: "Trazel", "0" and 0.
    Service<const char*(Workspace* w)> editorTitle;
    Service<const char*()> versionText;
    Service<int()> buildNumber;
    // The current text font (required; the shell's current style's font): its file name and its
    // name; 0 when there is none. Default: 0, and a recording's settings lines name no font.
    Service<int(Workspace* w, std::string* file, std::string* name)> currentFont;

    // A statement failed (its operation answered failure, it reported an error, it met something
    // not built, or it raised a script error) or a macro file could not be read: `line` says
    // which, as "<file>, line <n>: <statement>: <message>" or "<file>: <message>", the message
    // being what the user read. The shell makes a headless run end with exit code 1 and writes the
    // line on standard error. Default: nothing.
    Service<void(Workspace* w, const char* line)> statementFailed;

    // Handles every waiting window message while a script runs: the shell's main-loop pump, which
    // offers messages to its modeless windows and keeps commands posted to the main window for the
    // outer loop. Default: the dialog framework's pump of waiting messages.
    Service<void(Workspace* w)> pumpMessages;

    // The script's boxes. The defaults are the dialog framework's boxes; tests put theirs in their
    // place to see what a script shows and to act while it waits.
    // The message box "SBMessageBox" of PRINT, OK_CANCEL and MESSAGEBOX: the button pressed,
    // *escaped set to 1 when the box was left with Escape.
    Service<int(Workspace* w, const char* text, const char* caption, uint32_t type, int* escaped)> messageBox;
    // A box with the check box "Show this message again": *showAgain in and out (1 ticked); the
    // button pressed.
    Service<int(Workspace* w, const char* text, const char* caption, uint32_t type, int* showAgain)> noteBox;
    // The suspend box "SuspendDlg": the user works until Resume (1) or End Macro (0).
    Service<int(Workspace* w, const char* text)> suspendBox;

    // The debugger stopped: the command the user submits, into command (size bytes): a command
    // word (RUN, STEP, QUIT, TRACE ON, LIST 3 TO 5, ...) or a statement. Default: the debug window
    // "SBDebugDlg"; headless its default button runs on (quits at the program's end).
    Service<void(Workspace* w, const ScriptDebugStop* stop, char* command, int size)> debugCommand;

    // The layer commands' searches the query built-ins answer with (blanklayer!, borderlayer!): the
    // first empty layer that still has its default name, else a new layer above the highest; the
    // first layer of a type, switched on (its number, -1 when none). Defaults: none found.
    Service<Layer*(Workspace* w)> findOrAddFreeLayer;
    Service<int32_t(Workspace* w, int32_t type)> showLayerOfType;
};

// The script module's table: filled at start-up.
ScriptServices& Script_Services();
