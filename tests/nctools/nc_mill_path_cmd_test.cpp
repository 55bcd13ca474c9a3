// Add Mill Path: points drawn in line and arc mode under the ortho rules, Back finishing a path
// into the layer in one undo step, Undo taking back the last point, continuing and re-opening an
// existing path, and the constraints of arcs.
#include "nc_tools_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_choice.h"
#include "dispatch/cmd_command.h"
#include "journal/undo_journal.h"
#include "edit/edit_services.h"
#include "nctools/internal/nc_mill_path.h"

namespace {

// The command number given to Cmd_Start; the events sent afterwards reach the command it started.
constexpr int32_t kAddMillPath = 1210;

// A path point cut down to its kind and place, so that whole paths compare with one EXPECT_EQ. The
// centre and direction of an arc are left out; tests that care about them read the NcPoint itself.
struct P {
    uint8_t kind;
    int32_t x, y;
    bool operator==(const P&) const = default;
};

// Writes the points as kind(x,y) for failure messages. The kind comes out as a number, since
// std::to_string takes the uint8_t as an int.
std::string show(const std::vector<P>& v)
{
    std::string s;
    for (const P& p : v)
        s += std::to_string(p.kind) + "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
    return s;
}

// Drives the command only through events, as the editor would, and reads the outcome back from the
// layer's element list. Workspace, layer and tool table come from NcToolsTest; a mill tool with
// number 2 is added and made current, so a click can begin a path at once.
class NcMillPathTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        addTool(table_, 2, kNcTypeMill, 254000);
        Nc_State(w_)->currentTool = 2;
        // Mode 2 leaves points where they are clicked. Tests that want snapping set mode 0 (across
        // or up) or 1 (diagonals as well) themselves.
        w_->view->orthoMode = 2;
    }
    // The mill paths of layer_ in list order. Finished paths are appended, so with an existing
    // path in the layer the new one is paths()[1]. The result is a snapshot: after a Back that
    // replaces a path, call it again instead of keeping old pointers.
    std::vector<NcElement*> paths() const
    {
        std::vector<NcElement*> out;
        for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            if (e->type == kNcMillPath)
                out.push_back(e);
        return out;
    }
    // Follows the next links from the first point, so the order is the direction in which the path
    // is milled.
    static std::vector<P> points(const NcElement* e)
    {
        std::vector<P> out;
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            out.push_back(P{p->kind, p->x, p->y});
        return out;
    }
    void TearDown() override
    {
        // The command is ended while the workspace is still whole, before the base fixture takes
        // it down.
        if (endAtTearDown_)
            Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        NcToolsTest::TearDown();
    }
    // Set to false by a test that wants the workspace to go while the command is still drawing.
    bool endAtTearDown_ = true;
    void click(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    void back() { Cmd_SendEvent(w_, 0, 0, kCmdEventBack); }
    // An open path from (100000, 0) turning up at (200000, 0).
    NcElement* corner() { return existing({{kNcPlunge, 100000, 0}, {kNcPoint, 200000, 0}, {kNcExtract, 200000, 100000}}); }
    // Puts a path straight into the layer, without the command and its undo step. P holds no arc
    // data, so for an arc kind the caller has to set centre and direction afterwards. The default
    // tool 2 is also the current one, which keeps the question about differing tools away.
    NcElement* existing(const std::vector<P>& pts, int32_t tool = 2)
    {
        NcElement* e = Nc_NewElement(kNcMillPath, tool, 0);
        for (const P& p : pts)
            Nc_AddPoint(e, p.kind, p.x, p.y);
        Nc_AppendElement(layer_, e);
        return e;
    }
};

// The same sort of drawing in each ortho mode. In mode 0, (100000, 20000) drops to y 0, and
// (110000, 110000), being 10000 across and 110000 up from there, goes straight up to (100000,
// 110000). Mode 2 keeps both clicks.
TEST_F(NcMillPathTest, LinePointsFollowTheOrthoModeAndBackFinishesThePath)
{
    struct Row {
        int32_t mode;
        std::vector<P> expected;
    } rows[] = {
        {0, {{kNcPlunge, 0, 0}, {kNcPoint, 100000, 0}, {kNcExtract, 100000, 110000}}},
        {1, {{kNcPlunge, 0, 0}, {kNcPoint, 110000, 0}, {kNcExtract, 150000, 40000}}},
        {2, {{kNcPlunge, 0, 0}, {kNcPoint, 100000, 20000}, {kNcExtract, 110000, 110000}}},
    };
    for (const Row& r : rows) {
        // paths() hands back a vector of its own, so deleting elements from the layer does not
        // disturb the loop. Each mode then starts on an empty layer and finds its path at index 0.
        for (NcElement* e : paths()) {
            NcElement* gone = e;
            Nc_DeleteElement(w_, layer_, layer_->ncElements, &gone);
        }
        w_->view->orthoMode = r.mode;
        Cmd_Start(w_, kAddMillPath);
        click(0, 0);
        // Mode 1 has its own clicks: the first drops to (110000, 0), and (150000, 40000) is then
        // exactly 40000 across and 40000 up, so the diagonal keeps it unchanged.
        click(r.mode == 1 ? 110000 : 100000, 20000);
        if (r.mode == 1)
            click(150000, 40000);
        else
            click(110000, 110000);
        back();
        EXPECT_EQ(w_->command->done, 0) << "Back finished the path only";
        ASSERT_EQ(paths().size(), 1u) << r.mode;
        EXPECT_EQ(points(paths()[0]), r.expected) << r.mode << ": " << show(points(paths()[0]));
        EXPECT_EQ(paths()[0]->tool, 2);
        back();
        EXPECT_EQ(w_->command->done, 1) << "Back with nothing drawn ends the command";
    }
}

