// Statements that start other programs (WINEXEC, WINCALL, PRICORA, RULORA) and other macros
// (MACRO_PLAY, MACRO_LINK).
//
// A program's command line is split into an argument vector, never handed to a shell: blanks and
// tabs outside double quotes separate arguments; a double quote starts or ends a quoted stretch,
// whose blanks belong to the argument; the quotes themselves are dropped, pieces written next to
// each other join into one argument (a"b c"d is the one argument ab cd), and "" is an empty
// argument. Backslashes and every other character are taken as they stand. The first argument is
// the program: a path, or a name sought along PATH.
#include <string>
#include <vector>

#include "core/pref_settings.h"
#include "core/str_text.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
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

std::vector<std::string> splitCommandLine(const char* line)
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

bool nextIsComma(BasInterp* s)
{
    Bas_NextToken(s);
    if (Bas_IsDelim(s, ','))
        return true;
    Bas_PutBack(s);
    return false;
}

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

// Starts the program and waits for it to end; its exit code. A program that cannot be found
// raises error 45, one that cannot be started error 60.
int runProgram(BasInterp* s, const std::vector<std::string>& args)
{
    if (Bas_Globals().sandbox)
        Bas_RaiseError(s, 58);
    if (args.empty() || args[0].empty() || !Path_FindProgram(args[0].c_str()))
        Bas_RaiseError(s, 45);
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    int code = Os_RunProgram(argv.data(), nullptr, nullptr);
    if (code < 0)
        Bas_RaiseError(s, 60);
    return code;
}

void storeExitCode(BasInterp* s, const BasVarRef* ref, int code)
{
    BasValue v {};
    Bas_SetLong(&v, code);
    Bas_WriteVar(s, ref, &v);
}

// WINEXEC command [, show] and WINCALL command [, show [, var]].
void execWin(BasInterp* s, bool call)
{
    BasValue command {};
    Bas_EvalString(s, &command);
    bool hasVar = false;
    BasVarRef ref {};
    if (nextIsComma(s)) {
        evalShow(s);
        if (call && nextIsComma(s)) {
            Bas_ParseVarRef(s, &ref);
            hasVar = true;
        }
    }
    int code = runProgram(s, splitCommandLine(command.s));
    if (hasVar)
        storeExitCode(s, &ref, code);
}

// PRICORA var and RULORA var: the agent in the program's folder; var gets its exit code.
void execAgent(BasInterp* s, const char* program)
{
    BasVarRef ref {};
    Bas_ParseVarRef(s, &ref);
    std::string path = std::string(Path_ProgramDir() ? Path_ProgramDir() : "") + program;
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
    if (Bas_Globals().sandbox)
        Bas_RaiseError(s, 58);
    std::string found;
    bool exists = Bas_FindScriptFile(s, path.s, &found);
    if (link) {
        // Sought like a played file, so that a name relative to the script's folder chains too; a
        // file found nowhere is chained as written (and fails to load after this file's end).
        Bas_ChainTo(exists ? found.c_str() : path.s);
        Bas_EndRun(s);
        return;
    }
    if (!exists)
        Bas_RaiseError(s, 45);
    if (Bas_Globals().runDepth > kBasMaxPlayDepth)
        Bas_RaiseError(s, kBasErrPlayTooDeep);
    int aborted = 0;
    int failed = Bas_RunFile(s->w, found.c_str(), s->relative, s->originX, s->originY, &aborted, s->debugMode != 0);
    if (failed || aborted) {
        s->abort = aborted;
        Bas_EndRun(s);
    }
}
