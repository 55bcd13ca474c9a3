// The arrow keys in the view move the pointer, and the cursor with it, by one step each press:
// the grid step with grid snap on, 2 pixels' worth with it off (the keys did nothing at all).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"

namespace {

struct Seen {
    int32_t x, y;
};

Seen cursor()
{
    const Workspace* w = App_CurrentWorkspace();
    return Seen{w->view->cursorX, w->view->cursorY};
}

// Presses each key in turn in the middle of the view and keeps the cursor after each.
std::vector<Seen> pressArrows(bool gridSnap)
{
    std::vector<Seen> seen;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("the pointer in the view", [gridSnap] {
            App_CurrentWorkspace()->settings->gridSnap[App_CurrentWorkspace()->editorMode & 7] = gridSnap;
            // Away first: the pointer may still be where an earlier session left it, and a move to
            // where it is moves nothing.
            const QPoint centre = Desk_DrawingArea(App_MainWindow()).center();
            Desk_MouseMove(App_MainWindow(), centre - QPoint(40, 30));
            Desk_MouseMove(App_MainWindow(), centre);
        })
        .step("the cursor there", [] { return Desk_Idle(); }, [&seen] { seen.push_back(cursor()); });
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down})
        session.act("an arrow key", [key] { Desk_Key(App_MainWindow(), key); })
            .step("moved", [] { return Desk_Idle(); }, [&seen] { seen.push_back(cursor()); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    return seen;
}

TEST(DesktopArrowKeys, EachArrowMovesTheCursorOneStepItsWay)
{
    for (bool snap : {false, true}) {
        SCOPED_TRACE(snap ? "grid snap on" : "grid snap off");
        const std::vector<Seen> seen = pressArrows(snap);
        ASSERT_EQ(seen.size(), 5u);
        const int32_t stepX = seen[1].x - seen[0].x;
        const int32_t stepY = seen[2].y - seen[1].y;
        EXPECT_GT(stepX, 0) << "right";
        EXPECT_EQ(seen[1].y, seen[0].y) << "right moves across only";
        EXPECT_GT(stepY, 0) << "up";
        EXPECT_EQ(seen[2].x, seen[1].x) << "up moves down the screen's y only";
        EXPECT_EQ(seen[3].x, seen[2].x - stepX) << "left";
        EXPECT_EQ(seen[4].y, seen[3].y - stepY) << "down";
    }
}

} // namespace