// The start lies away from the origin to tell the two references apart. Seen from the origin,
// (700000, 910000) is more up than across; from the snapped point (500000, 900000) it is 200000
// across and 10000 up, so the line is horizontal and y stays 900000.
TEST_F(NcMillPathTest, OrthoLinesAreMeasuredFromTheLastPoint)
{
    w_->view->orthoMode = 0;
    Cmd_Start(w_, kAddMillPath);
    click(500000, 700000);
    click(520000, 900000); // more up than across: vertical
    click(700000, 910000); // more across: horizontal
    back();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(points(paths()[0]), (std::vector<P>{{kNcPlunge, 500000, 700000},
                                                 {kNcPoint, 500000, 900000},
                                                 {kNcExtract, 700000, 900000}}));
}

// The switch happens at the start of the command, before any click, and the finished path carries
// the tool switched to, not the drill that was current.
TEST_F(NcMillPathTest, ADrillToolGivesWayToTheFirstMillToolWhileTheCommandRuns)
{
    NcToolsTest::addTool(table_, 1, kNcTypeDrill, 50000);
    Nc_State(w_)->currentTable = table_;
    Nc_State(w_)->currentTool = 1;
    Cmd_Start(w_, kAddMillPath);
    EXPECT_EQ(Nc_State(w_)->currentTool, 2) << "the first tool that mills";
    click(0, 0);
    click(1000, 0);
    back();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(paths()[0]->tool, 2);
}

// The click on the end only takes up the path; (0, 100000) is the first new point. The first Undo
// removes that point, the second removes (100000, 100000) together with the tab at (100000,
// 50000). Without that, the path would end in a tab.
TEST_F(NcMillPathTest, UndoTakesTheTabsBeforeTheLastPointWithIt)
{
    existing({{kNcPlunge, 0, 0}, {kNcPoint, 100000, 0}, {kNcTab, 100000, 50000}, {kNcExtract, 100000, 100000}});
    UiResponder_AnswerBox("*", kIdYes);
    Cmd_Start(w_, kAddMillPath);
    click(100000, 100000);
    click(0, 100000);
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo);
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo);
    back();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(points(paths()[0]), (std::vector<P>{{kNcPlunge, 0, 0}, {kNcExtract, 100000, 0}}))
        << show(points(paths()[0]));
}

// Back and End differ: Back stores a valid path and drops an invalid one, while End drops even a
// valid path that was not finished. After the invalid one the command is still running, so the
// next clicks need no new start.
TEST_F(NcMillPathTest, AnInvalidPathIsDiscardedAndEndingLeavesTheDesignAlone)
{
    Cmd_Start(w_, kAddMillPath);
    EXPECT_EQ(Nc_State(w_)->viewNominal, 1) << "the command shows the drawn (nominal) lists";
    click(1000, 1000);
    click(1000, 1000);
    back();
    EXPECT_TRUE(paths().empty()) << "two points at one place";
    click(0, 0);
    click(50000, 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_TRUE(paths().empty()) << "an unfinished path is dropped";
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_EQ(Nc_State(w_)->viewNominal, 0) << "the end leaves the nominal view";
}

// A start while the command runs begins a new path: the drawing state is made again (the old
// one given back once) and the new path is drawn as if the command had just started.
TEST_F(NcMillPathTest, AStartWhileRunningBeginsAgainWithAFreshDrawing)
{
    // The start event is sent to the running command itself. The points (0, 0) and (10000, 0)
    // would already make a valid path, yet they are dropped, not stored: the layer ends up with
    // the second drawing alone.
    Cmd_Start(w_, kAddMillPath);
    click(0, 0);
    click(10000, 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventStart);
    click(0, 20000);
    click(30000, 20000);
    back();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(points(paths()[0]), (std::vector<P>{{kNcPlunge, 0, 20000}, {kNcExtract, 30000, 20000}}));
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(w_->command->done, 1);
}

// An Undo on an empty drawing must neither end the command nor leave a stale point behind. The
// point at (0, 50000) is taken back, the second Undo finds nothing, and (0, 70000) becomes the
// plunge of the new path.
TEST_F(NcMillPathTest, UndoTakesBackTheLastPointUntilNoneIsLeft)
{
    Cmd_Start(w_, kAddMillPath);
    click(0, 0);
    click(10000, 0);
    click(10000, 10000);
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo);
    back();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(points(paths()[0]), (std::vector<P>{{kNcPlunge, 0, 0}, {kNcExtract, 10000, 0}}));
    click(0, 50000);
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo);
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo); // nothing left: waits for a new first point
    click(0, 70000);
    click(5000, 70000);
    back();
    ASSERT_EQ(paths().size(), 2u);
    EXPECT_EQ(points(paths()[1]).front(), (P{kNcPlunge, 0, 70000}));
}

