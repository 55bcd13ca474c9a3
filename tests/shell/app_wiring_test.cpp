// The program's wiring: after the registrations the program makes at start-up, every required
// service of a built module is filled. A forgotten registration (a flash cache that is never
// released, area-selection hooks that do nothing) fails here instead of in a user's session.
#include <gtest/gtest.h>

#include "platform/os/svc_table.h"
#include "shell/app_modules.h"
#include "shell/app_shell_ui.h"

namespace {

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& n : names)
        text += "\n  " + n;
    return text;
}

TEST(AppWiringTest, EveryRequiredServiceIsRegisteredAtStartUp)
{
    Svc_ResetAllTables(); // what other tests of this program filled does not count
    App_RegisterProgram();
    App_RegisterShellUi();
    std::vector<std::string> missing = Svc_Unregistered();
    EXPECT_TRUE(missing.empty()) << "required services left unregistered:" << joined(missing);
}

TEST(AppWiringTest, EveryBoundaryHasATable)
{
    std::vector<std::string> boundaries;
    for (const SvcTable* t : Svc_Tables())
        boundaries.push_back(t->boundary());
    for (const char* expected : {"model", "core", "journal", "dispatch", "ncdata", "display", "picking", "gerber",
                                 "script", "designfile", "shell", "platform/kyvexpe", "platform/ui", "walk", "edit",
                                 "translators", "apertures", "dialogs"})
        EXPECT_NE(std::find(boundaries.begin(), boundaries.end(), expected), boundaries.end()) << expected;
}

} // namespace
