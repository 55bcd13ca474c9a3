// The Panel editor's dialogs on the desktop: Setup, Create and Vent opened from their menu
// commands over an imported board, each grabbed once its window has settled. Create's preview
// shows the images its layout would make: light boxes inside the dark panel frame.
//
// The preview draws the images the operations made: where the program's own picture of the panel
// (trazel32 -render in the Panel editor) draws the board, the preview has an image box.
//
// TRAZEL_GOLDEN_OUT names a folder the grabs are written to, for a look.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <algorithm>
#include <memory>
#include <cstdlib>
#include <string>

#include <vector>

#include "core/app_workspace.h"
#include "designfile/dsn_file.h"
#include "dispatch/cmd_command.h"
#include "display/disp_render.h"
#include "panel/pnl_preview.h"
#include "paneldata/pnl_settings.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/os/os_process.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"
#include "support/test_paths.h"

namespace {

constexpr uint32_t kPanelEditor = 607;
constexpr uint32_t kPanelSetup = 1400, kPanelCreate = 1401, kPanelVent = 1402;
constexpr int kSetupOk = 1998, kCreateOk = 1998;
constexpr int32_t kOpPanelSize = 11024, kOpBorders = 11025, kOpMinSpacing = 11026;
// The Create dialog's preview control (its template's place and size).
constexpr int kPreviewLeft = 332, kPreviewTop = 8, kPreviewSize = 200;

void command(uint32_t id) { Ui_PostMessage(App_MainWindow(), kWmCommand, id, 0); }

void keep(const char* name, const QImage& shown)
{
    if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT")) {
        EXPECT_TRUE(shown.save(QString::fromStdString(std::string(out) + "/" + name), "PNG")) << name;
    }
}

// Pixels of the preview that are neither the background nor the panel's dark frame.
int lightPixels(const QImage& dialog)
{
    const QImage preview = dialog.copy(kPreviewLeft + 2, kPreviewTop + 2, kPreviewSize - 4, kPreviewSize - 4)
                               .convertToFormat(QImage::Format_RGB32);
    const QRgb background = preview.pixel(0, 0);
    int light = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            const QRgb p = preview.pixel(x, y);
            light += p != background && qGray(p) > 200;
        }
    return light;
}