// The click on the end takes up the source's points and adds none. The old extract at (100000,
// 100000) turns into an ordinary point, because the extract belongs to the last point alone, which
// is now (0, 100000).
TEST_F(NcMillPathTest, AClickAtAPathsEndContinuesItAndFinishingReplacesIt)
{
    existing({{kNcPlunge, 0, 0}, {kNcPoint, 100000, 0}, {kNcExtract, 100000, 100000}});
    UiResponder_AnswerBox("*", kIdYes);
    Cmd_Start(w_, kAddMillPath);
    click(100000, 100000);
    click(0, 100000);
    back();
    ASSERT_EQ(paths().size(), 1u) << "the source went";
    EXPECT_EQ(points(paths()[0]), (std::vector<P>{{kNcPlunge, 0, 0},
                                                 {kNcPoint, 100000, 0},
                                                 {kNcPoint, 100000, 100000},
                                                 {kNcExtract, 0, 100000}}));
}

// Drawing goes on from the last point, so a path picked at its start is turned round first: (0, 0)
// becomes the last point, and (0, 50000) is added behind it. The plunge therefore moves to the
// former end.
TEST_F(NcMillPathTest, AClickAtAPathsStartContinuesItReversed)
{
    existing({{kNcPlunge, 0, 0}, {kNcPoint, 100000, 0}, {kNcExtract, 100000, 100000}});
    UiResponder_AnswerBox("*", kIdYes);
    Cmd_Start(w_, kAddMillPath);
    click(0, 0);
    click(0, 50000);
    back();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(points(paths()[0]), (std::vector<P>{{kNcPlunge, 100000, 100000},
                                                 {kNcPoint, 100000, 0},
                                                 {kNcPoint, 0, 0},
                                                 {kNcExtract, 0, 50000}}));
}

// With No, the same click counts as the first point of a new path, so both paths share the place
// (100000, 100000). The source keeps its position in the list and the new path is appended behind
// it.
TEST_F(NcMillPathTest, AnsweringNoStartsANewPathAndTheSourceStays)
{
    existing({{kNcPlunge, 0, 0}, {kNcPoint, 100000, 0}, {kNcExtract, 100000, 100000}});
    UiResponder_AnswerBox("*", kIdNo);
    Cmd_Start(w_, kAddMillPath);
    click(100000, 100000);
    click(200000, 100000);
    back();
    ASSERT_EQ(paths().size(), 2u);
    EXPECT_EQ(points(paths()[1]), (std::vector<P>{{kNcPlunge, 100000, 100000}, {kNcExtract, 200000, 100000}}));
}

// An open path can be continued at its two ends only. The click on the corner brings up a box and
// is then used as a plain first point, so one more click is enough for a valid second path.
TEST_F(NcMillPathTest, AMiddleVertexOfAnOpenPathWarnsAndTakesNothing)
{
    existing({{kNcPlunge, 0, 0}, {kNcPoint, 100000, 0}, {kNcExtract, 100000, 100000}});
    Cmd_Start(w_, kAddMillPath);
    click(100000, 0);
    ASSERT_FALSE(UiResponder_Boxes().empty());
    click(100000, -50000);
    back();
    EXPECT_EQ(paths().size(), 2u) << "a new path began at the click";
}

// The path is closed because its first and last points share a place. Reopening moves that seam:
// the points are rotated to begin at (100000, 0), the old seam (0, 0) stays once as an ordinary
// point, and the new start is repeated as the extract. The count stays four, and Back finishes
// without a further click.
TEST_F(NcMillPathTest, AVertexOfAClosedPathReopensItThere)
{
    existing({{kNcPlunge, 0, 0}, {kNcPoint, 100000, 0}, {kNcPoint, 100000, 100000}, {kNcExtract, 0, 0}});
    UiResponder_AnswerBox("*", kIdYes);
    Cmd_Start(w_, kAddMillPath);
    click(100000, 0);
    back();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(points(paths()[0]), (std::vector<P>{{kNcPlunge, 100000, 0},
                                                 {kNcPoint, 100000, 100000},
                                                 {kNcPoint, 0, 0},
                                                 {kNcExtract, 100000, 0}}));
}

// The longer of the two distances becomes the radius: 100000 against 30000 gives the end (-100000,
// -100000) and the centre (0, -100000). An arc's centre and direction are stored in the point it
// starts from, so the plunge becomes a kNcPlungeArc and the end stays a plain extract.
TEST_F(NcMillPathTest, ArcModeDrawsQuarterArcsInOrthoModes)
{
    Nc_State(w_)->segmentType = 1;
    w_->view->orthoMode = 0;
    Cmd_Start(w_, kAddMillPath);
    click(0, 0);
    click(-100000, -30000); // lower left, |dx| > |dy|: centre below, counter-clockwise
    back();
    ASSERT_EQ(paths().size(), 1u);
    const NcPoint* first = Nc_GetElementFirstPoint(paths()[0]);
    EXPECT_EQ(first->kind, kNcPlungeArc);
    EXPECT_EQ(first->cx, 0);
    EXPECT_EQ(first->cy, -100000);
    EXPECT_EQ(first->clockwise, 0);
    EXPECT_EQ(first->next->x, -100000);
    EXPECT_EQ(first->next->y, -100000);
    EXPECT_EQ(first->next->kind, kNcExtract);
}

