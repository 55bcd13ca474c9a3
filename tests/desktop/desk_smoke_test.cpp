// The first minutes on the desktop, as a screenshot: the workstation starts, imports a Gerber
// file through File > Import CAM Data, fits the view, and the window shows what the headless
// batch picture of the same design shows for the same world window.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>

#include "shell/app_main.h"
#include "core/app_workspace.h"
#include "display/disp_render.h"
#include "display/disp_view.h"
#include "platform/os/os_process.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

// What a picture covers inside a region: the bounding box of its drawn pixels as fractions of the
// region, and the drawn share of its area. A pixel counts as drawn when it and its right and lower
// neighbours are drawn (`drawn` tells a drawn colour from the ground): the view's one-pixel grid
// dots are no part of the design.
struct Coverage {
    double left = 1, top = 1, right = 0, bottom = 0, share = 0;
};

template <typename Drawn>
Coverage coverageOf(const QImage& image, const QRect& region, Drawn drawn)
{
    Coverage c;
    int64_t count = 0;
    auto at = [&](int x, int y) { return drawn(image.pixel(x, y) & 0xFFFFFFu); };
    for (int y = region.top(); y < region.bottom(); ++y)
        for (int x = region.left(); x < region.right(); ++x) {
            if (!at(x, y) || !at(x + 1, y) || !at(x, y + 1))
                continue;
            ++count;
            c.left = std::min(c.left, double(x - region.left()) / region.width());
            c.right = std::max(c.right, double(x + 1 - region.left()) / region.width());
            c.top = std::min(c.top, double(y - region.top()) / region.height());
            c.bottom = std::max(c.bottom, double(y + 1 - region.top()) / region.height());
        }
    c.share = double(count) / (double(region.width()) * region.height());
    return c;
}

struct Imported {
    QImage view;
    QRect area; // the drawing area inside the view
    int32_t worldLeft = 0, worldBottom = 0, worldRight = 0, worldTop = 0;
    std::string design;
};

// Starts the workstation, imports the fixture into layer 1 with synthetic clicks and keys, fits
// the view (Home) and keeps the view's pixels and the world window they show; the design is then
// saved for the batch picture.
void importAndFit(DeskSession& session, const std::string& gerber, Imported* out)
{
    out->design = session.settings().file("imported.cam");
    Desk_ImportGerber(session, gerber)
        .act("View > All", [] { Desk_Key(App_MainWindow(), Qt::Key_Home); })
        .step("the fitted view", [] { return Desk_Settled(); },
              [out] {
                  UiWindow* main = App_MainWindow();
                  out->view = Desk_Grab(main);
                  out->area = Desk_DrawingArea(main);
                  Workspace* w = App_CurrentWorkspace();
                  View_ScreenToWorld(w, 0, out->view.height(), &out->worldLeft, &out->worldBottom);
                  View_ScreenToWorld(w, out->view.width(), 0, &out->worldRight, &out->worldTop);
              });
    Desk_SaveAs(session, out->design);
}

// The batch picture of the design for the world window, at the view's own resolution.
QImage batchPicture(const Imported& in, const std::string& folder)
{
    const double inch = kUnitsPerInch;
    const double unitsPerPixel = double(in.worldRight - in.worldLeft) / in.view.width();
    const std::string png = folder + "/batch.png";
    const std::string dpi = std::to_string(std::lround(inch / unitsPerPixel));
    const std::string window = std::to_string(in.worldLeft / inch) + "," + std::to_string(in.worldBottom / inch) + "," +
                               std::to_string((in.worldRight - in.worldLeft) / inch) + "," +
                               std::to_string((in.worldTop - in.worldBottom) / inch);
    const std::string program = Test_BinPath("/trazel32");
    const char* argv[] = {program.c_str(), "-headless", "-render", png.c_str(), "-dpi", dpi.c_str(), "-window",
                          window.c_str(), "-inch", in.design.c_str(), nullptr};
    if (Os_RunProgram(argv, folder.c_str(), (folder + "/batch.txt").c_str()) != 0)
        return QImage();
    return QImage(QString::fromStdString(png));
}

// View All shows the whole design inside the drawing area, and the view shows it where the batch
// picture of the same world window does: the drawn area's bounding box within two per cent of the
// window, its share of the area within a fifth (the desktop draws in the layer's colour, the
// picture in one).
TEST(DesktopSmoke, ImportedGerberShowsAsTheBatchPictureOfTheSameWindow)
{
    Imported in;
    DeskSession session;
    importAndFit(session, Test_DataPath("/gerber/rs274x_features.gbr"), &in);
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << "the step that never got ready; boxes: " << Desk_Join(session.boxes());
    EXPECT_TRUE(session.boxes().empty()) << Desk_Join(session.boxes());
    ASSERT_TRUE(in.area.isValid());
    ASSERT_FALSE(in.view.isNull());

    QImage batch = batchPicture(in, session.settings().path());
    ASSERT_FALSE(batch.isNull()) << "the batch picture";
    Coverage shown = coverageOf(in.view, in.area, [](uint32_t rgb) { return rgb != 0; });
    Coverage expected = coverageOf(batch, in.area, [](uint32_t rgb) { return rgb == 0; });
    ASSERT_GT(expected.share, 0.0) << "the batch picture shows nothing of the design";
    EXPECT_TRUE(expected.left > 0 && expected.top > 0 && expected.right < 1 && expected.bottom < 1)
        << "the fitted view leaves part of the design outside the drawing area";
    EXPECT_NEAR(shown.left, expected.left, 0.02);
    EXPECT_NEAR(shown.right, expected.right, 0.02);
    EXPECT_NEAR(shown.top, expected.top, 0.02);
    EXPECT_NEAR(shown.bottom, expected.bottom, 0.02);
    EXPECT_NEAR(shown.share, expected.share, expected.share / 5);
}

} // namespace
