// Add Mill Path on the desktop: in the NC editor, with a mill tool current on an NC layer, three
// clicks on the view and Escape draw a mill path through the clicks; the picture shows it where
// the mouse went, and a second Escape ends the command.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "picking/cur_cursor.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_state.h"
#include "ncdata/nc_tool_table.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"

namespace desk_mill_path {

// Serves both as the posted menu command and as the commandId the test waits for.
constexpr int32_t kAddMillPath = 1210;
constexpr int32_t kNcEditor = 605;

// Looked up afresh on each call; null until the first step has created layer 5.
Layer* ncLayer() { return Layer_Find(App_CurrentWorkspace()->layers, 5); }

// The points of all mill paths on layer 5 in one flat list, in element order. It is empty until a
// path is stored, which the test uses as its wait condition; a second path would lengthen the list
// and fail the check for three points.
std::vector<GeomPoint> pathPoints()
{
    std::vector<GeomPoint> out;
    Layer* l = ncLayer();
    for (NcElement* e = l ? Nc_FirstElement(l->ncElements) : nullptr; e; e = e->next)
        if (e->type == kNcMillPath)
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                out.push_back(GeomPoint{p->x, p->y});
    return out;
}

GeomPoint inWorld(QPoint p)
{
    // Stays at (0, 0) if the conversion fails, since its result is not looked at.
    GeomPoint at{};
    Cur_ScreenToWorld(App_CurrentWorkspace(), p.x(), p.y(), &at);
    return at;
}

// Counts the pixels brighter than grey level 40 in the 7 by 7 square around the point, so the
// result runs from 0 to 49.
int lit(const QImage& image, QPoint at)
{
    int n = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            // The bounds test comes first, so a square over the image's edge reads no pixel
            // outside it.
            n += image.rect().contains(p) && qGray(image.pixel(p)) > 40;
        }
    return n;
}

TEST(DesktopMillPath, ThreeClicksDrawAMillPathThroughThem)
{
    std::vector<QPoint> clicks;
    std::vector<GeomPoint> world;
    std::vector<GeomPoint> made;
    QImage before, after;
    // Starts at -1 so that a last step that never ran can't pass for the expected 0.
    int32_t endCommand = -1;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("an NC layer with a mill tool, then the NC editor", [] {
            Workspace* w = App_CurrentWorkspace();
            NcToolTable* table = NcTool_CreateTable(w, NcTool_GetTableList(w), 1, kNcTypeEither, "Mill");
            // Leaves only this lambda when it fails, not the whole test.
            ASSERT_NE(table, nullptr);
            NcTool* t = NcTool_GetOrAddToolByNumber(table, 1);
            t->id = 1;
            t->type = kNcTypeMill;
            // 0.508 mm at 500,000 units per mm.
            t->size = 254000;
            Layer* l = Layer_GetOrCreate(w->layers, 5);
            Layer_SetType(l, kLayerTypeNc);
            Layer_SetNcToolTable(w, l, table);
            w->drawAttr->layer = l;
            Ui_PostMessage(App_MainWindow(), kWmCommand, kNcEditor, 0);
        })
        .waitFor("the NC editor", [] { return Desk_Idle() && App_CurrentWorkspace()->editorMode == kEditorNc; })
        .act("Add > Mill Path", [&] {
            Workspace* w = App_CurrentWorkspace();
            // Layer, table and tool are set after the editor switch, so the command starts with
            // layer 5 and tool 1 whatever the switch left current.
            w->drawAttr->layer = ncLayer();
            Nc_SetCurrentTable(w, Nc_State(w), ncLayer()->ncTable);
            Nc_SetCurrentTool(w, Nc_State(w), 1);
            w->view->orthoMode = 2;
            const QRect area = Desk_DrawingArea(App_MainWindow());
            const QPoint c = area.center();
            // An L on the screen: 270 pixels to the right, then 170 up, as screen y grows
            // downwards.
            clicks = {c + QPoint(-150, 80), c + QPoint(120, 80), c + QPoint(120, -90)};
            // Grabbed before the command is posted, so it holds neither the path nor anything the
            // command draws.
            before = Desk_Grab(App_MainWindow());
            Ui_PostMessage(App_MainWindow(), kWmCommand, kAddMillPath, 0);
        })
        .waitFor("the command", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == kAddMillPath; })
        .act("three clicks", [&] {
            for (QPoint p : clicks) {
                // Converted at the moment of the click, with the view the click itself meets.
                world.push_back(inWorld(p));
                Desk_MouseMove(App_MainWindow(), p);
                Desk_Click(App_MainWindow(), p);
            }
        })
        .waitFor("the points", [] { return Desk_Settled(); })
        .act("Escape finishes the path", [] { Desk_Key(App_MainWindow(), Qt::Key_Escape); })
        .waitFor("the path", [] { return Desk_Settled() && !pathPoints().empty(); })
        .act("the picture, and Escape ends the command", [&] {
            // Takes the cursor to the corner, away from the three places whose pixels are counted
            // below.
            Desk_MouseMove(App_MainWindow(), Desk_DrawingArea(App_MainWindow()).topLeft() + QPoint(5, 5));
            after = Desk_Grab(App_MainWindow());
            made = pathPoints();
            if (const char* folder = std::getenv("TRAZEL_DESKTOP_SHOTS"))
                after.save(QString::fromStdString(std::string(folder) + "/mill_path.png"));
            // Sent only after the picture and the points are taken; the first Escape finished the
            // path and left the command running.
            Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .step("the end", [] { return Desk_Settled(); },
              [&] { endCommand = App_CurrentWorkspace()->command->commandId; });
    EXPECT_EQ(session.run(), 0);
    // Must stop the test here: a run that broke off early may leave clicks and world empty, and
    // both are indexed below.
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(endCommand, 0) << "the second Escape ended the command";
    ASSERT_EQ(made.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // 200,000 units are 0.4 mm, the room left on each axis between a stored point and the bare
        // conversion of its clicked pixel.
        EXPECT_LT(std::abs(made[i].x - world[i].x), 200000) << i;
        EXPECT_LT(std::abs(made[i].y - world[i].y), 200000) << i;
    }
    // Along both segments the picture now shows the path where the view was black before (but
    // for a grid dot, one pixel, that may fall there).
    for (QPoint mid : {(clicks[0] + clicks[1]) / 2, (clicks[1] + clicks[2]) / 2}) {
        // From the centre of the view the two midpoints lie at (-15, 80) and (120, -5), far from
        // the corners, so only a drawn segment can light them.
        EXPECT_LE(lit(before, mid), 1) << mid.x() << "," << mid.y();
        EXPECT_GT(lit(after, mid), 5) << "the path is drawn at " << mid.x() << "," << mid.y();
    }
    // The midpoint between the first and last clicks, at (-15, -5) from the centre, is 85 pixels
    // from one segment and 135 from the other; a path closed back to its start would run through
    // it.
    EXPECT_LE(lit(after, (clicks[0] + clicks[2]) / 2), 1) << "nothing drawn off the path";
}

} // namespace desk_mill_path