// The octants come from the two signs and from whether the cursor is steeper than 45 degrees. With
// Q at the origin and radius 100000, a flat cursor has its centre at (0, 100000) and the arc's
// midpoint at 70711 across and 100000 - 70711 = 29289 up; a steep cursor swaps the two.
TEST_F(NcMillPathTest, QuarterArcsInEveryOctantEndAtTheMidpointWhenAtLeastAsNear)
{
    for (int ox : {-1, 1})
        for (int oy : {-1, 1})
            for (int steep : {0, 1}) {
                NcPoint q{};
                q.kind = kNcArc;
                // Toward the quarter's 45-degree point (22.5 degrees off the axis, seen from Q).
                const GeomPoint cursor{ox * (steep ? 41421 : 100000), oy * (steep ? 100000 : 41421)};
                // Starts as true so that the check below shows the function clearing it: a quarter
                // arc is fully determined and waits for no further click.
                bool through = true;
                const GeomPoint end = NcTools_QuarterArcEnd(&q, cursor, 1, &through);
                EXPECT_FALSE(through);
                // The function writes the centre into q, so the distance is measured from there.
                // Rounding to whole units explains the tolerance of 1.
                const double r = std::hypot(double(end.x) - q.cx, double(end.y) - q.cy);
                EXPECT_NEAR(r, 100000, 1) << ox << oy << steep;
                EXPECT_NEAR(std::abs(end.x), steep ? 29289 : 70711, 1) << "the midpoint " << ox << oy << steep;
                EXPECT_NEAR(std::abs(end.y), steep ? 70711 : 29289, 1) << "the midpoint " << ox << oy << steep;
                // Here the larger distance, 70001, is the radius on both axes, so the corner is
                // (70001, 70001), about 1000 from the cursor. The arc's midpoint, near (49498,
                // 20503), is much farther away and loses.
                GeomPoint cornerEnd = NcTools_QuarterArcEnd(&q, GeomPoint{ox * 70001, oy * 69000}, 1, &through);
                EXPECT_EQ(cornerEnd.x, ox * 70001) << "near the corner: the corner";
                EXPECT_EQ(cornerEnd.y, oy * 70001);
            }
}

// The line from P (0, 0) to Q (100000, 0) sets the direction in which the arc must leave Q. A
// cursor straight ahead gives no finite circle, so the function returns the cursor and leaves q
// alone; 7, 9 and 1 are just values that would show a write.
TEST_F(NcMillPathTest, ATangentArcWithTheCursorOnTheTangentKeepsItsArcData)
{
    NcPoint p{};
    p.kind = kNcPoint;
    NcPoint q{};
    q.kind = kNcArc;
    q.x = 100000;
    q.cx = 7;
    q.cy = 9;
    q.clockwise = 1;
    const GeomPoint onTangent{300000, 0};
    const GeomPoint end = NcTools_TangentArcEnd(&q, &p, onTangent, 2);
    EXPECT_EQ(end.x, onTangent.x);
    EXPECT_EQ(end.y, onTangent.y);
    EXPECT_EQ(q.cx, 7);
    EXPECT_EQ(q.cy, 9);
    EXPECT_EQ(q.clockwise, 1);
    // Off the tangent: a counter-clockwise arc through the cursor whose centre is above Q.
    const GeomPoint up{200000, 100000};
    // The centre lies on the upright through Q at height (dx*dx + dy*dy) / (2*dy). With dx and dy
    // both 100000 that is 100000, giving the centre (100000, 100000).
    NcTools_TangentArcEnd(&q, &p, up, 2);
    EXPECT_EQ(q.cx, 100000);
    EXPECT_EQ(q.cy, 100000);
    EXPECT_EQ(q.clockwise, 0);
    // Ortho mode 0 snaps to the nearest axis point of that circle.
    const GeomPoint snapped = NcTools_TangentArcEnd(&q, &p, GeomPoint{190000, 110000}, 0);
    // Taken at once, because the calls that follow overwrite q's centre with that of another
    // circle.
    const double radius = std::hypot(double(q.x) - q.cx, double(q.y) - q.cy);
    // Near the circle's upper right diagonal: mode 0 keeps to the axis points, mode 1 takes it.
    const GeomPoint nearDiagonal{100000 + 70711, 100000 + 70711};
    const GeomPoint axis = NcTools_TangentArcEnd(&q, &p, nearDiagonal, 0);
    EXPECT_TRUE(axis.y == q.cy || axis.x == q.cx) << axis.x << "," << axis.y;
    const GeomPoint diagonal = NcTools_TangentArcEnd(&q, &p, nearDiagonal, 1);
    EXPECT_NEAR(diagonal.x, 170710, 2);
    EXPECT_NEAR(diagonal.y, 170710, 2);
    // Runs the first cursor again to bring its centre back into q; the two checks below compare
    // the earlier snapped point with that centre, not with the one from the diagonal calls.
    NcTools_TangentArcEnd(&q, &p, GeomPoint{190000, 110000}, 2);
    EXPECT_TRUE(snapped.y == q.cy || snapped.x == q.cx) << snapped.x << "," << snapped.y;
    EXPECT_NEAR(std::hypot(double(snapped.x) - q.cx, double(snapped.y) - q.cy), radius, 1);
}

