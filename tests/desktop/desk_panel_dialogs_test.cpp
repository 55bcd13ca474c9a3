// The Panel editor's dialogs on the desktop: Setup, Create and Vent opened from their menu
// commands over an imported board, each grabbed once its window has settled. Create's preview
// shows the images its layout would make: light boxes inside the dark panel frame.
//
// TRAZEL_GOLDEN_OUT names a folder the grabs are written to, for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "core/app_workspace.h"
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
// The Create dialog's preview control (its template's place and size).
constexpr int kPreviewLeft = 332, kPreviewTop = 8, kPreviewSize = 200;

void command(uint32_t id) { Ui_PostMessage(App_MainWindow(), kWmCommand, id, 0); }

void keep(const char* name, const QImage& shown)
{
    if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
        EXPECT_TRUE(shown.save(QString::fromStdString(std::string(out) + "/" + name), "PNG")) << name;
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

} // namespace
