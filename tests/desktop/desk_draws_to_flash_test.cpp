// The progress window of an automatic draws-to-flash run as the screen shows it: it stands over
// the main window while the run walks a layer, captioned with the layer and showing what is
// searched, and a click on its Abort button ends the run; it is gone when the run has ended.
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <string>

#include "core/app_workspace.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dispatch/cmd_command.h"
#include "optimize/d2f_progress.h"
#include "optimize/opt_services.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "support/test_paths.h"

namespace desk_draws_to_flash {

struct Seen {
    QImage window;
    std::string caption, text;
    int asks = 0, asksAfterClick = 0;
    bool clicked = false, aborted = false;
};
Seen g_seen;

// The window's own answer, after a look at it and, at the first ask, a click on its button.
int lookAndPress(Workspace* w)
{
    ++g_seen.asks;
    UiWindow* d = D2f_ProgressWindow(w);
    if (d && !g_seen.clicked) {
        D2f_PollProgressWindow(w); // its paint first
        g_seen.window = Desk_Grab(d);
        g_seen.caption = D2f_ProgressCaption(w);
        g_seen.text = D2f_ProgressText(w);
        Desk_ClickControl(d, kD2fAbortButton);
        g_seen.clicked = true;
    } else if (g_seen.clicked) {
        ++g_seen.asksAfterClick;
    }
    const int asked = D2f_PollProgressWindow(w);
    g_seen.aborted = g_seen.aborted || asked != 0;
    return asked;
}

TEST(DesktopDrawsToFlash, TheProgressWindowShowsTheLayerAndItsAbortEndsTheRun)
{
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/cad_kicad_copper.gbr"));
    Opt_Services().d2fAbortPoll = lookAndPress;
    session.act("the automatic run over the whole layer",
                [] {
                    // From the main loop, as the dialog's OK runs it.
                    QTimer::singleShot(0, [] {
                        Workspace* w = App_CurrentWorkspace();
                        Cmd_RunOp(w, 10500, 0, 1, 0, 0, 0, nullptr);
                        Cmd_RunOp(w, 10501, 2540000, 2540000, 254000, 25400, 0, "");
                        Cmd_RunOp(w, 10624, 0, 0, 0, 0, 0, nullptr);
                        Cmd_RunOp(w, 10634, 0, 0, 0, 0, 0, nullptr);
                    });
                })
        .waitFor("the run ended", [] { return g_seen.clicked && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    Opt_Services().d2fAbortPoll.reset();
    EXPECT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_TRUE(g_seen.clicked) << "no progress window";
    EXPECT_EQ(g_seen.caption, "Automatic Draws to Flash: layer 1");
    EXPECT_EQ(g_seen.text, "Searching layer 1");
    EXPECT_EQ(g_seen.window.width(), 320);
    EXPECT_EQ(g_seen.window.height(), 74);
    EXPECT_TRUE(g_seen.aborted) << "the click on Abort was not taken";
    EXPECT_LE(g_seen.asksAfterClick, 1) << "the run went on after the abort";
    EXPECT_EQ(D2f_ProgressWindow(App_CurrentWorkspace()), nullptr);
    if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
        g_seen.window.save(QString::fromStdString(std::string(out) + "/d2f_abort.png"), "PNG");
}

} // namespace desk_draws_to_flash