// The cursor is projected onto the arc's tangent at Q, here the upright x = 100000, so (150000,
// 80000) gives (100000, 80000). A projection behind Q yields Q itself, since a line doubling back
// would reverse the milling direction sharply at the junction.
TEST_F(NcMillPathTest, ALineAfterAnArcFollowsItsTangentAndNeverRunsBack)
{
    NcPoint p{};
    // p stands for the point the arc starts from; only the centre and the direction are filled in,
    // and with Q they fix the tangent.
    p.kind = kNcArc;
    p.cx = 0;
    p.cy = 0;
    p.clockwise = 0; // counter-clockwise: at (100000, 0) it heads up
    const GeomPoint q{100000, 0};
    GeomPoint r = NcTools_LineAlongArcTangent(&p, q, GeomPoint{150000, 80000});
    EXPECT_EQ(r.x, 100000);
    EXPECT_EQ(r.y, 80000);
    r = NcTools_LineAlongArcTangent(&p, q, GeomPoint{150000, -80000});
    EXPECT_EQ(r.x, q.x);
    EXPECT_EQ(r.y, q.y);
}

// The third click shapes the arc and adds no point of its own. The three places lie on the circle
// of radius 100000 about the origin, and going from the left to the right by way of the bottom is
// counter-clockwise.
TEST_F(NcMillPathTest, ThreeClicksInFreeArcModeMakeAnArcThroughTheMiddleClick)
{
    Nc_State(w_)->segmentType = 1;
    w_->view->orthoMode = 2;
    Cmd_Start(w_, kAddMillPath);
    click(-100000, 0);
    click(100000, 0);     // the end: the arc now waits for its through-point
    back();               // refused while the arc is pending
    EXPECT_TRUE(paths().empty());
    click(0, -100000);    // through the bottom: counter-clockwise
    back();
    ASSERT_EQ(paths().size(), 1u);
    const NcPoint* first = Nc_GetElementFirstPoint(paths()[0]);
    EXPECT_EQ(first->kind, kNcPlungeArc);
    EXPECT_EQ(first->cx, 0);
    EXPECT_EQ(first->cy, 0);
    EXPECT_EQ(first->clockwise, 0);
    EXPECT_EQ(first->next->x, 100000);
}

// The refused click leaves no point behind and the command keeps running, so once a tool is set
// the same place can be clicked again as the first point.
TEST_F(NcMillPathTest, WithoutAToolTheFirstClickWarnsAndWaits)
{
    Nc_State(w_)->currentTool = 0;
    Cmd_Start(w_, kAddMillPath);
    click(0, 0);
    ASSERT_FALSE(UiResponder_Boxes().empty());
    EXPECT_NE(UiResponder_Boxes()[0].find("No mill tool"), std::string::npos);
    Nc_State(w_)->currentTool = 2;
    click(0, 0);
    click(1000, 0);
    back();
    EXPECT_EQ(paths().size(), 1u);
}

