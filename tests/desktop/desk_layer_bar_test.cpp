// The layer bar as a new user meets it: after importing two files it lists both layers with their
// names (it showed bare numbers) in colours that tell them apart (they were green and dark green),
// and clicks on a row's number and colour cell do what the bar offers (they answered "not
// implemented").
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdlib>
#include <string>

#include "shell/app_layer_bar.h"
#include "shell/app_main.h"
#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "display/disp_palette.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

Workspace* ws() { return App_CurrentWorkspace(); }
Layer* layerNumber(int32_t number) { return Layer_Find(ws()->layers, number); }

// The middle of a row's number cell, and of its upper-left (draw colour) triangle.
QPoint numberCell(int row)
{
    const LyrBarLayout& l = LyrBar_CurrentLayout(ws());
    return QPoint(l.numberWidth / 2, l.listTop + row * l.rowHeight + l.rowHeight / 2);
}

QPoint drawTriangle(int row)
{
    const LyrBarLayout& l = LyrBar_CurrentLayout(ws());
    return QPoint(l.numberWidth + 3, l.listTop + row * l.rowHeight + 3);
}

// A palette colour (0x00BBGGRR) as the window's pixels hold it (0xRRGGBB).
uint32_t asPixel(uint32_t colour)
{
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// Which of red, green and blue a colour holds: two shades of one colour share it.
int hueOf(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF ? 4 : 0) | ((pixel >> 8) & 0xFF ? 2 : 0) | (pixel & 0xFF ? 1 : 0);
}

// Dark (text) pixels in the right part of a row's number cell, past the layer's number: the name.
int namePixels(const QImage& bar, int row)
{
    const LyrBarLayout& l = LyrBar_CurrentLayout(ws());
    int count = 0;
    for (int y = l.listTop + row * l.rowHeight + 2; y < l.listTop + (row + 1) * l.rowHeight - 1; ++y)
        for (int x = l.numberWidth * 3 / 5; x < l.numberWidth - 2; ++x)
            count += qGray(bar.pixel(x, y)) < 96;
    return count;
}

struct LayerBarSeen {
    uint32_t rowTwoColour = 0;   // the bar's pixel in layer 2's draw triangle
    uint32_t layerTwoColour = 0; // layer 2's draw colour
    uint32_t layerOneColour = 0;
    int nameShown = 0;
    int activeAfterClick = -1;
    int stateAfterClick = -1;
    int stateAfterSecondClick = -1;
};

