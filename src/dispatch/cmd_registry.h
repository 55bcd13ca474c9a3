#pragma once
// The routing tables and the three dispatchers: interactive commands (points and events over
// time), immediate commands (run once at their start) and numbered operations (10000 to 11193).
//
// The tables are constant data: every command id and operation number that has a case, with the
// subsystem that owns its handler and the constants its case passes. Handlers are registered at
// start-up by the modules that own them (the registry sits below them). A routed id or number
// whose handler is not registered yet is a stand-in: starting or running it reports catalogue
// message 930/1 to 930/3 naming the command or statement and its owner, and fails (the command
// finishes at once, the operation answers 0). An id or number without a case does nothing.
//
// Owners are the subsystem numbers of the program (1 design model, 2 apertures, 3 shell,
// 4 display, 5 design file, 6 Gerber, 7 editing, 8 layers and libraries, 9 macros, 10 NC data,
// 11 NC editor, 12 design rules, 17 fabrication analysis, 18 polygons, 19 CAD translators,
// 21 ODB++, 22 test fixtures, 23 panel, 24 reports, 25 AOI); 0 marks a statement whose operation
// no subsystem has claimed yet.
#include <cstdint>

struct Workspace;

enum CmdDispatcher : uint8_t {
    kCmdInteractive = 0,
    kCmdImmediate = 1,
};

enum CmdCase : uint8_t {
    kCaseHandler = 0,          // calls the registered handler (or the stand-in)
    kCaseNothing = 1,          // the case exists and does nothing
    kCaseRetired = 2,          // operations: the retired-statement warning, nothing changes
    kCaseUnderConstruction = 3, // operations: "This feature is under construction."
};

struct CmdRoute {
    int32_t id;
    uint8_t dispatcher; // CmdDispatcher
    uint8_t owner;      // subsystem number
    uint8_t caseKind;   // CmdCase
    int32_t arg1;       // the constants of the case (a code, a kind, a switch); 0 when none
    int32_t arg2;
};

constexpr uint8_t kOpZeroUndeclared = 1; // the arguments the statement does not declare become 0

struct OpRoute {
    int32_t op;
    uint8_t owner;
    uint8_t caseKind;
    uint8_t flags;
    int32_t constant; // the constant of an operation family (a kind, a bit, a code); 0 when none
};

constexpr int32_t kOpFirst = 10000;
constexpr int32_t kOpLast = 11193;
constexpr int32_t kCmdIdLimit = 2048; // routed command ids lie below this

// One operation call as its handler receives it.
struct CmdOpCall {
    int32_t op;
    int32_t a[5];
    const char* text; // null when the statement has none
    int32_t constant; // OpRoute::constant
};

using CmdInteractiveFn = void (*)(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route);
using CmdImmediateFn = int32_t (*)(Workspace* w, int32_t x, int32_t y, const CmdRoute& route);
using CmdOpFn = uint8_t (*)(Workspace* w, const CmdOpCall& call);

// Registration: 1 when the id (number) has a case of that dispatcher, 0 otherwise (nothing is
// stored). A null function puts the stand-in back. A later registration replaces an earlier one.
int Cmd_RegisterInteractive(int32_t id, CmdInteractiveFn fn);
int Cmd_RegisterImmediate(int32_t id, CmdImmediateFn fn);
int Cmd_RegisterOp(int32_t op, CmdOpFn fn);
// An operation whose answer is not whether it succeeded: it tells whether a value changed (0: the
// value was already so), or it has a meaning of its own ("edit_layer@" answers 0 once
// it has named the layer). Registered like any other; a batch run counts only its reports.
int Cmd_RegisterOpOwnAnswer(int32_t op, CmdOpFn fn);
// Whether the operation's answer 0 means it failed: 1 for a handler case (registered without an
// answer of its own, or still a stand-in) and for the under-construction case; 0 for the cases
// that do nothing or warn by design, for a number without a case and for an answer of its own.
int Cmd_OpAnswerIsOutcome(int32_t op);

// Every handler back to its stand-in, the shell's own handlers of this module registered again.
void Cmd_ResetHandlers();

// The dispatchers, over the current command id of the command block.
// Interactive: 1 when the id has an interactive case (the handler, or the stand-in, has run).
int32_t Cmd_DispatchInteractive(Workspace* w, int32_t x, int32_t y, int32_t event);
// Immediate: the handler's result; 0 without a case and for a stand-in.
int32_t Cmd_DispatchImmediate(Workspace* w, int32_t x, int32_t y);
// Operations: the handler's byte result; 0 without effect for a number outside 10000 to 11193,
// one without a case, one that does nothing, a stand-in and the under-construction box.
uint8_t Cmd_DispatchOp(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       const char* text);
// The warning of a retired statement: catalogue message 343/4 with the name (cut to 255
// characters), caption 343/3; nothing changes. Returns the box's answer.
int Cmd_ShowRetired(Workspace* w, const char* statement);

// The tables. Route lookups give null for an id (number) without a case.
const CmdRoute* Cmd_CommandRoute(int32_t id);
const OpRoute* Cmd_OpRoute(int32_t op);
int Cmd_CommandRouteCount();
const CmdRoute* Cmd_CommandRouteAt(int index); // in id order; null outside the table
int Cmd_OpRouteCount();
const OpRoute* Cmd_OpRouteAt(int index);
// Whether starting the id (running the number) reaches real work: a registered handler, or a case
// that needs none. 0 for a stand-in and for an id without a case.
int Cmd_CommandImplemented(int32_t id);
int Cmd_OpImplemented(int32_t op);

// The command's menu item as a user reads it ("File > Setup > Save Defaults", the editor's menu
// left out), or "This command" when no menu shows it; a bounded copy into out.
void Cmd_MenuLabelOfCommand(int32_t id, char* out, int size);
// A command that this version does not build: the user reads "<menu item> is not available in
// this version."; the subsystem it comes with (catalogue module 931, `owner`) goes to standard
// error once.
void Cmd_ReportNotBuilt(int32_t id, int owner);

// A reader or writer that a registered operation needs is not built yet: "[stand-in] <what>" goes
// to standard error once, the user reads that the statement being run is not available in this
// version (930/2; 930/3 for an operation without a statement, 930/1 with "This command" outside any
// operation), and it counts as a stand-in, so that a batch run takes the statement for failed.
void Cmd_ReportMissingPart(const char* what);

// How many stand-ins have reported since the last reset (tests, and the script's failure check).
int Cmd_NotImplementedCount();
void Cmd_ResetNotImplementedCount();
