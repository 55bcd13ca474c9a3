// Edit > Change > Explode on the desktop: each entry of the CAM editor starts from its menu, waits
// for a pick with its prompt, takes a click on an imported flash (the question, if one comes, takes
// its default button) and ends with Escape; Explode All with group selection then picks in a
// window and explodes on Back (Escape), and a second Back ends it; the window is grabbed.
//
// TRAZEL_GOLDEN_OUT set to a folder writes the grab of the window after the window pick there.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPoint>
#include <cstdlib>
#include <string>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "edit/select/edit_select.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace desk_explode {

// The flash of D11 at (10 mm, 0) in the imported file, in internal units.
constexpr GeomPoint kExplodedFlash{5000000, 0};

void explodeMenu(uint32_t command) { Ui_PostMessage(App_MainWindow(), kWmCommand, command, 0); }
int32_t runningCommand() { return App_CurrentWorkspace()->command->commandId; }

TEST(DesktopExplode, EveryEntryRunsFromItsMenuAndAWindowPicksWithGroupSelection)
{
    const int32_t entries[] = {334, 340, 339, 336, 335, 338};
    int32_t started[std::size(entries)] = {};
    int picked = -1, leftSelected = -1;
    QPoint at;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    DeskSession& s = Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"));
    for (size_t i = 0; i < std::size(entries); ++i) {
        const int32_t id = entries[i];
        s.act("the Explode entry", [&at, id] {
               at = Desk_ScreenOf(kExplodedFlash);
               explodeMenu(id);
           })
            .step("its pick", [id] { return Desk_Settled() && runningCommand() == id; },
                  [&, i] {
                      started[i] = runningCommand();
                      Desk_MouseMove(App_MainWindow(), at);
                      Desk_Click(App_MainWindow(), at);
                  })
            .waitFor("the explode", [] { return Desk_Settled(); })
            .act("Escape", [] {
                Desk_Key(App_MainWindow(), Qt::Key_Escape);
                Desk_Key(App_MainWindow(), Qt::Key_Escape);
            })
            .waitFor("the end of " + std::to_string(id), [] { return Desk_Settled() && runningCommand() == 0; });
    }
    s.act("group selection, Explode All", [] {
         explodeMenu(kEditCmdGroup);
         explodeMenu(333);
     })
        .step("the first corner", [] { return Desk_Settled() && runningCommand() == 333; },
              [&] {
                  at = Desk_ScreenOf(kExplodedFlash);
                  Desk_Click(App_MainWindow(), at + QPoint(-30, -30));
              })
        .waitFor("the second corner", [] { return Desk_Settled(); })
        .act("the second corner", [&] { Desk_Click(App_MainWindow(), at + QPoint(30, 30)); })
        .step("the window", [] { return Desk_Settled(); },
              [&] {
                  picked = SelList_Count(Sel_CurrentList(App_CurrentWorkspace()));
                  if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
                      Desk_Grab(App_MainWindow()).save(QString::fromStdString(std::string(out) + "/explode_window.png"), "PNG");
                  Desk_Key(App_MainWindow(), Qt::Key_Escape);
              })
        .step("the question of Back", [] { return Desk_MessageBox("continue") != nullptr; },
              [] { Desk_Answer(Desk_MessageBox("continue"), QMessageBox::Ok); })
        .step("Back exploded the window's pick", [] { return Desk_Settled() && !Desk_MessageBox("continue"); },
              [&] {
                  leftSelected = SelList_Count(Sel_CurrentList(App_CurrentWorkspace()));
                  Desk_Key(App_MainWindow(), Qt::Key_Escape);
              })
        .waitFor("the end", [] { return Desk_Settled() && runningCommand() == 0; });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    for (size_t i = 0; i < std::size(entries); ++i)
        EXPECT_EQ(started[i], entries[i]);
    EXPECT_GE(picked, 1) << "the window picked the flash";
    EXPECT_EQ(leftSelected, 0) << "the explode empties the selection";
    for (const std::string& box : session.boxes())
        EXPECT_NE(box.rfind("Explode:", 0), 0u) << "no single pick found a flash to explode: " << box;
}

} // namespace desk_explode
