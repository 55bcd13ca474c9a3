// Measure Point-Point between two pads with object snap on: clicks a few pixels off each pad's
// centre snap onto the centres, so the read-out gives the pads' pitch (5.08 mm) exactly.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPoint>
#include <cstdlib>
#include <string>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "picking/meas_cmd.h"
#include "picking/snap_obj.h"
#include "model/units.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

// The two pads of the fixture, at (10, 40) and (15.08, 40) mm, in internal units.
constexpr GeomPoint kLeft{5000000, 20000000};
// At 500,000 units per mm this lies 2,540,000 units right of kLeft, which is 5.08 mm or 0.2 inch;
// with equal y the distance is the x offset alone.
constexpr GeomPoint kRight{7540000, 20000000};

TEST(DesktopMeasure, PointPointWithObjectSnapGivesThePitchOfTwoPads)
{
    // Declared before the session because its steps hold references to them; an empty text means
    // the read-out was never reached.
    std::string distance;
    int unit = -1;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/e2e/three_bot.gbr"))
        .act("object snap on, Info > Measure > Point-Point", [] {
            Cmd_RunOp(App_CurrentWorkspace(), kOpSetObjectSnap, 1, 0, 0, 0, 0, nullptr);
            Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdMeasurePoints, 0);
        })
        .waitFor("the command", [] { return Desk_Settled(); })
        .act("a click beside the left pad", [] {
            // Worked out when the step runs, after the import, so it fits the view then on the
            // screen.
            const QPoint at = Desk_ScreenOf(kLeft) + QPoint(3, -2);
            Desk_MouseMove(App_MainWindow(), at);
            Desk_Click(App_MainWindow(), at);
        })
        .waitFor("the pick", [] { return Desk_Settled(); })
        .act("a click beside the right pad", [] {
            // A different offset from the first click, so the errors can't cancel: without the
            // snap the points would be 5 pixels closer across and 5 apart in height.
            const QPoint at = Desk_ScreenOf(kRight) + QPoint(-2, 3);
            Desk_MouseMove(App_MainWindow(), at);
            Desk_Click(App_MainWindow(), at);
        })
        .step("the read-out box", [] { return Desk_MessageBox("Distance") != nullptr; },
              [&] {
                  // Read while the box is still open; value[4] is the distance, and the unit
                  // decides below which number it must be.
                  const MeasInfoBox* box = Meas_InfoBox(App_CurrentWorkspace());
                  distance = box->value[4];
                  unit = box->unit;
                  Desk_Answer(Desk_MessageBox("Distance"), QMessageBox::Ok);
              })
        .act("Escape out of the command", [] {
            for (int i = 0; i < 3; ++i)
                Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .waitFor("the end", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    // Stops here on an empty text, which atof would turn into 0.
    ASSERT_FALSE(distance.empty());
    const double shown = std::atof(distance.c_str());
    // The same pitch in either unit: 5.08 mm / 25.4 = 0.2 inch.
    EXPECT_NEAR(shown, unit == kUnitsMm ? 5.08 : 0.2, 1e-6) << distance << " (unit " << unit << ")";
}

} // namespace
