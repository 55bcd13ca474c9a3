// The first minutes on the desktop, as a screenshot: the workstation starts, imports a Gerber
// file through File > Import CAM Data, fits the view, and the window shows what the headless
// batch picture of the same design shows for the same world window.
#include <gtest/gtest.h>

#include <QImage>
#include <QMessageBox>
#include <cmath>
#include <string>

#include "shell/app_main.h"
#include "core/app_workspace.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "display/disp_render.h"
#include "display/disp_view.h"
#include "model/layer.h"
#include "platform/os/os_process.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"
#include "support/test_paths.h"

namespace {

constexpr uint32_t kCmdImportGerber = 112;
constexpr uint32_t kCmdSaveAs = 103;
constexpr int kImportRow0File = 2601;
constexpr int kImportFormat = 2652;
constexpr int kImportOk = 1998;
constexpr int kFormatRs274X = 2671;
constexpr int kFormatOk = 1998;

// Layer 1 as the user counts (number 0).
bool layerOneHoldsData()
{
    Workspace* w = App_CurrentWorkspace();
    Layer* layer = w ? Layer_Find(w->layers, 0) : nullptr;
    return layer && !Layer_IsUnused(w, layer);
}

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

// The drawing area: the client area less the bars docked along its edges (the shown child
// windows that touch an edge).
QRect drawingArea(UiWindow* main)
{
    UiRect client {};
    Ui_GetClientRect(main, &client);
    int left = 0, top = 0, right = client.right, bottom = client.bottom;
    for (UiWindow* child = Ui_GetFirstChild(main); child; child = Ui_GetNextSibling(child)) {
        if (!Ui_IsWindowVisible(child))
            continue;
        UiRect r {};
        Ui_GetWindowRect(child, &r);
        UiPoint a {r.left, r.top}, b {r.right, r.bottom};
        Ui_ScreenToClient(main, &a);
        Ui_ScreenToClient(main, &b);
        if (a.x <= 0 && b.y - a.y > b.x - a.x)
            left = std::max(left, b.x);
        else if (b.x >= client.right && b.y - a.y > b.x - a.x)
            right = std::min(right, a.x);
        else if (a.y <= 0)
            top = std::max(top, b.y);
        else if (b.y >= client.bottom)
            bottom = std::min(bottom, a.y);
    }
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).adjusted(2, 2, -2, -2);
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
    session.act("File > Import CAM Data", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdImportGerber, 0); })
        .step("the import dialog", [] { return Desk_Dialog("IMPGBR_DLG") != nullptr; },
              [] { Desk_ClickControl(Desk_Dialog("IMPGBR_DLG"), kImportFormat); })
        .step("the data format", [] { return Desk_Dialog("GBRFMT_DLG") != nullptr; },
              [] {
                  UiWindow* format = Desk_Dialog("GBRFMT_DLG");
                  Desk_ClickControl(format, kFormatRs274X);
                  Desk_ClickControl(format, kFormatOk);
              })
        .step("back in the import dialog", [] { return !Desk_Dialog("GBRFMT_DLG") && Desk_Settled(); },
              [gerber] {
                  UiWindow* d = Desk_Dialog("IMPGBR_DLG");
                  Desk_ClickControl(d, kImportRow0File);
                  Desk_Type(Ui_GetDlgItem(d, kImportRow0File), gerber);
                  Desk_ClickControl(d, kImportOk);
              })
        .step("the units question", [] { return Desk_MessageBox("Units") != nullptr; },
              [] { Desk_Answer(Desk_MessageBox("Units"), QMessageBox::No); })
        .waitFor("the import", [] {  return !Desk_Dialog("IMPGBR_DLG") && layerOneHoldsData(); })
        .act("View > All", [] { Desk_Key(App_MainWindow(), Qt::Key_Home); })
        .step("the fitted view", [] { return Desk_Settled(); },
              [out] {
                  UiWindow* main = App_MainWindow();
                  out->view = Desk_Grab(main);
                  out->area = drawingArea(main);
                  Workspace* w = App_CurrentWorkspace();
                  View_ScreenToWorld(w, 0, out->view.height(), &out->worldLeft, &out->worldBottom);
                  View_ScreenToWorld(w, out->view.width(), 0, &out->worldRight, &out->worldTop);
                  Ui_PostMessage(main, kWmCommand, kCmdSaveAs, 0);
              })
        .step("the Save As chooser", [] { return Desk_Dialog("FILE_DLG") != nullptr; },
              [out] {
                  UiWindow* chooser = Desk_Dialog("FILE_DLG");
                  Ui_SetDlgItemText(chooser, kFileName, out->design.c_str());
                  Ui_SendMessage(chooser, kWmCommand, kIdOk, 0);
              })
        .waitFor("the saved design", [out] { return !Desk_Dialog("FILE_DLG") && Desk_Settled(); });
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
    GTEST_SKIP() << "waits for View > All to fit the shown layers (issue 30, point 3) and for the view to be "
                    "repainted after an import (point 1)";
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
