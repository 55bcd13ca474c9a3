// Info > Query > All on the desktop (grid snap off), clicked inside a round pad and a track, a
// few pixels short of the pick distance (the object-snap range of ten pixels, which the query
// switches on) from their edges and a few pixels beyond it: the first two show the object, the
// last nothing.
#include <gtest/gtest.h>

#include <QPoint>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "picking/snap_obj.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "reports/qry_window.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

constexpr int32_t kQueryAll = 505;
constexpr int32_t kUnitsPerMm = 500000;
constexpr GeomPoint kPad{5000000, 20000000};   // (10, 40) mm, 1.5 mm across
constexpr GeomPoint kTrack{12500000, 20000000}; // (25, 40) mm, the track's middle, 0.5 mm wide

// The screen point `mm` millimetres and `pixels` pixels from p, along x (dx) or y (dy).
QPoint off(GeomPoint p, double mmX, double mmY, int pixelsX, int pixelsY)
{
    const QPoint at = Desk_ScreenOf(GeomPoint{p.x + int32_t(std::lround(mmX * kUnitsPerMm)),
                                              p.y + int32_t(std::lround(mmY * kUnitsPerMm))});
    return at + QPoint(pixelsX, -pixelsY);
}

// The pictures a run leaves for a person to look at, when TRAZEL_DESK_SHOTS names a folder.
void keep(const QImage& image, const char* name)
{
    if (const char* folder = std::getenv("TRAZEL_DESK_SHOTS"))
        image.save((std::string(folder) + "/" + name).c_str());
}

std::string shownType()
{
    const std::vector<std::string> lines = Qry_VisibleLines(App_CurrentWorkspace(), kQryBoxQuery);
    return lines.empty() ? "<empty>" : lines.front();
}

TEST(DesktopQuery, APickInsideAnObjectOrWithinThePickDistanceOfItsEdgeShowsIt)
{
    struct Case {
        const char* what;
        std::function<QPoint()> at;
        const char* shown;
    };
    // The pad's edge lies 0.75 mm left of its centre, the track's 0.25 mm above its centre line.
    const std::vector<Case> cases = {
        {"pad, inside off its centre", [] { return off(kPad, -0.6, 0, 0, 0); }, "Type: Free Pad"},
        {"pad, 7 pixels beyond its edge", [] { return off(kPad, -0.75, 0, -7, 0); }, "Type: Free Pad"},
        {"pad, 14 pixels beyond its edge", [] { return off(kPad, -0.75, 0, -14, 0); }, "Nothing found at this point"},
        {"track, inside off its centre line", [] { return off(kTrack, 0, 0.2, 0, 0); }, "Type: Line"},
        {"track, 7 pixels beyond its edge", [] { return off(kTrack, 0, 0.25, 0, 7); }, "Type: Line"},
        {"track, 14 pixels beyond its edge", [] { return off(kTrack, 0, 0.25, 0, 14); }, "Nothing found at this point"},
    };
    std::vector<std::string> shown(cases.size());
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/e2e/pad_and_track.gbr"))
        .act("grid snap off, Info > Query > All", [] {
            Workspace* w = App_CurrentWorkspace();
            w->settings->gridSnap[w->editorMode & 7] = 0; // the clicks land where they are made
            Ui_PostMessage(App_MainWindow(), kWmCommand, kQueryAll, 0);
        })
        .waitFor("the command", [] { return Desk_Settled(); });
    for (size_t i = 0; i < cases.size(); ++i)
        session
            .act(cases[i].what,
                 [&, i] {
                     const QPoint at = cases[i].at();
                     Desk_MouseMove(App_MainWindow(), at);
                     Desk_Click(App_MainWindow(), at);
                 })
            .waitFor("the query box", [] { return Desk_Settled(); })
            .act("read it", [&, i] {
                shown[i] = shownType();
                if (i == 1)
                    keep(Desk_GrabScreen(App_MainWindow()), "query_pad_edge.png");
                if (i == 4)
                    keep(Desk_GrabScreen(App_MainWindow()), "query_track_edge.png");
            });
    session
        .act("Escape out of the command", [] {
            for (int i = 0; i < 2; ++i)
                Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .waitFor("the end", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(shown[i], cases[i].shown) << cases[i].what;
}

} // namespace
