// The Panel editor's view on the desktop: after a layout of four images the view shows every
// image, a grey box of the extents it stands for (the board has no border), and with View Circuit
// Images the board in every one, the whole panel in view. The board's copper and the boxes' grey
// are counted in grabs of the main window.
//
// TRAZEL_GOLDEN_OUT names a folder the grab is written to, for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dispatch/cmd_command.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"
#include "shell/app_toolbar.h"
#include "dialogs/dlg_support.h"
#include "support/test_paths.h"

namespace desk_panel_view {

constexpr uint32_t kPanelEditor = 607, kViewAll = 405;

void command(uint32_t id) { Ui_PostMessage(App_MainWindow(), kWmCommand, id, 0); }

// Pixels of the image outlines' grey in each quarter of the picture: top left, top right, bottom
// left, bottom right.
std::vector<int> greyQuarters(const QImage& shown)
{
    const QImage p = shown.convertToFormat(QImage::Format_RGB32);
    std::vector<int> grey(4, 0);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            grey[(y * 2 / p.height()) * 2 + x * 2 / p.width()] += p.pixel(x, y) == qRgb(0x80, 0x80, 0x80);
    return grey;
}

// Pixels of the picture that differ from its corner's colour (the view's background) and are not
// grey (the panel's frame and the image outlines are drawn grey).
int colouredPixels(const QImage& shown)
{
    const QImage p = shown.convertToFormat(QImage::Format_RGB32);
    const QRgb background = p.pixel(p.width() / 2, p.height() - 40);
    int coloured = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const QRgb c = p.pixel(x, y);
            const bool grey = qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
            coloured += c != background && !grey;
        }
    return coloured;
}

// The fault: the Panel editor drew the panel's border and never the images (the board).
TEST(DesktopPanelView, TheViewShowsTheBoardInEveryImage)
{
    QImage cam, outlines, panel;
    int images = 0;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/cad_kicad_copper.gbr"));
    session.step("the board in the CAM editor", [] { return Desk_Settled(); },
                 [&] { cam = Desk_Grab(App_MainWindow()); })
        .act("the Panel editor", [] { command(kPanelEditor); })
        .waitFor("in the Panel editor", [] { return Desk_Idle(); })
        .act("a panel of 2 x 2 images", [&] {
            Workspace* w = App_CurrentWorkspace();
            Cmd_RunOp(w, 11024, 150000000, 120000000, 0, 0, 0, nullptr); // 300 x 240 mm
            Cmd_RunOp(w, 11025, 5000000, 5000000, 5000000, 5000000, 0, nullptr);
            Cmd_RunOp(w, 11038, 0, 0, 0, 0, 0, nullptr);
            Cmd_RunOp(w, 11036, 2, 2, 0, 0, 0, nullptr);
            Cmd_RunOp(w, 11040, 0, 0, 0, 0, 0, nullptr);
            images = Pnl_ImageCount(Pnl_Of(w));
            command(kViewAll);
        })
        .waitFor("the whole panel in view", [] { return Desk_Idle(); })
        .act("the r key", [] { Desk_Key(App_MainWindow(), Qt::Key_R); })
        .step("the panel drawn", [] { return Desk_Settled(); }, [&] { outlines = Desk_Grab(App_MainWindow()); })
        .act("View Circuit Images", [] {
            Cmd_RunOp(App_CurrentWorkspace(), 10201, 1, 0, 0, 0, 0, nullptr);
            Desk_Key(App_MainWindow(), Qt::Key_R);
        })
        .step("the circuit drawn", [] { return Desk_Settled(); }, [&] {
            panel = Desk_Grab(App_MainWindow());
            if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT")) {
                cam.save(QString::fromStdString(std::string(out) + "/panel_view_cam.png"), "PNG");
                outlines.save(QString::fromStdString(std::string(out) + "/panel_view_outlines.png"), "PNG");
                panel.save(QString::fromStdString(std::string(out) + "/panel_view.png"), "PNG");
            }
        });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_EQ(images, 4);
    ASSERT_FALSE(panel.isNull());
    const int board = colouredPixels(cam);
    EXPECT_GT(board, 1000) << "the board's copper in the CAM editor";
    // Without the circuit each image is a grey box, the four of them in view.
    for (int grey : greyQuarters(outlines))
        EXPECT_GT(grey, 4000) << "an image's outline in every quarter of the view";
    EXPECT_GT(colouredPixels(panel), 4000) << "four images of the board, each far smaller than the board alone";
}

