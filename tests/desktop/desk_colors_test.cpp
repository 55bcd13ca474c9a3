// File > Setup > Colors: OK in the colour chooser keeps the palette the user did not change and
// the view as it was drawn (OK left the drawing area black).
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <array>
#include <string>

#include "shell/app_main.h"
#include "core/app_workspace.h"
#include "display/disp_palette.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

constexpr uint32_t kCmdSetupColors = 166;

QColorDialog* shownChooser() { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()); }

int drawnNow()
{
    UiWindow* main = App_MainWindow();
    return Desk_DrawnPixels(Desk_Grab(main), Desk_DrawingArea(main));
}

std::array<uint32_t, kPalColors> palette()
{
    std::array<uint32_t, kPalColors> colours {};
    for (int i = 0; i < kPalColors; ++i)
        colours[static_cast<size_t>(i)] = Disp_PaletteColor(App_CurrentWorkspace(), i);
    return colours;
}

TEST(DesktopColors, OkWithoutAChangeKeepsThePaletteAndTheView)
{
    int drawnBefore = 0, drawnAfter = 0;
    std::array<uint32_t, kPalColors> before {}, after {};
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .act("File > Setup > Colors", [&] {
            drawnBefore = drawnNow();
            before = palette();
            Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdSetupColors, 0);
        })
        .step("the colour chooser", [] { return shownChooser() != nullptr; }, [] { shownChooser()->accept(); })
        .step("the chooser closed", [] { return !shownChooser() && Desk_Idle(); }, [&] {
            drawnAfter = drawnNow();
            after = palette();
        });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(after, before) << "OK changed colours nobody chose";
    ASSERT_GT(drawnBefore, 0);
    EXPECT_GT(drawnAfter, drawnBefore * 9 / 10) << "the view went blank";
}

} // namespace
