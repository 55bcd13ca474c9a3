// SIGTERM on the desktop while a macro loops for ever: the macro ends without the interrupt
// question (the desktop's Stop asks; a signal does not), the program shuts down in order without
// asking to save, and App_Main returns 128 + SIGTERM.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "desktop/desk_session.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"

namespace {

TEST(DesktopStopSignal, SigtermStopsALoopingMacroAndEndsTheProgram)
{
    DeskSession session;
    const std::string marker = session.settings().file("running.txt");
    const std::string macro = session.settings().file("loop.mac");
    const std::string text = "OPEN \"" + marker + "\" FOR OUTPUT AS #1\r\nPRINT #1, \"running\"\r\nCLOSE #1\r\n" +
                             "10 GOTO 10\r\n";
    ASSERT_TRUE(Os_WriteFileAtomic(macro.c_str(), text.data(), text.size()));
    bool sent = false;
    session.waitFor("the macro runs", [&] { return Path_Exists(marker.c_str()) != 0; })
        .act("SIGTERM", [&] {
            sent = true;
            raise(SIGTERM);
        });
    int exitCode = session.run({"-M", macro});
    EXPECT_TRUE(session.failure().empty()) << "stuck at: " << session.failure();
    EXPECT_TRUE(sent);
    EXPECT_EQ(exitCode, 128 + SIGTERM);
    EXPECT_TRUE(session.boxes().empty()) << "boxes were shown:" << Desk_Join(session.boxes());
    EXPECT_EQ(App_MainWindow(), nullptr);
}

} // namespace
