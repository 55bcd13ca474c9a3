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
    explicit OpenerGuard(const std::string& program) { Cmd_SetDesktopOpener(program.c_str()); }
    ~OpenerGuard() { Cmd_SetDesktopOpener(nullptr); }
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

namespace {

// F1 in the view with no command running opens the contents (it said there was no topic); with
// a command running, that command's page; inside a dialog the command's page too.
TEST(DesktopHelp, F1OpensThePageOfWhatTheUserIsDoing)
{
    DeskSession session;
    const std::string record = session.settings().file("opened.txt");
    OpenerGuard opener(writeRecordingHandler(session, record));
    auto opened = [record](int times) {
        const std::string all = readAll(record);
        int lines = 0;
        for (char c : all)
            lines += c == '\n';
        return lines >= 2 * times && Desk_Idle();
    };
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("F1 with no command", [] { Desk_Key(App_MainWindow(), Qt::Key_F1); })
        .waitFor("the contents", [opened] { return opened(1); })
        .act("Info > Measure > Point-Point", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, 530, 0); })
        .step("measuring", [] { return Desk_Idle(); }, [] { Desk_Key(App_MainWindow(), Qt::Key_F1); })
        .waitFor("the measure page", [opened] { return opened(2); })
        .act("out of the command", [] { Desk_Key(App_MainWindow(), Qt::Key_Escape); })
        .act("File > Import CAM Data", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, 112, 0); })
        .step("the import dialog", [] { return Desk_Dialog("IMPGBR_DLG") && Desk_Settled(); },
              [] { Desk_Key(Desk_Dialog("IMPGBR_DLG"), Qt::Key_F1); })
        .step("the import page", [opened] { return opened(3); },
              [] { Desk_Key(Desk_Dialog("IMPGBR_DLG"), Qt::Key_Escape); })
        .waitFor("the dialog closed", [] { return !Desk_Dialog("IMPGBR_DLG") && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(readAll(record), "1\n" + Test_BinPath("/help/index.html") + "\n1\n" + Test_BinPath("/help/measuring.html") +
                                   "\n1\n" + Test_BinPath("/help/importing.html") + "\n");
    EXPECT_TRUE(session.boxes().empty()) << Desk_Join(session.boxes());
}

} // namespace
