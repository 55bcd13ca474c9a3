// One interactive move on the desktop: Edit > Move, a click on an imported flash (which selects it
// and takes the base point), the mouse to the target, a click there and Escape out of the command.
// The flash moves by the offset the mouse made, and nothing but the exit's save question asks.
#include <gtest/gtest.h>

#include <QPoint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "picking/cur_cursor.h"
#include "edit/select/edit_select.h"
#include "model/design_data.h"
#include "model/net_node.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

// The flash of D11 at (10 mm, 0) in the imported file, in internal units.
constexpr GeomPoint kFlash{5000000, 0};

TEST(DesktopEdit, MoveDragsAFlashByTheMouseOffset)
{
    std::vector<GeomPoint> before, after;
    GeomPoint target{};
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr")).act("the flashes noted", [&] {
        before = Desk_FreeFlashes();
    });
    Desk_MoveByMouse(session, kFlash, QPoint(60, -40), [&] {
        Workspace* w = App_CurrentWorkspace();
        target = GeomPoint{w->view->cursorX, w->view->cursorY};
    }).act("the flashes after", [&] { after = Desk_FreeFlashes(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    for (const std::string& box : session.boxes())
        EXPECT_NE(box.find("Exit"), std::string::npos) << "only the exit asks (the design changed): " << box;
    ASSERT_EQ(after.size(), before.size());
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].x == after[i].x && before[i].y == after[i].y)
            continue;
        ++moved;
        EXPECT_EQ(before[i].x, kFlash.x);
        EXPECT_EQ(before[i].y, kFlash.y);
        EXPECT_GT(after[i].x, kFlash.x) << "the mouse went right";
        EXPECT_GT(after[i].y, kFlash.y) << "the mouse went up";
        EXPECT_NEAR(after[i].x - kFlash.x, target.x - kFlash.x, std::abs(target.x - kFlash.x) / 4 + 1);
    }
    EXPECT_EQ(moved, 1) << "one flash moves";
}

} // namespace
