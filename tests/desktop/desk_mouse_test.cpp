// The live mouse: the cursor follows the mouse without a click (the shell's mouse moves had no
// provider and never reached the cursor, so coordinates, rubber bands and the crosshair stood
// still), and the wheel and the main keyboard's + and - zoom as the keypad's keys do.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "shell/app_main.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "desktop/desk_session.h"

namespace {

// Sends mouse, wheel and key input to the main window and compares the workspace's view before and
// after. Each test queues its steps on a DeskSession, whose lambdas write to the test's locals by
// reference, so those are judged after session.run(). A settled wait stands between an input and
// the reading that follows it, so that the reading sees the view as the input left it.
Workspace* workspace() { return App_CurrentWorkspace(); }

WsXY cursor()
{
    Workspace* w = workspace();
    // Two readings without a view come out equal, so the strict comparisons in the cursor test
    // fail on them.
    return w && w->view ? WsXY {w->view->cursorX, w->view->cursorY} : WsXY {};
}

int32_t worldWidth()
{
    Workspace* w = workspace();
    // The mask keeps the index within 0 to 7. A missing view gives 0, which the zoom test rejects
    // before comparing.
    return w && w->view ? w->view->worldSize[w->editorMode & 7].x : 0;
}

TEST(DesktopMouse, CursorFollowsTheMouseWithoutAClick)
{
    WsXY first {}, second {};
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Settled(); })
        .act("the mouse to the upper left", [] { Desk_MouseMove(App_MainWindow(), QPoint(120, 140)); })
        .waitFor("the move", [] { return Desk_Settled(); })
        .act("the cursor noted", [&] { first = cursor(); })
        .act("the mouse to the lower right", [] { Desk_MouseMove(App_MainWindow(), QPoint(420, 360)); })
        .waitFor("the second move", [] { return Desk_Settled(); })
        .act("the cursor noted again", [&] { second = cursor(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    EXPECT_LT(first.x, second.x) << "the cursor moves right with the mouse";
    EXPECT_GT(first.y, second.y) << "the world's y grows upwards, the screen's downwards";
}

struct ZoomInput {
    const char* name;
    std::function<void()> input;
    bool zoomsIn;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ZoomInput's namespace; a
// failing case then prints its name.
void PrintTo(const ZoomInput& input, std::ostream* out) { *out << input.name; }

class DesktopZoom : public testing::TestWithParam<ZoomInput> {};

TEST_P(DesktopZoom, ZoomsAtTheCursor)
{
    int32_t before = 0, after = 0;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Settled(); })
        .act("the mouse into the view", [] { Desk_MouseMove(App_MainWindow(), QPoint(300, 250)); })
        .waitFor("the move", [] { return Desk_Settled(); })
        .act("the world width noted", [&] { before = worldWidth(); })
        .act(GetParam().name, GetParam().input)
        .waitFor("the zoom", [] { return Desk_Settled(); })
        .act("the world width noted again", [&] { after = worldWidth(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    // Ends the test on a width of 0, since the zoom-out cases would then pass on any positive
    // width afterwards.
    ASSERT_GT(before, 0);
    if (GetParam().zoomsIn)
        EXPECT_LT(after, before);
    else
        EXPECT_GT(after, before);
    EXPECT_TRUE(session.boxes().empty()) << Desk_Join(session.boxes());
}

// A wheel delta of 120 is one notch in Qt's units, positive when turned away from the user.
const ZoomInput kZoomInputs[] = {
    {"wheel away", [] { Desk_Wheel(App_MainWindow(), QPoint(300, 250), 120); }, true},
    {"wheel back", [] { Desk_Wheel(App_MainWindow(), QPoint(300, 250), -120); }, false},
    {"main plus", [] { Desk_Key(App_MainWindow(), Qt::Key_Plus, Qt::ShiftModifier); }, true},
    {"main equals", [] { Desk_Key(App_MainWindow(), Qt::Key_Equal); }, true},
    {"main minus", [] { Desk_Key(App_MainWindow(), Qt::Key_Minus); }, false},
    {"keypad plus", [] { Desk_Key(App_MainWindow(), Qt::Key_Plus, Qt::KeypadModifier); }, true},
};

INSTANTIATE_TEST_SUITE_P(Inputs, DesktopZoom, testing::ValuesIn(kZoomInputs),
                         [](const testing::TestParamInfo<ZoomInput>& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows no spaces in these names: "wheel away" becomes
                             // wheel_away.
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

} // namespace
