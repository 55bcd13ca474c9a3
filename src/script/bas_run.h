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

// Plays a macro: marks the program busy, runs the file and every file it chains to with
// MACRO_LINK, ends the active command unless the run was aborted, and makes the program
// interactive again. Nothing while the suspend box shows or for a null path. Returns 0.
// The workspace may be null (batch checks and tests): then nothing of the program is touched.
int Bas_RunMacro(Workspace* w, const char* path, int relative, int32_t originX, int32_t originY, int debug);

// 1 while a macro or script runs (at any depth), else 0.
int Bas_IsRunning();

// Runs one file in a new interpreter state. 0 when it ran (*result: 1 when it was aborted by
// EXIT or a confirmed stop, else 0), 1 when it could not be loaded (a file that cannot be read is
// reported as an error, and told to the shell as a failure).
int Bas_RunFile(Workspace* w, const char* path, int relative, int32_t originX, int32_t originY, int* result,
                int debug);

// The stop request: set by the user (Ctrl+C, Escape, Cancel in the script's boxes), checked once
// before every statement, where the user is asked to confirm it. A stop signal to the process
// (SIGINT, SIGTERM) ends every run at once, unasked, and no chained file starts after it;
// Bas_StopRequested answers 1 while either is pending.
void Bas_SetStopRequest();
void Bas_ClearStopRequest();
int Bas_StopRequested();

// The pending chained file of MACRO_LINK (at most 263 characters; a longer name is cut).
void Bas_ChainTo(const char* name);
const char* Bas_ChainedName();

// Whether the suspend box of SUSPEND is showing (new macro requests are refused meanwhile).
int Bas_SuspendBoxShowing();

// The folder in which "basic.err" is written; null or "" means the current working folder.
// The shell sets it at start-up; tests point it at a folder of their own.
void Bas_SetErrorFolder(const char* folder);
// The path of the error file as it is written now.
const char* Bas_ErrorFilePath();

// The script printer's settings file "lprint.dm" beside the settings file, the PDF it names for
// LPRINT's output ("lprint.pdf" in that folder when none is named), and naming it (1 written).
std::string Bas_PrinterSettingsPath();
std::string Bas_PrinterOutput();
int Bas_SetPrinterOutput(const char* path);

// The text of script error n (0 to kBasErrorCount - 1) from the message catalogue.
const char* Bas_ErrorText(int n);

// The number of the last script error raised since the outermost run began, -1 when none.
int Bas_LastError();

// Limits for runs of untrusted text (the fuzz target, batch checks):
// - a run ends, as aborted, after that many statements (0: no limit);
// - in the sandbox every statement that changes files or folders, starts a program or plays or
//   chains another macro raises error 58 (access denied), and includes are not expanded.
void Bas_SetStepLimit(int64_t statements);
// The file that collects the standard output of the programs scripts start (appended to); null
// or "" leaves them the program's own output.
void Bas_SetProgramOutput(const char* path);
void Bas_SetSandbox(int on);
