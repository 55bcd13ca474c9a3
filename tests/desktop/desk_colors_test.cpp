// File > Setup > Colors: OK in the colour chooser keeps the palette the user did not change and
// the view as it was drawn (OK left the drawing area black); the chooser names the layer whose
// colour it changes, OK gives the picked colour to that layer's drawing and Cancel changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QImage>
#include <array>
#include <string>

#include "shell/app_main.h"
#include "core/app_workspace.h"
#include "display/disp_palette.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

constexpr uint32_t kCmdSetupColors = 166;

// The cast gives null both when no modal widget is open and when the modal one is of another type,
// so the same call serves to wait for the chooser to open and to close.
QColorDialog* shownChooser() { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()); }

int drawnNow()
{
    UiWindow* main = App_MainWindow();
    return Desk_DrawnPixels(Desk_Grab(main), Desk_DrawingArea(main));
}

// The whole palette is copied into an array, so two moments can be compared with one equality
// check that covers every entry.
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
            // Pixel count and palette are taken before the command is posted, while the chooser
            // cannot yet have touched either.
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
    // With nothing drawn beforehand, a single pixel afterwards would pass the ratio below.
    ASSERT_GT(drawnBefore, 0);
    // Allows for small differences in the redraw: with 5000 pixels before, more than 4500 must
    // remain. The multiplication comes first because 9 / 10 alone is 0 in integers.
    EXPECT_GT(drawnAfter, drawnBefore * 9 / 10) << "the view went blank";
}

// This is an index into the palette, not a colour; Disp_PaletteColor turns it into one.
int activeDrawEntry() { return App_CurrentWorkspace()->drawAttr->layer->colour; }

// Pixels of the drawing area in this palette colour (0x00BBGGRR).
int pixelsIn(uint32_t colour)
{
    UiWindow* main = App_MainWindow();
    const QImage image = Desk_Grab(main).convertToFormat(QImage::Format_RGB32);
    // The clipping keeps pixel() from being asked for coordinates outside the grabbed image.
    const QRect area = Desk_DrawingArea(main).intersected(image.rect());
    // Red is the low byte here but the high one in QRgb, so the bytes are swapped over: 0x569A12
    // gives red 0x12, green 0x9A and blue 0x56.
    const QRgb wanted = qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                             static_cast<int>((colour >> 16) & 0xFF));
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    // The match is exact apart from alpha, so a blended edge pixel is not counted.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFFu) == (wanted & 0xFFFFFFu);
    return count;
}

// afterOkOld counts pixels still in the layer's first colour. The fields ending in New count the
// colour picked with OK, and afterCancelOther the one picked before Cancel.
struct ColourSeen {
    std::string titleOk, titleCancel;
    uint32_t layerColour = 0;
    int before = 0, afterOkOld = 0, afterOkNew = 0, afterCancelNew = 0, afterCancelOther = 0;
    std::array<uint32_t, kPalColors> paletteBefore {}, paletteAfterOk {}, paletteAfterCancel {};
};

// The two picks differ, so a colour that got through Cancel is counted apart from the one OK
// applied. In red, green, blue they are 18, 154, 86 and 224, 80, 48.
constexpr uint32_t kPickedOnOk = 0x569A12;
constexpr uint32_t kPickedOnCancel = 0x3050E0;

QColor qtColour(uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

TEST(DesktopColors, ChooserNamesTheLayerAndOkRecoloursOnlyItCancelNothing)
{
    ColourSeen seen;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .act("File > Setup > Colors", [&] {
            // Keeps the colour itself, since after OK the same palette entry holds another one.
            // The later wait and the pixel counts compare against this value.
            seen.layerColour = Disp_PaletteColor(App_CurrentWorkspace(), activeDrawEntry());
            seen.before = pixelsIn(seen.layerColour);
            seen.paletteBefore = palette();
            Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdSetupColors, 0);
        })
        .step("the colour chooser", [] { return shownChooser() != nullptr; },
              [&] {
                  // The title has to be read before accept(), because shownChooser() finds the
                  // dialog only while it is the active modal widget.
                  seen.titleOk = shownChooser()->windowTitle().toStdString();
                  shownChooser()->setCurrentColor(qtColour(kPickedOnOk));
                  shownChooser()->accept();
              })
        // The chooser hides before the command that opened it gets its answer back: wait for
        // the layer's colour to change, then for the repaint it asks for.
        .step("the chooser closed after OK",
              [&] {
                  // This can come true only if kPickedOnOk differs from the layer's first colour;
                  // an equal pick would leave the step waiting.
                  return !shownChooser() &&
                         Disp_PaletteColor(App_CurrentWorkspace(), activeDrawEntry()) != seen.layerColour &&
                         Desk_Idle();
              },
              [&] {
                  seen.afterOkOld = pixelsIn(seen.layerColour);
                  seen.afterOkNew = pixelsIn(kPickedOnOk);
                  seen.paletteAfterOk = palette();
                  Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdSetupColors, 0);
              })
        .step("the colour chooser again", [] { return shownChooser() != nullptr; },
              [&] {
                  seen.titleCancel = shownChooser()->windowTitle().toStdString();
                  // A new colour is set before reject(), so that Cancel has a change to discard.
                  shownChooser()->setCurrentColor(qtColour(kPickedOnCancel));
                  shownChooser()->reject();
              })
        .step("the chooser closed after Cancel", [] { return !shownChooser() && Desk_Idle(); },
              [&] {
                  seen.afterCancelNew = pixelsIn(kPickedOnOk);
                  seen.afterCancelOther = pixelsIn(kPickedOnCancel);
                  seen.paletteAfterCancel = palette();
              });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_NE(seen.titleOk.find("Layer 1"), std::string::npos) << "the chooser does not name the layer: " << seen.titleOk;
    // If no pixel had the layer's colour at the start, the zero expected in afterOkOld would prove
    // nothing.
    ASSERT_GT(seen.before, 0) << "the imported layer is not drawn in its palette colour";
    EXPECT_EQ(seen.afterOkOld, 0) << "OK left the layer in its old colour";
    EXPECT_GT(seen.afterOkNew, seen.before * 9 / 10) << "OK did not draw the layer in the picked colour";
    for (int i = 0; i < kPalColors; ++i) {
        const auto at = static_cast<size_t>(i);
        // Entries are told apart by colour, not by index: the layer's own entry is skipped, and so
        // is another entry that held the same colour before OK.
        if (seen.paletteBefore[at] != seen.layerColour) {
            EXPECT_EQ(seen.paletteAfterOk[at], seen.paletteBefore[at]) << "OK changed entry " << i << ", not chosen";
        }
    }
    EXPECT_EQ(seen.paletteAfterCancel, seen.paletteAfterOk) << "Cancel changed the palette";
    // Exact equality, unlike the nine tenths above, because the picture should be the same one as
    // after OK.
    EXPECT_EQ(seen.afterCancelNew, seen.afterOkNew) << "Cancel changed the view";
    EXPECT_EQ(seen.afterCancelOther, 0);
}

} // namespace
