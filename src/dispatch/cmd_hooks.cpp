// The command road's table of services from above, and the one-line notes of its stand-ins.
#include "dispatch/cmd_hooks.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

CmdShellHooks g_hooks = {};

std::set<std::string>& reported()
{
    static std::set<std::string> texts;
    return texts;
}

} // namespace

void Cmd_SetShellHooks(const CmdShellHooks& hooks) { g_hooks = hooks; }

const CmdShellHooks& Cmd_ShellHooks() { return g_hooks; }

void Cmd_ClearShellHooks() { g_hooks = CmdShellHooks {}; }

void Cmd_StandIn(const char* text)
{
    if (!text || !reported().insert(text).second)
        return;
    std::fprintf(stderr, "[stand-in] %s\n", text);
}

bool Cmd_StandInReported(const char* text) { return text && reported().count(text) > 0; }

void Cmd_ResetStandIns() { reported().clear(); }