TEST(DesktopPanelDialogs, SetupCreateAndVentOpenAndCreatePreviewsItsImages)
{
    QImage setup, create, vent;
    int images = -1;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/cad_kicad_copper.gbr"));
    session.act("the Panel editor", [] { command(kPanelEditor); })
        .waitFor("in the Panel editor", [] { return Desk_Idle(); })
        .act("Panelization > Setup", [] { command(kPanelSetup); })
        .step("Setup shown", [] { return Desk_Dialog("PANEL_SETUP") && Desk_Settled(); },
              [&] {
                  setup = Desk_Grab(Desk_Dialog("PANEL_SETUP"));
                  keep("panel_setup.png", setup);
                  Desk_ClickControl(Desk_Dialog("PANEL_SETUP"), kSetupOk);
              })
        .waitFor("Setup closed", [] { return !Desk_Dialog("PANEL_SETUP") && Desk_Idle(); })
        .act("Panelization > Create", [] { command(kPanelCreate); })
        .step("Create shown", [] { return Desk_Dialog("PANEL_PARAMETERS") && Desk_Settled(); },
              [&] {
                  create = Desk_Grab(Desk_Dialog("PANEL_PARAMETERS"));
                  keep("panel_create.png", create);
                  Desk_ClickControl(Desk_Dialog("PANEL_PARAMETERS"), kCreateOk);
              })
        .waitFor("Create closed", [] { return !Desk_Dialog("PANEL_PARAMETERS") && Desk_Idle(); })
        .act("count the images", [&] { images = Pnl_ImageCount(Pnl_Of(App_CurrentWorkspace())); })
        .act("Panelization > Venting", [] { command(kPanelVent); })
        .step("Vent shown", [] { return Desk_Dialog("PANEL_VENT") && Desk_Settled(); },
              [&] {
                  vent = Desk_Grab(Desk_Dialog("PANEL_VENT"));
                  keep("panel_vent.png", vent);
                  Desk_Key(Desk_Dialog("PANEL_VENT"), Qt::Key_Escape);
              })
        .waitFor("Vent closed", [] { return !Desk_Dialog("PANEL_VENT") && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_FALSE(setup.isNull());
    ASSERT_FALSE(create.isNull());
    ASSERT_FALSE(vent.isNull());
    EXPECT_GT(images, 0) << "Create's OK made no image";
    EXPECT_GT(lightPixels(create), 50) << "the preview shows no image box";
}

// The images as the preview places them: each image's placed box in the control's pixels.
struct PreviewBoxes {
    std::vector<QRect> boxes;
    int32_t width = 0, height = 0; // the panel, internal units
    int32_t left = 0, bottom = 0;  // its outline's lower left corner
    int mapX(int32_t x) const { return preview->DeviceX(preview->LogicalX(x)); }
    int mapY(int32_t y) const { return preview->DeviceY(preview->LogicalY(y)); }
    std::shared_ptr<PanelPreview> preview;
    GdiDC* dc = nullptr;
    GdiBitmap* bitmap = nullptr;
};

void mapImages(PreviewBoxes* out)
{
    Workspace* w = App_CurrentWorkspace();
    const PanelContext* panel = Pnl_Of(w);
    const Box outline = panel->settings->Outline();
    out->width = panel->settings->width, out->height = panel->settings->height;
    out->left = outline.xmin, out->bottom = outline.ymin;
    out->dc = Gdi_CreateMemoryDC(nullptr);
    out->bitmap = Gdi_CreateBitmap(kPreviewSize, kPreviewSize, 32);
    Gdi_SelectBitmap(out->dc, out->bitmap);
    out->preview = std::make_shared<PanelPreview>(out->dc, 0, 0, kPreviewSize, kPreviewSize);
    out->preview->DrawPanel(*panel->settings);
    for (const PanelImage* image = Pnl_GetFirstImage(panel); image; image = image->next) {
        const Box& b = image->panelBox;
        out->boxes.push_back(QRect(QPoint(out->mapX(b.xmin), out->mapY(b.ymax)), QPoint(out->mapX(b.xmax), out->mapY(b.ymin)))
                                 .normalized());
    }
}

// The preview after a layout, against the picture of the same panel: every image box of the
// operations is drawn on the preview (95 % of its outline's pixels light within a pixel), and of
// the board's pixels in the picture, each mapped onto the preview's grid, 99.9 % lie inside an
// image box (a pixel's tolerance) and every box holds some.
TEST(DesktopPanelDialogs, CreatesPreviewDrawsTheImagesTheProgramsPictureShows)
{
    QImage create;
    PreviewBoxes boxes;
    std::string design;
    DeskSession session;
    design = session.settings().path() + "/panel.cam";
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/cad_kicad_copper.gbr"));
    session.act("the Panel editor", [] { command(kPanelEditor); })
        .waitFor("in the Panel editor", [] { return Desk_Idle(); })
        .act("a panel of 100 x 80 mm", [] {
            // 5 mm borders and 2 mm between the images: the board fits a few times.
            Workspace* w = App_CurrentWorkspace();
            Cmd_RunOp(w, kOpPanelSize, 50000000, 40000000, 0, 0, 0, nullptr);
            Cmd_RunOp(w, kOpBorders, 2500000, 2500000, 2500000, 2500000, 0, nullptr);
            Cmd_RunOp(w, kOpMinSpacing, 1000000, 1000000, 0, 0, 0, nullptr);
        })
        .act("Panelization > Setup", [] { command(kPanelSetup); })
        .step("Setup shown", [] { return Desk_Dialog("PANEL_SETUP") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("PANEL_SETUP"), kSetupOk); })
        .waitFor("Setup closed", [] { return !Desk_Dialog("PANEL_SETUP") && Desk_Idle(); })
        .act("Panelization > Create", [] { command(kPanelCreate); })
        .step("Create shown", [] { return Desk_Dialog("PANEL_PARAMETERS") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("PANEL_PARAMETERS"), kCreateOk); })
        .waitFor("Create closed", [] { return !Desk_Dialog("PANEL_PARAMETERS") && Desk_Idle(); })
        .act("map the images and save", [&] {
            mapImages(&boxes);
            EXPECT_EQ(Dsn_SaveFile(App_CurrentWorkspace(), design.c_str()), 1);
        })
        .act("Panelization > Create again", [] { command(kPanelCreate); })
        .step("Create shown again", [] { return Desk_Dialog("PANEL_PARAMETERS") && Desk_Settled(); },
              [&] {
                  create = Desk_Grab(Desk_Dialog("PANEL_PARAMETERS"));
                  keep("panel_create_images.png", create);
                  Desk_Key(Desk_Dialog("PANEL_PARAMETERS"), Qt::Key_Escape);
              })
        .waitFor("Create closed again", [] { return !Desk_Dialog("PANEL_PARAMETERS") && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_FALSE(create.isNull());
    ASSERT_GT(boxes.boxes.size(), 1u);
    ASSERT_LT(boxes.boxes.size(), 40u);

    // The preview: every box drawn.
    const QImage preview = create.copy(kPreviewLeft, kPreviewTop, kPreviewSize, kPreviewSize).convertToFormat(QImage::Format_RGB32);
    for (const QRect& box : boxes.boxes) {
        int edge = 0, light = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!(x == box.left() || x == box.right() || y == box.top() || y == box.bottom()))
                    continue;
                ++edge;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        found = preview.valid(x + dx, y + dy) && qGray(preview.pixel(x + dx, y + dy)) > 200;
                light += found;
            }
        EXPECT_GE(light * 100, edge * 95) << "box at " << box.x() << "," << box.y() << ": " << light << " of " << edge;
    }
    // Inside the boxes the preview is dark: a box is an outline, not a light area.
    for (const QRect& box : boxes.boxes) {
        const QRect inner = box.adjusted(2, 2, -2, -2);
        int light = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                light += qGray(preview.pixel(x, y)) > 200;
        EXPECT_LE(light * 100, std::max(1, inner.width() * inner.height())) << "box at " << box.x() << "," << box.y();
    }

    // The program's picture of the panel, 4 pixels to a preview pixel.
    const double inch = kUnitsPerInch;
    const double unitsPerPixel = double(boxes.preview->PixelSize()) * PanelPreview::kUnit / 2.0 / 4.0;
    const std::string dpi = std::to_string(std::lround(inch / unitsPerPixel));
    const std::string window = std::to_string(boxes.left / inch) + "," + std::to_string(boxes.bottom / inch) + "," +
                               std::to_string(boxes.width / inch) + "," + std::to_string(boxes.height / inch);
    const std::string folder = session.settings().path();
    const std::string macro = folder + "/render.mac", png = folder + "/panel.png";
    const std::string text = "setopenfile@ \"" + design + "\"\nutil_paneled@\nview_panel@ 1\n";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(design)));
    {
        QFile f(QString::fromStdString(macro));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
    const std::string program = Test_BinPath("/trazel32");
    const char* argv[] = {program.c_str(), "-headless", "-M", macro.c_str(), "-render", png.c_str(), "-dpi",
                          dpi.c_str(), "-window", window.c_str(), "-inch", "-layers", "0", nullptr};
    ASSERT_EQ(Os_RunProgram(argv, folder.c_str(), (folder + "/render.txt").c_str()), 0);
    const QImage picture = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    const double perPixel = boxes.width / double(picture.width());
    long board = 0, inside = 0;
    std::vector<long> perBox(boxes.boxes.size(), 0);
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            if (qGray(picture.pixel(px, py)) > 128)
                continue;
            ++board;
            const int32_t x = boxes.left + int32_t((px + 0.5) * perPixel);
            const int32_t y = boxes.bottom + boxes.height - int32_t((py + 0.5) * perPixel);
            const int dx = boxes.mapX(x), dy = boxes.mapY(y);
            for (size_t k = 0; k < boxes.boxes.size(); ++k)
                if (boxes.boxes[k].adjusted(-1, -1, 1, 1).contains(dx, dy)) {
                    ++inside;
                    ++perBox[k];
                    break;
                }
        }
    printf("[suite] panel picture: %ld of %ld board pixels inside the preview's %zu image boxes\n", inside, board,
           boxes.boxes.size());
    ASSERT_GT(board, 0) << "the picture shows no board";
    EXPECT_GE(inside * 1000, board * 999);
    for (size_t k = 0; k < perBox.size(); ++k)
        EXPECT_GT(perBox[k], 0) << "image box " << k << " holds no board in the picture";
    boxes.preview.reset();
    Gdi_DeleteDC(boxes.dc);
    Gdi_DeleteBitmap(boxes.bitmap);
}

} // namespace
