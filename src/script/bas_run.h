#pragma once
// Running scripts and macros.
//
// A script file is expanded (its "!include" lines replaced by the files they name), checked by
// two pre-scans (labels, block structure) and run statement by statement. A script fault is a
// numbered error (0 to 76, and kBasErrCommandUnavailable and the others below): it is written to
// the error file "basic.err" with the file and line it came from, shown, and it ends the file's
// run. A script error, and a program command line whose operation fails, reports an error or meets
// something not built, is told to the shell as a failed statement (script_services.h), which makes
// a batch run's exit code 1. Every call here is made on the user-interface thread; runs nest
// (MACRO_PLAY).
#include <cstdint>
#include <string>

struct Workspace;

// Errors of our own, after the 77 numbered errors of the language.
constexpr int kBasErrCommandUnavailable = 77; // no longer raised: the command road is always there
constexpr int kBasErrQueryUnavailable = 78;   // a query whose subsystem does not answer it yet
constexpr int kBasErrIncludeCycle = 79;       // an "!include" of a file that is being included
constexpr int kBasErrStatementUnavailable = 80; // forms, file dialogs and printing, not available yet
constexpr int kBasErrPlayTooDeep = 81;        // MACRO_PLAY nested more than kBasMaxPlayDepth deep
constexpr int kBasErrorCount = 82;
constexpr int kBasMaxPlayDepth = 32;

// The settings of script runs that outlive one run. Whoever sets them owns them: a workspace
// keeps its own (Bas_OptionsOf), a test or the fuzz target gives its run a copy.
struct BasOptions {
    // A run ends, as aborted, after that many statements (0: no limit).
    int64_t stepLimit = 0;
    // In the sandbox every statement that changes files or folders, starts a program or plays or
    // chains another macro raises error 58 (access denied), and includes are not expanded.
    int sandbox = 0;
    // The folder in which "basic.err" is written; "" means the current working folder.
    std::string errorFolder;
    // The file that collects the standard output of the programs scripts start (appended to); ""
    // leaves them the program's own output.
    std::string programOutput;
};

// One macro run: what the files of one run share, nested (MACRO_PLAY) and chained (MACRO_LINK)
// alike. The run's entry point makes it and passes it to every handler and query of the run; a
// run without a workspace (batch checks, tests) works the same. While a run of a workspace lasts,
// the workspace knows it, so that the user's stop request reaches that run and no other.
struct BasRun {
    Workspace* w = nullptr; // may be null: then nothing of the program is touched
    BasOptions options;     // taken when the run is made
    int stop = 0;           // the user's stop request, asked about before the next statement
    int firstCommand = 1;   // no command line has run yet: the next captures the relative offset
    int pendingCapture = 0;
    int32_t offsetX = 0; // the relative-placement offset of a run played at an origin
    int32_t offsetY = 0;
    std::string chained; // the pending chained file of MACRO_LINK
    int lastError = -1;  // the last script error raised in the run, -1 when none
    int runDepth = 0;    // files running now
    int macroDepth = 0;  // macro plays running now
    int64_t steps = 0;   // statements run, against the step limit
    int suspendShowing = 0;
};

// Plays a macro in the run: marks the program busy, runs the file and every file it chains to
// with MACRO_LINK, ends the active command unless the run was aborted, and makes the program
// interactive again. Nothing while the run's suspend box shows or for a null path. Returns 0.
int Bas_RunMacroIn(BasRun* run, const char* path, int relative, int32_t originX, int32_t originY, int debug);
// Plays a macro in the workspace: in the workspace's run when one is running (a macro a command
// of it plays), else in a new run with the workspace's options. The workspace may be null.
int Bas_RunMacro(Workspace* w, const char* path, int relative, int32_t originX, int32_t originY, int debug);

// 1 while a macro or script of the workspace runs (at any depth), else 0.
int Bas_IsRunning(const Workspace* w);

// Runs one file in the run, in a new interpreter state. 0 when it ran (*result: 1 when it was
// aborted by EXIT or a confirmed stop, else 0), 1 when it could not be loaded (a file that cannot
// be read is reported as an error, and told to the shell as a failure).
int Bas_RunFile(BasRun* run, const char* path, int relative, int32_t originX, int32_t originY, int* result,
                int debug);

// The stop request: set by the user (Ctrl+C, Escape, Cancel in the script's boxes), checked once
// before every statement, where the user is asked to confirm it. A stop signal to the process
// (SIGINT, SIGTERM) ends every run at once, unasked, and no chained file starts after it;
// Bas_StopRequested answers 1 while either is pending. The workspace's request reaches the run of
// that workspace; without a running macro there it does nothing.
void Bas_SetStopRequest(Workspace* w);
int Bas_StopRequested(const BasRun* run);

// The pending chained file of MACRO_LINK (at most 263 characters; a longer name is cut).
void Bas_ChainTo(BasRun* run, const char* name);

// Whether the suspend box of SUSPEND of the workspace's run is showing (new macro requests are
// refused meanwhile).
int Bas_SuspendBoxShowing(const Workspace* w);

// The workspace's settings of script runs; null for a null workspace.
BasOptions* Bas_OptionsOf(Workspace* w);
// The path of the error file "basic.err" under the options.
std::string Bas_ErrorFilePath(const BasOptions& options);

// The script printer's settings file "lprint.dm" beside the settings file, the PDF it names for
// LPRINT's output ("lprint.pdf" in that folder when none is named), and naming it (1 written).
std::string Bas_PrinterSettingsPath();
std::string Bas_PrinterOutput();
int Bas_SetPrinterOutput(const char* path);

// The text of script error n (0 to kBasErrorCount - 1) from the message catalogue.
const char* Bas_ErrorText(int n);

// The last text-height statement (231, 232 or 233; 0 before any) a macro of the workspace ran:
// while a macro runs, a height given by "textheight@" for a stroke font is scaled by the text
// module. Setting it is for tests.
int32_t Bas_LastTextHeightToken(const Workspace* w);
void Bas_SetLastTextHeightToken(Workspace* w, int32_t token);

// The number of the last script error raised in the workspace's last outermost run (or in the
// running one), -1 when none.
int Bas_LastError(const Workspace* w);
