// Tools > NC Editor chosen with the mouse from the menu bar, then a click on the NC editor's own
// File menu: the menu opens at that first click. The bar was built again under the menu that had
// just chosen the command, and the first click after only closed that gone menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "ncdata/nc_tool_table.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"

namespace desk_nc_menu {

// Walks through two menus with real mouse clicks, Tools and then the NC editor's View, and judges
// the second by its effect on the status bar. The helpers look up the bar, its items and the open
// menu afresh on each call, so no step keeps a QAction or QMenu pointer from before the editor
// change. A step's condition waits for the menu that the click before it should have opened.
QMenuBar* menuBar() { return Desk_MenuBar(); }
QAction* item(const QList<QAction*>& actions, const QString& text) { return Desk_MenuItem(actions, text); }

QAction* barItem(const QString& text) { return menuBar() ? item(menuBar()->actions(), text) : nullptr; }
// Null unless the menu is on screen, so the same call serves as a wait condition and as access to
// the menu.
QMenu* openMenu(QAction* a) { return a && a->menu() && a->menu()->isVisible() ? a->menu() : nullptr; }

// A missing item means no click and no error here; the wait for its menu then goes unmet.
void clickOnBar(const QString& text)
{
    QAction* a = barItem(text);
    if (a)
        QTest::mouseClick(menuBar(), Qt::LeftButton, Qt::NoModifier, menuBar()->actionGeometry(a).center());
}

bool inNcEditor() { return App_CurrentWorkspace()->editorMode == kEditorNc; }

TEST(DesktopNcMenu, TheFirstClickOnTheNcEditorsMenuBarOpensItsMenu)
{
    bool statusBar = false, toggled = false;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("a tool table and a click on Tools", [] {
            Workspace* w = App_CurrentWorkspace();
            // ASSERT_NE returns from this lambda only, not from the test: on failure the click on
            // Tools is skipped.
            ASSERT_NE(NcTool_AddTable(w, NcTool_GetTableList(w), 1), nullptr);
            clickOnBar("Tools");
        })
        .step("the Tools menu", [] { return openMenu(barItem("Tools")) && Desk_Settled(); },
              [] {
                  QMenu* tools = openMenu(barItem("Tools"));
                  QAction* nc = item(tools->actions(), "NC Editor...");
                  ASSERT_NE(nc, nullptr);
                  QTest::mouseClick(tools, Qt::LeftButton, Qt::NoModifier, tools->actionGeometry(nc).center());
              })
        .step("the NC editor", [] { return inNcEditor() && Desk_Idle() && barItem("View"); },
              [&statusBar] {
                  // Noted before the click, because the test looks for a change and works from
                  // either starting state.
                  statusBar = App_CurrentWorkspace()->window->statusBar != nullptr;
                  clickOnBar("View");
              })
        .step("the View menu", [] { return openMenu(barItem("View")) && Desk_Settled(); },
              [] {
                  QMenu* view = openMenu(barItem("View"));
                  QAction* status = item(view->actions(), "Status Bar");
                  ASSERT_NE(status, nullptr);
                  // actionGeometry is in the menu's own coordinates, so the click goes to the menu
                  // and not to the main window.
                  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->actionGeometry(status).center());
              })
        .waitFor("settled", [] { return Desk_Idle(); })
        .act("the status bar seen", [&toggled, &statusBar] {
            // True only if the bar's presence flipped: shown before and null now gives false !=
            // true.
            toggled = (App_CurrentWorkspace()->window->statusBar != nullptr) != statusBar;
        });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_TRUE(toggled) << "the first command chosen from the NC editor's menu was lost";
}

} // namespace desk_nc_menu
