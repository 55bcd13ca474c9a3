// Statements that start other programs (WINEXEC, WINCALL, PRICORA, RULORA) and other macros
// (MACRO_PLAY, MACRO_LINK).
//
// A program's command line is split into an argument vector, never handed to a shell: blanks and
// tabs outside double quotes separate arguments; a double quote starts or ends a quoted stretch,
// whose blanks belong to the argument; the quotes themselves are dropped, pieces written next to
// each other join into one argument (a"b c"d is the one argument ab cd), and "" is an empty
// argument. Backslashes and every other character are taken as they stand. The first argument is
// the program: a path, or a name sought along PATH.
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "platform/ui/ui_window.h"
#include "script/bas_run.h"
#include "script/internal/bas_state.h"

namespace {

struct ShowWord {
    const char* word;
    int32_t code;
};

// Window show codes: read and checked like the language has them, without effect on Linux.
constexpr ShowWord kShowWords[] = {
    {"show", 5},           {"hide", 0},          {"normalfocus", 1},      {"minimizedfocus", 2},
    {"maximizedfocus", 3}, {"normalnofocus", 4}, {"minimizednofocus", 7},
};

constexpr const char* kPricoraProgram = "pricora";
constexpr const char* kRuloraProgram = "rulora";
constexpr int kWaitPollMs = 10;

} // namespace

std::vector<std::string> Bas_SplitCommandLine(const char* line)
{
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char* p = line; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (*p == ' ' || *p == '\t')) {
            if (inArgument)
                args.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += *p;
            inArgument = true;
        }
    }
    if (inArgument)
        args.push_back(current);
    return args;
}

namespace {

int32_t evalShow(BasInterp* s)
{
    Bas_NextToken(s);
    if (s->tok.cls == kTokName || s->tok.cls == kTokKeyword) {
        for (const ShowWord& row : kShowWords) {
            if (Str_CompareNoCase(row.word, s->tok.text) == 0)
                return row.code;
        }
    }
    Bas_PutBack(s);
    return Bas_EvalLong(s);
}

// The script error for a start that failed: a missing program 45, a lack of memory or of
// process slots 38, anything else 60.
int startError(int reason)
{
    switch (reason) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return 45;
    case ENOMEM:
    case EAGAIN:
        return 38;
    default:
        return 60;
    }
}

// Starts the program of a split command line; its process id. Raises the start error.
int startProgram(BasInterp* s, const std::vector<std::string>& args)
{
    if (s->run->options.sandbox)
        Bas_RaiseError(s, 58);
    if (args.empty() || args[0].empty())
        Bas_RaiseError(s, 45);
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    OsStartOptions options;
    const std::string& output = s->run->options.programOutput;
    if (!output.empty()) {
        options.stdoutPath = output.c_str();
        options.appendOutput = true;
    }
    Os_ReapDetached();
    int pid = -1;
    int reason = Os_StartProgram(argv.data(), &options, &pid);
    if (reason != 0)
        Bas_RaiseError(s, startError(reason));
    return pid;
}

// Waits for a started program while the program's windows keep being painted: the main window
// refuses input meanwhile, and is given the focus back when it had it. A child's own exit code
// can be anything (259 too): waitpid tells an ended child apart, and the pause between polls
// keeps the wait from spinning a core.
int waitForProgram(BasInterp* s, int pid)
{
    UiWindow* main = s->w && s->w->window ? s->w->window->mainWindow : nullptr;
    bool wasActive = main && (Ui_GetActiveWindow() == main || Ui_GetFocus() == main);
    bool wasEnabled = main && Ui_IsWindowEnabled(main);
    int code = 0;
    for (;;) {
        if (main)
            Ui_SetWindowEnabled(main, false);
        Bas_PumpMessages(s->w);
        if (main)
            Ui_SetWindowEnabled(main, wasEnabled);
        int state = Os_PollProgram(pid, &code);
        if (state != 0) {
            if (state < 0)
                code = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitPollMs));
    }
    if (wasActive)
        Ui_SetFocus(main);
    return code;
}

int runProgram(BasInterp* s, const std::vector<std::string>& args) { return waitForProgram(s, startProgram(s, args)); }

void storeExitCode(BasInterp* s, const BasVarRef* ref, int code)
{
    BasValue v {};
    Bas_SetLong(&v, code);
    Bas_WriteVar(s, ref, &v);
}

// WINEXEC command [, show] and WINCALL command [, show [, var]]. WINEXEC lets the program go: it
// is reaped once it ended, never waited for.
void execWin(BasInterp* s, bool call)
{
    BasValue command {};
    Bas_EvalString(s, &command);
    bool hasVar = false;
    BasVarRef ref {};
    if (Bas_NextIsComma(s)) {
        evalShow(s);
        if (call && Bas_NextIsComma(s)) {
            Bas_ParseVarRef(s, &ref);
            hasVar = true;
        }
    }
    std::vector<std::string> args = Bas_SplitCommandLine(command.s);
    if (!call) {
        Os_DetachProgram(startProgram(s, args));
        return;
    }
    int code = runProgram(s, args);
    if (hasVar)
        storeExitCode(s, &ref, code);
}

// PRICORA var and RULORA var: the agent program in the program's folder, waited for; var gets
// its exit code. The agent keeps its settings, flag file and generated script in the agents'
// folder (Pref_AgentDir), which it works out from the environment this program passes on to it.
void execAgent(BasInterp* s, const char* program)
{
    BasVarRef ref {};
    Bas_ParseVarRef(s, &ref);
    std::string path = std::string(Pref_ProgramDir() ? Pref_ProgramDir() : "") + program;
    if (!Path_Exists(path.c_str()))
        Bas_RaiseError(s, 45);
    storeExitCode(s, &ref, runProgram(s, {path}));
}

} // namespace

void Bas_ExecProgram(BasInterp* s, int code)
{
    switch (code) {
    case kKwWinExec:
        execWin(s, false);
        break;
    case kKwWinCall:
        execWin(s, true);
        break;
    case kKwPricora:
        execAgent(s, kPricoraProgram);
        break;
    default:
        execAgent(s, kRuloraProgram);
        break;
    }
}

void Bas_ExecPlay(BasInterp* s, bool link)
{
    BasValue path {};
    Bas_EvalString(s, &path);
    if (s->run->options.sandbox)
        Bas_RaiseError(s, 58);
    std::string found;
    bool exists = Bas_FindScriptFile(s, path.s, &found);
    if (link) {
        // Sought like a played file, so that a name relative to the script's folder chains too; a
        // file found nowhere is chained as written (and fails to load after this file's end).
        Bas_ChainTo(s->run, exists ? found.c_str() : path.s);
        Bas_EndRun(s);
        return;
    }
    if (!exists)
        Bas_RaiseError(s, 45);
    if (s->run->runDepth > kBasMaxPlayDepth)
        Bas_RaiseError(s, kBasErrPlayTooDeep);
    int aborted = 0;
    int failed = Bas_RunFile(s->run, found.c_str(), s->relative, s->originX, s->originY, &aborted, s->debugMode != 0);
    if (failed || aborted) {
        s->abort = aborted;
        Bas_EndRun(s);
    }
}
