#pragma once
// The state of one running script file and the interpreter's calls between its files.
//
// Glossary
//   text        the expanded program: the lines of the script and of the files it includes, each
//               written as one blank (the line's breakpoint slot) and the line, between the
//               marker lines begin_include "<path>" and end_include, ending with an END line
//   position    index in the text of the next character the lexer reads; the text's end (and any
//               zero byte in it) reads as the end of the program
//   token       the lexer's current token: text (at most 1,535 characters), class and code
//   block kind  kBlockIf (a block IF), kBlockLineIf (a one-line IF with an ELSE on its line),
//               kBlockSelect (a SELECT whose CASE branch runs)
//   unwinding   a script error is reported (the error file) and then thrown as BasUnwind; only the
//               run loop catches it, so it never leaves this module
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/ws_records.h"
#include "script/bas_run.h"
#include "script/bas_value.h"

constexpr int kMsgScriptErrors = 494;
constexpr int kMsgMacroInterrupt = 533;

struct Workspace;
struct UiWindow;

constexpr int kBasTokenSize = 1536;
constexpr int kBasNameSize = 32; // stored variable and label names: 31 characters and a zero
constexpr int kBasMaxFor = 20;
constexpr int kBasMaxGosub = 19;
constexpr int kBasMaxLabels = 500;
constexpr int kBasMaxSubscripts = 20;
constexpr int kBasMaxDims = 19;
constexpr int kBasFileSlots = 256; // numbers 1 to 255
constexpr int kBasMaxArrayElements = 1 << 22;
// Nesting of expressions (parentheses, powers, built-in arguments): the evaluator recurses, so its
// depth is bounded to keep the stack bounded whatever the text.
constexpr int kBasMaxEvalDepth = 200;

enum BasTokenClass : int {
    kTokNone = 0,
    kTokDelimiter,
    kTokName,
    kTokNumber,
    kTokKeyword,
    kTokString,
    kTokComment,
};

constexpr int kCodeEol = 3;
constexpr int kCodeEnd = 4;
// Two-character relations are stored as one byte.
constexpr unsigned char kRelLe = 188;
constexpr unsigned char kRelNe = 189;
constexpr unsigned char kRelGe = 190;

enum BasKeyword : int {
    kKwCloseMsg = 1, kKwDelay = 2, kKwMacro = 5, kKwMacroLink = 6, kKwMacroPlay = 7, kKwOkCancel = 8,
    kKwPrintMsg = 9, kKwSuspend = 10, kKwBeginInclude = 12, kKwEndInclude = 13, kKwInclude = 14,
    kKwOpenForm = 15, kKwAddForm = 16, kKwDisplayForm = 17, kKwDeleteForm = 18, kKwGetOpenFileName = 19,
    kKwGetSaveFileName = 20, kKwWatch = 21, kKwUnwatch = 22, kKwHtmlHelp = 23, kKwMessageBox = 24,
    kKwWinExec = 25, kKwWinCall = 26, kKwPricora = 27, kKwRulora = 28, kKwAnd = 29, kKwAppend = 30,
    kKwAs = 31, kKwBreak = 32, kKwCase = 33, kKwChdir = 34, kKwClose = 35, kKwCprint = 36, kKwDefint = 37,
    kKwDefreal = 38, kKwDefstring = 39, kKwDim = 40, kKwDo = 41, kKwElse = 42, kKwElseIf = 43, kKwEnd = 44,
    kKwError = 45, kKwExit = 46, kKwFor = 47, kKwGosub = 48, kKwGoto = 49, kKwIf = 50, kKwInput = 51,
    kKwIs = 52, kKwKill = 53, kKwLclose = 54, kKwLine = 55, kKwLoop = 56, kKwLprint = 57, kKwMkdir = 58,
    kKwMod = 59, kKwName = 60, kKwNext = 61, kKwNot = 62, kKwOn = 63, kKwOpen = 64, kKwOr = 65,
    kKwOutput = 66, kKwPrint = 67, kKwReset = 68, kKwReturn = 69, kKwRmdir = 70, kKwSelect = 71,
    kKwStep = 72, kKwSwap = 73, kKwThen = 74, kKwTo = 75, kKwUntil = 76, kKwUsing = 77, kKwWhile = 78,
    kKwWrite = 79,
};

constexpr int kBlockLineIf = 11;
constexpr int kBlockIf = 50;
constexpr int kBlockSelect = 71;

struct BasToken {
    char text[kBasTokenSize];
    int cls;
    int code;
};

