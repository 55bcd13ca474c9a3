// The main window's scroll bars pan the view: after a zoom into an imported design the bars show
// where the view lies on it; a click in the horizontal bar's trough beside the thumb pans the view
// one page to the right, a drag of the vertical thumb downwards pans it down, and each thumb
// stays where the view now is. The window had no scroll bars.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "support/test_paths.h"

namespace desk_scroll_bars {

// Null while the main window has no native part; otherwise the stored pointer is returned
// unchecked, and it may be null too.
QScrollBar* bar(int which)
{
    auto* native = static_cast<ui_qt::Native*>(Ui_GetNative(App_MainWindow()));
    return native ? native->bars[which] : nullptr;
}

// Tests each pointer before asking for visibility, so it can be polled while the bars do not exist
// yet. seen() has no such tests and relies on this having held first.
bool barsShown() { return bar(kSbHorz) && bar(kSbHorz)->isVisible() && bar(kSbVert) && bar(kSbVert)->isVisible(); }

// Fills the style option by hand because QScrollBar keeps its own initStyleOption protected. The
// rectangle is in the bar's own coordinates, as the mouse events sent to it are.
QRect thumbOf(QScrollBar* b)
{
    QStyleOptionSlider option;
    option.initFrom(b);
    option.orientation = b->orientation();
    option.minimum = b->minimum();
    option.maximum = b->maximum();
    option.sliderPosition = b->sliderPosition();
    option.sliderValue = b->value();
    option.pageStep = b->pageStep();
    option.singleStep = b->singleStep();
    option.upsideDown = b->invertedAppearance();
    return b->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, b);
}

// Delivers the event synchronously to the widget without moving the real pointer. `held` is the
// set of buttons down after the event, hence the left button for press and move and none for
// release.
void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// One reading: x and y are the view's centre in design coordinates, the rest are the bars' values
// and maxima.
struct Seen {
    int32_t x = 0, y = 0;
    int hpos = 0, vpos = 0, hmax = 0, vmax = 0;
};

Seen seen()
{
    const Workspace* w = App_CurrentWorkspace();
    // The low three bits of the mode pick the current editor's own view centre.
    const int e = w->editorMode & 7;
    return Seen {w->view->centre[e].x, w->view->centre[e].y, bar(kSbHorz)->value(), bar(kSbVert)->value(),
                 bar(kSbHorz)->maximum(), bar(kSbVert)->maximum()};
}

TEST(DesktopScrollBars, TheBarsFollowTheViewAndPanIt)
{
    // Filled by the steps while run() executes: [0] after the zooms, [1] after the trough click,
    // [2] after the drag.
    std::vector<Seen> at;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .act("zoom in", [] {
            const QPoint centre = Desk_DrawingArea(App_MainWindow()).center();
            Desk_Wheel(App_MainWindow(), centre, 120);
        })
        .waitFor("zoomed", [] { return Desk_Idle(); })
        .act("zoom in again", [] { Desk_Wheel(App_MainWindow(), Desk_DrawingArea(App_MainWindow()).center(), 120); })
        .step("the bars", [] { return Desk_Idle() && barsShown(); },
              [&at] {
                  at.push_back(seen());
                  QScrollBar* h = bar(kSbHorz);
                  const QRect thumb = thumbOf(h);
                  // QRect::right() is the thumb's last pixel, so +4 lands in the trough just past
                  // it.
                  QTest::mouseClick(h, Qt::LeftButton, Qt::NoModifier, QPoint(thumb.right() + 4, h->height() / 2));
              })
        .step("panned right", [] { return Desk_Idle(); },
              [&at] {
                  at.push_back(seen());
                  QScrollBar* v = bar(kSbVert);
                  // Taken once before the press, since the thumb moves during the drag and every
                  // offset counts from the press point.
                  const QPoint from = thumbOf(v).center();
                  mouse(v, QEvent::MouseButtonPress, from, Qt::LeftButton);
                  // Six moves, 5 to 30 pixels; the last already reaches the point of release.
                  for (int dy = 5; dy <= 30; dy += 5)
                      mouse(v, QEvent::MouseMove, from + QPoint(0, dy), Qt::LeftButton);
                  mouse(v, QEvent::MouseButtonRelease, from + QPoint(0, 30), Qt::NoButton);
              })
        .step("panned down", [] { return Desk_Idle(); }, [&at] { at.push_back(seen()); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_EQ(at.size(), 3u);
    EXPECT_GT(at[0].hmax, 0) << "the zoomed view shows only part of the design across";
    EXPECT_GT(at[0].vmax, 0) << "the zoomed view shows only part of the design down";
    EXPECT_GT(at[1].x, at[0].x) << "a click right of the thumb pans right";
    EXPECT_EQ(at[1].y, at[0].y);
    EXPECT_GT(at[1].hpos, at[0].hpos) << "the thumb follows";
    // Design y grows upwards while the bar's value grows downwards, so one pan lowers y and raises
    // vpos.
    EXPECT_LT(at[2].y, at[1].y) << "the thumb dragged down pans down";
    EXPECT_EQ(at[2].x, at[1].x);
    EXPECT_GT(at[2].vpos, at[1].vpos) << "the thumb stays where it was dragged";
}

} // namespace desk_scroll_bars