// The layer is changed between Suspend and Resume, as when the user picks another one during the
// command. The path drawn so far goes into the old layer, and its last point (1000, 0) becomes the
// plunge in the new one, so a single further click completes that path.
TEST_F(NcMillPathTest, AnotherActiveLayerFinishesThePathAndGoesOnThereFromItsEnd)
{
    Layer* other = Layer_GetOrCreate(w_->layers, 4);
    other->type = kLayerTypeNc;
    // Both layers use the same table, so tool 2 exists on each and only the layer changes.
    other->ncTable = table_;
    Cmd_Start(w_, kAddMillPath);
    click(0, 0);
    click(1000, 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    w_->drawAttr->layer = other;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    click(1000, 5000);
    back();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(points(paths()[0]), (std::vector<P>{{kNcPlunge, 0, 0}, {kNcExtract, 1000, 0}}));
    // paths() looks at layer_ only, so the second path is fetched from the other layer directly.
    const NcElement* moved = Nc_FirstElement(other->ncElements);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(points(moved), (std::vector<P>{{kNcPlunge, 1000, 0}, {kNcExtract, 1000, 5000}}));
}

// One point is no valid path yet, so the changed tool is taken over without the question that a
// valid path brings up. The plunge made in line mode must also be turned into an arc start, or the
// next click would find no place for its centre.
TEST_F(NcMillPathTest, APathNotYetValidTakesANewToolAndArcModeRebuildsTheLastPoint)
{
    addTool(table_, 3, kNcTypeMill, 127000);
    Cmd_Start(w_, kAddMillPath);
    click(0, 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    Nc_State(w_)->currentTool = 3;
    Nc_State(w_)->segmentType = 1;
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    // Mode 0 gives a quarter arc with radius 100000 and centre (0, -100000), worked out from the
    // start that was clicked before the mode changed.
    w_->view->orthoMode = 0;
    click(-100000, -30000);
    back();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(paths()[0]->tool, 3);
    const NcPoint* first = Nc_GetElementFirstPoint(paths()[0]);
    EXPECT_EQ(first->kind, kNcPlungeArc) << "the start became an arc in arc mode";
    EXPECT_EQ(first->cy, -100000);
}

// The drawn line ends on the other path's start, and the rest of that path follows; the shared
// place (100000, 0) appears once. Back then removes the joined path from the layer, which leaves
// the one combined path.
TEST_F(NcMillPathTest, AClickOnAnotherPathsStartJoinsItAndUndoGivesItBack)
{
    corner();
    UiResponder_AnswerBox("*", kIdYes);
    Cmd_Start(w_, kAddMillPath);
    click(0, 0);
    click(100000, 0); // the other path's start
    back();
    ASSERT_EQ(paths().size(), 1u) << "the joined path went into the new one";
    EXPECT_EQ(points(paths()[0]), (std::vector<P>{{kNcPlunge, 0, 0},
                                                 {kNcPoint, 100000, 0},
                                                 {kNcPoint, 200000, 0},
                                                 {kNcExtract, 200000, 100000}}));
    // Drawn again: Undo takes the joined points back one by one, then the first of them, and the
    // joined path stays as it was.
    for (NcElement* e : paths()) {
        NcElement* gone = e;
        Nc_DeleteElement(w_, layer_, layer_->ncElements, &gone);
    }
    // The command is still running after Back, so the second round needs no new start.
    corner();
    click(0, 0);
    click(100000, 0);
    // The join has made four points: the plunge and the three taken over. Three Undos leave only
    // (0, 0), and since the joined path is no longer part of the drawing, finishing must not
    // remove it from the layer.
    for (int i = 0; i < 3; ++i)
        Cmd_SendEvent(w_, 0, 0, kCmdEventUndo);
    click(0, 50000);
    back();
    ASSERT_EQ(paths().size(), 2u);
    EXPECT_EQ(points(paths()[0]).size(), 3u) << "the source path is untouched";
    EXPECT_EQ(points(paths()[1]), (std::vector<P>{{kNcPlunge, 0, 0}, {kNcExtract, 0, 50000}}));
}

// Joined at its end, the other path has to be run backwards, so its extract becomes the junction
// and its plunge the new extract. The path being drawn has no compensation set, and the finished
// one carries the values 2 and 4 of the path it joined.
TEST_F(NcMillPathTest, JoiningAtAnEndReversesThePathAndTakesItsCompensation)
{
    NcElement* e = existing({{kNcPlunge, 200000, 100000}, {kNcPoint, 200000, 0}, {kNcExtract, 100000, 0}});
    e->values.compSide = 2;
    e->values.compIndex = 4;
    UiResponder_AnswerBox("*", kIdYes);
    Cmd_Start(w_, kAddMillPath);
    click(0, 0);
    click(100000, 0); // the other path's end
    back();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(points(paths()[0]), (std::vector<P>{{kNcPlunge, 0, 0},
                                                 {kNcPoint, 100000, 0},
                                                 {kNcPoint, 200000, 0},
                                                 {kNcExtract, 200000, 100000}}));
    EXPECT_EQ(paths()[0]->values.compSide, 2);
    EXPECT_EQ(paths()[0]->values.compIndex, 4);
}

// In free arc mode the piece from (-100000, 0) to the joined path's start is an arc that two
// clicks cannot fix. The third click gives it the centre (0, 0) and adds no point: the four points
// are the drawing's own start and the three joined ones.
TEST_F(NcMillPathTest, ANonTangentJunctionArcWaitsForItsThroughPoint)
{
    corner();
    UiResponder_AnswerBox("*", kIdYes);
    Nc_State(w_)->segmentType = 1;
    w_->view->orthoMode = 2;
    Cmd_Start(w_, kAddMillPath);
    click(-100000, 0);
    click(100000, 0);    // the join: the junction arc waits
    click(0, -100000);   // its through-point
    back();
    ASSERT_EQ(paths().size(), 1u);
    const NcPoint* first = Nc_GetElementFirstPoint(paths()[0]);
    EXPECT_EQ(first->kind, kNcPlungeArc);
    EXPECT_EQ(first->cx, 0);
    EXPECT_EQ(first->cy, 0);
    EXPECT_EQ(first->clockwise, 0);
    EXPECT_EQ(points(paths()[0]).size(), 4u);
    EXPECT_EQ(points(paths()[0])[1], (P{kNcPoint, 100000, 0}));
}

// A middle vertex offers no end to join, so after the warning (200000, 0) is used like any other
// click. The two paths touch there but remain separate.
TEST_F(NcMillPathTest, AMiddleVertexWhileDrawingWarnsAndTheClickIsAnOrdinaryPoint)
{
    corner();
    Cmd_Start(w_, kAddMillPath);
    click(200000, -100000);
    click(200000, 0);
    ASSERT_FALSE(UiResponder_Boxes().empty());
    back();
    ASSERT_EQ(paths().size(), 2u);
    EXPECT_EQ(points(paths()[1]), (std::vector<P>{{kNcPlunge, 200000, -100000}, {kNcExtract, 200000, 0}}));
}

// The tool bar hooks below capture nothing, so what they record needs a place with static life. It
// outlasts the test, which is why the test clears it first.
std::vector<int32_t>& barIds()
{
    static std::vector<int32_t> ids;
    return ids;
}

TEST_F(NcMillPathTest, TheToolBarShowsTheMillControlsWhileTheCommandRuns)
{
    barIds().clear();
    // An entry with kind 0 is noted by its id, the others by the negated id, so one list of
    // numbers checks order, id and kind together: -10 is an entry with id 10 and a kind other than
    // 0.
    Edit_Services().buildToolBar = [](Workspace*, const EditToolBarEntry* entries, int count) {
        for (int i = 0; i < count; ++i)
            barIds().push_back(entries[i].kind == 0 ? entries[i].id : -entries[i].id);
    };
    // A 0 marks the call that restores the bar; as the last element it proves that nothing rebuilt
    // the command's bar afterwards.
    Edit_Services().restoreToolBar = [](Workspace*) { barIds().push_back(0); };
    Cmd_Start(w_, kAddMillPath);
    EXPECT_EQ(barIds(), (std::vector<int32_t>{-10, 1185, 1104, -10, 1106, -10, 1197, 1198, 1199}));
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    ASSERT_FALSE(barIds().empty());
    EXPECT_EQ(barIds().back(), 0) << "the editor's own bar again";
    // Edit_Services() belongs to no particular workspace, so the hooks are taken out again;
    // otherwise commands in later tests of the same run would still call them.
    Edit_Services().buildToolBar = nullptr;
    Edit_Services().restoreToolBar = nullptr;
}

// The click is 60000 across and 80000 up from the centre, exactly the radius of 100000. The arc is
// split there, so four points become five: the path begins and ends at the new vertex, and both
// halves keep the same centre.
TEST_F(NcMillPathTest, AClickOnAnArcOfAClosedPathReopensItAtANewVertexOnTheArc)
{
    // A quarter about (10000, 20000) closed by two lines.
    NcElement* e = existing({{kNcPlungeArc, 110000, 20000}, {kNcPoint, 10000, 120000}, {kNcPoint, 10000, 20000},
                             {kNcExtract, 110000, 20000}});
    // existing() leaves the arc data unset, so it is filled in here before the command sees the
    // path.
    NcPoint* arc = Nc_GetElementFirstPoint(e);
    arc->cx = 10000;
    arc->cy = 20000;
    arc->clockwise = 0;
    UiResponder_AnswerBox("*", kIdYes);
    Cmd_Start(w_, kAddMillPath);
    click(70000, 100000); // on the arc
    back();
    ASSERT_EQ(paths().size(), 1u);
    const std::vector<P> pts = points(paths()[0]);
    ASSERT_EQ(pts.size(), 5u) << show(pts);
    EXPECT_EQ(pts[0].kind, kNcPlungeArc);
    EXPECT_EQ(pts[0].x, 70000);
    EXPECT_EQ(pts[0].y, 100000);
    EXPECT_EQ(Nc_GetElementFirstPoint(paths()[0])->cx, 10000) << "the new start carries the arc";
    EXPECT_EQ(pts[1], (P{kNcPoint, 10000, 120000}));
    EXPECT_EQ(pts[3].kind, kNcArc) << "the old start keeps its arc";
    EXPECT_EQ(pts[4].kind, kNcExtract);
}

// Two points are drawn and neither Back nor End follows, so the unfinished path belongs to the
// command alone when the workspace is taken down.
TEST_F(NcMillPathTest, AWorkspaceThatGoesWhileAPathIsDrawnFreesIt)
{
    Cmd_Start(w_, kAddMillPath);
    click(0, 0);
    click(1000, 0);
    endAtTearDown_ = false; // the fixture's memory check sees the path freed with the workspace
}

// The three-button tool questions. Press 0 leaves the box unanswered: it takes its first button
// and the log names the question.
void answerChoice(int press)
{
    if (press != 0)
        UiResponder_Press(UiResponder_AnswerDialog("DEV_OKIGNORECANCEL_DLG"), press);
}

// Each row its own place, so that the paths of the rows before stay out of the way; the paths
// there in the order of their texts.
std::string pathsAt(const std::vector<NcElement*>& all, int32_t y0)
{
    std::vector<std::string> found;
    for (const NcElement* e : all) {
        const NcPoint* first = Nc_GetElementFirstPoint(e);
        // A band of 500000 above y0 is enough to tell the rows apart, since the callers place them
        // 1000000 apart.
        if (first && first->y >= y0 && first->y < y0 + 500000) {
            std::string s = "T" + std::to_string(e->tool) + ": ";
            // y is written relative to y0, so the expected texts are the same wherever a row is
            // drawn.
            for (const NcPoint* p = first; p; p = p->next)
                s += std::to_string(p->kind) + "(" + std::to_string(p->x) + "," + std::to_string(p->y - y0) + ") ";
            found.push_back(s);
        }
    }
    // Sorting makes the text independent of the order in the layer: a T2 path comes before a T3
    // path even if it was added later.
    std::sort(found.begin(), found.end());
    std::string s;
    for (const std::string& f : found)
        s += f;
    return s;
}

// A path of another tool: "Path Tool" makes its tool current, "Cur Tool" gives it the current
// one, "Cancel" leaves it as it was and the click starts a new path of the current tool.
TEST_F(NcMillPathTest, TakingAnotherToolsPathAsksWhichToolAndEachButtonDoesItsOwn)
{
    addTool(table_, 3, kNcTypeMill, 127000);
    const std::string p = std::to_string(kNcPlunge), l = std::to_string(kNcPoint), x = std::to_string(kNcExtract);
    const std::string source = p + "(0,0) " + l + "(100000,0) ";
    // In the first two rows the path goes on through (100000, 100000) and only the tool differs.
    // In the third the same click is the plunge of a separate tool 2 path, and the source keeps
    // tool 3 and its extract.
    struct Row {
        int press;
        int32_t current;
        std::string paths;
    } rows[] = {
        {kChoiceFirst, 3, "T3: " + source + l + "(100000,100000) " + x + "(0,100000) "},
        {kChoiceSecond, 2, "T2: " + source + l + "(100000,100000) " + x + "(0,100000) "},
        {kChoiceThird, 2, "T2: " + p + "(100000,100000) " + x + "(0,100000) T3: " + source + x + "(100000,100000) "},
        {0, 3, "T3: " + source + l + "(100000,100000) " + x + "(0,100000) "},
    };
    int32_t y0 = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.press);
        y0 += 1000000;
        // A row may leave tool 3 current, so the tool is set back; otherwise the next row's path
        // would match it and no question would come up.
        Nc_State(w_)->currentTool = 2;
        existing({{kNcPlunge, 0, y0}, {kNcPoint, 100000, y0}, {kNcExtract, 100000, y0 + 100000}}, 3);
        UiResponder_AnswerBox("*", kIdYes); // continue from its end
        answerChoice(r.press);
        // The question comes with the click that takes the path, so the capture covers only the
        // start and that click.
        testing::internal::CaptureStderr();
        Cmd_Start(w_, kAddMillPath);
        click(100000, y0 + 100000);
        const std::string log = testing::internal::GetCapturedStderr();
        click(0, y0 + 100000);
        back();
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        // Nothing pending means that the prepared press was really used by a dialog; an answer
        // left over would reach the next row.
        EXPECT_EQ(UiResponder_Pending(), 0);
        EXPECT_EQ(Nc_State(w_)->currentTool, r.current);
        EXPECT_EQ(pathsAt(paths(), y0), r.paths);
        EXPECT_EQ(log.find("not answered") != std::string::npos, r.press == 0) << log;
        if (r.press == 0) {
            EXPECT_NE(log.find("\"Add Mill Path\"] \"The path was made with another tool"), std::string::npos) << log;
        }
    }
}

