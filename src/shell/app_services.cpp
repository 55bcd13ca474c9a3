// The shell's service table and the one-line notes of its stand-ins.
#include "shell/app_services.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

AppShellServices g_services = {};
std::set<std::string>& reported()
{
    static std::set<std::string> texts;
    return texts;
}

} // namespace

void App_SetShellServices(const AppShellServices& services) { g_services = services; }

const AppShellServices& App_ShellServices() { return g_services; }

void App_ClearShellServices() { g_services = AppShellServices{}; }

void App_StandIn(const char* text)
{
    if (!text || !reported().insert(text).second)
        return;
    std::fprintf(stderr, "[stand-in] %s\n", text);
}

int App_StandInCount() { return static_cast<int>(reported().size()); }

bool App_StandInReported(const char* text) { return text && reported().count(text) > 0; }

void App_ResetStandIns() { reported().clear(); }