TEST(DesktopLayerBar, ImportedLayersAreListedAndTheirCellsAnswerClicks)
{
    LayerBarSeen seen;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Settled(); });
    Desk_ImportGerber(session, {Test_DataPath("/gerber/rs274x_features.gbr"), Test_DataPath("/gerber/cad_kicad_copper.gbr")})
        .step("the layer bar", [] { return LyrBar_Window(ws()) && layerNumber(1) && Desk_Idle(); },
              [&] {
                  QImage bar = Desk_Grab(LyrBar_Window(ws()));
                  seen.rowTwoColour = bar.pixel(drawTriangle(1)) & 0xFFFFFFu;
                  seen.nameShown = namePixels(bar, 0);
                  seen.layerOneColour = asPixel(Disp_PaletteColor(ws(), layerNumber(0)->colour));
                  seen.layerTwoColour = asPixel(Disp_PaletteColor(ws(), layerNumber(1)->colour));
                  Desk_Click(LyrBar_Window(ws()), numberCell(1));
              })
        .step("layer 2 active", [] { return Desk_Idle(); },
              [&] {
                  seen.activeAfterClick = Layer_GetNumber(ws()->drawAttr->layer);
                  Desk_Click(LyrBar_Window(ws()), numberCell(0));
              })
        .step("layer 1 active", [] { return Desk_Idle(); },
              [&] { Desk_Click(LyrBar_Window(ws()), drawTriangle(1)); })
        .step("layer 2 switched", [] { return Desk_Idle(); },
              [&] {
                  seen.stateAfterClick = Layer_GetState(layerNumber(1));
                  Desk_Click(LyrBar_Window(ws()), drawTriangle(1));
              })
        .step("layer 2 switched back", [] { return Desk_Idle(); },
              [&] { seen.stateAfterSecondClick = Layer_GetState(layerNumber(1)); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    for (const std::string& box : session.boxes())
        EXPECT_EQ(box.find("not implemented"), std::string::npos) << box;
    EXPECT_EQ(seen.rowTwoColour, seen.layerTwoColour) << "the bar does not show layer 2 in its colour";
    EXPECT_GT(seen.nameShown, 0) << "the bar shows the layer's number without its name";
    EXPECT_NE(hueOf(seen.layerOneColour), hueOf(seen.layerTwoColour))
        << "the first two layers (the two copper sides) are two shades of one colour";
    EXPECT_EQ(seen.activeAfterClick, 1) << "a click on the number makes the layer active";
    EXPECT_EQ(seen.stateAfterClick, kLayerHidden) << "a click on the colour cell hides a shown layer";
    EXPECT_EQ(seen.stateAfterSecondClick, kLayerShown);
}

// Black pixels of a row's number cell in the columns [from, to): its label's text (not the red
// frame of the active layer).
int darkPixels(const QImage& bar, int row, int from, int to)
{
    const LyrBarLayout& l = LyrBar_CurrentLayout(ws());
    int count = 0;
    for (int y = l.listTop + row * l.rowHeight + 2; y < l.listTop + (row + 1) * l.rowHeight - 1; ++y)
        for (int x = from; x < to; ++x) {
            const QRgb p = bar.pixel(x, y);
            count += qRed(p) < 96 && qGreen(p) < 96 && qBlue(p) < 96;
        }
    return count;
}

// A layer of the longest name a layer keeps (15 characters, of the widest letter) is shown whole:
// the bar widens to its label, the text ends before the colour cell, and the view starts beside the
// wider bar. At its fixed width the bar cut "13 F_Silkscreen" to "13 F_Silkscree".
TEST(DesktopLayerBar, TheLongestLayerNameIsShownWhole)
{
    QImage before, after;
    int widthBefore = 0, widthAfter = 0, viewLeft = 0, cell = 0, label = 0, intoCell = 0;
    UiRect allOn {}, redraw {}, pageDown {};
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Settled(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .step("the layer bar", [] { return LyrBar_Window(ws()) && Desk_Idle(); },
              [&] {
                  before = Desk_Grab(LyrBar_Window(ws()));
                  widthBefore = LyrBar_CurrentLayout(ws()).barWidth;
                  Cmd_RunOp(ws(), 10024, 0, -1, -1, -1, -1, "WWWWWWWWWWWWWWW");
                  LyrBar_Invalidate(ws());
              })
        .step("the long name", [] { return Desk_Idle() && std::string(Layer_GetName(layerNumber(0))) == "WWWWWWWWWWWWWWW"; },
              [&] {
                  after = Desk_Grab(LyrBar_Window(ws()));
                  widthAfter = LyrBar_CurrentLayout(ws()).barWidth;
                  viewLeft = Desk_DrawingArea(App_MainWindow()).left();
                  cell = LyrBar_CurrentLayout(ws()).numberWidth;
                  label = darkPixels(after, 0, 0, cell);
                  intoCell = darkPixels(after, 0, cell - 3, cell);
                  Ui_GetCtlRect(LyrBar_Window(ws()), 1001, &redraw);
                  Ui_GetCtlRect(LyrBar_Window(ws()), 1003, &allOn);
                  Ui_GetCtlRect(LyrBar_Window(ws()), 1005, &pageDown);
                  if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
                      after.save(QString::fromStdString(std::string(out) + "/layer_bar_long_name.png"), "PNG");
              });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_FALSE(after.isNull());
    EXPECT_GE(widthBefore, 120) << "the bar is never narrower than its buttons";
    EXPECT_GT(widthAfter, widthBefore) << "the bar did not widen to the long name";
    EXPECT_GT(label, 0) << "no label";
    EXPECT_EQ(intoCell, 0) << "the label runs into the colour cell: it is cut";
    EXPECT_GE(viewLeft, widthAfter) << "the view lies under the wider bar";
    // The buttons stretch with the bar: All On the third row across it, the down arrow its right half.
    const int height = redraw.bottom - redraw.top;
    EXPECT_EQ(allOn.left, 0);
    EXPECT_EQ(allOn.right, widthAfter);
    EXPECT_EQ(allOn.top, 2 * height);
    EXPECT_EQ(pageDown.left, widthAfter / 2);
    EXPECT_EQ(pageDown.top, 4 * height);
}

} // namespace
