// The middle button dragged across the view pans it: the design follows the mouse, a pad under
// the press ends under the release, and the release starts no command. A press that moves less
// than the drag distance stays a click. The middle button did not pan at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <QImage>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "support/test_paths.h"

namespace desk_middle_pan {

void keep(const QImage& image, const char* name)
{
    if (const char* folder = std::getenv("TRAZEL_DESK_SHOTS"))
        image.save((std::string(folder) + "/" + name).c_str());
}

struct Seen {
    QPoint pad;      // the first free flash on the screen
    WsXY centre;     // the view's world centre
    int32_t command; // the running command
    bool padDrawn;   // the screen shows something where the pad now is
};

Seen seen(GeomPoint pad)
{
    const Workspace* w = App_CurrentWorkspace();
    const QPoint at = Desk_ScreenOf(pad);
    const QImage image = Desk_Grab(App_MainWindow());
    const bool drawn = image.rect().contains(at) && (image.pixel(at) & 0xFFFFFFu) != 0;
    return Seen {at, w->view->centre[w->editorMode & 7], w->command->commandId, drawn};
}

TEST(DesktopMiddlePan, TheDesignFollowsAMiddleDrag)
{
    std::vector<Seen> at;
    GeomPoint pad {};
    const QPoint drag(60, 40);
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .act("zoom out", [] { Desk_Wheel(App_MainWindow(), Desk_DrawingArea(App_MainWindow()).center(), -120); })
        .step("the pad", [] { return Desk_Idle() && !Desk_FreeFlashes().empty(); },
              [&] {
                  pad = Desk_FreeFlashes().front();
                  at.push_back(seen(pad));
                  keep(Desk_Grab(App_MainWindow()), "middle-pan-before.png");
                  Desk_Drag(App_MainWindow(), at.back().pad, at.back().pad + drag, Qt::MiddleButton);
              })
        .step("dragged", [] { return Desk_Idle(); },
              [&] {
                  at.push_back(seen(pad));
                  keep(Desk_Grab(App_MainWindow()), "middle-pan-after.png");
                  // Less than the drag distance: a click, no pan.
                  const QPoint from = at.back().pad;
                  Desk_Drag(App_MainWindow(), from, from + QPoint(1, 1), Qt::MiddleButton, 1);
              })
        .step("a small move", [] { return Desk_Idle(); }, [&] { at.push_back(seen(pad)); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_EQ(at.size(), 3u);
    EXPECT_TRUE(at[0].padDrawn) << "the pad is on the screen before the drag";
    EXPECT_NEAR(at[1].pad.x(), at[0].pad.x() + drag.x(), 1) << "the pad follows the mouse across";
    EXPECT_NEAR(at[1].pad.y(), at[0].pad.y() + drag.y(), 1) << "and down";
    EXPECT_TRUE(at[1].padDrawn) << "the picture is drawn where the pad now is";
    EXPECT_LT(at[1].centre.x, at[0].centre.x) << "dragged right, the view looks further left";
    EXPECT_GT(at[1].centre.y, at[0].centre.y) << "dragged down, the view looks further up (world y grows upwards)";
    EXPECT_EQ(at[1].command, at[0].command) << "the release after a pan starts no command";
    EXPECT_EQ(at[2].centre.x, at[1].centre.x) << "a press moved less than the drag distance pans nothing";
    EXPECT_EQ(at[2].centre.y, at[1].centre.y);
}

} // namespace desk_middle_pan
