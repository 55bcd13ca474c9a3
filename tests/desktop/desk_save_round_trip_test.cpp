// A design drawn on the desktop with the mouse, one object of each Add command that takes points
// (line, rectangle, the circles, the arcs, polygon, flash, border), saved, opened and saved again:
// the second file is the first byte for byte but for its own name, and the second file opened
// dumps as the first did.
#include <gtest/gtest.h>

#include <QPoint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "edit/add/add_frame.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "support/design_dump.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace desk_save_round_trip {

struct Drawn {
    const char* name;
    int32_t command;
    std::vector<QPoint> points; // from the drawing area's centre
    bool back;                  // the right button after the points (ends a chain)
};

const std::vector<Drawn>& drawings()
{
    static const std::vector<Drawn> list = {
        {"line", kAddCmdLine, {{-300, -200}, {-200, -200}, {-200, -150}}, true},
        {"rectangle", kAddCmdRectangle, {{-150, -200}, {-80, -150}}, false},
        {"circle", kAddCmdCircle, {{0, -180}, {30, -180}}, false},
        {"circle 3 points", kAddCmdCircle3, {{80, -200}, {140, -200}, {110, -170}}, false},
        {"arc centre angle", kAddCmdArc, {{200, -180}, {240, -180}, {200, -140}}, false},
        {"arc 3 points", kAddCmdArc3, {{-300, 0}, {-220, 0}, {-260, 40}}, false},
        {"polygon", kAddCmdPolygon, {{-150, 0}, {-50, 0}, {-50, 80}, {-150, 80}}, false},
        {"flash", kAddCmdFlash, {{50, 40}}, false},
        {"border", kAddCmdBorder, {{-350, -250}, {350, -250}, {350, 250}, {-350, 250}}, true},
    };
    return list;
}

// The "items count=N" and "nodes count=N" of a dump.
int countOf(const std::string& dump, const std::string& list)
{
    const size_t at = dump.find("\n" + list + " count=");
    return at == std::string::npos ? -1 : std::atoi(dump.c_str() + at + list.size() + 8);
}

void addByMouse(DeskSession& session, const Drawn& d)
{
    session.act(std::string("Add ") + d.name, [&d] { Ui_PostMessage(App_MainWindow(), kWmCommand, d.command, 0); })
        .waitFor("the command", [] { return Desk_Settled(); })
        .act(std::string("the points of the ") + d.name, [&d] {
            const QPoint centre = Desk_DrawingArea(App_MainWindow()).center();
            for (const QPoint& p : d.points) {
                Desk_MouseMove(App_MainWindow(), centre + p);
                Desk_Click(App_MainWindow(), centre + p);
            }
            if (d.back)
                Desk_Click(App_MainWindow(), centre + d.points.back(), Qt::RightButton);
        })
        .waitFor("the points taken", [] { return Desk_Settled(); })
        .act("Escape out of the command", [] {
            Desk_Key(App_MainWindow(), Qt::Key_Escape);
            Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .waitFor("no command", [] { return Desk_Idle() && App_CurrentWorkspace()->command->commandId == 0; });
}

TEST(DesktopSaveRoundTrip, ADesignDrawnWithTheMouseSavesOpensAndSavesAlike)
{
    TempDir dir;
    const std::string first = dir.file("first.cam"), second = dir.file("second.cam");
    std::string openedDump, reopenedDump;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    std::string importedDump;
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .act("the imported design", [&] { importedDump = Dump_Design(App_CurrentWorkspace()); });
    for (const Drawn& d : drawings())
        addByMouse(session, d);
    Desk_SaveAs(session, first);
    Desk_Open(session, first);
    session.step("the opened design", [&] { return Desk_DesignIs(first) && Desk_Idle(); },
                 [&] { openedDump = Dump_Design(App_CurrentWorkspace()); });
    Desk_SaveAs(session, second);
    Desk_Open(session, second);
    session.step("the second save opened", [&] { return Desk_DesignIs(second) && Desk_Idle(); },
                 [&] { reopenedDump = Dump_Design(App_CurrentWorkspace()); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    std::string a = Test_ReadFile(first);
    const std::string b = Test_ReadFile(second);
    const size_t at = a.find("first.cam");
    ASSERT_NE(at, std::string::npos);
    a.replace(at, 9, "second.cam");
    EXPECT_TRUE(a == b) << Dump_Diff(a, b);
    EXPECT_FALSE(openedDump.empty());
    EXPECT_TRUE(openedDump == reopenedDump) << Dump_Diff(openedDump, reopenedDump);
    // Seven objects, a flash and the border were drawn, and the file brought them all back.
    EXPECT_EQ(countOf(openedDump, "items"), countOf(importedDump, "items") + 7) << openedDump;
    EXPECT_NE(openedDump.find("\nborder n=5 "), std::string::npos) << openedDump;
    EXPECT_EQ(countOf(openedDump, "nodes"), countOf(importedDump, "nodes") + 1);
}

} // namespace desk_save_round_trip
