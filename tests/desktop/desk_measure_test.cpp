// Rubber bands and read-outs that follow the mouse: Measure Point-Point draws its line from the
// first pick to the mouse and shows the distance of two picks with its offsets in a message box
// and on the status line (the read-out was computed but had no presenter, so nothing showed);
// Zoom Window draws its rectangle while the mouse moves; and neither leaves the cursor's cross
// behind at the last pick once the mouse has moved on.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <algorithm>
#include <string>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "picking/cur_cursor.h"
#include "picking/meas_cmd.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"

namespace {

constexpr QPoint kRest(620, 420); // where the mouse waits, away from the picks

// How many of the points along the segment from a to b (its ends left out) have a pixel within
// `near` of them that differs between the two pictures, as a share.
double changedAlong(const QImage& before, const QImage& after, QPoint a, QPoint b, int near = 1)
{
    constexpr int kSamples = 40;
    int changed = 0;
    for (int i = 1; i < kSamples; ++i) {
        QPoint p = a + (b - a) * i / kSamples;
        bool differs = false;
        for (int dy = -near; dy <= near; ++dy)
            for (int dx = -near; dx <= near; ++dx)
                differs |= before.pixel(p + QPoint(dx, dy)) != after.pixel(p + QPoint(dx, dy));
        changed += differs;
    }
    return double(changed) / (kSamples - 1);
}

// The best changedAlong of the segment moved across itself by up to a grid step either way (the
// picks snap to the grid): an edge of a rubber band drawn near the segment.
double edgeNear(const QImage& before, const QImage& after, QPoint a, QPoint b)
{
    constexpr int kGridStep = 12;
    QPoint across = a.y() == b.y() ? QPoint(0, 1) : QPoint(1, 0);
    double best = 0;
    for (int d = -kGridStep; d <= kGridStep; ++d)
        best = std::max(best, changedAlong(before, after, a + across * d, b + across * d));
    return best;
}

// The cursor's cross around a point: the pixels of the short arms of a cross centred there
// that differ between the pictures.
int crossPixelsAt(const QImage& before, const QImage& after, QPoint at)
{
    int changed = 0;
    for (int d = 3; d <= 12; ++d)
        for (QPoint p : {at + QPoint(d, 0), at - QPoint(d, 0), at + QPoint(0, d), at - QPoint(0, d)})
            changed += before.pixel(p) != after.pixel(p);
    return changed;
}

void post(uint32_t command) { Ui_PostMessage(App_MainWindow(), kWmCommand, command, 0); }

// Where a pick at a point of the view lands once the command has snapped it.
QPoint snapped(QPoint at)
{
    Workspace* w = App_CurrentWorkspace();
    GeomPoint p {};
    int32_t x = at.x(), y = at.y();
    if (Cur_ScreenToWorld(w, at.x(), at.y(), &p)) {
        Snap_Point(w, &p);
        Cur_WorldToScreen(w, p, &x, &y);
    }
    return QPoint(x, y);
}

TEST(DesktopMeasure, PointPointShowsTheDistanceAndItsLineFollowsTheMouse)
{
    const QPoint first(200, 200), second(440, 330);
    QPoint firstPick, secondPick;
    QImage before, following, after;
    std::string expected, shown;
    int boxWidth = 0, captionWidth = 0;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Settled(); })
        .act("the mouse at rest", [] { Desk_MouseMove(App_MainWindow(), kRest); })
        .step("the view", [] { return Desk_Settled(); }, [&] { before = Desk_GrabScreen(App_MainWindow()); })
        .act("Info > Measure > Point-Point", [] { post(kCmdMeasurePoints); })
        .waitFor("the command", [] { return Desk_Settled(); })
        .act("the first pick", [&] {
            Desk_MouseMove(App_MainWindow(), first);
            Desk_Click(App_MainWindow(), first);
        })
        .waitFor("the pick", [] { return Desk_Settled(); })
        .act("the mouse to the second point", [&] { Desk_MouseMove(App_MainWindow(), second); })
        .step("the measure line", [] { return Desk_Settled(); },
              [&] {
                  following = Desk_GrabScreen(App_MainWindow());
                  firstPick = snapped(first);
                  secondPick = snapped(second);
              })
        .act("the second pick", [&] { Desk_Click(App_MainWindow(), second); })
        .step("the read-out box", [] { return Desk_MessageBox("Distance") != nullptr; },
              [&] {
                  const MeasInfoBox* box = Meas_InfoBox(App_CurrentWorkspace());
                  expected = std::string("Distance: ") + box->value[4] + " inch\nDelta X: " + box->value[2] +
                             " inch\nDelta Y: " + box->value[3] + " inch";
                  QMessageBox* shownBox = Desk_MessageBox("Distance");
                  shown = shownBox->text().toStdString();
                  boxWidth = shownBox->width();
                  captionWidth = QFontMetrics(shownBox->font()).horizontalAdvance(shownBox->windowTitle());
                  Desk_Answer(shownBox, QMessageBox::Ok);
              })
        .act("Escape back to the start and out of the command", [] {
            for (int i = 0; i < 3; ++i)
                Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .waitFor("the end", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; })
        .act("the mouse back at rest", [] { Desk_MouseMove(App_MainWindow(), kRest); })
        .step("the view again", [] { return Desk_Settled(); }, [&] { after = Desk_GrabScreen(App_MainWindow()); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    EXPECT_TRUE(session.boxes().empty()) << Desk_Join(session.boxes());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(expected.find("Distance: 0.0000"), std::string::npos) << "two picks apart measure a distance";
    // The box was so narrow for its short text that the window manager cut its caption short.
    EXPECT_GE(boxWidth, captionWidth + 100) << "no room for the caption beside the title bar's buttons";
    ASSERT_FALSE(before.isNull() || following.isNull() || after.isNull());
    // The line runs from the first pick to the mouse, both snapped as the command snaps them.
    EXPECT_GT(changedAlong(before, following, firstPick, secondPick), 0.9) << "the measure line follows the mouse";
    EXPECT_EQ(crossPixelsAt(before, after, second), 0) << "nothing is left at the last pick";
    EXPECT_EQ(changedAlong(before, after, firstPick, secondPick), 0.0) << "the measure line is gone";
}

TEST(DesktopMeasure, ZoomWindowDrawsItsRectangleAndLeavesNoCross)
{
    const QPoint corner(180, 160), other(460, 360);
    QImage before, following, zoomed, rested;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Settled(); })
        .act("the mouse at rest", [] { Desk_MouseMove(App_MainWindow(), kRest); })
        .step("the view", [] { return Desk_Settled(); }, [&] { before = Desk_GrabScreen(App_MainWindow()); })
        .act("View > Zoom Window", [] { post(kCmdZoomWindow); })
        .waitFor("the command", [] { return Desk_Settled(); })
        .act("the first corner", [&] {
            Desk_MouseMove(App_MainWindow(), corner);
            Desk_Click(App_MainWindow(), corner);
        })
        .waitFor("the pick", [] { return Desk_Settled(); })
        .act("the mouse to the other corner", [&] { Desk_MouseMove(App_MainWindow(), other); })
        .step("the rectangle", [] { return Desk_Settled(); }, [&] { following = Desk_GrabScreen(App_MainWindow()); })
        .act("the other corner", [&] { Desk_Click(App_MainWindow(), other); })
        .waitFor("the zoom", [] { return Desk_Settled(); })
        .act("the mouse a little away", [] { Desk_MouseMove(App_MainWindow(), kRest + QPoint(-30, -20)); })
        .step("the zoomed view", [] { return Desk_Settled(); }, [&] { zoomed = Desk_GrabScreen(App_MainWindow()); })
        .act("the mouse back at rest", [] { Desk_MouseMove(App_MainWindow(), kRest); })
        .step("the view again", [] { return Desk_Settled(); }, [&] { rested = Desk_GrabScreen(App_MainWindow()); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    EXPECT_TRUE(session.boxes().empty()) << Desk_Join(session.boxes());
    ASSERT_FALSE(before.isNull() || following.isNull() || zoomed.isNull() || rested.isNull());
    const QPoint topRight(other.x(), corner.y()), bottomLeft(corner.x(), other.y());
    // The edges between the corners' glyphs.
    const QPoint inX(24, 0), inY(0, 24);
    EXPECT_GT(edgeNear(before, following, corner + inX, topRight - inX), 0.9) << "the rectangle's top edge";
    EXPECT_GT(edgeNear(before, following, topRight + inY, other - inY), 0.9) << "the rectangle's right edge";
    EXPECT_GT(edgeNear(before, following, corner + inY, bottomLeft - inY), 0.9) << "the rectangle's left edge";
    // After the zoom only the mouse moved: the cross moved with it, nothing stayed at the pick.
    EXPECT_EQ(crossPixelsAt(zoomed, rested, other), 0) << "nothing is left at the last pick";
}

} // namespace
