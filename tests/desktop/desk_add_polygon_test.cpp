// Add Polygon on the desktop: the command from the road, four clicks on the view, Escape to close
// the outline and Escape to end the command. The design holds one polygon more, with the four
// corners where the mouse clicked.
#include <gtest/gtest.h>

#include <QPoint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "picking/cur_cursor.h"
#include "edit/add/add_frame.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/vertex.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

// The pointers are the design's own items, in list order, not copies. The test below relies on
// that order when it takes the last polygon as the new one.
std::vector<const Item*> polygons()
{
    std::vector<const Item*> out;
    Workspace* w = App_CurrentWorkspace();
    for (const Item* i = Item_First(w->design->items); i; i = i->next)
        if (Item_GetKind(i) == kItemPolygon)
            out.push_back(i);
    return out;
}

// Goes by the workspace's view at the moment of the call, so a corner matches its click only while
// the view stays as it was.
GeomPoint inWorld(QPoint p)
{
    GeomPoint at{};
    Cur_ScreenToWorld(App_CurrentWorkspace(), p.x(), p.y(), &at);
    return at;
}

TEST(DesktopAdd, FourClicksAddAPolygonWithThoseCorners)
{
    // The steps capture these locals by reference, so they are declared before the session and
    // outlive it.
    size_t before = 0;
    std::vector<GeomPoint> corners;
    std::vector<GeomPoint> outline;
    size_t after = 0;
    const std::vector<QPoint> clicks{{300, 300}, {420, 300}, {420, 400}, {300, 400}};
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .act("Add > Polygon", [&] {
            // Counted after the import, so polygons that the file itself brings don't count as
            // added.
            before = polygons().size();
            for (QPoint p : clicks)
                corners.push_back(inWorld(p));
            // Posted, not handled on the spot; the wait that follows keeps the clicks back until
            // the command is the current one.
            Ui_PostMessage(App_MainWindow(), kWmCommand, kAddCmdPolygon, 0);
        })
        .waitFor("the command", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == kAddCmdPolygon; })
        .act("four clicks", [&] {
            for (QPoint p : clicks) {
                Desk_MouseMove(App_MainWindow(), p);
                Desk_Click(App_MainWindow(), p);
            }
        })
        .waitFor("the picks", [] { return Desk_Settled(); })
        .act("Escape closes the outline", [] { Desk_Key(App_MainWindow(), Qt::Key_Escape); })
        .waitFor("the polygon", [] { return Desk_Settled(); })
        .act("Escape ends the command", [] { Desk_Key(App_MainWindow(), Qt::Key_Escape); })
        .step("the end", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; },
              [&] {
                  const std::vector<const Item*> now = polygons();
                  after = now.size();
                  // Calling back() on an empty vector is undefined. Without a polygon the outline
                  // stays empty and the checks after the run fail instead.
                  if (!now.empty())
                      for (const Vertex* v = Vtx_First(Item_GetVertices(now.back())); v; v = Vtx_Next(v))
                          outline.push_back(GeomPoint{v->x, v->y});
              });
    // A non-zero result doesn't stop the test here, so the next check can still print the failure
    // and the boxes.
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_EQ(after, before + 1) << "one polygon more";
    ASSERT_GE(outline.size(), 4u);
    // Every click is a corner of the outline, within the grid snap's reach of where it was.
    for (GeomPoint c : corners) {
        bool found = false;
        // The reach is per axis and strict: 150000 off in both x and y passes, 200000 off in one
        // fails. Extra vertices are not looked at.
        for (GeomPoint o : outline)
            found = found || (std::abs(o.x - c.x) < 200000 && std::abs(o.y - c.y) < 200000);
        EXPECT_TRUE(found) << "corner (" << c.x << "," << c.y << ")";
    }
}

} // namespace
