// Help > Hot Keys and Help > Contents on the desktop: the page is handed to the desktop's handler
// as one argument of its argument vector (a stand-in handler records what it got); a handler that
// cannot be started leaves a message saying where the help pages are (Contents did nothing, Hot
// Keys said there was no topic).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shell/app_main.h"
#include "dispatch/app_ui.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

constexpr uint32_t kCmdHelpContents = 900;
constexpr uint32_t kCmdHotKeys = 905;

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A handler that writes its argument count and each argument on a line of its own, then ends.
std::string writeRecordingHandler(const DeskSession& session, const std::string& record)
{
    const std::string handler = session.settings().file("opener");
    std::ofstream(handler) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >> '" << record
                           << "'\n";
    ::chmod(handler.c_str(), 0755);
    return handler;
}

struct OpenerGuard {
    explicit OpenerGuard(const std::string& program) { App_SetDesktopOpener(program.c_str()); }
    ~OpenerGuard() { App_SetDesktopOpener(nullptr); }
};

TEST(DesktopHelp, HotKeysAndContentsOpenTheirPageWithTheDesktopsHandler)
{
    DeskSession session;
    const std::string record = session.settings().file("opened.txt");
    OpenerGuard opener(writeRecordingHandler(session, record));
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("Help > Hot Keys", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdHotKeys, 0); })
        .waitFor("the handler ran", [record] { return Path_Exists(record.c_str()) && Desk_Idle(); })
        .act("Help > Contents", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdHelpContents, 0); })
        .waitFor("the handler ran again",
                 [record] { return readAll(record).find("index.html") != std::string::npos && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(readAll(record),
              "1\n" + Test_BinPath("/help/hotkeys.html") + "\n1\n" + Test_BinPath("/help/index.html") + "\n");
    EXPECT_TRUE(session.boxes().empty()) << Desk_Join(session.boxes());
}

TEST(DesktopHelp, HandlerThatCannotStartSaysWhereTheHelpIs)
{
    DeskSession session;
    OpenerGuard opener(session.settings().file("no-such-handler"));
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("Help > Hot Keys", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdHotKeys, 0); })
        .step("the message", [] { return Desk_MessageBox("help pages") != nullptr; },
              [] { Desk_Answer(Desk_MessageBox("help pages"), 0); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
}

} // namespace
