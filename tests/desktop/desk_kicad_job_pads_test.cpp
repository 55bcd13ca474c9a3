// Measure over the pads of a KiCad demo board read through AutoImport, with grid snap on as the
// program starts: Measure Point-Point with object snap on (the Z key) gives a 2.54 mm header's
// pitch exactly from clicks a few pixels off the pads (the view had no pick filter, so the object
// snap found nothing and the clicks took the grid's points, 3.00 or 0.00 mm on a 3 mm grid).
// Skipped without KiCad.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPoint>
#include <cstdlib>
#include <string>

#include "core/app_workspace.h"
#include "model/net_node.h"
#include "model/units.h"
#include "picking/meas_cmd.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"
#include "desktop/desk_job_steps.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "desktop/desk_wm.h"
#include "support/temp_dir.h"

namespace desk_kicad_job_pads {

constexpr int32_t kPitch = 1270000; // 2.54 mm in internal units

struct Measured {
    std::string distance;
    int unit = -1;
    bool gridSnap = false, objectSnap = false;
};

void measure(DeskSession& session, const GeomPoint* a, const GeomPoint* b, Measured* out)
{
    session.act("Info > Measure > Point-Point", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdMeasurePoints, 0); })
        .waitFor("the measure", [] { return Desk_Settled(); })
        .act("a click beside the left pad", [a] {
            const QPoint at = Desk_ScreenOf(*a) + QPoint(3, -2);
            Desk_MouseMove(App_MainWindow(), at);
            Desk_Click(App_MainWindow(), at);
        })
        .waitFor("the pick", [] { return Desk_Settled(); })
        .act("a click beside the right pad", [b] {
            const QPoint at = Desk_ScreenOf(*b) + QPoint(-2, 3);
            Desk_MouseMove(App_MainWindow(), at);
            Desk_Click(App_MainWindow(), at);
        })
        .step("the read-out box", [] { return Desk_MessageBox("Distance") != nullptr; },
              [out] {
                  Workspace* w = App_CurrentWorkspace();
                  const MeasInfoBox* box = Meas_InfoBox(w);
                  out->distance = box->value[4];
                  out->unit = box->unit;
                  out->gridSnap = w->settings->gridSnap[0] != 0;
                  out->objectSnap = w->settings->objectSnap[0] != 0;
                  Desk_Answer(Desk_MessageBox("Distance"), QMessageBox::Ok);
              })
        .act("Escape out of the command", [] {
            for (int i = 0; i < 3; ++i)
                Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .waitFor("no command", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; });
}

TEST(DesktopKicadJob, ObjectSnapWithGridSnapOnMeasuresAHeadersPitch)
{
    DeskWindowManager wm;
    if (!wm.running())
        GTEST_SKIP() << wm.why();
    TempDir dir;
    if (!Desk_WriteKicadJob(kDeskJobBoard, dir.file("job")))
        GTEST_SKIP() << "KiCad's demo board or its pcbnew module is not installed";
    DeskPadPair pads;
    GeomPoint a{}, b{};
    Measured snapped;
    DeskSession session;
    session.waitFor("the main window, active", [] { return Desk_Idle() && QApplication::activeWindow(); });
    Desk_AutoImport(session, dir.file("job")).act("two pads of a header, object snap on", [&] {
        pads = Desk_PadPair("top_layer", kPitch);
        ASSERT_NE(pads.left, nullptr) << "no header on the top copper";
        a = GeomPoint{pads.left->x, pads.left->y};
        b = GeomPoint{pads.right->x, pads.right->y};
        Desk_Key(App_MainWindow(), Qt::Key_Z);
    });
    session.waitFor("object snap on", [] { return Desk_Settled() && App_CurrentWorkspace()->settings->objectSnap[0]; });
    measure(session, &a, &b, &snapped);
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_TRUE(snapped.gridSnap) << "the measure ran without grid snap";
    EXPECT_TRUE(snapped.objectSnap);
    ASSERT_FALSE(snapped.distance.empty());
    EXPECT_NEAR(std::atof(snapped.distance.c_str()), snapped.unit == kUnitsMm ? 2.54 : 100.0, 1e-6)
        << snapped.distance << " (unit " << snapped.unit << ")";
}

} // namespace desk_kicad_job_pads
