// Edit > Mirror on the desktop, with no mirror axis ever chosen (the tool bar then reads
// "Vertical"): a click on an imported flash selects it, a click above it gives the axis, and the
// flash lands as far beyond the axis on the other side; Edit > Undo from the menu
// puts it back where it was and Edit > Redo mirrors it again.
#include <gtest/gtest.h>

#include <QPoint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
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
constexpr GeomPoint kMirrored{5000000, 0};

void menu(uint32_t command) { Ui_PostMessage(App_MainWindow(), kWmCommand, command, 0); }

TEST(DesktopEdit, MirrorFlipsAFlashAboutTheAxisAndUndoRedoFollowFromTheMenu)
{
    std::vector<GeomPoint> before, mirrored, undone, redone;
    QPoint at;
    GeomPoint axis{};
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .act("Edit > Mirror", [&] {
            before = Desk_FreeFlashes();
            at = Desk_ScreenOf(kMirrored);
            menu(kEditCmdMirrorY);
        })
        .waitFor("the command", [] { return Desk_Settled(); })
        .act("a click on the flash", [&] {
            Desk_MouseMove(App_MainWindow(), at);
            Desk_Click(App_MainWindow(), at);
        })
        .waitFor("the pick", [] { return Desk_Settled(); })
        .act("the mouse to the axis", [&] { Desk_MouseMove(App_MainWindow(), at + QPoint(0, -80)); })
        .step("the axis", [] { return Desk_Settled(); },
              [&] {
                  Workspace* w = App_CurrentWorkspace();
                  axis = GeomPoint{w->view->cursorX, w->view->cursorY};
                  Desk_Click(App_MainWindow(), at + QPoint(0, -80));
              })
        .waitFor("the mirror", [] { return Desk_Settled(); })
        .act("Escape out of the command", [] {
            Desk_Key(App_MainWindow(), Qt::Key_Escape);
            Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .step("the end", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; },
              [&] {
                  mirrored = Desk_FreeFlashes();
                  menu(kCmdUndo);
              })
        .step("Edit > Undo", [] { return Desk_Settled(); },
              [&] {
                  undone = Desk_FreeFlashes();
                  menu(kCmdRedo);
              })
        .step("Edit > Redo", [] { return Desk_Settled(); }, [&] { redone = Desk_FreeFlashes(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_EQ(mirrored.size(), before.size());
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].x == mirrored[i].x && before[i].y == mirrored[i].y)
            continue;
        ++moved;
        EXPECT_EQ(before[i].x, kMirrored.x);
        EXPECT_EQ(mirrored[i].y, 2 * axis.y - kMirrored.y) << "the flash lies as far beyond the axis";
        EXPECT_EQ(mirrored[i].x, kMirrored.x) << "a vertical mirror keeps the flash's x";
    }
    EXPECT_EQ(moved, 1) << "one flash is mirrored";
    ASSERT_EQ(undone.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(undone[i].x, before[i].x) << i;
        EXPECT_EQ(undone[i].y, before[i].y) << i;
    }
    ASSERT_EQ(redone.size(), mirrored.size());
    for (size_t i = 0; i < mirrored.size(); ++i) {
        EXPECT_EQ(redone[i].x, mirrored[i].x) << i;
        EXPECT_EQ(redone[i].y, mirrored[i].y) << i;
    }
}

} // namespace
