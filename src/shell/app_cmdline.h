#pragma once
// The command line of the workstation: a design file to open and a macro to play at start-up.
//
// The arguments are the program's argv. An argument that starts with '-' is a switch: "-M" or
// "-m" followed by a file name in the same argument ("-Mplay.mac") names the macro; "-M" alone
// takes the next argument as the macro. "-headless" (any case, the window layer reads it), the
// picture's switches (app_render_cmd.h) and Qt's own options with their values (the desktop's Qt
// takes them off before the program reads them; a headless run passes over them) are known;
// "--help" and "--version" ask for the usage and the version; any other switch is unknown and is
// refused (App_AnswerCommandLine). Any other argument names the design file. A later design file
// replaces an earlier one, a later macro an earlier one. '/' does not start a switch: on this
// system it starts an absolute path.
//
// The setting "ParseCommandLineWithSpaces" of section "Preferences" chooses the mode:
// - quoted (any value but "NO", the default): each argv element is one argument, blanks and all
//   (the shell has already taken the quotes away); an argument naming an ".exe" file is not a
//   design file; with no arguments at all the files are left as they were;
// - plain ("NO", any case): each argv element is split further at blanks, tabs, carriage returns
//   and line feeds, and every piece is an argument; there is no ".exe" test.
// A design or macro path longer than 260 characters is refused, not cut: it is not taken, and
// App_ReportCommandLineRefusals reports it once the catalogue is open.
#include <string>
#include <vector>

#include "shell/app_render_cmd.h"

constexpr int kAppArgPathMax = 260;

// The parsed command line.
struct AppCommandLine {
    std::string design;               // "" when none
    std::string macro;                // "" when none
    std::vector<std::string> refused; // the arguments refused for their length, in order
    AppRenderRequest render;          // the batch picture's switches
    bool help = false;                // --help
    bool version = false;             // --version
    std::vector<std::string> unknown; // the switches the program does not know, in order
};

// Parses in the mode the setting chooses, starting from an empty command line.
AppCommandLine App_ParseCommandLine(int argc, const char* const* argv);
// Apply the arguments to a command line: the files and the picture's switches start afresh
// (in quoted mode only when there is an argument), the refusals are added to.
void App_ParseCommandLineQuoted(int argc, const char* const* argv, AppCommandLine* line);
void App_ParseCommandLinePlain(int argc, const char* const* argv, AppCommandLine* line);

// The index of the first argument after the program name (argv[0]); argc when there is none.
int App_SkipProgramName(int argc, const char* const* argv);
// Splits a text at blanks, tabs, carriage returns and line feeds; runs of them are skipped.
std::vector<std::string> App_SplitPlain(const char* text);
int App_IsSwitchChar(char c);
int App_IsExeName(const char* token); // the extension is "exe" in any case

// Reports each refused argument as a warning (catalogue message 333/8) and forgets them.
void App_ReportCommandLineRefusals(AppCommandLine* line);

// Whether the command line is answered without running the program: an unknown switch, --help or
// --version.
bool App_CommandLineAnswersItself(const AppCommandLine& line);
// The answer, from the catalogue: the first unknown switch is refused with a line on standard
// error (333/13) and exit code 2; otherwise --help writes the usage (333/11) and --version the
// version (333/12) to standard output, exit code 0.
int App_AnswerCommandLine(const AppCommandLine& line);
