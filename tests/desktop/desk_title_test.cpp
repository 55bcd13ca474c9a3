// The main window's title names the design's file after Save As and no file after File > New (it
// kept the old name, so the new design read as the saved one).
#include <gtest/gtest.h>

#include <string>

#include "shell/app_main.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"

namespace {

std::string mainTitle()
{
    char text[512] = {};
    Ui_GetWindowText(App_MainWindow(), text, sizeof text);
    return text;
}

TEST(DesktopTitle, NewDesignDropsTheOldFileNameFromTheTitle)
{
    std::string saved, renewed;
    DeskSession session;
    const std::string design = session.settings().file("titled.cam");
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_SaveAs(session, design).act("the title", [&] { saved = mainTitle(); });
    Desk_New(session).act("the title", [&] { renewed = mainTitle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_NE(saved.find("titled.cam"), std::string::npos) << saved;
    EXPECT_EQ(renewed.find("titled.cam"), std::string::npos) << renewed;
}

} // namespace