// The current tool changed while a valid path was drawn: "Change Tool" gives the path the new
// tool, "New Path" finishes it and goes on from its end with the new tool, "Cancel" makes the
// path's tool current again.
TEST_F(NcMillPathTest, ANewToolWhileDrawingAsksAndEachButtonDoesItsOwn)
{
    addTool(table_, 3, kNcTypeMill, 127000);
    const std::string p = std::to_string(kNcPlunge), l = std::to_string(kNcPoint), x = std::to_string(kNcExtract);
    // In the second row the old path ends at (100000, 0) with tool 2, and the tool 3 path plunges
    // at that same place. The other rows keep a single path of three points, whose tool is also
    // the one current at the end.
    struct Row {
        int press;
        int32_t current;
        std::string paths;
    } rows[] = {
        {kChoiceFirst, 3, "T3: " + p + "(0,0) " + l + "(100000,0) " + x + "(100000,50000) "},
        {kChoiceSecond, 3, "T2: " + p + "(0,0) " + x + "(100000,0) T3: " + p + "(100000,0) " + x + "(100000,50000) "},
        {kChoiceThird, 2, "T2: " + p + "(0,0) " + l + "(100000,0) " + x + "(100000,50000) "},
        {0, 3, "T3: " + p + "(0,0) " + l + "(100000,0) " + x + "(100000,50000) "},
    };
    int32_t y0 = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.press);
        y0 += 1000000;
        Nc_State(w_)->currentTool = 2;
        Cmd_Start(w_, kAddMillPath);
        click(0, y0);
        click(100000, y0);
        // The changed tool is noticed on Resume, so the answer has to be prepared before that
        // event. Two points at different places already make a valid path, which is what brings up
        // the question.
        Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
        Nc_State(w_)->currentTool = 3;
        answerChoice(r.press);
        testing::internal::CaptureStderr();
        Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
        const std::string log = testing::internal::GetCapturedStderr();
        click(100000, y0 + 50000);
        back();
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        EXPECT_EQ(UiResponder_Pending(), 0);
        EXPECT_EQ(Nc_State(w_)->currentTool, r.current);
        EXPECT_EQ(pathsAt(paths(), y0), r.paths);
        if (r.press == 0) {
            EXPECT_NE(log.find("\"Add Mill Path\"] \"The current tool has changed."), std::string::npos) << log;
        }
    }
}

// Two points need different places, unless the first starts an arc, which can run round to where
// it began. From three points on the places are not compared, so even three at (0, 0) count as
// valid. A single point never does.
TEST_F(NcMillPathTest, ValidityCountsPointsAndPlaces)
{
    struct Row {
        std::vector<P> pts;
        bool valid;
    } rows[] = {
        {{{kNcPlunge, 0, 0}}, false},
        {{{kNcPlunge, 0, 0}, {kNcPoint, 0, 0}}, false},
        {{{kNcPlungeArc, 0, 0}, {kNcPoint, 0, 0}}, true},
        {{{kNcPlunge, 0, 0}, {kNcPoint, 1, 0}}, true},
        {{{kNcPlunge, 0, 0}, {kNcPoint, 0, 0}, {kNcPoint, 0, 0}}, true},
    };
    for (const Row& r : rows) {
        NcElement* e = Nc_NewElement(kNcMillPath, 2, 0);
        for (const P& p : r.pts)
            Nc_AddPoint(e, p.kind, p.x, p.y);
        EXPECT_EQ(NcTools_IsValidMillPath(e), r.valid) << show(r.pts);
        // These elements are not appended to a layer, so the test has to free them itself.
        Nc_FreeElement(e);
    }
}

} // namespace
