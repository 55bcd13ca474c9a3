// The tool bar, layer bar and status bar on the desktop: open from the start, View > Tool Bar
// switches the tool bar, a new or opened design keeps them, and after the window's size changes
// each bar takes the new size in its place (the tool bar across the top, the status bar across
// the bottom, the layer bar between them on the left).
#include <gtest/gtest.h>

#include <string>

#include "shell/app_layer_bar.h"
#include "shell/app_main.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "core/app_workspace.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"

namespace {

// Looked up on each call rather than kept, so a step that runs after File > New or File > Open
// reads the workspace current at that moment.
Workspace* barsWorkspace() { return App_CurrentWorkspace(); }

// A child window's rectangle in the main window's client coordinates.
UiRect placeOf(UiWindow* child)
{
    UiRect r {};
    Ui_GetWindowRect(child, &r);
    // The window rectangle is in screen coordinates. Both corners are converted, so the result can
    // be compared edge by edge with the client rectangle, which starts at 0,0.
    UiPoint a {r.left, r.top}, b {r.right, r.bottom};
    Ui_ScreenToClient(App_MainWindow(), &a);
    Ui_ScreenToClient(App_MainWindow(), &b);
    return UiRect {a.x, a.y, b.x, b.y};
}

// The default false would satisfy the check on switchedOff.tool even if its step never ran, so the
// test asserts session.failure() is empty before reading any of these.
struct Bars {
    bool tool = false, layer = false, status = false;
};

Bars openBars() { return Bars {Tb_Window(barsWorkspace()) != nullptr, LyrBar_IsOpen(barsWorkspace()) != 0, Sb_Window(barsWorkspace()) != nullptr}; }

struct BarPlaces {
    UiRect client {}, tool {}, layer {}, status {};
};

// Client area and bars are read in one go, so the four rectangles belong to the same layout. The
// three bars have to be open when this is called.
BarPlaces placement()
{
    BarPlaces p;
    Ui_GetClientRect(App_MainWindow(), &p.client);
    p.tool = placeOf(Tb_Window(barsWorkspace()));
    p.layer = placeOf(LyrBar_Window(barsWorkspace()));
    p.status = placeOf(Sb_Window(barsWorkspace()));
    return p;
}

// Neighbouring bars must share an edge exactly, with no gap or overlap. In a client area 1000 by
// 700 with a tool bar 40 high and a status bar 20 high, the layer bar has to run from 40 to 680.
void expectPlaced(const BarPlaces& p, const char* when)
{
    EXPECT_EQ(p.tool.left, 0) << when;
    EXPECT_EQ(p.tool.top, 0) << when;
    EXPECT_EQ(p.tool.right, p.client.right) << when << ": the tool bar does not span the window";
    EXPECT_EQ(p.status.left, 0) << when << ": the status bar is not at the left edge";
    EXPECT_EQ(p.status.right, p.client.right) << when << ": the status bar does not span the window";
    EXPECT_EQ(p.status.bottom, p.client.bottom) << when << ": the status bar is not at the bottom";
    EXPECT_EQ(p.layer.left, 0) << when;
    EXPECT_EQ(p.layer.top, p.tool.bottom) << when << ": the layer bar is not under the tool bar";
    EXPECT_EQ(p.layer.bottom, p.status.top) << when << ": the layer bar does not reach the status bar";
}

TEST(DesktopBars, BarsAreOnSwitchKeepAndFollowTheWindowSize)
{
    Bars atStart, switchedOff, switchedOn, afterNew, afterOpen;
    BarPlaces before, after;
    DeskSession session;
    const std::string design = session.settings().file("bars.cam");
    // Steps are only queued here and run inside session.run(), so the locals they capture by
    // reference are declared before it and read after it.
    session.step("the main window", [] { return Desk_Idle(); }, [&] {
        atStart = openBars();
        // The command is a toggle and is posted, not carried out at once: the state is read first,
        // and the next step waits for idle before reading the result.
        Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdViewToolBar, 0);
    });
    session.step("View > Tool Bar", [] { return Desk_Idle(); }, [&] {
        switchedOff = openBars();
        Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdViewToolBar, 0);
    });
    session.step("View > Tool Bar again", [] { return Desk_Idle(); }, [&] { switchedOn = openBars(); });
    Desk_SaveAs(session, design);
    Desk_New(session).act("the bars", [&] { afterNew = openBars(); });
    Desk_Open(session, design).step("the opened design", [] { return Desk_Idle(); }, [&] {
        afterOpen = openBars();
        before = placement();
        UiRect r {};
        Ui_GetWindowRect(App_MainWindow(), &r);
        // Same top left corner, 200 less in width and 150 less in height: 1200 by 900 becomes 1000
        // by 750. The old placement is taken before this call.
        Ui_MoveWindow(App_MainWindow(), r.left, r.top, r.right - r.left - 200, r.bottom - r.top - 150, true);
    });
    // Idle alone could hold before the new size arrives, so the step also waits until the client
    // width differs from the recorded one.
    session.step("the smaller window", [&] {
        UiRect client {};
        Ui_GetClientRect(App_MainWindow(), &client);
        return client.right != before.client.right && Desk_Idle();
    }, [&] { after = placement(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    for (const std::string& box : session.boxes())
        EXPECT_EQ(box.find("not implemented"), std::string::npos) << box;

    EXPECT_TRUE(atStart.tool && atStart.layer && atStart.status) << "the bars are not all on at the start";
    EXPECT_FALSE(switchedOff.tool) << "View > Tool Bar does not close the tool bar";
    EXPECT_TRUE(switchedOff.layer && switchedOff.status);
    EXPECT_TRUE(switchedOn.tool) << "View > Tool Bar does not open the tool bar";
    EXPECT_TRUE(afterNew.tool && afterNew.layer && afterNew.status) << "a bar went with File > New";
    EXPECT_TRUE(afterOpen.tool && afterOpen.layer && afterOpen.status) << "a bar went with File > Open";
    expectPlaced(before, "before the resize");
    expectPlaced(after, "after the resize");
}

} // namespace