// A variable: a scalar (dims 0, value in `scalar`) or an array of `count` elements, numbers in
// `numbers` (longs are held exactly as doubles) or texts in `texts`. Dimension i runs from
// lower[i] to upper[i]; strides are row-major.
struct BasVar {
    char name[kBasNameSize];
    int type;
    int dims;
    int32_t lower[kBasMaxDims];
    int32_t upper[kBasMaxDims];
    int32_t stride[kBasMaxDims];
    int32_t count;
    BasValue scalar;
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

// A reference: the stored name (with its type suffix), its type and the subscripts given.
struct BasVarRef {
    char name[kBasNameSize];
    int type;
    int count;
    int32_t subs[kBasMaxSubscripts];
};

struct BasForFrame {
    char name[kBasNameSize];
    double end;
    double step;
    int32_t pos;
};

struct BasLoopRec {
    int32_t pos;
    int kind; // 1: the condition stands at DO, 2: at LOOP
};

struct BasLabel {
    char name[kBasNameSize];
    int32_t pos;
};

struct BasFileSlot {
    FILE* file;
    int kind; // 0 free, 1 input, 2 output or append
};

// A script form (OPENFORM): its items in order, each bound to a variable.
enum BasFormKind : int {
    kFormInput = 1,
    kFormPrint = 2,
    kFormChoice = 3,
    kFormCheck = 4,
    kFormOpenFile = 5,
    kFormSaveFile = 6,
};

struct BasFormItem {
    int id = 0; // the first control id of the item
    int32_t x = 0;
    int32_t y = 0;
    std::string label;
    int kind = 0;
    BasVarRef ref {};
    double min = 0; // INPUT of a number: accepted range when min < max
    double max = 0;
    int32_t width = 0;                // INPUT of a string, PRINT: characters (0 default)
    std::string last;                 // INPUT of a number: the last accepted text
    std::vector<std::string> choices; // CHOICE
    uint32_t fileFlags = 0;           // file items: the file dialog's options
    std::string extension;            // GETSAVEFILENAME: default extension
    std::string filter;
    std::string description;
};

struct BasForm {
    int32_t number = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string title;
    int unit = 1;    // 1 pixels, 2 characters
    int buttons = 1; // button set 1 to 9
    int result = 2;  // how it last ended
    int nextId = 100;
    std::vector<BasFormItem> items;
};

// The script printer's job: pages of lines of at most `columns` characters, `lines` a page.
struct BasPrintJob {
    bool active = false;
    int columns = 0;
    int lines = 0;
    std::vector<std::vector<std::string>> pages;
    std::string line; // the line being laid out
    int x = 0;        // its next column; kept from one LPRINT to the next
};

struct BasInterp {
    BasRun* run = nullptr; // the run the file belongs to; never null while it runs
    Workspace* w = nullptr;
    std::string text;
    int32_t pos = 0;
    BasToken tok {};
    int prevClass = kTokNone;
    int prevCode = 0;
    int32_t tokStart = 0;
    std::map<std::string, BasVar> vars; // by stored name in lower case
    BasForFrame fors[kBasMaxFor] {};
    int forCount = 0;
    std::vector<BasLabel> labels;
    int32_t gosubs[kBasMaxGosub] {};
    int gosubCount = 0;
    std::vector<int> blocks;
    std::vector<BasLoopRec> loops;
    int abort = 0;
    BasFileSlot files[kBasFileSlots] {};
    int8_t letterDefault[26] {};
    int32_t originX = 0;
    int32_t originY = 0;
    int relative = 0;
    std::string path;   // the script file as given
    std::string folder; // its folder, ending in '/' ("" for none)
    int openNameOk = 0;
    int saveNameOk = 0;
    int prescan = 0;
    int debugMode = 0;
    int atEnd = 0;
    std::vector<std::string> watches;
    int lastError = -1;
    int evalDepth = 0;
    std::vector<int32_t> cycleLines; // start positions of include lines refused as cycles
    std::vector<BasForm> forms;      // in creation order
    BasPrintJob print;               // from the first LPRINT to LCLOSE or the run's end
    // The debugger's state (bas_debug.cpp).
    int trace = 0;
    int32_t lastStop = -1;               // start of the line last stopped at
    std::vector<std::string> debugListing; // the debug window's listing
    std::vector<std::string> watchValues;  // "expression = value" at the last stop
    std::vector<int32_t> lineStarts;       // of the listing lines, made once
    int typed = 0;                         // a typed statement or watch runs from `text`...
    std::string heldText;                  // ...while the program's text waits here
    // The debugger's windows (bas_debug_window.cpp, bas_debug_watches.cpp).
    int watchDisplay = 1;                  // the watches window shows at a stop while there are watches
    UiWindow* watchesWindow = nullptr;     // modeless; hidden after Close until the next WATCHES
    int32_t watchesRect[4] {};             // left, top, right, bottom where it was last (all 0: never placed)
    UiWindow* debugWindow = nullptr;       // while the debug window waits for a command
    std::string submitted;                 // a command another window submitted meanwhile
};

constexpr int kBasCommandSize = 2048;

// The debugger (bas_debug.cpp). Dbg_Hook is called before each statement of a debugged run: true
// when the program is to end (QUIT). Dbg_AtEnd when the program reached its end: true to end it,
// false when a command started it again (RESTART) or ran a statement.
bool Dbg_Hook(BasInterp* s);
bool Dbg_AtEnd(BasInterp* s);
// The positions of the listing lines (made once); a line's position, -1 when there is none.
const std::vector<int32_t>& Dbg_LineStarts(BasInterp* s);
int32_t Dbg_PositionOfLine(BasInterp* s, int32_t line);
// The debug window "SBDebugDlg": the default of the debugger's command service.
struct ScriptDebugStop;
void Bas_DebugWindow(Workspace* w, const ScriptDebugStop* stop, char* command, int size);
// The listing line of a position of the program's text (0 before the first line).
int32_t Dbg_LineOfProgramPosition(BasInterp* s, int32_t pos);
// Sets (on) or clears the breakpoint mark of listing line `line`; nothing for a line that is none.
void Dbg_WriteSlot(BasInterp* s, int32_t line, bool on);
// A listing line as the debugger lists it: "%07d%c: %s", the mark character 187 for a breakpoint.
std::string Dbg_ListedLine(BasInterp* s, int32_t line);
// Whether a listing line carries a breakpoint.
bool Dbg_HasBreakpoint(BasInterp* s, int32_t line);
// The watches window "SBWatchesDlg": made or refreshed at a stop while the display flag is set and
// there are watches (bas_debug_watches.cpp).
void Dbg_ShowWatches(BasInterp* s);
void Dbg_CloseWatchesIfEmpty(BasInterp* s);
// Destroys the watches window and ends debugging (QUIT, the end of each run).
void Dbg_CloseWindows(BasInterp* s);
// A command submitted from a window other than the one the debugger waits on: it ends the wait of
// the debug window when one is open and is carried out next.
void Dbg_Submit(BasInterp* s, const std::string& command);
// The debug window's dialogs (bas_debug_dialogs.cpp): 1 for OK. The breakpoint dialog writes the
// marks itself; the watch and list-range dialogs give the command they built.
int Dbg_BreakDialog(UiWindow* owner, BasInterp* s);
int Dbg_WatchDialog(UiWindow* owner, BasInterp* s, std::string* command);
int Dbg_ListDialog(UiWindow* owner, std::string* command);
// A list control's row text ("" for none) and its selected rows (bas_debug_dialogs.cpp).
std::string Dbg_RowText(UiWindow* dialog, int list, int row);
std::vector<int> Dbg_SelectedRows(UiWindow* dialog, int list);

// Thrown by Bas_RaiseError after the report; caught by the run loop only.
struct BasUnwind {
    int error;
};

// The script module's record of a workspace: its run settings, the run going on in it and the
// last error of its last outermost run.
struct BasWsState {
    BasOptions options;
    BasRun* current = nullptr;
    int lastError = -1;
    int32_t lastTextHeight = 0; // the last text-height statement a run of the workspace ran
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotScriptRun{"script runs"};
BasWsState* Bas_WsState(Workspace* w); // null for a null workspace
// A setting of the settings file; the default when there is none (or no settings file).
void Bas_ReadSetting(const char* section, const char* key, const char* defaultValue, char* buffer, int size);

// Lexer (bas_lexer.cpp).
int Bas_NextToken(BasInterp* s);
void Bas_PutBack(BasInterp* s);
int Bas_CurChar(const BasInterp* s);
int Bas_KeywordCode(const char* word); // 0 when the word is no keyword
bool Bas_IsEol(const BasInterp* s);
bool Bas_IsEnd(const BasInterp* s);
bool Bas_IsLineEnd(const BasInterp* s); // end of line or of the program
bool Bas_IsDelim(const BasInterp* s, char c);
bool Bas_IsKeyword(const BasInterp* s, int code);
bool Bas_IsRelation(const BasInterp* s);
// A "," next: taken (true), or the token is put back (false); Bas_ExpectComma raises 25 instead.
bool Bas_NextIsComma(BasInterp* s);
void Bas_ExpectComma(BasInterp* s);
// Moves to the end of the current line (the next token read is its end of line); nothing when the
// current token already ended the line.
void Bas_SkipLine(BasInterp* s);
// Reads tokens up to and including the end of the line; an end of program is put back.
void Bas_SkipPastLineEnd(BasInterp* s);

// Expressions (bas_expr.cpp).
int Bas_EvalExpr(BasInterp* s, BasValue* value);
bool Bas_EvalCondition(BasInterp* s);
int32_t Bas_EvalLong(BasInterp* s);                   // a number, rounded; a string raises 15
double Bas_EvalNumber(BasInterp* s);                  // a number; a string raises 15
void Bas_EvalString(BasInterp* s, BasValue* value);   // a string; a number raises 15
void Bas_ReadNumberLiteral(const char* text, BasValue* value);
bool Bas_ValuesEqual(const BasValue* a, const BasValue* b, bool tolerance); // same kinds; 15 otherwise
// Reads the next token as a file number ("#" optional) and checks it is 1 to 255 (error 32).
int Bas_EvalFileNumber(BasInterp* s, bool allowZero);

// Variables (bas_vars.cpp).
int Bas_VarType(const BasInterp* s, const char* name);
void Bas_MakeRef(const BasInterp* s, const char* name, BasVarRef* ref);
int Bas_ParseSubscripts(BasInterp* s, BasVarRef* ref);
// Reads a name token (error 4 otherwise) and its subscripts into a reference.
void Bas_ParseVarRef(BasInterp* s, BasVarRef* ref);
int Bas_ReadVar(BasInterp* s, const BasVarRef* ref, BasValue* value);
void Bas_WriteVar(BasInterp* s, const BasVarRef* ref, const BasValue* value); // converts to the ref's type
void Bas_DimArray(BasInterp* s, const char* name, int dims, const int32_t* lower, const int32_t* upper);

// Errors (bas_errors.cpp).
[[noreturn]] void Bas_RaiseError(BasInterp* s, int n);
void Bas_ReportError(BasInterp* s, int n, const char* text = nullptr); // the report without the unwinding
// Error n told with its own text in place of the catalogue's (ERR still answers n).
[[noreturn]] void Bas_RaiseErrorSaying(BasInterp* s, int n, const char* text);
struct BasLineInfo {
    std::string file;
    int32_t line = 0;    // in its file, from 1
    int32_t listing = 0; // in the whole text without marker lines, from 1
    int32_t start = 0;   // position of the line's first character (its breakpoint slot)
};
BasLineInfo Bas_LineOfPosition(const BasInterp* s, int32_t pos);
// The text's line that starts at `start`, without its line end.
std::string Bas_LineAt(const std::string& text, int32_t start);

// Failed statements, told to the shell (Script_Services().statementFailed) as one line
// "<file>, line <n>: <statement>: <message>"; every script error is told so too. A watch taken
// before a statement tells afterwards whether it reported an error (a report of severity ERROR or
// worse, a box with the stop icon) or met something not built (a stand-in).
struct BasStepWatch {
    int boxes;
    int errorBoxes;
    int errorReports;
    int standIns;
};
BasStepWatch Bas_WatchStep();
bool Bas_StepReportedFailure(const BasStepWatch& watch);
// The statement whose command token starts at `pos` failed; the message is the text of the last box
// it showed, else catalogue message 910/`fallback`.
constexpr int kBasMsgNotSucceeded = 9; // "The statement did not succeed."
constexpr int kBasMsgObsolete = 11;    // "The statement is obsolete and was not run."
void Bas_ReportFailedStatement(BasInterp* s, int32_t pos, const BasStepWatch& watch, int fallback);
// A macro file that cannot be read: an error report (910/6) and the line "<path>: <message>".
void Bas_ReportUnreadableMacro(Workspace* w, const char* path);

// Loading (bas_load.cpp).
bool Bas_LoadText(BasInterp* s, const char* path);
void Bas_ScanLabels(BasInterp* s);
void Bas_ScanBlocks(BasInterp* s);
int32_t Bas_FindLabel(const BasInterp* s, const char* name); // -1 when unknown
// Looks for a macro file as written, in the script's folder and in the macro folder.
bool Bas_FindScriptFile(const BasInterp* s, const char* name, std::string* found);

// Statements (bas_stmt*.cpp).
void Bas_ExecStatement(BasInterp* s);
void Bas_Assign(BasInterp* s);
void Bas_EndRun(BasInterp* s); // the run ends before the next statement
void Bas_ExecIf(BasInterp* s);
void Bas_ExecElse(BasInterp* s, bool elseIf);
void Bas_ExecSelect(BasInterp* s);
void Bas_ExecCase(BasInterp* s);
void Bas_ExecEnd(BasInterp* s);
void Bas_ExecFor(BasInterp* s);
void Bas_ExecNext(BasInterp* s);
void Bas_ExecDo(BasInterp* s);
void Bas_ExecLoop(BasInterp* s);
void Bas_ExecExit(BasInterp* s);
void Bas_ExecGoto(BasInterp* s, bool gosub);
void Bas_ExecReturn(BasInterp* s);
void Bas_ExecFileStatement(BasInterp* s, int code);
void Bas_ExecPrintFile(BasInterp* s, int fileNumber);
void Bas_ExecInputFile(BasInterp* s, bool line);
void Bas_ExecWrite(BasInterp* s);
void Bas_CloseAllFiles(BasInterp* s);
// The file of slot n open for reading (errors 33 free, 57 open for output) or writing (33, 56).
FILE* Bas_FileForReading(BasInterp* s, int n);
FILE* Bas_FileForWriting(BasInterp* s, int n);
// Reads the fields of INPUT from a file slot or an answer text into the listed variables.
void Bas_ReadInputFields(BasInterp* s, FILE* file, const char* answer);
void Bas_ExecBox(BasInterp* s, int code);
// LPRINT, and LCLOSE (also at the end of every run): the job printed (bas_lprint.cpp).
void Bas_ExecLprint(BasInterp* s);
void Bas_EndPrintJob(BasInterp* s);
// OPENFORM, ADDFORM, DISPLAYFORM, DELETEFORM (bas_forms.cpp) and how form n last ended (error 72
// when there is no such form).
void Bas_ExecForm(BasInterp* s, int code);
int Bas_FormResult(BasInterp* s, int32_t number);
// GETOPENFILENAME and GETSAVEFILENAME.
void Bas_ExecFileDialog(BasInterp* s, bool save);
// The file dialog of a script: the path chosen into *path (its text is where the dialog starts);
// 1 chosen, 0 cancelled.
int Bas_ChooseFile(BasInterp* s, bool save, uint32_t flags, const char* extension, const char* filter,
                   const char* description, std::string* path);
void Bas_ExecProgram(BasInterp* s, int code);
// A command line as an argument vector: blanks and tabs outside double quotes separate arguments,
// the quotes are dropped, pieces next to each other join, "" is an empty argument.
std::vector<std::string> Bas_SplitCommandLine(const char* line);
void Bas_ExecPlay(BasInterp* s, bool link);
void Bas_ExecDelay(BasInterp* s);

// PRINT item lists and formats (bas_print.cpp, bas_using.cpp).
int Bas_BuildPrintText(BasInterp* s, char* out); // out: 512 bytes; 1 when the list ended with a separator
struct BasUsing {
    std::string format;
    size_t at = 0;
    int pendingFlags = 0;
};
// Lays one value out by the format and appends it, with the literal text after its field, to out.
void Bas_FormatUsing(BasInterp* s, BasUsing* format, const BasValue* value, std::string* out);

// Built-in functions (bas_builtin.cpp).
int Bas_FindBuiltin(const char* name); // index, -1 when none
void Bas_CallBuiltin(BasInterp* s, int index, BasValue* out);

// Program command lines (bas_cmdline.cpp).
void Bas_BuildCommandLine(BasInterp* s);

// The script message box: a system message box whose Escape (any answer that is none of its
// buttons) sets the run's stop request and gives the Escape button's result.
int Bas_MessageBox(BasInterp* s, const char* text, const char* caption, uint32_t style);

// Marks the program busy while a macro runs (or interactive again, around SUSPEND).
void Bas_PrepareRun(Workspace* w, bool busy);

// Window messages and the stop request, once per statement (bas_run.cpp).
void Bas_PumpMessages(Workspace* w);
bool Bas_AskInterrupt(BasInterp* s); // true when the run is to stop
