// Undo and redo from the keyboard as a user presses the keys: to the widget that holds the focus,
// not to the view's own widget. U undoes, Ctrl+U redoes and Ctrl+Z undoes; each repaints the view;
// a menu closed with Escape hands the keys back to the view, so U then undoes instead of opening
// the Utilities menu by its mnemonic. The keys go where a window manager's focus sends them, so
// the test runs one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "model/design_data.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "desktop/desk_wm.h"
#include "support/test_paths.h"

namespace {

// The flash of D11 at (10 mm, 0) in the imported file, in internal units.
constexpr GeomPoint kFlash{5000000, 0};

// A key as the keyboard gives it: to the focus widget (the active window when none has focus).
void userKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target) {
        // A loaded window manager may leave no window active after a dialog closes; the user
        // then clicks the main window first, which gives it the focus again.
        QWidget* main = Desk_MenuBar()->window();
        main->activateWindow();
        QApplication::setActiveWindow(main);
        target = QApplication::focusWidget() ? QApplication::focusWidget() : main;
    }
    ASSERT_NE(target, nullptr) << "no widget takes the keys";
    QTest::keyClick(target, key, modifiers);
}

bool moved(const std::vector<GeomPoint>& flashes)
{
    for (const GeomPoint& p : flashes) {
        if (p.x == kFlash.x && p.y == kFlash.y)
            return false;
    }
    return true;
}

// The view's pixels, to see that a key repainted it.
QImage view() { return Desk_GrabScreen(App_MainWindow()).copy(Desk_DrawingArea(App_MainWindow())); }

TEST(DesktopUndoKeys, UAndCtrlUAndCtrlZUndoAndRedoAndRepaint)
{
    struct Seen {
        bool moved;
        QImage picture;
    };
    DeskWindowManager wm;
    if (!wm.running())
        GTEST_SKIP() << wm.why();
    std::vector<Seen> seen;
    bool popupAfterU = false;
    auto note = [&] { seen.push_back({moved(Desk_FreeFlashes()), view()}); };
    DeskSession session;
    session.waitFor("the main window, active", [] { return Desk_Idle() && QApplication::activeWindow(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"));
    Desk_MoveByMouse(session, kFlash, QPoint(60, -40))
        .act("the moved flash", [&] {
            note();
            userKey(Qt::Key_U);
        })
        .step("u", [] { return Desk_Settled(); },
              [&] {
                  note();
                  userKey(Qt::Key_U, Qt::ControlModifier);
              })
        .step("Ctrl+U", [] { return Desk_Settled(); },
              [&] {
                  note();
                  userKey(Qt::Key_Z, Qt::ControlModifier);
              })
        .step("Ctrl+Z", [] { return Desk_Settled(); },
              [&] {
                  note();
                  userKey(Qt::Key_U, Qt::ControlModifier);
              })
        .step("Ctrl+U again", [] { return Desk_Settled(); },
              [&] {
                  note();
                  Desk_MenuBar()->setFocus();
                  userKey(Qt::Key_E, Qt::AltModifier);
              })
        .waitFor("the Edit menu", [] { return QApplication::activePopupWidget() != nullptr; })
        .act("Escape", [] { userKey(Qt::Key_Escape); })
        .step("the menu closed", [] { return QApplication::activePopupWidget() == nullptr && Desk_Settled(); },
              [] { userKey(Qt::Key_U); })
        .step("u after the menu", [] { return Desk_Settled(); },
              [&] {
                  popupAfterU = QApplication::activePopupWidget() != nullptr;
                  if (popupAfterU)
                      userKey(Qt::Key_Escape);
                  note();
              });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_EQ(seen.size(), 6u);
    const bool expected[] = {true, false, true, false, true, false};
    const char* what[] = {"moved", "u", "Ctrl+U", "Ctrl+Z", "Ctrl+U again", "u after the menu"};
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].moved, expected[i]) << what[i];
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i].picture, seen[i - 1].picture) << what[i] << " repaints the view";
    EXPECT_EQ(seen[1].picture, seen[3].picture) << "undone twice, the same picture";
    EXPECT_FALSE(popupAfterU) << "u after Escape opened a menu";
    if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT")) {
        for (size_t i = 0; i < seen.size(); ++i)
            seen[i].picture.save(QString::fromStdString(std::string(out) + "/undo_keys_" + std::to_string(i) + ".png"));
    }
}

} // namespace