// Info > Find > Step Image from its menu: the tool bar shows the step-image list with the panel's
// images, a choice highlights that image, and Escape gives the editor's bar back.
TEST(DesktopPanelView, FindStepImageShowsTheListAndHighlightsTheChoice)
{
    QImage chosen;
    std::vector<int> during, after;
    int entries = 0;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/cad_kicad_copper.gbr"));
    session.act("the Panel editor", [] { command(kPanelEditor); })
        .waitFor("in the Panel editor", [] { return Desk_Idle(); })
        .act("two images more", [] {
            Workspace* w = App_CurrentWorkspace();
            Cmd_RunOp(w, 11042, 0, 0, 0, 0, 0, nullptr);
            Cmd_RunOp(w, 11042, 0, 60000000, 0, 0, 0, nullptr);
            command(kViewAll);
        })
        .waitFor("the images in view", [] { return Desk_Idle(); })
        .act("Info > Find > Step Image", [] { command(573); })
        .step("the list shown", [] { return Desk_Settled(); }, [&] {
            Workspace* w = App_CurrentWorkspace();
            for (int i = 0; i < 5; ++i)
                during.push_back(Tb_ListId(w, i));
            entries = static_cast<int>(Ui_SendDlgItem(Tb_Window(w), 1227, kCbGetCount, 0, 0));
            Ui_SendDlgItem(Tb_Window(w), 1227, kCbSetCurSel, 1, 0);
            Ui_SendMessage(Tb_Window(w), kWmCommand, static_cast<UiWParam>(Ui_MakeParam(1227, kCbnSelChange)),
                           reinterpret_cast<UiLParam>(Ui_GetDlgItem(Tb_Window(w), 1227)));
        })
        .step("the choice highlighted", [] { return Desk_Settled(); }, [&] {
            chosen = Desk_Grab(App_MainWindow());
            if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
                chosen.save(QString::fromStdString(std::string(out) + "/panel_find_step_image.png"), "PNG");
            Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .step("the command ended", [] { return Desk_Settled(); }, [&] {
            for (int i = 0; i < 5; ++i)
                after.push_back(Tb_ListId(App_CurrentWorkspace(), i));
        });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(during, (std::vector<int>{kTbSpacer, 1226, kTbSpacer, 1227, 0}));
    EXPECT_EQ(entries, 3) << "the first image the editor made and the two added";
    EXPECT_NE(after, during) << "the editor's bar is back";
    EXPECT_FALSE(chosen.isNull());
}

} // namespace desk_panel_view

namespace desk_panel_view {

// A hatch vent over the panel, dark and then clear: the dark one shows its lines, the clear one its
// area with the lines cleared out of it, so it covers far more of the view.
TEST(DesktopPanelView, AClearVentShowsItsAreaWithItsLinesClearedOut)
{
    QImage dark, clear;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/cad_kicad_copper.gbr"));
    auto vent = [](int polarity) {
        Workspace* w = App_CurrentWorkspace();
        Cmd_RunOp(w, 11046, 0, 0, 0, 0, 0, "Hatch");
        Cmd_RunOp(w, 11059, 2, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11050, 0, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11063, 0, 1, 500000, 2500000, 4500, nullptr); // 1 mm lines 5 mm apart at 45
        Cmd_RunOp(w, 11058, polarity, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 11183, 0, 0, 0, 0, 0, nullptr);
        command(kViewAll);
    };
    session.act("the Panel editor", [] { command(kPanelEditor); })
        .waitFor("in the Panel editor", [] { return Desk_Idle(); })
        .act("a dark hatch vent", [&] {
            Workspace* w = App_CurrentWorkspace();
            Cmd_RunOp(w, 11024, 150000000, 120000000, 0, 0, 0, nullptr);
            vent(0);
        })
        .waitFor("the dark vent drawn", [] { return Desk_Idle(); })
        .step("settled", [] { return Desk_Settled(); }, [&] { dark = Desk_Grab(App_MainWindow()); })
        .act("the vent made clear", [&] { vent(1); })
        .waitFor("the clear vent drawn", [] { return Desk_Idle(); })
        .step("settled again", [] { return Desk_Settled(); }, [&] {
            clear = Desk_Grab(App_MainWindow());
            if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT")) {
                dark.save(QString::fromStdString(std::string(out) + "/panel_vent_dark.png"), "PNG");
                clear.save(QString::fromStdString(std::string(out) + "/panel_vent_clear.png"), "PNG");
            }
        });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    const int darkPixels = colouredPixels(dark), clearPixels = colouredPixels(clear);
    EXPECT_GT(darkPixels, 10000) << "the dark vent's lines";
    EXPECT_GT(clearPixels, 2 * darkPixels) << "the clear vent's area";
}

} // namespace desk_panel_view
