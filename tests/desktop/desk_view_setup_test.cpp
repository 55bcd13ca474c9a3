// After the design changes as a whole (import, File > New, File > Open, a design named on the
// command line) the view is laid out on the drawing area and painted: the drawing area stayed
// black until the window was resized, and every click read as the view's centre.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "shell/app_main.h"
#include "core/app_workspace.h"
#include "display/disp_view.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

// What the window shows at one moment: the share of the drawing area drawn (the grid's dots are
// a few per cent at most), the view's screen size against the drawing area, and the world points
// of two pixels a quarter of the area apart.
struct Shown {
    double drawn = 0;
    int viewWidth = 0, viewHeight = 0, areaWidth = 0, areaHeight = 0;
    int32_t leftX = 0, rightX = 0;
};

void look(Shown* out)
{
    UiWindow* main = App_MainWindow();
    Workspace* w = App_CurrentWorkspace();
    QImage image = Desk_Grab(main);
    QRect area = Desk_DrawingArea(main);
    out->drawn = double(Desk_DrawnPixels(image, area)) / (double(area.width()) * area.height());
    out->viewWidth = w->view->screenSize[w->editorMode].x;
    out->viewHeight = w->view->screenSize[w->editorMode].y;
    out->areaWidth = area.width() + 4;
    out->areaHeight = area.height() + 4;
    int32_t y = 0;
    View_ScreenToWorld(w, area.left() + area.width() / 4, area.center().y(), &out->leftX, &y);
    View_ScreenToWorld(w, area.right() - area.width() / 4, area.center().y(), &out->rightX, &y);
}

void expectSetUp(const Shown& s, const char* after)
{
    EXPECT_NEAR(s.viewWidth, s.areaWidth, 2) << after;
    EXPECT_NEAR(s.viewHeight, s.areaHeight, 2) << after;
    EXPECT_LT(s.leftX, s.rightX) << after << ": clicks read as one point";
}

// The fixture fitted (its step-and-repeat copies included) covers about 2 per cent of the area.
constexpr double kDesignShown = 0.015;
constexpr double kGridOnly = 0.01;   // the grid's dots, about 0.1 per cent

TEST(DesktopViewSetup, ImportNewAndOpenLayOutAndPaintTheView)
{
    Shown imported, cleared, opened, started;
    DeskSession session;
    const std::string design = session.settings().file("design.cam");
    session.waitFor("the main window", [] { return Desk_Settled(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr")).act("look", [&] { look(&imported); });
    Desk_SaveAs(session, design);
    Desk_New(session).act("look", [&] { look(&cleared); });
    Desk_Open(session, design).act("look", [&] { look(&opened); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_TRUE(session.boxes().empty()) << Desk_Join(session.boxes());

    expectSetUp(imported, "import");
    EXPECT_GT(imported.drawn, kDesignShown) << "the import is not shown";
    expectSetUp(cleared, "New");
    EXPECT_LT(cleared.drawn, kGridOnly) << "the old design is still shown after New";
    expectSetUp(opened, "Open");
    EXPECT_GT(opened.drawn, kDesignShown) << "the opened design is not shown";

    DeskSession commandLine;
    commandLine.step("the design of the command line", [&] { return Desk_DesignIs(design); }, [&] { look(&started); });
    EXPECT_EQ(commandLine.run({design}), 0);
    ASSERT_EQ(commandLine.failure(), "");
    expectSetUp(started, "the command line");
    EXPECT_GT(started.drawn, kDesignShown) << "the design of the command line is not shown";
}

} // namespace
